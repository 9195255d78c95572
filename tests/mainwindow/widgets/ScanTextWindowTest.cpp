// The verse scanner in the real main window over the default library (target
// orrindel_default_library; the cases skip without it): opened from its command and from a drop on
// the search band, marking while the user types, hover previews, clicks, the passages menu, Copy All
// Standardized, the settings dialog, and long texts scanned on the worker.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/widgets/chrome/MainQuickEdits.h"
#include "mainwindow/widgets/commands/MainScanText.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/VerseListView.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/GridPopupMenu.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormParseVersesFromText.h"
#include "tools/widgets/FormParseVersesFromTextSettings.h"
#include "tools/widgets/ScanTextMemo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class ScanTextWindow : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        StartShownOverLibrary();
    }

    QAction* ScanAction() const
    {
        return FMain->ToolsMenu->findChild<QAction*>(QStringLiteral("ActionParseVersesFromText"));
    }
    /// The window opened by its command from the Tools menu.
    TFormParseVersesFromText* Open()
    {
        QAction* action = nullptr;
        for (QAction* item : FMain->ToolsMenu->actions())
            if (item->objectName() == QStringLiteral("ActionParseVersesFromText"))
                action = item;
        if (!action)
            return nullptr;
        action->trigger();
        TFormParseVersesFromText* form = &FMain->ScanText().Form();
        return form->isVisible() ? form : nullptr;
    }
    int V(int Book, int Chapter, int Verse) const
    {
        return FMain->KJVBible()->GetVerseNum(Book, Chapter, Verse);
    }
    /// The middle of the second character of mark `Index`, in the editor's viewport.
    static QPoint MarkPoint(TFormParseVersesFromText& Form, int Index)
    {
        QTextCursor at(Form.PlusMemo1->document());
        at.setPosition(Form.PlusMemo1->Marks()[std::size_t(Index)].Start + 1);
        const QRect caret = Form.PlusMemo1->cursorRect(at);
        return QPoint(caret.left() + 3, caret.center().y());
    }
    static QStringList MarkedTexts(TFormParseVersesFromText& Form)
    {
        QStringList marked;
        const QString text = Form.Text();
        for (const TScanMark& mark : Form.PlusMemo1->Marks())
            marked << text.mid(mark.Start, mark.End - mark.Start);
        return marked;
    }
};

TEST_F(ScanTextWindow, OpensFromItsCommandAndMarksReferencesAsTheyAreTyped)
{
    QAction* action = ScanAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F5));
    EXPECT_TRUE(action->isEnabled());
    // The search band's last button runs the same command.
    bool onBand = false;
    for (QToolButton* button : FMain->findChildren<QToolButton*>())
        onBand = onBand || button->defaultAction() == action;
    EXPECT_TRUE(onBand);

    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Scan Text for Verse References"));
    EXPECT_FALSE(form->ActionCopyStandardized->isEnabled());
    form->PlusMemo1->setFocus();
    QTest::keyClicks(form->PlusMemo1, QStringLiteral("Read Joh 3:1"));
    ASSERT_TRUE(WaitFor([&] { return !form->RescanPending(); }));
    EXPECT_EQ(MarkedTexts(*form), QStringList{QStringLiteral("Joh 3:1")});
    QTest::keyClicks(form->PlusMemo1, QStringLiteral("6 and Rom 5:8; 6:23, then Ps 151:2."));
    ASSERT_TRUE(WaitFor([&] { return !form->RescanPending() && form->PlusMemo1->Marks().size() == 2; }));
    EXPECT_EQ(MarkedTexts(*form), (QStringList{QStringLiteral("Joh 3:16"), QStringLiteral("Rom 5:8; 6:23")}));
    EXPECT_TRUE(form->ActionCopyStandardized->isEnabled());
    EXPECT_TRUE(form->ActionLoadVerseListClose->isEnabled());

    // Pointing at a reference: its verse as the hint, the long reference in the status bar.
    form->MemoMouseMove(MarkPoint(*form, 0));
    EXPECT_EQ(form->LastHoverContext, 1);
    EXPECT_EQ(form->StatusText(), QStringLiteral("Recognized: John 3:16"));
    EXPECT_TRUE(form->Hint().contains(QStringLiteral("For God so loved the world")))
        << form->Hint().toStdString();
    form->MemoMouseMove(
        QPoint(form->PlusMemo1->viewport()->width() - 2, form->PlusMemo1->viewport()->height() - 2));
    EXPECT_EQ(form->LastHoverContext, 0);
    EXPECT_TRUE(form->Hint().isEmpty());
    EXPECT_TRUE(form->StatusText().isEmpty());
    // The caret in a reference: the short reference.
    QTextCursor caret = form->PlusMemo1->textCursor();
    caret.setPosition(form->PlusMemo1->Marks()[1].Start + 2);
    form->PlusMemo1->setTextCursor(caret);
    EXPECT_EQ(form->StatusText(), QStringLiteral("Recognized: Rom 5:8; Rom 6:23"));
    EXPECT_TRUE(SaveScreenshot(*form, QStringLiteral("scan-text-window")));
}

