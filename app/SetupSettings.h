#pragma once
// The copy of the settings the setup sheet edits: the options, the report
// addresses and the log options. The sheet's pages change only this copy;
// the engine takes it back when the user confirms with OK.

#include <string>
#include <vector>

#include "core/QxOptions.h"

struct SetupSettings {
    CQxOptions options;
    std::vector<std::wstring> reportAddresses;
    bool logEnabled = false;
    std::wstring logFileName;
    bool logAutoReset = false;
};
