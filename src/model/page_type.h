// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page types: the depth-first index of a node of the page tree (root = 0).
namespace kvx {

enum class PageKind {
    None,        // above 30 or negative
    Picture,     // 0, 14, 23: no fields
    General,     // 1
    Connection,  // 2..9, connection (type - 2)
    Clock,       // 10
    Power,       // 11
    Gps,         // 12
    Arming,      // 13
    Input,       // 15..22, input (type - 15)
    Output,      // 24..30, relay/output record (type - 24); 24, 25 relays
};

inline constexpr int kLastPageType = 30;

constexpr PageKind PageKindOf(int pageType) {
    if (pageType < 0 || pageType > kLastPageType) return PageKind::None;
    if (pageType == 0 || pageType == 14 || pageType == 23) return PageKind::Picture;
    if (pageType == 1) return PageKind::General;
    if (pageType <= 9) return PageKind::Connection;
    if (pageType == 10) return PageKind::Clock;
    if (pageType == 11) return PageKind::Power;
    if (pageType == 12) return PageKind::Gps;
    if (pageType == 13) return PageKind::Arming;
    if (pageType <= 22) return PageKind::Input;
    return PageKind::Output;
}

// Index of the record a page of one kind edits: connection 0..7, input 0..7, relay/output 0..6.
constexpr int PageRecord(int pageType) {
    switch (PageKindOf(pageType)) {
        case PageKind::Connection: return pageType - 2;
        case PageKind::Input: return pageType - 15;
        case PageKind::Output: return pageType - 24;
        default: return 0;
    }
}

}  // namespace kvx