TEST_F(ScanTextWindow, ClicksShowThePassageOrThePassagesMenuOrAVerseList)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    Properties.ParseToolClickAction = 0;
    form->SetText(QStringLiteral("Read Joh 3:16, then Rom 5:8; 6:23."));
    ASSERT_EQ(form->PlusMemo1->Marks().size(), 2u);

    // One range: the Bible panel goes there.
    QTest::mouseClick(form->PlusMemo1->viewport(), Qt::LeftButton, {}, MarkPoint(*form, 0));
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == V(43, 3, 16); }));

    // Several ranges: the passages menu, one item each, then "Load Verse List".
    QTest::mouseClick(form->PlusMemo1->viewport(), Qt::LeftButton, {}, MarkPoint(*form, 1));
    TGridPopupMenu* menu = form->PopupMenuPassages;
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    QStringList captions;
    for (QAction* item : menu->Items())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Romans 5:8"), QStringLiteral("Romans 6:23"),
                                     QStringLiteral("-"), QStringLiteral("Load Verse List")}));
    EXPECT_TRUE(SaveScreenshot(*menu, QStringLiteral("scan-text-passages-menu")));
    menu->Items()[1]->trigger();
    menu->close();
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == V(45, 6, 23); }));
    menu->Items()[3]->trigger();
    ASSERT_TRUE(WaitFor([&] { return FMain->FrameVerseList() != nullptr; }));
    EXPECT_EQ(FMain->FrameVerseList()->LoadedVerses(),
              (TVerseList{std::uint16_t(V(45, 5, 8)), std::uint16_t(V(45, 6, 23))}));

    // Click action 1: the verses go to a verse list at once.
    Properties.ParseToolClickAction = 1;
    QTest::mouseClick(form->PlusMemo1->viewport(), Qt::LeftButton, {}, MarkPoint(*form, 0));
    EXPECT_TRUE(WaitFor([&] {
        return FMain->FrameVerseList() &&
               FMain->FrameVerseList()->LoadedVerses() == TVerseList{std::uint16_t(V(43, 3, 16))};
    }));

    // All references, then the window closes.
    form->ButtonLoadVerseListClose->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(WaitFor([&] {
        return FMain->FrameVerseList() &&
               FMain->FrameVerseList()->LoadedVerses() == TVerseList{std::uint16_t(V(43, 3, 16)),
                                                                     std::uint16_t(V(45, 5, 8)),
                                                                     std::uint16_t(V(45, 6, 23))};
    }));
    // Its place is kept.
    TSettingsStore* prefs = FMain->RzRegIniFilePrefs();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->ValueExists(QStringLiteral("ParseVersesForm"), QStringLiteral("Left")));
}

// A double click on a reference with several passages: the first click opens the passages menu
// beside the pointer, clear of where the second click of a double click lands, so that click (which
// the open menu receives) falls outside it and picks no passage.
TEST_F(ScanTextWindow, TheSecondClickOfADoubleClickPicksNoPassage)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    Properties.ParseToolClickAction = 0;
    form->SetText(QStringLiteral("Read Rom 5:8; 6:23."));
    ASSERT_EQ(form->PlusMemo1->Marks().size(), 1u);
    const int shown = V(19, 23, 1);
    FMain->FrameBible()->SetVerse(shown);
    ASSERT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == shown; }));
    form->activateWindow();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    // Through the window system, so that the open menu receives what reaches it.
    QWidget* viewport = form->PlusMemo1->viewport();
    QWindow* window = form->windowHandle();
    const QPoint at = viewport->mapTo(form, MarkPoint(*form, 0));
    const QPoint global = form->mapToGlobal(at);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    Settle();
    TGridPopupMenu* menu = form->PopupMenuPassages;
    ASSERT_EQ(menu->Items().size(), 4);
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const QRect doubleClick(global - QPoint(distance, distance), global + QPoint(distance, distance));
    EXPECT_FALSE(menu->isVisible() && menu->geometry().intersects(doubleClick));
    EXPECT_EQ(FMain->FrameBible()->Verse(), shown);
    EXPECT_EQ(FMain->FrameVerseList(), nullptr);
    // A single click opens it beside the pointer.
    if (menu->isVisible())
        menu->close();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    EXPECT_FALSE(menu->geometry().intersects(doubleClick));
    menu->close();
}

