// The main window's module menus over the default library: the Book and Commentary menus and their
// module lists, the Bible menu's compare and highlighted-verses items, the User menu's items, with user
// modules created, renamed and deleted between building a menu and clicking it, hostile titles and a
// library of 300 user modules.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "UserBookFile.h"
#include "WaitFor.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/commands/MainModuleMenus.h"
#include "mainwindow/widgets/usermodules/ImportNameDlg.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/FormListMarkupVerses.h"
#include "panels/widgets/ModuleMenuItems.h"
#include "panels/widgets/PanelChrome.h"
#include "render/highlighter/BibleHighlighter.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test arranges the user folder first, then calls Start, then works the live window through
// its real menus. The helpers that use ASSERT_* return void because gtest's fatal assertions need
// that, and such a failure leaves only the helper, not the test that called it.
class MainModuleMenus : public TMainWindowFixture
{
protected:
    // Makes the user folder before any test body runs, so that WriteUserBook has a place to write
    // to ahead of Start.
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only, so it has to be looked
        // up here before going on.
        if (IsSkipped())
            return;
        ASSERT_TRUE(QDir().mkpath(UserFolder()));
    }
    // Links the default library without the files named in `Except`, then shows the main window at
    // a fixed size. User books have to be written before this call to be there when the window
    // starts.
    void Start(const QStringList& Except = {})
    {
        LinkLibrary(Except);
        // A fatal failure inside LinkLibrary ends that call but not this one. Without the check
        // the window would start over a half-linked library.
        if (!HasFatalFailure())
            StartShownMain(QSize(1400, 900));
    }

    QString UserFolder() const { return FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/"); }
    TMainModuleMenus& Menus() const { return FMain->ModuleMenus(); }

    /// A user book of one entry in the user folder (before the start).
    void WriteUserBook(const QString& ShortTitle, const QString& Title)
    {
        WriteUserBookFile(UserFolder(), ShortTitle, Title);
    }
    // Finds a book by exact short title and gives nullptr when there is none, which the tests also
    // use to confirm a deletion. The pointer serves as the book's identity: it is compared after a
    // rename, when the title no longer matches.
    TQVDictionaryModule* Book(const QString& ShortTitle) const
    {
        for (TQVDictionaryModule* book : FMain->Dictionaries())
            if (book->ShortTitle() == ShortTitle)
                return book;
        return nullptr;
    }

    // Texts come back raw, with "&" markers and doubled ampersands in place, so expected lists
    // must be written in that form. Separators are left out.
    static QStringList Captions(const QMenu* Menu)
    {
        QStringList out;
        for (const QAction* action : Menu->actions())
            if (!action->isSeparator())
                out << action->text();
        return out;
    }
    // Matches the raw action text, so callers pass a caption already built by ModuleMenuText. On a
    // miss it records a failure that lists the captions present and returns nullptr.
    static QAction* Item(const QMenu* Menu, const QString& Caption)
    {
        for (QAction* action : Menu->actions())
            if (action->text() == Caption)
                return action;
        ADD_FAILURE() << "no item " << Caption.toStdString() << " in "
                      << Captions(Menu).join(QLatin1Char('|')).toStdString();
        return nullptr;
    }
    /// Opens `Menu` as the user does (its aboutToShow runs), keeps a screenshot and closes it.
    static void Open(QMenu* Menu, const QString& Screenshot = QString())
    {
        ASSERT_NE(Menu, nullptr);
        // popup() returns at once, unlike exec(), so the test keeps control and can take the
        // screenshot and hide the menu itself.
        Menu->popup(QPoint(40, 40));
        Settle();
        if (!Screenshot.isEmpty())
            SaveScreenshot(*Menu, Screenshot);
        Menu->hide();
        Settle();
    }
    /// Renames user book `From` to `To` through the User menu.
    void RenameBook(const QString& From, const QString& To)
    {
        // The submenu is looked up by object name on each call, so the items come from the menu as
        // it stands now, after earlier renames or deletions.
        QMenu* rename = FMain->findChild<QMenu*>(QStringLiteral("RenameUserBook1"));
        ASSERT_NE(rename, nullptr);
        QAction* item = nullptr;
        // The trailing space ends the short title: "Rename aaOne " does not match an item for
        // "aaOneX". `From` is compared with the caption as displayed, so it must hold no "&",
        // which captions double.
        for (QAction* action : rename->actions())
            if (action->text().startsWith(QStringLiteral("Rename ") + From + QLatin1Char(' ')))
                item = action;
        ASSERT_NE(item, nullptr) << From.toStdString();
        TModalDriver driver;
        // The step is queued before the trigger because a modal dialog can keep trigger() from
        // returning until it is closed. `To` is captured by value as the step runs later.
        driver.Then([To](QWidget* w) {
            auto* dialog = qobject_cast<TImportNameDlg*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->EditNewAbbreviation->setText(To);
            // The zero timer puts the click off to the next pass of the event loop, so this step
            // has returned before the dialog starts to close.
            QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
        });
        item->trigger();
        Settle();
        // Fails if the dialog never came up, which would otherwise pass for a rename that was
        // simply not carried out.
        EXPECT_TRUE(driver.AllStepsTaken());
    }
    // Works like RenameBook, with the same limit on "&" in the title, but answers a Yes/No
    // question in place of filling in a dialog.
    void DeleteBook(const QString& ShortTitle)
    {
        QMenu* remove = FMain->findChild<QMenu*>(QStringLiteral("DeleteUserBook1"));
        ASSERT_NE(remove, nullptr);
        QAction* item = nullptr;
        for (QAction* action : remove->actions())
            if (action->text().startsWith(QStringLiteral("Delete ") + ShortTitle + QLatin1Char(' ')))
                item = action;
        ASSERT_NE(item, nullptr) << ShortTitle.toStdString();
        TModalDriver driver;
        driver.ThenAnswer(QMessageBox::Yes);
        item->trigger();
        Settle();
        EXPECT_TRUE(driver.AllStepsTaken());
    }
};

} // namespace

