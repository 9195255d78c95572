/*
 * Builds the main window, runs the program's start-up and passes requests from other parts on to
 * helper objects for areas such as panels, search, printing and layouts. The constructor makes the
 * first helpers, publishes the window through the global Main and calls FormCreate.
 * RunStartupSequence then creates menus and panels, reads settings and modules, fills the three
 * text panels and restores the layout, in an order where later steps use what earlier ones made. A
 * start that cannot go on ends in StopStartup, which sets TerminateRequested. Since Main is set
 * before the panels exist, several accessors answer null or false early on.
 */
#include "mainwindow/widgets/Main.h"
#include "platform/widgets/PlainTextMessageBoxes.h"

#include "editor/widgets/EditorForm.h"
#include "mainwindow/state/DevotionLinks.h"
#include "mainwindow/state/HighlighterRecovery.h"
#include "mainwindow/state/MainFileHelpers.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/state/StartupLog.h"
#include "mainwindow/state/StartupResources.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/ClonePanels.h"
#include "mainwindow/widgets/ControlBar.h"
#include "mainwindow/widgets/LinkDispatch.h"
#include "mainwindow/widgets/MainAudio.h"
#include "mainwindow/widgets/MainBookmarks.h"
#include "mainwindow/widgets/MainChooser.h"
#include "mainwindow/widgets/MainChrome.h"
#include "mainwindow/widgets/MainCommands.h"
#include "mainwindow/widgets/MainCopying.h"
#include "mainwindow/widgets/MainForms.h"
#include "mainwindow/widgets/MainHelp.h"
#include "mainwindow/widgets/MainHelpers.h"
#include "mainwindow/widgets/MainHotKey.h"
#include "mainwindow/widgets/MainIdle.h"
#include "mainwindow/widgets/MainImages.h"
#include "mainwindow/widgets/MainLayoutFiles.h"
#include "mainwindow/widgets/MainLayouts.h"
#include "mainwindow/widgets/MainLinkTargets.h"
#include "mainwindow/widgets/MainLookups.h"
#include "mainwindow/widgets/MainModuleMenus.h"
#include "mainwindow/widgets/MainPanels.h"
#include "mainwindow/widgets/MainPrefs.h"
#include "mainwindow/widgets/MainPrinting.h"
#include "mainwindow/widgets/MainQuickEdits.h"
#include "mainwindow/widgets/MainRestLog.h"
#include "mainwindow/widgets/MainScanText.h"
#include "mainwindow/widgets/MainSearch.h"
#include "mainwindow/widgets/MainShutdown.h"
#include "mainwindow/widgets/MainStudyTools.h"
#include "mainwindow/widgets/MainToolWindows.h"
#include "mainwindow/widgets/MainUserModules.h"
#include "mainwindow/widgets/MainZoom.h"
#include "mainwindow/widgets/SplashScreen.h"
#include "mainwindow/widgets/StartupForms.h"
#include "mainwindow/widgets/VerseActions.h"
#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleFileSwap.h"
#include "modules/search/QVExpressionSearch.h"
#include "modules/search/ScanPreparation.h"
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "modules/settings/QVPropertiesStore.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ResourceLink2Dialog.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/AtomicFileWriter.h"
#include "platform/StartupFolders.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ElidedLabel.h"
#include "platform/widgets/QVHTMLHintWindow.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/EditorServices.h"
#include "render/html/StudyTools.h"
#include "render/links/QVLink.h"
#include "tools/widgets/BibleSearchDialogServices.h"
#include "tools/widgets/MainSearchWindows.h"
#include "tools/widgets/SearchResultsTreeFrame.h"
#include "tools/widgets/SearchWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <future>

namespace {

// Docking keys of the fixed panels: the saved layouts refer to the panels by them.
const QString kKeyResults = QStringLiteral("{45E9F45F-FB1B-455C-8CD8-8C0548606545}");
const QString kKeyBibles = QStringLiteral("{FA785B4B-FDE5-495B-B5BE-19CBF493F28E}");
const QString kKeyBooks = QStringLiteral("{78FB6111-B2C7-4A31-8B36-944358952C14}");
const QString kKeyCommentaries = QStringLiteral("{BC743B44-C253-4D37-A4F7-6C3C0BBD1459}");
const QString kKeyBookRefLinks = QStringLiteral("{EFA60A99-7D6B-4F00-954C-3B88720E55D4}");

/// Minimum sizes of the fixed panels (the caption bar comes on top).
constexpr QSize kMinimumPanelSize(66, 50);
constexpr QSize kMinimumLinksPanelSize(50, 50);
/// Preferred sizes: the text panels ask for a height of 400; the links panel is narrow.
constexpr int kPreferredPanelHeight = 400;
constexpr int kPreferredLinksPanelWidth = 150;

const QString kHighlighterFileName = QStringLiteral("Highlighting.qv6hilite");
const QString kLastLayoutFileName = QStringLiteral("LastLayout6");

/// The first window size: this share of the screen's available area, at least kMinimumWindowSize,
/// until saved layouts restore the window's place.
constexpr double kInitialWindowShare = 0.8;
constexpr QSize kMinimumWindowSize(800, 600);

// Reduces modules to plain records for the functions that choose what to open at start. The order
// is kept, so an index chosen from the list is also an index into the module vector;
// StartBookPanel relies on that.
template <class TModule> std::vector<TStartupModule> StartupModules(const std::vector<TModule*>& Modules)
{
    std::vector<TStartupModule> list;
    list.reserve(Modules.size());
    for (const TModule* m : Modules)
        list.push_back(TStartupModule{m->ShortTitle(), m->InternalID(), int(m->EntryCount())});
    return list;
}

/// Caption-button size of the docking styles and width of the entry pickers' drop-down buttons, at
/// the design density.
constexpr int kDesignCaptionButtonSize = 14;
constexpr int kDesignDropButtonWidth = 16;

/// How long the other panels' first pages wait at most for the Bible panel's first page.
constexpr int kFirstLoadHoldMs = 3000;

} // namespace

// Supplies the program folder, the message box and the start-up forms for an ordinary run. The
// factories and services left unset here are filled in by InstallOwnWindows.
TMainStartupEnvironment DefaultStartupEnvironment()
{
    TMainStartupEnvironment environment;
    environment.ProgramFolder = QCoreApplication::applicationDirPath();
    // Returns only after the box has been closed. Events go on being handled meanwhile, so timers
    // and idle work can run in the middle of the start-up.
    environment.ShowMessage = [](const QString& Text) {
        QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text,
                        QMessageBox::Ok);
        // Messages quote file names, links and module texts: shown as they are, never as markup.
        box.setTextFormat(Qt::PlainText);
        // The splash window stays on top while the start-up runs; the message must not hide behind it.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    };
    environment.StartupForms = MakeStartupForms();
    return environment;
}

TMain::TMain(QWidget* parent) : TMain(DefaultStartupEnvironment(), parent) {}

// The helpers receive a reference to this window while its members are still being made, so their
// constructors must not use members that come later. Members are initialised in the order the
// class declares them, not in the order of this list.
TMain::TMain(const TMainStartupEnvironment& Environment, QWidget* parent)
    : QMainWindow(parent), FEnvironment(Environment), FLibrary(std::make_unique<TModuleLibrary>()),
      FResultsPanels(std::make_unique<TResultsPanels>(*this)),
      FClonePanels(std::make_unique<TClonePanels>(*this)), FIdle(std::make_unique<TMainIdle>(*this)),
      FVerseActions(std::make_unique<TVerseActions>(*this)),
      FShutdown(std::make_unique<TMainShutdown>(*this)), FSearch(std::make_unique<TMainSearch>(*this)),
      FPrinting(std::make_unique<TMainPrinting>(*this)), FForms(std::make_unique<TMainForms>(*this)),
      FPanels(std::make_unique<TMainPanels>(*this)), FLayoutFiles(std::make_unique<TMainLayoutFiles>(*this))
{
    FQuickEdits = std::make_unique<TMainQuickEdits>(*this);
    // Takes the quick edits by reference, so FQuickEdits has to be made first and must not be
    // replaced while the chrome lives.
    FChrome = std::make_unique<TMainChrome>(*this, *FQuickEdits);
    FUserModules = std::make_unique<TMainUserModules>(*this);
    FLookups = std::make_unique<TMainLookups>(*this);
    FScanText = std::make_unique<TMainScanText>(*this);
    FAudio = std::make_unique<TMainAudio>(*this);
    FZoom = new TMainZoom(*this);
    FHotKey = new TMainHotKey(*this, FEnvironment.HotKeyDesktop);
    FImages = std::make_unique<TMainImages>(*this);
    FPrefsCommands = std::make_unique<TMainPrefs>(*this);
    FHelp = std::make_unique<TMainHelp>(*this);
    InstallOwnWindows();
    LogStartupMilestone(kMilestoneProcessStart, ProcessStartMilliseconds());
    // Published before the start-up, so code that the start-up runs can reach the window through
    // Main. The panels do not exist until CreatePanels, so whoever asks this early has to cope
    // with null results.
    Main = this;
    InstallPlainTextMessageBoxes();
    TQVHTMLHintWindow::Install();
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QString::fromLatin1(kMainWindowCaption));
    // cleanPath drops a slash at the end and WithTrailingSlash puts one back: "/opt/a/../b/"
    // becomes "/opt/b/". File names are appended to FAppPath with no separator of their own and
    // rely on that slash.
    FAppPath = WithTrailingSlash(QDir::cleanPath(FEnvironment.ProgramFolder));
    // Before the start-up: its message boxes run idle turns, which must find the guard in place.
    FIdle->UseStartupForms(FEnvironment.StartupForms);
    FIdle->Install();
    TMainRestLog::InstallIfEnabled();
    // The whole start-up runs inside the constructor. A start that failed with an ordinary
    // exception still gives a constructed window, and the caller learns of the failure from
    // TerminateRequested.
    FormCreate();
}

