#pragma once

#include "mainwindow/widgets/docking/DockingManager.h"
#include "mainwindow/widgets/layouts/PanelFrames.h"
#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/VerseListView.h"
#include "platform/SettingsStore.h"
#include "platform/StringList.h"
#include "render/html/MainServices.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TBibleHighlighter;
class TControlBar;
class TMainChrome;
class TMainQuickEdits;
class TMainBookmarks;
class TMainCopying;
class TMainUserModules;
class TMainChooser;
class TMainForms;
class TMainPrefs;
class TMainHelp;
class TMainIdle;
class TMainLayouts;
class TMainLayoutFiles;
class TMainLookups;
class TMainScanText;
class TMainCommands;
class TMainModuleMenus;
class TMainPanels;
class TMainShutdown;
class TMainLinkTargets;
class TMainPrinting;
class TMainStartupForms;
class TMainSearch;
class TMainSearchWindows;
class TSearchBibleDialogServices;
class TEditorForm;
class TEditorServices;
class TStudyTools;
class TMainAudio;
class TMainZoom;
class TMainHotKey;
class IHotKeyDesktop;
class TMainImages;
class TSearchResultStore;
class TMainToolWindows;
class TVerseActions;
class TClonePanels;
class TFrameResourceView;
class TResultsPanels;
class TModuleLibrary;
class TScanPreparation;
class TResultsTreeFrame;
class TQVStrongsDataModule;

/// The caption of the main window, also how a second instance recognises the first.
inline constexpr const char* kMainWindowCaption = "Orrindel 6.2";

/// What the start-up takes from its surroundings: the program folder, where the data files and the
/// library's "Modules" folder are, and how a message reaches the user. The program uses
/// DefaultStartupEnvironment; tests give a folder of their own and read the messages.
struct TMainStartupEnvironment
{
    /// The program folder (`AppPath`), with or without a trailing "/".
    QString ProgramFolder;
    /// Shows a message of the start-up and returns when the user has read it.
    std::function<void(const QString& Text)> ShowMessage;
    // The windows of the tools above the main window. Null (or empty) for one the program does not
    // have: the main window then puts its own in place.
    /// Makes the results trees of library searches and guides.
    TResultsTreeFactory ResultsTreeFactory;
    /// The topic guide, image viewer and dialogs that links and verse actions open.
    std::shared_ptr<TMainToolWindows> ToolWindows;
    /// The update reminder and the welcome form of the first idle turn; null: none (the program's
    /// default environment has both).
    std::shared_ptr<TMainStartupForms> StartupForms;
    /// The search dialogs and windows the searches drive.
    std::shared_ptr<TMainSearchWindows> SearchWindows;
    /// The word list and the ranges editor of the Bible search dialog.
    std::shared_ptr<TSearchBibleDialogServices> SearchBibleDialogServices;
    /// The desktop of the system-wide hot key; null for the X11 desktop the program runs on.
    std::shared_ptr<IHotKeyDesktop> HotKeyDesktop;
};

/// The folder of the executable, message boxes, and the update reminder and welcome form.
TMainStartupEnvironment DefaultStartupEnvironment();

/// The main window of the program. Constructing it runs the whole start-up (`FormCreate`): the
/// settings and user folders, the settings, the splash window, the paragraph map, the devotional
/// links, the Strong's data, the highlights, the module library and the three fixed panels on their
/// remembered module, verse and entries. A fatal condition on the way is shown to the user and sets
/// `TerminateRequested`; the program block then creates nothing more.
///
/// It owns the module library, the Strong's data, the paragraph map, the highlighter and the panels,
/// and is every role pointer `SetMainServices` sets from its construction to its destruction. User-interface
/// thread only.
class TMain : public QMainWindow, public TMainServices
{
    Q_OBJECT

public:
    explicit TMain(QWidget* parent = nullptr);
    explicit TMain(const TMainStartupEnvironment& Environment, QWidget* parent = nullptr);
    ~TMain() override;