// Checks placement, captions and effect in turn. The expected module lists are built from the
// window's own collections, so the order is tested along with the content.
TEST_F(MainModuleMenus, BookAndCommentaryMenusSitAfterTheBibleMenuAndOpenTheChosenModule)
{
    Start();
    QStringList titles;
    for (const QAction* menu : FMain->menuBar()->actions())
        titles << menu->text();
    // indexOf gives -1 when the menu is missing, hence the check before mid() takes the Bible menu
    // and the three that follow it.
    const qsizetype bible = titles.indexOf(QStringLiteral("&Bible"));
    ASSERT_GE(bible, 0) << titles.join('|').toStdString();
    EXPECT_EQ(titles.mid(bible, 4),
              (QStringList{QStringLiteral("&Bible"), QStringLiteral("Boo&k"), QStringLiteral("&Commentary"),
                           QStringLiteral("&Devotional")}));
    EXPECT_EQ(Captions(Menus().DictionaryMenu),
              (QStringList{QStringLiteral("Books and Dictionaries Panel"),
                           QStringLiteral("Quick Search in Active Boo&k..."),
                           QStringLiteral("Copy a Range of Book Entries..."),
                           QStringLiteral("All Books and Dictionaries"), QStringLiteral("Select Book...")}));
    Open(Menus().DictionaryMenu, QStringLiteral("module-menus-book"));

    // Every book in the panel's order, the shown one checked; a click shows the chosen one.
    Open(Menus().AllBooksMenu, QStringLiteral("module-menus-all-books"));
    QStringList expected;
    for (const TQVDictionaryModule* book : FMain->Dictionaries())
        expected << ModuleMenuText(book->ShortTitle(), book->Title());
    EXPECT_EQ(Captions(Menus().AllBooksMenu), expected);
    TQVDictionaryModule* naves = Book(QStringLiteral("Naves"));
    ASSERT_NE(naves, nullptr);
    QAction* item = Item(Menus().AllBooksMenu, ModuleMenuText(naves->ShortTitle(), naves->Title()));
    ASSERT_NE(item, nullptr);
    item->trigger();
    Settle();
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary(), naves);
    EXPECT_TRUE(FMain->Docking().IsShowing(FMain->aqDockingControlBooks));
    const QString caption = item->text();
    Open(Menus().AllBooksMenu); // the menu is filled anew: `item` is gone
    EXPECT_TRUE(Item(Menus().AllBooksMenu, caption)->isChecked());

    Open(Menus().AllCommentariesMenu, QStringLiteral("module-menus-all-commentaries"));
    // Counts raw actions, so a separator or an extra entry would fail here. With equal counts the
    // first item can be paired with the first commentary below.
    ASSERT_EQ(Menus().AllCommentariesMenu->actions().size(), qsizetype(FMain->Commentaries().size()));
    Menus().AllCommentariesMenu->actions().front()->trigger();
    Settle();
    EXPECT_EQ(FMain->FrameComment()->CurrentCommentary(), FMain->Commentaries().front());
    EXPECT_TRUE(FMain->Docking().IsShowing(FMain->aqDockingControlCommentaries));
}

