// The Bible panel's right-click menu over the default library (skips without it): the prepared menu
// for a table of right clicks, word markup through the markup menu's commands (page and highlighter
// file), the clear commands, the default colour and Ctrl+H, the copy commands against the verse
// formatter, the bookmark slots and the look-ups that reach the main window and the study tools.
// Each test case starts the browser engine once, so related checks share a case.
#include "panels/widgets/BibleContextMenu.h"

#include "fixtures/FakeEditor.h"
#include "fixtures/FakeStudyTools.h"
#include "fixtures/VerseSelection.h"
#include "panels/widgets/BibleMarkupMenu.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/TextPanelFixture.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/VerseFormat.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kJohn = 43;

class BibleMenu : public TextPanelTest<TFrameBibleView>
{
protected:
    void SetUp() override
    {
        TextPanelTest::SetUp();
        if (IsSkipped())
            return;
        FMain->FKJVSLBible = FKJV.get();
        FMain->FUserHighlighter.SetFileName(FDir.filePath(QStringLiteral("Highlighting.qv6hilite")));
        // As the main window does: every save re-renders the Bible panel, its scroll position kept.
        FMain->FUserHighlighter.SetOnSave([this] {
            ++FSaves;
            FPanel->Reload(true);
        });
        ShowPanel(900, 620, [this](QWidget* window) {
            auto* panel = new TFrameBibleView(window);
            panel->SetLexicons(FHebLex.get(), FGrkLex.get());
            panel->SetStrongsData(FStrongs.get());
            panel->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries,
                              Properties.BibleViewProperties, true);
            panel->SetCurrentBible(FKJV.get());
            FMain->FFrameBible = panel;
            return panel;
        });
        FPanel->MarkupMenu().Confirm = [this](const QString& question) {
            FQuestions << question;
            return FAnswer;
        };
        FPanel->ContextMenu().ShowMessage = [this](const QString& text) { FMessages << text; };
    }

    TBibleContextMenu& Menu() { return FPanel->ContextMenu(); }
    TBibleMarkupMenu& Markup() { return FPanel->MarkupMenu(); }

    /// Prepares the menu as a right click on `verse` (absolute; anything else: no verse) would.
    void RightClick(int verse, const QString& url = QString(), const QString& word = QString())
    {
        TBibleRightClick click;
        click.ClickedVerse = verse;
        click.URL = url;
        click.ClickedWord = word;
        click.HasSelection = View().SelectionExists();
        Menu().Prepare(click, 5, 5);
    }

    /// Selects, in verse `verse`'s text, from the first `from` to the end of the first `to` after it.
    void SelectWords(int verse, const QString& from, const QString& to)
    {
        Eval(View(), SelectVerseWordsScript(verse, from, to));
        ASSERT_TRUE(WaitUntil([this] { return View().SelectionExists(); }, 10000));
    }

    /// Elements of verse `verse`'s row whose style has `property` (the marks the page shows).
    int Marks(int verse, const QString& property)
    {
        return Eval(View(), QStringLiteral("document.getElementById('Yqvbidvttd%1').parentElement"
                                           ".querySelectorAll('[style*=\"%2\"]').length")
                                .arg(verse)
                                .arg(property))
            .toInt();
    }

    /// The colour item of the markup menu for `type` and `rgb`, as built for the pop-up.
    QAction* ColorItem(TMarkupType type, int rgb)
    {
        const QString kind = type == mtHighlight ? TBibleMarkupMenu::kHilight : TBibleMarkupMenu::kUnderline;
        for (QAction* item : Markup().PopupMenuHighlight->Items())
            if (item->text() == kind && item->data().toInt() == rgb)
                return item;
        return nullptr;
    }

    /// The highlights of verse `verse` in the data file (read anew).
    int WordsInFile(int verse)
    {
        TBibleHighlighter back(QStringLiteral("read"));
        back.LoadFromFile(FMain->FUserHighlighter.FileName());
        const TBHWordHighlights* words = back.GetHilighterData(FKJV->ShortTitle(), verse);
        return words ? static_cast<int>(words->size()) : 0;
    }

    QTemporaryDir FDir;
    TFakeStudyTools FStudyTools;
    int FSaves = 0;
    QStringList FQuestions;
    QStringList FMessages;
    bool FAnswer = true;
};

