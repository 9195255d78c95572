// The module chooser over the main window started from the default library: opened from its menu
// items, filtered by typing, a module opened with Enter or a click and its tab toggled with
// Shift-click, the context menu with the User menu's commands, and titles carrying markup.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "editor/widgets/CategoryButtons.h"
#include "editor/widgets/ResourceChooser.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/commands/MainChooser.h"
#include "mainwindow/widgets/usermodules/ImportNameDlg.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "platform/IdleDispatcher.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the module chooser as a user would: a menu action opens it, a step of the modal driver
// works in it by keys, clicks or its context menu, and the case then checks what the panels show.
// The library is linked before the case body, so a case may still change the program folder before
// it calls Start. The steps must be given to the driver before the action is triggered. The
// chooser belongs to the main window and is the same form at each opening, so a case can also
// reach it while it is hidden.
class ModuleChooser : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // The skip in the fixture's set-up returns from that function alone; without this check
        // the linking would go on with no library there.
        if (IsSkipped())
            return;
        LinkLibrary();
        // The folder for user modules is made under the temporary HOME before the window starts,
        // so that modules can be created in it later.
        ASSERT_TRUE(QDir().mkpath(UserFolder()));
    }
    QString UserFolder() const { return FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/"); }
    void Start() { StartShownMain(QSize(1300, 850)); }

    // Finds an action anywhere below the main window by its object name. A missing one is reported
    // here and returned as null, which Run refuses.
    QAction* Action(const char* Name) const
    {
        auto* action = FMain->findChild<QAction*>(QLatin1String(Name));
        EXPECT_NE(action, nullptr) << Name;
        return action;
    }
    /// Triggers `Item` and answers the windows it opens with the steps of `Driver`.
    void Run(QAction* Item, TModalDriver& Driver)
    {
        // The steps are taken from the driver's timer while the windows are open. Afterwards no
        // step may be left, no window may have come without a step, and the chooser must be hidden
        // again, so a chooser that a step forgot to close shows up here.
        ASSERT_NE(Item, nullptr);
        ASSERT_TRUE(Item->isEnabled()) << Item->text().toStdString();
        Item->trigger();
        Settle();
        EXPECT_TRUE(Driver.AllStepsTaken()) << Item->text().toStdString();
        EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(Form()->isVisible());
    }
    QString KjvCaption() const { return FMain->KJVBible()->Title() + QStringLiteral(" [KJV]"); }
    TFormResourceChooser* Form() const { return FMain->Chooser().FormResourceChooser(); }
    static QStringList Buttons(const TFormResourceChooser& Form, int Category)
    {
        // Captions come in the order of the list. A category that does not exist gives the same
        // empty list as one without buttons, because the loop also tests the pointer.
        QStringList out;
        const QTreeWidgetItem* category = Form.CategoryButtons1->Category(Category);
        for (int i = 0; category && i < category->childCount(); ++i)
            out << category->child(i)->text(0);
        return out;
    }
    static QTreeWidgetItem* Button(const TFormResourceChooser& Form, const QString& Caption)
    {
        // The buttons are children of the category items, so the search has to be recursive;
        // without that flag only the categories would be compared.
        const QList<QTreeWidgetItem*> found =
            Form.CategoryButtons1->findItems(Caption, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            return found.front();
        ADD_FAILURE() << "no button " << Caption.toStdString();
        return nullptr;
    }
    static QString Status(const TFormResourceChooser& Form)
    {
        return Form.StatusBar1->findChild<QLabel*>()->text();
    }
    /// Clicks `Item` in the list as a user does, with `Modifiers` held.
    static void Click(TFormResourceChooser& Form, QTreeWidgetItem* Item, Qt::KeyboardModifiers Modifiers = {})
    {
        ASSERT_NE(Item, nullptr);
        TCategoryButtons& list = *Form.CategoryButtons1;
        // Scrolled into view first, because the rectangle is in viewport coordinates and a click
        // outside the visible part would miss the item. The click goes to the viewport, which is
        // where an item view receives the mouse.
        list.scrollToItem(Item);
        const QPoint at = list.visualItemRect(Item).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Modifiers, at);
    }
    /// Opens the context menu on `Item` with the mouse; the menu that shows.
    static QMenu* ContextMenu(TFormResourceChooser& Form, QTreeWidgetItem* Item)
    {
        TCategoryButtons& list = *Form.CategoryButtons1;
        list.scrollToItem(Item);
        const QPoint at = list.visualItemRect(Item).center();
        // A simulated right click does not produce a context menu event, so the event is sent
        // directly, with both the local and the global position. sendEvent returns when the event
        // has been handled, so the menu's visibility can be read right after it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list.viewport(), &event);
        return Form.PopupMenuItem->isVisible() ? Form.PopupMenuItem : nullptr;
    }
    /// A new user commentary (book) in the user folder, opened by the running window.
    void AddUserModule(bool Commentary, const QString& Title, const QString& Abbreviation)
    {
        // Creating the module only writes it to the user folder; the update call for its kind then
        // makes the running window take it up. The abbreviation becomes the short title by which
        // the cases find the module.
        if (Commentary) {
            ASSERT_TRUE(
                CreateUserEditableCommentary(Title, Abbreviation, FMain->UserFolder(), FMain->KJVBible()));
            FMain->UserModules().UpdateCommentariesAfterNew();
        } else {
            ASSERT_TRUE(CreateUserEditableBook(Title, Abbreviation, FMain->UserFolder(), FMain->KJVBible()));
            FMain->UserModules().UpdateBooksAfterNew();
        }
        Settle();
    }
    static TModalDriver::TStep Names(const QString& Title, const QString& Abbreviation)
    {
        // The texts are captured by value because the step runs after this function has returned.
        return [=](QWidget* w) {
            auto* dialog = qobject_cast<TImportNameDlg*>(w);
            ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
            dialog->EditNewName->setText(Title);
            dialog->EditNewAbbreviation->setText(Abbreviation);
            // The click is queued so that the step returns before the dialog closes. With the
            // button as receiver, the click is dropped if the dialog is already gone.
            QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
        };
    }
};

} // namespace

