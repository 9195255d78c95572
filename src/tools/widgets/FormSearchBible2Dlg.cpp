/*
 * Collects the input for one Bible search and keeps its controls in step with the loaded Bibles.
 * Each real showing chooses a Bible, refills the version box and then refreshes what depends on
 * that choice: the range label and the option boxes. GetSearchDataStruct reads the active page,
 * the version box and VerseRangeList into a request, and hiding the dialog records the active
 * page's texts in their histories. The version box stores module pointers as item data, so the
 * list is rebuilt on each showing and the choice is checked against the Bibles then loaded.
 */
#include "tools/widgets/FormSearchBible2Dlg.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/Regex.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"
#include "render/html/ModuleServices.h"
#include "tools/search/PredefinedRanges.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

TFormSearchBible2Dlg::TFormSearchBible2Dlg(QWidget* parent)
    : QDialog(parent)
{
    // Starts with one range that covers the whole standard numbering.
    VerseRangeList = {{1, kStandardVerseCount}};
    // Must precede the remaining steps, which use the controls it creates.
    CreateControls();
    AttachHistories();
    FPageControl->setCurrentWidget(FTabSheetNormal);
    ApplyTouchScaleUp(this);
    // The tab bar's minimum height is scaled separately, from the size hint it has after the
    // general scaling pass.
    FPageControl->tabBar()->setMinimumHeight(ScaleValue(FPageControl->tabBar()->sizeHint().height()));
}

// Defined here because Parser is a unique_ptr to a class the header only declares, and deleting it
// needs the full type.
TFormSearchBible2Dlg::~TFormSearchBible2Dlg() = default;

// ---------------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------------

void TFormSearchBible2Dlg::SetServices(std::shared_ptr<TSearchBibleDialogServices> Services)
{
    // Shares ownership with the caller. While the pointer is null, WordListClick acts as if no
    // word had been picked.
    FServices = std::move(Services);
}

QTabWidget* TFormSearchBible2Dlg::PageControl() const
{
    return FPageControl;
}
QWidget* TFormSearchBible2Dlg::TabSheetNormal() const
{
    return FTabSheetNormal;
}
QWidget* TFormSearchBible2Dlg::TabSheetProximity() const
{
    return FTabSheetProximity;
}
QWidget* TFormSearchBible2Dlg::TabSheetCharacterString() const
{
    return FTabSheetCharacterString;
}
QWidget* TFormSearchBible2Dlg::TabSheetRegEx() const
{
    return FTabSheetRegEx;
}
QComboBox* TFormSearchBible2Dlg::ComboBoxBible() const
{
    return FComboBoxBible;
}
TMRUComboBox* TFormSearchBible2Dlg::RzMRUComboBoxSearchString() const
{
    return FSearchString;
}
TMRUComboBox* TFormSearchBible2Dlg::RzMRUComboBoxProximityPrimary() const
{
    return FProximityPrimary;
}
TMRUComboBox* TFormSearchBible2Dlg::RzMRUComboBoxProximitySecondary() const
{
    return FProximitySecondary;
}
TMRUComboBox* TFormSearchBible2Dlg::RzMRUComboBoxCharacterString() const
{
    return FCharacterString;
}
TMRUComboBox* TFormSearchBible2Dlg::RzMRUComboBoxRegEx() const
{
    return FRegEx;
}
QButtonGroup* TFormSearchBible2Dlg::RadioGroupMethod() const
{
    return FRadioGroupMethod;
}
QButtonGroup* TFormSearchBible2Dlg::RadioGroupChapterBoundaries() const
{
    return FRadioGroupChapterBoundaries;
}
QSpinBox* TFormSearchBible2Dlg::SpinEditProximity() const
{
    return FSpinEditProximity;
}
QLabel* TFormSearchBible2Dlg::LabelWithin() const
{
    return FLabelWithin;
}
QLabel* TFormSearchBible2Dlg::LabelVerses() const
{
    return FLabelVerses;
}
QLabel* TFormSearchBible2Dlg::LabelRange() const
{
    return FLabelRange;
}
QLabel* TFormSearchBible2Dlg::LabelRegExError() const
{
    return FLabelRegExError;
}
QPushButton* TFormSearchBible2Dlg::ButtonOldTestament() const
{
    return FButtonOldTestament;
}
QPushButton* TFormSearchBible2Dlg::ButtonNewTestament() const
{
    return FButtonNewTestament;
}
QPushButton* TFormSearchBible2Dlg::ButtonAll() const
{
    return FButtonAll;
}
QPushButton* TFormSearchBible2Dlg::ButtonBook() const
{
    return FButtonBook;
}
QPushButton* TFormSearchBible2Dlg::ButtonCustom() const
{
    return FButtonCustom;
}
QPushButton* TFormSearchBible2Dlg::ButtonWordList() const
{
    return FButtonWordList;
}
QPushButton* TFormSearchBible2Dlg::ButtonOK() const
{
    return FButtonOK;
}
QPushButton* TFormSearchBible2Dlg::ButtonCancel() const
{
    return FButtonCancel;
}
QPushButton* TFormSearchBible2Dlg::ButtonHelp() const
{
    return FButtonHelp;
}
TGridPopupMenu* TFormSearchBible2Dlg::PopupMenuBooks() const
{
    return FPopupMenuBooks;
}
QMenu* TFormSearchBible2Dlg::PopupMenuCustom() const
{
    return FPopupMenuCustom;
}
QAction* TFormSearchBible2Dlg::ActionManualRange() const
{
    return FActionManualRange;
}
QAction* TFormSearchBible2Dlg::ActionEditRanges() const
{
    return FActionEditRanges;
}

