// The commentary and book panels' menus and commands over the default library and user modules built
// in a temporary folder: the right-click menu for the link under the mouse, the tab menu, bookmarks,
// the edit link to the editor, and the commands that change user modules with the panel's page after
// each (skips without the default library).

#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/FakeEditor.h"
#include "fixtures/FakeStudyTools.h"
#include "fixtures/NavesFixture.h"
#include "fixtures/ResourceFixture.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "panels/ScriptedPrompts.h"
#include "panels/models/DictEntries.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/TextPanelFixture.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>

#include <ostream>

namespace {

/// The visible items of a menu as text: captions, "-" for separators, "(off)" after disabled items.
QStringList MenuItems(const QMenu& menu)
{
    // Hidden items are passed over before separators are looked at, so a hidden separator leaves
    // no dash. Captions keep their "&" signs, and a disabled "Copy All" would read "Copy All
    // (off)".
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            items << QStringLiteral("-");
        else
            items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return items;
}

/// The last `count` items of a toolbar by object name, "-" for separators.
QStringList ToolBarTail(const QToolBar& toolBar, int count)
{
    QStringList items;
    for (const QAction* action : toolBar.actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    // Ten items with a count of 6 start at position 4. The maximum keeps the start at 0 for a
    // toolbar shorter than the count, which then comes back whole.
    return items.mid(std::max<qsizetype>(0, items.size() - count));
}

/// Keeps a picture of the window with `menu` open beside it.
bool ShotWithMenu(QWidget& window, QMenu& menu, const QString& name)
{
    // popup() returns at once, unlike exec(), so the test can go on and take both pictures while
    // the menu is open.
    menu.popup(window.mapToGlobal(QPoint(40, 60)));
    WaitForEnginePaint(window);
    const QPixmap menuPicture = menu.grab();
    // The two pictures stand side by side, so the widths add up and the taller one sets the
    // height. White fills what the shorter one leaves.
    QPixmap picture(window.width() + menuPicture.width(), std::max(window.height(), menuPicture.height()));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window.grab());
    painter.drawPixmap(window.width(), 0, menuPicture);
    // A painter must be finished with its pixmap before the pixmap is saved.
    painter.end();
    // Closed again so that a later check that the menu is not showing means something.
    menu.hide();
#ifdef ORRINDEL_SCREENS_DIR
    // mkpath also succeeds when the folder is already there, so several tests can save into it.
    const QString folder = QStringLiteral(ORRINDEL_SCREENS_DIR);
    return QDir().mkpath(folder) && picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
#else
    (void)name;
    return false;
#endif
}

// Shows a commentary panel over two modules: the read-only default commentary as number 0 and the
// user commentary "Mine" as number 1, which has texts for Gen 1:2 and Ps 23:1. Commands are
// triggered through the panel's Menus, and their effects are read from the module, its file, the
// page and the logs of the fakes.
class CommentaryMenus : public TextPanelTest<TFrameCommentView>
{
protected:
    void SetUp() override
    {
        TextPanelTest::SetUp();
        if (IsSkipped())
            return;
        // Set up before the module is built, as its entries are named by verse references.
        InitReferenceParser(FKJV.get());
        ASSERT_TRUE(FDir.isValid());
        const TStringList entries = ResourceFixture::Entries(
            {{QStringLiteral("Gen 1:2"), QStringLiteral("<p>Formless and void.</p>")},
             {QStringLiteral("Ps 23:1"),
              QStringLiteral("<p>The shepherd, see <vrl:6619+2>John 3:16-18</vrl>.</p>")}});
        // The first argument tells a commentary from a book. Here the built file's path is kept,
        // because tests compare the bytes of the file before and after a command.
        FPath = BuildResourceModule(true, entries, QStringLiteral("My Notes"), QStringLiteral("Mine"),
                                    QStringLiteral("USER"), QString(), true, kHashSeedUserModule, FDir.path(),
                                    FKJV.get(), nullptr, 5);
        FMine = std::make_unique<TQVCommentaryModule>(FPath);
        // The order fixes the module numbers passed to LoadModuleAndEntryByVerse and
        // PrepareTabMenu, and the order of the items in the submenu of all tabs.
        FMain->FCommentaries = {FCommentary.get(), FMine.get()};
        ShowPanel(760, 520, [this](QWidget* window) {
            auto* panel = new TFrameCommentView(window);
            // The main window is told of the panel before Initialize gives it the modules.
            FMain->FFrameComment = panel;
            panel->Initialize(FMain->FCommentaries);
            return panel;
        });
        auto prompts = std::make_unique<TScriptedPrompts>();
        // The menus take ownership in the next line, so a plain pointer is kept for scripting the
        // answers and reading the log. It is valid no longer than the panel's menus.
        FPrompts = prompts.get();
        FPanel->Menus->SetPrompts(std::move(prompts));
    }
    void TearDown() override
    {
        // The window and its panel go before the module they show, and the shared library goes
        // last.
        FWindow.reset();
        FMine.reset();
        TextPanelTest::TearDown();
    }