// The pieces refer to one another, so some are released by hand before the members go. FormDestroy
// runs while the library, the panels' helpers and the settings are still there.
TMain::~TMain()
{
    delete FSplash;
    FEditorForm.reset(); // it calls the main window and holds a module
    // The tool windows show modules and call the panels: they go first.
    FForms.reset();
    FShutdown->FormDestroy();
    // Cleared only while it still points here, so another window that has registered itself since
    // stays in force.
    if (Main == this)
        Main = nullptr;
    // The object behind StudyTools goes with this window's members, so the global pointer is
    // cleared first. When another implementation was installed, FOwnStudyTools is empty and that
    // implementation's pointer is left alone.
    if (StudyTools == FOwnStudyTools.get())
        StudyTools = nullptr;
}

// --- start-up

void TMain::InitializeAudio()
{
    FAudio->InitializeAudio();
}

// Fills only those slots of the environment that are still empty, so a caller of the second
// constructor can bring its own windows and services. It runs before FormCreate, because the
// start-up builds panels and forms that may ask for them.
void TMain::InstallOwnWindows()
{
    if (!FEnvironment.ResultsTreeFactory)
        FEnvironment.ResultsTreeFactory = [this]() -> TResultsTreeFrame* {
            // Made without a parent, so whoever calls the factory has to take the tree over.
            auto* tree = new TFrameSearchResultsTree();
            tree->OnLoadResourceLink = [this](const QString& Link, const TQVSearchKeysData& Keys) {
                LoadResourceLink(Link, Keys, false, true, nullptr);
            };
            return tree;
        };
    if (!FEnvironment.ToolWindows)
        FEnvironment.ToolWindows = MakeMainToolWindows(*this);
    if (!FEnvironment.SearchWindows)
        FEnvironment.SearchWindows = std::make_shared<TSearchWindows>(
            this, [this](const TVerseList& Verses, const QString& Desc, const TQVBibleSearchDataStruct& Data) {
                LoadBibleSearchVerseList(Verses, Desc, Data);
            });
    if (!FEnvironment.SearchBibleDialogServices)
        FEnvironment.SearchBibleDialogServices = std::make_shared<TBibleSearchDialogServices>(this);
    // An implementation that is already installed is kept. FOwnStudyTools then stays empty, which
    // the destructor uses to tell whether the pointer is its own to clear.
    if (!StudyTools) {
        FOwnStudyTools = std::make_unique<TMainStudyTools>(*this);
        StudyTools = FOwnStudyTools.get();
    }
}

// Turns exceptions from the start-up into a stopped start, so that they do not leave the
// constructor. Conditions the sequence detects itself, such as a missing Strong's file or a
// missing KJV, call StopStartup directly and return without coming through these handlers.
void TMain::FormCreate()
{
    try {
        RunStartupSequence();
    } catch (const Exception& e) {
        // A damaged data file (a short paragraph map, Strong's data with a bad header) or anything
        // else unexpected: the start cannot go on, and ends as the fatal conditions do.
        StopStartup(e.Message());
    } catch (const std::exception& e) {
        StopStartup(QString::fromUtf8(e.what()));
    }
}

// Tells the user and marks the program to end, but neither ends it nor throws, so its callers have
// to return right after it. A missing KJV comes here with StartupComplete still false and leaves
// StartupAborted as it was; a layout that fails to load comes after the flag was set, and then
// StartupAborted becomes true.
void TMain::StopStartup(const QString& Text)
{
    FEnvironment.ShowMessage(Text);
    TerminateRequested = true;
    // After the flags flipped, only StartupAborted keeps the close from saving anything.
    if (StartupComplete)
        StartupAborted = true;
    if (FSplash)
        FSplash->hide();
}

// Does nothing until the sequence has made the splash window, so steps may report without checking
// for it.
void TMain::SplashLine(const QString& Text)
{
    if (FSplash)
        FSplash->SetStatus(Text);
}

// The order of the steps carries the dependencies. Menus come before panels, because the layout
// menu is added to ViewMenu; the folders come before the settings, the highlighter and the modules
// that are read from them; the modules come before the text panels that show them; and the saved
// layout comes last, when panels and forms exist. An early return leaves the later steps undone,
// with TerminateRequested set.
void TMain::RunStartupSequence()
{
    // While this is false, FormResize leaves the toolbars alone, so size changes during the
    // start-up do not rearrange them.
    FPanelsPlaced = false;
    std::srand(unsigned(QDateTime::currentMSecsSinceEpoch()));
    FStatusAutoHint = true;
    FResetToolbarsOnIdle = false;

    FClosing = false;
    FIgnorePanelHideDestroy = false;
    FActiveVerseList = nullptr;
    FActiveResultsTree = nullptr;
    FActiveVerseGuide = nullptr;
    FActiveSearchPanel = nullptr;
    FocusResultsOnIdle = false;
    SuppressPanelShow = false;

    // The Strong's lists are read on a worker while the window and the browser engine start.
    const QString strongsFile = FAppPath + QLatin1String(kStrongsDataFileName);
    // Stays without a task when the file is missing, which the valid() test further down reports.
    // An exception thrown while reading is kept and rethrown by get(), and so reaches FormCreate.
    // When the sequence ends early, the destructor of a future from std::async waits until the
    // worker is done.
    std::future<std::unique_ptr<TQVStrongsDataModule>> strongsData;
    if (QFileInfo::exists(strongsFile))
        strongsData = std::async(std::launch::async,
                                 [strongsFile] { return std::make_unique<TQVStrongsDataModule>(strongsFile); });

    CreateMenus();
    CreateStatusBar();
    CreatePanels();
    // The bookmarks were made in CreateMenus, but the proverb action belongs to the Bible frame,
    // which exists only after CreatePanels. That is why this item is added here and not with the
    // others.
    FBookmarks->AddProverbItem(FrameBible()->ActionProverb);
    // The module menus hold the Bible panel's actions.
    FModuleMenus = new TMainModuleMenus(*this);
    FModuleMenus->CreateMenus(FBookmarks->DevotionalMenu->menuAction(), FCommands->ActionToggleHighlightingEnabled);
    FChrome->CreateBands(*ViewMenu);
    PlaceWindow();
    ApplyTouchScaleUp(this);
    FChrome->ScaleBandsUp();
    StyleWindowFurniture();
    SetAqSplitterSizes();
    FShowingPopup = false;

    const QStringList settingsMessages = PrepareFolders();
    FSplash = new TFormSplashScreen(this);
    CheckPreWinXP();

    InitializeProperties(CurrentPropertiesEnvironment());
    try {
        LoadProperties(FPrefs);
    } catch (const std::exception&) {
        // Settings that cannot be read leave the defaults in force.
    }
    // PrepareFolders collected these texts before the settings were read; they are shown only now,
    // after LoadProperties has had its turn and the splash window exists.
    for (const QString& message : settingsMessages)
        FEnvironment.ShowMessage(message);
    FLayouts->ApplyLockAndAutoHide();
    SetToolTipFontsColors();
    SetResourceTabSettings();

    SplashLine(QStringLiteral("Initializing Images"));
    LoadImageList();

    SplashLine(QStringLiteral("Initializing"));
    FPMap = std::make_unique<TParagraphMap>(ReadParagraphMap(FAppPath + kParagraphMapFileName));
    FDevotionLinks = LoadDevotionLinks(FAppPath + kDevotionLinksFileName);

    SplashLine(QStringLiteral("Initializing Strong's Data"));
    if (!strongsData.valid()) {
        StopStartup(FAppPath + QStringLiteral("stgdat.qv6 not found. Can not continue loading."));
        return;
    }
    // Waits here if the worker is still reading. get() may be called only once, as it leaves the
    // future empty. The window owns the data; SharedStrongsData is a plain pointer to the same
    // object and does not keep it alive.
    FStrongsData = strongsData.get();
    SharedStrongsData = FStrongsData.get();

    LoadHighlighter();
    if (!LoadModuleLibrary())
        return;

    // The Bible panel has to be first of the three: StartCommentaryPanel asks it for the current
    // verse.
    StartBiblePanel();
    StartBookPanel();
    StartCommentaryPanel();

    if (Properties.StartupFavTabs)
        ActionTabsShowFavs->trigger();
    else
        ActionTabsShowAll->trigger();
    SaveDialogInitialDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    LoadCustomLayoutList();
    UpdateMenus();
    FForms->CreateForms();

    StartupComplete = true;
    StartupInProgress = false;
    EnableHotKey(Properties.HookVersePasteHotKey);
    AssignThemeDropDownButtons();

    // The hidden printing browser is made by the first print, not here: it would cost every start
    // a browser page that most runs never use.

    FLastLayoutFile = SettingsFolder + kLastLayoutFileName;
    FLayouts->LastLayoutFile = FLastLayoutFile;
    SetAsideLastLayoutInTheWay();
    try {
        if (QFileInfo(FLastLayoutFile).isFile()) {
            LoadLastLayout();
        } else {
            // A custom layout (4) that is gone, and a type that no preset knows (which would leave the
            // site empty), start with "Bible on Left".
            const int type = Properties.LastSetLayout6;
            // The custom layout is tried for type ltCustom only; when it loads, nothing more is
            // done. In the other cases the type is applied if a preset knows it, and ltBibleLeft
            // if not.
            if (type != ltCustom || !FLayoutFiles->LoadCustomLayoutInForce())
                ApplyLayoutType(LayoutPreset(type) ? type : int(ltBibleLeft));
        }
    } catch (const std::exception&) {
        // Both changes keep the next start from failing on the same data: it finds no layout file,
        // and the stored type is no longer the one that was in force. It then takes the branch
        // above that applies a layout by its type.
        QFile::remove(FLastLayoutFile);
        FPrefs.WriteInteger(kSectionLayout, QStringLiteral("LastSetLayout6"), 0);
        StopStartup(QStringLiteral("Sorry, a layout operation has resulted in an error in Orrindel "
                                   "initialization.\nPlease click OK and then restart Orrindel."));
        return;
    }
    // The recognizer was built beside the start-up; a KJV whose book names cannot be read stops here.
    SharedVerseLinkRegex();
    // The Bible text is what the user came for: the other panels' first pages wait for it.
    TFrameResourceView* bibleView = FFrameBible_->FrameResourceView1;
    if (bibleView->SourcePending()) {
        // The hold is set before the Bible page starts to load, so no other view can get ahead in
        // between. With nothing pending in the Bible view there is no page to wait for, and no
        // hold is made. The limit of 3000 ms lets the other panels go on when the page does not
        // arrive.
        HoldFirstLoadsFor(bibleView, kFirstLoadHoldMs);
        // Its page goes to the engine while the window shows.
        bibleView->LoadSourceNow();
    }
    LogStartupMilestone(kMilestoneStartupComplete);
}

