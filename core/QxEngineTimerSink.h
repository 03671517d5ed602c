#pragma once
// Receives the firings of the engine's own timers (upgrade, in-a-row, hold).

class CQxTimer;

class CQxEngineTimerSink {
public:
    virtual ~CQxEngineTimerSink() = default;
    virtual void OnEngineTimer(CQxTimer* timer) = 0;
};
