/*
 * Turns a passage into a list of its words and the ticked words into a live search. A passage set
 * by the caller, typed or dropped, or a change of Bible, ends in LoadWords, which rebuilds the
 * word list through RefillList. Each change of ticks or options then goes to UpdateStatus, which
 * runs the search, keeps it in FRun and decides whether "Do Search" is enabled. DoSearch runs it
 * once more, closes the dialog through done and hands over what was found. SetData has to come
 * before Execute, since without a Bible there are no words to tick.
 */
#include "tools/widgets/DlgRelatedVerseSearch.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/ModuleServices.h"
#include "tools/widgets/MainSearchWindows.h"
#include "tools/widgets/SearchDialogParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 1713;
/// The item's role holding its word's index in the word list.
constexpr int kWordIndexRole = Qt::UserRole;

// %1 takes the typed text, trimmed, as PassageEntered tried to parse it.
const QString kNotRecognized = QStringLiteral(
    "Sorry, \"%1\" is not a recognized verse or passage reference.\n\nSpecify a book with the first two or "
    "three letters of the book name.\nFor books with numbers, use a digit like this: 2Ti 3:16 (for Second "
    "Timothy 3:16).\n\nFor your convenience, you may use a period instead of a colon.\n\nHere are some "
    "examples of valid verse references:\nGe 1.1 (for Genesis, chapter 1, verse 1)\n2Ti 3.16-17 (for Second "
    "Timothy, chapter 3, verses 16 and 17)\nRo 1 (for Romans, chapter 1)");

} // namespace

