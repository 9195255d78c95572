// The main form's start-up against program folders made in the test from the default library (target
// orrindel_default_library), each run with its own HOME so that the user's folders and settings are
// the test's own. Cases that need the default library skip without it; cases that need the module
// scan skip while the module library finds no Bible.

#include "fixtures/FakeMainWindows.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/docking/DockCaptionBar.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/MainIdle.h"
#include "mainwindow/widgets/window/MainStartupForms.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/widgets/TextPanel.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "platform/StartupFolders.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/EditorServices.h"
#include "render/html/MainServices.h"
#include "render/html/StudyTools.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kLibrary = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) + QLatin1Char('/');

bool HaveDefaultLibrary()
{
    return QFileInfo::exists(kLibrary + QStringLiteral("Modules/KJV.qv5bible"));
}

/// The module scan finds the default library's KJV (false while the scan is not there).
bool LibraryScans()
{
    TModuleLibrary library;
    library.LoadBibles(kLibrary + QStringLiteral("Modules/"));
    return library.FindKJVBible() != nullptr;
}

/// Two idle turns, each followed by what it posted, as when the loop is about to block twice:
/// whatever a later turn would show has shown.
void LaterTurns()
{
    for (int i = 0; i < 2; ++i) {
        TIdleDispatcher::Instance().RunIdle();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class MainStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplyProgramIconTheme(); // as the application object does at the program's start
        UseHome(FHome.path());
        FProgram = FHome.path() + QStringLiteral("/program/");
        QDir().mkpath(FProgram + QStringLiteral("Modules"));
        StartupInProgress = true;
        StartupComplete = false;
        StartupAborted = false;
        TerminateRequested = false;
        CommandLineLinkPending = true;
        SuppressPanelShow = false;
        FSavedProperties = Properties;
    }
    void TearDown() override
    {
        FMain.reset();
        Properties = FSavedProperties;
    }

    /// Every folder the program asks the desktop for lies under `home`.
    static void UseHome(const QString& home)
    {
        qputenv("HOME", home.toUtf8());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            qunsetenv(name);
    }

    /// The program folder gets the default library's data files and modules (as links), leaving out
    /// the files named in `except` (relative names).
    void InstallDefaultLibrary(const QStringList& except = {})
    {
        QStringList files = {QStringLiteral("pmap.dat"), QStringLiteral("stgdat.qv6")};
        for (const QString& module : QDir(kLibrary + QStringLiteral("Modules")).entryList(QDir::Files))
            files << QStringLiteral("Modules/") + module;
        for (const QString& file : files) {
            if (except.contains(file))
                continue;
            ASSERT_TRUE(QFile::link(kLibrary + file, FProgram + file)) << file.toStdString();
        }
    }

    /// Writes settings into the user's settings file before the start.
    void WriteSettings(const std::function<void(TSettingsStore&)>& write)
    {
        TSettingsStore store(UserSettingsFileName());
        write(store);
        store.Flush();
    }

    void Start()
    {
        TMainStartupEnvironment environment;
        environment.ProgramFolder = FProgram;
        environment.StartupForms = FStartupForms;
        environment.ShowMessage = [this](const QString& text) {
            FMessages << text;
            if (FOnMessage)
                FOnMessage();
        };
        FMain = std::make_unique<TMain>(environment);
    }

    QTemporaryDir FHome;
    QString FProgram;
    QStringList FMessages;
    /// Runs while a start-up message is open, as the user reads it.
    std::function<void()> FOnMessage;
    /// The reminder and welcome forms the started window gets; null: none.
    std::shared_ptr<TMainStartupForms> FStartupForms;
    std::unique_ptr<TMain> FMain;
    TQVProperties FSavedProperties;
};

#define REQUIRE_DEFAULT_LIBRARY()                                                                            \
    if (!HaveDefaultLibrary())                                                                               \
    GTEST_SKIP() << "no default library (build the target orrindel_default_library)"
#define REQUIRE_MODULE_SCAN()                                                                                \
    REQUIRE_DEFAULT_LIBRARY();                                                                               \
    if (!LibraryScans())                                                                                     \
    GTEST_SKIP() << "the module library does not scan folders yet"

} // namespace

// --- the window itself

