// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/codecs.h"
#include "model/defaults.h"
#include "model/field_table.h"
#include "model/images.h"
#include "model/page_values.h"
#include "test_bytes.h"

namespace kvx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Masked;

// Fresh images with every default applied, the starting point of each rule test below.
Images DefaultImages() {
    Images images = FreshImages();
    ApplyAllDefaults(images, DefaultSecrets{});
    return images;
}

// Loading a page and storing what it showed writes the images back unchanged, for every page
// type, on the standard configuration and on one with every list and box set away from it.
TEST(PageRoundTrip, StoringWhatALoadShowedChangesNothing) {
    // Types -1 to 32 include picture pages and values beyond the last page, which load nothing.
    // Because LoadPage receives the images it may correct, the check also proves a load leaves
    // defaults alone.
    for (int t = -1; t <= 32; ++t) {
        Images images = DefaultImages();
        const Images before = images;
        const PageValues shown = LoadPage(images, t);
        StorePage(shown, images, t);
        EXPECT_EQ(images.main, before.main) << "page " << t;
        EXPECT_EQ(images.phone, before.phone) << "page " << t;
        EXPECT_EQ(images.touch, before.touch) << "page " << t;
        EXPECT_EQ(images.text, before.text) << "page " << t;
    }
}

// Whatever an image holds, a page's load and store change only bits of that page's own fields
// (a load may correct them, a store may limit them), never a neighbour's record or a spare bit.
TEST(PageRoundTrip, OnlyThePagesOwnFieldBitsEverChange) {
    // A fixed seed keeps the random images, and so any failure, the same on every run.
    std::mt19937 random(3180);
    for (int round = 0; round < 20; ++round) {
        Images start = FreshImages();
        for (const ImageId id : {ImageId::Main, ImageId::Phone, ImageId::Touch, ImageId::Text}) {
            for (std::uint8_t& b : ImageBytes(start, id)) b = static_cast<std::uint8_t>(random());
        }
        for (int t = 0; t <= 30; ++t) {
            Images images = start;
            // One load then store on random bytes. The load may correct out-of-range values and
            // the store may limit them; both are allowed, but only inside the page's own bits.
            StorePage(LoadPage(images, t), images, t);
            // Mask of the bits the page owns, per image.
            Images owned{};
            // Marks in owned the bits each field covers: the field's mask in each of its bytes for
            // bit fields, all eight bits for whole-byte fields.
            const auto own = [&owned](const Field& f) {
                auto bytes = ImageBytes(owned, f.image);
                for (int i = 0; i < f.ByteCount(); ++i) {
                    bytes[static_cast<std::size_t>(f.offset + i)] |=
                        static_cast<std::uint8_t>(f.IsBits() ? f.Mask() : 0xFF);
                }
            };
            for (const Field& f : FieldsOfPage(t)) {
                own(f);
                // A field with a nonzero high.width has a second part, given by High(), whose bits
                // also belong to the page.
                if (f.high.width != 0) own(f.High());
            }
            for (const ImageId id :
                 {ImageId::Main, ImageId::Phone, ImageId::Touch, ImageId::Text}) {
                const auto before = ImageBytes(start, id);
                const auto after = ImageBytes(images, id);
                const auto mine = ImageBytes(owned, id);
                for (std::size_t i = 0; i < after.size(); ++i) {
                    // XOR leaves exactly the bits that differ. For example changed 0x81 with mine
                    // 0x7F leaves 0x80, a change outside the page's fields.
                    const auto changed = static_cast<std::uint8_t>(before[i] ^ after[i]);
                    if ((changed & ~mine[i]) != 0) {
                        ADD_FAILURE() << "page " << t << " image " << static_cast<int>(id)
                                      << " byte " << i << " changed bits " << int(changed);
                    }
                }
            }
        }
    }
}

