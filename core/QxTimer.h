#pragma once
// A logical timer counted in ticks of the main window's one-second timer.
// Engine timers fire to the engine, connection timers to their owner.

class CQxTimerOwner;

class CQxTimer {
public:
    enum Kind { kEngine = 1, kConnection = 2 };

    CQxTimer(Kind kind, int period, CQxTimerOwner* owner);
    CQxTimer(const CQxTimer&) = delete;
    CQxTimer& operator=(const CQxTimer&) = delete;
    virtual ~CQxTimer();

    bool IsActive() const { return m_active; }
    int GetCount() const { return m_count; }
    Kind GetKind() const { return m_kind; }
    CQxTimerOwner* GetOwner() const { return m_owner; }

    int GetPeriod() const { return m_period; }
    // Takes effect at the next tick; the running count is kept.
    void SetPeriod(int period) { m_period = period; }

    // A timer that already runs keeps its count, so repeated starts do not
    // postpone its firing.
    void Start();
    void Stop();

    // Counts one tick; true when the timer is due (its count is then 0 again).
    bool Advance();

private:
    bool m_active = false;
    int m_count = 0;
    Kind m_kind;
    int m_period;
    CQxTimerOwner* m_owner;
};
