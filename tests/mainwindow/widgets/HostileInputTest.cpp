// The main window under hostile input from outside: floods of failing links through the instance
// channel, search links beyond the expression limits and in floods, and message texts that carry
// markup. Over a main window started from the default library (the cases skip without it).
#include "MainWindowFixture.h"
#include "WaitFor.h"

#include "fixtures/BibleFixture.h"
#include "mainwindow/state/HighlighterRecovery.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/state/SingleInstance.h"
#include "mainwindow/widgets/window/InstanceChannel.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/search/QVExpressionSearch.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/FormState.h"
#include "panels/widgets/VerseListView.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileKind.h"
#include "platform/SettingsStore.h"
#include "platform/StartupFolders.h"
#include "render/widgets/FrameResourceView.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormBigProgress.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostileInput : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(FRuntime.isValid());
        FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
        LinkLibrary();
    }
    void TearDown() override
    {
        TMainWindowFixture::TearDown();
        qputenv("XDG_RUNTIME_DIR", FOldRuntime);
    }
    /// Starts the window with messages that open a real message box (closed again after a moment, as
    /// a quick user would) and records how deeply they nest.
    void StartWithMessageBoxes()
    {
        TMainStartupEnvironment environment;
        environment.ProgramFolder = FProgram;
        environment.ShowMessage = [this](const QString& text) {
            FMessages << text;
            FMaxDepth = std::max(FMaxDepth, ++FDepth);
            QMessageBox box(QMessageBox::Information, QStringLiteral("Orrindel"), text, QMessageBox::Ok,
                            FMain.get());
            QTimer::singleShot(0, &box, &QDialog::accept); // once it shows
            box.exec();
            --FDepth;
        };
        FMain = std::make_unique<TMain>(environment);
        ASSERT_TRUE(StartupComplete) << FMessages.join(QLatin1Char('\n')).toStdString();
        FMain->resize(1200, 800);
        FMain->show();
        Settle();
    }
    int VerseListPanels() const
    {
        return int(
            std::count_if(FMain->ResultsPanels.begin(), FMain->ResultsPanels.end(), [](TDockPanel* panel) {
                return panel->findChild<TFrameVerseListView*>() != nullptr;
            }));
    }

    QTemporaryDir FRuntime;
    QByteArray FOldRuntime;
    int FDepth = 0;
    int FMaxDepth = 0;
};

// Thousands of failing links from second starts each opened a message inside the last one's loop until
// the stack overflowed: they wait in the channel's queue and their messages come one at a time.
TEST_F(HostileInput, AFloodOfBadLinksShowsOneMessageAtATime)
{
    StartWithMessageBoxes();
    TInstanceChannel channel(InstanceRuntimeFolder(nullptr));
    ASSERT_EQ(channel.Claim(std::nullopt, 0), TInstanceChannel::TClaim::clRunning);
    ASSERT_TRUE(channel.Listen(FMain.get())) << channel.ErrorString().toStdString();
    FMessages.clear();
    constexpr int kLinks = 300;
    std::atomic<int> taken{0};
    std::atomic<bool> sent{false};
    std::thread sender([&, socket = channel.SocketName()] {
        for (int i = 0; i < kLinks; ++i)
            if (TInstanceChannel::SendFrame(
                    socket, EncodeHandOverFrame(QStringLiteral("qvbook:NoSuchBook|%1").arg(i))) ==
                TInstanceChannel::TSend::snTaken)
                ++taken;
        sent = true;
    });
    const bool drained = WaitFor([&] { return sent && channel.PendingLinks() == 0 && FDepth == 0; }, 120000);
    sender.join();
    ASSERT_TRUE(drained);
    EXPECT_EQ(FMaxDepth, 1) << "messages about links never nest";
    EXPECT_EQ(FMessages.size(), taken.load()) << "every link taken was run and told of once";
    EXPECT_GT(taken.load(), 0);
    EXPECT_TRUE(FMain->isVisible());
    channel.StopListening();
}

