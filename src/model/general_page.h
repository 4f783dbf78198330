// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// General page (page type 1): main image bytes 94-117.
#include <string>

#include "model/images.h"
#include "model/limits.h"

namespace kvx {

// List indexes are -1 for no selection; texts are Windows-1251 bytes of the mask's full width.
struct GeneralPage {
    bool ack = false;                  // CheckBoxACK
    bool controlOnlyList = false;      // CheckBoxControlOnlyList
    bool dtmfControlOnlyList = false;  // CheckBoxDTMFControlOnlyList
    int dialPriority = -1;             // ComboBoxDialPriority (kDialPriorityItems)
    bool radioMute = false;            // CheckBoxRadioMute
    int dataProtocol = -1;             // ComboBoxDATAProtocol (kDataProtocolItems)
    std::string dtmfPassword = std::string(kDtmfPasswordWidth, ' ');  // MaskEditDTMFPass
    std::string smsPassword = std::string(kSmsPasswordWidth, ' ');    // MaskEditPassword
    std::string pin = std::string(kPinWidth, ' ');                    // MaskEditPIN
    std::string smsCentre = std::string(kSmsCentreWidth, ' ');        // MaskEditSMSCA

    bool operator==(const GeneralPage&) const = default;
};

void StoreGeneralPage(const GeneralPage& page, Images& images, int pageType);
GeneralPage LoadGeneralPage(Images& images, int pageType);

}  // namespace kvx
