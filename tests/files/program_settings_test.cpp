// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/program_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace kvx {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

using Bytes = std::vector<std::uint8_t>;

// Builds the fixed part of a settings file: the header, one port byte, then the marker. Passing a
// changed or shorter marker gives the broken files the read cases need.
Bytes SettingsBytes(std::uint8_t port, Bytes marker = {0x85, 0x42, 0xB8, 0x20}) {
    Bytes bytes(kProgramSettingsHeader.begin(), kProgramSettingsHeader.end());
    bytes.push_back(port);
    bytes.insert(bytes.end(), marker.begin(), marker.end());
    return bytes;
}

// Adds the name's characters as raw bytes, with no terminator or length, because that is how the
// writer stores a full name after the fixed bytes.
Bytes Append(Bytes bytes, const std::string& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// COM1 to COM8 are stored only as their digit. Any other name, including lowercase "com3", writes
// number 2 and then the name. An empty name writes just the 2.
TEST(ProgramSettingsTest, WritesPortNumberAndMarker) {
    struct Case {
        std::string port;
        Bytes expected;
    };
    const Case cases[] = {
        {"COM1", SettingsBytes(1)},
        {"COM2", SettingsBytes(2)},
        {"COM5", SettingsBytes(5)},
        {"COM8", SettingsBytes(8)},
        // Other names: number 2 for readers that stop at 17 bytes, then the whole name.
        {"COM9", Append(SettingsBytes(2), "COM9")},
        {"COM10", Append(SettingsBytes(2), "COM10")},
        {"com3", Append(SettingsBytes(2), "com3")},
        {"ttyUSB0", Append(SettingsBytes(2), "ttyUSB0")},
        {"", SettingsBytes(2)},
    };
    // Each case gets a fresh folder, so a file left by one case can never satisfy the next.
    for (const Case& c : cases) {
        TempFolder folder;
        const auto path = folder / "DODIrev.cfg";
        ASSERT_TRUE(WriteProgramSettings(path, c.port).ok()) << c.port;
        EXPECT_EQ(ReadAll(path), c.expected) << c.port;
    }
}

// The list covers names that fit the port byte and names only the appended text can carry,
// including a 300-character one. None of them is COM2, so a read that left the starting name alone
// would fail every case.
TEST(ProgramSettingsTest, PortNamesSurviveARoundTrip) {
    for (const std::string& port :
         std::vector<std::string>{"COM1", "COM8", "COM10", "ttyS0", "ttyACM0", "/dev/pts/3",
                                  "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                                  std::string(300, 'n')}) {
        TempFolder folder;
        const auto path = folder / "DODIrev.cfg";
        ASSERT_TRUE(WriteProgramSettings(path, port).ok()) << port;
        std::string read = "COM2";
        EXPECT_TRUE(ReadProgramSettings(path, read).ok()) << port;
        EXPECT_EQ(read, port);
    }
}

// When exists is false no file is written, so the read finds the path missing. When failed is
// true, the read is expected to return a non-ok result.
struct ReadCase {
    const char* name;
    bool exists;
    Bytes contents;
    bool failed;
    std::string port;  // the port name after the read, starting from COM2
};

// Makes gtest show just the case name in its output instead of dumping the bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramSettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProgramSettingsReadTest, ReadsThePort) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    const auto path = folder / "DODIrev.cfg";
    if (c.exists) WriteAll(path, c.contents);
    std::string port = "COM2";
    // Cases that fail and still expect COM2 prove a failed read leaves the name untouched. Port0
    // and Port9 succeed yet keep COM2, so numbers outside 1 to 8 are ignored.
    EXPECT_EQ(!ReadProgramSettings(path, port).ok(), c.failed);
    EXPECT_EQ(port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramSettingsReadTest,
    ::testing::Values(
        ReadCase{"Missing", false, {}, true, "COM2"},
        ReadCase{"Port5", true, SettingsBytes(5), false, "COM5"},
        ReadCase{"Port1", true, SettingsBytes(1), false, "COM1"},
        ReadCase{"Port8", true, SettingsBytes(8), false, "COM8"},
        ReadCase{"Port0KeepsTheName", true, SettingsBytes(0), false, "COM2"},
        ReadCase{"Port9KeepsTheName", true, SettingsBytes(9), false, "COM2"},
        ReadCase{"WrongMarker", true, SettingsBytes(5, {0x85, 0x42, 0xB8, 0x21}), true, "COM2"},
        ReadCase{"MarkerCut", true, SettingsBytes(5, {0x85, 0x42, 0xB8}), true, "COM2"},
        ReadCase{"HeaderOnly", true,
                 Bytes(kProgramSettingsHeader.begin(), kProgramSettingsHeader.end()), true, "COM2"},
        ReadCase{"HeaderAndPortOnly", true, SettingsBytes(5, {}), true, "COM2"},
        ReadCase{"WrongHeader", true,
                 [] {
                     // Changes one byte inside the header while the port byte and marker stay
                     // valid, so only the header check can reject the file.
                     auto b = SettingsBytes(5);
                     b[1] = 'd';
                     return b;
                 }(),
                 true, "COM2"},
        ReadCase{"Empty", true, {}, true, "COM2"},
        ReadCase{"NameAfterTheBytes", true, Append(SettingsBytes(2), "ttyUSB1"), false, "ttyUSB1"},
        // A name counts only behind a valid 17-byte file.
        ReadCase{"NameBehindWrongMarker", true,
                 Append(SettingsBytes(2, {0x85, 0x42, 0xB8, 0x21}), "ttyUSB1"), true, "COM2"},
        // Binary rubbish after the bytes is no port name; the number decides.
        ReadCase{"RubbishAfterTheBytes", true, Append(SettingsBytes(4), std::string("a\0b", 3)),
                 false, "COM4"}),
    [](const auto& info) { return std::string(info.param.name); });

// A good file is written first so the two failed saves can be checked against it.
TEST(ProgramSettingsTest, FailedSaveKeepsThePreviousFile) {
    TempFolder folder;
    const auto path = folder / "DODIrev.cfg";
    ASSERT_TRUE(WriteProgramSettings(path, "COM4").ok());
    // This folder becomes a save target that must not be replaced.
    std::filesystem::create_directory(folder / "sub");
    // A path below a regular file cannot be created, not even by root.
    EXPECT_FALSE(WriteProgramSettings(path / "DODIrev.cfg", "COM6").ok());
    // A target that is a folder is not replaced.
    EXPECT_FALSE(WriteProgramSettings(folder / "sub", "COM6").ok());
    // After both failures the folder is still there and the first file still holds exactly the
    // COM4 bytes.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
    EXPECT_EQ(ReadAll(path), SettingsBytes(4));
}

}  // namespace
}  // namespace kvx
