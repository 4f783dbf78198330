// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/config_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>

#include "temp_folder.h"

namespace kvx {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

// Every image different from the others and from its fresh contents, byte 256 included.
Images SampleImages(std::uint8_t seed) {
    // Each image is filled from the seed by its own formula (a sum, an odd stride, an XOR and a
    // falling count), so images made from different seeds differ; main also fills its byte 256,
    // which the file never holds.
    Images images;
    for (std::size_t i = 0; i < kMainImageSize; ++i)
        images.main[i] = static_cast<std::uint8_t>(seed + i);
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        images.phone[i] = static_cast<std::uint8_t>(seed + 3 * i + 1);
        images.touch[i] = static_cast<std::uint8_t>(seed ^ (7 * i));
        images.text[i] = static_cast<std::uint8_t>(255 - seed - i);
    }
    return images;
}

bool SameImages(const Images& a, const Images& b) {
    return a.main == b.main && a.phone == b.phone && a.touch == b.touch && a.text == b.text;
}

TEST(ImageChecksumTest, TwosComplementOfTheXor) {
    struct Case {
        std::uint8_t fill;
        std::uint8_t last;
        std::uint8_t expected;
    };
    // The XOR of 255 equal bytes is that byte; the last one adjusts it.
    const Case cases[] = {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0x00}, {0x00, 0x36, 0xCA},
                          {0x00, 0x01, 0xFF}, {0x00, 0x80, 0x80}, {0x12, 0x12 ^ 0x36, 0xCA}};
    // The expected value is the XOR negated modulo 256: fill 0x00 with last 0x36 XORs to 0x36, and
    // 0x100 - 0x36 = 0xCA; fill 0x12 with last 0x12^0x36 XORs to 0x36 again, so it also gives
    // 0xCA.
    for (const Case& c : cases) {
        AuxImage image;
        image.fill(c.fill);
        // Filling all 256 bytes and then overwriting index 255 leaves 255 copies of the fill, an
        // odd count, which is why the fill XORs to itself.
        image[kBlockSize - 1] = c.last;
        EXPECT_EQ(ImageChecksum(image.data()), c.expected)
            << "fill " << int(c.fill) << " last " << int(c.last);
    }
}

TEST(ConfigFileTest, WritesTheLayoutAndReadsItBack) {
    TempFolder folder;
    const auto path = folder / "x.cnt";
    const Images written = SampleImages(0x5A);
    ASSERT_TRUE(WriteConfigFile(path, written).ok());

    const auto bytes = ReadAll(path);
    // The file is a 35-byte header followed by four 257-byte records of 256 image bytes and one
    // checksum: 35 + 4 * 257 = 1063.
    ASSERT_EQ(bytes.size(), 1063u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 35),
              "[GSMControllerConfiguration_v02.06]");
    const std::uint8_t* images[] = {written.main.data(), written.phone.data(), written.touch.data(),
                                    written.text.data()};
    for (int i = 0; i < 4; ++i) {
        // Record i starts at 35 + 257 * i: main at 35, phone at 292, touch at 549 and text at 806,
        // each with its checksum at start + 256 (291, 548, 805, 1062).
        const std::size_t offset = 35 + 257 * i;
        EXPECT_TRUE(std::equal(images[i], images[i] + 256, bytes.begin() + offset))
            << "image " << i;
        EXPECT_EQ(bytes[offset + 256], ImageChecksum(images[i])) << "image " << i;
    }

    // Reading into images from another seed, with byte 256 set to a marker, shows both that every
    // file byte was taken and that byte 256 kept its earlier value.
    Images read = SampleImages(0x11);
    read.main[256] = 0x77;
    ASSERT_TRUE(ReadConfigFile(path, read).ok());
    // Byte 256 differs between read and written here, so the test expects CompareMainImages to
    // leave it out where plain == on the arrays would fail.
    EXPECT_TRUE(CompareMainImages(read.main, written.main));
    EXPECT_EQ(read.main[256], 0x77) << "byte 256 is not in the file";
    EXPECT_EQ(read.phone, written.phone);
    EXPECT_EQ(read.touch, written.touch);
    EXPECT_EQ(read.text, written.text);
}

