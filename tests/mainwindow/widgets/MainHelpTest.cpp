// The Help menu over the real main window on the default library (the cases skip without it): the
// help file from F1, Ctrl+F1 and a dialog's Help button, its message when the file is missing, and
// the web, forum, mail and update-check commands bound to their address settings, with the message
// when no program opens an address. The desktop's opener is a recording stand-in.
#include "mainwindow/widgets/MainHelp.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/AboutDlg.h"
#include "mainwindow/widgets/BookmarkDialogs.h"
#include "mainwindow/widgets/Main.h"
#include "mainwindow/widgets/MainHelpers.h"
#include "mainwindow/widgets/MainPrefs.h"
#include "mainwindow/widgets/SplashScreen.h"
#include "modules/settings/QVProperties.h"
#include "platform/widgets/ThemeIcons.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct MailCase
{
    const char* Name;
    const char* Address;
    const char* Link; ///< empty: no link
};

TEST(SupportMailLink, AddsTheSubjectWithTheVersion)
{
    const MailCase cases[] = {
        {"Bare", "help@example.org", "mailto:help@example.org?subject=Orrindel%206.2.0"},
        // A setting written as a link is not given a second scheme.
        {"AlreadyALink", " MAILTO:help@example.org ", "mailto:help@example.org?subject=Orrindel%206.2.0"},
        {"Blank", "  ", ""},
        {"SchemeOnly", "mailto:", ""},
    };
    for (const MailCase& c : cases)
        EXPECT_EQ(SupportMailLink(QString::fromUtf8(c.Address), QStringLiteral("6.2.0")),
                  QString::fromUtf8(c.Link))
            << c.Name;
}

class MainHelp : public TMainWindowFixture
{
protected:
    void Start()
    {
        ApplyProgramIconTheme();
        StartShownOverLibrary();
        if (!FMain)
            return;
        Settle();
        TViewLinkShell& shell = Help().Shell();
        shell.Open = [this](const QUrl& url) {
            FOpened << url.toString(QUrl::FullyEncoded);
            return FOpens;
        };
        FDefaultMessage = shell.ShowMessage;
        shell.ShowMessage = [this](const QString& message) { FShown << message; };
    }
    TMainHelp& Help() const { return FMain->Help(); }
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {})
    {
        QApplication::setActiveWindow(FMain.get());
        QTest::keyClick(FMain.get(), Key, Modifiers);
        Settle();
    }
    /// The Help menu as it opens: its items' update handlers have run.
    QMenu& OpenedHelpMenu() const
    {
        Q_EMIT FMain->HelpMenu->aboutToShow();
        return *FMain->HelpMenu;
    }
    void WriteHelpFile() const
    {
        QFile file(Help().HelpFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ITSF");
    }
    QString HelpFileUrl() const
    {
        return QUrl::fromLocalFile(Help().HelpFile()).toString(QUrl::FullyEncoded);
    }
    /// A step for the program's own message box: keeps its text in `Texts` (marked when it is not plain
    /// text), keeps a screenshot as `Screen`, and presses OK.
    static TModalDriver::TStep ReadBox(QStringList& Texts, const QString& Screen)
    {
        return [&Texts, Screen](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box);
            Texts << (box->textFormat() == Qt::PlainText ? box->text()
                                                         : QStringLiteral("(markup) ") + box->text());
            SaveScreenshot(*box, Screen);
            box->button(QMessageBox::Ok)->click();
        };
    }

    QStringList FOpened;
    QStringList FShown;
    bool FOpens = true;
    std::function<void(const QString&)> FDefaultMessage;
};

TEST_F(MainHelp, TheHelpFileOpensFromItsKeysAndADialogsHelpButton)
{
    Start();
    if (!FMain)
        return;
    EXPECT_EQ(Help().HelpFile(), FProgram + QStringLiteral("Orrindel6.chm"));
    ASSERT_TRUE(Help().ActionOpenHelp && Help().ActionQuickStart);
    EXPECT_EQ(Help().ActionOpenHelp->text(), QStringLiteral("Open Help"));
    EXPECT_EQ(Help().ActionOpenHelp->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Help().ActionQuickStart->text(), QStringLiteral("Quick Start Guide"));
    EXPECT_EQ(Help().ActionQuickStart->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    EXPECT_TRUE(FMain->HelpMenu->actions().contains(Help().ActionOpenHelp));

    WriteHelpFile();
    Press(Qt::Key_F1);
    Press(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(FOpened, QStringList(2, HelpFileUrl()));

    // The bookmark dialog's Help button (Ctrl+Shift+1 opens the dialog).
    FOpened.clear();
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TDlgBookmark*>(w);
        ASSERT_TRUE(dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Help));
        buttons->button(QDialogButtonBox::Help)->click();
        dialog->reject();
    });
    Press(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_EQ(FOpened, QStringList{HelpFileUrl()});
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(u'\n').toStdString();

    // A Help button of a modal dialog and the welcome topic reach the same call.
    FOpened.clear();
    Main->ShowHelpContext(kWelcomeHelpContext);
    EXPECT_EQ(FOpened, QStringList{HelpFileUrl()});
}

TEST_F(MainHelp, WithoutTheHelpFileAMessageNamesIt)
{
    Start();
    if (!FMain)
        return;
    const QString expected =
        QStringLiteral("The help file \"%1\" could not be found.").arg(Help().HelpFile());
    Press(Qt::Key_F1);
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_EQ(FShown, QStringList{expected});

    // As the user sees it: a plain-text box over the window, from the menu item.
    Help().Shell().ShowMessage = FDefaultMessage;
    QStringList boxes;
    TModalDriver driver;
    driver.Then(ReadBox(boxes, QStringLiteral("mainwindow-help-file-missing")));
    Help().ActionQuickStart->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_EQ(boxes, QStringList{expected});
}

