// Chapter lists, chapter stepping, selector items and the texts a Bible panel writes, on the small
// fixture Bible (Genesis 1:1-5 = 1-5, 2:1-2 = 6-7; Exodus 1:1 = 8, 2:1-2 = 9-10, 3:1-2 = 11-12;
// Jude 1:1-3 = 13-15; Revelation 1:1-2 = 16-17, 2:1 = 18) and Today's Proverb on the default KJV.
#include "panels/models/BibleNavigation.h"

#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One Bible serves the whole suite; the tests only read it.
class SmallBible : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FDir = std::make_unique<QTemporaryDir>();
        FBible = std::make_unique<TQVBibleModule>(
            BibleFixture::WriteBible(FDir->path(), BibleFixture::SmallBibleSource()));
    }
    static void TearDownTestSuite()
    {
        // The module is released before the directory that holds its file is deleted.
        FBible.reset();
        FDir.reset();
    }
    inline static std::unique_ptr<QTemporaryDir> FDir;
    inline static std::unique_ptr<TQVBibleModule> FBible;
};

// Both ends are included, so Range(18, 18) is a list of one verse. The loop counts in int and
// narrows each number to the 16 bits passed to the list.
TVerseList Range(int first, int last)
{
    TVerseList list;
    for (int v = first; v <= last; ++v)
        list.push_back(static_cast<std::uint16_t>(v));
    return list;
}

TEST_F(SmallBible, ChapterVerseListsCoverWholeChapters)
{
    struct Case
    {
        int Book, Chapter, First, Last;
    };
    for (const Case& c :
         {Case{1, 1, 1, 5}, Case{1, 2, 6, 7}, Case{2, 2, 9, 10}, Case{3, 1, 13, 15}, Case{4, 2, 18, 18}}) {
        EXPECT_EQ(ChapterVerseList(*FBible, c.Book, c.Chapter), Range(c.First, c.Last))
            << c.Book << " " << c.Chapter;
        // The lookup is given the chapter's last verse, the one most easily assigned to the next
        // chapter: 7 must give 6-7.
        EXPECT_EQ(ChapterRangeOfVerse(*FBible, c.Last), (TVerseRange{c.First, c.Last}));
    }
    // Verse 0 is no verse and gives the default range.
    EXPECT_EQ(ChapterRangeOfVerse(*FBible, 0), TVerseRange{});
}

TEST_F(SmallBible, ChapterStepping)
{
    struct Case
    {
        const char* Shown;
        TVerseList List;
        int Next, Prev;
    };
    // Next and Prev are the first verses of the neighbouring chapters, 0 where there is none.
    // Stepping crosses books: from Exodus 1 (verse 8) back to Genesis 2 at 6, and from Jude 1 back
    // to Exodus 3 at 11.
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"Gen 1", Range(1, 5), 6, 0},
        {"Gen 2", Range(6, 7), 8, 1},
        {"Exo 1", Range(8, 8), 9, 6},
        {"Jude 1", Range(13, 15), 16, 11},
        // The last chapter of the Bible holds one verse: it is still reached.
        {"Rev 1", Range(16, 17), 18, 13},
        {"Rev 2", Range(18, 18), 0, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextChapterVerse(c.List, *FBible), c.Next) << c.Shown;
        EXPECT_EQ(PrevChapterVerse(c.List, *FBible), c.Prev) << c.Shown;
    }
}

TEST_F(SmallBible, SelectorItemsAndTexts)
{
    EXPECT_EQ(BookSelectorItems(*FBible),
              (QStringList{QStringLiteral("Genesis"), QStringLiteral("Exodus"), QStringLiteral("Jude"),
                           QStringLiteral("Revelation")}));
    // Books are numbered by their place in this Bible, so Exodus is 2 and Revelation, used below,
    // is 4.
    EXPECT_EQ(ChapterSelectorItems(*FBible, 2), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(ChapterSelectorItems(*FBible, 9).isEmpty());

    // Verse 6 opens its chapter, so the caption names the chapter alone; verse 14 does not, so the
    // verse is added.
    EXPECT_EQ(HistoryItemCaption(*FBible, 6), QStringLiteral("Genesis 2"));
    EXPECT_EQ(HistoryItemCaption(*FBible, 14), QStringLiteral("Jude 1:2"));
    EXPECT_EQ(QuickJumpText(*FBible, 4, 1, 2), QStringLiteral("Rev 1:2"));

    EXPECT_EQ(CloneCaption("KJV", QString(), "John", 3), QStringLiteral("KJV John 3"));
    EXPECT_EQ(CloneCaption("KJV", "WEB", "John", 3), QStringLiteral("KJV/WEB John 3"));
}

TEST(TodaysProverb, ChapterIsTheDayOfTheMonth)
{
    const QString kjvPath = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR "/Modules/KJV.qv5bible");
    // GTEST_SKIP returns from the test, so the module is not constructed from a missing file.
    if (!QFileInfo::exists(kjvPath))
        GTEST_SKIP() << "no default library (build the target orrindel_default_library)";
    const TQVBibleModule kjv(kjvPath);
    // First day, leap day and a 31st: Proverbs has 31 chapters, so every day of a month has one.
    // For 29 February the reference must be Pro 29:1.
    for (const QDate& date : {QDate(2024, 3, 1), QDate(2024, 2, 29), QDate(2023, 12, 31)}) {
        const int verse = TodaysProverbVerse(kjv, date);
        EXPECT_EQ(kjv.ReadableVerseRef(static_cast<std::uint16_t>(verse), false),
                  QStringLiteral("Pro %1:1").arg(date.day()));
    }
}

} // namespace
