/*
 * Turns toolbar clicks, play-widget clicks and polls into calls on the shared StudyTools player.
 * Entries start through PlayEntry, which asks ListAudioRequest for the verses and hands the player
 * the panel and the list index. Both values come back in the player's state, and later calls use
 * them to tell whose playback it is and which entry is next. UpdateAudioState starts the next
 * entry when one has ended, and only then sets buttons, timer and mark from the player's fresh
 * state.
 */
#include "panels/widgets/VerseListAudioBar.h"

#include "modules/settings/QVProperties.h"
#include "panels/models/BibleAudioControls.h"
#include "panels/models/VerseListAudioControls.h"
#include "panels/widgets/VerseListView.h"
#include "render/html/StudyTools.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QTimer>

TVerseListAudioBar::TVerseListAudioBar(TFrameVerseListView& panel) : TAudioToolBar(&panel), FPanel(panel)
{
    connect(ActionAudioStop, &QAction::triggered, this, [this] { AudioStop(); });
    connect(ActionAudioPlayPause, &QAction::triggered, this, [this] { PlayVerseListAudio(); });
    connect(ActionAudioStepBack, &QAction::triggered, this, [this] { AudioStepBack(); });
    connect(ActionAudioStepFwd, &QAction::triggered, this, [this] { AudioStepFwd(); });
    connect(TimerAudio, &QTimer::timeout, this, [this] { UpdateAudioState(); });
    // The bar starts hidden; UpdateAudioState shows it once the player reports verse timing.
    hide();
}

bool TVerseListAudioBar::FlatBackground() const
{
    return FPanel.IsClonedFrame();
}

bool TVerseListAudioBar::OursPlays() const
{
    // This compares only the panel recorded in the player's state, so callers that care whether
    // sound is running or paused test that as well.
    return StudyTools && StudyTools->GetAudioPlayState().PlayerView == &FPanel;
}

void TVerseListAudioBar::PlayEntry(int ListIndex, bool FromVerseList)
{
    const TVerseListContent& list = FPanel.Content();
    const TListAudioRequest request = ListAudioRequest(list.VerseList(), list.ProxRangeList(), ListIndex);
    if (StudyTools && request.StartVerse > 0)
        StudyTools->PlayVerseAudio(request.StartVerse, false, &FPanel, false, request.EndVerse, ListIndex,
                                   FromVerseList);
}

void TVerseListAudioBar::PlayListFrom(int ListIndex)
{
    FPanel.View()->LoadPageForVerseListIndex(ListIndex);
    PlayEntry(ListIndex, true);
}

void TVerseListAudioBar::PlayEntryAudio(int ListIndex, bool ShiftClicked)
{
    TStudyTools* player = AvailablePlayer();
    if (!player)
        return;
    const TVerseListContent& list = FPanel.Content();
    const TListAudioRequest request = ListAudioRequest(list.VerseList(), list.ProxRangeList(), ListIndex);
    const TAudioPlayState state = player->GetAudioPlayState();
    // All three tests must hold for a click to stop playback. While entry 4 plays, a click on
    // entry 5 switches to 5, and a second click on 5 stops it. A paused entry does not count as
    // playing, so clicking it starts it anew.
    const bool playingThis =
        player->IsAudioPlaying() && state.PlayerView == &FPanel && state.ListIndex == ListIndex;
    if (request.StartVerse > 0 && !playingThis) {
        if (!ShiftClicked)
            FPanel.View()->SetForceSmoothScrollOnNextAudioHilight(true);
        PlayEntry(ListIndex, !ShiftClicked);
    } else {
        player->StopAudioAndClear();
    }
}

void TVerseListAudioBar::PlayVerseListAudio()
{
    TStudyTools* player = StudyTools;
    if (!player)
        return;
    const bool ours = OursPlays();
    if (player->IsAudioPlaying() && ours) {
        player->PauseAudio();
    } else if (player->IsAudioPaused() && ours) {
        player->PlayOrResumeAudio();
    } else if (player->HasAudioVerseTiming()) {
        // From the page's first entry that has a verse.
        const int first =
            NextListAudioIndex(FPanel.Content().VerseList(), FPanel.View()->NextPrev.First - 1, +1);
        // The search above starts one before the page: with First at 20 it is given 19, so entry
        // 20 itself can be chosen. A negative result means no entry was found, and nothing is
        // started.
        if (first < 0)
            return;
        FPanel.View()->SetForceSmoothScrollOnNextAudioHilight(true);
        PlayEntry(first, true);
    } else {
        return;
    }
    UpdateAudioState();
}