// A page's store reaches every bit field its page declares: what a page loaded from one image
// shows, stored into another, sets each of those fields as it sets them in its own image. A
// field the page forgets to bind keeps the other image's bits.
TEST(PageRoundTrip, StoreWritesEveryBitFieldOfThePage) {
    // A separate seed gives a different pair of random image sets from the previous test.
    std::mt19937 random(16);
    const auto Randomised = [&random] {
        Images images = FreshImages();
        for (const ImageId id : {ImageId::Main, ImageId::Phone, ImageId::Touch, ImageId::Text}) {
            for (std::uint8_t& b : ImageBytes(images, id)) b = static_cast<std::uint8_t>(random());
        }
        return images;
    };
    for (int round = 0; round < 20; ++round) {
        const Images a = Randomised();
        const Images b = Randomised();
        for (int t = 0; t <= 30; ++t) {
            // Image a is round-tripped first because the load may correct its bits. The reference
            // is a's corrected value, not its raw bytes.
            Images own = a;
            const PageValues shown = LoadPage(own, t);
            StorePage(shown, own, t);
            Images other = b;
            // The same values are stored over unrelated random bytes. Any bit field the store
            // skips keeps b's bits and will most likely differ from own.
            StorePage(shown, other, t);
            for (const Field& f : FieldsOfPage(t)) {
                // Whole-byte fields are skipped; only fields with a bit mask are compared.
                if (!f.IsBits()) continue;
                EXPECT_EQ(GetField(other, f), GetField(own, f))
                    << "page " << t << " " << f.control << " byte " << f.offset << " bit "
                    << int(f.bit);
            }
        }
    }
}

TEST(PageRoundTrip, PicturePagesAndUnknownTypesDoNothing) {
    // Every one of these types loads monostate and ignores stores, even values of a real page kind
    // such as GeneralPage.
    for (const int t : {-1, 0, 14, 23, 31, 100}) {
        Images images = DefaultImages();
        const Images before = images;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(LoadPage(images, t))) << t;
        StorePage(GeneralPage{}, images, t);
        StorePage(std::monostate{}, images, t);
        EXPECT_EQ(images.main, before.main) << t;
    }
}

TEST(PageRoundTrip, ValuesOfAnotherPageKindWriteNothing) {
    Images images = DefaultImages();
    const Images before = images;
    // StorePage writes nothing when the values' kind does not match the page type.
    StorePage(GeneralPage{}, images, 12);  // GPS page given general values
    // Page 24 is the first relay page (see the headings test), so input values must be ignored
    // there.
    StorePage(InputPage{}, images, 24);
    EXPECT_EQ(images.main, before.main);
    EXPECT_EQ(images.text, before.text);
}

