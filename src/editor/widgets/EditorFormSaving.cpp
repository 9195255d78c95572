#include "editor/widgets/EditorForm.h"

#include "editor/html/EntryRecovery.h"
#include "editor/import/EntryTextConversions.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorPageCopy.h"
#include "editor/widgets/EditorReferenceTools.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "panels/widgets/FormState.h"
#include "platform/Exception.h"
#include "platform/StartupFolders.h"
#include "platform/UnattendedEnd.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/MainServices.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

// --- saving and closing

QString EntryTooLargeText(qint64 Size, bool Characters)
{
    return QStringLiteral(
               "This entry is too large to be saved: its text %1 %2 %3, and an entry may hold at most "
               "%4 bytes.\nNothing was saved; your text stays in the editor. Shorten it, or move part "
               "of it to another entry, and save again.")
        .arg(Characters ? QStringLiteral("holds") : QStringLiteral("takes"))
        .arg(Size)
        .arg(Characters ? QStringLiteral("characters") : QStringLiteral("bytes"))
        .arg(kResourceEntryTextCap);
}

std::optional<qint64> TEditorForm::SourceLength()
{
    if (CodeMode())
        return FMemo->document()->characterCount();
    if (FDesign->States().Changes == 0)
        return FDesignLoadedSource.size();
    const std::optional<QVariant> length = FDesign->Evaluate(
        QStringLiteral("document.documentElement ? document.documentElement.outerHTML.length : 0"));
    if (!length)
        return std::nullopt;
    return length->toLongLong();
}

bool TEditorForm::Save()
{
    if (!IsEditing || !FEditingModule)
        return false;
    bool ok = false;
    FSaveText.reset();
    {
        TWaitCursor cursor;
        // A text far beyond what an entry holds is refused before it is fetched from the page and
        // written out, which would take memory many times its size.
        if (const std::optional<qint64> length = SourceLength(); length && *length > kMaxSourceLengthToSave) {
            ShowMessage(QMessageBox::Warning, EntryTooLargeText(*length, true));
            return false;
        }
        std::optional<QString> text = CurrentSource();
        if (!text) {
            FOwner.InvalidateTOC();
            ReportLostText();
            return false;
        }
        FSaveText = text;
        if (!text->isEmpty() && FReferenceTools->Recognizer())
            *text = WrapVerseReferences(*text, *FReferenceTools->Recognizer());
        // The module refuses a longer text; told here, before anything is written.
        if (const qint64 bytes = StoredEntryTextBytes(*text); bytes > qint64(kResourceEntryTextCap)) {
            ShowMessage(QMessageBox::Warning, EntryTooLargeText(bytes, false));
            return false;
        }
        try {
            if (auto* commentary = dynamic_cast<TQVCommentaryModule*>(FEditingModule))
                ok = commentary->SaveEntry(*text, FEditingEntry, FOwner.KJVBible());
            else
                ok = FEditingModule->SaveEntry(*text, FEditingEntry, nullptr);
        } catch (const Exception& e) {
            FOwner.InvalidateTOC();
            ShowMessage(QMessageBox::Critical, e.Message());
            return false;
        }
        if (ok) {
            SetModified(false);
            FOwner.UpdateBibleTextDisplays(false);
            FOwner.ReloadCmtyAndDictPanels(FEditingModule);
        }
        FOwner.InvalidateTOC();
    }
    if (!ok) {
        ShowMessage(QMessageBox::Critical, QStringLiteral("Unable to save changes. Module file may be corrupt. It "
                                                          "may be necessary to restart."));
    }
    activateWindow();
    return ok;
}

bool TEditorForm::QueryClose()
{
    if (!IsEditing || !IsModified())
        return true;
    if (!UnattendedEnd()) {
        QMessageBox box(QMessageBox::Warning, kCaption,
                        QStringLiteral("Do you want to save your changes before closing?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setTextFormat(Qt::PlainText);
        const int answer = box.exec();
        // A request to end the program that came while the box was open dismissed it: nobody answered.
        if (!UnattendedEnd()) {
            switch (answer) {
            case QMessageBox::Yes:
                return Save(); // a failed save keeps the window and its text
            case QMessageBox::No:
                return true;
            default:
                return false;
            }
        }
    }
    // The program is ending with nobody to answer: the text is saved, and the window closes whatever
    // the save's result (a failure was told on standard error), so that the program can end; the text
    // of a failed save is kept in a file of its own, which the next start names.
    // A close that ran while the question was open has saved (or kept) the text and ended the editing.
    if (IsEditing && !Save())
        KeepUnsavedText();
    return true;
}

void TEditorForm::KeepUnsavedText()
{
    std::optional<TKeptText> text;
    if (FSaveText)
        text = TKeptText{*FSaveText, QDateTime::currentDateTimeUtc()};
    else
        text = FPageCopy->Text(FDesignIsDocument);
    if (!text) {
        ReportUnattended(QStringLiteral(
            "No copy of the text could be kept: the design editor handed none over since the entry was opened."));
        return;
    }
    const QString module = FEditingModule ? FEditingModule->ShortTitle() : QString();
    // The recovery folder, else a folder of the session or the temporary folder, else standard error;
    // the file's first line holds the moment the text was taken.
    KeepUnsavedEntryText(RecoveryPlaces(SettingsFolder), module, FEntryName, text->Text, text->Time);
    if (text->Stale)
        ReportUnattended(StaleCopyText(text->Time));
}

void TEditorForm::KeepPageCopy()
{
    FPageCopy->Take();
}

const QString& TEditorForm::PageCopy() const
{
    return FPageCopy->Markup();
}

bool TEditorForm::CloseQuery()
{
    if (!isVisible())
        return true;
    raise();
    activateWindow();
    return close();
}

void TEditorForm::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TEditorForm::FormClose()
{
    SaveCustomColors();
    FFormState->Save();
    IsEditing = false;
    FEditingModule = nullptr;
    FSource.clear();
    FSaveText.reset();
    FPageCopy->Clear();
    TimerEdit->stop();
    FDesign->LoadSource(QString());
    FDesignLoadedSource.clear();
    FMemo->clear();
    FMemo->document()->setModified(false);
    setWindowTitle(kCaption);
}
