// The texts of the commentary and book panels' menus and the reading of the right-clicked link: on
// the tiny test Bible (Gen 1:1-3 = verses 1-3, Gen 2:1-2 = 4-5, John 3:16-18 = 6-8).

#include "panels/models/PanelMenuTexts.h"
#include "fixtures/FakeMainServices.h"
#include "fixtures/ResourceFixture.h"
#include "panels/models/LinkedRefs.h"
#include "platform/Exception.h"
#include "render/links/QVLink.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace ResourceFixture;

namespace {

TEST(PanelMenuTexts, BookmarkCaptionsNumberTheSlotAndTellWhatItHolds)
{
    // Default-constructed, it stands for an empty slot, which the caption answers with "not
    // currently used".
    TBookmark unused;
    TBookmark verse{0, QString(), 6, QStringLiteral("John 3:16"), 0};
    // The book name "MHCC" goes before the reference in the caption; the bookmark above has no
    // book name and shows its reference alone.
    TBookmark comment{1, QStringLiteral("MHCC"), 5, QStringLiteral("Gen 2:2"), 0};
    struct Case
    {
        int Tag;
        TBookmark Bookmark;
        QString Title;
        QString Caption;
    };
    // The slot's own title, when there is one, stands in brackets after the number, whether or not
    // the slot is in use. Both kinds of slot are tried with and without it.
    const Case cases[] = {
        {0, unused, QString(), "1&0, not currently used"}, // the accelerator on the last digit of 10
        {3, unused, "Morning", "&3 (Morning), not currently used"},
        {1, verse, QString(), "&1: currently \"John 3:16\""},
        {0, comment, QString(), "1&0: currently \"MHCC: Gen 2:2\""},
        {9, comment, "Study", "&9 (Study): currently \"MHCC: Gen 2:2\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookmarkCaption(c.Tag, c.Bookmark, c.Title), c.Caption);
}

TEST(PanelMenuTexts, BookmarksKeepTheirScrollPointAndBookEntriesByTitle)
{
    // Each field differs from the values passed in below, so a field wrongly kept from the old
    // bookmark would show. Only the scroll point 120 may carry over.
    const TBookmark old{0, QStringLiteral("KJV"), 3, QStringLiteral("Gen 1:3"), 120};
    const TBookmark comment = CommentaryBookmark(old, QStringLiteral("Cmt"), 4, QStringLiteral("Gen 2:1"));
    EXPECT_EQ(comment, (TBookmark{1, QStringLiteral("Cmt"), 4, QStringLiteral("Gen 2:1"), 120}));
    // A book entry is found by its title "grace", so the number field holds -1 instead of a verse.
    const TBookmark book = BookBookmark(old, QStringLiteral("Mine"), QStringLiteral("grace"));
    EXPECT_EQ(book, (TBookmark{2, QStringLiteral("Mine"), -1, QStringLiteral("grace"), 120}));
}

TEST(PanelMenuTexts, TopicGuideCaptionShortensLongTitlesOnly)
{
    // Longer than the 25 characters the caption keeps, with a blank as the 25th: the caption ends
    // in "Abraham" and the ellipsis, 24 characters and the sign.
    const QString forty = QStringLiteral("Promises made to Abraham and to his seed"); // 40 characters
    ASSERT_EQ(forty.size(), 40);
    const TTopicGuideTexts long_ = TopicGuideTexts(forty);
    // The first 25 characters end in a blank, which the trim removes.
    EXPECT_EQ(long_.Caption,
              QStringLiteral("Topic Guide for \"Promises made to Abraham%1\"").arg(QChar(0x2026)));
    // The hint keeps the full title, so what the caption cuts off can still be read.
    EXPECT_EQ(long_.Hint, "Open Topic Guide for \"" + forty + "\"");
    EXPECT_EQ(TopicGuideTexts(QStringLiteral("Grace")).Caption, "Topic Guide for \"Grace\"");
    // The boundary: a title of exactly 25 characters stays whole and gets no ellipsis.
    EXPECT_EQ(TopicGuideTexts(QString(25, QLatin1Char('a'))).Caption,
              "Topic Guide for \"" + QString(25, 'a') + "\"");
}

class LinkedRefsTest : public ::testing::Test, public TResourceTestBase
{
protected:
    void SetUp() override
    {
        // The Bible must be set before EnsureLinkVerseParsers is called, since the program links
        // in these tests are read with verse parsers that need it.
        FMain.FKJVBible = Bible.get();
        FMain.FCurrentBible = Bible.get();
        FMain.FBibles = {Bible.get()};
        EnsureLinkVerseParsers();
    }
    void TearDown() override
    {
        // The pointer is cleared first and the parsers brought up to date after it, while the
        // fixture still exists, so that later tests do not meet this fixture's Bible.
        FMain.FKJVBible = nullptr;
        EnsureLinkVerseParsers();
    }
    TFakeMainServices FMain;
};

// Writes the ranges as one string, such as "2-2 6-8", so a failed comparison prints the whole list
// at once.
QString Ranges(const TVerseRangeList& ranges)
{
    QStringList items;
    for (const TVerseRange& r : ranges)
        items << QStringLiteral("%1-%2").arg(r.First).arg(r.Last);
    return items.join(QLatin1Char(' '));
}

// Writes each menu item as verse=caption, with "|" in front of an item that starts a new column:
// "|2=Gen 1:2 6=John 3:16".
QString GoItems(const TLinkedRefs& refs)
{
    QStringList items;
    for (const TGoBibleItem& item : refs.GoBibleItems)
        items << QStringLiteral("%1%2=%3").arg(item.NewColumn ? "|" : "").arg(item.Verse).arg(item.Caption);
    return items.join(QLatin1Char(' '));
}

TEST_F(LinkedRefsTest, VerseLinkListsAndProgramLinksGiveTheirRanges)
{
    struct Case
    {
        const char* Url;
        int BibleVerses; ///< the Bible panel's Bible
        bool Copy;
        bool Go;
        const char* Ranges;
        const char* GoItems;
    };
    // Numbers in "vr" and "vrl" links are hexadecimal, and "+n" adds n verses after the first, so
    // 6+2 is 6-8. A "vr" link enables copying only, while "vrl" also fills the Go menu. Of the
    // program links, a verse list does both and a single Bible reference only copying. Captions
    // use short book names for "vrl" items and full ones for program links.
    const Case cases[] = {
        {"", 8, false, false, "", ""},
        {"http://example.org/x", 8, false, false, "", ""},
        {"vr:1+2", 8, true, false, "1-3", ""},
        // "vr" keeps the last item's range.
        {"vr:1,6+1", 8, true, false, "6-7", ""},
        {"vrl:2,6+2", 8, true, true, "2-2 6-8", "|2=Gen 1:2 6=John 3:16"},
        // Past the Bible panel's last verse: the first verse alone.
        {"vrl:6+5", 8, true, true, "6-6", "|6=John 3:16"},
        {"vrl:6+2", 7, true, true, "6-6", "|6=John 3:16"},
        // Verses the Bible lacks are left out; a count reads at most 4 digits.
        {"vrl:0,9,FFFFFFFF,3", 8, true, true, "3-3", "|3=Gen 1:3"},
        {"vr:1+00002", 8, true, false, "1-1", ""},
        {"orrindel://bible/Gen1.2-3", 8, true, false, "2-3", ""},
        {"orrindel://verselist/Gen1.1;John3.17-18", 8, true, true, "1-1 7-8",
         "|1=Genesis 1:1 7=John 3:17-18"},
        {"orrindel://book+Nothing/Entry", 8, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Url);
        const TLinkedRefs refs = ReadLinkedRefs(QLatin1String(c.Url), *Bible, c.BibleVerses);
        EXPECT_EQ(refs.CopyLinkedVerseEnabled, c.Copy);
        EXPECT_EQ(refs.GoBibleVisible, c.Go);
        EXPECT_EQ(Ranges(refs.LinkedRefsList), QLatin1String(c.Ranges));
        EXPECT_EQ(GoItems(refs), QLatin1String(c.GoItems));
    }
}

TEST_F(LinkedRefsTest, LongListsBreakIntoColumnsAndStopAfter101Items)
{
    QStringList items;
    // Cycles through verses 1 to 8, all of which the Bible has, so an item can be missing from the
    // result only because of the limit.
    for (int i = 0; i < 130; ++i)
        items << QString::number(1 + i % 8, 16);
    const TLinkedRefs refs = ReadLinkedRefs("vrl:" + items.join(','), *Bible, 8);
    // An assertion rather than an expectation, so the loop below runs only over a list of the
    // right length.
    ASSERT_EQ(refs.GoBibleItems.size(), std::size_t(kMaxLinkedRefItems));
    ASSERT_EQ(refs.LinkedRefsList.size(), std::size_t(kMaxLinkedRefItems));
    // Columns start at items 0, 25, 50, 75 and 100, so the last item allowed stands alone in a
    // fifth column.
    for (std::size_t i = 0; i < refs.GoBibleItems.size(); ++i)
        EXPECT_EQ(refs.GoBibleItems[i].NewColumn, i % 25 == 0) << i;
}

TEST_F(LinkedRefsTest, AnItemThatIsNoNumberRaises)
{
    // In turn: a letter that is no hex digit, an empty item, an empty count, a sign and a "0x"
    // prefix. Each raises instead of being skipped, unlike a well-formed number the Bible has no
    // verse for.
    for (const char* url : {"vrl:12G4", "vr:,5", "vrl:5+", "vr:-1", "vrl:0x5"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(ReadLinkedRefs(QLatin1String(url), *Bible, 8), Exception);
    }
    try {
        ReadLinkedRefs(QStringLiteral("vrl:3,12G4"), *Bible, 8);
    } catch (const Exception& e) {
        // The message quotes the failing item with "$", the hexadecimal prefix it is read with;
        // the valid 3 before it does not appear.
        EXPECT_EQ(e.Message(), "'$12G4' is not a valid integer value.");
    }
}

TEST(PanelMenuTexts, EditorLinksEncodeTheTargetAndEscapeTheCaption)
{
    // The title is encoded twice in different ways: percent codes in the address, where "&" stays
    // as it is, and HTML entities in the visible caption.
    EXPECT_EQ(BookEditorLink(QStringLiteral("Mine"), QStringLiteral("Zion & <Hill>")),
              "<a href=\"orrindel://book+Mine/Zion%20&%20%3CHill%3E\">Mine Zion &amp; &lt;Hill&gt;</a>");
    EXPECT_EQ(AllTabsItemCaption(QStringLiteral("MHCC"), QStringLiteral("Concise")), "[MHCC] Concise");
}

TEST_F(LinkedRefsTest, CommentaryEditorLinkNamesTheVerse)
{
    // The index here counts from 0, so 6 is the seventh verse, John 3:17. ShortVerseCaption below
    // counts from 1, and its 4 is Gen 2:1.
    EXPECT_EQ(CommentaryEditorLink(QStringLiteral("Cmt"), 6, *Bible),
              "<a href=\"orrindel://cmty+Cmt/John3.17\">Cmt: John 3:17</a>");
    EXPECT_EQ(ShortVerseCaption(*Bible, 4), "Gen 2:1");
    // Verse 9 is one past the last of the eight, which gives an empty caption rather than an
    // error.
    EXPECT_EQ(ShortVerseCaption(*Bible, 9), "");
}

} // namespace
