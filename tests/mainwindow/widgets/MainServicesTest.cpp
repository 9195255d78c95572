// The main window's answers to the panels' calls, over a program folder made from the default library
// and a user commentary and user book in the user folder (the cases skip without the library): the
// links and menu items that make each call and what the panels then show, the save dialog of the
// verse-list export, printing to a PDF file, the reload after Clear Comment and Delete Entry, the
// re-rendering after a saved highlight, and the tool windows the main window hosts.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "fixtures/PdfText.h"
#include "fixtures/VerseSelection.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/commands/MainPrinting.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/FormImportProgress.h"
#include "panels/models/TOCModel.h"
#include "panels/widgets/BibleContextMenu.h"
#include "panels/widgets/BibleMarkupMenu.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/DlgFindInDisplayedText.h"
#include "panels/widgets/FormListMarkupVerses.h"
#include "panels/widgets/FormTOC.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/StringList.h"
#include "render/widgets/ViewPrinting.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/DLGVerseFormat.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// Both texts are written into the user modules and later searched for in pages and PDF files. They
// must stay distinct from the modules' other texts, because a page that holds one of them is taken
// as proof that this very note or entry is shown.
const QString kNoteText = QStringLiteral("A note of my own on this verse.");
const QString kSecondEntryText = QStringLiteral("The second entry of my book.");

