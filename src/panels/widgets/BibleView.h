#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/BibleDisplayOptions.h"
#include "panels/models/BibleHistory.h"
#include "panels/widgets/BibleViewOptions.h"
#include "panels/widgets/PendingVerse.h"
#include "panels/widgets/TextPanel.h"
#include "panels/widgets/ViewLinkModules.h"
#include "render/widgets/FrameResourceView.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QToolButton;
class TBibleAudioBar;
class TBibleContextMenu;
class TBibleMarkupMenu;
class TBibleSelectors;
class TToolBarRows;
class TQVBibleModule;
class TQVStrongsDataModule;

using TQVBibleModuleArray = std::vector<TQVBibleModule*>;

/// The Bible text panel: one chapter of one Bible module at a time in its HTML view, a tab per Bible
/// of the main window, book and chapter selectors, back and forward history, chapter stepping, an
/// optional compare version beside the text and the panel's own display toggles. The main window
/// holds one (its FrameBible); every further one is a clone, which shows only the text.
///
/// Modules belong to the main window; the panel refers to them only as entries of the main window's
/// lists (`MainModules`), which it checks before it uses them: when a module is closed or deleted, the panel
/// moves to another Bible (or shows nothing) on the next idle turn, or at once when the main window
/// calls ModulesChanged. The view's module pointers are reset with it. The modules of the view's
/// links it keeps as the results panel does (TViewLinkModules).
///
/// Verse numbers are absolute verse numbers of the current Bible. All of the panel runs on the
/// user-interface thread.
class TFrameBibleView : public TFrameTextPanel, public TViewLinkModules
{
    Q_OBJECT

public:
    explicit TFrameBibleView(QWidget* owner = nullptr);
    ~TFrameBibleView() override;

    // --- set-up by the main window
    /// Tabs, book list, history and view settings: called once for the main panel after the modules
    /// are loaded, and for each clone.
    void Initialize(const TQVBibleModuleArray& AllBibles, const TQVCommentaryModuleArray& AllCommentaries,
                    const TQVDictionaryModuleArray& AllDictionaries,
                    const TPropertiesBibleView& ViewProperties, bool HighlightActiveVerse);
    /// The two volumes of the word dictionary (words a..j and k..z) of the word look-up.
    void SetWebsterVolumes(TQVDictionaryModule* AJ, TQVDictionaryModule* KZ);
    /// The main window's module lists changed: the panel takes them anew now, keeping its Bible and
    /// compare Bible when they are still there. The idle handler does the same when it notices.
    void ModulesChanged() { CheckModules(); }

    // --- showing verses
    /// Re-applies the settings and renders the chapter anew, keeping the verse (and, with
    /// SaveScrollPos, the scroll position; otherwise the top verse).
    void Reload(bool SaveScrollPos);
    void SetVerse(int AVerseNum);
    void SetVerseNoScroll(int AVerseNum);
    /// Renders the chapter anew without bringing the panel forward or scrolling, then makes the verse
    /// the active and the top verse (for the view's own verse links).
    void SetVerseQuietly(int AVerseNum);
    void NextChapter();
    void PrevChapter();
    /// Shows the entry `N` of the back list (0: the most recent); nothing without one.
    void HistoryBack(int N) override;
    void HistoryForward(int N) override;
    /// "Today's Proverb": Proverbs, chapter = day of the month of Today(), verse 1.
    void ShowTodaysProverb();

    // --- tabs
    void NextTab();
    /// As the other panels, but with fewer than two tabs nothing changes.
    void ShowAllTabs() override;
    void ShowFavoriteTabs();

    // --- compare version and display choices
    /// Makes `B` the compare version (null: compare mode off); renders anew when that changes what
    /// shows.
    void SetCompareVersion(TQVBibleModule* B) { FOptions->SetCompareVersion(B); }
    /// A compare-version menu item: Tag -1 for none, else an index into the panel's Bibles.
    void OnCompareVersionClick(int Tag) { FOptions->OnCompareVersionClick(Tag); }
    /// The global Bible display settings with this panel's own choices kept, applied to the view.
    void RefreshViewProperties();

    // --- queries
    /// First and last verse of the chapter of Verse() in the current Bible; (0, 0) without one.
    TVerseRange CurrentVerseRange() const;

