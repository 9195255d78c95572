// The help over the real main window on the default library and its help folder (the cases skip
// without them): the help pages in the program's help window from the Help menu, F1 (at the page of the
// panel or dialog that has the focus), Ctrl+F1 and the dialogs' Help buttons; the help window beside a
// modal dialog; the message when the help folder is missing; the web, forum, mail and update-check
// commands bound to their address settings. The help window itself on a small folder of its own:
// links between pages, outside links to the desktop's opener, history and find. The desktop's opener is
// a recording stand-in.
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/state/HelpTopics.h"
#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/commands/BookmarkDialogs.h"
#include "mainwindow/widgets/commands/HelpWindow.h"
#include "mainwindow/widgets/commands/MainHelp.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/prefs/AboutDlg.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/prefs/PrefsDlg.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/MainHelpers.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"
#include "support/Screenshot.h"
#include "tools/widgets/DLGVerseFormat.h"
#include "tools/widgets/FormSearchBible2Dlg.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <iterator>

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

/// Whether `Window` shows `Page` ("file.html" or "file.html#anchor") of its folder, loaded, with the
/// page's title in the window's caption.
bool ShowsPage(const THelpWindow* Window, const QString& Page)
{
    return Window && Window->isVisible() && !Window->View->page()->isLoading() &&
           Window->PageOf(Window->CurrentUrl()) == Page &&
           Window->windowTitle().endsWith(QLatin1String(" - Orrindel Help"));
}

/// The widget of `View` that takes the keyboard (the engine's render widget once a page is shown).
QWidget* KeyTarget(QWidget* View)
{
    return View->focusProxy() ? View->focusProxy() : View;
}

/// A window of the program is usable while modal dialogs are open when one of them is its ancestor
/// (Qt blocks input to every other window).
bool UsableBeside(const QWidget* Modal, const QWidget* Window)
{
    return Modal->windowHandle() && Window->windowHandle() &&
           Modal->windowHandle()->isAncestorOf(Window->windowHandle(), QWindow::IncludeTransients);
}

