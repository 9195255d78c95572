// The reference pattern search without its window: each pattern over the default library's KJV
// (skipped without it) and over a three-book Bible, the scope clamped to a Bible's verses, the custom
// scope's recognizer, the random pick and the ordinal endings of the descriptions.
#include "tools/search/ReferencePatterns.h"

#include "DefaultKJVTest.h"
#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using CanonBible::Range;
using P = TReferencePattern;

/// Verses as "Gen 1:2, Exo 3:4": readable in failures.
std::string Refs(const TQVBibleModule& Bible, const TVerseList& Verses)
{
    QStringList refs;
    for (std::uint16_t v : Verses)
        refs << Bible.ReadableVerseRef(v, false);
    return refs.join(QStringLiteral(", ")).toStdString();
}

/// A row of a pattern table: the scope in book/chapter/verse (book 0: a fixed scope), the request,
/// and what it finds: how many verses, the first and the last.
struct Case
{
    // Shown by SCOPED_TRACE, so a failure names its row.
    const char* Name;
    P Pattern;
    int N;
    // Matters for ChapterVerseOfBook, where N is the chapter and this the verse, as in 150:6. The
    // other rows leave it at 1.
    int Verse;
    TVerseRange Fixed;
    // First book, chapter and verse, then the last ones. A last chapter or verse of 255 reaches to
    // the end of the book or chapter, so {19, 1, 1, 19, 255, 255} is all of Psalms.
    int Scope[6];
    int Count;
    // First and Last are not looked at when Count is 0, so such rows leave them empty.
    const char* First;
    const char* Last;
};

// Takes a pair of pointers so that tables of different lengths can share it.
void RunCases(const TQVBibleModule& Bible, const Case* Begin, const Case* End)
{
    for (const Case* c = Begin; c != End; ++c) {
        SCOPED_TRACE(c->Name);
        // Book 0 does not occur in a real reference, so a zero there selects the fixed scope of
        // the row.
        const TVerseRange scope =
            c->Scope[0] ? Range(Bible, c->Scope[0], c->Scope[1], c->Scope[2], c->Scope[3], c->Scope[4], c->Scope[5])
                        : c->Fixed;
        TReferencePatternRequest request;
        request.Pattern = c->Pattern;
        request.N = c->N;
        request.Verse = c->Verse;
        // The scope is clamped before the search, since the fixed scopes hold verse numbers that a
        // smaller Bible does not reach.
        const TVerseList found = FindReferencePattern(Bible, ClampScope(Bible, scope), request);
        // Stops the table at the first wrong count, which also keeps front() and back() below from
        // being called on an unexpectedly empty list. The list in the message is cut to 400
        // characters, as a wrong pattern can return thousands of verses.
        ASSERT_EQ(int(found.size()), c->Count) << Refs(Bible, found).substr(0, 400);
        // The order is checked before the duplicates because adjacent_find compares neighbours
        // only: it finds every repeated verse just when the list is sorted.
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a verse twice";
        if (c->Count == 0)
            continue;
        EXPECT_EQ(Bible.ReadableVerseRef(found.front(), false).toStdString(), c->First);
        EXPECT_EQ(Bible.ReadableVerseRef(found.back(), false).toStdString(), c->Last);
    }
}

using ReferencePatternsKJV = DefaultKJVTest;