    // Entry numbers start at 0 and verse numbers at 1, so the entry is the verse number less one.
    // Loading, EntryExists, StartEditor and bookmarks take E, while the Bible panel and the audio
    // calls below are checked with V.
    static int E(int book, int chapter, int verse) { return V(book, chapter, verse) - 1; }
    // Reads the text as the page shows it, so a test waits with Ready() after a load before it
    // asks.
    QString BodyText() { return Eval(View(), QStringLiteral("document.body.innerText")).toString(); }

    QTemporaryDir FDir;
    QString FPath;
    std::unique_ptr<TQVCommentaryModule> FMine;
    // Not owned; the panel's menus own the prompts.
    TScriptedPrompts* FPrompts = nullptr;
    TFakeStudyTools FStudyTools;
};

// The shared toolbar layout puts each panel's own items around quick search, in the panel's order.
TEST_F(CommentaryMenus, ToolBarEndsWithTheVerseGuideQuickSearchAndTheEditCommands)
{
    // The separators count among the six, so this compares four actions and the two dashes that
    // group them.
    EXPECT_EQ(ToolBarTail(*FPanel->ToolBar, 6),
              (QStringList{"-", "ActionTopicGuideCmt", "ActionQuickSearch", "-", "ActionEditComment",
                           "ActionClearComment"}));
}

TEST_F(CommentaryMenus, EditAndClearFollowTheModuleTheVerseAndTheEditor)
{
    TCommentMenus& menus = *FPanel->Menus;
    struct Case
    {
        const char* Name;
        int Module;
        int Verse;
        bool EditorVisible;
        bool Edit, Clear;
    };
    // Edit needs a user commentary and a hidden editor. Clear needs, besides these, a text at the
    // verse. Each row changes one of these conditions, with the last one repeating the second
    // while the editor shows.
    const Case cases[] = {
        {"the default (read-only) commentary", 0, E(kJohn, 3, 1), false, false, false},
        {"a comment of the user commentary", 1, E(kGenesis, 1, 2), false, true, true},
        {"a verse without comment: editing creates one", 1, E(kGenesis, 1, 3), false, true, false},
        {"while the editor shows", 1, E(kGenesis, 1, 2), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fake is not handed to the panel: constructing it is enough for the menus to find it.
        // A new one for each case keeps calls and flags apart.
        TFakeEditor editor;
        editor.FVisible = c.EditorVisible;
        FPanel->LoadModuleAndEntryByVerse(c.Module, c.Verse, false, 0, 0);
        // The enabling is worked out here from the module, the verse and the editor, so it is
        // called after any of them changes and before the actions are checked or triggered.
        FPanel->ActionListUpdate();
        EXPECT_EQ(menus.ActionEditComment->isEnabled(), c.Edit);
        EXPECT_EQ(menus.ActionClearComment->isEnabled(), c.Clear);
    }

    // Editing an empty verse opens the editor on it.
    TFakeEditor editor;
    editor.FVisible = false;
    FPanel->LoadModuleAndEntryByVerse(1, E(kGenesis, 1, 3), false, 0, 0);
    FPanel->ActionListUpdate();
    menus.ActionEditComment->trigger();
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("InitUserEditor")));
    // The editor is started with the entry number, not the verse number. The main window was asked
    // for InitUserEditor on the way.
    EXPECT_EQ(editor.Calls, QStringList{QStringLiteral("StartEditor Mine %1").arg(E(kGenesis, 1, 3))});
}

