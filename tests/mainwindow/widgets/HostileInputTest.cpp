// The main window under hostile input from outside: floods of failing links through the instance
// channel, search links beyond the expression limits and in floods, and message texts that carry
// markup. Over a main window started from the default library (the cases skip without it).
#include "MainWindowFixture.h"
#include "WaitFor.h"

#include "mainwindow/state/SingleInstance.h"
#include "mainwindow/widgets/InstanceChannel.h"
#include "modules/search/QVExpressionSearch.h"
#include "panels/widgets/FormState.h"
#include "panels/widgets/VerseListView.h"
#include "platform/SettingsStore.h"
#include "support/Screenshot.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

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

} // namespace