// Guards against items that remember a position in the book list instead of a module. The rename
// changes the positions and the delete removes a module, while the items under test were made
// before both.
TEST_F(MainModuleMenus, AnItemBuiltBeforeARenameOrDeleteActsOnItsOwnModule)
{
    // Three user books that sort first; renaming the first one moves it behind every other book.
    WriteUserBook(QStringLiteral("aaOne"), QStringLiteral("First Notes"));
    WriteUserBook(QStringLiteral("abTwo"), QStringLiteral("Second Notes"));
    WriteUserBook(QStringLiteral("acThree"), QStringLiteral("Third Notes"));
    Start();
    TQVDictionaryModule* one = Book(QStringLiteral("aaOne"));
    TQVDictionaryModule* two = Book(QStringLiteral("abTwo"));
    ASSERT_TRUE(one && two);
    ASSERT_EQ(FMain->Dictionaries().front(), one);
    Open(Menus().AllBooksMenu);
    // Both items are held across the rename and the delete. AllBooksMenu must not be opened again
    // until they have been triggered, since opening refills it and the old actions go away.
    QAction* oneItem =
        Item(Menus().AllBooksMenu, ModuleMenuText(QStringLiteral("aaOne"), QStringLiteral("First Notes")));
    QAction* twoItem =
        Item(Menus().AllBooksMenu, ModuleMenuText(QStringLiteral("abTwo"), QStringLiteral("Second Notes")));
    ASSERT_TRUE(oneItem && twoItem);

    // Renamed and re-sorted: index 0 is now "abTwo", yet the old item still opens its own book.
    RenameBook(QStringLiteral("aaOne"), QStringLiteral("zzOne"));
    // The rename keeps the same module object and changes its title in place, so `one` stays
    // usable as its identity.
    ASSERT_EQ(one->ShortTitle(), QStringLiteral("zzOne"));
    ASSERT_EQ(FMain->Dictionaries().front(), two);
    oneItem->trigger();
    Settle();
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary(), one);
    // The User menu was rebuilt in the new order, each item naming its module.
    EXPECT_EQ(Captions(FMain->findChild<QMenu*>(QStringLiteral("DeleteUserBook1"))),
              (QStringList{QStringLiteral("Delete abTwo (Second Notes)"),
                           QStringLiteral("Delete acThree (Third Notes)"),
                           QStringLiteral("Delete zzOne (First Notes)")}));

    // Deleted: the old item opens nothing in its place and says why.
    DeleteBook(QStringLiteral("abTwo"));
    ASSERT_EQ(Book(QStringLiteral("abTwo")), nullptr);
    // Taken after the delete, so the comparison below measures only what the click on the stale
    // item does.
    const TQVDictionaryModule* shown = FMain->FrameDict()->CurrentDictionary();
    twoItem->trigger();
    Settle();
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary(), shown);
    // The message still names "abTwo" though no such book is left to ask for its title.
    EXPECT_EQ(FMain->RzStatusPaneText->text(), ModuleNoLongerOpenText(QStringLiteral("abTwo")));

    // The rename items of the rebuilt menu go to the right module after both changes.
    RenameBook(QStringLiteral("acThree"), QStringLiteral("acTres"));
    EXPECT_NE(Book(QStringLiteral("acTres")), nullptr);
    EXPECT_EQ(Book(QStringLiteral("zzOne")), one);
}

