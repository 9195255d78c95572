/*
 * Turns a request to play a verse, a verse range or a chapter into one audio file and one
 * millisecond range on the media object. PlayVerseAudio records the request in FPlayState and
 * FPending, then plays at once if the file is loaded, or opens it and lets the callback play
 * whatever request is newest by then. Verse starts come from the timing tables, or are estimated
 * as fractions of the file's length when there are none. Stepping and the panels' polls go the
 * other way, from the position back to a verse. InitAudioPlayer has to precede LoadAudioLinks,
 * which loads nothing while the player is not ready.
 */
#include "tools/audio/ChapterAudioPlayer.h"

#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "platform/FileKind.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Nearest integer, halves to even.
std::int64_t RoundHalfEven(double value)
{
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return std::llrint(value);
}

/// The verse playing this far ahead of the position counts as the current one when stepping.
constexpr std::int64_t kStepLookAheadMs = 40;
/// A step back this early in a chapter answers false, so that a panel may go to the previous chapter.
constexpr std::int64_t kStepBackChapterStartMs = 4999;
// Without timing, a step forward is offered only while more than this is left: in a file of 60000
// ms up to position 54999.
constexpr std::int64_t kStepForwardEndMarginMs = 5000;

} // namespace

TChapterAudioPlayer::TChapterAudioPlayer(TShowError ShowError) : FShowError(std::move(ShowError)) {}

TChapterAudioPlayer::~TChapterAudioPlayer()
{
    // The callback given to Open holds `this`, so a load still running must be dropped before the
    // members go.
    FreeAudioPlayer();
}

void TChapterAudioPlayer::InitAudioPlayer(std::unique_ptr<TAudioMedia> Media, const TQVBibleModule* Bible)
{
    // Runs before the arguments are tested, so a call with null media or a null Bible also ends
    // the old set-up. The links go with it and have to be loaded again.
    FreeAudioPlayer();
    if (!Media || Bible == nullptr)
        return;
    FMedia = std::move(Media);
    FBible = Bible;
}

void TChapterAudioPlayer::FreeAudioPlayer()
{
    // Comes first, while FMedia still exists, so that no load outcome can arrive during the
    // teardown.
    CancelOpening();
    FPlayState = {};
    if (FMedia) {
        FMedia->Stop();
        FMedia->Close();
    }
    FMedia.reset();
    FData.reset();
    // The fractions were computed from the old Bible and would be wrong for the next one.
    FFractions.reset();
    FBible = nullptr;
}

void TChapterAudioPlayer::LoadAudioLinks(const QString& AudioLinkDataFile, const TVerseTimingTables& Tables)
{
    // Also cancels a load in progress; otherwise its callback could reach PlayPending, which reads
    // FData, after the links are gone. The old links are dropped before the new ones are read, so
    // an exception from the constructor leaves FData null.
    StopAudioAndClear();
    FData.reset();
    if (IsReady())
        FData = std::make_unique<TQVChapterAudioData>(AudioLinkDataFile, Tables);
}

const TQVChapterAudioData* TChapterAudioPlayer::GetChapterAudioData() const
{
    return IsAudioAvailable() ? FData.get() : nullptr;
}

bool TChapterAudioPlayer::IsAudioAvailable() const
{
    return IsReady() && FData != nullptr;
}

bool TChapterAudioPlayer::HasAudioVerseTiming() const
{
    return IsAudioAvailable() && FData->HasVerseTiming();
}

bool TChapterAudioPlayer::HasFile() const
{
    // Also false while a file is loading, because the media object names no file until then. The
    // playing, stopped and paused queries are therefore all false during a load.
    return IsReady() && !FMedia->FileName().isEmpty();
}

bool TChapterAudioPlayer::ModeIs(TAudioMediaMode Mode) const
{
    return HasFile() && FMedia->Mode() == Mode;
}

bool TChapterAudioPlayer::IsAudioPlaying() const
{
    return ModeIs(TAudioMediaMode::mmPlaying);
}

bool TChapterAudioPlayer::IsAudioStopped() const
{
    return ModeIs(TAudioMediaMode::mmStopped);
}

