// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/general_page.h"

#include "model/codecs.h"
#include "model/page_fields.h"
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
    SetFlag(images, PageField(pageType, "CheckBoxACK"), page.ack);
    SetFlag(images, PageField(pageType, "CheckBoxControlOnlyList"), page.controlOnlyList);
    SetFlag(images, PageField(pageType, "CheckBoxDTMFControlOnlyList"), page.dtmfControlOnlyList);
    SetList(images, PageField(pageType, "ComboBoxDialPriority"), page.dialPriority);
    SetFlag(images, PageField(pageType, "CheckBoxRadioMute"), page.radioMute);
    SetList(images, PageField(pageType, "ComboBoxDATAProtocol"), page.dataProtocol);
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
    page.ack = GetFlag(images, PageField(pageType, "CheckBoxACK"));
    page.controlOnlyList = GetFlag(images, PageField(pageType, "CheckBoxControlOnlyList"));
    page.dtmfControlOnlyList = GetFlag(images, PageField(pageType, "CheckBoxDTMFControlOnlyList"));
    page.dialPriority = GetList(images, PageField(pageType, "ComboBoxDialPriority"));
    page.radioMute = GetFlag(images, PageField(pageType, "CheckBoxRadioMute"));
    page.dataProtocol = GetList(images, PageField(pageType, "ComboBoxDATAProtocol"));
    page.smsCentre = PadToWidth(DecodeSmsCentre(images.main), kSmsCentreWidth);
    page.pin = PadToWidth(DecodePin(images.main), kPinWidth);
    page.dtmfPassword = PadToWidth(DecodeDtmfPassword(images.main), kDtmfPasswordWidth);
    page.smsPassword = PadToWidth(DecodeSmsPassword(images.main), kSmsPasswordWidth);
    return page;
}

}  // namespace kvx