// GoogleTest runs SetUp() anew for each test, so the user modules are built again every time. A
// test that clears a note or deletes an entry therefore does not leave the next one short of it.
class MainServices : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // A skip in the base class only returns from the base SetUp(), so it has to be asked for
        // here, or the rest would run without a library.
        if (IsSkipped())
            return;
        LinkLibrary();
        // The module files must be on disk before StartMain(), since the main window picks them up
        // while it starts.
        BuildUserModules();
        StartMain();
        if (!FMain)
            return;
        // The window is shown at a fixed size, because the tests below check visibility and focus
        // and take screenshots, none of which works on a hidden window.
        FMain->resize(1400, 900);
        FMain->show();
        Settle();
    }

    /// The user commentary "MyN" (notes on Gen 1:1 and John 3:16) and the user book "MyB" (entries
    /// Alpha, Beta, Gamma) in the user folder, where the start-up finds them.
    void BuildUserModules()
    {
        const QString folder = FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/");
        ASSERT_TRUE(QDir().mkpath(folder));
        TQVBibleModule kjv(LibraryFolder() + QStringLiteral("Modules/KJV.qv5bible"));
        // The parser is set to a Bible that lives only in this function. The builds below need it
        // for titles such as "John 3:16", and it is set back to null at the end, before the Bible
        // is destroyed.
        InitReferenceParser(&kjv);
        TStringList notes;
        notes.AddObject(QStringLiteral("Gen 1:1"), QStringLiteral("<p>In the beginning, my note.</p>"));
        notes.AddObject(QStringLiteral("John 3:16"), QStringLiteral("<p>%1</p>").arg(kNoteText));
        // The first argument tells the kinds apart: true builds a commentary, whose titles are
        // verse references, and false builds a book with free titles.
        BuildResourceModule(true, notes, QStringLiteral("My Notes"), QStringLiteral("MyN"),
                            QStringLiteral("MYNOTES"), QString(), true, kHashSeedUserModule, folder, &kjv,
                            nullptr, 5);
        TStringList entries;
        // The order fixes the entry indexes the tests use, counted from zero: Alpha is 0, Beta is
        // 1 and Gamma is 2.
        entries.AddObject(QStringLiteral("Alpha"), QStringLiteral("<p>The first entry.</p>"));
        entries.AddObject(QStringLiteral("Beta"), QStringLiteral("<p>%1</p>").arg(kSecondEntryText));
        entries.AddObject(QStringLiteral("Gamma"), QStringLiteral("<p>The third entry.</p>"));
        BuildResourceModule(false, entries, QStringLiteral("My Book"), QStringLiteral("MyB"),
                            QStringLiteral("MYBOOK"), QString(), true, kHashSeedUserModule, folder, &kjv,
                            nullptr, 5);
        InitReferenceParser(nullptr);
    }

    TQVBibleModule* KJV() const { return FMain->KJVBible(); }
    // Gives the verse number that runs through the whole Bible, counted from one. Commentary
    // entries count from zero, so a test that opens a note passes V(...) - 1.
    int V(int book, int chapter, int verse) const { return KJV()->GetVerseNum(book, chapter, verse); }
    QString Ref(int verse) const { return KJV()->ReadableVerseRef(std::uint16_t(verse), false); }
    // The position in the main window's list is itself the module number that links and
    // LoadModuleAndEntryByVerse() take. A missing title records a failure and gives -1.
    // ADD_FAILURE() is used because the ASSERT macros return without a value and do not compile in
    // a function that returns one.
    template <class TModule> int IndexOf(const std::vector<TModule*>& list, const QString& shortTitle) const
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->ShortTitle() == shortTitle)
                return int(i);
        ADD_FAILURE() << "no module " << shortTitle.toStdString();
        return -1;
    }
    TQVCommentaryModule* Commentary(const QString& shortTitle) const
    {
        // Tests for -1 before the cast to an unsigned index, which would otherwise turn it into a
        // huge position. The caller gets null for a title that is not in the list.
        const int i = IndexOf(FMain->Commentaries(), shortTitle);
        return i < 0 ? nullptr : FMain->Commentaries()[std::size_t(i)];
    }
    TQVDictionaryModule* Book(const QString& shortTitle) const
    {
        const int i = IndexOf(FMain->Dictionaries(), shortTitle);
        return i < 0 ? nullptr : FMain->Dictionaries()[std::size_t(i)];
    }

    /// What the main panels show, as the user reads it off their tabs and pages.
    QString BibleShows() const
    {
        TFrameBibleView* panel = FMain->FrameBible();
        return QStringLiteral("%1 %2").arg(panel->CurrentBible()->ShortTitle(), Ref(panel->Verse()));
    }
    QString CommentaryShows() const
    {
        TFrameCommentView* panel = FMain->FrameComment();
        // Entry() is the zero-based entry and Ref() wants the one-based verse, hence the + 1: a
        // panel opened at john316 - 1 reads "MyN" and then the reference of John 3:16.
        return QStringLiteral("%1 %2").arg(panel->CurrentCommentary()->ShortTitle(), Ref(panel->Entry() + 1));
    }
    QString BookShows() const
    {
        TFrameDictView* panel = FMain->FrameDict();
        return QStringLiteral("%1 %2").arg(panel->CurrentDictionary()->ShortTitle(), panel->EntryTitle());
    }

    /// A click on link `href` in `view`, as the page reports it once loaded.
    static void Click(TFrameResourceView* view, const QString& href)
    {
        // A failed assertion leaves only this helper. The test goes on and fails again at its own
        // check of what the panel shows.
        ASSERT_TRUE(WaitUntil([view] { return view->DocumentReady(); }));
        // Emits the browser's signal directly, with an empty hit, so the link need not be present
        // in the page or visible. What is tested is the way from the signal to the main window.
        Q_EMIT view->Browser()->LinkClicked(href, TBrowserHit());
    }
    static QString PageText(TFrameResourceView* view)
    {
        // Returns a readable marker instead of failing, since this is polled from PageHolds() and
        // also printed in failure messages.
        if (!WaitUntil([view] { return view->DocumentReady(); }))
            return QStringLiteral("(page not loaded)");
        return Eval(*view, QStringLiteral("document.body.innerText")).toString();
    }
    /// Waits until the page of `view` holds `text` (or no longer does, with `present` false). On a busy
    /// machine a page may take a while to load, and every try waits for the page to be ready first.
    static bool PageHolds(TFrameResourceView* view, const QString& text, bool present = true)
    {
        return WaitUntil([&] { return PageText(view).contains(text) == present; }, 60000);
    }

    /// The child of `parent` in the table of contents whose line reads `text`.
    static QModelIndex TocChild(TFormTOC* toc, const QModelIndex& parent, const QString& text)
    {
        // Looks only at direct children and compares the whole line, so deeper lines are reached
        // by chaining calls, one per level. An invalid parent stands for the top of the tree, so
        // after a failed step the next call searches the top-level lines.
        TTOCModel* model = toc->Model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex child = model->index(row, 0, parent);
            if (model->NodeText(child) == text)
                return child;
        }
        ADD_FAILURE() << "no line " << text.toStdString();
        return QModelIndex();
    }
    /// A left click on `node` of the table of contents, opened down to it.
    static void ClickTocLine(TFormTOC* toc, const QModelIndex& node)
    {
        // Opens the ancestors first, because a line below a closed one has no rectangle on the
        // screen and the click would miss it.
        for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
            toc->Tree()->expand(up);
        toc->Tree()->scrollTo(node);
        // An item view receives its mouse events on the viewport, and visualRect() is given in the
        // viewport's coordinates, so the click goes there and not to the tree itself.
        QTest::mouseClick(toc->Tree()->viewport(), Qt::LeftButton, {}, toc->Tree()->visualRect(node).center());
    }
};

} // namespace

// --- the panels' calls reach the main panels

