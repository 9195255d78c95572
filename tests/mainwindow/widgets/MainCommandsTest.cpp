// The main window's commands over the default library, each reached from its menu item, panel item or
// key: the information window for a Bible and for books (who built them, a read-only user file, titles
// with markup), the installed modules, the library table of contents, the user-highlighting switch,
// find in the focused panel, the copy/export format and exit without saving the layout.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "UserBookFile.h"
#include "WaitFor.h"
#include "mainwindow/widgets/commands/FormInfoWindow.h"
#include "mainwindow/widgets/commands/MainCommands.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/FormTOC.h"
#include "panels/widgets/ViewDialogMenu.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"
#include "support/Screenshot.h"
#include "tools/widgets/DLGVerseFormat.h"
#include "tools/widgets/SearchResultsTreeFrame.h"
#include "tools/widgets/TopicGuideForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// Some dark pixel: the page shows text.
bool HasText(const QImage& Image)
{
    for (int y = 0; y < Image.height(); y += 2)
        for (int x = 0; x < Image.width(); x += 2)
            if (qGray(Image.pixel(x, y)) < 100)
                return true;
    return false;
}

const QString kThirdParty = QStringLiteral("This module was created by a third party.");
const QString kUserEditable =
    QStringLiteral("This is a user-editable module and was created by a third party.");
const QString kReadOnly = QStringLiteral("This module has been marked READ-ONLY in the file system.");

class MainCommands : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(QDir().mkpath(UserFolder()));
    }
    void Start()
    {
        LinkLibrary();
        if (!HasFatalFailure())
            StartShownMain(QSize(1400, 900));
    }
    QString UserFolder() const { return FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/"); }
    QString WriteUserBook(const QString& ShortTitle, const QString& Title)
    {
        return WriteUserBookFile(UserFolder(), ShortTitle, Title);
    }
    QAction* Action(const char* Name) const
    {
        auto* action = FMain->findChild<QAction*>(QLatin1String(Name));
        EXPECT_NE(action, nullptr) << Name;
        return action;
    }

    /// What the information window showed when `Item` opened it: caption and page source, after a
    /// screenshot once its page is complete; it is closed with its Close button.
    struct TShown
    {
        QString Caption;
        QString Source;
        /// The view's pop-up menu, separators left out.
        QStringList Menu;
    };
    TShown ShowInfoFrom(QAction* Item, const QString& Screenshot)
    {
        TShown shown;
        if (!Item) {
            ADD_FAILURE() << "no item for " << Screenshot.toStdString();
            return shown;
        }
        TModalDriver driver;
        driver.Then([&](QWidget* w) {
            auto* form = qobject_cast<TFormInfoWindow*>(w);
            ASSERT_NE(form, nullptr) << w->metaObject()->className();
            EXPECT_TRUE(WaitFor([&] { return form->View()->DocumentReady(); }));
            // The engine paints the page a moment after it is ready (the offscreen platform's
            // picture of a window's first page stays empty).
            WaitFor([&] { return HasText(form->View()->grab().toImage()); }, 2000);
            shown.Caption = form->windowTitle();
            shown.Source = form->View()->DocumentSource();
            for (const QAction* item : form->ViewMenu().Menu->actions())
                if (!item->isSeparator())
                    shown.Menu << item->text();
            SaveScreenshot(*form, Screenshot);
            form->ButtonClose()->click();
        });
        Item->trigger();
        Settle();
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join('|').toStdString();
        return shown;
    }
};

} // namespace

