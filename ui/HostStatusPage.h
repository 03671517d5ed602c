#pragma once
// Page "Status" of a host's status sheet: what the host is, its addresses
// and update state, whether its name resolves to the published address
// (looked up in the background and tried again until the sheet closes),
// and the service's last answer: the saved answer file in a browser where
// one can be embedded, else its text, else the host's error text.

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ui/QxPropertyPage.h"
#include "util/HyperLink.h"

class CHost;

class CHostStatusPage : public CQxPropertyPage {
public:
    static constexpr UINT kMsgLookupDone = WM_APP + 2;
    static constexpr UINT_PTR kRetryTimer = 1;

    explicit CHostStatusPage(CHost& host);
    ~CHostStatusPage() override;

    // Waits between two look-ups, in milliseconds.
    static UINT RetryDelay(bool dynamic) { return dynamic ? 20 * 1000 : 15 * 60 * 1000; }

protected:
    bool OnInitDialog() override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed() override;

private:
    void ShowAnswer();
    bool EmbedBrowser(const std::wstring& path);
    void StartLookup();
    void OnLookupDone(LPARAM status);
    void CancelLookup();

    CHost& m_host;
    CHyperLink m_browserLink;
    bool m_winsock = false;
    HANDLE m_lookup = nullptr;
    std::string m_name;
    std::vector<char> m_answer;
};
