#include "panels/models/BibleHistory.h"

#include <algorithm>

namespace {

/// Moves entries 0..n of `from` to the head of `to` in reverse order, with `shownVerse` after them,
/// and returns `from[n]`, which is the verse to show and is not kept in `to`.
int Step(std::vector<int>& from, std::vector<int>& to, int n, int shownVerse)
{
    if (n < 0 || n >= static_cast<int>(from.size()))
        return 0;
    const int target = from[std::size_t(n)];
    std::vector<int> moved;
    moved.reserve(std::size_t(n) + 1 + to.size());
    for (int i = n - 1; i >= 0; --i)
        moved.push_back(from[std::size_t(i)]);
    moved.push_back(shownVerse);
    moved.insert(moved.end(), to.begin(), to.end());
    to = std::move(moved);
    from.erase(from.begin(), from.begin() + n + 1);
    return target;
}

} // namespace

void TBibleHistory::Clear()
{
    FBackList.clear();
    FForwardList.clear();
}

void TBibleHistory::Navigate(int lastSetVerse, int shownVerse)
{
    FForwardList.clear();
    if (lastSetVerse <= 0)
        return;
    if (!FBackList.empty() && FBackList.front() == shownVerse)
        return;
    FBackList.insert(FBackList.begin(), shownVerse);
    if (FBackList.size() > std::size_t(kMaxBackEntries))
        FBackList.resize(std::size_t(kMaxBackEntries));
}

int TBibleHistory::Back(int n, int shownVerse)
{
    return Step(FBackList, FForwardList, n, shownVerse);
}

int TBibleHistory::Forward(int n, int shownVerse)
{
    return Step(FForwardList, FBackList, n, shownVerse);
}
