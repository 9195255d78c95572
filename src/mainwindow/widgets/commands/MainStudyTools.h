#pragma once

#include "tools/widgets/StudyToolsWindows.h"

class TChapterAudioPlayer;
class TMain;

/// The study tools of the main window: the topic guide and the English-Strong's index windows, and
/// the chapter audio of the window's player.
class TMainStudyTools final : public TStudyToolsWindows
{
public:
    explicit TMainStudyTools(TMain& Owner);

    bool IsAudioAvailable() const override;
    bool HasAudioVerseTiming() const override;
    bool IsAudioPlaying() const override;
    bool IsAudioStopped() const override;
    bool IsAudioPaused() const override;
    void PlayVerseAudio(int StartVerse, bool Continuous, QObject* View, bool FromChapterStart, int EndVerse,
                        int ListIndex, bool FromVerseList) override;
    void PlayChapterAudioOfVerse(int Verse, QObject* View) override;
    void PlayOrResumeAudio() override;
    void PauseAudio() override;
    void StopAudio() override;
    void StopAudioAndClear() override;
    void FreeAudioPlayer() override;
    void EndAudioContinuousPlay() override;
    void SeekAudio(std::int64_t PositionMs) override;
    bool AudioStepBack() override;
    bool AudioStepForward() override;
    bool CanAudioStepBack() const override;
    bool CanAudioStepForward() const override;
    std::int64_t GetAudioLength() const override;
    std::int64_t GetAudioPosition() const override;
    double GetAudioPositionFraction() const override;
    int GetAudioVerseAtPosition(std::int64_t OffsetMs) const override;
    bool EstimateAudioVerse(int& Verse, double& Fraction) const override;
    TAudioPlayState GetAudioPlayState() const override;
    TAudioProgressInfo GetAudioProgressInfo() const override;

private:
    /// The window's player: the audio calls go to it; it lives as long as the window.
    TChapterAudioPlayer& Player() const;

    TMain& FOwner;
};