// A search link whose expression nests 16,000 deep froze the window and took gigabytes: it is refused
// at once with the search's message, and no results panel opens.
TEST_F(HostileInput, SearchLinkBeyondTheExpressionLimitsIsRefused)
{
    StartMain();
    FMain->resize(1200, 800);
    FMain->show();
    Settle();
    const int panels = VerseListPanels();
    const QString deep =
        QString(16000, QLatin1Char('(')) + QStringLiteral("love") + QString(16000, QLatin1Char(')'));
    FMessages.clear();
    FMain->LoadResourceLink(QStringLiteral("orrindel://search+KJV/") + deep, false, true, nullptr);
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].startsWith(QStringLiteral("The search expression is too long")))
        << FMessages[0].toStdString();
    const QString nested =
        QString(40, QLatin1Char('(')) + QStringLiteral("love") + QString(40, QLatin1Char(')'));
    FMain->LoadResourceLink(QStringLiteral("orrindel://search+KJV/") + nested, false, true, nullptr);
    ASSERT_EQ(FMessages.size(), 2);
    EXPECT_TRUE(FMessages[1].startsWith(QStringLiteral("The search expression nests its groups too deeply")))
        << FMessages[1].toStdString();
    EXPECT_EQ(VerseListPanels(), panels);
}

// 200 search links opened 200 results panels: beyond a few in quick succession they reuse the active
// verse list, which shows the last search.
TEST_F(HostileInput, AFloodOfSearchLinksReusesTheResultsPanel)
{
    StartMain();
    FMain->resize(1200, 800);
    FMain->show();
    Settle();
    const int panels = VerseListPanels();
    const QStringList words = {QStringLiteral("love"),  QStringLiteral("faith"), QStringLiteral("hope"),
                               QStringLiteral("grace"), QStringLiteral("peace"), QStringLiteral("light")};
    for (int i = 0; i < 30; ++i)
        FMain->LoadResourceLink(QStringLiteral("orrindel://search+KJV/") + words[i % words.size()], false,
                                true, nullptr);
    Settle();
    // Four in quick succession; the rest reuse the active list.
    EXPECT_EQ(VerseListPanels() - panels, 4);
    TDockPanel* active = TDockingManager::PanelOf(FMain->FrameVerseList());
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Caption(), QStringLiteral("KJV Search: ") + words[29 % words.size()]);
}

// A link holding markup in a message used to be drawn as markup (an 8000-pixel picture pushed the OK
// button off the screen): message boxes show such text as it is written.
TEST_F(HostileInput, MessageBoxesShowMarkupAsText)
{
    StartMain();
    const QString text =
        QStringLiteral("Error: Image not found: <img width=8000 height=8000 src=x><b>bold</b>");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orrindel"), text, QMessageBox::Ok, FMain.get());
    box.show();
    Settle();
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box.width(), screen.width());
    EXPECT_LE(box.height(), screen.height());
    SaveScreenshot(box, QStringLiteral("hostile_markup_message_box"));
    box.close();
}