TEST_F(MainServices, EachLinkAndMenuItemShowsItsTargetInTheMainPanels)
{
    const int john316 = V(43, 3, 16), gen11 = V(1, 1, 1), ps231 = V(19, 23, 1);
    TFrameResourceView* bibleView = FMain->FrameBible()->FrameResourceView1;
    // The list is loaded in the KJV, which is why the two verse-list cases below expect "KJV" in
    // the Bible panel.
    TFrameVerseListView* list = FMain->LoadVerseList({std::uint16_t(john316), std::uint16_t(ps231)},
                                                     QStringLiteral("References"), QStringLiteral("References"),
                                                     KJV());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([list] { return list->View()->DocumentReady(); }));
    TQVDictionaryModule* grk = FMain->GrkLex();
    ASSERT_NE(grk, nullptr);
    const QString mhcc = FMain->Commentaries().front()->ShortTitle();
    const int myNotes = IndexOf(FMain->Commentaries(), QStringLiteral("MyN"));
    TBibleContextMenu& bibleMenu = FMain->FrameBible()->ContextMenu();
    // Hands the menu a click that carries only the verse, the other fields keeping their defaults.
    // The items take their target from it, so each case calls this before it triggers one.
    const auto rightClickBibleVerse = [&](int verse) {
        TBibleRightClick click;
        click.ClickedVerse = verse;
        bibleMenu.Prepare(click, 5, 5);
    };
    TFormTOC* toc = FMain->Forms().FormTOC();
    ASSERT_NE(toc, nullptr);
    // Finds a module's line under one of the top-level lines, where the cases use root 0 for
    // Bibles, 1 for books and 2 for commentaries. The closing bracket belongs to the prefix:
    // "[WEB]" does not match a module whose short title merely begins with WEB.
    const auto tocModule = [&](int root, const QString& shortTitle) {
        const QModelIndex rootNode = toc->Model()->index(root, 0);
        for (int row = 0; row < toc->Model()->rowCount(rootNode); ++row) {
            const QModelIndex node = toc->Model()->index(row, 0, rootNode);
            if (toc->Model()->NodeText(node).startsWith(QStringLiteral("[%1]").arg(shortTitle)))
                return node;
        }
        ADD_FAILURE() << "no module line " << shortTitle.toStdString();
        return QModelIndex();
    };

    // Act makes the call and Seen reads a panel afresh at every poll, while Expected is worked out
    // once, when the table is built and before any case has run.
    struct Case
    {
        const char* Name;
        std::function<void()> Act;
        std::function<QString()> Seen;
        QString Expected;
    };
    const std::function<QString()> bible = [this] { return BibleShows(); };
    const std::function<QString()> commentary = [this] { return CommentaryShows(); };
    const std::function<QString()> book = [this] { return BookShows(); };
    // The order matters. After the first case, each one expects something other than its panel was
    // left showing, so a call without effect fails, and the contents window opened by one case is
    // clicked in by those after it. Link numbers differ in form: "g:26" is the entry at index 25,
    // "lc:" takes a module index and a zero-based entry, "vr:" a hexadecimal verse and
    // "qvwidgetsync:" a decimal one. Verse 255 would read "vr:ff" but "qvwidgetsync:255".
    const Case cases[] = {
        {"a Strong's number in the Bible text", [&] { Click(bibleView, QStringLiteral("g:26")); }, book,
         QStringLiteral("%1 %2").arg(grk->ShortTitle(), grk->EntryTitles()[25])},
        {"a commentary note link in the Bible margin",
         [&] { Click(bibleView, QStringLiteral("lc:%1,%2").arg(myNotes).arg(john316 - 1)); }, commentary,
         QStringLiteral("MyN ") + Ref(john316)},
        {"\"Go to ... in Active Commentary\" of the Bible panel",
         [&] {
             rightClickBibleVerse(gen11);
             bibleMenu.PUGoComment->trigger();
         },
         commentary, QStringLiteral("MyN ") + Ref(gen11)},
        {"an item of \"Commentaries on ...\" of the Bible panel",
         [&] {
             rightClickBibleVerse(ps231);
             // The submenu is read only after the right click has been prepared. Its first item
             // must lead to the first module of Commentaries(), so the menu has to keep that
             // list's order.
             bibleMenu.PUCommentaries->actions().at(0)->trigger();
         },
         commentary, QStringLiteral("%1 %2").arg(FMain->Commentaries().front()->ShortTitle(), Ref(ps231))},
        {"a verse range link in a verse list",
         [&] { Click(list->View(), QStringLiteral("vr:%1").arg(john316, 0, 16)); }, bible,
         QStringLiteral("KJV ") + Ref(john316)},
        {"a verse widget of a verse list (the Bible panel follows quietly)",
         [&] { Click(list->View(), QStringLiteral("qvwidgetsync:%1").arg(ps231)); }, bible,
         QStringLiteral("KJV ") + Ref(ps231)},
        {"\"Table of Contents Tool...\" of the book panel",
         [&] {
             // Entry 1 of the book is Beta. The panel is put there first, because the tool is
             // expected to open with the line of the panel's current entry selected.
             FMain->FrameDict()->SetDictAndEntry(Book(QStringLiteral("MyB")), 1, 0, 0);
             FMain->FrameDict()->Menus->ableofContentsTool1->trigger();
         },
         [&] {
             // Joins visibility and the current line into one text, so the wait ends only when
             // both are right and a failure prints both.
             return QStringLiteral("%1 %2").arg(toc->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                                toc->Model()->NodeText(toc->Tree()->currentIndex()));
         },
         QStringLiteral("shown Beta")},
        {"a chapter of a Bible in the table of contents",
         [&] {
             const QModelIndex psalms = TocChild(toc, tocModule(0, QStringLiteral("WEB")), QStringLiteral("Psalms"));
             ClickTocLine(toc, TocChild(toc, psalms, QStringLiteral("Chapter 23")));
         },
         bible, QStringLiteral("WEB ") + Ref(ps231)},
        {"a commented verse in the table of contents",
         [&] {
             // Commentaries nest by book, chapter and verse, and the verse line reads like the
             // full reference, so Ref() gives the text to look for.
             const QModelIndex john = TocChild(toc, tocModule(2, QStringLiteral("MyN")), QStringLiteral("John"));
             ClickTocLine(toc, TocChild(toc, TocChild(toc, john, QStringLiteral("Chapter 3")), Ref(john316)));
         },
         commentary, QStringLiteral("MyN ") + Ref(john316)},
        {"an entry of a book in the table of contents",
         [&] { ClickTocLine(toc, TocChild(toc, tocModule(1, QStringLiteral("MyB")), QStringLiteral("Gamma"))); },
         book, QStringLiteral("MyB Gamma")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Act();
        // The panels need not have followed by the time Act() returns, so the text is polled. The
        // message reads it once more and shows where the panel ended up.
        EXPECT_TRUE(WaitUntil([&] { return c.Seen() == c.Expected; }))
            << c.Seen().toStdString() << " instead of " << c.Expected.toStdString();
    }
    SaveScreenshot(*toc, QStringLiteral("main_services_table_of_contents"));

    // The lexicon entry is on the book panel's page, and that view has the focus.
    toc->close();
    // Closing the contents window does not by itself make the main window active, and the focus
    // check at the end can only succeed in the active window.
    FMain->activateWindow();
    // The last case left the book panel at Gamma, so the same link as in the first case has to
    // change the page again.
    Click(bibleView, QStringLiteral("g:26"));
    TFrameResourceView* bookView = FMain->FrameDict()->FrameResourceView1;
    EXPECT_TRUE(PageHolds(bookView, grk->EntryTitles()[25]))
        << "the book panel shows " << BookShows().toStdString() << ", its page "
        << (bookView->DocumentReady() ? "ready: " : "not ready: ") << PageText(bookView).left(200).toStdString();
    // Copes with null, as there may be no active window or focus widget just when the wait has
    // failed.
    const auto className = [](const QWidget* widget) { return widget ? widget->metaObject()->className() : "none"; };
    EXPECT_TRUE(WaitUntil([this] { return FMain->FrameDict()->HTMLFocused(); }))
        << "active window " << className(QApplication::activeWindow()) << ", focus in "
        << className(QApplication::focusWidget());
}