// Ctrl+M, "web", Enter: the Bible panel shows the WEB; the filter counts and selects on the way.
TEST_F(ModuleChooser, TypingFiltersAndEnterOpensTheFirstMatch)
{
    Start();
    QAction* chooser = Action("ActionResourceChooser");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_TRUE(FMain->ToolsMenu->actions().contains(chooser));
    ASSERT_NE(Bible(QStringLiteral("WEB")), nullptr);
    // The WEB must not be showing yet, or Enter would prove nothing at the end.
    ASSERT_NE(FMain->FrameBible()->CurrentBible(), Bible(QStringLiteral("WEB")));

    TModalDriver driver;
    // Capturing by reference is possible because Run returns after the step has been taken, while
    // these locals still exist.
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormResourceChooser*>(w);
        ASSERT_NE(form, nullptr) << w->metaObject()->className();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Library Module"));
        EXPECT_EQ(Status(*form), QStringLiteral("Start typing text to filter."));
        const QStringList bibles = Buttons(*form, ccBibles);
        EXPECT_EQ(bibles.size(), qsizetype(FMain->Bibles().size()));
        // value() gives an empty string for an empty list, so a missing button fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(bibles.value(0), KjvCaption()) << bibles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(bibles.value(bibles.size() - 1), QStringLiteral("World English Bible [WEB]"));
        EXPECT_FALSE(Buttons(*form, ccBooks).isEmpty());
        EXPECT_FALSE(Buttons(*form, ccCommentaries).isEmpty());
        SaveScreenshot(*form, QStringLiteral("module-chooser"));
        // Mixed case on purpose: the filter keeps the text as typed but finds "[WEB]" without
        // regard to case.
        QTest::keyClicks(form->CategoryButtons1, QStringLiteral("WeB"));
        EXPECT_EQ(form->FilterText(), QStringLiteral("WeB"));
        EXPECT_EQ(Status(*form), QStringLiteral("Filter: \"WeB\" (ESC clears filter)"));
        // While a filter is set the captions carry the number of matches, 1 for the Bibles and 0
        // for the books.
        EXPECT_EQ(form->CategoryButtons1->Category(ccBibles)->text(0), QStringLiteral("Bibles (1)"));
        EXPECT_EQ(form->CategoryButtons1->Category(ccBooks)->text(0),
                  QStringLiteral("Books and Dictionaries (0)"));
        // Filtering also selects the first match, which is why Enter works below without an arrow
        // key.
        EXPECT_EQ(form->CategoryButtons1->currentItem(),
                  Button(*form, QStringLiteral("World English Bible [WEB]")));
        SaveScreenshot(*form, QStringLiteral("module-chooser-filtered"));
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Return);
    });
    Run(chooser, driver);
    EXPECT_EQ(FMain->FrameBible()->CurrentBible(), Bible(QStringLiteral("WEB")));
}