class MainHelp : public TMainWindowFixture
{
protected:
    /// Starts the window over the default library, with its help folder beside it unless `WithHelp`
    /// is false.
    void Start(bool WithHelp = true)
    {
        if (!QFileInfo(LibraryFolder() + QStringLiteral("help/index.html")).isFile())
            GTEST_SKIP() << "no help folder beside the default library (build the target orrindel_help)";
        LinkLibrary();
        if (WithHelp) {
            ASSERT_TRUE(
                QFile::link(LibraryFolder() + QStringLiteral("help"), FProgram + QStringLiteral("help")));
        }
        StartMain();
        if (!FMain)
            return;
        FMain->resize(1200, 800);
        FMain->show();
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
    THelpWindow* Window() const { return Help().HelpWindow(); }
    bool WaitForPage(const QString& Page) const
    {
        return WaitFor([&] { return ShowsPage(Window(), Page); });
    }
    QString ShownPage() const { return Window() ? Window()->PageOf(Window()->CurrentUrl()) : QString(); }
    /// Presses `Key` in `Target` as the user does: its window active, the focus in it.
    static void Press(QWidget* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = {})
    {
        QApplication::setActiveWindow(Target->window());
        Target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Target, Key, Modifiers);
    }
    /// The Help menu as it opens: its items' update handlers have run.
    QMenu& OpenedHelpMenu() const
    {
        Q_EMIT FMain->HelpMenu->aboutToShow();
        return *FMain->HelpMenu;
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

TEST_F(MainHelp, TheHelpMenuKeysAndHelpButtonsShowTheirPagesInOneHelpWindow)
{
    Start();
    if (!FMain)
        return;
    EXPECT_EQ(Help().HelpFile(), FProgram + QStringLiteral("help/index.html"));
    ASSERT_TRUE(Help().ActionOpenHelp && Help().ActionQuickStart);
    EXPECT_EQ(Help().ActionOpenHelp->text(), QStringLiteral("Open Help"));
    EXPECT_EQ(Help().ActionOpenHelp->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Help().ActionQuickStart->text(), QStringLiteral("Quick Start Guide"));
    EXPECT_EQ(Help().ActionQuickStart->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    EXPECT_TRUE(FMain->HelpMenu->actions().contains(Help().ActionOpenHelp));
    EXPECT_EQ(Window(), nullptr) << "the help window is made on first use";

    // Help > Open Help: the contents, with the contents tree beside them.
    Help().ActionOpenHelp->trigger();
    ASSERT_TRUE(WaitForPage(QStringLiteral("index.html"))) << ShownPage().toStdString();
    THelpWindow* window = Window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Contents - Orrindel Help"));
    ASSERT_GE(window->TreeContents->topLevelItemCount(), 8);
    EXPECT_EQ(window->TreeContents->topLevelItem(0)->text(0), QStringLiteral("Quick Start Guide"));
    EXPECT_EQ(window->TreeContents->topLevelItem(0)->childCount(), 5);

    // Ctrl+F1 in the main window: the quick-start guide, in the same window, its tree line current.
    Press(FMain.get(), Qt::Key_F1, Qt::ControlModifier);
    ASSERT_TRUE(WaitForPage(QStringLiteral("quickstart.html"))) << ShownPage().toStdString();
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quick Start Guide - Orrindel Help"));
    ASSERT_TRUE(window->TreeContents->currentItem());
    EXPECT_EQ(window->TreeContents->currentItem()->text(0), QStringLiteral("Quick Start Guide"));
    SaveScreenshot(*window, QStringLiteral("mainwindow-help-quick-start"));

    // The bookmark dialog's Help button (Ctrl+Shift+1 opens the dialog): its page, in a help window
    // that can be used beside the modal dialog and returns to the main window afterwards.
    TModalDriver driver;
    bool usable = false;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDlgBookmark*>(w);
        ASSERT_TRUE(dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Help));
        buttons->button(QDialogButtonBox::Help)->click();
        EXPECT_TRUE(WaitForPage(QStringLiteral("bookmarks.html"))) << ShownPage().toStdString();
        usable = UsableBeside(dialog, Window());
        dialog->reject();
    });
    Press(FMain.get(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_TRUE(usable) << "the help window is blocked by the dialog it explains";
    Settle();
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(window->parentWidget(), FMain.get());
    EXPECT_TRUE(window->isVisible()) << "the help window stays open when the dialog closes";

    // The welcome's topic through the main window's service, as the first start's welcome calls it.
    MainDialogs->ShowHelpContext(kWelcomeHelpContext);
    EXPECT_TRUE(WaitForPage(QStringLiteral("quickstart.html"))) << ShownPage().toStdString();
    // Help pages never go through the desktop's programs.
    EXPECT_TRUE(FOpened.isEmpty()) << FOpened.join(u' ').toStdString();
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(u'\n').toStdString();
}

// The help window, a window of its own beside the main window, opens inside the screen as the program's
// dialogs do (the program keeps them there), also when its place beside a main window near the
// screen's bottom edge would reach past it.
TEST_F(MainHelp, TheHelpWindowOpensInsideTheScreen)
{
    Start();
    if (!FMain)
        return;
    InstallKeepWindowsOnScreen();
    const QRect area = FMain->screen()->availableGeometry();
    FMain->resize(std::min(1000, area.width()), std::min(500, area.height()));
    FMain->move(area.left(), area.bottom() + 1 - FMain->frameGeometry().height());
    Settle();
    Help().ActionOpenHelp->trigger();
    ASSERT_TRUE(WaitForPage(QStringLiteral("index.html"))) << ShownPage().toStdString();
    // The window system may report the window's first place after it was fitted: the window is
    // fitted again then.
    EXPECT_TRUE(WaitFor([&] { return area.contains(Window()->frameGeometry()); }));
    const QRect frame = Window()->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "help window at " << frame.x() << ',' << frame.y() << ' '
                                      << frame.width() << 'x' << frame.height() << " on a screen of "
                                      << area.width() << 'x' << area.height();
    SaveScreenshot(*Window(), QStringLiteral("mainwindow-help-inside-screen"));
}

// "Verse Export Formatting" (Edit menu) shows its "&Help" button, which opens the dialog's part of the
// copying page beside the modal dialog.
TEST_F(MainHelp, TheVerseFormatDialogsHelpButtonOpensItsPart)
{
    Start();
    if (!FMain)
        return;
    auto* format = FMain->findChild<QAction*>(QStringLiteral("ActionConfigureFormat"));
    ASSERT_TRUE(format);
    ASSERT_TRUE(FMain->EditMenu->actions().contains(format));
    bool shown = false;
    bool usable = false;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDLGVerseFormat*>(w);
        ASSERT_TRUE(dialog) << w->metaObject()->className();
        shown = dialog->HelpButton()->isVisible();
        dialog->HelpButton()->click();
        EXPECT_TRUE(WaitForPage(QStringLiteral("copy-verses.html#format"))) << ShownPage().toStdString();
        usable = UsableBeside(dialog, Window());
        // For the picture: the engine has drawn the page once the view holds more than one colour.
        WaitFor([this] {
            const QImage shown = Window()->View->grab().toImage();
            for (int y = 0; y < shown.height(); y += 4)
                for (int x = 0; x < shown.width(); x += 4)
                    if (shown.pixel(x, y) != shown.pixel(0, 0))
                        return true;
            return false;
        });
        SaveScreenshot(*Window(), QStringLiteral("mainwindow-help-verse-format"));
        dialog->CancelButton()->click();
    });
    format->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(usable) << "the help window is blocked by the dialog it explains";
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(u'\n').toStdString();
}