// Compares pointers, not only captions: a panel must get the main window's own action, so that
// enabling it or changing its text in one place holds in every menu. A copy with the same caption
// would fail.
TEST_F(MainServices, PanelMenusHoldTheMainWindowsEnabledActions)
{
    struct Case
    {
        TMainAction Action;
        QAction* Expected;
        const char* Caption;
    };
    const Case cases[] = {
        {TMainAction::maChooseBible, FMain->ActionChooseBible, "Select Bible..."},
        {TMainAction::maChooseCommentary, FMain->ActionChooseCommentary, "Select Commentary..."},
        {TMainAction::maChooseBook, FMain->ActionChooseBook, "Select Book..."},
        {TMainAction::maTabsConfigure, FMain->ActionTabsConfigure, "Select Which Tabs to Show..."},
        {TMainAction::maConfigureBibleMarginLinks, FMain->ActionConfigureBibleMarginLinks,
         "Select items for Bible margin links..."},
        {TMainAction::maConfigureVerseWidgets, FMain->ActionConfigureVerseWidgets, "Configure Verse Widgets..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        auto* action = qobject_cast<QAction*>(FMain->MainAction(c.Action));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action, c.Expected);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.Caption));
        EXPECT_TRUE(action->isEnabled());
    }
    // The book panel's tab menu ends with "Select Book...", the main window's own action.
    FMain->FrameDict()->Menus->PrepareTabMenu(0);
    // The position is checked as well as the action, so an item added after it in the tab menu
    // breaks this line.
    EXPECT_EQ(FMain->FrameDict()->Menus->PopupMenuTabs->actions().last(), FMain->ActionChooseBook);
}

// --- the save dialog and printing

TEST_F(MainServices, VerseListExportWritesTheFileNamedInTheSaveDialog)
{
    const int john316 = V(43, 3, 16);
    TFrameVerseListView* list = FMain->LoadVerseList({std::uint16_t(john316)}, QStringLiteral("References"),
                                                     QStringLiteral("References"), KJV());
    ASSERT_NE(list, nullptr);
    // The same location is used for the folder check and for reading the files back, so every case
    // must save into it.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString words = QStringLiteral("For God so loved the world");

    struct Case
    {
        const char* Name;
        int FileType; ///< the row of the dialog's file type to choose; -1 keeps the first one offered
        const char* Typed;
        const char* Written;
        bool Html;
        bool Replaces; ///< the file exists: the dialog asks, Yes replaces it
    };
    // The cases share one folder and run in order. The last one depends on the list.txt written by
    // the second, and the others use names not yet taken, so no question is planned for them. The
    // first and third keep the offered type and expect HTML, although the second chose text in
    // between: the offer does not follow the last choice.
    const Case cases[] = {
        {"the HTML type is offered first", -1, "list", "list.html", true, false},
        {"a name typed without extension takes the text type's", 0, "list", "list.txt", false, false},
        {"a typed extension stays, the chosen type decides the content", -1, "notes.txt", "notes.txt", true, false},
        {"all files: the default extension", 2, "all", "all.html", false, false},
        {"an existing file is replaced after the question", 0, "list", "list.txt", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Filled by the driver while trigger() is still running and checked after it returns, so
        // they have to live outside the step.
        QStringList filters;
        QString title, folder;
        TModalDriver driver;
        // The step must be in place before the action is triggered, since the modal dialog holds
        // up trigger() until it is closed.
        driver.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            if (c.FileType >= 0) {
                // The object names "fileTypeCombo" and "fileNameEdit" belong to Qt's own file
                // dialog. A native dialog has no such children, and the step would find nothing to
                // fill in.
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                ASSERT_NE(types, nullptr);
                // Setting the index from code does not emit activated() or textActivated(), which
                // Qt keeps for a choice made by the user. Both are emitted by hand, or the dialog
                // would show the new type without acting on it.
                types->setCurrentIndex(c.FileType);
                Q_EMIT types->activated(c.FileType);
                Q_EMIT types->textActivated(types->itemText(c.FileType));
            }
            // The accept() below is called through QDialog because QFileDialog's override is
            // protected. It is virtual, so the file dialog's own checks still run, including the
            // question about an existing file.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(c.Typed));
            // As its Save button does; after this step, so that a question it asks is the next step.
            QMetaObject::invokeMethod(
                dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); }, Qt::QueuedConnection);
        });
        if (c.Replaces)
            driver.ThenAnswer(QMessageBox::Yes);
        TIdleDispatcher::Instance().RunIdle(); // binds the File menu's item to the active list
        ASSERT_TRUE(FMain->ExportVersefromVerseListtoFile1->isEnabled());
        FMain->ExportVersefromVerseListtoFile1->trigger();
        // With Replaces set the driver holds two steps, so this also fails when the file is
        // overwritten without a question.
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_EQ(driver.Unexpected, QStringList());
        EXPECT_EQ(title, QStringLiteral("Export Verse(s) to Text File"));
        EXPECT_EQ(filters, QStringList({QStringLiteral("Text Files (*.txt)"), QStringLiteral("HTML Files (*.htm *.html)"),
                                        QStringLiteral("All Files (*)")}));
        // The dialog opens in the documents folder, then where the user saved last.
        EXPECT_EQ(QDir(folder), QDir(documents));

        QFile file(QDir(documents).filePath(QString::fromUtf8(c.Written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(words)) << text.toStdString();
        // A tag bracket is the mark of HTML content. Comparing with the flag checks both ways:
        // notes.txt must contain markup and all.html must not, as the type decides the content and
        // not the extension.
        EXPECT_EQ(text.contains(QLatin1Char('<')), c.Html) << text.toStdString();
    }
}