TEST_F(BibleMenu, PreparesTheMenuForEachKindOfRightClick)
{
    FPanel->SetVerse(V(kJohn, 3, 16));
    Ready();
    // A chapter of 40 verses (Exodus 40 has 38; Mark 4 has 41): found in the KJV.
    int forty = 0;
    for (int book = 1; book <= FKJV->NumberOfBooks() && !forty; ++book)
        for (int chapter = 1; chapter <= FKJV->GetMaxChapter(book) && !forty; ++chapter)
            if (FKJV->GetVerseNum(book, chapter, 255) - FKJV->GetVerseNum(book, chapter, 1) + 1 == 40)
                forty = FKJV->GetVerseNum(book, chapter, 1);
    ASSERT_GT(forty, 0);

    // Beyond the Bible: the panel's verse, and "Clear Markup From Verse" disabled with its plain caption.
    RightClick(40000);
    EXPECT_EQ(Menu().PUCopyVerse->text(), QStringLiteral("Copy John 3:16"));
    EXPECT_EQ(Menu().PUSetBookmark->title(), QStringLiteral("Set &Bookmark to John 3:16"));
    EXPECT_FALSE(Menu().PUSearchStrongsG->isVisible());
    EXPECT_FALSE(Menu().PUSearchStrongsH->isVisible());
    Markup().BuildHighlightMenu();
    EXPECT_FALSE(Markup().PUHClearAllVerse->isEnabled());
    EXPECT_EQ(Markup().PUHClearAllVerse->text(), QStringLiteral("Clear Markup From Verse"));

    // Verse 20 of 40: "Copy From Verse" lists 21 .. 40, the item 40 beginning a second column.
    RightClick(forty + 19);
    ASSERT_TRUE(Menu().PUCopyFrom->isEnabled());
    const QList<QAction*> items = Menu().PUCopyFromItems->Items();
    ASSERT_EQ(items.size(), 20);
    EXPECT_EQ(items.front()->text(), QStringLiteral("21"));
    EXPECT_EQ(items.back()->text(), QStringLiteral("40"));
    EXPECT_EQ(Menu().PUCopyFromItems->ItemColumns(), (QList<int>(19, 0) << 1));
    // Choosing 25 copies verses 20 .. 25 as the formatter writes them.
    QGuiApplication::clipboard()->clear();
    items[4]->trigger();
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        BuildVerseCopyTexts({{forty + 19, forty + 24}}, *FKJV, Properties.ExportFormatProperties).Plain);
    RightClick(forty + 39);
    EXPECT_FALSE(Menu().PUCopyFrom->isEnabled());

    // The Greek Strong's link 3056: only the Greek item, searching the KJV with Strong's numbers.
    RightClick(V(kJohn, 1, 1), QStringLiteral("strongs/G3056"));
    EXPECT_TRUE(Menu().PUSearchStrongsG->isVisible());
    EXPECT_FALSE(Menu().PUSearchStrongsH->isVisible());
    EXPECT_EQ(Menu().PUSearchStrongsG->text(), QStringLiteral("Search Bible for G3056"));
    Menu().PUSearchStrongsG->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("ExecuteBibleSearch G3056|%1|1|0").arg(FKJV->ShortTitle()));

    // The display submenus and the audio items are in the menu; without chapter audio the verse
    // items stay hidden.
    const QList<QAction*> actions = Menu().PopupRightClick->actions();
    EXPECT_TRUE(actions.contains(FPanel->PanelConfiguration1->menuAction()));
    EXPECT_TRUE(actions.contains(FPanel->PUCompareVersion->menuAction()));
    EXPECT_TRUE(actions.contains(Menu().PUPlayVerse));
    EXPECT_FALSE(Menu().PUPlayVerse->isVisible());
    EXPECT_FALSE(Menu().CopyHTMLSource1->isVisible());
    EXPECT_TRUE(FPanel->PUCompareVersion->isEnabled()); // rebuilt: two Bibles
    Menu().PopupRightClick->popup(FWindow->mapToGlobal(QPoint(100, 100)));
    EXPECT_TRUE(WaitUntil([this] { return Menu().PopupRightClick->isVisible(); }, 5000));
    EXPECT_TRUE(SaveScreenshot(*Menu().PopupRightClick, QStringLiteral("bible-context-menu")));
    Menu().PopupRightClick->close();
}

