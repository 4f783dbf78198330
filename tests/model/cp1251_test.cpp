// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace kvx {
namespace {

// The system's converter is an independent reference for the table.
std::string IconvToUtf8(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
    std::string src = in;
    std::string out(in.size() * 4, '\0');
    char* inp = src.data();
    char* outp = out.data();
    std::size_t inLeft = src.size();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return "<error>";
    out.resize(out.size() - outLeft);
    return out;
}

TEST(Cp1251, EveryByteMatchesTheSystemConverterAndComesBack) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1251ToUtf8(byte);
        // The system has no character for the unassigned byte either.
        if (b != kCp1251Unassigned) {
            EXPECT_EQ(utf8, IconvToUtf8(byte)) << "byte " << b;
        }
        EXPECT_EQ(Utf8ToCp1251(utf8), byte) << "byte " << b;
    }
}

TEST(Cp1251, Texts) {
    struct Case {
        std::string cp1251;
        std::string utf8;
    };
    const Case cases[] = {
        {"\xC2\xF5\xEE\xE4 1", "Вход 1"},
        {"\xA8\xB8\xB9", "Ёё№"},
        {"", ""},
        {std::string("A\0B", 3), std::string("A\0B", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251);
    }
}

TEST(Cp1251, WhatCannotBeHeldBecomesAQuestionMark) {
    struct Case {
        std::string utf8;
        std::string cp1251;
    };
    const Case cases[] = {
        {"中", "?"},
        {"a\xFF"
         "b",
         "a?b"},          // invalid lead byte
        {"a\xD0", "a?"},  // sequence cut off at the end
        {"\xD0"
         "A",
         "?A"},                       // broken sequence, the next character survives
        {"\xF0\x9F\x98\x80!", "?!"},  // outside the basic plane
        // Overlong forms are not UTF-8: they must not pass as the character they spell.
        {"\xC0\xAF"
         "x",
         "?x"},                     // "/" in two bytes
        {"\xE0\x90\x90", "?"},      // "А" in three bytes
        {"\xF0\x80\x80\xB1", "?"},  // "1" in four bytes
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(Utf8ToCp1251("\xEF\xBF\xBD"), "?");  // U+FFFD is not the unassigned byte
}

}  // namespace
}  // namespace kvx