// Supplies the printer through the hooks of Printing(), so no print dialog has to be answered here
// and each command can be checked on its own file.
TEST_F(MainServices, PrintCommandsOfThePanelsPrintToTheChosenPdfFile)
{
    const int john316 = V(43, 3, 16);
    TFrameVerseListView* list = FMain->LoadVerseList({std::uint16_t(john316)}, QStringLiteral("References"),
                                                     QStringLiteral("References"), KJV());
    ASSERT_NE(list, nullptr);
    FMain->FrameComment()->LoadModuleAndEntryByVerse(IndexOf(FMain->Commentaries(), QStringLiteral("MyN")),
                                                     john316 - 1, true, 0, 0);
    FMain->FrameDict()->SetDictAndEntry(Book(QStringLiteral("MyB")), 1, 0, 0);
    // The commands print what the panels hold, so both pages must have arrived before the first
    // case runs.
    ASSERT_TRUE(PageHolds(FMain->FrameComment()->FrameResourceView1, kNoteText));
    ASSERT_TRUE(PageHolds(FMain->FrameDict()->FrameResourceView1, kSecondEntryText));
    ASSERT_FALSE(FMain->NoPrinterInstalled()) << "a PDF file counts as a printer";

    struct Case
    {
        const char* Name;
        std::function<void()> Act;
    };
    const Case cases[] = {
        {"File > Print Verses from Verse List",
         [&] {
             TIdleDispatcher::Instance().RunIdle();
             FMain->PrintVersesfromVerseList1->trigger();
         }},
        {"the verse list's print command", [&] { list->ActionPrintVerseList->trigger(); }},
        {"\"Print this window\" of the commentary panel",
         [&] { FMain->FrameComment()->Menus->Printthiswindow1->trigger(); }},
        {"\"Print this window\" of the book panel", [&] { FMain->FrameDict()->Menus->Printthiswindow1->trigger(); }},
    };
    QTemporaryDir out;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = out.filePath(QStringLiteral("print%1.pdf").arg(++n));
        // A new printer and file for each command, so a file left by an earlier case cannot pass
        // for this one's. The hook hands out a pointer to this local object, which must therefore
        // outlive the print job.
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(kPrintResolution); // as the print dialog's printer is set up
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        bool finished = false, succeeded = false;
        FMain->Printing().Printer = [&printer] { return &printer; };
        // Printing may end after the command has returned. The two flags tell a job that failed
        // from one that never reported back.
        FMain->Printing().Printed = [&](bool ok) {
            finished = true;
            succeeded = ok;
        };
        c.Act();
        // Keeps the loop from moving on, and the printer from being destroyed, while the job still
        // uses it.
        ASSERT_TRUE(WaitUntil([&] { return finished; }, 60000));
        EXPECT_TRUE(succeeded);
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with these five bytes. The size check adds that something follows the
        // header.
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        EXPECT_GT(pdf.size(), 1000);
    }
    // The hooks refer to variables of the loop body that no longer exist, so they are removed
    // before anything can call them again.
    FMain->Printing().Printer = nullptr;
    FMain->Printing().Printed = nullptr;
}

