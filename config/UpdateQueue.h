#pragma once
// The engine's bookkeeping of running updates: at most five workers run at
// once; further items wait in the order they were started and start one by
// one as running ones finish. Main thread only, so no lock.
//
// An item is either running, queued or neither. The engine's handler of the
// completion message asks TakeFinished first: a message of an item that is
// not running (it was deleted meanwhile) must be dropped.

#include <cstddef>
#include <deque>
#include <vector>

class CData;

class CUpdateQueue {
public:
    static constexpr size_t kMaxRunning = 5;

    bool CanStart() const { return m_running.size() < kMaxRunning; }
    size_t GetRunningCount() const { return m_running.size(); }
    size_t GetQueuedCount() const { return m_queued.size(); }
    bool IsRunning(const CData* item) const;
    bool IsQueued(const CData* item) const;
    // The running items, in the order they started (a copy: finishing one
    // changes the queue).
    std::vector<CData*> GetRunning() const { return m_running; }

    // A worker of the item was started.
    void OnStarted(CData* item);
    // The item's worker reported; false when the item was not running.
    bool TakeFinished(CData* item);
    // Appends the item to the waiting ones (once).
    void Enqueue(CData* item);
    // The first waiting item, taken out of the queue; null when none waits.
    CData* PopNext();
    // Forgets the item wherever it is (it is being deleted).
    void Remove(const CData* item);

private:
    std::vector<CData*> m_running;
    std::deque<CData*> m_queued;
};