// Sets SettingsFolder and FUserFolder and opens the settings store. It has to run before the
// properties, the highlighter and the user's modules are loaded. What there is to tell the user is
// returned, not shown, so the caller can choose the moment.
QStringList TMain::PrepareFolders()
{
    SettingsFolder =
        ChooseSettingsFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), FAppPath);
    // The old settings file of the settings folder is read once into the user's settings file; the
    // store stays on the user's file.
    QStringList messages =
        OpenStartupSettings(FPrefs, SettingsFolder + QStringLiteral("settings"), UserSettingsFileName());
    FUserFolder = MakeUserFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return messages;
}

// The save callback is connected before the file is read, so that later changes reach
// HighlightsChanged and the open texts are redrawn. When the load result says that highlights must
// stay off, the object is kept but UserHighlighter hides it from callers.
void TMain::LoadHighlighter()
{
    SplashLine(QStringLiteral("Initializing Highlighter"));
    FUserHighlighter = std::make_unique<TBibleHighlighter>(QStringLiteral("Default Highlighter"));
    FUserHighlighter->SetOnSave([this] { HighlightsChanged(); });
    FUserHighlighter->SetFileName(FUserFolder + kHighlighterFileName);
    FHighlightsOff = HighlightsStayOff(LoadUserHighlights(*FUserHighlighter, FEnvironment.ShowMessage));
}

// Answers false only when the KJV is missing; StopStartup has told the user by then, so the caller
// just returns. Bibles are looked for in two folders, books and commentaries in three: with the
// program in "/opt/app/" these are "/opt/app/Modules/", "/opt/app/User/" and the user's own
// folder, where Bibles skip the second.
bool TMain::LoadModuleLibrary()
{
    SplashLine(QStringLiteral("Initializing Bibles"));
    const QString modules = FAppPath + QStringLiteral("Modules/");
    const QString user = FAppPath + QStringLiteral("User/");
    FLibrary->LoadBibles(modules);
    FLibrary->LoadBibles(FUserFolder);
    TQVBibleModule* kjv = FLibrary->FindKJVBible();
    if (!kjv) {
        StopStartup(QStringLiteral("KJV Bible Module unable to load or not found.\nOrrindel requires the KJV "
                                   "Module to function."));
        return false;
    }
    // The reference parser is built on the KJV, so it cannot start before FindKJVBible has
    // succeeded.
    StartReferenceParser(kjv);
    InitializeAudio();
    FLibrary->OrderBibles();

    SplashLine(QStringLiteral("Initializing Books"));
    for (const QString& folder : {modules, user, FUserFolder})
        FLibrary->LoadDictionaries(folder);
    // Ordered after the loop, so that books from the three folders are put in order together. The
    // same holds for the commentaries below.
    FLibrary->OrderDictionaries();
    SplashLine(QStringLiteral("Initializing Commentaries"));
    for (const QString& folder : {modules, user, FUserFolder})
        FLibrary->LoadCommentaries(folder);
    FLibrary->OrderCommentaries();
    // What killed saves left beside the user's modules goes now, not only at their next save.
    for (TQVDictionaryModule* book : Dictionaries())
        RemoveModuleLeftovers(*book);
    for (TQVCommentaryModule* commentary : Commentaries())
        RemoveModuleLeftovers(*commentary);
    if (!FLibrary->LeftOutModules().isEmpty())
        FEnvironment.ShowMessage(LeftOutModulesText(FLibrary->LeftOutModules()));

    SplashLine(QStringLiteral("Initializing"));
    // The flags are set on modules already loaded, so this has to follow the loading of books and
    // commentaries.
    FLibrary->ApplyTabAndLinkFlags(Properties.HiddenTabs, Properties.ExcludeFromLinking);
    // The flag is kept in Properties, so once it has been saved this step is not repeated, and a
    // favourite the user took out later is not put back. It needs the commentaries, which is why
    // it stands here and not with the settings.
    if (!Properties.FavoriteCmtsDefaultsAssigned) {
        Properties.FavoriteCmtsDefaultsAssigned = true;
        AddMostRecentUserCommentaryToFavoriteWidgets();
    }
    // With neither a book nor a commentary the guide is switched off. TopicGuideEnabled reads its
    // answer from this action's state.
    if (Dictionaries().empty() && Commentaries().empty())
        ActionTopicGuide->setEnabled(false);
    return true;
}

// Gives the Bible frame its lexicons, dictionary volumes and margin setting before Initialize,
// then picks the Bible and the verse to open. It runs after LoadModuleLibrary has succeeded, so
// the list holds at least one Bible.
void TMain::StartBiblePanel()
{
    FFrameBible_->SetLexicons(HebLex(), GrkLex());
    FFrameBible_->SetWebsterVolumes(FLibrary->WebAJ(), FLibrary->WebKZ());
    FFrameBible_->SetHideMargin(!Properties.ShowBibleMargin);
    FFrameBible_->Initialize(Bibles(), Commentaries(), Dictionaries(), Properties.BibleViewProperties,
                             Properties.HighlightBiblePanelActiveVerse);
    FFrameBible_->SetStrongsData(FStrongsData.get());

    const std::vector<TQVBibleModule*>& bibles = Bibles();
    // Titles are collected in the order of the Bibles, so the index that ChooseStartupBible
    // returns fits the list directly. The KJV's own position goes in as well: as third in the list
    // it is passed as 2.
    std::vector<QString> titles;
    titles.reserve(bibles.size());
    for (const TQVBibleModule* b : bibles)
        titles.push_back(b->ShortTitle());
    const auto kjv = std::find(bibles.begin(), bibles.end(), KJVBible());
    TQVBibleModule* bible = bibles[std::size_t(
        ChooseStartupBible(Properties.ActiveResources, titles, int(kjv - bibles.begin())))];
    FFrameBible_->SetCurrentBible(bible);

    // With this setting the proverb action chooses the verse. The saved verse and scroll position
    // are not used, and their stored values stay as they are.
    if (Properties.StartupVerse == 1) {
        FFrameBible_->ActionProverb->trigger();
        return;
    }
    const TStartupVerse start =
        ChooseStartupVerse(Properties.LastBibleVerse, Properties.DocPosBible, bible->NumberOfVerses());
    // The saved verse may not fit the Bible that was chosen, so ChooseStartupVerse gets the number
    // of verses. Its answer is written back, and the settings then agree with what is on show.
    Properties.LastBibleVerse = start.Verse;
    Properties.DocPosBible = start.ScrollPosition;
    FFrameBible_->SetVerse(start.Verse);
    FFrameBible_->SetScrollPosition(start.ScrollPosition);
}

