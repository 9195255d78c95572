/*
 * Makes the toolbar's verse and search edits and carries out what the user types or drops there.
 * Enter reaches the two key press methods through eventFilter, and a drop on either edit's band
 * sets the edit's text and calls the same method, so both ways behave alike. Drops on the search
 * buttons skip the edits and go straight to the command of the button. CreateEdits has to run
 * before any of this, as the drop methods write to the edits without a check. Two members last
 * between events: the edit a click is just activating and the last quick search.
 */
#include "mainwindow/widgets/chrome/MainQuickEdits.h"

#include "mainwindow/state/QuickEditText.h"
#include "mainwindow/widgets/commands/MainScanText.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/search/QVBibleSearch.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/StudyTools.h"
#include "tools/widgets/FormSearchBible2Dlg.h"
#include "tools/widgets/SuggestWordSearch.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

namespace {

/// A label and an edit side by side, the way both bands show them.
QWidget* LabelledEdit(QLabel* Label, QLineEdit* Edit)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(Label);
    // The stretch factor gives the edit all the spare width, while the label keeps its own.
    layout->addWidget(Edit, 1);
    return content;
}

} // namespace

TMainQuickEdits::TMainQuickEdits(TMain& Owner) : FOwner(Owner) {}

// Defined here because destroying the held TDlgSuggestSearch needs its complete type.
TMainQuickEdits::~TMainQuickEdits() = default;

void TMainQuickEdits::CreateEdits()
{
    auto makeEdit = [this](const char* Name, int MaxLength, int Chars, const QString& Hint) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QLatin1String(Name));
        edit->setMaxLength(MaxLength);
        // The hints separate their lines with carriage returns, which a tool tip needs as line
        // feeds. The status tip is made from the unchanged hint.
        edit->setToolTip(QString(Hint).replace(u'\r', u'\n'));
        edit->setStatusTip(StatusHintText(Hint));
        // The width is counted in average characters, so it follows the font instead of being
        // fixed in pixels.
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * Chars);
        // Drops go to the band, which reads them as the edit's Enter would.
        edit->setAcceptDrops(false);
        edit->installEventFilter(this);
        return edit;
    };
    FOwner.EditQuickJump =
        makeEdit("EditQuickJump", kQuickJumpMaxLength, 12,
                 QStringLiteral("Go to Verse (type reference + Enter)\rSet focus with F6\rAlt+Up/Down "
                                "Decrements/Increments verse"));
    FOwner.EditQuickBibleSearch =
        makeEdit("EditQuickBibleSearch", kQuickBibleSearchMaxLength, 16,
                 QStringLiteral(
                     "Quick Bible Search (type word or words + Enter)\rPut phrases in \"quotes\"\rSet focus "
                     "with Shift+F2\rUse Search > Search Bible (F2) for more search options"));

    RzLabelGoToVerse = new QLabel(QStringLiteral("Go to Verse: "));
    RzLabelGoToVerse->setObjectName(QStringLiteral("RzLabelGoToVerse"));
    // A plain label has no click signal, so eventFilter watches for the mouse button's release on
    // it.
    RzLabelGoToVerse->installEventFilter(this);
    auto* searchLabel = new QLabel(QStringLiteral("Quick Bible Search:"));
    searchLabel->setObjectName(QStringLiteral("RzLabelQuickBibleSearch"));
    FGoToVerseContent = LabelledEdit(RzLabelGoToVerse, FOwner.EditQuickJump);
    FQuickSearchContent = LabelledEdit(searchLabel, FOwner.EditQuickBibleSearch);
}

// Runs before the watched widget handles the event. Returning false passes the event on, so only
// an Enter that was acted upon is kept from the edit.
bool TMainQuickEdits::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == RzLabelGoToVerse) {
        if (Event->type() == QEvent::MouseButtonRelease) {
            if (QAction* focus = FOwner.findChild<QAction*>(QStringLiteral("ActionFocusQuickJump")))
                focus->trigger();
        }
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(Watched);
    if (!edit)
        return false;
    switch (Event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The result decides who gets the key: true swallows it, while false, as for empty text or
        // when no Bible is there, leaves it to the edit.
        return edit == FOwner.EditQuickJump ? EditQuickJumpKeyPress() : EditQuickBibleSearchKeyPress();
    }
    case QEvent::FocusIn:
        // The click that gives the edit the focus selects its whole text when it ends.
        if (static_cast<QFocusEvent*>(Event)->reason() == Qt::MouseFocusReason)
            FEditActivating = edit;
        return false;
    case QEvent::MouseButtonRelease:
        // The selection waits for the event loop because the edit has not handled this release
        // yet. Only the click that brought the focus selects everything; later clicks just place
        // the cursor, since the mark is cleared on each release. Focus gained by keyboard never
        // sets the mark.
        if (FEditActivating == edit)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        FEditActivating = nullptr;
        return false;
    case QEvent::MouseButtonDblClick:
        // After the edit's own double-click selection, which marks one word.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    default:
        return false;
    }
}