// "Print this window" through the print dialog, to a PDF file as a user without a printer prints:
// the pages have margins a reader expects (the printer's own are a few millimetres), and the file is
// the user's like any other (their file-creation mask, not readable by the owner only).
TEST_F(MainServices, APrintedPdfHasPageMarginsAndTheUsersFileMode)
{
    FMain->FrameComment()->LoadModuleAndEntryByVerse(IndexOf(FMain->Commentaries(), QStringLiteral("MyN")),
                                                     V(43, 3, 16) - 1, true, 0, 0);
    ASSERT_TRUE(PageHolds(FMain->FrameComment()->FrameResourceView1, kNoteText));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("comment.pdf"));
    // The dialog is modal: answer it from the event loop it runs. Without a print server its only
    // printer is the PDF output; a file name makes it print there.
    bool sawDialog = false;
    QTimer answer;
    answer.setInterval(50);
    // Polls every 50 ms for the active modal widget. sawDialog lets only the first print dialog be
    // answered, and the wait below uses it to tell whether the dialog came at all.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || sawDialog)
            return;
        sawDialog = true;
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1); // the PDF output comes last
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        file->setText(path);
        dialog->accept();
    });
    answer.start();
    // Under mask 027 a file created with 0666 ends up as 0640: the owner reads and writes, the
    // group reads, others have nothing. The permission check below expects exactly that. The mask
    // belongs to the whole process, so it stays until the file has been written and is put back
    // before the assertion, where a failure would leave the test.
    const mode_t mask = ::umask(027);
    FMain->FrameComment()->Menus->Printthiswindow1->trigger();
    // The conditions go from cheap to costly: the text is extracted only once the dialog has been
    // answered and the file has some size. Text that can be read shows that the file is complete
    // enough to parse.
    const bool printed = WaitUntil(
        [&] { return sawDialog && QFileInfo(path).size() > 1000 && !PdfText(path).isEmpty(); }, 60000);
    ::umask(mask);
    answer.stop();
    ASSERT_TRUE(printed);
    // Spaces are dropped on both sides, since text taken from a PDF may have them in other places
    // than the source. remove() changes its string, so the constant is copied first.
    EXPECT_TRUE(PdfText(path).remove(QLatin1Char(' ')).contains(QString(kNoteText).remove(QLatin1Char(' '))))
        << PdfText(path).toStdString();

    const std::optional<QMarginsF> margins = PdfPrintedMargins(path);
    ASSERT_TRUE(margins.has_value());
    // All four sides must lie between 14.5 and 20.5 mm. The lower bound rules out a printer's own
    // margins of a few millimetres, the upper one a page shrunk too far.
    for (const double margin : {margins->left(), margins->top(), margins->right(), margins->bottom()}) {
        EXPECT_GE(margin, 14.5) << "mm";
        EXPECT_LE(margin, 20.5) << "mm";
    }
    // On Unix, Qt reports the rights of the owner and of the current user as separate flags. The
    // test runs as the file's owner, so both pairs are expected.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return QFile::permissions(path) ==
                   (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                    QFileDevice::WriteUser | QFileDevice::ReadGroup);
        },
        10000))
        << Qt::hex << int(QFile::permissions(path));
}

// --- changes of user modules and highlights reach every panel

