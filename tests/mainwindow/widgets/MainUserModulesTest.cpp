// The user's own books and commentaries over the main window started from the default library: created,
// renamed and deleted through the User menu with the panels, menus and name lists following, the
// favourite commentary widgets, the range copies of the Edit menu, and the faults the commands guard
// against (a file that stays, a failed rename, a search in progress, names that are not usable).

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/usermodules/BookRangeDlg.h"
#include "mainwindow/widgets/usermodules/ImportNameDlg.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleFormat.h"
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "platform/IdleDispatcher.h"
#include "render/html/VerseFormat.h"
#include "render/widgets/DlgWarnInfo.h"
#include "support/KernelWait.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

/// Waits until a file written now gets a later modification time than the file `Earlier` (module
/// build times count whole seconds): a file the test writes next is then newer. The file system's
/// clock is asked with a probe file beside `Earlier`, again at each of its next whole seconds.
void WaitForALaterFileTime(const QString& Earlier)
{
    // Cut to whole seconds like the probe's time below, so that the two compare in the unit the
    // build times use.
    const qint64 earlier = QFileInfo(Earlier).lastModified().toSecsSinceEpoch();
    const QString probe = QFileInfo(Earlier).absolutePath() + QStringLiteral("/.time-probe");
    for (;;) {
        // Truncating and writing again gives the probe a new modification time in each round.
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("t");
        file.close();
        const qint64 now = QFileInfo(probe).lastModified().toSecsSinceEpoch();
        // Equality is not enough. If the earlier file has second 100 and the probe also gets 100,
        // the loop sleeps until 101 begins and probes again.
        if (now > earlier) {
            // Removed so that the folder listings and the module scan do not meet it.
            QFile::remove(probe);
            return;
        }
        // The file system's clock may lag a little behind the system clock, so waking up proves
        // nothing yet; the next probe decides.
        std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(std::time_t(now + 1)));
    }
}

// Prepares a home with the linked library and an empty user folder but leaves the start of the
// window to the test. Some tests need files in place or another library before the start-up scan,
// and one starts the window twice.
class MainUserModules : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may count
        // on the folder.
        ASSERT_TRUE(QDir().mkpath(UserFolder()));
    }
    void Start() { StartShownMain(QSize(1400, 900)); }

    QString UserFolder() const { return FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/"); }
    // The place the freedesktop.org trash has under a home folder by default; deleted modules are
    // looked for here.
    QString TrashFolder() const { return FHome.path() + QStringLiteral("/.local/share/Trash/files/"); }
    TMainUserModules& Commands() const { return FMain->UserModules(); }

    // Finds the action by object name, not by caption. A missing one is recorded as a failure and
    // returned as null, which Run refuses.
    QAction* Action(const char* Name) const
    {
        auto* action = FMain->findChild<QAction*>(QLatin1String(Name));
        EXPECT_NE(action, nullptr) << Name;
        return action;
    }
    static QStringList Captions(const QMenu* Menu)
    {
        QStringList out;
        for (const QAction* action : Menu->actions())
            out << action->text();
        return out;
    }
    // A tab's caption may be the module's abbreviation or its title, so tests looking for one
    // module accept either.
    static QStringList Tabs(const TFrameTextPanel* Panel)
    {
        QStringList out;
        for (int i = 0; i < Panel->RzTabStrip->Count(); ++i)
            out << Panel->RzTabStrip->Tab(i).Caption;
        return out;
    }
    // A template because the commentary and dictionary lists hold different pointer types; both
    // convert to TQVDictionaryModule, which has the short title.
    template <class TModules> static QStringList ShortTitles(const TModules& Modules)
    {
        QStringList out;
        for (const TQVDictionaryModule* module : Modules)
            out << module->ShortTitle();
        return out;
    }

    /// A step that types the names into the title dialog and presses OK.
    static TModalDriver::TStep Names(const QString& Title, const QString& Abbreviation,
                                     const std::function<void(TImportNameDlg&)>& Check = nullptr)
    {
        // Captures copies, since the step runs after the caller's temporary strings are gone.
        // Whatever Check itself refers to must still live until Run returns.
        return [=](QWidget* w) {
            auto* dialog = qobject_cast<TImportNameDlg*>(w);
            ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
            // Called before the names are typed, so that Check sees what the dialog offers on its
            // own.
            if (Check)
                Check(*dialog);
            dialog->EditNewName->setText(Title);
            dialog->EditNewAbbreviation->setText(Abbreviation);
            // Queued: a refusal opens its error box in a loop of its own, which the driver answers.
            QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
        };
    }
    /// Triggers `Item` (a menu item or action) and answers the windows it opens with `Driver`'s steps.
    static void Run(QAction* Item, TModalDriver& Driver)
    {
        ASSERT_NE(Item, nullptr);
        ASSERT_TRUE(Item->isEnabled()) << Item->text().toStdString();
        Item->trigger();
        Settle();
        // The steps must come out even with the windows: none left over here, and none missing for
        // a window below.
        EXPECT_TRUE(Driver.AllStepsTaken()) << Item->text().toStdString();
        EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(QLatin1Char('|')).toStdString();
    }
    static QAction* Item(const QMenu* Menu, const QString& Caption)
    {
        for (QAction* action : Menu->actions())
            if (action->text() == Caption)
                return action;
        // The captions the menu does have go into the message, which shows a changed wording at
        // once.
        ADD_FAILURE() << "no item " << Caption.toStdString() << " in " << Captions(Menu).join('|').toStdString();
        return nullptr;
    }
    // Goes through the menu action and the dialog, not through the module builder, so on return
    // the new module is also in the library's lists and on show in its panel. Tests rely on this
    // when they take the panel's current module as theirs.
    void Create(bool Commentary, const QString& Title, const QString& Abbreviation)
    {
        TModalDriver driver;
        driver.Then(Names(Title, Abbreviation));
        Run(Action(Commentary ? "ActionNewCommentary" : "ActionNewBook"), driver);
    }
};

