// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/general_page.h"

#include "model/codecs.h"
#include "model/page_fields.h"
#include "model/page_type.h"

namespace kvx {
void StoreGeneralPage(const GeneralPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::General) return;
    SetFlag(images, PageField(pageType, "CheckBoxACK"), page.ack);
    SetFlag(images, PageField(pageType, "CheckBoxControlOnlyList"), page.controlOnlyList);
    SetFlag(images, PageField(pageType, "CheckBoxDTMFControlOnlyList"), page.dtmfControlOnlyList);
    SetList(images, PageField(pageType, "ComboBoxDialPriority"), page.dialPriority);
    SetFlag(images, PageField(pageType, "CheckBoxRadioMute"), page.radioMute);
    SetList(images, PageField(pageType, "ComboBoxDATAProtocol"), page.dataProtocol);
    EncodeSmsCentre(images.main, page.smsCentre);
    EncodePin(images.main, page.pin);
    EncodeDtmfPassword(images.main, page.dtmfPassword);
    EncodeSmsPassword(images.main, page.smsPassword);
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
