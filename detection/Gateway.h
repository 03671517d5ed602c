#pragma once
// One way of learning the external address that belongs to an adapter
// connection (the adapter itself, a router page, SNMP, UPnP, the built-in
// web detection). Each keeps its last result under its lock; a changed
// result makes the owning connection poll again (on the thread that found
// it).

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>

class CConnectoid;
class CIniFile;

class CGateway {
public:
    enum Type : int { kAdapter = 1, kModem = 2, kHttp = 3, kSnmp = 4, kUPnP = 5, kWeb = 6 };

    CGateway(int type, CConnectoid* owner);
    CGateway(const CGateway&) = delete;
    CGateway& operator=(const CGateway&) = delete;
    virtual ~CGateway() = default;

    virtual bool IsEditable() const { return false; }
    virtual bool IsComplete() const { return false; }
    // The device is on a private address (short detection intervals allowed).
    virtual bool IsLocal() const { return false; }
    // The periodic detection thread must call Detect.
    virtual bool NeedsPolling() const { return false; }
    // One detection; ends with SetResult.
    virtual void Detect(bool /*acceptPrivate*/, const std::wstring& /*exclusions*/) {}
    virtual std::wstring GetDescription() const = 0;
    virtual std::wstring GetAddressText() const = 0;
    // Prepares the gateway after loading or its wizard; false drops it.
    virtual bool Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual std::wstring GetName() const { return m_device; }
    // Shows the gateway's own assistant owned by parent: 12325 finished,
    // 2 cancelled, -1 when it has none.
    virtual int RunWizard(HWND /*parent*/) { return -1; }
    virtual void LoadFromRegistry();
    virtual bool SaveToRegistry() const;
    virtual void LoadFromFile(const CIniFile& file);
    virtual void SaveToFile(CIniFile& file) const;
    virtual void Suspend(bool /*suspend*/) {}
    // The last result: true with the address when it was valid.
    virtual bool GetAddress(std::wstring& address);

    // Records a detection's outcome; tells the owner when it changed.
    void SetResult(bool valid, const std::wstring& address);
    // Both gateways talk to the same device: their addresses resolve (a
    // dotted address as it is, a name by a lookup) to the same IPv4 address.
    bool IsSameDevice(const CGateway& other) const;
    // A dotted address as it is, else a host-name lookup; host order.
    static bool ResolveHost(const std::wstring& host, std::uint32_t& address);

    int GetType() const { return m_type; }
    CConnectoid* GetOwner() const { return m_owner; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsInSet() const { return m_inSet; }
    void SetInSet(bool inSet) { m_inSet = inSet; }
    bool IsValid() const { return m_valid; }
    const std::wstring& GetDevice() const { return m_device; }
    void SetDevice(std::wstring device) { m_device = std::move(device); }

protected:
    // The assistant of this gateway's kind, from the windows of the owner's
    // connection list; -1 without them.
    int RunOwnWizard(HWND parent);
    void SetStored(bool valid, const std::wstring& address);

private:
    mutable std::mutex m_lock;
    CConnectoid* m_owner;
    std::wstring m_address;
    std::wstring m_device;
    bool m_inSet = false;
    bool m_enabled = true;
    bool m_valid = false;
    int m_type;
};
