#pragma once

// Stopping a search that runs on a worker. The worker installs its stop flag for the searches it
// runs (TSearchStopScope); the search engine looks at it between words, verses and entries
// (CheckSearchStop) and, once it is set, ends by raising ESearchStopped. Sliced scans hand the flag
// on to their own threads. On a thread without a scope nothing ever stops.

#include <atomic>
#include <exception>

/// Raised inside a search whose stop was asked for. Not an `Exception`: a stop is no failure of a
/// module, so the handlers that report or record module failures let it pass to the worker.
class ESearchStopped : public std::exception
{
public:
    const char* what() const noexcept override { return "The search was stopped."; }
};

/// For its life, the searches run on this thread stop once `Stop` is set. Scopes nest; the outer
/// flag comes back when the inner scope ends.
class TSearchStopScope
{
public:
    explicit TSearchStopScope(const std::atomic<bool>& Stop);
    ~TSearchStopScope();
    TSearchStopScope(const TSearchStopScope&) = delete;
    TSearchStopScope& operator=(const TSearchStopScope&) = delete;

private:
    const std::atomic<bool>* FOuter;
};

/// The stop flag of this thread's searches; null outside every scope.
const std::atomic<bool>* CurrentSearchStop();

/// Raises ESearchStopped when `Stop` (the flag read from CurrentSearchStop) is set.
inline void CheckSearchStop(const std::atomic<bool>* Stop)
{
    if (Stop && Stop->load(std::memory_order_relaxed))
        throw ESearchStopped();
}

/// Raises ESearchStopped when the stop of this thread's searches was asked for.
inline void CheckSearchStop()
{
    CheckSearchStop(CurrentSearchStop());
}
