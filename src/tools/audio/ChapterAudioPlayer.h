#pragma once

#include "render/html/StudyTools.h"
#include "tools/audio/AudioMedia.h"
#include "tools/audio/QVChapterAudioData.h"
#include "tools/audio/VerseStartFractions.h"

#include <functional>
#include <memory>
#include <optional>

class TQVBibleModule;

/// Plays the linked chapter audio for the text panels: a chapter, a verse, a verse range or a result
/// list's verses, with stepping by verse, seeking, pause and stop, and answers the panels' polls.
/// Every call is harmless while audio is not available (no player or no links): it does nothing
/// or answers false, 0, -1 or nothing loaded. User-interface thread only.
class TChapterAudioPlayer
{
public:
    /// Shows an error text to the user (a message box in the program).
    using TShowError = std::function<void(const QString&)>;

    explicit TChapterAudioPlayer(TShowError ShowError);
    ~TChapterAudioPlayer();
    TChapterAudioPlayer(const TChapterAudioPlayer&) = delete;
    TChapterAudioPlayer& operator=(const TChapterAudioPlayer&) = delete;

    /// Frees what was set up, then takes `Media` and numbers verses by `Bible` (not owned; it must
    /// outlive the player's set-up). Without either the player stays not ready.
    void InitAudioPlayer(std::unique_ptr<TAudioMedia> Media, const TQVBibleModule* Bible);
    /// Loads the link file; raises its errors (the player stays ready, without links). `Tables` must
    /// outlive the links.
    void LoadAudioLinks(const QString& AudioLinkDataFile,
                        const TVerseTimingTables& Tables = BuiltInVerseTimingTables());
    /// The links while audio is available, else null.
    const TQVChapterAudioData* GetChapterAudioData() const;

    // The audio half of the study tools, with their meaning.
    bool IsAudioAvailable() const;
    bool HasAudioVerseTiming() const;
    bool IsAudioPlaying() const;
    bool IsAudioStopped() const;
    bool IsAudioPaused() const;
    void PlayVerseAudio(int StartVerse, bool Continuous, QObject* View, bool FromChapterStart, int EndVerse,
                        int ListIndex, bool FromVerseList);
    void PlayChapterAudioOfVerse(int Verse, QObject* View);
    void PlayOrResumeAudio();
    void PauseAudio();
    void StopAudio();
    void StopAudioAndClear();
    void FreeAudioPlayer();
    void EndAudioContinuousPlay();
    void SeekAudio(std::int64_t PositionMs);
    bool AudioStepBack();
    bool AudioStepForward();
    bool CanAudioStepBack() const;
    bool CanAudioStepForward() const;
    std::int64_t GetAudioLength() const;
    std::int64_t GetAudioPosition() const;
    double GetAudioPositionFraction() const;
    int GetAudioVerseAtPosition(std::int64_t OffsetMs) const;
    bool EstimateAudioVerse(int& Verse, double& Fraction) const;
    TAudioPlayState GetAudioPlayState() const;
    TAudioProgressInfo GetAudioProgressInfo() const;

    /// Plays chapter `Chapter` of `Book` from its start, continuously.
    void PlayChapterAudio(int Book, int Chapter, QObject* View);

private:
    bool IsReady() const { return FMedia != nullptr && FBible != nullptr; }
    bool HasFile() const;
    bool ModeIs(TAudioMediaMode Mode) const;
    /// Absolute number of the last verse of the play record's chapter.
    int ChapterLastVerse() const;
    float StartFraction(int Verse) const;
    /// Estimated start and end fraction of `Verse` of the play record's chapter.
    void VerseBounds(int Verse, double& Start, double& End) const;
    /// Without timing: the verse at the position and its share (end - start fraction) of the chapter.
    bool CurrentVerseShare(int& Verse, double& Fraction, double& Share) const;
    /// Plays the loaded file from `StartMs` to its end, continuously.
    void PlayFrom(std::int64_t StartMs);
    /// Plays the range that the pending request asks of the loaded file.
    void PlayPending();
    /// Drops the pending request; a file still loading is unloaded and never played.
    void CancelOpening();

    /// What the last PlayVerseAudio asked for, kept while its file loads.
    struct TPendingPlay
    {
        QString File;
        int StartVerse = 0;
        bool Continuous = false;
        bool FromChapterStart = false;
        int EndVerse = -1;
    };

    TShowError FShowError;
    std::unique_ptr<TAudioMedia> FMedia;
    const TQVBibleModule* FBible = nullptr;
    std::unique_ptr<TQVChapterAudioData> FData;
    /// Estimated verse starts, read from the Bible on first need.
    mutable std::optional<TVerseStartFractions> FFractions;
    TAudioPlayState FPlayState;
    TPendingPlay FPending;
    /// The file the media object is loading; empty while none loads.
    QString FOpening;
};
