/*
 * Shows a modest text editor for search range lines, with buttons to load the defaults, accept or
 * cancel. SetLines and Lines turn the list into the box's text and back, one entry per line, and
 * nothing is stored here, so the caller fills the box and reads it again. Each change of the text,
 * typed or set by code, runs through LimitLength, which trims it on the spot.
 */
#include "tools/widgets/FormCustomRangesList.h"

#include "modules/settings/DefaultSearchRanges.h"
#include "modules/widgets/CustomScaleWidgets.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

TFormCustomRangesList::TFormCustomRangesList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCustomRangesList"));
    setWindowTitle(QStringLiteral("Custom Bible Search Ranges"));
    resize(420, 400);
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(QStringLiteral("Enter custom Bible search ranges, one per line.\n"
                                                  "Write optional captions for the menu in [brackets]. Example:\n"
                                                  "[Pentateuch] Gen-Deu"),
                                   this);
    explanation->setTextFormat(Qt::PlainText);
    layout->addWidget(explanation);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QString face = QStringLiteral("Segoe UI");
    if (QFontDatabase::hasFamily(face))
        Memo1->setFont(QFont(face, 9));
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    ButtonDefault = new QPushButton(QStringLiteral("Use Default"), this);
    ButtonDefault->setObjectName(QStringLiteral("ButtonDefault"));
    ButtonOK = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel =
        new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter makes a new line in the box.
    for (QPushButton* button : {ButtonDefault, ButtonOK, ButtonCancel})
        button->setAutoDefault(false);
    buttons->addWidget(ButtonDefault);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    connect(ButtonDefault, &QPushButton::clicked, this, [this] { SetLines(DefaultLines()); });
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // SetLines and the default button change the text through the same signal, so they are held to
    // the limit as well.
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFormCustomRangesList::LimitLength);
    ApplyTouchScaleUp(this);
}

void TFormCustomRangesList::SetLines(const QStringList& Lines)
{
    Memo1->setPlainText(Lines.join(u'\n'));
}

QStringList TFormCustomRangesList::Lines() const
{
    // Blank lines come back as empty strings, and an empty box gives a list with one empty string,
    // not an empty list.
    return Memo1->toPlainText().split(u'\n');
}

QStringList TFormCustomRangesList::DefaultLines()
{
    // A comma separates the entries here, so a default line cannot contain one itself.
    return DefaultPredefinedBibleSearchRanges().split(u',');
}

void TFormCustomRangesList::LimitLength()
{
    QTextDocument* document = Memo1->document();
    // The document counts one closing paragraph mark beyond the text.
    const int excess = document->characterCount() - 1 - kMaxLength;
    if (excess <= 0)
        return;
    // What went too far is what was just put in, before the caret (a paste, a drop, a key).
    QTextCursor cursor = Memo1->textCursor();
    int end = cursor.position();
    // With fewer than excess characters before the caret, as when the text was set by code and the
    // caret stands at 0, the cut is taken from the end of the text instead.
    if (end < excess)
        end = document->characterCount() - 1;
    // For example, pasting 30 characters at the end of 1990 gives 2020 with the caret at 2020:
    // excess is 20, and positions 2000 to 2020 go.
    int start = end - excess;
    // A surrogate pair is cut whole.
    if (start > 0 && document->characterAt(start).isLowSurrogate())
        --start;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // The removal reports a change again, which finds the text short enough.
    cursor.removeSelectedText();
    Memo1->setTextCursor(cursor);
}
