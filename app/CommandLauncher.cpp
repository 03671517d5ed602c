/*
 * Launch puts each command on a queue guarded by m_lock and wakes one worker thread, which is made
 * the first time it is needed. Run takes commands from the front and calls Start outside the lock.
 * Start hands each command to the starter and reports results of 32 or less. The destructor sets
 * m_stopping and joins, and the worker leaves only once the queue is empty.
 */
#include "app/CommandLauncher.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <system_error>

CCommandLauncher::CCommandLauncher(FailureHandler onFailure, Starter starter)
    : m_onFailure(std::move(onFailure)), m_starter(std::move(starter))
{
}

CCommandLauncher::~CCommandLauncher()
{
    {
        std::lock_guard guard(m_lock);
        // The flag is set under the lock so the worker cannot test its predicate, miss the flag
        // and then sleep through the notify.
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

// ShellExecuteW returns an HINSTANCE that is only a result code, so it is turned into an int here.
int CCommandLauncher::ShellOpen(const std::wstring& program, const std::wstring& parameters)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL)));
}

void CCommandLauncher::Launch(std::wstring program, std::wstring parameters)
{
    Command command{std::move(program), std::move(parameters)};
    {
        std::lock_guard guard(m_lock);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
            }
        }
        if (m_thread.joinable()) {
            m_waiting.push_back(std::move(command));
            m_wake.notify_one();
            return;
        }
    }
    Start(command);
}

void CCommandLauncher::Start(const Command& command)
{
    const int result = m_starter(command.program, command.parameters);
    if (result <= 32 && m_onFailure)
        m_onFailure(command.program, result);
}

void CCommandLauncher::Run()
{
    // The shell may use COM for the verb; a thread that calls it is an
    // apartment of its own.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    std::unique_lock guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty())
            break;
        const Command command = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The lock is released while the program starts, so Launch can queue more meanwhile. The
        // order is kept because only this thread takes from the queue.
        guard.unlock();
        Start(command);
        guard.lock();
    }
    guard.unlock();
    if (SUCCEEDED(com))
        CoUninitialize();
}
