#pragma once

// Modules belong to the main window; a panel refers to them as entries of the main window's lists and
// checks them against those lists before use. A module the main window has deleted may still have
// its address in a panel's lists: such an address is compared, never used.

#include <cstdint>
#include <vector>

/// The identity of a module for comparisons.
inline std::uintptr_t ModuleId(const void* module)
{
    return reinterpret_cast<std::uintptr_t>(module);
}

/// The two lists name the same modules in the same order.
template <class T> bool SameModules(const std::vector<T*>& a, const std::vector<T*>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ModuleId(a[i]) != ModuleId(b[i]))
            return false;
    return true;
}

/// The live module of `live` that `module` names; null when it is not there (any more).
template <class T> T* LiveModule(const std::vector<T*>& live, const void* module)
{
    if (!module)
        return nullptr;
    for (T* m : live)
        if (ModuleId(m) == ModuleId(module))
            return m;
    return nullptr;
}

/// The modules of `held` that `live` still has, in the order of `held`.
template <class T> std::vector<T*> LiveModules(const std::vector<T*>& live, const std::vector<T*>& held)
{
    std::vector<T*> kept;
    for (T* m : held)
        if (T* found = LiveModule(live, m))
            kept.push_back(found);
    return kept;
}

/// Index of `module` in `live`; -1 when it is not there.
template <class T> int ModuleIndex(const std::vector<T*>& live, const void* module)
{
    for (std::size_t i = 0; i < live.size(); ++i)
        if (ModuleId(live[i]) == ModuleId(module))
            return static_cast<int>(i);
    return -1;
}
