/*
 * Carries out the copy, print, export and import commands for user modules. Copying and printing
 * share two range dialogs, one for verse references and one for book entries, which ask again
 * until the `Take` callback accepts a range or the user cancels. The commands for whole modules
 * turn a menu tag into a module through `UserModuleAt` and then export or print it. An import goes
 * from the warning through the file choice, opening and naming to the conversion, and after
 * success the module lists are reloaded before the new module is looked up in them.
 */
#include "mainwindow/widgets/usermodules/MainUserModules.h"

#include "editor/import/QV3xNoteSet.h"
#include "editor/import/QV4xModuleFile.h"
#include "mainwindow/state/HelpTopics.h"
#include "mainwindow/widgets/commands/MainPrinting.h"
#include "mainwindow/widgets/usermodules/BookRangeDlg.h"
#include "mainwindow/widgets/usermodules/MainUserModuleImport.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/SafeClipboardText.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Exception.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/VerseFormat.h"
#include "render/widgets/DlgWarnInfo.h"
#include "render/widgets/ViewStylesUI.h"
#include "tools/export/UserModuleExport.h"

#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

const QString kTooMuchData = QStringLiteral("Too much data to copy. Please specify a smaller range.");

} // namespace

// --- copying ranges

void TMainUserModules::RunCommentRangeBox(const QString& ObjectName, const QString& Caption,
                                          const QString& Prompt,
                                          const std::function<QString(const TVerseRangeList&)>& Take)
{
    // References cannot be parsed without the KJV, so no box opens when it is missing. The test
    // also covers the callbacks, which dereference `FOwner.KJVBible()` themselves.
    TQVBibleModule* kjv = FOwner.KJVBible();
    if (!kjv)
        return;
    // Declared outside the loop so that a reference that could not be parsed comes back for
    // correction. A range refused by `Take` is cleared instead, and the next box starts empty.
    QString text;
    for (;;) {
        QInputDialog box(&FOwner);
        box.setObjectName(ObjectName);
        box.setInputMode(QInputDialog::TextInput);
        box.setWindowTitle(Caption);
        box.setLabelText(Prompt);
        box.setTextValue(text);
        if (box.exec() != QDialog::Accepted)
            return;
        text = box.textValue();
        int endPos = 0;
        TVerseRangeList ranges;
        // Success is judged by whether `ranges` holds anything; the position reported in `endPos`
        // is not looked at.
        ParseVerseReference(text.trimmed(), kjv, endPos, ranges);
        if (ranges.empty()) {
            Message(QStringLiteral("Unrecognized reference."), QMessageBox::Information);
            continue;
        }
        // `Take` does the copying or printing itself. An empty string means it is done and ends
        // the loop; any other string is the reason to show before asking again.
        const QString refusal = Take(ranges);
        if (refusal.isEmpty())
            return;
        text.clear();
        Message(refusal, QMessageBox::Information);
    }
}

void TMainUserModules::RunBookRangeDialog(const TQVDictionaryModule& Book, const QString& Caption,
                                          const std::function<bool(int First, int Last)>& Take)
{
    const TStringList& titles = Book.EntryTitles();
    // The last index valid in both the entry count and the title list. With 10 entries and 8
    // titles it is 7; when either is empty it is -1, and the message below is shown instead of the
    // dialog.
    const int last = std::min<int>(Book.EntryCount(), titles.Count()) - 1;
    if (last < 0) {
        Message(QStringLiteral("This book has no entries."), QMessageBox::Information);
        return;
    }
    TBookRangeDlg dialog(&FOwner);
    dialog.setWindowTitle(Caption);
    dialog.SetEntryTitles(titles.ToQStringList());
    // When `Take` returns false the same dialog object is shown again, unlike the comment range
    // box, which is built anew for each try.
    while (dialog.exec() == QDialog::Accepted) {
        const int from = dialog.CBFrom->currentIndex();
        const int through = dialog.CBThrough->currentIndex();
        // A combo box with nothing selected has index -1; the command then ends without calling
        // `Take`.
        if (from < 0 || through < 0)
            return;
        // The two ends may be picked in either order and are capped at `last`. With `last` 7, a
        // choice from 9 through 3 is passed on as 3 to 7.
        if (Take(std::min({from, through, last}), std::min(std::max(from, through), last)))
            return;
    }
}