// Without books the frame stays as CreatePanels made it and is not initialised. Otherwise the book
// and entry of the last run are opened if they can be found again, and the first book if not.
void TMain::StartBookPanel()
{
    const TQVDictionaryModuleArray& books = Dictionaries();
    if (books.empty())
        return;
    FFrameDict_->Initialize(books);
    const TStartupEntry start =
        ChooseStartupBook(Properties.ActiveResources, FLibrary->DictShortNames(), StartupModules(books));
    // The saved scroll position belongs to the saved entry, so it is applied only when that entry
    // was found again.
    if (start.Restored) {
        FFrameDict_->SetDictAndEntry(books[std::size_t(start.Module)], start.Entry, 0, 0);
        FFrameDict_->SetPosition(Properties.DocPosBook);
    } else {
        FFrameDict_->SetDictByClass(books.front());
        // Initialize already made the first book current, so selecting it changes no tab and shows
        // nothing: its first entry is shown here instead.
        if (FFrameDict_->Entry() < 0)
            FFrameDict_->LoadEntryTextByNum(0, 0, 0);
    }
}

// Works like StartBookPanel, except that the Bible panel's verse goes into the choice. The entry
// of the result serves as the verse index for LoadModuleAndEntryByVerse, and the saved scroll
// position is used only for a restored entry.
void TMain::StartCommentaryPanel()
{
    const TQVCommentaryModuleArray& commentaries = Commentaries();
    if (commentaries.empty())
        return;
    FFrameComment_->Initialize(commentaries);
    const TStartupEntry start =
        ChooseStartupCommentary(Properties.ActiveResources, FLibrary->CommentShortNames(),
                                StartupModules(commentaries), FFrameBible_->Verse());
    FFrameComment_->LoadModuleAndEntryByVerse(start.Module, start.Entry, false, 0, 0);
    if (start.Restored)
        FFrameComment_->SetPosition(Properties.DocPosCommentary);
}

// --- window furniture

void TMain::CreateMenus()
{
    // Before the first menu: menuBar() keeps this bar from then on.
    FChrome->CreateControlBar();
    ControlBar1 = FChrome->ControlBar1;
    // Layouts keep the bands' places; places saved at another screen density are dropped for a reset.
    FLayoutFiles->SaveToolbarPositions = [this](TSettingsStore& Store, const QString& Section) {
        ControlBar1->SavePositions(Store, Section);
    };
    // Handles three cases. Without the section the bands stay where they are; with a matching
    // density the saved places are loaded; otherwise the places are dropped, since they were
    // measured in other units. If LastDPI is 96 and the design density is now 144, the reset is
    // only noted here and carried out at idle time, without wrapping.
    FLayoutFiles->LoadToolbarPositions = [this](TSettingsStore& Store, const QString& Section) {
        if (!Store.SectionExists(Section))
            return;
        if (Properties.LastDPI != GetDesignPixelsPerInch()) {
            ResetToolbars(true, false);
            return;
        }
        ControlBar1->LoadPositions(Store, Section);
    };
    // The menus appear on the bar in the order of these calls: File, Edit, Bible, View, Search,
    // Tools, User, Images, Help. The helpers append their entries when they are called, so moving
    // a call moves its entries within the menu.
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    FIdle->CreateVerseListMenuItems(*FileMenu, *EditMenu);
    // Filled once the verse actions exist, below.
    BibleMenu = menuBar()->addMenu(QStringLiteral("&Bible"));
    BibleMenu->setObjectName(QStringLiteral("BibleMenu"));
    ViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    FPanels->CreateActions(*ViewMenu);
    ActionTabsShowAll = FPanels->ActionTabsShowAll;
    ActionTabsShowFavs = FPanels->ActionTabsShowFavs;

    // These pointers are taken long before CreateForms runs, so FForms has to supply the actions
    // without its forms.
    ActionConfigureBibleMarginLinks = FForms->MainAction(TMainAction::maConfigureBibleMarginLinks);
    ActionConfigureVerseWidgets = FForms->MainAction(TMainAction::maConfigureVerseWidgets);
    ActionTabsConfigure = FForms->MainAction(TMainAction::maTabsConfigure);
    ActionChooseBible = FForms->MainAction(TMainAction::maChooseBible);
    ActionChooseCommentary = FForms->MainAction(TMainAction::maChooseCommentary);
    ActionChooseBook = FForms->MainAction(TMainAction::maChooseBook);

    SearchMenu = menuBar()->addMenu(QStringLiteral("&Search"));
    SearchMenu->setObjectName(QStringLiteral("SearchMenu"));
    FSearch->CreateActions(*SearchMenu);

    ToolsMenu = menuBar()->addMenu(QStringLiteral("T&ools"));
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    FBookmarks = new TMainBookmarks(*this);
    FBookmarks->CreateMenus(ViewMenu->menuAction(), ToolsMenu->menuAction());
    // The topic and verse guide opens from here once the guide exists; start-up only decides
    // whether it is available.
    ActionTopicGuide = ToolsMenu->addAction(QStringLiteral("Topic and Verse Guide"));
    ActionTopicGuide->setObjectName(QStringLiteral("ActionTopicGuide"));
    ActionTopicGuide->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
    FLookups->CreateActions(*ToolsMenu);
    FScanText->CreateActions(*ToolsMenu);
    ToolsMenu->addSeparator();
    FAudio->CreateActions(*ToolsMenu);

    ViewMenu->addSeparator();
    FClonePanels->CreateActions(*ViewMenu);
    FResultsPanels->CreateActions(*ViewMenu);
    FPanels->CreatePanelLists(*ViewMenu);
    FQuickEdits->CreateEdits();
    FVerseActions->CreateActions();
    BibleMenu->addAction(ActionPopVerseList);
    BibleMenu->addSeparator();
    BibleMenu->addAction(ActionGTVDec);
    BibleMenu->addAction(ActionGTVInc);

    UserMenu = menuBar()->addMenu(QStringLiteral("&User"));
    UserMenu->setObjectName(QStringLiteral("UserMenu"));
    FUserModules->CreateActions(*UserMenu, *EditMenu);
    FChooser = std::make_unique<TMainChooser>(*this);
    FChooser->CreateActions(*ToolsMenu, *UserMenu);
    FCommands = new TMainCommands(*this);
    FCommands->CreateActions(*EditMenu, *ToolsMenu);

    ImagesMenu = menuBar()->addMenu(QStringLiteral("&Images"));
    ImagesMenu->setObjectName(QStringLiteral("ImagesMenu"));
    FImages->CreateActions(*ImagesMenu);

    FCopying = new TMainCopying(*this);
    FCopying->CreateActions(*FileMenu, *EditMenu);
    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    FHelp->CreateActions(*HelpMenu);
    FPrefsCommands->CreateActions(*FileMenu, *HelpMenu);
    // Exit closes the File menu.
    FileMenu->addSeparator();
    FShutdown->CreateActions(*FileMenu);
    ActionExit = FShutdown->ActionExit;
}

void TMain::CreateStatusBar()
{
    // Status texts include the links the mouse points at, of any length and with any characters.
    RzStatusPaneText = new TElidedLabel(this);
    RzStatusPaneText->setObjectName(QStringLiteral("RzStatusPaneText"));
    // The stretch factor gives the text pane the width that the zoom controls leave over.
    statusBar()->addWidget(RzStatusPaneText, 1);
    // Uses ViewMenu, so CreateMenus has to run before the status bar is made.
    FZoom->CreateControls(*ViewMenu, *statusBar());
}