TEST_F(CommentaryMenus, ClearingAskedAndConfirmedEmptiesTheVerse)
{
    TCommentMenus& menus = *FPanel->Menus;
    FPanel->LoadModuleAndEntryByVerse(1, E(kGenesis, 1, 2), false, 0, 0);
    Ready();
    FPanel->ActionListUpdate();
    // The bytes of the file are the strictest proof that refusing the question writes nothing.
    const QByteArray before = ResourceFixture::ReadFileBytes(FPath);

    // No: nothing changes.
    menus.ActionClearComment->trigger();
    // The question names the verse and the module, so the user can see what would be lost. The
    // answer is No until Yes is set below.
    EXPECT_EQ(FPrompts->Log.value(0),
              QStringLiteral("Confirm Confirmation|Are you sure you want to permanently "
                             "delete Gen 1:2 from user commentary Mine?"));
    EXPECT_EQ(ResourceFixture::ReadFileBytes(FPath), before);
    EXPECT_FALSE(FMain->Calls.contains(QStringLiteral("InvalidateTOC")));

    FPrompts->Yes = true;
    menus.ActionClearComment->trigger();
    // The command works on the same open module, so FMine shows the change without being opened
    // again.
    EXPECT_FALSE(FMine->EntryExists(E(kGenesis, 1, 2)));
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("ReloadCmtyAndDictPanels Mine")));
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("InvalidateTOC")));
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("UpdateBibleTextDisplays 0")));
    // The main window reloads the panels showing the commentary.
    FPanel->Reload();
    // The fake main window only logs the reload it is asked for, so the test has reloaded the
    // panel itself and waits for the new page.
    Ready();
    EXPECT_TRUE(BodyText().contains(QStringLiteral("No Mine text for this verse.")))
        << qPrintable(BodyText());
    FPanel->ActionListUpdate();
    // The verse now has no text, as in the third case of the enabling test: there is nothing to
    // clear, but editing can create a comment.
    EXPECT_FALSE(menus.ActionClearComment->isEnabled());
    EXPECT_TRUE(menus.ActionEditComment->isEnabled());
}

