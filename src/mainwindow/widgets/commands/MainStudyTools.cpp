/*
 * Answers the audio calls of the study tools interface by passing them to the main window's
 * chapter audio player. Every operation takes the same path: the override asks `Player()` for the
 * player, calls its method of the same name with unchanged arguments, and hands back any result.
 * No playback state is kept here, so checks, call order and edge cases are settled in the player.
 */
#include "mainwindow/widgets/commands/MainStudyTools.h"

#include "mainwindow/widgets/commands/MainAudio.h"
#include "mainwindow/widgets/window/Main.h"
#include "tools/audio/ChapterAudioPlayer.h"

// The base is built before `FOwner` is bound, and virtual calls made during its construction do
// not reach the overrides below, so none of them can run with `FOwner` unset.
TMainStudyTools::TMainStudyTools(TMain& Owner) : TStudyToolsWindows(Owner), FOwner(Owner) {}

TChapterAudioPlayer& TMainStudyTools::Player() const
{
    // Looked up through the window on each call instead of being cached. The result is a non-const
    // reference even from this const method, which lets the const queries and the playback
    // commands share one accessor.
    return FOwner.Audio().Player();
}

bool TMainStudyTools::IsAudioAvailable() const { return Player().IsAudioAvailable(); }
bool TMainStudyTools::HasAudioVerseTiming() const { return Player().HasAudioVerseTiming(); }
bool TMainStudyTools::IsAudioPlaying() const { return Player().IsAudioPlaying(); }
bool TMainStudyTools::IsAudioStopped() const { return Player().IsAudioStopped(); }
bool TMainStudyTools::IsAudioPaused() const { return Player().IsAudioPaused(); }

void TMainStudyTools::PlayVerseAudio(int StartVerse, bool Continuous, QObject* View, bool FromChapterStart,
                                     int EndVerse, int ListIndex, bool FromVerseList)
{
    // The order matters: `EndVerse` and `ListIndex` are neighbouring ints, and ints and bools
    // convert silently, so swapped arguments would still compile.
    Player().PlayVerseAudio(StartVerse, Continuous, View, FromChapterStart, EndVerse, ListIndex, FromVerseList);
}

void TMainStudyTools::PlayChapterAudioOfVerse(int Verse, QObject* View) { Player().PlayChapterAudioOfVerse(Verse, View); }
void TMainStudyTools::PlayOrResumeAudio() { Player().PlayOrResumeAudio(); }
void TMainStudyTools::PauseAudio() { Player().PauseAudio(); }
void TMainStudyTools::StopAudio() { Player().StopAudio(); }
void TMainStudyTools::StopAudioAndClear() { Player().StopAudioAndClear(); }
// Deletes nothing itself: the player object decides what to release, and later calls still go to
// that object.
void TMainStudyTools::FreeAudioPlayer() { Player().FreeAudioPlayer(); }
void TMainStudyTools::EndAudioContinuousPlay() { Player().EndAudioContinuousPlay(); }
void TMainStudyTools::SeekAudio(std::int64_t PositionMs) { Player().SeekAudio(PositionMs); }
bool TMainStudyTools::AudioStepBack() { return Player().AudioStepBack(); }
bool TMainStudyTools::AudioStepForward() { return Player().AudioStepForward(); }
bool TMainStudyTools::CanAudioStepBack() const { return Player().CanAudioStepBack(); }
bool TMainStudyTools::CanAudioStepForward() const { return Player().CanAudioStepForward(); }
std::int64_t TMainStudyTools::GetAudioLength() const { return Player().GetAudioLength(); }
std::int64_t TMainStudyTools::GetAudioPosition() const { return Player().GetAudioPosition(); }
double TMainStudyTools::GetAudioPositionFraction() const { return Player().GetAudioPositionFraction(); }
int TMainStudyTools::GetAudioVerseAtPosition(std::int64_t OffsetMs) const
{
    return Player().GetAudioVerseAtPosition(OffsetMs);
}
bool TMainStudyTools::EstimateAudioVerse(int& Verse, double& Fraction) const
{
    // Both arguments are references, so the player writes straight into the caller's variables;
    // nothing is preset here for a false result.
    return Player().EstimateAudioVerse(Verse, Fraction);
}
TAudioPlayState TMainStudyTools::GetAudioPlayState() const { return Player().GetAudioPlayState(); }
TAudioProgressInfo TMainStudyTools::GetAudioProgressInfo() const { return Player().GetAudioProgressInfo(); }
