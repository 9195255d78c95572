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
    connect(Memo1->document(), &QTextDocument::contentsChange, this,
            [this](int Position, int, int Added) { LimitLength(Position, Added); });
    ApplyTouchScaleUp(this);
}

void TFormCustomRangesList::SetLines(const QStringList& Lines)
{
    Memo1->setPlainText(Lines.join(u'\n'));
}

QStringList TFormCustomRangesList::Lines() const
{
    return Memo1->toPlainText().split(u'\n');
}

QStringList TFormCustomRangesList::DefaultLines()
{
    return DefaultPredefinedBibleSearchRanges().split(u',');
}

void TFormCustomRangesList::LimitLength(int Position, int Added)
{
    QTextDocument* document = Memo1->document();
    // The document counts one closing paragraph mark beyond the text.
    const int excess = document->characterCount() - 1 - kMaxLength;
    if (excess <= 0 || Added <= 0)
        return;
    const int end = Position + Added;
    int start = end - std::min(excess, Added);
    // A surrogate pair is cut whole.
    if (start > Position && document->characterAt(start).isLowSurrogate())
        --start;
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // The removal reports itself with nothing added, so it does not come back here.
    cursor.removeSelectedText();
    Memo1->setTextCursor(cursor);
}