bool TChapterAudioPlayer::IsAudioPaused() const
{
    return ModeIs(TAudioMediaMode::mmPaused);
}

int TChapterAudioPlayer::ChapterLastVerse() const
{
    // Relies on GetVerseNum bringing 255, more than any chapter has, down to the chapter's last
    // verse.
    return FBible->GetVerseNum(FPlayState.Book, FPlayState.Chapter, 255);
}

float TChapterAudioPlayer::StartFraction(int Verse) const
{
    // Built once and kept until FreeAudioPlayer; FBible must be set.
    if (!FFractions)
        FFractions.emplace(*FBible);
    return FFractions->StartFraction(Verse);
}

void TChapterAudioPlayer::PlayVerseAudio(int StartVerse, bool Continuous, QObject* View,
                                         bool FromChapterStart, int EndVerse, int ListIndex,
                                         bool FromVerseList)
{
    if (!IsAudioAvailable())
        return;
    FPlayState.PlayerView = View;
    if (IsAudioPlaying() || IsAudioPaused())
        FMedia->Stop();

    int book = 0, chapter = 0, verse = 0;
    FBible->GetReference(StartVerse, book, chapter, verse);
    FPlayState.Book = book;
    FPlayState.Chapter = chapter;
    FPlayState.Verse = verse;
    // Book 0 means that the number belongs to no chapter, so there is no first verse to look up.
    FPlayState.ChapterFirstVerse = book == 0 ? 0 : FBible->GetVerseNum(book, chapter, 1);
    FPlayState.StartVerse = StartVerse;
    FPlayState.EndVerse = EndVerse;
    FPlayState.ListIndex = ListIndex;
    FPlayState.FromVerseList = FromVerseList;
    // Without timing the end of a verse is unknown and the file plays to its end, so the record
    // says continuous whatever was asked.
    FPlayState.Continuous = Continuous || !FData->HasVerseTiming();
    FPlayState.StoppedByUser = false;

    const QString file = FData->GetVerseAudioFile(StartVerse, *FBible);
    // Set before the branches below, because PlayPending takes its request from here. A request
    // still waiting for another file is replaced.
    FPending = {file, StartVerse, Continuous, FromChapterStart, EndVerse};
    if (!file.isEmpty() && FMedia->FileName() == file) {
        PlayPending();
        return;
    }
    // Only regular files are played: a device never ends and a named pipe waits for a writer.
    if (!IsRegularFile(file)) {
        // An earlier request whose file is still loading must not start playing after this error.
        CancelOpening();
        // An empty kind text selects the "not found" message; otherwise the text names what the
        // path is instead of a regular file.
        const QString kind = FileKindText(file);
        if (FShowError)
            FShowError(
                kind.isEmpty()
                    ? QStringLiteral("Error playing audio. File not found: ") + file + QLatin1Char('\n') +
                          QStringLiteral(
                              "The file may have been moved since configuring Bible audio. Please "
                              "select \"Configure Bible Audio\" from the Tools menu to link audio files.")
                    : QStringLiteral("Error playing audio. The file is %1, not an audio file: %2")
                              .arg(kind, file) +
                          QLatin1Char('\n') +
                          QStringLiteral(
                              "Only regular files are played. Please select \"Configure Bible Audio\" "
                              "from the Tools menu to link audio files."));
        return;
    }
    // The file loads while the event loop runs on; the newest request plays once it has loaded.
    if (FOpening == file)
        return;
    // While this names the file, further requests for it only replace FPending: verse 3 and then
    // verse 7 of one chapter, asked during the load, cause one Open, and verse 7 plays.
    FOpening = file;
    FMedia->Open(file, [this, file](const QString& Error) {
        FOpening.clear();
        if (!Error.isEmpty()) {
            if (FShowError)
                FShowError(QStringLiteral("Error loading audio file: ") + file + QLatin1Char('\n') + Error);
        } else if (FPending.File == file) {
            // A load whose file the newest request no longer names ends without playing.
            PlayPending();
        }
    });
}

