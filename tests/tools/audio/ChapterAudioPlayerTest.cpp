// The chapter-audio player over a fake media object: ranges, steps, seeking, the polls of the panels
// and the errors of missing and undecodable files.

#include "tools/audio/ChapterAudioPlayer.h"

#include "FakeAudioMedia.h"
#include "fixtures/CanonBible.h"
#include "tools/audio/AudioLinkFile.h"
#include "tools/audio/AudioTestSupport.h"
#include "tools/audio/CanonChapters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

using enum TQVVerseAudioOffsetType;
constexpr std::int64_t kLength = 100000;

using CanonChapters::Bible;

int Verse(int book, int chapter, int verse)
{
    return Bible().GetVerseNum(book, chapter, verse);
}

class ChapterAudioPlayer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    /// A file on disk for Genesis 1 and 2 (their content is the fake's business) and one for Exodus 1
    /// that the fake cannot decode; the link file names also a Genesis 3 file that does not exist.
    /// Returns the player's media.
    TFakeAudioMedia& Start(TQVVerseAudioOffsetType timing)
    {
        struct Chapter
        {
            int Book, Number;
            const char* Name;
        };
        TChapterFiles files;
        for (const Chapter& c : {Chapter{1, 1, "Gen 1.mp3"}, Chapter{1, 2, "Gen 2.mp3"}, Chapter{2, 1, "Exo #1?.wma"}}) {
            QFile file(Dir.filePath(QString::fromUtf8(c.Name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            files[Verse(c.Book, c.Number, 1)] = file.fileName();
        }
        files[Verse(1, 3, 1)] = Dir.filePath(QStringLiteral("moved away.mp3"));
        SaveAudioLinkData(files, timing, Dir.filePath(QStringLiteral("audiolinks")));
        auto media = std::make_unique<TFakeAudioMedia>();
        media->Lengths[files[Verse(1, 1, 1)]] = kLength;
        media->Lengths[files[Verse(1, 2, 1)]] = kLength;
        TFakeAudioMedia& fake = *media;
        Player.InitAudioPlayer(std::move(media), &Bible());
        Player.LoadAudioLinks(Dir.filePath(QStringLiteral("audiolinks")), Tables);
        return fake;
    }

    QTemporaryDir Dir;
    TVerseTimingTables Tables = AudioTest::SmallTables(90);
    QStringList Errors;
    TChapterAudioPlayer Player{[this](const QString& text) { Errors << text; }};
    QObject View;
};

TEST_F(ChapterAudioPlayer, WithoutLinksEveryCallIsHarmless)
{
    // Ready without links, then not even ready: the panels poll without checks of their own.
    for (bool ready : {true, false}) {
        if (ready)
            Player.InitAudioPlayer(std::make_unique<TFakeAudioMedia>(), &Bible());
        else
            Player.FreeAudioPlayer();
        Player.PlayVerseAudio(Verse(1, 1, 5), false, &View, false, -1, -1, false);
        Player.PlayOrResumeAudio();
        Player.SeekAudio(1000);
        EXPECT_FALSE(Player.IsAudioAvailable());
        EXPECT_FALSE(Player.AudioStepForward());
        EXPECT_FALSE(Player.AudioStepBack());
        EXPECT_EQ(Player.GetAudioVerseAtPosition(0), -1);
        EXPECT_EQ(Player.GetAudioPositionFraction(), 0.0);
        EXPECT_TRUE(SameAudioProgressInfo(Player.GetAudioProgressInfo(), TAudioProgressInfo{}));
        EXPECT_EQ(Player.GetChapterAudioData(), nullptr);
        EXPECT_TRUE(Errors.isEmpty());
    }
}

TEST_F(ChapterAudioPlayer, RangesWithVerseTiming)
{
    // SmallTables: verse v of the Bible starts at AMG 1000 (v - 1) ms, OLB_AB 1500 (v - 1) ms; AMG's
    // trailing silence after verse 30 (Genesis 1's last) is 5135 ms, of which 4735 count.
    struct Case
    {
        const char* Name;
        TQVVerseAudioOffsetType Timing;
        int StartVerse;
        bool Continuous;
        bool FromChapterStart;
        int EndVerse;
        std::int64_t Start, End;
    };
    const Case cases[] = {
        {"verse 5 alone ends 1 ms before verse 6", aotAMG, 5, false, false, -1, 4000, 4999},
        {"verses 5 to 7", aotAMG, 5, false, false, 7, 4000, 6999},
        {"last verse, AMG: trailing silence cut", aotAMG, 30, false, false, -1, 29000, kLength - 4735},
        {"last verse, OLB_AB: to the end", aotOLB_AB, 30, false, false, -1, 43500, kLength},
        {"range into the next chapter ends with the chapter", aotAMG, 3, false, false, Verse(1, 2, 4), 2000,
         kLength - 4735},
        {"continuous from verse 5", aotAMG, 5, true, false, -1, 4000, kLength},
        {"chapter from its start", aotAMG, 5, true, true, -1, 0, kLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeAudioMedia& media = Start(c.Timing);
        const int end = c.EndVerse > 30 ? c.EndVerse : (c.EndVerse > 0 ? Verse(1, 1, c.EndVerse) : -1);
        Player.PlayVerseAudio(Verse(1, 1, c.StartVerse), c.Continuous, &View, c.FromChapterStart, end, -1, false);
        EXPECT_EQ(media.Start, c.Start);
        EXPECT_EQ(media.End, c.End);
        EXPECT_TRUE(Player.IsAudioPlaying());
        const TAudioPlayState state = Player.GetAudioPlayState();
        EXPECT_EQ(state.PlayerView, &View);
        EXPECT_EQ(state.Continuous, c.Continuous);
        EXPECT_EQ(state.ChapterFirstVerse, Verse(1, 1, 1));
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ChapterAudioPlayer, EstimatedStartsWithoutTiming)
{
    // The canon Bible's verses have no text: verse v of a 30-verse chapter starts at the fraction
    // 0.05 + 0.935 (v - 1) / 30. Start = R((L - 2000) f) - (L div 30) div 6.
    struct Case
    {
        int Verse;
        bool FromChapterStart;
        std::int64_t Start;
    };
    for (const Case& c : {Case{1, false, 4900 - 555}, Case{10, false, 32389 - 555}, Case{10, true, 0}}) {
        TFakeAudioMedia& media = Start(aotNone);
        Player.PlayVerseAudio(Verse(1, 1, c.Verse), false, &View, c.FromChapterStart, -1, -1, false);
        EXPECT_EQ(media.Start, c.Start) << c.Verse;
        EXPECT_EQ(media.End, kLength);
        EXPECT_TRUE(Player.GetAudioPlayState().Continuous); // always without timing
    }
    // The estimate follows the position: 0.3305 is verse 10's start, so 0.34 lies in verse 10.
    TFakeAudioMedia& media = Start(aotNone);
    Player.PlayChapterAudioOfVerse(Verse(1, 1, 12), &View);
    media.Pos = 34000;
    int verse = 0;
    double fraction = -1;
    ASSERT_TRUE(Player.EstimateAudioVerse(verse, fraction));
    EXPECT_EQ(verse, Verse(1, 1, 10));
    EXPECT_NEAR(fraction, (0.34 - 0.3305) / (0.935 / 30), 1e-3);
    EXPECT_DOUBLE_EQ(Player.GetAudioPositionFraction(), 0.34);
}

TEST_F(ChapterAudioPlayer, StepsWithVerseTiming)
{
    TFakeAudioMedia& media = Start(aotAMG);
    Player.PlayChapterAudioOfVerse(Verse(1, 1, 1), &View);
    media.Pos = 5500; // verse 6
    EXPECT_TRUE(Player.CanAudioStepForward());
    EXPECT_EQ(Player.GetAudioVerseAtPosition(0), 6);
    ASSERT_TRUE(Player.AudioStepForward());
    EXPECT_EQ(media.Start, 6000);
    EXPECT_EQ(Player.GetAudioPlayState().PlayerView, &View);

    media.Pos = 5500;
    EXPECT_TRUE(Player.AudioStepBack()); // after 5 s: true
    EXPECT_EQ(media.Start, 4000);
    media.Pos = 1500; // verse 2: back to the chapter start, and false within the first 5 s
    EXPECT_FALSE(Player.AudioStepBack());
    EXPECT_EQ(media.Start, 0);

    media.Pos = 29500; // the last verse: no step forward
    EXPECT_FALSE(Player.CanAudioStepForward());
    EXPECT_FALSE(Player.AudioStepForward());

    media.State = TAudioMediaMode::mmStopped;
    EXPECT_EQ(Player.GetAudioVerseAtPosition(0), -1);
    EXPECT_FALSE(Player.CanAudioStepBack());
}

TEST_F(ChapterAudioPlayer, StepsWithoutTiming)
{
    TFakeAudioMedia& media = Start(aotNone);
    Player.PlayChapterAudioOfVerse(Verse(1, 1, 1), &View);
    // Verse 10 (0.3305..0.3617) takes 3117 ms of the chapter.
    media.Pos = 34000;
    ASSERT_TRUE(Player.AudioStepForward());
    EXPECT_EQ(media.Start, 34000 + 3117);
    media.Pos = 34000;
    EXPECT_TRUE(Player.AudioStepBack());
    EXPECT_EQ(media.Start, 34000 - 3117);
    // The last verse runs from 0.95383 to the end (4617 ms): a step forward would reach the length.
    media.Pos = 98000;
    EXPECT_FALSE(Player.CanAudioStepForward());
    EXPECT_FALSE(Player.AudioStepForward());
    EXPECT_TRUE(Player.AudioStepBack());
    EXPECT_EQ(media.Start, 98000 - 4617);
}

TEST_F(ChapterAudioPlayer, PauseResumeStopSeekAndProgress)
{
    TFakeAudioMedia& media = Start(aotNone);
    Player.PlayChapterAudioOfVerse(Verse(1, 2, 7), &View);
    EXPECT_EQ(Player.GetAudioPlayState().ChapterFirstVerse, Verse(1, 2, 1));
    media.Pos = 61500;
    const TAudioProgressInfo playing = Player.GetAudioProgressInfo();
    EXPECT_EQ(playing.LengthSec, 100);
    EXPECT_EQ(playing.PositionSec, 61);
    EXPECT_EQ(playing.PlayerControl, &View);

    Player.PauseAudio();
    EXPECT_TRUE(Player.IsAudioPaused());
    Player.PlayOrResumeAudio();
    EXPECT_EQ(media.Calls.last(), QStringLiteral("Resume"));

    Player.StopAudio();
    EXPECT_TRUE(Player.IsAudioStopped());
    EXPECT_TRUE(Player.GetAudioPlayState().StoppedByUser);
    EXPECT_EQ(Player.GetAudioProgressInfo().PositionSec, 0);
    EXPECT_EQ(media.Start, 0);
    EXPECT_EQ(media.End, kLength);

    Player.SeekAudio(250000); // past the end: kept within the file
    EXPECT_TRUE(Player.IsAudioPlaying());
    EXPECT_FALSE(Player.GetAudioPlayState().StoppedByUser);
    EXPECT_EQ(media.Start, kLength);

    Player.StopAudioAndClear();
    EXPECT_EQ(Player.GetAudioPlayState().Book, 0);
}

TEST_F(ChapterAudioPlayer, ZeroLengthFileGivesNoFractionOrEstimate)
{
    TFakeAudioMedia& media = Start(aotNone);
    media.Lengths[media.Lengths.firstKey()] = 0;
    Player.PlayChapterAudioOfVerse(Verse(1, 1, 1), &View);
    int verse = 0;
    double fraction = 0;
    EXPECT_EQ(Player.GetAudioPositionFraction(), 0.0);
    EXPECT_FALSE(Player.EstimateAudioVerse(verse, fraction));
    EXPECT_FALSE(Player.AudioStepForward());
}

TEST_F(ChapterAudioPlayer, MissingAndUndecodableFilesAreReportedAndThePlayerStaysUsable)
{
    TFakeAudioMedia& media = Start(aotAMG);
    Player.PlayChapterAudioOfVerse(Verse(1, 3, 1), &View);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Error playing audio. File not found: ") +
                                     Dir.filePath(QStringLiteral("moved away.mp3")) + QLatin1Char('\n')));
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("\"Configure Bible Audio\" from the Tools menu")));

    Player.PlayChapterAudioOfVerse(Verse(2, 1, 1), &View);
    ASSERT_EQ(Errors.size(), 2);
    const QString file = Dir.filePath(QStringLiteral("Exo #1?.wma"));
    EXPECT_EQ(Errors[1], QStringLiteral("Error loading audio file: ") + file + QStringLiteral("\nUnsupported audio format: ") + file);
    EXPECT_FALSE(Player.IsAudioPlaying());

    Player.PlayChapterAudioOfVerse(Verse(1, 1, 1), &View);
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Player.IsAudioPlaying());
    EXPECT_EQ(media.End, kLength);
}

