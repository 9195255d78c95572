// The standard numbering and OSIS references in it.

#include "StandardNumbering.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardNumbering, BooksChaptersAndVerses)
{
    const TStandardNumbering& n = StandardNumbering();
    EXPECT_EQ(n.Verse(0, 1, 1), 1);
    EXPECT_EQ(n.Verse(42, 3, 16), 26137); // John 3:16
    EXPECT_EQ(n.Verse(65, 22, 21), kStandardVerseCount);
    EXPECT_EQ(n.BookOf(u"1John"), 61);
    EXPECT_EQ(n.ChapterMax(18), 150);
    EXPECT_EQ(n.VerseMax(18, 119), 176);
    // Outside the numbering.
    EXPECT_EQ(n.BookOf(u"Tob"), -1);
    EXPECT_EQ(n.Verse(0, 1, 32), 0);
    EXPECT_EQ(n.Verse(0, 51, 1), 0);
    EXPECT_EQ(n.Verse(66, 1, 1), 0);
    EXPECT_EQ(n.Verse(-1, 1, 1), 0);
    EXPECT_EQ(n.VerseMax(0, 0), 0);
    EXPECT_EQ(n.ChapterMax(66), 0);
}

TEST(StandardNumbering, OsisReferences)
{
    struct Case
    {
        const char16_t* Ref;
        TVerseRangeList Ranges;
    } cases[] = {
        {u"Gen.1.1", {{1, 1}}},
        {u"Gen.1.31-Gen.2.2", {{31, 33}}},
        {u"Gen.2", {{32, 56}}}, // a whole chapter
        {u"Rev.22.21", {{31102, 31102}}},
        {u"John.3.16 Gen.1.2", {{26137, 26137}, {2, 2}}},
        // Unreadable: an unknown book, a verse or chapter outside the book, a reversed range.
        {u"Tob.1.1", {}},
        {u"Gen.1.32", {}},
        {u"Gen.51", {}},
        {u"Gen.1.3-Gen.1.2", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsisRefToVerseRanges(QStringView(c.Ref)), c.Ranges)
            << QString::fromUtf16(c.Ref).toStdString();
}

} // namespace
