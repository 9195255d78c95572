/*
 * Runs the editor's searches and replacements through one modal dialog that Find and Replace
 * share. OpenDialog hangs a callback on the dialog; the action button calls it, and it copies the
 * options and the trimmed text into fields that later searches read. Searches choose their target
 * by the mode on display: the code memo is searched directly, while the design page is first
 * waited for and then asked. A Replace run hides the dialog, offers match after match in a
 * question box, and has OpenDialog show the dialog again when its first search fails.
 */
#include "editor/widgets/EditorFindReplace.h"

#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorForm.h"
#include "platform/widgets/ForceFormOnDesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

// --- the dialogs

TFormFindReplaceDlg::TFormFindReplaceDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFindReplaceDlg"));
    LabeledEditFind = new QLineEdit(this);
    LabeledEditFind->setObjectName(QStringLiteral("LabeledEditFind"));
    LabeledEditReplace = new QLineEdit(this);
    LabeledEditReplace->setObjectName(QStringLiteral("LabeledEditReplace"));
    CheckBoxCase = new QCheckBox(QStringLiteral("Match Case"), this);
    CheckBoxWholeWords = new QCheckBox(QStringLiteral("Whole Words Only"), this);
    auto* form = FForm = new QFormLayout;
    form->addRow(QStringLiteral("Text to Find:"), LabeledEditFind);
    FReplaceLabel = new QLabel(QStringLiteral("Replace With:"), this);
    form->addRow(FReplaceLabel, LabeledEditReplace);
    auto* checks = new QHBoxLayout;
    checks->addWidget(CheckBoxCase);
    checks->addWidget(CheckBoxWholeWords);
    checks->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    ButtonAction = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::ActionRole);
    ButtonAction->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button has the action role, so the button box neither accepts nor rejects on its click
    // and closing is decided here. Without a callback `close` stays true and the dialog just
    // closes.
    connect(ButtonAction, &QPushButton::clicked, this, [this] {
        bool close = true;
        if (OnDoAction)
            OnDoAction(close);
        if (close)
            accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(checks);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

QString TFormFindReplaceDlg::FindText() const
{
    return LabeledEditFind->text();
}

void TFormFindReplaceDlg::SetFindText(const QString& Text)
{
    LabeledEditFind->setText(Text);
}

QString TFormFindReplaceDlg::ReplaceText() const
{
    return LabeledEditReplace->text();
}

bool TFormFindReplaceDlg::MatchCase() const
{
    return CheckBoxCase->isChecked();
}

bool TFormFindReplaceDlg::WholeWords() const
{
    return CheckBoxWholeWords->isChecked();
}

void TFormFindReplaceDlg::SetActionCaption(const QString& Caption)
{
    ButtonAction->setText(Caption);
}

// Addresses the row by its field, which takes the label along, then fits the dialog to the rows
// left.
void TFormFindReplaceDlg::SetReplaceVisible(bool Visible)
{
    FForm->setRowVisible(LabeledEditReplace, Visible); // the row leaves no gap when hidden
    adjustSize();
}

// Runs at each showing, so also when Replace brings the dialog back: the focus returns to the text
// to find, and both texts are selected, ready to be typed over.
void TFormFindReplaceDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LabeledEditFind->setFocus();
    LabeledEditFind->selectAll();
    LabeledEditReplace->selectAll();
}

TFormReplaceProgress::TFormReplaceProgress(QWidget* parent)
    : QMessageBox(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Replace this occurrence?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::Cancel, parent)
{
    setTextFormat(Qt::PlainText);
    button(QMessageBox::Yes)->setText(QStringLiteral("&Yes"));
    button(QMessageBox::No)->setText(QStringLiteral("&No"));
    button(QMessageBox::YesToAll)->setText(QStringLiteral("&All"));
    button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    setDefaultButton(QMessageBox::Yes);
    // Esc and the window's close button answer Cancel, which ends the Replace run.
    setEscapeButton(QMessageBox::Cancel);
}

// The line break is added only with a second line, so a message of one line has no empty line
// below it.
TFormSimpleError::TFormSimpleError(QWidget* parent, const QString& Caption, const QString& Line1,
                                   const QString& Line2)
    : QMessageBox(QMessageBox::NoIcon, Caption, Line2.isEmpty() ? Line1 : Line1 + QLatin1Char('\n') + Line2,
                  QMessageBox::Ok, parent)
{
    // A searched text that looks like HTML must appear as it was typed; the automatic text format
    // could render it.
    setTextFormat(Qt::PlainText);
}

// --- find and replace

TEditorFindReplace::TEditorFindReplace(TEditorForm& Form) : QObject(&Form), FForm(Form) {}

void TEditorFindReplace::Find()
{
    OpenDialog(false);
}

void TEditorFindReplace::Replace()
{
    OpenDialog(true);
}

// The dialog is made once and kept, so its texts and check boxes last from one search to the next.
// Title, button, replace row and callback are set anew each time, because the previous run may
// have been of the other kind.
void TEditorFindReplace::OpenDialog(bool Replacing)
{
    if (!FForm.Editing())
        return;
    if (!FDialog)
        FDialog = new TFormFindReplaceDlg(&FForm);
    // A selection becomes the text to find. With none, or when the design page gives no answer,
    // the text of the last search stays.
    const QString selected = FForm.SelectedText().trimmed();
    if (!selected.isEmpty())
        FDialog->SetFindText(selected);
    ForceFormOnDesktop(&FForm);
    FDialog->setWindowTitle(Replacing ? QStringLiteral("Replace Text in Editor") : QStringLiteral("Find Text in Editor"));
    FDialog->SetActionCaption(Replacing ? QStringLiteral("Replace...") : QStringLiteral("Find"));
    FDialog->SetReplaceVisible(Replacing);
    FDialog->OnDoAction = [this, Replacing](bool& CloseDialog) {
        if (Replacing)
            DoReplaceAction(CloseDialog);
        else
            DoFindAction(CloseDialog);
    };
    // Replace hides the dialog (which ends its run) and may want it back when nothing was found.
    do {
        // Cleared before each showing, or the loop would not end. DoReplaceAction sets it inside
        // the callback, which runs within exec, so the value is settled by the time exec returns.
        FShowAgain = false;
        FDialog->exec();
    } while (FShowAgain);
    // Sent after a cancelled dialog too; the editor window updates its actions on it.
    Q_EMIT Done();
}

void TEditorFindReplace::ShowEditorMessage(const QString& Caption, const QString& Line1, bool Beep,
                                           const QString& Line2)
{
    if (Beep)
        QApplication::beep();
    TFormSimpleError box(&FForm, Caption, Line1, Line2);
    box.exec();
}

// A text of spaces alone counts as empty. The callers store the text to find themselves, so a
// refused one leaves the previous one in place for Find Again.
bool TEditorFindReplace::TakeDialogChoices()
{
    FMatchCase = FDialog->MatchCase();
    FWholeWords = FDialog->WholeWords();
    if (FDialog->FindText().trimmed().isEmpty()) {
        ShowEditorMessage(QStringLiteral("Error"), QStringLiteral("Please enter text to find."), true);
        return false;
    }
    return true;
}

void TEditorFindReplace::DoFindAction(bool& CloseDialog)
{
    CloseDialog = false;
    if (!TakeDialogChoices())
        return;
    // Outer spaces are dropped: " word " searches for "word".
    FTextToFind = FDialog->FindText().trimmed();
    if (FindFirstMatch())
        CloseDialog = true;
    else
        ShowEditorMessage(QStringLiteral("Text not found"), QStringLiteral("Text not found:"), true, FTextToFind);
}

bool TEditorFindReplace::FindFirstMatch()
{
    if (FForm.CodeMode()) {
        // From the start of the text; the caret moves only to a match.
        QPlainTextEdit* memo = FForm.Memo();
        // This search returns a new cursor and leaves the memo's own alone, so a failure has
        // nothing to restore.
        const QTextCursor match = memo->document()->find(FTextToFind, 0, FindFlags());
        if (match.isNull())
            return false;
        memo->setTextCursor(match);
        memo->ensureCursorVisible();
        return true;
    }
    TEditorDesignView* view = FForm.DesignView();
    if (!view->WaitForDesignEditor())
        return false;
    // A page that does not answer counts as having no match.
    return view->Find(FTextToFind, FMatchCase, FWholeWords, true).value_or(false);
}

QTextDocument::FindFlags TEditorFindReplace::FindFlags() const
{
    QTextDocument::FindFlags flags;
    if (FMatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (FWholeWords)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

// The last match is still selected, or the cursor stands behind its replacement; the memo's search
// goes on from there. Searching "aa" in "aaaa" thus finds position 0 and then 2, not 1.
bool TEditorFindReplace::FindNextMatch()
{
    if (FForm.CodeMode()) {
        QPlainTextEdit* memo = FForm.Memo();
        const QTextDocument::FindFlags flags = FindFlags();
        // The document's search goes forward from the cursor and never round.
        const int before = memo->textCursor().selectionStart();
        // The memo's find moves the cursor itself, so the old one is kept to be put back if a
        // match before the old selection has to be refused.
        const QTextCursor kept = memo->textCursor();
        if (!memo->find(FTextToFind, flags))
            return false;
        if (memo->textCursor().selectionStart() < before) {
            memo->setTextCursor(kept);
            return false;
        }
        memo->ensureCursorVisible();
        return true;
    }
    TEditorDesignView* view = FForm.DesignView();
    return view->WaitForDesignEditor() && view->Find(FTextToFind, FMatchCase, FWholeWords, false).value_or(false);
}

// Unlike a Replace run, this goes round: with nothing ahead it starts over at the first match, and
// it beeps only when that fails too. After a mode is shown anew the text is empty and nothing
// happens.
void TEditorFindReplace::FindAgain()
{
    if (!FForm.Editing() || FTextToFind.isEmpty())
        return;
    if (FindNextMatch() || FindFirstMatch())
        return;
    QApplication::beep();
}

// The match must still be selected, since the insertion takes the place of the selection.
bool TEditorFindReplace::ReplaceSelection()
{
    if (FForm.CodeMode()) {
        FForm.Memo()->textCursor().insertText(FReplacementText);
        return true;
    }
    TEditorDesignView* view = FForm.DesignView();
    return view->WaitForDesignEditor() && view->ReplaceSelection(FReplacementText);
}

// Needs the current match selected: the code mode loop replaces first and searches afterwards.
// With three matches and All chosen at the second, the count is 2.
std::optional<int> TEditorFindReplace::ReplaceAllFromHere()
{
    if (!FForm.CodeMode()) {
        TEditorDesignView* view = FForm.DesignView();
        if (!view->WaitForDesignEditor())
            return std::nullopt;
        return view->ReplaceAll(FTextToFind, FReplacementText, FMatchCase, FWholeWords);
    }
    // One undo step for the run.
    QPlainTextEdit* memo = FForm.Memo();
    QTextCursor edit = memo->textCursor();
    edit.beginEditBlock();
    int count = 0;
    do {
        // `textCursor` returns a copy, so it is set back after the insertion and the next search
        // starts behind the new text. Replacing "a" with "aa" therefore ends, as the inserted
        // letters are not searched again.
        QTextCursor match = memo->textCursor();
        match.insertText(FReplacementText);
        memo->setTextCursor(match);
        ++count;
    } while (FindNextMatch());
    edit.endEditBlock();
    return count;
}

// Returns whether a match was found, whatever the answer was; `Stop` alone tells that the user
// ended the run. After No the match stays selected, and the next search passes over it.
bool TEditorFindReplace::FindAndConfirmReplace(bool Continue, bool& Stop)
{
    Stop = false;
    if (!(Continue ? FindNextMatch() : FindFirstMatch()))
        return false;
    TFormReplaceProgress confirm(&FForm);
    switch (confirm.exec()) {
    case QMessageBox::Yes:
        ReplaceSelection();
        break;
    case QMessageBox::No:
        break;
    case QMessageBox::YesToAll: {
        Stop = true;
        const std::optional<int> count = ReplaceAllFromHere();
        if (!count) {
            // No count to report: the page may still be replacing, or have ended.
            FForm.ShowMessage(QMessageBox::Warning,
                              QStringLiteral("The design editor did not finish replacing in time. Check the "
                                             "text before you save it."));
            break;
        }
        ShowEditorMessage(QStringLiteral("Replace All"), QStringLiteral("Replaced %1 occurrence(s).").arg(*count),
                          false);
        break;
    }
    // Cancel: the match was found, so true is still returned and the run ends without the "No more
    // matches" message.
    default:
        Stop = true;
        break;
    }
    return true;
}

void TEditorFindReplace::DoReplaceAction(bool& CloseDialog)
{
    CloseDialog = false;
    if (!TakeDialogChoices())
        return;
    // Hiding the dialog also ends its exec, which returns once this callback is done; the question
    // boxes come up without it.
    FDialog->hide();
    FTextToFind = FDialog->FindText().trimmed();
    // Not trimmed, unlike the text to find: spaces count, and an empty replacement deletes the
    // match.
    FReplacementText = FDialog->ReplaceText();
    bool stop = false;
    bool found = FindAndConfirmReplace(false, stop);
    if (!found) {
        ShowEditorMessage(QStringLiteral("Text not found"), QStringLiteral("Text not found:"), true, FTextToFind);
        FShowAgain = true;
        return;
    }
    CloseDialog = true;
    // Ends through `stop` (All or Cancel) with `found` still true, or because no match is left,
    // and only the latter is reported. Two matches answered with Yes lead to a third search, which
    // fails and brings the message.
    while (found && !stop)
        found = FindAndConfirmReplace(true, stop);
    if (!found)
        ShowEditorMessage(QStringLiteral("Text not found"), QStringLiteral("No more matches for:"), true, FTextToFind);
}
