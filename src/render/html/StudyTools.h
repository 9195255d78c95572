#pragma once

#include <QString>

#include <cstdint>

class QObject;

/// The chapter-audio play state: what started playback and what plays.
struct TAudioPlayState
{
    int StartVerse = 0;
    int EndVerse = -1;
    int ListIndex = -1; ///< the verse-list entry being played, -1 none
    bool Continuous = false;
    bool FromVerseList = false; ///< go on with the next list entry when an entry ends
    bool StoppedByUser = false;
    QObject* PlayerView = nullptr; ///< the panel or view that started playback (not owned)
    // The chapter whose file is loaded (KJV numbering), 0 while none is.
    int Book = 0;
    int Chapter = 0;
    int Verse = 0;             ///< verse within the chapter playback started from
    int ChapterFirstVerse = 0; ///< absolute verse number of the chapter's first verse
};

/// The audio progress a panel's audio bar shows.
struct TAudioProgressInfo
{
    int LengthSec = -1;
    int PositionSec = -1;
    bool Enabled = false;
    QObject* PlayerControl = nullptr;
};

/// All four fields equal.
inline bool SameAudioProgressInfo(const TAudioProgressInfo& a, const TAudioProgressInfo& b)
{
    return a.LengthSec == b.LengthSec && a.PositionSec == b.PositionSec && a.Enabled == b.Enabled &&
           a.PlayerControl == b.PlayerControl;
}

/// What the views and panels need of the search and study tools: chapter audio, the topic and
/// verse guide and the English-Strong's report. The tools implement it and set `StudyTools` when they
/// are created; tests install a fake. Calls come from the user-interface thread.
class TStudyTools
{
public:
    virtual ~TStudyTools() = default;

    // Chapter audio.
    /// True when the player is ready and the chapter-audio link data is loaded.
    virtual bool IsAudioAvailable() const = 0;
    /// True when audio is available and the linked recording has verse timing.
    virtual bool HasAudioVerseTiming() const = 0;
    virtual bool IsAudioPlaying() const = 0;
    virtual bool IsAudioStopped() const = 0;
    virtual bool IsAudioPaused() const = 0;
    /// Stops what plays and plays the chapter of `StartVerse` from that verse (from the chapter's
    /// start with `FromChapterStart`): to the file's end when `Continuous` or without timing, else to
    /// the end of `EndVerse` (-1: of StartVerse). Records the play state with `View` as PlayerView.
    /// A missing or unreadable file is reported to the user and nothing plays.
    virtual void PlayVerseAudio(int StartVerse, bool Continuous, QObject* View, bool FromChapterStart,
                                int EndVerse, int ListIndex, bool FromVerseList) = 0;
    /// Plays the whole chapter holding `Verse` from its start, continuously.
    virtual void PlayChapterAudioOfVerse(int Verse, QObject* View) = 0;
    virtual void PlayOrResumeAudio() = 0;
    virtual void PauseAudio() = 0;
    virtual void StopAudio() = 0;
    virtual void StopAudioAndClear() = 0;
    /// Stops playback and frees the player and the chapter-audio data: audio is unavailable until
    /// the tools set it up again. The main window calls it first when it is destroyed.
    virtual void FreeAudioPlayer() = 0;
    virtual void EndAudioContinuousPlay() = 0;
    virtual void SeekAudio(std::int64_t PositionMs) = 0;
    virtual bool AudioStepBack() = 0;
    virtual bool AudioStepForward() = 0;
    virtual bool CanAudioStepBack() const = 0;
    virtual bool CanAudioStepForward() const = 0;
    virtual std::int64_t GetAudioLength() const = 0;
    virtual std::int64_t GetAudioPosition() const = 0;
    virtual double GetAudioPositionFraction() const = 0;
    /// With verse timing, while playing or paused: the verse within the chapter at the position +
    /// `OffsetMs`; -1 otherwise.
    virtual int GetAudioVerseAtPosition(std::int64_t OffsetMs) const = 0;
    /// Without verse timing, while playing or paused: the absolute verse at the position and how far
    /// into it the position lies (0..1). False when nothing is estimated.
    virtual bool EstimateAudioVerse(int& Verse, double& Fraction) const = 0;
    virtual TAudioPlayState GetAudioPlayState() const = 0;
    virtual TAudioProgressInfo GetAudioProgressInfo() const = 0;

    // The topic and verse guide and the English-Strong's report.
    /// Puts `Text` in the guide's topic edit, shows the guide and starts its look-up.
    virtual void TopicGuideLookup(const QString& Text) = 0;
    /// Shows the English-Strong's report with `EnglishWord` in its word box and builds it.
    virtual void EnglishStrongsIndex(const QString& EnglishWord) = 0;
};

/// The study tools; null until they exist (and in tests without a fake).
inline TStudyTools* StudyTools = nullptr;