void TMainQuickEdits::ShowMessage(const QString& Text) const
{
    // What the user typed is quoted in messages: never read as markup.
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text,
                    QMessageBox::Ok, &FOwner);
    // The default format would guess, and could render typed text that looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Reads the text relative to the current Bible and verse, then shows a message or moves there.
// False means that nothing was done: a part is absent or the text is empty.
bool TMainQuickEdits::EditQuickJumpKeyPress()
{
    QLineEdit* edit = FOwner.EditQuickJump;
    TQVBibleModule* kjv = FOwner.KJVBible();
    TFrameBibleView* bible = FOwner.FrameBible();
    if (!edit || !kjv || !bible)
        return false;
    const TGoToVerseResult result =
        ParseGoToVerseText(edit->text(), bible->CurrentBible(), *kjv, bible->Verse());
    switch (result.Outcome) {
    case TGoToVerseOutcome::gvEmpty:
        return false;
    case TGoToVerseOutcome::gvGlobalNumber:
        // Selected before the message as well, so the text already shows as selected while the box
        // is open.
        edit->selectAll();
        ShowMessage(result.Message);
        break;
    case TGoToVerseOutcome::gvUnrecognized:
        ShowMessage(result.Message);
        break;
    case TGoToVerseOutcome::gvVerse:
        FOwner.GoToVerseRange(result.Ranges, result.Verse);
        break;
    }
    // The next thing typed replaces the old reference.
    edit->selectAll();
    return true;
}

// Each round tries four things in turn: load the verses found, offer close words, read the text as
// a verse reference, and say that nothing was found. Only an accepted suggestion starts another
// round, so the loop cannot go on without the user. False is returned only before the first
// search.
bool TMainQuickEdits::EditQuickBibleSearchKeyPress()
{
    QLineEdit* edit = FOwner.EditQuickBibleSearch;
    TQVBibleModule* bible = FOwner.CurrentBible();
    if (!edit || !bible)
        return false;
    const QString trimmed = edit->text().trimmed();
    if (trimmed.isEmpty())
        return false;

    TQVBibleSearchDataStruct data;
    data.Bible = bible;
    data.VerseProximity = 0;
    data.Evaluate = true;
    data.Text = trimmed;
    for (;;) {
        // Options and verse list are made anew in each round, so a search for a suggested word
        // carries nothing over from the one before.
        data.Options = TQVBibleSearchOptions();
        TVerseList verses;
        // A typed expression may take long: it runs on the search worker, and a stopped one ends here.
        if (!FOwner.Search().RunBibleSearch(data, verses))
            return true;
        FOwner.SetStatusText(QString(), false);
        if (!verses.empty()) {
            FOwner.LoadBibleSearchVerseList(
                verses, QStringLiteral("%1 Search: %2").arg(bible->ShortTitle(), data.Text), data);
            // The search dialog's history gets the text too, but only when verses were found.
            TMRUComboBox* history = FOwner.Search().FormSearchBible2Dlg().RzMRUComboBoxSearchString();
            history->setCurrentText(data.Text);
            history->AddToHistory(data.Text);
            // Remembered so that a later jump to a reference can put this text back in the edit. A
            // stopped search and a jump leave the old value alone.
            FLastQuickBibleSearch = data.Text;
            return true;
        }

        TStringList closeWords;
        if (QuickSearchOffersCloseWords(data.Text)) {
            // The call gets a copy, so data.Text still holds the text searched for when the dialog
            // and the code after it use it.
            QString word = data.Text;
            closeWords = bible->GetCloseWords(word, kQuickSearchCloseWords);
        }
        if (closeWords.Count() > 0) {
            TDlgSuggestSearch& dialog = DlgSuggestSearch();
            // The label reads markup, so the typed text and the Bible's title are escaped before
            // they go in.
            dialog.HTMLabel1->setText(
                QStringLiteral(
                    "The word <b>%1</b> was not found in the <b>%2</b>.<br><br>However, the following "
                    "word(s) may be what you are looking for. Select a word and then click Search to "
                    "perform a new search, or click Cancel to end your search now.")
                    .arg(data.Text.toHtmlEscaped(), bible->ShortTitle().toHtmlEscaped()));
            dialog.SetSuggestions(closeWords);
            dialog.ListBox1->setFocus();
            // Accepting with nothing selected counts as a cancel, because there would be nothing
            // to search for.
            if (dialog.exec() == QDialog::Accepted && !dialog.Selected.isEmpty()) {
                data.Text = SuggestionsSearchText(dialog.Selected);
                edit->setText(data.Text);
                continue;
            }
            FLastQuickBibleSearch = data.Text;
            return true;
        }

        // References come last, so text that occurs in the Bible is treated as a search first.
        if (TQVBibleModule* kjv = FOwner.KJVBible(); kjv && TextMayBeReference(data.Text)) {
            const TVerseRangeList ranges = ParseLeadingVerseReference(*kjv, data.Text);
            if (!ranges.empty()) {
                FOwner.GoToVerseRange(ranges, ranges.front().First);
                // After a search for "faith", typing "John 3:16" can end here: the window moves to
                // the verse and the edit shows "faith" again. With no earlier search the edit
                // becomes empty.
                edit->setText(FLastQuickBibleSearch);
                return true;
            }
        }
        ShowMessage(QStringLiteral("Sorry, no matching verses found (") + bible->ShortTitle() +
                    QStringLiteral(").") + u'\n' +
                    QStringLiteral("You can perform a more advanced search with F2 (or the Search Bible "
                                   "function on the Search menu)."));
        FLastQuickBibleSearch = data.Text;
        return true;
    }
}

