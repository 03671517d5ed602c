#pragma once
// What a data item needs of the connection an update pass runs for. The
// watched connections implement it; tests use a fake. Main thread only.

#include <string>

class CData;

class CItemConnection {
public:
    virtual ~CItemConnection() = default;

    // The name items bind to (compared without regard to letter case).
    virtual std::wstring GetName() const = 0;
    virtual bool IsVpn() const = 0;
    // True while the pass publishes the online address, false for an
    // offline pass.
    virtual bool IsOnline() const = 0;
    // The current external address in dotted form; empty when there is none.
    virtual std::wstring GetAddressCopy() const = 0;
    // 1 for a new pass, one more for each retry.
    virtual int GetAttemptNumber() const = 0;

    // The item's update failed and waits for a retry (once per item).
    virtual void AddFailed(CData* item) = 0;
    // The item no longer waits for a retry of this connection.
    virtual void RemoveFailed(CData* item) = 0;
    // One more pending update for this connection and for the engine.
    virtual void AddPending() = 0;
    // One of the pending updates finished (this connection's and the
    // engine's count go down; the end of the pass follows from here).
    virtual void OnItemDone() = 0;
};
