#include "util/PoolThread.h"

#include <windows.h>

#include <memory>

namespace {

void CALLBACK RunJob(PTP_CALLBACK_INSTANCE instance, void* context)
{
    const std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(context));
    // Jobs wait for the network: the pool is told so, and does not hold
    // further jobs back behind this one.
    CallbackMayRunLong(instance);
    (*job)();
}

}  // namespace

bool RunOnPoolThread(std::function<void()> job)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(job));
    if (!TrySubmitThreadpoolCallback(RunJob, owned.get(), nullptr))
        return false;
    owned.release();  // RunJob's now
    return true;
}