// Commentary selects the action, menus, panel, file extension and dialog texts of a round.
struct TKindCase
{
    const char* Name;
    bool Commentary;
};

// Both kinds run one after the other in the same window, so the module of the first round must be
// completely gone before the second begins.
const TKindCase kKinds[] = {{"commentary", true}, {"book", false}};

} // namespace

// --- create, rename, delete

TEST_F(MainUserModules, EachKindIsCreatedRenamedAndDeletedThroughTheUserMenu)
{
    Start();
    for (const TKindCase& c : kKinds) {
        const char* extension = c.Commentary ? ".qv5cmty" : ".qv5book";
        // The casts give both branches of the conditional the common base type, which the compiler
        // would not work out by itself.
        TFrameTextPanel* panel = c.Commentary ? static_cast<TFrameTextPanel*>(FMain->FrameComment())
                                              : static_cast<TFrameTextPanel*>(FMain->FrameDict());
        QMenu* rename = FMain->findChild<QMenu*>(c.Commentary ? "RenameUserCommentary1" : "RenameUserBook1");
        QMenu* remove = FMain->findChild<QMenu*>(c.Commentary ? "DeleteUserCommentary1" : "DeleteUserBook1");
        ASSERT_TRUE(rename && remove);
        // The default library fills the panels but not this menu; it stays disabled until there is
        // a user module of the kind.
        EXPECT_FALSE(remove->isEnabled()) << c.Name;
        // Kept for the end of the round, when the tabs must be the same again in the same order.
        const QStringList tabsBefore = Tabs(panel);
        // Reads the list anew at each call, because creating, renaming and deleting change it.
        const auto modules = [&]() {
            return c.Commentary ? ShortTitles(FMain->Commentaries()) : ShortTitles(FMain->Dictionaries());
        };
        // A reference, not a copy, so that the later checks see the library's current names.
        const TStringList& shortNames =
            c.Commentary ? FMain->Library().CommentShortNames() : FMain->Library().DictShortNames();

        // Created: in the user folder, sorted by its lowered short title among the others, shown.
        {
            TModalDriver driver;
            // The title is typed with blanks around it, and the checks below expect "My Own Notes"
            // without them, so the command has to trim it.
            driver.Then(Names(QStringLiteral("  My Own Notes "), QStringLiteral("aaMine"), [&](TImportNameDlg& d) {
                EXPECT_EQ(d.windowTitle(), c.Commentary ? QStringLiteral("Create User Commentary")
                                                        : QStringLiteral("Create User Book"));
                EXPECT_EQ(d.LabelOldName->text(), c.Commentary
                                                      ? QStringLiteral("Specify commentary title and abbreviation.")
                                                      : QStringLiteral("Specify book title and abbreviation."));
                EXPECT_TRUE(d.EditNewName->text().isEmpty());
                // These two entries serve the screenshot; the step types its own names over them
                // as soon as this check returns.
                d.EditNewName->setText(QStringLiteral("My Own Notes"));
                d.EditNewAbbreviation->setText(QStringLiteral("aaMine"));
                SaveScreenshot(d, QStringLiteral("user-module-create-dialog"));
            }));
            Run(Action(c.Commentary ? "ActionNewCommentary" : "ActionNewBook"), driver);
        }
        EXPECT_TRUE(QFileInfo::exists(UserFolder() + QStringLiteral("aaMine") + extension)) << c.Name;
        // "aaMine" is chosen to sort before the default modules, and "zzMine" after them, so that
        // the rename below moves the module from one end of the list to the other.
        EXPECT_EQ(modules().front(), QStringLiteral("aaMine")) << c.Name;
        EXPECT_GE(shortNames.IndexOf(QStringLiteral("aaMine")), 0);
        EXPECT_GE(FMain->Library().AllNames().IndexOf(QStringLiteral("My Own Notes")), 0);
        EXPECT_EQ(Tabs(panel).size(), tabsBefore.size() + 1) << c.Name;
        // Compares pointers, so the panel must show the very module the library lists first and
        // not another with the same name.
        EXPECT_EQ(c.Commentary ? static_cast<TQVDictionaryModule*>(FMain->FrameComment()->CurrentCommentary())
                               : FMain->FrameDict()->CurrentDictionary(),
                  c.Commentary ? static_cast<TQVDictionaryModule*>(FMain->Commentaries().front())
                               : FMain->Dictionaries().front());
        EXPECT_TRUE(remove->isEnabled());
        EXPECT_EQ(Captions(remove), QStringList{QStringLiteral("Delete aaMine (My Own Notes)")});
        EXPECT_EQ(Captions(rename), QStringList{QStringLiteral("Rename aaMine (My Own Notes)")});
        SaveScreenshot(*FMain, QStringLiteral("user-module-created-") + QLatin1String(c.Name));

        // Renamed: the file takes the new abbreviation, the module its new place in the order.
        {
            TModalDriver driver;
            driver.Then(Names(QStringLiteral("Zed Notes"), QStringLiteral("zzMine"), [&](TImportNameDlg& d) {
                EXPECT_EQ(d.windowTitle(), c.Commentary ? QStringLiteral("Rename User Commentary")
                                                        : QStringLiteral("Rename User Book"));
                // The dialog used for creating shows an instruction in this label; for renaming it
                // shows the old title with the abbreviation in brackets.
                EXPECT_EQ(d.LabelOldName->text(), QStringLiteral("My Own Notes (aaMine)"));
                EXPECT_EQ(d.EditNewAbbreviation->text(), QStringLiteral("aaMine"));
            }));
            Run(Item(rename, QStringLiteral("Rename aaMine (My Own Notes)")), driver);
        }
        EXPECT_FALSE(QFileInfo::exists(UserFolder() + QStringLiteral("aaMine") + extension)) << c.Name;
        EXPECT_TRUE(QFileInfo::exists(UserFolder() + QStringLiteral("zzMine") + extension)) << c.Name;
        EXPECT_EQ(modules().back(), QStringLiteral("zzMine")) << c.Name;
        // IndexOf gives a negative number for a name that is not in the list.
        EXPECT_LT(shortNames.IndexOf(QStringLiteral("aaMine")), 0);
        EXPECT_GE(shortNames.IndexOf(QStringLiteral("zzMine")), 0);
        EXPECT_LT(FMain->Library().AllNames().IndexOf(QStringLiteral("My Own Notes")), 0);
        // This list holds names with their extension and without the folder.
        EXPECT_GE(FMain->Library().AllModuleFileNames().IndexOf(QStringLiteral("zzMine") + extension), 0);
        EXPECT_EQ(Captions(remove), QStringList{QStringLiteral("Delete zzMine (Zed Notes)")});
        EXPECT_TRUE(Tabs(panel).contains(QStringLiteral("zzMine")) || Tabs(panel).contains(QStringLiteral("Zed Notes")))
            << Tabs(panel).join('|').toStdString();

        // Deleted: asked first, then to the trash; gone from lists, tabs and menus.
        {
            TModalDriver driver;
            driver.ThenAnswer(QMessageBox::Yes);
            Run(Item(remove, QStringLiteral("Delete zzMine (Zed Notes)")), driver);
            EXPECT_EQ(driver.Messages, QStringList{QStringLiteral(
                                           "Are you sure you wish to delete the entire user module zzMine (Zed Notes)?")});
        }
        EXPECT_FALSE(QFileInfo::exists(UserFolder() + QStringLiteral("zzMine") + extension)) << c.Name;
        // The deletion has to move the file, not destroy it, so the user can get the notes back.
        EXPECT_TRUE(QFileInfo::exists(TrashFolder() + QStringLiteral("zzMine") + extension)) << c.Name;
        EXPECT_FALSE(modules().contains(QStringLiteral("zzMine")));
        EXPECT_LT(shortNames.IndexOf(QStringLiteral("zzMine")), 0);
        EXPECT_LT(FMain->Library().AllModuleFileNames().IndexOf(QStringLiteral("zzMine") + extension), 0);
        EXPECT_EQ(Tabs(panel), tabsBefore) << c.Name;
        // The module went from the last tab, which no module takes: the panel shows the first.
        EXPECT_EQ(panel->RzTabStrip->TabIndex(), 0) << c.Name;
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_FALSE(rename->isEnabled());
        // Disabled is not enough: a stale item would still carry the name of a module that is
        // gone.
        EXPECT_TRUE(Captions(remove).isEmpty());
    }
}