void TVerseListAudioBar::StopListAudio()
{
    FLastHighlightedVerseAudio = -1;
    FPanel.View()->HighlightVerseAudioInList(-1, false);
    if (TStudyTools* player = AvailablePlayer(); player && OursPlays())
        player->StopAudioAndClear();
}

void TVerseListAudioBar::AudioStop()
{
    if (StudyTools) {
        StudyTools->StopAudio();
        UpdateAudioState();
    }
}

void TVerseListAudioBar::AudioStepBack()
{
    StepEntry(-1);
}

void TVerseListAudioBar::AudioStepFwd()
{
    StepEntry(+1);
}

void TVerseListAudioBar::StepEntry(int Step)
{
    TStudyTools* player = AvailablePlayer();
    if (!player || !OursPlays())
        return;
    const int index =
        NextListAudioIndex(FPanel.Content().VerseList(), player->GetAudioPlayState().ListIndex, Step);
    // Where there is no entry to step to, the index is negative and the current entry simply goes
    // on.
    if (index >= 0)
        PlayListFrom(index);
}

void TVerseListAudioBar::UpdateAudioState()
{
    TFrameResourceView* view = FPanel.View();
    const TVerseList& verses = FPanel.Content().VerseList();
    TStudyTools* player = AvailablePlayer();
    const bool timing = player && player->HasAudioVerseTiming();
    if (timing) {
        // isHidden reads the bar's own flag. isVisible would also be false whenever the panel is
        // off screen, and show would then be called on each poll.
        if (isHidden())
            show();
        TAudioPlayState state = player->GetAudioPlayState();

        // An entry of this panel's list ended by itself: the next one plays, or the list is done.
        if (ListAudioEntryEnded(state, &FPanel, player->IsAudioStopped())) {
            // This must come before the buttons and the mark are worked out, because it changes
            // what the player is doing.
            const int next = NextListAudioIndex(verses, state.ListIndex, +1);
            if (next >= 0)
                PlayListFrom(next);
            else
                player->StopAudioAndClear();
            // The state read above describes the ended entry; without a second read the buttons
            // and the mark would follow the old list index.
            state = player->GetAudioPlayState();
        }

        const bool ours = state.PlayerView == &FPanel;
        const bool playing = player->IsAudioPlaying();
        const bool paused = player->IsAudioPaused();
        const TListAudioButtons buttons = ListAudioButtons({playing, paused, ours, state.ListIndex}, verses);
        // Starting a running QTimer restarts its interval, so polls arriving faster than the
        // interval would keep putting off its timeout.
        if (buttons.TimerRunning && !TimerAudio->isActive())
            TimerAudio->start();
        else if (!buttons.TimerRunning)
            TimerAudio->stop();
        SetPlayPauseImage(buttons.PlayPauseImage);
        ActionAudioStop->setEnabled(buttons.StopEnabled);
        ActionAudioStepBack->setEnabled(buttons.StepBackEnabled);
        ActionAudioStepFwd->setEnabled(buttons.StepFwdEnabled);

        // While the page is not ready the remembered index stays as it is, so a later poll still
        // sets or removes the mark.
        if (view->DocumentReady()) {
            const int L = state.ListIndex;
            if (ours && (playing || paused) && Properties.HilightAudioVerse) {
                // With entry 4 playing, the first poll marks it and stores 4; later polls skip the
                // call until the index changes.
                if (L != FLastHighlightedVerseAudio) {
                    view->HighlightVerseAudioInList(L, state.FromVerseList);
                    FLastHighlightedVerseAudio = L;
                }
            } else if (FLastHighlightedVerseAudio >= 0) {
                FLastHighlightedVerseAudio = -1;
                view->HighlightVerseAudioInList(-1, false);
            }
        }
    } else {
        TimerAudio->stop();
        if (!isHidden())
            hide();
    }
    // Play widgets come and go with verse timing and the setting (never in paragraph mode).
    if (AudioWidgetsNeedReload(verses.empty() ? 0 : verses.front(), timing,
                               Properties.IncludePlayButtonOnVerseBibleView, view->HasAudioLinks(),
                               view->BibleViewProperties().ParaMode))
        FPanel.Reload();
    // This is also reached when a parent of the panel is hidden, since isVisible takes the parents
    // into account.
    if (!FPanel.isVisible())
        StopListAudio();
}