TEST_F(BibleMenu, MarksWordsPhrasesAndVersesAndClearsThem)
{
    const int v16 = V(kJohn, 3, 16), v17 = V(kJohn, 3, 17), v18 = V(kJohn, 3, 18);
    FPanel->SetVerse(v16);
    Ready();
    const int yellow = Properties.MarkupColors[0], red = Properties.MarkupColors[1];

    // A word: highlighted; the colour becomes the default.
    SelectWords(v16, QStringLiteral("loved"), QStringLiteral("loved"));
    Markup().BuildHighlightMenu();
    EXPECT_TRUE(Markup().PUHHilightNone->isEnabled());
    EXPECT_EQ(Markup().PUHHilightNone->text(), QStringLiteral("No Highlight"));
    ASSERT_NE(ColorItem(mtHighlight, red), nullptr);
    ColorItem(mtHighlight, red)->trigger();
    Ready();
    EXPECT_EQ(FSaves, 1);
    EXPECT_EQ(WordsInFile(v16), 1);
    EXPECT_GT(Marks(v16, QStringLiteral("background-color")), 0);
    EXPECT_EQ(Properties.LastMarkupAction, (TLastMarkupAction{mtHighlight, red}));

    // A phrase: underlined.
    SelectWords(v17, QStringLiteral("God sent"), QStringLiteral("Son"));
    Markup().BuildHighlightMenu();
    ColorItem(mtUnderline, yellow)->trigger();
    Ready();
    EXPECT_EQ(WordsInFile(v17), 5); // God sent not his Son
    EXPECT_GT(Marks(v17, QStringLiteral("border-bottom")), 0);

    // A whole verse, through Ctrl+H with the default colour (the last one chosen: the underline).
    SelectWords(v18, QStringLiteral("He"), QStringLiteral("God."));
    View().OnUserHighlightKeyPress()(&View());
    Ready();
    EXPECT_GT(WordsInFile(v18), 30); // the verse's 35 words
    EXPECT_GT(Marks(v18, QStringLiteral("border-bottom")), 0);
    EXPECT_EQ(FSaves, 3);
    EXPECT_TRUE(Shot(QStringLiteral("bible-panel-markup")));

    // "No Underline" on words with both marks keeps the background.
    SelectWords(v16, QStringLiteral("loved"), QStringLiteral("loved"));
    Markup().BuildHighlightMenu();
    ColorItem(mtUnderline, yellow)->trigger();
    Ready();
    SelectWords(v16, QStringLiteral("loved"), QStringLiteral("loved"));
    Markup().BuildHighlightMenu();
    Markup().PUHUnderlineNone->trigger();
    Ready();
    EXPECT_GT(Marks(v16, QStringLiteral("background-color")), 0);
    EXPECT_EQ(Marks(v16, QStringLiteral("border-bottom")), 0);

    // The markup menu with its three columns and the default marked on the chosen swatch.
    SelectWords(v17, QStringLiteral("God sent"), QStringLiteral("Son"));
    Markup().PopupAt(FWindow->mapToGlobal(QPoint(40, 40)));
    EXPECT_EQ(Markup().PopupMenuHighlight->ColumnCount(), 3);
    EXPECT_EQ(Markup().PUHClearAllVerse->text(), QStringLiteral("Clear Markup From Verse 17"));
    EXPECT_TRUE(Markup().PUHClearAllVerse->isEnabled());
    EXPECT_TRUE(SaveScreenshot(*Markup().PopupMenuHighlight, QStringLiteral("bible-markup-menu")));
    Markup().PopupMenuHighlight->close();

    // Clear from the selection: no question.
    Markup().ClearFromSelection();
    Ready();
    EXPECT_EQ(WordsInFile(v17), 0);
    EXPECT_TRUE(FQuestions.isEmpty());

    // Clear from a clicked verse: asked; declined, nothing goes (the file is written all the same).
    View().SelectNone();
    ASSERT_TRUE(WaitUntil([this] { return !View().SelectionExists(); }));
    RightClick(v16);
    Markup().BuildHighlightMenu();
    EXPECT_EQ(Markup().PUHClearAllVerse->text(), QStringLiteral("Clear Markup From Verse 16"));
    FAnswer = false;
    const int saves = FSaves;
    Markup().PUHClearAllVerse->trigger();
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_TRUE(FQuestions[0].startsWith(QStringLiteral("You are about to delete all highlighting and "
                                                        "underlining from %1, KJV. ")
                                             .arg(FKJV->ReadableVerseRefs(v16, v16, true))))
        << qPrintable(FQuestions[0]);
    EXPECT_EQ(FSaves, saves + 1);
    EXPECT_EQ(WordsInFile(v16), 1);
    FAnswer = true;
    Markup().PUHClearAllVerse->trigger();
    Ready();
    EXPECT_EQ(WordsInFile(v16), 0);
    EXPECT_EQ(Marks(v16, QStringLiteral("background-color")), 0);

    // Clear the chapter: verse 18 goes too.
    Markup().BuildHighlightMenu();
    EXPECT_TRUE(Markup().PUHClearAllChapter->isEnabled());
    Markup().PUHClearAllChapter->trigger();
    Ready();
    EXPECT_EQ(WordsInFile(v18), 0);
    EXPECT_EQ(Marks(v18, QStringLiteral("border-bottom")), 0);
}