void TMainUserModules::ActionCopyCommentRangeExecute()
{
    TQVCommentaryModule* commentary = FOwner.FrameComment()->CurrentCommentary();
    if (!commentary)
        return;
    // The callback captures locals by reference, which holds because `RunCommentRangeBox` calls it
    // before returning and does not keep it.
    RunCommentRangeBox(QStringLiteral("CopyCommentRangeBox"),
                       QStringLiteral("Copy range of %1").arg(commentary->ShortTitle()),
                       QStringLiteral("Enter verse references to copy:"), [&](const TVerseRangeList& Ranges) {
                           const QString copy = BuildCommentRangeText(Ranges, *FOwner.KJVBible(), *commentary,
                                                                      true, kMaxRangeCopyLength);
                           // Both refusals come before the clipboard is set, so a range without
                           // text or with too much of it leaves the clipboard's content alone.
                           if (copy.isEmpty())
                               return QStringLiteral("No commentary text in that range.");
                           // The builder is given the limit too, but the length decides here: a
                           // longer text is refused as a whole, not cut to fit.
                           if (copy.size() > kMaxRangeCopyLength)
                               return kTooMuchData;
                           SafeSetClipboardText(copy);
                           return QString();
                       });
}

void TMainUserModules::ActionCopyBookRangeExecute()
{
    TQVDictionaryModule* book = FOwner.FrameDict()->CurrentDictionary();
    TQVBibleModule* kjv = FOwner.KJVBible();
    // The callback below dereferences both pointers, so the dialog opens only when there is a
    // current book and a KJV.
    if (!book || !kjv)
        return;
    RunBookRangeDialog(
        *book, QStringLiteral("Copy range of entries: %1").arg(book->ShortTitle()), [&](int First, int Last) {
            const QString copy = BuildBookEntryRangeText(First, Last, *kjv, *book, true, kMaxRangeCopyLength);
            if (copy.size() > kMaxRangeCopyLength) {
                Message(kTooMuchData, QMessageBox::Information);
                // False brings the range dialog back so that the user can pick fewer entries.
                return false;
            }
            SafeSetClipboardText(copy);
            return true;
        });
}

// --- exporting and printing

void TMainUserModules::ExportUserCommentaryClick(int Tag)
{
    // `UserModuleAt` gives null for a tag that names no writable module; `ExportModule` accepts
    // that and does nothing.
    ExportModule(UserModuleAt(true, Tag));
}

void TMainUserModules::ExportUserBookClick(int Tag)
{
    ExportModule(UserModuleAt(false, Tag));
}

void TMainUserModules::PrintUserCommentaryClick(int Tag)
{
    PrintModule(UserModuleAt(true, Tag));
}

void TMainUserModules::PrintUserBookClick(int Tag)
{
    PrintModule(UserModuleAt(false, Tag));
}

void TMainUserModules::ExportModule(TQVDictionaryModule* Module)
{
    if (!Module || !IsExportableUserModule(*Module))
        return;
    // Tested before the save dialog, so that the user is not asked for a file name when there is
    // nothing to write.
    if (!HasExportEntries(*Module)) {
        Message(QStringLiteral("This user-created module does not have any entries to export."),
                QMessageBox::Information);
        return;
    }
    TSaveDialogRequest request;
    request.Title = (Module->IsCommentary() ? QStringLiteral("Export User Commentary: ")
                                            : QStringLiteral("Export User Book: ")) +
                    Module->ShortTitle();
    request.Filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    request.DefaultExt = QStringLiteral("txt");
    request.FileName = Module->ShortTitle() + QStringLiteral(".txt");
    const TSaveDialogAnswer answer = FOwner.Printing().ExecuteSaveDialog(request);
    if (!answer.Accepted)
        return;
    try {
        // The cursor object is destroyed when the try block is left, also by an exception, so it
        // is gone before the handler opens its message box.
        const TWaitCursor wait;
        // The lines and bytes are worked out as arguments, before the writer is entered, so an
        // exception while building them leaves the target file untouched.
        WriteFileAtomically(answer.FileName, ExportFileBytes(UserModuleExportLines(*Module, FOwner.KJVBible(),
                                                                                   ProgramVersionText())));
    } catch (const Exception& e) {
        // The old file (or none) stays; the message names the file and the system's reason.
        Message(e.Message(), QMessageBox::Critical);
    }
}

void TMainUserModules::PrintHtml(const QString& Html, const TPropertiesResourceView& View)
{
    FOwner.SetStatusText(QStringLiteral("Preparing Print Job..."), true);
    // The style sheet is built from the given view's colours, font and size and put in front of
    // the HTML, so commentary and book prints can each follow their own panel's settings.
    const QString styles = BuildViewStyleSheet(View.BackgroundColor, View.TextColor, View.LinkColor,
                                               View.MainSize, View.MainFont, false);
    FOwner.DoPrint(styles + Html);
    // The menus' and buttons' hints show again.
    FOwner.SetStatusText(QString(), false);
}

