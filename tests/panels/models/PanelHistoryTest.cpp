// The history of the commentary and book panels: what a navigation records, the 15-item limit, the
// steps through both lists and the items of modules that went away.
#include "panels/models/PanelHistory.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Items = std::vector<TPanelHistoryItem>;

// Two modules, named by address only as the panels name them.
const char kModules[2] = {};
const void* const A = &kModules[0];
const void* const B = &kModules[1];

TPanelHistoryItem Item(const void* module, int entry, int position = 0)
{
    return TPanelHistoryItem{module, entry, position};
}

struct TRecordCase
{
    const char* Name;
    std::vector<std::optional<TPanelHistoryItem>> Shown; ///< what is on show at each navigation
    Items Back;
};

class HistoryRecord : public ::testing::TestWithParam<TRecordCase>
{
};

TEST_P(HistoryRecord, BackListAfterNavigations)
{
    TPanelHistory history;
    for (const auto& shown : GetParam().Shown)
        history.Record(shown);
    EXPECT_EQ(history.BackList(), GetParam().Back);
    EXPECT_TRUE(history.ForwardList().empty());
}

const TRecordCase kRecordCases[] = {
    {"NothingShownRecordsNothing", {std::nullopt}, {}},
    {"TheItemLeftIsRecordedWithItsPosition", {Item(A, 10, 300)}, {Item(A, 10, 300)}},
    // The same entry shown twice: one item, whatever the scroll position.
    {"SameModuleAndEntryAtTheHeadIsNotRecordedTwice", {Item(A, 10, 0), Item(A, 10, 99)}, {Item(A, 10)}},
    // The same verse in another commentary is another item (a tab change).
    {"SameEntryOfAnotherModuleIsRecorded", {Item(A, 10), Item(B, 10)}, {Item(B, 10), Item(A, 10)}},
    // A verse without comment is passed as nothing and leaves no item.
    {"EntryWithoutTextBetweenRecordsNothing",
     {Item(A, 1), std::nullopt, Item(A, 2)},
     {Item(A, 2), Item(A, 1)}},
};
INSTANTIATE_TEST_SUITE_P(PanelHistory, HistoryRecord, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PanelHistory, SeventeenEntriesShownKeepTheFifteenMostRecentItems)
{
    // Entries 1..17 shown one after another: each navigation records the entry on show.
    TPanelHistory history;
    history.Record(std::nullopt);
    for (int entry = 1; entry <= 16; ++entry)
        history.Record(Item(A, entry));
    Items expected;
    for (int entry = 16; entry >= 2; --entry)
        expected.push_back(Item(A, entry));
    EXPECT_EQ(history.BackList(), expected);
}

TEST(PanelHistory, StepsExchangeItemsBetweenTheLists)
{
    TPanelHistory history;
    for (int entry = 1; entry <= 5; ++entry)
        history.Record(Item(A, entry));
    // Back list 5 4 3 2 1 while 6 is on show.
    const TPanelHistoryItem shown = Item(B, 6, 40);

    // Back three steps (menu index 2): the skipped items and the item left go forward, the item
    // nearest the target first.
    EXPECT_EQ(history.Back(2, shown), Item(A, 3));
    EXPECT_EQ(history.BackList(), (Items{Item(A, 2), Item(A, 1)}));
    EXPECT_EQ(history.ForwardList(), (Items{Item(A, 4), Item(A, 5), shown}));

    // Forward one step restores the order on the back list.
    EXPECT_EQ(history.Forward(0, Item(A, 3)), Item(A, 4));
    EXPECT_EQ(history.BackList(), (Items{Item(A, 3), Item(A, 2), Item(A, 1)}));
    EXPECT_EQ(history.ForwardList(), (Items{Item(A, 5), shown}));

    // A step while the entry on show has no text of its own moves no item for it.
    EXPECT_EQ(history.Forward(0, std::nullopt), Item(A, 5));
    EXPECT_EQ(history.BackList(), (Items{Item(A, 3), Item(A, 2), Item(A, 1)}));
    EXPECT_EQ(history.ForwardList(), (Items{shown}));

    // No such item: nothing changes.
    EXPECT_EQ(history.Back(3, Item(A, 5)), std::nullopt);
    EXPECT_EQ(history.Forward(-1, Item(A, 5)), std::nullopt);
    EXPECT_EQ(history.BackList().size(), 3u);

    // A new navigation empties the forward list.
    history.Record(Item(A, 5));
    EXPECT_TRUE(history.ForwardList().empty());
    EXPECT_EQ(history.BackList().front(), Item(A, 5));
}

TEST(PanelHistory, ItemsOfModulesThatWentAwayAreDropped)
{
    TPanelHistory history;
    history.Record(Item(A, 1));
    history.Record(Item(B, 2));
    history.Record(Item(A, 3));
    history.Back(0, Item(B, 4));
    // Back B2 A1, forward B4: module B goes away.
    history.DropItems([](const void* module) { return module != B; });
    EXPECT_EQ(history.BackList(), (Items{Item(A, 1)}));
    EXPECT_TRUE(history.ForwardList().empty());
}

} // namespace
