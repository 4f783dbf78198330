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

// The page types by name; a page kind with records starts at its first record's page.
inline constexpr int kRootPage = 0;
inline constexpr int kGeneralPage = 1;
inline constexpr int kFirstConnectionPage = 2;
inline constexpr int kLastConnectionPage = 9;
inline constexpr int kClockPage = 10;
inline constexpr int kPowerPage = 11;
inline constexpr int kGpsPage = 12;
inline constexpr int kArmingPage = 13;
inline constexpr int kInputsPicturePage = 14;
inline constexpr int kFirstInputPage = 15;
inline constexpr int kLastInputPage = 22;
inline constexpr int kOutputsPicturePage = 23;
inline constexpr int kFirstOutputPage = 24;  // the two relays, then the five outputs
inline constexpr int kLastPageType = 30;

constexpr PageKind PageKindOf(int pageType) {
    if (pageType < 0 || pageType > kLastPageType) return PageKind::None;
    if (pageType == kRootPage || pageType == kInputsPicturePage ||
        pageType == kOutputsPicturePage) {
        return PageKind::Picture;
    }
    if (pageType == kGeneralPage) return PageKind::General;
    if (pageType <= kLastConnectionPage) return PageKind::Connection;
    if (pageType == kClockPage) return PageKind::Clock;
    if (pageType == kPowerPage) return PageKind::Power;
    if (pageType == kGpsPage) return PageKind::Gps;
    if (pageType == kArmingPage) return PageKind::Arming;
    if (pageType <= kLastInputPage) return PageKind::Input;
    return PageKind::Output;
}

// Index of the record a page of one kind edits: connection 0..7, input 0..7, relay/output 0..6.
constexpr int PageRecord(int pageType) {
    switch (PageKindOf(pageType)) {
        case PageKind::Connection:
            return pageType - kFirstConnectionPage;
        case PageKind::Input:
            return pageType - kFirstInputPage;
        case PageKind::Output:
            return pageType - kFirstOutputPage;
        default:
            return 0;
    }
}

}  // namespace kvx