// A rename reorders the books, which puts any position remembered before it at risk. The test
// gives the panel a shown entry and a history in both directions and follows both through the
// rename.
TEST_F(MainUserModules, RenamingTheShownBookKeepsItOnShowAndStartsTheBookHistoryAfresh)
{
    Start();
    Create(false, QStringLiteral("My Own Notes"), QStringLiteral("aaMine"));
    TFrameDictView* panel = FMain->FrameDict();
    TQVDictionaryModule* mine = panel->CurrentDictionary();
    ASSERT_TRUE(mine && mine->ShortTitle() == QStringLiteral("aaMine"));
    ASSERT_TRUE(mine->CreateNewEntry(QStringLiteral("alpha")) && mine->CreateNewEntry(QStringLiteral("beta")));
    // The last book of the list is certain to be another one, because "aaMine" sorts first; the
    // assertion below confirms it.
    TQVDictionaryModule* other = FMain->Dictionaries().back();
    ASSERT_NE(other, mine);
    // Something to go back to and something to go forward to, with the user's book on show.
    panel->SetDictAndEntry(other, 1, 0, 0);
    panel->SetDictAndEntry(mine, mine->EntryTitles().IndexOf(QStringLiteral("alpha")), 0, 0);
    panel->SetDictAndEntry(mine, mine->EntryTitles().IndexOf(QStringLiteral("beta")), 0, 0);
    // Shown so far are the other book, alpha and beta. One step back leaves alpha on show, with
    // the other book behind it and beta ahead, so both lists hold something that the rename must
    // clear.
    panel->HistoryBack(0);
    ASSERT_EQ(panel->EntryTitle(), QStringLiteral("alpha"));
    ASSERT_FALSE(panel->History().BackList().empty());
    ASSERT_FALSE(panel->History().ForwardList().empty());

    // Renamed, the book moves from the first tab to the last: the panel follows it, not the first tab
    // (which now stands for another book), and the history of the old list is gone.
    TModalDriver driver;
    driver.Then(Names(QStringLiteral("Zed Notes"), QStringLiteral("zzMine")));
    Run(Item(FMain->findChild<QMenu*>(QStringLiteral("RenameUserBook1")),
             QStringLiteral("Rename aaMine (My Own Notes)")),
        driver);
    // The same object must come back at its new place. A module opened afresh under the new name
    // would leave the panel with an old pointer.
    ASSERT_EQ(FMain->Dictionaries().back(), mine);
    EXPECT_EQ(panel->CurrentDictionary(), mine);
    // Last tab, matching the last place in the list; staying at index 0 would show another book.
    EXPECT_EQ(panel->RzTabStrip->TabIndex(), int(FMain->Dictionaries().size()) - 1);
    EXPECT_EQ(panel->EntryTitle(), QStringLiteral("alpha"));
    EXPECT_TRUE(panel->History().BackList().empty());
    EXPECT_TRUE(panel->History().ForwardList().empty());
    // Brings the state of the actions up to date now, without waiting for the program to do so.
    panel->ActionListUpdate();
    EXPECT_FALSE(panel->ActionBack->isEnabled());
    EXPECT_FALSE(panel->ActionForward->isEnabled());
    SaveScreenshot(*FMain, QStringLiteral("user-book-renamed-on-show"));
}

