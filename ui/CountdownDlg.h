#pragma once
// The countdowns of the dial-up connections: "Hanging-up '%s'..." before a
// scheduled hang-up and "Redialing '%s'..." before a redial. They count the
// seconds down on the OK button and a progress bar and end themselves: OK
// at 0 or when the button is pressed, Cancel when the user cancels or when
// what they wait for is moot (the line went down, or came up).

#include <functional>
#include <string>

#include "detection/ConnectionWindows.h"
#include "ui/QxDialog.h"

class CCountdownDlg : public CQxDialog {
public:
    CCountdownDlg(CConnectionWindows::Countdown kind, std::wstring name, int seconds, std::function<bool()> stop);

    int GetSecondsLeft() const { return m_left; }

protected:
    bool OnInitDialog() override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowLeft();

    std::wstring m_name;
    int m_seconds;
    int m_left;
    std::function<bool()> m_stop;
    std::wstring m_buttonFormat;
};
