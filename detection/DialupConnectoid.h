#pragma once
// A connection that is an entry of the system's dial-up phonebook. Quorvex
// watches it, and can dial and hang it up itself, redial after failed
// automatic dials, check a connected line for traffic and reconnect it
// after a drop, and connect and disconnect at scheduled times of the day.
// Dialling, hanging up and the countdowns run on the main thread; the drop
// check runs on a short-lived thread of its own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "detection/Connectoid.h"
#include "detection/DialupRules.h"

class CDialupApi;

class CDialupConnectoid : public CConnectoid {
public:
    // Persisted settings with their defaults.
    struct Settings {
        bool autoConnect = false;       // the schedule is active
        bool connectOnLaunch = false;
        bool checkDrop = false;
        bool reconnectDrop = false;
        bool redialLimited = true;
        unsigned redialDelay = 60;      // seconds
        unsigned redialAttempts = 3;
        unsigned checkDropDelay = dialup_rules::kDefaultCheckDropDelay;
    };
    static constexpr ULONG_PTR kNoDial = static_cast<ULONG_PTR>(-1);
    static constexpr int kScheduleTick = 20;   // seconds

    CDialupConnectoid();
    explicit CDialupConnectoid(std::wstring entry);
    ~CDialupConnectoid() override;

    int GetImageIndex() const override { return 1; }
    std::wstring GetDescription() const override;
    unsigned GetTypeNameId() const override;
    bool GetAddress(std::wstring& address) override;
    bool GetUserName(std::wstring& userName) const override;
    void OnDeviceArrival(const GUID& interfaceClass) override;
    void OnDeviceRemoval(const GUID& interfaceClass) override;
    bool IsVpn() const override { return m_vpn; }
    bool ShowSystemProperties() override;
    void OnStartup() override;
    bool Create() override;
    void Close() override;
    void ApplySettings() override;
    bool OnConnected(int reason) override;
    bool OnDisconnected(int reason) override;
    void OnTimer(CQxTimer* timer) override;
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;

    // ---- Dialling ----
    virtual bool IsDialed() const { return m_dialHandle != kNoDial; }
    // Reason 1 dials unattended; true when the line is up or already dialled.
    virtual bool Dial(int reason);
    virtual void HangUp();
    // Reads the phonebook entry: device name, VPN, present.
    virtual bool LocateEntry();

    // The phonebook entries, then the installed proprietary dialers.
    static void EnumerateEntries(std::vector<std::unique_ptr<CConnectoid>>& found);
    // The notification of remote-access connections and disconnections.
    static DWORD RegisterNotification(HANDLE event);

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    const std::vector<std::uint32_t>& GetSchedule() const { return m_schedule; }
    void SetSchedule(std::vector<std::uint32_t> schedule);
    int GetDialAttempt() const { return m_dialAttempt; }
    CQxTimer* GetScheduleTimer() const { return m_scheduleTimer; }
    CQxTimer* GetDropTimer() const { return m_dropTimer; }
    CQxTimer* GetRedialTimer() const { return m_redialTimer; }

    // The local time the schedule reads (tests set their own clock).
    using Clock = std::function<SYSTEMTIME()>;
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // The test that a line from this local address still reaches the
    // Internet (by default the web detection's online test).
    using LineTest = std::function<bool(const std::wstring& localAddress)>;
    void SetLineTest(LineTest test) { m_lineTest = std::move(test); }
    // Waits for a running drop check to end.
    void JoinDropCheck();

protected:
    CDialupConnectoid(int type, std::wstring name);
    CDialupApi& Api() const;
    void SetVpn(bool vpn) { m_vpn = vpn; }

private:
    // The schedule timer runs with the schedule, the drop timer while the
    // line is up and checked.
    void UpdateTimers();
    void SetTimerRunning(CQxTimer* timer, bool run);
    void OnScheduleTick();
    void OnRedialTick();
    void StartDropCheck();
    bool RunCountdown(int kind, int seconds);
    // OnConnected with reason 1 and, when it worked, the updates.
    void ConnectAutomatically();
    void WriteLog(unsigned textId, int number = 0);
    void CreateTimers();
    void DeleteTimers();

    std::thread m_checkThread;
    std::atomic<bool> m_checkRunning{false};
    std::vector<std::uint32_t> m_schedule;
    CQxTimer* m_scheduleTimer = nullptr;
    CQxTimer* m_dropTimer = nullptr;
    CQxTimer* m_redialTimer = nullptr;
    dialup_rules::LocalMinute m_lastHangUp;
    ULONG_PTR m_dialHandle = kNoDial;
    bool m_vpn = false;
    Settings m_settings;
    int m_dialAttempt = 1;
    Clock m_clock;
    LineTest m_lineTest;
};
