#pragma once

#include "panels/widgets/AudioToolBar.h"

class TFrameVerseListView;

/// The results panel's audio toolbar (ToolBarAudio) and list audio: playing the chapter audio of a
/// list entry, and going on entry after entry while the list plays, with the mark on the entry being
/// played and the play widgets of the page.
///
/// Playback belongs to the one shared chapter-audio player (`StudyTools`), which records the panel
/// that started it (PlayerView) and the list index played. The bar polls the player on every idle turn
/// and, while audio plays, every 80 ms (UpdateAudioState); the end of an entry is noticed by the next
/// poll, which starts the next entry. Only the panel that started playback pauses, steps, marks or
/// advances it. The bar shows only while the recording has verse timing.
///
/// A child of its panel; reads the panel's list and view. User-interface thread only.
class TVerseListAudioBar : public TAudioToolBar
{
    Q_OBJECT

public:
    explicit TVerseListAudioBar(TFrameVerseListView& panel);

    /// The play widget of list entry `ListIndex`: stops playback when that entry is the one this panel
    /// plays, or when the entry has no verse; otherwise plays it, and the entries after it unless
    /// `ShiftClicked`.
    void PlayEntryAudio(int ListIndex, bool ShiftClicked);
    /// Play/pause: pauses or resumes this panel's playback; else, with verse timing, plays the list from
    /// the first entry of the page on show.
    void PlayVerseListAudio();
    /// Removes the mark and stops this panel's playback (not another panel's).
    void StopListAudio();
    /// The polling step: the bar's visibility, going on to the next entry, buttons and timer, the mark
    /// on the entry played, and the page's play widgets; a hidden panel stops its playback.
    void UpdateAudioState();

    void AudioStop();
    void AudioStepBack();
    void AudioStepFwd();

    /// The list index last marked as playing; -1 none.
    int LastHighlightedVerseAudio() const { return FLastHighlightedVerseAudio; }

protected:
    bool FlatBackground() const override;

private:
    /// True when this panel started the current playback.
    bool OursPlays() const;
    /// Plays entry `ListIndex`; with `FromVerseList` the entries after it follow.
    void PlayEntry(int ListIndex, bool FromVerseList);
    /// Brings entry `ListIndex` onto the page and plays it and the entries after it.
    void PlayListFrom(int ListIndex);
    /// Plays from the entry before (`Step` -1) or after (+1) the one this panel plays.
    void StepEntry(int Step);

    TFrameVerseListView& FPanel;
    int FLastHighlightedVerseAudio = -1;
};