TEST_F(BibleMenu, HighlightsOffDisableTheMarkupCommandsAndCtrlH)
{
    Properties.BibleViewProperties.ShowUserHighlights = false;
    FPanel->SetVerse(V(kJohn, 3, 16));
    FPanel->Reload(false);
    Ready();
    FPanel->ActionListUpdate();
    EXPECT_FALSE(Markup().RzToolButtonMarkup->isEnabled());
    EXPECT_TRUE(Markup().RzToolButtonMarkup->toolTip().contains(QStringLiteral("currently disabled")));
    EXPECT_FALSE(Markup().ActionApplyHighlight->isEnabled());
    EXPECT_FALSE(Markup().ActionApplyLastHighlightAction->isEnabled());
    SelectWords(V(kJohn, 3, 16), QStringLiteral("loved"), QStringLiteral("loved"));
    View().OnUserHighlightKeyPress()(&View());
    EXPECT_EQ(FSaves, 0);
    EXPECT_FALSE(FMain->FUserHighlighter.MarkupExists());
}

TEST_F(BibleMenu, CopyCommandsPutTheFormattersText)
{
    const int v16 = V(kJohn, 3, 16);
    FPanel->SetVerse(v16);
    Ready();
    QClipboard* clipboard = QGuiApplication::clipboard();
    RightClick(v16);
    Menu().PUCopyVerse->trigger();
    const TVerseCopyTexts verse = BuildVerseCopyTexts({{v16, v16}}, *FKJV, Properties.ExportFormatProperties);
    EXPECT_EQ(clipboard->text(), verse.Plain);

    // The selection: as HTML and text, appended as text, or forced to plain text.
    SelectWords(v16, QStringLiteral("For God"), QStringLiteral("world"));
    FPanel->ActionListUpdate();
    ASSERT_TRUE(Menu().ActionCopySelection->isEnabled());
    Menu().ActionCopySelection->trigger();
    EXPECT_EQ(clipboard->text(), View().SelText());
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_TRUE(clipboard->mimeData()->hasHtml());
    clipboard->setText(QStringLiteral("before"));
    Menu().ActionAppendSelection->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("before\r\n") + View().SelText());
    Properties.ForcePlainTextCopy1 = true;
    Menu().ActionCopySelection->trigger();
    EXPECT_FALSE(clipboard->mimeData()->hasHtml());

    // All verses as displayed: the whole chapter, one line per verse.
    Menu().ActionCopyAllVerses->trigger();
    EXPECT_EQ(clipboard->text().count(QLatin1Char('\n')) + 1, 36) << qPrintable(clipboard->text().left(200));
    EXPECT_EQ(Menu().ActionCopyAllVerses->shortcut(), QKeySequence(Qt::Key_F8));
}

