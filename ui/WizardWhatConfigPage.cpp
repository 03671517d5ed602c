/*
 * Getting Started page that chooses between a fresh setup and importing a configuration file, with
 * the import radio and file controls enabled only for administrators. Radio clicks re-evaluate the
 * file controls, and Browse fills the path from an open-file dialog. Next trims the path and lets
 * DecideWhatConfig choose to continue, refuse the file or import, and only the import case runs
 * the engine.
 */
#include "ui/WizardWhatConfigPage.h"

#include "app/Quorvex.h"
#include "ui/AssistantRules.h"
#include "ui/FileDialog.h"
#include "ui/UiResources.h"
#include "ui/WizardSheet.h"
#include "util/MessageBoxes.h"
#include "util/Trim.h"

namespace {

constexpr wchar_t kConfigurationExtension[] = L".qcf";

// Returns false for an empty path without asking the file system, and also for a missing path or a
// directory; GetFileAttributesW returns INVALID_FILE_ATTRIBUTES when the path cannot be read.
bool IsExistingFile(const std::wstring& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

CWizardWhatConfigPage::CWizardWhatConfigPage(CQuorvex& engine, bool administrator)
    : CWizardPage(IDD_WHAT_CONFIG, IDS_WHAT_CONFIG_TITLE, IDS_WHAT_CONFIG_SUBTITLE),
      m_engine(engine),
      m_administrator(administrator)
{
}

bool CWizardWhatConfigPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The bold font may be null, in which case the radio captions keep the dialog font.
    if (const HFONT bold = GetWizard()->GetBoldFont()) {
        for (int id : {IDC_CONFIG_FRESH, IDC_CONFIG_IMPORT})
            SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
    }
    // Fresh is preselected, so a non-administrator, whose import radio is disabled, still starts
    // with a valid choice.
    CheckRadioButton(GetHwnd(), IDC_CONFIG_FRESH, IDC_CONFIG_IMPORT, IDC_CONFIG_FRESH);
    EnableWindow(Item(IDC_CONFIG_IMPORT), m_administrator);
    EnableFileControls();
    return true;
}

void CWizardWhatConfigPage::OnActivated()
{
    SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

bool CWizardWhatConfigPage::IsImportChosen() const
{
    return IsDlgButtonChecked(GetHwnd(), IDC_CONFIG_IMPORT) == BST_CHECKED;
}

void CWizardWhatConfigPage::EnableFileControls() const
{
    // Both conditions are needed: for a non-administrator the file controls stay disabled even if
    // the import radio is checked.
    const bool import = m_administrator && IsImportChosen();
    for (int id : {IDC_CONFIG_FILE_LABEL, IDC_CONFIG_FILE, IDC_CONFIG_BROWSE})
        EnableWindow(Item(id), import);
}

bool CWizardWhatConfigPage::OnCommand(UINT id, UINT code, HWND control)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_CONFIG_FRESH:
        case IDC_CONFIG_IMPORT:
            EnableFileControls();
            return true;
        case IDC_CONFIG_BROWSE:
            Browse();
            return true;
        default:
            break;
        }
    }
    return CWizardPage::OnCommand(id, code, control);
}

void CWizardWhatConfigPage::Browse() const
{
    if (const auto path = AskOpenFile(GetSheetHwnd(), IDS_CONFIGURATION_FILTER, kConfigurationExtension))
        SetItemText(IDC_CONFIG_FILE, *path);
}

int CWizardWhatConfigPage::OnWizardNext()
{
    const std::wstring path(text::Trim(GetItemText(IDC_CONFIG_FILE)));
    const ConfigChoice choice = IsImportChosen() ? ConfigChoice::Import : ConfigChoice::Fresh;
    switch (DecideWhatConfig(choice, m_administrator, IsExistingFile(path))) {
    case WhatConfigStep::Continue:
        return 0;
    case WhatConfigStep::RefuseFile:
        // The rejected path is cleared before the refusal points the user at the now empty box.
        SetItemText(IDC_CONFIG_FILE, L"");
        Refuse(IDC_CONFIG_FILE, IDS_FILE_NAME_BLANK);
        return -1;
    case WhatConfigStep::Import:
        return Import(path) ? 0 : -1;
    }
    return -1;
}

bool CWizardWhatConfigPage::Import(const std::wstring& path) const
{
    // A nonzero result is a string id for the error message, formatted with the name the engine
    // reports as bad; false keeps the page.
    if (const UINT error = m_engine.RunImport(path, IDS_WAIT_IMPORT)) {
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONERROR, error, m_engine.GetImportBadName().c_str());
        return false;
    }
    if (m_engine.IsImportGlobalRefused())
        m_engine.ShowGlobalRefused();
    return true;
}
