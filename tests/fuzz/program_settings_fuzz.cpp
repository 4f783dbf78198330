// SPDX-License-Identifier: GPL-3.0-or-later
// The program settings reader: a failed read leaves the port name as it was; a name it accepts
// is written and read back unchanged.
#include <string>

#include "files/program_settings.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kvx;
    const std::string before = "/dev/ttyUSB7";
    std::string name = before;
    const auto path = fuzz::ScratchFile(data, size);
    const bool failed = !ReadProgramSettings(path, name).ok();
    if (failed) {
        FUZZ_CHECK(name == before);
        return 0;
    }
    FUZZ_CHECK(size >= kProgramSettingsSize);
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(name.find('\0') == std::string::npos);

    FUZZ_CHECK(WriteProgramSettings(path, name).ok());
    std::string again = "COM1";
    FUZZ_CHECK(ReadProgramSettings(path, again).ok());
    FUZZ_CHECK(again == name);
    return 0;
}
