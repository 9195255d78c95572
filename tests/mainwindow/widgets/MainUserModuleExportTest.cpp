// Export and printing of the user's own books and commentaries over the main window started from the
// default library, each driven from the User menu: the export files byte for byte, a failed write that
// leaves nothing behind, the empty modules' messages, and whole modules and ranges printed to PDF files.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/PdfText.h"
#include "mainwindow/widgets/commands/MainPrinting.h"
#include "mainwindow/widgets/usermodules/BookRangeDlg.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/StringList.h"
#include "render/widgets/ViewPrinting.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the export and print commands of user books and commentaries through the real User menu
// and compares what reaches the disk. The fixture builds four small modules in the user folder
// first and starts the main window last, since the window picks its modules up at start-up. A test
// looks a menu item up by caption, queues its answers in a TModalDriver and hands both to Run,
// which triggers the item and checks that the windows and the queued steps matched. Printing goes
// through PrintToPdf, which lends the window a printer that writes a PDF and waits for the
// callback reporting the result.
const QString kUserFolder = QStringLiteral("/Documents/Orrindel User Modules/");

class MainUserExport : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        // GTEST_SKIP in the base class returns from the base SetUp only, so the skip has to be
        // asked for here before going on.
        if (IsSkipped())
            return;
        // The library must be linked first, because BuildUserModules opens the KJV from the
        // library folder.
        LinkLibrary();
        BuildUserModules();
        // A failed ASSERT ends BuildUserModules but not its caller. Without this question the
        // window would start over half-built modules.
        if (!HasFatalFailure())
            StartShownMain(QSize(1400, 900));
    }

    /// In the user folder, where the start-up finds them: the commentary "MyN" (notes on Gen 1:1 and
    /// on the Bible's last verse), the book "MyB" (Alpha, Beta without text, Gamma), and the empty
    /// book "Empty" and commentary "Blank".
    void BuildUserModules()
    {
        const QString folder = FHome.path() + kUserFolder;
        ASSERT_TRUE(QDir().mkpath(folder));
        TQVBibleModule kjv(LibraryFolder() + QStringLiteral("Modules/KJV.qv5bible"));
        // The notes are headed by references such as "Gen 1:1", which the parser needs a Bible to
        // resolve.
        InitReferenceParser(&kjv);
        TStringList notes;
        // The line break inside this note is followed by a blank, the one in "Gamma" below is not.
        // The export shows both as a single space: "beginning, my note" and "third entry".
        notes.AddObject(QStringLiteral("Gen 1:1"), QStringLiteral("<p>In the beginning,\r\n my note.</p>"));
        notes.AddObject(QStringLiteral("Rev 22:21"),
                        QStringLiteral("<p>Grace, caf\u00e9, <scripref>John 3:16</scripref>.</p>"));
        BuildResourceModule(true, notes, QStringLiteral("My Notes"), QStringLiteral("MyN"),
                            QStringLiteral("MYNOTES"), QString(), true, kHashSeedUserModule, folder, &kjv,
                            nullptr, 5);
        TStringList entries;
        entries.AddObject(QStringLiteral("Alpha"), QStringLiteral("<p>The first entry.</p>"));
        // An invalid QVariant instead of a string makes an entry without text. It exports as a
        // heading with a blank line and prints as "No text for this entry."
        entries.AddObject(QStringLiteral("Beta"), QVariant());
        entries.AddObject(QStringLiteral("Gamma"), QStringLiteral("<p>The third\r\nentry.</p>"));
        BuildResourceModule(false, entries, QStringLiteral("My Book"), QStringLiteral("MyB"),
                            QStringLiteral("MYBOOK"), QString(), true, kHashSeedUserModule, folder, &kjv,
                            nullptr, 5);
        ASSERT_TRUE(
            CreateUserEditableBook(QStringLiteral("Empty Book"), QStringLiteral("Empty"), folder, &kjv));
        ASSERT_TRUE(CreateUserEditableCommentary(QStringLiteral("Blank Notes"), QStringLiteral("Blank"),
                                                 folder, &kjv));
        // kjv is a local of this function, so the parser must let go of its address before the
        // module is destroyed.
        InitReferenceParser(nullptr);
    }

    TMainUserModules& Commands() const { return FMain->UserModules(); }
    // The tests type bare file names into the save dialog and look for the results here, so this
    // is also the folder the dialog has to start in.
    static QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

    // Captions are compared exactly, mnemonic ampersands included. For a missing one the failure
    // is recorded and null returned, which Run then stops at.
    static QAction* Item(const QMenu* Menu, const QString& Caption)
    {
        for (QAction* action : Menu->actions())
            if (action->text() == Caption)
                return action;
        ADD_FAILURE() << "no item " << Caption.toStdString();
        return nullptr;
    }
    /// Triggers `Action` and answers the windows it opens with `Driver`'s steps.
    static void Run(QAction* Action, TModalDriver& Driver)
    {
        ASSERT_NE(Action, nullptr);
        ASSERT_TRUE(Action->isEnabled()) << Action->text().toStdString();
        Action->trigger();
        Settle();
        // A step left over means that an expected window never came; an entry in Unexpected means
        // that one came which no step was waiting for. Both have to be asked.
        EXPECT_TRUE(Driver.AllStepsTaken()) << Action->text().toStdString();
        EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(QLatin1Char('|')).toStdString();
    }
    /// A step that reads the save dialog into `Title` and `Offered`, types `Typed` and saves.
    static TModalDriver::TStep SaveAs(const QString& Typed, QString* Title = nullptr,
                                      QString* Offered = nullptr)
    {
        // The step runs later, inside Run. Typed is copied into it, but Title and Offered are kept
        // as pointers, so the caller's strings must outlive the run.
        return [=](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
            // This is the object name inside Qt's own file dialog. A native platform dialog would
            // have no such child.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // The title and the offered name are read before setText, which would replace the
            // offer with the typed name.
            if (Title)
                *Title = dialog->windowTitle();
            if (Offered)
                *Offered = name->text();
            name->setText(Typed);
            // The acceptance is queued so that this step has returned before the dialog closes or
            // asks whether to replace a file. The cast is needed because accept is protected in
            // QFileDialog and public in QDialog; being virtual, it still runs the file dialog's
            // version.
            QMetaObject::invokeMethod(
                dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); }, Qt::QueuedConnection);
        };
    }
    /// Runs `Action` with `Driver` while the main window prints into the PDF file `Path`; true once
    /// the print reports success.
    bool PrintToPdf(QAction* Action, TModalDriver& Driver, const QString& Path)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(kPrintResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path);
        bool finished = false, succeeded = false;
        // Both hooks refer to locals of this function: the printer and the two flags.
        FMain->Printing().Printer = [&printer] { return &printer; };
        FMain->Printing().Printed = [&](bool ok) {
            finished = true;
            succeeded = ok;
        };
        Run(Action, Driver);
        // The print may still be running when the menu command returns, so the callback is waited
        // for. After a timeout the result is false, whatever the flags say later.
        const bool done = WaitFor([&] { return finished; }, 60000);
        // Cleared on success and on timeout alike, since a later call would reach a printer and
        // flags that no longer exist.
        FMain->Printing().Printer = nullptr;
        FMain->Printing().Printed = nullptr;
        return done && succeeded;
    }
    static int PdfPageCount(const QByteArray& Pdf)
    {
        // The lookahead keeps the page tree's "/Type /Pages" out of the count, and \s* takes
        // "/Type/Page" as well as "/Type /Page".
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
        // Latin-1 turns each byte into one character, so the binary streams of the PDF cannot
        // upset the decoding.
        return int(QString::fromLatin1(Pdf).count(page));
    }
};

