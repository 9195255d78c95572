#pragma once

#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/PanelHistory.h"
#include "panels/widgets/TextPanel.h"
#include "platform/StringList.h"
#include "render/widgets/FrameResourceView.h"

#include <QString>

#include <optional>

class QToolBar;
class TCommentMenus;
class QToolButton;
class TQVBibleModule;
class TQVVirtualComboEdit;

/// The commentary panel: one entry of one commentary at a time in its HTML view, a tab per
/// commentary of the main window, an entry picker over the commented verses of the selected
/// commentary, back and forward history, previous/next stepping between commented verses, and tabs
/// coloured where their commentary has a comment on the verse shown. The main window holds one (its
/// FrameComment); every further one is a clone, which shows only the entry text.
///
/// A commentary has one entry slot per verse of the standard versification, so the panel addresses
/// entries by the 0-based absolute verse (entry = verse - 1, 0..31101; -1 for none). Every verse
/// text the panel writes comes from the main window's KJV, whatever Bible the Bible panel shows.
///
/// Modules belong to the main window; tab i stands for commentary i of the main window's list as it
/// was when the tabs were built. The panel checks that list before it uses a module: while the main
/// window's list differs, no commentary is current, and the next idle turn rebuilds the tabs
/// (ReInitTabs). History items name their module by identity only; those of a module that went away
/// are dropped before the history is shown or stepped through. All of the panel runs on the
/// user-interface thread.
class TFrameCommentView : public TFrameTextPanel
{
    Q_OBJECT

public:
    explicit TFrameCommentView(QWidget* owner = nullptr);
    ~TFrameCommentView() override;

    // --- set-up by the main window
    /// Resets the picker, history and sub-title and builds one tab per commentary: called once for
    /// the main panel after the modules are loaded, and for each clone.
    void Initialize(const TQVCommentaryModuleArray& AllCommentaries);
    /// Rebuilds the tabs after the commentary list changed (a user commentary created, renamed or
    /// deleted), keeping the selected commentary when it is still there; empties the history.
    void ReInitTabs(const TQVCommentaryModuleArray& AllCommentaries);

    // --- showing entries. Verses are 0-based absolute verses; one outside -1..31101 shows nothing.
    /// Selects commentary `MNum` (its index in the main window's list; an index it does not hold
    /// changes nothing) and shows its entry for `VerseIndex0`, re-rendering when `Force` is set or the
    /// commentary changes. References touching the absolute verses HighLightVerseLow..Hi are marked
    /// (a bound below 1 marks nothing).
    void LoadModuleAndEntryByVerse(int MNum, int VerseIndex0, bool Force, int HighLightVerseLow,
                                   int HighLightVerseHi);
    /// Shows the selected commentary's entry for a verse, without changing the tab.
    void LoadEntryTextByVerse(int VNum0base);
    /// Shows the entry whose title has index `Value` in the selected commentary's title list (the
    /// picker's items, "cen:" links). A title that is no reference or an index the list does not hold
    /// shows nothing; the tabs are recoloured.
    void LoadEntryTextByNum(int Value);
    /// The view's "cen:" links: LoadEntryTextByNum.
    void ClickedNewEntry(int Value) { LoadEntryTextByNum(Value); }
    /// Re-renders the shown entry with the current view settings; records no history.
    void Reload();
    /// Shows the previous or next verse with a comment in the selected commentary, wrapping around.
    void PreviousEntry();
    void NextEntry();
    /// Shows item `N` of the back list (0: the most recent); nothing without one.
    void HistoryBack(int N) override;
    void HistoryForward(int N) override;

    // --- tabs
    /// Selects the next visible tab whose commentary has a comment on the verse shown, wrapping.
    void NextTab();
    void ShowFavoriteTabs();
    /// Colours each tab by whether its commentary has a comment on the verse shown and shows or hides
    /// the pen of user-editable commentaries (UserTabIcon).
    void UpdateTabCorrespondence();

    // --- view operations
    void PrintDisplayedHTML();
    /// Finds and marks the first occurrence of the text (case is not matched).
    bool Find(const QString& FindString, bool MatchCase);

    // --- properties
    /// The commentary of the selected tab; null without tabs, without a selected tab, or while the
    /// main window's list is not the one the tabs were built from.
    TQVCommentaryModule* CurrentCommentary() const;
    /// The entry shown (a 0-based verse); -1 for none.
    int Entry() const { return CurrentEntry; }