// Adds a panel under its docking key and puts the content in, if there is some. Of the preferred
// size only the height is replaced, by 400; the width stays as the docking manager gave it.
TDockPanel* TMain::MakePanel(const QString& Caption, const QString& Key, QWidget* Content,
                             const QSize& Minimum)
{
    TDockPanel* panel = FDocking->AddPanel(Key, Caption);
    if (Content)
        panel->setWidget(Content);
    panel->SetMinimumPanelSize(Minimum);
    panel->SetPreferredSize(QSize(panel->PreferredSize().width(), kPreferredPanelHeight));
    return panel;
}

// The docking manager comes first, as MakePanel adds its panels through it. CreateLayouts comes
// after the five panels, since it passes their pointers on as they are at that moment. The results
// panel starts with a label in place of results.
void TMain::CreatePanels()
{
    // The application's style decides before the manager puts its separator style over it.
    const bool themed = VisualThemesEnabled(*QApplication::style());
    FDocking = std::make_unique<TDockingManager>(*this);
    FDocking->SetCaptionStyle(themed ? TDockCaptionStyle::ThemedQV1 : TDockCaptionStyle::NonThemedQV1);
    FFrameBible_ = new TFrameBibleView();
    FFrameBible_->setObjectName(QStringLiteral("FFrameBible_"));
    aqDockingControlBibles = MakePanel(QStringLiteral("Bibles"), kKeyBibles, FFrameBible_, kMinimumPanelSize);
    FFrameDict_ = new TFrameDictView();
    FFrameDict_->setObjectName(QStringLiteral("FFrameDict_"));
    aqDockingControlBooks =
        MakePanel(QStringLiteral("Books and Dictionaries"), kKeyBooks, FFrameDict_, kMinimumPanelSize);
    FFrameComment_ = new TFrameCommentView();
    FFrameComment_->setObjectName(QStringLiteral("FFrameComment_"));
    aqDockingControlCommentaries =
        MakePanel(QStringLiteral("Commentaries"), kKeyCommentaries, FFrameComment_, kMinimumPanelSize);
    RzPanelEmptySearchPanel = new QLabel(QStringLiteral("Search results will appear here."));
    RzPanelEmptySearchPanel->setObjectName(QStringLiteral("RzPanelEmptySearchPanel"));
    RzPanelEmptySearchPanel->setAlignment(Qt::AlignCenter);
    aqDockingControlResults =
        MakePanel(QStringLiteral("Search Results"), kKeyResults, RzPanelEmptySearchPanel, kMinimumPanelSize);
    // The links panel floats near the pointer when a book reference asks for it; its content comes
    // with that request.
    aqDockingControlBookRefLinks =
        FDocking->AddPanel(kKeyBookRefLinks, QStringLiteral("Book Reference Links"));
    aqDockingControlBookRefLinks->SetMinimumPanelSize(kMinimumLinksPanelSize);
    aqDockingControlBookRefLinks->SetPreferredSize(
        QSize(kPreferredLinksPanelWidth, aqDockingControlBookRefLinks->PreferredSize().height()));
    FPanels->CreateReferenceLinksPanel();
    // The fixed results panel is the first member of the list. NoteResultsPanelShown ignores
    // panels that are not in it, and ActiveSearchPanel skips remembered ones that have left it.
    ResultsPanels = {aqDockingControlResults};
    ClonePanels.clear();
    FResultsPanels->aqDockingControlResultsCreate();
    connect(FDocking.get(), &TDockingManager::ActiveControlChanged, this,
            [this](TDockPanel* Panel) { FResultsPanels->ActiveControlChange(Panel); });
    FPanels->ConnectDocking();
    CreateLayouts();

    // The browser may be null, and then this milestone is not logged.
    if (TBrowserView* browser = FFrameBible_->FrameResourceView1->Browser()) {
        connect(browser, &TBrowserView::DocumentComplete, this, [this] {
            if (FBibleDocumentLogged)
                return;
            // The signal comes again for later pages, but only the first one says anything about
            // the start-up, so the flag lets one through.
            FBibleDocumentLogged = true;
            LogStartupMilestone(kMilestoneBibleDocumentComplete);
        });
    }
}

void TMain::StyleWindowFurniture()
{
    // The docking styles' caption fonts were the desktop's interface font of their day; here they
    // are this desktop's, grown for touch like the rest of the window. Both caption styles share
    // these sizes.
    TDockingStyle style;
    const int fontHeight = FontPixelHeight(QApplication::font());
    // Going through the addresses sets the six font heights to one value without naming the value
    // six times.
    for (int* height :
         {&style.ActiveCaptionFontHeight, &style.CaptionFontHeight, &style.ActiveHiddenTabFontHeight,
          &style.HiddenTabFontHeight, &style.ActiveTabFontHeight, &style.TabFontHeight})
        *height = fontHeight;
    style.CaptionButtonSize = kDesignCaptionButtonSize;
    // Has to stand between the assignments above and SetDockingStyle: it scales the sizes in the
    // local style, and the manager should get the scaled ones.
    ScaleDockingStyle(style);
    FDocking->SetDockingStyle(style);

    // The menu bar in the desktop's menu font, grown by the touch scale-up.
    QFont menuFont = ResultsFrames::PanelFont(*this);
    // The font is set in pixels, so it does not follow the scale by itself and is enlarged here.
    if (ScaleUpControls)
        menuFont.setPixelSize(ScaleValue(FontPixelHeight(menuFont)));
    menuBar()->setFont(menuFont);

    if (ScreenExceedsDesignDensity())
        statusBar()->setMinimumHeight(ScaleValue(statusBar()->sizeHint().height()));
}

// Makes one set of button images and shares it between the book and the commentary picker. The
// height is the picker's preferred height less its frame above and below: with 24 and a frame of 2
// it is 20. Under a style without visual themes the list stays empty and no images are assigned.
void TMain::AssignThemeDropDownButtons()
{
    FThemeDropDownButtons.clear();
    if (!VisualThemesEnabled(*QApplication::style()))
        return;
    TQVVirtualComboEdit* picker = FFrameComment_->vComboEdit;
    const int frame = picker->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, picker);
    FThemeDropDownButtons = TQVVirtualComboEdit::CreateSystemDropButtonImages(
        ScaleValue(kDesignDropButtonWidth), picker->sizeHint().height() - 2 * frame);
    FFrameDict_->vComboEdit->AssignSystemDropButtonImages(FThemeDropDownButtons);
    FFrameComment_->vComboEdit->AssignSystemDropButtonImages(FThemeDropDownButtons);
}

// TMainLayouts gets the docking manager and the five panels; what else it needs from the window it
// asks through these callbacks. They capture the window and look things up when called, so
// HasBooks and HasCommentaries give the right answer although the modules are loaded much later.
void TMain::CreateLayouts()
{
    FLayouts =
        new TMainLayouts(*FDocking, TMainLayoutPanels{aqDockingControlBibles, aqDockingControlBooks,
                                                      aqDockingControlCommentaries, aqDockingControlResults,
                                                      aqDockingControlBookRefLinks});
    FLayouts->DockInResultsArea = [this](TDockPanel* Control) { DockInResultsArea(Control); };
    FLayouts->HoldsResults = [this](TDockPanel* Control) {
        return FindVerseList(Control) != nullptr || FindResultsTree(Control) != nullptr;
    };
    FLayouts->ClonePanels = [this] { return ClonePanels; };
    FLayouts->HasBooks = [this] { return !Dictionaries().empty(); };
    FLayouts->HasCommentaries = [this] { return !Commentaries().empty(); };
    FLayouts->ResetReferenceLinksDialog = [this] {
        // The links panel gets its content only when a book reference asks for it, so until then
        // the cast gives null and the answer is false. Clearing BeenShown makes the dialog count
        // as not shown yet.
        auto* dialog = qobject_cast<TDlgResourceLink2*>(aqDockingControlBookRefLinks->widget());
        if (!dialog)
            return false;
        dialog->BeenShown = false;
        return true;
    };
    FLayouts->SetIgnorePanelHideDestroy = [this](bool Ignore) { FIgnorePanelHideDestroy = Ignore; };
    FLayouts->HideDictionary = [this] { FPanels->HideDictionary(); };
    FLayouts->HideCommentary = [this] { FPanels->HideCommentary(); };
    FLayouts->LoadCustomLayout = [this] { return FLayoutFiles->LoadCustomLayoutForCommand(); };
    ActionSetLayoutClassic = FLayouts->ActionSetLayoutClassic;
    ActionSetLayoutBibleLeft = FLayouts->ActionSetLayoutBibleLeft;
    ActionSetLayoutBibleLeft_RightTabbed = FLayouts->ActionSetLayoutBibleLeft_RightTabbed;
    ActionSetLayoutlsBibleResultsCmtyBooks = FLayouts->ActionSetLayoutlsBibleResultsCmtyBooks;
    ActionLayoutCustom = FLayouts->ActionLayoutCustom;
    ActionUseBigSplitters = FLayouts->ActionUseBigSplitters;
    CreateLayoutMenu();
}