TEST_F(ReferencePatternsKJV, EachPatternOverTheKJV)
{
    // Numbers to check rows by: Genesis 1 has 31 verses, so every 2nd verse gives 15 hits, ending
    // at 1:30. Counted through the book, the 40th verse is 40 - 31 = 9, Gen 2:9, and the 50th is
    // Gen 2:19; the 60th would be past the 25 verses of chapter 2. Counted by chapter instead, the
    // same scope gives 2:10 and 2:20.
    const Case cases[] = {
        {"Nth verse of Ro 1:1-10", P::NthVerse, 5, 1, {}, {45, 1, 1, 45, 1, 10}, 1, "Rom 1:5", "Rom 1:5"},
        {"Nth verse past the scope", P::NthVerse, 11, 1, {}, {45, 1, 1, 45, 1, 10}, 0, "", ""},
        {"every 2nd verse of Gen 1", P::EveryNthVerse, 2, 1, {}, {1, 1, 1, 1, 1, 255}, 15, "Gen 1:2", "Gen 1:30"},
        {"2nd verse of each book", P::NthVerseOfBook, 2, 1, kScopeEntireBible, {}, 66, "Gen 1:2", "Rev 1:2"},
        {"2nd verse of each New Testament book", P::NthVerseOfBook, 2, 1, kScopeNewTestament, {}, 27, "Mt 1:2",
         "Rev 1:2"},
        // The scope starts inside Genesis: the book's 40th and 50th verses lie in it.
        {"every 10th verse of each book in Gen 2", P::EveryNthVerseOfBook, 10, 1, {}, {1, 2, 1, 1, 2, 255}, 2,
         "Gen 2:9", "Gen 2:19"},
        {"2nd verse of each chapter of Psalms", P::NthVerseOfChapter, 2, 1, {}, {19, 1, 1, 19, 255, 255}, 150,
         "Psa 1:2", "Psa 150:2"},
        {"every 10th verse of each chapter of Gen 2 (25 verses)", P::EveryNthVerseOfChapter, 10, 1, {},
         {1, 2, 1, 1, 2, 255}, 2, "Gen 2:10", "Gen 2:20"},
        {"150:6 of each book", P::ChapterVerseOfBook, 150, 6, kScopeEntireBible, {}, 1, "Psa 150:6", "Psa 150:6"},
        {"1:1 of each Old Testament book", P::ChapterVerseOfBook, 1, 1, kScopeOldTestament, {}, 39, "Gen 1:1",
         "Mal 1:1"},
        {"last verse of each chapter", P::LastVerseOfChapter, 0, 1, kScopeEntireBible, {}, 1189, "Gen 1:31",
         "Rev 22:21"},
        {"last verse of each book", P::LastVerseOfBook, 0, 1, kScopeEntireBible, {}, 66, "Gen 50:26", "Rev 22:21"},
    };
    RunCases(*FKJV, std::begin(cases), std::end(cases));
}

TEST(ReferencePatterns, EachPatternOverAThreeBookBibleStaysInItsBooks)
{
    // Declared before the module, so it is destroyed after it and the file is not removed while
    // the module is still in use.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Three.qv6bible"));
    WriteBibleModule(path, CanonBible::Source(3));
    const TQVBibleModule bible(path);
    ASSERT_EQ(bible.NumberOfBooks(), 3);
    const int verses = bible.NumberOfVerses();
    // Genesis, Exodus and Leviticus have 50, 40 and 27 chapters, and every chapter of this Bible
    // has 30 verses: 117 chapters, 3510 verses.
    ASSERT_EQ(verses, (50 + 40 + 27) * 30);

    // With 30 verses in each chapter the results can be worked out by hand. Verse 1000 is 33 full
    // chapters and 10 verses, Gen 34:10. Verse 3000 is 300 verses after the 2700 of the first two
    // books, Lev 10:30. Every 500th verse by book gives 3 hits in the 1500 verses of Genesis, 2 in
    // the 1200 of Exodus and 1 in the 810 of Leviticus.
    const Case cases[] = {
        {"every 1000th verse", P::EveryNthVerse, 1000, 1, kScopeEntireBible, {}, 3, "Gen 34:10", "Lev 10:30"},
        {"the Nth verse past the Bible's end", P::NthVerse, verses + 1, 1, kScopeEntireBible, {}, 0, "", ""},
        {"2nd verse of each book", P::NthVerseOfBook, 2, 1, kScopeEntireBible, {}, 3, "Gen 1:2", "Lev 1:2"},
        {"every 500th verse of each book", P::EveryNthVerseOfBook, 500, 1, kScopeEntireBible, {}, 3 + 2 + 1,
         "Gen 17:20", "Lev 17:20"},
        {"30th verse of each chapter", P::NthVerseOfChapter, 30, 1, kScopeEntireBible, {}, 117, "Gen 1:30",
         "Lev 27:30"},
        {"31st verse of each chapter", P::NthVerseOfChapter, 31, 1, kScopeEntireBible, {}, 0, "", ""},
        {"every 15th verse of each chapter of Exodus", P::EveryNthVerseOfChapter, 15, 1, {}, {2, 1, 1, 2, 255, 255},
         80, "Exo 1:15", "Exo 40:30"},
        {"41:1 of each book", P::ChapterVerseOfBook, 41, 1, kScopeEntireBible, {}, 1, "Gen 41:1", "Gen 41:1"},
        {"last verse of each chapter", P::LastVerseOfChapter, 0, 1, kScopeEntireBible, {}, 117, "Gen 1:30",
         "Lev 27:30"},
        // Not 66 verses with the last one repeated: the Bible's own three books.
        {"last verse of each book", P::LastVerseOfBook, 0, 1, kScopeEntireBible, {}, 3, "Gen 50:30", "Lev 27:30"},
        // The New Testament's fixed numbers lie past this Bible's verses.
        {"last verse of each book in the New Testament", P::LastVerseOfBook, 0, 1, kScopeNewTestament, {}, 0, "",
         ""},
    };
    RunCases(bible, std::begin(cases), std::end(cases));

    // The fixed scope is held to the Bible's verses.
    EXPECT_EQ(ClampScope(bible, kScopeEntireBible), (TVerseRange{1, verses}));
    // A scope wholly outside the Bible comes back with First greater than Last, which means empty.
    // The search has to find nothing in such a range, as the last row of the table expects.
    EXPECT_GT(ClampScope(bible, kScopeNewTestament).First, ClampScope(bible, kScopeNewTestament).Last);
}