// Compares page widgets, not tab positions, so reordering the tabs would not change the result.
// Anything other than the three special pages counts as the normal page.
TBibleSearchPage TFormSearchBible2Dlg::ActivePage() const
{
    QWidget* page = FPageControl->currentWidget();
    if (page == FTabSheetProximity)
        return TBibleSearchPage::bspProximity;
    if (page == FTabSheetCharacterString)
        return TBibleSearchPage::bspCharacterString;
    if (page == FTabSheetRegEx)
        return TBibleSearchPage::bspRegEx;
    return TBibleSearchPage::bspNormal;
}

TMRUComboBox* TFormSearchBible2Dlg::SearchBox(TBibleSearchPage Page) const
{
    switch (Page) {
    case TBibleSearchPage::bspNormal:
        return FSearchString;
    case TBibleSearchPage::bspProximity:
        return FProximityPrimary;
    case TBibleSearchPage::bspCharacterString:
        return FCharacterString;
    case TBibleSearchPage::bspRegEx:
        return FRegEx;
    }
    // Reached only for a value outside the four pages.
    return FSearchString;
}

// Searches the page's short list of pairs. The page value is used directly as an index into an
// array of four, so it must be one of the four pages.
QCheckBox* TFormSearchBible2Dlg::OptionBox(TBibleSearchPage Page, TQVBibleSearchOption Option) const
{
    for (const auto& [option, box] : FOptionBoxes[int(Page)])
        if (option == Option)
            return box;
    return nullptr;
}

TQVBibleModule* TFormSearchBible2Dlg::Bible() const
{
    const int index = FComboBoxBible->currentIndex();
    if (index < 0)
        return nullptr;
    // The pointer was stored as void* by FillVersionBox and must be read back as that same type,
    // or the variant would yield null.
    return static_cast<TQVBibleModule*>(FComboBoxBible->itemData(index).value<void*>());
}

// ---------------------------------------------------------------------------------------------
// The request
// ---------------------------------------------------------------------------------------------