    // --- operations of the panel's menus and audio bar (filled by the menus and audio issues)
    void OnViewRightClick(const QString& URL, const QString& Target, const QString& ClickedWord,
                          const QString& SelectedText, int ClickedVerse, int ClickedVerseListIndex, int X,
                          int Y);
    void UpdateMarkupButton();
    // The right-click menu, bookmarks, markup and copying: their collaborators do the work.
    TBibleContextMenu& ContextMenu() const { return *FContextMenu; }
    TBibleMarkupMenu& MarkupMenu() const { return *FMarkupMenu; }
    // Chapter audio: the audio bar does the work.
    void StopOwnAudio() override;
    void DoPlayChapterAudio();
    bool AudioScrolling() const;
    /// The play widget of a verse in the text was clicked (the view's OnBibleVersePlayAudioEvent).
    void OnBibleVersePlayAudioEvent(int Index, bool ShiftClicked);

    // --- properties
    /// The Bible of the selected tab; null when no tab is selected or the main window has no such
    /// Bible.
    TQVBibleModule* CurrentBible() const;
    /// Selects the tab of `module` (made visible first); a module not in the main window's list
    /// leaves the selection as it is.
    void SetCurrentBible(TQVBibleModule* module);
    TQVBibleModule* CurrentCompareBible() const { return FrameResourceView1->CompareBible(); }
    /// Sets the view's compare Bible only (no rendering).
    void SetCurrentCompareBible(TQVBibleModule* module) { FrameResourceView1->SetCompareBible(module); }
    /// The verse the view makes active once its page is complete, while it is still loading; else
    /// the view's active verse when positive, else the verse last set.
    int Verse() const;
    int TopVerse() const { return FrameResourceView1->TopVerse(); }
    void SetTopVerse(int verse) { FrameResourceView1->SetTopVerse(verse); }
    void SetStrongsData(TQVStrongsDataModule* data) { FrameResourceView1->SetStrongsDataModule(data); }
    bool HideMargin() const { return FrameResourceView1->HideMargin; }
    void SetHideMargin(bool value) { FrameResourceView1->HideMargin = value; }
    /// The view's scroll position in pixels; while the page is loading, the position asked for it.
    int ScrollPosition() const;
    /// Scrolls the view to `value` pixels. On a page still loading, the verse asked for becomes the
    /// active verse without scrolling to it, so that the position decides where the page stands.
    void SetScrollPosition(int value);
    /// The place a start restores: `Verse` active, the view at `Position` pixels (the position saved at
    /// the last exit) when the verse is then in view, else with the verse at the top. A position saved
    /// with a narrower panel or another font size would show other verses than the active one. Decided
    /// once the page is ready; a verse set before then cancels it.
    void RestoreStartPlace(int Verse, int Position);
    bool HighlightActiveVerse() const { return FrameResourceView1->HighlightActiveVerse(); }
    void SetHighlightActiveVerse(bool value) { FrameResourceView1->SetHighlightActiveVerse(value); }
    const TPropertiesBibleView& ActiveViewProperties() const { return FViewProperties; }
    /// Takes the record; with a verse shown the chapter is then reloaded.
    void SetActiveViewProperties(const TPropertiesBibleView& value);
    int ZoomPct() const { return FrameResourceView1->GetRealZoomPct(); }
    void SetZoomPct(int value) { FrameResourceView1->SetZoomPct(value); }

    const TBibleHistory& History() const { return FHistory; }
    /// The verses of the chapter on show, first to last; empty before the first verse.
    const TVerseList& VerseList() const { return FVerseList; }
    /// The verse last handed to the panel; 0 before the first, -1 while a re-render is forced.
    int LastSetVerse() const { return FLastSetVerse; }
    /// The Bibles the tabs stand for (tab i: Bibles()[i]), the main window's list when last taken.
    const TQVBibleModuleArray& Bibles() const { return FBibles; }

    /// Search keys whose hits the next chapter render marks. The main window's link dispatch sets them
    /// just before SetVerse and empties them just after, so that exactly that render marks the hits.
    TQVSearchKeysData KeyHighlightData;
    /// The date of "Today's Proverb"; today's date unless a test sets it.
    std::function<QDate()> Today;

    // --- components (owned by the panel; named as in the form description)
    TToolBarRows* ToolBarRow = nullptr; ///< holds ToolBar4 and RzPanel2 in one or two rows
    QToolBar* ToolBar4 = nullptr;       ///< history, selectors, chapter stepping
    QToolBar* RzPanel2 = nullptr;       ///< the display toggles and the panel configuration menu
    QComboBox* ComboBoxBook = nullptr;
    QComboBox* ComboBoxChapter = nullptr;
    QToolButton* ToolButtonCompare = nullptr;
    TBibleAudioBar* ToolBarAudio = nullptr; ///< under the text; shown while chapter audio is available

    QAction* ActionNextChapter = nullptr;
    QAction* ActionPrevChapter = nullptr;
    QAction* ActionProverb = nullptr;
    QAction* ActionShowMargin = nullptr;
    QAction* ActionToggleFootnotes = nullptr;
    QAction* ActionToggleCommentaryLinks = nullptr;
    QAction* ActionToggleDictionaryLinks = nullptr;
    QAction* ActionToggleEditLinks = nullptr;
    QAction* ActionToggleParaMode = nullptr;
    QAction* ActionToggleCompare = nullptr;

