#pragma once

// The user's own books and commentaries on the main window: creating, renaming and deleting them,
// copying a range of comments or book entries, the importers' entry points, and the User menu's
// per-module items.

#include "mainwindow/state/UserModuleNames.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class TMain;
class TQVCommentaryModule;
class TQVDictionaryModule;
struct TPropertiesResourceView;
struct TVerseRange;

/// The user-module commands of `TMain`: they keep the main window's module library, its favourite
/// widgets, menus and panels consistent with the module files. User-interface thread only.
class TMainUserModules : public QObject
{
public:
    /// `Owner` outlives this object.
    explicit TMainUserModules(TMain& Owner);
    ~TMainUserModules() override;

    /// The User menu with its create, rename, delete, export, print and import items, and the Edit
    /// menu's two range copies.
    void CreateActions(QMenu& UserMenu, QMenu& EditMenu);
    /// Rebuilds the per-module items of the eight user submenus and the range copies' state.
    void UpdateMenus();

    QAction* ActionNewCommentary = nullptr;
    QAction* ActionNewBook = nullptr;
    QAction* ActionCopyCommentRange = nullptr;
    QAction* ActionCopyBookRange = nullptr;
    QAction* ActionPrintCommentary = nullptr;
    QAction* ActionPrintDict = nullptr;
    QAction* ActionPrintCommentEntry = nullptr;
    QAction* ActionPrintBookEntry = nullptr;
    QAction* ActionImport3x = nullptr;
    QAction* ActionImport4x = nullptr;
    QMenu* DeleteUserCommentary1 = nullptr;
    QMenu* DeleteUserBook1 = nullptr;
    QMenu* RenameUserCommentary1 = nullptr;
    QMenu* RenameUserBook1 = nullptr;
    QMenu* ExportUserCommentary1 = nullptr;
    QMenu* ExportUserBook1 = nullptr;
    QMenu* PrintEntireUserCommentary1 = nullptr;
    QMenu* PrintEntireUserBook1 = nullptr;

    void ActionNewCommentaryExecute();
    void ActionNewBookExecute();
    /// `Tag`: the module's index in the commentaries (books); an index of no user module does nothing.
    void RenameUserCommentaryClick(int Tag);
    void RenameUserBookClick(int Tag);
    void DeleteUserCommentaryClick(int Tag);
    void DeleteUserBookClick(int Tag);
    void ActionCopyCommentRangeExecute();
    void ActionCopyBookRangeExecute();
    /// Export and printing of a whole user module, for the User menu (`Tag` as above) and the module
    /// chooser. ExportModule does nothing for a module this program did not build as user-editable.
    void ExportUserCommentaryClick(int Tag);
    void ExportUserBookClick(int Tag);
    void PrintUserCommentaryClick(int Tag);
    void PrintUserBookClick(int Tag);
    void ExportModule(TQVDictionaryModule* Module);
    void PrintModule(TQVDictionaryModule* Module);
    /// "Print Range of Comments..." of the commentary panel's commentary, "Print Range of Book
    /// Entries..." of the book panel's book.
    void ActionPrintCommentaryExecute();
    void ActionPrintDictExecute();
    /// Print what the commentary panel or the book panel shows.
    void ActionPrintCommentEntryExecute();
    void ActionPrintBookEntryExecute();
    void ActionImport3xExecute();
    void ActionImport4xExecute();
    /// Opens the book (commentary) files of the user folder that are not open yet and brings the
    /// lists, panels and menus up to date.
    void UpdateBooksAfterNew();
    void UpdateCommentariesAfterNew();
    /// Empties the favourite-widget slots of commentaries no longer open and gives the first free
    /// slot to the most recently built user commentary, unless a slot names it already.
    void AddMostRecentUserCommentaryToFavoriteWidgets();

    /// The most characters a range copy puts on the clipboard.
    static constexpr int kMaxRangeCopyLength = 2000000;

    /// Deletes a removed module's file: to the trash, else outright (a link as itself). Returns the
    /// reason when the file stays; empty when it is gone. Tests replace it.
    std::function<QString(const QString& FileName)> DeleteModuleFile;
    /// Asks for the file to import with the dialog's caption and filter; empty when cancelled. Tests
    /// replace it.
    std::function<QString(const QString& Caption, const QString& Filter)> ChooseImportFile;

private:
    /// What the title dialog checks names against; `Changing` is skipped.
    TModuleNameContext NameContext(const TQVDictionaryModule* Changing) const;
    /// Shows the title dialog; true on OK with the names in `Title` and `Abbreviation`.
    bool AskNames(const QString& Caption, const QString& Label, const TQVDictionaryModule* Changing,
                  QString& Title, QString& Abbreviation);
    /// The user book or commentary at `Tag` in its array; null for an index of no user module.
    TQVDictionaryModule* UserModuleAt(bool Commentary, int Tag) const;
    /// Rename and delete refuse while the editor has an entry open.
    bool EditorBusy(const QString& Message);
    void RenameUserModule(TQVDictionaryModule* Module, bool IsCommentary);
    void DeleteUserModule(TQVDictionaryModule* Module, bool IsCommentary);
    /// The import's information box; false when the user cancelled it.
    bool ConfirmImport(bool& Warn, const QString& Caption, const QString& Html);
    void FillModuleMenus(bool Commentaries);
    /// The range box of the comment range commands: asks for references with `Caption` and `Prompt`
    /// until `Take` accepts the ranges (returns empty) or the user cancels. Unrecognised text is
    /// offered again; after `Take`'s refusal (its message) the box starts empty.
    void RunCommentRangeBox(const QString& ObjectName, const QString& Caption, const QString& Prompt,
                            const std::function<QString(const std::vector<TVerseRange>&)>& Take);
    /// The range dialog of the book range commands over `Book`'s titles, shown until `Take`
    /// (lower, higher entry index) returns true or the user cancels; a book without entries says so.
    void RunBookRangeDialog(const TQVDictionaryModule& Book, const QString& Caption,
                            const std::function<bool(int First, int Last)>& Take);
    /// Prints `Html` with the style sheet of `View` in front, the status line saying so meanwhile.
    void PrintHtml(const QString& Html, const TPropertiesResourceView& View);
    /// Shows the commentary `Abbreviation` at the Bible panel's verse, or the book in the book panel.
    void ShowImportedModule(const QString& Abbreviation, bool IsCommentary);
    void Message(const QString& Text, int Icon);

    TMain& FOwner;
};
