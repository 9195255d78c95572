// Verse numbering and readable references of a Bible module, on the small fixture Bible:
//   Gen 1:1-5 = 1-5, Gen 2:1-2 = 6-7; Exo 1:1 = 8, 2:1-2 = 9-10 (no text), 3:1 = 11, 3:2 = 12 (no text);
//   Jude 1:1-3 = 13-15; Rev 1:1-2 = 16-17, 2:1 = 18.
#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace BibleFixture;

namespace {

// Checks how a Bible module turns a book, chapter and verse into a running verse number and back,
// and how it writes numbers and ranges as readable references. The fixture writes the small Bible
// to a temporary directory once and opens it, and the tests read that one module through M(), so a
// case can rely on the same numbers throughout. Two tests need different data: they change a copy
// of the source and write it to a directory of their own, leaving the shared module as it was.
// Most checks are tables of inputs and exact results.
class BibleNumbering : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The directory comes first because the module opens a file written into it.
        FDir = new QTemporaryDir;
        FModule = new TQVBibleModule(WriteBible(FDir->path(), SmallBibleSource()));
    }
    static void TearDownTestSuite()
    {
        // The reverse of the set-up order: the directory's destructor deletes the files in it, so
        // the module that was opened on one of them goes first.
        delete FModule;
        delete FDir;
    }
    // Valid only between set-up and tear-down of the suite; the const reference keeps one test
    // from changing what the next one reads.
    static const TQVBibleModule& M() { return *FModule; }

    static inline QTemporaryDir* FDir = nullptr;
    static inline TQVBibleModule* FModule = nullptr;
};