TEST_F(MainStartup, WindowHasItsCaptionMenusStatusPaneAndFixedPanels)
{
    // An empty program folder: the start stops at the paragraph map, but the window is made first.
    Start();
    EXPECT_EQ(FMain->windowTitle(), QStringLiteral("Orrindel 6.2"));
    EXPECT_EQ(MainModules, FMain.get());
    EXPECT_EQ(MainNavigation, FMain.get());
    EXPECT_EQ(MainLookups, FMain.get());
    EXPECT_EQ(MainEditing, FMain.get());
    EXPECT_EQ(MainDialogs, FMain.get());

    QStringList menus;
    for (const QAction* action : FMain->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Bible", "Boo&k", "&Commentary", "&Devotional", "&View",
                                  "&Search", "Book&marks", "T&ools", "&User", "&Images", "&Help"}));
    EXPECT_EQ(FMain->ActionTabsShowFavs->text(), QStringLiteral("Show Only Selected Tabs"));
    EXPECT_EQ(FMain->ActionTopicGuide->text(), QStringLiteral("Topic and Verse Guide"));

    struct Dock
    {
        QDockWidget* dock;
        const char* caption;
        const char* key;
    };
    const Dock docks[] = {
        {FMain->aqDockingControlBibles, "Bibles", "{FA785B4B-FDE5-495B-B5BE-19CBF493F28E}"},
        {FMain->aqDockingControlCommentaries, "Commentaries", "{BC743B44-C253-4D37-A4F7-6C3C0BBD1459}"},
        {FMain->aqDockingControlBooks, "Books and Dictionaries", "{78FB6111-B2C7-4A31-8B36-944358952C14}"},
        {FMain->aqDockingControlResults, "Search Results", "{45E9F45F-FB1B-455C-8CD8-8C0548606545}"},
    };
    for (const Dock& d : docks) {
        SCOPED_TRACE(d.caption);
        ASSERT_NE(d.dock, nullptr);
        EXPECT_EQ(d.dock->windowTitle(), QLatin1String(d.caption));
        EXPECT_EQ(d.dock->objectName(), QLatin1String(d.key));
    }
    EXPECT_EQ(FMain->aqDockingControlBibles->widget(), FMain->FrameBible());
    EXPECT_EQ(FMain->aqDockingControlBooks->widget(), FMain->FrameDict());
    EXPECT_EQ(FMain->aqDockingControlCommentaries->widget(), FMain->FrameComment());
    EXPECT_EQ(FMain->ActiveSearchPanel(), FMain->aqDockingControlResults);
    // The start stopped before any layout: the results panel has not been shown.
    EXPECT_FALSE(FMain->aqDockingControlResults->isVisible());
    EXPECT_EQ(FMain->FrameVerseList(), nullptr);
    EXPECT_EQ(FMain->FrameResultsTree(), nullptr);

    FMain->SetStatusText(QStringLiteral("Searching..."), true);
    EXPECT_EQ(FMain->RzStatusPaneText->text(), QStringLiteral("Searching..."));

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = FMain->geometry();
    EXPECT_GE(frame.width(), 800);
    EXPECT_GE(frame.height(), 600);
    EXPECT_GE(frame.width(), int(available.width() * 0.8));
    EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1);

    EXPECT_EQ(FMain->GetImageStoreDir(false), FProgram + QStringLiteral("Images/"));
    EXPECT_EQ(FMain->GetImageStoreDir(true), FProgram + QStringLiteral("Images"));

    FMain.reset();
    EXPECT_EQ(MainModules, nullptr);
    EXPECT_EQ(MainNavigation, nullptr);
    EXPECT_EQ(MainLookups, nullptr);
    EXPECT_EQ(MainEditing, nullptr);
    EXPECT_EQ(MainDialogs, nullptr);
}