TEST_F(CommentaryMenus, RightClickMenuFollowsTheLinkUnderTheMouse)
{
    TCommentMenus& menus = *FPanel->Menus;
    FPanel->LoadModuleAndEntryByVerse(1, E(kPsalms, 23, 1), false, 0, 0);
    Ready();
    // Audio items depend on the audio being available as well as on the link, so both flags are
    // set first and one is taken away below.
    FStudyTools.FAudioAvailable = true;
    FStudyTools.FHasVerseTiming = true;

    // Plain text: nothing to copy or go to; the audio item says so, disabled.
    menus.PrepareRightClickMenu(QString());
    // An empty link means the mouse is over plain text. Copying stays visible but disabled, while
    // the item for going to passages disappears.
    EXPECT_FALSE(menus.PUCopyLinkedVerse->isEnabled());
    EXPECT_FALSE(menus.PUGoBible->isVisible());
    EXPECT_EQ(menus.PUPlayVerseLinkAudio->text(), QStringLiteral("Play Audio for Verse from this Link"));
    EXPECT_FALSE(menus.PUPlayVerseLinkAudio->isEnabled());
    EXPECT_TRUE(menus.PUPlayVerseLinkAudio->isVisible());
    FStudyTools.FAudioAvailable = false;
    menus.PrepareRightClickMenu(QString());
    // Without audio the item is hidden, whereas with audio but no link it stays visible and
    // disabled.
    EXPECT_FALSE(menus.PUPlayVerseLinkAudio->isVisible());
    FStudyTools.FAudioAvailable = true;

    // A verse list of 30 ranges: two columns, and an item moves the Bible panel.
    QStringList refs;
    // Gives "Gen1.1" to "Gen30.1", joined with semicolons into a single link.
    for (int chapter = 1; chapter <= 30; ++chapter)
        refs << QStringLiteral("Gen%1.1").arg(chapter);
    menus.PrepareRightClickMenu(QStringLiteral("orrindel://verselist/") + refs.join(';'));
    EXPECT_TRUE(menus.PUCopyLinkedVerse->isEnabled());
    EXPECT_TRUE(menus.PUGoBible->isVisible());
    ASSERT_EQ(menus.GoBibleMenu->Items().size(), 30);
    // A column takes 25 items, so 30 of them need two: items 0 to 24 stand in the first column and
    // 25 to 29 in the second.
    EXPECT_EQ(menus.GoBibleMenu->ColumnCount(), 2);
    EXPECT_EQ(menus.GoBibleMenu->ItemColumns().value(24), 0);
    EXPECT_EQ(menus.GoBibleMenu->ItemColumns().value(25), 1);
    EXPECT_EQ(menus.GoBibleMenu->Items().value(1)->text(), QStringLiteral("Genesis 2:1"));
    EXPECT_EQ(menus.PUPlayVerseLinkAudio->text(), QStringLiteral("Play Audio for Gen 1:1"));
    // Items count from 0 and the chapters from 1, so item 26 is Genesis 27:1.
    menus.GoBibleMenu->Items().value(26)->trigger();
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("SetFrameBibleVerse %1").arg(V(kGenesis, 27, 1))));
    menus.PUPlayVerseLinkAudio->trigger();
    // For a list of passages the audio takes the first one, Gen 1:1, which is also the one named
    // in the item's caption.
    EXPECT_EQ(FStudyTools.Calls.value(0),
              QStringLiteral("PlayVerseAudio %1 0 view 0 %1 -1 0").arg(V(kGenesis, 1, 1)));

    // A "bible" link: copy on, no passages.
    menus.PrepareRightClickMenu(QStringLiteral("orrindel://bible/John3.16"));
    EXPECT_TRUE(menus.PUCopyLinkedVerse->isEnabled());
    EXPECT_FALSE(menus.PUGoBible->isVisible());

    // The page's own reference link, then the whole menu as the user sees it.
    menus.PrepareRightClickMenu(QStringLiteral("vrl:6619+2"));
    // This is the link in the text of Ps 23:1. The passage item names the first verse alone, while
    // the audio item in the list below names the whole range, John 3:16-18.
    EXPECT_EQ(menus.GoBibleMenu->Items().value(0)->text(), QStringLiteral("John 3:16"));
    // The items follow different things: copying, passages and audio follow the link, while the
    // verse guide keeps to the panel's own verse, Psa 23:1. Nothing is selected and no editor is
    // at work, so those items are off.
    EXPECT_EQ(MenuItems(*menus.PopupRightClick), (QStringList{"Copy Selected Text (off)",
                                                              "Append Selected Text (off)",
                                                              "Copy Verse(s) from this Link",
                                                              "Copy All",
                                                              "-",
                                                              "Search Bible for Selected Text (off)",
                                                              "Topic Guide for Selected Text (off)",
                                                              "-",
                                                              "Load all Referenced Verses",
                                                              "Go to Bible Passage",
                                                              "Verse Guide for Psa 23:1",
                                                              "-",
                                                              "Set Bookmark",
                                                              "-",
                                                              "Play Audio for John 3:16-18",
                                                              "-",
                                                              "Print this window",
                                                              "Find in displayed text...",
                                                              "Clone Panel",
                                                              "-",
                                                              "Edit Commentary",
                                                              "Send Commentary Link to Editor (off)",
                                                              "-",
                                                              "Mine module information..."}));
    EXPECT_TRUE(
        ShotWithMenu(*FWindow, *menus.PopupRightClick, QStringLiteral("commentary-panel-right-click-menu")));

    // Not a number: the error reaches the caller and no menu shows.
    EXPECT_THROW(menus.RightClicked(QStringLiteral("vrl:12G4"), 10, 10), Exception);
    // The exception leaves RightClicked before the popup. The picture above closed the menu, so it
    // would be visible here only if this call had opened it.
    EXPECT_FALSE(menus.PopupRightClick->isVisible());
}

