// The Bible panel's back and forward history: what a navigation records, the 15-entry limit, and
// the steps through both lists.
#include "panels/models/BibleHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Verses = std::vector<int>;

struct TNavigation
{
    int LastSetVerse;
    int ShownVerse;
};

struct TNavigationCase
{
    const char* Name;
    std::vector<TNavigation> Steps;
    Verses Back;
};

class NavigationRecords : public ::testing::TestWithParam<TNavigationCase>
{
};

TEST_P(NavigationRecords, BackListAfterSteps)
{
    TBibleHistory history;
    for (const TNavigation& step : GetParam().Steps)
        history.Navigate(step.LastSetVerse, step.ShownVerse);
    EXPECT_EQ(history.BackList(), GetParam().Back);
    EXPECT_TRUE(history.ForwardList().empty());
}

// Showing verse 20 after 10 calls Navigate(10, 10): the panel passes the verse last set and the verse
// on show, both 10 then.
const TNavigationCase kNavigationCases[] = {
    {"FirstVerseRecordsNothing", {{0, 0}}, {}},
    {"SecondVerseRecordsTheFirst", {{0, 0}, {10, 10}}, {10}},
    {"ReturningRecordsTheVerseLeft", {{0, 0}, {10, 10}, {20, 20}}, {20, 10}},
    {"VerseAlreadyAtHeadIsNotRecordedTwice", {{0, 0}, {10, 10}, {20, 20}, {20, 20}}, {20, 10}},
    // A forced re-render (a tab change or reload) records nothing.
    {"ForcedRerenderRecordsNothing", {{0, 0}, {10, 10}, {-1, 20}}, {10}},
    // The scrolled-to verse (the view's active verse) is what is left, not the verse last set.
    {"ActiveVerseIsRecorded", {{0, 0}, {10, 14}}, {14}},
};
INSTANTIATE_TEST_SUITE_P(History, NavigationRecords, ::testing::ValuesIn(kNavigationCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(History, SixteenNavigationsKeepTheFifteenMostRecent)
{
    TBibleHistory history;
    history.Navigate(0, 0);
    for (int v = 1; v <= 16; ++v)
        history.Navigate(v, v);
    Verses expected;
    for (int v = 16; v >= 2; --v)
        expected.push_back(v);
    EXPECT_EQ(history.BackList(), expected);
}

TEST(History, StepsMoveEntriesBetweenTheLists)
{
    // Back list [b0, b1, b2] = [3, 2, 1] while c = 4 is shown.
    TBibleHistory history;
    for (int v : {0, 1, 2, 3})
        history.Navigate(v, v);
    ASSERT_EQ(history.BackList(), (Verses{3, 2, 1}));

    EXPECT_EQ(history.Back(1, 4), 2); // two steps back shows b1
    EXPECT_EQ(history.BackList(), (Verses{1}));
    EXPECT_EQ(history.ForwardList(), (Verses{3, 4}));

    EXPECT_EQ(history.Forward(1, 2), 4); // and two steps forward returns to c
    EXPECT_EQ(history.BackList(), (Verses{3, 2, 1}));
    EXPECT_TRUE(history.ForwardList().empty());

    EXPECT_EQ(history.Back(0, 4), 3);
    EXPECT_EQ(history.ForwardList(), (Verses{4}));
    // A new navigation empties the forward list.
    history.Navigate(3, 3);
    EXPECT_TRUE(history.ForwardList().empty());
    EXPECT_EQ(history.BackList(), (Verses{3, 2, 1}));
}

TEST(History, StepsBeyondTheListsChangeNothing)
{
    TBibleHistory history;
    EXPECT_EQ(history.Back(0, 5), 0);
    EXPECT_EQ(history.Forward(0, 5), 0);
    history.Navigate(0, 0);
    history.Navigate(7, 7);
    EXPECT_EQ(history.Back(1, 8), 0);
    EXPECT_EQ(history.Back(-1, 8), 0);
    EXPECT_EQ(history.BackList(), (Verses{7}));
    EXPECT_TRUE(history.ForwardList().empty());
}

} // namespace
