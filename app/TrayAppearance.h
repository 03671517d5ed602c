#pragma once
// What the tray icon shows for the engine's state: the tooltip (a string
// table format and its arguments) and the icon frames.

#include <string>
#include <vector>

struct TrayState {
    bool enabled = false;
    bool online = false;                   // at least one connection is up
    bool failures = false;                 // an item of the current pass failed
    bool longTooltips = false;             // the shell shows multi-line tooltips
    std::vector<std::wstring> addresses;   // current external addresses
    std::wstring longVersion;              // "1.00 (Build 0.1)"
    std::wstring shortVersion;             // "1.00.0.1"
};

// One argument of the tooltip format: a text from the string table when id
// is not 0, else the literal text.
struct TrayText {
    unsigned id = 0;
    std::wstring text;
    bool operator==(const TrayText&) const = default;
};

struct TrayAppearance {
    unsigned tooltipId = 0;
    std::vector<TrayText> arguments;
    // Frame 0 is shown; further frames are kept for an animation.
    std::vector<unsigned> icons;
};

TrayAppearance DescribeTrayIcon(const TrayState& state);

// The address part of the tooltip: the first address, followed by ", ..."
// when there are more.
std::wstring AddressSummary(const std::vector<std::wstring>& addresses);
