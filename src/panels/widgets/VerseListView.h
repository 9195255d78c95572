#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/VerseListContent.h"
#include "panels/widgets/ViewLinkModules.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class TFormBibleSearchResultDetails;
class TFrameResourceView;
class TToolBarRows;
class TQVBibleModule;
class TQVStrongsDataModule;
class TVerseListAudioBar;
class TVerseListContextMenu;

/// The results panel: a verse list or the result of a Bible search, a page of 100 entries at a
/// time, in one embedded HTML view. The main window creates it inside a docking panel, sets it up
/// (Initialize, Bible, StrongsData, SetLexicons, ActiveProperties, CompareBible) and hands it lists;
/// search results come with their search description, whose hits the panel counts and marks. The
/// panel offers a version selector, a page selector, display toggles, compare mode, and copy,
/// export and print of the whole list; the main window binds its menu items to the active panel's
/// export and print actions.
///
/// The list and what loading it computed live in a TVerseListContent (Content), which the search
/// report reads. Module pointers are not owned: the main window owns the modules and hands the
/// panel new lists when they change. Verse numbers are absolute (1..31102); kVerseListSeparator
/// entries stand for no verse.
class TFrameVerseListView : public QWidget, public TViewLinkModules
{
    Q_OBJECT

public:
    explicit TFrameVerseListView(QWidget* owner = nullptr);
    ~TFrameVerseListView() override;

    // --- set-up by the main window
    /// Hands the commentaries and books to the view for its margin links; the Bibles are read from
    /// MainModules when needed, not kept.
    void Initialize(const std::vector<TQVBibleModule*>& AllBibles,
                    const TQVCommentaryModuleArray& AllCommentaries,
                    const TQVDictionaryModuleArray& AllDictionaries);
    void SetStrongsData(TQVStrongsDataModule* value);
    TQVBibleModule* Bible() const { return CurrentBible; }
    /// The Bible whose text is shown; selects it in the version selector. Does not re-render.
    void SetBible(TQVBibleModule* value);
    /// The view's display settings (a copy).
    TPropertiesBibleView ActiveProperties() const;
    void SetActiveProperties(const TPropertiesBibleView& value);
    TQVBibleModule* CompareBible() const;
    /// Compares the list with `value` (null: no compare column) and re-renders when that changes
    /// what is shown; remembers its short title as the last compare version.
    void SetCompareBible(TQVBibleModule* value);
    bool IsClonedFrame() const { return FClonedFrame; }
    void SetIsClonedFrame(bool value) { FClonedFrame = value; }

    // --- the list
    /// Shows a plain verse list.
    void LoadVerseList(const TVerseList& VL, const QString& Description);
    /// Shows a list with the search it came from (copied whole): counts the hits unless the search
    /// counted them, shows the counts and the description in the status bar and renders the first
    /// page. Raises what reading a verse raises (a damaged module); the panel then shows what it
    /// showed before.
    void LoadVerseList(const TVerseList& VL, const QString& Description,
                       const TQVBibleSearchDataStruct& SearchData);
    /// Renders the loaded list again with the current display settings (the panel's own toggles
    /// kept), keeping the first visible verse; clears the view for an empty list.
    void Reload();
    /// Turns to the page of the list's entry for absolute verse `VerseNum` and scrolls to it; when
    /// found, asks the main window to show this panel. False when the list does not hold the verse.
    bool SyncToVerse(int VerseNum);
    const TVerseListContent& Content() const { return List; }
    const TVerseList& LoadedVerses() const { return List.AllVerses(); }
    const QString& Description() const { return List.Description(); }
    const QString& LoadedDesc() const { return List.Description(); }
    bool SearchInfoAvailable() const { return List.SearchInfoAvailable(); }

    // --- forwarders for the main window
    void FocusViewer();
    bool HTMLFocused() const;
    bool CanCopy() const;
    QString SelectedText() const;
    /// Fills the version selector with the short titles of MainModules' Bibles and selects the one shown.
    void UpdateBibleSelector();
    /// Runs the update handlers of the actions (enabled, checked, captions and hints). The idle
    /// handler runs it on every idle turn; tests call it directly.
    void UpdateActions();
    TFrameResourceView* View() const { return FrameResourceView1; }

    // --- search report (ActionSearchInfo; the one report window serves one panel at a time)
    /// The report of the loaded search (SearchReport.h): built on first use and kept until the next
    /// LoadVerseList; empty for a plain list. Raises what reading a damaged verse raises.
    const QString& SearchInfoSource();
    /// Shows the report in the report window, attaching this panel to it; with `ScrollToResultsMap`
    /// scrolled to the locations map. A panel already attached only brings the window forward.
    void DisplaySearchInfo(bool ScrollToResultsMap);
    /// The result-map link of the page: the report at its locations map.
    void ResultMapClick();
    /// The report window while it shows this panel's report, else null.
    TFormBibleSearchResultDetails* GetAttachedInfoDialog() const;
    /// The report's headings in order; heading GetResultMapHeadingNo is the locations map.
    const QStringList& GetInfoDialogHeadings() const { return InfoDialogHeadings; }
    int GetResultMapHeadingNo() const { return ResultMapHeadingNo; }