// Backspace and Esc edit the filter; only Esc on an empty filter closes, and nothing opens.
TEST_F(ModuleChooser, EscClearsTheFilterBeforeItCloses)
{
    Start();
    TQVBibleModule* before = FMain->FrameBible()->CurrentBible();
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormResourceChooser*>(w);
        ASSERT_NE(form, nullptr);
        // On an empty filter Backspace has nothing to remove and must not close the chooser.
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Backspace);
        EXPECT_TRUE(form->isVisible());
        QTest::keyClicks(form->CategoryButtons1, QStringLiteral("kjx"));
        // Takes off the last character only, so "kjx" becomes "kj".
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Backspace);
        EXPECT_EQ(form->FilterText(), QStringLiteral("kj"));
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->FilterText().isEmpty());
        // With the filter gone the caption loses its count again.
        EXPECT_EQ(form->CategoryButtons1->Category(ccBibles)->text(0), QStringLiteral("Bibles"));
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
    });
    Run(Action("ActionResourceChooser"), driver);
    EXPECT_EQ(FMain->FrameBible()->CurrentBible(), before);
}

// A click opens a commentary at the verse the panel showed; Shift-click hides a book's tab and shows
// it again; Shift-click on the KJV changes nothing; after a collapse the next Enter is ignored.
TEST_F(ModuleChooser, ClicksOpenAndShiftClicksToggleTabs)
{
    Start();
    AddUserModule(true, QStringLiteral("Aaa Notes"), QStringLiteral("AaaN"));
    // With at least two commentaries open, the click on the MHCC button has to pick the right one.
    ASSERT_GE(FMain->Commentaries().size(), 2u);
    TFrameCommentView* comments = FMain->FrameComment();
    // Kept to compare after the click: changing the commentary must not move the panel to another
    // entry.
    const int entry = comments->Entry();
    TQVCommentaryModule* mhcc = nullptr;
    for (TQVCommentaryModule* c : FMain->Commentaries())
        if (c->ShortTitle() == QStringLiteral("MHCC"))
            mhcc = c;
    ASSERT_NE(mhcc, nullptr);
    TQVDictionaryModule* naves = FMain->DictModuleFromName(QStringLiteral("Naves"));
    ASSERT_NE(naves, nullptr);
    TQVBibleModule* kjv = FMain->KJVBible();

    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormResourceChooser*>(w);
        ASSERT_NE(form, nullptr);
        // Only the commentaries are expanded for "Select Commentary...".
        EXPECT_FALSE(form->CategoryButtons1->Category(ccBibles)->isExpanded());
        EXPECT_FALSE(form->CategoryButtons1->Category(ccBooks)->isExpanded());
        EXPECT_TRUE(form->CategoryButtons1->Category(ccCommentaries)->isExpanded());
        // Both categories are expanded because their buttons are clicked below, and because the
        // later collapse of the Bibles needs an open category to start from.
        form->CategoryButtons1->Category(ccBooks)->setExpanded(true);
        form->CategoryButtons1->Category(ccBibles)->setExpanded(true);

        const QString navesCaption = naves->Title() + QStringLiteral(" [Naves]");
        Click(*form, Button(*form, navesCaption), Qt::ShiftModifier);
        EXPECT_FALSE(naves->ShowTab());
        Click(*form, Button(*form, navesCaption), Qt::ShiftModifier);
        EXPECT_TRUE(naves->ShowTab());
        // The KJV's tab cannot be switched off, so the same click that hides another module's tab
        // leaves this one shown.
        Click(*form, Button(*form, KjvCaption()), Qt::ShiftModifier);
        EXPECT_TRUE(kjv->ShowTab());
        // A third toggle leaves the tab hidden (shown, hidden, shown, hidden), which the check of
        // the book panel after the chooser has closed relies on.
        Click(*form, Button(*form, navesCaption), Qt::ShiftModifier);
        EXPECT_FALSE(naves->ShowTab());
        EXPECT_TRUE(form->isVisible());

        // Collapsing the category under the selection: Enter then opens nothing.
        form->CategoryButtons1->setCurrentItem(Button(*form, KjvCaption()));
        // One press of Left on a button closes the category around it.
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Left);
        EXPECT_FALSE(form->CategoryButtons1->Category(ccBibles)->isExpanded());
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        SaveScreenshot(*form, QStringLiteral("module-chooser-commentaries"));

        // A plain click opens the module and closes the chooser, so it has to be the last action
        // of the step.
        Click(*form, Button(*form, mhcc->Title() + QStringLiteral(" [MHCC]")));
    });
    Run(Action("ActionChooseCommentary"), driver);
    EXPECT_EQ(comments->CurrentCommentary(), mhcc);
    EXPECT_EQ(comments->Entry(), entry);
    // The book panel hides the tab of the book whose tab was switched off.
    const TModuleTabStrip& tabs = *FMain->FrameDict()->RzTabStrip;
    for (int i = 0; i < tabs.Count(); ++i) {
        // Tab i stands for dictionary i: the strip keeps a place for hidden tabs, so the two
        // indexes stay in step.
        if (FMain->Dictionaries()[std::size_t(i)] == naves) {
            EXPECT_FALSE(tabs.TabVisible(i));
        }
    }
}

