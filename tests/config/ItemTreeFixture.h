#pragma once
// Test doubles for the item tree: the engine's services (with a real hidden
// window that receives the completion messages, and a clock the test sets),
// a connection, and a tree of test lists, accounts and scripted data items
// whose worker result the test decides and whose worker waits at a gate
// until the test opens it.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/Account.h"
#include "config/Data.h"
#include "config/ItemConnection.h"
#include "config/ItemServices.h"
#include "config/Registry.h"
#include "config/Servers.h"
#include "config/UpdateQueue.h"
#include "tests/support/MessageWindow.h"
#include "tests/support/RegistrySandbox.h"
#include "util/NoCase.h"

namespace tree_test {

constexpr UINT kResultMessage = WM_APP + 1;

// Start order of all scripted workers, across items.
struct StartLog {
    std::mutex lock;
    std::vector<std::wstring> names;
    void Add(const std::wstring& name)
    {
        std::lock_guard guard(lock);
        names.push_back(name);
    }
    void Clear()
    {
        std::lock_guard guard(lock);
        names.clear();
    }
    std::vector<std::wstring> Get()
    {
        std::lock_guard guard(lock);
        return names;
    }
};

inline StartLog& Starts()
{
    static StartLog log;
    return log;
}

class ScriptedData : public CData {
public:
    ScriptedData(CItem* parent, std::wstring name) : CData(parent, std::move(name), 3) {}
    ~ScriptedData() override
    {
        Open();
        StopWorker();
    }

    std::wstring GetTypeName() const override { return L"TEST"; }
    std::wstring GetDisplayName() const override { return L"host." + GetLiteralName(); }

    int DoUpdate() override
    {
        ++runs;
        Starts().Add(GetLiteralName());
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_open; });
        }
        // A run that was cancelled reports what the transports report then.
        if (IsCancelRequested()) {
            SetUpdateError(kCancelledError);
            PostResult(item_rules::kCancelled);
            return 0;
        }
        if (failure == Failure::ThrowBeforePosting)
            throw std::runtime_error("scripted failure");
        SetUpdateError(error.load());
        PostResult(result.load());
        if (failure == Failure::ThrowAfterPosting)
            throw std::runtime_error("scripted failure");
        return 0;
    }

    void Cancel() override
    {
        CData::Cancel();
        if (IsCancelRequested() && cancelOpensGate)
            Open();
    }

    void Close()
    {
        std::lock_guard guard(m_lock);
        m_open = false;
    }
    void Open()
    {
        {
            std::lock_guard guard(m_lock);
            m_open = true;
        }
        m_wake.notify_all();
    }

    // An exception the worker's update ends with, instead of or after its result.
    enum class Failure { None, ThrowBeforePosting, ThrowAfterPosting };

    static constexpr DWORD kCancelledError = 1223;   // ERROR_CANCELLED

    std::atomic<int> result{26};
    std::atomic<DWORD> error{0};
    std::atomic<int> runs{0};
    std::atomic<Failure> failure{Failure::None};
    bool cancelOpensGate = true;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_open = true;
};

class TestAccount : public CAccount {
public:
    using CAccount::CAccount;
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override
    {
        return std::make_unique<ScriptedData>(this, name);
    }
};

// A list with the real key names; it creates test accounts, unless it plays
// a list that cannot create its children yet.
class TestList : public CServers {
public:
    TestList(CItem* parent, int type, bool canCreate)
        : CServers(parent, 386 + type), m_type(type), m_canCreate(canCreate)
    {
    }
    int GetServerType() const override { return m_type; }
    const wchar_t* GetKeyName() const override
    {
        static const wchar_t* names[] = {L"DNS Servers", L"Dynamic DNS Services", L"FTP Servers", L"LDAP Servers",
                                         L"SMTP Servers"};
        return names[m_type - 1];
    }
    const wchar_t* GetFileSuffix() const override
    {
        static const wchar_t* names[] = {L"DNS", L"DDNS", L"FTP", L"LDAP", L"SMTP"};
        return names[m_type - 1];
    }
    std::unique_ptr<CItem> CreateChild(const std::wstring& name) override
    {
        if (!m_canCreate)
            return nullptr;
        return std::make_unique<TestAccount>(this, name);
    }
    void OnIdentityActivated() override { ++activations; }