TEST_F(BibleMenu, BookmarksListTenSlotsAndSetTheClickedVerse)
{
    Properties.BookmarkTitles.Clear();
    for (int i = 0; i < 10; ++i)
        Properties.BookmarkTitles.Add(i == 4 ? QStringLiteral("Study") : QString());
    FPanel->SetVerse(V(kJohn, 3, 16));
    Ready();
    RightClick(V(kJohn, 3, 16));
    QStringList captions;
    for (const QAction* item : Menu().PUSetBookmark->actions())
        captions << item->text();
    ASSERT_EQ(captions.size(), 10);
    EXPECT_EQ(captions.first(), QStringLiteral("&1, not currently used"));
    EXPECT_EQ(captions[3], QStringLiteral("&4 (Study), not currently used"));
    EXPECT_EQ(captions.last(), QStringLiteral("1&0, not currently used"));

    Menu().PUSetBookmark->actions().last()->trigger(); // slot 0
    EXPECT_EQ(Properties.Bookmarks[0].ModuleType, 0);
    EXPECT_EQ(Properties.Bookmarks[0].Entry, V(kJohn, 3, 16));
    EXPECT_EQ(Properties.Bookmarks[0].ModuleName, FKJV->ShortTitle());
    EXPECT_EQ(Menu().ActionSetBookmark[0]->text(),
              QStringLiteral("1&0: currently \"%1 3:16\"").arg(FKJV->BookName(kJohn, true)));
}

TEST_F(BibleMenu, LookUpsReachTheMainWindowTheToolsAndTheEditor)
{
    const int v16 = V(kJohn, 3, 16);
    FPanel->SetVerse(v16);
    Ready();
    TFakeEditor editor;
    editor.FEditing = true;
    FMain->FTopicGuideEnabled = true;
    RightClick(v16, QString(), QStringLiteral("Loved"));
    ASSERT_TRUE(Menu().PUSendLinkToEditor->isEnabled());
    Menu().PUSendLinkToEditor->trigger();
    EXPECT_EQ(editor.Calls.last(), QStringLiteral("InsertResourceLink #John 3:16# "));
    Menu().PURelatedVerseSearch->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("ExecuteRelatedVerseSearch Bible %1 %1").arg(v16));
    Menu().PUTopicVerse->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("LoadVerseGuide %1 %1 Verse Guide: John 3:16 0").arg(v16));
    ASSERT_TRUE(Menu().PUGoComment->isVisible());
    Menu().PUGoComment->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("LoadCommentaryEntryByVerse %1").arg(v16 - 1));
    ASSERT_EQ(Menu().PUCommentaries->actions().size(), 1);
    Menu().PUCommentaries->actions().first()->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("ShowCommentaryEntry 0 %1").arg(v16 - 1));
    ASSERT_TRUE(Menu().PUEngStrIndexer->isVisible());
    Menu().PUEngStrIndexer->trigger();
    EXPECT_EQ(FStudyTools.Calls.last(), QStringLiteral("EnglishStrongsIndex loved"));
    Menu().ClonePanel1->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("SpawnClonePanel TFrameBibleView 1"));
    FMain->FNoPrinterInstalled = true;
    Menu().Printthiswindow1->trigger();
    EXPECT_EQ(FMessages, QStringList{QStringLiteral("No printers installed.")});

    SelectWords(v16, QStringLiteral("everlasting"), QStringLiteral("life"));
    RightClick(v16);
    ASSERT_TRUE(Menu().PUTopicText->isEnabled());
    Menu().PUTopicText->trigger();
    EXPECT_EQ(FStudyTools.Calls.last(), QStringLiteral("TopicGuideLookup everlasting life"));
    Menu().ActionShowAuthorDetail->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("ShowBibleAuthorDetail"));
    EXPECT_EQ(Menu().ActionShowAuthorDetail->text(),
              FKJV->ShortTitle() + QStringLiteral(" module information..."));
}

