#pragma once

// The results panel's right-click menu as prepared for a click: which verses the clicked list entry
// spans, and the items that differ from the Bible panel's (the copy of the entry's span, the audio
// item, the captions of its own).

#include "modules/common/QVModuleCommonTypes.h"
#include "panels/models/BibleContextMenu.h"

#include <QString>

/// The verses of list entry `ListIndex` (GetListEntryRange): `First` is the entry of `VerseList`, and
/// `Last` the larger of `First` and the entry of `ProxRangeList` at the same index where that list has
/// one (a proximity range), else `First`. -1 and -1 outside the list and for a separator entry
/// (kVerseListSeparator, which stands for no verse).
TVerseRange GetListEntryRange(const TVerseList& VerseList, const TVerseList& ProxRangeList, int ListIndex);

/// The prepared right-click menu of a results panel: the shared verse items, acting on the clicked
/// verse, and the items that act on the clicked entry's whole span.
struct TVerseListContextMenuModel : TVerseContextMenuModel
{
    TVerseRange Entry{-1, -1};       ///< GetListEntryRange of the clicked entry
    QString RefSpan;                 ///< R, or the readable span of the entry when it has one
    TMenuItemState PUPlayVerseAudio; ///< Tag: the clicked list index
};

/// Prepares the results panel's menu for a click on list entry `ClickedVerseListIndex` (-1: none).
/// `Context.PanelVerse` is the view's active verse, used when the click names no verse of
/// `Context.Bible`. "Copy %s" names the entry's span and carries the list index; "Play Audio for %s"
/// shows only with `AudioVerseTiming`.
TVerseListContextMenuModel
PrepareVerseListContextMenu(const TBibleRightClick& Click, int ClickedVerseListIndex,
                            const TBibleMenuContext& Context, const TVerseList& VerseList,
                            const TVerseList& ProxRangeList, bool AudioVerseTiming);