TEST_F(MainStartup, SplashShowsTheVersionAndTheLastStep)
{
    REQUIRE_DEFAULT_LIBRARY();
    InstallDefaultLibrary({QStringLiteral("stgdat.qv6")});
    // The start-up never returned to the event loop before its message: the window system shows the
    // splash window all the same.
    bool exposedAtMessage = false;
    FOnMessage = [&] {
        TFormSplashScreen* splash = static_cast<TMain*>(MainModules)->Splash();
        exposedAtMessage = splash && splash->windowHandle() && splash->windowHandle()->isExposed();
        if (splash)
            SaveScreenshot(*splash, QStringLiteral("mainwindow-splash-at-start"));
    };
    Start();
    EXPECT_TRUE(exposedAtMessage);
    ASSERT_NE(FMain->Splash(), nullptr);
    EXPECT_EQ(FMain->Splash()->size(), QSize(600, 440));
    EXPECT_EQ(FMain->Splash()->FrameSplashLogo1->LabelVersion->text(), QStringLiteral("Version 6.2.0"));
    EXPECT_EQ(FMain->Splash()->Status(), QStringLiteral("Initializing Strong's Data"));
    EXPECT_FALSE(FMain->Splash()->FrameSplashLogo1->LabelWebSite->isVisibleTo(FMain->Splash()));
    EXPECT_FALSE(FMain->Splash()->FrameSplashLogo1->ImageLogo->pixmap().isNull());
}

// --- the settings folder

TEST_F(MainStartup, SettingsFolderKeepsAnEarlierVersionsFolder)
{
    struct Case
    {
        const char* name;
        bool earlierFolder;
        const char* expected;
        const char* absent;
    };
    const Case cases[] = {
        {"\"Orrindel 5\" exists", true, "Orrindel 5/", "Orrindel"},
        {"first start", false, "Orrindel/", "Orrindel 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        UseHome(home.path());
        const QString data = home.path() + QStringLiteral("/.local/share/");
        if (c.earlierFolder) {
            ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("Orrindel 5")));
        }
        Start();
        EXPECT_EQ(SettingsFolder, data + QLatin1String(c.expected));
        EXPECT_TRUE(QFileInfo(SettingsFolder).isDir());
        EXPECT_FALSE(QFileInfo::exists(data + QLatin1String(c.absent)));
        EXPECT_EQ(FMain->UserFolder(), home.path() + QStringLiteral("/Documents/Orrindel User Modules/"));
        EXPECT_TRUE(QFileInfo(FMain->UserFolder()).isDir());
        FMain.reset();
    }
}

// --- conditions that end the start

struct TFatalCase
{
    const char* name;
    /// Prepares the program folder.
    std::function<void(const QString& program)> prepare;
    /// The message, given the program folder.
    std::function<QString(const QString& program)> message;
};

class MainStartupFatal : public MainStartup, public ::testing::WithParamInterface<TFatalCase>
{
};

TEST_P(MainStartupFatal, ShowsItsMessageAndAsksToTerminate)
{
    REQUIRE_DEFAULT_LIBRARY();
    InstallDefaultLibrary();
    GetParam().prepare(FProgram);

    Start();
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_EQ(FMessages.last(), GetParam().message(FProgram));
    EXPECT_TRUE(TerminateRequested);
    // Not complete: closing saves nothing.
    EXPECT_FALSE(StartupComplete);
    EXPECT_TRUE(StartupInProgress);
}

INSTANTIATE_TEST_SUITE_P(
    Start, MainStartupFatal,
    ::testing::Values(
        TFatalCase{"ShortParagraphMap",
                   [](const QString& p) {
                       QFile::remove(p + QStringLiteral("pmap.dat"));
                       WriteBytes(p + QStringLiteral("pmap.dat"), QByteArray(31101, '\0'));
                   },
                   [](const QString& p) {
                       return QStringLiteral(
                                  "The paragraph map %1pmap.dat is 31101 bytes long instead of 31102.")
                           .arg(p);
                   }},
        TFatalCase{"NoStrongsData", [](const QString& p) { QFile::remove(p + QStringLiteral("stgdat.qv6")); },
                   [](const QString& p) {
                       return p + QStringLiteral("stgdat.qv6 not found. Can not continue loading.");
                   }},
        TFatalCase{
            "NoKJV", [](const QString& p) { QFile::remove(p + QStringLiteral("Modules/KJV.qv5bible")); },
            [](const QString&) {
                return QStringLiteral("KJV Bible Module unable to load or not found.\nOrrindel requires the "
                                      "KJV Module to function.");
            }}),
    [](const ::testing::TestParamInfo<TFatalCase>& info) { return std::string(info.param.name); });