// The context menu: what it offers for the KJV, an installed book and a user module, and the User
// menu's rename reached from it, with the list following the new name while the chooser shows.
TEST_F(ModuleChooser, ContextMenuOffersTheModulesCommands)
{
    Start();
    QAction* chooseUser = Action("ActionChooseUserModule");
    ASSERT_NE(chooseUser, nullptr);
    EXPECT_TRUE(FMain->UserMenu->actions().contains(chooseUser));
    // With just the installed library there is no user module to choose, so the command is off
    // until the next line adds one.
    EXPECT_FALSE(chooseUser->isEnabled());
    AddUserModule(false, QStringLiteral("My Study Book"), QStringLiteral("MSB"));
    EXPECT_TRUE(chooseUser->isEnabled());

    {
        // The block ends this driver, and with it its timer, before the second one is made. Two
        // drivers alive at once would both try to answer the same window.
        TModalDriver driver;
        driver.Then([&](QWidget* w) {
            auto* form = qobject_cast<TFormResourceChooser*>(w);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Select User-Editable Library Module"));
            EXPECT_TRUE(Buttons(*form, ccBibles).isEmpty());
            // The installed books are absent here: this form of the chooser lists only modules the
            // user can edit.
            EXPECT_EQ(Buttons(*form, ccBooks), QStringList{QStringLiteral("My Study Book [MSB]")});
            EXPECT_TRUE(Buttons(*form, ccCommentaries).isEmpty());
            QMenu* menu = ContextMenu(*form, Button(*form, QStringLiteral("My Study Book [MSB]")));
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(form->PUOpenItem->text(), QStringLiteral("Open My Study Book"));
            EXPECT_EQ(form->PUToggleTab->text(), QStringLiteral("Remove from Visible Tabs List"));
            // The submenu's action tells whether the entry is offered; the submenu's own
            // visibility would only say whether it is popped up at the moment.
            EXPECT_TRUE(form->PUUserModItems->menuAction()->isVisible());
            EXPECT_TRUE(form->PURenameModule->isEnabled());
            EXPECT_TRUE(form->PUDeleteModule->isEnabled());
            // Print and export are offered exactly when the User menu's items can run.
            const QAction* print = FMain->UserModules().PrintEntireUserBook1->actions().value(0);
            ASSERT_NE(print, nullptr);
            EXPECT_EQ(form->PUPrintModule->isEnabled(), print->isEnabled());
            SaveScreenshot(*menu, QStringLiteral("module-chooser-context-menu"));
            menu->hide();
            // Queued, so that this step returns before the title dialog opens. Qt does not fire a
            // timer again while its handler is still running, so a direct call would keep the
            // driver from ever answering that dialog.
            QTimer::singleShot(0, form->PURenameModule, &QAction::trigger);
        });
        driver.Then(Names(QStringLiteral("Renamed Book"), QStringLiteral("RB")));
        // Once the title dialog is gone the chooser is the active modal window again. The driver
        // last handled another window, so it counts the chooser as new and gives it this third
        // step.
        driver.Then([&](QWidget* w) {
            // Back in the chooser once the title dialog closed, which can be before the rename ran: the
            // list follows the new name, looked at without blocking until it does.
            auto* form = qobject_cast<TFormResourceChooser*>(w);
            ASSERT_NE(form, nullptr) << w->metaObject()->className();
            auto* poll = new QTimer(form);
            // Looks every 20 ms for up to 20 seconds, which start when the connection is made.
            // When time runs out the code below still runs: the comparison fails and the chooser
            // is closed, so a missing rename cannot hang the test.
            QObject::connect(poll, &QTimer::timeout, form, [form, poll, started = QDeadlineTimer(20000)] {
                const QStringList books = Buttons(*form, ccBooks);
                if (books != QStringList{QStringLiteral("Renamed Book [RB]")} && !started.hasExpired())
                    return;
                // The timer is deleted later because its own signal is being handled here.
                poll->deleteLater();
                EXPECT_EQ(books, QStringList{QStringLiteral("Renamed Book [RB]")});
                form->reject();
            });
            poll->start(20);
        });
        Run(chooseUser, driver);
    }
    EXPECT_NE(FMain->DictModuleFromName(QStringLiteral("RB")), nullptr);

    TModalDriver bibles;
    bibles.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormResourceChooser*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->CategoryButtons1->Category(ccBibles)->isExpanded());
        EXPECT_FALSE(form->CategoryButtons1->Category(ccCommentaries)->isExpanded());
        ASSERT_NE(ContextMenu(*form, Button(*form, KjvCaption())), nullptr);
        EXPECT_FALSE(form->PUToggleTab->isEnabled());
        EXPECT_FALSE(form->PUUserModItems->menuAction()->isVisible());
        // The first menu is hidden before the second is opened, as both are the same menu object
        // with its entries set for the item under the mouse.
        form->PopupMenuItem->hide();
        ASSERT_NE(ContextMenu(*form, Button(*form, QStringLiteral("World English Bible [WEB]"))), nullptr);
        EXPECT_TRUE(form->PUToggleTab->isEnabled());
        EXPECT_EQ(form->PUOpenItem->text(), QStringLiteral("Open World English Bible"));
        form->PopupMenuItem->hide();
        // Acts on the module the menu was last opened for, the WEB, even though the menu is hidden
        // by now. No further window follows, so the action can be triggered directly, unlike the
        // rename.
        form->PUOpenItem->trigger();
    });
    Run(Action("ActionChooseBible"), bibles);
    EXPECT_EQ(FMain->FrameBible()->CurrentBible(), Bible(QStringLiteral("WEB")));
}

