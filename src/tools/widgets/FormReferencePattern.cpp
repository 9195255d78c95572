/*
 * Builds and runs a modal dialog that finds verses by the position of their references, such as
 * every tenth verse or the last verse of each book. The constructor turns the table kRows into
 * grid rows, and each row's "Go" button leads to Go, which packs the row's numbers into a request,
 * searches the scope and passes the hits to OnLoadVerseList. The scope is kept as chosen and
 * clamped to the current Bible for a search or a readable text. SetBible must come before Execute,
 * which throws without a Bible.
 */
#include "tools/widgets/FormReferencePattern.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/Exception.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/MainServices.h"
#include "tools/widgets/MainSearchWindows.h"
#include "tools/widgets/SearchDialogParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kReferencePatternHelpContext = 1714;

// Describes one grid row. A Max of 0 means that the pattern takes no number, so the row gets only
// a caption and a "Go" button.
struct TRowSpec
{
    TReferencePattern Pattern;
    const char* Caption;
    int Max;
    int Start;
};

// The order here is the order on screen and also gives the object names Go0 to Go9. The
// chapter:verse row uses its one Max and Start for both of its boxes.
const TRowSpec kRows[] = {
    {TReferencePattern::EveryNthVerse, "Find every Nth verse:", kStandardVerseCount, 2},
    {TReferencePattern::NthVerse, "Find the Nth verse:", kStandardVerseCount, 1},
    {TReferencePattern::NthVerseOfBook, "Find the Nth verse of each book:", kStandardVerseCount, 2},
    {TReferencePattern::EveryNthVerseOfBook, "Find every Nth verse of each book:", kStandardVerseCount, 2},
    {TReferencePattern::NthVerseOfChapter, "Find the Nth verse of each chapter:", 256, 2},
    {TReferencePattern::EveryNthVerseOfChapter, "Find every Nth verse of each chapter:", 256, 2},
    {TReferencePattern::ChapterVerseOfBook, "Find references in each book matching Chapter:Verse:", 256, 1},
    {TReferencePattern::LastVerseOfChapter, "Find the last verse of each chapter:", 0, 0},
    {TReferencePattern::LastVerseOfBook, "Find the last verse of each book:", 0, 0},
    {TReferencePattern::RandomVerses, "Find N random verses:", kStandardVerseCount, 1},
};

// %1 receives the typed text after trimming.
const QString kReferencePatternNotRecognized = QStringLiteral(
    "Sorry, \"%1\" is not a recognized verse or passage reference.\n\nSpecify a book with the first two or "
    "three letters of the book name.\nFor books with numbers, use a digit like this: 2Ti (for Second "
    "Timothy).");

// Makes a box whose lowest value is 1, so a row with a box cannot send 0 to the search.
QSpinBox* NumberBox(QWidget* Parent, int Max, int Start)
{
    auto* box = new QSpinBox(Parent);
    // The range goes first because a new QSpinBox allows only 0 to 99 and would cut a larger start
    // value down to 99.
    box->setRange(1, Max);
    box->setValue(Start);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->setMinimumWidth(80);
    return box;
}

} // namespace

