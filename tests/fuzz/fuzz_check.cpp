// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_check.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace kvx::fuzz {

std::filesystem::path ScratchFile(const std::uint8_t* data, std::size_t size) {
    // One file per process, removed when the process ends normally; a crash leaves it behind in
    // the temporary folder, next to the crash input that explains it.
    static const struct Scratch {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("kvx-fuzz-" + std::to_string(getpid()) + ".bin");
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } scratch;
    std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
    return scratch.path;
}

}  // namespace kvx::fuzz
