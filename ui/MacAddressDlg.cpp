#include "ui/MacAddressDlg.h"

#include <vector>

#include "detection/DetectionRules.h"
#include "ui/ConnectionRules.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/UniqueHandle.h"

namespace {

// "mac.cfg" is a short list of addresses; anything larger is not one.
constexpr DWORD kMaxPresetsFileSize = 64 * 1024;

}  // namespace

CMacAddressDlg::CMacAddressDlg(std::wstring current, std::wstring presetsFile)
    : CQxDialog(IDD_MAC_CHANGER), m_current(std::move(current)), m_presetsFile(std::move(presetsFile))
{
}

std::vector<std::wstring> CMacAddressDlg::ReadPresets(const std::wstring& path)
{
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return {};
    const DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > kMaxPresetsFileSize)
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    if (!text.empty() && !ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read,
                                   nullptr))
        return {};
    text.resize(read / sizeof(wchar_t));
    if (!text.empty() && text.front() == L'\xFEFF')
        text.erase(0, 1);
    return detection_rules::ParseMacPresets(text);
}

bool CMacAddressDlg::OnInitDialog()
{
    SetItemText(IDC_MAC_CURRENT, m_current);
    const HWND combo = Item(IDC_MAC_NEW);
    for (const std::wstring& preset : ReadPresets(m_presetsFile))
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(preset.c_str()));
    SetFocus(combo);
    return false;
}

bool CMacAddressDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDOK && code == BN_CLICKED) {
        const auto address = connection_rules::NormalizeMacAddress(GetItemText(IDC_MAC_NEW));
        if (!address) {
            MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONWARNING, IDS_MAC_INVALID);
            SetFocus(Item(IDC_MAC_NEW));
            return true;
        }
        m_address = *address;
        End(IDOK);
        return true;
    }
    return CQxDialog::OnCommand(id, code, control);
}
