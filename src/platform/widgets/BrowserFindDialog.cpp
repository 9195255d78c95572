/*
 * Drives the engine's text search from a small form and shows its count. A search is asynchronous:
 * FindNext sends the text and flags to the view's page, and OnFindResult later stores the numbers,
 * writes the status line and emits FindFinished. Closing goes through done, which clears the marks
 * and the numbers.
 */
#include "platform/widgets/BrowserFindDialog.h"

#include "platform/widgets/BrowserView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

TBrowserFindDialog::TBrowserFindDialog(TBrowserView* view)
    : QDialog(view), FView(view), FEdit(new QLineEdit(this)), FCase(new QCheckBox(tr("Match case"), this)),
      FNext(new QPushButton(tr("Find Next"), this)), FPrevious(new QPushButton(tr("Find Previous"), this)),
      FStatus(new QLabel(this))
{
    setWindowTitle(tr("Find"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    label->setBuddy(FEdit);
    auto* close = new QPushButton(tr("Close"), this);
    FNext->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FEdit, 0, 1);
    layout->addWidget(FNext, 0, 2);
    layout->addWidget(FCase, 1, 1);
    layout->addWidget(FPrevious, 1, 2);
    layout->addWidget(FStatus, 2, 1);
    layout->addWidget(close, 2, 2);

    // Runs once now for the empty field and then on each change of the text, including one made by
    // SetFindText, so neither button can be pressed without a text.
    auto updateButtons = [this] {
        const bool any = !FEdit->text().isEmpty();
        FNext->setEnabled(any);
        FPrevious->setEnabled(any);
    };
    updateButtons();
    connect(FEdit, &QLineEdit::textChanged, this, updateButtons);
    connect(FNext, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(FPrevious, &QPushButton::clicked, this, [this] { FindNext(true); });
    // QDialog sends Escape and the window's close button through reject as well, so all three ways
    // reach done and its clearing.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TBrowserFindDialog::Open(const QString& initialText)
{
    // A blank selection leaves the text of the previous search in place; otherwise the blanks
    // around it are cut, so " grace " searches for "grace".
    if (!initialText.trimmed().isEmpty())
        SetFindText(initialText.trimmed());
    show();
    raise();
    activateWindow();
    FEdit->setFocus();
    FEdit->selectAll();
}

void TBrowserFindDialog::FindNext(bool backward)
{
    const QString text = FEdit->text();
    // Leaves before FLastMatchCase is updated, so a change of the option is still noticed by the
    // next search that has a text. An empty text would also clear the marks instead of searching.
    if (text.isEmpty())
        return;
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (FCase->isChecked())
        flags |= QWebEnginePage::FindCaseSensitively;
    // The engine treats the same text again as "next" even when the case option changed: a changed
    // search starts afresh.
    const bool caseChanged = FCase->isChecked() != FLastMatchCase;
    FLastMatchCase = FCase->isChecked();
    if (caseChanged)
        FView->page()->findText(QString());
    // The answer may come after the dialog was destroyed; the guarded pointer is null then and the
    // result is dropped.
    QPointer<TBrowserFindDialog> self(this);
    FView->page()->findText(text, flags, [self](const QWebEngineFindTextResult& result) {
        if (self)
            self->OnFindResult(result);
    });
}

QString TBrowserFindDialog::FindText() const
{
    return FEdit->text();
}

void TBrowserFindDialog::SetFindText(const QString& text)
{
    FEdit->setText(text);
}

bool TBrowserFindDialog::MatchCase() const
{
    return FCase->isChecked();
}

void TBrowserFindDialog::SetMatchCase(bool value)
{
    FCase->setChecked(value);
}

QString TBrowserFindDialog::StatusText() const
{
    return FStatus->text();
}

void TBrowserFindDialog::done(int result)
{
    // The marks of the engine's find stay until a find with no text clears them.
    FView->page()->findText(QString());
    FStatus->clear();
    FMatches = 0;
    FActiveMatch = 0;
    QDialog::done(result);
}

void TBrowserFindDialog::OnFindResult(const QWebEngineFindTextResult& result)
{
    // An answer that arrives after closing must not refill the status and the counts that done has
    // just cleared.
    if (!isVisible())
        return;
    FMatches = result.numberOfMatches();
    FActiveMatch = result.activeMatch();
    FStatus->setText(FMatches > 0 ? tr("%1 of %2").arg(FActiveMatch).arg(FMatches) : tr("Phrase not found"));
    Q_EMIT FindFinished();
}
