// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An option of a command that takes a value, given as "--name VALUE" or "--name=VALUE".
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cli/file_commands.h"

namespace kvx {

// The value when args[i] is one of the names (i moves past a separate value); nullopt when it is
// none of them. A name last on the line without its value sets problem and gives "".
std::optional<std::string> OptionValue(const CliArgs& args, std::size_t& i,
                                       std::initializer_list<std::string_view> names,
                                       std::string& problem);

}  // namespace kvx
