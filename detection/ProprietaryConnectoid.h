#pragma once
// The connection of a dialer program of its own (AOL, MSN): watched under
// the name of the remote-access connection the dialer makes, never dialled
// or hung up by Quorvex, present while the dialer program is installed.

#include "detection/DialupConnectoid.h"

class CProprietaryConnectoid : public CDialupConnectoid {
public:
    bool HasProperties() const override { return false; }
    bool IsVpn() const override { return false; }
    bool IsDialed() const override { return false; }
    // Tells the user to use the dialer; false.
    bool Dial(int reason) override;
    void HangUp() override {}
    // Joins the dialer's line when it is up; otherwise the dialer is the
    // user's to run.
    bool OnConnected(int reason) override;
    bool LocateEntry() override;
    std::wstring GetName() const override { return m_bindingName; }

    // The dialer program named by its "App Paths" key exists.
    static bool IsDialerInstalled(const wchar_t* program);
    // One connection per installed dialer.
    static void EnumerateDialers(std::vector<std::unique_ptr<CConnectoid>>& found);

protected:
    CProprietaryConnectoid(int type, std::wstring name, std::wstring bindingName);

private:
    std::wstring m_bindingName;
};
