// Copying the selection, and copying, exporting and printing chosen verses over a main window on the
// default library (the cases skip without it): the commands from their menus and keys, the Copy
// Verses dialog, the clipboard read back, export files byte for byte and a print to a PDF file.
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/widgets/commands/MainCopying.h"
#include "mainwindow/widgets/commands/MainPrinting.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "modules/bible/QVBibleModule.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/VerseListView.h"
#include "platform/AtomicFileWriter.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/widgets/FrameResourceView.h"
#include "support/Screenshot.h"
#include "tools/widgets/DLGExportVerses.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kJohn316 =
    QStringLiteral("For God so loved the world, that he gave his only begotten Son, that whosoever "
                   "believeth in him should not perish, but have everlasting life.");
const QString kGen11 = QStringLiteral("In the beginning God created the heaven and the earth.");

QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class MainCopying : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        StartShownOverLibrary();
        if (!FMain)
            return;
        Settle();
        Properties.ExportFormatProperties = TPropertiesFormatting();
        FMain->FrameBible()->SetCurrentBible(Bible(QStringLiteral("KJV")));
        QApplication::clipboard()->clear();
    }
    TMainCopying& Copying() const { return FMain->Copying(); }
    /// The index of the Bible titled `ShortTitle` in the Copy Verses dialog's list; -1 when none.
    int BibleIndex(const QString& ShortTitle) const
    {
        for (int i = 0; i < int(FMain->Bibles().size()); ++i)
            if (FMain->Bibles()[i]->ShortTitle() == ShortTitle)
                return i;
        return -1;
    }
    int V(int book, int chapter, int verse) const
    {
        return FMain->KJVBible()->GetVerseNum(book, chapter, verse);
    }
    /// Presses `Key` where the focus is, as a user would.
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(FMain.get());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : FMain.get();
        QTest::keyClick(target, Key, Modifiers);
        Settle();
    }
    /// A step that notes the Copy Verses dialog's caption, types `Text` into its reference box and
    /// presses OK (picking Bible `BibleIndex` first when it is 0 or more).
    TModalDriver::TStep Answer(const QString& Text, int BibleIndex = -1)
    {
        return [this, Text, BibleIndex](QWidget* w) {
            auto* dialog = qobject_cast<TDLGExportVerses*>(w);
            ASSERT_TRUE(dialog) << w->metaObject()->className();
            FCaptions << dialog->windowTitle();
            FPreselected = dialog->ComboBoxVersion->currentText();
            if (BibleIndex >= 0)
                dialog->ComboBoxVersion->setCurrentIndex(BibleIndex);
            dialog->RzMRUComboBoxRange->setEditText(Text);
            // After this step: a message the click opens is the driver's next window.
            QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
        };
    }
    static TModalDriver::TStep Cancel()
    {
        return [](QWidget* w) {
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
        };
    }
    static QString ClipText() { return QApplication::clipboard()->text(); }
    static QString ClipHtml()
    {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->hasHtml() ? data->html() : QString();
    }

    QStringList FCaptions;
    QString FPreselected;
};

