/*
 * Carries out the panels' changes to a user module, each as one pass of guard, question, save and
 * outcome. An outcome starts as cancelled, so every return before the save reports an untouched
 * module. The save goes through RunSave, which turns a false answer or a caught exception into one
 * message and ecrFailed. The predicates at the end work from the global editor form and module
 * lists and decide only what the panels may offer; the commands themselves test just the module
 * and the entry.
 */
#include "panels/models/UserEntryCommands.h"

#include "modules/resource/QVDictionaryModule.h"
#include "panels/models/DictEntries.h"
#include "panels/models/PanelMenuTexts.h"
#include "platform/Exception.h"
#include "render/html/EditorServices.h"
#include "render/html/ModuleServices.h"

#include <exception>

namespace {

/// Runs one save of `Module` inside the prompts' save bracket. A save that raises shows the module
/// layer's message; one that answers false shows kUnableToSaveFormat. The module layer restores the
/// old file on any failure.
template <class TSave>
TEntryCommandResult RunSave(const TQVDictionaryModule& Module, TUserEntryPrompts& Prompts, TSave save)
{
    // Neither handler below returns, so EndSave also follows a save that raised one of these
    // exceptions.
    Prompts.BeginSave();
    bool saved = false;
    QString error;
    try {
        saved = save();
    } catch (const Exception& e) {
        error = e.Message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // Comes before ShowError, so the waiting state is already reset when the error box opens.
    Prompts.EndSave();
    if (saved)
        return TEntryCommandResult::ecrSaved;
    // `error` is empty after a plain false and also after an exception without text; both get the
    // general message.
    Prompts.ShowError(error.isEmpty() ? kUnableToSaveFormat.arg(Module.ShortTitle()) : error);
    return TEntryCommandResult::ecrFailed;
}

/// Asks for a title until one is acceptable: trimmed, not empty, and not another entry's (ignoring
/// case; entry `Self` may have it). False on Cancel; `Answer` starts as the proposal.
bool AskTitle(const TQVDictionaryModule& Book, const QString& Caption, const QString& Prompt, int Self,
              TUserEntryPrompts& Prompts, QString& Answer)
{
    // Each refusal loops with `Answer` still holding the trimmed text, so the box reopens with
    // what the user last typed.
    for (;;) {
        if (!Prompts.InputQuery(Caption, Prompt, Answer))
            return false;
        Answer = Answer.trimmed();
        if (Answer.isEmpty()) {
            Prompts.ShowError(kEmptyTitleMessage);
            continue;
        }
        // With `Self` -1 (a new entry) any title found is refused. When entry 4 "grace" is renamed
        // to "Grace", the search finds 4 itself and the title passes.
        const int k = FindEntryTitle(Book.EntryTitles(), Answer);
        if (k < 0 || k == Self)
            return true;
        Prompts.ShowError(
            Book.ShortTitle() +
            QStringLiteral(" already contains an entry by that title. Please enter a different title."));
    }
}

// Tests the index against the title list as well as the entry count, because the callers subscript
// EntryTitles() with it.
bool HasEntry(const TQVDictionaryModule& Book, int Entry)
{
    return Entry >= 0 && Entry < Book.EntryCount() && Entry < Book.EntryTitles().Count();
}

} // namespace

TEntryCommandOutcome NewBookEntry(TQVDictionaryModule& Book, TUserEntryPrompts& Prompts)
{
    TEntryCommandOutcome outcome;
    // A commentary converts to TQVDictionaryModule, as the RunSave call in ClearCommentaryEntry
    // shows, so it could arrive here and is turned away.
    if (Book.IsReadOnly() || Book.IsCommentary())
        return outcome;
    QString title;
    if (!AskTitle(Book, QStringLiteral("Create New Entry: ") + Book.ShortTitle(),
                  QStringLiteral("Enter the title of the new entry:"), -1, Prompts, title))
        return outcome;
    outcome.Title = title;
    outcome.Result = RunSave(Book, Prompts, [&] { return Book.CreateNewEntry(title); });
    // CreateNewEntry answers only true or false, so the index comes from a search by title. After
    // a failed save `Entry` stays -1 while `Title` keeps the attempted title.
    if (outcome.Result == TEntryCommandResult::ecrSaved)
        outcome.Entry = FindEntryTitle(Book.EntryTitles(), title);
    return outcome;
}

TEntryCommandOutcome RenameBookEntry(TQVDictionaryModule& Book, int Entry, TUserEntryPrompts& Prompts)
{
    TEntryCommandOutcome outcome;
    if (Book.IsReadOnly() || Book.IsCommentary() || !HasEntry(Book, Entry))
        return outcome;
    const QString old = Book.EntryTitles()[Entry];
    QString title = old;
    if (!AskTitle(Book, QStringLiteral("Rename Entry in ") + Book.ShortTitle(),
                  QStringLiteral("Enter the new title for \"%1\"").arg(old), Entry, Prompts, title))
        return outcome;
    // This comparison respects case, unlike the duplicate search: "grace" to "Grace" goes on to
    // the save, while "grace" with added spaces was trimmed back and ends here as cancelled.
    if (title == old)
        return outcome;
    outcome.Title = title;
    outcome.Result = RunSave(Book, Prompts, [&] { return Book.RenameEntry(Entry, title); });
    // Looked up again rather than reusing the old index, so the outcome is right wherever the
    // title now stands in the list.
    if (outcome.Result == TEntryCommandResult::ecrSaved)
        outcome.Entry = FindEntryTitle(Book.EntryTitles(), title);
    return outcome;
}

TEntryCommandOutcome DeleteBookEntry(TQVDictionaryModule& Book, int Entry, TUserEntryPrompts& Prompts)
{
    TEntryCommandOutcome outcome;
    if (Book.IsReadOnly() || Book.IsCommentary() || !HasEntry(Book, Entry))
        return outcome;
    // Copied before the save, since afterwards the index no longer stands for this entry.
    const QString title = Book.EntryTitles()[Entry];
    // The three-argument arg() replaces all markers in one pass, so a title that itself contains
    // "%2" is shown as it is.
    if (!Prompts.Confirm(QStringLiteral("Confirm"), QStringLiteral("Delete %1 from %2:%3Are you sure?")
                                                        .arg(title, Book.Title(), QStringLiteral("\n\n"))))
        return outcome;
    outcome.Title = title;
    // Set before the save, so the outcome carries the index even when the deletion fails; after a
    // success it is only the former position.
    outcome.Entry = Entry;
    outcome.Result = RunSave(Book, Prompts, [&] { return Book.DeleteEntry(Entry); });
    return outcome;
}

TEntryCommandOutcome ClearCommentaryEntry(TQVCommentaryModule& Commentary, int Entry,
                                          const TQVBibleModule& KJV, TUserEntryPrompts& Prompts)
{
    TEntryCommandOutcome outcome;
    if (Commentary.IsReadOnly() || !Commentary.EntryExists(Entry))
        return outcome;
    // `Entry` is 0-based and the caption takes a 1-based verse number, so entry 0 is captioned as
    // verse 1.
    if (!Prompts.Confirm(
            QStringLiteral("Confirmation"),
            QStringLiteral("Are you sure you want to permanently delete %1 from user commentary %2?")
                .arg(ShortVerseCaption(KJV, Entry + 1), Commentary.ShortTitle())))
        return outcome;
    outcome.Entry = Entry;
    outcome.Result =
        RunSave(Commentary, Prompts, [&] { return Commentary.SaveEntry(QString(), Entry, &KJV); });
    return outcome;
}

bool EditorAllowsEntryCommands()
{
    return !EditorForm || !EditorForm->Visible();
}

bool CanEditComment(const TQVCommentaryModule* Commentary, int Entry)
{
    return Commentary && MainModules && !MainModules->Commentaries().empty() && EditorAllowsEntryCommands() &&
           !Commentary->IsReadOnly() && Entry >= 0;
}

bool CanClearComment(const TQVCommentaryModule* Commentary, int Entry)
{
    // CanEditComment has to come first: it rules out a null commentary and a negative entry before
    // EntryExists is called.
    return CanEditComment(Commentary, Entry) && Commentary->EntryExists(Entry);
}

bool CanAddBookEntry(const TQVDictionaryModule* Book)
{
    return Book && MainModules && !MainModules->Dictionaries().empty() && EditorAllowsEntryCommands() &&
           !Book->IsReadOnly();
}

bool CanChangeBookEntry(const TQVDictionaryModule* Book, int Entry)
{
    // Only the lower bound is tested here; the rename and delete commands check the upper one
    // through HasEntry.
    return CanAddBookEntry(Book) && Entry >= 0;
}
