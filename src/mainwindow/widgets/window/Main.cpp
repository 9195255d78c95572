/*
 * Assembles the main window, fills in services the environment leaves out, and takes them down
 * again in a fixed order. The constructor first makes the helper objects, each holding a reference
 * to the window, then publishes the window as the program's services, installs the idle work and
 * finally runs the start-up. Afterwards most methods here only pass a call to the helper that does
 * the work. The window itself decides whether a close goes ahead and which results panel counts as
 * the active one, using a list of panels ordered by when they were last shown.
 */
#include "mainwindow/widgets/window/Main.h"
#include "platform/widgets/PlainTextMessageBoxes.h"

#include "editor/widgets/EditorForm.h"
#include "mainwindow/state/MainFileHelpers.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/state/StartupLog.h"
#include "mainwindow/widgets/chrome/MainChrome.h"
#include "mainwindow/widgets/chrome/MainQuickEdits.h"
#include "mainwindow/widgets/chrome/MainZoom.h"
#include "mainwindow/widgets/commands/MainAudio.h"
#include "mainwindow/widgets/commands/MainChooser.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/commands/MainHelp.h"
#include "mainwindow/widgets/commands/MainImages.h"
#include "mainwindow/widgets/commands/MainLookups.h"
#include "mainwindow/widgets/commands/MainPrinting.h"
#include "mainwindow/widgets/commands/MainScanText.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/commands/MainStudyTools.h"
#include "mainwindow/widgets/layouts/ClonePanels.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/links/MainToolWindows.h"
#include "mainwindow/widgets/links/VerseActions.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "mainwindow/widgets/window/MainHelpers.h"
#include "mainwindow/widgets/window/MainHotKey.h"
#include "mainwindow/widgets/window/MainIdle.h"
#include "mainwindow/widgets/window/MainRestLog.h"
#include "mainwindow/widgets/window/MainShutdown.h"
#include "mainwindow/widgets/window/StartupForms.h"
#include "modules/bible/ParagraphMapFile.h"
#include "modules/search/ScanPreparation.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "platform/StartupFolders.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "platform/widgets/QVHTMLHintWindow.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/StudyTools.h"
#include "tools/widgets/BibleSearchDialogServices.h"
#include "tools/widgets/SearchResultsTreeFrame.h"
#include "tools/widgets/SearchWindows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>

// Needs the application object to exist, because the program folder is read from it at once. The
// message function captures nothing, so copies of the environment can outlive this call.
TMainStartupEnvironment DefaultStartupEnvironment()
{
    TMainStartupEnvironment environment;
    environment.ProgramFolder = QCoreApplication::applicationDirPath();
    environment.ShowMessage = [](const QString& Text) {
        QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text,
                        QMessageBox::Ok);
        // Messages quote file names, links and module texts: shown as they are, never as markup.
        box.setTextFormat(Qt::PlainText);
        // The splash window stays on top while the start-up runs; the message must not hide behind it.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        // Blocks in a nested event loop until the box is closed, so timers and idle work can run
        // in the middle of the start-up step that showed the message.
        box.exec();
    };
    environment.StartupForms = MakeStartupForms();
    return environment;
}

TMain::TMain(QWidget* parent) : TMain(DefaultStartupEnvironment(), parent) {}

// The helpers receive a window that is still being built, so their constructors may keep the
// reference but must not rely on members set later. Members are initialised in the order the
// header declares them, whatever order this list has.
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
    // Takes a reference to the quick edits, so those must be made first.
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
    // Must precede the start-up: ToolWindows() and SearchWindows() dereference the environment's
    // pointers without a check.
    InstallOwnWindows();
    LogStartupMilestone(kMilestoneProcessStart, ProcessStartMilliseconds());
    SetMainServices(this);
    InstallPlainTextMessageBoxes();
    InstallKeepWindowsOnScreen();
    TQVHTMLHintWindow::Install();
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QString::fromLatin1(kMainWindowCaption));
    // Cleaning first makes both spellings equal: "/opt/app" and "/opt/app/" each become
    // "/opt/app/", so file names can be appended directly.
    FAppPath = WithTrailingSlash(QDir::cleanPath(FEnvironment.ProgramFolder));
    // Before the start-up: its message boxes run idle turns, which must find the guard in place.
    FIdle->UseStartupForms(FEnvironment.StartupForms);
    FIdle->Install();
    TMainRestLog::InstallIfEnabled();
    FormCreate();
}

