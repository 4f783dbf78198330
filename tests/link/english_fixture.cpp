// SPDX-License-Identifier: GPL-3.0-or-later
#include "english_texts.h"

namespace {

::testing::Environment* const kEnglish =
    ::testing::AddGlobalTestEnvironment(new kvx::test::EnglishTexts);

}  // namespace
