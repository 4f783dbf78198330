// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "files/atomic_file.h"
#include "files/config_file.h"
#include "files/private_folder.h"
#include "files/xdg_folders.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".cnt";
constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
constexpr mode_t kFileMode = 0600;
constexpr int kLastCounter = 999;

bool Digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool NameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) != 0 || c == '.' || c == '-');
}

// Letters, digits, '.' and '-': what a firmware text may bring into a name. Never '_', which
// separates the parts.
std::string NamePart(std::string_view text) {
    std::string part;
    for (const char c : text) {
        if (NameChar(c)) part += c;
    }
    return part;
}

int Number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

// "YYYYMMDD-HHMMSS" with a month, day, hour, minute and second that exist.
bool ValidStamp(std::string_view s) {
    if (!Digits(s.substr(0, 8)) || s[8] != '-' || !Digits(s.substr(9, 6))) return false;
    const int month = Number(s.substr(4, 2));
    const int day = Number(s.substr(6, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && Number(s.substr(9, 2)) <= 23 &&
           Number(s.substr(11, 2)) <= 59 && Number(s.substr(13, 2)) <= 60;
}

struct Found {
    BackupEntry entry;
    std::string name;
    struct timespec modified {};
};

// "YYYYMMDD-HHMMSS_firmware_imei[_n].cnt", read by position. Anything else after a valid stamp
// is a backup of unknown firmware and IMEI; without a valid stamp the file is not a backup.
bool Parse(const std::string& name, BackupEntry& entry) {
    if (name.size() < kStampLength + kSuffix.size() || !name.ends_with(kSuffix)) return false;
    const std::string_view stamp(name.data(), kStampLength);
    if (!ValidStamp(stamp)) return false;
    entry.time = std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
                 std::string(stamp.substr(6, 2)) + " " + std::string(stamp.substr(9, 2)) + ":" +
                 std::string(stamp.substr(11, 2)) + ":" + std::string(stamp.substr(13, 2));
    const std::string_view rest(name.data() + kStampLength,
                                name.size() - kStampLength - kSuffix.size());
    std::vector<std::string_view> parts;
    for (std::size_t at = 0; at < rest.size();) {
        if (rest[at] != '_') break;
        const std::size_t next = rest.find('_', at + 1);
        const std::size_t end = next == std::string_view::npos ? rest.size() : next;
        parts.push_back(rest.substr(at + 1, end - at - 1));
        at = end;
    }
    const bool firmwareOk =
        parts.size() >= 2 && std::all_of(parts[0].begin(), parts[0].end(), NameChar);
    const bool imeiOk = parts.size() >= 2 && Digits(parts[1]);
    // The counter of a second backup in one second: 2 and up, written without leading zeros.
    const bool counterOk =
        parts.size() == 2 || (parts.size() == 3 && !parts[2].empty() && parts[2].size() <= 3 &&
                              Digits(parts[2]) && parts[2][0] != '0' && Number(parts[2]) >= 2);
    entry.known = !rest.empty() && rest[0] == '_' && firmwareOk && imeiOk && counterOk;
    // Every '_' of rest was consumed as a separator only when the split reached the end.
    std::size_t consumed = 0;
    for (const std::string_view part : parts) consumed += part.size() + 1;
    if (consumed != rest.size()) entry.known = false;
    if (entry.known) {
        entry.firmware = std::string(parts[0]);
        entry.imei = std::string(parts[1]);
    }
    return true;
}

bool Older(const Found& a, const Found& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec < b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec < b.modified.tv_nsec;
    return a.name < b.name;
}

// The backups of the folder, oldest first. Symbolic links, FIFOs and devices are not backups:
// nothing that could block a reader or lead out of the folder is listed or removed.
std::vector<Found> Scan(const fs::path& folder, int* error) {
    std::vector<Found> found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        if (error != nullptr) *error = errno;
        return found;
    }
    while (const dirent* e = ::readdir(dir)) {
        Found f;
        f.name = e->d_name;
        if (!Parse(f.name, f.entry)) continue;
        f.entry.path = folder / f.name;
        struct stat info {};
        if (::fstatat(::dirfd(dir), e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        f.modified = info.st_mtim;
        found.push_back(std::move(f));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), Older);
    return found;
}

// Makes the folder ready for a backup: creates it and its missing parents 0700; an existing
// folder that others may enter is tightened, and `note` says so.
Problem PrepareFolder(const fs::path& folder, std::string& note) {
    if (Problem problem = BackupFolderProblem(folder); !problem.ok()) return problem;
    const PrivateFolderResult made = MakePrivateFolder(folder);
    if (made.tightened) {
        char modes[40];
        std::snprintf(modes, sizeof modes, "%04o -> %04o", made.modeBefore, made.modeAfter);
        note = folder.string() + ": access for other users removed (mode " + modes + ")";
    }
    return made.problem;
}

// Gives the finished temporary file a name no other file has: never replaces, never follows
// whatever stands under a taken name (a file, a FIFO, a link).
bool ClaimName(const fs::path& temp, const fs::path& path) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the exclusive rename: a hard link is just as exclusive.
    if (::link(temp.c_str(), path.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

fs::path BackupFolder() {
    const fs::path data = XdgDataFolder();
    return data.empty() ? data : data / "backups";
}

Problem BackupFolderProblem(const fs::path& folder) {
    if (folder.empty()) return {ProblemCode::NoDataFolder, 0, "backups"};
    if (Problem link = DanglingLink(folder); !link.ok()) return link;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT) return DanglingLink(folder.parent_path());
        return SystemProblem(errno, folder.string());
    }
    if (!S_ISDIR(info.st_mode)) return SystemProblem(ENOTDIR, folder.string());
    return {};
}

std::string ImeiDigits(std::string_view imeiLine) {
    std::string digits;
    for (const char c : imeiLine) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) digits += c;
    }
    return digits;
}