// Titles with markup and quotes show as written on the buttons, and escaped in the hints; the filter
// finds them by their characters.
TEST_F(ModuleChooser, TitlesWithMarkupStayText)
{
    Start();
    // The title holds the characters that have a meaning in rich text: angle brackets, an
    // ampersand and both kinds of quotes.
    const QString title = QStringLiteral("<b>Notes</b> & \"Quotes\" 'here'");
    AddUserModule(true, title, QStringLiteral("Quoted"));
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormResourceChooser*>(w);
        ASSERT_NE(form, nullptr);
        // The typed text runs from the closing tag into the ampersand and the quote, so it matches
        // only if the filter looks at the title as written and not at a rendered or escaped form.
        QTest::keyClicks(form->CategoryButtons1, QStringLiteral("</b> & \""));
        EXPECT_EQ(Buttons(*form, ccCommentaries), QStringList{title + QStringLiteral(" [Quoted]")});
        QTreeWidgetItem* button = form->CategoryButtons1->currentItem();
        ASSERT_NE(button, nullptr);
        // The hint is rich text that sets the title in bold itself, so the title's own markup has
        // to arrive escaped. Single quotes stay as they are, and what follows the title is not
        // checked.
        const QString hint = button->toolTip(0);
        EXPECT_TRUE(hint.startsWith(
            QStringLiteral("<b>&lt;b&gt;Notes&lt;/b&gt; &amp; &quot;Quotes&quot; 'here'</b>")))
            << hint.toStdString();
        SaveScreenshot(*form, QStringLiteral("module-chooser-markup-titles"));
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Return);
    });
    Run(Action("ActionResourceChooser"), driver);
    EXPECT_EQ(FMain->FrameComment()->CurrentCommentary()->ShortTitle(), QStringLiteral("Quoted"));
}

