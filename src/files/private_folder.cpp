// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/atomic_file.h"

namespace kvx {

namespace {

constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;

}  // namespace

Problem DanglingLink(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at the link itself, so a path that is missing or is not a link gives no problem.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
    // stat follows the link, so success means its target exists and the link is fine.
    if (::stat(path.c_str(), &info) == 0) return {};
    std::error_code error;
    // The error_code form does not throw; if readlink fails, the target is empty.
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    return {ProblemCode::DanglingLink, 0, path.string(), target.string()};
}

PrivateFolderResult MakePrivateFolder(const std::filesystem::path& folder) {
    PrivateFolderResult result;
    // Normalising first drops "." and resolves "..", so "a/./b/../c" is walked as "a", then "a/c".
    const std::filesystem::path whole = folder.lexically_normal();
    std::filesystem::path made;
    for (const auto& part : whole) {
        made /= part;
        // The root already exists and is skipped.
        if (made == made.root_path()) continue;
        // Set again after mkdir: a umask such as 0277 would leave the owner unable to write.
        if (::mkdir(made.c_str(), kFolderMode) == 0 && ::chmod(made.c_str(), kFolderMode) == 0)
            continue;
        // A part that already exists is accepted unless it is a dangling link, which stops the
        // walk.
        if (errno == EEXIST) {
            result.problem = DanglingLink(made);
            if (result.problem.ok()) continue;
            return result;
        }
        result.problem = SystemProblem(errno, made.string());
        return result;
    }
    struct stat info {};
    // This stat follows links, so a path that resolves to a file is refused just below as
    // NotAFolder.
    if (::stat(whole.c_str(), &info) != 0) {
        result.problem = SystemProblem(errno, whole.string());
        return result;
    }
    if (!S_ISDIR(info.st_mode)) {
        result.problem = {ProblemCode::NotAFolder, 0, whole.string()};
        return result;
    }
    // Only the last folder is narrowed: 0755 becomes 0700, with modeBefore 0755 (07777 strips the
    // type bits) and modeAfter 0700.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        if (::chmod(whole.c_str(), info.st_mode & S_IRWXU) != 0) {
            result.problem = SystemProblem(errno, whole.string());
            return result;
        }
        result.tightened = true;
        result.modeBefore = info.st_mode & 07777;
        result.modeAfter = info.st_mode & S_IRWXU;
    }
    return result;
}

int OpenPrivateFileForAppend(const std::filesystem::path& path, Problem& problem) {
    const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, kFileMode, problem);
    if (fd < 0) return -1;
    // A file created earlier under a wider umask, or by an older version, is narrowed.
    struct stat info {};
    // On a failed fstat or fchmod the descriptor is closed, so the caller gets either an open
    // descriptor or -1, never both.
    if (::fstat(fd, &info) != 0 ||
        ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, kFileMode) != 0)) {
        problem = SystemProblem(errno, path.string());
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace kvx
