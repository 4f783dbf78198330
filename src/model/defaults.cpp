// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/defaults.h"

#include <cstdint>
#include <span>
#include <string>

#include "model/codecs.h"
#include "model/field_table.h"
#include "model/limits.h"

namespace kvx {
namespace {

// Every bit field of an image's table in bytes [first, last) that has a default, in table order.
void WriteFieldDefaults(std::span<std::uint8_t> image, std::span<const Field> fields, int first,
                        int last) {
    for (const Field& f : fields) {
        // Skipped: fields outside [first, last), fields whose negative default means they have
        // none, and fields that are not bit fields.
        if (f.offset < first || f.offset >= last || f.defaultValue < 0 || !f.IsBits()) continue;
        SetBits(image, f, static_cast<unsigned>(f.defaultValue));
    }
}

}  // namespace

void ApplyMainDefaults(MainImage& image, const DefaultSecrets& secrets) {
    // Bytes 95..117, between the two table ranges, are left to the encoders called next.
    WriteFieldDefaults(image, MainFields(), 0, 95);  // inputs, relays/outputs, byte 94
    // The default SMS centre is blank: kSmsCentreWidth spaces.
    EncodeSmsCentre(image, std::string(kSmsCentreWidth, ' '));
    EncodePin(image, secrets.pin);
    EncodeDtmfPassword(image, secrets.dtmfPassword);
    EncodeSmsPassword(image, secrets.smsPassword);
    WriteFieldDefaults(image, MainFields(), 118, 140);
}

void ApplyMainDefaults(MainImage& image) {
    // The secrets come from the environment, and any warning goes to std::cerr.
    ApplyMainDefaults(image, ReadDefaultSecrets());
}

void ApplyPhoneDefaults(PhoneImage& image) {
    // The phone, touch and text images are cleared first, so their spare bytes end up zero; the
    // main image is not.
    image.fill(0);
    // Each of the 8 records gets "+7". The table defaults over the whole block then set the rest
    // of each record.
    for (int k = 0; k < 8; ++k) EncodePhoneNumber(image, k, "+7");
    WriteFieldDefaults(image, PhoneFields(), 0, static_cast<int>(kBlockSize));
}

void ApplyTouchDefaults(TouchImage& image) {
    image.fill(0);
}

void ApplyTextDefaults(TextImage& image) {
    image.fill(0);
    for (int s = 0; s < 8; ++s) {
        // The names count from 1: s = 0 gives "SENSOR1".
        WriteTextField(image, InputNameOffset(s), "SENSOR" + std::to_string(s + 1));
        WriteTextField(image, InputActiveNameOffset(s), "ON");
        WriteTextField(image, InputPassiveNameOffset(s), "OFF");
    }
    WriteTextField(image, OutputNameOffset(0), "RELE1");
    WriteTextField(image, OutputNameOffset(1), "RELE2");
    // k = 2..6 gives OUT1..OUT5.
    for (int k = 2; k < 7; ++k)
        WriteTextField(image, OutputNameOffset(k), "OUT" + std::to_string(k - 1));
}

void ApplyAllDefaults(Images& images, const DefaultSecrets& secrets) {
    ApplyMainDefaults(images.main, secrets);
    ApplyPhoneDefaults(images.phone);
    ApplyTouchDefaults(images.touch);
    ApplyTextDefaults(images.text);
}

void ApplyAllDefaults(Images& images) {
    ApplyAllDefaults(images, ReadDefaultSecrets());
}

Images StandardImages() {
    Images images = FreshImages();
    // Uses the factory DefaultSecrets{} rather than the environment, so the result does not depend
    // on it.
    ApplyAllDefaults(images, DefaultSecrets{});
    return images;
}

}  // namespace kvx
