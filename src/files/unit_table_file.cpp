// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/unit_table_file.h"

#include <cstdint>
#include <string_view>

#include "files/atomic_file.h"
#include "files/problem.h"
#include "model/text_catalogue.h"

namespace kvx {

// The read stops one byte past the limit; any failure, including a file over the limit, adds
// exactly one line to problems and returns nothing. Only a file that was read in full reaches
// ReadUnitTable, which does every check against the template.
std::optional<UnitTable> ReadUnitTableFile(const std::filesystem::path& path,
                                           const Images& templateImages,
                                           std::vector<std::string>& problems) {
    std::vector<std::uint8_t> bytes;
    // One byte past the limit tells a file of exactly the limit from a larger one.
    if (const Problem problem =
            ReadFileHead(path, kUnitTableFileLimit + 1, bytes, FileAccess::ReadOnly);
        !problem.ok()) {
        problems.push_back(
            Tr("cannot read the table: %1", {ProblemReason(problem, Wording::Shown)}));
        return std::nullopt;
    }
    // With the 4 MiB limit, a file of 4 MiB plus one byte or more comes back 4 MiB + 1 bytes long
    // and is refused here; the message gives the limit in whole MiB, that is 4.
    if (bytes.size() > kUnitTableFileLimit) {
        problems.push_back("the table is larger than " +
                           std::to_string(kUnitTableFileLimit / (1024 * 1024)) + " MiB");
        return std::nullopt;
    }
    // The view points into bytes, which stays alive until ReadUnitTable returns.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ReadUnitTable(text, templateImages, problems);
}

}  // namespace kvx