TDlgRelatedVerseSearch::TDlgRelatedVerseSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgRelatedVerseSearch"));
    setWindowTitle(QStringLiteral("Find Related Verses"));
    resize(640, 480);
    auto* layout = new QGridLayout(this);

    auto* left = new QVBoxLayout;
    LabelVP = new QLabel(QStringLiteral("Verse or Passage:"), this);
    LabelVP->setObjectName(QStringLiteral("LabelVP"));
    // Plain text here and in LabelStatus keeps characters such as "<" from being read as markup.
    LabelVP->setTextFormat(Qt::PlainText);
    EditPassage = new QLineEdit(this);
    EditPassage->setObjectName(QStringLiteral("EditPassage"));
    EditPassage->setPlaceholderText(QStringLiteral("Type Verse Here"));
    EditPassage->setToolTip(QStringLiteral("Enter verse or passage for which to find related verses."));
    EditPassage->setMaxLength(kMaxPassageText);
    EditPassage->setAcceptDrops(true);
    // eventFilter gets the edit's events first: it takes over Enter and the dragging and dropping
    // of text.
    EditPassage->installEventFilter(this);
    LabelVP->setBuddy(EditPassage);
    auto* labelBible = new QLabel(QStringLiteral("Search in:"), this);
    ComboBoxBible = new QComboBox(this);
    ComboBoxBible->setObjectName(QStringLiteral("ComboBoxBible"));
    ComboBoxBible->setMaxVisibleItems(20);
    labelBible->setBuddy(ComboBoxBible);
    WordList = new QTreeWidget(this);
    WordList->setObjectName(QStringLiteral("WordList"));
    WordList->setColumnCount(2);
    WordList->setHeaderLabels({QStringLiteral("Word"), QStringLiteral("Verse Count")});
    WordList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    WordList->setRootIsDecorated(false);
    WordList->setUniformRowHeights(true);
    WordList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    WordList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Clicks on the header do nothing: the order of the words comes from CheckBoxSortFreq alone.
    WordList->header()->setSectionsClickable(false);
    // With this policy the list's context menu is made of the actions added to it, here only
    // "Clear Selections".
    WordList->setContextMenuPolicy(Qt::ActionsContextMenu);
    ActionClearSelections = new QAction(QStringLiteral("Clear Selections"), WordList);
    ActionClearSelections->setObjectName(QStringLiteral("ClearSelections"));
    WordList->addAction(ActionClearSelections);
    CheckBoxSortFreq = new QCheckBox(QStringLiteral("Sort least-common words first."), this);
    CheckBoxSortFreq->setObjectName(QStringLiteral("CheckBoxSortFreq"));
    left->addWidget(LabelVP);
    left->addWidget(EditPassage);
    left->addWidget(labelBible);
    left->addWidget(ComboBoxBible);
    left->addWidget(WordList, 1);
    left->addWidget(CheckBoxSortFreq);

    auto* right = new QVBoxLayout;
    auto* options = new QGroupBox(QStringLiteral("Search Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    RadioButtonAny = new QRadioButton(QStringLiteral("Find verses with ANY of the selected words."), options);
    RadioButtonAny->setObjectName(QStringLiteral("RadioButtonAny"));
    RadioButtonAll = new QRadioButton(QStringLiteral("Find verses with ALL of the selected words."), options);
    RadioButtonAll->setObjectName(QStringLiteral("RadioButtonAll"));
    CheckBoxStemming = new QCheckBox(QStringLiteral("Include all word forms."), options);
    CheckBoxStemming->setObjectName(QStringLiteral("CheckBoxStemming"));
    CheckBoxFilter = new QCheckBox(QStringLiteral("Find verses other than the current passage."), options);
    CheckBoxFilter->setObjectName(QStringLiteral("CheckBoxFilter"));
    optionsLayout->addWidget(RadioButtonAny);
    optionsLayout->addWidget(RadioButtonAll);
    optionsLayout->addWidget(CheckBoxStemming);
    optionsLayout->addWidget(CheckBoxFilter);
    auto* statusGroup = new QGroupBox(QStringLiteral("Status"), this);
    auto* statusLayout = new QVBoxLayout(statusGroup);
    LabelStatus = new QLabel(statusGroup);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);
    LabelStatus->setTextFormat(Qt::PlainText);
    LabelStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLayout->addWidget(LabelStatus, 1);
    right->addWidget(options);
    right->addWidget(statusGroup, 1);

    auto* buttons = new QHBoxLayout;
    ButtonHelp = NewHelpButton(this, kHelpContext, QStringLiteral("Help"));
    ButtonSearch = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")), QStringLiteral("Do Search"), this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonCancel = NewCancelButton(this);
    // Enter in the passage edit reads the passage; it never presses a button.
    for (QPushButton* button : {ButtonHelp, ButtonSearch, ButtonCancel})
        button->setAutoDefault(false);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSearch);
    buttons->addWidget(ButtonCancel);

    layout->addLayout(left, 0, 0);
    layout->addLayout(right, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // SetData replaces the caption for a result list; done puts this one back.
    FLabelVPOriginalCaption = LabelVP->text();
    // The saved options are set before the signals are connected, so restoring them starts no
    // search.
    CheckBoxSortFreq->setChecked(Properties.SortFreq);
    (Properties.SearchMethod != 0 ? RadioButtonAll : RadioButtonAny)->setChecked(true);
    CheckBoxStemming->setChecked(Properties.Stemming);
    CheckBoxFilter->setChecked(Properties.FilterPassage);

    // A tick or untick by the user arrives here as itemChanged, and so does one made by
    // SetWordTicked.
    connect(WordList, &QTreeWidget::itemChanged, this, [this] { UpdateStatus(); });
    connect(ActionClearSelections, &QAction::triggered, this, [this] {
        {
            // Without the blocker each unticked word would run its own search; the single
            // UpdateStatus after the block covers them all.
            const QSignalBlocker blocker(WordList);
            for (int i = 0; i < WordList->topLevelItemCount(); ++i)
                WordList->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        }
        UpdateStatus();
    });
    // Sorting builds new items, all unticked, so a change of order also drops the user's ticks.
    connect(CheckBoxSortFreq, &QCheckBox::toggled, this, [this] { RefillList(); });
    // The ANY/ALL pair reports one change, through the button that comes on.
    for (QRadioButton* button : {RadioButtonAny, RadioButtonAll})
        connect(button, &QRadioButton::toggled, this, [this](bool On) {
            // Switching from ANY to ALL toggles both buttons, one off and one on; taking only the
            // one that comes on runs one search instead of two.
            if (On)
                UpdateStatus();
        });
    for (QCheckBox* box : {CheckBoxStemming, CheckBoxFilter})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateStatus(); });
    // activated comes only from a choice by the user, not from setCurrentIndex, so filling the box
    // in showEvent does not reload the words.
    connect(ComboBoxBible, &QComboBox::activated, this, &TDlgRelatedVerseSearch::BibleChosen);
    connect(ButtonSearch, &QPushButton::clicked, this, &TDlgRelatedVerseSearch::DoSearch);
    ApplyTouchScaleUp(this);
}

