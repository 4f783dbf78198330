// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 <-> UTF-8 and the text-field codecs. The conversions keep every byte a character
// of Windows-1251 can hold; each field codec writes only its own bytes, whatever it is given, and
// settles in one pass: after one decode and encode, a second changes neither text nor image.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "model/codecs.h"
#include "model/cp1251.h"
#include "model/field.h"
#include "model/fields.h"
#include "model/limits.h"

namespace {

using namespace kvx;

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = c;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0) {
                n = 1;
                cp = c & 0x1F;
            } else if ((c & 0xF0) == 0xE0) {
                n = 2;
                cp = c & 0x0F;
            } else if ((c & 0xF8) == 0xF0) {
                n = 3;
                cp = c & 0x07;
            } else {
                return false;
            }
            if (i + n >= s.size()) return false;
            for (std::size_t k = 1; k <= n; ++k) {
                const auto t = static_cast<unsigned char>(s[i + k]);
                if ((t & 0xC0) != 0x80) return false;
                cp = cp << 6 | (t & 0x3F);
            }
            static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
            if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        }
        i += n + 1;
    }
    return true;
}

struct Codec {
    ImageId image;
    int offset;  // the bytes the codec may write
    int count;
    int width;  // characters of the edit box
    std::function<void(Images&, std::string_view)> encode;
    std::function<std::string(Images&)> decode;
};

Codec BcdCodec(const Field& f, int width, void (*encode)(MainImage&, std::string_view),
               std::string (*decode)(const MainImage&)) {
    return {ImageId::Main,
            f.offset,
            f.ByteCount(),
            width,
            [encode](Images& i, std::string_view t) { encode(i.main, t); },
            [decode](Images& i) { return decode(i.main); }};
}

Codec CodecFor(unsigned which, int k) {
    switch (which % 9) {
        case 0:
            return BcdCodec(fields::kSmsCentre.field, kSmsCentreWidth, EncodeSmsCentre,
                            DecodeSmsCentre);
        case 1:
            return BcdCodec(fields::kPin.field, kPinWidth, EncodePin, DecodePin);
        case 2:
            return BcdCodec(fields::kDtmfPassword.field, kDtmfPasswordWidth, EncodeDtmfPassword,
                            DecodeDtmfPassword);
        case 3:
            return BcdCodec(fields::kSmsPassword.field, kSmsPasswordWidth, EncodeSmsPassword,
                            DecodeSmsPassword);
        case 4: {
            const Field f = fields::kPhoneNumber.Record(k).field;
            return {ImageId::Phone,
                    f.offset,
                    f.ByteCount(),
                    kPhoneWidth,
                    [k](Images& i, std::string_view t) { EncodePhoneNumber(i.phone, k, t); },
                    [k](Images& i) { return DecodePhoneNumber(i.phone, k); }};
        }
        case 5:
            return {ImageId::Touch,
                    16 * k,
                    8,
                    kKeyCodeWidth,
                    [k](Images& i, std::string_view t) { EncodeKeyCode(i.touch, k, t); },
                    [k](Images& i) { return DecodeKeyCode(i.touch, k); }};
        case 6:
            return {ImageId::Touch,
                    16 * k + 8,
                    kTextFieldLength,
                    kTextFieldLength,
                    [k](Images& i, std::string_view t) { WriteUserName(i.touch, k, t); },
                    [k](Images& i) { return ReadUserName(i.touch, k); }};
        case 7: {
            const int offset = k < 8 ? InputNameOffset(k) : OutputNameOffset(k % 7);
            return {ImageId::Text,
                    offset,
                    kTextFieldLength,
                    kTextFieldLength,
                    [offset](Images& i, std::string_view t) { WriteTextField(i.text, offset, t); },
                    [offset](Images& i) { return ReadTextField(i.text, offset); }};
        }
        default: {
            const int point = k % 4;
            return {ImageId::Main,
                    128 + 2 * point,
                    2,
                    kTestTimeWidth,
                    [point](Images& i, std::string_view t) { EncodeTestTime(i.main, point, t); },
                    [point](Images& i) {
                        std::string text;
                        DecodeTestTime(i.main, point, text);
                        return text;
                    }};
        }
    }
}

// Bytes outside [offset, offset + count) of the codec's image are as they were.
bool OnlyOwnBytes(const Images& before, const Images& after, const Codec& codec) {
    const auto a = ImageBytes(before, codec.image);
    const auto b = ImageBytes(after, codec.image);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool own =
            static_cast<int>(i) >= codec.offset && static_cast<int>(i) < codec.offset + codec.count;
        if (!own && a[i] != b[i]) return false;
    }
    return before.main[256] == after.main[256] || codec.image != ImageId::Main;
}

bool SameImages(const Images& a, const Images& b) {
    return a.main == b.main && a.phone == b.phone && a.touch == b.touch && a.text == b.text;
}

void CheckConversions(std::string_view bytes) {
    // Every Windows-1251 byte reads as well-formed UTF-8 and converts back, 0x98 (which has no
    // character) through a private-use one.
    const std::string utf8 = Cp1251ToUtf8(bytes);
    FUZZ_CHECK(ValidUtf8(utf8));
    FUZZ_CHECK(Utf8ToCp1251(utf8) == bytes);

    // Any input, well-formed or not, converts to bytes that survive the round trip unchanged.
    const std::string cp = Utf8ToCp1251(bytes);
    FUZZ_CHECK(Utf8ToCp1251(Cp1251ToUtf8(cp)) == cp);
    // A well-formed text that Windows-1251 can hold converts to one byte per character.
    if (ValidUtf8(bytes) && cp.find('?') == std::string::npos)
        FUZZ_CHECK(Cp1251ToUtf8(cp) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const Codec codec = CodecFor(data[0], data[1] % 8);
    // Then what the user types (its length first), then the bytes the image starts with, as far
    // as they go.
    const std::size_t typedLength = std::min<std::size_t>(data[2], size - 3);
    const std::string_view typed(reinterpret_cast<const char*>(data + 3), typedLength);
    data += 3 + typedLength;
    size -= 3 + typedLength;
    Images images = FreshImages();
    auto bytes = ImageBytes(images, codec.image);
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    CheckConversions(typed);

    // What the edit box hands over: Windows-1251, its mask's full width at least.
    const std::string text = PadToWidth(Utf8ToCp1251(typed), codec.width);
    for (const std::string* input : {&text, static_cast<const std::string*>(nullptr)}) {
        Images work = images;
        if (input != nullptr) {
            const Images before = work;
            codec.encode(work, *input);
            FUZZ_CHECK(OnlyOwnBytes(before, work, codec));
        }
        // First pass: decode what is there (an image from anywhere) and encode it back.
        const std::string first = codec.decode(work);
        codec.encode(work, PadToWidth(first, codec.width));
        const std::string second = codec.decode(work);
        const Images settled = work;
        // Second pass: nothing moves any more.
        codec.encode(work, PadToWidth(second, codec.width));
        FUZZ_CHECK(codec.decode(work) == second);
        FUZZ_CHECK(SameImages(work, settled));
    }
    return 0;
}
