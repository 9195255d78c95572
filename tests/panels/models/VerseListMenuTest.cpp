// The results panel's right-click menu as prepared for a click, over the default library's KJV (skips
// without it), and the decisions of its list audio: the entry's verse span, which items take the
// span and which the clicked verse, going over separators, and the audio toolbar's buttons.
#include "panels/models/VerseListMenu.h"
#include "panels/models/VerseListAudioControls.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "render/html/VersePage.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

// An unsigned 16-bit constant goes into a braced verse list without the cast that the int results
// of V() need.
constexpr std::uint16_t kSeparator = kVerseListSeparator;

// The range list runs parallel to the verse list: the value at the same index is the last verse of
// that entry, and 0 means the entry is a single verse. Both a separator and an index outside the
// list give -1 for both ends.
TEST(GetListEntryRange, AnEntryIsItsVerseOrItsProximityRange)
{
    const TVerseList list = {10, 20, kSeparator, 40};
    // One entry shorter than the verse list, so index 3 has a verse but no range value. Index 0
    // pairs verse 10 with end 12 and gives 10 to 12.
    const TVerseList prox = {12, 0, 0};
    struct Case
    {
        const char* Name;
        int Index;
        TVerseRange Expected;
    };
    const Case cases[] = {
        {"a proximity range", 0, {10, 12}},        {"a one-verse range is stored as 0", 1, {20, 20}},
        {"a separator has no verse", 2, {-1, -1}}, {"past the range list: the verse alone", 3, {40, 40}},
        {"before the list", -1, {-1, -1}},         {"past the list", 4, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetListEntryRange(list, prox, c.Index), c.Expected) << c.Name;
    // A range list whose end lies before its start (a damaged list) gives the verse alone.
    EXPECT_EQ(GetListEntryRange({50}, {45}, 0), (TVerseRange{50, 50}));
}

class VerseListMenuTest : public DefaultLibraryTest
{
protected:
    // The context holds raw pointers into objects the fixture owns, so it must not outlive the
    // test. The default active verse of 0 suits a test whose click lands on a valid verse, because
    // the items then name the clicked verse and not the active one.
    TBibleMenuContext Context(int activeVerse = 0) const
    {
        TBibleMenuContext c;
        c.Bible = FKJV.get();
        c.PanelVerse = activeVerse;
        c.KJV = FKJV.get();
        c.Commentaries = {FCommentary.get()};
        return c;
    }
};

TEST_F(VerseListMenuTest, CopyAndPlayTakeTheEntrysSpanTheOtherItemsTheClickedVerse)
{
    // The proximity range Genesis 1:5-7, right-clicked on verse 6.
    const TVerseList list = {std::uint16_t(V(kJohn, 3, 16)), std::uint16_t(V(kGenesis, 1, 5))};
    // The 0 keeps John 3:16 a single verse; the second value stretches the entry at index 1 from
    // Genesis 1:5 to 1:7.
    const TVerseList prox = {0, std::uint16_t(V(kGenesis, 1, 7))};
    TBibleRightClick click;
    // Verse 6 is neither end of the span, so an item that took its verse from the entry instead of
    // the click would show a wrong caption or tag.
    click.ClickedVerse = V(kGenesis, 1, 6);
    const TVerseListContextMenuModel m = PrepareVerseListContextMenu(click, 1, Context(), list, prox, true);

    EXPECT_EQ(m.Entry, (TVerseRange{V(kGenesis, 1, 5), V(kGenesis, 1, 7)}));
    EXPECT_EQ(m.RefSpan, QStringLiteral("Gen 1:5-7"));
    EXPECT_EQ(m.PUCopyVerse.Caption, QStringLiteral("Copy Gen 1:5-7"));
    EXPECT_EQ(m.PUCopyVerse.Tag, 1) << "the copy item carries the list index";
    EXPECT_EQ(m.PUPlayVerseAudio.Caption, QStringLiteral("Play Audio for Gen 1:5-7"));
    EXPECT_TRUE(m.PUPlayVerseAudio.Visible);
    EXPECT_EQ(m.PUPlayVerseAudio.Tag, 1);

    // From here on the items name the clicked verse, and the checked tags carry a verse number
    // where the copy and play items carry a list index.
    const int verse = V(kGenesis, 1, 6);
    EXPECT_EQ(m.PUSetBookmark.Caption, QStringLiteral("Set &Bookmark to Gen 1:6"));
    EXPECT_EQ(m.PUSetBookmark.Tag, verse);
    EXPECT_EQ(m.PUTopicVerse.Caption, QStringLiteral("Verse Guide for Gen 1:6"));
    EXPECT_EQ(m.PUCommentaries.Caption, QStringLiteral("Commentaries on Gen 1:6"));
    EXPECT_EQ(m.PUCommentaries.Tag, verse);
    EXPECT_EQ(m.PUGoComment.Caption, QStringLiteral("Go to Gen 1:6 in Active Commentary"));
    EXPECT_EQ(m.PUDictionaries.Caption, QStringLiteral("Books referencing Gen 1:6"));
    EXPECT_EQ(m.PURelatedVerseSearch.Caption, QStringLiteral("Find Related Verses (Gen 1:6)..."));
    EXPECT_EQ(m.PURelatedVerseSearch.Tag, verse);
    EXPECT_EQ(m.PUSendLinkToEditor.Caption, QStringLiteral("Send Verse Link To Editor"));
    EXPECT_FALSE(m.PUSendLinkToEditor.Enabled) << "no editor is editing";
}

TEST_F(VerseListMenuTest, AClickOutsideAnyEntryCopiesAndPlaysNothing)
{
    const int active = V(kJohn, 3, 16);
    const TVerseList list = {std::uint16_t(V(kGenesis, 1, 1)), kSeparator};
    struct Case
    {
        const char* Name;
        int ClickedVerse;
        int Index;
    };
    // Outside the list, on a separator, and with a verse the Bible does not number: the verse items
    // use the view's active verse, the span is that verse, and the copy item's entry has no verse.
    const Case cases[] = {
        {"outside any entry", -1, -1},
        {"on a separator", 0, 1},
        {"a verse beyond the Bible", 40000, -1},
    };
    for (const Case& c : cases) {
        TBibleRightClick click;
        click.ClickedVerse = c.ClickedVerse;
        // The empty range list leaves each entry a single verse, and the final false withholds
        // verse timing, which hides the play item.
        const TVerseListContextMenuModel m =
            PrepareVerseListContextMenu(click, c.Index, Context(active), list, {}, false);
        EXPECT_EQ(m.V, active) << c.Name;
        EXPECT_EQ(m.Entry.First, -1) << c.Name;
        // The caption falls back to the active verse although the entry has none, so the caption
        // does not show whether the index leads to a verse.
        EXPECT_EQ(m.PUCopyVerse.Caption, QStringLiteral("Copy John 3:16")) << c.Name;
        // The tag is the index as passed in, even -1 or that of a separator.
        EXPECT_EQ(m.PUCopyVerse.Tag, c.Index) << c.Name;
        EXPECT_FALSE(m.PUPlayVerseAudio.Visible) << c.Name << ": no verse timing";
    }
}

TEST(ListAudio, AdvancingGoesOverSeparators)
{
    // Separators at both ends and a double one inside: from index 1 a forward step passes 2 and 3
    // and lands on 4, while from index 5 it passes 6, runs off the end and gives -1.
    const TVerseList list = {kSeparator, 10, kSeparator, kSeparator, 20, 30, kSeparator};
    struct Case
    {
        const char* Name;
        int From;
        int Step;
        int Expected;
    };
    // As a starting point -1 means before the first entry, so a forward step from it finds the
    // first verse, here at index 1; as a result it means there is no further verse.
    const Case cases[] = {
        {"from before the list", -1, +1, 1}, {"over two separators", 1, +1, 4},
        {"the next entry", 4, +1, 5},        {"nothing after the last verse", 5, +1, -1},
        {"back over separators", 4, -1, 1},  {"nothing before the first verse", 1, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextListAudioIndex(list, c.From, c.Step), c.Expected) << c.Name;
}

// A single verse is requested with an end of -1, unlike GetListEntryRange, which repeats the verse
// as its own end. A start of -1 means there is nothing to play, both for a separator and for an
// index past the list.
TEST(ListAudio, AnEntryPlaysItsRangeOrOneVerse)
{
    const TVerseList list = {10, 20, kSeparator};
    const TVerseList prox = {14, 0};
    EXPECT_EQ(ListAudioRequest(list, prox, 0).StartVerse, 10);
    EXPECT_EQ(ListAudioRequest(list, prox, 0).EndVerse, 14);
    EXPECT_EQ(ListAudioRequest(list, prox, 1).EndVerse, -1) << "one verse: -1";
    EXPECT_EQ(ListAudioRequest(list, prox, 2).StartVerse, -1) << "a separator plays nothing";
    EXPECT_EQ(ListAudioRequest(list, prox, 3).StartVerse, -1);
}

TEST(ListAudio, ButtonsFollowThePlayerAndThisPanelsPlayback)
{
    // Index 2 has a verse on either side, the earlier one across the separator at 1, so both step
    // buttons can be on there. Indexes 0 and 3 are the ends, where one of them goes off.
    const TVerseList list = {10, kSeparator, 20, 30};
    struct Case
    {
        const char* Name;
        TListAudioSnapshot Snapshot;
        TListAudioButtons Expected;
    };
    // The snapshot reads playing, paused, started by this panel, and entry index. The expected
    // values begin with the play button's image, 4 only while this panel plays and otherwise 5,
    // then stop, step back and step forward; the last flag is true in just the cases where the
    // player is playing, whichever panel started it.
    const Case cases[] = {
        {"nothing plays", {false, false, false, -1}, {5, false, false, false, false}},
        {"ours plays the first entry", {true, false, true, 0}, {4, true, false, true, true}},
        {"ours plays the last entry", {true, false, true, 3}, {4, true, true, false, true}},
        {"ours paused mid-list", {false, true, true, 2}, {5, true, true, true, false}},
        // Another panel's playback: any panel may stop it, none steps or pauses it.
        {"another panel plays", {true, false, false, 2}, {5, true, false, false, true}},
        {"another panel paused", {false, true, false, 2}, {5, false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListAudioButtons(c.Snapshot, list), c.Expected) << c.Name;
}

TEST(ListAudio, OnlyAnEntryThatEndedByItselfAdvances)
{
    // Plain objects are enough to stand for two panels, since the play state only has to tell
    // which one it belongs to.
    QObject panel, other;
    TAudioPlayState fromList;
    fromList.FromVerseList = true;
    fromList.PlayerView = &panel;
    // Each variant copies the advancing state and changes one field, so a case that fails points
    // to the single condition that was not honoured.
    TAudioPlayState userStopped = fromList;
    userStopped.StoppedByUser = true;
    TAudioPlayState oneEntry = fromList;
    oneEntry.FromVerseList = false;
    TAudioPlayState othersList = fromList;
    othersList.PlayerView = &other;
    struct Case
    {
        const char* Name;
        TAudioPlayState State;
        bool Stopped;
        bool Expected;
    };
    const Case cases[] = {
        {"the entry ended", fromList, true, true},
        {"still playing", fromList, false, false},
        {"the user stopped it", userStopped, true, false},
        {"a shift-click plays one entry", oneEntry, true, false},
        {"another panel's list", othersList, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListAudioEntryEnded(c.State, &panel, c.Stopped), c.Expected) << c.Name;
}

} // namespace
