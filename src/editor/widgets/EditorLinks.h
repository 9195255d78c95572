#pragma once

#include <QObject>
#include <QString>

class QDialog;
class TEditorForm;
class TFormEntryLinkSelection;
class TFormInsertVerseRefs;
class TFormModuleSearchLink;

/// The entry editor's link commands: links to entries of any book or commentary or of the edited
/// module, search links to a Bible, a book or a commentary, and "#...#" verse references, each
/// through its dialog and inserted at the cursor of the visible editor in place of the selection.
/// Owns the three dialogs (children of the editor window); user-interface thread only.
class TEditorLinks : public QObject
{
    Q_OBJECT

public:
    enum class TSearchKind
    {
        skBible,
        skBook,
        skCommentary
    };

    explicit TEditorLinks(TEditorForm& Form);

    /// The entry-link dialog's lists anew for the entry the editor opens.
    void ResetEntryLinkSelection();

    void InsertEntryLink();
    void InsertSoftEntryLink();
    void InsertSearchLink(TSearchKind Kind);
    void InsertVerseRefs();

    TFormEntryLinkSelection* EntryLinkSelection() const { return FEntryLinkSelection; }
    TFormModuleSearchLink* ModuleSearchLink() const { return FModuleSearchLink; }
    TFormInsertVerseRefs* VerseRefs() const { return FVerseRefs; }

private:
    /// The visible editor's selected text.
    QString SelectedText() const;
    /// The link element goes in at the cursor: escaped in design mode, as built in code mode.
    void InsertLinkElement(const QString& Link, const QString& Anchor);
    /// Shows `Dialog` modally over the editor, on the desktop; true on OK.
    bool Execute(QDialog& Dialog);
    /// Shows the entry-link dialog with `Anchor`; true on OK.
    bool ExecuteEntryLinkSelection(const QString& Anchor);

    TEditorForm& FForm;
    TFormEntryLinkSelection* FEntryLinkSelection = nullptr;
    TFormModuleSearchLink* FModuleSearchLink = nullptr;
    TFormInsertVerseRefs* FVerseRefs = nullptr;
};