TQVBibleSearchDataStruct TFormSearchBible2Dlg::GetSearchDataStruct() const
{
    // Only the active page supplies its text and check boxes, so entries left on other pages do
    // not reach the request. The method, distance and chapter setting are read whatever page is
    // active.
    TBibleSearchPageInput input;
    input.Page = ActivePage();
    input.Text = SearchBox(input.Page)->currentText();
    if (input.Page == TBibleSearchPage::bspProximity)
        input.TextSecondary = FProximitySecondary->currentText();
    for (const auto& [option, box] : FOptionBoxes[int(input.Page)])
        if (box->isChecked())
            input.Checked.Include(option);
    // checkedId gives -1 when no button is chosen, and the input then keeps its default. The same
    // holds for the chapter boundaries below.
    if (const int method = FRadioGroupMethod->checkedId(); method >= 0)
        input.Method = TBibleSearchMethod(method);
    input.VerseProximity = FSpinEditProximity->value();
    if (const int type = FRadioGroupChapterBoundaries->checkedId(); type >= 0)
        input.ProximityType = TQVBibleSearchProximityType(type);
    return BuildBibleSearchRequest(input, VerseRangeList, Bible());
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding
// ---------------------------------------------------------------------------------------------

void TFormSearchBible2Dlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // the window comes back from being minimized: not a new showing
    if (MainDialogs)
        MainDialogs->SetStatusText(QString(), true);
    // Called again on each showing, because the settings store may not have been available at
    // construction.
    AttachHistories();
    // Created once and then kept. Without a KJV it stays null, and the next showing tries again.
    if (!Parser) {
        if (TQVBibleModule* kjv = KJV())
            Parser = NewSearchRangeParser(*kjv);
    }
    // Sets a default only when no method is chosen, so an earlier choice survives.
    if (FRadioGroupMethod->checkedId() < 0)
        FRadioGroupMethod->button(int(TBibleSearchMethod::bsmAll))->setChecked(true);
    // ChooseBible runs before FillVersionBox clears the box, which matters because it may read the
    // old selection.
    FillVersionBox(ChooseBible());
    // Applies to a single showing. Left set, it would override the user's choice the next time.
    ForceModule = nullptr;
    // Comes after the version box is filled, because the label is worded for the selected Bible.
    UpdateRangeLabel();
    // Selecting the whole text lets the user type over the last search. The proximity page, with
    // its two text boxes, is left as it is.
    if (ActivePage() != TBibleSearchPage::bspProximity) {
        TMRUComboBox* box = SearchBox(ActivePage());
        box->setFocus(Qt::OtherFocusReason);
        box->lineEdit()->selectAll();
    }
    // FillVersionBox blocks the box's signals, so the options have to be refreshed explicitly
    // here.
    EnableOptionsByBible();
    UpdateProximityControls();
    CheckRegEx();
}

// Runs however the dialog was closed, so a cancelled text enters the history too. Minimizing is a
// spontaneous event and records nothing.
void TFormSearchBible2Dlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    SearchBox(ActivePage())->AddToHistory();
    if (ActivePage() == TBibleSearchPage::bspProximity)
        FProximitySecondary->AddToHistory();
    // Counterpart of the call with true in showEvent.
    if (MainDialogs)
        MainDialogs->SetStatusText(QString(), false);
}

TQVBibleModule* TFormSearchBible2Dlg::KJV()
{
    return MainModules ? MainModules->KJVBible() : nullptr;
}

// Falls back to the standard count, so callers get a usable last verse even without a KJV.
int TFormSearchBible2Dlg::KJVVerseCount()
{
    const TQVBibleModule* kjv = KJV();
    return kjv ? kjv->NumberOfVerses() : kStandardVerseCount;
}

// Tries the sources in order: ForceModule if loaded, the current Bible if SearchBibleDefault is 1,
// the version box's selection, and the last searched version. The KJV is the fallback, and the
// result is null if that is not loaded either.
TQVBibleModule* TFormSearchBible2Dlg::ChooseBible() const
{
    if (!MainModules)
        return nullptr;
    const std::vector<TQVBibleModule*>& bibles = MainModules->Bibles();
    // Only Bibles still loaded are chosen: the version box may hold one the main window has dropped.
    auto loaded = [&bibles](TQVBibleModule* bible) {
        // Compares addresses only, so a pointer to a Bible that no longer exists can be tested
        // without being followed.
        return bible && std::find(bibles.begin(), bibles.end(), bible) != bibles.end();
    };
    TQVBibleModule* chosen = nullptr;
    if (loaded(ForceModule)) {
        chosen = ForceModule;
    } else if (Properties.SearchBibleDefault == 1) {
        chosen = MainModules->CurrentBible();
    } else {
        // An existing selection wins over the saved title, which therefore counts only while
        // nothing is selected, as on the first showing.
        const int index = FComboBoxBible->currentIndex();
        if (index >= 0) {
            chosen = static_cast<TQVBibleModule*>(FComboBoxBible->itemData(index).value<void*>());
        } else {
            // If several Bibles share the short title, the first in the list is taken.
            for (TQVBibleModule* bible : bibles)
                if (bible && bible->ShortTitle() == Properties.LastSearchedVersion) {
                    chosen = bible;
                    break;
                }
            if (!chosen)
                chosen = MainModules->KJVBible();
        }
    }
    // Also catches a null result, for instance when there is no current Bible.
    if (!loaded(chosen))
        chosen = MainModules->KJVBible();
    return loaded(chosen) ? chosen : nullptr;
}

