#pragma once

#include <functional>
#include <optional>
#include <vector>

/// One item of the back or forward history of a commentary or book panel.
struct TPanelHistoryItem
{
    /// The module that was shown, as an identity only (ModuleRefs.h): the main window may delete it
    /// while the item is kept, so it is compared with the main window's live list, never used itself.
    const void* Module = nullptr;
    /// The entry that was shown: a book's title index, or a commentary's 0-based verse.
    int Entry = 0;
    /// The view's scroll position at the time (document pixels).
    int Position = 0;

    bool operator==(const TPanelHistoryItem&) const = default;
};

/// The back and forward history of a commentary or book panel, newest first. A new display records
/// the item being left and keeps at most `kMaxBackItems` of them; a history step moves items
/// between the two lists and cuts neither.
class TPanelHistory
{
public:
    static constexpr int kMaxBackItems = 15;

    const std::vector<TPanelHistoryItem>& BackList() const { return FBackList; }
    const std::vector<TPanelHistoryItem>& ForwardList() const { return FForwardList; }
    bool CanGoBack() const { return !FBackList.empty(); }
    bool CanGoForward() const { return !FForwardList.empty(); }

    void Clear();
    /// A new display leaves `shown` (none when nothing worth returning to is shown): it goes to the
    /// head of the back list, which is cut to the limit, unless the head already names the same
    /// module and entry. The forward list is emptied in every case.
    void Record(const std::optional<TPanelHistoryItem>& shown);
    /// Steps back to item `n` of the back list and returns it. The forward list then reads `shown`
    /// (when given) after back items n-1 .. 0, then its former items; back items 0..n are removed.
    /// Nothing changes and nothing is returned when there is no item `n`.
    std::optional<TPanelHistoryItem> Back(int n, const std::optional<TPanelHistoryItem>& shown);
    /// The mirror image of Back with the two lists exchanged.
    std::optional<TPanelHistoryItem> Forward(int n, const std::optional<TPanelHistoryItem>& shown);
    /// Removes from both lists the items whose module `keep` refuses (a module the main window no
    /// longer has), so that menus and steps see only items that can be shown.
    void DropItems(const std::function<bool(const void* module)>& keep);

private:
    std::vector<TPanelHistoryItem> FBackList;
    std::vector<TPanelHistoryItem> FForwardList;
};