    // --- folders (each ends with "/")
    const QString& AppPath() const { return FAppPath; }
    const QString& UserFolder() const { return FUserFolder; }
    /// The picture folder beside the program: `AppPath` + "Images/"; with `ForHTML` without the
    /// trailing separator, for use in pages.
    QString GetImageStoreDir(bool ForHTML) const;

    // --- what the start-up loaded
    TModuleLibrary& Library() const { return *FLibrary; }
    /// The lines of "devotion.dys", sorted; empty without the file.
    const TStringList& DevotionLinks() const { return FDevotionLinks; }
    TQVStrongsDataModule* StrongsData() const { return FStrongsData.get(); }
    /// The settings store (the old settings file until the migration switched it to the user's file).
    TSettingsStore& Prefs() { return FPrefs; }
    /// The splash window; null once the first idle turn after the start-up freed it.
    TFormSplashScreen* Splash() const { return FSplash; }
    /// The idle work; its `Reminders` name the forms the first idle turn offers.
    TMainIdle& Idle() const { return *FIdle; }

    // --- the panels
    /// The fixed Bible, book and commentary panels.
    TFrameBibleView* FrameBible() const override { return FFrameBible_; }
    TFrameDictView* FrameDict() const override { return FFrameDict_; }
    TFrameCommentView* FrameComment() const override { return FFrameComment_; }
    /// The active verse-list panel; null when there is none.
    TFrameVerseListView* FrameVerseList() const { return FActiveVerseList; }
    /// The active results tree of a library search; null when there is none.
    TResultsTreeFrame* FrameResultsTree() const { return FActiveResultsTree; }
    /// The active results docking panel; without one, the results panel shown last that still holds
    /// results; else the fixed "Search Results" panel.
    TDockPanel* ActiveSearchPanel() const;
    /// `Panel` (a results panel) was shown or became active: it is the one shown last.
    void NoteResultsPanelShown(TDockPanel* Panel);

    // --- the docking site
    /// The docking manager of the window's client area; lives as long as the window.
    TDockingManager& Docking() const { return *FDocking; }
    /// The preset layouts and the layout lock.
    TMainLayouts& Layouts() const { return *FLayouts; }
    /// The last layout and the custom layouts.
    TMainLayoutFiles& LayoutFiles() const { return *FLayoutFiles; }
    /// The fixed panels, owned by the docking manager.
    TDockPanel* aqDockingControlBibles = nullptr;
    TDockPanel* aqDockingControlBooks = nullptr;
    TDockPanel* aqDockingControlCommentaries = nullptr;
    TDockPanel* aqDockingControlResults = nullptr;
    /// The floating "Book Reference Links" panel, hidden until a book reference asks for it.
    TDockPanel* aqDockingControlBookRefLinks = nullptr;

    /// Applies preset `LayoutType` (0 to 3) or reloads the custom layout (4); see `TMainLayouts`.
    void ApplyLayoutType(int LayoutType);
    /// The splitter width between docked panels from the touch-size setting.
    void SetAqSplitterSizes();
    /// Maximises `Panel`, or restores the arrangement when a panel is maximised.
    void MaximizeButtonExecute(TDockPanel* Panel);
    /// Puts the arrangement back when a panel is maximised.
    void RestoreMaximizedPanel();
    /// Showing, hiding, focusing and maximising the panels; the View menu's panel commands.
    TMainPanels& Panels() const { return *FPanels; }
    /// Always false on this system: no older docking style exists to fall back to.
    bool PreWinXP = false;

