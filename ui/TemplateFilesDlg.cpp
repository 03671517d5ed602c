/*
 * The dialog that edits the two template paths. Read gathers the current controls into a
 * template_rules::Input, and each decision is left to template_rules. UpdateControls re-enables
 * the controls after edits to the online path and clicks on the box. Confirm checks the files on
 * disk, then copies the accepted paths into the members that the getters return.
 */
#include "ui/TemplateFilesDlg.h"

#include "ui/FileDialog.h"
#include "ui/UiResources.h"
#include "ui/rc/LdapFtpUiIds.h"
#include "util/MessageBoxes.h"

namespace {

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A directory at the path counts as missing.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CTemplateFilesDlg::CTemplateFilesDlg(std::wstring online, std::wstring offline)
    : CQxDialog(IDD_TEMPLATE_FILES), m_online(std::move(online)), m_offline(std::move(offline))
{
}

bool CTemplateFilesDlg::OnInitDialog()
{
    for (int id : {IDC_TEMPLATE_ONLINE, IDC_TEMPLATE_OFFLINE})
        SendMessageW(Item(id), EM_LIMITTEXT, MAX_PATH, 0);
    SetItemText(IDC_TEMPLATE_ONLINE, m_online);
    SetItemText(IDC_TEMPLATE_OFFLINE, m_offline);
    CheckDlgButton(GetHwnd(), IDC_TEMPLATE_SAME,
                   template_rules::SameFileOnOpening(m_offline) ? BST_CHECKED : BST_UNCHECKED);
    // Called after the texts and the box are set, so the starting enable state matches them.
    UpdateControls();
    return true;
}

template_rules::Input CTemplateFilesDlg::Read() const
{
    template_rules::Input input;
    input.online = GetItemText(IDC_TEMPLATE_ONLINE);
    input.offline = GetItemText(IDC_TEMPLATE_OFFLINE);
    input.sameFile = IsDlgButtonChecked(GetHwnd(), IDC_TEMPLATE_SAME) == BST_CHECKED;
    return input;
}

void CTemplateFilesDlg::UpdateControls() const
{
    const template_rules::Input input = Read();
    const bool confirm = template_rules::CanConfirm(input);
    EnableWindow(Item(IDOK), confirm);
    EnableWindow(Item(IDC_TEMPLATE_SAME), confirm);
    // While one file serves both modes, the offline path and its browse button are disabled,
    // though their text is kept.
    EnableWindow(Item(IDC_TEMPLATE_OFFLINE), !input.sameFile);
    EnableWindow(Item(IDC_TEMPLATE_OFFLINE_BROWSE), !input.sameFile);
}

void CTemplateFilesDlg::Browse(int editId) const
{
    if (const std::optional<std::wstring> path = AskOpenFile(GetHwnd(), IDS_TEMPLATE_FILTER, nullptr))
        SetItemText(editId, *path);
}

bool CTemplateFilesDlg::Confirm()
{
    const template_rules::Input input = Read();
    if (const auto refusal = template_rules::Check(input, FileExists)) {
        const int control =
            refusal->field == template_rules::Field::Online ? IDC_TEMPLATE_ONLINE : IDC_TEMPLATE_OFFLINE;
        SetFocus(Item(control));
        // Selects the whole path in the refused field before the message box opens, and the dialog
        // stays open.
        SendMessageW(Item(control), EM_SETSEL, 0, -1);
        MessageBoxFmt(GetHwnd(), MB_OK | MB_ICONWARNING, refusal->messageId);
        return false;
    }
    m_online = input.online;
    m_offline = template_rules::StoredOffline(input);
    return true;
}

bool CTemplateFilesDlg::OnCommand(UINT id, UINT code, HWND control)
{
    switch (id) {
    // Offline edits are not watched, because the enable states depend only on the online path and
    // the box.
    case IDC_TEMPLATE_ONLINE:
        if (code == EN_CHANGE)
            UpdateControls();
        return true;
    case IDC_TEMPLATE_SAME:
        if (code == BN_CLICKED)
            UpdateControls();
        return true;
    case IDC_TEMPLATE_ONLINE_BROWSE:
    case IDC_TEMPLATE_OFFLINE_BROWSE:
        if (code == BN_CLICKED)
            Browse(id == IDC_TEMPLATE_ONLINE_BROWSE ? IDC_TEMPLATE_ONLINE : IDC_TEMPLATE_OFFLINE);
        return true;
    case IDOK:
        if (Confirm())
            End(IDOK);
        return true;
    default:
        return CQxDialog::OnCommand(id, code, control);
    }
}