// Window places from a damaged or edited settings file are kept on the screen; a value that is no
// number leaves the form where it is.
TEST_F(HostileInput, StoredFormPlacesAreKeptOnTheScreen)
{
    StartMain();
    TSettingsStore& prefs = *FMain->RzRegIniFilePrefs();
    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    struct Case
    {
        const char* Name;
        const char* Left;
        const char* Top;
        const char* Width;
        const char* Height;
        bool Restored;
    };
    const Case cases[] = {
        {"far outside and huge", "100000", "-50000", "100000", "100000", true},
        {"negative size", "10", "10", "-400", "-300", true},
        {"no number", "left", "10", "300", "200", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString section = QStringLiteral("HostileForm");
        prefs.EraseSection(section);
        prefs.WriteString(section, QStringLiteral("Left"), QLatin1String(c.Left));
        prefs.WriteString(section, QStringLiteral("Top"), QLatin1String(c.Top));
        prefs.WriteString(section, QStringLiteral("Width"), QLatin1String(c.Width));
        prefs.WriteString(section, QStringLiteral("Height"), QLatin1String(c.Height));
        QWidget form;
        form.setMinimumSize(200, 100);
        EXPECT_EQ(TFormState(form, section, true).Restore(), c.Restored);
        EXPECT_TRUE(screen.contains(form.geometry())) << form.geometry().x() << "," << form.geometry().y()
                                                      << " " << form.width() << "x" << form.height();
    }
}

// A damaged settings file was set aside without a word: the user is told at the start which file it
// is and where it will be kept, and the next save keeps the damaged bytes there.
TEST_F(HostileInput, DamagedSettingsFileIsNamedAndKeptAside)
{
    const QString file = UserSettingsFileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    const QByteArray damaged("[Misc]\nShowHints=1\n\x01\x02\x03 binary \xff\xfe\n");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
    }
    StartMain();
    EXPECT_TRUE(FMessages.contains(DamagedSettingsFileText(file))) << FMessages.join(QLatin1Char('\n')).toStdString();
    // The first save keeps the damaged bytes beside the new file.
    FMain->RzRegIniFilePrefs()->WriteString(QStringLiteral("Misc"), QStringLiteral("HostileProbe"), QStringLiteral("1"));
    QFile kept(file + QStringLiteral(".corrupt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

// --- files in the way

QByteArray ReadAll(const QString& FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t ModeOf(const QString& FileName)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(FileName).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void WriteAll(const QString& FileName, const QByteArray& Bytes, QFile::Permissions Permissions = {})
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(FileName).absolutePath()));
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
    file.close();
    if (Permissions) {
        ASSERT_TRUE(file.setPermissions(Permissions));
    }
}

// Settings files in the way used to end every start (an unreadable or folder settings file, an unreadable
// old settings file), to be read for seconds (270 MB), or to be replaced by a writable file (a
// read-only one): the program starts, says which file it is, and leaves the file as it was.
TEST_F(HostileInput, SettingsFilesInTheWayNeitherStopAStartNorAreOverwritten)
{
    const QString user = UserSettingsFileName();
    const QString old = ChooseSettingsFolder(
                            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), FProgram) +
                        QStringLiteral("settings");
    const QByteArray sound("[Misc]\nShowHints=1\n");
    const bool root = ::geteuid() == 0;
    const QFile::Permissions none = QFile::Permissions(QFile::ExeOwner); // nonzero: no read, no write
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    struct Case
    {
        const char* Name;
        bool NeedsNonRoot;
        std::function<void()> Put;
        /// The message the start shows (whole, or its start when it ends in "...").
        std::function<QString()> Message;
        /// After the close: what is at the name is as it was.
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"a folder at the settings file", false,
         [&] { ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/inside"))); },
         [&] {
             return UnreadableSettingsFileText(
                 QStringLiteral("Cannot read the settings file %1: it is a folder").arg(user));
         },
         [&] { EXPECT_TRUE(QFileInfo(user + QStringLiteral("/inside")).isDir()); }},
        {"an unreadable settings file", true, [&] { WriteAll(user, sound, none); },
         [&] {
             return UnreadableSettingsFileText(
                 QStringLiteral("Cannot read the settings file %1: Permission denied").arg(user));
         },
         [&] {
             EXPECT_EQ(ModeOf(user), mode_t(S_IXUSR));
             QFile(user).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
             EXPECT_EQ(ReadAll(user), sound);
         }},
        {"a read-only settings file", false, [&] { WriteAll(user, sound, readOnly); },
         [&] { return ReadOnlySettingsFileText(user); },
         [&] {
             EXPECT_EQ(ModeOf(user), mode_t(0444));
             EXPECT_EQ(ReadAll(user), sound);
         }},
        // Sparse: 9 MB on paper, nothing on the disk.
        {"a settings file too large", false,
         [&] {
             WriteAll(user, sound);
             QFile file(user);
             ASSERT_TRUE(file.resize(kMaxSettingsFileSize + 1024 * 1024));
         },
         [&] { return DamagedSettingsFileText(user, true); },
         [&] {
             EXPECT_EQ(QFileInfo(user + QStringLiteral(".corrupt")).size(),
                       kMaxSettingsFileSize + 1024 * 1024)
                 << "kept aside whole";
             EXPECT_LT(QFileInfo(user).size(), 1024 * 1024) << "the settings saved anew";
         }},
        {"a folder at the old settings file", false,
         [&] { ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/inside"))); },
         [&] {
             return QStringLiteral("Cannot read the settings file %1: it is a folder\nIts settings are not "
                                   "carried over.")
                 .arg(old);
         },
         [&] { EXPECT_TRUE(QFileInfo(old + QStringLiteral("/inside")).isDir()); }},
        {"an unreadable old settings file", true, [&] { WriteAll(old, sound, none); },
         [&] {
             return QStringLiteral("Cannot read the settings file %1: Permission denied\nIts settings are "
                                   "not carried over.")
                 .arg(old);
         },
         [&] { EXPECT_EQ(ModeOf(old), mode_t(S_IXUSR)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.NeedsNonRoot && root)
            continue; // root reads every file
        QDir(QFileInfo(user).absolutePath()).removeRecursively();
        QDir(QFileInfo(old).absolutePath()).removeRecursively();
        c.Put();
        FMessages.clear();
        ResetStartupFlags();
        StartMain();
        ASSERT_TRUE(FMain && StartupComplete && !StartupAborted);
        EXPECT_TRUE(FMessages.contains(c.Message())) << FMessages.join(QLatin1Char('\n')).toStdString();
        // A change of the settings, then the close, which saves them.
        FMain->RzRegIniFilePrefs()->WriteString(QStringLiteral("Misc"), QStringLiteral("HostileProbe"),
                                                QStringLiteral("1"));
        ASSERT_TRUE(FMain->close());
        FMain.reset();
        Settle();
        c.Check();
    }
}

// A settings save killed before its rename left a file as large as the settings in the folder for good:
// the first save of the next run removes such files once they are a minute old. The same holds for the
// data folder, where killed saves of the last layout left theirs: the start sweeps it.
TEST_F(HostileInput, LeftoversOfKilledSettingsSavesAreSwept)
{
    const QString folders[] = {
        QFileInfo(UserSettingsFileName()).absolutePath() + QLatin1Char('/'),
        ChooseSettingsFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), FProgram),
    };
    const QDateTime hoursAgo = QDateTime::currentDateTime().addSecs(-3 * 3600);
    for (const QString& folder : folders) {
        const QString stale = folder + QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        const QString fresh = folder + QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
        const QString other = folder + QStringLiteral("0123456789abcdef0123456789abcdef");
        for (const QString& name : {stale, fresh, other})
            WriteAll(name, QByteArray(4096, 'x'));
        for (const QString& name : {stale, other}) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(hoursAgo, QFileDevice::FileModificationTime));
        }
    }
    StartMain();
    FMain->RzRegIniFilePrefs()->WriteString(QStringLiteral("Misc"), QStringLiteral("HostileProbe"),
                                            QStringLiteral("1"));
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("0123456789ABCDEF0123456789ABCDEF")))
            << "a killed save's file";
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("FEDCBA9876543210FEDCBA9876543210")))
            << "a save running now may still use it";
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("0123456789abcdef0123456789abcdef")))
            << "no name a save gives";
    }
}