TEST(ConfigFileTest, IgnoresBytesAfterTheLastChecksum) {
    TempFolder folder;
    const auto path = folder / "x.cnt";
    const Images written = SampleImages(0x33);
    ASSERT_TRUE(WriteConfigFile(path, written).ok());
    auto bytes = ReadAll(path);
    // Four trailing bytes, among them a zero, 0xFF and a line end, must not count against the
    // file.
    bytes.insert(bytes.end(), {0x00, 0xFF, '\r', '\n'});
    WriteAll(path, bytes);

    Images read = FreshImages();
    // Byte 256 is copied in by hand because the file never carries it and SameImages compares the
    // whole main array.
    read.main[256] = written.main[256];
    ASSERT_TRUE(ReadConfigFile(path, read).ok());
    EXPECT_TRUE(SameImages(read, written));
}

// One refused-file case: a name for the test output, a function that spoils the good file's bytes
// in place, and the problem code ReadConfigFile should report.
struct BadFileCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    ProblemCode expected;
};

// Lets gtest name each case by its name instead of dumping the struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigFileRefusedTest : public ::testing::TestWithParam<BadFileCase> {};

// Any refused file leaves every working image exactly as it was.
TEST_P(ConfigFileRefusedTest, LeavesTheImagesUntouched) {
    TempFolder folder;
    const auto path = folder / "x.cnt";
    ASSERT_TRUE(WriteConfigFile(path, SampleImages(0x21)).ok());
    auto bytes = ReadAll(path);
    GetParam().spoil(bytes);
    WriteAll(path, bytes);

    // The working images come from a seed other than the file's 0x21, so a partial copy before the
    // refusal would show in the comparison.
    const Images before = SampleImages(0x99);
    Images working = before;
    EXPECT_EQ(ReadConfigFile(path, working).code, GetParam().expected);
    EXPECT_TRUE(SameImages(working, before));
    EXPECT_EQ(working.main[256], before.main[256]);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFileRefusedTest,
    ::testing::Values(
        BadFileCase{"HeaderFirstCharacter", [](auto& b) { b[0] = '('; },
                    ProblemCode::NotConfigFile},
        BadFileCase{"HeaderVersion", [](auto& b) { b[33] = '7'; }, ProblemCode::NotConfigFile},
        BadFileCase{"MainImageByte", [](auto& b) { b[35 + 10] ^= 0x01; }, ProblemCode::BadChecksum},
        BadFileCase{"MainChecksum", [](auto& b) { b[291] ^= 0x80; }, ProblemCode::BadChecksum},
        // The third image is wrong; the first two are good and still not taken.
        BadFileCase{"TouchImageByte", [](auto& b) { b[549 + 100] ^= 0x40; },
                    ProblemCode::BadChecksum},
        BadFileCase{"TextChecksum", [](auto& b) { b[1062] ^= 0x01; }, ProblemCode::BadChecksum},
        BadFileCase{"OneByteShort", [](auto& b) { b.resize(1062); }, ProblemCode::NotConfigFile},
        BadFileCase{"HeaderOnly", [](auto& b) { b.resize(35); }, ProblemCode::NotConfigFile},
        BadFileCase{"Empty", [](auto& b) { b.clear(); }, ProblemCode::NotConfigFile},
        // The header is checked before the checksums: a bad header with a bad image is 1.
        BadFileCase{"HeaderAndImage",
                    [](auto& b) {
                        // Offset 5 lies in the header and offset 600 in the touch record (549 to
                        // 805), so both checks fail and the header's code is the one expected.
                        b[5] = 'x';
                        b[600] ^= 1;
                    },
                    ProblemCode::NotConfigFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigFileTest, ShortFileOfFreshAuxImagesIsRefused) {
    // Fresh auxiliary images are zeros with checksum zero: a file cut in the text image must not
    // pass as complete through zero padding.
    TempFolder folder;
    const auto path = folder / "x.cnt";
    // Fresh images written out give a file whose auxiliary records are zeros ending in a zero
    // checksum.
    Images images = FreshImages();
    ASSERT_TRUE(WriteConfigFile(path, images).ok());
    auto bytes = ReadAll(path);
    // Cutting to 900 bytes leaves only 94 bytes of the text record, which starts at 806.
    bytes.resize(900);
    WriteAll(path, bytes);
    // Changing one main byte makes the working copy differ from the file, so a wrongful acceptance
    // would change it and be caught.
    images.main[0] = 0x01;
    const Images before = images;
    EXPECT_FALSE(ReadConfigFile(path, images).ok());
    EXPECT_TRUE(SameImages(images, before));
}

TEST(ConfigFileTest, UnopenableFilesAreFailures) {
    TempFolder folder;
    // A folder with the file's name can't be read as a file; both it and a missing name must fail
    // without touching the images.
    std::filesystem::create_directory(folder / "folder.cnt");
    const Images before = SampleImages(0x42);
    for (const char* name : {"missing.cnt", "folder.cnt"}) {
        Images working = before;
        EXPECT_FALSE(ReadConfigFile(folder / name, working).ok()) << name;
        EXPECT_TRUE(SameImages(working, before)) << name;
    }
}

// Limits the size of any file this process writes, as a full disk would; root is not exempt.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored first so that writing past the limit makes the write fail instead of
    // ending the test process; only the soft limit changes, the hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the old handler, so no write between the two can raise the
    // signal with its default action back in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    // Saved limit and handler for the destructor; copying is deleted so they are restored only
    // once.
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(ConfigFileTest, FailedSaveKeepsThePreviousFile) {
    TempFolder folder;
    const auto path = folder / "x.cnt";
    ASSERT_TRUE(WriteConfigFile(path, SampleImages(0x01)).ok());
    // The whole first file is kept to compare byte for byte after the failed save.
    const auto previous = ReadAll(path);
    {
        FileSizeLimit limit(500);  // the write stops half way through the phone-number image
        EXPECT_FALSE(WriteConfigFile(path, SampleImages(0x02)).ok());
    }
    EXPECT_EQ(ReadAll(path), previous);
    // No temporary file is left beside it.
    int entries = 0;
    // Counting the folder's entries: only x.cnt should remain.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(ConfigFileTest, SaveIntoAFolderThatIsAFileFails) {
    TempFolder folder;
    const auto notAFolder = folder / "plain";
    WriteAll(notAFolder, {'k', 'e', 'e', 'p'});
    // The parent path is a regular file; the save must fail and leave that file's four bytes
    // alone.
    EXPECT_FALSE(WriteConfigFile(notAFolder / "x.cnt", SampleImages(0x03)).ok());
    EXPECT_EQ(ReadAll(notAFolder), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // A parent folder that doesn't exist must also make the save fail.
    EXPECT_FALSE(WriteConfigFile(folder / "missing" / "x.cnt", SampleImages(0x03)).ok());
}

TEST(ConfigFileTest, SaveReplacesAnExistingFileAndKeepsItsPermissions) {
    TempFolder folder;
    const auto path = folder / "x.cnt";
    // The old file is larger than 1063 bytes, so the size check shows it was replaced, not
    // overwritten in place with its tail left over.
    WriteAll(path, std::vector<std::uint8_t>(5000, 0xEE));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    const Images images = SampleImages(0x64);
    ASSERT_TRUE(WriteConfigFile(path, images).ok());
    EXPECT_EQ(std::filesystem::file_size(path), 1063u);
    // Mode 0640 set on the old file must carry over to the new one.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

TEST(ConfigFileTest, SaveThroughASymbolicLinkReplacesItsTarget) {
    TempFolder folder;
    const auto real = folder / "real.cnt";
    const auto link = folder / "link.cnt";
    ASSERT_TRUE(WriteConfigFile(real, SampleImages(0x01)).ok());
    std::filesystem::create_symlink(real, link);
    const Images images = SampleImages(0x02);
    ASSERT_TRUE(WriteConfigFile(link, images).ok());
    // The link must still be a link after the save, and the new images must be found by reading
    // the real file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    Images read = FreshImages();
    read.main[256] = images.main[256];
    ASSERT_TRUE(ReadConfigFile(real, read).ok());
    EXPECT_TRUE(SameImages(read, images));
}

}  // namespace
}  // namespace kvx