TEST_F(MainUserExport, ExportsFromTheUserMenuAreTheExpectedFilesByteForByte)
{
    // Taken from the running program, so that the expected headers keep matching when the version
    // changes.
    const QByteArray version = ProgramVersionText().toUtf8();
    // Title and Offered are what the dialog must show, Typed is what the step enters, and Written
    // is the file expected afterwards, which differs from Typed when the extension is added.
    struct Case
    {
        const char* Name;
        QMenu* Menu;
        const char* Caption;
        const char* Title;
        const char* Offered;
        const char* Typed;
        const char* Written;
        QByteArray Expected;
    };
    // An entry is a "$$" heading line followed by its text line. Beta, which has no text, still
    // gets an empty line, so the lines stay in pairs.
    const Case cases[] = {
        {"a book: all ASCII, so no byte-order mark; a name without extension gets .txt",
         Commands().ExportUserBook1, "Export MyB (My Book)", "Export User Book: MyB", "MyB.txt", "book",
         "book.txt",
         "; User book module export from Orrindel " + version +
             "\r\n"
             "; TITLE: My Book\r\n"
             "; ABBREVIATION: MyB\r\n"
             "\r\n"
             "$$ Alpha\r\n"
             "<p>The first entry.</p>\r\n"
             "$$ Beta\r\n"
             "\r\n"
             "$$ Gamma\r\n"
             "<p>The third entry.</p>\r\n"},
        // One accented letter makes the whole file UTF-8 with a byte-order mark and the encoding line;
        // the heading of the Bible's last verse has the short book name.
        {"a commentary in UTF-8, its last verse included", Commands().ExportUserCommentary1,
         "Export MyN (My Notes)", "Export User Commentary: MyN", "MyN.txt", "notes.txt", "notes.txt",
         "\xEF\xBB\xBF; User commentary module export from Orrindel " + version +
             "\r\n"
             "; ENCODING: UTF-8\r\n"
             "; TITLE: My Notes\r\n"
             "; ABBREVIATION: MyN\r\n"
             "\r\n"
             "$$ Gen 1:1\r\n"
             "<p>In the beginning, my note.</p>\r\n"
             "$$ Rev 22:21\r\n"
             "<p>Grace, caf\xC3\xA9, <scripref>John 3:16</scripref>.</p>\r\n"},
    };
    // The User menu with its export and print items, for people to look at.
    FMain->UserMenu->popup(FMain->mapToGlobal(QPoint(420, 20)));
    // Placed at 420 plus the width of the User menu, so that the submenu stands beside it and does
    // not cover it.
    Commands().ExportUserBook1->popup(FMain->mapToGlobal(QPoint(420 + FMain->UserMenu->width(), 220)));
    Settle();
    SaveScreenshot(*FMain->UserMenu, QStringLiteral("user-menu-export-print"));
    SaveScreenshot(*Commands().ExportUserBook1, QStringLiteral("user-menu-export-book"));
    // An open popup grabs mouse and keyboard in Qt, so both menus are closed before the exports
    // open their dialogs.
    Commands().ExportUserBook1->hide();
    FMain->UserMenu->hide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Menu->isEnabled());
        QString title, offered;
        TModalDriver driver;
        driver.Then(SaveAs(QLatin1String(c.Typed), &title, &offered));
        Run(Item(c.Menu, QLatin1String(c.Caption)), driver);
        EXPECT_EQ(title, QLatin1String(c.Title));
        EXPECT_EQ(offered, QLatin1String(c.Offered));
        QFile file(QDir(Documents()).filePath(QLatin1String(c.Written)));
        // Opened without QIODevice::Text, so that the CR LF line ends reach the comparison
        // unconverted.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.Expected);
    }
}