TDlgRelatedVerseSearch::~TDlgRelatedVerseSearch() = default;

// FBible is set first because LoadWords counts the words in it. A null Bible leaves the edit and
// the word list empty. On a hidden dialog this only prepares the list, and the status follows in
// showEvent; on a visible one, as after a drop, the status is renewed at once.
void TDlgRelatedVerseSearch::SetData(TQVBibleModule* Bible, const TVerseRangeList& VRL, bool FromSearchResults)
{
    FBible = Bible;
    FFromSearchResults = FromSearchResults;
    if (FromSearchResults) {
        EditPassage->clear();
        EditPassage->setVisible(false);
        LabelVP->setText(QStringLiteral("[Words From Verse List]"));
    } else {
        EditPassage->setVisible(true);
        EditPassage->setText(Bible ? Bible->ReadableVerseRefs(VRL, false, false) : QString());
    }
    LoadWords(VRL);
}

// Esc ends exec() with QDialog::Rejected, which is turned into the cancel code the callers compare
// with; the OK code given to done by DoSearch passes through unchanged.
int TDlgRelatedVerseSearch::Execute()
{
    const int result = exec();
    return result == QDialog::Rejected ? kModalResultCancel : result;
}

QStringList TDlgRelatedVerseSearch::ListedWords() const
{
    QStringList words;
    for (int i = 0; i < WordList->topLevelItemCount(); ++i)
        words << WordList->topLevelItem(i)->text(0);
    return words;
}