TEST_F(CommentaryMenus, BookmarksTabMenuAndEditorLink)
{
    TCommentMenus& menus = *FPanel->Menus;
    FPanel->LoadModuleAndEntryByVerse(1, E(kGenesis, 1, 2), false, 0, 0);
    Ready();
    // Bookmarks are shared settings, so the slot is emptied first. The scroll point is filled in
    // by hand, and setting the bookmark must keep it: the 7 is still there after the other fields
    // are written.
    Properties.Bookmarks[0] = TBookmark();
    Properties.Bookmarks[0].ScrollPoint = 7;
    FPanel->ActionListUpdate();
    // Slot 0 is shown as number 10, with the "&" before its last digit as the menu key.
    EXPECT_EQ(menus.ActionSetBookmark[0]->text(), QStringLiteral("1&0, not currently used"));
    EXPECT_TRUE(menus.ActionSetBookmark[0]->isEnabled());
    menus.ActionSetBookmark[0]->trigger();
    EXPECT_EQ(Properties.Bookmarks[0], (TBookmark{1, "Mine", E(kGenesis, 1, 2), "Gen 1:2", 7}));
    FPanel->ActionListUpdate();
    EXPECT_EQ(menus.ActionSetBookmark[0]->text(), QStringLiteral("1&0: currently \"Mine: Gen 1:2\""));

    // The menu is prepared for the tab under the mouse, here tab 1, so its information item names
    // Mine.
    menus.PrepareTabMenu(1);
    EXPECT_EQ(MenuItems(*menus.PopupMenuTabs).value(0), QStringLiteral("Mine Module Information..."));
    // Items are read with a star after the checked one, so the list shows both the order and the
    // current module.
    QStringList all;
    for (const QAction* item : menus.PopupSubmenuAllTabs->actions())
        all << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
    EXPECT_EQ(all, (QStringList{"[MHCC] " + MenuText(FCommentary->Title()), "[Mine] My Notes *"}));
    // The position in the submenu is the module's number, which the main window receives as 0.
    menus.PopupSubmenuAllTabs->actions().value(0)->trigger();
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("CommentaryMenuItemClick 0")));
    menus.PopupMenuItemModuleInfo->trigger();
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("ShowResourceAuthorDetail Mine")));
    EXPECT_TRUE(ShotWithMenu(*FWindow, *menus.PopupMenuTabs, QStringLiteral("commentary-panel-tab-menu")));

    // The editor takes a link to the verse while it edits.
    TFakeEditor editor;
    // Whether the editor is editing is a flag apart from whether it is visible; sending a link
    // depends on this one.
    editor.FEditing = true;
    menus.PrepareRightClickMenu(QString());
    ASSERT_TRUE(menus.PUSendLinkToEditor->isEnabled());
    menus.PUSendLinkToEditor->trigger();
    // The link's address has the short form Gen1.2, and its text is the module and the verse as
    // the bookmark shows them.
    EXPECT_EQ(editor.Calls,
              QStringList{"InsertResourceLink <a href=\"orrindel://cmty+Mine/Gen1.2\">Mine: Gen 1:2</a>"});
}

// The same arrangement for the book panel: the read-only book FNaves is number 0 and the user book
// Mine number 1. Mine starts with abraham, grace and Promises, the last without a text, and the
// tests change it through the panel's commands and compare titles, picker and page.
class BookMenus : public TextPanelTest<TFrameDictView, DefaultLibraryWithNavesTest>
{
protected:
    void SetUp() override
    {
        TextPanelTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(FNaves);
        ASSERT_TRUE(FDir.isValid());
        // The lower-case titles are needed later: a step below renames abraham to Abraham, which
        // changes nothing but the case.
        FPath = ResourceFixture::BuildMine(
            FDir.path(), false,
            ResourceFixture::Entries({{"abraham", QStringLiteral("<p>Father.</p>")},
                                      {"grace", QStringLiteral("<p>Favour.</p>")},
                                      {"Promises", std::nullopt}}),
            true, FKJV.get());
        FMine = std::make_unique<TQVDictionaryModule>(FPath);
        FMain->FDictionaries = {FNaves.get(), FMine.get()};
        ShowPanel(760, 520, [this](QWidget* window) {
            auto* panel = new TFrameDictView(window);
            FMain->FFrameDict = panel;
            panel->Initialize(FMain->FDictionaries);
            return panel;
        });
        auto prompts = std::make_unique<TScriptedPrompts>();
        FPrompts = prompts.get();
        FPanel->Menus->SetPrompts(std::move(prompts));
    }
    void TearDown() override
    {
        // The window goes before the book its panel shows, as in the commentary fixture.
        FWindow.reset();
        FMine.reset();
        TextPanelTest::TearDown();
    }

