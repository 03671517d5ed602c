#pragma once
// "MAC Address Changer": shows the adapter's current hardware address and
// asks for a new one, offering the addresses listed in "mac.cfg".

#include <string>
#include <vector>

#include "ui/QxDialog.h"

class CMacAddressDlg : public CQxDialog {
public:
    // presetsFile: the "mac.cfg" to offer addresses from (missing: none).
    CMacAddressDlg(std::wstring current, std::wstring presetsFile);

    // After OK: the new address, twelve upper-case hexadecimal digits.
    const std::wstring& GetAddress() const { return m_address; }

    // The presets of a "mac.cfg" file (UTF-16 text); none when it cannot be read.
    static std::vector<std::wstring> ReadPresets(const std::wstring& path);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    std::wstring m_current;
    std::wstring m_presetsFile;
    std::wstring m_address;
};
