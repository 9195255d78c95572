/*
 * Inserts links and verse references into the entry being edited, at the request of the editor
 * form. Each insert method stops unless an entry is being edited, offers the selected text to a
 * dialog, and builds the insertion from the dialog's answers. The dialogs are created once and
 * reused, so whatever one call sets in them can still be there for the next. The result goes to
 * the memo in code mode and to the design view otherwise.
 */
#include "editor/widgets/EditorLinks.h"

#include "editor/html/EditorLinkText.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorForm.h"
#include "editor/widgets/EntryLinkSelection.h"
#include "editor/widgets/InsertVerseRefs.h"
#include "editor/widgets/ModuleSearchLink.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "render/html/MainServices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TEditorLinks::TEditorLinks(TEditorForm& Form) : QObject(&Form), FForm(Form)
{
    FEntryLinkSelection = new TFormEntryLinkSelection(Form.Owner(), &Form);
    FModuleSearchLink = new TFormModuleSearchLink(Form.Owner(), Form.Owner(), &Form);
    FVerseRefs = new TFormInsertVerseRefs(Form.Owner(), &Form);
}

void TEditorLinks::ResetEntryLinkSelection()
{
    FEntryLinkSelection->Reset();
}

QString TEditorLinks::SelectedText() const
{
    return FForm.SelectedText();
}

bool TEditorLinks::Execute(QDialog& Dialog)
{
    // The size must be settled before the move, since centring uses it. Over a form at 100,100
    // measuring 800 by 600, a dialog of 300 by 200 goes to 349,299.
    Dialog.adjustSize();
    const QRect over = FForm.frameGeometry();
    Dialog.move(over.center() - QPoint(Dialog.width() / 2, Dialog.height() / 2));
    ForceFormOnDesktop(&Dialog);
    return Dialog.exec() == QDialog::Accepted;
}

void TEditorLinks::InsertLinkElement(const QString& Link, const QString& Anchor)
{
    if (FForm.CodeMode()) {
        FForm.Memo()->insertPlainText(LinkElement(Link, Anchor, false));
        return;
    }
    // When the wait for the design editor fails, nothing is inserted and the accepted dialog's
    // answers are not used.
    TEditorDesignView& view = *FForm.DesignView();
    if (view.WaitForDesignEditor())
        view.InsertHtml(LinkElement(Link, Anchor, true));
}

bool TEditorLinks::ExecuteEntryLinkSelection(const QString& Anchor)
{
    TFormEntryLinkSelection& dialog = *FEntryLinkSelection;
    dialog.EditAnchorText->setText(Anchor);
    dialog.EditAnchorText->selectAll();
    dialog.ComboBoxEntry->setFocus();
    // An accepted dialog without an entry title counts as cancelled, so callers never build a link
    // to an unnamed entry.
    return Execute(dialog) && !dialog.EntryTitle().isEmpty();
}

void TEditorLinks::InsertEntryLink()
{
    if (!FForm.Editing())
        return;
    // InsertSoftEntryLink disables this group in the same dialog, so it has to be enabled again
    // here.
    FEntryLinkSelection->GroupBoxModule->setEnabled(true);
    if (!ExecuteEntryLinkSelection(SelectedText()))
        return;
    TQVDictionaryModule* module = FEntryLinkSelection->SelectedModule();
    if (!module)
        return;
    const TEditorLink link =
        EntryLink(dynamic_cast<TQVCommentaryModule*>(module) != nullptr, module->ShortTitle(),
                  FEntryLinkSelection->EntryTitle(), FEntryLinkSelection->EditAnchorText->text());
    InsertLinkElement(link.Link, link.Anchor);
}

void TEditorLinks::InsertSoftEntryLink()
{
    TQVDictionaryModule* edited = FForm.EditingModule();
    if (!FForm.Editing() || !edited)
        return;
    const QString anchor = SelectedText();
    FEntryLinkSelection->GroupBoxModule->setEnabled(false);
    // The choice is held to the module being edited because the link built below is given no
    // module title, unlike the one in InsertEntryLink.
    FEntryLinkSelection->SetSelectedModule(edited);
    if (!ExecuteEntryLinkSelection(anchor))
        return;
    const TEditorLink link = SoftEntryLink(dynamic_cast<TQVCommentaryModule*>(edited) != nullptr,
                                           FEntryLinkSelection->EntryTitle(),
                                           FEntryLinkSelection->EditAnchorText->text());
    InsertLinkElement(link.Link, link.Anchor);
}

void TEditorLinks::InsertSearchLink(TSearchKind Kind)
{
    if (!FForm.Editing())
        return;
    TFormModuleSearchLink& dialog = *FModuleSearchLink;
    dialog.SetAnchorText(SelectedText());
    // A module still selected from an earlier call is kept if it suits the requested kind. With a
    // commentary selected, skCommentary leaves the dialog as it is, while skBook initializes the
    // books, as a commentary is a resource too.
    const TPanelModule selected = dialog.SelectedModule();
    switch (Kind) {
    case TSearchKind::skBible:
        if (!selected.Bible)
            dialog.InitializeBibles();
        break;
    case TSearchKind::skBook:
        if (!selected.Resource || dynamic_cast<TQVCommentaryModule*>(selected.Resource))
            dialog.InitializeBooks();
        break;
    case TSearchKind::skCommentary:
        if (!dynamic_cast<TQVCommentaryModule*>(selected.Resource))
            dialog.InitializeCommentaries();
        break;
    }
    if (!Execute(dialog) || dialog.Link().isEmpty())
        return;
    InsertLinkElement(dialog.Link(), dialog.AnchorText());
}

void TEditorLinks::InsertVerseRefs()
{
    if (!FForm.Editing())
        return;
    const QString selected = SelectedText();
    // With no selection, the dialog's references are left untouched rather than cleared.
    if (!selected.isEmpty())
        FVerseRefs->SetRefsEntered(selected);
    if (!Execute(*FVerseRefs))
        return;
    const QString refs = FVerseRefs->StandardizedRefs();
    if (refs.isEmpty())
        return;
    // References go in as plain text between number signs, not as a link element: "John 3:16"
    // becomes "#John 3:16#".
    const QString text = QStringLiteral("#%1#").arg(refs);
    if (FForm.CodeMode())
        FForm.Memo()->insertPlainText(text);
    else if (FForm.DesignView()->WaitForDesignEditor())
        FForm.DesignView()->InsertPlainText(text);
}