// The small text of a psalm's title shows smaller than the verse in the hint of its reference.
TEST_F(ScanTextWindow, APsalmTitleShowsInSmallTypeInThePreview)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    Properties.ToolTipFontSize = 9;
    Properties.AlwaysUseContextPreview = false;
    form->SetText(QStringLiteral("Ps 3:1"));
    ASSERT_EQ(form->PlusMemo1->Marks().size(), 1u);
    form->MemoMouseMove(MarkPoint(*form, 0));
    ASSERT_TRUE(form->Hint().contains(QStringLiteral("A Psalm of David"))) << form->Hint().toStdString();
    QLabel* tip = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = qobject_cast<QLabel*>(w);
        return tip != nullptr;
    }));
    // What the hint shows: the title's point size against the verse's.
    QTextDocument shown;
    shown.setDefaultFont(tip->font());
    shown.setHtml(tip->text());
    const QTextCursor title = shown.find(QStringLiteral("A Psalm of David"));
    const QTextCursor verse = shown.find(QStringLiteral("LORD"));
    ASSERT_FALSE(title.isNull());
    ASSERT_FALSE(verse.isNull());
    const qreal titleSize = title.charFormat().font().pointSizeF();
    const qreal verseSize = verse.charFormat().font().pointSizeF();
    EXPECT_EQ(titleSize, 8.0);
    EXPECT_LT(titleSize, verseSize);
    EXPECT_TRUE(SaveScreenshot(*tip, QStringLiteral("scan-text-psalm-title-preview")));
}

// The editor takes the Bible panel's colours each time it shows; the system's ("Default") colours are
// the application's, not the colours the editor was given before.
TEST_F(ScanTextWindow, TheEditorTakesTheBiblePanelsColoursAlsoBackToDefault)
{
    const QPalette system = QApplication::palette(&FMain->ScanText().Form());
    struct Case
    {
        const char* What;
        TColor Background;
        TColor Text;
        QColor Base;
        QColor Ink;
    };
    const Case cases[] = {
        {"dark blue", 0x800000, 0xFFFFFF, QColor(0, 0, 0x80), QColor(Qt::white)},
        {"back to Default", clWindow, clWindowText, system.color(QPalette::Base),
         system.color(QPalette::Text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Properties.BibleViewProperties.BackgroundColor = c.Background;
        Properties.BibleViewProperties.TextColor = c.Text;
        TFormParseVersesFromText* form = Open();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->PlusMemo1->palette().color(QPalette::Base), c.Base);
        EXPECT_EQ(form->PlusMemo1->palette().color(QPalette::Text), c.Ink);
        form->close();
    }
}

TEST_F(ScanTextWindow, CopyAllStandardizedRewritesExactlyTheReferences)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    const QString original = QStringLiteral("See John   3:16 and ex. 20:3-4; also «Ps 23».");
    form->SetText(original);
    form->ActionCopyStandardized->trigger();
    const QString standard = QStringLiteral("See John 3:16 and Exo 20:3-4; also «Psa 23».");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), standard);
    EXPECT_EQ(form->Text(), standard);
    EXPECT_EQ(form->PlusMemo1->Marks().size(), 3u);
    // The rewrite is one edit that Undo takes back.
    form->PlusMemo1->undo();
    EXPECT_EQ(form->Text(), original);
}

// The keys the help names, pressed in the window as a user would: Ctrl+A selects the whole text,
// Ctrl+D empties the box.
TEST_F(ScanTextWindow, CtrlASelectsTheWholeTextAndCtrlDClearsIt)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    const QString text = QStringLiteral("Read Joh 3:16\nand Rom 5:8.");
    form->SetText(text);
    QApplication::setActiveWindow(form);
    form->PlusMemo1->setFocus();
    ASSERT_TRUE(WaitFor([&] { return form->PlusMemo1->hasFocus(); }));
    QTest::keyClick(form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->PlusMemo1->textCursor().selection().toPlainText(), text);
    QTest::keyClick(form->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(form->Text().isEmpty());
}

