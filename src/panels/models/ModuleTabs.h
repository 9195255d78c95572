#pragma once

// Visibility rules of the module tabs that the Bible, commentary and book panels share: tab i stands
// for module i of the main window's list, and a module's ShowTab flag says whether its tab shows.

#include <vector>

/// The tab that "next tab" selects: the first visible tab after `current`, wrapping from the last
/// to the first; `current` itself when no other tab is visible (also when `current` is -1 and no
/// tab is visible at all, then -1).
int NextVisibleTab(const std::vector<bool>& visible, int current);
/// The visibility of "favourite tabs only": tab i shows when module i has its ShowTab flag; when no
/// module has it, the first tab shows. Empty for no tabs.
std::vector<bool> FavoriteTabVisibility(const std::vector<bool>& showTabFlags);