void TChapterAudioPlayer::CancelOpening()
{
    FPending = {};
    // Only an unfinished load is closed. A loaded file stays loaded, so the next request for the
    // same chapter can play without another Open.
    if (!FOpening.isEmpty() && FMedia) {
        FOpening.clear();
        FMedia->Close();
    }
}

void TChapterAudioPlayer::PlayPending()
{
    // Takes the request out, so that it is played once only, and keeps a copy for the error text.
    const TPendingPlay pending = std::exchange(FPending, {});
    const int StartVerse = pending.StartVerse;
    try {
        const std::int64_t length = FMedia->Length();
        std::int64_t start = 0;
        std::int64_t end = length;
        const int lastVerse = ChapterLastVerse();
        if (FData->HasVerseTiming()) {
            if (!pending.FromChapterStart)
                start = FData->GetVerseStartMs(StartVerse);
            // The range ends 1 ms before the verse after the last one wanted: with verse starts at
            // 12000 and 15000 the first verse plays 12000 to 14999. The chapter's last verse has
            // no following start and plays to the end of the file, less the trailing time for
            // aotAMG.
            if (!pending.Continuous) {
                int playTo = StartVerse;
                // An EndVerse of -1, or one not after the start, plays the single verse; one
                // beyond the chapter is cut to its last verse.
                if (pending.EndVerse > StartVerse)
                    playTo = std::min(pending.EndVerse, lastVerse);
                if (playTo < lastVerse)
                    end = std::int64_t(FData->GetVerseStartMs(playTo + 1)) - 1;
                else if (FData->VerseTimingOffsetType() == TQVVerseAudioOffsetType::aotAMG)
                    end = length - FData->GetChapterTrailingMs(playTo);
            }
        } else if (!pending.FromChapterStart) {
            const int verseCount = std::max(lastVerse - FPlayState.ChapterFirstVerse + 1, 1);
            // The start is moved forward by a sixth of an average verse, so that an estimate
            // slightly too late does not cut off the beginning. With 302000 ms, fraction 0.25 and
            // 30 verses: 75000 - 10066 / 6 = 73323. A negative result is raised to 0 below.
            start =
                RoundHalfEven(double(length - 2000) * StartFraction(StartVerse)) - (length / verseCount) / 6;
        }
        // Timing tables of another recording can point past this file: keep the range inside it.
        end = std::clamp<std::int64_t>(end, 0, length);
        // Needs the clamped end, since SetRange requires start <= end. For a 60000 ms file, 70000
        // to 74999 becomes the empty range 60000 to 60000.
        start = std::clamp<std::int64_t>(start, 0, end);
        FMedia->SetRange(start, end);
        // PlayVerseAudio has already stopped a paused file, so this plays the new range instead of
        // resuming the old one.
        PlayOrResumeAudio();
    } catch (const Exception& e) {
        if (FShowError)
            FShowError(QStringLiteral("Error initializing audio playback: ") + pending.File +
                       QLatin1Char('\n') + e.Message());
    }
}

void TChapterAudioPlayer::PlayChapterAudio(int Book, int Chapter, QObject* View)
{
    if (IsReady())
        PlayVerseAudio(FBible->GetVerseNum(Book, Chapter, 1), true, View, true, -1, -1, false);
}

void TChapterAudioPlayer::PlayChapterAudioOfVerse(int Verse, QObject* View)
{
    if (!IsReady())
        return;
    int book = 0, chapter = 0, verse = 0;
    FBible->GetReference(Verse, book, chapter, verse);
    if (book != 0)
        PlayChapterAudio(book, chapter, View);
}

void TChapterAudioPlayer::PlayOrResumeAudio()
{
    if (!IsAudioAvailable() || !HasFile())
        return;
    FPlayState.StoppedByUser = false;
    if (IsAudioPaused())
        FMedia->Resume();
    else
        FMedia->Play();
}

void TChapterAudioPlayer::PauseAudio()
{
    if (IsAudioPlaying())
        FMedia->Pause();
}