// The dialog is made on first use and then kept, so the caller has to set its text and suggestions
// before each showing.
TDlgSuggestSearch& TMainQuickEdits::DlgSuggestSearch()
{
    if (!FDlgSuggestSearch)
        FDlgSuggestSearch = std::make_unique<TDlgSuggestSearch>(&FOwner);
    return *FDlgSuggestSearch;
}

void TMainQuickEdits::DMTextTargetGoToVerseDrop(const QString& Text)
{
    TQVBibleModule* kjv = FOwner.KJVBible();
    // Without the King James module nothing can be read from the drop, so that case ends in the
    // same beep as text without a usable reference.
    const QString text = kjv ? GoToVerseDropText(*kjv, Text) : QString();
    if (text.isEmpty()) {
        QApplication::beep();
        return;
    }
    FOwner.EditQuickJump->setText(text);
    // From here the drop is treated as if the user had typed the text and pressed Enter, messages
    // included.
    EditQuickJumpKeyPress();
}

void TMainQuickEdits::DMTextTargetQuickSearchDrop(const QString& Text)
{
    const QString text = QuickSearchDropText(Text);
    // The edit keeps its text when the drop yields nothing to search for.
    if (text.isEmpty()) {
        QApplication::beep();
        return;
    }
    FOwner.EditQuickBibleSearch->setText(text);
    EditQuickBibleSearchKeyPress();
}

// The test for empty text comes before the choice of button, so it holds for all five. A command
// whose Bible or study tools are absent does nothing, without a beep.
void TMainQuickEdits::DMTextTargetSearchButtonsDrop(const QString& Text, TSearchButton Button)
{
    const QString text = SearchButtonsDropText(Text);
    if (text.isEmpty()) {
        QApplication::beep();
        return;
    }
    switch (Button) {
    case sbBibleSearch:
        if (TQVBibleModule* bible = FOwner.CurrentBible())
            FOwner.ExecuteBibleSearch(text, bible->ShortTitle(), true, nullptr);
        break;
    case sbLibrarySearch:
        FOwner.Search().ExecuteFullLibrarySearch(text);
        break;
    case sbTopicGuide:
        FOwner.ShowTopicGuideFor(text);
        break;
    case sbEnglishStrongs:
        if (StudyTools)
            StudyTools->EnglishStrongsIndex(text);
        break;
    case sbScanText:
        // The scanner gets the drop as it came, while the other buttons get the text that
        // SearchButtonsDropText made of it.
        FOwner.ScanText().ShowScannerWithText(Text);
        break;
    }
}
