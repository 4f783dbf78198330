// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command-line tool prints of texts it does not control: an IMEI, a version, a file name.
#include <string>
#include <string_view>

namespace kvx {

// Texts from the controller (an IMEI, a version) and file names are shown as they came, but
// control characters must not reach the terminal, where they could rewrite the screen or the
// window title: the C0 ones, DEL, the C1 ones (U+0080-U+009F) and bytes that are no UTF-8.
std::string Printable(std::string_view text);

}  // namespace kvx
