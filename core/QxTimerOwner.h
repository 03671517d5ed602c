#pragma once
// Receives the firings of a connection timer. Each connection implements it
// and creates its timers with itself as the owner.

class CQxTimer;

class CQxTimerOwner {
public:
    virtual ~CQxTimerOwner() = default;
    virtual void OnTimer(CQxTimer* timer) = 0;
};
