// QxHelper.dll called the way the setup program calls a plug-in: loaded
// from its file, its export "Close" given the installer's string stack.
// Hidden top-level windows on threads of their own stand in for running
// instances of the program.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "installer-plugin/QxHelper.h"

namespace {

using namespace std::chrono_literals;

// A running instance as the broadcast sees it: a hidden top-level window
// with a message loop of its own, which ends its loop when the shutdown
// message arrives.
class FakeInstance {
public:
    FakeInstance()
    {
        m_thread = std::thread([this] { Run(); });
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!m_window && !m_failed && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
    }
    ~FakeInstance()
    {
        if (m_window && !m_closed)
            PostMessageW(m_window, WM_CLOSE, 0, 0);   // the test failed: end the loop anyway
        m_thread.join();
    }
    bool Started() const { return m_window != nullptr; }
    bool WaitClosed(std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_closed && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        return m_closed;
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        static const UINT shutdown = RegisterWindowMessageW(L"QuorvexShutdown");
        if (message == shutdown) {
            auto* self = reinterpret_cast<FakeInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            self->m_closed = true;
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Run()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.lpszClassName = L"QxHelperTestInstance";
        RegisterClassW(&windowClass);   // fails harmlessly for the second instance
        const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Quorvex", WS_POPUP, 0, 0, 0, 0, nullptr,
                                            nullptr, nullptr, nullptr);
        if (!window) {
            m_failed = true;
            return;
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_window = window;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == WM_CLOSE)
                break;
            DispatchMessageW(&msg);
        }
        DestroyWindow(window);
    }

    std::thread m_thread;
    std::atomic<HWND> m_window{nullptr};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_failed{false};
};

// The installer's string stack, built the way it builds one: each entry a
// pointer to the next followed by string-size characters.
class InstallerStack {
public:
    static constexpr int kStringSize = 1024;

    explicit InstallerStack(const std::vector<std::wstring>& strings)
    {
        for (auto it = strings.rbegin(); it != strings.rend(); ++it) {
            auto& block = m_blocks.emplace_back(
                std::make_unique<unsigned char[]>(sizeof(InstallerStackEntry) + kStringSize * sizeof(wchar_t)));
            auto* entry = reinterpret_cast<InstallerStackEntry*>(block.get());
            entry->next = m_top;
            wcsncpy(entry->text, it->c_str(), kStringSize);
            m_top = entry;
        }
    }
    InstallerStackEntry** Top() { return &m_top; }
    std::vector<std::wstring> Strings() const
    {
        std::vector<std::wstring> strings;
        for (const InstallerStackEntry* entry = m_top; entry; entry = entry->next)
            strings.emplace_back(entry->text);
        return strings;
    }

private:
    InstallerStackEntry* m_top = nullptr;
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
};

using CloseFunction = void(__cdecl*)(HWND, int, wchar_t*, InstallerStackEntry**);

class QxHelperTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t module[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        std::wstring path(module);
        path = path.substr(0, path.find_last_of(L'\\') + 1) + L"QxHelper.dll";
        m_library = LoadLibraryW(path.c_str());
        ASSERT_NE(m_library, nullptr) << "cannot load " << testing::PrintToString(path);
        m_close = reinterpret_cast<CloseFunction>(reinterpret_cast<void*>(GetProcAddress(m_library, "Close")));
        ASSERT_NE(m_close, nullptr);
    }
    void TearDown() override
    {
        if (m_library)
            FreeLibrary(m_library);
    }

    // Calls Close with a variables block and a stack like the installer's.
    void CallClose(InstallerStack& stack)
    {
        m_close(nullptr, InstallerStack::kStringSize, m_variables.data(), stack.Top());
    }

    HMODULE m_library = nullptr;
    CloseFunction m_close = nullptr;
    std::vector<wchar_t> m_variables = std::vector<wchar_t>(25 * InstallerStack::kStringSize, L'v');
};

TEST_F(QxHelperTest, CloseIsExportedAsOrdinalOne)
{
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(m_library, MAKEINTRESOURCEA(1))),
              reinterpret_cast<void*>(m_close));
}

TEST_F(QxHelperTest, CloseReachesEveryRunningInstanceAndLeavesTheStackAsItWas)
{
    FakeInstance first, second;
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(second.Started());
    InstallerStack stack({L"$INSTDIR", L"", L"after"});
    InstallerStackEntry* const top = *stack.Top();
    const std::vector<wchar_t> variables = m_variables;

    const auto start = std::chrono::steady_clock::now();
    CallClose(stack);
    // It returns without waiting for the instances.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    EXPECT_TRUE(first.WaitClosed(10s));
    EXPECT_TRUE(second.WaitClosed(10s));
    EXPECT_EQ(*stack.Top(), top);
    EXPECT_EQ(stack.Strings(), (std::vector<std::wstring>{L"$INSTDIR", L"", L"after"}));
    EXPECT_EQ(m_variables, variables);
}

}  // namespace