// The media object loads while the event loop runs on: nothing waits for it.
TEST_F(ChapterAudioPlayer, AFileThatLoadsLaterPlaysTheNewestRequestUnlessStopped)
{
    TFakeAudioMedia& media = Start(aotAMG);
    media.Deferred = true;
    Player.PlayVerseAudio(Verse(1, 1, 5), false, &View, false, -1, -1, false);
    EXPECT_FALSE(Player.IsAudioPlaying());
    // Another verse of the same chapter before the file loaded: no second load, the newest plays.
    Player.PlayVerseAudio(Verse(1, 1, 7), false, &View, false, -1, -1, false);
    EXPECT_EQ(media.Calls, QStringList{QStringLiteral("Open")});
    ASSERT_TRUE(media.FinishOpen());
    EXPECT_TRUE(Player.IsAudioPlaying());
    EXPECT_EQ(media.Start, 6000);
    EXPECT_EQ(media.End, 6999);
    EXPECT_EQ(Player.GetAudioPlayState().StartVerse, Verse(1, 1, 7));

    // Stopped while the next chapter loads: it never plays.
    Player.PlayChapterAudioOfVerse(Verse(1, 2, 1), &View);
    EXPECT_FALSE(Player.IsAudioPlaying());
    Player.StopAudio();
    EXPECT_FALSE(media.FinishOpen());
    EXPECT_FALSE(Player.IsAudioPlaying());
    // Nor does a file whose links were loaded anew meanwhile.
    Player.PlayChapterAudioOfVerse(Verse(1, 2, 1), &View);
    Player.LoadAudioLinks(Dir.filePath(QStringLiteral("audiolinks")), Tables);
    EXPECT_FALSE(media.FinishOpen());

    // A file that cannot load is told when its load ends.
    Player.PlayChapterAudioOfVerse(Verse(2, 1, 1), &View);
    EXPECT_TRUE(Errors.isEmpty());
    ASSERT_TRUE(media.FinishOpen());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Error loading audio file: ")))
        << Errors[0].toStdString();
    EXPECT_FALSE(Player.IsAudioPlaying());
}