// Values a user can set come back from the image as they were stored.
TEST(PageRoundTrip, EditedValuesComeBack) {
    // Each value is set away from the defaults, so a field the store skips or the load misreads
    // shows up as a mismatch.
    GeneralPage general;
    general.ack = false;
    general.controlOnlyList = true;
    general.dtmfControlOnlyList = false;
    general.dialPriority = 3;
    general.radioMute = true;
    general.dataProtocol = 1;
    general.dtmfPassword = "1234";
    // Texts are given at their full box width, padded with blanks, the form a load shows them in
    // (compare the pin "73      " below).
    general.smsPassword = "PASS    ";
    general.pin = "0000    ";
    general.smsCentre = Masked("+79011234567", 18);

    ConnectionPage connection;
    connection.phone = Masked("+12345", 18);
    connection.dialCount = 3;
    connection.smsCount = 2;
    connection.transpPrior = 1;
    connection.notAck = true;
    connection.maskDInput = {true, false, true, false, false, false, false, true};
    connection.maskDArm = true;
    connection.maskSTest = true;
    connection.maskSInput = {false, true, false, false, false, false, true, false};
    connection.dGps = TriState::Checked;
    connection.sGps = true;
    connection.voiceData = 3;
    connection.groupNum = 6;
    connection.onLineTime = 30;
    connection.notRcInCall = true;
    connection.dialTranspWaitTime = 0;
    connection.smsTranspWaitTime = 9;

    ClockPage clock;
    clock.period = {1, 0, 7, 3};
    clock.time = {"07:05", "00:00", "23:59", "12:30"};

    PowerPage power;
    power.powerSignAverTime = 7;
    power.extPowerFault = false;
    power.recoveryTime = 0;
    power.extPowerRec = true;
    power.sendGpsOnPowerEv = true;
    power.accDischargeVal = 80;
    power.in8QualLev = true;
    power.actSvStBlinkEn = true;

    GpsPage gps;
    gps.trackingOn = true;
    gps.periodVal = 59;
    gps.periodUnit = 2;
    gps.transportSms = true;
    gps.bbOn = true;
    gps.bbSavePeriod = 33;
    gps.bbSavePeriodUnit = 1;

    ArmingPage arming;
    arming.mode = 2;
    arming.delayArm = 60;
    arming.armToRele = {0, 1, 2, 0, 1, 2, 0};
    arming.disarmToRele = {2, 2, 1, 1, 0, 0, 2};
    arming.adHint = 0;
    arming.sendGpsOnArm = true;
    arming.keyCode = {"0123456789ABCDEF",   std::string(16, ' '), "0000000000000001",
                      std::string(16, ' '), std::string(16, ' '), std::string(16, ' '),
                      std::string(16, ' '), "FEDCBA9876543210"};
    // The third name holds bytes above 0x7F, which must survive the store and load unchanged.
    arming.userName = {"IVAN", "", "\xCF\xC5\xD2\xD0", "", "", "", "", "12345678"};

    InputPage input;
    input.sensEn = true;
    input.sensName = "DOOR";
    input.sensActSt = "OPEN";
    input.sensPassSt = "CLOSE";
    input.sensType = 1;
    input.sensActLevel = 5;
    input.hiBarrier = 200;
    input.loBarrier = 10;
    input.zone24h = true;
    input.listenNum = 8;
    input.releToAlarm = false;
    input.z24hAlarmBlock = true;
    input.averageTime = 15;
    input.alarmDelay = 126;
    input.recoveryTime = 63;
    input.actRele = {1, 1, 2, 2, 0, 1, 2};
    input.actArmDisMode = 3;
    input.passRele = {2, 0, 0, 1, 1, 1, 0};
    input.passArmDisMode = 1;
    input.gpsAction = 7;

    OutputPage output;
    output.releEn = true;
    output.releName = "HEATER";
    output.pulse = true;
    output.pulseTime = 250;
    output.dtmfControlEn = true;
    output.releInversion = true;

    // Output values are stored both on page 25, a relay, and on page 30, an output, to check both
    // record kinds.
    const std::vector<std::pair<int, PageValues>> cases{
        {1, general}, {4, connection}, {10, clock},  {11, power},  {12, gps},
        {13, arming}, {19, input},     {25, output}, {30, output},
    };
    for (const auto& [t, values] : cases) {
        Images images = DefaultImages();
        StorePage(values, images, t);
        // PageValues is a variant, so equality needs the same alternative and equal members.
        EXPECT_EQ(LoadPage(images, t), values) << "page " << t;
    }
}

