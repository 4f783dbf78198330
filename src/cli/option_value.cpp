// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_value.h"

#include "model/text_catalogue.h"

namespace kvx {

// The names are tried in turn against args[i]. With names {"-o", "--output"}, "--output=a.pdf"
// gives "a.pdf" and leaves i unchanged. "-o a.pdf" gives "a.pdf" and moves i to the value.
std::optional<std::string> OptionValue(const CliArgs& args, std::size_t& i,
                                       std::initializer_list<std::string_view> names,
                                       std::string& problem) {
    const std::string& a = args[i];
    for (const std::string_view name : names) {
        if (a == name) {
            if (i + 1 < args.size()) return args[++i];
            problem = Tr("%1 needs a value", {name});
            return std::string();
        }
        // The '=' test keeps a longer argument such as --portable from matching --port. "--name="
        // gives "" without setting problem.
        if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
            return a.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

}  // namespace kvx
