// The Bible panel's right-click menu as prepared for a click, over the default library's KJV (skips
// without it): the verse the items act on, the Strong's items, "Copy From Verse" and its columns,
// the look-up items, and the bookmark captions.
#include "panels/models/BibleContextMenu.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/ResourceFixture.h"
#include "modules/resource/QVDictionaryModule.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Books are numbered from 1 here, as in the loop of FirstChapterOf.
constexpr int kJohn = 43;

// Adds helpers to the library fixture, which supplies FKJV and FCommentary. The contexts hold
// plain pointers to these modules, so the modules must outlive each context.
class BibleContextMenuTest : public DefaultLibraryTest
{
protected:
    // Sets up the barest context: the KJV serves both as the Bible on show and as the source of
    // the word look-up. Commentaries, dictionaries, topic guide and editor stay at their defaults,
    // and tests that need them switch them on.
    TBibleMenuContext Context(int panelVerse = 0) const
    {
        TBibleMenuContext c;
        c.Bible = FKJV.get();
        c.PanelVerse = panelVerse;
        c.KJV = FKJV.get();
        return c;
    }

    /// The first chapter of the KJV with exactly `count` verses: its first verse.
    static int FirstChapterOf(int count)
    {
        for (int book = 1; book <= FKJV->NumberOfBooks(); ++book)
            for (int chapter = 1; chapter <= FKJV->GetMaxChapter(book); ++chapter) {
                // Asks for verse 255 and reads the reference back, relying on a number past the
                // chapter's end to come back as its last verse. A chapter of 40 verses thus gives
                // last = 40. The book and chapter outputs are needed for the call but not used.
                int b = 0, c = 0, last = 0;
                FKJV->GetReference(FKJV->GetVerseNum(book, chapter, 255), b, c, last);
                if (last == count)
                    return FKJV->GetVerseNum(book, chapter, 1);
            }
        // No chapter has that length. Callers must check for 0 before adding offsets to it.
        return 0;
    }
};

