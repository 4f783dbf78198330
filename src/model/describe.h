// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A readable account of a configuration for the command-line tool: every field of every page in
// page-tree order, with its caption and its value as the page shows it, and the raw bits that no
// field shows. Texts here are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/field.h"
#include "model/images.h"

namespace kvx {

// Windows-1251 bytes as UTF-8, with control characters written as \xNN: a text from a file or
// from the line must not drive the terminal (or the editor) that shows it. So is the byte without
// a character, which would show as nothing.
std::string PrintableCp1251(std::string_view cp1251);

// Some bits of one byte of an image.
struct ImageBits {
    ImageId image = ImageId::Main;
    int offset = 0;
    std::uint8_t mask = 0;
};

// One control of a page: its caption (its group first where the caption alone says little, as
// in "Режим радиомолчания: Включен") and what the control shows.
struct FieldLine {
    std::string label;
    std::string value;
    std::vector<ImageBits> bits;  // where the value comes from
    // Passwords and the PIN show one "#" a character; what they hold is kept only to tell two
    // configurations apart, never printed.
    std::string hidden;
    // A password or the PIN: none of its bytes is ever listed, not even those after its end.
    bool secret = false;
};

struct PageDescription {
    int pageType = 0;
    std::string caption;  // the node's caption in the page tree
    std::vector<FieldLine> fields;
};

// The caption of a node of the page tree (0..30); empty for other numbers.
std::string_view PageCaption(int pageType);

// Pages 0..30 as they would show these images. The images are not changed: loading a page may
// correct an image, so this works on a copy.
std::vector<PageDescription> DescribePages(const Images& images);

// A byte that differs between two images in the bits under `mask`: the part of the byte that no
// field line accounts for (0xFF for a byte no field touches).
struct RawDifference {
    ImageId image = ImageId::Main;
    int offset = 0;
    std::uint8_t mask = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
};

// Bytes 0..255 of each image (byte 256 of the main image is never saved or sent) whose bits
// outside every field line differ between `images` and `reference`.
std::vector<RawDifference> UncoveredDifferences(const Images& images, const Images& reference);
// The same with the pages of `images` already described, so a caller that prints them first does
// not describe them twice.
std::vector<RawDifference> UncoveredDifferences(const std::vector<PageDescription>& pages,
                                                const Images& images, const Images& reference);

struct FieldDifference {
    int pageType = 0;
    std::string label;
    std::string a;
    std::string b;
};

struct ImagesDifference {
    std::vector<FieldDifference> fields;  // lines whose shown values differ, in page-tree order
    std::vector<RawDifference> bytes;     // differing bits no differing line accounts for
    bool Empty() const { return fields.empty() && bytes.empty(); }
};

// What differs between two configurations: the lines that show differently, then every other
// differing bit, so that no difference of bytes 0..255 goes unreported. A secret whose bytes
// differ only where its value does not reach (after its end) is listed as its line, never as
// bytes.
ImagesDifference DiffImages(const Images& a, const Images& b);

// The standard configuration with the factory secrets: every image's defaults over fresh images.
Images StandardImages();

// "main", "phone", "touch", "text".
std::string_view ImageName(ImageId image);

}  // namespace kvx