std::string BackupFileName(std::chrono::system_clock::time_point when, std::string_view firmware,
                           std::string_view imei) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp) + "_" + NamePart(firmware) + "_" + ImeiDigits(imei) +
           std::string(kSuffix);
}

BackupSaveResult SaveBackup(const fs::path& folder, const Images& images, std::string_view firmware,
                            std::string_view imeiLine, std::chrono::system_clock::time_point when,
                            std::size_t keep) {
    BackupSaveResult result;
    result.problem = PrepareFolder(folder, result.note);
    if (!result.problem.ok()) return result;

    // Written whole under a private temporary name first, so that a full disk leaves no half
    // backup under a backup's name.
    std::string temp = (folder / ".backup-XXXXXX").string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        result.problem = SystemProblem(errno, folder.string());
        return result;
    }
    std::array<std::uint8_t, kConfigFileSize> bytes{};
    EncodeConfigFile(images, bytes.data());
    bool ok = ::fchmod(fd, kFileMode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) &&
              ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    const std::string name = BackupFileName(when, firmware, imeiLine);
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    fs::path path = folder / name;
    for (int n = 2; ok; ++n) {
        if (ClaimName(temp, path)) break;
        if (errno != EEXIST || n > kLastCounter) {
            ok = false;
            error = errno;
            break;
        }
        path = folder / (stem + "_" + std::to_string(n) + std::string(kSuffix));
    }
    if (!ok) {
        ::unlink(temp.c_str());
        result.problem = SystemProblem(error, path.string());
        return result;
    }
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    result.path = path;
    PruneBackups(folder, keep, path);
    return result;
}

FileOrigin OriginOfFileName(std::string_view fileName) {
    FileOrigin origin;
    BackupEntry entry;
    if (Parse(std::string(fileName), entry)) {
        origin.imei = entry.imei;
        origin.firmware = entry.firmware;
        return origin;
    }
    // IMEI_YYYY-MM-DD.cnt: 15 digits, an underscore, a date of ten characters.
    constexpr std::size_t kImeiLength = 15;
    constexpr std::string_view kReadName = "_YYYY-MM-DD";
    if (fileName.size() == kImeiLength + kReadName.size() + kSuffix.size() &&
        fileName.ends_with(kSuffix) && Digits(fileName.substr(0, kImeiLength)) &&
        fileName[kImeiLength] == '_' && Digits(fileName.substr(kImeiLength + 1, 4)) &&
        fileName[kImeiLength + 5] == '-' && Digits(fileName.substr(kImeiLength + 6, 2)) &&
        fileName[kImeiLength + 8] == '-' && Digits(fileName.substr(kImeiLength + 9, 2))) {
        origin.imei = std::string(fileName.substr(0, kImeiLength));
    }
    return origin;
}

BackupSaveResult SaveBackupNow(const Images& images, std::string_view firmware,
                               std::string_view imeiLine) {
    return SaveBackup(BackupFolder(), images, firmware, imeiLine, std::chrono::system_clock::now());
}

std::vector<BackupEntry> ListBackups(const fs::path& folder, Problem* problem) {
    std::vector<BackupEntry> entries;
    Problem why = BackupFolderProblem(folder);
    if (why.ok()) {
        int error = 0;
        const std::vector<Found> found = Scan(folder, &error);
        // A folder not made yet holds no backups; that is no problem.
        if (error != 0 && error != ENOENT) why = SystemProblem(error, folder.string());
        for (auto it = found.rbegin(); it != found.rend(); ++it) entries.push_back(it->entry);
    }
    if (problem != nullptr) *problem = why;
    return entries;
}

void PruneBackups(const fs::path& folder, std::size_t keep, const fs::path& spare) {
    std::vector<Found> found = Scan(folder, nullptr);
    // Ordered by modification time, so a clock set back never makes the newest look oldest; and
    // the backup just written stays whatever its time says.
    std::erase_if(found, [&spare](const Found& f) { return f.entry.path == spare; });
    const std::size_t others = spare.empty() ? keep : (keep > 0 ? keep - 1 : 0);
    if (found.size() <= others) return;
    for (std::size_t i = 0; i < found.size() - others; ++i) ::unlink(found[i].entry.path.c_str());
}

}  // namespace kvx
