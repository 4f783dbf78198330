// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One page's control values, whichever kind of page it is, and the two routines that move them
// into and out of the images by page type.
#include <variant>

#include "model/arming_page.h"
#include "model/clock_page.h"
#include "model/connection_page.h"
#include "model/general_page.h"
#include "model/gps_page.h"
#include "model/images.h"
#include "model/input_page.h"
#include "model/output_page.h"
#include "model/power_page.h"

namespace kvx {

// std::monostate for the picture pages (0, 14, 23) and unknown page types.
using PageValues = std::variant<std::monostate, GeneralPage, ConnectionPage, ClockPage, PowerPage,
                                GpsPage, ArmingPage, InputPage, OutputPage>;

// Writes nothing for the picture pages, unknown page types, or values of another kind of page.
void StorePage(const PageValues& values, Images& images, int pageType);
PageValues LoadPage(Images& images, int pageType);

}  // namespace kvx