    QString TitleBlockText()
    {
        // Gives an empty text when the page has no title element, so a check on it fails with a
        // readable message instead of a script error.
        return Eval(View(), QStringLiteral("(function () { var e = document.getElementById('Iqvpaneltitle');"
                                           " return e ? e.innerText : ''; })()"))
            .toString();
    }
    QStringList Titles() const
    {
        QStringList titles;
        // Read from the open module in its own order, so comparing the list checks the sorting
        // too.
        for (int i = 0; i < FMine->EntryTitles().Count(); ++i)
            titles << FMine->EntryTitles()[i];
        return titles;
    }

    QTemporaryDir FDir;
    QString FPath;
    std::unique_ptr<TQVDictionaryModule> FMine;
    TScriptedPrompts* FPrompts = nullptr;
};

TEST_F(BookMenus, ToolBarEndsWithTheTopicGuideQuickSearchAndTheEntryCommands)
{
    EXPECT_EQ(ToolBarTail(*FPanel->ToolBar1, 7),
              (QStringList{"-", "ActionTopicGuideDct", "ActionQuickSearch", "-", "ActionEditEntry",
                           "ActionNewEntry", "ActionDeleteEntry"}));
}

// The steps run on one book, and each starts from the titles the step before left behind, so a
// step cannot be moved or dropped without changing those after it.
TEST_F(BookMenus, EntryCommandsChangeTheBookAndShowTheEntry)
{
    TDictMenus& menus = *FPanel->Menus;
    enum TAct
    {
        aNew,
        aRename,
        aDelete
    };
    struct Step
    {
        const char* Name;
        const char* Shown; ///< the entry shown before the command
        TAct Act;
        // The texts typed into the title prompt, in order. An empty optional is Cancel.
        std::vector<std::optional<QString>> Answers;
        // The answer to the question before deleting; new entries and renames do not depend on it.
        bool Yes;
        QStringList Titles; ///< the book's titles after
        QString Picker;     ///< the picker's text after
    };
    // Titles sort and compare without regard to case: Moses goes between grace and Promises, and
    // "moses" is refused as a duplicate. Deleting Moses at 1 shows Promises, which moves up to 1.
    // Deleting Zion at 2, the last, goes back to Promises at 1.
    const Step steps[] = {
        {"new entry",
         "grace",
         aNew,
         {QStringLiteral("Moses")},
         false,
         {"abraham", "grace", "Moses", "Promises"},
         "Moses"},
        {"refused duplicate, then cancelled",
         "grace",
         aNew,
         {QStringLiteral("moses"), std::nullopt},
         false,
         {"abraham", "grace", "Moses", "Promises"},
         "grace"},
        {"rename changing the case",
         "abraham",
         aRename,
         {QStringLiteral("Abraham")},
         false,
         {"Abraham", "grace", "Moses", "Promises"},
         "Abraham"},
        {"rename moving the entry",
         "grace",
         aRename,
         {QStringLiteral("Zion")},
         false,
         {"Abraham", "Moses", "Promises", "Zion"},
         "Zion"},
        // The entry after the deleted one shows; after the last, the new last one.
        {"delete", "Moses", aDelete, {}, true, {"Abraham", "Promises", "Zion"}, "Promises"},
        {"delete the last", "Zion", aDelete, {}, true, {"Abraham", "Promises"}, "Promises"},
        {"delete without Yes", "Abraham", aDelete, {}, false, {"Abraham", "Promises"}, "Abraham"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // The entry is looked up by title each time, because the steps add, remove and move
        // entries and so shift the numbers.
        FPanel->SetDictAndEntry(FMine.get(), FindEntryTitle(FMine->EntryTitles(), QLatin1String(step.Shown)),
                                0, 0);
        Ready();
        FPanel->ActionListUpdate();
        // Replaces the whole list, so an answer left over from one step cannot be used by the
        // next.
        FPrompts->Answers.assign(step.Answers.begin(), step.Answers.end());
        FPrompts->Yes = step.Yes;
        QAction* action = step.Act == aNew      ? menus.ActionNewEntry
                          : step.Act == aRename ? menus.ActionRenameEntry
                                                : menus.ActionDeleteEntry;
        // Triggering a disabled action does nothing in Qt, so a wrong enabling is caught here and
        // not as a puzzling difference in the titles.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(Titles(), step.Titles);
        // The picker, the panel's entry and the page's title block are updated apart from each
        // other, so all three are compared with the same title.
        EXPECT_EQ(FPanel->vComboEdit->EditText(), step.Picker);
        EXPECT_EQ(FPanel->EntryTitle(), step.Picker);
        // The page loads after the command returns; without waiting, the title block could still
        // be that of the entry before.
        Ready();
        EXPECT_TRUE(TitleBlockText().contains(step.Picker)) << qPrintable(TitleBlockText());
    }
    // The refused title was answered with the message and asked again.
    EXPECT_TRUE(FPrompts->Log.contains(QStringLiteral(
        "Error Mine already contains an entry by that title. Please enter a different title.")));
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("InvalidateTOC")));
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("ReloadCmtyAndDictPanels Mine")));
    // A reader of the file sees the same book.
    EXPECT_EQ(ResourceFixture::OpenModule(FPath, false)->EntryTitles().Count(), 2);

    // Deleting the only entry leaves the view empty.
    FPrompts->Yes = true;
    // Two entries are left from the steps. Entry 0 is deleted twice, since the second one moves up
    // to 0 after the first pass.
    for (int left = 2; left > 0; --left) {
        FPanel->SetDictAndEntry(FMine.get(), 0, 0, 0);
        FPanel->ActionListUpdate();
        menus.ActionDeleteEntry->trigger();
    }
    EXPECT_EQ(FMine->EntryCount(), 0);
    // -1 stands for no entry. New stays enabled below, as it is the way to fill an empty book
    // again, while Delete has nothing to work on.
    EXPECT_EQ(FPanel->Entry(), -1);
    FPanel->ActionListUpdate();
    EXPECT_TRUE(menus.ActionNewEntry->isEnabled());
    EXPECT_FALSE(menus.ActionDeleteEntry->isEnabled());
}

