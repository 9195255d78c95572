#pragma once

// Searches of the whole library read module files on a worker thread while the user interface
// waits. A change that releases a module's file (a rebuild, a rewrite, a deletion) must not happen
// under such a search: the search holds the guard shared for its whole run, and the change holds it
// exclusively, so a change asked for during a search waits until the search ends.

#include <mutex>
#include <shared_mutex>

/// The one guard between library searches and changes of module files.
inline std::shared_mutex& ModuleSearchMutex()
{
    static std::shared_mutex mutex;
    return mutex;
}

/// Held by a library search for its run; several searches may hold it at once.
using TModuleSearchLock = std::shared_lock<std::shared_mutex>;
/// Held by a change of a module file (swap, rebuild, deletion) while the module's file is released.
using TModuleChangeLock = std::unique_lock<std::shared_mutex>;