// A Bible whose header promises Strong's numbers it does not hold was left out without a word: the
// start names it, with the reason, among the module files left out.
TEST_F(HostileInput, ModulesLeftOutAreNamedAtTheStart)
{
    TBibleModuleSource source = BibleFixture::SmallBibleSource();
    source.ShortTitle = QStringLiteral("BRK");
    source.StrongsAvailable = false;
    source.StrongsNumbers.clear();
    QByteArray bytes = BuildBibleModule(source);
    // Our writer claims the numbers only with their list; another may not.
    bytes[offsetof(TQVBInfo, StrongsAvailable)] = 1;
    const QString file = BibleFixture::WriteBytes(FProgram + QStringLiteral("Modules"), bytes,
                                                  QStringLiteral("Broken.qv6bible"));
    StartMain();
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FMessages[0].startsWith(LeftOutModulesText({}))) << FMessages[0].toStdString();
    EXPECT_TRUE(
        FMessages[0].contains(QStringLiteral("The Bible module %1 is damaged: it declares Strong's numbers "
                                             "but holds no Strong's number list.")
                                  .arg(file)))
        << FMessages[0].toStdString();
    EXPECT_EQ(Bible(QStringLiteral("BRK")), nullptr);
}

// A named pipe at the user's highlighter file stopped the start for good (its read waited for a writer),
// and module files that were a named pipe, a link to itself or a folder were left out without a word:
// the start goes on, the highlighter file is named with the reason and left as it is, and the module
// files are named among those left out.
TEST_F(HostileInput, SpecialFilesNeitherHoldTheStartNorGoUnnamed)
{
    const QString user = MakeUserFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString highlights = user + QStringLiteral("Highlighting.qv6hilite");
    ASSERT_EQ(::mkfifo(QFile::encodeName(highlights).constData(), 0600), 0);
    const QString modules = FProgram + QStringLiteral("Modules/");
    const QString pipe = modules + QStringLiteral("Pipe.qv6bible");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString self = user + QStringLiteral("Self.qv6book");
    ASSERT_TRUE(QFile::link(self, self));
    const QString folder = user + QStringLiteral("Folder.qv6cmty");
    ASSERT_TRUE(QDir().mkpath(folder));

    StartMain();
    const QString all = FMessages.join(QLatin1Char('\n'));
    EXPECT_TRUE(FMessages.contains(
        HighlighterUnreadableMessage(highlights, QStringLiteral("it is a named pipe (FIFO), not a file"))))
        << all.toStdString();
    EXPECT_EQ(FileKindText(highlights), QStringLiteral("a named pipe (FIFO)")) << "left as it is";
    const auto leftOut = std::find_if(FMessages.begin(), FMessages.end(), [](const QString& m) {
        return m.startsWith(LeftOutModulesText({}));
    });
    ASSERT_NE(leftOut, FMessages.end()) << all.toStdString();
    for (const QString& line : {pipe + QStringLiteral(": it is a named pipe (FIFO), not a file"),
                                self + QStringLiteral(": Too many levels of symbolic links"),
                                folder + QStringLiteral(": it is a directory, not a file")})
        EXPECT_TRUE(leftOut->split(QLatin1Char('\n')).contains(line)) << line.toStdString() << "\n"
                                                                       << leftOut->toStdString();
}