// Links to a named pipe or a device were reported as "File not found" (and opening a pipe would wait
// for a writer): only regular files are played, and the message says what the file is. The player
// does not even try to open them.
TEST_F(ChapterAudioPlayer, LinksToWhatIsNoRegularFileAreRefusedWithItsKind)
{
    const QString fifo = Dir.filePath(QStringLiteral("Gen 4.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Dir.filePath(QStringLiteral("Gen 6.mp3"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case
    {
        int Chapter;
        QString File;
        const char* Kind;
    };
    const Case cases[] = {
        {4, fifo, "a named pipe (FIFO)"},
        {5, QStringLiteral("/dev/zero"), "a character device"},
        {6, folder, "a directory"},
    };
    TChapterFiles files;
    for (const Case& c : cases)
        files[Verse(1, c.Chapter, 1)] = c.File;
    SaveAudioLinkData(files, aotNone, Dir.filePath(QStringLiteral("links")));
    auto owned = std::make_unique<TFakeAudioMedia>();
    TFakeAudioMedia& media = *owned;
    Player.InitAudioPlayer(std::move(owned), &Bible());
    Player.LoadAudioLinks(Dir.filePath(QStringLiteral("links")), Tables);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        Errors.clear();
        Player.PlayChapterAudioOfVerse(Verse(1, c.Chapter, 1), &View);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(
            QStringLiteral("Error playing audio. The file is %1, not an audio file: %2\n")
                .arg(QLatin1String(c.Kind), c.File)))
            << Errors[0].toStdString();
        EXPECT_TRUE(Errors[0].contains(QStringLiteral("Only regular files are played.")));
        EXPECT_FALSE(Player.IsAudioPlaying());
    }
    EXPECT_FALSE(media.Calls.contains(QStringLiteral("Open")));
}

} // namespace
