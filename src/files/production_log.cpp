// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/production_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <vector>

#include "files/atomic_file.h"
#include "files/private_folder.h"
#include "files/xdg_folders.h"
#include "model/csv_reader.h"

namespace kvx {

namespace {

std::string CsvField(std::string_view text) {
    std::string field;
    bool quote = false;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        if (c == '"' || c == ',' || c == ';') quote = true;
        if (c == '"') field += '"';
        field += c;
    }
    // Leading or trailing blanks are kept only inside quotes by some readers.
    if (!field.empty() && (field.front() == ' ' || field.back() == ' ')) quote = true;
    return quote ? '"' + field + '"' : field;
}

std::string CsvLine(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& f : fields) {
        if (!line.empty()) line += ',';
        line += CsvField(f);
    }
    return line + '\n';
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

}  // namespace

std::string ProductionLogHeader() {
    return CsvLine({"time", "port", "imei", "firmware", "table", "row", "mode", "result", "error",
                    "seconds", "bytes_written", "backup"});
}

std::string ProductionLogLine(const UnitAttempt& a) {
    return CsvLine({a.when, a.port, a.imei, a.firmware, a.table,
                    a.row > 0 ? std::to_string(a.row) : "", a.mode, a.result, a.error,
                    Seconds(a.seconds), std::to_string(a.bytesWritten), a.backup});
}

std::string LogTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::filesystem::path DefaultProductionLog() {
    const std::filesystem::path data = XdgDataFolder();
    return data.empty() ? data : data / "production-log.csv";
}

Problem AppendToProductionLog(const std::filesystem::path& log, const UnitAttempt& attempt) {
    if (log.empty()) {
        return {ProblemCode::NoDataFolder, 0, "the production log"};
    }
    // A missing folder is made the user's own; one that exists (a shared folder named with --log)
    // is left as its owner set it.
    std::error_code absent;
    if (log.has_parent_path() && !std::filesystem::exists(log.parent_path(), absent)) {
        const PrivateFolderResult folder = MakePrivateFolder(log.parent_path());
        if (!folder.problem.ok()) return folder.problem;
    }
    Problem problem;
    const int fd = OpenPrivateFileForAppend(log, problem);
    if (fd < 0) return problem;
    // The lock orders whole lines between stations, and makes "is it empty" and the header one
    // step, so two stations starting a log at once write one header.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    std::string text = ProductionLogLine(attempt);
    if (::fstat(fd, &info) == 0 && info.st_size == 0) text = ProductionLogHeader() + text;
    if (!WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
        problem = SystemProblem(errno, log.string());
    }
    ::close(fd);  // also releases the lock
    return problem;
}

Problem ReadUsedRows(const std::filesystem::path& log, const std::string& table,
                     std::set<int>& rows) {
    // Far more than years of a station's lines.
    constexpr std::size_t kLogReadLimit = 256 * 1024 * 1024;
    std::error_code missing;
    if (!std::filesystem::exists(log, missing) && !missing) return {};
    std::vector<std::uint8_t> bytes;
    if (Problem problem = ReadFileHead(log, kLogReadLimit, bytes, FileAccess::ReadOnly);
        !problem.ok())
        return problem;
    std::string reason;
    const auto text = ReadCsv(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), reason);
    if (!text) return {ProblemCode::Unexpected, 0, log.string() + ": " + reason};
    if (text->records.empty()) return {};
    // Columns by name, so a line of an older layout never counts by mistake.
    const std::vector<std::string>& header = text->records.front().cells;
    const auto column = [&header](std::string_view name) {
        const auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? header.size() : static_cast<std::size_t>(it - header.begin());
    };
    const std::size_t tableAt = column("table"), rowAt = column("row"), resultAt = column("result");
    for (std::size_t r = 1; r < text->records.size(); ++r) {
        const std::vector<std::string>& cells = text->records[r].cells;
        if (std::max({tableAt, rowAt, resultAt}) >= cells.size()) continue;
        if (cells[tableAt] != table || cells[resultAt] != "ok") continue;
        const std::string& row = cells[rowAt];
        if (!row.empty() && row.size() < 10 && row.find_first_not_of("0123456789") == row.npos)
            rows.insert(std::stoi(row));
    }
    return {};
}

}  // namespace kvx