// A save killed before it finished leaves its files beside the module; the next start removes those a
// save could have left (its temporary file, the module's backup name) once they are older than a
// running save's, and nothing else.
TEST_F(MainUserModules, LeftoversOfAKilledSaveGoAtTheNextStart)
{
    Start();
    Create(false, QStringLiteral("Leftover Notes"), QStringLiteral("MyLeft"));
    const QString module = UserFolder() + QStringLiteral("MyLeft.qv5book");
    ASSERT_TRUE(QFileInfo::exists(module));
    // Ends the first window, so that the files planted below lie there before a start, as a killed
    // save would leave them.
    FMain.reset();

    // AgeSeconds is how far back the modification time is set, and Removed is what the next start
    // should do with the file.
    struct Case
    {
        const char* Name;
        QString File;
        int AgeSeconds;
        bool Removed;
    };
    // The temporary name is 32 hexadecimal digits without an extension. The backup name is the
    // module's file name, a dot and 32 such digits.
    const QString guid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const Case cases[] = {
        {"temporary file", guid, 600, true},
        {"backup name", QStringLiteral("MyLeft.qv5book.") + guid.right(16) + guid.left(16), 600, true},
        // A save running now (in another process) may still write these.
        {"temporary file of a save running now", QStringLiteral("FEDCBA9876543210FEDCBA9876543210"), 0,
         false},
        {"another name", QStringLiteral("0123456789ABCDEF0123456789ABCDE.txt"), 600, false},
    };
    for (const Case& c : cases) {
        QFile file(UserFolder() + c.File);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(4096, 'x')), 4096);
        ASSERT_TRUE(file.flush()); // a write at closing would make the file new again
        // Set to now minus the age: 600 gives a file ten minutes old, 0 one that a running save
        // might have just written.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-c.AgeSeconds),
                                     QFileDevice::FileModificationTime));
    }
    StartShownMain(QSize(1400, 900));
    ASSERT_TRUE(FMain);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(UserFolder() + c.File), !c.Removed) << c.Name;
    // The backup's name begins with the module's own file name, so the clean-up must match it
    // closely enough to leave the module alone.
    EXPECT_TRUE(QFileInfo::exists(module));
    EXPECT_GE(ShortTitles(FMain->Dictionaries()).indexOf(QStringLiteral("MyLeft")), 0);
}

TEST_F(MainUserModules, DeletingTheOnlyCommentaryHidesItsPanelAndDisablesItsCommands)
{
    // Without the default commentary the user's own is the only one.
    FHome.remove();
    // SetUp has already filled the home with the full library. Removing it took the user folder
    // along, so the folders are made again before the second linking.
    ASSERT_TRUE(QDir().mkpath(FProgram + QStringLiteral("Modules")));
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    // The argument names what to leave out, here the commentary of the default library.
    LinkLibrary({QStringLiteral("Modules/MHCC.qv5cmty")});
    Start();
    // The premise of the test. With another commentary open, the panel would have something left
    // to show after the deletion.
    ASSERT_TRUE(FMain->Commentaries().empty());
    EXPECT_FALSE(Action("ActionCopyCommentRange")->isEnabled());
    Create(true, QStringLiteral("Only Notes"), QStringLiteral("Only"));
    ASSERT_EQ(ShortTitles(FMain->Commentaries()), QStringList{QStringLiteral("Only")});
    EXPECT_EQ(FMain->FrameComment()->CurrentCommentary(), FMain->Commentaries().front());
    EXPECT_TRUE(Action("ActionCopyCommentRange")->isEnabled());
    FMain->ShowCommentary();
    Settle();
    // Without the panel on show beforehand, finding it hidden at the end would prove nothing.
    EXPECT_TRUE(FMain->Docking().IsShowing(FMain->aqDockingControlCommentaries));

    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::Yes);
    Run(Item(FMain->findChild<QMenu*>(QStringLiteral("DeleteUserCommentary1")), QStringLiteral("Delete Only (Only Notes)")),
        driver);
    EXPECT_TRUE(FMain->Commentaries().empty());
    // The list of editable commentaries is kept beside the full one and must lose the module too.
    EXPECT_TRUE(FMain->EditCommentaries().empty());
    EXPECT_FALSE(FMain->Docking().IsShowing(FMain->aqDockingControlCommentaries));
    EXPECT_EQ(FMain->FrameComment()->RzTabStrip->Count(), 0);
    EXPECT_FALSE(Action("ActionCopyCommentRange")->isEnabled());
    EXPECT_FALSE(FMain->findChild<QMenu*>(QStringLiteral("DeleteUserCommentary1"))->isEnabled());
}

// --- favourite commentary widgets

