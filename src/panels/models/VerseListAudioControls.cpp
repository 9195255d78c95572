/*
 * Works out, from values handed in, what list audio plays next and how its toolbar looks. The
 * functions keep no state, so each answer depends on the arguments alone.
 */
#include "panels/models/VerseListAudioControls.h"

#include "panels/models/BibleAudioControls.h"
#include "panels/models/VerseListMenu.h"
#include "render/html/VersePage.h"

int NextListAudioIndex(const TVerseList& VerseList, int From, int Step)
{
    const int count = int(VerseList.size());
    // Both bounds are tested because `Step` may go either way; it must not be 0. In the list 5,
    // separator, 9, going forward from 0 skips 1 and returns 2; from 2 it returns -1.
    for (int i = From + Step; i >= 0 && i < count; i += Step)
        if (VerseList[std::size_t(i)] != kVerseListSeparator)
            return i;
    return -1;
}

TListAudioRequest ListAudioRequest(const TVerseList& VerseList, const TVerseList& ProxRangeList,
                                   int ListIndex)
{
    const TVerseRange range = GetListEntryRange(VerseList, ProxRangeList, ListIndex);
    if (range.First < 0)
        return {};
    // A range 10 to 12 gives {10, 12}; 10 to 10 gives {10, -1}.
    return {range.First, range.Last > range.First ? range.Last : -1};
}

TListAudioButtons ListAudioButtons(const TListAudioSnapshot& s, const TVerseList& VerseList)
{
    TListAudioButtons b;
    const bool oursActive = s.OursPlays && (s.Playing || s.Paused);
    b.PlayPauseImage = s.Playing && s.OursPlays ? aiPause : aiPlay;
    // Stop also works on playback started elsewhere, but a paused one counts only if this panel
    // started it.
    b.StopEnabled = s.Playing || (s.Paused && s.OursPlays);
    b.StepBackEnabled = oursActive && NextListAudioIndex(VerseList, s.ListIndex, -1) >= 0;
    b.StepFwdEnabled = oursActive && NextListAudioIndex(VerseList, s.ListIndex, +1) >= 0;
    b.TimerRunning = s.Playing;
    return b;
}

bool ListAudioEntryEnded(const TAudioPlayState& State, const QObject* Panel, bool Stopped)
{
    return State.FromVerseList && Panel && State.PlayerView == Panel && !State.StoppedByUser && Stopped;
}
