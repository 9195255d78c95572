#include "mainwindow/widgets/window/Main.h"

#include "mainwindow/state/DevotionLinks.h"
#include "mainwindow/state/HighlighterRecovery.h"
#include "mainwindow/state/LayoutRecords.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/state/StartupLog.h"
#include "mainwindow/state/StartupResources.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/chrome/MainChrome.h"
#include "mainwindow/widgets/commands/MainAudio.h"
#include "mainwindow/widgets/commands/MainBookmarks.h"
#include "mainwindow/widgets/commands/MainCommands.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/commands/MainModuleMenus.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleFileSwap.h"
#include "modules/settings/QVProperties.h"
#include "modules/settings/QVPropertiesStore.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/AtomicFileWriter.h"
#include "platform/StartupFolders.h"
#include "render/highlighter/BibleHighlighter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <future>

namespace {

const QString kHighlighterFileName = QStringLiteral("Highlighting.qv6hilite");
const QString kLastLayoutFileName = QStringLiteral("LastLayout6");

/// The first window size: this share of the screen's available area, at least kMinimumWindowSize,
/// until saved layouts restore the window's place.
constexpr double kInitialWindowShare = 0.8;
constexpr QSize kMinimumWindowSize(800, 600);

template <class TModule> std::vector<TStartupModule> StartupModules(const std::vector<TModule*>& Modules)
{
    std::vector<TStartupModule> list;
    list.reserve(Modules.size());
    for (const TModule* m : Modules)
        list.push_back(TStartupModule{m->ShortTitle(), m->InternalID(), int(m->EntryCount())});
    return list;
}

/// How long the other panels' first pages wait at most for the Bible panel's first page.
constexpr int kFirstLoadHoldMs = 3000;

} // namespace

// --- start-up

void TMain::InitializeAudio()
{
    FAudio->InitializeAudio();
}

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

void TMain::SplashLine(const QString& Text)
{
    if (FSplash)
        FSplash->SetStatus(Text);
}

void TMain::RunStartupSequence()
{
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
    std::future<std::unique_ptr<TQVStrongsDataModule>> strongsData;
    if (QFileInfo::exists(strongsFile))
        strongsData = std::async(std::launch::async,
                                 [strongsFile] { return std::make_unique<TQVStrongsDataModule>(strongsFile); });

    CreateMenus();
    CreateStatusBar();
    CreatePanels();
    FBookmarks->AddProverbItem(FrameBible()->ActionProverb);
    // The module menus hold the Bible panel's actions.
    FModuleMenus = new TMainModuleMenus(*this);
    FModuleMenus->CreateMenus(FBookmarks->DevotionalMenu->menuAction(), FCommands->ActionToggleHighlightingEnabled);
    FChrome->CreateBands(*ViewMenu);
    // Placed after the touch scale-up, which grows the window with its controls: placed before, the
    // grown window reached past the screen's right and bottom edges.
    ApplyTouchScaleUp(this);
    FChrome->ScaleBandsUp();
    PlaceWindow();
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
    FStrongsData = strongsData.get();
    SharedStrongsData = FStrongsData.get();

    LoadHighlighter();
    if (!LoadModuleLibrary())
        return;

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
    // The last layout (and the other files of this folder) is saved through new files renamed into
    // place; a save killed before its rename left its new file behind, as large as a layout.
    RemoveAtomicWriteLeftovers(SettingsFolder, std::chrono::system_clock::now() - kAtomicWriteLeftoverAge);
    try {
        if (QFileInfo(FLastLayoutFile).isFile()) {
            LoadLastLayout();
        } else {
            // A custom layout (4) that is gone, and a type that no preset knows (which would leave the
            // site empty), start with "Bible on Left".
            const int type = Properties.LastSetLayout6;
            if (type != ltCustom || !FLayoutFiles->LoadCustomLayoutInForce())
                ApplyLayoutType(LayoutPreset(type) ? type : int(ltBibleLeft));
        }
    } catch (const std::exception&) {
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
        HoldFirstLoadsFor(bibleView, kFirstLoadHoldMs);
        // Its page goes to the engine while the window shows.
        bibleView->LoadSourceNow();
    }
    LogStartupMilestone(kMilestoneStartupComplete);
}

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

