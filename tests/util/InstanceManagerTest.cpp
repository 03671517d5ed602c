/*
 * Checks CInstanceManager, which keeps a second copy of a program from running by holding a named
 * mutex whose name ends in a hash of the executable's file name. RecordingManager sets a command
 * line and replaces the broadcaster with a lambda that stores each call, so a test can compare
 * what Register announced with Expected(). Each test builds its executable name with
 * UniqueExeName, so its mutex is not shared with other tests or test processes. Once one manager
 * has registered, a later one of the same name broadcasts kNotifyAlreadyRunning, or kNotifyClose
 * for a lone runas argument. NotificationReceiver runs a real hidden window on its own thread to
 * show that Notify is delivered.
 */
#include "util/InstanceManager.h"

#include "core/Messages.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

namespace {

// One recorded broadcaster call, with the hash carried in the LPARAM; the defaulted == lets
// EXPECT_EQ compare whole vectors of calls.
struct Broadcast {
    UINT message;
    WPARAM code;
    LPARAM hash;
    bool operator==(const Broadcast&) const = default;
};

// An executable name no other test process uses.
std::wstring UniqueExeName(const wchar_t* tag)
{
    // The process id keeps parallel test processes apart and the tag keeps tests in one process
    // apart; process 4242 with tag "first" gives "qx-instance-4242-first.exe".
    return L"qx-instance-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + tag + L".exe";
}

// An instance manager whose broadcasts are recorded instead of sent.
struct RecordingManager {
    // The default command line has no arguments, so Register treats it as an ordinary start.
    explicit RecordingManager(const std::wstring& exeName, const wchar_t* commandLine = L"test.exe")
        : manager(exeName)
    {
        manager.SetCommandLine(commandLine);
        // The lambda captures this, so the recorder must stay at one address for as long as the
        // manager can call it; tests that destroy one early hold it in a unique_ptr.
        manager.SetBroadcaster([this](UINT message, WPARAM code, LPARAM hash) {
            broadcasts.push_back({message, code, hash});
        });
    }

    Broadcast Expected(WPARAM code) const
    {
        // RegisterWindowMessageW returns the same id for the same name anywhere in the session, so
        // this matches the id the manager itself registers.
        return {::RegisterWindowMessageW(kInstanceNotifyMessage), code, static_cast<LPARAM>(manager.GetHash())};
    }

    CInstanceManager manager;
    std::vector<Broadcast> broadcasts;
};

TEST(InstanceManager, MutexNameCarriesTheHashOfTheFileNameOnly)
{
    const CInstanceManager plain(L"Quorvex.exe");
    const CInstanceManager withFolder(L"C:\\Program Files\\Quorvex\\Quorvex.exe");
    const CInstanceManager otherCase(L"QUORVEX.EXE");
    const CInstanceManager other(L"Quorvex2.exe");
    const CInstanceManager local(L"Quorvex.exe", false);

    EXPECT_TRUE(std::regex_match(plain.GetMutexName(), std::wregex(L"Global\\\\ZLQInstance\\.[0-9A-F]{8}")))
        << testing::PrintToString(plain.GetMutexName());
    // Nine characters hold eight hex digits and the terminator; %08lX pads and uses upper case, so
    // a hash of 0x1A2B prints as "00001A2B".
    wchar_t hex[9];
    std::swprintf(hex, 9, L"%08lX", static_cast<unsigned long>(plain.GetHash()));
    EXPECT_EQ(plain.GetMutexName(), std::wstring(L"Global\\ZLQInstance.") + hex);
    EXPECT_EQ(local.GetMutexName(), std::wstring(L"Local\\ZLQInstance.") + hex);

    // Only the file name enters the hash, folded for case: a folder prefix or upper case changes
    // nothing, while another name gives another hash.
    EXPECT_EQ(withFolder.GetHash(), plain.GetHash());
    EXPECT_EQ(otherCase.GetHash(), plain.GetHash());
    EXPECT_NE(other.GetHash(), plain.GetHash());
}

TEST(InstanceManager, DefaultNameIsThisProgramsFileName)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // GetModuleFileNameW yields this test program's full path, so equal hashes show that the
    // default constructor uses this program's file name.
    EXPECT_EQ(CInstanceManager().GetHash(), CInstanceManager(path).GetHash());
}