TEST_F(MainCommands, InformationWindowTellsWhoBuiltEachModule)
{
    const QString readOnlyFile =
        WriteUserBook(QStringLiteral("aaLocked"), QStringLiteral("Locked <Notes> & more"));
    ASSERT_TRUE(QFile::setPermissions(readOnlyFile, QFile::ReadOwner | QFile::ReadGroup));
    WriteUserBook(QStringLiteral("abMine"), QStringLiteral("Mine"));
    Start();

    // A Bible of our own library, from the Bible panel's tab menu: no notice, the file time.
    TFrameBibleView* bible = FMain->FrameBible();
    bible->PopupMenuItemModuleinformation->setData(0);
    const TShown kjv =
        ShowInfoFrom(bible->PopupMenuItemModuleinformation, QStringLiteral("info-window-bible"));
    const TQVBibleModule* first = FMain->Bibles().front();
    EXPECT_EQ(kjv.Caption, QStringLiteral("[%1] %2").arg(first->ShortTitle(), first->Title()));
    EXPECT_TRUE(kjv.Source.contains(QStringLiteral("Module file time: ")))
        << kjv.Source.left(2000).toStdString();
    EXPECT_FALSE(kjv.Source.contains(kThirdParty));

    // Books from the book panel's own command: the user's books carry the user-editable notice, the
    // read-only one its bold line, and the title's markup shows as text.
    struct Case
    {
        const char* ShortTitle;
        QString Caption;
        QStringList Present, Absent;
    };
    const Case cases[] = {
        {"aaLocked",
         QStringLiteral("[aaLocked] Locked <Notes> & more"),
         {kUserEditable, kReadOnly, QStringLiteral("[aaLocked] Locked &lt;Notes&gt; &amp; more"),
          QStringLiteral("No additional details available.")},
         {QStringLiteral("<Notes>")}},
        {"abMine", QStringLiteral("[abMine] Mine"), {kUserEditable}, {kReadOnly}},
        {"Naves", QString(), {}, {kUserEditable, kThirdParty}},
    };
    for (const Case& c : cases) {
        TQVDictionaryModule* book = nullptr;
        for (TQVDictionaryModule* m : FMain->Dictionaries())
            if (m->ShortTitle() == QLatin1String(c.ShortTitle))
                book = m;
        ASSERT_NE(book, nullptr) << c.ShortTitle;
        FMain->FrameDict()->SetDictAndEntry(book, 0, 0, 0);
        Settle();
        const TShown shown = ShowInfoFrom(FMain->FrameDict()->Menus->ActionShowAuthorDetail,
                                          QStringLiteral("info-window-") + QLatin1String(c.ShortTitle));
        if (!c.Caption.isEmpty()) {
            EXPECT_EQ(shown.Caption, c.Caption) << c.ShortTitle;
        }
        for (const QString& text : c.Present)
            EXPECT_TRUE(shown.Source.contains(text)) << c.ShortTitle << ": " << text.toStdString();
        for (const QString& text : c.Absent)
            EXPECT_FALSE(shown.Source.contains(text)) << c.ShortTitle << ": " << text.toStdString();
    }
}

TEST_F(MainCommands, InstalledModulesListEveryModuleUnderItsHeading)
{
    WriteUserBook(QStringLiteral("aaA&B"), QStringLiteral("<i>Mine</i>"));
    Start();
    QAction* installed = Action("ActionShowInstalledModules");
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(FMain->ToolsMenu->actions().contains(installed));
    const TShown shown = ShowInfoFrom(installed, QStringLiteral("info-window-installed"));
    EXPECT_EQ(shown.Caption, QStringLiteral("Installed Modules"));
    EXPECT_EQ(shown.Menu,
              (QStringList{QStringLiteral("Select All"), QStringLiteral("Copy"), QStringLiteral("Print")}));
    QStringList lines;
    for (const TQVBibleModule* b : FMain->Bibles())
        lines << QStringLiteral("[%1] %2").arg(b->ShortTitle(), b->Title()).toHtmlEscaped() +
                     QStringLiteral("<br>");
    lines << QStringLiteral("<b>User-Editable Modules</b><br>[aaA&amp;B] &lt;i&gt;Mine&lt;/i&gt;<br>");
    for (const QString& line : lines)
        EXPECT_TRUE(shown.Source.contains(line)) << line.toStdString();
    const qsizetype books = shown.Source.indexOf(QStringLiteral("<b>Book Modules</b>"));
    const qsizetype commentaries = shown.Source.indexOf(QStringLiteral("<b>Commentary Modules</b>"));
    ASSERT_TRUE(books >= 0 && commentaries > books);
    EXPECT_TRUE(shown.Source.mid(books, commentaries - books).contains(QStringLiteral("[aaA&amp;B]")));
}

TEST_F(MainCommands, TableOfContentsAndFormatOpenFromTheirMenus)
{
    Start();
    QAction* toc = Action("ActionTOC");
    ASSERT_NE(toc, nullptr);
    EXPECT_TRUE(FMain->ToolsMenu->actions().contains(toc));
    EXPECT_EQ(toc->shortcut(), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_T));
    toc->trigger();
    Settle();
    ASSERT_NE(FMain->Forms().FormTOC(), nullptr);
    EXPECT_TRUE(FMain->Forms().FormTOC()->isVisible());
    SaveScreenshot(*FMain->Forms().FormTOC(), QStringLiteral("commands-toc"));
    FMain->Forms().FormTOC()->close();

    // The format dialog stores what OK confirms.
    QAction* format = Action("ActionConfigureFormat");
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(FMain->EditMenu->actions().contains(format));
    const bool plainBefore = Properties.ExportFormatProperties.PlainTextClipboard;
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TDLGVerseFormat*>(w);
        ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
        dialog->CheckBoxPlainText()->click();
        SaveScreenshot(*dialog, QStringLiteral("commands-verse-format"));
        dialog->OKButton()->click();
    });
    format->trigger();
    Settle();
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_NE(Properties.ExportFormatProperties.PlainTextClipboard, plainBefore);
}