TEST_F(MainServices, ClearCommentAndDeleteEntryReloadEveryPanelShowingTheModule)
{
    const int john316 = V(43, 3, 16);
    FMain->FrameComment()->LoadModuleAndEntryByVerse(IndexOf(FMain->Commentaries(), QStringLiteral("MyN")),
                                                     john316 - 1, true, 0, 0);
    FMain->FrameDict()->SetDictAndEntry(Book(QStringLiteral("MyB")), 1, 0, 0);
    // The clones are made after the main panels have been set, so that they start on the same note
    // and entry.
    auto* commentClone = qobject_cast<TFrameCommentView*>(FMain->SpawnClonePanel(FMain->FrameComment(), true));
    auto* bookClone = qobject_cast<TFrameDictView*>(FMain->SpawnClonePanel(FMain->FrameDict(), true));
    ASSERT_TRUE(commentClone && bookClone);
    const QList<TFrameResourceView*> commentViews = {FMain->FrameComment()->FrameResourceView1,
                                                     commentClone->FrameResourceView1};
    const QList<TFrameResourceView*> bookViews = {FMain->FrameDict()->FrameResourceView1,
                                                  bookClone->FrameResourceView1};
    // Both texts have to be seen in every view beforehand. Otherwise their absence after the
    // commands would prove nothing.
    for (TFrameResourceView* view : commentViews)
        ASSERT_TRUE(PageHolds(view, kNoteText));
    for (TFrameResourceView* view : bookViews)
        ASSERT_TRUE(PageHolds(view, kSecondEntryText));

    // Clear Comment: the note leaves every commentary panel that showed it.
    {
        // The block ends this driver before the one for Delete Entry is made, so each answers only
        // its own question.
        TModalDriver driver;
        driver.ThenAnswer(QMessageBox::Yes);
        // Brings the enabled states up to date with the entry shown. Qt ignores trigger() on an
        // action that was set disabled, so the state is asserted first to make such a failure
        // plain.
        FMain->FrameComment()->Menus->UpdateActions();
        ASSERT_TRUE(FMain->FrameComment()->Menus->ActionClearComment->isEnabled());
        FMain->FrameComment()->Menus->ActionClearComment->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
    }
    for (TFrameResourceView* view : commentViews)
        EXPECT_TRUE(PageHolds(view, kNoteText, false)) << PageText(view).toStdString();

    // Delete Entry: the entry leaves the clone that showed it too.
    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::Yes);
    FMain->FrameDict()->Menus->UpdateActions();
    ASSERT_TRUE(FMain->FrameDict()->Menus->ActionDeleteEntry->isEnabled());
    FMain->FrameDict()->Menus->ActionDeleteEntry->trigger();
    EXPECT_TRUE(driver.AllStepsTaken());
    for (TFrameResourceView* view : bookViews)
        EXPECT_TRUE(PageHolds(view, kSecondEntryText, false)) << PageText(view).toStdString();
}

// Only the main Bible view is marked. The clone and the verse list have to follow from the save
// alone, which is why the counts are taken in all three views.
TEST_F(MainServices, ASavedHighlightRendersEveryBibleViewAndTheMarkedVerseList)
{
    const int john316 = V(43, 3, 16), john317 = V(43, 3, 17);
    Properties.BibleViewProperties.ShowUserHighlights = true;
    Properties.VerseListViewProperties.ShowUserHighlights = true;
    TFrameBibleView* bible = FMain->FrameBible();
    bible->SetCurrentBible(KJV());
    bible->SetVerse(john316);
    TFrameResourceView* bibleView = bible->FrameResourceView1;
    auto* clone = qobject_cast<TFrameBibleView*>(FMain->SpawnClonePanel(bible, true));
    ASSERT_NE(clone, nullptr);
    // The list holds both verses, so that the second highlight can raise its count as well as the
    // first.
    TFrameVerseListView* list = FMain->LoadVerseList({std::uint16_t(john316), std::uint16_t(john317)},
                                                     QStringLiteral("References"), QStringLiteral("References"),
                                                     KJV());
    ASSERT_NE(list, nullptr);
    const QList<TFrameResourceView*> views = {bibleView, clone->FrameResourceView1, list->View()};
    for (TFrameResourceView* view : views)
        ASSERT_TRUE(WaitUntil([view] { return view->DocumentReady(); }));

    // The highlighted words of each view, by verse.
    const auto marks = [](TFrameResourceView* view) {
        // Counts the spans by a piece of the inline style that highlighted words carry. The
        // selector is tied to that exact text: if the renderer writes the padding differently, the
        // counts stay at zero.
        return Eval(*view, QStringLiteral("document.querySelectorAll('span[style*=\"padding-left:0.15em\"]').length"))
            .toInt();
    };
    const auto highlight = [&](int verse, const QString& from, const QString& to) {
        // An earlier highlight makes the page render again, and a selection made in the old page
        // would be lost with it.
        ASSERT_TRUE(WaitUntil([&] { return bibleView->DocumentReady(); }));
        Eval(*bibleView, SelectVerseWordsScript(verse, from, to));
        // The command works on the selected words, so it must wait until the view reports the
        // selection that the script has made.
        ASSERT_TRUE(WaitUntil([&] { return bibleView->SelectionExists(); }, 10000));
        bible->MarkupMenu().HighlightCommand(Properties.MarkupColors.front());
    };

    highlight(john316, QStringLiteral("God"), QStringLiteral("loved"));
    for (TFrameResourceView* view : views)
        EXPECT_TRUE(WaitUntil([&] { return marks(view) > 0; }, 20000)) << "no highlight in a view";

    // The list of marked verses, while it shows, follows the next save.
    FMain->ListMarkupVersesMenuClick(IndexOf(FMain->Bibles(), QStringLiteral("KJV")));
    TFormListMarkupVerses* marked = FMain->Forms().FormListMarkupVerses();
    ASSERT_TRUE(marked->isVisible());
    EXPECT_EQ(marked->ListBox1()->model()->rowCount(), 1);
    // Taken after the first highlight has reached every view, so the counts must rise above these
    // and not just above zero.
    const QList<int> before = {marks(bibleView), marks(clone->FrameResourceView1), marks(list->View())};
    highlight(john317, QStringLiteral("God"), QStringLiteral("sent"));
    // Checked without waiting: the open list has to be up to date by the time the highlight
    // command returns.
    EXPECT_EQ(marked->ListBox1()->model()->rowCount(), 2);
    for (qsizetype i = 0; i < views.size(); ++i)
        EXPECT_TRUE(WaitUntil([&] { return marks(views[i]) > before[i]; }, 20000)) << "view " << i;
    SaveScreenshot(*marked, QStringLiteral("main_services_marked_verses"));

    // A click on a listed verse shows it in the main Bible panel, in the list's Bible.
    bible->SetCurrentBible(Bible(QStringLiteral("WEB")));
    // Moves the panel to another Bible and another verse, so that the click has to change both to
    // give the expected text.
    bible->SetVerse(V(1, 1, 1));
    // Row 1 is the second marked verse, John 3:17. Choosing the row from code is not a click, so
    // the click handler is called directly afterwards.
    marked->ListBox1()->setCurrentIndex(marked->ListBox1()->model()->index(1, 0));
    marked->ListBox1Click();
    EXPECT_EQ(BibleShows(), QStringLiteral("KJV ") + Ref(john317));
    marked->close();
}

