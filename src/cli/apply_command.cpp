// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/apply_command.h"

#include <optional>
#include <ostream>
#include <string>

#include "cli/option_value.h"
#include "files/config_file.h"
#include "files/unit_table_file.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

// Printed after any argument problem, following the problem itself.
constexpr const char* kUsage = "apply TEMPLATE TABLE --row N -o OUT";

struct ApplyArgs {
    std::string templatePath;
    std::string tablePath;
    int row = 0;
    std::string output;
};

std::optional<int> RowNumber(const std::string& text) {
    // At most nine digits keep the value within int: "999999999" is the largest accepted. "012"
    // gives 12; "0", "+3" and "" give nothing.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value >= 1 ? std::optional<int>(value) : std::nullopt;
}

std::optional<ApplyArgs> ParseApplyArgs(const CliArgs& args, std::ostream& err) {
    ApplyArgs parsed;
    std::vector<std::string> files;
    std::optional<std::string> row;
    std::optional<std::string> output;
    std::string problem;
    // The loop stops at the first problem, so only that one is reported.
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        if (auto value = OptionValue(args, i, {"--row"}, problem)) {
            row = std::move(value);
        } else if (auto out = OptionValue(args, i, {"-o", "--output"}, problem)) {
            output = std::move(out);
        } else if (!args[i].empty() && args[i][0] != '-' && files.size() < 2) {
            files.push_back(args[i]);
        } else {
            problem = Tr("unexpected argument '%1'", {args[i]});
        }
    }
    // Checked in this order, only the first problem found is reported.
    if (problem.empty() && files.size() < 2) problem = Tr("TEMPLATE and TABLE are needed");
    if (problem.empty() && !row) problem = Tr("the option --row N is missing (the table's row)");
    if (problem.empty() && !RowNumber(*row)) {
        problem = Tr("--row takes a row number from 1 (the first row after the header), not '%1'",
                     {*row});
    }
    // An empty -o value counts as missing.
    if (problem.empty() && (!output || output->empty())) {
        problem = Tr("the option -o OUT is missing (the file to write)");
    }
    if (!problem.empty()) {
        err << "kvx3180-cli apply: " << problem << '\n'
            << Tr("usage:") << " kvx3180-cli " << kUsage << '\n';
        return std::nullopt;
    }
    parsed.templatePath = files[0];
    parsed.tablePath = files[1];
    // RowNumber already accepted this text above, so the dereference holds.
    parsed.row = *RowNumber(*row);
    parsed.output = *output;
    return parsed;
}

}  // namespace

int RunApplyCommand(const CliArgs& args, std::ostream& /*out*/, std::ostream& err) {
    const auto parsed = ParseApplyArgs(args, err);
    if (!parsed) return CliError;
    // The template is read into fresh images, which the row then changes; ReadConfigFileFor
    // reports its own failure.
    Images images = FreshImages();
    if (!ReadConfigFileFor("apply", parsed->templatePath, images, err)) return CliError;

    std::vector<std::string> problems;
    const auto table = ReadUnitTableFile(parsed->tablePath, images, problems);
    if (!table) {
        // Every problem the table reader collected is printed, each prefixed with the table's
        // path.
        for (const std::string& problem : problems) {
            err << "kvx3180-cli apply: " << parsed->tablePath << ": " << problem << '\n';
        }
        return CliError;
    }
    // Row gives null beyond the table: --row 5 on a three-row table prints "no row 5: the table
    // has 3 rows".
    const UnitRow* row = table->Row(parsed->row);
    if (row == nullptr) {
        err << "kvx3180-cli apply: " << parsed->tablePath << ": "
            << Tr("no row %1: the table has %2 rows",
                  {std::to_string(parsed->row), std::to_string(table->rows.size())})
            << '\n';
        return CliError;
    }
    // The output is checked before the row is applied, so an unwritable path fails before any
    // change.
    if (const auto cannot = CannotWrite(parsed->output)) {
        err << "kvx3180-cli apply: " << parsed->output << ": " << Tr(kCannotSave) << ": " << *cannot
            << '\n';
        return CliError;
    }
    // Checked against this very template, so the row applies.
    if (const auto refusal = ApplyUnitRow(*table, *row, images)) {
        err << "kvx3180-cli apply: " << refusal->Message() << '\n';
        return CliError;
    }
    // The file is written only after the row was applied without refusal.
    if (const Problem problem = WriteConfigFile(parsed->output, images); !problem.ok()) {
        err << "kvx3180-cli apply: " << parsed->output << ": " << Tr(kCannotSave) << ": "
            << ProblemReason(problem, Wording::Shown) << '\n';
        return CliError;
    }
    return CliSuccess;
}

}  // namespace kvx
