/*
 * Keeps two lists with the newest item at the front and moves items between them as the user
 * steps. Back and Forward share StepInPanelHistory with the lists exchanged, so both follow the
 * same order rules. The caller passes in the item on display, since neither list holds it.
 */
#include "panels/models/PanelHistory.h"

#include <algorithm>

namespace {

/// Moves items 0..n of `from` to the head of `to` in reverse order, `shown` after them, and returns
/// `from[n]`, which is the item to show and is not kept in `to`.
std::optional<TPanelHistoryItem> StepInPanelHistory(std::vector<TPanelHistoryItem>& from,
                                                    std::vector<TPanelHistoryItem>& to, int n,
                                                    const std::optional<TPanelHistoryItem>& shown)
{
    if (n < 0 || n >= static_cast<int>(from.size()))
        return std::nullopt;
    // Copied, because the erase below removes it from `from`.
    const TPanelHistoryItem target = from[std::size_t(n)];
    std::vector<TPanelHistoryItem> moved;
    moved.reserve(std::size_t(n) + 1 + to.size());
    // With back A, B, C, forward D and S shown, a step to n = 1 returns B and leaves back C and
    // forward A, S, D.
    for (int i = n - 1; i >= 0; --i)
        moved.push_back(from[std::size_t(i)]);
    if (shown)
        moved.push_back(*shown);
    moved.insert(moved.end(), to.begin(), to.end());
    to = std::move(moved);
    from.erase(from.begin(), from.begin() + n + 1);
    return target;
}

} // namespace

void TPanelHistory::Clear()
{
    FBackList.clear();
    FForwardList.clear();
}

void TPanelHistory::Record(const std::optional<TPanelHistoryItem>& shown)
{
    FForwardList.clear();
    if (!shown)
        return;
    // Position is not compared, so the item already at the head keeps its older scroll position.
    if (!FBackList.empty() && FBackList.front().Module == shown->Module &&
        FBackList.front().Entry == shown->Entry)
        return;
    FBackList.insert(FBackList.begin(), *shown);
    // The newest item is at the front, so shrinking drops the oldest.
    if (FBackList.size() > std::size_t(kMaxBackItems))
        FBackList.resize(std::size_t(kMaxBackItems));
}

std::optional<TPanelHistoryItem> TPanelHistory::Back(int n, const std::optional<TPanelHistoryItem>& shown)
{
    return StepInPanelHistory(FBackList, FForwardList, n, shown);
}

std::optional<TPanelHistoryItem> TPanelHistory::Forward(int n, const std::optional<TPanelHistoryItem>& shown)
{
    return StepInPanelHistory(FForwardList, FBackList, n, shown);
}

void TPanelHistory::DropItems(const std::function<bool(const void* module)>& keep)
{
    // The order of the remaining items is kept, but indexes taken from the lists earlier may no
    // longer fit.
    for (std::vector<TPanelHistoryItem>* list : {&FBackList, &FForwardList})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&keep](const TPanelHistoryItem& item) { return !keep(item.Module); }),
                    list->end());
}