// --- the hosted tool windows

TEST_F(MainServices, TheToolWindowsAreHostedByTheMainWindow)
{
    TMainForms& forms = FMain->Forms();
    // The table of contents is a window of its own that the main window's idle turn finds among its
    // children.
    EXPECT_EQ(FMain->findChild<TFormTOC*>(QString(), Qt::FindDirectChildrenOnly), forms.FormTOC());
    // The global progress pointer must lead to the very form that TMainForms hands out, or
    // progress reported through the one would not appear in the other.
    EXPECT_EQ(static_cast<TBuildProgress*>(forms.FormImportProgress()), FormImportProgress);

    struct Case
    {
        const char* Name;
        QWidget* Window;
        std::function<void()> Open;
        const char* Caption;
        /// What the window shows once it is drawn; empty: at once.
        std::function<bool()> Drawn = {};
    };
    // The name of a case is also the file name of its screenshot, so it has to be unique. Cases
    // without a last member leave Drawn empty, which the loop tests before it waits.
    const Case cases[] = {
        {"main_services_find_dialog", forms.DlgFindInDisplayedText(),
         [&] {
             // The search callback does nothing, as only the window and the caption passed here
             // are checked.
             forms.DlgFindInDisplayedText()->Execute([](QObject*, const QString&, bool, bool) {},
                                                     QStringLiteral("Find..."));
         },
         "Find..."},
        {"main_services_verse_format", forms.DLGVerseFormat(), [&] { forms.DLGVerseFormat()->show(); },
         "Verse Export Formatting",
         [&] {
             TFrameResourceView* preview = forms.DLGVerseFormat()->HTMLPreview();
             // Readiness is tested first, so the script runs only in a loaded page. The word
             // looked for belongs to the preview's content and shows that the page is not blank.
             return preview->DocumentReady() &&
                    Eval(*preview, QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Word"));
         }},
        {"main_services_build_progress_form", forms.FormImportProgress(),
         [&] {
             forms.FormImportProgress()->ShowProgress();
             forms.FormImportProgress()->UpdatePass(QStringLiteral("Rebuilding module... "));
             // The bounds are set before the position, which is given within them: 4 of 0 to 10
             // shows a partly filled meter in the screenshot.
             forms.FormImportProgress()->SetMeterBounds(0, 10);
             forms.FormImportProgress()->UpdateMeterPos(4);
         },
         "Build Progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Window, nullptr);
        c.Open();
        ASSERT_TRUE(WaitUntil([&] { return c.Window->isVisible(); }));
        EXPECT_EQ(c.Window->windowTitle(), QString::fromUtf8(c.Caption));
        if (c.Drawn) {
            EXPECT_TRUE(WaitUntil(c.Drawn));
        }
        // Lets pending events and painting finish, so that the screenshot shows the final state.
        Settle();
        SaveScreenshot(*c.Window, QString::fromUtf8(c.Name));
        // Hidden before the next case, so that one tool window does not cover another or take its
        // focus.
        c.Window->hide();
    }
}
