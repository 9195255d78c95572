// The forms of the first start over the real main window on the default library, as the program
// gets them: the update reminder (only with an update-check address, once its interval has passed)
// and the welcome form, each answer and what it opens or changes.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "editor/html/EntryRecovery.h"
#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/window/FormCheckUpdateReminder.h"
#include "mainwindow/widgets/window/FormQuickStart.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/MainIdle.h"
#include "modules/settings/QVProperties.h"
#include "platform/DateTime.h"
#include "platform/SettingsStore.h"
#include "platform/StartupFolders.h"
#include "support/Screenshot.h"

#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

namespace {

/// Takes the web addresses the program hands to the desktop instead of a browser.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    TUrlCatcher()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~TUrlCatcher() override
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> Opened;

public Q_SLOTS:
    void Open(const QUrl& Url) { Opened << Url; }
};

const QString kUpdateCheck = QStringLiteral("Update Check");
constexpr TDateTime kLongAgo = 40000; // 2009-07-06
constexpr int kInterval = 14;

class StartupForms : public TMainWindowFixture
{
protected:
    /// `W` as a `TForm`; null, with a failure and `W` closed, when it is another window.
    template <class TForm> static TForm* FormAs(QWidget* W)
    {
        auto* form = qobject_cast<TForm*>(W);
        if (!form) {
            ADD_FAILURE() << W->metaObject()->className();
            W->close();
        }
        return form;
    }
    /// Presses the button named `Answer` of `Form`, or Esc for "Esc".
    static void Answer(QWidget& Form, const char* Answer)
    {
        if (QByteArray(Answer) == "Esc") {
            QTest::keyClick(&Form, Qt::Key_Escape);
            return;
        }
        auto* button = Form.findChild<QPushButton*>(QString::fromLatin1(Answer));
        if (!button) {
            ADD_FAILURE() << "no button " << Answer;
            Form.close();
            return;
        }
        button->click();
    }
};

TEST_F(StartupForms, ReminderAndWelcomeAnswersOpenTheirPages)
{
    if (!HaveDefaultLibrary())
        GTEST_SKIP();
    LinkLibrary();

    struct Case
    {
        const char* What;
        const char* Address;
        /// The reminder's button pressed, or "Esc"; null: the reminder must not show.
        const char* ReminderAnswer;
        /// The welcome's button pressed, or "Esc"; null: the user was welcomed before.
        const char* WelcomeAnswer;
        bool PageOpened;
        bool ReminderStaysOn;
        bool HelpOpened;
    };
    const Case cases[] = {
        {"check now, read the guide", "https://updates.example.org", "ButtonCheckNow", "ButtonYes", true,
         true, true},
        {"later by Esc, explore by Esc", "https://updates.example.org", "Esc", "Esc", false, true, false},
        {"later, explore", "https://updates.example.org", "ButtonNoRemindLater", "ButtonNo", false, true,
         false},
        {"never", "https://updates.example.org", "ButtonNeverRemind", nullptr, false, false, false},
        // The default: no address, so nothing to remind of, and the date stays.
        {"no address", "", nullptr, nullptr, false, true, false},
    };
    const TDateTime today = std::floor(DateTimeFromDate(QDate::currentDate()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QFile::remove(UserSettingsFileName());
        {
            TSettingsStore store(UserSettingsFileName());
            store.WriteString(kUpdateCheck, kKeyUpdateCheckAddress, QString::fromUtf8(c.Address));
            store.WriteBool(kUpdateCheck, QStringLiteral("UpdateReminder"), true);
            store.WriteInteger(kUpdateCheck, QStringLiteral("UpdateReminderInterval"), kInterval);
            store.WriteDate(kUpdateCheck, QStringLiteral("LastUpdateCheckDate"), kLongAgo);
            if (!c.WelcomeAnswer)
                store.WriteBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), false);
            store.Flush();
        }

        TUrlCatcher urls;
        QList<int> helpContexts;
        QString laterCaption;
        TModalDriver driver;
        if (c.ReminderAnswer)
            driver.Then([&](QWidget* w) {
                auto* form = FormAs<TFormCheckUpdateReminder>(w);
                if (!form)
                    return;
                EXPECT_EQ(form->windowTitle(), QStringLiteral("Orrindel: Check for Updates"));
                EXPECT_EQ(form->parentWidget(), FMain.get());
                laterCaption = form->ButtonNoRemindLater->text();
                SaveScreenshot(*form, QStringLiteral("mainwindow-update-reminder"));
                Answer(*form, c.ReminderAnswer);
            });
        if (c.WelcomeAnswer)
            driver.Then([&](QWidget* w) {
                auto* form = FormAs<TFormQuickStart>(w);
                if (!form)
                    return;
                EXPECT_EQ(form->windowTitle(), QStringLiteral("Welcome to Orrindel"));
                EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                EXPECT_EQ(form->parentWidget(), FMain.get());
                SaveScreenshot(*form, QStringLiteral("mainwindow-welcome"));
                Answer(*form, c.WelcomeAnswer);
            });

        ResetStartupFlags();
        // Cleared by the first idle turn's work once the forms are closed.
        CommandLineLinkPending = true;
        TMainStartupEnvironment environment;
        environment.StartupForms = DefaultStartupEnvironment().StartupForms;
        StartMain(environment);
        ASSERT_TRUE(FMain);
        FMain->Idle().Reminders.OpenHelp = [&helpContexts](int Context) { helpContexts << Context; };
        FMain->resize(1200, 800);
        FMain->show();
        ASSERT_TRUE(WaitFor([] { return !CommandLineLinkPending; }));

        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_EQ(driver.Unexpected, QStringList());
        if (c.ReminderAnswer) {
            EXPECT_EQ(laterCaption, QStringLiteral("No, remind me again in 14 days."));
        }
        EXPECT_EQ(urls.Opened.size(), c.PageOpened ? 1 : 0);
        if (!urls.Opened.isEmpty()) {
            EXPECT_TRUE(urls.Opened.first().toString().startsWith(
                QStringLiteral("https://updates.example.org/updatecheck6.php?")))
                << urls.Opened.first().toString().toStdString();
        }
        EXPECT_EQ(Properties.UpdateReminder, c.ReminderStaysOn);
        EXPECT_EQ(Properties.LastUpdateCheckDate, c.ReminderAnswer ? today : kLongAgo);
        EXPECT_EQ(helpContexts, c.HelpOpened ? QList<int>{kWelcomeHelpContext} : QList<int>());
        EXPECT_FALSE(
            FMain->Prefs().ReadBool(QStringLiteral("_Welcome"), QStringLiteral("ShowWelcome"), true));
        ASSERT_TRUE(FMain->close());
        FMain.reset();
    }
}

