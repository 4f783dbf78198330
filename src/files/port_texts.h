// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port layer's words. They travel as written (English) in a problem's detail, into logs and
// traces as they are, and are put into the user's language only where they are shown: the
// sentences with places are kept here so that both the port layer that fills them and the
// display that translates them use the same text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// %1 the call ("Unable to open com port"), %2 the system's error number, %3 its text.
inline constexpr char kPortCallMessage[] = "%1 (error code: %2, %3)";
// The same for a missing permission; %4 the group that may use the device.
inline constexpr char kPortCallMessageWithGroup[] =
    "%1 (error code: %2, %3). Serial ports are for members of the group %4: run \"sudo usermod "
    "-aG %4 $USER\", then log out and in again";
// The short reason of a missing permission; %1 the group. Short enough for two lines of the
// transfer dialog's label after its own words.
inline constexpr char kNoPermissionReason[] =
    "no permission: join %1, sudo usermod -aG %1 $USER, log in again";

// The values a sentence with places was filled with ("%1 (%2)" and "a (b)" give {"a", "b"}), or
// nullopt when `text` does not read as `pattern`. A place repeated must hold the same value.
std::optional<std::vector<std::string>> Unfill(std::string_view text, std::string_view pattern);

// A text of the port layer as written (a reason, a call's message, a message followed by the
// reason the port gives in brackets) in the user's language.
std::string ShownPortText(std::string_view written);

}  // namespace kvx
