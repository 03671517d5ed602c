#pragma once
// A way of telling someone that updates failed: Notify starts a worker that
// runs Send and then posts the completion message (0x8008, the notifier as
// its second parameter) to the main window, whose handler calls OnComplete.
// At most one worker per notifier; the destructor cancels and waits for it.

#include <atomic>
#include <functional>
#include <thread>

class CNotifier {
public:
    // Posts the completion message for a notifier; false when it could not.
    using PostDone = std::function<bool(CNotifier*)>;

    explicit CNotifier(PostDone postDone) : m_postDone(std::move(postDone)) {}
    virtual ~CNotifier();
    CNotifier(const CNotifier&) = delete;
    CNotifier& operator=(const CNotifier&) = delete;

    // Starts the worker; false when one runs already or there is nothing
    // to send.
    virtual bool Notify();
    // Main thread, on the completion message: the worker has ended.
    virtual void OnComplete();
    // Asks a running worker to stop. Any thread.
    virtual void Cancel() = 0;

    bool IsRunning() const { return m_running.load(); }
    // Notifiers whose worker has not been completed yet, all together.
    static int GetRunningCount() { return s_running.load(); }

protected:
    // The worker's work.
    virtual void Send() = 0;
    // Waits for the worker, if one ran.
    void Join();

private:
    PostDone m_postDone;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
    static inline std::atomic<int> s_running{0};
};