TEST_F(MainCommands, HighlightingSwitchRendersEveryBibleAnew)
{
    Start();
    QAction* toggle = Action("ActionToggleHighlightingEnabled");
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(Properties.BibleViewProperties.ShowUserHighlights);
    FMain->Commands().UpdateActions();
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    Settle();
    EXPECT_FALSE(Properties.BibleViewProperties.ShowUserHighlights);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(FMain->FrameBible()->ActiveViewProperties().ShowUserHighlights);
    toggle->trigger();
    Settle();
    EXPECT_TRUE(FMain->FrameBible()->ActiveViewProperties().ShowUserHighlights);
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(MainCommands, FindFollowsTheFocusedPanel)
{
    Start();
    QAction* find = Action("ActionFindInText");
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(FMain->EditMenu->actions().contains(find));
    EXPECT_EQ(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    struct Case
    {
        const char* Kind;
        TDockPanel* Panel;
        QWidget* Frame;
    };
    const Case cases[] = {
        {"Bible", FMain->aqDockingControlBibles, FMain->FrameBible()},
        {"Commentary", FMain->aqDockingControlCommentaries, FMain->FrameComment()},
        {"Book", FMain->aqDockingControlBooks, FMain->FrameDict()},
    };
    for (const Case& c : cases) {
        FMain->Docking().SetActiveControl(c.Panel);
        FMain->Commands().UpdateActions();
        EXPECT_EQ(find->text(),
                  QStringLiteral("Find in focused panel text (%1)...").arg(QLatin1String(c.Kind)));
        ASSERT_TRUE(find->isEnabled()) << c.Kind;
        find->trigger();
        Settle();
        QDialog* shown = nullptr;
        for (QDialog* dialog : c.Frame->findChildren<QDialog*>())
            if (dialog->isVisible())
                shown = dialog;
        ASSERT_NE(shown, nullptr) << c.Kind << ": the panel's find did not open";
        shown->close();
    }
    // Outside every text panel there is nothing to find in.
    FMain->Docking().SetActiveControl(FMain->aqDockingControlResults);
    FMain->Commands().UpdateActions();
    EXPECT_EQ(find->text(), QStringLiteral("Find in focused panel text (N/A)..."));
    EXPECT_FALSE(find->isEnabled());
}

TEST_F(MainCommands, ExitWithoutSavingLayoutAlsoTakesCtrlShiftF4)
{
    Start();
    QAction* exit = Action("ActionExitNoLayoutSave");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Alt+F4")),
                                                      QKeySequence(QStringLiteral("Ctrl+Shift+F4"))}));
    QApplication::setActiveWindow(FMain.get());
    QTest::keyClick(FMain.get(), Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_TRUE(ExitWithoutSavingLayout);
    EXPECT_FALSE(FMain->isVisible());
}

namespace {

/// The actions whose shortcuts work in `Window`: its own, those of the widgets inside it, and those
/// of every menu reachable from its menu bar.
QList<QAction*> WindowActions(QMainWindow& Window)
{
    QList<QAction*> actions = Window.actions();
    for (QWidget* widget : Window.findChildren<QWidget*>())
        if (widget->window() == &Window && !qobject_cast<QMenu*>(widget))
            actions += widget->actions();
    QList<QMenu*> menus;
    for (QAction* title : Window.menuBar()->actions())
        if (title->menu())
            menus << title->menu();
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction* item : menus[i]->actions()) {
            actions << item;
            if (item->menu() && !menus.contains(item->menu()))
                menus << item->menu();
        }
    return actions;
}

/// The visible top-level windows other than `Main` (and tool tips, menus and the like).
QList<QWidget*> OpenForms(const QWidget& Main)
{
    QList<QWidget*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &Main && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            forms << w;
    return forms;
}

} // namespace

