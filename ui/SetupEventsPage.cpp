/*
 * Property page for the commands run on connection events, the IP address file and the log file.
 * OnInitDialog copies values from the shared SetupSettings into the controls and OnApply copies
 * them back. OnValidate, when logging is checked, refuses a log name that can neither be found nor
 * created. The log check box decides which log controls are enabled; when it is checked while the
 * name is empty, it fills in a default path under a documents folder. The "..." buttons open file
 * dialogs and pass the result to setup_rules helpers or straight into the edit.
 */
#include "ui/SetupEventsPage.h"

#include <shlobj.h>

#include "app/SetupSettings.h"
#include "ui/FileDialog.h"
#include "ui/SetupControls.h"
#include "ui/SetupRules.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"
#include "util/UniqueHandle.h"

namespace {

// Creates the file when it is not there, as an empty Unicode text file;
// false when the name cannot be a file.
bool TestLogFile(const std::wstring& path)
{
    // An empty name fails at once.
    if (path.empty())
        return false;
    // An existing file or folder passes without being opened; only a missing name is created.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    // CREATE_NEW never overwrites, so a create that fails for any reason, including a name that
    // appeared in the meantime, gives false.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    // Only these two bytes are written, and a short write counts as a failure.
    static const BYTE kByteOrderMark[] = {0xFF, 0xFE};
    DWORD written = 0;
    return WriteFile(file.get(), kByteOrderMark, sizeof kByteOrderMark, &written, nullptr) &&
           written == sizeof kByteOrderMark;
}

}  // namespace

CSetupEventsPage::CSetupEventsPage(SetupSettings& settings)
    : CSetupPage(IDD_SETUP_EVENTS), m_settings(settings)
{
}

bool CSetupEventsPage::OnInitDialog()
{
    const HWND page = GetHwnd();
    const CQxOptions& options = m_settings.options;
    SetItemText(IDC_EVENTS_URL, options.connectionUrl);
    SetItemText(IDC_EVENTS_IP_FILE, options.ipFileName);
    SetItemText(IDC_EVENTS_CONNECT_CMD, options.connectionCmd);
    SetItemText(IDC_EVENTS_DISCONNECT_CMD, options.disconnectionCmd);
    // The options store flags as integers, with non-zero meaning on.
    SetChecked(page, IDC_EVENTS_TEST_RUNNING, options.testRunningApp != 0);
    SetChecked(page, IDC_EVENTS_LOG, m_settings.logEnabled);
    SetItemText(IDC_EVENTS_LOG_FILE, m_settings.logFileName);
    SetChecked(page, IDC_EVENTS_LOG_RESET, m_settings.logAutoReset);
    // This runs after the checks are set, so enabling matches the loaded state.
    UpdateControls();
    return true;
}

void CSetupEventsPage::UpdateControls()
{
    const bool log = IsChecked(GetHwnd(), IDC_EVENTS_LOG);
    // The file name, its browse button and the reset box follow the log box.
    for (int id : {IDC_EVENTS_LOG_FILE, IDC_EVENTS_LOG_BROWSE, IDC_EVENTS_LOG_RESET})
        EnableControl(GetHwnd(), id, log);
}

bool CSetupEventsPage::OnCommand(UINT id, UINT code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_EVENTS_LOG:
        // A name is offered only when the box has just been checked; unchecking keeps whatever
        // name is there.
        if (IsChecked(GetHwnd(), IDC_EVENTS_LOG))
            OfferLogFile();
        UpdateControls();
        return true;
    case IDC_EVENTS_CONNECT_BROWSE:
        AddProgram(IDC_EVENTS_CONNECT_CMD);
        return true;
    case IDC_EVENTS_DISCONNECT_BROWSE:
        AddProgram(IDC_EVENTS_DISCONNECT_CMD);
        return true;
    case IDC_EVENTS_IP_BROWSE:
        ChooseFile(IDC_EVENTS_IP_FILE, L"ip.txt");
        return true;
    case IDC_EVENTS_LOG_BROWSE:
        ChooseFile(IDC_EVENTS_LOG_FILE, L"quorvex.txt");
        return true;
    default:
        return false;
    }
}

void CSetupEventsPage::AddProgram(int editId)
{
    // A cancelled dialog leaves the edit unchanged.
    const std::optional<std::wstring> program = AskOpenFile(GetSheetHwnd(), IDS_ALL_FILES_FILTER, nullptr);
    if (!program)
        return;
    std::wstring commands = GetItemText(editId);
    // On refusal AppendProgram leaves commands untouched, and nothing is written back to the edit.
    if (!setup_rules::AppendProgram(commands, *program)) {
        MessageBoxFmt(GetSheetHwnd(), MB_OK | MB_ICONWARNING, IDS_PROGRAM_PATH_SEMICOLON);
        return;
    }
    SetItemText(editId, commands);
}

void CSetupEventsPage::ChooseFile(int editId, const wchar_t* initialName)
{
    // When the dialog is cancelled, the edit keeps its old text.
    if (const std::optional<std::wstring> file = AskSaveFile(GetSheetHwnd(), IDS_LOG_FILTER, L".txt", initialName))
        SetItemText(editId, *file);
}

void CSetupEventsPage::OfferLogFile()
{
    // A name the user already has is never replaced.
    if (!GetItemText(IDC_EVENTS_LOG_FILE).empty())
        return;
    wchar_t folder[MAX_PATH] = L"";
    // A global configuration is offered the shared documents folder; otherwise the user's own
    // documents folder is used.
    const int which = m_settings.options.global ? CSIDL_COMMON_DOCUMENTS : CSIDL_PERSONAL;
    // If the folder cannot be found, the edit stays empty.
    if (FAILED(SHGetFolderPathW(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return;
    SetItemText(IDC_EVENTS_LOG_FILE, setup_rules::DefaultLogPath(folder));
}

bool CSetupEventsPage::OnValidate()
{
    // With logging off, any name is accepted, and OnApply still stores it.
    if (!IsChecked(GetHwnd(), IDC_EVENTS_LOG))
        return true;
    if (TestLogFile(GetItemText(IDC_EVENTS_LOG_FILE)))
        return true;
    // The refusal points at the log file edit and shows an error message.
    return Refuse(IDC_EVENTS_LOG_FILE, IDS_LOG_BAD_NAME, MB_ICONERROR);
}

void CSetupEventsPage::OnApply()
{
    const HWND page = GetHwnd();
    CQxOptions& options = m_settings.options;
    options.connectionUrl = GetItemText(IDC_EVENTS_URL);
    options.ipFileName = GetItemText(IDC_EVENTS_IP_FILE);
    options.connectionCmd = GetItemText(IDC_EVENTS_CONNECT_CMD);
    options.disconnectionCmd = GetItemText(IDC_EVENTS_DISCONNECT_CMD);
    options.testRunningApp = IsChecked(page, IDC_EVENTS_TEST_RUNNING) ? 1 : 0;
    // The log file name is stored even when logging is off.
    m_settings.logEnabled = IsChecked(page, IDC_EVENTS_LOG);
    m_settings.logFileName = GetItemText(IDC_EVENTS_LOG_FILE);
    m_settings.logAutoReset = IsChecked(page, IDC_EVENTS_LOG_RESET);
}