void TMainUserModules::PrintModule(TQVDictionaryModule* Module)
{
    TQVBibleModule* kjv = FOwner.KJVBible();
    if (!Module || !kjv)
        return;
    // The cast chooses the builder: a commentary is read by verse, anything else by entry index. A
    // null result simply means a book.
    auto* commentary = dynamic_cast<TQVCommentaryModule*>(Module);
    QString html;
    {
        // The inner block ends the wait cursor before the message box or the print step below.
        const TWaitCursor wait;
        // A commentary is asked for as one range from verse 1 through the KJV's number of verses.
        // A book runs from entry 0 through its count less one, so 12 entries give 0 to 11. An
        // empty book would give a last index of -1; it is skipped and `html` stays empty.
        if (commentary)
            html = BuildCommentRangeText({{1, kjv->NumberOfVerses()}}, *kjv, *commentary, false, -1);
        else if (Module->EntryCount() > 0)
            html = BuildBookEntryRangeText(0, Module->EntryCount() - 1, *kjv, *Module, false, -1);
    }
    if (html.isEmpty()) {
        Message(QStringLiteral("No entries with text found."), QMessageBox::Information);
        return;
    }
    PrintHtml(html, commentary ? Properties.CommentaryViewProperties : Properties.BookViewProperties);
}

void TMainUserModules::ActionPrintCommentaryExecute()
{
    TQVCommentaryModule* commentary = FOwner.FrameComment()->CurrentCommentary();
    if (!commentary)
        return;
    RunCommentRangeBox(
        QStringLiteral("PrintCommentRangeBox"),
        QStringLiteral("Print range of %1").arg(commentary->ShortTitle()),
        QStringLiteral("Enter verse references to print:"), [&](const TVerseRangeList& Ranges) {
            const QString html = BuildCommentRangeText(Ranges, *FOwner.KJVBible(), *commentary, false, -1);
            // The text returned here is shown by `RunCommentRangeBox`, which then asks for another
            // reference; the empty string after printing ends its loop.
            if (html.isEmpty())
                return QStringLiteral("No commentary text on specified verse(s).");
            PrintHtml(html, Properties.CommentaryViewProperties);
            return QString();
        });
}

void TMainUserModules::ActionPrintDictExecute()
{
    TQVDictionaryModule* book = FOwner.FrameDict()->CurrentDictionary();
    TQVBibleModule* kjv = FOwner.KJVBible();
    if (!book || !kjv)
        return;
    RunBookRangeDialog(*book, QStringLiteral("Print range of entries: %1").arg(book->ShortTitle()),
                       [&](int First, int Last) {
                           // `First` and `Last` need no check here: `RunBookRangeDialog` has
                           // already put them in order and kept them within the entries. Returning
                           // true makes one print end the command.
                           PrintHtml(BuildBookEntryRangeText(First, Last, *kjv, *book, false, -1),
                                     Properties.BookViewProperties);
                           return true;
                       });
}

// --- importing

bool TMainUserModules::ConfirmImport(bool& Warn, const QString& Caption, const QString& Html)
{
    // `Warn` refers to the caller's stored setting in `Properties`. Once it is false, later
    // imports pass straight through here as confirmed.
    if (!Warn)
        return true;
    TFormWarnInfo form(&FOwner);
    form.setObjectName(QStringLiteral("FormWarnInfo"));
    form.setWindowTitle(Caption);
    form.SetHelpContext(kHelpContextModuleImport);
    form.CheckBoxNoShowAgain()->setChecked(false);
    form.HTMLabel()->setText(Html);
    const bool accepted = form.exec() == QDialog::Accepted;
    // Stored before the answer is returned, so ticking the box counts even when the user then
    // cancels.
    Warn = !form.CheckBoxNoShowAgain()->isChecked();
    return accepted;
}

void TMainUserModules::ActionImport3xExecute()
{
    if (!ConfirmImport(
            Properties.WarnImport3x, QStringLiteral("Import Note Set"),
            QStringLiteral(
                "This function allows you to convert an old <i>Orrindel 3.x Note Set</i> into a <i>Orrindel "
                "Commentary Module</i>. This function is intended for use with user-created note sets and "
                "should not be used for converting note sets which were included with Orrindel 3.<br><br>A "
                "new "
                "Orrindel user module will be created from your old note set. The existing note set files "
                "will "
                "not be erased or altered.")))
        return;
    const QString file = ChooseImportFile(QStringLiteral("Import Orrindel 3.x Note Set"),
                                          QStringLiteral("Orrindel 3.x Note Sets (*.NMI *.nmi)"));
    // An empty name means that no file was chosen. Leaving here, before the status text is set,
    // leaves nothing to clear.
    if (file.isEmpty())
        return;
    FOwner.SetStatusText(QStringLiteral("Running Import process..."), true);
    TMainUserModuleImport importer(FOwner);
    const std::unique_ptr<TQV3xNoteSetModule> noteSet = importer.OpenNoteSet3x(file);
    QString title, abbreviation;
    // This needs just the file name, so it can run before the null test of `noteSet`, which comes
    // first in the chain below.
    importer.ProposeNoteSetNames3x(file, title, abbreviation);
    TUserModuleImportResult result;
    bool done = false;
    try {
        // The chain stops at the first step that does not succeed: a note set that did not open, a
        // cancelled name dialog or a failed conversion. `done` then stays false, the lists are not
        // reloaded, and the status text is still cleared at the end.
        done = noteSet &&
               AskNames(QStringLiteral("Import 3.x Note Set"),
                        QStringLiteral("Old Title: ") + NoteSetOldName(file), nullptr, title, abbreviation) &&
               importer.ImportNoteSet3x(*noteSet, title, abbreviation, result);
    } catch (const Exception& e) {
        Message(e.Message(), QMessageBox::Critical);
    }
    if (done) {
        // The reload has to come first, because `ShowImportedModule` looks for the new commentary
        // in the loaded list.
        UpdateCommentariesAfterNew();
        ShowImportedModule(abbreviation, true);
        Message(QStringLiteral("Conversion successful. The imported Note Set has been placed in \n%1\nas a "
                               "user-created commentary and is now available for use.")
                    .arg(QDir::toNativeSeparators(FOwner.UserFolder())),
                QMessageBox::Information);
    }
    FOwner.SetStatusText(QString(), false);
}

