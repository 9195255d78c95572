/*
 * Walks through a document's spelling problems one at a time and lets the user ignore, learn or
 * replace each one. Start sets the search position and calls FindNext, which either fills the
 * window through ShowProblem or ends in ShowComplete. The button handlers act on FCurrent, move
 * FPos past the handled text and call FindNext again, so the search advances only on a click. The
 * search runs from the start position to the end, then wraps once and covers the text before it.
 * Positions are offsets into the document's plain text, so replacements must keep FPos and FStopAt
 * in step.
 */
#include "editor/widgets/SpellCheckDialog.h"

#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/Exception.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// Characters of the word's line shown on either side of it.
constexpr int kContextChars = 60;

} // namespace

TSpellCheckDialog::TSpellCheckDialog(TSpellChecker& Checker, TSpellDocument& Document,
                                     const TSpellOptions& Options, QWidget* parent)
    : QDialog(parent), FChecker(Checker), FDocument(Document), FOptions(Options)
{
    setWindowTitle(QStringLiteral("Check Spelling"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FProblemLabel = new QLabel(this);
    FContextLabel = new QLabel(this);
    FContextLabel->setTextFormat(Qt::RichText);
    FContextLabel->setWordWrap(true);
    FContextLabel->setFrameShape(QFrame::StyledPanel);
    FContextLabel->setMinimumHeight(fontMetrics().height() * 3);
    FContextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FContextLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    FContextLabel->setMargin(4);

    FChangeTo = new QLineEdit(this);
    auto* changeToLabel = new QLabel(QStringLiteral("C&hange to:"), this);
    changeToLabel->setBuddy(FChangeTo);
    FSuggestions = new QListWidget(this);
    auto* suggestionsLabel = new QLabel(QStringLiteral("&Suggestions:"), this);
    suggestionsLabel->setBuddy(FSuggestions);
    // The list also reports a change when it is cleared and there is no current item, and it can
    // hold the disabled "(no suggestions)" row. Neither may overwrite the replacement field, hence
    // both checks.
    connect(FSuggestions, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (FSuggestions->currentItem() && (FSuggestions->currentItem()->flags() & Qt::ItemIsEnabled))
            FChangeTo->setText(text);
    });
    connect(FSuggestions, &QListWidget::itemDoubleClicked, this, [this] { ChangeClick(); });

    const auto button = [this](const QString& caption, void (TSpellCheckDialog::*handler)()) {
        auto* b = new QPushButton(caption, this);
        // An auto-default button takes over Enter when it gets the focus. With that off, Enter
        // stays with the one button made default explicitly: Change, or Close once the check is
        // complete.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    FIgnoreButton = button(QStringLiteral("&Ignore"), &TSpellCheckDialog::IgnoreClick);
    FIgnoreAllButton = button(QStringLiteral("I&gnore All"), &TSpellCheckDialog::IgnoreAllClick);
    FAddButton = button(QStringLiteral("&Add"), &TSpellCheckDialog::AddClick);
    FChangeButton = button(QStringLiteral("&Change"), &TSpellCheckDialog::ChangeClick);
    FChangeButton->setDefault(true);
    FChangeAllButton = button(QStringLiteral("Change A&ll"), &TSpellCheckDialog::ChangeAllClick);
    FCloseButton = new QPushButton(QStringLiteral("Close"), this);
    FCloseButton->setAutoDefault(false);
    connect(FCloseButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {FIgnoreButton, FIgnoreAllButton, FAddButton})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(FChangeButton);
    buttons->addWidget(FChangeAllButton);
    buttons->addStretch(1);
    buttons->addWidget(FCloseButton);

    auto* layout = new QGridLayout(this);
    layout->addWidget(FProblemLabel, 0, 0);
    layout->addWidget(FContextLabel, 1, 0);
    layout->addWidget(changeToLabel, 2, 0);
    layout->addWidget(FChangeTo, 3, 0);
    layout->addWidget(suggestionsLabel, 4, 0);
    layout->addWidget(FSuggestions, 5, 0);
    layout->addLayout(buttons, 0, 1, 6, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(5, 1);
    resize(460, 340);
    ApplyTouchScaleUp(this);
}

// From may lie outside the text: it is clamped, so 500 in a text of 300 characters starts at 300
// and the wrapped pass covers everything. Change All choices last only until the next Start.
// FindNext has already shown the first problem or the completed state when this returns.
bool TSpellCheckDialog::Start(int From)
{
    FChangeAll.clear();
    FPos = std::clamp(From, 0, int(FDocument.PlainText().size()));
    FStopAt = FPos;
    FWrapped = false;
    FindNext();
    return !Complete();
}

// Loops until there is a problem for the user to decide or nothing is left; words with a Change
// All choice are replaced on the way without stopping. The text is fetched anew on each pass
// because such a replacement changes it.
void TSpellCheckDialog::FindNext()
{
    for (;;) {
        const QString text = FDocument.PlainText();
        std::optional<TSpellRange> next = FChecker.NextProblem(text, FPos, FOptions);
        // After the wrap, problems from FStopAt onward belong to the first pass, so reaching one
        // ends the search.
        if (next && FWrapped && next->Start >= FStopAt)
            next.reset();
        if (!next) {
            // With FStopAt at 0 the first pass already covered the whole text, so there is nothing
            // to wrap to.
            if (!FWrapped && FStopAt > 0) {
                FWrapped = true;
                FPos = 0;
                continue;
            }
            ShowComplete();
            return;
        }
        const QString word = text.mid(next->Start, next->Length);
        const auto changeAll = FChangeAll.constFind(word);
        if (next->Problem == TSpellProblem::spMisspelled && changeAll != FChangeAll.constEnd()) {
            ReplaceInDocument(next->Start, next->Length, *changeAll);
            // Continues behind the replacement, so the new text is not checked again and cannot
            // loop if it contains the old word. "teh" at 10 replaced by "the" goes on at 13.
            FPos = next->Start + int(changeAll->size());
            continue;
        }
        FCurrent = next;
        FCurrentWord = word;
        ShowProblem(text);
        return;
    }
}

void TSpellCheckDialog::ShowProblem(const QString& text)
{
    const TSpellRange& r = *FCurrent;
    const bool repeated = r.Problem == TSpellProblem::spRepeated;
    FProblemLabel->setText(repeated ? QStringLiteral("Repeated word:") : QStringLiteral("Not in dictionary:"));

    const int end = r.Start + r.Length;
    // The context starts after the previous line break, but at most kContextChars before the word.
    // For a word at 200, a break at 180 gives 181, while a break at 50 gives 140. Without a break,
    // lastIndexOf returns -1 and the line starts at 0. The inner max matters for a word at 0,
    // since Qt takes a search position of -1 as the last character.
    const int lineStart = std::max(int(text.lastIndexOf(QLatin1Char('\n'), std::max(r.Start - 1, 0))) + 1,
                                   r.Start - kContextChars);
    int lineEnd = int(text.indexOf(QLatin1Char('\n'), end));
    lineEnd = std::min(lineEnd < 0 ? int(text.size()) : lineEnd, end + kContextChars);
    const QString before = lineStart < r.Start ? text.mid(lineStart, r.Start - lineStart) : QString();
    // The label shows rich text, so each piece of the document is escaped; otherwise a "<" or "&"
    // in it would be read as markup.
    FContextLabel->setText(before.toHtmlEscaped() + QStringLiteral("<b style=\"color:#e01b24\">") +
                           FCurrentWord.toHtmlEscaped() + QStringLiteral("</b>") +
                           text.mid(end, lineEnd - end).toHtmlEscaped());

    FSuggestions->clear();
    if (repeated) {
        // An empty field makes Change delete the repeated word; see Replace.
        FChangeTo->clear();
    } else {
        const QStringList suggestions = FChecker.Suggestions(FCurrentWord);
        FSuggestions->addItems(suggestions);
        if (suggestions.isEmpty()) {
            auto* none = new QListWidgetItem(QStringLiteral("(no suggestions)"), FSuggestions);
            none->setFlags(Qt::NoItemFlags);
            FChangeTo->setText(FCurrentWord);
        } else {
            FSuggestions->setCurrentRow(0);
            FChangeTo->setText(suggestions.front());
        }
    }
    FChangeTo->setEnabled(true);
    for (QPushButton* b : {FIgnoreButton, FChangeButton})
        b->setEnabled(true);
    // These three act on the spelling of a word, which is not what is wrong with a repeated one.
    for (QPushButton* b : {FIgnoreAllButton, FAddButton, FChangeAllButton})
        b->setEnabled(!repeated);
    FChangeTo->setFocus();
    FChangeTo->selectAll();
    FDocument.ShowRange(r.Start, r.Length);
}

// Resetting FCurrent turns the button handlers into no-ops, since each checks it directly or
// through Replace.
void TSpellCheckDialog::ShowComplete()
{
    FCurrent.reset();
    FCurrentWord.clear();
    FProblemLabel->setText(QStringLiteral("The spelling check is complete."));
    FContextLabel->clear();
    FSuggestions->clear();
    FChangeTo->clear();
    FChangeTo->setEnabled(false);
    for (QPushButton* b : {FIgnoreButton, FIgnoreAllButton, FAddButton, FChangeButton, FChangeAllButton})
        b->setEnabled(false);
    FCloseButton->setDefault(true);
    FCloseButton->setFocus();
}

// Every replacement goes through here so that FStopAt stays on the same spot in the text. With
// FStopAt at 100, putting 5 characters in place of 3 at 20 moves it to 102.
void TSpellCheckDialog::ReplaceInDocument(int Start, int Length, const QString& Text)
{
    FDocument.ReplaceRange(Start, Length, Text);
    if (Start < FStopAt)
        FStopAt += int(Text.size()) - Length;
}

void TSpellCheckDialog::Replace(const QString& Replacement)
{
    if (!FCurrent)
        return;
    if (FCurrent->Problem == TSpellProblem::spMisspelled)
        LearnChoice(FCurrentWord, Replacement);
    int start = FCurrent->Start, length = FCurrent->Length;
    // Deleting a repeated word also takes the white space before it. In "the the cat" the second
    // "the" is at 4 with length 3; the range grows to start 3, length 4, leaving "the cat".
    if (Replacement.isEmpty() && FCurrent->Problem == TSpellProblem::spRepeated) {
        const QString text = FDocument.PlainText();
        while (start > 0 && text[start - 1].isSpace()) {
            --start;
            ++length;
        }
    }
    ReplaceInDocument(start, length, Replacement);
    FPos = start + int(Replacement.size());
    FindNext();
}

// Catches the failure here so that Replace still goes on to change the document.
void TSpellCheckDialog::LearnChoice(const QString& Word, const QString& Replacement)
{
    try {
        FChecker.Learn(Word, Replacement);
    } catch (const Exception& e) {
        // The choice is learned for this run; the check goes on.
        QMessageBox box(QMessageBox::Warning, windowTitle(), e.Message(), QMessageBox::Ok, this);
        // Keeps the message from being interpreted as HTML.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

void TSpellCheckDialog::ChangeClick()
{
    Replace(FChangeTo->text());
}

void TSpellCheckDialog::ChangeAllClick()
{
    if (!FCurrent || FCurrent->Problem != TSpellProblem::spMisspelled)
        return;
    // Stored before Replace, whose FindNext already looks the word up for later occurrences. The
    // key is the exact word, so "Teh" is not covered by a choice made for "teh".
    FChangeAll.insert(FCurrentWord, FChangeTo->text());
    Replace(FChangeTo->text());
}

void TSpellCheckDialog::IgnoreClick()
{
    if (!FCurrent)
        return;
    FPos = FCurrent->Start + FCurrent->Length;
    FindNext();
}

// The word is registered first because IgnoreClick searches on at once and would otherwise stop at
// its next occurrence.
void TSpellCheckDialog::IgnoreAllClick()
{
    if (!FCurrent)
        return;
    FChecker.IgnoreAll(FCurrentWord);
    IgnoreClick();
}

void TSpellCheckDialog::AddClick()
{
    if (!FCurrent)
        return;
    // Go on first: a failed write of the custom dictionary raises after the word is known.
    const QString word = FCurrentWord;
    // Moves FCurrentWord on to the next problem or clears it, which is why the word was copied
    // above. Ignoring it also lets this search pass over further occurrences before Add has run.
    IgnoreAllClick();
    FChecker.Add(word);
}