TEST_F(ScanTextWindow, SettingsDialogStoresTheRangePolicyAndRescans)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    Properties.ParseToolAllowChapterOutRange = false;
    Properties.ParseToolClickAction = 7; // not an item of the dialog: reads as the first
    form->SetText(QStringLiteral("Ps 151:1"));
    EXPECT_TRUE(form->ParseNodes().empty());
    {
        TModalDriver driver;
        driver.Then([](QWidget* w) {
            auto* dialog = qobject_cast<TFormParseVersesFromTextSettings*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Scan Text for Verse References Settings"));
            EXPECT_TRUE(dialog->RadioButtonSetBible->isChecked());
            EXPECT_FALSE(dialog->CheckBoxChapterOutRange->isChecked());
            dialog->CheckBoxChapterOutRange->setChecked(true);
            SaveScreenshot(*dialog, QStringLiteral("scan-text-settings"));
            dialog->ButtonOK->click();
        });
        form->ActionSettings->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
    }
    EXPECT_TRUE(Properties.ParseToolAllowChapterOutRange);
    EXPECT_EQ(Properties.ParseToolClickAction, 0);
    EXPECT_EQ(form->ParseNodes().size(), 1u);
}

TEST_F(ScanTextWindow, ADropOnTheSearchBandOpensTheWindowWithAllTheText)
{
    QString text = QStringLiteral("A long note that names Joh 3:16 somewhere ");
    text += QString(200, QLatin1Char('x')) + QStringLiteral(" and Gen 1:1 at its end");
    FMain->QuickEdits().DMTextTargetSearchButtonsDrop(text, sbScanText);
    TFormParseVersesFromText& form = FMain->ScanText().Form();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Text(), text);
    EXPECT_EQ(form.ParseNodes().size(), 2u);
}

TEST_F(ScanTextWindow, TextsOverFiveThousandCharactersWaitForAPauseOrTheEndOfAWord)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    form->SetText(QString(6000, QLatin1Char('x')) + QLatin1Char('\n'));
    QTextCursor end = form->PlusMemo1->textCursor();
    end.movePosition(QTextCursor::End);
    form->PlusMemo1->setTextCursor(end);
    // Key by key, each handled before the next comes, as a user types.
    const auto type = [form](const QString& Keys) {
        for (const QChar key : Keys) {
            QTest::keyClick(form->PlusMemo1, key.toLatin1());
            QCoreApplication::processEvents();
        }
    };
    type(QStringLiteral("Joh 3:16"));
    // No character since "Joh 3:16" was complete ends a word: the rescan waits for the pause.
    EXPECT_TRUE(form->ParseNodes().empty());
    EXPECT_TRUE(form->TimerRescan->isActive());
    type(QStringLiteral(" "));
    EXPECT_EQ(form->ParseNodes().size(), 1u);
    // The pause alone rescans too.
    type(QStringLiteral("and Gen 1:1"));
    EXPECT_EQ(form->ParseNodes().size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return form->ParseNodes().size() == 2u; }, 5000))
        << MarkedTexts(*form).join(u'|').toStdString();
}

TEST_F(ScanTextWindow, LongTextsAreScannedOnTheWorkerAndStaleResultsDropped)
{
    TFormParseVersesFromText* form = Open();
    ASSERT_NE(form, nullptr);
    // About 2 MB with 20,000 references.
    QString big;
    for (int i = 0; i < 10000; ++i)
        big += QStringLiteral(
                   "Paragraph %1 cites Joh 3:16 and, a little further on, Rom 8:28; it goes on with words "
                   "that are no reference at all, and more words, and still more words, to make a "
                   "paragraph of a good length for a long pasted text from a web page.\n")
                   .arg(i);
    ASSERT_GT(big.size(), 2000000 - 100000);
    form->SetText(big);
    EXPECT_TRUE(form->RescanPending());
    // Typing before the worker answers makes its answer stale: it must never reach the marks.
    QTextCursor end = form->PlusMemo1->textCursor();
    end.movePosition(QTextCursor::End);
    form->PlusMemo1->setTextCursor(end);
    QElapsedTimer typing;
    typing.start();
    QTest::keyClicks(form->PlusMemo1, QStringLiteral("Jude 3 "));
    const qint64 typed = typing.elapsed();
    EXPECT_TRUE(form->RescanPending());
    EXPECT_TRUE(form->TimerRescan->isActive()) << "a long text waits for the pause";
    bool staleSeen = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            staleSeen = staleSeen || form->ParseNodes().size() == 20000u;
            return !form->RescanPending();
        },
        60000));
    EXPECT_FALSE(staleSeen);
    // After the pause, the worker's result for the text as it now stands.
    EXPECT_EQ(form->ParseNodes().size(), 20001u);
    EXPECT_EQ(int(form->PlusMemo1->Marks().size()), 20001);
    EXPECT_EQ(form->Text().right(7), QStringLiteral("Jude 3 "));
    const TScanMark last = form->PlusMemo1->Marks().back();
    EXPECT_EQ(form->Text().mid(last.Start, last.End - last.Start), QStringLiteral("Jude 3"));
    RecordProperty("TypingSevenKeysMs", int(typed));
}

} // namespace
