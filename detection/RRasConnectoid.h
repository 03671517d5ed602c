#pragma once
// A demand-dial interface of the machine's routing service. Available only
// while the routing library has every call it needs and the service runs;
// otherwise the connection stays absent (nothing of the routing library is
// called then).

#include <memory>
#include <vector>

#include "detection/Connectoid.h"

class CRRasConnectoid : public CConnectoid {
public:
    CRRasConnectoid();
    explicit CRRasConnectoid(std::wstring interfaceName);
    ~CRRasConnectoid() override;

    int GetImageIndex() const override { return 3; }
    std::wstring GetDescription() const override;
    unsigned GetTypeNameId() const override;
    bool EditProperties(HWND) override { return true; }
    bool HasProperties() const override { return false; }
    bool GetAddress(std::wstring& address) override;
    bool GetUserName(std::wstring& userName) const override;
    void OnDeviceArrival(const GUID&) override {}
    void OnDeviceRemoval(const GUID&) override {}
    bool Create() override;
    bool OnConnected(int reason) override;
    bool OnDisconnected(int reason) override;

    // The enabled routed interfaces (not client, dedicated, internal or
    // loopback ones); nothing when the routing service is unavailable.
    static void EnumerateInterfaces(std::vector<std::unique_ptr<CConnectoid>>& found);
    // The routing service's connection notification: 0, or the error (50
    // when the service is unavailable: the family is then not watched).
    static DWORD RegisterNotification(HANDLE event);
    static void UnregisterNotification();
    // The warning logged for a failed registration.
    static std::wstring RegistrationFailureText(DWORD error);

private:
    bool m_routerHeld = false;
    ULONG_PTR m_interface = 0;
    ULONG_PTR m_connection = 0;
};