// Entry-editor text that a save under a termination request could not store is kept in a file; the
// next start names the file with its module and entry once its splash window is gone, and the start
// after that does not name it again (the file stays).
TEST_F(StartupForms, KeptEditorTextIsNamedAtTheNextStart)
{
    if (!HaveDefaultLibrary())
        GTEST_SKIP();
    LinkLibrary();
    // The settings folder of this home (no XDG folders are set): the generic data folder's "Orrindel".
    const QString folder = RecoveryFolder(FHome.path() + QStringLiteral("/.local/share/Orrindel/"));
    const QString file =
        WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("John 3:16"),
                          QStringLiteral("<p>typed before the end</p>"), QDateTime::currentDateTimeUtc());
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "first start" : "second start");
        FMessages.clear();
        ResetStartupFlags();
        CommandLineLinkPending = true; // cleared by the first idle turn's work once its messages are closed
        StartMain();
        ASSERT_TRUE(FMain);
        EXPECT_EQ(RecoveryFolder(SettingsFolder), folder);
        // Nothing of the start-up's own tells of it: the splash is up until the first idle turn.
        EXPECT_EQ(FMessages, QStringList());
        FMain->resize(1200, 800);
        FMain->show();
        ASSERT_TRUE(WaitFor([] { return !CommandLineLinkPending; }));
        if (told) {
            ASSERT_EQ(FMessages.size(), 1) << FMessages.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(FMessages[0].contains(file + QStringLiteral("\n(module MyN, entry John 3:16)")))
                << FMessages[0].toStdString();
        } else {
            EXPECT_EQ(FMessages, QStringList());
        }
        ASSERT_TRUE(FMain->close());
        FMain.reset();
    }
    EXPECT_TRUE(QFile::exists(file));
}

// Whatever stands in the recovery folder, the start goes on: a named pipe at the list "Announced" held
// it on its splash for good. The list is set aside and named in the message with the kept text, what
// killed writes left there is swept, and the message shows the module's name as written, not reversed.
TEST_F(StartupForms, TheRecoveryFolderNeverHoldsUpTheStart)
{
    if (!HaveDefaultLibrary())
        GTEST_SKIP();
    LinkLibrary();
    const QString folder = RecoveryFolder(FHome.path() + QStringLiteral("/.local/share/Orrindel/"));
    const QString file = WriteRecoveryFile(folder, QStringLiteral("My\u202EN"), QStringLiteral("John 3:16"),
                                           QStringLiteral("<p>typed</p>"), QDateTime::currentDateTimeUtc());
    const QString list = folder + QStringLiteral("Announced");
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    const QString leftover = folder + QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    {
        QFile left(leftover);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600),
                                     QFileDevice::FileModificationTime));
    }
    FMessages.clear();
    ResetStartupFlags();
    CommandLineLinkPending = true;
    StartMain();
    ASSERT_TRUE(FMain);
    FMain->resize(1200, 800);
    FMain->show();
    ASSERT_TRUE(WaitFor([] { return !CommandLineLinkPending; }));
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(QLatin1Char('\n')).toStdString();
    const QString& message = FMessages[0];
    EXPECT_TRUE(message.contains(QStringLiteral("/My_N - John 3_16.html\n(module My_N, entry John 3:16)")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(
        QStringLiteral("\nAnnounced\n(it is a named pipe (FIFO), not a file; it was set aside "
                       "as Announced.corrupt)")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QChar(0x202E)));
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFileInfo(list + QStringLiteral(".corrupt")).exists());
    // The message was closed: the file is told of, in a new list.
    EXPECT_TRUE(ScanRecoveryFolder(folder).Unannounced.isEmpty());
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_TRUE(FMain->close());
    FMain.reset();
}

} // namespace

#include "StartupFormsTest.moc"