TEST_F(BookMenus, ReadOnlyBooksOfferNoChangesAndEditReachesTheEditor)
{
    TDictMenus& menus = *FPanel->Menus;
    // The four commands that change a book are off for this read-only one, but the topic guide
    // only reads the title and stays on.
    FPanel->SetDictAndEntry(FNaves.get(), 0, 0, 0);
    Ready();
    FPanel->ActionListUpdate();
    for (QAction* action :
         {menus.ActionNewEntry, menus.ActionEditEntry, menus.ActionDeleteEntry, menus.ActionRenameEntry})
        EXPECT_FALSE(action->isEnabled()) << qPrintable(action->objectName());
    EXPECT_TRUE(menus.ActionTopicGuideDct->isEnabled());

    // The entry number is kept because the calls to the editor and to the contents window are
    // checked against it.
    const int grace = FindEntryTitle(FMine->EntryTitles(), QStringLiteral("grace"));
    FPanel->SetDictAndEntry(FMine.get(), grace, 0, 0);
    Ready();
    TFakeEditor editor;
    editor.FVisible = false;
    FPanel->ActionListUpdate();
    // The captions carry the title of the entry shown, so they are brought up to date together
    // with the enabling.
    EXPECT_EQ(menus.ActionRenameEntry->text(), QStringLiteral("Rename Entry Title \"grace\"..."));
    EXPECT_EQ(menus.ActionTopicGuideDct->text(), QStringLiteral("Topic Guide for \"grace\""));
    menus.ActionEditEntry->trigger();
    EXPECT_EQ(editor.Calls, QStringList{QStringLiteral("StartEditor Mine %1").arg(grace)});
    menus.ableofContentsTool1->trigger();
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("ShowTOCEntry Mine %1").arg(grace)));

    // While the editor shows, nothing changes the book.
    editor.FVisible = true;
    // The module is the same as before and only the editor's visibility has changed, so this call
    // alone turns the commands off.
    FPanel->ActionListUpdate();
    EXPECT_FALSE(menus.ActionNewEntry->isEnabled());
    EXPECT_FALSE(menus.ActionEditEntry->isEnabled());

    // A book bookmark is kept by title; the editor link names the entry.
    Properties.Bookmarks[4] = TBookmark();
    menus.ActionSetBookmark[4]->trigger();
    // A book entry has no verse, hence the -1, and the title serves to find it again. The first
    // field is 2 for a book, where the commentary bookmark above has 1.
    EXPECT_EQ(Properties.Bookmarks[4], (TBookmark{2, "Mine", -1, "grace", 0}));
    editor.FEditing = true;
    menus.PrepareRightClickMenu(QString());
    menus.PUSendLinkToEditor->trigger();
    // Call 0 is the StartEditor from the edit command above, so the link is call 1.
    EXPECT_EQ(editor.Calls.value(1),
              QStringLiteral("InsertResourceLink <a href=\"orrindel://book+Mine/grace\">Mine grace</a>"));

    // The editor is visible and editing, so renaming is off while sending a link is on. The two
    // dashes in a row have no visible item between them: the helper lists separators as they are,
    // while Qt draws neighbouring ones as one.
    EXPECT_EQ(MenuItems(*menus.PopupRightClick), (QStringList{"Copy Selected Text (off)",
                                                              "Append Selected Text (off)",
                                                              "Copy Verse(s) from this Link (off)",
                                                              "Copy All",
                                                              "-",
                                                              "Search Bible for Selected Text (off)",
                                                              "Topic Guide for Selected Text (off)",
                                                              "-",
                                                              "Load all Referenced Verses (off)",
                                                              "Topic Guide for \"grace\"",
                                                              "Table of Contents Tool...",
                                                              "-",
                                                              "Set Bookmark",
                                                              "-",
                                                              "-",
                                                              "Find in displayed text...",
                                                              "Print this window",
                                                              "Clone Panel",
                                                              "-",
                                                              "Rename Entry Title \"grace\"... (off)",
                                                              "Send Book Entry Link to Editor",
                                                              "-",
                                                              "Mine module information..."}));
    // With the editor hidden again the picture shows the menu with renaming enabled.
    editor.FVisible = false;
    FPanel->ActionListUpdate();
    EXPECT_TRUE(
        ShotWithMenu(*FWindow, *menus.PopupRightClick, QStringLiteral("book-panel-right-click-menu")));
    menus.PrepareTabMenu(0);
    EXPECT_TRUE(ShotWithMenu(*FWindow, *menus.PopupMenuTabs, QStringLiteral("book-panel-tab-menu")));
}