TEST(ReferencePatterns, RandomVersesAreDistinctAndInTheScope)
{
    const TQVBibleModule& bible = CanonBible::Module();
    // Ten verses, small enough to ask for all of them and for one more.
    const TVerseRange scope = Range(bible, 1, 1, 1, 1, 1, 10);
    TReferencePatternRequest request;
    request.Pattern = P::RandomVerses;

    // Eleven distinct verses cannot come from ten, while asking for exactly ten is still allowed.
    request.N = 11;
    EXPECT_TRUE(RandomScopeTooSmall(scope, request.N));
    request.N = 10;
    EXPECT_FALSE(RandomScopeTooSmall(scope, request.N));
    // A source that always answers the same position still gives distinct verses: taken positions
    // move on to the next free one, wrapping round.
    request.Random = [](int) { return 7; };
    TVerseList all = FindReferencePattern(bible, scope, request);
    // Position 7, counted from 0, is the eighth verse. The later picks move on to the ninth and
    // tenth, then wrap round to the first, until all ten are taken.
    ASSERT_EQ(all.size(), 10u);
    // Verse 8 was picked first, so finding the scope's first verse at the front shows that the
    // result is sorted and not in the order of picking.
    EXPECT_EQ(all.front(), scope.First);
    EXPECT_EQ(all.back(), scope.Last);

    request.N = 3;
    request.Random = [](int bound) { return bound - 1; };
    const TVerseList three = FindReferencePattern(bible, scope, request);
    // The bound is 10 at each pick, so the source answers 9 three times: the first pick is Gen
    // 1:10, and the next two wrap round to 1:1 and 1:2.
    EXPECT_EQ(Refs(bible, three), "Gen 1:1, Gen 1:2, Gen 1:10");
    // A source answering out of range is held to the scope.
    request.Random = [](int) { return 1 << 30; };
    EXPECT_EQ(FindReferencePattern(bible, scope, request).size(), 3u);
}

