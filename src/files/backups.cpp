// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/backups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "files/config_file.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".cnt";
constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS

bool Digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Letters, digits, '.' and '-': what a firmware text may bring into a name.
std::string NamePart(std::string_view text) {
    std::string part;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && (std::isalnum(u) != 0 || c == '.' || c == '-')) part += c;
    }
    return part;
}

struct Parsed {
    bool ok = false;
    std::string stamp;  // what orders the files: the date and time, then the name
    BackupEntry entry;
};

// "YYYYMMDD-HHMMSS[_firmware][_imei][_n].cnt"
Parsed Parse(const fs::path& path) {
    Parsed p;
    const std::string name = path.filename().string();
    if (name.size() < kStampLength + kSuffix.size() || !name.ends_with(kSuffix)) return p;
    const std::string_view stamp(name.data(), kStampLength);
    if (!Digits(stamp.substr(0, 8)) || stamp[8] != '-' || !Digits(stamp.substr(9, 6))) return p;
    std::string rest = name.substr(kStampLength, name.size() - kStampLength - kSuffix.size());
    std::vector<std::string> parts;
    while (!rest.empty()) {
        if (rest[0] != '_') return p;
        const std::size_t next = rest.find('_', 1);
        parts.push_back(rest.substr(1, next == std::string::npos ? std::string::npos : next - 1));
        rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
    // A trailing short number only tells apart two backups of one second.
    if (!parts.empty() && parts.back().size() < 4 && Digits(parts.back())) parts.pop_back();
    for (const std::string& part : parts) {
        if (part.size() >= 14 && Digits(part)) {
            p.entry.imei = part;
        } else {
            p.entry.firmware = part;
        }
    }
    p.ok = true;
    p.stamp = name;
    p.entry.path = path;
    p.entry.time = std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
                   std::string(stamp.substr(6, 2)) + " " + std::string(stamp.substr(9, 2)) + ":" +
                   std::string(stamp.substr(11, 2)) + ":" + std::string(stamp.substr(13, 2));
    return p;
}

// Oldest first.
std::vector<Parsed> Scan(const fs::path& folder) {
    std::vector<Parsed> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        Parsed p = Parse(it->path());
        if (p.ok) found.push_back(std::move(p));
    }
    // Names of one second differ only after the stamp; "x.cnt" sorts before "x_2.cnt".
    std::sort(found.begin(), found.end(), [](const Parsed& a, const Parsed& b) {
        const std::string_view x(a.stamp.data(), a.stamp.size() - kSuffix.size());
        const std::string_view y(b.stamp.data(), b.stamp.size() - kSuffix.size());
        return x < y;
    });
    return found;
}

}  // namespace

fs::path BackupFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (data != nullptr && fs::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return base / "kvx3180" / "backups";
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
    std::string name = stamp;
    if (const std::string f = NamePart(firmware); !f.empty()) name += "_" + f;
    if (const std::string i = ImeiDigits(imei); !i.empty()) name += "_" + i;
    return name + std::string(kSuffix);
}

BackupSaveResult SaveBackup(const fs::path& folder, const Images& images, std::string_view firmware,
                            std::string_view imeiLine, std::chrono::system_clock::time_point when,
                            std::size_t keep) {
    BackupSaveResult result;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        result.error = folder.string() + ": " + error.message();
        return result;
    }
    const std::string name = BackupFileName(when, firmware, imeiLine);
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    fs::path path = folder / name;
    for (int n = 2; fs::exists(path, error) && n < 1000; ++n) {
        path = folder / (stem + "_" + std::to_string(n) + std::string(kSuffix));
    }
    if (WriteConfigFile(path, images) != ConfigFileOk) {
        result.error = path.string() + ": запись не удалась";
        return result;
    }
    result.path = path;
    PruneBackups(folder, keep);
    return result;
}

BackupSaveResult SaveBackupNow(const Images& images, std::string_view firmware,
                               std::string_view imeiLine) {
    return SaveBackup(BackupFolder(), images, firmware, imeiLine, std::chrono::system_clock::now());
}

std::vector<BackupEntry> ListBackups(const fs::path& folder) {
    std::vector<BackupEntry> entries;
    const std::vector<Parsed> found = Scan(folder);
    for (auto it = found.rbegin(); it != found.rend(); ++it) entries.push_back(it->entry);
    return entries;
}

void PruneBackups(const fs::path& folder, std::size_t keep) {
    const std::vector<Parsed> found = Scan(folder);
    if (found.size() <= keep) return;
    std::error_code error;
    for (std::size_t i = 0; i < found.size() - keep; ++i) fs::remove(found[i].entry.path, error);
}

}  // namespace kvx
