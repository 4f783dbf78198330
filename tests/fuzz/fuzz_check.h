// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: a check that stops the run with a message (under libFuzzer the
// abort is the finding; in the replay of the corpora it fails the test), and a scratch file for
// readers that take a path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace kvx::fuzz {

// Writes the bytes to this process's own scratch file and returns its path.
std::filesystem::path ScratchFile(const std::uint8_t* data, std::size_t size);

}  // namespace kvx::fuzz