TEST_F(MainStartup, StrongsDataWithABadHeaderEndsTheStartWithItsMessage)
{
    REQUIRE_DEFAULT_LIBRARY();
    InstallDefaultLibrary({QStringLiteral("stgdat.qv6")});
    WriteBytes(FProgram + QStringLiteral("stgdat.qv6"), QByteArray(500, 'x'));
    Start();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0],
              QStringLiteral("Invalid Strong's Data File Header in %1stgdat.qv6").arg(FProgram));
    EXPECT_TRUE(TerminateRequested);
    EXPECT_FALSE(StartupComplete);
}

// --- the highlights

TEST_F(MainStartup, CorruptHighlighterFileIsSetAsideWithTheMessage)
{
    REQUIRE_DEFAULT_LIBRARY();
    InstallDefaultLibrary();
    const QString file =
        FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/Highlighting.qv6hilite");
    WriteBytes(file, "damaged highlights");
    Start();
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_EQ(FMessages[0],
              QStringLiteral("The highlighting data file appears to be corrupt. To avoid further "
                             "problems, this file has been renamed to \"") +
                  file + QStringLiteral(".corrupt\", and the highlighter has been reset."));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".corrupt")));
    ASSERT_NE(FMain->UserHighlighter(), nullptr);
    EXPECT_EQ(FMain->UserHighlighter()->FileName(), file);
}

// A highlighter file that cannot be opened (a folder in its place, which even root cannot read as a
// file) is named, left where it is, and highlighting stays off for the run. It used to be called
// corrupt and moved away.
TEST_F(MainStartup, UnreadableHighlighterFileStaysAndSwitchesHighlightsOff)
{
    REQUIRE_DEFAULT_LIBRARY();
    InstallDefaultLibrary();
    const QString file =
        FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/Highlighting.qv6hilite");
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));
    Start();
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_TRUE(FMessages[0].startsWith(
        QStringLiteral("The highlighting data file \"%1\" cannot be read (").arg(file)))
        << FMessages[0].toStdString();
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("Highlighting is switched off")));
    // No highlighter: nothing can save over the file.
    EXPECT_EQ(FMain->UserHighlighter(), nullptr);
    EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".corrupt")));
}

// --- the idle work

// A start-up message box runs idle turns; the first-turn work must wait until the start has ended
// (with the splash window freed early the remaining progress lines would have nowhere to go).
TEST_F(MainStartup, FirstIdleTurnWaitsForTheStartAndRunsOnce)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    WriteBytes(FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/Highlighting.qv6hilite"),
               "damaged highlights");
    bool splashDuringMessage = false;
    FOnMessage = [&splashDuringMessage] {
        TIdleDispatcher::Instance().RunIdle();
        splashDuringMessage = static_cast<TMain*>(MainModules)->Splash() != nullptr && CommandLineLinkPending;
    };
    int welcomes = 0;
    bool splashDuringWelcome = true;
    Start();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(splashDuringMessage) << "the idle work ran inside the start-up's message box";
    ASSERT_NE(FMain->Splash(), nullptr);
    FMain->Idle().Reminders.ShowWelcome = [&] {
        ++welcomes;
        splashDuringWelcome = FMain->Splash() != nullptr;
        return kModalResultCancel;
    };
    Properties.LastBibleVerse = 1;

    TIdleDispatcher::Instance().RunIdle();
    EXPECT_EQ(FMain->Splash(), nullptr);
    // The turn posts the forms to the event loop.
    EXPECT_TRUE(WaitUntil([&welcomes] { return welcomes == 1; }, 5000));
    EXPECT_FALSE(splashDuringWelcome) << "the splash window goes before the welcome form shows";
    EXPECT_FALSE(CommandLineLinkPending);
    EXPECT_EQ(Properties.LastBibleVerse, FMain->FrameBible()->Verse());
    EXPECT_FALSE(TSettingsStore(UserSettingsFileName())
                     .ReadBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), true));

    LaterTurns();
    EXPECT_EQ(welcomes, 1) << "later turns show nothing again";
}

namespace {

/// A welcome form that runs a modal loop of its own, as the real one does, and closes itself once
/// `CloseWhen` holds (or after a while).
class TModalWelcome : public TFakeStartupFormsBase
{
public:
    bool HasWelcome() const override { return true; }
    int ShowWelcome() override
    {
        ++Shown;
        LinkPendingWhileOpen = CommandLineLinkPending;
        QDialog form;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &form, [this, &form] {
            if (CloseWhen && CloseWhen()) {
                ConditionMetWhileOpen = true;
                form.reject();
            }
        });
        QTimer::singleShot(15000, &form, &QDialog::reject);
        poll.start();
        form.exec();
        Closed = true;
        return kModalResultCancel;
    }