    int activations = 0;

private:
    int m_type;
    bool m_canCreate;
};

class FakeConnection : public CItemConnection {
public:
    FakeConnection(std::wstring name, bool vpn, std::wstring address = L"81.2.3.4")
        : name(std::move(name)), vpn(vpn), address(std::move(address))
    {
    }
    std::wstring GetName() const override { return name; }
    bool IsVpn() const override { return vpn; }
    bool IsOnline() const override { return online; }
    std::wstring GetAddressCopy() const override { return address; }
    int GetAttemptNumber() const override { return attempt; }
    void AddFailed(CData* item) override
    {
        if (!IsFailed(item))
            failed.push_back(item);
    }
    void RemoveFailed(CData* item) override { std::erase(failed, item); }
    void AddPending() override { ++pending; }
    void OnItemDone() override
    {
        --pending;
        ++done;
    }
    bool IsFailed(const CData* item) const { return std::find(failed.begin(), failed.end(), item) != failed.end(); }

    std::wstring name;
    bool vpn;
    std::wstring address;
    bool online = true;
    int attempt = 1;
    int pending = 0;
    int done = 0;
    std::vector<CData*> failed;
};

class FakeServices : public CItemServices {
public:
    FakeServices() { GetLocalTime(&now); }

    bool PostResult(int result, CData* item) override
    {
        if (failPosts) {
            // What PostMessage says when the thread's message queue is full.
            SetLastError(ERROR_NOT_ENOUGH_QUOTA);
            return false;
        }
        return m_results.Post(static_cast<WPARAM>(result), reinterpret_cast<LPARAM>(item));
    }
    void WriteLog(LogLevel level, const std::wstring& text) override { log.push_back({level, text}); }
    bool IsDebug() const override { return debug; }
    bool IsRecover() const override { return recover; }
    CItemConnection* FindConnection(std::wstring_view name) override
    {
        for (FakeConnection* connection : connections)
            if (EqualsNoCase(connection->name, name))
                return connection;
        return nullptr;
    }
    CUpdateQueue& GetUpdateQueue() override { return queue; }
    void RefreshStatusRow(CData*) override { ++refreshes; }
    SYSTEMTIME Now() const override { return now; }
    ProxySettings GetProxySettings() const override { return proxy; }
    std::unique_ptr<CServers> CreateServers(int type, CItem* parent) override
    {
        if (factory)
            return factory(type, parent);
        return std::make_unique<TestList>(parent, type, true);
    }

    // Handles this thread's messages (the completion messages among them)
    // until done() holds or ten seconds have passed; false on time-out.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            MSG msg;
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            else
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

    void AdvanceMinutes(int minutes)
    {
        FILETIME fileTime;
        SystemTimeToFileTime(&now, &fileTime);
        ULARGE_INTEGER ticks{{fileTime.dwLowDateTime, fileTime.dwHighDateTime}};
        ticks.QuadPart += static_cast<ULONGLONG>(minutes) * 60ULL * 10000000ULL;
        fileTime = {ticks.LowPart, ticks.HighPart};
        FileTimeToSystemTime(&fileTime, &now);
    }

    struct LogLine {
        LogLevel level;
        std::wstring text;
    };
    std::vector<LogLine> log;
    std::vector<FakeConnection*> connections;
    CUpdateQueue queue;
    SYSTEMTIME now{};
    ProxySettings proxy;
    bool debug = false;
    bool recover = false;
    std::atomic<bool> failPosts{false};
    int refreshes = 0;
    int dropped = 0;
    std::function<std::unique_ptr<CServers>(int, CItem*)> factory;

private:
    // A result reaches its item as the engine hands it over: only while the
    // item's update runs.
    void Deliver(WPARAM result, LPARAM data)
    {
        auto* item = reinterpret_cast<CData*>(data);
        if (queue.IsRunning(item))
            item->OnResult(static_cast<int>(result));
        else
            ++dropped;
    }

    CMessageWindow m_results{kResultMessage, [this](WPARAM result, LPARAM item) { Deliver(result, item); }};
};

// Each test process works below a company name of its own.
class RegistryScope : public CRegistrySandbox {
public:
    RegistryScope() : CRegistrySandbox(L"QuorvexTreeTest") {}
};

}  // namespace tree_test