TEST_F(MainUserModules, FavouriteWidgetsFollowCreationRenamingAndDeletionWithoutDoubleSlots)
{
    Start();
    // A slot naming a commentary that is not open is freed for the new one.
    Properties.FavoriteModuleWidgets[0].ModuleAbbr = QStringLiteral("Gone");
    // The other two slots are emptied so that a commentary taking more than one slot would be
    // seen.
    Properties.FavoriteModuleWidgets[1].ModuleAbbr.clear();
    Properties.FavoriteModuleWidgets[2].ModuleAbbr.clear();
    Create(true, QStringLiteral("First Notes"), QStringLiteral("First"));
    EXPECT_EQ(Properties.FavoriteModuleWidgets[0].ModuleAbbr, QStringLiteral("First"));
    EXPECT_TRUE(Properties.FavoriteModuleWidgets[1].ModuleAbbr.isEmpty());

    // The most recently built user commentary takes the next free slot.
    WaitForALaterFileTime(UserFolder() + QStringLiteral("First.qv5cmty"));
    // First keeps slot 0, and the wait has made Second newer by at least a whole second, so Second
    // is the one that goes into slot 1.
    Create(true, QStringLiteral("Second Notes"), QStringLiteral("Second"));
    EXPECT_EQ(Properties.FavoriteModuleWidgets[1].ModuleAbbr, QStringLiteral("Second"));

    // A slot naming it already (in another letter case) keeps it from taking a second one.
    Properties.FavoriteModuleWidgets[1].ModuleAbbr = QStringLiteral("second");
    // Slot 2 is free, so it would be filled if "second" were not recognised as the commentary
    // Second.
    Properties.FavoriteModuleWidgets[2].ModuleAbbr.clear();
    // Called directly, with no new module, so nothing but the assignment of the slots runs.
    Commands().UpdateCommentariesAfterNew();
    EXPECT_TRUE(Properties.FavoriteModuleWidgets[2].ModuleAbbr.isEmpty());

    // Renaming carries the slot along; deleting empties it.
    QMenu* rename = FMain->findChild<QMenu*>(QStringLiteral("RenameUserCommentary1"));
    {
        TModalDriver driver;
        driver.Then(Names(QStringLiteral("Third Notes"), QStringLiteral("Third")));
        Run(Item(rename, QStringLiteral("Rename Second (Second Notes)")), driver);
    }
    // The slot said "second" before the rename, so carrying it along must ignore letter case as
    // well.
    EXPECT_EQ(Properties.FavoriteModuleWidgets[1].ModuleAbbr, QStringLiteral("Third"));
    QMenu* remove = FMain->findChild<QMenu*>(QStringLiteral("DeleteUserCommentary1"));
    {
        TModalDriver driver;
        driver.ThenAnswer(QMessageBox::Yes);
        Run(Item(remove, QStringLiteral("Delete Third (Third Notes)")), driver);
    }
    // The freed slot stays empty even though First is still open, because First already has slot
    // 0.
    EXPECT_TRUE(Properties.FavoriteModuleWidgets[1].ModuleAbbr.isEmpty());
    EXPECT_EQ(Properties.FavoriteModuleWidgets[0].ModuleAbbr, QStringLiteral("First"));
}

// --- faults the commands guard against

TEST_F(MainUserModules, AFileThatCannotBeDeletedIsNamedWithTheReason)
{
    Start();
    Create(false, QStringLiteral("Stuck Book"), QStringLiteral("Stuck"));
    QString asked;
    // Stands in for the real deletion. A returned text is the reason for a failure, an empty one
    // means success; nothing touches the file here, so it stays.
    Commands().DeleteModuleFile = [&asked](const QString& FileName) {
        asked = FileName;
        return QStringLiteral("Permission denied");
    };
    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::Yes).ThenMessage();
    Run(Item(FMain->findChild<QMenu*>(QStringLiteral("DeleteUserBook1")), QStringLiteral("Delete Stuck (Stuck Book)")),
        driver);
    // The command must pass the full path, not the bare file name.
    EXPECT_EQ(asked, UserFolder() + QStringLiteral("Stuck.qv5book"));
    ASSERT_EQ(driver.Messages.size(), 2);
    EXPECT_EQ(driver.Messages[1], QStringLiteral("The module file %1 could not be deleted: Permission denied")
                                      .arg(UserFolder() + QStringLiteral("Stuck.qv5book")));
    // The module leaves the program although its file could not be deleted; the message is what
    // tells the user that the file is still there.
    EXPECT_FALSE(ShortTitles(FMain->Dictionaries()).contains(QStringLiteral("Stuck")));
}

TEST_F(MainUserModules, AFailedRenameLeavesTheNamesTheModuleHas)
{
    Start();
    Create(true, QStringLiteral("Keep Notes"), QStringLiteral("Keep"));
    // The new name's file appears after the dialog checked the names: the module library refuses it.
    TModalDriver driver;
    driver
        .Then([this](QWidget* w) {
            auto* dialog = qobject_cast<TImportNameDlg*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->EditNewName->setText(QStringLiteral("Lost Notes"));
            dialog->EditNewAbbreviation->setText(QStringLiteral("Lost"));
            // Clicked directly, not queued as in Names. The dialog checks the names during the
            // click, while the target is still free, and the file made next is there before the
            // command goes on to rename.
            dialog->OKBtn->click();
            QFile blocker(UserFolder() + QStringLiteral("Lost.qv5cmty"));
            // Opening for writing creates the file, empty, and it is closed when the step ends.
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        })
        .ThenMessage();
    Run(Item(FMain->findChild<QMenu*>(QStringLiteral("RenameUserCommentary1")), QStringLiteral("Rename Keep (Keep Notes)")),
        driver);
    EXPECT_EQ(driver.Messages, QStringList{QStringLiteral("Renaming failed -- it may be necessary to restart Orrindel.")});
    const TModuleLibrary& library = FMain->Library();
    // All name lists must agree with the file on disk: Keep and its title still in them, Lost in
    // none.
    EXPECT_GE(library.CommentShortNames().IndexOf(QStringLiteral("Keep")), 0);
    EXPECT_GE(library.CommentaryNames().IndexOf(QStringLiteral("Keep Notes")), 0);
    EXPECT_LT(library.CommentShortNames().IndexOf(QStringLiteral("Lost")), 0);
    EXPECT_LT(library.AllNames().IndexOf(QStringLiteral("Lost Notes")), 0);
    EXPECT_GE(library.AllModuleFileNames().IndexOf(QStringLiteral("Keep.qv5cmty")), 0);
    EXPECT_TRUE(QFileInfo::exists(UserFolder() + QStringLiteral("Keep.qv5cmty")));
    // The menu too must go on offering the old name, or the next attempt would look for a module
    // that does not exist.
    EXPECT_EQ(Captions(FMain->findChild<QMenu*>(QStringLiteral("RenameUserCommentary1"))),
              QStringList{QStringLiteral("Rename Keep (Keep Notes)")});
}

