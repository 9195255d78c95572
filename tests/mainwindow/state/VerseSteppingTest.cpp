/*
 * Checks moving through the Bible by running verse numbers, from 1 for Gen 1:1 to 31102 for Rev
 * 22:21. Text from the quick jump edit is read into ranges, a step or a limit is worked out on the
 * numbers, and the result is turned back into text for the edit. The fixture tests need its loaded
 * KJV for book names and chapter lengths. The plain tests work on bare numbers and titles and need
 * no module.
 */
#include "mainwindow/state/VerseStepping.h"

#include "DefaultKJVSuite.h"

#include <gtest/gtest.h>

using VerseSteppingKJV = TDefaultKJVSuite;

// The first range may hold at most as many verses as the chapter it starts in, counted from its
// own start, so it can run into the next chapter. A range that ends sooner keeps its end: from Rev
// 22:20 the limit would lie past verse 31102, but the range stops there itself.
TEST_F(VerseSteppingKJV, FirstRangeIsLimitedByItsChaptersVerseCount)
{
    struct Case
    {
        const char* name;
        TVerseRangeList ranges;
        TVerseRangeList limited;
        // Empty when the edit keeps its text, as for a single verse or no ranges; otherwise the
        // text of the limited first range.
        const char* quickJumpText;
    };
    const Case cases[] = {
        // Genesis 1 has 31 verses: 1:5 and the 30 verses after it end at 2:4.
        {"passage over a chapter end",
         {{V(1, 1, 5), V(1, 2, 10)}},
         {{V(1, 1, 5), V(1, 2, 4)}},
         "Gen 1:5-2:4"},
        {"passage inside its chapter", {{V(1, 1, 5), V(1, 1, 9)}}, {{V(1, 1, 5), V(1, 1, 9)}}, "Gen 1:5-9"},
        // Psalm 119 has 176 verses, the longest chapter: the limit is the chapter's, not a fixed one.
        {"long chapter", {{V(19, 119, 1), V(19, 150, 6)}}, {{V(19, 119, 1), V(19, 119, 176)}}, "Psa 119"},
        {"single verse: the edit is left alone",
         {{V(43, 3, 16), V(43, 3, 16)}},
         {{V(43, 3, 16), V(43, 3, 16)}},
         ""},
        {"later ranges untouched",
         {{V(43, 3, 16), V(43, 3, 16)}, {V(2, 1, 1), V(2, 5, 1)}},
         {{V(43, 3, 16), V(43, 3, 16)}, {V(2, 1, 1), V(2, 5, 1)}},
         ""},
        {"the last chapter of the Bible", {{V(66, 22, 20), 31102}}, {{V(66, 22, 20), 31102}}, "Rev 22:20-21"},
        {"no ranges", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TGoToVerseRange plan = PlanGoToVerseRange(c.ranges, *FKJV);
        EXPECT_EQ(plan.Ranges, c.limited);
        EXPECT_EQ(plan.QuickJumpText, QString::fromLatin1(c.quickJumpText));
    }
}

TEST_F(VerseSteppingKJV, PreviousAndNextStepFromTheEditsText)
{
    using enum TVerseStepDirection;
    struct Case
    {
        const char* text;
        TVerseStepDirection direction;
        int verse; ///< 0: a beep
        const char* quickJumpText;
    };
    // Stepping wraps at both ends of the Bible and crosses book borders. A chapter without a verse
    // counts from its first verse, so Next on "Ps 23" gives 23:2, but a book name alone is no
    // place to step from and beeps.
    const Case cases[] = {
        {"Rev 22:21", Next, 1, "Gen 1:1"},
        {"Gen 1:1", Previous, 31102, "Rev 22:21"},
        {"John 3:16", Next, V(43, 3, 17), "John 3:17"},
        {"John 3:16", Previous, V(43, 3, 15), "John 3:15"},
        {"John 1:1", Previous, V(43, 1, 1) - 1, "Lk 24:53"},
        {"  John 3:16  ", Next, V(43, 3, 17), "John 3:17"},
        // Next steps from the first verse of the last range, Previous from the first of the first.
        {"Gen 1:1-5; John 3:16-18", Next, V(43, 3, 17), "John 3:17"},
        {"Gen 1:3-5; John 3:16-18", Previous, V(1, 1, 2), "Gen 1:2"},
        {"Ps 23", Next, V(19, 23, 2), "Psa 23:2"},
        {"Ge", Next, 0, ""},
        {"   Jn   ", Previous, 0, ""},
        {"", Next, 0, ""},
        {"no such book", Next, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TVerseStep step = StepVerse(QString::fromLatin1(c.text), c.direction, FKJV.get(), *FKJV);
        EXPECT_EQ(step.Beep, c.verse == 0);
        // After a beep the verse and text are not compared, so a caller should look at Beep before
        // using them.
        if (c.verse != 0) {
            EXPECT_EQ(step.Verse, c.verse);
            EXPECT_EQ(step.QuickJumpText, QString::fromLatin1(c.quickJumpText));
        }
    }
}

TEST_F(VerseSteppingKJV, VerseGuideDescriptionNamesTheRanges)
{
    // A range over a chapter end repeats the chapter, a range of one verse is written as that
    // verse, and "; " separates the ranges.
    EXPECT_EQ(VerseGuideDescription({{V(1, 1, 5), V(1, 2, 4)}, {V(43, 3, 16), V(43, 3, 16)}}, *FKJV),
              QStringLiteral("Verse Guide: Gen 1:5-2:4; John 3:16"));
}

// Both ends of a range belong to it, so {5, 7} gives three verses. The result is neither sorted
// nor cleared of duplicates: {1, 3} and {2, 2} give 1, 2, 3, 2.
TEST(VerseStepping, DisplayVersesExpandsRangesInListOrder)
{
    struct Case
    {
        const char* name;
        TVerseRangeList ranges;
        TVerseList verses;
    };
    const Case cases[] = {
        {"ranges in list order", {{5, 7}, {1, 2}}, {5, 6, 7, 1, 2}},
        {"a verse named twice is listed twice", {{1, 3}, {2, 2}}, {1, 2, 3, 2}},
        {"Last below First gives nothing", {{9, 8}, {4, 4}}, {4}},
        {"the last verse of the Bible", {{31101, 31102}}, {31101, 31102}},
        {"no ranges", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandVerseRanges(c.ranges), c.verses);
    }
}

// Only an empty list gives -1; otherwise the index can be used directly. The "tsk" case expects 1,
// the last title, where a comparison without case would give 0.
TEST(VerseStepping, FavouriteCommentaryOrTheLastOne)
{
    struct Case
    {
        const char* name;
        QStringList titles;
        int index;
    };
    const Case cases[] = {
        {"no commentary", {}, -1},
        {"only one, not the favourite", {"MHCC"}, 0},
        {"the favourite first", {"TSK", "MHCC"}, 0},
        {"the favourite in the middle", {"Barnes", "TSK", "MHCC"}, 1},
        {"the first of two", {"Barnes", "TSK", "TSK"}, 1},
        {"not installed: the last", {"Barnes", "MHCC"}, 1},
        {"exact comparison: another case is no match", {"tsk", "MHCC"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FavoriteCommentaryIndex(c.titles, QStringLiteral("TSK")), c.index);
    }
}
