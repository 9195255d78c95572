#pragma once

#include <functional>
#include <optional>
#include <vector>

/// One item of the back and forward history of the commentary and book panels.
struct TPanelHistoryItem
{
    /// The module that was shown: its identity only (see ModuleRefs.h). A module the main window
    /// has deleted may still be named here; the owner drops such items (DropItems) before it reads
    /// the lists.
    const void* Module = nullptr;
    /// The entry that was shown (a commentary's 0-based verse, a book's entry index).
    int Entry = 0;
    /// The view's scroll position then, in document pixels.
    int Position = 0;

    bool operator==(const TPanelHistoryItem&) const = default;
};

/// The back and forward history of a commentary or book panel, newest first. A new navigation
/// records the item being left (when something worth returning to was shown) and keeps at most
/// kMaxBackItems; a history step exchanges items between the two lists and neither cuts nor records
/// anything else.
class TPanelHistory
{
public:
    static constexpr int kMaxBackItems = 15;

    const std::vector<TPanelHistoryItem>& BackList() const { return FBackList; }
    const std::vector<TPanelHistoryItem>& ForwardList() const { return FForwardList; }
    bool CanGoBack() const { return !FBackList.empty(); }
    bool CanGoForward() const { return !FForwardList.empty(); }

    void Clear();
    /// A new entry is about to be shown while `shown` is on show: none when nothing is shown or the
    /// entry shown has no text of its own (a verse without comment). `shown` goes to the head of the
    /// back list unless it names the module and entry already there; the list is then cut to the
    /// limit. The forward list is emptied in every case.
    void Record(const std::optional<TPanelHistoryItem>& shown);
    /// Steps back to item `n` of the back list while `shown` is on show (as for Record) and returns
    /// that item: the forward list then reads back items n-1 .. 0, `shown` (when there is one), the
    /// former forward items; back items 0..n are removed. None, and nothing changes, when there is no
    /// item `n`.
    std::optional<TPanelHistoryItem> Back(int n, const std::optional<TPanelHistoryItem>& shown);
    /// The mirror image of Back with the two lists exchanged.
    std::optional<TPanelHistoryItem> Forward(int n, const std::optional<TPanelHistoryItem>& shown);
    /// Removes the items whose module `keep` rejects (a module the main window no longer has), so
    /// that menus and steps see only items that can be shown.
    void DropItems(const std::function<bool(const void* module)>& keep);

private:
    std::vector<TPanelHistoryItem> FBackList;
    std::vector<TPanelHistoryItem> FForwardList;
};