struct AreaCase
{
    const char* Name;
    std::function<QWidget*(TMain&)> Target;
    const char* Page;
};

TEST_F(MainHelp, F1OpensThePageOfThePanelWithTheFocus)
{
    Start();
    if (!FMain)
        return;
    const auto viewOf = [](QWidget* Panel) -> QWidget* {
        auto* view = Panel ? Panel->findChild<QWebEngineView*>() : nullptr;
        return view ? KeyTarget(view) : nullptr;
    };
    const AreaCase cases[] = {
        {"BiblePanel", [&](TMain& m) { return viewOf(m.FrameBible()); }, "bible-panel.html"},
        {"BooksPanel", [&](TMain& m) { return viewOf(m.FrameDict()); }, "books-panel.html"},
        {"CommentariesPanel", [&](TMain& m) { return viewOf(m.FrameComment()); }, "commentaries-panel.html"},
        {"GoToVerse", [](TMain& m) -> QWidget* { return m.EditQuickJump; }, "main-window.html#toolbars"},
        {"MainWindow", [](TMain& m) -> QWidget* { return &m; }, "main-window.html"},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget* target = c.Target(*FMain);
        ASSERT_TRUE(target);
        Press(target, Qt::Key_F1);
        EXPECT_TRUE(WaitForPage(QString::fromLatin1(c.Page))) << ShownPage().toStdString();
    }
    ASSERT_TRUE(Window());
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("The Main Window - Orrindel Help"));
    SaveScreenshot(*Window(), QStringLiteral("mainwindow-help-main-window"));
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(u'\n').toStdString();
}

