#pragma once
// The detection gateways of one adapter connection, in list order, with
// the detection parameters (accept private addresses, exclusion list,
// periodic detection). It answers the adapter's external address: the
// first enabled gateway with a result, or the built-in web detection when
// the list is empty.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/KeptEntry.h"
#include "util/CancelEvent.h"

class CAdapterConnectoid;
class CGateway;
class CIniFile;

class CGatewaySet {
public:
    explicit CGatewaySet(CAdapterConnectoid* owner);
    CGatewaySet(const CGatewaySet&) = delete;
    CGatewaySet& operator=(const CGatewaySet&) = delete;
    ~CGatewaySet();

    // Makes the built-in gateway; false when it cannot be made.
    bool Create();
    void Close();
    // Suspending stops the periodic detection and waits for it; resuming
    // starts it again. Then every enabled gateway is told.
    void Suspend(bool suspend);
    // Starts the periodic detection (lowest priority): false when periodic
    // detection is off or the set has no owner; true without a new thread
    // when nothing needs polling or a thread already runs.
    bool StartThread();
    // One detection by every gateway that polls (the built-in one for an
    // empty list), with the set's parameters.
    void DetectOnce();

    bool NeedsPolling() const;
    // Every gateway is on a private device; false for an empty list.
    bool AllLocal() const;
    static bool AllLocal(const std::vector<CGateway*>& gateways);
    // The external address, accepted only when valid, not private unless
    // private addresses are accepted, and not excluded.
    bool GetAddress(std::wstring& address);
    void SetParameters(bool acceptPrivate, std::wstring exclusions);
    void SetPeriodic(bool on, std::chrono::milliseconds period);

    // A gateway of a kind this build has not, or one that cannot be
    // prepared here, is kept as it was stored and saved back in its place.
    void LoadFromRegistry();
    bool SaveToRegistry() const;
    void LoadFromFile(const CIniFile& file);
    void SaveToFile(CIniFile& file) const;

    const std::vector<std::unique_ptr<CGateway>>& GetGateways() const { return m_gateways; }
    void Add(std::unique_ptr<CGateway> gateway);
    // Puts the given list in place of the set's (each marked in the set) and
    // hands the former list back.
    std::vector<std::unique_ptr<CGateway>> Replace(std::vector<std::unique_ptr<CGateway>> gateways);
    // Makes the list the given rows, in their order: each row is a gateway
    // of the set or one of added. Hands back the gateways no row names.
    std::vector<std::unique_ptr<CGateway>> Replace(const std::vector<CGateway*>& rows,
                                                   std::vector<std::unique_ptr<CGateway>> added);

    // The detection test of the adapter's sheet: a set without owner over
    // the listed gateways (not taken over) with these parameters runs one
    // pass through runPass, which may show a wait while it runs the pass
    // on another thread; then the adapter must have a local address
    // (haveLocalAddress), and the set's answer is the result.
    static bool TestDetection(const std::vector<CGateway*>& listed, bool acceptPrivate, std::wstring exclusions,
                              const std::function<void(const std::function<void()>&)>& runPass,
                              const std::function<bool()>& haveLocalAddress, std::wstring& address);
    // Installs the built-in gateway (the web detection) used with an empty list.
    void SetBuiltIn(std::unique_ptr<CGateway> gateway);
    bool IsAcceptPrivate() const { return m_acceptPrivate; }
    const std::wstring& GetExclusions() const { return m_exclusions; }
    bool IsPeriodic() const { return m_periodic; }
    std::chrono::milliseconds GetPeriod() const { return m_period; }

private:
    void Clear();
    void StopThread();
    void ThreadLoop();
    // Runs a change of what the periodic detection reads with the
    // detection stopped, and starts it again when it ran.
    template <typename Change>
    void WhilePaused(Change change);

    CAdapterConnectoid* m_owner;
    std::wstring m_exclusions;
    bool m_periodic = true;
    bool m_acceptPrivate = false;
    // Long enough for any interval of seconds the settings can hold.
    std::chrono::milliseconds m_period{-1};
    CCancelEvent m_stop;
    std::thread m_thread;
    std::unique_ptr<CGateway> m_builtIn;
    std::vector<std::unique_ptr<CGateway>> m_gateways;
    CKeptList m_kept;
};