// The comparison is exact, including case. A change of the tick emits itemChanged, so the search
// and the status are up to date when this returns.
bool TDlgRelatedVerseSearch::SetWordTicked(const QString& Word, bool Ticked)
{
    for (int i = 0; i < WordList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = WordList->topLevelItem(i);
        if (item->text(0) == Word) {
            item->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

// Ranges can be FWordListVerses itself, as when BibleChosen reloads the same passage for another
// Bible. Ticks do not survive, since RefillList makes new items.
void TDlgRelatedVerseSearch::LoadWords(const TVerseRangeList& Ranges)
{
    FWordListVerses = Ranges;
    FWordList = FBible ? RelatedVerseWords(*FBible, Ranges) : std::vector<TRelatedWord>();
    RefillList();
}

// Rebuilds the items from FWordList without counting anything again, so a new sort order costs no
// new pass over the Bible.
void TDlgRelatedVerseSearch::RefillList()
{
    {
        // The earlier value is put back rather than false, so a caller that already set the flag
        // keeps it set.
        const bool saved = FIgnoreUserChanges;
        FIgnoreUserChanges = true;
        const QSignalBlocker blocker(WordList);
        WordList->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(FWordList.size()));
        // The order is a list of indexes into FWordList, which itself stays unsorted. Order 2, 0,
        // 1 shows word 2 in the first row, and that row still stores index 2.
        for (int index : RelatedWordOrder(FWordList, CheckBoxSortFreq->isChecked())) {
            const TRelatedWord& word = FWordList[std::size_t(index)];
            auto* item = new QTreeWidgetItem({word.Word, QString::number(word.VerseCount)});
            // The flags leave out Qt::ItemIsEditable: a word can be ticked and selected but not
            // retyped.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(0, Qt::Unchecked);
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setData(0, kWordIndexRole, index);
            items << item;
        }
        WordList->addTopLevelItems(items);
        FIgnoreUserChanges = saved;
    }
    // While the dialog is hidden the search is left to showEvent, so SetData followed by Execute
    // does not run it twice.
    if (isVisible())
        UpdateStatus();
}

QStringList TDlgRelatedVerseSearch::TickedWords() const
{
    QStringList words;
    for (int i = 0; i < WordList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = WordList->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            words << item->text(0);
    }
    return words;
}

// The values go by position: all words, stemming, filter. They must keep the order of the fields
// of TRelatedVersesOptions.
TRelatedVersesOptions TDlgRelatedVerseSearch::Options() const
{
    return {RadioButtonAll->isChecked(), CheckBoxStemming->isChecked(), CheckBoxFilter->isChecked()};
}

// Made from the ranges in use, not from the edit, so text typed but not yet confirmed with Enter
// never reaches the status or the description.
QString TDlgRelatedVerseSearch::PassageText() const
{
    return FBible ? FBible->ReadableVerseRefs(FWordListVerses, false, false) : QString();
}

// Runs the whole search for the present ticks and options, not an estimate, so its cost comes with
// every change of them. It does nothing while the controls are being filled.
void TDlgRelatedVerseSearch::UpdateStatus()
{
    if (FIgnoreUserChanges)
        return;
    ButtonSearch->setEnabled(false);
    // The old run is dropped first, so with no passage or no ticked word SearchResults() is empty
    // rather than left from earlier ticks.
    FRun = TRelatedVersesRun();
    TRelatedVersesStatusInput input;
    input.NoPassage = FWordListVerses.empty() || !FBible;
    input.RangeCount = int(FWordListVerses.size());
    if (!input.NoPassage) {
        input.BibleShortTitle = FBible->ShortTitle();
        // Up to three ranges are spelled out; with four or more the text stays empty and only the
        // count is passed on.
        if (input.RangeCount < 4)
            input.PassageText = PassageText();
    }
    input.WordCount = int(FWordList.size());
    const QStringList ticked = TickedWords();
    input.TickedCount = int(ticked.size());
    input.FilterPassage = CheckBoxFilter->isChecked();
    // Without a passage, a Bible or a ticked word there is nothing to search, and
    // RelatedVersesStatus works from the empty run.
    if (!input.NoPassage && !ticked.isEmpty()) {
        TWaitCursor wait;
        FRun = RunRelatedVersesSearch(*FBible, ticked, Options(), FWordListVerses, true);
    }
    const TRelatedVersesStatus status = RelatedVersesStatus(input, FRun);
    ButtonSearch->setEnabled(status.CanSearch);
    LabelStatus->setText(status.Lines.join(u'\n'));
}

void TDlgRelatedVerseSearch::showEvent(QShowEvent* Event)
{
    {
        FIgnoreUserChanges = true;
        // Clearing and filling the box would otherwise emit changes of the current index.
        const QSignalBlocker blocker(ComboBoxBible);
        ComboBoxBible->clear();
        // The first Bible is the fallback when FBible is not in the list; with no Bibles at all
        // the index becomes -1.
        int selected = 0;
        if (MainModules)
            for (TQVBibleModule* bible : MainModules->Bibles()) {
                if (bible == FBible)
                    selected = ComboBoxBible->count();
                // The item holds the module's bare pointer, which BibleChosen casts back. The box
                // is filled anew at each showing, so its pointers match the Bibles present then.
                ComboBoxBible->addItem(QStringLiteral("%1 (%2)").arg(bible->ShortTitle(), bible->Title()),
                                       QVariant::fromValue(static_cast<void*>(bible)));
            }
        ComboBoxBible->setCurrentIndex(ComboBoxBible->count() ? selected : -1);
        FIgnoreUserChanges = false;
    }
    QDialog::showEvent(Event);
    // This is the first status for a passage set while the dialog was hidden.
    UpdateStatus();
}

// OK, Cancel and Esc all come through here, so the options are saved even when no search was made.
// The passage edit goes back to its normal state for the next SetData, while FBible, the ranges
// and FRun are kept.
void TDlgRelatedVerseSearch::done(int Result)
{
    FFromSearchResults = false;
    LabelVP->setText(FLabelVPOriginalCaption);
    EditPassage->setVisible(true);
    EditPassage->clear();
    Properties.SearchMethod = RadioButtonAll->isChecked() ? 1 : 0;
    Properties.Stemming = CheckBoxStemming->isChecked();
    Properties.FilterPassage = CheckBoxFilter->isChecked();
    Properties.SortFreq = CheckBoxSortFreq->isChecked();
    QDialog::done(Result);
}

bool TDlgRelatedVerseSearch::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == EditPassage) {
        if (Event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            // Enter with text is consumed, so it goes no further than the passage; Enter on an
            // empty or blank edit takes the normal way.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !EditPassage->text().trimmed().isEmpty()) {
                PassageEntered();
                return true;
            }
        } else if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) {
            // The drag enter and drag move events derive from QDropEvent, so one cast serves both.
            auto* drag = static_cast<QDropEvent*>(Event);
            if (drag->mimeData() && drag->mimeData()->hasText()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
                return true;
            }
        } else if (Event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(Event);
            if (drop->mimeData() && drop->mimeData()->hasText()) {
                // Taken as a copy: the source keeps its text.
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                // As the event is consumed, the edit does not insert the text itself; SetData
                // writes the references found instead.
                PassageDropped(drop->mimeData()->text());
                return true;
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TDlgRelatedVerseSearch::PassageEntered()
{
    const QString text = EditPassage->text().trimmed();
    TVerseRangeList ranges;
    int endPos = 0;
    // Typed references are read in the KJV's numbering when a KJV is loaded, else in that of the
    // chosen Bible.
    const TQVBibleModule* numbering =
        MainModules && MainModules->KJVBible() ? MainModules->KJVBible() : FBible;
    ParseVerseReference(text, numbering, endPos, ranges);
    // On failure the edit, the ranges and the word list stay as they were, so the user can correct
    // the text.
    if (ranges.empty()) {
        ShowSearchDialogMessage(this, kNotRecognized.arg(text));
        return;
    }
    {
        TWaitCursor wait;
        // The typed text gives way to the reference as the Bible writes it, which shows how it was
        // understood.
        EditPassage->setText(FBible ? FBible->ReadableVerseRefs(ranges, false, false) : text);
        LoadWords(ranges);
    }
    // Selected, so that typing the next reference replaces this one.
    EditPassage->selectAll();
}

void TDlgRelatedVerseSearch::PassageDropped(const QString& Text)
{
    if (!FBible)
        return;
    // Looks for references anywhere in the dropped text, unlike PassageEntered, which parses the
    // edit as a reference.
    TVerseRangeList ranges = FindVerseRangesInText(*FBible, Text, false);
    if (ranges.empty()) {
        QApplication::beep();
        return;
    }
    // Only the first ranges are kept: of 25 found, the last 5 are dropped.
    if (ranges.size() > std::size_t(kMaxDroppedRanges))
        ranges.resize(std::size_t(kMaxDroppedRanges));
    TWaitCursor wait;
    SetData(FBible, ranges, false);
}

void TDlgRelatedVerseSearch::BibleChosen(int Index)
{
    auto* chosen = static_cast<TQVBibleModule*>(ComboBoxBible->itemData(Index).value<void*>());
    // An index without data gives null. Choosing the same Bible again returns too, which keeps the
    // ticks that a reload would clear.
    if (!chosen || chosen == FBible)
        return;
    FBible = chosen;
    TWaitCursor wait;
    LoadWords(FWordListVerses);
}

void TDlgRelatedVerseSearch::DoSearch()
{
    if (!FBible)
        return;
    // Searches again with the controls as they are at the click, so the verses handed over match
    // them.
    FRun = RunRelatedVersesSearch(*FBible, TickedWords(), Options(), FWordListVerses, true);
    // Must come before done, which clears FFromSearchResults.
    const QString desc = FFromSearchResults ? QStringLiteral("Related Verses for Verse List")
                                            : QStringLiteral("Related Verses for %1").arg(PassageText());
    // A local copy, so the verses and the request stay the same for the callback whatever happens
    // to FRun meanwhile.
    const TRelatedVersesRun run = FRun;
    // The dialog is closed before the results are shown. Execute returns only after this slot
    // does, thus after OnShowResults.
    done(kModalResultOk);
    if (OnShowResults && !run.Results.empty())
        OnShowResults(run.Results, desc, run.Data);
}