void TMain::LoadHighlighter()
{
    SplashLine(QStringLiteral("Initializing Highlighter"));
    FUserHighlighter = std::make_unique<TBibleHighlighter>(QStringLiteral("Default Highlighter"));
    FUserHighlighter->SetOnSave([this] { HighlightsChanged(); });
    FUserHighlighter->SetFileName(FUserFolder + kHighlighterFileName);
    FHighlightsOff = HighlightsStayOff(LoadUserHighlights(*FUserHighlighter, FEnvironment.ShowMessage));
}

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
    StartReferenceParser(kjv);
    InitializeAudio();
    FLibrary->OrderBibles();

    SplashLine(QStringLiteral("Initializing Books"));
    for (const QString& folder : {modules, user, FUserFolder})
        FLibrary->LoadDictionaries(folder);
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
    FLibrary->ApplyTabAndLinkFlags(Properties.HiddenTabs, Properties.ExcludeFromLinking);
    if (!Properties.FavoriteCmtsDefaultsAssigned) {
        Properties.FavoriteCmtsDefaultsAssigned = true;
        AddMostRecentUserCommentaryToFavoriteWidgets();
    }
    if (Dictionaries().empty() && Commentaries().empty())
        ActionTopicGuide->setEnabled(false);
    return true;
}

void TMain::StartBiblePanel()
{
    FFrameBible_->SetLexicons(HebLex(), GrkLex());
    FFrameBible_->SetWebsterVolumes(FLibrary->WebAJ(), FLibrary->WebKZ());
    FFrameBible_->SetHideMargin(!Properties.ShowBibleMargin);
    FFrameBible_->Initialize(Bibles(), Commentaries(), Dictionaries(), Properties.BibleViewProperties,
                             Properties.HighlightBiblePanelActiveVerse);
    FFrameBible_->SetStrongsData(FStrongsData.get());

    const std::vector<TQVBibleModule*>& bibles = Bibles();
    std::vector<QString> titles;
    titles.reserve(bibles.size());
    for (const TQVBibleModule* b : bibles)
        titles.push_back(b->ShortTitle());
    const auto kjv = std::find(bibles.begin(), bibles.end(), KJVBible());
    TQVBibleModule* bible = bibles[std::size_t(
        ChooseStartupBible(Properties.ActiveResources, titles, int(kjv - bibles.begin())))];
    FFrameBible_->SetCurrentBible(bible);

    if (Properties.StartupVerse == 1) {
        FFrameBible_->ActionProverb->trigger();
        return;
    }
    const TStartupVerse start =
        ChooseStartupVerse(Properties.LastBibleVerse, Properties.DocPosBible, bible->NumberOfVerses());
    Properties.LastBibleVerse = start.Verse;
    Properties.DocPosBible = start.ScrollPosition;
    FFrameBible_->RestoreStartPlace(start.Verse, start.ScrollPosition);
}

void TMain::StartBookPanel()
{
    const TQVDictionaryModuleArray& books = Dictionaries();
    if (books.empty())
        return;
    FFrameDict_->Initialize(books);
    const TStartupEntry start =
        ChooseStartupBook(Properties.ActiveResources, FLibrary->DictShortNames(), StartupModules(books));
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

void TMain::LoadLastLayout()
{
    FLayoutFiles->LoadLayout(QString());
}

void TMain::SetAsideLastLayoutInTheWay()
{
    const QFileInfo info(FLastLayoutFile);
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
    setGeometry(frame);
    // Limits larger than asked for (a minimum grown with the controls) may have made it larger: it
    // stays inside the screen's available area all the same.
    if (!available.contains(geometry()))
        setGeometry(FitWindowRect(geometry(), available, kMinimumWindowSize));
}