TEST_F(MainHelp, F1InTheSearchDialogOpensItsPageBesideTheDialog)
{
    Start();
    if (!FMain)
        return;
    bool usable = false;
    QString afterClick;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TFormSearchBible2Dlg*>(w);
        ASSERT_TRUE(dialog);
        // F1 in the search text box, where the dialog puts the cursor.
        Press(dialog->RzMRUComboBoxSearchString()->lineEdit(), Qt::Key_F1);
        EXPECT_TRUE(WaitForPage(QStringLiteral("search-bible.html"))) << ShownPage().toStdString();
        THelpWindow* help = Window();
        ASSERT_TRUE(help);
        usable = UsableBeside(dialog, help);
        // A click in the help window's contents reaches it while the dialog is open.
        QTreeWidget* tree = help->TreeContents;
        const QList<QTreeWidgetItem*> keys =
            tree->findItems(QStringLiteral("Keyboard shortcuts"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(keys.size(), 1);
        tree->scrollToItem(keys.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(keys.front()).center());
        WaitFor([&] { return ShowsPage(help, QStringLiteral("keys.html")); });
        afterClick = ShownPage();
        SaveScreenshot(*help, QStringLiteral("mainwindow-help-search-dialog"));
        dialog->reject();
    });
    FMain->Search().ActionSearchBible->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_TRUE(usable) << "the help window is blocked by the search dialog";
    EXPECT_EQ(afterClick, QStringLiteral("keys.html"));
    Settle();
    ASSERT_TRUE(Window());
    EXPECT_EQ(Window()->parentWidget(), FMain.get());
    EXPECT_TRUE(Window()->isVisible());
}

struct PrefsPageCase
{
    int Page;
    const char* Help;
};

TEST_F(MainHelp, F1AndTheHelpButtonOfPreferencesOpenThePartOfTheActivePage)
{
    Start();
    if (!FMain)
        return;
    const PrefsPageCase cases[] = {
        {0, "preferences.html#fonts"},         {1, "preferences.html#tabs-appearance"},
        {2, "preferences.html#visible-tabs"},  {3, "preferences.html#margin-links"},
        {4, "preferences.html#verse-widgets"}, {5, "preferences.html#text-display"},
        {6, "preferences.html#misc"},          {7, "preferences.html#layout"},
        {8, "preferences.html#sync"},          {9, "preferences.html#peekwell"},
    };
    static_assert(std::size(cases) == kPrefsPageCount);
    QStringList byKey, byButton;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDlgPrefs*>(w);
        ASSERT_TRUE(dialog);
        auto* pages = dialog->findChild<QListWidget*>(QStringLiteral("PageList"));
        ASSERT_TRUE(pages);
        for (const PrefsPageCase& c : cases) {
            dialog->SetActivePage(c.Page);
            Press(pages, Qt::Key_F1);
            WaitFor([&] { return ShowsPage(Window(), QString::fromLatin1(c.Help)); });
            byKey << ShownPage();
            dialog->HelpBtn->click();
            WaitFor([&] { return ShowsPage(Window(), QString::fromLatin1(c.Help)); });
            byButton << ShownPage();
        }
        dialog->reject();
    });
    FMain->PrefsCommands().ActionPrefs->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    QStringList expected;
    for (const PrefsPageCase& c : cases)
        expected << QString::fromLatin1(c.Help);
    EXPECT_EQ(byKey, expected);
    EXPECT_EQ(byButton, expected);
}

TEST_F(MainHelp, WithoutTheHelpFolderAMessageNamesIt)
{
    Start(false);
    if (!FMain)
        return;
    const QString expected = QStringLiteral("The help file \"%1\" could not be found.")
                                 .arg(FProgram + QStringLiteral("help/index.html"));
    Press(FMain.get(), Qt::Key_F1);
    EXPECT_EQ(FShown, QStringList{expected});
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(FOpened.isEmpty());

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

TEST_F(MainHelp, WebCommandsAreHiddenWhileTheirAddressIsEmptyAndOpenItWhenSet)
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
        EXPECT_FALSE(item(c.Caption)->isVisible()) << "no address by default";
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
    // The menu as a new user sees it, for people to look at.
    FMain->HelpMenu->popup(FMain->mapToGlobal(QPoint(600, 20)));
    Settle();
    SaveScreenshot(*FMain->HelpMenu, QStringLiteral("mainwindow-help-menu"));
    FMain->HelpMenu->hide();

    for (const WebCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        FMain->Prefs().WriteString(kSectionUpdateCheck, c.Key, QString::fromUtf8(c.Setting));
        QAction* action = item(c.Caption);
        OpenedHelpMenu();
        ASSERT_TRUE(action->isVisible());
        ASSERT_TRUE(action->isEnabled());
        FOpened.clear();
        action->trigger();
        EXPECT_EQ(FOpened, QStringList{c.Opened});
    }
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join(u'\n').toStdString();
    FMain->HelpMenu->popup(FMain->mapToGlobal(QPoint(600, 20)));
    Settle();
    SaveScreenshot(*FMain->HelpMenu, QStringLiteral("mainwindow-help-menu-addresses"));
    FMain->HelpMenu->hide();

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

    // Emptied again, the command is gone again.
    FMain->Prefs().WriteString(kSectionUpdateCheck, kKeyForumAddress, QStringLiteral(" "));
    OpenedHelpMenu();
    EXPECT_FALSE(item("Go to the Orrindel User Forum")->isVisible());
}