// Members not reset in this body are destroyed after it, in reverse order of declaration, so
// FormDestroy still finds the module library in place.
TMain::~TMain()
{
    delete FSplash;
    FEditorForm.reset(); // it calls the main window and holds a module
    // The tool windows show modules and call the panels: they go first.
    FForms.reset();
    FShutdown->FormDestroy();
    // Another object may have taken over the services meanwhile; its registration is left alone.
    if (MainModules == this)
        SetMainServices(nullptr);
    // FOwnStudyTools is freed after this body, so the global pointer must let go of it now. Study
    // tools installed by someone else stay.
    if (StudyTools == FOwnStudyTools.get())
        StudyTools = nullptr;
}

// Fills only the empty slots, so whatever the caller supplied wins. The functions made here
// capture the window and must not be called after it is gone.
void TMain::InstallOwnWindows()
{
    if (!FEnvironment.ResultsTreeFactory)
        FEnvironment.ResultsTreeFactory = [this]() -> TResultsTreeFrame* {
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
    // When study tools are already installed, FOwnStudyTools stays null and the destructor leaves
    // the others in place.
    if (!StudyTools) {
        FOwnStudyTools = std::make_unique<TMainStudyTools>(*this);
        StudyTools = FOwnStudyTools.get();
    }
}

// --- the docking site

void TMain::ApplyLayoutType(int LayoutType)
{
    // FLayouts starts as null and is not checked here, so the layouts must have been created
    // before this is called.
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

void TMain::closeEvent(QCloseEvent* event)
{
    // A refusal keeps the window open: neither FormClose nor the Closed signal follows.
    if (!FShutdown->FormCloseQuery()) {
        event->ignore();
        return;
    }
    FShutdown->FormClose();
    QMainWindow::closeEvent(event);
    Q_EMIT Closed();
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    RebindDropTargets(this);
    // A window gets a show event each time it is shown again after hiding; only the first one
    // counts as a start-up milestone.
    if (!FWindowShownLogged) {
        FWindowShownLogged = true;
        LogStartupMilestone(kMilestoneWindowShown);
    }
}

// --- accessors

QString TMain::GetImageStoreDir(bool ForHTML) const
{
    // The leading "::" picks the free function; without it the member of the same name would hide
    // it.
    return ::GetImageStoreDir(FAppPath, ForHTML);
}

void TMain::LoadImageList()
{
    FImages->LoadImageList(GetImageStoreDir(false));
}

TDockPanel* TMain::ActiveSearchPanel() const
{
    if (FActiveSearchPanel)
        return FActiveSearchPanel;
    // The active panel went (closed, or its results moved on): the results the user saw last stand in
    // for it rather than the empty fixed panel.
    for (qsizetype i = FResultsShowOrder.size() - 1; i >= 0; --i) {
        TDockPanel* panel = FResultsShowOrder[i];
        // Entries turn null when their panel is deleted, so that test comes first. With A, B, C
        // shown in that order, C deleted and B still holding a verse list, the result is B.
        if (panel && ResultsPanels.contains(panel) && (FindVerseList(panel) || FindResultsTree(panel)))
            return panel;
    }
    return aqDockingControlResults;
}

// Panels missing from ResultsPanels are ignored, so a new one must be listed there before it is
// noted here.
void TMain::NoteResultsPanelShown(TDockPanel* Panel)
{
    if (!Panel || !ResultsPanels.contains(Panel))
        return;
    FResultsShowOrder.removeAll(nullptr);
    // Keeps each panel in the list once: with A, B and a deleted panel's null entry, showing A
    // leaves B, A.
    FResultsShowOrder.removeAll(Panel);
    FResultsShowOrder.append(Panel);
}
