// The audio bar's decisions without a window: buttons, Play/Pause, the end of a chapter, the position
// labels, the meter and seeking, the marked verse, chapter crossing, the play widgets and the menu
// captions.
#include "panels/models/BibleAudioControls.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

TEST(BibleAudioControls, ButtonsFollowWhoPlays)
{
    // Both structs are filled by position, so reordering their members would silently change the
    // meaning of these rows. The last two rows differ just in the final input flag, and that alone
    // turns the fifth output from true to false. In the same way the two paused rows differ in the
    // fourth input, whose panel owns the playback, and in the seventh output.
    struct Case
    {
        const char* Name;
        TAudioPlayerSnapshot In;
        TAudioBarButtons Out;
    } const cases[] = {
        {"nothing loaded",
         {},
         {false, aiStepBackEstimated, aiStepFwdEstimated, false, false, aiPlay, false, false}},
        {"ours plays with timing",
         {true, true, false, true, true, true, false},
         {true, aiStepBackTimed, aiStepFwdTimed, true, true, aiPause, true, true}},
        // Another panel's playback: Stop still acts, stepping does not, the meter takes no clicks.
        {"another panel plays",
         {true, true, false, false, true, true, true},
         {false, aiStepBackTimed, aiStepFwdTimed, false, false, aiPlay, true, true}},
        {"ours paused",
         {false, false, true, true, false, false, false},
         {false, aiStepBackEstimated, aiStepFwdEstimated, false, false, aiPlay, true, false}},
        {"another panel paused",
         {false, false, true, false, false, false, false},
         {false, aiStepBackEstimated, aiStepFwdEstimated, false, false, aiPlay, false, false}},
        // Playing through chapters: stepping stays possible at either end of a chapter.
        {"ours at the last verse, through chapters",
         {true, true, false, true, true, false, true},
         {true, aiStepBackTimed, aiStepFwdTimed, true, true, aiPause, true, true}},
        {"ours at the last verse",
         {true, true, false, true, true, false, false},
         {true, aiStepBackTimed, aiStepFwdTimed, true, false, aiPause, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Compares the whole button state at once, so an unexpected change in one button fails the
        // row.
        EXPECT_EQ(AudioBarButtons(c.In), c.Out);
    }
}

TEST(BibleAudioControls, PlayPauseAndChapterEnd)
{
    // The arguments are playing, paused and whether the playback is this panel's own. The third
    // one decides first: without it the answer is PlayChapter whatever the other two say.
    EXPECT_EQ(AudioPlayPauseAction(true, false, true), TAudioPlayPause::Pause);
    EXPECT_EQ(AudioPlayPauseAction(false, true, true), TAudioPlayPause::Resume);
    // Another panel's playback is never paused or resumed from here: this panel plays its own chapter.
    EXPECT_EQ(AudioPlayPauseAction(true, false, false), TAudioPlayPause::PlayChapter);
    EXPECT_EQ(AudioPlayPauseAction(false, true, false), TAudioPlayPause::PlayChapter);
    // Nothing is playing or paused here, so there is nothing to resume and the chapter starts
    // afresh.
    EXPECT_EQ(AudioPlayPauseAction(false, false, true), TAudioPlayPause::PlayChapter);

    // Each later row flips one flag of the first row. Turning off Through changes the result to
    // EndContinuousPlay; any other flip gives None. So playback must be this panel's, stopped,
    // continuous and not ended by the user before Through is consulted at all.
    struct Case
    {
        const char* Name;
        bool Ours, Stopped, Continuous, ByUser, Through;
        TAudioChapterEnd Out;
    } const cases[] = {
        {"played to the end, through chapters", true, true, true, false, true,
         TAudioChapterEnd::PlayNextChapter},
        {"played to the end", true, true, true, false, false, TAudioChapterEnd::EndContinuousPlay},
        {"stopped by the user", true, true, true, true, true, TAudioChapterEnd::None},
        {"one verse played", true, true, false, false, true, TAudioChapterEnd::None},
        {"still playing", true, false, true, false, true, TAudioChapterEnd::None},
        {"another panel's", false, true, true, false, true, TAudioChapterEnd::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh state for each row keeps flags from leaking between cases; the fields not set
        // here stay at their defaults.
        TAudioPlayState s;
        s.Continuous = c.Continuous;
        s.StoppedByUser = c.ByUser;
        EXPECT_EQ(AudioChapterEndAction(c.Ours, c.Stopped, s, c.Through), c.Out);
    }
}

TEST(BibleAudioControls, LabelsShowProgressOnlyOfThePanelsPlayedChapter)
{
    // The two objects serve as identities: progress belongs to a panel when the owner pointer
    // matches its address.
    QObject panel, other;
    // Length and position are in seconds, followed by the valid flag and the owner. The checks
    // below start from a case that is shown and then break one condition at a time: owner,
    // chapter, a chapter on show, valid flag.
    const TAudioProgressInfo info{185, 62, true, &panel};
    EXPECT_TRUE(AudioProgressIsShown(info, &panel, 100, 100));
    EXPECT_FALSE(AudioProgressIsShown(info, &other, 100, 100));
    EXPECT_FALSE(AudioProgressIsShown(info, &panel, 130, 100)) << "another chapter on show";
    // The two chapter values are equal here, so an equality test alone would wrongly accept them;
    // zero has to be refused separately.
    EXPECT_FALSE(AudioProgressIsShown(info, &panel, 0, 0)) << "nothing on show";
    EXPECT_FALSE(AudioProgressIsShown(TAudioProgressInfo{185, 62, false, &panel}, &panel, 100, 100));

    // The left label is the time played and the right one the time left: 62 s gives +1:02, and 185
    // - 62 = 123 s gives -2:03. Minutes are not padded, seconds take two digits. When progress is
    // not shown, both labels fall back to zero and the flag is false, even with a real length and
    // position.
    struct Case
    {
        int Length, Position;
        bool Shown;
        TAudioLabels Out;
    } const cases[] = {
        {185, 62, true, {"+1:02", "-2:03", true}},     {185, 0, true, {"+0:00", "-3:05", true}},
        {3600, 3599, true, {"+59:59", "-0:01", true}}, {185, 62, false, {"+0:00", "-0:00", false}},
        {0, 0, true, {"+0:00", "-0:00", false}}, // a file under a second long shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Out.Left.toStdString());
        EXPECT_EQ(AudioPositionLabels(TAudioProgressInfo{c.Length, c.Position, true, &panel}, c.Shown),
                  c.Out);
    }
}

TEST(BibleAudioControls, MeterWidthAndSeekPosition)
{
    // The width is scaled by position over length and rounded down: 131 * 30000 / 60000 is 65.5,
    // so 65. At 90000 the same sum would give 196, which is cut to the meter's 131.
    struct Case
    {
        int Width;
        std::int64_t Position, Length;
        int Out;
    } const widths[] = {
        {131, 0, 60000, 0},       {131, 30000, 60000, 65},
        {131, 60000, 60000, 131}, {131, 90000, 60000, 131}, // past the end: never wider than the meter
        {131, 5000, 0, 0},                                  // no length: no division
        {0, 5000, 60000, 0},
    };
    for (const Case& c : widths)
        EXPECT_EQ(AudioMeterProgress(c.Width, c.Position, c.Length), c.Out) << c.Position << "/" << c.Length;

    // The reverse of the meter's sum, from a pixel to a time: 65 * 131000 / 131 = 65000. Clicks
    // left of the meter count as 0 and clicks past its right edge as the full length.
    EXPECT_EQ(AudioSeekPosition(0, 131, 131000), 0);
    EXPECT_EQ(AudioSeekPosition(65, 131, 131000), 65000);
    EXPECT_EQ(AudioSeekPosition(131, 131, 131000), 131000);
    EXPECT_EQ(AudioSeekPosition(-3, 131, 131000), 0);
    EXPECT_EQ(AudioSeekPosition(500, 131, 131000), 131000);
    // A meter with no width gives 0 and must not be divided by.
    EXPECT_EQ(AudioSeekPosition(10, 0, 131000), 0);
    // Large files: the product of pixels and milliseconds does not overflow.
    EXPECT_EQ(AudioSeekPosition(130, 131, std::int64_t(1) << 40), (std::int64_t(130) << 40) / 131);
}

TEST(BibleAudioControls, MarkedVerseAndChapterCrossing)
{
    // Verses count from 1 within the chapter, so verse 16 of a chapter starting at 26000 is 26000
    // + 16 - 1 = 26015. Zero and negative verses mean no verse to mark, and give 0 instead of a
    // number before the chapter.
    EXPECT_EQ(AudioHighlightVerse(1, 26000), 26000);
    EXPECT_EQ(AudioHighlightVerse(16, 26000), 26015);
    EXPECT_EQ(AudioHighlightVerse(0, 26000), 0);
    EXPECT_EQ(AudioHighlightVerse(-1, 26000), 0);

    // The lists hold running verse numbers across the whole Bible, taken here as 100 verses long.
    // The next chapter starts one past the list's last verse, and the previous chapter ends one
    // before its first.
    const TVerseList genesis1 = {1, 2, 3};
    const TVerseList middle = {40, 41, 42};
    const TVerseList last = {98, 99, 100};
    EXPECT_EQ(NextChapterAudioVerse(middle, 100), 43);
    // 100 + 1 = 101 lies past the end, so the result is 0. The limit itself still counts as a
    // verse, so the comparison must include it.
    EXPECT_EQ(NextChapterAudioVerse(last, 100), 0) << "nothing after the last chapter";
    EXPECT_EQ(NextChapterAudioVerse({}, 100), 0);
    // A one-verse last chapter is still reached.
    EXPECT_EQ(NextChapterAudioVerse({97, 98, 99}, 100), 100);
    EXPECT_EQ(PrevChapterAudioVerse(middle), 39);
    // 1 - 1 = 0 happens to be the value for no verse too.
    EXPECT_EQ(PrevChapterAudioVerse(genesis1), 0) << "nothing before the first chapter";
    EXPECT_EQ(PrevChapterAudioVerse({}), 0);
}

TEST(BibleAudioControls, PlayWidgetStopsOnlyTheVerseBeingRead)
{
    // Book and chapter of the playback come from the state, the verse being read from the last
    // argument. The first check matches on everything; each one after it changes a single
    // condition, and then a click does not stop the playback.
    TAudioPlayState s;
    s.Book = 43;
    s.Chapter = 3;
    EXPECT_TRUE(AudioPlayWidgetStops(true, true, s, 43, 3, 16, 16));
    EXPECT_FALSE(AudioPlayWidgetStops(true, true, s, 43, 3, 17, 16)) << "another verse";
    EXPECT_FALSE(AudioPlayWidgetStops(true, true, s, 43, 4, 16, 16)) << "another chapter";
    EXPECT_FALSE(AudioPlayWidgetStops(true, false, s, 43, 3, 16, 16)) << "another panel's playback";
    EXPECT_FALSE(AudioPlayWidgetStops(false, true, s, 43, 3, 16, 16)) << "paused";
}

TEST(BibleAudioControls, PlayWidgetsReloadWhenWantedAndMissingOrTheOtherWay)
{
    // Links are wanted when both timing and the setting are on, and a reload is due when that
    // differs from HasLinks. It works both ways: row one lacks wanted links, while the fourth and
    // fifth rows still have links no longer wanted. LastSetVerse of 0 or below means no reload,
    // whatever the other flags are.
    struct Case
    {
        int LastSetVerse;
        bool Timing, Setting, HasLinks, ParaMode, Out;
    } const cases[] = {
        {5, true, true, false, false, true},    {5, true, true, true, false, false},
        {5, true, true, false, true, false}, // paragraph mode has no widgets: no endless re-render
        {5, false, true, true, false, true},    {5, true, false, true, false, true},
        {5, false, false, false, false, false}, {0, true, true, false, false, false},
        {-1, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        // These rows have no names, so the inputs themselves label a failure.
        SCOPED_TRACE(testing::Message()
                     << c.LastSetVerse << c.Timing << c.Setting << c.HasLinks << c.ParaMode);
        EXPECT_EQ(AudioWidgetsNeedReload(c.LastSetVerse, c.Timing, c.Setting, c.HasLinks, c.ParaMode), c.Out);
    }
}

TEST(BibleAudioControls, MenuCaptions)
{
    EXPECT_EQ(PlayVerseAudioCaption(QStringLiteral("John 3:16")), QStringLiteral("Play Audio for John 3:16"));
    // The flag tells whether real timing exists; without it the caption has to say that the
    // starting point is estimated.
    EXPECT_EQ(PlayVerseAudioContinuousCaption(QStringLiteral("John 3:16"), true),
              QStringLiteral("Play Audio from John 3:16 to End"));
    EXPECT_EQ(PlayVerseAudioContinuousCaption(QStringLiteral("John 3:16"), false),
              QStringLiteral("Play Audio from John 3:16 (Estimated) to End"));
}

} // namespace
