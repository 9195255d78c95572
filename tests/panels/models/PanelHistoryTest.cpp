// The commentary and book panels' back and forward history: what a display records, the 15-item
// limit, the steps through both lists with and without the item on show, and items of modules that
// went away.
#include "panels/models/PanelHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Items = std::vector<TPanelHistoryItem>;

// Two modules, known by address only.
const int kBooks[2] = {};
const void* const A = &kBooks[0];
const void* const B = &kBooks[1];

TPanelHistoryItem Item(const void* module, int entry, int position = 0)
{
    return {module, entry, position};
}

struct TRecordCase
{
    const char* Name;
    Items Recorded;
    Items Back;
};

class RecordKeeps : public ::testing::TestWithParam<TRecordCase>
{
};

TEST_P(RecordKeeps, BackListAfterRecords)
{
    TPanelHistory history;
    for (const TPanelHistoryItem& item : GetParam().Recorded)
        history.Record(item);
    EXPECT_EQ(history.BackList(), GetParam().Back);
    EXPECT_TRUE(history.ForwardList().empty());
}

const TRecordCase kRecordCases[] = {
    {"NewestFirst", {Item(A, 1), Item(A, 2)}, {Item(A, 2), Item(A, 1)}},
    // The same entry again (another scroll position) is not recorded twice.
    {"SameEntryAtHeadOnce", {Item(A, 1, 10), Item(A, 1, 90)}, {Item(A, 1, 10)}},
    // The same entry number in another book is another item.
    {"SameEntryOtherBook", {Item(A, 1), Item(B, 1)}, {Item(B, 1), Item(A, 1)}},
    // Only the head is compared: an older equal item does not stop a record.
    {"OlderEqualItemRecordedAgain",
     {Item(A, 1), Item(A, 2), Item(A, 1)},
     {Item(A, 1), Item(A, 2), Item(A, 1)}},
};
INSTANTIATE_TEST_SUITE_P(History, RecordKeeps, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PanelHistory, SeventeenDisplaysKeepTheFifteenMostRecent)
{
    TPanelHistory history;
    for (int e = 1; e <= 17; ++e)
        history.Record(Item(A, e));
    Items expected;
    for (int e = 17; e >= 3; --e)
        expected.push_back(Item(A, e));
    EXPECT_EQ(history.BackList(), expected);
}

TEST(PanelHistory, ThreeStepsBackAndOneForwardRestoreTheOrder)
{
    // Back list [4, 3, 2, 1] while 5 is shown.
    TPanelHistory history;
    for (int e = 1; e <= 4; ++e)
        history.Record(Item(A, e));

    // Back through the menu's item 2: the skipped items and the item left go forward, nearest first.
    EXPECT_EQ(history.Back(2, Item(A, 5)), Item(A, 2));
    EXPECT_EQ(history.BackList(), (Items{Item(A, 1)}));
    EXPECT_EQ(history.ForwardList(), (Items{Item(A, 3), Item(A, 4), Item(A, 5)}));

    // Forward through item 2 returns to 5 with the back list as it was.
    EXPECT_EQ(history.Forward(2, Item(A, 2)), Item(A, 5));
    EXPECT_EQ(history.BackList(), (Items{Item(A, 4), Item(A, 3), Item(A, 2), Item(A, 1)}));
    EXPECT_TRUE(history.ForwardList().empty());

    // A new display after stepping back empties the forward list.
    history.Back(0, Item(A, 5));
    history.Record(Item(A, 4));
    EXPECT_TRUE(history.ForwardList().empty());
}

TEST(PanelHistory, NothingOnShowRecordsNothingButEmptiesTheForwardList)
{
    TPanelHistory history;
    history.Record(Item(A, 1));
    history.Back(0, Item(A, 2));
    ASSERT_TRUE(history.CanGoForward());
    history.Record(std::nullopt);
    EXPECT_TRUE(history.BackList().empty());
    EXPECT_TRUE(history.ForwardList().empty());
}

TEST(PanelHistory, StepWithoutAnEntryOnShowMovesOnlyTheListItems)
{
    TPanelHistory history;
    history.Record(Item(A, 1));
    history.Record(Item(A, 2));
    EXPECT_EQ(history.Back(0, std::nullopt), Item(A, 2));
    EXPECT_EQ(history.BackList(), (Items{Item(A, 1)}));
    EXPECT_TRUE(history.ForwardList().empty());
}

TEST(PanelHistory, StepsOutsideTheListsChangeNothing)
{
    TPanelHistory history;
    history.Record(Item(A, 1));
    for (int n : {-1, 1, 5}) {
        EXPECT_FALSE(history.Back(n, Item(A, 2)).has_value()) << n;
        EXPECT_FALSE(history.Forward(n, Item(A, 2)).has_value()) << n;
    }
    EXPECT_EQ(history.BackList(), (Items{Item(A, 1)}));
    EXPECT_TRUE(history.ForwardList().empty());
}

TEST(PanelHistory, DropItemsRemovesTheItemsOfAModuleThatIsGone)
{
    TPanelHistory history;
    for (const TPanelHistoryItem& item : {Item(A, 1), Item(B, 2), Item(A, 3), Item(B, 4)})
        history.Record(item);
    history.Back(1, Item(A, 5)); // shows A3: back [B2, A1], forward [B4, A5]
    ASSERT_EQ(history.ForwardList(), (Items{Item(B, 4), Item(A, 5)}));
    history.DropItems([](const void* module) { return module == A; });
    EXPECT_EQ(history.BackList(), (Items{Item(A, 1)}));
    EXPECT_EQ(history.ForwardList(), (Items{Item(A, 5)}));
}

} // namespace