    std::function<bool()> CloseWhen;
    int Shown = 0;
    bool Closed = false;
    bool ConditionMetWhileOpen = false;
    bool LinkPendingWhileOpen = false;
};

} // namespace

// The welcome form is modal; the panels' idle work must go on while it is open, or the Bible text
// would not appear behind it until it is closed.
TEST_F(MainStartup, PagesKeepLoadingWhileTheWelcomeFormIsOpen)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    auto welcome = std::make_shared<TModalWelcome>();
    welcome->CloseWhen = [this] { return FMain->FrameBible()->FrameResourceView1->DocumentReady(); };
    FStartupForms = welcome;
    Start();
    ASSERT_TRUE(StartupComplete) << FMessages.join(QLatin1Char('\n')).toStdString();
    FMain->show();
    ASSERT_TRUE(WaitUntil([&welcome] { return welcome->Closed; }));
    EXPECT_EQ(welcome->Shown, 1);
    EXPECT_TRUE(welcome->ConditionMetWhileOpen) << "the Bible page did not load behind the welcome form";
    EXPECT_TRUE(welcome->LinkPendingWhileOpen) << "the command-line link comes after the forms";
    EXPECT_FALSE(CommandLineLinkPending);
    EXPECT_FALSE(TSettingsStore(UserSettingsFileName())
                     .ReadBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), true));
    LaterTurns();
    EXPECT_EQ(welcome->Shown, 1) << "later turns show nothing again";
}

// A program without the welcome form keeps welcoming the user once the form exists.
TEST_F(MainStartup, WithoutAWelcomeFormTheWelcomeFlagStays)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    Start();
    ASSERT_TRUE(StartupComplete) << FMessages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(WaitUntil([] {
        TIdleDispatcher::Instance().RunIdle();
        return !CommandLineLinkPending;
    }));
    FMain->Prefs().Flush();
    EXPECT_TRUE(TSettingsStore(UserSettingsFileName())
                    .ReadBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), true));
    EXPECT_FALSE(TSettingsStore(UserSettingsFileName())
                     .ValueExists(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome")));
}

// Closing the active panel leaves no panel to type into; the idle turn moves the focus on.
TEST_F(MainStartup, ClosingTheActivePanelMovesTheFocusOnWhenIdle)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    Start();
    ASSERT_TRUE(StartupComplete) << FMessages.join(QLatin1Char('\n')).toStdString();
    FMain->show();
    TDockingManager& docking = FMain->Docking();
    TDockPanel* comment = FMain->aqDockingControlCommentaries;
    TDockPanel* bible = FMain->aqDockingControlBibles;
    // A view about to take the focus settles it itself (its page loads first): the turns that repair
    // the focus come once none waits.
    // A view about to take the focus settles it itself (its page loads first): the turns come once
    // none waits. The turn comes before what is posted, as when the loop is about to block.
    const auto idle = [] {
        EXPECT_TRUE(WaitUntil([] { return PendingFocusView() == nullptr; }));
        LaterTurns();
    };

    // The panel shown last takes over while it shows.
    docking.HidePanel(comment);
    docking.ShowPanel(comment);
    docking.SetActiveControl(bible);
    docking.HidePanel(bible);
    idle();
    EXPECT_EQ(docking.ActiveControl(), comment);

    // Once that one is closed too, it is not the active panel any more: none is, or the one the
    // focus moved into.
    docking.HidePanel(comment);
    idle();
    TDockPanel* active = docking.ActiveControl();
    EXPECT_NE(active, comment);
    EXPECT_TRUE(!active || active->isVisible());
}

// --- where the panels start (needs the module scan)