TEST_F(MainCopying, MenusKeysAndButtonsCarryTheCommands)
{
    struct Case
    {
        QAction* Action;
        QMenu* Menu;
        const char* Caption;
        QKeySequence Key;
    };
    const Case cases[] = {
        {Copying().ActionMainCopy, FMain->EditMenu, "Copy Selected Text", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {Copying().ActionMainAppend, FMain->EditMenu, "Append Selected Text",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {Copying().ActionCopyVerses, FMain->EditMenu, "Copy Verse(s)...", QKeySequence(Qt::Key_F5)},
        {Copying().ActionExportVerses, FMain->FileMenu, "Export Verses to File...", QKeySequence()},
        {Copying().ActionPrintVerses, FMain->FileMenu, "Print Verse(s)...", QKeySequence()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(c.Action->text(), QString::fromLatin1(c.Caption));
        EXPECT_EQ(c.Action->shortcut(), c.Key);
        EXPECT_TRUE(c.Menu->actions().contains(c.Action));
    }
    // The Edit menu begins with the copy commands; the File menu ends with "Exit", below Export,
    // Print and Preferences.
    EXPECT_EQ(FMain->EditMenu->actions().front(), Copying().ActionMainCopy);
    const QList<QAction*> fileItems = FMain->FileMenu->actions();
    EXPECT_EQ(fileItems.back(), FMain->ActionExit);
    for (QAction* item :
         {Copying().ActionExportVerses, Copying().ActionPrintVerses, FMain->PrefsCommands().ActionPrefs})
        EXPECT_LT(fileItems.indexOf(item), fileItems.indexOf(FMain->ActionExit))
            << item->text().toStdString();
    // The copy toolbar's buttons are the real commands, and Display Verse(s) is no longer pending.
    QList<QAction*> buttons;
    for (QToolButton* button :
         FMain->findChild<QWidget*>(QStringLiteral("RzPanelCopyToolbar"))->findChildren<QToolButton*>())
        buttons << button->defaultAction();
    EXPECT_EQ(buttons, (QList<QAction*>{Copying().ActionMainCopy, Copying().ActionCopyVerses}));
    EXPECT_TRUE(FMain->ActionPopVerseList->isEnabled());
}

TEST_F(MainCopying, CopyVersesPutsTheFormattedVersesOnTheClipboard)
{
    // F5 opens the dialog on the Bible panel's Bible; the KJV chosen in its list is the one copied.
    FMain->FrameBible()->SetCurrentBible(Bible(QStringLiteral("WEB")));
    const int kjvIndex = BibleIndex(QStringLiteral("KJV"));
    ASSERT_GE(kjvIndex, 0);
    {
        TModalDriver driver;
        driver.Then([this, kjvIndex](QWidget* w) {
            auto* dialog = qobject_cast<TDLGExportVerses*>(w);
            ASSERT_TRUE(dialog);
            SaveScreenshot(*dialog, QStringLiteral("mainwindow-copy-verses"));
            EXPECT_TRUE(dialog->ButtonFormat->isEnabled());
            QLineEdit* box = dialog->RzMRUComboBoxRange->lineEdit();
            EXPECT_TRUE(dialog->focusWidget() == box || dialog->focusWidget() == dialog->RzMRUComboBoxRange);
            EXPECT_EQ(box->selectedText(), box->text());
            Answer(QStringLiteral("Joh 3:16"), kjvIndex)(w);
        });
        Press(Qt::Key_F5);
        ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    }
    EXPECT_EQ(FCaptions, QStringList{QStringLiteral("Copy Verse(s)")});
    EXPECT_TRUE(FPreselected.startsWith(QStringLiteral("WEB ("))) << FPreselected.toStdString();
    EXPECT_EQ(ClipText(), QStringLiteral("John 3:16  ") + kJohn316);
    EXPECT_TRUE(ClipHtml().contains(QStringLiteral("<b>John 3:16  </b>") + kJohn316))
        << ClipHtml().toStdString();
    EXPECT_TRUE(
        Copying().DLGExportVerses().RzMRUComboBoxRange->History().contains(QStringLiteral("Joh 3:16")));
    EXPECT_TRUE(FMain->RzStatusPaneText->text().isEmpty());

    // Cancel, and text that does not begin with a reference, copy nothing.
    struct Case
    {
        const char* Name;
        const char* Text;
        bool Refused;
    };
    const Case cases[] = {{"cancelled", "Joh 3:16", false}, {"a word first", "see Joh 3:16", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        TModalDriver other;
        if (c.Refused)
            other.Then(Answer(QString::fromLatin1(c.Text))).ThenMessage().Then(Cancel());
        else
            other.Then(Cancel());
        Copying().ActionCopyVerses->trigger();
        EXPECT_TRUE(other.AllStepsTaken());
        EXPECT_EQ(other.Messages,
                  c.Refused ? QStringList{QStringLiteral("Unrecognized verse reference.")} : QStringList());
        EXPECT_TRUE(Copying().DLGExportVerses().RefList.empty());
        EXPECT_EQ(ClipText(), QStringLiteral("before"));
    }
}

TEST_F(MainCopying, CtrlCReachesTheWindowsCommandFromEditsAndViews)
{
    TFrameBibleView* bible = FMain->FrameBible();
    bible->SetVerse(V(1, 1, 1));
    FMain->FocusFrameBible();
    ASSERT_TRUE(WaitFor([&] { return bible->FrameResourceView1->DocumentSource().contains(kGen11); }));
    // Selecting waits for the page to be complete: asked again until the view reports it.
    ASSERT_TRUE(WaitFor([&] {
        bible->FrameResourceView1->SelectAll();
        return bible->FrameResourceView1->SelectionExists();
    }));

    // In the go-to-verse edit, its own selection is copied, not the panel's.
    FMain->EditQuickJump->setFocus();
    FMain->EditQuickJump->setText(QStringLiteral("Gen 1:1"));
    FMain->EditQuickJump->selectAll();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipText(), QStringLiteral("Gen 1:1"));

    // In the Bible panel's view the window's command copies the panel's selection (text and HTML).
    QApplication::setActiveWindow(FMain.get());
    FMain->FocusFrameBible();
    ASSERT_TRUE(WaitFor([&] { return FMain->ActivePanelFrame() == bible; }));
    ASSERT_TRUE(WaitFor(
        [&] { return QApplication::focusWidget() && bible->isAncestorOf(QApplication::focusWidget()); }));
    QApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([] { return ClipText().contains(kGen11); }));
    EXPECT_TRUE(ClipHtml().contains(kGen11));

    // Ctrl+Shift+C appends after what the clipboard held.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([] { return ClipText().startsWith(QStringLiteral("before\r\n")); }))
        << ClipText().left(80).toStdString();
    EXPECT_TRUE(ClipText().contains(kGen11));

    // A results tree with nothing selected: neither command is enabled, and append never is for a
    // tree.
    TResultsTreeFrame* tree = FMain->CreateResultsTreePanel(QStringLiteral("Tree"), false, false, false);
    ASSERT_TRUE(tree);
    FMain->Docking().SetActiveControl(TMain::DockingControlOf(tree));
    Settle();
    ASSERT_EQ(FMain->ActivePanelFrame(), tree);
    Copying().UpdateActions();
    EXPECT_FALSE(Copying().ActionMainCopy->isEnabled());
    EXPECT_FALSE(Copying().ActionMainAppend->isEnabled());
}

TEST_F(MainCopying, ExportWritesTheVersesByteForByte)
{
    const QString text = QStringLiteral("John 3:16  ") + kJohn316 + QStringLiteral("\r\n\r\nGenesis 1:1  ") +
                         kGen11 + QStringLiteral("\r\n");
    const QByteArray html = "\xEF\xBB\xBF" + (QStringLiteral("<b>John 3:16  </b>") + kJohn316 +
                                              QStringLiteral("<br><br>\r\n\r\n<b>Genesis 1:1  </b>") +
                                              kGen11 + QStringLiteral("\r\n"))
                                                 .toUtf8();
    // WEB Genesis 1:3 holds curly quotes: the export is UTF-8, not a code page that loses them.
    const QByteArray web =
        "\xEF\xBB\xBFGenesis 1:3  God said, \xE2\x80\x9CLet there be light,\xE2\x80\x9D and there was "
        "light.\r\n";
    struct Case
    {
        const char* Name;
        const char* Bible;
        const char* Reference;
        bool Html;
        const char* Typed;
        const char* Written;
        QByteArray Expected;
    };
    // A name typed without an extension takes the chosen type's extension. The dialog offers the HTML
    // type first, as the results panel's export does: a user who only types a name gets HTML.
    const Case cases[] = {
        {"text chosen, no extension typed", "KJV", "Joh 3:16 Gen 1:1", false, "verses", "verses.txt", text.toUtf8()},
        {"the type offered, no extension typed", "KJV", "Joh 3:16 Gen 1:1", true, "verses", "verses.html", html},
        {"the type offered, named .htm", "KJV", "Joh 3:16 Gen 1:1", true, "page.htm", "page.htm", html},
        {"WEB text with curly quotes", "WEB", "Gen 1:3", false, "web", "web.txt", web},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        TModalDriver driver;
        driver.Then(Answer(QString::fromLatin1(c.Reference), BibleIndex(QString::fromLatin1(c.Bible))))
            .Then([&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                ASSERT_TRUE(dialog) << w->metaObject()->className();
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export Verse(s) to Text File"));
                EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("HTML Files (*.htm *.html)"));
                if (!c.Html) {
                    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                    ASSERT_TRUE(types);
                    QTest::keyClick(types, Qt::Key_Up); // from the HTML type to the text type above it
                }
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name);
                name->setText(dir.filePath(QString::fromLatin1(c.Typed)));
                static_cast<QDialog*>(dialog)->accept(); // as the Save button does
            });
        Copying().ActionExportVerses->trigger();
        EXPECT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
        EXPECT_EQ(FCaptions.back(), QStringLiteral("Export Verse(s) to File"));
        EXPECT_EQ(ReadFile(dir.filePath(QString::fromLatin1(c.Written))), c.Expected);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.Written)});
        EXPECT_TRUE(FMain->RzStatusPaneText->text().isEmpty());
    }

    // A write that fails leaves no file, not even part of one, and says why.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("failed.txt"));
    TModalDriver driver;
    driver.Then(Answer(QStringLiteral("Ps 23")))
        .Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(dialog);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
            // The disk fills up while the export is written (the settings were written before).
            SetAtomicWriteStepHook([](TAtomicWriteStep step) {
                if (step == TAtomicWriteStep::awsTempWritten)
                    throw Exception(QStringLiteral("No space left on device"));
            });
            static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        })
        .ThenMessage();
    Copying().ActionExportVerses->trigger();
    SetAtomicWriteStepHook({});
    EXPECT_TRUE(driver.AllStepsTaken());
    ASSERT_EQ(driver.Messages.size(), 1);
    EXPECT_TRUE(driver.Messages.front().contains(QStringLiteral("No space left on device")))
        << driver.Messages.front().toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(MainCopying, PrintVersesPrintsToAPdfFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("verses.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    int printed = -1;
    FMain->Printing().Printer = [&printer] { return &printer; };
    FMain->Printing().Printed = [&printed](bool ok) { printed = ok ? 1 : 0; };
    Copying().UpdateActions();
    EXPECT_TRUE(Copying().ActionPrintVerses->isEnabled());
    TModalDriver driver;
    driver.Then(Answer(QStringLiteral("Ps 23")));
    Copying().ActionPrintVerses->trigger();
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_EQ(FCaptions, QStringList{QStringLiteral("Print Verse(s)")});
    ASSERT_TRUE(WaitFor([&] { return printed >= 0; }, 60000));
    EXPECT_EQ(printed, 1);
    const QByteArray bytes = ReadFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page>>") + bytes.count("/Type /Page "), 0);
    FMain->Printing().Printer = nullptr;
}

TEST_F(MainCopying, DisplayVersesPromptsForReferencesAlone)
{
    bool hiddenWhileAsked = false;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDLGExportVerses*>(w);
        ASSERT_TRUE(dialog);
        SaveScreenshot(*dialog, QStringLiteral("mainwindow-display-verses"));
        hiddenWhileAsked = !dialog->HelpBtn->isVisible() && !dialog->ButtonFormat->isVisible() &&
                           !dialog->ComboBoxVersion->isVisible() && !dialog->LabelBibleText->isVisible() &&
                           dialog->RzMRUComboBoxRange->isVisible();
        Answer(QStringLiteral("Ps 23:1-3"))(w);
    });
    FMain->setFocus();
    Press(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_EQ(FCaptions, QStringList{QStringLiteral("Display Verse(s)")});
    EXPECT_TRUE(hiddenWhileAsked);
    TFrameVerseListView* list = FMain->FrameVerseList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->LoadedVerses(), (TVerseList{std::uint16_t(V(19, 23, 1)), std::uint16_t(V(19, 23, 2)),
                                                std::uint16_t(V(19, 23, 3))}));
    // The next caller gets the whole dialog back.
    TDLGExportVerses& dialog = Copying().DLGExportVerses();
    for (QWidget* widget : {(QWidget*)dialog.HelpBtn, (QWidget*)dialog.ButtonFormat,
                            (QWidget*)dialog.ComboBoxVersion, (QWidget*)dialog.LabelBibleText})
        EXPECT_FALSE(widget->isHidden()) << widget->objectName().toStdString();
}

