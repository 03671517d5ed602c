#include "ui/LogCommands.h"

#include "app/QxLogFile.h"
#include "ui/FileDialog.h"
#include "ui/ShellCommands.h"
#include "ui/UiResources.h"
#include "util/MessageBoxes.h"

CLogCommands::CLogCommands(HWND owner) : CLogCommands(owner, QxLog()) {}

void CLogCommands::View() const
{
    if (!OpenTextFile(m_log.GetFileName()))
        MessageBoxFmt(m_owner, MB_OK | MB_ICONERROR, IDS_LOG_OPEN_FAILED);
}

void CLogCommands::Reset() const
{
    if (!m_log.RequestReset())
        MessageBoxFmt(m_owner, MB_OK | MB_ICONERROR, IDS_LOG_RESET_FAILED);
}

void CLogCommands::Export() const
{
    const auto target = AskSaveFile(m_owner, IDS_LOG_FILTER, L".txt");
    if (target && !m_log.Export(*target))
        MessageBoxFmt(m_owner, MB_OK | MB_ICONERROR, IDS_EXPORT_FAILED);
}

void CLogCommands::AddComment() const
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CCommentDlg dialog(CQxLogFile::FormatTime(now));
    if (dialog.DoModal(m_owner) == IDOK)
        m_log.Write(CQxLogFile::Severity::Comment, dialog.GetText().c_str());
}

CCommentDlg::CCommentDlg(std::wstring initialText) : CQxDialog(IDD_LOG_COMMENT), m_text(std::move(initialText)) {}

bool CCommentDlg::OnInitDialog()
{
    SetItemText(IDC_COMMENT_TEXT, m_text);
    // The caret after the time, ready for the user's words.
    SetFocus(Item(IDC_COMMENT_TEXT));
    SendMessageW(Item(IDC_COMMENT_TEXT), EM_SETSEL, static_cast<WPARAM>(m_text.size()),
                 static_cast<LPARAM>(m_text.size()));
    UpdateOk();
    return false;
}

bool CCommentDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_COMMENT_TEXT && code == EN_CHANGE) {
        UpdateOk();
        return true;
    }
    if (id == IDOK)
        m_text = GetItemText(IDC_COMMENT_TEXT);
    return CQxDialog::OnCommand(id, code, control);
}

void CCommentDlg::UpdateOk() const
{
    EnableWindow(Item(IDOK), GetWindowTextLengthW(Item(IDC_COMMENT_TEXT)) > 0);
}
