// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration sheet an installer hands to the client, as content before any layout: a
// header, then every page that holds settings in the page tree's order, each a list of caption
// and value grouped as the page groups its controls, the touch keys as a table. Connections,
// inputs and keys left at the standard configuration's values are named in one line rather
// than printed as pages of defaults. The values are those `kvx3180-cli show` prints, passwords
// and the PIN masked the same way unless the sheet is asked to hold them. Texts are UTF-8.
#include <string>
#include <vector>

#include "model/images.h"

namespace kvx {

// What the sheet says about where the configuration comes from, and for whom.
struct SheetInfo {
    std::string fileName;
    std::string imei;      // empty when not known
    std::string firmware;  // empty when not known
    std::string date;      // as it is to be printed
    std::string site;
    std::string installer;
    bool showSecrets = false;  // print the passwords and the PIN as they are
};

struct SheetRow {
    std::string caption;
    std::string value;
};

// The controls of one group box of a page; an empty caption for those outside any box.
struct SheetGroup {
    std::string caption;
    std::vector<SheetRow> rows;
};

struct SheetTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};

struct SheetSection {
    std::string title;  // the page's caption in the tree; empty for a summary line alone
    std::vector<SheetGroup> groups;
    SheetTable table;     // the touch keys in use; no rows when none is
    std::string summary;  // one line for the records at their standard values
};

struct SheetContent {
    std::string title;
    std::string fileName;  // for every page's footer
    std::vector<SheetRow> header;
    std::string secretsNote;  // set when the sheet holds the passwords and the PIN
    std::vector<SheetSection> sections;
};

SheetContent BuildSheet(const Images& images, const SheetInfo& info);

// "3–5, 7": record numbers (ascending) with runs of three or more joined.
std::string NumberRanges(const std::vector<int>& numbers);

}  // namespace kvx