void TMain::CreateLayoutMenu()
{
    ViewMenu->addSeparator();
    SetLayoutMenu = ViewMenu->addMenu(QStringLiteral("Set Layout"));
    SetLayoutMenu->setObjectName(QStringLiteral("SetLayoutMenu"));
    SetLayoutMenu->addAction(ActionSetLayoutBibleLeft);
    SetLayoutMenu->addAction(ActionSetLayoutClassic);
    SetLayoutMenu->addAction(ActionSetLayoutBibleLeft_RightTabbed);
    SetLayoutMenu->addSeparator();
    FLayoutFiles->CreateActions(*ViewMenu, *SetLayoutMenu);
    ViewMenu->addAction(ActionLayoutCustom);
    ViewMenu->addAction(ActionUseBigSplitters);
    // The layout can change without this menu being used, so the actions' state is brought up to
    // date whenever the View menu is about to open.
    connect(ViewMenu, &QMenu::aboutToShow, FLayouts, &TMainLayouts::UpdateActions);
}

void TMain::LoadCustomLayoutList()
{
    FLayoutFiles->LoadCustomLayoutList();
}

void TMain::UpdateMenus()
{
    FLayoutFiles->UpdateMenus();
    FUserModules->UpdateMenus();
    // The chooser and the module menus are made partway through the start-up, so they are tested
    // for. The two helpers above exist from the constructor on.
    if (FChooser)
        FChooser->UpdateMenus();
    if (FModuleMenus)
        FModuleMenus->UpdateMenus();
}

void TMain::ShowHelpContext(int HelpContext)
{
    FHelp->ShowHelpContext(HelpContext);
}

void TMain::ShowBibleAuthorDetail(TQVBibleModule* Bible)
{
    FCommands->ShowBibleAuthorDetail(Bible);
}

void TMain::ShowResourceAuthorDetail(TQVDictionaryModule* Resource)
{
    FCommands->ShowResourceAuthorDetail(Resource);
}

void TMain::ShowInfoWindow(const QString& HTMLInfo, const QString& InfoCaption, const QString& InfoSubCaption,
                           const QString& ScrollToID)
{
    FCommands->ShowInfoWindow(HTMLInfo, InfoCaption, InfoSubCaption, ScrollToID);
}

void TMain::AddMostRecentUserCommentaryToFavoriteWidgets()
{
    FUserModules->AddMostRecentUserCommentaryToFavoriteWidgets();
}

void TMain::LoadLastLayout()
{
    FLayoutFiles->LoadLayout(QString());
}

// Runs before the saved layout is looked at. Afterwards either a regular file or nothing stands at
// that path, unless setting it aside failed, and the user is told about both outcomes.
void TMain::SetAsideLastLayoutInTheWay()
{
    const QFileInfo info(FLastLayoutFile);
    // Returns when a regular file is there or when there is nothing at all. exists() follows
    // links, so a dangling link counts as missing there; isSymLink() catches it, and it is set
    // aside like a folder.
    if (info.isFile() || (!info.exists() && !info.isSymLink()))
        return;
    // A folder (or a pipe, a dangling link) cannot be read as a layout nor deleted as a damaged one,
    // and no layout could be saved over it: it goes out of the way, the layout in force is used.
    const QString name = QDir::toNativeSeparators(FLastLayoutFile);
    QString why;
    const QString aside = SetFileAside(FLastLayoutFile, QStringLiteral(".corrupt"), &why);
    if (aside.isEmpty())
        FEnvironment.ShowMessage(
            QStringLiteral("The saved layout %1 is not a file and cannot be set aside (%2). "
                           "The layout in force is used, and the layout is not saved.")
                .arg(name, why));
    else
        FEnvironment.ShowMessage(
            QStringLiteral("The saved layout %1 is not a file. It was set aside as %2, and "
                           "the layout in force is used.")
                .arg(name, QDir::toNativeSeparators(aside)));
}

void TMain::CheckPreWinXP()
{
    PreWinXP = false;
}

// Gives the window its first size, centred on the primary screen. An available area of 1920 by
// 1040 gives 1536 by 832; one of 900 by 700 would give 720 by 560, so the minimum of 800 by 600 is
// used. Without a screen only the size is set.
void TMain::PlaceWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(kMinimumWindowSize);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize size(std::max(kMinimumWindowSize.width(), int(available.width() * kInitialWindowShare)),
                     std::max(kMinimumWindowSize.height(), int(available.height() * kInitialWindowShare)));
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    // setGeometry places the area inside the window's frame, so the title bar comes on top of the
    // height worked out here.
    setGeometry(frame);
}

// --- the docking site

void TMain::ApplyLayoutType(int LayoutType)
{
    FLayouts->ApplyLayoutType(LayoutType);
}

void TMain::SetAqSplitterSizes()
{
    FLayouts->SetAqSplitterSizes();
}

void TMain::MaximizeButtonExecute(TDockPanel* Panel)
{
    FPanels->MaximizeButtonExecute(Panel);
}

void TMain::RestoreMaximizedPanel()
{
    FPanels->RestoreMaximizedPanel();
}

// Closing takes two steps. FormCloseQuery may refuse, and then the event is ignored and the window
// stays open; FormClose runs only once the closing is settled.
void TMain::closeEvent(QCloseEvent* event)
{
    if (!FShutdown->FormCloseQuery()) {
        event->ignore();
        return;
    }
    FShutdown->FormClose();
    QMainWindow::closeEvent(event);
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    RebindDropTargets(this);
    // A window gets further show events, for example after having been hidden. The flag keeps the
    // milestone at the first one.
    if (!FWindowShownLogged) {
        FWindowShownLogged = true;
        LogStartupMilestone(kMilestoneWindowShown);
    }
}

// --- accessors

QString TMain::GetImageStoreDir(bool ForHTML) const
{
    // The member function hides the free function of the same name; the leading colons reach the
    // free one.
    return ::GetImageStoreDir(FAppPath, ForHTML);
}

void TMain::LoadImageList()
{
    FImages->LoadImageList(GetImageStoreDir(false));
}

// Looks in three places: the active panel, then the panels shown before, newest first, and last
// the fixed panel. A remembered panel counts only if it is still a results panel and holds a verse
// list or a results tree. With A, B and C shown in that order, C closed and B emptied, the answer
// is A. An empty list starts the loop at -1 and so skips it.
TDockPanel* TMain::ActiveSearchPanel() const
{
    if (FActiveSearchPanel)
        return FActiveSearchPanel;
    // The active panel went (closed, or its results moved on): the results the user saw last stand in
    // for it rather than the empty fixed panel.
    for (qsizetype i = FResultsShowOrder.size() - 1; i >= 0; --i) {
        TDockPanel* panel = FResultsShowOrder[i];
        if (panel && ResultsPanels.contains(panel) && (FindVerseList(panel) || FindResultsTree(panel)))
            return panel;
    }
    return aqDockingControlResults;
}

// Keeps the panels in the order they were last shown, newest at the end and none twice: after A,
// B, C, showing A again gives B, C, A. Entries whose panel is gone have turned null and are
// dropped on the way.
void TMain::NoteResultsPanelShown(TDockPanel* Panel)
{
    if (!Panel || !ResultsPanels.contains(Panel))
        return;
    FResultsShowOrder.removeAll(nullptr);
    FResultsShowOrder.removeAll(Panel);
    FResultsShowOrder.append(Panel);
}

// --- TMainServices

void TMain::BibleVerseTagDoubleClicked(int verseNum, bool fromWidget)
{
    FVerseActions->BibleVerseTagDoubleClicked(verseNum, fromWidget);
}

void TMain::SetFrameBibleVerse(int verse)
{
    FFrameBible_->SetVerse(verse);
}

const std::vector<TQVBibleModule*>& TMain::Bibles() const
{
    return FLibrary->Bibles();
}

const std::vector<TQVCommentaryModule*>& TMain::Commentaries() const
{
    return FLibrary->Commentaries();
}

const std::vector<TQVDictionaryModule*>& TMain::Dictionaries() const
{
    return FLibrary->Dictionaries();
}

const std::vector<TQVCommentaryModule*>& TMain::EditCommentaries() const
{
    return FLibrary->EditCommentaries();
}

TQVBibleModule* TMain::KJVBible() const
{
    return FLibrary->KJVBible();
}

TQVBibleModule* TMain::KJVSLBible() const
{
    return FLibrary->KJVSLBible();
}

TQVDictionaryModule* TMain::HebLex() const
{
    return FLibrary->HebLex();
}

TQVDictionaryModule* TMain::GrkLex() const
{
    return FLibrary->GrkLex();
}