void TMainUserModules::ActionImport4xExecute()
{
    if (!ConfirmImport(
            Properties.WarnImport4x, QStringLiteral("Import User Module"),
            QStringLiteral("This function allows you to convert a user module created with Orrindel 4 "
                           "into a new Orrindel user module.<br><br>After clicking OK, specify the "
                           "existing Orrindel 4 user module to convert.<br><br>A new Orrindel user "
                           "module will be created from your old module. The existing module file "
                           "will not be erased or altered.")))
        return;
    const QString file =
        ChooseImportFile(QStringLiteral("Import Orrindel 4.x User Module"),
                         QStringLiteral("Orrindel 4.x User Modules (*.qvk *.qvc *.QVK *.QVC)"));
    if (file.isEmpty())
        return;
    FOwner.SetStatusText(QStringLiteral("Running Import process..."), true);
    TMainUserModuleImport importer(FOwner);
    const std::unique_ptr<TQV4xModuleFile> module = importer.OpenUserModule4x(file);
    QString title, abbreviation;
    TUserModuleImportResult result;
    bool done = false;
    try {
        // The proposed names come from the opened module, so they have to wait for this null test.
        // `OpenUserModule4x` has already shown its own message where there is one.
        if (module) {
            TMainUserModuleImport::ProposeUserModuleNames4x(*module, title, abbreviation);
            done = AskNames(QStringLiteral("Import 4.x user module"),
                            QStringLiteral("%1 (%2)").arg(module->Title(), module->ShortTitle()), nullptr,
                            title, abbreviation) &&
                   importer.ImportUserModule4x(*module, title, abbreviation, result);
        }
    } catch (const Exception& e) {
        Message(e.Message(), QMessageBox::Critical);
    }
    if (done) {
        // `module` cannot be null here, since `done` is set only in the branch that tested it. Its
        // kind decides which list is reloaded and which panel shows the result.
        if (module->IsCommentary())
            UpdateCommentariesAfterNew();
        else
            UpdateBooksAfterNew();
        ShowImportedModule(abbreviation, module->IsCommentary());
        Message(
            QStringLiteral("Conversion successful. The imported module has been placed in \n%1\n and is now "
                           "available for use.")
                .arg(QDir::toNativeSeparators(FOwner.UserFolder())),
            QMessageBox::Information);
    }
    FOwner.SetStatusText(QString(), false);
}

// Finds the module by its exact short title, the one accepted in the name dialog, and stops at the
// first match. Without a match the panels stay as they are.
void TMainUserModules::ShowImportedModule(const QString& Abbreviation, bool IsCommentary)
{
    if (IsCommentary) {
        const TQVCommentaryModuleArray& commentaries = FOwner.Commentaries();
        for (std::size_t i = 0; i < commentaries.size(); ++i)
            if (commentaries[i]->ShortTitle() == Abbreviation) {
                FOwner.ShowCommentary();
                // The Bible panel's verse number is lowered by one to get the entry, so verse 1
                // asks for entry 0 and the commentary opens at the place being read.
                FOwner.FrameComment()->LoadModuleAndEntryByVerse(int(i), FOwner.FrameBible()->Verse() - 1,
                                                                 true, -1, -1);
                return;
            }
        return;
    }
    for (TQVDictionaryModule* book : FOwner.Dictionaries())
        if (book->ShortTitle() == Abbreviation) {
            // The book panel is set by the module itself, not by a list index as the commentary
            // panel is, so this loop needs no counter.
            FOwner.FrameDict()->SetDictByClass(book);
            FOwner.ShowDictionary();
            return;
        }
}