    // --- results and clone panels
    /// Every results panel, the fixed panel first, then the added ones in creation order. Not owned:
    /// the docking manager owns the panels.
    QList<TDockPanel*> ResultsPanels;
    /// Every clone panel in creation order; owned by the docking manager.
    QList<TDockPanel*> ClonePanels;
    /// The panel for new results: the fixed panel while it is empty and `ReuseFixedPanel` asks for
    /// it, else a new one; unless `Quiet` docked with the results and shown.
    TDockPanel* CreateResultsPanel(const QString& Caption, bool ReuseFixedPanel, bool Quiet);
    /// A results panel with a new, empty results tree (null, and no panel, without a tree factory).
    TResultsTreeFrame* CreateResultsTreePanel(const QString& Caption, bool IsGuide, bool Quiet,
                                              bool ReuseFixedPanel);
    /// A results panel with a new, empty verse list, which becomes the active verse list.
    TFrameVerseListView* CreateVerseListPanel(const QString& Caption);
    /// Docks `Control` as a further tab of the results area.
    void DockInResultsArea(TDockPanel* Control);
    /// The fixed results panel holds neither a verse list nor a results tree.
    bool FixedResultsPanelIsEmpty() const;
    void CloseAllResultsPanels();
    /// Frees every clone panel (the window closes).
    void CloseClonePanels();
    /// Frees the clone panels that show `Module`, a book or commentary about to be deleted.
    void CloseClonePanelsWithModule(const TQVDictionaryModule* Module);
    /// The View menu's entries of the results and clone panels: `Tag` indexes `ResultsPanels` /
    /// `ClonePanels`.
    void ResultsPanelMenuClick(int Tag);
    void ClonePanelMenuClick(int Tag);
    /// The frame directly in `Control` (a panel: in its client area) named "FrameVerseListView" /
    /// "FrameSearchResultsTree", the latter also only while it shows a verse guide; null when none.
    TFrameVerseListView* FindVerseList(QWidget* Control) const
    {
        return ResultsFrames::FindVerseList(Control);
    }
    TResultsTreeFrame* FindResultsTree(QWidget* Control) const
    {
        return ResultsFrames::FindResultsTree(Control);
    }
    TResultsTreeFrame* FindVerseGuideTree(QWidget* Control) const
    {
        return ResultsFrames::FindVerseGuideTree(Control);
    }
    /// `Control` or its nearest parent that is a docking panel; null when none.
    static TDockPanel* DockingControlOf(QWidget* Control) { return TDockingManager::PanelOf(Control); }
    /// The HTML view under `ScreenPoint`; null when none.
    static TFrameResourceView* ResourceViewAtPoint(const QPoint& ScreenPoint)
    {
        return ::ResourceViewAtPoint(ScreenPoint);
    }
    /// The text-panel frame of the docking manager's active control; null when none.
    QWidget* ActivePanelFrame() const { return FindPanelFrame(Docking().ActiveControl()); }
    /// The trimmed selected text of the active panel's frame; empty when it has nothing to copy.
    QString GetFocusedPanelSelectedText() const { return PanelFrameSelectedText(ActivePanelFrame()); }
    /// Whether the active panel's frame has something to copy; HTML views and results trees count
    /// only without `ExcludeViewsAndTrees`.
    bool FocusedPanelCanCopy(bool ExcludeViewsAndTrees) const
    {
        return PanelFrameCanCopy(ActivePanelFrame(), ExcludeViewsAndTrees);
    }
    /// Shows Bible search results in the active verse list ("ReuseVerseLists") or a new one.
    TFrameVerseListView* LoadBibleSearchVerseList(const TVerseList& Verses, const QString& Desc,
                                                  const TQVBibleSearchDataStruct& SearchData);

