#pragma once
// The log commands of the tray menu: view, reset, export, add a comment.
// Each tells the user when it fails.

#include <windows.h>

#include <string>

#include "ui/QxDialog.h"

class CQxLogFile;

class CLogCommands {
public:
    // The program's log unless another is given.
    explicit CLogCommands(HWND owner);
    CLogCommands(HWND owner, CQxLogFile& log) : m_owner(owner), m_log(log) {}

    void View() const;
    void Reset() const;
    void Export() const;
    // The comment dialog, prefilled with the local time; OK writes the text
    // to the log.
    void AddComment() const;

private:
    HWND m_owner;
    CQxLogFile& m_log;
};

// The "Add Comments" dialog: a multi-line text, prefilled with the current
// local time; OK is enabled while the text is not empty.
class CCommentDlg : public CQxDialog {
public:
    explicit CCommentDlg(std::wstring initialText);
    // The text as it was when OK was pressed.
    const std::wstring& GetText() const { return m_text; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void UpdateOk() const;

    std::wstring m_text;
};
