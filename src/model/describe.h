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

// Some bits of one byte of an image.
struct ImageBits {
    ImageId image = ImageId::Main;
    int offset = 0;
    std::uint8_t mask = 0;
};

// What a check box shows: checked, unchecked, and the GPS box's third state.
inline constexpr std::string_view kCheckedMark = "[x]";
inline constexpr std::string_view kUncheckedMark = "[ ]";
inline constexpr std::string_view kGreyMark = "[~]";

// One control of a page: its caption (its group first where the caption alone says little, as
// in "Режим радиомолчания: Включен") and what the control shows.
struct FieldLine {
    std::string label;
    std::string value;
    std::string group;    // the label's parts: the group box it sits in (may be empty)...
    std::string caption;  // ...and its own caption
    std::string key;      // the stable key of its (first) field, as "key.3.code"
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

// The caption of a node of the page tree (0..30) as written; empty for other numbers.
std::string_view PageCaption(int pageType);
// The same in the chosen language, as the tool's listings print it.
std::string PageTitle(int pageType);

// A field's caption after its group where it has one, in the chosen language.
std::string ShownLabel(std::string_view group, std::string_view caption);

// Pages 0..30 as they would show these images, their texts in the chosen language (the user's
// texts stored in the images as they are). The images are not changed: loading a page may
// correct an image, so this works on a copy.
std::vector<PageDescription> DescribePages(const Images& images);

}  // namespace kvx