// --- the help window on a folder of its own

class HelpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write(QStringLiteral("index.html"),
              "<title>Contents</title><ul class=\"contents\"><li><a href=\"a.html\">Page A</a><ul>"
              "<li><a href=\"b.html#two\">Part two</a></li></ul></li></ul>");
        Write(QStringLiteral("a.html"),
              "<title>Page A</title><p><a id=\"inside\" href=\"b.html#two\">to b</a> "
              "<a id=\"web\" href=\"https://example.org/x?y=1\">web</a> "
              "<a id=\"mail\" href=\"mailto:someone@example.org\">mail</a> "
              "<a id=\"file\" href=\"" +
                  QUrl::fromLocalFile(FOutside.path() + QStringLiteral("/secret.html")).toString().toUtf8() +
                  "\">file</a> <a id=\"missing\" href=\"nowhere.html\">missing</a></p>"
                  "<p>Grace and grace and grace.</p>");
        Write(QStringLiteral("b.html"),
              "<title>Page B</title><p style=\"height:3000px\">top</p><p id=\"two\">two</p>");
        QFile secret(FOutside.path() + QStringLiteral("/secret.html"));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("<title>Secret</title>");
        secret.close();
        FWindow = std::make_unique<THelpWindow>(FFolder.path(),
                                                [this](const QUrl& Url) { FOpened << Url.toString(); });
    }
    void Write(const QString& Name, const QByteArray& Html)
    {
        QFile file(FFolder.path() + u'/' + Name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + Html + "</body></html>");
    }
    bool WaitForPage(const QString& Page) const
    {
        return WaitFor([&] { return ShowsPage(FWindow.get(), Page); });
    }
    QString Shown() const { return FWindow->PageOf(FWindow->CurrentUrl()); }
    /// Clicks the link with id `Id` as the page's own click would (the pages run no script of theirs).
    void ClickLink(const QString& Id)
    {
        bool done = false;
        FWindow->View->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(Id),
                                             QWebEngineScript::ApplicationWorld,
                                             [&done](const QVariant&) { done = true; });
        ASSERT_TRUE(WaitFor([&] { return done; }));
    }

    QTemporaryDir FFolder;
    QTemporaryDir FOutside;
    std::unique_ptr<THelpWindow> FWindow;
    QStringList FOpened;
};