/// The client point of the browser at the middle of the first `text` in verse `verse`'s text.
QPoint PointOnWord(TFrameResourceView& view, int verse, const QString& text)
{
    const QVariantList xy =
        Eval(view, QStringLiteral("(function (v, text) {"
                                  " var cell = document.getElementById('Yqvbidvttd' + v).parentElement.children[1];"
                                  " var w = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);"
                                  " for (var n = w.nextNode(); n; n = w.nextNode()) {"
                                  "  var i = n.data.indexOf(text); if (i < 0) continue;"
                                  "  var r = document.createRange(); r.setStart(n, i + 1); r.setEnd(n, i + 2);"
                                  "  var b = r.getBoundingClientRect();"
                                  "  return [Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)]; }"
                                  " return null; })(%1, '%2')")
                       .arg(verse)
                       .arg(text))
            .toList();
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-100, -100);
}

TEST_F(BibleMenu, ARightClickedWordIsSelectedBeforeTheMenuIsBuilt)
{
    const int v16 = V(kJohn, 3, 16);
    FPanel->SetVerse(v16);
    Ready();
    ASSERT_FALSE(View().SelectionExists());
    // A right click on a word of the text, with no selection: the word is selected for the markup
    // commands, and the menu that pops up offers what a selection offers.
    const QPoint point = PointOnWord(View(), v16, QStringLiteral("loved"));
    QWidget* input = View().Browser()->focusProxy();
    ASSERT_NE(input, nullptr);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(point), input->mapToGlobal(QPointF(point)), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &event);
    }
    ASSERT_TRUE(WaitUntil([this] { return Menu().PopupRightClick->isVisible(); }, 10000));
    EXPECT_TRUE(View().SelectionExists());
    EXPECT_EQ(View().SelText().trimmed(), QStringLiteral("loved"));
    EXPECT_TRUE(Menu().ActionCopySelection->isEnabled());
    EXPECT_TRUE(Menu().ActionSearchSelected->isEnabled());
    Menu().PopupRightClick->close();
}

TEST_F(BibleMenu, CopyFromVerseIsASubmenuAndTheMarkupArrowOpensOnAClick)
{
    const int v16 = V(kJohn, 3, 16);
    FPanel->SetVerse(v16);
    Ready();

    // "Copy from ... through verse" is a submenu (its arrow drawn): Right opens its columns with the
    // first verse current, and Enter copies the span.
    RightClick(v16);
    ASSERT_NE(Menu().PUCopyFrom->menu(), nullptr);
    QMenu* menu = Menu().PopupRightClick;
    menu->popup(FWindow->mapToGlobal(QPoint(60, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->setActiveAction(Menu().PUCopyFrom);
    QTest::keyClick(menu, Qt::Key_Right);
    QMenu* columns = Menu().PUCopyFrom->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return columns->isVisible(); }, 5000));
    EXPECT_EQ(Menu().PUCopyFromItems->CurrentIndex(), 0);
    EXPECT_TRUE(SaveScreenshot(*columns, QStringLiteral("bible-context-menu-copy-from")));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(columns->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              BuildVerseCopyTexts({{v16, v16 + 2}}, *FKJV, Properties.ExportFormatProperties).Plain);

    // A click on the markup button's arrow opens the markup menu and leaves it open; a second click
    // closes it.
    QToolButton* button = Markup().RzToolButtonMarkup;
    ASSERT_TRUE(button->isEnabled());
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    const QRect arrow =
        button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
    ASSERT_FALSE(arrow.isEmpty());
    const QPoint at = button->mapTo(FWindow.get(), arrow.center());
    QTest::mouseClick(FWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(Markup().PopupMenuHighlight->isVisible());
    // What the click left queued has run, and the menu is still open.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Markup().PopupMenuHighlight->isVisible());
    QTest::mouseClick(FWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(Markup().PopupMenuHighlight->isVisible());
    EXPECT_EQ(FSaves, 0); // neither click applied a markup
}

} // namespace