TEST_F(BibleNumbering, GetVerseNumFindsTheNearestVerseAtOrBefore)
{
    struct Case
    {
        int Book, Chapter, Verse, Expected;
        const char* Why;
    };
    // The answer is the last verse at or before the place asked for: 1:9 gives 5 because Genesis 1
    // ends there, and Genesis 3:1 gives 7, the end of the book. Chapter 0 lies before the book's
    // first verse whatever the verse, so 4 0:7 gives 15, the end of Jude. The two ends differ: a
    // book below 1 gives verse 1, but chapter 0 of book 1 gives 0, which is no verse.
    const Case cases[] = {
        {1, 1, 1, 1, "first verse"},
        {1, 1, 4, 4, "plain"},
        {1, 2, 2, 7, "plain"},
        {3, 1, 2, 14, "one-chapter book"},
        {4, 2, 1, 18, "last verse"},
        {2, 2, 1, 9, "verses without text have numbers too"},
        {1, 1, 255, 5, "verse 255: the chapter's last verse"},
        {1, 2, 255, 7, "verse 255 of a book's last chapter"},
        {2, 2, 255, 10, "verse 255 of a chapter without text"},
        {4, 2, 255, 18, "verse 255 of the last chapter of all"},
        {1, 1, 9, 5, "beyond the chapter's end"},
        {1, 3, 1, 7, "a chapter beyond the book's last: the book's last verse"},
        {1, 9, 9, 7, "far beyond the book's last chapter"},
        {3, 2, 1, 15, "beyond a one-chapter book"},
        {0, 5, 5, 1, "before the first book"},
        {-3, 1, 1, 1, "before the first book"},
        {5, 1, 1, 18, "after the last book"},
        {99, 9, 9, 18, "after the last book"},
        {1, 0, 1, 0, "chapter 0 of the first book: no verse"},
        {2, 0, 1, 7, "chapter 0: the verse before the book"},
        {4, 0, 7, 15, "chapter 0: the verse before the book"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M().GetVerseNum(c.Book, c.Chapter, c.Verse), c.Expected)
            << c.Book << " " << c.Chapter << ":" << c.Verse << " " << c.Why;
}

TEST_F(BibleNumbering, ReferencesTablesAndCounts)
{
    // Starting at -1, a value no reference has, shows that the call sets all three.
    int b = -1, c = -1, v = -1;
    M().GetReference(15, b, c, v);
    EXPECT_EQ(std::tuple(b, c, v), std::tuple(3, 1, 3));
    // Numbers on either side of 1 to kVerseCount give 0, 0, 0 instead of leaving the reference of
    // verse 15 in place.
    for (int outside : {0, -1, kVerseCount + 1}) {
        M().GetReference(outside, b, c, v);
        EXPECT_EQ(std::tuple(b, c, v), std::tuple(0, 0, 0)) << outside;
    }
    EXPECT_EQ(M().GetBookOfVerse(12), 2);

    struct BookCase
    {
        int Book, FirstVerse, MaxChapter;
    };
    // Books outside 1 to 4 still get an answer: the nearest end of the Bible as first verse, and 0
    // chapters, so a loop from chapter 1 to the maximum does nothing.
    const BookCase books[] = {{0, 1, 0}, {1, 1, 2}, {2, 8, 3}, {3, 13, 1}, {4, 16, 2}, {5, kVerseCount, 0}};
    for (const BookCase& bc : books) {
        EXPECT_EQ(M().GetFirstVerseOfBook(bc.Book), bc.FirstVerse) << bc.Book;
        EXPECT_EQ(M().GetMaxChapter(bc.Book), bc.MaxChapter) << bc.Book;
    }

    // Records without text count; the second call answers from the cache.
    const int counts[] = {7, 5, 3, 3};
    for (int pass = 0; pass < 2; ++pass)
        for (int book = 1; book <= 4; ++book)
            EXPECT_EQ(M().GetBookVerseCount(book), counts[book - 1]) << book;
    // Unlike the two calls above, the verse count refuses a book out of range with an exception.
    for (int bad : {0, 5})
        EXPECT_EQ(MessageOf([&] { (void)M().GetBookVerseCount(bad); }),
                  QStringLiteral("Book value out of range"));
}

TEST_F(BibleNumbering, ChaptersAndBooksWithText)
{
    EXPECT_TRUE(M().HasVerseInChapter(1, 1));
    EXPECT_TRUE(M().HasVerseInChapter(2, 1));
    EXPECT_FALSE(M().HasVerseInChapter(2, 2)) << "both verses lack text";
    EXPECT_TRUE(M().HasVerseInChapter(2, 3)) << "3:1 has text, 3:2 not";
    EXPECT_TRUE(M().HasVerseInChapter(3, 1));
    for (int book = 1; book <= 4; ++book)
        EXPECT_TRUE(M().HasVerseInBook(book)) << book;
    EXPECT_FALSE(M().HasVerseInBook(0));
    EXPECT_FALSE(M().HasVerseInBook(5));

    // Each book of the shared Bible has some text, so a book without any needs a module of its
    // own. Jude keeps its three verse records and loses only their text, which shows that the
    // answer depends on text and not on records.
    QTemporaryDir dir;
    TBibleModuleSource source = SmallBibleSource();
    for (TBibleVerseSource& v : source.Verses)
        if (v.Book == 3)
            v.HasText = false;
    const TQVBibleModule withoutJude(WriteBible(dir.path(), source));
    EXPECT_FALSE(withoutJude.HasVerseInBook(3));
    EXPECT_FALSE(withoutJude.HasVerseInChapter(3, 1));
    EXPECT_TRUE(withoutJude.HasVerseInBook(4));
}

TEST_F(BibleNumbering, ReadableVerseRef)
{
    EXPECT_EQ(M().ReadableVerseRef(1, false), QStringLiteral("Gen 1:1"));
    EXPECT_EQ(M().ReadableVerseRef(1, true), QStringLiteral("Genesis 1:1"));
    EXPECT_EQ(M().ReadableVerseRef(15, true), QStringLiteral("Jude 1:3"));
    EXPECT_EQ(M().ReadableVerseRef(18, false), QStringLiteral("Rev 2:1"));
    // A number out of range yields this message as the returned text, not an exception.
    EXPECT_EQ(M().ReadableVerseRef(0, false), QStringLiteral("Verse index out of range."));
    EXPECT_EQ(M().ReadableVerseRef(kVerseCount + 1, true), QStringLiteral("Verse index out of range."));
}

TEST_F(BibleNumbering, ReadableVerseRefsOfRangeLists)
{
    // What links and bookmarks store: every rule, exact strings.
    struct Case
    {
        TVerseRangeList Ranges;
        bool LongTitle, CompactBooks;
        const char* Expected;
    };
    // A range in the chapter of the one before adds only a comma and its verses; another chapter
    // starts again after "; " with the book name. {5, 6} crosses a chapter inside Genesis, so its
    // end is written 2:1 without the name. A range that starts outside the Bible is skipped and
    // leaves no separator, while one with a bad end, such as {3, 2} or {3, 99}, shrinks to its
    // first verse.
    const Case cases[] = {
        {{{1, 3}, {5, 5}}, false, false, "Gen 1:1-3,5"},
        {{{1, 3}, {5, 5}, {6, 6}}, false, false, "Gen 1:1-3,5; Gen 2:1"},
        {{{2, 2}, {4, 4}}, true, false, "Genesis 1:2,4"},
        {{{8, 8}, {11, 11}}, false, false, "Exo 1; Exo 3:1"}, // Exo 1 has one verse
        {{{5, 6}}, false, false, "Gen 1:5-2:1"},
        {{{7, 8}}, false, false, "Gen 2:2-Exo 1:1"},
        {{{15, 16}}, true, false, "Jude 1:3-Revelation 1:1"},
        // Whole chapters.
        {{{1, 5}}, false, false, "Gen 1"},
        {{{1, 5}}, true, false, "Genesis 1"},
        {{{6, 7}}, false, false, "Gen 2"},
        {{{1, 7}}, false, false, "Gen 1-2"},
        {{{16, 18}}, true, false, "Revelation 1-2"},
        {{{1, 12}}, false, false, "Gen 1-Exo 3"},
        {{{6, 12}}, true, false, "Genesis 2-Exodus 3"},
        // A whole chapter never continues into the next range.
        {{{1, 5}, {3, 3}}, false, false, "Gen 1; Gen 1:3"},
        {{{1, 5}, {6, 6}, {7, 7}}, false, false, "Gen 1; Gen 2:1,2"},
        // A book of one chapter has no chapter form.
        {{{13, 15}}, false, false, "Jude 1:1-3"},
        {{{13, 18}}, false, false, "Jude 1:1-Rev 2:1"},
        // Whole books, only with CompactBooks.
        {{{13, 15}}, false, true, "Jude"},
        {{{1, 12}}, false, true, "Gen-Exo"},
        {{{1, 12}}, true, true, "Genesis - Exodus"},
        {{{13, 18}}, false, true, "Jude-Rev"},
        {{{13, 15}, {14, 14}}, false, true, "Jude; Jude 1:2"},
        {{{1, 7}, {11, 11}}, false, true, "Gen; Exo 3:1"},
        {{{1, 5}}, false, true, "Gen 1"},
        // Out-of-range ends.
        {{{3, 2}}, false, false, "Gen 1:3"},
        {{{3, 99}}, false, false, "Gen 1:3"},
        {{{0, 3}, {19, 20}}, false, false, ""},
        {{{0, 3}, {4, 4}, {-5, 2}}, false, false, "Gen 1:4"},
        {{}, false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M().ReadableVerseRefs(c.Ranges, c.LongTitle, c.CompactBooks), QString::fromUtf8(c.Expected))
            << c.Expected;

    EXPECT_EQ(M().ReadableVerseRefs(1, 3, false), QStringLiteral("Gen 1:1-3"));
    // Verses 13 to 15 are all of Jude, so compacting would give just "Jude".
    EXPECT_EQ(M().ReadableVerseRefs(13, 15, true), QStringLiteral("Jude 1:1-3")) << "never compacts";
}

TEST_F(BibleNumbering, BookNamesAreTextNotFormatArguments)
{
    QTemporaryDir dir;
    TBibleModuleSource source = SmallBibleSource();
    // "%2" is a place marker to QString::arg: a name put in by one call would have it replaced by
    // the next.
    source.ShortBookNames[0] = QStringLiteral("G%2n");
    const TQVBibleModule m(WriteBible(dir.path(), source));
    EXPECT_EQ(m.ReadableVerseRef(2, false), QStringLiteral("G%2n 1:2"));
    // One range in verse form and one in whole-chapter form, so the name is checked in both.
    EXPECT_EQ(m.ReadableVerseRefs({{1, 3}, {6, 7}}, false, false), QStringLiteral("G%2n 1:1-3; G%2n 2"));
}

} // namespace