void TChapterAudioPlayer::StopAudio()
{
    // A file still loading is not played once it has loaded.
    CancelOpening();
    // StoppedByUser is set only if something was playing or paused; a range that ran out by itself
    // leaves it false, which tells the two kinds of stop apart.
    if (!IsAudioPlaying() && !IsAudioPaused())
        return;
    FPlayState.StoppedByUser = true;
    FMedia->Stop();
    // Drops the verse range, so that a later PlayOrResumeAudio plays the whole file from its
    // start.
    FMedia->SetRange(0, FMedia->Length());
}

void TChapterAudioPlayer::StopAudioAndClear()
{
    if (!IsReady())
        return;
    StopAudio();
    FPlayState = {};
}

void TChapterAudioPlayer::EndAudioContinuousPlay()
{
    // Changes the record only; the range already set on the media object plays on to its end.
    FPlayState.Continuous = false;
}

void TChapterAudioPlayer::PlayFrom(std::int64_t StartMs)
{
    const std::int64_t length = FMedia->Length();
    // Runs to the end of the file, so an earlier verse end no longer applies and the record
    // becomes continuous. The caller must have checked that a file is loaded.
    FMedia->SetRange(std::clamp<std::int64_t>(StartMs, 0, length), length);
    FPlayState.Continuous = true;
    FPlayState.StoppedByUser = false;
    FMedia->Play();
}

void TChapterAudioPlayer::SeekAudio(std::int64_t PositionMs)
{
    if (IsAudioAvailable() && HasFile())
        PlayFrom(PositionMs);
}

void TChapterAudioPlayer::VerseBounds(int Verse, double& Start, double& End) const
{
    // The first verse is pinned to 0 and the last to 1, so that the verses cover the whole file
    // and no fraction beyond the chapter is read.
    Start = Verse == FPlayState.ChapterFirstVerse ? 0.0 : StartFraction(Verse);
    End = Verse >= ChapterLastVerse() ? 1.0 : StartFraction(Verse + 1);
}

bool TChapterAudioPlayer::CurrentVerseShare(int& Verse, double& Fraction, double& Share) const
{
    if (!EstimateAudioVerse(Verse, Fraction))
        return false;
    double start = 0, end = 0;
    VerseBounds(Verse, start, end);
    Share = std::max(end - start, 0.0);
    return true;
}

bool TChapterAudioPlayer::AudioStepForward()
{
    if (!IsAudioAvailable() || !IsAudioPlaying())
        return false;
    if (FData->HasVerseTiming()) {
        // Verse numbers here count from 1 within the chapter. If the next verse starts at 15000,
        // position 14970 already counts as in it, so the step goes one verse further instead of
        // moving 30 ms. An unknown verse (-1) gives 0 and is refused.
        const int next = GetAudioVerseAtPosition(kStepLookAheadMs) + 1;
        if (next < 2 || next > ChapterLastVerse() - FPlayState.ChapterFirstVerse + 1)
            return false;
        PlayVerseAudio(FBible->GetVerseNum(FPlayState.Book, FPlayState.Chapter, next), true,
                       FPlayState.PlayerView, false, -1, -1, false);
        return true;
    }
    int verse = 0;
    double fraction = 0, share = 0;
    if (!CurrentVerseShare(verse, fraction, share))
        return false;
    const std::int64_t length = FMedia->Length();
    // Jumps by the estimated length of the current verse: at 30000 of 200000 ms with a share of
    // 0.05 the target is 40000.
    const std::int64_t target = FMedia->Position() + RoundHalfEven(double(length) * share);
    if (target >= length)
        return false;
    PlayFrom(target);
    return true;
}

bool TChapterAudioPlayer::AudioStepBack()
{
    if (!IsAudioAvailable() || !IsAudioPlaying())
        return false;
    // Read before playback restarts, because the answer depends on where the step began. The step
    // is carried out even when the answer is false.
    const std::int64_t before = FMedia->Position();
    if (FData->HasVerseTiming()) {
        const int previous = GetAudioVerseAtPosition(kStepLookAheadMs) - 1;
        if (previous > 0)
            PlayVerseAudio(FBible->GetVerseNum(FPlayState.Book, FPlayState.Chapter, previous), true,
                           FPlayState.PlayerView, false, -1, -1, false);
        else
            PlayVerseAudio(FPlayState.ChapterFirstVerse, true, FPlayState.PlayerView, true, -1, -1, false);
    } else {
        int verse = 0;
        double fraction = 0, share = 0;
        if (CurrentVerseShare(verse, fraction, share))
            PlayFrom(std::max<std::int64_t>(before - RoundHalfEven(double(FMedia->Length()) * share), 0));
    }
    return before > kStepBackChapterStartMs;
}