TEST_F(HelpWindow, LinksMoveBetweenPagesAndOutsideLinksGoToTheDesktop)
{
    ASSERT_EQ(FWindow->TreeContents->topLevelItemCount(), 1);
    QTreeWidgetItem* a = FWindow->TreeContents->topLevelItem(0);
    EXPECT_EQ(a->text(0), QStringLiteral("Page A"));
    ASSERT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->child(0)->text(0), QStringLiteral("Part two"));

    FWindow->ShowPage(QStringLiteral("a.html"));
    ASSERT_TRUE(WaitForPage(QStringLiteral("a.html"))) << Shown().toStdString();
    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Page A - Orrindel Help"));
    EXPECT_EQ(FWindow->TreeContents->currentItem(), a);

    // A link to another page, at a place of it.
    ClickLink(QStringLiteral("inside"));
    ASSERT_TRUE(WaitForPage(QStringLiteral("b.html#two"))) << Shown().toStdString();
    EXPECT_EQ(FWindow->TreeContents->currentItem(), a->child(0));
    ASSERT_TRUE(WaitFor([&] { return FWindow->View->page()->scrollPosition().y() > 1000; }))
        << "the page is not shown at the place linked to";

    // Back and forward. (The engine skips, going back, a page left by a link that no user clicked, as
    // the script's click here: the way back is tried from a page shown by the program.)
    FWindow->ShowPage(QStringLiteral("index.html"));
    ASSERT_TRUE(WaitForPage(QStringLiteral("index.html"))) << Shown().toStdString();
    ASSERT_TRUE(WaitFor([&] { return FWindow->ActionBack->isEnabled(); }));
    FWindow->ActionBack->trigger();
    ASSERT_TRUE(WaitForPage(QStringLiteral("b.html#two"))) << Shown().toStdString();
    ASSERT_TRUE(WaitFor([&] { return FWindow->ActionForward->isEnabled(); }));
    FWindow->ActionForward->trigger();
    ASSERT_TRUE(WaitForPage(QStringLiteral("index.html"))) << Shown().toStdString();
    FWindow->ShowPage(QStringLiteral("a.html"));
    ASSERT_TRUE(WaitForPage(QStringLiteral("a.html"))) << Shown().toStdString();

    // Web and mail addresses go to the desktop's programs; the help window stays on its page. A file
    // outside the help folder and a missing page open nothing.
    // (The refused ones first: the page handles its links in order, so once the mail link reached the
    // opener the others have been decided.)
    for (const char* id : {"file", "missing", "web", "mail"})
        ClickLink(QString::fromLatin1(id));
    ASSERT_TRUE(WaitFor([&] { return FOpened.size() >= 2; }));
    EXPECT_EQ(FOpened, (QStringList{QStringLiteral("https://example.org/x?y=1"),
                                    QStringLiteral("mailto:someone@example.org")}));
    EXPECT_EQ(Shown(), QStringLiteral("a.html"));

    // A click in the contents tree shows a page; Contents shows the contents page.
    QTreeWidget* tree = FWindow->TreeContents;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(a->child(0)).center());
    ASSERT_TRUE(WaitForPage(QStringLiteral("b.html#two"))) << Shown().toStdString();
    FWindow->ActionContents->trigger();
    ASSERT_TRUE(WaitForPage(QStringLiteral("index.html"))) << Shown().toStdString();
}

TEST_F(HelpWindow, FindInPageCountsTheMatches)
{
    FWindow->ShowPage(QStringLiteral("a.html"));
    ASSERT_TRUE(WaitForPage(QStringLiteral("a.html")));
    FWindow->EditFind->setText(QStringLiteral("grace"));
    ASSERT_TRUE(WaitFor([&] { return !FWindow->LabelFindResult->text().isEmpty(); }));
    EXPECT_EQ(FWindow->LabelFindResult->text(), QStringLiteral("1 of 3"));
    FWindow->ActionFindNext->trigger();
    EXPECT_TRUE(WaitFor([&] { return FWindow->LabelFindResult->text() == QLatin1String("2 of 3"); }))
        << FWindow->LabelFindResult->text().toStdString();
    FWindow->ActionFindPrevious->trigger();
    EXPECT_TRUE(WaitFor([&] { return FWindow->LabelFindResult->text() == QLatin1String("1 of 3"); }))
        << FWindow->LabelFindResult->text().toStdString();
    FWindow->EditFind->setText(QStringLiteral("mercy"));
    EXPECT_TRUE(WaitFor([&] { return FWindow->LabelFindResult->text() == QLatin1String("Not found"); }))
        << FWindow->LabelFindResult->text().toStdString();
    SaveScreenshot(*FWindow, QStringLiteral("mainwindow-help-window-find"));
}

} // namespace