TEST_F(MainUserModules, DeletingWaitsForALibrarySearchAndDropsTheModuleFromTheHistory)
{
    Start();
    Create(true, QStringLiteral("Busy Notes"), QStringLiteral("Busy"));
    TQVCommentaryModule* busy = FMain->FrameComment()->CurrentCommentary();
    ASSERT_NE(busy, nullptr);
    // The user's commentary goes into the panel's history when another one is shown after it.
    FMain->FrameComment()->LoadModuleAndEntryByVerse(int(FMain->Commentaries().size()) - 1, 0, true, 0, 0);
    Settle();
    // Atomic because the window's thread and the search thread share them: searching says that the
    // lock is held, answered that Yes is about to be clicked, searchEnded that the search has
    // finished.
    std::atomic<bool> searching{false};
    std::atomic<bool> searchEnded{false};
    std::atomic<bool> answered{false};
    // Taken here, on the window's thread, because the search thread has to watch this one and not
    // itself.
    const qint64 window = CurrentThreadId();
    // Plays a library search: it takes the search lock and keeps it until the answered deletion is
    // seen waiting on a lock. Asking answered first keeps an earlier wait of the window from being
    // taken for the deletion's.
    std::thread search([&] {
        const TModuleSearchLock lock(ModuleSearchMutex());
        searching = true;
        // The search goes on until the deletion, answered, waits for it.
        while (!answered || !ThreadWaitsOnALock(window))
            std::this_thread::yield();
        // Set while the lock is still held, since the lock is released at the end of the scope.
        // Whoever gets the lock next is therefore bound to find the flag set.
        searchEnded = true;
    });
    // The deletion must not start before the search holds its lock, otherwise there would be
    // nothing to wait for.
    while (!searching)
        std::this_thread::yield();
    // The file goes once the module is out of the library: by then the search must have ended.
    bool endedAtRemoval = false;
    Commands().DeleteModuleFile = [&](const QString& FileName) {
        // Notes the state at the moment of removal. Asking after the command had returned would
        // not show which came first.
        endedAtRemoval = searchEnded;
        QFile::remove(FileName);
        // An empty text reports that the deletion succeeded.
        return QString();
    };
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box && box->button(QMessageBox::Yes));
        // Set before the click, because the click may carry on into the deletion, which then waits
        // for a search that is itself waiting for this flag.
        answered = true;
        box->button(QMessageBox::Yes)->click();
    });
    QMenu* remove = FMain->findChild<QMenu*>(QStringLiteral("DeleteUserCommentary1"));
    Run(Item(remove, QStringLiteral("Delete Busy (Busy Notes)")), driver);
    // The thread uses locals of this test, and destroying a std::thread that has not been joined
    // would end the program.
    search.join();
    EXPECT_TRUE(endedAtRemoval);
    EXPECT_EQ(FMain->Library().ModuleNum(busy), -1);
    const TPanelHistory& history = FMain->FrameComment()->History();
    // The module may be destroyed by now, so the pointer is compared as a bare address and never
    // followed. Both directions are searched, as either could bring the panel back to it.
    for (const auto* list : {&history.BackList(), &history.ForwardList()})
        for (const TPanelHistoryItem& item : *list)
            EXPECT_NE(item.Module, static_cast<const void*>(busy));
}

TEST_F(MainUserModules, UnusableNamesAreRefusedInTheDialogAndNothingChangesOnDisk)
{
    // A file in the user folder that does not open as a module.
    QFile junk(UserFolder() + QStringLiteral("Junk.qv5cmty"));
    // Put there before the start, so that the scan meets a file with the right extension that is
    // no module. It takes up the name without appearing in the library.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a module");
    junk.close();
    Start();
    // Includes the junk file, so the comparison at the end also shows that it was neither removed
    // nor replaced.
    const QStringList filesBefore = QDir(UserFolder()).entryList(QDir::Files);
    QStringList errors;
    TModalDriver driver;
    // Both names are unusable: the title belongs to an installed Bible, and "../x" has dots and a
    // slash, which an abbreviation may not contain. One message covers both.
    driver.Then(Names(QStringLiteral("KJV"), QStringLiteral("../x")))
        .ThenMessage()
        .Then([&](QWidget* w) {
            auto* dialog = qobject_cast<TImportNameDlg*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            dialog->EditNewName->setText(QStringLiteral("Fine Title"));
            // Typed in lower case while the file is "Junk.qv5cmty". The clash must be found
            // regardless of case, and the message must give the name as it stands on disk.
            dialog->EditNewAbbreviation->setText(QStringLiteral("junk"));
            QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
        })
        .ThenMessage()
        .Then([](QWidget* w) {
            SaveScreenshot(*w, QStringLiteral("user-module-name-dialog-refused"));
            // The dialog would stay open after a refusal, so the last step has to cancel it for
            // the command to end.
            qobject_cast<QDialog*>(w)->reject();
        });
    // Each refusal opens the error box on top of the dialog, which then gets the next step again.
    Run(Action("ActionNewCommentary"), driver);
    ASSERT_EQ(driver.Messages.size(), 2);
    EXPECT_EQ(driver.Messages[0],
              QStringLiteral(
                  "A module with the title or abbreviation KJV already exists. Please specify a different "
                  "title.\n\nAbbreviations may not contain spaces or the following characters: "
                  "#?*%<>:'\"/\\|.,&"));
    EXPECT_EQ(driver.Messages[1], QStringLiteral("The user module folder already holds a file named Junk.qv5cmty. "
                                                 "Please specify a different abbreviation."));
    EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files), filesBefore);
}

