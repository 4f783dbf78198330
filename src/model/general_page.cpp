// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/general_page.h"

#include "model/codecs.h"
#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {

namespace {

// A text handed back as it was loaded leaves its field's bytes as they are: encoding it again
// would rewrite what lies after its end (0xFF, where an older password left its tail).
void StoreText(MainImage& image, const std::string& text, int width,
               std::string (*decode)(const MainImage&),
               void (*encode)(MainImage&, std::string_view)) {
    if (text == PadToWidth(decode(image), width)) return;
    encode(image, text);
}

}  // namespace

void StoreGeneralPage(const GeneralPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::General) return;
    StoreBound(bindings::kGeneral, page, images, pageType);
    StoreText(images.main, page.smsCentre, kSmsCentreWidth, DecodeSmsCentre, EncodeSmsCentre);
    StoreText(images.main, page.pin, kPinWidth, DecodePin, EncodePin);
    StoreText(images.main, page.dtmfPassword, kDtmfPasswordWidth, DecodeDtmfPassword,
              EncodeDtmfPassword);
    StoreText(images.main, page.smsPassword, kSmsPasswordWidth, DecodeSmsPassword,
              EncodeSmsPassword);
}

GeneralPage LoadGeneralPage(Images& images, int pageType) {
    GeneralPage page;
    if (PageKindOf(pageType) != PageKind::General) return page;
    LoadBound(bindings::kGeneral, page, images, pageType);
    page.smsCentre = PadToWidth(DecodeSmsCentre(images.main), kSmsCentreWidth);
    page.pin = PadToWidth(DecodePin(images.main), kPinWidth);
    page.dtmfPassword = PadToWidth(DecodeDtmfPassword(images.main), kDtmfPasswordWidth);
    page.smsPassword = PadToWidth(DecodeSmsPassword(images.main), kSmsPasswordWidth);
    return page;
}

}  // namespace kvx
