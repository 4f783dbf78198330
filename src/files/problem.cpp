// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/problem.h"

#include "files/os_reason.h"

namespace kvx {

namespace {

constexpr char kTransferError[] = "Ошибка передачи данных";

}  // namespace

Problem SystemProblem(int error, std::string detail) {
    return {ProblemCode::System, error, std::move(detail)};
}

std::string ProblemReason(const Problem& problem) {
    switch (problem.code) {
        case ProblemCode::None:
            return {};
        case ProblemCode::System:
            return OsReason(problem.osError);
        case ProblemCode::NotRegularFile:
            return "not a regular file";
        case ProblemCode::NotConfigFile:
            return "not a configuration file";
        case ProblemCode::BadChecksum:
            return "bad checksum";
        case ProblemCode::NotSettingsFile:
            return "not a settings file";
        case ProblemCode::NotAFolder:
            return "not a folder";
        case ProblemCode::DanglingLink:
            return "a symbolic link to " + problem.target + ", which does not exist";
        case ProblemCode::NoDataFolder:
            return "no folder for " + problem.detail +
                   ": neither XDG_DATA_HOME nor HOME is set to an absolute path";
        case ProblemCode::PortNotFound:
            return "Указанный COM порт не найден" +
                   (problem.detail.empty() ? "" : " (" + problem.detail + ")");
        case ProblemCode::PortFailed:
            return "Ошибка COM порта: " + problem.detail;
        case ProblemCode::PortError:
            return problem.detail;
        case ProblemCode::ControllerNotFound:
            return "Контроллер не найден на " + problem.detail;
        case ProblemCode::UnsupportedVersion:
            return "Контроллер версии " + problem.detail + " не поддерживается";
        case ProblemCode::TransferError:
            return kTransferError;
        case ProblemCode::ShortReadReply:
            return std::string(kTransferError) + "1";
        case ProblemCode::WriteRefused:
            return std::string(kTransferError) + ", код ошибки " + problem.detail;
        case ProblemCode::NotVerified:
            return "Ошибка в конфигурации контроллера";
        case ProblemCode::ConfigurationDiffers:
            return "Конфигурация контроллера отличается от текущей";
        case ProblemCode::BackupNotSaved:
            return kBackupNotSaved + problem.detail + ". Контроллер не программировался";
        case ProblemCode::Unexpected:
            return problem.detail;
    }
    return {};
}

bool NamesFile(const Problem& problem) {
    switch (problem.code) {
        case ProblemCode::System:
        case ProblemCode::NotRegularFile:
        case ProblemCode::NotConfigFile:
        case ProblemCode::BadChecksum:
        case ProblemCode::NotSettingsFile:
        case ProblemCode::NotAFolder:
        case ProblemCode::DanglingLink:
            return !problem.detail.empty();
        default:
            return false;
    }
}

std::string ProblemText(const Problem& problem) {
    if (NamesFile(problem)) return problem.detail + ": " + ProblemReason(problem);
    return ProblemReason(problem);
}

}  // namespace kvx
