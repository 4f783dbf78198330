// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The production log: one CSV line for every attempt at a unit, so a batch can be accounted for
// unit by unit afterwards (which controller got which row, when, and how it went). It never holds
// a configuration value: a row is named by its number, never by what it held.
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "files/problem.h"

namespace kvx {

struct UnitAttempt {
    std::string when;  // local date and time, "2026-12-13 14:05:09"
    std::string port;
    std::string imei;      // empty when the controller did not say
    std::string firmware;  // as identification gave it
    std::string table;     // the per-unit table's path; empty without a table
    int row = 0;           // the table's row (1 = first after the header); 0 without a table
    std::string mode;      // "full" or "changes"
    std::string result;    // "ok", "different", "failed"
    std::string error;     // why it failed; empty on success
    double seconds = 0;
    std::size_t bytesWritten = 0;
    std::string backup;  // the backup written before programming, if any
};

// The first line of a new log.
std::string ProductionLogHeader();
// One attempt as one CSV line (RFC 4180 quoting, "\n" at the end). Line ends and other control
// characters inside a field become spaces: one attempt is always one line.
std::string ProductionLogLine(const UnitAttempt& attempt);
// "2026-12-13 14:05:09", local time, now.
std::string LogTimeNow();

// $XDG_DATA_HOME/kvx3180/production-log.csv (XDG_DATA_HOME defaults to ~/.local/share); empty
// when neither it nor HOME is an absolute path.
std::filesystem::path DefaultProductionLog();

// Appends the attempt's line, and the header first when the file is new or empty, creating the
// file (0600) and its folder. The line goes out in one write under an exclusive lock, so stations
// sharing a log never interleave or split lines. Returns why the line could not be written, if it
// could not.
Problem AppendToProductionLog(const std::filesystem::path& log, const UnitAttempt& attempt);

// The rows of this table that a unit received successfully, by the log's lines, so that a new
// run takes the rows in order where the last one stopped. A log that does not exist yet holds
// none; one that cannot be read is a problem.
Problem ReadUsedRows(const std::filesystem::path& log, const std::string& table,
                     std::set<int>& rows);

}  // namespace kvx