struct WebCase
{
    const char* Caption;
    const QString& Key;
    const char* Setting;
    QString Opened;
};

TEST_F(MainHelp, WebCommandsAreOffWhileTheirAddressIsEmptyAndOpenItWhenSet)
{
    Start();
    if (!FMain)
        return;
    const WebCase cases[] = {
        {"Go to the Orrindel Web Page", kKeyWebPageAddress, "https://orrindel.example.org/",
         QStringLiteral("https://orrindel.example.org/")},
        {"Go to the Marrowby Software Web Page", kKeyMakerWebPageAddress, "http://maker.example.org/",
         QStringLiteral("http://maker.example.org/")},
        {"Go to the Orrindel User Forum", kKeyForumAddress, "https://forum.example.org/orrindel",
         QStringLiteral("https://forum.example.org/orrindel")},
        {"Email Technical Support", kKeySupportMailAddress, "support@example.org",
         QStringLiteral("mailto:support@example.org?subject=Orrindel%20") + ProgramVersionText()},
        {"Check for Updates", kKeyUpdateCheckAddress, "https://updates.example.org",
         CheckUpdateURL(QStringLiteral("https://updates.example.org"), ProgramVersionText(),
                        Properties.InstalledLibraryVersion.Major, Properties.InstalledLibraryVersion.Minor)},
    };
    const auto item = [&](const char* caption) -> QAction* {
        for (QAction* action : FMain->HelpMenu->actions())
            if (action->text() == QLatin1String(caption))
                return action;
        return nullptr;
    };
    OpenedHelpMenu();
    for (const WebCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        ASSERT_TRUE(item(c.Caption));
        EXPECT_FALSE(item(c.Caption)->isEnabled()) << "no address by default";
    }
    // Without addresses the About box offers no link, only its credits.
    {
        TModalDriver about;
        about.Then([](QWidget* w) {
            auto* box = qobject_cast<TAboutDlg*>(w);
            ASSERT_TRUE(box);
            EXPECT_FALSE(box->LabelCheckUpdates->isVisible());
            EXPECT_FALSE(box->FrameSplashLogo1->LabelWebSite->isVisible());
            EXPECT_FALSE(box->FrameSplashLogo1->LabelEMail->isVisible());
            EXPECT_FALSE(box->FrameSplashLogo1->LabelCredit->text().isEmpty());
            EXPECT_FALSE(box->FrameSplashLogo1->LabelNotice->text().isEmpty());
            box->reject();
        });
        FMain->PrefsCommands().ActionAbout->trigger();
        ASSERT_TRUE(about.AllStepsTaken()) << about.Unexpected.join(u',').toStdString();
    }
    // The menu with its items, for people to look at.
    FMain->HelpMenu->popup(FMain->mapToGlobal(QPoint(600, 20)));
    Settle();
    SaveScreenshot(*FMain->HelpMenu, QStringLiteral("mainwindow-help-menu"));
    FMain->HelpMenu->hide();

    for (const WebCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        FMain->Prefs().WriteString(kSectionUpdateCheck, c.Key, QString::fromUtf8(c.Setting));
        QAction* action = item(c.Caption);
        OpenedHelpMenu();
        ASSERT_TRUE(action->isEnabled());
        FOpened.clear();
        action->trigger();
        EXPECT_EQ(FOpened, QStringList{c.Opened});
    }
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(u'\n').toStdString();

    // The About box's update, site and mail links open the same addresses through the same opener.
    FOpened.clear();
    {
        TModalDriver about;
        about.Then([](QWidget* w) {
            auto* box = qobject_cast<TAboutDlg*>(w);
            ASSERT_TRUE(box);
            SaveScreenshot(*box, QStringLiteral("mainwindow-about-links"));
            for (QLabel* link : {box->LabelCheckUpdates, box->FrameSplashLogo1->LabelWebSite,
                                 box->FrameSplashLogo1->LabelEMail}) {
                ASSERT_TRUE(link->isVisible()) << link->objectName().toStdString();
                QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            }
            EXPECT_EQ(
                box->FrameSplashLogo1->LabelEMail->text().contains(QStringLiteral(">support@example.org<")),
                true)
                << box->FrameSplashLogo1->LabelEMail->text().toStdString();
            box->reject();
        });
        FMain->PrefsCommands().ActionAbout->trigger();
        ASSERT_TRUE(about.AllStepsTaken()) << about.Unexpected.join(u',').toStdString();
    }
    EXPECT_EQ(FOpened, (QStringList{cases[4].Opened, cases[1].Opened, cases[3].Opened}));

    // No program takes the forum's address: the user reads which address could not be opened.
    FOpens = false;
    item("Go to the Orrindel User Forum")->trigger();
    EXPECT_EQ(FShown, QStringList{NoProgramOpensText(QStringLiteral("https://forum.example.org/orrindel"))});
    Help().Shell().ShowMessage = FDefaultMessage;
    QStringList boxes;
    TModalDriver driver;
    driver.Then(ReadBox(boxes, QStringLiteral("mainwindow-help-no-program")));
    item("Go to the Orrindel Web Page")->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_EQ(boxes, QStringList{NoProgramOpensText(QStringLiteral("https://orrindel.example.org/"))});

    // Emptied again, the command is off again.
    FMain->Prefs().WriteString(kSectionUpdateCheck, kKeyForumAddress, QStringLiteral(" "));
    OpenedHelpMenu();
    EXPECT_FALSE(item("Go to the Orrindel User Forum")->isEnabled());
}

} // namespace
