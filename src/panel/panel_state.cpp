// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_state.h"

#include "link/controller_link.h"
#include "link/frame.h"
#include "model/cp1251.h"
#include "model/russian_text.h"

namespace kvx {

namespace {

// Codes 0 to 6 have their own message. Any other code, 0xFF included, reads as an unknown state.
const char* StateSource(int code) {
    switch (code) {
        case 0:
            return "Неверный PIN, карта заблокирована";
        case 1:
            return "Неверный PIN, осталась 1 попытка";
        case 2:
            return "Неверный PIN, повторите ввод";
        case 3:
            return "Регистрация в сети...";
        case 4:
            return "Зарегистрирован в сети. Ожидание...";
        case 5:
            return "Дерегистрирован из сети. Ожидание...";
        case 6:
            return "Отсутствует SIM карта";
        default:
            return "Неизвестное состояние";
    }
}

}  // namespace

std::string StateText(int code) {
    return TrRussian(StateSource(code));
}

StateReport InterpretStateReply(std::string_view reply, const std::string& portName) {
    StateReport report;
    // The not-found text is the default line. Only a supported controller's reply replaces it.
    report.line = TrRussian("Контроллер не найден на %1", {portName});
    if (!WholeReply(reply, kStateReplyLength)) {
        // An empty version clears panel 2, whereas nullopt would keep what it shows.
        report.version = "";
        return report;
    }
    const Bytes bytes = DecodeFrame(reply);
    // A bad checksum on the decoded bytes is handled like a short reply: panel 2 is cleared and
    // the result stays NoController.
    if (!ChecksumOk(bytes)) {
        report.version = "";
        return report;
    }
    // A sound frame from something that is not answering our query: panel 2 keeps its text.
    if (bytes[0] != CmdIdentify) return report;

    // Compared as the controller's bytes; shown as UTF-8.
    const std::string raw = FirmwareVersion(bytes);
    const std::string version = Cp1251ToUtf8(raw);
    report.version = version;
    // The supported-version check runs on the controller's raw bytes, before the conversion to
    // UTF-8.
    if (!IsSupportedVersion(raw)) {
        report.line = TrRussian("Версия %1 не поддерживается", {version});
        // An unsupported version is shown in panel 2, but the result stays NoController, so the
        // poller treats it as no controller.
        return report;
    }
    // bytes[1] is the state code. A controller that reports 0xFF produces NoController.
    report.result = bytes[1];
    report.line = StateText(bytes[1]);
    return report;
}

}  // namespace kvx
