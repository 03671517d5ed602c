#pragma once
// Starts programs with the shell's "open" verb on a thread of its own, kept
// for the program's life, so that the thread that asks does not wait for
// the start (a new process takes a tenth of a second and more under Wine,
// and the connection commands are asked for just before an update pass).
// Commands start in the order they were asked for; those still waiting when
// the launcher is destroyed are started before it returns.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class CCommandLauncher {
public:
    // Told of a command the shell could not start: the program and the
    // shell's result (32 or less). Called on the launcher's thread.
    using FailureHandler = std::function<void(const std::wstring& program, int result)>;
    // Starts a program; answers the shell's result. Tests pass their own.
    using Starter = std::function<int(const std::wstring& program, const std::wstring& parameters)>;

    explicit CCommandLauncher(FailureHandler onFailure, Starter starter = ShellOpen);
    ~CCommandLauncher();
    CCommandLauncher(const CCommandLauncher&) = delete;
    CCommandLauncher& operator=(const CCommandLauncher&) = delete;

    // Queues the program; the thread is made on the first request. When no
    // thread can be made the program is started here.
    void Launch(std::wstring program, std::wstring parameters);

    static int ShellOpen(const std::wstring& program, const std::wstring& parameters);

private:
    struct Command {
        std::wstring program;
        std::wstring parameters;
    };
    void Run();
    void Start(const Command& command);

    FailureHandler m_onFailure;
    Starter m_starter;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Command> m_waiting;
    bool m_stopping = false;
    std::thread m_thread;
};