// --- copying ranges

TEST_F(MainUserModules, CommentRangesCopyUpToTwoMillionCharactersAndAskAgainOtherwise)
{
    Start();
    Create(true, QStringLiteral("Long Notes"), QStringLiteral("Long"));
    TQVCommentaryModule* notes = FMain->FrameComment()->CurrentCommentary();
    ASSERT_NE(notes, nullptr);
    TQVBibleModule* kjv = FMain->KJVBible();
    const int genesis1v1 = kjv->GetVerseNum(1, 1, 1);
    // One range whose first and last verse are the same. The casts are needed because braces do
    // not allow an int to narrow to 16 bits.
    TVerseRangeList gen11{{std::uint16_t(genesis1v1), std::uint16_t(genesis1v1)}};
    // The copy's length is the note's plus what the heading and reference add.
    const QString probe = QStringLiteral("word ").repeated(20).trimmed();
    // Verse numbers begin at 1 and entries at 0, hence the minus one.
    ASSERT_TRUE(notes->SaveEntry(probe, genesis1v1 - 1, kjv));
    // The probe has 99 characters, 20 times 5 less the trimmed blank. What the built text has
    // beyond them is the fixed addition, so a note of length L copies as L plus overhead.
    const int overhead = int(BuildCommentRangeText(gen11, *kjv, *notes, true, -1).size()) - int(probe.size());
    // Makes a note of exactly Length characters. For 12 the word is repeated 3 times to 15
    // characters, cut to "word word wo", and the last letter becomes x.
    const auto noteOf = [](int Length) {
        QString text = QStringLiteral("word ").repeated(Length / 5 + 1);
        text.truncate(Length);
        text[Length - 1] = QLatin1Char('x'); // no trailing blank to be trimmed
        return text;
    };
    const int limit = TMainUserModules::kMaxRangeCopyLength;

    struct TEdge
    {
        const char* Name;
        int Length;
        bool Copied;
    };
    // The limit itself is still allowed; one character more is the smallest amount that must be
    // refused.
    const TEdge edges[] = {{"exactly the limit", limit, true}, {"one character more", limit + 1, false}};
    for (const TEdge& e : edges) {
        ASSERT_TRUE(notes->SaveEntry(noteOf(e.Length - overhead), genesis1v1 - 1, kjv)) << e.Name;
        // Checks the arithmetic before any window opens, so a wrong overhead is not mistaken for a
        // fault in the command. The oversized note must come back longer than the limit passed in.
        ASSERT_EQ(BuildCommentRangeText(gen11, *kjv, *notes, true, limit).size(), e.Length) << e.Name;
        // Six characters that must still be on the clipboard after a refused copy.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        TModalDriver driver;
        const auto type = [](const QString& Text) {
            // Copies Text, because the parameter it comes from is gone when the step runs.
            return [Text](QWidget* w) {
                auto* box = qobject_cast<QInputDialog*>(w);
                ASSERT_NE(box, nullptr) << w->metaObject()->className();
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Copy range of Long"));
                EXPECT_EQ(box->labelText(), QStringLiteral("Enter verse references to copy:"));
                box->setTextValue(Text);
                box->accept();
            };
        };
        // A reference that names nothing asks again with the same text.
        driver.Then(type(QStringLiteral("Nowhere 99"))).ThenMessage().Then([&](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->textValue(), QStringLiteral("Nowhere 99"));
            box->setTextValue(QStringLiteral("Gen 1:1"));
            box->accept();
        });
        // After the message the command opens the box again, this time empty, and goes on asking
        // until it is cancelled.
        if (!e.Copied)
            driver.ThenMessage().Then([](QWidget* w) {
                auto* box = qobject_cast<QInputDialog*>(w);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->textValue().isEmpty());
                box->reject();
            });
        Run(Action("ActionCopyCommentRange"), driver);
        QStringList expected{QStringLiteral("Unrecognized reference.")};
        if (!e.Copied)
            expected << QStringLiteral("Too much data to copy. Please specify a smaller range.");
        EXPECT_EQ(driver.Messages, expected) << e.Name;
        // The 6 is the length of "before": a refusal leaves the clipboard untouched instead of
        // emptying it or copying a part.
        EXPECT_EQ(QApplication::clipboard()->text().size(), e.Copied ? limit : 6) << e.Name;
    }
}

TEST_F(MainUserModules, BookRangesCopyTheSameEntriesBackwardsAndAnEmptyBookSaysSo)
{
    Start();
    Create(false, QStringLiteral("Range Book"), QStringLiteral("Range"));
    // Just made: no entries, so no dialog.
    {
        TModalDriver driver;
        driver.ThenMessage();
        Run(Action("ActionCopyBookRange"), driver);
        EXPECT_EQ(driver.Messages, QStringList{QStringLiteral("This book has no entries.")});
    }
    TQVDictionaryModule* book = FMain->FrameDict()->CurrentDictionary();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->ShortTitle(), QStringLiteral("Range"));
    // Delta is created last but sorts before Gamma, so the positions used below follow the sorted
    // order and not the order of creation.
    for (const char* title : {"Alpha", "Beta", "Gamma", "Delta"})
        ASSERT_TRUE(book->CreateNewEntry(QLatin1String(title)));
    // Filled after all entries exist, because a new entry can move the positions of those behind
    // it. Each text names its own title, which lets the copies be told apart.
    for (int i = 0; i < int(book->EntryCount()); ++i)
        ASSERT_TRUE(book->SaveEntry(QStringLiteral("<p>Text of %1.</p>").arg(book->EntryTitles()[i]), i, FMain->KJVBible()));

    // Runs the copy command with the two boxes set to these positions and returns what is then on
    // the clipboard.
    const auto copy = [&](int From, int Through) {
        TModalDriver driver;
        driver.Then([=](QWidget* w) {
            auto* dialog = qobject_cast<TBookRangeDlg*>(w);
            ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Copy range of entries: Range"));
            EXPECT_EQ(dialog->CBFrom->count(), 4);
            // Both ends are set by the step, so this records where the second box stands before it
            // is touched.
            EXPECT_EQ(dialog->CBThrough->currentIndex(), 0);
            dialog->CBFrom->setCurrentIndex(From);
            dialog->CBThrough->setCurrentIndex(Through);
            SaveScreenshot(*dialog, QStringLiteral("user-book-range-dialog"));
            dialog->OKBtn->click();
        });
        Run(Action("ActionCopyBookRange"), driver);
        return QApplication::clipboard()->text();
    };
    // Positions 1 and 2 are Beta and Delta.
    const QString forward = copy(1, 2);
    EXPECT_TRUE(forward.contains(QStringLiteral("Text of Beta.")) && forward.contains(QStringLiteral("Text of Delta.")))
        << forward.toStdString(); // entries sorted: Alpha, Beta, Delta, Gamma
    EXPECT_FALSE(forward.contains(QStringLiteral("Text of Alpha.")));
    // From 2 through 1 must be turned round into 1 through 2, giving the same text in the same
    // order.
    EXPECT_EQ(copy(2, 1), forward);
}