    // --- actions (ActionList1); the main window binds its export and print menu items to these
    QAction* ActionCopySelection = nullptr;
    QAction* ActionAppendSelection = nullptr;
    QAction* ActionToggleFootnotes = nullptr;
    QAction* ActionToggleCommentaryLinks = nullptr;
    QAction* ActionToggleDictionaryLinks = nullptr;
    QAction* ActionToggleEditLinks = nullptr;
    QAction* ActionToggleCompare = nullptr;
    QAction* ActionCopyAll = nullptr;
    QAction* ActionCopyRefs = nullptr;
    QAction* ActionExportVerseList = nullptr;
    QAction* ActionPrintVerseList = nullptr;
    QAction* ActionSearchSelected = nullptr;
    QAction* ActionShowAuthorDetail = nullptr;
    QAction* ActionFindInText = nullptr;
    QAction* ActionSearchInfo = nullptr;

    // --- the panel's controls, for the main window's layout and for tests
    QComboBox* ComboBoxVersions = nullptr;
    QComboBox* ComboBoxPage = nullptr;
    QLabel* RzStatusPane2 = nullptr; ///< the match counts
    QLabel* RzStatusPane3 = nullptr; ///< the description
    QMenu* PopupMenuCompareVersion = nullptr;

    // --- context menu, bookmarks and list audio
    /// The view's right click on list entry `ClickedVerseListIndex` (-1: none) and absolute verse
    /// `ClickedVerse`: prepares the right-click menu and pops it up at the mouse cursor.
    void OnViewRightClick(const QString& URL, const QString& Target, const QString& ClickedWord,
                          const QString& SelectedText, int ClickedVerse, int ClickedVerseListIndex, int X,
                          int Y);
    /// The play widget of list entry `ListIndex` (see TVerseListAudioBar::PlayEntryAudio).
    void PlayEntryAudio(int ListIndex, bool ShiftClicked);
    /// Play, pause or resume the list's audio (the main window's play/pause keys call it).
    void PlayVerseListAudio();
    /// Removes the mark and stops this panel's playback; before a new list, a page change and on
    /// destruction.
    void StopListAudio();
    /// The audio polling step, run on idle and by the 80 ms timer.
    void UpdateAudioState();
    /// Shows MainModules' Bible `tag` and renders the list anew (the version submenu's items).
    void OnVersionClick(int tag);
    /// The list index last marked as playing; -1 none.
    int LastHighlightedVerseAudio() const;
    TVerseListContextMenu* ContextMenu() const { return FContextMenu; }
    TVerseListAudioBar* ToolBarAudio = nullptr;

private:
    void CreateMenuAndAudio();
    TVerseListContextMenu* FContextMenu = nullptr;
    friend class TVerseListContextMenu;

protected:
    TFrameResourceView& LinkView() const override { return *FrameResourceView1; }

private:
    void CreateControls();
    void CreateActions();
    void ConnectView();

    void ComboBoxVersionsChange(int index);
    /// Inverts one display toggle of the active properties and re-renders.
    void ToggleViewProperty(bool TPropertiesBibleView::*toggle);
    void ActionToggleCompareExecute();
    void OnCompareVersionClick(int tag);
    /// Refills the compare button's menu: one item per Bible, the last compare version checked.
    void PopupMenuCompareVersionPopup();
    void ActionCopyAllExecute();
    void ActionCopyRefsExecute();
    void ActionExportVerseListExecute();
    void ActionPrintVerseListExecute();
    void ActionSearchSelectedExecute();

    // --- components
    TFrameResourceView* FrameResourceView1 = nullptr;
    QWidget* RzPanelSelectors = nullptr;
    QToolBar* ToolBar1 = nullptr;
    TToolBarRows* ToolBarRow = nullptr; ///< holds RzPanelSelectors and ToolBar1 in one or two rows
    QToolButton* ButtonCompare = nullptr;
    QStatusBar* RzStatusBarVL = nullptr;
    /// The toolbar's images by the image-list index; the 24-pixel list serves the touch scale-up.
    TImageList VLImageList_hc16;
    TImageList VLImageList_hc24;

    // --- fields (modules not owned)
    TQVBibleModule* CurrentBible = nullptr;
    TVerseListContent List;
    bool FClonedFrame = false;

    // --- search report
    /// A new list: the old report goes, and the page's result-map link works for searches only.
    void ResetSearchInfo();
    /// The window let this panel go (it hid, or another panel took it).
    void InfoDialogClosed(QObject* Sender);
    /// A book of the report's map was clicked: the list moves to `Verse`.
    void InfoDialogSyncToVerse(QObject* Sender, int Verse);
    /// Weak: the window is the application's and goes when it quits.
    QPointer<TFormBibleSearchResultDetails> AttachedInfoDialog;
    /// The view's active-verse highlight was switched on for the window; off again when it detaches.
    bool SetNoActiveHilightOnAttachedDlgClose = false;
    int ResultMapHeadingNo = -1;
    QStringList InfoDialogHeadings;
    QString FSearchInfoSource;
};