void TFormSearchBible2Dlg::FillVersionBox(TQVBibleModule* Select)
{
    // Keeps clearing and refilling from signalling selection changes while the list is incomplete.
    const QSignalBlocker blocker(FComboBoxBible);
    FComboBoxBible->clear();
    if (MainModules) {
        for (TQVBibleModule* bible : MainModules->Bibles()) {
            if (!bible)
                continue;
            FComboBoxBible->addItem(QStringLiteral("%1 (%2)").arg(bible->ShortTitle(), bible->Title()),
                                    QVariant::fromValue(static_cast<void*>(bible)));
        }
    }
    // Qt selects the first item added to an empty box, so the index is set in every case. A null
    // Select, or one not in the list, gives -1, and Bible() then returns null.
    FComboBoxBible->setCurrentIndex(
        Select ? FComboBoxBible->findData(QVariant::fromValue(static_cast<void*>(Select))) : -1);
}

// Changes only whether the boxes can be used. Check marks stay, so a choice survives a switch to a
// Bible without that markup and back.
void TFormSearchBible2Dlg::EnableOptionsByBible()
{
    const TQVBibleModule* bible = Bible();
    // Used without a null check, so the normal page must offer both of these boxes.
    OptionBox(TBibleSearchPage::bspNormal, bsoIncludeFootnotes)->setEnabled(bible && bible->HasFootnotes());
    OptionBox(TBibleSearchPage::bspNormal, bsoHebConsonantSearch)->setEnabled(bible && bible->HasHebrew());
    // The words-of-Christ box may occur on several pages, so the lists of all pages are searched.
    for (const auto& boxes : FOptionBoxes)
        for (const auto& [option, box] : boxes)
            if (option == bsoWordsOfChristOnly)
                box->setEnabled(bible && bible->HasRedletters());
}

void TFormSearchBible2Dlg::UpdateProximityControls()
{
    const int type = FRadioGroupChapterBoundaries->checkedId();
    // The distance has no effect when the whole chapter is the unit, so its box and both labels
    // are greyed out.
    const bool enabled = type != bsptSameChapter;
    FLabelWithin->setEnabled(enabled);
    FSpinEditProximity->setEnabled(enabled);
    FLabelVerses->setEnabled(enabled);
    switch (type) {
    case bsptSameChapter:
        FLabelVerses->setText(QStringLiteral("verses [disabled due to Chapter Boundaries setting below]"));
        break;
    case bsptIgnoreChapters:
        FLabelVerses->setText(QStringLiteral("verses"));
        break;
    // Also covers -1, when no button is chosen.
    default:
        FLabelVerses->setText(QStringLiteral("verses (in same chapter)"));
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Word list and regular expression
// ---------------------------------------------------------------------------------------------

void TFormSearchBible2Dlg::WordListClick()
{
    const QString word = FServices ? FServices->PickWord(Bible(), this) : QString();
    // An empty word means that nothing was picked or that no services are set, and the search text
    // stays as it is.
    if (word.isEmpty())
        return;
    QString text = FSearchString->currentText();
    // Adds a space only where one is needed: "living" plus "water" gives "living water", while
    // "living " gets no second space and an empty box gets just "water".
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(' ')))
        text += QLatin1Char(' ');
    FSearchString->setEditText(text + word);
}

// Compiles the expression only to test it and discards the result. The error mark and its tool tip
// change together, so no old message remains after a correction.
void TFormSearchBible2Dlg::CheckRegEx()
{
    const QString expression = FRegEx->currentText();
    // An empty box counts as not yet filled in, not as an error.
    if (expression.isEmpty()) {
        FLabelRegExError->setVisible(false);
        FLabelRegExError->setToolTip(QString());
        return;
    }
    const TRegex regex(expression);
    if (regex.IsValid()) {
        FLabelRegExError->setVisible(false);
        FLabelRegExError->setToolTip(QString());
    } else {
        FLabelRegExError->setToolTip(QStringLiteral("Invalid RegEx.\n\n") + regex.ErrorMessage());
        FLabelRegExError->setVisible(true);
    }
}
