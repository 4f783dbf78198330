// SPDX-License-Identifier: GPL-3.0-or-later
// The port layer's words travel as written and are put into the user's language where they are
// shown: in Russian the reasons in brackets are Russian too, while what the production log and
// the traces keep stays as it was written.
#include "files/port_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "files/problem.h"
#include "link/port_problem.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

class PortTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        before_ = TextLanguage();
        SetTextLanguage(Language::Russian);
        ClearMissingTranslations();
    }
    void TearDown() override {
        EXPECT_EQ(MissingTranslations(), std::vector<std::string>{});
        SetTextLanguage(before_);
    }
    Language before_ = Language::Russian;
};

TEST_F(PortTextsTest, ReasonsInBracketsAreRussian) {
    struct Case {
        PortCall call;
        int osError;
        const char* shown;
    } const cases[] = {
        {PortCall::Open, EBUSY, "Указанный COM порт не найден (занят другой программой)"},
        {PortCall::Open, ENOENT, "Указанный COM порт не найден (нет такого устройства)"},
        {PortCall::Read, ENODEV, "Указанный COM порт не найден (устройство отключено)"},
        {PortCall::Open, ENOTTY, "Указанный COM порт не найден (не последовательный порт)"},
        {PortCall::Open, EACCES,
         "Указанный COM порт не найден (нет прав: вступите в uucp, sudo usermod -aG uucp $USER, "
         "войдите заново)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const Problem absent{ProblemCode::PortNotFound, 0, PortReason(c.call, c.osError, "uucp")};
        EXPECT_EQ(ProblemText(absent, Wording::Shown), c.shown);
        // As written, for the log: the words of old, whatever the language.
        EXPECT_EQ(ProblemText(absent), "Указанный COM порт не найден (" + absent.detail + ")");
        EXPECT_EQ(absent.detail.find_first_of("\xD0\xD1"), std::string::npos) << absent.detail;
    }
}

TEST_F(PortTextsTest, CallMessagesKeepTheirNumbersAndGroup) {
    const Problem refused = PortProblem(PortCall::Open, EACCES, "dialout");
    EXPECT_EQ(ProblemText(refused, Wording::Shown),
              "Не удалось открыть COM порт (код ошибки: 13, Доступ запрещён). Последовательные "
              "порты доступны членам группы dialout: выполните \"sudo usermod -aG dialout "
              "$USER\", затем выйдите из системы и войдите снова");
    // A failed call of a job, with the reason the closed port gives after it.
    const Problem failed{
        ProblemCode::PortFailed, EIO,
        PortProblem(PortCall::Read, EIO).detail + " (" + PortReason(PortCall::Read, EIO) + ")"};
    EXPECT_EQ(ProblemText(failed, Wording::Shown),
              "Ошибка COM порта: Ошибка чтения из COM порта (код ошибки: 5, Ошибка ввода/вывода) "
              "(устройство отключено)");
    EXPECT_EQ(ProblemText(failed),
              "Ошибка COM порта: ReadFile function failed (error code: 5, Input/output error) "
              "(the device is gone)");
}

TEST(UnfillTest, ReadsTheValuesBackOrRefuses) {
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<std::vector<std::string>> values;
    } const cases[] = {
        {"a (b)", "%1 (%2)", std::vector<std::string>{"a", "b"}},
        {"join g, -aG g now", "join %1, -aG %1 now", std::vector<std::string>{"g"}},
        {"join g, -aG h now", "join %1, -aG %1 now", std::nullopt},  // one place, two values
        {"x (error code: 5, I/O) tail", "%1 (error code: %2, %3)", std::nullopt},
        {"plain", "plain", std::vector<std::string>{}},
        {"plainer", "plain", std::nullopt},
        {"%2 before %1", "%2 before %1", std::vector<std::string>{"%1", "%2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Unfill(c.text, c.pattern), c.values);
    }
}

}  // namespace
}  // namespace kvx