    const TPanelHistory& History() const { return FHistory; }
    /// The commentaries the tabs stand for (tab i: Commentaries()[i]), the main window's list when
    /// last taken.
    const TQVCommentaryModuleArray& Commentaries() const { return FCommentaries; }
    /// Runs the update handlers of the panel's actions and checks the modules (as the idle handler
    /// does).
    void ActionListUpdate();

    // --- components (owned by the panel; named as in the form description)
    QToolBar* ToolBar = nullptr; ///< back, forward, the entry picker, previous/next entry
    TQVVirtualComboEdit* vComboEdit = nullptr;

    // --- menus and commands (TCommentMenus: actions, right-click and tab menus, user comments)
    /// The panel's menus and commands; owned by the panel.
    TCommentMenus* Menus = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Construction phases.
    void CreateComponents();
    void CreateActions();
    void ConnectComponents();
    void ScaleToTouch();

    // Hooks of the panel base.
    TPanelModule HoverModule() const override { return TPanelModule{nullptr, CurrentCommentary()}; }
    void StepPrevious() override { PreviousEntry(); }
    void StepNext() override { NextEntry(); }
    void RzTabControl1Change() override;
    std::vector<THistoryMenuItem> HistoryMenuItems(bool back) override;
    void ApplicationEvents1Idle(bool& done) override;
    /// The tab menu of TCommentMenus.
    void TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos) override;

    /// Rebuilds the tabs from `FCommentaries` inside one update bracket, none selected, without
    /// running the tab-change handler.
    void BuildTabs();
    /// ReInitTabs; with `KeepHistory` (the main window's list changed under the panel) the history
    /// keeps the items of the commentaries still there and the re-display records nothing.
    void RebuildTabs(const TQVCommentaryModuleArray& AllCommentaries, bool KeepHistory);
    /// The picker's items: the selected commentary's titles; the reference of the verse shown.
    void LoadPickerList();
    /// Steps 1 and 2 shared by every display of an entry: audio, bringing the panel forward, history.
    void BeginEntryDisplay();
    /// Shows `verse` of the selected commentary with the reference marks of `low`..`high`.
    void ShowEntry(int verse, int low, int high);
    /// The item on show for the history: none when nothing is shown or its verse has no comment.
    std::optional<TPanelHistoryItem> ShownItem() const;
    void StepHistory(int N, bool back);
    /// Drops history items of commentaries the main window no longer has and, when its list changed
    /// (after Initialize), rebuilds the tabs keeping the rest of the history. True when it did.
    bool CheckModules();
    bool IsMainFrame() const;
    const TQVBibleModule* KJV() const;
    /// The reference text of a 0-based verse with short book names; empty for a negative verse or
    /// without a KJV.
    QString VerseRefText(int verse) const;

    // Picker handlers.
    void vComboEditItemSelect(int ItemIndex);
    void vComboEditInvalidItemSelected(const QString& Text);
    void vComboEditGetNoEntrySelectEditText(QString& DisplayText);
    void vComboEditGetCustomSuggestList(const TStringList* CurrentStringList, std::vector<int>& SuggestList,
                                        const QString& Text, bool& DoSuggest);
    void DMTextTarget1Drop(const QString& Text);

    TPanelHistory FHistory;
    /// Cache of the picker's suggestions: the 1-based verse of each commented verse of the selected
    /// commentary, one per picker item; emptied whenever an entry is shown or the tabs change.
    TVerseList FModuleCommentsVerseList;
    /// The picker's items: a copy of the selected commentary's titles, so that the picker never reads
    /// a commentary the main window has deleted.
    TStringList FPickerTitles;
    int CurrentEntry = -1;
    /// The commentary the view shows (the view's CurrentModule); an identity, compared with the
    /// main window's list before use.
    const void* FShownModule = nullptr;
    TQVCommentaryModuleArray FCommentaries;
    bool UpdateList = true;
    /// Set while LoadModuleAndEntryByVerse selects a tab: the tab-change handler then leaves the
    /// display to it instead of showing the old verse in the new commentary first.
    bool FSelectingTab = false;
    /// Initialize has run: from then on the tabs follow the main window's list.
    bool FInitialized = false;
    TImageList CVImageList_hc16;
    TImageList CVImageList_hc24;
};
