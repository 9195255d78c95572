#pragma once

#include <vector>

/// The back and forward history of a Bible panel: absolute verse numbers, most recent first. A new
/// navigation records the verse being left and keeps at most `kMaxBackEntries` of them; a history
/// step moves entries between the two lists and neither cuts nor records, so the back list may grow
/// beyond the limit through forward steps (the two lists together never outgrow one new navigation
/// plus the limit).
class TBibleHistory
{
public:
    static constexpr int kMaxBackEntries = 15;

    const std::vector<int>& BackList() const { return FBackList; }
    const std::vector<int>& ForwardList() const { return FForwardList; }
    bool CanGoBack() const { return !FBackList.empty(); }
    bool CanGoForward() const { return !FForwardList.empty(); }

    void Clear();
    /// A new verse is about to be shown while `lastSetVerse` is the verse last handed to the panel
    /// (0 before the first one, -1 for a forced re-render) and `shownVerse` the verse on show. Nothing
    /// is recorded before the first verse, for a forced re-render, or when the verse on show already
    /// heads the back list; otherwise it goes to the head of the back list, which is cut to the limit.
    /// The forward list is emptied in every case.
    void Navigate(int lastSetVerse, int shownVerse);
    /// Steps back to entry `n` of the back list while `shownVerse` is on show and returns the verse to
    /// show: the forward list then reads back entries n-1 .. 0, `shownVerse`, the former forward
    /// entries; back entries 0..n are removed. 0 (nothing changes) when there is no entry `n`.
    int Back(int n, int shownVerse);
    /// The mirror image of Back with the two lists exchanged.
    int Forward(int n, int shownVerse);

private:
    std::vector<int> FBackList;
    std::vector<int> FForwardList;
};