TEST_F(MainStartup, FirstStartShowsJohnOneOneOfTheKJV)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    bool documentComplete = false;
    Start();
    QObject::connect(FMain->FrameBible()->FrameResourceView1->Browser(), &TBrowserView::DocumentComplete,
                     [&documentComplete] { documentComplete = true; });
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(StartupComplete);
    EXPECT_FALSE(StartupInProgress);
    EXPECT_FALSE(TerminateRequested);
    ASSERT_NE(FMain->CurrentBible(), nullptr);
    EXPECT_EQ(FMain->CurrentBible(), FMain->KJVBible());
    EXPECT_EQ(FMain->FrameBible()->Verse(), 26046);
    EXPECT_EQ(FMain->FrameBible()->ScrollPosition(), 0);
    ASSERT_FALSE(FMain->Dictionaries().empty());
    EXPECT_EQ(FMain->CurrentDictionary(), FMain->Dictionaries().front());
    EXPECT_EQ(FMain->FrameDict()->Entry(), 0);
    ASSERT_NE(FMain->CurrentCommentary(), nullptr);
    EXPECT_EQ(FMain->CurrentCommentary()->ShortTitle(), QStringLiteral("MHCC"));
    // Books and a commentary are there: the topic guide is offered.
    EXPECT_TRUE(FMain->TopicGuideEnabled());
    EXPECT_EQ(FMain->PMap() != nullptr, true);
    EXPECT_EQ(FMain->StrongsData(), SharedStrongsData);

    // The first idle turn frees the splash window.
    ASSERT_TRUE(WaitUntil([this] {
        TIdleDispatcher::Instance().RunIdle();
        return FMain->Splash() == nullptr;
    }));
    FMain->show();
    EXPECT_TRUE(WaitUntil([&documentComplete] { return documentComplete; }));
    for (TFrameTextPanel* panel : {static_cast<TFrameTextPanel*>(FMain->FrameBible()),
                                   static_cast<TFrameTextPanel*>(FMain->FrameDict()),
                                   static_cast<TFrameTextPanel*>(FMain->FrameComment())})
        EXPECT_TRUE(WaitUntil([panel] { return panel->FrameResourceView1->DocumentReady(); }));
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("MainWindowStartup"));

    EXPECT_EQ(FMain->SaveDialogInitialDir, FHome.path() + QStringLiteral("/Documents"));
    // Both entry pickers draw their drop-down button from the style's images, one per button state.
    for (TFrameTextPanel* panel : {static_cast<TFrameTextPanel*>(FMain->FrameDict()),
                                   static_cast<TFrameTextPanel*>(FMain->FrameComment())}) {
        const TQVVirtualComboEdit* picker = panel->findChild<TQVVirtualComboEdit*>();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->Images().size(), 4);
        EXPECT_EQ(picker->Images().front().availableSizes().value(0).width(), 16);
        const TEditButtonImages& button = picker->RightButton();
        EXPECT_EQ((std::vector<int>{button.ImageIndex, button.HotImageIndex, button.PressedImageIndex,
                                    button.DisabledImageIndex}),
                  (std::vector<int>{0, 1, 2, 3}));
    }
}

// --- window furniture under the touch scale-up

TEST_F(MainStartup, TouchScaleUpGrowsMenuBarCaptionsAndStatusBar)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    struct TFurniture
    {
        int MenuFont = 0;
        int CaptionHeight = 0;
        int CaptionGlyph = 0;
        int StatusHeight = 0;
    };
    const auto measure = [this](bool touch) {
        ScaleUpControls = touch;
        DesignPixelsPerInch = kDesignPixelsPerInch;
        ApplyTouchScaleAdjustment();
        Start();
        TDockCaptionBar* caption = FMain->aqDockingControlBibles->CaptionBar();
        TFurniture f{FontPixelHeight(FMain->menuBar()->font()), caption->sizeHint().height(),
                     caption->MaximizeButton()->iconSize().width(),
                     std::max(FMain->statusBar()->minimumHeight(), FMain->statusBar()->sizeHint().height())};
        if (touch) {
            FMain->show();
            for (TFrameTextPanel* panel : {static_cast<TFrameTextPanel*>(FMain->FrameBible()),
                                           static_cast<TFrameTextPanel*>(FMain->FrameDict()),
                                           static_cast<TFrameTextPanel*>(FMain->FrameComment())})
                EXPECT_TRUE(WaitUntil([panel] { return panel->FrameResourceView1->DocumentReady(); }));
            WaitForEnginePaint(*FMain);
            SaveScreenshot(*FMain, QStringLiteral("MainWindowTouchScaleUp"));
        }
        FMain.reset();
        ScaleUpControls = false;
        DesignPixelsPerInch = kDesignPixelsPerInch;
        return f;
    };
    const TFurniture plain = measure(false);
    const TFurniture touch = measure(true);

    const int menuFont = FontPixelHeight(QApplication::font("QMenu"));
    EXPECT_EQ(plain.MenuFont, menuFont);
    EXPECT_EQ(touch.MenuFont, MulDiv(menuFont, 96, 77));
    EXPECT_GT(touch.CaptionHeight, plain.CaptionHeight);
    EXPECT_GE(touch.CaptionGlyph, MulDiv(14, 96, 77));
    EXPECT_GT(touch.CaptionGlyph, plain.CaptionGlyph);
    EXPECT_GE(touch.StatusHeight, MulDiv(plain.StatusHeight, 96, 77));
}