// Three hundred user books with markup in their titles: the filter counts them all and Enter opens the
// first in the chooser's order.
TEST_F(ModuleChooser, ThreeHundredBooksFilterAndOpen)
{
    Start();
    constexpr int kBooks = 300;
    // The books are created directly and taken up with one update after the loop, instead of
    // through AddUserModule, which would update the window 300 times. Book 7 gets the abbreviation
    // B7.
    for (int i = 0; i < kBooks; ++i)
        ASSERT_TRUE(CreateUserEditableBook(QStringLiteral("<Book %1> & \"Notes\"").arg(i),
                                           QStringLiteral("B%1").arg(i), FMain->UserFolder(),
                                           FMain->KJVBible()));
    FMain->UserModules().UpdateBooksAfterNew();
    Settle();
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormResourceChooser*>(w);
        ASSERT_NE(form, nullptr);
        // This piece of the title is common to the new books, whatever their number, and is typed
        // in lower case. The count of exactly 300 also shows that no installed book matches it.
        QTest::keyClicks(form->CategoryButtons1, QStringLiteral("> & \"notes"));
        EXPECT_EQ(form->CategoryButtons1->Category(ccBooks)->text(0),
                  QStringLiteral("Books and Dictionaries (300)"));
        EXPECT_EQ(form->CategoryButtons1->Category(ccBibles)->text(0), QStringLiteral("Bibles (0)"));
        // The first match in the chooser's order is book 0, and Enter must open that one.
        EXPECT_EQ(form->CategoryButtons1->currentItem(),
                  Button(*form, QStringLiteral("<Book 0> & \"Notes\" [B0]")));
        SaveScreenshot(*form, QStringLiteral("module-chooser-300-books"));
        QTest::keyClick(form->CategoryButtons1, Qt::Key_Return);
    });
    Run(Action("ActionChooseBook"), driver);
    ASSERT_NE(FMain->FrameDict()->CurrentDictionary(), nullptr);
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary()->ShortTitle(), QStringLiteral("B0"));
}

// A commentary deleted while the chooser was closed, its list not read again: its button opens nothing
// (not another commentary in its place).
TEST_F(ModuleChooser, AModuleNoLongerOpenOpensNothing)
{
    Start();
    AddUserModule(true, QStringLiteral("Gone Notes"), QStringLiteral("Gone"));
    TFormResourceChooser* form = Form();
    // Fills the chooser's list without opening it from a menu, so the list holds the commentary
    // before it is deleted.
    form->ShowAllCategories();
    int gone = -1;
    // Remembers the module's place in the chooser's own list; it stays -1 if the new commentary
    // was not listed, which the assertion below catches.
    for (std::size_t i = 0; i < form->List().Modules().size(); ++i)
        if (form->List().Modules()[i].ShortTitle == QStringLiteral("Gone"))
            gone = int(i);
    ASSERT_GE(gone, 0);
    {
        TModalDriver driver;
        driver.ThenAnswer(QMessageBox::Yes);
        // The delete submenu has an entry for the user commentary just made, the only one here;
        // value() gives null if the submenu is empty.
        QAction* remove = FMain->UserModules().DeleteUserCommentary1->actions().value(0);
        ASSERT_NE(remove, nullptr);
        remove->trigger();
        Settle();
        EXPECT_TRUE(driver.AllStepsTaken());
    }
    // Read after the deletion, which may itself change what the panel shows; only the call below
    // must leave it alone.
    TQVCommentaryModule* shown = FMain->FrameComment()->CurrentCommentary();
    const int entry = FMain->FrameComment()->Entry();
    // The index is still valid in the chooser's old list but its module is no longer open. Using
    // it as a position among the open commentaries would show a different one.
    form->OpenModule(gone);
    EXPECT_EQ(FMain->FrameComment()->CurrentCommentary(), shown);
    EXPECT_EQ(FMain->FrameComment()->Entry(), entry);
    // The chooser must not count as answered either, since nothing was opened.
    EXPECT_NE(form->result(), int(QDialog::Accepted));
}

// Without a commentary "Select Commentary..." is disabled, books and Bibles still choosable; without a
// user module "Select User Module..." is disabled.
TEST_F(ModuleChooser, CommandsNeedModulesOfTheirKind)
{
    // Removes just the link in the program folder, not the library's file. It has to happen before
    // Start, which is when the window reads its modules.
    ASSERT_TRUE(QFile::remove(FProgram + QStringLiteral("Modules/MHCC.qv5cmty")));
    Start();
    ASSERT_TRUE(FMain->Commentaries().empty());
    // The commands' enabled states are brought up to date in an idle turn, so one is run by hand
    // before they are read.
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_FALSE(FMain->ActionChooseCommentary->isEnabled());
    EXPECT_TRUE(FMain->ActionChooseBook->isEnabled());
    EXPECT_TRUE(FMain->ActionChooseBible->isEnabled());
    EXPECT_TRUE(Action("ActionResourceChooser")->isEnabled());
    EXPECT_FALSE(Action("ActionChooseUserModule")->isEnabled());
}