TEST(InstanceManager, FirstInstanceRegistersSilently)
{
    RecordingManager first(UniqueExeName(L"first"));
    EXPECT_TRUE(first.manager.Register());
    EXPECT_TRUE(first.broadcasts.empty());
    EXPECT_FALSE(first.manager.Register()) << "the mutex is already held";
    EXPECT_TRUE(first.broadcasts.empty());
}

TEST(InstanceManager, MutexGrantsAllRightsToSystemEveryoneAndAnonymous)
{
    RecordingManager first(UniqueExeName(L"security"));
    ASSERT_TRUE(first.manager.Register());
    // READ_CONTROL is the only right needed to read the DACL.
    UniqueKernelHandle mutex(::OpenMutexW(READ_CONTROL, FALSE, first.manager.GetMutexName().c_str()));
    ASSERT_TRUE(mutex) << ::GetLastError();

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetSecurityInfo(mutex.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                nullptr, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    // GetSecurityInfo allocates the descriptor with LocalAlloc; the wrapper releases it when the
    // test ends.
    UniqueLocalMemory ownedDescriptor(descriptor);
    wchar_t* text = nullptr;
    ASSERT_TRUE(::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                      DACL_SECURITY_INFORMATION, &text, nullptr));
    UniqueLocalMemory ownedText(text);
    std::wstring dacl(text);
    // Upper-casing lets the check match whether SDDL writes the mask as 0x or 0X.
    for (wchar_t& c : dacl)
        c = static_cast<wchar_t>(std::towupper(c));
    // SY, WD and AN are the SDDL aliases for Local System, Everyone and Anonymous Logon; 0x1F0001
    // is MUTEX_ALL_ACCESS, so each must hold an allow entry with that mask.
    for (const wchar_t* account : {L"SY", L"WD", L"AN"})
        EXPECT_NE(dacl.find(std::wstring(L"(A;;0X1F0001;;;") + account + L")"), std::wstring::npos)
            << testing::PrintToString(dacl);
}

TEST(InstanceManager, SecondInstanceIsToldToLeaveAndWakesTheFirst)
{
    const std::wstring exeName = UniqueExeName(L"second");
    RecordingManager first(exeName);
    ASSERT_TRUE(first.manager.Register());

    // A quoted path followed by /skip is not the runas form, so this is an ordinary second start.
    RecordingManager second(exeName, L"\"C:\\Quorvex\\Quorvex.exe\" /skip");
    EXPECT_FALSE(second.manager.Register());
    EXPECT_EQ(second.broadcasts, std::vector<Broadcast>{second.Expected(kNotifyAlreadyRunning)});
}

TEST(InstanceManager, ElevatedRestartClosesTheOldInstanceAndTakesOver)
{
    const std::wstring exeName = UniqueExeName(L"runas");
    // Held in a unique_ptr so the first instance can be destroyed in the middle of the test.
    auto first = std::make_unique<RecordingManager>(exeName);
    ASSERT_TRUE(first->manager.Register());

    RecordingManager restarted(exeName, L"\"C:\\Quorvex\\Quorvex.exe\" runas");
    // The runas restart registers successfully even though the first instance still exists, and it
    // asks that instance to close instead of reporting itself as a duplicate.
    EXPECT_TRUE(restarted.manager.Register());
    EXPECT_EQ(restarted.broadcasts, std::vector<Broadcast>{restarted.Expected(kNotifyClose)});

    // The old instance goes; the restarted one still holds the mutex.
    first.reset();
    // A later ordinary start still fails, so the restarted manager holds the mutex after the first
    // one is gone.
    RecordingManager third(exeName);
    EXPECT_FALSE(third.manager.Register());
    EXPECT_EQ(third.broadcasts, std::vector<Broadcast>{third.Expected(kNotifyAlreadyRunning)});
}

TEST(InstanceManager, OnlyTheSingleArgumentRunasIsAnElevatedRestart)
{
    // Each line differs from a lone runas argument: one argument too many, a slash, a longer word,
    // no argument at all.
    const wchar_t* const commandLines[] = {
        L"Quorvex.exe runas x",
        L"Quorvex.exe /runas",
        L"Quorvex.exe runasx",
        L"Quorvex.exe",
    };
    const std::wstring exeName = UniqueExeName(L"notrunas");
    RecordingManager first(exeName);
    ASSERT_TRUE(first.manager.Register());
    for (const wchar_t* commandLine : commandLines) {
        RecordingManager second(exeName, commandLine);
        EXPECT_FALSE(second.manager.Register()) << testing::PrintToString(std::wstring(commandLine));
        EXPECT_EQ(second.broadcasts, std::vector<Broadcast>{second.Expected(kNotifyAlreadyRunning)});
    }
}