// The old file can survive the refused write only if the new contents go somewhere else first and
// take the name after they are complete. Both halves are checked: the old bytes, and the absence
// of any other file.
TEST_F(MainUserExport, AFailedWriteSaysWhyAndLeavesTheOldFileAndNoPartOfTheNew)
{
    const QString target = QDir(Documents()).filePath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(QDir().mkpath(Documents()));
    {
        // The block closes the file, which puts its contents on disk before the export begins.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old export");
    }
    TModalDriver driver;
    // "kept" has to become "kept.txt" before the dialog looks for an existing file, otherwise the
    // replace question would not come and the steps would not match.
    driver.Then(SaveAs(QStringLiteral("kept"))).ThenAnswer(QMessageBox::Yes).ThenMessage();
    {
        // A disk that takes 50 bytes of the new file and refuses the rest, as a full one does.
        const TFileSizeLimit full(50);
        // The limit is certain to be hit: the header's first line has 40 characters before the
        // version, and the title line adds 18 with its line end, which makes 58 against 50. The
        // limit ends with this block and does not touch the checks below.
        Run(Item(Commands().ExportUserBook1, QStringLiteral("Export MyB (My Book)")), driver);
    }
    ASSERT_EQ(driver.Messages.size(), 2); // the question whether to replace the file, then the failure
    // "File too large" is the system's text for a write past the size limit, so the message must
    // pass on the reason as well as the name.
    EXPECT_TRUE(driver.Messages[1].contains(QStringLiteral("kept.txt")) &&
                driver.Messages[1].contains(QStringLiteral("File too large")))
        << driver.Messages[1].toStdString();
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old export"));
    // Hidden files are listed too, so that a temporary file beginning with a dot would show up.
    // The folder of the user modules does not count, as QDir::Files leaves directories out.
    EXPECT_EQ(QDir(Documents()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.txt")});
}

TEST_F(MainUserExport, EmptyModulesSaySoAndOpenNoDialog)
{
    // The book panel shows the empty book for the range command.
    for (TQVDictionaryModule* book : FMain->Dictionaries())
        if (book->ShortTitle() == QStringLiteral("Empty"))
            FMain->FrameDict()->SetDictByClass(book);
    // The loop above does nothing when no book matches; this stops the test before the range
    // command runs on another book.
    ASSERT_EQ(FMain->FrameDict()->CurrentDictionary()->ShortTitle(), QStringLiteral("Empty"));
    struct Case
    {
        QAction* Action;
        const char* Message;
    };
    // The first four commands take their module from the menu item, the last one from the book
    // panel, which is why the empty book had to be shown.
    const Case cases[] = {
        {Item(Commands().ExportUserCommentary1, QStringLiteral("Export Blank (Blank Notes)")),
         "This user-created module does not have any entries to export."},
        {Item(Commands().ExportUserBook1, QStringLiteral("Export Empty (Empty Book)")),
         "This user-created module does not have any entries to export."},
        {Item(Commands().PrintEntireUserBook1, QStringLiteral("Print Complete Empty (Empty Book)")),
         "No entries with text found."},
        {Item(Commands().PrintEntireUserCommentary1, QStringLiteral("Print Complete Blank (Blank Notes)")),
         "No entries with text found."},
        {Commands().ActionPrintDict, "This book has no entries."},
    };
    for (const Case& c : cases) {
        TModalDriver driver;
        // One message is the whole script. A save or range dialog opening as well would be
        // recorded as unexpected and fail in Run.
        driver.ThenMessage();
        Run(c.Action, driver);
        EXPECT_EQ(driver.Messages, QStringList{QLatin1String(c.Message)});
    }
}

TEST_F(MainUserExport, WholeModulesAndRangesPrintToPdfFiles)
{
    ASSERT_FALSE(FMain->NoPrinterInstalled()) << "a PDF file counts as a printer";
    for (TQVDictionaryModule* book : FMain->Dictionaries())
        if (book->ShortTitle() == QStringLiteral("MyB"))
            FMain->FrameDict()->SetDictByClass(book);
    // Counted by index because the panel takes the module's position in the list, not its pointer.
    // Entry 0 is Gen 1:1, whose note the commentary panel case prints.
    for (std::size_t i = 0; i < FMain->Commentaries().size(); ++i)
        if (FMain->Commentaries()[i]->ShortTitle() == QStringLiteral("MyN"))
            FMain->FrameComment()->LoadModuleAndEntryByVerse(int(i), 0, true, 0, 0);
    ASSERT_EQ(FMain->FrameComment()->CurrentCommentary()->ShortTitle(), QStringLiteral("MyN"));

    // The sentence has 56 characters with its last blank, and 500 times that makes the 28,000.
    const QString prose =
        QStringLiteral("lorem ipsum dolor sit amet, consectetur adipiscing elit ").repeated(500);
    // Builds one step for the range box. Expected is what the box must hold on opening; left out,
    // it is a null string, which compares equal to an empty one.
    const auto typeRange = [](const QString& Text, const QString& Expected = QString()) {
        return [=](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(box, nullptr) << w->metaObject()->className();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Print range of MyN"));
            EXPECT_EQ(box->labelText(), QStringLiteral("Enter verse references to print:"));
            EXPECT_EQ(box->textValue(), Expected);
            box->setTextValue(Text);
            box->accept();
        };
    };
    // Answers queues the steps for commands that open windows and is null for the others. Printed
    // and NotPrinted are passages looked for in the text of the PDF.
    struct Case
    {
        const char* Name;
        QAction* Action;
        std::function<void(TModalDriver&)> Answers;
        QStringList Messages;
        QStringList Printed;
        QStringList NotPrinted;
    };
    const Case cases[] = {
        {"the whole book",
         Item(Commands().PrintEntireUserBook1, QStringLiteral("Print Complete MyB (My Book)")),
         nullptr,
         {},
         {"Alpha", "No text for this entry.", "The third entry."},
         {}},
        {"the whole commentary",
         Item(Commands().PrintEntireUserCommentary1, QStringLiteral("Print Complete MyN (My Notes)")),
         nullptr,
         {},
         {"In the beginning, my note.", "Revelation 22:21", "Grace"},
         {}},
        // Text that is no reference (28,000 characters of prose) is offered again; a range without notes asks
        // again with an empty box.
        {"a range of comments",
         Commands().ActionPrintCommentary,
         [&](TModalDriver& d) {
             // The box opens three times, holding nothing, then the prose, then nothing again, and
             // a message stands between one opening and the next.
             d.Then(typeRange(prose))
                 .ThenMessage()
                 .Then(typeRange(QStringLiteral("Gen 2"), prose))
                 .ThenMessage()
                 .Then(typeRange(QStringLiteral("Rev 22"), QString()));
         },
         {"Unrecognized reference.", "No commentary text on specified verse(s)."},
         {"Revelation 22:21", "Grace"},
         {"my note"}},
        // Chosen backwards: the lower entry first.
        {"a range of book entries",
         Commands().ActionPrintDict,
         [](TModalDriver& d) {
             d.Then([](QWidget* w) {
                 auto* dialog = qobject_cast<TBookRangeDlg*>(w);
                 ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
                 EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print range of entries: MyB"));
                 EXPECT_EQ(dialog->CBFrom->count(), 3);
                 // The entries are Alpha 0, Beta 1 and Gamma 2, so 2 through 1 must print Beta and
                 // Gamma and leave Alpha out.
                 dialog->CBFrom->setCurrentIndex(2);
                 dialog->CBThrough->setCurrentIndex(1);
                 SaveScreenshot(*dialog, QStringLiteral("user-book-print-range-dialog"));
                 dialog->OKBtn->click();
             });
         },
         {},
         {"Beta", "No text for this entry.", "The third entry."},
         {"Alpha"}},
        {"the commentary panel's text", Commands().ActionPrintCommentEntry, nullptr, {}, {"In the beginning, my note."}, {}},
        {"the book panel's text", Commands().ActionPrintBookEntry, nullptr, {}, {"Alpha"}, {"The third entry."}},
    };
    QTemporaryDir out;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new file name for each case, so that none can pass on the output of the one before.
        const QString path = out.filePath(QStringLiteral("print%1.pdf").arg(++n));
        TModalDriver driver;
        // Calling an empty std::function would throw.
        if (c.Answers)
            c.Answers(driver);
        ASSERT_TRUE(PrintToPdf(c.Action, driver, path));
        EXPECT_EQ(driver.Messages, c.Messages);
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        EXPECT_GT(PdfPageCount(bytes), 0);
        // The engine places letters one by one, so the text is compared without its spaces.
        const auto squeezed = [](QString Text) {
            return Text.remove(QRegularExpression(QStringLiteral("\\s")));
        };
        // The passages looked for are squeezed the same way: "The third entry." is searched as
        // "Thethirdentry.", which also bridges line wraps.
        const QString text = squeezed(PdfText(path));
        for (const QString& words : c.Printed)
            EXPECT_TRUE(text.contains(squeezed(words)))
                << words.toStdString() << " in " << text.toStdString();
        for (const QString& words : c.NotPrinted)
            EXPECT_FALSE(text.contains(squeezed(words))) << words.toStdString();
        // Nothing the print wrote into the status pane may be left there once it has ended.
        EXPECT_TRUE(FMain->RzStatusPaneText->text().isEmpty());
    }
}

TEST_F(MainUserExport, HintsShowAgainAfterAPrint)
{
    for (TQVDictionaryModule* book : FMain->Dictionaries())
        if (book->ShortTitle() == QStringLiteral("MyB"))
            FMain->FrameDict()->SetDictByClass(book);
    ASSERT_EQ(FMain->FrameDict()->CurrentDictionary()->ShortTitle(), QStringLiteral("MyB"));
    // User > Print Range of Book Entries..., the whole book, into a PDF file.
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TBookRangeDlg*>(w);
        ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
        dialog->OKBtn->click();
    });
    QTemporaryDir out;
    ASSERT_TRUE(PrintToPdf(Commands().ActionPrintDict, driver, out.filePath(QStringLiteral("range.pdf"))));

    // The pointer comes onto the go-to-verse edit: its hint shows in the status pane.
    QLineEdit* edit = FMain->EditQuickJump;
    ASSERT_NE(edit, nullptr);
    // With an empty hint the last comparison would also hold for an empty pane and prove nothing.
    ASSERT_FALSE(edit->statusTip().isEmpty());
    const QPointF inside(edit->rect().center());
    // The event is made by hand, so the real pointer need not move. On entering, a Qt widget sends
    // its status tip on to the window.
    QEnterEvent enter(inside, inside, edit->mapToGlobal(inside));
    // sendEvent delivers before it returns, so the pane can be read at once.
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(FMain->RzStatusPaneText->text(), edit->statusTip());
}

} // namespace
