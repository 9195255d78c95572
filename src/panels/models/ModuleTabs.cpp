#include "panels/models/ModuleTabs.h"

#include <algorithm>

int NextVisibleTab(const std::vector<bool>& visible, int current)
{
    const int count = static_cast<int>(visible.size());
    // At most one round: with no tab visible the search must end (current may be -1, which the
    // stepping never reaches again).
    int i = current;
    for (int step = 0; step < count; ++step) {
        i = (i + 1) % count;
        if (i < 0)
            i = 0;
        if (i == current)
            break;
        if (visible[std::size_t(i)])
            return i;
    }
    return current;
}

std::vector<bool> FavoriteTabVisibility(const std::vector<bool>& showTabFlags)
{
    std::vector<bool> visible = showTabFlags;
    if (!visible.empty() && std::none_of(visible.begin(), visible.end(), [](bool v) { return v; }))
        visible[0] = true;
    return visible;
}
