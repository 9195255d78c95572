/*
 * Computes the audio bar's state, label texts, meter positions and verse numbers from the
 * arguments alone, so nothing is kept between calls and no call order is needed. Playback
 * decisions turn on whether the asking panel started the playback, since panels share what plays.
 * Verse numbers are either counted from 1 within a chapter or absolute across the Bible, and 0
 * means no verse.
 */
#include "panels/models/BibleAudioControls.h"

#include <algorithm>

TAudioBarButtons AudioBarButtons(const TAudioPlayerSnapshot& s)
{
    TAudioBarButtons b;
    const bool oursPlaying = s.Playing && s.OursPlays;
    b.HandCursor = oursPlaying;
    b.StepBackImage = s.Timing ? aiStepBackTimed : aiStepBackEstimated;
    b.StepFwdImage = s.Timing ? aiStepFwdTimed : aiStepFwdEstimated;
    // OursPlays holds during this panel's pause too, so stepping does not depend on Playing.
    // PlayThroughChapters keeps both step buttons enabled at a chapter's edges.
    b.StepBackEnabled = s.OursPlays && (s.CanStepBack || s.PlayThroughChapters);
    b.StepFwdEnabled = s.OursPlays && (s.CanStepForward || s.PlayThroughChapters);
    b.PlayPauseImage = oursPlaying ? aiPause : aiPlay;
    // Any panel may stop what plays; a pause only the panel that paused it.
    b.StopEnabled = s.Playing || (s.Paused && s.OursPlays);
    b.TimerRunning = s.Playing;
    return b;
}

TAudioPlayPause AudioPlayPauseAction(bool Playing, bool Paused, bool OursPlays)
{
    if (Playing && OursPlays)
        return TAudioPlayPause::Pause;
    if (Paused && OursPlays)
        return TAudioPlayPause::Resume;
    // Also reached while another panel's playback plays or is paused.
    return TAudioPlayPause::PlayChapter;
}

TAudioChapterEnd AudioChapterEndAction(bool OursPlays, bool Stopped, const TAudioPlayState& State,
                                       bool PlayThroughChapters)
{
    // StoppedByUser tells a deliberate stop from a chapter that ran out.
    if (!OursPlays || !Stopped || !State.Continuous || State.StoppedByUser)
        return TAudioChapterEnd::None;
    return PlayThroughChapters ? TAudioChapterEnd::PlayNextChapter : TAudioChapterEnd::EndContinuousPlay;
}

bool AudioProgressIsShown(const TAudioProgressInfo& Info, const QObject* Panel, int ShownChapterFirst,
                          int PlayedChapterFirst)
{
    // Requiring a positive first verse keeps two zeros from counting as the same chapter.
    return Info.Enabled && Panel && Info.PlayerControl == Panel && ShownChapterFirst > 0 &&
           ShownChapterFirst == PlayedChapterFirst;
}

namespace {

/// "m:ss" after the sign.
QString MinutesSeconds(QChar sign, int seconds)
{
    // The seconds are zero-padded to two digits: 125 with a plus sign gives "+2:05".
    return QStringLiteral("%1%2:%3").arg(sign).arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TAudioLabels AudioPositionLabels(const TAudioProgressInfo& Info, bool Shown)
{
    if (!Shown || Info.LengthSec < 1)
        return {QStringLiteral("+0:00"), QStringLiteral("-0:00"), false};
    return {MinutesSeconds(QLatin1Char('+'), Info.PositionSec),
            MinutesSeconds(QLatin1Char('-'), Info.LengthSec - Info.PositionSec), true};
}

int AudioMeterProgress(int ClientWidth, std::int64_t PositionMs, std::int64_t LengthMs)
{
    if (ClientWidth <= 0 || LengthMs <= 0)
        return 0;
    // Multiplying first, in 64 bits, keeps the fraction: width 200 at 30000 of 120000 ms gives 50.
    const std::int64_t w = std::int64_t(ClientWidth) * PositionMs / LengthMs;
    return int(std::clamp<std::int64_t>(w, 0, ClientWidth));
}

std::int64_t AudioSeekPosition(int X, int ClientWidth, std::int64_t LengthMs)
{
    if (ClientWidth <= 0 || LengthMs <= 0)
        return 0;
    // Division rounds down, so drawing the returned position may land a pixel left of the click.
    return std::int64_t(std::clamp(X, 0, ClientWidth)) * LengthMs / ClientWidth;
}

int AudioHighlightVerse(int VerseInChapter, int ChapterFirstVerse)
{
    // Both numbers count from 1, hence the minus 1: verse 3 of a chapter starting at 32 is 34.
    return VerseInChapter > 0 ? VerseInChapter + ChapterFirstVerse - 1 : 0;
}

int NextChapterAudioVerse(const TVerseList& Shown, int NumberOfVerses)
{
    if (Shown.empty())
        return 0;
    const int n = Shown.back() + 1;
    return n > NumberOfVerses ? 0 : n;
}

int PrevChapterAudioVerse(const TVerseList& Shown)
{
    if (Shown.empty() || Shown.front() < 2)
        return 0;
    // Verses run on across chapters, so this is the previous chapter's last verse, not its first.
    return Shown.front() - 1;
}

bool AudioPlayWidgetStops(bool Playing, bool OursPlays, const TAudioPlayState& State, int Book, int Chapter,
                          int VerseInChapter, int VerseBeingRead)
{
    return Playing && OursPlays && State.Book == Book && State.Chapter == Chapter &&
           VerseBeingRead == VerseInChapter;
}

bool AudioWidgetsNeedReload(int LastSetVerse, bool Timing, bool IncludePlayButton, bool HasAudioLinks,
                            bool ParaMode)
{
    if (LastSetVerse <= 0)
        return false;
    // Paragraph mode matters only here, where widgets are wanted; otherwise leftover links alone
    // force the reload.
    if (Timing && IncludePlayButton)
        return !HasAudioLinks && !ParaMode;
    return HasAudioLinks;
}

QString PlayVerseAudioCaption(const QString& R)
{
    return QStringLiteral("Play Audio for ") + R;
}

QString PlayVerseAudioContinuousCaption(const QString& R, bool Timing)
{
    return QStringLiteral("Play Audio from ") + R +
           (Timing ? QStringLiteral(" to End") : QStringLiteral(" (Estimated) to End"));
}