// A search link with a long text made the results panel's description ask for its whole width: the
// window grew to 2,038 pixels on a 1,280-pixel screen. Descriptions and status texts are shortened to
// the room they have, and the window keeps its width.
TEST_F(HostileInput, LongSearchTextsKeepTheWindowInsideTheScreen)
{
    StartMain();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    FMain->resize(screen.width(), screen.height());
    FMain->show();
    Settle();
    ASSERT_EQ(FMain->width(), screen.width());
    const QString words = QStringLiteral("love ").repeated(60).trimmed();
    struct Case
    {
        const char* Name;
        std::function<void()> Act;
        std::function<QString()> Shown;
    };
    const Case cases[] = {
        {"book search link: results tree",
         [&] {
             FMain->LoadResourceLink(QStringLiteral("orrindel://search+MHCC/") + words, false, true, nullptr);
         },
         [&] { return FMain->FrameResultsTree() ? FMain->FrameResultsTree()->Description() : QString(); }},
        {"Bible search link: verse list",
         [&] {
             FMain->LoadResourceLink(QStringLiteral("orrindel://search+KJV/") + words, false, true, nullptr);
         },
         [&] {
             TFrameVerseListView* list = FMain->FrameVerseList();
             return list ? list->RzStatusPane3->text() : QString();
         }},
        {"a hovered link in the status bar",
         [&] { FMain->SetStatusText(QStringLiteral("orrindel://search+KJV/") + words, true); },
         [&] { return FMain->RzStatusPaneText->text(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Act();
        Settle();
        EXPECT_TRUE(c.Shown().contains(words)) << "the whole text is kept: " << c.Shown().toStdString();
        EXPECT_LE(FMain->minimumSizeHint().width(), screen.width());
        EXPECT_EQ(FMain->width(), screen.width());
    }
    // The picture once the window has drawn its Bible panel (the verse list's page, which marks sixty
    // search words, comes much later from the browser engine).
    TFrameBibleView* bible = FMain->FrameBible();
    WaitFor([bible] { return bible->FrameResourceView1->DocumentReady(); });
    SaveScreenshot(*FMain, QStringLiteral("hostile_long_search_text"));
}

// A search link of 499 patterns held the window for 8.6 s. Searches run on the progress form's
// worker: the window answers while it runs, the form names the Bible and offers Stop, and a stopped
// search shows nothing. The test holds the worker at its start (a module change holds the guard it
// needs), so that the form is up and the Stop click comes before the search, whatever the machine.
TEST_F(HostileInput, ASearchLinkRunsOnTheWorkerAndCanBeStopped)
{
    StartMain();
    FMain->resize(1200, 800);
    FMain->show();
    Settle();
    struct Case
    {
        const char* Name;
        QString Link;
        bool Stop;
    };
    const Case cases[] = {
        {"stopped", QStringLiteral("orrindel://search+KJV/") + QStringLiteral("?e* ").repeated(499).trimmed(),
         true},
        {"run to its end", QStringLiteral("orrindel://search+KJV/love"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int panels = VerseListPanels();
        FMessages.clear();
        auto held = std::make_unique<TModuleChangeLock>(ModuleSearchMutex());
        // The link runs the form's loop until the search ends: what the user does meanwhile comes from
        // a timer, step by step, as events reach the window.
        QPointer<TFormBigProgress> form;
        bool shown = false;
        bool answered = false;
        QTimer user;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!shown) {
                form = FMain->findChild<TFormBigProgress*>();
                if (!form || !form->isVisible() || !form->SearchThread()) {
                    // No form: let the worker go, so that the test ends and says so.
                    if (waited.elapsed() > 20000) {
                        user.stop();
                        held.reset();
                    }
                    return;
                }
                shown = true;
                EXPECT_EQ(QApplication::activeModalWidget(), form.data());
                EXPECT_EQ(form->LabelSearching->text(), QStringLiteral("KJV"));
                EXPECT_TRUE(form->ButtonStop->isEnabled());
                // The window answers: work posted to it runs while the worker searches.
                QTimer::singleShot(0, FMain.get(), [&] {
                    answered = form->SearchThread() && form->SearchThread()->isRunning();
                });
                return;
            }
            if (!answered)
                return;
            user.stop();
            SaveScreenshot(*form, QStringLiteral("hostile_search_link_progress"));
            if (c.Stop)
                form->ButtonStop->click();
            held.reset();
        });
        user.start(5);
        FMain->LoadResourceLink(c.Link, false, true, nullptr);
        user.stop();
        held.reset();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(answered);
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->SearchThread(), nullptr);
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(VerseListPanels() - panels, c.Stop ? 0 : 1);
    }
    TFrameVerseListView* list = FMain->FrameVerseList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->RzStatusPane3->text(), QStringLiteral("KJV Search: love"));
    EXPECT_TRUE(list->RzStatusPane2->text().startsWith(QStringLiteral("310 match(es)")))
        << list->RzStatusPane2->text().toStdString();
}