// A menu title's letter (Alt and the underlined letter opens the menu) that an Alt shortcut also has
// makes Qt refuse both as ambiguous: Alt+T, the topic guide's key, opened nothing.
TEST_F(MainCommands, AltTOpensTheTopicGuideAndNoMenuTitleSharesAnAltKey)
{
    Start();
    if (HasFatalFailure())
        return;
    QMap<QKeySequence, QStringList> owners;
    for (QAction* title : FMain->menuBar()->actions())
        if (const QKeySequence key = QKeySequence::mnemonic(title->text()); !key.isEmpty())
            owners[key] << QStringLiteral("menu ") + title->text();
    ASSERT_GE(owners.size(), 10);
    const QList<QAction*> actions = WindowActions(*FMain);
    for (QAction* action : QSet<QAction*>(actions.begin(), actions.end()))
        for (const QKeySequence& key : action->shortcuts())
            if (key.count() == 1 && key[0].keyboardModifiers() == Qt::AltModifier &&
                key[0].key() >= Qt::Key_A && key[0].key() <= Qt::Key_Z)
                owners[key] << action->objectName() + QLatin1Char(' ') + action->text();
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toString().toStdString() << ": "
                                        << it.value().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(owners.value(QKeySequence(Qt::ALT | Qt::Key_T)),
              QStringList{QStringLiteral("ActionTopicGuide Topic and Verse Guide")});

    // The key itself, typed in the window: the guide opens, no menu does.
    FMain->activateWindow();
    QApplication::setActiveWindow(FMain.get());
    ASSERT_TRUE(FMain->ActionTopicGuide->isEnabled());
    QTest::keyClick(FMain.get(), Qt::Key_T, Qt::AltModifier);
    Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    auto* guide = FMain->findChild<TTopicGuideForm*>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());

    // Before the first look-up the right pane shows a blank page in the page's background: its browser,
    // which has had no page, stays hidden through the idle turns (the engine paints its area black).
    TFrameResourceView* pane = guide->FrameSearchResultsTree1->View();
    for (int turn = 0; turn < 3; ++turn)
        TIdleDispatcher::Instance().RunIdle();
    Settle();
    EXPECT_FALSE(pane->Browser()->isVisible());
    const QImage blank = pane->grab().toImage();
    EXPECT_EQ(blank.pixelColor(blank.rect().center()), QColor(Qt::white));
    SaveScreenshot(*guide, QStringLiteral("mainwindow-topic-guide-before-a-look-up"));
    guide->close();
}

// The forms a user opens from the main window's commands open on its screen, wholly inside the work
// area, centred on the main window while they have no stored place; a stored place off the screen is
// pulled back onto it.
TEST_F(MainCommands, FormsOpenInsideTheScreenCentredOnTheMainWindow)
{
    // A picture, so that the image viewer opens.
    ASSERT_TRUE(QDir().mkpath(FProgram + QStringLiteral("Images")));
    QImage picture(QSize(64, 48), QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(FProgram + QStringLiteral("Images/Map.png")));
    Start();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitFor([&] { return Action("ActionImageViewer")->isEnabled(); }));
    const QRect area = FMain->screen()->availableGeometry();
    // A main window in the middle of the screen with room around it.
    FMain->setGeometry(
        area.adjusted(area.width() / 10, area.height() / 12, -area.width() / 10, -area.height() / 12));
    Settle();
    ASSERT_TRUE(area.contains(FMain->frameGeometry()));
    FMain->Prefs().WriteInteger(QStringLiteral("TopicGuideForm"), QStringLiteral("Left"), area.right() + 500);
    FMain->Prefs().WriteInteger(QStringLiteral("TopicGuideForm"), QStringLiteral("Top"), area.bottom() + 500);

    struct Case
    {
        const char* What;
        QAction* Command;
        bool Stored;
    };
    const Case cases[] = {
        {"topic guide, stored off the screen", FMain->ActionTopicGuide, true},
        {"English-Strong's indexer", Action("ActionESI"), false},
        {"image viewer", Action("ActionImageViewer"), false},
        {"scan text", Action("ActionParseVersesFromText"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(c.Command, nullptr);
        const QList<QWidget*> before = OpenForms(*FMain);
        c.Command->trigger();
        Settle();
        QWidget* form = nullptr;
        for (QWidget* w : OpenForms(*FMain))
            if (!before.contains(w))
                form = w;
        ASSERT_NE(form, nullptr);
        const QRect place = form->frameGeometry();
        EXPECT_TRUE(area.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                          << place.height() << " outside the work area";
        QRect centred(QPoint(0, 0), place.size());
        centred.moveCenter(FMain->frameGeometry().center());
        if (!c.Stored && area.contains(centred)) {
            EXPECT_LE((place.center() - centred.center()).manhattanLength(), 2);
        }
        SaveScreenshot(*form, QStringLiteral("mainwindow-form-placed-") + form->objectName());
        form->close();
        Settle();
    }
}

// Exit is the File menu's last item, below Export, Print and Preferences.
TEST_F(MainCommands, FileMenuEndsWithExit)
{
    Start();
    if (HasFatalFailure())
        return;
    const QList<QAction*> items = FMain->FileMenu->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back(), FMain->ActionExit);
    EXPECT_EQ(items.back()->text(), QStringLiteral("Exit"));
    EXPECT_TRUE(items.value(items.size() - 3)->isSeparator());
    for (const char* name : {"ActionExportVerses", "ActionPrintVerses", "ActionPrefs"})
        EXPECT_LT(items.indexOf(Action(name)), items.size() - 3) << name;
}