struct TRememberedCase
{
    const char* name;
    std::function<void(TSettingsStore&)> settings;
    /// Checks the started window.
    std::function<void(TMain&)> check;
};

class MainStartupRemembered : public MainStartup, public ::testing::WithParamInterface<TRememberedCase>
{
};

TEST_P(MainStartupRemembered, StartsWhereTheSettingsSay)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    WriteSettings(GetParam().settings);
    Start();
    ASSERT_TRUE(StartupComplete) << FMessages.join(QLatin1Char('\n')).toStdString();
    GetParam().check(*FMain);
}

INSTANTIATE_TEST_SUITE_P(
    Start, MainStartupRemembered,
    ::testing::Values(
        TRememberedCase{"VerseBeyondTheBible",
                        [](TSettingsStore& s) {
                            s.WriteInteger(kSectionBibleText, QStringLiteral("LastBibleVerse"), 31103);
                            s.WriteInteger(kSectionBibleText, QStringLiteral("DocPosBible"), 400);
                        },
                        [](TMain& m) {
                            EXPECT_EQ(m.FrameBible()->LastSetVerse(), 1);
                            EXPECT_EQ(m.FrameBible()->ScrollPosition(), 0);
                        }},
        TRememberedCase{
            "TodaysProverb",
            [](TSettingsStore& s) { s.WriteInteger(kSectionMisc, QStringLiteral("StartupVerse"), 1); },
            [](TMain& m) {
                const int day = QDate::currentDate().day();
                EXPECT_EQ(m.FrameBible()->Verse(), m.KJVBible()->GetVerseNum(20, day, 1));
            }},
        TRememberedCase{"CommentaryNoLongerInstalled",
                        [](TSettingsStore& s) {
                            s.WriteString(kSectionMisc, QStringLiteral("ActiveResources"),
                                          QStringLiteral("KJV,Gone,5,,,KJV"));
                            s.WriteInteger(kSectionBibleText, QStringLiteral("LastBibleVerse"), 100);
                        },
                        [](TMain& m) {
                            EXPECT_EQ(m.FrameBible()->LastSetVerse(), 100);
                            ASSERT_NE(m.CurrentCommentary(), nullptr);
                            EXPECT_EQ(m.CurrentCommentary()->ShortTitle(), QStringLiteral("MHCC"));
                        }}),
    [](const ::testing::TestParamInfo<TRememberedCase>& info) { return std::string(info.param.name); });

// The start installs the program's study tools; the editor comes on first use, hidden; an empty word
// double-clicked asks for nothing.
TEST_F(MainStartup, StudyToolsAreInstalledAndTheEditorComesOnFirstUse)
{
    REQUIRE_MODULE_SCAN();
    InstallDefaultLibrary();
    Start();
    ASSERT_TRUE(StartupComplete) << FMessages.join(QLatin1Char('\n')).toStdString();
    // The program's own answers are installed: no panel finds the study tools missing. The editor
    // comes on first use, hidden.
    ASSERT_NE(StudyTools, nullptr);
    EXPECT_FALSE(StudyTools->IsAudioAvailable());
    EXPECT_EQ(EditorForm, nullptr);
    EXPECT_TRUE(MainEditing->InitUserEditor());
    ASSERT_NE(EditorForm, nullptr);
    EXPECT_FALSE(EditorForm->Visible());

    // An empty word is no request.
    FMain->RzStatusPaneText->clear();
    MainNavigation->BibleWordDoubleClicked(QStringLiteral("  "));
    EXPECT_TRUE(FMain->RzStatusPaneText->text().isEmpty());
}
