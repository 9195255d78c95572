/*
 * Checks how a verse list is split into pages of 100 entries and how a verse is found in it.
 * VerseListPageWindow turns a start index and a length into an inclusive first and last index, and
 * that window goes on to the functions that build the navigation block and the page selector. Both
 * must get the same paging flag as the window. VerseListSyncIndex works apart from the pages and
 * gives the index of the entry that holds a verse.
 */
#include "render/html/VerseListPaging.h"

#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "render/html/VersePage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// Paging is read back by the panel (selector items) and by link clicks ("pn:" numbers), so texts are
// compared exactly. The fixture Bible numbers Gen 1:1-5 as verses 1-5, Gen 2:1-2 as 6-7, Exo 1:1 as 8,
// Jude 1-3 as 13-15 and Rev 1:1 as 16 (see BibleFixture.h).

namespace {

// Separators take up a place in the list like verses do, so they count towards the 100 entries of
// a page.
constexpr std::uint16_t kSep = kVerseListSeparator;

struct WindowCase
{
    const char* Name;
    bool Show;
    int First;
    int Length;
    int ExpectedFirst;
    int ExpectedLast;
};

class PageWindowTest : public ::testing::TestWithParam<WindowCase>
{
};

// Last is inclusive and is the smaller of First + 99 and Length - 1: a start of 200 in 250 entries
// ends at 249. An empty list gives 0 and -1, so a loop from First to Last runs zero times.
TEST_P(PageWindowTest, CoversAtMostOnePageOfTheList)
{
    const WindowCase& c = GetParam();
    const TVerseListPageWindow w = VerseListPageWindow(c.Show, c.First, c.Length);
    EXPECT_EQ(w.First, c.ExpectedFirst);
    EXPECT_EQ(w.Last, c.ExpectedLast);
}

INSTANTIATE_TEST_SUITE_P(VerseListPaging, PageWindowTest,
                         ::testing::Values(WindowCase{"FullFirstPage", true, 0, 250, 0, 99},
                                           WindowCase{"ExactlyOnePage", true, 0, 100, 0, 99},
                                           WindowCase{"OneEntryLastPage", true, 100, 101, 100, 100},
                                           WindowCase{"ShortLastPage", true, 200, 250, 200, 249},
                                           // Without paging the whole list is one page whatever First said.
                                           WindowCase{"NoPagingWholeList", false, 200, 250, 0, 249},
                                           WindowCase{"EmptyListPaged", true, 0, 0, 0, -1},
                                           WindowCase{"EmptyListUnpaged", false, 0, 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(VerseListPaging, PageStartRoundsDownToTheHundred)
{
    // Takes the index of an entry, not of a page: 99 still belongs to the page that starts at 0,
    // while 300 starts a page itself.
    const std::pair<int, int> cases[] = {{0, 0}, {99, 0}, {100, 100}, {199, 100}, {250, 200}, {300, 300}};
    for (const auto& [index, start] : cases)
        EXPECT_EQ(VerseListPageStart(index), start) << index;
}

// First is a zero-based index, but the text counts from 1, so First 100 reads "Showing 101".
struct NavigationCase
{
    const char* Name;
    bool Show;
    int First;
    int Length;
    bool ResultMap;
    const char* Text; ///< the span's content; nullptr: no block at all
};

class PageNavigationTest : public ::testing::TestWithParam<NavigationCase>
{
};

TEST_P(PageNavigationTest, WritesTheLinksThePageNeeds)
{
    const NavigationCase& c = GetParam();
    const QString block = VerseListPageNavigation(c.Show, VerseListPageWindow(c.Show, c.First, c.Length),
                                                  c.Length, c.ResultMap);
    // Null and an empty text are different: null means that not even the surrounding div is
    // written.
    if (!c.Text) {
        EXPECT_EQ(block, QString());
        return;
    }
    EXPECT_EQ(block,
              QStringLiteral("<div align=\"center\" class=\"Iqvnoselect\" style=\"margin:0px;padding:10px\">"
                             "<span class=\"qvsmallerfont\">") +
                  QString::fromLatin1(c.Text) + QStringLiteral("</span></div>\r\n\r\n"));
}

// The "pn:" number is the zero-based index where the target page starts. Next names the entries
// that remain, at most 100: for 101 entries the first page offers "Next 1" at pn:100. The result
// map link is enough to bring up the block on a single page, but not when paging is off. Previous
// follows a plain space, the other links a bar.
INSTANTIATE_TEST_SUITE_P(
    VerseListPaging, PageNavigationTest,
    ::testing::Values(
        NavigationCase{"OnePageNoMap", true, 0, 100, false, nullptr},
        NavigationCase{"NoPaging", false, 0, 250, true, nullptr},
        // An empty list has nothing to show or step to, not "Showing 1 to 0 of 0.".
        NavigationCase{"EmptyListWithMap", true, 0, 0, true, nullptr},
        NavigationCase{
            "OnePageWithMap", true, 0, 100, true,
            "Showing 1 to 100 of 100.&nbsp;|&nbsp;<a href=\"VerseListResultMap\">Result&nbsp;Map</a>"},
        NavigationCase{"FirstOf101", true, 0, 101, false,
                       "Showing 1 to 100 of 101.&nbsp;|&nbsp;<a href=\"pn:100\">Next&nbsp;1&nbsp;&gt;</a>"},
        NavigationCase{"SecondOf101", true, 100, 101, false,
                       "Showing 101 to 101 of 101. <a href=\"pn:0\">&lt;&nbsp;Previous&nbsp;100</a>"},
        NavigationCase{"LastOf250", true, 200, 250, false,
                       "Showing 201 to 250 of 250. <a href=\"pn:100\">&lt;&nbsp;Previous&nbsp;100</a>"},
        NavigationCase{
            "MiddleWithMap", true, 100, 450, true,
            "Showing 101 to 200 of 450. <a href=\"pn:0\">&lt;&nbsp;Previous&nbsp;100</a>&nbsp;|&nbsp;"
            "<a href=\"VerseListResultMap\">Result&nbsp;Map</a>&nbsp;|&nbsp;<a "
            "href=\"pn:200\">Next&nbsp;100&nbsp;&gt;</a>"}),
    [](const auto& info) { return std::string(info.param.Name); });

class PageSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Bible = std::make_unique<TQVBibleModule>(
            BibleFixture::WriteBible(Dir.path(), BibleFixture::SmallBibleSource()));
    }

    // Builds the window from the same flag and length as the call needs, so a test can't pass a
    // window that belongs to another list.
    QStringList Items(const TVerseList& list, bool show, int first = 0)
    {
        return VerseListPageSelectorItems(list, show, VerseListPageWindow(show, first, int(list.size())),
                                          *Bible);
    }

    // Declared before Bible, so the module is destroyed before the folder that holds its file is
    // removed.
    QTemporaryDir Dir;
    std::unique_ptr<TQVBibleModule> Bible;
};

TEST_F(PageSelectorTest, OneItemPerPageWithShortBookNames)
{
    // 201 entries: Gen 1:1 x 99, Jude 1, then Exo 1:1 x 100 and Rev 1:1 alone on the third page.
    TVerseList list(99, 1);
    list.push_back(13);
    list.insert(list.end(), 100, 8);
    list.push_back(16);
    // The window is on the second page, yet items come for all three. The second page names Exo
    // 1:1 twice because its first and last entries are different ones with the same verse; the
    // third has a single entry and so a single name.
    EXPECT_EQ(Items(list, true, 100), (QStringList{"Gen 1:1 - Jude 1:1", "Exo 1:1 - Exo 1:1", "Rev 1:1"}));
}

TEST_F(PageSelectorTest, SeparatorsAtPageEdgesNameTheNearestVerseInside)
{
    // Page 1 starts and ends with separators; page 2 holds separators only; page 3 one verse after one.
    TVerseList list{kSep, kSep, 2};
    list.insert(list.end(), 96, 3);
    list.push_back(kSep);
    list.insert(list.end(), 100, kSep);
    list.push_back(kSep);
    list.push_back(7);
    // Guards the layout: 3 + 96 + 1 entries fill page 1, the next 100 separators fill page 2, and
    // the last separator and verse 7 are left for page 3. A miscount would move the separators
    // away from the page edges.
    ASSERT_EQ(list.size(), 202u);
    EXPECT_EQ(Items(list, true), (QStringList{"Gen 1:2 - Gen 1:3", "", "Gen 2:2"}));
}

TEST_F(PageSelectorTest, WithoutPagingOneItemForTheWholeList)
{
    EXPECT_EQ(Items(TVerseList{kSep, 6, 13, 15, kSep}, false), QStringList{"Gen 2:1 - Jude 1:3"});
    EXPECT_EQ(Items(TVerseList{14}, false), QStringList{"Jude 1:2"});
    // An empty list differs by mode: without paging there is one item with an empty text, with
    // paging no item at all.
    EXPECT_EQ(Items(TVerseList{}, false), QStringList{""});
    EXPECT_EQ(Items(TVerseList{}, true), QStringList{});
}

// Prox holds the last verse of the range that starts at the List entry of the same index, and 0
// there means that the entry is a single verse.
struct SyncCase
{
    const char* Name;
    TVerseList List;
    TVerseList Prox;
    int Verse;
    int Expected;
};

class VerseListSyncTest : public ::testing::TestWithParam<SyncCase>
{
};

TEST_P(VerseListSyncTest, ChoosesTheFirstEntryHoldingTheVerse)
{
    const SyncCase& c = GetParam();
    EXPECT_EQ(VerseListSyncIndex(c.List, c.Prox, c.Verse), c.Expected);
}

// Entries are tried from the front, each as an exact match or as a range with both ends included.
// For verse 102, the entry 100 with end 103 matches at index 1. When Prox is shorter than the list
// it is ignored altogether, so the same verse gives -1. A separator asked for as a verse also
// gives -1, although the list contains that value.
INSTANTIATE_TEST_SUITE_P(
    VerseListPaging, VerseListSyncTest,
    ::testing::Values(SyncCase{"FirstOfTwoEqual", {1, 2, 3, 4, 26137, 5, 6, 7, 8, 26137}, {}, 26137, 4},
                      SyncCase{"InsideProximityRange", {50, 100, 200}, {0, 103, 0}, 102, 1},
                      SyncCase{"RangeEndItself", {50, 100, 200}, {0, 103, 0}, 103, 1},
                      // An earlier range holding the verse wins over a later equal entry.
                      SyncCase{"RangeBeforeEqualEntry", {100, 102}, {104, 0}, 102, 0},
                      // Ranges count only when there is one per entry.
                      SyncCase{"RangesOfAnotherLength", {50, 100, 200}, {0, 103}, 102, -1},
                      SyncCase{"ZeroEndIsNoRange", {100, 200}, {0, 0}, 150, -1},
                      SyncCase{"Missing", {1, 2, 3}, {}, 9, -1},
                      SyncCase{"SeparatorIsNoVerse", {1, kSep, 3}, {}, kSep, -1},
                      SyncCase{"EmptyList", {}, {}, 1, -1}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
