// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What went wrong, as one value: the files and the controller link return it, and each front end
// turns it into words in one place (the window's prompts and transfer dialog, the command-line
// tool's standard error). Qt-free, so that every layer can use it.
#include <string>
#include <utility>

#include "files/os_reason.h"

namespace kvx {

enum class ProblemCode : unsigned char {
    None,
    // Files.
    System,           // a call of the system failed: osError says why
    NotRegularFile,   // a FIFO, a device, ...: refused before it could block or act
    NotConfigFile,    // a configuration file with a wrong header, or too short
    BadChecksum,      // an image of a configuration file fails its checksum
    NotSettingsFile,  // a program settings file with a wrong header or marker
    NotAFolder,       // a path that should be a folder is something else
    DanglingLink,     // a symbolic link to nothing; target: where it points
    NoDataFolder,     // neither XDG_DATA_HOME nor HOME gives a folder; detail: for what
    // The controller link; detail as each says.
    PortNotFound,          // the port is not open; detail: why, when the port layer knows
    PortFailed,            // a job's call on the port failed; detail: the port layer's message
    PortError,             // a call of the port layer failed; detail: its message as it stands
    ControllerNotFound,    // no valid identification or IMEI reply; detail: the port's name
    UnsupportedVersion,    // detail: the firmware version, UTF-8
    TransferError,         // a reply with a wrong checksum or echo, or short
    ShortReadReply,        // a reply to a 16-bit read that is short
    WriteRefused,          // a 24-bit write answered with a status; detail: the status number
    NotVerified,           // what was programmed did not read back the same
    ConfigurationDiffers,  // compare: the controller holds another configuration
    BackupNotSaved,        // program changes stopped; detail: why the backup was not saved
    Unexpected,            // anything else; detail: what
};

// The start of every text about a backup that was not saved; the reason follows.
inline constexpr char kBackupNotSaved[] = "Резервная копия не сохранена: ";

struct Problem {
    Problem() = default;
    Problem(ProblemCode code, int osError, std::string detail, std::string target = {})
        : code(code), osError(osError), detail(std::move(detail)), target(std::move(target)) {}

    ProblemCode code = ProblemCode::None;
    int osError = 0;     // the system's error number, where there is one
    std::string detail;  // the file's path, the port's name, ...: see the code
    std::string target;  // DanglingLink only: the link's target

    bool ok() const { return code == ProblemCode::None; }
    bool operator==(const Problem&) const = default;
};

// A system call on path failed with error (errno).
Problem SystemProblem(int error, std::string detail);

// A problem of a file whose detail is the file's path (in the system's encoding).
bool NamesFile(const Problem& problem);

// The reason in words, what every message puts after its own text and the path: "no permission",
// "bad checksum", "not a regular file", ... (OsReason for a system error).
// Shown by default only where a front end asks: the texts are made as written.
std::string ProblemReason(const Problem& problem, Wording wording = Wording::AsWritten);

// The whole text: "PATH: reason" for a file's problem; the transfer dialog's result text for one
// of the controller link ("Контроллер не найден на COM2").
std::string ProblemText(const Problem& problem, Wording wording = Wording::AsWritten);

}  // namespace kvx