TEST_F(BookMenus, AFailedSaveLeavesTheBookAndThePanelAsTheyWere)
{
    TDictMenus& menus = *FPanel->Menus;
    // The number is kept to check at the end that the panel still stands on the same entry, and
    // not merely on the same title.
    const int grace = FindEntryTitle(FMine->EntryTitles(), QStringLiteral("grace"));
    FPanel->SetDictAndEntry(FMine.get(), grace, 0, 0);
    Ready();
    FPanel->ActionListUpdate();
    const QByteArray before = ResourceFixture::ReadFileBytes(FPath);
    // Stays set for both commands, so the new entry and the deletion each fail while saving.
    FPrompts->DiskFull = true; // the new module file cannot be written
    // A title not yet in the book, so the command gets past the duplicate check and as far as
    // saving.
    FPrompts->Answers = {QStringLiteral("Moses")};
    menus.ActionNewEntry->trigger();
    FPrompts->Yes = true;
    menus.ActionDeleteEntry->trigger();

    EXPECT_EQ(ResourceFixture::ReadFileBytes(FPath), before);
    // The file was compared above; this compares the open module, which must not keep a change
    // that could not be saved.
    EXPECT_EQ(Titles(), (QStringList{"abraham", "grace", "Promises"}));
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("grace"));
    EXPECT_EQ(FPanel->Entry(), grace);
    // Each failure told the user why, and nothing was refreshed.
    EXPECT_EQ(FPrompts->Log.filter(QStringLiteral("Error ")).size(), 2)
        << qPrintable(FPrompts->Log.join('\n'));
    // Refreshing the other windows is left to successful commands. Both calls are in the log after
    // the successful steps of the earlier test, so their absence here comes from the failure.
    EXPECT_FALSE(FMain->Calls.contains(QStringLiteral("InvalidateTOC")));
    EXPECT_FALSE(FMain->Calls.contains(QStringLiteral("ReloadCmtyAndDictPanels Mine")));
}

} // namespace