TFormReferencePattern::TFormReferencePattern(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormReferencePattern"));
    setWindowTitle(QStringLiteral("Reference Pattern Search"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        QStringLiteral("Choose among the patterns below by setting the desired numerical value(s). Click the "
                       "\"Go\" button to the right of the pattern you want to examine."),
        this);
    explanation->setWordWrap(true);
    explanation->setTextFormat(Qt::PlainText);
    layout->addWidget(explanation);

    auto* scopeLine = new QHBoxLayout;
    scopeLine->addWidget(new QLabel(QStringLiteral("Scope:"), this));
    ButtonScope = new QPushButton(this);
    ButtonScope->setObjectName(QStringLiteral("ButtonScope"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one
    // by itself. Enter in a number box is handled by eventFilter instead.
    ButtonScope->setAutoDefault(false);
    ScopeMenu = new QMenu(ButtonScope);
    ScopeMenu->setObjectName(QStringLiteral("ScopeMenu"));
    // Range is captured by value in the inner lambda because the action fires long after the
    // constructor's locals are gone.
    auto fixed = [this](const QString& Caption, TVerseRange Range) {
        QAction* action = ScopeMenu->addAction(Caption);
        connect(action, &QAction::triggered, this, [this, Range] { SetScope(Range); });
    };
    fixed(QStringLiteral("Entire Bible"), kScopeEntireBible);
    fixed(QStringLiteral("Old Testament"), kScopeOldTestament);
    fixed(QStringLiteral("New Testament"), kScopeNewTestament);
    BookMenu = ScopeMenu->addMenu(QStringLiteral("Book"));
    BookMenu->setObjectName(QStringLiteral("BookMenu"));
    // Stays empty until SetBible fills it with one action per book.
    BookGrid = new TGridPopupMenu;
    BookGrid->EmbedIn(BookMenu);
    ScopeMenu->addSeparator();
    ActionCustomScope = ScopeMenu->addAction(QStringLiteral("Custom Scope"));
    ActionCustomScope->setObjectName(QStringLiteral("ActionCustomScope"));
    // The prompt opens once the menu has closed.
    connect(ActionCustomScope, &QAction::triggered, this, [this] { PromptCustomScope(); });
    ButtonScope->setMenu(ScopeMenu);
    scopeLine->addWidget(ButtonScope, 1);
    layout->addLayout(scopeLine);

    auto* grid = new QGridLayout;
    int line = 0;
    for (const TRowSpec& spec : kRows) {
        TPatternRow row;
        row.Pattern = spec.Pattern;
        auto* caption = new QLabel(QString::fromUtf8(spec.Caption), this);
        grid->addWidget(caption, line, 0);
        if (spec.Max > 0) {
            row.Number = NumberBox(this, spec.Max, spec.Start);
            grid->addWidget(row.Number, line, 1);
            row.Number->installEventFilter(this);
            // The spin box's inner line edit receives the mouse presses in the text area, so it
            // needs the filter as well as the box itself.
            row.Number->findChild<QLineEdit*>()->installEventFilter(this);
        }
        // This is the only row with a second box. Number holds the chapter and Verse the verse,
        // and eventFilter uses the presence of Verse to decide where Enter leads.
        if (spec.Pattern == TReferencePattern::ChapterVerseOfBook) {
            row.Number->setToolTip(QStringLiteral("Chapter"));
            row.Verse = NumberBox(this, spec.Max, spec.Start);
            row.Verse->setToolTip(QStringLiteral("Verse"));
            row.Verse->installEventFilter(this);
            row.Verse->findChild<QLineEdit*>()->installEventFilter(this);
            grid->addWidget(row.Verse, line, 2);
        }
        row.Go = new QPushButton(QStringLiteral("Go"), this);
        row.Go->setObjectName(QStringLiteral("Go%1").arg(line));
        row.Go->setAutoDefault(false);
        grid->addWidget(row.Go, line, 3);
        FRows << row;
        ++line;
    }
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    // The buttons are connected by index after the list is complete. A reference taken while rows
    // were still being appended could dangle when the list reallocates.
    for (int i = 0; i < FRows.size(); ++i)
        connect(FRows[i].Go, &QPushButton::clicked, this, [this, i] { Go(FRows[i]); });

    auto* buttons = new QHBoxLayout;
    ButtonHelp = NewHelpButton(this, kReferencePatternHelpContext, QStringLiteral("Help"));
    ButtonCancel = NewCancelButton(this);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    // bounded excludes its upper limit, so a bound of 5 gives 0 to 4. Go copies this function into
    // each request, and a replacement must keep the same range.
    Random = [](int Bound) { return int(QRandomGenerator::global()->bounded(Bound)); };
    UpdateScopeCaption();
    ApplyTouchScaleUp(this);
}

TFormReferencePattern::~TFormReferencePattern() = default;

// Replaces the Bible and rebuilds the book items from its long names. A null Bible leaves the book
// menu empty. The chosen scope is not reset, only its caption is refreshed, since the readable
// text depends on the Bible.
void TFormReferencePattern::SetBible(TQVBibleModule* Bible)
{
    FBible = Bible;
    BookGrid->Clear();
    if (FBible) {
        const TStringList& names = FBible->LongBookList();
        // Stops at the shorter of the name list and the book count, so no item stands for a book
        // without a name or a name without a book.
        for (int i = 0; i < names.Count() && i < FBible->NumberOfBooks(); ++i) {
            // Books count from 1 while the names count from 0. The flag set at books 21, 40 and 60
            // splits 66 books into runs of 20, 19, 20 and 7.
            const int book = i + 1;
            auto* action = new QAction(names[i], BookGrid);
            // Looks up FBible again at the click instead of capturing the module, and captures
            // only the book number.
            connect(action, &QAction::triggered, this, [this, book] {
                if (FBible)
                    SetScope(BookScope(*FBible, book));
            });
            // Four columns: the Old Testament in three, the New Testament behind a bar.
            BookGrid->AddItem(action, book == 21 || book == 40 || book == 60, book == 40);
        }
    }
    UpdateScopeCaption();
}

int TFormReferencePattern::Execute()
{
    if (!FBible)
        throw Exception(QStringLiteral("Bible module not assigned"));
    UpdateScopeCaption();
    const int result = exec();
    // QDialog reports a dismissal as Rejected, which is translated to the program's own cancel
    // code. The OK code that Go hands to done passes through unchanged.
    return result == QDialog::Rejected ? kModalResultCancel : result;
}

void TFormReferencePattern::SetScope(TVerseRange Scope)
{
    FScope = Scope;
    UpdateScopeCaption();
}

// Returns an empty text when there is no Bible or when clamping leaves nothing of the scope.
QString TFormReferencePattern::ScopeText() const
{
    if (!FBible)
        return QString();
    const TVerseRange scope = ClampScope(*FBible, FScope);
    // A first verse after the last one marks an empty range.
    if (scope.First > scope.Last)
        return QString();
    return FBible->ReadableVerseRefs({scope}, true, true);
}

// Falls back to the first row for a pattern that has none. The list is never empty, because the
// constructor fills it from kRows.
const TFormReferencePattern::TPatternRow& TFormReferencePattern::Row(TReferencePattern Pattern) const
{
    for (const TPatternRow& row : FRows)
        if (row.Pattern == Pattern)
            return row;
    return FRows.front();
}

void TFormReferencePattern::UpdateScopeCaption()
{
    ButtonScope->setText(ReferencePatternScopeCaption(FScope, ScopeText()));
}

// Asks again after an empty or unrecognized entry and ends only on Cancel or on a scope that
// parses. Cancel leaves the current scope as it was.
void TFormReferencePattern::PromptCustomScope()
{
    if (!FBible)
        return;
    for (;;) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, QStringLiteral("Custom Scope"),
                                                    QStringLiteral("Enter book name or custom verse range:"),
                                                    QLineEdit::Normal, FLastCustomScope, &ok);
        if (!ok)
            return;
        // Stored before the checks, so that the next prompt offers the rejected text for
        // correction.
        FLastCustomScope = typed;
        const QString text = typed.trimmed();
        if (text.isEmpty()) {
            ShowSearchDialogMessage(this, QStringLiteral("Please enter a book name or passage reference."));
            continue;
        }
        std::optional<TVerseRange> scope;
        {
            // The inner block ends the wait cursor before a message box can open.
            TWaitCursor wait;
            scope = ParseCustomScope(*FBible, text);
        }
        if (!scope) {
            ShowSearchDialogMessage(this, kReferencePatternNotRecognized.arg(text));
            continue;
        }
        SetScope(*scope);
        return;
    }
}

// Runs the search for one row. If the random count is too high or nothing is found, it shows a
// message and leaves the dialog open, so the scope or numbers can be changed.
void TFormReferencePattern::Go(const TPatternRow& Row)
{
    if (!FBible)
        return;
    TReferencePatternRequest request;
    request.Pattern = Row.Pattern;
    // Rows without a box send 0, and rows without a verse box send verse 1.
    request.N = Row.Number ? Row.Number->value() : 0;
    request.Verse = Row.Verse ? Row.Verse->value() : 1;
    request.Random = Random;
    const TVerseRange scope = ClampScope(*FBible, FScope);
    const QString scopeText = ScopeText();
    // Checked before the search, because a random pick of N verses needs a scope that holds enough
    // of them.
    if (Row.Pattern == TReferencePattern::RandomVerses && RandomScopeTooSmall(scope, request.N)) {
        ShowSearchDialogMessage(this,
                                QStringLiteral("The scope \"%1\" does not contain %2 verses. Please change "
                                               "the scope or reduce the number of random verses to find.")
                                    .arg(scopeText)
                                    .arg(request.N));
        return;
    }
    TVerseList verses;
    {
        TWaitCursor wait;
        verses = FindReferencePattern(*FBible, scope, request);
    }
    if (verses.empty()) {
        ShowSearchDialogMessage(this, QStringLiteral("No verses match reference pattern."));
        return;
    }
    const QString caption = Row.Pattern == TReferencePattern::RandomVerses
                                ? QStringLiteral("Random Verses")
                                : QStringLiteral("Reference Pattern");
    const QString desc = ReferencePatternDescription(request, scopeText);
    // Closes the dialog before the verses are handed over, so the receiver does not work behind a
    // modal window. Under Execute, the callback still runs before Execute returns.
    done(kModalResultOk);
    if (OnLoadVerseList)
        OnLoadVerseList(verses, caption, desc, FBible);
}

// Selects a number box's whole content on a click or on focus, and makes Enter move on through the
// row. Other events go on to QDialog.
bool TFormReferencePattern::eventFilter(QObject* Watched, QEvent* Event)
{
    for (const TPatternRow& row : FRows)
        for (QSpinBox* box : {row.Number, row.Verse}) {
            // Number is null in the two last-verse rows and Verse in all but the chapter:verse
            // row, so null boxes are skipped.
            if (!box || (Watched != box && Watched != box->findChild<QLineEdit*>()))
                continue;
            if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::FocusIn) {
                // After the press has placed the caret.
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
            } else if (Event->type() == QEvent::KeyPress && Watched == box) {
                const int key = static_cast<QKeyEvent*>(Event)->key();
                if (key != Qt::Key_Return && key != Qt::Key_Enter)
                    continue;
                // Commits the typed digits first, since Go reads value().
                box->interpretText();
                // In the chapter:verse row, Enter in the chapter box moves to the verse box, and
                // Enter there starts the search. In other rows the first Enter starts it.
                if (box == row.Number && row.Verse) {
                    row.Verse->setFocus();
                    row.Verse->selectAll();
                } else {
                    row.Go->click();
                }
                // Consumes the key so that neither the spin box nor the dialog acts on it again.
                return true;
            }
        }
    return QDialog::eventFilter(Watched, Event);
}