// Book search links in bulk opened a results tree each, and kept every result in memory: beyond a few in
// quick succession they go into the active tree, which frees the results it held.
TEST_F(HostileInput, AFloodOfBookSearchLinksReusesTheResultsTree)
{
    StartMain();
    FMain->resize(1200, 800);
    FMain->show();
    Settle();
    const auto trees = [this] {
        return int(
            std::count_if(FMain->ResultsPanels.begin(), FMain->ResultsPanels.end(), [](TDockPanel* panel) {
                return panel->findChild<TResultsTreeFrame*>() != nullptr;
            }));
    };
    const int before = trees();
    const QStringList words = {QStringLiteral("love"),  QStringLiteral("faith"), QStringLiteral("hope"),
                               QStringLiteral("grace"), QStringLiteral("peace"), QStringLiteral("light")};
    for (int i = 0; i < 30; ++i)
        FMain->LoadResourceLink(QStringLiteral("orrindel://search+MHCC/") + words[i % words.size()], false,
                                true, nullptr);
    Settle();
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    // The first lands in the fixed results panel, the next ones in panels of their own; the rest reuse.
    EXPECT_LE(trees() - before, 4);
    ASSERT_TRUE(FMain->FrameResultsTree());
    EXPECT_EQ(FMain->FrameResultsTree()->Description(),
              QStringLiteral("MHCC Search: ") + words[29 % words.size()]);
}

} // namespace