TEST(ReferencePatterns, CustomScopeTakesTheFirstRangeOfWhatItRecognizes)
{
    const TQVBibleModule& bible = CanonBible::Module();
    struct ScopeCase
    {
        const char* Text;
        // Empty when nothing in the text is recognized as a reference.
        std::optional<TVerseRange> Scope;
    };
    // The first range is the first one typed, not the first in the Bible: "Ro 1:1-10; Gen 3" gives
    // the verses of Romans, although Genesis comes earlier.
    const ScopeCase cases[] = {
        {"Romans", Range(bible, 45, 1, 1, 45, 255, 255)},
        {"Ro 1:1-10", Range(bible, 45, 1, 1, 45, 1, 10)},
        {"Ro 1:1-10; Gen 3", Range(bible, 45, 1, 1, 45, 1, 10)},
        {"Gen-Deu", Range(bible, 1, 1, 1, 5, 255, 255)},
        // A chapter past the book's end is read as the nearest verse before it.
        {"Gen 999", Range(bible, 1, 50, 30, 1, 50, 30)},
        {"nothing here", std::nullopt},
        {"", std::nullopt},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<TVerseRange> scope = ParseCustomScope(bible, QString::fromUtf8(c.Text));
        // Both sides must agree on whether there is a scope before either one is dereferenced
        // below.
        ASSERT_EQ(scope.has_value(), c.Scope.has_value());
        if (scope) {
            // Compared as descriptions in book, chapter and verse, so a failure shows references
            // and not bare verse numbers.
            EXPECT_EQ(CanonBible::Describe(bible, {*scope}).toStdString(),
                      CanonBible::Describe(bible, {*c.Scope}).toStdString());
        }
    }
    // A long text is read without trouble.
    const QString longText = QStringLiteral("Ro 1:1-10; ") + QString(100 * 1024, u'x');
    // The reference stands in front of 102400 letters that mean nothing and must still be
    // recognized.
    EXPECT_TRUE(ParseCustomScope(bible, longText).has_value());
}

TEST(ReferencePatterns, DescriptionsAndCaptions)
{
    struct SuffixCase
    {
        int N;
        const char* Suffix;
    };
    // Naming the type on the first entry is enough for the whole list; the bare braces after it
    // are converted to the same type.
    for (const SuffixCase& c : {SuffixCase{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {10, "th"}, {11, "st"},
                                {12, "nd"}, {13, "rd"}, {21, "st"}, {0, "th"}, {-1, ""}})
        EXPECT_EQ(NumericalSuffix(c.N).toStdString(), c.Suffix) << c.N;

    const QString scope = QStringLiteral("Romans");
    struct DescCase
    {
        P Pattern;
        int N;
        const char* Text;
    };
    // The sentences are compared whole, including the full stop and the choice between "of" and
    // "in" before the scope, which differs from pattern to pattern.
    const DescCase cases[] = {
        {P::NthVerse, 3, "3rd verse of Romans."},
        {P::EveryNthVerse, 2, "Every 2nd verse of Romans."},
        {P::NthVerseOfBook, 1, "1st verse of each book in Romans."},
        {P::EveryNthVerseOfBook, 11, "Every 11st verse of each book in Romans."},
        {P::NthVerseOfChapter, 4, "4th verse of each chapter of Romans."},
        {P::EveryNthVerseOfChapter, 12, "Every 12nd verse of each chapter in Romans."},
        {P::ChapterVerseOfBook, 3, "3:16 of each book in Romans."},
        {P::LastVerseOfChapter, 0, "Last verse of each chapter in Romans."},
        {P::LastVerseOfBook, 0, "Last verse of each book in Romans."},
        {P::RandomVerses, 5, "5 random verse(s) from Romans."},
    };
    for (const DescCase& c : cases) {
        TReferencePatternRequest request;
        request.Pattern = c.Pattern;
        request.N = c.N;
        // Set for every row but visible in one: ChapterVerseOfBook joins N and Verse to "3:16",
        // and the other texts must not mention it.
        request.Verse = 16;
        EXPECT_EQ(ReferencePatternDescription(request, scope).toStdString(), c.Text);
    }

    // The three fixed scopes have captions of their own, and the text passed in is ignored for
    // them. Another range, such as {1, 10}, shows that text unchanged.
    EXPECT_EQ(ReferencePatternScopeCaption(kScopeEntireBible, scope), QStringLiteral("Entire Bible"));
    EXPECT_EQ(ReferencePatternScopeCaption(kScopeOldTestament, scope), QStringLiteral("Old Testament"));
    EXPECT_EQ(ReferencePatternScopeCaption(kScopeNewTestament, scope), QStringLiteral("New Testament"));
    EXPECT_EQ(ReferencePatternScopeCaption({1, 10}, scope), scope);
}

} // namespace