// F7 and Shift+F7 copy the active verse list's verses and references wherever the focus is in the
// window, while the Edit menu's items are enabled; without a verse list they copy nothing.
TEST_F(MainCopying, F7CopiesTheActiveVerseListFromAnotherPanel)
{
    QApplication::setActiveWindow(FMain.get());
    FMain->FocusFrameBible();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Press(Qt::Key_F7);
    EXPECT_EQ(ClipText(), QStringLiteral("before"));

    const TVerseList verses = {std::uint16_t(V(43, 3, 16)), std::uint16_t(V(1, 1, 1))};
    ASSERT_TRUE(FMain->LoadVerseList(verses, QStringLiteral("User Verses"), QStringLiteral("Verses"),
                                     Bible(QStringLiteral("KJV"))));
    ASSERT_TRUE(WaitFor([&] { return FMain->CopyAllVerses1->isEnabled(); }));
    FMain->FocusFrameBible();
    ASSERT_TRUE(WaitFor([&] {
        return QApplication::focusWidget() && FMain->FrameBible()->isAncestorOf(QApplication::focusWidget());
    }));
    Press(Qt::Key_F7);
    EXPECT_EQ(ClipText(),
              QStringLiteral("John 3:16  ") + kJohn316 + QStringLiteral("\r\n\r\nGenesis 1:1  ") + kGen11);
    Press(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(ClipText().contains(QStringLiteral("3:16")) && ClipText().contains(QStringLiteral("1:1")) &&
                !ClipText().contains(kGen11))
        << ClipText().toStdString();
}

TEST_F(MainCopying, DropsBecomeStandardReferencesAsOneUndoableEdit)
{
    TDLGExportVerses& dialog = Copying().DLGExportVerses();
    dialog.show();
    QLineEdit* edit = dialog.RzMRUComboBoxRange->lineEdit();
    const auto drop = [edit](const QString& Text) {
        QMimeData mime;
        mime.setText(Text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &event);
    };
    struct Case
    {
        const char* Name;
        QString Dropped;
        const char* Expected;
    };
    const Case cases[] = {
        {"prose with two references", QStringLiteral("As John 3:16 says, and Romans 5:8 shows it too."),
         "John 3:16; Rom 5:8"},
        {"no reference: unchanged", QStringLiteral("nothing to see here"), "old"},
        {"a reference beyond the first 64 KB is not searched",
         QString(70000, u'x') + QStringLiteral(" Joh 3:16"), "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        edit->setText(QStringLiteral("old"));
        drop(c.Dropped);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Expected));
        edit->undo();
        EXPECT_EQ(edit->text(), QStringLiteral("old"));
    }
}

// Hostile input: a reference box full of prose is refused, and the whole Bible copies (a hang ends at
// the test's time limit).
TEST_F(MainCopying, HostileReferenceTextsEndInBoundedTime)
{
    QString prose;
    while (prose.size() < 100 * 1024)
        prose += QStringLiteral("and the people went up to the city, and it came to pass that ");
    {
        TModalDriver driver;
        driver.Then(Answer(prose)).ThenMessage().Then(Cancel());
        Copying().ActionCopyVerses->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_EQ(driver.Messages, QStringList{QStringLiteral("Unrecognized verse reference.")});
    }

    TModalDriver whole;
    whole.Then(Answer(QStringLiteral("Gen 1:1-Rev 22:21")));
    Copying().ActionCopyVerses->trigger();
    EXPECT_TRUE(whole.AllStepsTaken());
    const QString copied = ClipText();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Genesis 1:1 - Revelation 22:21  ") + kGen11.left(20)))
        << copied.left(80).toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("Amen."))) << copied.right(80).toStdString();
}

} // namespace