TEST_F(MainModuleMenus, TheBookMenuIsOffWithoutBooksAndOnAgainWhenOneComes)
{
    // These three files are all the books of the default library, as the assertion on an empty
    // list confirms.
    Start({QStringLiteral("Modules/Naves.qv5book"), QStringLiteral("Modules/StrHeb.qv5book"),
           QStringLiteral("Modules/StrGrk.qv5book")});
    ASSERT_TRUE(FMain->Dictionaries().empty());
    QMenu* book = Menus().DictionaryMenu;
    EXPECT_FALSE(book->menuAction()->isEnabled());
    for (const QAction* action : book->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    }
    EXPECT_FALSE(FMain->Docking().IsShowing(FMain->aqDockingControlBooks));
    // The Commentary menu is the counterpart: having no books must switch off the Book menu alone.
    EXPECT_TRUE(Menus().CommentaryMenu->menuAction()->isEnabled());

    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TImportNameDlg*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->EditNewName->setText(QStringLiteral("Comes Back"));
        dialog->EditNewAbbreviation->setText(QStringLiteral("Back"));
        QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
    });
    FMain->findChild<QAction*>(QStringLiteral("ActionNewBook"))->trigger();
    Settle();
    // Exactly one book now exists, so the menu has to come on again in the running window without
    // a restart.
    ASSERT_EQ(FMain->Dictionaries().size(), 1u);
    EXPECT_TRUE(book->menuAction()->isEnabled());
    for (const QAction* action : book->actions()) {
        // With a single book the test makes no claim about ActionChooseBook. All other actions,
        // separators included, must be enabled.
        if (action->objectName() != QLatin1String("ActionChooseBook")) {
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

// The submenu states are brought up to date when the Bible menu opens, so each change of state is
// followed by a new Open before anything is checked.
TEST_F(MainModuleMenus, CompareVersionAndHighlightedVersesFollowTheBibles)
{
    Start();
    QMenu* compare = Menus().CompareVersionMenu;
    QMenu* marked = Menus().ShowVerseswithHighlighting1;
    Open(FMain->BibleMenu, QStringLiteral("module-menus-bible"));
    ASSERT_GE(FMain->Bibles().size(), 2u);
    EXPECT_TRUE(compare->menuAction()->isEnabled());
    // "None" comes first and ends the comparison: triggering it leaves the compare Bible null.
    QStringList expected{QStringLiteral("None")};
    for (const TQVBibleModule* bible : FMain->Bibles())
        expected << ModuleMenuText(bible->ShortTitle(), bible->Title());
    EXPECT_EQ(Captions(compare), expected);
    TQVBibleModule* web = Bible(QStringLiteral("WEB"));
    ASSERT_NE(web, nullptr);
    Item(compare, ModuleMenuText(web->ShortTitle(), web->Title()))->trigger();
    Settle();
    EXPECT_EQ(FMain->FrameBible()->CurrentCompareBible(), web);
    Open(FMain->BibleMenu);
    EXPECT_TRUE(Item(compare, ModuleMenuText(web->ShortTitle(), web->Title()))->isChecked());
    Item(compare, QStringLiteral("None"))->trigger();
    Settle();
    EXPECT_EQ(FMain->FrameBible()->CurrentCompareBible(), nullptr);

    // Paragraph mode has no comparison.
    FMain->FrameBible()->ActionToggleParaMode->trigger();
    Settle();
    Open(FMain->BibleMenu);
    EXPECT_FALSE(compare->menuAction()->isEnabled());
    FMain->FrameBible()->ActionToggleParaMode->trigger();
    Settle();

    // No highlights: the submenu is off. A highlight in WEB lists WEB only, and its item opens the
    // list of WEB's marked verses.
    Open(FMain->BibleMenu);
    EXPECT_FALSE(marked->menuAction()->isEnabled());
    TBibleHighlighter* highlighter = FMain->UserHighlighter();
    ASSERT_NE(highlighter, nullptr);
    TBHHighlightProperties props = highlighter->EmptyPropertiesRec();
    props.BackColorRGB = 0x00FFFF;
    // The span id carries the verse number and the Bible's short title, here qv_vw_26136_WEB_0,
    // which ties the mark to WEB alone. The replacement set names just the background colour.
    highlighter->SetHighlightingFromSelection(
        QStringLiteral("<span id=\"qv_vw_%1_%2_0\">word</span>").arg(26136).arg(web->ShortTitle()), props,
        TBHReplacements{hbReplaceBackColor});
    Open(FMain->BibleMenu, QStringLiteral("module-menus-bible-highlighted"));
    EXPECT_TRUE(marked->menuAction()->isEnabled());
    EXPECT_EQ(Captions(marked), QStringList{ModuleMenuText(web->ShortTitle(), web->Title())});
    marked->actions().front()->trigger();
    Settle();
    TFormListMarkupVerses* list = FMain->Forms().FormListMarkupVerses();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    list->close();

    // Highlights switched off: nothing to list.
    QAction* toggle = FMain->findChild<QAction*>(QStringLiteral("ActionToggleHighlightingEnabled"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(FMain->BibleMenu->actions().contains(toggle));
    toggle->trigger();
    Settle();
    Open(FMain->BibleMenu);
    EXPECT_FALSE(marked->menuAction()->isEnabled());
    // Toggles a second time so that highlighting ends in the state it started in.
    toggle->trigger();
    Settle();
}

TEST_F(MainModuleMenus, HostileTitlesShowAsWrittenOnOneLine)
{
    struct Case
    {
        const char* Name;
        QString ShortTitle, Title, Caption;
    };
    const QString longTitle(500, QLatin1Char('x'));
    // A single "&" in action text would be taken as a shortcut marker, so it is doubled. The tab
    // and the line break each become one space. The 500-character title is cut to 99 characters
    // plus an ellipsis, 100 in all. A title equal to the short title is not repeated.
    const Case cases[] = {
        {"ampersand", QStringLiteral("A&B"), QStringLiteral("Notes & Tales"),
         QStringLiteral("A&&B \u2013 Notes && Tales")},
        {"markup stays text", QStringLiteral("L"), QStringLiteral("<b>bold</b>"),
         QStringLiteral("L \u2013 <b>bold</b>")},
        {"tab and line break", QStringLiteral("T"), QStringLiteral("a\tb\nc"),
         QStringLiteral("T \u2013 a b c")},
        {"500 characters", QStringLiteral("Long"), longTitle,
         QStringLiteral("Long \u2013 ") + QString(99, QLatin1Char('x')) + QChar(0x2026)},
        {"same as short title", QStringLiteral("KJV"), QStringLiteral("KJV"), QStringLiteral("KJV")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuleMenuText(c.ShortTitle, c.Title), c.Caption) << c.Name;

    // A user book whose title holds all of them, over the real window: the menus show it so.
    const QString title = QStringLiteral("R&D\t<i>notes</i>");
    // The "aa" prefix sorts this book to the front, which the check on the first menu item relies
    // on.
    WriteUserBook(QStringLiteral("aaR&D"), title);
    Start();
    TQVDictionaryModule* book = Book(QStringLiteral("aaR&D"));
    ASSERT_NE(book, nullptr);
    Open(Menus().AllBooksMenu);
    EXPECT_EQ(Menus().AllBooksMenu->actions().front()->text(),
              QStringLiteral("aaR&&D \u2013 R&&D <i>notes</i>"));
    QMenu* remove = FMain->findChild<QMenu*>(QStringLiteral("DeleteUserBook1"));
    EXPECT_EQ(Captions(remove), QStringList{QStringLiteral("Delete aaR&&D (R&&D <i>notes</i>)")});
    Open(remove, QStringLiteral("module-menus-hostile-title"));

    // A clone of the book panel is captioned with the book's short title: its "&" shows as itself.
    FMain->FrameDict()->SetDictAndEntry(book, 0, 0, 0);
    Settle();
    auto* clone = qobject_cast<QWidget*>(FMain->SpawnClonePanel(FMain->FrameDict(), true));
    ASSERT_NE(clone, nullptr);
    Settle();
    TDockPanel* panel = TMain::DockingControlOf(clone);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("aaR&&D: Introduction"));
}

TEST_F(MainModuleMenus, ThreeHundredUserModulesEachReachTheirOwn)
{
    constexpr int kCount = 300;
    // Zero padding to three digits, as in u007, keeps text order equal to number order, so 0, 150
    // and 299 really lie at the start, middle and end of the user books.
    for (int i = 0; i < kCount; ++i)
        WriteUserBook(QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0')),
                      QStringLiteral("User Book %1").arg(i));
    Start();
    QMenu* remove = FMain->findChild<QMenu*>(QStringLiteral("DeleteUserBook1"));
    QMenu* rename = FMain->findChild<QMenu*>(QStringLiteral("RenameUserBook1"));
    ASSERT_TRUE(remove && rename);
    // The User submenus hold user modules only, so the count is exactly 300, while the list of all
    // books also takes in the library's own.
    EXPECT_EQ(remove->actions().size(), kCount);
    EXPECT_EQ(rename->actions().size(), kCount);
    Open(Menus().AllBooksMenu);
    EXPECT_EQ(Menus().AllBooksMenu->actions().size(), qsizetype(FMain->Dictionaries().size()));
    // Items at both ends and in the middle open their own book.
    for (const int i : {0, 150, kCount - 1}) {
        // The menu is opened once before the loop, and each item is found by caption, so a mix-up
        // between caption and module shows as a wrong short title.
        const QString shortTitle = QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0'));
        Item(Menus().AllBooksMenu, ModuleMenuText(shortTitle, QStringLiteral("User Book %1").arg(i)))
            ->trigger();
        Settle();
        ASSERT_NE(FMain->FrameDict()->CurrentDictionary(), nullptr);
        EXPECT_EQ(FMain->FrameDict()->CurrentDictionary()->ShortTitle(), shortTitle);
    }
}