// --- the importers' entry points

TEST_F(MainUserModules, ImportsShowTheirInformationUntilToldNotToAndThenAskForTheFile)
{
    Start();
    QStringList asked;
    // An empty file name counts as a cancelled choice, so the imports stop there, and asked
    // records how far they came.
    FMain->UserModules().ChooseImportFile = [&asked](const QString& Caption, const QString&) {
        asked << Caption;
        return QString(); // cancelled
    };
    struct TImportCase
    {
        const char* Action;
        const char* Caption;
        // A pointer to the member, so that one loop can set and read the separate warning flag of
        // each import.
        bool TQVProperties::*Warn;
        const char* FileCaption;
    };
    const TImportCase cases[] = {
        {"ActionImport3x", "Import Note Set", &TQVProperties::WarnImport3x, "Import Orrindel 3.x Note Set"},
        {"ActionImport4x", "Import User Module", &TQVProperties::WarnImport4x, "Import Orrindel 4.x User Module"},
    };
    for (const TImportCase& c : cases) {
        Properties.*c.Warn = true;
        // Emptied so that the check after cancelling speaks of this command and not of an earlier
        // one.
        FMain->RzStatusPaneText->clear();
        // Cancelled: nothing more happens, the information stays on.
        {
            TModalDriver driver;
            driver.Then([&](QWidget* w) {
                auto* form = qobject_cast<TFormWarnInfo*>(w);
                ASSERT_NE(form, nullptr) << w->metaObject()->className();
                EXPECT_EQ(form->windowTitle(), QLatin1String(c.Caption));
                EXPECT_FALSE(form->CheckBoxNoShowAgain()->isChecked());
                SaveScreenshot(*form, QStringLiteral("user-module-") + QLatin1String(c.Action));
                form->ButtonCancel()->click();
            });
            Run(Action(c.Action), driver);
        }
        EXPECT_TRUE(Properties.*c.Warn) << c.Action;
        EXPECT_TRUE(FMain->RzStatusPaneText->text().isEmpty()) << c.Action;
        // &c - cases is the index of the case. A finished case has asked for a file twice, so the
        // count is 0 before the first case and 2 before the second.
        EXPECT_EQ(asked.size(), 2 * (&c - cases)) << c.Action; // cancelled before the file
        // OK with the box checked: the information is off from then on.
        {
            TModalDriver driver;
            driver.Then([](QWidget* w) {
                auto* form = qobject_cast<TFormWarnInfo*>(w);
                ASSERT_NE(form, nullptr);
                form->CheckBoxNoShowAgain()->setChecked(true);
                form->ButtonOK()->click();
            });
            Run(Action(c.Action), driver);
        }
        EXPECT_FALSE(Properties.*c.Warn) << c.Action;
        EXPECT_EQ(asked.value(asked.size() - 1), QLatin1String(c.FileCaption));
        // A driver without steps: should the information box still appear, it would be recorded as
        // unexpected.
        TModalDriver none;
        Run(Action(c.Action), none);
        // Two more than at the start of the case: one question after OK, one from the run without
        // the box. That makes 2 and then 4.
        EXPECT_EQ(asked.size(), 2 * (&c - cases + 1)) << c.Action; // asked again, with no information first
    }
}

// The "Create New Entry: ..." box once cut its caption: it is wide enough for the caption beside the
// frame's icon and buttons, and inside the screen.
TEST_F(MainUserModules, NewEntryBoxShowsItsWholeCaptionInsideTheScreen)
{
    Start();
    Create(false, QStringLiteral("Word Studies of the Apostolic Letters"), QStringLiteral("WordWorks"));
    TIdleDispatcher::Instance().RunIdle(); // the panel's actions follow the new book
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(box, nullptr) << w->metaObject()->className();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Create New Entry: WordWorks"));
        // Measured with the box's own font, as an estimate of the room the window title needs.
        const int caption = box->fontMetrics().horizontalAdvance(box->windowTitle());
        // The box's own size would cut the caption (the case the test is about).
        EXPECT_LT(box->sizeHint().width(), caption + 100);
        // The 100 pixels are the allowance for the frame's icon and buttons. A caption of 300
        // pixels thus asks for a box of at least 400.
        EXPECT_GE(box->width(), caption + 100);
        // frameGeometry includes the window frame and availableGeometry leaves out space reserved
        // by the desktop, so the widened box must fit with its title bar.
        EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));
        SaveScreenshot(*box, QStringLiteral("NewEntryBox"));
        box->reject();
    });
    Run(FMain->FrameDict()->Menus->ActionNewEntry, driver);
}