// With no list item selected (-1) a store writes all ones into the list's bits. Spare bit 7 of
// byte 94, cleared here, must come through unchanged.
TEST(GeneralPageRules, BlankTextsAndNoSelection) {
    Images images = DefaultImages();
    images.main[94] = 0x7F;  // spare bit 7 clear must stay clear
    GeneralPage page = LoadGeneralPage(images, 1);
    EXPECT_EQ(page.pin, "73      ");
    EXPECT_EQ(page.dtmfPassword, "9173");
    EXPECT_EQ(page.smsPassword, "MAPLEFOX");
    // On defaults the SMS centre loads as 18 blanks.
    EXPECT_EQ(page.smsCentre, std::string(18, ' '));
    page.pin = "        ";
    page.dtmfPassword = "    ";
    page.smsPassword = "        ";
    page.dialPriority = -1;
    page.dataProtocol = -1;
    StoreGeneralPage(page, images, 1);
    // A blank DTMF password (bytes 95-96) and a blank pin (bytes 105-108) store as all 0xFF. A
    // blank SMS password instead starts with a 0x00 end mark followed by 0xFF.
    EXPECT_EQ(test::Slice(images.main, 95, 2), Bytes(2, 0xFF));
    EXPECT_EQ(test::Slice(images.main, 97, 8),
              (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(test::Slice(images.main, 105, 4), Bytes(4, 0xFF));
    EXPECT_EQ(images.main[94], 0x7F) << "no selection stores all ones; bit 7 kept";
}

// A text left as it was loaded writes back exactly its loaded bytes, tail after the end
// included; an edited one is encoded afresh.
TEST(GeneralPageRules, TextsLeftAsLoadedKeepTheirBytes) {
    struct Case {
        const char* what;
        int offset;
        Bytes bytes;  // the field as a file may hold it
        // A member pointer selects which text each case edits.
        std::string GeneralPage::*text;
        std::string edited;
        Bytes stored;  // the field after the edited text is stored
    };
    // In the first case the bytes after the 0x00 ('X') must survive an unedited round trip. The
    // edited text drops its trailing blanks, ends with 0x00 and fills the rest with 0xFF. The pin
    // case likewise ends in 0xFF after a fresh encoding.
    const std::vector<Case> cases = {
        {"sms password with a tail", 97, Bytes{'P', '@', 'S', 'S', '_', '1', 0x00, 'X'},
         &GeneralPage::smsPassword, "PSS1    ", Bytes{'P', 'S', 'S', '1', 0x00, 0xFF, 0xFF, 0xFF}},
        {"pin with a tail", 105, Bytes{0x37, 0xFF, 0x12, 0x34}, &GeneralPage::pin, "1       ",
         Bytes{0x1F, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Images images = DefaultImages();
        std::copy(c.bytes.begin(), c.bytes.end(), images.main.begin() + c.offset);
        const Images before = images;
        GeneralPage page = LoadGeneralPage(images, 1);
        StoreGeneralPage(page, images, 1);
        // The whole main image must match, which covers the bytes past each text's end.
        EXPECT_EQ(images.main, before.main);
        page.*c.text = c.edited;
        StoreGeneralPage(page, images, 1);
        EXPECT_EQ(test::Slice(images.main, c.offset, static_cast<int>(c.stored.size())), c.stored);
    }
}

// Maps the list item to the 6-bit code: item 0 stores 0, item 1 stores 61, item n of 2 or more
// stores n-1 (61 gives 60), and no selection stores 62. Code 62 loads back as -1.
TEST(ConnectionPageRules, CallDurationCode) {
    struct Case {
        int item;
        int code;
        int itemLoaded;
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 61, 1}, {2, 1, 2}, {61, 60, 61}, {-1, 62, -1},
    };
    for (const Case& c : cases) {
        Images images = DefaultImages();
        // Records are 16 bytes and page 2 is record 0, so page 4 uses record 2 and its byte 14
        // holds the duration code.
        images.phone[16 * 2 + 14] = 0x40;  // refuse incoming calls: bit 6 must survive
        ConnectionPage page = LoadConnectionPage(images, 4);
        page.onLineTime = c.item;
        StoreConnectionPage(page, images, 4);
        EXPECT_EQ(images.phone[16 * 2 + 14], 0x40 | c.code) << c.item;
        EXPECT_EQ(LoadConnectionPage(images, 4).onLineTime, c.itemLoaded) << c.item;
    }
    Images images = DefaultImages();
    // Code 63 matches no item either, so it also loads as -1.
    images.phone[14] = 63;
    EXPECT_EQ(LoadConnectionPage(images, 2).onLineTime, -1);
}

// Byte 13 of page 9's record 7 carries the three-state box in bits 0 and 4, and the upper bits
// 0xE0 must be kept. Bit 0 alone gives Grey, both bits give Checked, and bit 4 alone gives
// Unchecked and is cleared on store.
TEST(ConnectionPageRules, ThreeStateGpsBox) {
    struct Case {
        std::uint8_t byte13Bits;  // bit 0 and bit 4 as stored
        TriState loaded;
        std::uint8_t storedBack;
    };
    const Case cases[] = {
        {0x00, TriState::Unchecked, 0x00},
        {0x01, TriState::Grey, 0x01},
        {0x11, TriState::Checked, 0x11},
        {0x10, TriState::Unchecked, 0x00},  // the track bit alone means nothing and is cleared
    };
    for (const Case& c : cases) {
        Images images = DefaultImages();
        images.phone[16 * 7 + 13] = static_cast<std::uint8_t>(0xE0 | c.byte13Bits);
        const ConnectionPage page = LoadConnectionPage(images, 9);
        EXPECT_EQ(page.dGps, c.loaded) << int(c.byte13Bits);
        StoreConnectionPage(page, images, 9);
        EXPECT_EQ(images.phone[16 * 7 + 13], 0xE0 | c.storedBack) << int(c.byte13Bits);
    }
    // Storing Grey sets bit 0 and clears bit 4 even when the image held bit 4 alone.
    Images images = DefaultImages();
    ConnectionPage page = LoadConnectionPage(images, 2);
    page.dGps = TriState::Grey;
    images.phone[13] = 0x10;
    StoreConnectionPage(page, images, 2);
    EXPECT_EQ(images.phone[13] & 0x11, 0x01);
}

TEST(ConnectionPageRules, HiddenTransportPriorityPassesThroughAndOnlyItsRecordChanges) {
    Images images = DefaultImages();
    // Page 7 is record 5, bytes 80-95. Byte 89 holds a transport priority with no list item, so it
    // loads as -1, and storing -1 leaves the byte as it was.
    images.phone[16 * 5 + 9] = 0x70;  // priority 3 has no item; spare bit 6 set
    // Byte 200 lies outside record 5 and is given a marked value, so any write outside bytes 80-95
    // shows up.
    images.phone[200] = 0x99;
    const Images before = images;
    ConnectionPage page = LoadConnectionPage(images, 7);
    EXPECT_EQ(page.transpPrior, -1);
    EXPECT_EQ(page.groupNum, 5);
    page.phone = Masked("+7 98 76 5", 18);
    StoreConnectionPage(page, images, 7);
    EXPECT_EQ(images.phone[16 * 5 + 9], 0x70);
    // Blanks in the typed number are dropped, as the reload to "+798765" below shows, and the
    // unused bytes of the number become 0xFF.
    EXPECT_EQ(test::Slice(images.phone, 80, 9),
              (Bytes{0xA7, 0x98, 0x76, 0x5F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    for (std::size_t i = 0; i < 256; ++i) {
        if (i < 80 || i >= 96) {
            EXPECT_EQ(images.phone[i], before.phone[i]) << i;
        }
    }
    EXPECT_EQ(LoadConnectionPage(images, 7).phone, Masked("+798765", 18));
    // Headings count records from 1, so page 7 (record 5) is connection 6.
    EXPECT_EQ(ConnectionHeading(7), "Соединение 6");
}

// Point i takes bytes 128+2i and 129+2i, so point 1 is bytes 130-131 and point 2 is bytes 132-133.
// A blank time stores 0xC0 0x00, which reloads as "00:00" with period 0.
TEST(ClockPageRules, PeriodFirstThenTime) {
    Images images = DefaultImages();
    ClockPage page = LoadClockPage(images, 10);
    EXPECT_EQ(page.time[0], "00:00");
    page.period[1] = 1;
    page.time[1] = "07:05";
    page.period[2] = 3;
    page.time[2] = "  :  ";  // a blank time switches the point off, period included
    StoreClockPage(page, images, 10);
    EXPECT_EQ(images.main[130], 0xC5);
    EXPECT_EQ(images.main[131], 0x27);
    EXPECT_EQ(images.main[132], 0xC0);
    EXPECT_EQ(images.main[133], 0x00);
    const ClockPage again = LoadClockPage(images, 10);
    EXPECT_EQ(again.time[2], "00:00");
    EXPECT_EQ(again.period[2], 0);
}

// Hour 31 is out of range. The load shows "--:--", resets the point's bytes in the image to 0xC0
// 0x00, and only then reads the period, which is therefore 0.
TEST(ClockPageRules, LoadCorrectsAnOutOfRangePointBeforeReadingItsPeriod) {
    Images images = DefaultImages();
    images.main[134] = 0xC7;
    images.main[135] = 0x5F;  // period 2, hour 31
    const ClockPage page = LoadClockPage(images, 10);
    EXPECT_EQ(page.time[3], "--:--");
    EXPECT_EQ(page.period[3], 0);
    EXPECT_EQ(images.main[134], 0xC0);
    EXPECT_EQ(images.main[135], 0x00);
}

// The threshold sits in bits 0-6 of byte 120 with bit 7 kept. A load clamps it to 1-80, so 0 gives
// 1 and 127 gives 80, and a store limits 95 to 80.
TEST(PowerPageRules, DischargeThresholdIsLimited) {
    struct Case {
        int stored;
        int loaded;
    };
    for (const Case c : {Case{0, 1}, Case{20, 20}, Case{80, 80}, Case{127, 80}}) {
        Images images = DefaultImages();
        images.main[120] = static_cast<std::uint8_t>(0x80 | c.stored);
        EXPECT_EQ(LoadPowerPage(images, 11).accDischargeVal, c.loaded) << c.stored;
    }
    Images images = DefaultImages();
    PowerPage page = LoadPowerPage(images, 11);
    page.accDischargeVal = 95;
    StorePowerPage(page, images, 11);
    EXPECT_EQ(images.main[120], 0x80 | 80);
    EXPECT_EQ(images.main[127], 0x00) << "bits 3-7 of 127 are not the page's";
}

TEST(GpsPageRules, DefaultsLoadAsTrackingOffAndBlackBoxOff) {
    Images images = DefaultImages();
    const GpsPage page = LoadGpsPage(images, 12);
    EXPECT_FALSE(page.trackingOn);
    EXPECT_EQ(page.periodVal, 1);
    EXPECT_EQ(page.periodUnit, 1);
    EXPECT_FALSE(page.transportSms);
    EXPECT_FALSE(page.bbOn);
    EXPECT_EQ(page.bbSavePeriodUnit, 0);
    EXPECT_EQ(page.bbSavePeriod, 10);
}

// In byte 137, bit 6 is the unit, bits 0-5 the period, and bit 7 is kept. Seconds are raised to at
// least 10 (5 becomes 10), while minutes keep 5 (0x40|5). Switching off clears bits 0-6 whatever
// the period.
TEST(GpsPageRules, BlackBox) {
    struct Case {
        bool on;
        int period;
        int unit;
        std::uint8_t byte137;  // bit 7 starts set and must stay
    };
    const Case cases[] = {
        {true, 10, 0, 0x80 | 10}, {true, 5, 1, 0x80 | 0x45},  {true, 5, 0, 0x80 | 10},
        {false, 33, 1, 0x80},     {true, 59, 1, 0x80 | 0x7B},
    };
    for (const Case& c : cases) {
        Images images = DefaultImages();
        GpsPage page = LoadGpsPage(images, 12);
        page.bbOn = c.on;
        page.bbSavePeriod = c.period;
        page.bbSavePeriodUnit = c.unit;
        StoreGpsPage(page, images, 12);
        EXPECT_EQ(images.main[137], c.byte137) << c.period << " unit " << c.unit;
    }
}

// Bit 6 alone counts as on. The period of 0 is raised to 1 minute, so storing writes 0x41.
TEST(GpsPageRules, UnitBitAloneLoadsAsOneMinuteAndStoresIt) {
    Images images = DefaultImages();
    images.main[137] = 0x40;
    const GpsPage page = LoadGpsPage(images, 12);
    EXPECT_TRUE(page.bbOn);
    EXPECT_EQ(page.bbSavePeriodUnit, 1);
    EXPECT_EQ(page.bbSavePeriod, 1);
    StoreGpsPage(page, images, 12);
    EXPECT_EQ(images.main[137], 0x41);
}

// Bits 6-7 of byte 136 hold the tracking unit; unit 3 has no item and loads as -1. Period 0 is
// raised to 1, and storing -1 writes all ones into the unit bits, giving 0xC1.
TEST(GpsPageRules, TrackingUnitWithoutAnItemStoresAllOnes) {
    Images images = DefaultImages();
    images.main[136] = 0xC0;  // unit 3, period 0
    const GpsPage page = LoadGpsPage(images, 12);
    EXPECT_EQ(page.periodUnit, -1);
    EXPECT_EQ(page.periodVal, 1);
    StoreGpsPage(page, images, 12);
    EXPECT_EQ(images.main[136], 0xC1);
}

// armToRele has seven entries, two relays followed by five outputs. Setting relay 2 on and output
// 5 off changes bytes 122 and 123, where the 0xC0 of byte 123 remains set alongside the new 0x20.
TEST(ArmingPageRules, DefaultsAndActions) {
    Images images = DefaultImages();
    ArmingPage page = LoadArmingPage(images, 13);
    EXPECT_EQ(page.mode, 0);
    EXPECT_EQ(page.delayArm, 0);
    EXPECT_EQ(page.armToRele, (std::array<int, 7>{}));
    EXPECT_EQ(page.adHint, 1);
    EXPECT_FALSE(page.sendGpsOnArm || page.sendGpsOnDisarm);
    EXPECT_EQ(page.keyCode[0], std::string(16, ' '));
    EXPECT_EQ(page.userName[0], "");
    page.armToRele[1] = 1;  // relay 2 on
    page.armToRele[6] = 2;  // output 5 off
    StoreArmingPage(page, images, 13);
    EXPECT_EQ(images.main[122], 0x04);
    EXPECT_EQ(images.main[123], 0xC0 | 0x20);
}

// Byte 121 holds the mode in its top bits (0x80 is mode 2) and the delay in bits 0-5. A delay of
// 63 loads as 60; mode -1 leaves the mode bits alone while the limited delay is written back.
TEST(ArmingPageRules, NoModeCheckedLeavesTheModeAndDelayIsLimited) {
    Images images = DefaultImages();
    images.main[121] = 0x80 | 63;  // mode 2, delay 63
    ArmingPage page = LoadArmingPage(images, 13);
    EXPECT_EQ(page.mode, 2);
    EXPECT_EQ(page.delayArm, 60);
    page.mode = -1;
    StoreArmingPage(page, images, 13);
    EXPECT_EQ(images.main[121], 0x80 | 60);
}

// Record 2 is filled in, and rows 0-2 are rotated so row 2 comes first. Each row is stored into
// the record of its new position, so record 0 receives the third key and record 2 the blank row
// that moved there.
TEST(ArmingPageRules, AMovedRowBecomesItsNewKeyRecord) {
    Images images = DefaultImages();
    images.touch[16 * 2 + 7] = 0x03;
    WriteUserName(images.touch, 2, "THIRD");
    ArmingPage page = LoadArmingPage(images, 13);
    std::rotate(page.keyCode.begin(), page.keyCode.begin() + 2, page.keyCode.begin() + 3);
    std::rotate(page.userName.begin(), page.userName.begin() + 2, page.userName.begin() + 3);
    StoreArmingPage(page, images, 13);
    EXPECT_EQ(DecodeKeyCode(images.touch, 0), "0000000000000003");
    EXPECT_EQ(ReadUserName(images.touch, 0), "THIRD");
    EXPECT_EQ(DecodeKeyCode(images.touch, 2), std::string(16, ' '));
}

TEST(InputPageRules, DefaultsLoad) {
    Images images = DefaultImages();
    const InputPage page = LoadInputPage(images, 15);
    EXPECT_FALSE(page.sensEn);
    EXPECT_EQ(page.sensType, 0);
    EXPECT_EQ(page.averageTime, 0);
    EXPECT_EQ(page.sensActLevel, 0);
    EXPECT_EQ(page.loBarrier, 85);
    EXPECT_EQ(page.hiBarrier, 170);
    EXPECT_TRUE(page.releToAlarm);
    EXPECT_EQ(page.alarmDelay, 0);
    EXPECT_EQ(page.recoveryTime, 0);
    EXPECT_EQ(page.listenNum, 0);
    EXPECT_EQ(page.sensName, "SENSOR1");
    EXPECT_EQ(page.sensActSt, "ON");
    EXPECT_EQ(page.sensPassSt, "OFF");
    EXPECT_EQ(InputHeading(22), "Вход 8");
}

// The delay is stored in bits 0-5 of byte 12 (input 2's record starts at byte 11) as seconds/2,
// rounded down and capped at 63, with bit 6 kept. So 125 stores 62 and reloads as 124, and 200
// stores 63 and reloads as 126.
TEST(InputPageRules, AlarmDelayInTwoSecondUnits) {
    struct Case {
        int seconds;
        std::uint8_t stored;
        int loaded;
    };
    for (const Case c :
         {Case{126, 63, 126}, Case{125, 62, 124}, Case{1, 0, 0}, Case{200, 63, 126}}) {
        Images images = DefaultImages();
        InputPage page = LoadInputPage(images, 16);
        page.alarmDelay = c.seconds;
        StoreInputPage(page, images, 16);
        EXPECT_EQ(images.main[12], 0x40 | c.stored) << c.seconds;
        EXPECT_EQ(LoadInputPage(images, 16).alarmDelay, c.loaded) << c.seconds;
    }
}

// Page 22 is input 8, whose record spans main bytes 71-80, and only byte 79 may change. The name
// goes to text bytes 168-175 (0 + 24*7). After the new 0x00 end mark, the old name's remaining
// bytes stay as they were.
TEST(InputPageRules, LastInputStaysInItsRecordAndVoiceCallEight) {
    Images images = DefaultImages();
    const Images before = images;
    InputPage page = LoadInputPage(images, 22);
    page.listenNum = 8;
    page.sensName = "DOOR";
    StoreInputPage(page, images, 22);
    EXPECT_EQ(images.main[79], 0x80 | 0x40) << "voice call 8 in bits 3-6, spare bit 7 kept";
    for (std::size_t i = 0; i < kMainImageSize; ++i) {
        if (i != 79) {
            EXPECT_EQ(images.main[i], before.main[i]) << i;
        }
    }
    EXPECT_EQ(test::Slice(images.text, 168, 8), (Bytes{'D', 'O', 'O', 'R', 0, 'R', '8', 0}));
}

// Byte 17 is the lower limit and byte 18 the upper. A lower limit above the upper raises the upper
// to match.
TEST(InputPageRules, LowerLimitAboveUpperDragsTheUpperUp) {
    Images images = DefaultImages();
    images.main[17] = 200;
    images.main[18] = 100;
    const InputPage page = LoadInputPage(images, 16);
    EXPECT_EQ(page.loBarrier, 200);
    EXPECT_EQ(page.hiBarrier, 200);
}

// For output n the pulse time is in the byte before its two-byte record: byte 88 for output 3 and
// byte 84 for output 1. The pulse time is limited to 1-250, so 255 loads as 250.
TEST(OutputPageRules, PulseAndLevel) {
    Images images = DefaultImages();
    OutputPage page = LoadOutputPage(images, 28);
    EXPECT_FALSE(page.pulse);
    EXPECT_EQ(page.pulseTime, 1);
    EXPECT_EQ(page.releName, "OUT3");
    page.pulse = true;
    page.pulseTime = 5;
    page.releEn = true;
    page.smsControlEn = true;
    StoreOutputPage(page, images, 28);
    EXPECT_EQ(images.main[88], 5);
    EXPECT_EQ(images.main[89], 0xF3);

    images.main[84] = 255;
    page = LoadOutputPage(images, 26);
    EXPECT_TRUE(page.pulse);
    EXPECT_EQ(page.pulseTime, 250);
    StoreOutputPage(page, images, 26);
    EXPECT_EQ(images.main[84], 250);

    // With the pulse off, the store writes 0 whatever the box shows, and 0 reloads as the lower
    // end, 1.
    page.pulse = false;  // the disabled box still shows 250
    StoreOutputPage(page, images, 26);
    EXPECT_EQ(images.main[84], 0);
    EXPECT_EQ(LoadOutputPage(images, 26).pulseTime, 1);
}

// Pages 24-25 are relays 1-2 and pages 26-30 are outputs 1-5. The enable caption for relays
// differs from the one for outputs.
TEST(OutputPageRules, HeadingsAndCaptions) {
    struct Case {
        int pageType;
        std::string heading;
        std::string enable;
    };
    const Case cases[] = {{24, "Реле 1", "Разрешено"},
                          {25, "Реле 2", "Разрешено"},
                          {26, "Выход 1", "Разрешен"},
                          {30, "Выход 5", "Разрешен"}};
    for (const Case& c : cases) {
        EXPECT_EQ(OutputHeading(c.pageType), c.heading);
        EXPECT_EQ(OutputEnableCaption(c.pageType), c.enable);
    }
    Images images = DefaultImages();
    EXPECT_EQ(LoadOutputPage(images, 25).releName, "RELE2");
}

}  // namespace
}  // namespace kvx
