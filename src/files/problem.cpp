// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/problem.h"

#include "files/os_reason.h"
#include "files/port_texts.h"
#include "model/text_catalogue.h"

namespace kvx {

namespace {

constexpr char kTransferError[] = "Ошибка передачи данных";

// One sentence with its places filled: translated when shown.
std::string Say(Wording wording, std::string_view text,
                std::initializer_list<std::string_view> args = {}) {
    // Shown translates the pattern with Tr and then fills it; AsWritten fills the pattern as it
    // stands.
    return wording == Wording::Shown ? Tr(text, args) : Fill(text, args);
}

}  // namespace

Problem SystemProblem(int error, std::string detail) {
    // osError keeps errno; ProblemReason puts it into words through OsReason.
    return {ProblemCode::System, error, std::move(detail)};
}

std::string ProblemReason(const Problem& problem, Wording wording) {
    const bool shown = wording == Wording::Shown;
    // The port layer's words come as written; shown, they follow the language.
    const auto portText = [&] { return shown ? ShownPortText(problem.detail) : problem.detail; };
    switch (problem.code) {
        case ProblemCode::None:
            return {};
        case ProblemCode::System:
            // The reason comes only from osError; ProblemText adds the path in detail.
            return OsReason(problem.osError, wording);
        case ProblemCode::NotRegularFile:
            return Say(wording, "not a regular file");
        case ProblemCode::NotConfigFile:
            return Say(wording, "not a configuration file");
        case ProblemCode::BadChecksum:
            return Say(wording, "bad checksum");
        case ProblemCode::NotSettingsFile:
            return Say(wording, "not a settings file");
        case ProblemCode::NotAFolder:
            return Say(wording, "not a folder");
        case ProblemCode::DanglingLink:
            return Say(wording, "a symbolic link to %1, which does not exist", {problem.target});
        case ProblemCode::NoDataFolder:
            // The inserted name is translated too when shown, so the whole sentence follows the
            // language.
            return Say(
                wording,
                "no folder for %1: neither XDG_DATA_HOME nor HOME is set to an absolute path",
                {shown ? Tr(problem.detail) : problem.detail});
        case ProblemCode::PortNotFound:
            return problem.detail.empty()
                       ? Say(wording, "Указанный COM порт не найден")
                       : Say(wording, "Указанный COM порт не найден (%1)", {portText()});
        case ProblemCode::PortFailed:
            return Say(wording, "Ошибка COM порта: %1", {portText()});
        case ProblemCode::PortError:
            // The port layer's message is the whole reason, with no sentence of its own around it.
            return portText();
        case ProblemCode::ControllerNotFound:
            // The port's name and the version are inserted untranslated in both wordings.
            return Say(wording, "Контроллер не найден на %1", {problem.detail});
        case ProblemCode::UnsupportedVersion:
            return Say(wording, "Контроллер версии %1 не поддерживается", {problem.detail});
        case ProblemCode::TransferError:
            return Say(wording, kTransferError);
        case ProblemCode::ShortReadReply:
            // The window has always told this one apart by the digit.
            return Say(wording, kTransferError) + "1";
        case ProblemCode::WriteRefused:
            return Say(wording, "Ошибка передачи данных, код ошибки %1", {problem.detail});
        case ProblemCode::NotVerified:
            return Say(wording, "Ошибка в конфигурации контроллера");
        case ProblemCode::ConfigurationDiffers:
            return Say(wording, "Конфигурация контроллера отличается от текущей");
        case ProblemCode::BackupNotSaved:
            return Say(wording, "Резервная копия не сохранена: %1. Контроллер не программировался",
                       {problem.detail});
        case ProblemCode::Unexpected:
            // The detail is returned as it stands in both wordings, never translated.
            return problem.detail;
    }
    // This is reached only for a value outside the enumerators, and it gives empty text, as None
    // does.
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
            // These codes name a file only when detail holds a path; with an empty detail,
            // ProblemText gives the reason alone.
            return !problem.detail.empty();
        default:
            return false;
    }
}

std::string ProblemText(const Problem& problem, Wording wording) {
    // For example, System with EACCES and detail "/tmp/a.cnt" gives "/tmp/a.cnt: no permission" as
    // written.
    if (NamesFile(problem)) return problem.detail + ": " + ProblemReason(problem, wording);
    return ProblemReason(problem, wording);
}

}  // namespace kvx
