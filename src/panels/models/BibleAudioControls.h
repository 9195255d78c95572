#pragma once

// The decisions of a Bible panel's audio bar that need no window: which buttons are enabled and what
// they show, the position labels, the meter's played width and the seek position of a click on it,
// the verse to mark, and where playback goes when it crosses chapters. The bar reads the player
// (TStudyTools) and hands what it read to these functions.

#include "modules/common/QVModuleCommonTypes.h"
#include "render/html/StudyTools.h"

#include <QString>

#include <cstdint>

/// Images of the audio bar (indexes of the audio image list).
enum TAudioImage
{
    aiStepBackEstimated = 0, ///< step back without verse timing
    aiStepFwdTimed = 1,
    aiStepFwdEstimated = 2,
    aiPause = 4,
    aiPlay = 5,
    aiStepBackTimed = 7,
    aiStop = 8,
};

/// What the polling step reads of the player for the buttons.
struct TAudioPlayerSnapshot
{
    bool Timing = false; ///< the recording has verse timing
    bool Playing = false;
    bool Paused = false;
    bool OursPlays = false; ///< the panel asking started the current playback
    bool CanStepBack = false;
    bool CanStepForward = false;
    bool PlayThroughChapters = false;
};

/// The audio bar's buttons, timer and meter cursor for one polling step.
struct TAudioBarButtons
{
    bool HandCursor = false; ///< the meter takes clicks (seeks)
    int StepBackImage = aiStepBackEstimated;
    int StepFwdImage = aiStepFwdEstimated;
    bool StepBackEnabled = false;
    bool StepFwdEnabled = false;
    int PlayPauseImage = aiPlay;
    bool StopEnabled = false;
    bool TimerRunning = false; ///< the 80 ms poll runs exactly while something plays
    bool operator==(const TAudioBarButtons&) const = default;
};
TAudioBarButtons AudioBarButtons(const TAudioPlayerSnapshot& s);

/// What Play/Pause does.
enum class TAudioPlayPause
{
    Pause,      ///< this panel's playback plays
    Resume,     ///< this panel's playback is paused
    PlayChapter ///< anything else: this panel plays the chapter on show
};
TAudioPlayPause AudioPlayPauseAction(bool Playing, bool Paused, bool OursPlays);

/// What the polling step does when the player is found stopped.
enum class TAudioChapterEnd
{
    None,
    PlayNextChapter,  ///< the chapter played to its end and playback goes on through chapters
    EndContinuousPlay ///< the chapter played to its end: note it once
};
TAudioChapterEnd AudioChapterEndAction(bool OursPlays, bool Stopped, const TAudioPlayState& State,
                                       bool PlayThroughChapters);

/// True when the progress of the player is this panel's to show: the progress is enabled, the panel
/// started the playback and shows the chapter being played (`ShownChapterFirst`, the first verse of
/// the chapter on show, equals the play state's ChapterFirstVerse).
bool AudioProgressIsShown(const TAudioProgressInfo& Info, const QObject* Panel, int ShownChapterFirst,
                          int PlayedChapterFirst);

/// Texts of the two position labels and whether they show progress (black) or nothing (grey-blue).
struct TAudioLabels
{
    QString Left;
    QString Right;
    bool Active = false;
    bool operator==(const TAudioLabels&) const = default;
};
/// "+m:ss" played and "-m:ss" remaining while `Shown` and the length is at least a second; else
/// "+0:00" and "-0:00".
TAudioLabels AudioPositionLabels(const TAudioProgressInfo& Info, bool Shown);

/// The played part of a meter `ClientWidth` pixels wide, in pixels (0..ClientWidth); 0 without a
/// length.
int AudioMeterProgress(int ClientWidth, std::int64_t PositionMs, std::int64_t LengthMs);
/// The position (milliseconds) a click at `X` on a meter `ClientWidth` pixels wide seeks to, within
/// 0..LengthMs; 0 for a meter without width.
std::int64_t AudioSeekPosition(int X, int ClientWidth, std::int64_t LengthMs);

/// The absolute verse to mark for the verse `VerseInChapter` being read (from 1; 0 or less: none),
/// 0 for none.
int AudioHighlightVerse(int VerseInChapter, int ChapterFirstVerse);

/// The first verse of the chapter after the one on show (`Shown`: its verses in order) in a Bible of
/// `NumberOfVerses` verses; 0 after the last chapter or with nothing on show.
int NextChapterAudioVerse(const TVerseList& Shown, int NumberOfVerses);
/// The last verse of the chapter before the one on show; 0 before the first chapter.
int PrevChapterAudioVerse(const TVerseList& Shown);

/// True when a click on the play widget of a verse stops playback: the player plays this panel's
/// playback of the verse's book and chapter (KJV numbering), and `VerseBeingRead` (within the
/// chapter) is the clicked verse's number `VerseInChapter`.
bool AudioPlayWidgetStops(bool Playing, bool OursPlays, const TAudioPlayState& State, int Book, int Chapter,
                          int VerseInChapter, int VerseBeingRead);

/// The page must be rendered anew for its play widgets: they are missing though wanted (verse timing,
/// the setting on, not paragraph mode), or shown though not wanted (no timing or the setting off).
/// Only once a verse was set (`LastSetVerse` > 0).
bool AudioWidgetsNeedReload(int LastSetVerse, bool Timing, bool IncludePlayButton, bool HasAudioLinks,
                            bool ParaMode);

/// Captions of the right-click items for verse reference `R`.
QString PlayVerseAudioCaption(const QString& R);
QString PlayVerseAudioContinuousCaption(const QString& R, bool Timing);