    // --- window furniture
    QLabel* RzPanelEmptySearchPanel = nullptr; ///< what the empty "Search Results" panel shows
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* BibleMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* ImagesMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QLabel* RzStatusPaneText = nullptr;
    /// The menu bar with the toolbar bands below the menus; owned by the window.
    TControlBar* ControlBar1 = nullptr;
    /// The bands, their actions and menus, the status hints, the tab and tool-tip appearance.
    TMainChrome& Chrome() const { return *FChrome; }
    /// Places the toolbar bands anew (see TControlBar::PackBands); `Deferred` leaves it to the next
    /// idle turn.
    void ResetToolbars(bool Deferred, bool Wrap);
    /// The window's width changed: the bands wrap on the next idle turn.
    void FormResize();
    /// Apply the tool-tip and the module tab settings (start-up and preferences).
    void SetToolTipFontsColors();
    void SetResourceTabSettings();
    QAction* ActionExit = nullptr;
    QAction* ActionTabsShowAll = nullptr;
    QAction* ActionTabsShowFavs = nullptr;
    QAction* ActionTopicGuide = nullptr;
    QMenu* SetLayoutMenu = nullptr;
    QAction* ActionSetLayoutClassic = nullptr;
    QAction* ActionSetLayoutBibleLeft = nullptr;
    QAction* ActionSetLayoutBibleLeft_RightTabbed = nullptr;
    QAction* ActionSetLayoutlsBibleResultsCmtyBooks = nullptr;
    QAction* ActionLayoutCustom = nullptr;
    QAction* ActionUseBigSplitters = nullptr;
    QAction* ActionCloseAllResults = nullptr;
    QAction* ActionCloneBiblePanel = nullptr;
    QAction* ActionCloneBookPanel = nullptr;
    QAction* ActionCloneCommentaryPanel = nullptr;
    QAction* ActionCloseClonePanels = nullptr;
    /// The verse-list commands of the File and Edit menus, bound to the active verse list on idle.
    QAction* ExportVersefromVerseListtoFile1 = nullptr;
    QAction* PrintVersesfromVerseList1 = nullptr;
    QAction* CopyAllVerses1 = nullptr;
    QAction* CopyAllReferences1 = nullptr;
    /// The folder the verse-export and user-module export save dialogs open in: the user's documents
    /// folder.
    QString SaveDialogInitialDir;

    // --- TMainServices
    void BibleVerseTagDoubleClicked(int verseNum, bool fromWidget) override;
    void SetFrameBibleVerse(int verse) override;
    const std::vector<TQVBibleModule*>& Bibles() const override;
    const std::vector<TQVCommentaryModule*>& Commentaries() const override;
    const std::vector<TQVDictionaryModule*>& Dictionaries() const override;
    const std::vector<TQVCommentaryModule*>& EditCommentaries() const override;
    TQVBibleModule* KJVBible() const override;
    /// Chapter audio: the player and its commands.
    TMainAudio& Audio() const { return *FAudio; }
    TMainZoom& Zoom() const { return *FZoom; }
    /// The system-wide hot key Ctrl+Alt+V and its paste.
    TMainHotKey& HotKey() const { return *FHotKey; }
    TQVBibleModule* KJVSLBible() const override;
    TQVDictionaryModule* HebLex() const override;
    TQVDictionaryModule* GrkLex() const override;
    TQVBibleModule* CurrentBible() const override;
    TQVCommentaryModule* CurrentCommentary() const override;
    TQVDictionaryModule* CurrentDictionary() const override;
    /// Null when the highlights are off for this run (a damaged file that could not be set aside).
    TBibleHighlighter* UserHighlighter() const override;
    const TParagraphMap* PMap() const override { return FPMap.get(); }
    void SetStatusText(const QString& StatusText, bool DisableAutoHint) override;
    TSettingsStore* RzRegIniFilePrefs() const override { return const_cast<TSettingsStore*>(&FPrefs); }
    bool TopicGuideEnabled() const override;
    void LoadResourceLink(const QString& SRC, bool CtrlAction, bool Focus, QObject* SenderFrame) override;
    /// Returns the new frame (null when `SourceFrame` is no Bible, commentary or book panel).
    QObject* SpawnClonePanel(QObject* SourceFrame, bool LoadContent) override;
    void SetDockingCaption(QObject* SrcControl, const QString& NewCaption) override;
    void UpdateBibleTextDisplays(bool SaveScrollPos) override;