// Null until CreatePanels has made the frame. Main is set earlier than that, so the question can
// come too soon; the accessors for the commentary and the dictionary are guarded in the same way.
TQVBibleModule* TMain::CurrentBible() const
{
    return FFrameBible_ ? FFrameBible_->CurrentBible() : nullptr;
}

TQVCommentaryModule* TMain::CurrentCommentary() const
{
    return FFrameComment_ ? FFrameComment_->CurrentCommentary() : nullptr;
}

TQVDictionaryModule* TMain::CurrentDictionary() const
{
    return FFrameDict_ ? FFrameDict_->CurrentDictionary() : nullptr;
}

// Null while highlights are to stay off, although the object exists, so callers have to test the
// result. The window keeps ownership.
TBibleHighlighter* TMain::UserHighlighter() const
{
    return FHighlightsOff ? nullptr : FUserHighlighter.get();
}

// May be called only after CreateStatusBar has made the text pane. The flag is stored the other
// way round: DisableAutoHint true sets FStatusAutoHint to false.
void TMain::SetStatusText(const QString& StatusText, bool DisableAutoHint)
{
    FStatusAutoHint = !DisableAutoHint;
    RzStatusPaneText->setText(StatusText);
    // Paints at once, without waiting for the next turn of the event loop, so the text is visible
    // even when a long operation follows.
    RzStatusPaneText->repaint();
}

void TMain::EnableHotKey(bool Enabled)
{
    FHotKey->EnableHotKey(Enabled);
}

// False before CreateMenus has made the action, and also when LoadModuleLibrary found neither
// books nor commentaries.
bool TMain::TopicGuideEnabled() const
{
    return ActionTopicGuide && ActionTopicGuide->isEnabled();
}

// Enters the full version below with empty search keys, so nothing is highlighted. Links handed
// over by another instance come in here, through TInstanceChannel::RunPendingLinks.
void TMain::LoadResourceLink(const QString& SRC, bool CtrlAction, bool Focus, QObject* SenderFrame)
{
    LoadResourceLink(SRC, TQVSearchKeysData(), CtrlAction, Focus, SenderFrame);
}

// --- results and clone panels (TResultsPanels, TClonePanels)

TDockPanel* TMain::CreateResultsPanel(const QString& Caption, bool ReuseFixedPanel, bool Quiet)
{
    return FResultsPanels->CreateResultsPanel(Caption, ReuseFixedPanel, Quiet);
}

TResultsTreeFrame* TMain::CreateResultsTreePanel(const QString& Caption, bool IsGuide, bool Quiet,
                                                 bool ReuseFixedPanel)
{
    return FResultsPanels->CreateResultsTreePanel(Caption, IsGuide, Quiet, ReuseFixedPanel);
}

TFrameVerseListView* TMain::CreateVerseListPanel(const QString& Caption)
{
    return FResultsPanels->CreateVerseListPanel(Caption);
}

void TMain::DockInResultsArea(TDockPanel* Control)
{
    FResultsPanels->DockInResultsArea(Control);
}

bool TMain::FixedResultsPanelIsEmpty() const
{
    return FResultsPanels->FixedResultsPanelIsEmpty();
}

void TMain::CloseAllResultsPanels()
{
    FResultsPanels->CloseAllResultsPanels();
}

void TMain::CloseClonePanels()
{
    FClonePanels->CloseClonePanels();
}

void TMain::CloseClonePanelsWithModule(const TQVDictionaryModule* Module)
{
    FClonePanels->CloseClonePanelsWithModule(Module);
}

void TMain::ResultsPanelMenuClick(int Tag)
{
    FResultsPanels->ResultsPanelMenuClick(Tag);
}

void TMain::ClonePanelMenuClick(int Tag)
{
    FClonePanels->ClonePanelMenuClick(Tag);
}

TFrameVerseListView* TMain::LoadBibleSearchVerseList(const TVerseList& Verses, const QString& Desc,
                                                     const TQVBibleSearchDataStruct& SearchData)
{
    return FResultsPanels->LoadBibleSearchVerseList(Verses, Desc, SearchData);
}

// A source that is not a widget becomes null in the cast, and that is what the helper then
// receives.
QObject* TMain::SpawnClonePanel(QObject* SourceFrame, bool LoadContent)
{
    return FClonePanels->SpawnClonePanel(qobject_cast<QWidget*>(SourceFrame), LoadContent);
}

// The three fixed panels keep the captions they got in CreatePanels, so calls from their frames
// are ignored. For other controls the surrounding dock panel is renamed; a control outside a dock
// panel changes nothing.
void TMain::SetDockingCaption(QObject* SrcControl, const QString& NewCaption)
{
    if (SrcControl == FFrameBible_ || SrcControl == FFrameDict_ || SrcControl == FFrameComment_)
        return;
    // Captions name modules and entries: "&" is theirs, never a mnemonic.
    if (TDockPanel* panel = TDockingManager::PanelOf(qobject_cast<QWidget*>(SrcControl)))
        panel->SetCaption(ResultsFrames::QuoteAmpersands(NewCaption));
}

// Goes through the docking manager's controls and not just the Bible panel, so that Bible text
// shown in clones and results lists is refreshed as well.
void TMain::UpdateBibleTextDisplays(bool SaveScrollPos)
{
    for (TDockPanel* panel : Docking().Controls())
        UpdateTextDisplays(panel, FFrameBible_, SaveScrollPos, Commentaries(), Dictionaries());
}

// --- the panels' entries and their reload

void TMain::ShowDictionaryEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow, int HiLightVerseHi)
{
    FFrameDict_->SetDictAndEntry(Dict, EntryNum, HiLightVerseLow, HiLightVerseHi);
    FFrameDict_->FocusViewer();
}

void TMain::ShowCommentaryEntry(int MNum, int VerseIndex0)
{
    FFrameComment_->LoadModuleAndEntryByVerse(MNum, VerseIndex0, false, 0, 0);
    FFrameComment_->FocusViewer();
}

void TMain::LoadCommentaryEntryByVerse(int VerseIndex0)
{
    FFrameComment_->LoadEntryTextByVerse(VerseIndex0);
}

void TMain::FocusFrameBible()
{
    FFrameBible_->FocusViewer();
}

void TMain::SetFrameBibleVerseQuietly(int Verse)
{
    FFrameBible_->SetVerseQuietly(Verse);
}

// Does nothing for null, for the Bible already on show and for a Bible that is not in the
// library's list, which keeps a module the library does not offer out of the panel.
void TMain::SetFrameBibleCurrentBible(TQVBibleModule* Bible)
{
    const std::vector<TQVBibleModule*>& bibles = Bibles();
    if (Bible && Bible != FFrameBible_->CurrentBible() &&
        std::find(bibles.begin(), bibles.end(), Bible) != bibles.end())
        FFrameBible_->SetCurrentBible(Bible);
}

// The Bible is changed first, so the verse is shown in the new one. When the Bible is refused by
// the checks above, the verse is still set, in the Bible that stays.
void TMain::SetFrameBibleAndVerse(TQVBibleModule* Bible, int Verse)
{
    SetFrameBibleCurrentBible(Bible);
    FFrameBible_->SetVerse(Verse);
}

// Reloads commentary and book views in the docked panels, clones included. With a module given,
// only views that show it are reloaded, which spares the others a new page; null reloads them all.
// The comparison works for commentaries too, because their type converts to the dictionary module
// type.
void TMain::ReloadCmtyAndDictPanels(const TQVDictionaryModule* OnlyWithModule)
{
    for (TDockPanel* panel : Docking().Controls()) {
        for (TFrameCommentView* commentary : panel->findChildren<TFrameCommentView*>()) {
            // Done for each commentary view, also for those that are not reloaded, since a changed
            // module can affect tabs other than the current one.
            commentary->UpdateTabCorrespondence();
            if (!OnlyWithModule || commentary->CurrentCommentary() == OnlyWithModule)
                commentary->Reload();
        }
        for (TFrameDictView* book : panel->findChildren<TFrameDictView*>())
            if (!OnlyWithModule || book->CurrentDictionary() == OnlyWithModule)
                book->Reload();
    }
}

// Called by the highlighter after a save, through the callback set in LoadHighlighter. The texts
// are redrawn with their scroll positions kept, so the user does not lose the place on marking a
// verse.
void TMain::HighlightsChanged()
{
    UpdateBibleTextDisplays(true);
    FForms->ReloadMarkupVerses();
}

// --- printing, the save dialog and the hosted tool windows

void TMain::DoPrint(const QString& HTML)
{
    FPrinting->DoPrint(HTML);
}

TSaveDialogAnswer TMain::ExecuteSaveDialog(const TSaveDialogRequest& Request)
{
    return FPrinting->ExecuteSaveDialog(Request);
}