bool TChapterAudioPlayer::CanAudioStepForward() const
{
    if (!IsAudioAvailable() || !IsAudioPlaying())
        return false;
    if (FData->HasVerseTiming())
        return GetAudioVerseAtPosition(kStepLookAheadMs) <
               ChapterLastVerse() - FPlayState.ChapterFirstVerse + 1;
    return FMedia->Position() < FMedia->Length() - kStepForwardEndMarginMs;
}

bool TChapterAudioPlayer::CanAudioStepBack() const
{
    return IsAudioAvailable() && IsAudioPlaying();
}

std::int64_t TChapterAudioPlayer::GetAudioLength() const
{
    return IsAudioAvailable() && HasFile() ? FMedia->Length() : 0;
}

std::int64_t TChapterAudioPlayer::GetAudioPosition() const
{
    return IsAudioAvailable() && HasFile() ? FMedia->Position() : 0;
}

double TChapterAudioPlayer::GetAudioPositionFraction() const
{
    if (!IsAudioAvailable() || !(IsAudioPlaying() || IsAudioPaused()))
        return 0;
    const std::int64_t length = FMedia->Length();
    return length > 0 ? double(FMedia->Position()) / double(length) : 0.0;
}

int TChapterAudioPlayer::GetAudioVerseAtPosition(std::int64_t OffsetMs) const
{
    if (!HasAudioVerseTiming() || !(IsAudioPlaying() || IsAudioPaused()) || FPlayState.Book == 0)
        return -1;
    // The timing look-up takes an int, and a negative offset may reach before the start of the
    // file.
    const std::int64_t at = std::clamp<std::int64_t>(FMedia->Position() + OffsetMs, 0, INT32_MAX);
    return FData->GetVerseForMillisecondsOffset(int(at), FPlayState.Book, FPlayState.Chapter, *FBible);
}

bool TChapterAudioPlayer::EstimateAudioVerse(int& Verse, double& Fraction) const
{
    if (!IsAudioAvailable() || !(IsAudioPlaying() || IsAudioPaused()) || FPlayState.Book == 0)
        return false;
    const std::int64_t length = FMedia->Length();
    if (length <= 0)
        return false;
    const double p = double(FMedia->Position()) / double(length);
    const int last = ChapterLastVerse();
    int verse = FPlayState.ChapterFirstVerse;
    // Finds the last verse whose start lies before the position; a position exactly on a start
    // still counts to the verse before. `Verse` is an absolute number, unlike the result of
    // GetAudioVerseAtPosition.
    while (verse < last && p > StartFraction(verse + 1))
        ++verse;
    double start = 0, end = 0;
    VerseBounds(verse, start, end);
    Verse = verse;
    // How far the verse has been played: bounds 0.2 and 0.3 at position 0.225 give 0.25. A verse
    // without extent gives 0.
    Fraction = end > start ? std::clamp((p - start) / (end - start), 0.0, 1.0) : 0.0;
    return true;
}

TAudioPlayState TChapterAudioPlayer::GetAudioPlayState() const
{
    return IsAudioAvailable() ? FPlayState : TAudioPlayState{};
}

TAudioProgressInfo TChapterAudioPlayer::GetAudioProgressInfo() const
{
    TAudioProgressInfo info;
    if (!IsAudioAvailable() || !(IsAudioStopped() || IsAudioPlaying() || IsAudioPaused()))
        return info;
    info.LengthSec = int(FMedia->Length() / 1000);
    // A stopped file may still stand at the end of its range, so it is reported as 0.
    info.PositionSec = IsAudioStopped() ? 0 : int(FMedia->Position() / 1000);
    info.Enabled = true;
    info.PlayerControl = FPlayState.PlayerView;
    return info;
}