TEST_F(BibleContextMenuTest, TheClickedVerseOrElseThePanelsVerseIsTheOneActedOn)
{
    const int john316 = V(kJohn, 3, 16);
    // ExpectedWork is kept apart from ExpectedV because the two part ways when the click misses:
    // the copy and bookmark items fall back to the panel's verse, but the highlight range stays
    // {0, 0}, so a highlight cannot be changed on a verse that was not clicked.
    struct Case
    {
        const char* Name;
        int Clicked;
        int Panel;
        int ExpectedV;
        TVerseRange ExpectedWork;
        const char* ExpectedR;
    };
    // The first row gives the panel a different verse, so it fails if the panel's verse wins over
    // the clicked one. In the last row the fallback is empty as well, which leaves an empty title.
    const Case cases[] = {
        {"clicked verse", john316, V(1, 1, 1), john316, {john316, john316}, "John 3:16"},
        // Beyond the Bible or outside any verse: the panel's verse, and no verse to clear.
        {"beyond the Bible", 40000, john316, john316, {0, 0}, "John 3:16"},
        {"outside any verse", -1, john316, john316, {0, 0}, "John 3:16"},
        {"no verse at all", 0, 0, 0, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        TBibleRightClick click;
        click.ClickedVerse = c.Clicked;
        const TBibleContextMenuModel m = PrepareBibleContextMenu(click, Context(c.Panel));
        EXPECT_EQ(m.V, c.ExpectedV) << c.Name;
        EXPECT_EQ(m.VerseHighlightWorkRange, c.ExpectedWork) << c.Name;
        EXPECT_EQ(m.R, QString::fromUtf8(c.ExpectedR)) << c.Name;
        EXPECT_EQ(m.PUCopyVerse.Tag, c.ExpectedV) << c.Name;
        EXPECT_EQ(m.PUSetBookmark.Tag, c.ExpectedV) << c.Name;
    }
    // The panel has no verse in this context, so the captions below can come from the click alone.
    TBibleRightClick click;
    click.ClickedVerse = john316;
    const TBibleContextMenuModel m = PrepareBibleContextMenu(click, Context());
    EXPECT_EQ(m.PUCopyVerse.Caption, QStringLiteral("Copy John 3:16"));
    EXPECT_EQ(m.PUSetBookmark.Caption, QStringLiteral("Set &Bookmark to John 3:16"));
    EXPECT_EQ(m.PUCopyFrom.Caption, QStringLiteral("Copy from John 3:16 through verse"));
    EXPECT_EQ(m.PURelatedVerseSearch.Caption, QStringLiteral("Find Related Verses (John 3:16)..."));
    EXPECT_EQ(m.PUCommentaries.Caption, QStringLiteral("Commentaries on John 3:16"));
    EXPECT_EQ(m.PUDictionaries.Caption, QStringLiteral("Book References to John 3:16"));
}

TEST_F(BibleContextMenuTest, StrongsLinksShowOnlyTheirOwnLanguagesSearch)
{
    struct Case
    {
        const char* Url;
        bool Greek;
        bool Hebrew;
        const char* Caption;
        int Tag;
    };
    // The second row shows that the qv: prefix is optional and that case does not matter. The
    // letter after the slash picks the language, and the digits after it become the tag.
    const Case cases[] = {
        {"strongs/g3056", true, false, "Search Bible for G3056", 3056},
        {"qv:STRONGS/H430", false, true, "Search Bible for H430", 430},
        {"", false, false, "", 0},
        // Numbers read from a link are checked: not digits, too long, or nothing after the letter.
        {"strongs/gabc", false, false, "", 0},
        {"strongs/g1234567", false, false, "", 0},
        {"strongs/g", false, false, "", 0},
        {"strongs/", false, false, "", 0},
    };
    for (const Case& c : cases) {
        TBibleRightClick click;
        click.URL = QString::fromUtf8(c.Url);
        click.ClickedVerse = V(kJohn, 1, 1);
        const TBibleContextMenuModel m = PrepareBibleContextMenu(click, Context());
        EXPECT_EQ(m.PUSearchStrongsG.Visible, c.Greek) << c.Url;
        EXPECT_EQ(m.PUSearchStrongsH.Visible, c.Hebrew) << c.Url;
        // Caption and tag are compared just for the item that shows; for refused links it is
        // enough that both items are hidden.
        const TMenuItemState& shown = c.Greek ? m.PUSearchStrongsG : m.PUSearchStrongsH;
        if (c.Greek || c.Hebrew) {
            EXPECT_EQ(shown.Caption, QString::fromUtf8(c.Caption)) << c.Url;
            EXPECT_EQ(shown.Tag, c.Tag) << c.Url;
        }
    }
}

TEST_F(BibleContextMenuTest, CopyFromVerseListsTheRestOfTheChapterInColumnsOfTwenty)
{
    // Finds a chapter by its length instead of naming one, since 40 verses give exactly two column
    // breaks to reason about.
    const int first = FirstChapterOf(40);
    ASSERT_GT(first, 0);
    TBibleRightClick click;
    click.ClickedVerse = first + 19; // verse 20
    const TBibleContextMenuModel m = PrepareBibleContextMenu(click, Context());
    ASSERT_TRUE(m.PUCopyFrom.Enabled);
    // Must stop the test on a mismatch, because front() and back() on an empty list are undefined.
    // From verse 20 of 40, verses 21 to 40 remain, which is 20 items.
    ASSERT_EQ(m.CopyFromItems.size(), 20u);
    EXPECT_EQ(m.CopyFromItems.front().Caption, QStringLiteral("21"));
    // Verse n of the chapter is first + n - 1, so verse 21 is first + 20.
    EXPECT_EQ(m.CopyFromItems.front().Tag, first + 20);
    EXPECT_EQ(m.CopyFromItems.back().Caption, QStringLiteral("40"));
    EXPECT_EQ(m.CopyFromItems.back().Tag, first + 39);
    // Columns break at verse numbers divisible by twenty, not after twenty items: of 21 to 40 that
    // is just 40, the last item.
    for (std::size_t i = 0; i < m.CopyFromItems.size(); ++i)
        EXPECT_EQ(m.CopyFromItems[i].NewColumn, m.CopyFromItems[i].Caption == QStringLiteral("40")) << i;

    // From verse 19 the item 20 would be the first: it never starts a column.
    click.ClickedVerse = first + 18;
    // The list now runs from 20 to 40. Verse 20 is divisible by twenty, but a break before the
    // first item would leave an empty column.
    const TBibleContextMenuModel from19 = PrepareBibleContextMenu(click, Context());
    EXPECT_EQ(from19.CopyFromItems.front().Caption, QStringLiteral("20"));
    EXPECT_FALSE(from19.CopyFromItems.front().NewColumn);
    EXPECT_TRUE(from19.CopyFromItems.back().NewColumn);

    // On the chapter's last verse the submenu is empty and disabled.
    click.ClickedVerse = first + 39;
    const TBibleContextMenuModel last = PrepareBibleContextMenu(click, Context());
    EXPECT_FALSE(last.PUCopyFrom.Enabled);
    EXPECT_TRUE(last.CopyFromItems.empty());
}

TEST_F(BibleContextMenuTest, LookUpItemsFollowTheMainWindowAndTheWord)
{
    TBibleRightClick click;
    click.ClickedVerse = V(kJohn, 3, 16);
    click.ClickedWord = QStringLiteral("Loved");

    // First pass with the bare context: items that need a commentary, the topic guide or an editor
    // are hidden or disabled, while the Strong's indexer needs just the KJV and the word.
    TBibleMenuContext c = Context();
    TBibleContextMenuModel m = PrepareBibleContextMenu(click, c);
    EXPECT_FALSE(m.PUGoComment.Visible);
    EXPECT_FALSE(m.PUTopicVerse.Visible);
    EXPECT_FALSE(m.PUTopicText.Visible);
    EXPECT_FALSE(m.PUSendLinkToEditor.Enabled);
    EXPECT_FALSE(m.PUCommentaries.Enabled);
    EXPECT_FALSE(m.PUDictionaries.Enabled);
    // The KJV has the word (its list is lower case; the look-up ignores case).
    EXPECT_TRUE(m.PUEngStrIndexer.Visible);
    EXPECT_EQ(m.PUEngStrIndexer.Caption, QStringLiteral("Open English-Strong's Indexer for \"Loved\""));
    EXPECT_FALSE(m.PUWebstersLookup.Visible); // no dictionary volumes

    // Second pass with everything switched on but no selection. It separates hidden from disabled:
    // the topic text item appears because the guide is enabled, yet stays grey until text is
    // selected.
    c.Commentaries = {FCommentary.get()};
    c.TopicGuideEnabled = true;
    c.EditorEditing = true;
    click.HasSelection = false;
    m = PrepareBibleContextMenu(click, c);
    EXPECT_TRUE(m.PUGoComment.Visible);
    EXPECT_EQ(m.PUGoComment.Caption, QStringLiteral("Go to John 3:16 in Active Commentary"));
    EXPECT_TRUE(m.PUTopicVerse.Visible);
    EXPECT_EQ(m.PUTopicVerse.Caption, QStringLiteral("Verse Guide for John 3:16"));
    EXPECT_TRUE(m.PUTopicText.Visible);
    EXPECT_FALSE(m.PUTopicText.Enabled); // no selection
    EXPECT_TRUE(m.PUSendLinkToEditor.Enabled);
    ASSERT_EQ(m.CommentaryItems.size(), 1u);
    EXPECT_EQ(m.CommentaryItems[0].Caption,
              FCommentary->ShortTitle() + QLatin1Char('\t') + FCommentary->Title());
    // Entries of the commentary are numbered one below the verse, hence the - 1. The check mark
    // tells whether the commentary has an entry for this verse.
    EXPECT_EQ(m.CommentaryItems[0].Checked, FCommentary->EntryExists(V(kJohn, 3, 16) - 1));

    // Third pass changes the selection and the word together; they drive different items, so each
    // check still has one cause.
    click.HasSelection = true;
    click.ClickedWord = QStringLiteral("zzqx");
    m = PrepareBibleContextMenu(click, c);
    EXPECT_TRUE(m.PUTopicText.Enabled);
    EXPECT_FALSE(m.PUEngStrIndexer.Visible); // a word the KJV does not have
}

TEST_F(BibleContextMenuTest, WebsterLookupShowsOnlyForAWordOfItsVolume)
{
    // Declared before the volumes so that they are destroyed after them: the modules are released
    // first, and the directories holding their files are removed last.
    QTemporaryDir aj, kz;
    using namespace ResourceFixture;
    const QString html = QStringLiteral("<p>definition</p>");
    // The volumes split the alphabet at J and K. The tag expected below is the entry's position
    // within its own volume, counted from 0, so the order of these entries matters.
    const auto volumeAJ =
        OpenModule(BuildMine(aj.path(), false, Entries({{"abide", html}, {"grace", html}, {"joy", html}}),
                             true, FKJV.get()),
                   false);
    const auto volumeKZ =
        OpenModule(BuildMine(kz.path(), false, Entries({{"kingdom", html}, {"love", html}, {"word", html}}),
                             true, FKJV.get()),
                   false);
    TBibleMenuContext c = Context();
    c.WebsterAJ = volumeAJ.get();
    c.WebsterKZ = volumeKZ.get();
    struct Case
    {
        const char* Word;
        bool Visible;
        int Tag;
    };
    // The first letter picks the volume and the look-up ignores case: "Grace" is entry 1 of the
    // first volume, "Word" entry 2 of the second. "mercy" belongs to the second volume, which
    // lacks it, so the item is hidden.
    const Case cases[] = {
        {"Grace", true, 1}, {"love", true, 1},   {"Word", true, 2},
        {"abide", true, 0}, {"mercy", false, 0}, // not in its volume
        {"1st", false, 0},                       // no letter a..z
        {"", false, 0},
    };
    for (const Case& k : cases) {
        TBibleRightClick click;
        click.ClickedVerse = V(kJohn, 1, 1);
        click.ClickedWord = QString::fromUtf8(k.Word);
        const TBibleContextMenuModel m = PrepareBibleContextMenu(click, c);
        EXPECT_EQ(m.PUWebstersLookup.Visible, k.Visible) << k.Word;
        // Entry 0 is a valid hit, as "abide" shows, so visibility and not the tag tells a hit from
        // a miss. The caption keeps the word as clicked, capitals included.
        if (k.Visible) {
            EXPECT_EQ(m.PUWebstersLookup.Tag, k.Tag) << k.Word;
            EXPECT_EQ(m.PUWebstersLookup.Caption,
                      QStringLiteral("Webster's Definition for \"%1\"").arg(QString::fromUtf8(k.Word)));
        }
    }
    // One volume alone offers nothing.
    c.WebsterKZ = nullptr;
    // "grace" is in the volume that remains, so the item is hidden because of the absent second
    // volume and not because the word was not found.
    TBibleRightClick click;
    click.ClickedWord = QStringLiteral("grace");
    EXPECT_FALSE(PrepareBibleContextMenu(click, c).PUWebstersLookup.Visible);
}

TEST_F(BibleContextMenuTest, BookmarkCaptionsNameTheSlotAndWhatItHolds)
{
    // Two kinds of bookmark: with module type 0 the caption shows the entry title alone, and the
    // entry of type 2 puts its module name in front, as in "Naves: GRACE".
    TBookmark verse;
    verse.ModuleType = 0;
    verse.EntryTitle = QStringLiteral("John 3:16");
    TBookmark entry;
    entry.ModuleType = 2;
    entry.ModuleName = QStringLiteral("Naves");
    entry.EntryTitle = QStringLiteral("GRACE");
    struct Case
    {
        int Slot;
        TBookmark Bookmark;
        const char* Title;
        const char* Caption;
    };
    // Slot 0 is shown as 10. A title given to the slot goes in brackets after the number, and an
    // empty one leaves no brackets behind.
    const Case cases[] = {
        {1, TBookmark(), "", "&1, not currently used"},
        {0, TBookmark(), "", "1&0, not currently used"}, // the accelerator on the zero of "10"
        {3, verse, "", "&3: currently \"John 3:16\""},
        {9, verse, "Study", "&9 (Study): currently \"John 3:16\""},
        {2, entry, "", "&2: currently \"Naves: GRACE\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookmarkCaption(c.Slot, c.Bookmark, QString::fromUtf8(c.Title)),
                  QString::fromUtf8(c.Caption));

    // Setting a bookmark replaces the module and entry but carries over the scroll point of the
    // bookmark it overwrites; 77 is there to tell it from a default.
    TBookmark old;
    old.ScrollPoint = 77;
    const TBookmark set = BibleBookmark(*FKJV, V(kJohn, 3, 16), old);
    EXPECT_EQ(set.ModuleType, 0);
    EXPECT_EQ(set.ModuleName, FKJV->ShortTitle());
    EXPECT_EQ(set.Entry, V(kJohn, 3, 16));
    EXPECT_EQ(set.EntryTitle, FKJV->BookName(kJohn, true) + QStringLiteral(" 3:16")); // the long name
    EXPECT_EQ(set.ScrollPoint, 77);
}

} // namespace
