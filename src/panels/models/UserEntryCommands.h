#pragma once

// The commands of the commentary and book panels that change a user-editable module: a new book
// entry, a new title for one, its deletion, and the clearing of a comment. Each asks its questions
// through TUserEntryPrompts, checks the answer, and saves through the module's own editing (which
// writes a new file beside the module and swaps it in, so a failed save leaves the module as it
// was). The panels then show the outcome. Also the enabled states of these commands and of the
// edit commands. User-interface thread only.

#include <QString>

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// The questions and messages of the entry commands: message boxes in the program, answers in tests.
class TUserEntryPrompts
{
public:
    virtual ~TUserEntryPrompts() = default;

    /// The standard input box: `Value` comes with the proposal and takes the answer; false on Cancel.
    virtual bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value) = 0;
    /// A confirmation with Yes and No buttons; true only for Yes.
    virtual bool Confirm(const QString& Caption, const QString& Text) = 0;
    /// An error message box with an OK button.
    virtual void ShowError(const QString& Text) = 0;
    /// Around each save: the status text "Please wait..." and the hourglass, then both reset (also
    /// after a failure).
    virtual void BeginSave() {}
    virtual void EndSave() {}
};

enum class TEntryCommandResult
{
    ecrCancelled, ///< the user said no, or nothing was to change; the module is untouched
    ecrSaved,     ///< the module was saved with the change
    ecrFailed,    ///< the save failed and was reported; the module is as it was
};

/// What a command did: the result and the entry it concerns (the new or renamed entry's title; the
/// deleted entry's index).
struct TEntryCommandOutcome
{
    TEntryCommandResult Result = TEntryCommandResult::ecrCancelled;
    QString Title;
    int Entry = -1;
};

/// Message of a save that answered false without a reason.
inline const QString kUnableToSaveFormat = QStringLiteral("Unable to save the changes to %1.");
/// Message for a title that is empty after trimming.
inline const QString kEmptyTitleMessage = QStringLiteral("An entry title cannot be empty.");

/// Asks for a title and adds an empty entry of that title to the user book `Book`. A title that
/// another entry has (ignoring case) or an empty one is refused with a message and asked again,
/// offering the last answer.
TEntryCommandOutcome NewBookEntry(TQVDictionaryModule& Book, TUserEntryPrompts& Prompts);
/// Asks for a new title of entry `Entry` of the user book `Book` and gives it. The old title unchanged
/// changes nothing; a change of letter case alone is accepted; another entry's title or an empty one
/// is refused as with NewBookEntry.
TEntryCommandOutcome RenameBookEntry(TQVDictionaryModule& Book, int Entry, TUserEntryPrompts& Prompts);
/// After a Yes, deletes entry `Entry` of the user book `Book`.
TEntryCommandOutcome DeleteBookEntry(TQVDictionaryModule& Book, int Entry, TUserEntryPrompts& Prompts);
/// After a Yes, removes the comment on 0-based verse `Entry` of the user commentary `Commentary`
/// (its text saved empty, with the KJV's numbering).
TEntryCommandOutcome ClearCommentaryEntry(TQVCommentaryModule& Commentary, int Entry,
                                          const TQVBibleModule& KJV, TUserEntryPrompts& Prompts);

/// The entry editor lets the panels change modules: it does not exist or is not visible.
bool EditorAllowsEntryCommands();
/// "Edit Commentary": a user commentary is current (`Commentary`, with the main window holding
/// commentaries), the editor allows it and a verse is shown; the verse need not have a comment.
bool CanEditComment(const TQVCommentaryModule* Commentary, int Entry);
/// "Clear Commentary Entry": as CanEditComment, and the verse has a comment.
bool CanClearComment(const TQVCommentaryModule* Commentary, int Entry);
/// "Add New Entry...": a user book is current and the editor allows it.
bool CanAddBookEntry(const TQVDictionaryModule* Book);
/// "Edit Entry", "Delete Entry" and "Rename...": as CanAddBookEntry, with an entry shown.
bool CanChangeBookEntry(const TQVDictionaryModule* Book, int Entry);