// Different file names give different hashes and so different mutexes, and neither manager
// broadcasts.
TEST(InstanceManager, ProgramsWithOtherFileNamesRunSideBySide)
{
    RecordingManager first(UniqueExeName(L"side-a"));
    RecordingManager second(UniqueExeName(L"side-b"));
    EXPECT_TRUE(first.manager.Register());
    EXPECT_TRUE(second.manager.Register());
    EXPECT_TRUE(second.broadcasts.empty());
}

TEST(InstanceManager, KnowsTheNotificationsAddressedToIt)
{
    const CInstanceManager manager(UniqueExeName(L"address"));
    const CInstanceManager other(UniqueExeName(L"address-other"));
    EXPECT_TRUE(manager.IsAddressedToUs(static_cast<LPARAM>(manager.GetHash())));
    // -1 is accepted as addressed to every instance, while another instance's hash is not.
    EXPECT_TRUE(manager.IsAddressedToUs(-1));
    EXPECT_FALSE(manager.IsAddressedToUs(static_cast<LPARAM>(other.GetHash())));
}

// A hidden top-level window on its own thread, as another instance would
// have, records the instance notifications addressed to one hash.
class NotificationReceiver {
public:
    // The constructor spins until the worker thread has created the window, so a notification sent
    // right after construction is not lost.
    explicit NotificationReceiver(DWORD hash) : m_hash(hash)
    {
        m_thread = std::thread([this] { Run(); });
        while (!m_ready)
            ::Sleep(10);
    }
    ~NotificationReceiver()
    {
        // The worker checks m_stop at least every 10 ms, so join returns quickly.
        m_stop = true;
        m_thread.join();
    }

    // Waits up to timeoutMs for a notification; 0 when none came.
    WPARAM WaitForCode(DWORD timeoutMs) const
    {
        // GetTickCount64 does not wrap, so the deadline comparison holds for any timeout.
        const ULONGLONG end = ::GetTickCount64() + timeoutMs;
        while (m_code == 0 && ::GetTickCount64() < end)
            ::Sleep(10);
        return m_code;
    }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The user data stays zero until Run stores this, so messages sent while CreateWindowExW
        // runs see a null self and go only to DefWindowProcW.
        auto* self = reinterpret_cast<NotificationReceiver*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // Only the low 32 bits of lParam are compared with the hash, and each matching message
        // overwrites the stored code.
        if (self && message == self->m_message && static_cast<DWORD>(lParam) == self->m_hash)
            self->m_code = wParam;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    void Run()
    {
        m_message = ::RegisterWindowMessageW(kInstanceNotifyMessage);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &WindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QxInstanceNotifyReceiver";
        ::RegisterClassW(&windowClass);
        // No parent makes it a top-level window, and without WS_VISIBLE it is never shown.
        HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                        nullptr, windowClass.hInstance, nullptr);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Set only after the user data is stored, so the constructor returns only once WindowProc
        // can record.
        m_ready = true;
        while (!m_stop) {
            MSG msg;
            // Drain every queued message, then wait at most 10 ms for new input so the stop flag
            // is checked regularly.
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        ::DestroyWindow(window);
    }

    const DWORD m_hash;
    // Written on the worker thread before m_ready is set and read only by WindowProc on that same
    // thread.
    UINT m_message = 0;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
    // Atomic because WindowProc writes it on the worker thread while WaitForCode reads it on the
    // test thread.
    std::atomic<WPARAM> m_code{0};
    std::thread m_thread;
};

TEST(InstanceManager, NotifyReachesAHiddenTopLevelWindow)
{
    const CInstanceManager manager(UniqueExeName(L"broadcast"));
    NotificationReceiver receiver(manager.GetHash());
    // No broadcaster is set here, so the notification goes to real windows; the receiver ignores
    // any whose hash differs.
    manager.Notify(kNotifyAlreadyRunning);
    EXPECT_EQ(receiver.WaitForCode(5000), kNotifyAlreadyRunning);
}

}  // namespace