bool TMain::NoPrinterInstalled() const
{
    return FPrinting->NoPrinterInstalled();
}

void TMain::InvalidateTOC()
{
    FForms->InvalidateTOC();
}

void TMain::ShowTOCEntry(TQVDictionaryModule* Book, int Entry)
{
    FForms->ShowTOCEntry(Book, Entry);
}

QObject* TMain::MainAction(TMainAction Action) const
{
    return FForms->MainAction(Action);
}

// Tag is an index into Bibles(), and a value outside the list is ignored: with three Bibles 0 to 2
// are accepted and 3 does nothing.
void TMain::ListMarkupVersesMenuClick(int Tag)
{
    if (Tag >= 0 && std::size_t(Tag) < Bibles().size())
        FForms->ShowMarkupVerses(Bibles()[std::size_t(Tag)]);
}

// --- panels shown, hidden and focused (TMainPanels)

void TMain::ShowBibleView()
{
    FPanels->ShowBibleView();
}

void TMain::ShowDictionary()
{
    FPanels->ShowDictionary();
}

void TMain::ShowCommentary()
{
    FPanels->ShowCommentary();
}

void TMain::ShowBookRefControl()
{
    FPanels->ShowBookRefControl();
}

void TMain::BibleMenuItemClick(int Index)
{
    FPanels->BibleMenuItemClick(Index);
}

void TMain::CommentaryMenuItemClick(int Index)
{
    FPanels->CommentaryMenuItemClick(Index);
}

void TMain::DictionaryMenuItemClick(int Index)
{
    FPanels->DictionaryMenuItemClick(Index);
}

void TMain::ShowResourceLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                              TQVBibleModule* Bible)
{
    FPanels->ShowResourceLinks(Book, Ref, Entries, Bible);
}

// --- link dispatch, verse lists, verse guide and Go To Verse actions

void TMain::LoadResourceLink(const QString& SRC, const TQVSearchKeysData& HighLightData, bool CtrlAction,
                             bool Focus, QObject* SenderFrame)
{
    TMainRestLog::NoteActivity(); // a link handed over by another start comes with no input here
    // Carries out on this window what the link asks for, and lives only as long as this one
    // dispatch.
    TMainLinkTargets targets(*this);
    try {
        // Only errors of search expressions are turned into a message here. Other exceptions go on
        // to the caller; in TInstanceChannel::RunPendingLinks a scope guard then sees to the links
        // still waiting.
        DispatchResourceLink(targets, SRC, HighLightData, CtrlAction, Focus, SenderFrame,
                             Properties.VerseLinkCtrlClickAction);
    } catch (const ESearchExpressionError& e) {
        // A search link beyond the expression limits is told like the links' other faults.
        targets.ShowMessage(e.Message());
    }
}

TFrameVerseListView* TMain::LoadVerseList(const TVerseList& Verses, const QString& PanelCaption,
                                          const QString& Desc, TQVBibleModule* Bible)
{
    return FVerseActions->LoadVerseList(Verses, PanelCaption, Desc, Bible);
}

void TMain::LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc, TQVBibleModule* Bible)
{
    FVerseActions->LoadReferenceVerseList(Verses, Desc, Bible);
}

void TMain::LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock)
{
    FVerseActions->LoadVerseGuide(First, Last, Desc, NoDock);
}

void TMain::ForceShowVerseList(QObject* VerseListView)
{
    FVerseActions->ForceShowVerseList(qobject_cast<QWidget*>(VerseListView));
}

void TMain::GoToVerseRange(const TVerseRangeList& Ranges, int Verse)
{
    FVerseActions->GoToVerseRange(Ranges, Verse);
}

void TMain::SyncCommentaryAndVerseGuide(const TVerseRangeList& Ranges, int Verse, bool WithVerseGuide)
{
    FVerseActions->SyncCommentaryAndVerseGuide(Ranges, Verse, WithVerseGuide);
}

void TMain::ShowTopicGuideFor(const QString& Text)
{
    ToolWindows().ShowTopicGuideFor(Text);
}

// A deferred call only notes the request for idle time, and the last one decides about wrapping:
// true followed by false leaves false. An immediate call clears both flags first, so a request
// noted earlier is not carried out a second time.
void TMain::ResetToolbars(bool Deferred, bool Wrap)
{
    if (Deferred) {
        FResetToolbarsOnIdle = true;
        FWrapToolbarsOnIdle = Wrap;
        return;
    }
    FResetToolbarsOnIdle = false;
    FWrapToolbarsOnIdle = false;
    FChrome->ResetToolbars(Wrap);
}

void TMain::FormResize()
{
    // Skipped while the window is hidden or the panels are not placed yet. It is also skipped
    // while a reset is pending, so a run of resize events leads to one reset and the wrapping
    // already asked for is not overwritten. The reset waits for idle time unless FInMoving is set;
    // then it is done at once.
    if (isVisible() && FPanelsPlaced && !FResetToolbarsOnIdle)
        ResetToolbars(!FInMoving, true);
}

void TMain::SetToolTipFontsColors()
{
    FChrome->SetToolTipFontsColors();
}

void TMain::SetResourceTabSettings()
{
    FChrome->SetResourceTabSettings();
}

void TMain::SetEditQuickJumpText(const QString& Text)
{
    // The edit may not exist yet, and the text is then dropped, not kept for later.
    if (EditQuickJump)
        EditQuickJump->setText(Text);
}

// --- search execution (TMainSearch)

void TMain::ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                               const TVerseRangeList* SearchRanges)
{
    FSearch->ExecuteBibleSearch(SearchText, BibleAbbreviation, Prompt, SearchRanges);
}

void TMain::ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module, bool Prompt)
{
    FSearch->ExecuteSimpleResourceSearch(SearchText, Module, Prompt);
}

void TMain::ExecuteRelatedVerseSearch(TQVBibleModule* BibleModule, int StartVerse, int EndVerse)
{
    FSearch->ExecuteRelatedVerseSearch(BibleModule, StartVerse, EndVerse);
}

void TMain::ExecuteRelatedVerseSearchFromResults(TQVBibleModule* BibleModule, const TVerseRangeList& VRL)
{
    FSearch->ExecuteRelatedVerseSearchFromResults(BibleModule, VRL);
}

// Takes over the result store and moves it on to the search helper, so the caller's pointer is
// empty afterwards.
TResultsTreeFrame* TMain::LoadSearchResultsTree(std::unique_ptr<TSearchResultStore> SearchResults,
                                                const QString& Desc)
{
    return FSearch->LoadSearchResultsTree(std::move(SearchResults), Desc);
}

// --- the entry editor

bool TMain::InitUserEditor()
{
    // The editor is made at its first use and kept from then on. The destructor releases it ahead
    // of the other forms, because it calls this window and holds a module.
    if (!FEditorForm)
        FEditorForm = std::make_unique<TEditorForm>(*this, this);
    return true;
}

// Does nothing when the frame or its menus have not been made yet, so the command may come at any
// time. EditCommentaryEntry is guarded in the same way.
void TMain::EditDictionaryEntry()
{
    if (FFrameDict_ && FFrameDict_->Menus)
        FFrameDict_->Menus->EditEntry();
}

void TMain::EditCommentaryEntry()
{
    if (FFrameComment_ && FFrameComment_->Menus)
        FFrameComment_->Menus->EditComment();
}

// --- look-ups (TMainLookups)

void TMain::BibleWordDoubleClicked(const QString& clickedWord)
{
    FLookups->BibleWordDoubleClicked(clickedWord);
}

void TMain::ResourceWordDoubleClicked(const QString& clickedWord)
{
    FLookups->ResourceWordDoubleClicked(clickedWord);
}

QString TMain::GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& Text, bool Immediately)
{
    return FLookups->GetHoverClickBibleSearchPreview(Bible, Text, Immediately);
}

// The sending object is not used: the source module, the clicked text and the Alternate flag are
// what the look-up works from. The hint function below leaves it out as well, so a hint and the
// click it announces rest on the same input.
void TMain::HandleHoverClick(QObject*, const TPanelModule& SourceModule, const QString& ClickedText, bool Alternate)
{
    FLookups->HandleHoverClick(SourceModule, ClickedText, Alternate);
}

QString TMain::GetHoverClickHint(QObject*, const TPanelModule& SourceModule, const QString& ClickedText,
                                 bool Alternate)
{
    return FLookups->GetHoverClickHint(SourceModule, ClickedText, Alternate);
}

TQVDictionaryModule* TMain::DictModuleFromName(const QString& ModuleShortTitle) const
{
    return FLookups->DictModuleFromName(ModuleShortTitle);
}

void TMain::LoadBestMatchInWebster(const QString& Text)
{
    FLookups->LoadBestMatchInWebster(Text);
}
