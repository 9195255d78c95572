#pragma once

// The main window's verse lists, verse guide and Go To Verse actions: which results panel a verse list
// or a verse guide goes into, "Display Verse(s)", Previous/Next Verse, and what follows a verse the
// user went to (the commentary panel and the verse guide).

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

class QAction;
class QWidget;
class TFrameVerseListView;
class TMain;
class TQVBibleModule;
class TResultsTreeFrame;

/// The verse actions' work for `TMain`, which keeps the state (`FActiveVerseList`, `FActiveVerseGuide`,
/// `FocusResultsOnIdle`, the go-to-verse edit) and forwards the operations of its interface here.
/// Verse numbers are absolute verses of the standard versification. User-interface thread only.
class TVerseActions
{
public:
    /// `Owner` outlives this object; its panels and module library exist before any operation runs.
    explicit TVerseActions(TMain& Owner);

    /// "Display Verse(s)..." (Shift+F5), "Previous Verse" (Alt+Up), "Next Verse" (Alt+Down) and
    /// "Define/Modify Reference Sets", stored as the owner's actions and added to the window so that
    /// their shortcuts work wherever the menus place them.
    void CreateActions();

    /// Shows `Verses` of `Bible` (null: the Bible panel's Bible) described by `Desc`: in the active
    /// verse list, its panel re-captioned `PanelCaption`, when "ReuseVerseLists" is on, else in a new
    /// verse-list panel captioned `PanelCaption`; the list is focused on the next idle turn. Null, and
    /// nothing changes, for an empty list.
    TFrameVerseListView* LoadVerseList(const TVerseList& Verses, const QString& PanelCaption,
                                       const QString& Desc, TQVBibleModule* Bible);
    /// `LoadVerseList` with the panel caption "References".
    TFrameVerseListView* LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc,
                                                TQVBibleModule* Bible);
    /// Fills the one verse-guide tree for `First`..`Last` (sorted by book as "VGPSortByBook" says),
    /// making it on first use (not docked with `NoDock`), else re-captioning its panel `Desc` and
    /// showing it. Does not take the focus. Null when the program has no results trees.
    TResultsTreeFrame* LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock);
    /// Makes the docking panel that holds `VerseListView` visible when it is not showing.
    void ForceShowVerseList(QWidget* VerseListView);

    /// Going to a typed reference: remembers `Verse` as "LastBibleVerse", moves the Bible panel to it,
    /// then the commentary and verse guide follow the ranges, the first one limited to the length of
    /// the chapter it starts in; a passage longer than one verse is written back into the go-to-verse
    /// edit.
    void GoToVerseRange(const TVerseRangeList& Ranges, int Verse);
    /// The commentary part ("SyncGTVCommentary", "GTVCmtyAction") and, with `WithVerseGuide`, the
    /// verse-guide part ("SyncGTVVerseGuide") of the Go To Verse actions; panels are not brought
    /// forward meanwhile (`SuppressPanelShow`).
    void SyncCommentaryAndVerseGuide(const TVerseRangeList& Ranges, int Verse, bool WithVerseGuide);
    /// A verse number double-clicked (`FromWidget` false) or a verse widget clicked or a Ctrl-clicked
    /// link (true): the edit shows the verse, and the Go To Verse actions follow as "DblClickBibleTagGTV"
    /// and "DblClickBibleTagTGuide" say. Verses outside the KJV's numbering do nothing.
    void BibleVerseTagDoubleClicked(int Verse, bool FromWidget);
    /// Previous/Next Verse from the text of the go-to-verse edit; a text that is too short or no
    /// reference beeps.
    void StepVerse(bool Next);
    /// "Display Verse(s)": the verses the user types, each range expanded, in a verse list "User Verses".
    void DisplayVerses();

private:
    TMain& FOwner;
};