    // --- the panels' entries and their reload
    void ShowDictionaryEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow,
                             int HiLightVerseHi) override;
    void ShowCommentaryEntry(int MNum, int VerseIndex0) override;
    void LoadCommentaryEntryByVerse(int VerseIndex0) override;
    void FocusFrameBible() override;
    void SetFrameBibleVerseQuietly(int Verse) override;
    void SetFrameBibleCurrentBible(TQVBibleModule* Bible) override;
    void SetFrameBibleAndVerse(TQVBibleModule* Bible, int Verse) override;
    void ReloadCmtyAndDictPanels(const TQVDictionaryModule* OnlyWithModule) override;
    /// The highlighter's OnSave: every Bible text renders anew, scroll positions kept, and the list of
    /// marked verses, while it shows, reads the highlights again.
    void HighlightsChanged();

    // --- printing, the save dialog and the hosted tool windows (TMainPrinting, TMainForms)
    void DoPrint(const QString& HTML) override;
    TSaveDialogAnswer ExecuteSaveDialog(const TSaveDialogRequest& Request) override;
    bool NoPrinterInstalled() const override;
    void InvalidateTOC() override;
    void ShowTOCEntry(TQVDictionaryModule* Book, int Entry) override;
    QObject* MainAction(TMainAction Action) const override;
    /// Opens the list of verses with user markup of Bibles()[`Tag`] (the Bible menu's items); nothing
    /// for an index outside the list.
    void ListMarkupVersesMenuClick(int Tag);
    TMainPrinting& Printing() const { return *FPrinting; }
    /// The table of contents, the verses with user markup, the find dialog, the build progress window
    /// and the verse format dialog.
    TMainForms& Forms() const { return *FForms; }
    /// The actions of MainAction (owned by the window).
    QAction* ActionConfigureBibleMarginLinks = nullptr;
    QAction* ActionConfigureVerseWidgets = nullptr;
    QAction* ActionTabsConfigure = nullptr;
    QAction* ActionChooseBible = nullptr;
    QAction* ActionChooseCommentary = nullptr;
    QAction* ActionChooseBook = nullptr;
    // --- panels shown, hidden and focused (TMainPanels)
    void ShowBibleView() override;
    void ShowDictionary() override;
    void ShowCommentary() override;
    void ShowBookRefControl() override;
    void BibleMenuItemClick(int Index) override;
    void CommentaryMenuItemClick(int Index) override;
    void DictionaryMenuItemClick(int Index) override;
    void ShowResourceLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                           TQVBibleModule* Bible) override;

    // --- link dispatch, verse lists, verse guide and Go To Verse actions (TMainLinkTargets, TVerseActions)
    /// Executes program link `SRC` (see `DispatchResourceLink`); the panel it loads marks the hits of
    /// `HighLightData` on the page it shows. Ctrl-clicked verse links act as "VerseLinkCtrlClickAction"
    /// says.
    void LoadResourceLink(const QString& SRC, const TQVSearchKeysData& HighLightData, bool CtrlAction,
                          bool Focus, QObject* SenderFrame);
    /// Shows `Verses` in the active verse list ("ReuseVerseLists") or a new verse-list panel captioned
    /// `PanelCaption`; null, and nothing shown, for an empty list.
    TFrameVerseListView* LoadVerseList(const TVerseList& Verses, const QString& PanelCaption,
                                       const QString& Desc, TQVBibleModule* Bible);
    void LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc,
                                TQVBibleModule* Bible) override;
    void LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock) override;
    void ForceShowVerseList(QObject* VerseListView) override;
    /// Goes to the typed reference `Ranges` whose verse is `Verse`: the Bible panel moves, the
    /// commentary and the verse guide follow.
    void GoToVerseRange(const TVerseRangeList& Ranges, int Verse);
    void SyncCommentaryAndVerseGuide(const TVerseRangeList& Ranges, int Verse, bool WithVerseGuide);
    /// Puts `Text` into the topic and verse guide window, shows it and looks the text up.
    void ShowTopicGuideFor(const QString& Text);
    void SetEditQuickJumpText(const QString& Text) override;
    /// The tool windows of the environment, or the main window's own answers.
    TMainToolWindows& ToolWindows() const { return *FEnvironment.ToolWindows; }
    /// The go-to-verse and quick search edits of the toolbar bands (TMainQuickEdits).
    QLineEdit* EditQuickJump = nullptr;
    QLineEdit* EditQuickBibleSearch = nullptr;
    TMainQuickEdits& QuickEdits() const { return *FQuickEdits; }
    TMainBookmarks& Bookmarks() const { return *FBookmarks; }
    /// Copying the selection; copying, exporting and printing chosen verses; the Copy Verses dialog.
    TMainCopying& Copying() const { return *FCopying; }
    QAction* ActionPopVerseList = nullptr;
    QAction* ActionGTVDec = nullptr;
    QAction* ActionGTVInc = nullptr;
    QAction* ActionDefineSets = nullptr;

    // --- search execution (TMainSearch)
    void ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                            const TVerseRangeList* SearchRanges) override;
    void ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                     bool Prompt) override;
    void ExecuteRelatedVerseSearch(TQVBibleModule* BibleModule, int StartVerse, int EndVerse) override;
    void ExecuteRelatedVerseSearchFromResults(TQVBibleModule* BibleModule,
                                              const TVerseRangeList& VRL) override;
    /// Shows `SearchResults` in a results tree described by `Desc`, which owns it from then on; null,
    /// and the store freed, without results trees.
    TResultsTreeFrame* LoadSearchResultsTree(std::unique_ptr<TSearchResultStore> SearchResults,
                                             const QString& Desc);
    /// The Search menu's actions, the Bible search dialog and the other searches.
    TMainSearch& Search() const { return *FSearch; }
    /// The search windows of the environment, or the main window's own answers.
    TMainSearchWindows& SearchWindows() const { return *FEnvironment.SearchWindows; }
    const std::shared_ptr<TSearchBibleDialogServices>& SearchBibleDialogServices() const
    {
        return FEnvironment.SearchBibleDialogServices;
    }
    QMenu* SearchMenu = nullptr;

    // --- user modules (TMainUserModules)
    /// Creating, renaming, deleting and copying from user modules; the User menu.
    TMainUserModules& UserModules() const { return *FUserModules; }
    QMenu* UserMenu = nullptr;
    /// The module chooser and its commands.
    TMainChooser& Chooser() const { return *FChooser; }

    /// The image viewer and the Images menu (TMainImages).
    TMainImages& Images() const { return *FImages; }
    /// Rebuilds the menus that depend on the module lists and the custom layouts (after the start,
    /// a change of the user modules, a custom layout saved or deleted).
    void UpdateMenus();

    // --- the entry editor
    void EditDictionaryEntry() override;
    void EditCommentaryEntry() override;
    bool InitUserEditor() override;

    // --- look-ups of a clicked word, the topic guide and English-Strong's commands (TMainLookups)
    void BibleWordDoubleClicked(const QString& clickedWord) override;
    void ResourceWordDoubleClicked(const QString& clickedWord) override;
    QString GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& Text,
                                            bool Immediately) override;
    void HandleHoverClick(QObject* SourceFrame, const TPanelModule& SourceModule, const QString& ClickedText,
                          bool Alternate) override;
    QString GetHoverClickHint(QObject* SourceFrame, const TPanelModule& SourceModule, const QString& ClickedText,
                              bool Alternate) override;
    /// The last book whose short title is `ModuleShortTitle` exactly; null when none.
    TQVDictionaryModule* DictModuleFromName(const QString& ModuleShortTitle) const;
    /// Shows the 1828 dictionary's entry that best matches `Text`.
    void LoadBestMatchInWebster(const QString& Text);
    TMainLookups& Lookups() const { return *FLookups; }
    /// The verse scanner's command and window.
    TMainScanText& ScanText() const { return *FScanText; }
    /// The preferences dialog and the commands that open it.
    TMainPrefs& PrefsCommands() const { return *FPrefsCommands; }
    /// The help file and the web, forum and mail commands; ShowHelpContext lands there.
    TMainHelp& Help() const { return *FHelp; }

    /// Opens the help file (TMainHelp).
    void ShowHelpContext(int HelpContext) override;

    // --- module information, the table of contents, highlighting, find, format (TMainCommands)
    void ShowBibleAuthorDetail(TQVBibleModule* Bible) override;
    void ShowResourceAuthorDetail(TQVDictionaryModule* Resource) override;
    /// Shows `HTMLInfo` in the information window, modally.
    void ShowInfoWindow(const QString& HTMLInfo, const QString& InfoCaption, const QString& InfoSubCaption,
                        const QString& ScrollToID);
    TMainCommands& Commands() const { return *FCommands; }
    /// The Book and Commentary menus and the Bible menu's module items.
    TMainModuleMenus& ModuleMenus() const { return *FModuleMenus; }

