#pragma once

// The decisions of the results panel's list audio that need no window: which entry plays next (going
// over separators), what the panel asks the player to play for an entry, and the state of the audio
// toolbar's buttons. The panel reads the player (TStudyTools) and hands what it read to these.

#include "modules/common/QVModuleCommonTypes.h"
#include "render/html/StudyTools.h"

/// The playable entry nearest to `From` in direction `Step` (+1 or -1), `From` itself not counted;
/// -1 when there is none. Separator entries carry no verse and are passed over, so playback through
/// a reference list goes on across them.
int NextListAudioIndex(const TVerseList& VerseList, int From, int Step);

/// What PlayVerseAudio is asked for one entry: the entry's first verse, and its last verse or -1 when
/// the entry is one verse.
struct TListAudioRequest
{
    int StartVerse = -1; ///< -1: the entry has no verse (outside the list, a separator)
    int EndVerse = -1;
};
TListAudioRequest ListAudioRequest(const TVerseList& VerseList, const TVerseList& ProxRangeList,
                                   int ListIndex);

/// What the polling step reads of the player for the toolbar.
struct TListAudioSnapshot
{
    bool Playing = false;
    bool Paused = false;
    bool OursPlays = false; ///< this panel started the current playback
    int ListIndex = -1;     ///< the play state's list index
};

/// The audio toolbar's buttons and timer for one polling step.
struct TListAudioButtons
{
    int PlayPauseImage = 5; ///< 4 while this panel's audio plays
    bool StopEnabled = false;
    bool StepBackEnabled = false;
    bool StepFwdEnabled = false;
    bool TimerRunning = false; ///< the 80 ms poll runs exactly while audio plays
    bool operator==(const TListAudioButtons&) const = default;
};
TListAudioButtons ListAudioButtons(const TListAudioSnapshot& s, const TVerseList& VerseList);

/// True when the entry this panel plays has ended by itself and the list goes on: playback came from
/// the list, this panel started it, the user did not stop it, and the player is stopped.
bool ListAudioEntryEnded(const TAudioPlayState& State, const QObject* Panel, bool Stopped);
