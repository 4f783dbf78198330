// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line tool and the simulator are written in English; their tests read that English
// whatever the machine's language: in the test's own process (the catalogue) and in the programs
// it starts (the environment they inherit). A test of another language asks for it itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/text_catalogue.h"

namespace kvx::test {

class EnglishTexts : public ::testing::Environment {
  public:
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        ::unsetenv("LANGUAGE");
        SetTextLanguage(Language::English);
    }
};

}  // namespace kvx::test