Q_SIGNALS:
    /// The window's close was accepted and its close handling has run; the window hides next.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    /// FormCloseQuery, then FormClose; emits Closed.
    void closeEvent(QCloseEvent* event) override;

private:
    /// The start-up sequence; returns normally also when it stopped at a fatal condition.
    void FormCreate();
    void RunStartupSequence();
    /// Shows `Text`, asks the application to terminate; the sequence then ends.
    void StopStartup(const QString& Text);
    void SplashLine(const QString& Text);

    /// Puts the program's own windows in place of those the environment does not bring, and installs
    /// the study tools when nothing else did.
    void InstallOwnWindows();
    void CreateMenus();
    void CreateStatusBar();
    void CreatePanels();
    /// A fixed panel showing `Content`, with the minimum size of the form description.
    TDockPanel* MakePanel(const QString& Caption, const QString& Key, QWidget* Content, const QSize& Minimum);
    void CreateLayouts();
    void CreateLayoutMenu();
    /// Caption style sizes, the menu bar's font and the status bar's height for the touch scale-up.
    void StyleWindowFurniture();
    /// The themed drop-down buttons of the book and commentary panels' entry pickers.
    void AssignThemeDropDownButtons();
    /// Sets `PreWinXP`.
    void CheckPreWinXP();
    void PlaceWindow();

    /// The settings folder, the user's settings (OpenStartupSettings) and the user folder; returns the
    /// messages about settings files in the way, for the user.
    QStringList PrepareFolders();
    void LoadHighlighter();
    /// The module scan; false when it stopped the start-up (no KJV).
    bool LoadModuleLibrary();
    void StartBiblePanel();
    void StartBookPanel();
    void StartCommentaryPanel();

    // Steps of the start-up whose work comes with later parts of the main window. Each is called where
    // the start-up needs it and does nothing yet.
    void LoadImageList();                                  ///< image viewer: the pictures beside the program
    /// Favourite-commentary verse widgets: see TMainUserModules.
    void AddMostRecentUserCommentaryToFavoriteWidgets();
    /// Rebuilds the list of saved custom layouts.
    void LoadCustomLayoutList();
    /// Loads the layout of `FLastLayoutFile`; raises when it cannot be applied.
    void LoadLastLayout();
    /// Something at `FLastLayoutFile` that is no file (a folder) is renamed aside with a message naming
    /// it, so that it stops no start and the next save can write the file.
    void SetAsideLastLayoutInTheWay();
    /// The global hot key (TMainHotKey).
    void EnableHotKey(bool Enabled);
    friend class TPrefsBehaviourPages;
    friend class TMainHotKey;
    TMainHotKey* FHotKey = nullptr; ///< a child of the window

    TMainStartupEnvironment FEnvironment;
    /// Chapter audio: the player and its commands.
    std::unique_ptr<TMainAudio> FAudio;
    TMainZoom* FZoom = nullptr;
    std::unique_ptr<TMainImages> FImages;
    /// Sets chapter audio up anew from the link file (at start-up and after the audio dialog).
    void InitializeAudio();
    /// The main window's own answers for the study tools and the editor, installed as `StudyTools` and
    /// `EditorForm` while no others are; null when others were.
    std::unique_ptr<TStudyTools> FOwnStudyTools;
    /// The entry editor window, made on first use (InitUserEditor).
    std::unique_ptr<TEditorForm> FEditorForm;
    QString FAppPath;
    QString FUserFolder;
    QString FLastLayoutFile;
    TSettingsStore FPrefs;
    std::unique_ptr<TDockingManager> FDocking;
    TMainLayouts* FLayouts = nullptr; ///< child of the docking manager
    std::unique_ptr<TModuleLibrary> FLibrary;
    std::unique_ptr<TParagraphMap> FPMap;
    TStringList FDevotionLinks;
    std::unique_ptr<TQVStrongsDataModule> FStrongsData;
    /// Prepares the Bibles' common scans on a worker after the first idle turn; goes before the Bibles
    /// and the Strong's data it reads.
    std::unique_ptr<TScanPreparation> FScanPreparation;
    std::unique_ptr<TBibleHighlighter> FUserHighlighter;
    /// The highlighter file could not be set aside: highlights stay off so it is never overwritten.
    bool FHighlightsOff = false;

    TFrameBibleView* FFrameBible_ = nullptr;
    TFrameDictView* FFrameDict_ = nullptr;
    TFrameCommentView* FFrameComment_ = nullptr;
    // The results the results commands act on; cleared before the frame or panel they name goes.
    friend class TResultsPanels;
    friend class TClonePanels;
    friend class TMainIdle;
    std::unique_ptr<TResultsPanels> FResultsPanels;
    std::unique_ptr<TClonePanels> FClonePanels;
    std::unique_ptr<TMainIdle> FIdle;
    friend class TVerseActions;
    friend class TMainLinkTargets;
    std::unique_ptr<TVerseActions> FVerseActions;
    friend class TMainShutdown;
    std::unique_ptr<TMainShutdown> FShutdown;
    friend class TMainSearch;
    std::unique_ptr<TMainSearch> FSearch;
    std::unique_ptr<TMainPrinting> FPrinting;
    std::unique_ptr<TMainForms> FForms;
    friend class TMainPanels;
    std::unique_ptr<TMainPanels> FPanels;
    friend class TMainLayoutFiles;
    std::unique_ptr<TMainLayoutFiles> FLayoutFiles;
    friend class TMainChrome;
    std::unique_ptr<TMainQuickEdits> FQuickEdits;
    std::unique_ptr<TMainChrome> FChrome;
    TMainBookmarks* FBookmarks = nullptr; ///< a child of the window
    TMainCopying* FCopying = nullptr;     ///< a child of the window
    friend class TMainUserModules;
    std::unique_ptr<TMainUserModules> FUserModules;
    std::unique_ptr<TMainLookups> FLookups;
    /// Before the modules go: the scanner's worker may be reading the KJV.
    std::unique_ptr<TMainScanText> FScanText;
    TMainCommands* FCommands = nullptr;       ///< a child of the window
    TMainModuleMenus* FModuleMenus = nullptr; ///< a child of the window
    std::unique_ptr<TMainPrefs> FPrefsCommands;
    std::unique_ptr<TMainHelp> FHelp;
    QPointer<TFrameVerseListView> FActiveVerseList;
    QPointer<TResultsTreeFrame> FActiveResultsTree;
    QPointer<TResultsTreeFrame> FActiveVerseGuide;
    QPointer<TDockPanel> FActiveSearchPanel;
    /// The results panels in the order they were last shown or made active, the latest at the end.
    QList<QPointer<TDockPanel>> FResultsShowOrder;
    /// The panel the docking layer brought into the arrangement last (FLastShowDockingControl): where
    /// the idle turn moves the focus when the active panel cannot take it any more.
    QPointer<TDockPanel> FLastShowDockingControl;
    QPointer<TFormSplashScreen> FSplash;
    /// Normal, hot, pressed and disabled images of the entry pickers' drop-down buttons; empty
    /// without visual themes.
    QList<QIcon> FThemeDropDownButtons;

    bool FPanelsPlaced = false;
    bool FStatusAutoHint = true;
    bool FResetToolbarsOnIdle = false;
    bool FWrapToolbarsOnIdle = false;
    /// The user is moving or sizing the window: always false here, the window manager does that.
    bool FInMoving = false;
    bool FClosing = false;
    bool FIgnorePanelHideDestroy = false;
    bool FocusResultsOnIdle = false;
    bool FShowingPopup = false;
    bool FWindowShownLogged = false;
    bool FBibleDocumentLogged = false;
    /// Last, so that its window goes before the modules it lists.
    std::unique_ptr<TMainChooser> FChooser;
};
