/*
 * Edits the words kept from being read as book names, and the Roman numeral switch, against the
 * global Properties. ExecuteAndStore fills the controls, runs the dialog modally and writes both
 * settings only when it is accepted. On the way in the list becomes one word a line; on the way
 * out ExclusionListFromLines turns the lines back into a sorted list. Changes of the memo's text,
 * typed or set by code, pass through LimitMemo.
 */
#include "editor/widgets/VerseParseExclusionsSet.h"

#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

// Lines reading " Mark ", "" and "mark" give the single entry "Mark": trimming comes first, so a
// line of spaces counts as blank, and the list itself turns the second spelling away.
TStringList ExclusionListFromLines(const QString& Lines)
{
    // The setting's own kind of list: sorted, without regard to case, duplicates ignored.
    TStringList list = SettingsCommaList(true);
    TStringList lines;
    lines.SetText(Lines);
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            list.Add(word);
    }
    return list;
}

TFormVerseParseExclusionsSet::TFormVerseParseExclusionsSet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Verse Reference Recognition"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(
        QStringLiteral("Add a word to this list to prevent it from being recognized as a book name and linked "
                       "as a verse reference when it appears next to a number. Each word should appear on its "
                       "own line."),
        this);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);

    FMemoList = new QPlainTextEdit(this);
    FMemoList->setObjectName(QStringLiteral("MemoList"));
    FMemoList->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemoList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemoList->setTabChangesFocus(true);
    label->setBuddy(FMemoList);
    connect(FMemoList, &QPlainTextEdit::textChanged, this, &TFormVerseParseExclusionsSet::LimitMemo);

    FCheckBoxRoman = new QCheckBox(QStringLiteral("Enable Roman numerals for chapters."), this);
    FCheckBoxRoman->setObjectName(QStringLiteral("CheckBoxRoman"));

    FUseDefaultButton = new QPushButton(QStringLiteral("Use Default"), this);
    // Otherwise Enter pressed while this button has the focus would refill the memo; now it goes
    // to OK, the default button.
    FUseDefaultButton->setAutoDefault(false);
    FOKButton = new QPushButton(QStringLiteral("OK"), this);
    FOKButton->setDefault(true);
    FCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(FUseDefaultButton, &QPushButton::clicked, this, &TFormVerseParseExclusionsSet::UseDefaultClick);
    connect(FOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FUseDefaultButton);
    buttons->addStretch(1);
    buttons->addWidget(FOKButton);
    buttons->addWidget(FCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(FMemoList, 1);
    layout->addWidget(FCheckBoxRoman);
    layout->addLayout(buttons);
    resize(380, 360);
    ApplyTouchScaleUp(this);
}

void TFormVerseParseExclusionsSet::SetControls()
{
    FCheckBoxRoman->setChecked(Properties.EditorRomanNumeralParse);
    FMemoList->setPlainText(Properties.EditorVerseParseExclusionList.ToQStringList().join(QLatin1Char('\n')));
}

void TFormVerseParseExclusionsSet::StoreControls() const
{
    Properties.EditorRomanNumeralParse = FCheckBoxRoman->isChecked();
    Properties.EditorVerseParseExclusionList = ExclusionListFromLines(FMemoList->toPlainText());
}

bool TFormVerseParseExclusionsSet::ExecuteAndStore()
{
    SetControls();
    if (exec() != QDialog::Accepted)
        return false;
    StoreControls();
    return true;
}

void TFormVerseParseExclusionsSet::UseDefaultClick()
{
    // A newly built TQVProperties, not the global one, supplies the default words; being static,
    // the list is made once, at the first click. The Roman numeral box keeps its state.
    static const TStringList defaults = TQVProperties().EditorVerseParseExclusionList;
    FMemoList->setPlainText(defaults.ToQStringList().join(QLatin1Char('\n')));
}

void TFormVerseParseExclusionsSet::LimitMemo()
{
    const QString text = FMemoList->toPlainText();
    if (text.size() <= kMaxMemoLength)
        return;
    // Typing or pasting past the limit: the excess goes, the cursor stays at the end of what is kept.
    QTextCursor cursor(FMemoList->document());
    // Moving without KeepAnchor brings the anchor along, so the selection starts at the limit: of
    // 2010 characters the last ten are selected and go, wherever the typing took place.
    cursor.setPosition(kMaxMemoLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // This emits textChanged and enters LimitMemo again; the text is then at the limit, so the
    // inner call returns at once.
    cursor.removeSelectedText();
    FMemoList->setTextCursor(cursor);
}