    QMenu* PopupMenuTab = nullptr;
    QAction* CompareVersionTabMenuItem = nullptr;
    QAction* PopupMenuItemModuleinformation = nullptr;
    QMenu* PopupSubmenuAllTabs = nullptr;
    QMenu* PopupMenuCompareVersion = nullptr;
    /// "Panel and Margin Configuration", a submenu of the right-click menu.
    QMenu* PanelConfiguration1 = nullptr;
    /// "Compare Version", a submenu of the right-click menu.
    QMenu* PUCompareVersion = nullptr;

    /// Runs the update handlers of the panel's actions (as the idle handler does).
    void ActionListUpdate();
    /// Prepares PopupMenuTab for tab `index` (as a right-button release over the tab does before it
    /// pops the menu up).
    void PrepareTabMenu(int index) { FOptions->PrepareTabMenu(index); }
    /// Rebuilds PUCompareVersion (as the right-click menu does at each right click).
    void PreparePUCompareVersion() { FOptions->PreparePUCompareVersion(); }
    /// True while the entry editor is the active window: the panel's commands then do nothing.
    bool ActionsSuspended() const { return FActionsSuspended; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    TFrameResourceView& LinkView() const override { return *FrameResourceView1; }

private:
    // Construction phases.
    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void ConnectComponents();
    void ScaleToTouch();

    // Hooks of the panel base.
    TPanelModule HoverModule() const override { return TPanelModule{CurrentBible(), nullptr}; }
    void StepPrevious() override { PrevChapter(); }
    void StepNext() override { NextChapter(); }
    /// The stepping buttons are commands: suspended with the others.
    void SpinStep(bool next) override;
    void RzTabControl1Change() override;
    /// A right-button release over a tab pops the tab menu up.
    void TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos) override;
    std::vector<THistoryMenuItem> HistoryMenuItems(bool back) override;
    void ApplicationEvents1Idle(bool& done) override;
    /// A clone has no neighbour-chapter links, margin shortcut, configuration menus or chapter steps.
    void ClonedFrameSet() override;

    /// Every verse change: history, selectors, rendering or scrolling, go-to-verse text.
    void ShowVerseInPanel(int Verse, bool Scroll, bool Quiet);
    void UpdateSelectors(int Verse);
    void ComboBoxBookChange();
    void ComboBoxChapterChange();
    /// The book and chapter boxes (ComboBoxBook, ComboBoxChapter).
    std::unique_ptr<TBibleSelectors> FSelectors;
    /// Compares the panel's modules with the main window's lists and moves off any that is gone.
    /// True when something changed.
    bool CheckModules();
    bool IsMainFrame() const;
    /// Runs `handler` unless the panel's commands are suspended.
    void Execute(void (TFrameBibleView::*handler)());

    // Action handlers.
    void ActionBackExecute() { HistoryBack(0); }
    void ActionForwardExecute() { HistoryForward(0); }

    // Chapter audio.
    void CreateAudioBar();
    friend class TBibleAudioBar;

    friend class TBibleViewOptions;
    TBibleViewOptions* FOptions = nullptr; ///< the display choices, compare version and tab menu (a child)

    // The right-click menu, bookmarks, markup and copying (children of the panel).
    friend class TBibleContextMenu;
    friend class TBibleMarkupMenu;
    TBibleContextMenu* FContextMenu = nullptr;
    TBibleMarkupMenu* FMarkupMenu = nullptr;
    void CreateContextMenu();

    TQVBibleModuleArray FBibles;
    TQVDictionaryModule* WebsterAJ = nullptr;
    TQVDictionaryModule* WebsterKZ = nullptr;
    TBibleHistory FHistory;
    bool UpdateList = true;
    TVerseList FVerseList;
    TVerseList EmptyVerseList;
    int FLastSetVerse = 0;
    /// What the view is still to do with its page; settled on every idle turn.
    TPendingVerse FPendingVerse;
    /// The place asked for by RestoreStartPlace, until the page is ready; verse 0: none.
    struct
    {
        int Verse = 0;
        int Position = 0;
    } FStartPlace;
    void SettleStartPlace();
    int LastHighlightedVerseAudio = 0;
    TVerseRange VerseHighlightWorkRange;
    QString ClickedWordBuf;
    bool FActionsSuspended = false;
    TPropertiesBibleView FViewProperties;
    TImageList BVImageList_hc16;
    TImageList BVImageList_hc24;
};
