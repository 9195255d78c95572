/*
 * Holds a per-thread stop-flag pointer that nested scopes swap and restore.
 */
#include "modules/common/SearchStop.h"

namespace {

thread_local const std::atomic<bool>* tStop = nullptr;

} // namespace

TSearchStopScope::TSearchStopScope(const std::atomic<bool>& Stop) : FOuter(tStop)
{
    // Only the address is kept: `Stop` must outlive the scope.
    tStop = &Stop;
}

TSearchStopScope::~TSearchStopScope()
{
    tStop = FOuter;
}

const std::atomic<bool>* CurrentSearchStop()
{
    return tStop;
}
