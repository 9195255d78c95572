#pragma once

#include "panels/models/TOCModel.h"
#include "panels/widgets/FormState.h"

#include <QDialog>

class QAction;
class QPushButton;
class QTreeView;
class TModuleServices;
class TNavigationServices;
class TQVDictionaryModule;

/// The "Library Table of Contents Tool": a modeless window with one tree of every loaded module and
/// its contents (TTOCModel). A click on a Bible's chapter, a book entry or a commented verse shows it
/// in the main Bible, book or commentary panel; Ctrl+C copies the focused line and Ctrl+Shift+C the
/// focused line with its whole subtree.
///
/// The main window makes one at start-up and keeps it for the whole run: it shows it from its menu
/// (show()), calls InvalidateTOC whenever its module lists or a module's entries change, and the
/// book panel's table-of-contents command calls ShowAndSelectEntry.
class TFormTOC : public QDialog
{
    Q_OBJECT

public:
    /// `Modules` and `Navigation` are the main window's, whose module lists the tree shows (not owned;
    /// outlives the form).
    explicit TFormTOC(TModuleServices* Modules, TNavigationServices* Navigation, QWidget* parent = nullptr);

    /// Empties the tree; a showing window builds it again at once, a hidden one when next shown.
    void InvalidateTOC();
    /// Selects, centres and focuses entry `EntryIndex` of Dictionaries()[`ModuleIndex`] (or the book's
    /// own line when it has no such entry); only `mtBook` is handled, other types are ignored.
    void SelectEntry(TModuleType ModuleType, int ModuleIndex, int EntryIndex);
    /// The book panel's "Table of Contents Tool...": shows and raises the window, selects entry
    /// `Entry` of `Book` (when the book is one of the main window's books) and gives the tree the
    /// focus.
    void ShowAndSelectEntry(const TQVDictionaryModule* Book, int Entry);
    /// Puts the text of `Node` (see TTOCModel::CopyText) on the clipboard; nothing for an invalid node
    /// or an empty text.
    void CopyNode(const QModelIndex& Node, TCopyMethod CopyMethod);

    QTreeView* Tree() const { return FTree; }
    TTOCModel* Model() const { return FModel; }
    QAction* ActionCopySelected() const { return FActionCopySelected; }
    QAction* ActionCopySelectedAndChildren() const { return FActionCopySelectedAndChildren; }

protected:
    void showEvent(QShowEvent* event) override;
    /// Keeps where the user left the window before it closes (Close, Esc or the title bar).
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The tree's font from the tree-view settings (when installed) and the line height from it.
    void ApplyTreeFont();
    void UpdateActions();

    TModuleServices* FModules; ///< not owned
    TTOCModel* FModel = nullptr;
    QTreeView* FTree = nullptr;
    QPushButton* FButtonClose = nullptr;
    QAction* FActionCopySelected = nullptr;
    QAction* FActionCopySelectedAndChildren = nullptr;
    /// The height of every tree line in pixels.
    int FNodeHeight = 0;
    /// Position and size in the main window's settings, section "TOCForm"; restored on the first show.
    TFormState FFormState{*this, QStringLiteral("TOCForm"), true};
    bool FStateRestored = false;
};
