#pragma once
// The "Notifications" page: the recipients of error reports, edited in
// place in a list, and the Scroll Lock indicator.

#include <string>
#include <vector>

#include "ui/SetupPage.h"

struct SetupSettings;

class CSetupNotificationPage : public CSetupPage {
public:
    explicit CSetupNotificationPage(SetupSettings& settings);

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    std::optional<LRESULT> OnControlNotify(NMHDR& header) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    void UpdateControls();
    // Adds a row unless another row has the address; its index, or -1.
    int AddRecipient(const std::wstring& address);
    void RemoveSelected();
    // "...": recipients chosen in the mail system's address book.
    void PickRecipients();
    // An in-place edit ended: the row takes the text, or goes when the
    // text is blank or another row has it.
    void EndEdit(int row, const wchar_t* text);
    std::vector<std::wstring> ReadRows() const;

    SetupSettings& m_settings;
};
