#pragma once
// The wait dialog: the text of what the program waits for, an animation,
// and (when allowed) a Cancel button, shown while the user-interface thread
// waits for work on other threads and keeps handling its messages.
//
// While it is shown the owner and the thread's other windows are disabled;
// they are enabled again, and the owner brought to the top, when it goes.
// Cancel posts kMsgWaitCancel to the owner once; the owner decides what to
// stop.

#include <vector>

#include "app/WaitRunner.h"
#include "ui/QxDialog.h"

class CWaitDialog : public CWaitRunner {
public:
    CWaitDialog();
    ~CWaitDialog() override;

    // Shows the dialog with the text; false when it is shown already (a
    // nested wait keeps the outer dialog) or cannot be created.
    bool Open(HWND owner, UINT textId, bool cancelAllowed);
    void Close();
    HWND GetWindow() const { return m_window.GetHwnd(); }

    // The waits of the engine, with the dialog shown meanwhile (no Cancel).
    UINT Run(HWND owner, UINT textId, const std::function<UINT()>& work) override;
    bool WaitUntil(HWND owner, UINT textId, std::chrono::milliseconds limit,
                   const std::function<bool()>& done) override;

protected:
    bool PreTranslateMessage(MSG& msg) override;

private:
    class CWindow : public CQxDialog {
    public:
        CWindow();
        HWND owner = nullptr;
        UINT textId = 0;
        bool cancelAllowed = false;

    protected:
        bool OnInitDialog() override;
        bool OnCommand(UINT id, UINT code, HWND control) override;

    private:
        // Without its picture the text and the button move up.
        void DropAnimation() const;
        void Centre() const;
        bool m_cancelled = false;
    };

    // Closes the dialog at the end of a scope when that scope opened it.
    class CShown {
    public:
        CShown(CWaitDialog& dialog, HWND owner, UINT textId) : m_dialog(dialog), m_opened(dialog.Open(owner, textId, false)) {}
        ~CShown()
        {
            if (m_opened)
                m_dialog.Close();
        }
        CShown(const CShown&) = delete;
        CShown& operator=(const CShown&) = delete;

    private:
        CWaitDialog& m_dialog;
        bool m_opened;
    };

    CWindow m_window;
    std::vector<HWND> m_disabled;
};
