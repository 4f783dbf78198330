// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard configuration of each image.
#include "model/default_secrets.h"
#include "model/images.h"

namespace kvx {

// Writes the default of every field of bytes 0-139, field by field: the input records, the
// relay/output records, byte 94, the SMS centre, the PIN, the DTMF password, the SMS password,
// then bytes 118-139. Spare bits and bytes 140-256 keep what they hold.
void ApplyMainDefaults(MainImage& image, const DefaultSecrets& secrets);
// The same with the secrets read from the environment.
void ApplyMainDefaults(MainImage& image);
// All zeros, then "+7", the group k and both wait times at 16 minutes in every record k.
void ApplyPhoneDefaults(PhoneImage& image);
// All zeros: eight empty keys with empty names.
void ApplyTouchDefaults(TouchImage& image);
// All zeros, then SENSOR1..8 / ON / OFF for the inputs, RELE1, RELE2, OUT1..OUT5.
void ApplyTextDefaults(TextImage& image);
// The four above over the images as they are (the main image is not re-initialised first).
void ApplyAllDefaults(Images& images, const DefaultSecrets& secrets);
void ApplyAllDefaults(Images& images);

// The standard configuration with the factory secrets: every image's defaults over fresh images.
Images StandardImages();

}  // namespace kvx
