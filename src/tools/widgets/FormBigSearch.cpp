/*
 * Builds the library search dialog once and refreshes its lists at each showing. The buttons that
 * close it, Esc and the close icon pass through done(), which records the choices; the caller then
 * reads Choice(). The combo boxes hold only titles, so FSingleModules and FRefSets must stay in
 * the order of their items for Choice() to turn a position back into a module or a set. Choice()
 * hands out a pointer into FRefSets, which the next LoadRefSetList clears.
 */
#include "tools/widgets/FormBigSearch.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"
#include "render/html/ModuleServices.h"
#include "tools/widgets/SearchDialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// Longest text a drop puts into the search box.
constexpr int kMaxDroppedText = 100;
// Must equal the number of built-in items the constructor puts into ComboBoxRefSet. Items from
// this position on belong to the user's sets: LoadRefSetList removes and rebuilds them, and
// Choice() subtracts this number to find the member list.
constexpr int kFixedRefSets = 5;

} // namespace

TFormBigSearch::TFormBigSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBigSearch"));
    setWindowTitle(QStringLiteral("Full Library Search"));
    // Modal over the main window, it stays above it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(394, 470);
    auto* layout = new QVBoxLayout(this);

    auto* textGroup = new QGroupBox(QStringLiteral(" Search Text "), this);
    auto* textLayout = new QVBoxLayout(textGroup);
    textLayout->addWidget(
        new QLabel(QStringLiteral("Specify the words, phrase, or boolean expression to search for:"), textGroup));
    RzMRUComboBox1 = new TMRUComboBox(textGroup);
    RzMRUComboBox1->setObjectName(QStringLiteral("RzMRUComboBox1"));
    RzMRUComboBox1->SetMruID(QStringLiteral("BigSearch"));
    RzMRUComboBox1->SetAutoComplete(false);
    AddHistoryContextMenu(RzMRUComboBox1);
    textLayout->addWidget(RzMRUComboBox1);
    layout->addWidget(textGroup);
    // The filter lets eventFilter see a drop before the line edit does, so the dropped text
    // replaces the search text instead of being inserted into it.
    if (QLineEdit* edit = RzMRUComboBox1->lineEdit()) {
        edit->setAcceptDrops(true);
        edit->installEventFilter(this);
    }

    auto* methodGroup = new QGroupBox(QStringLiteral(" Search Method "), this);
    methodGroup->setObjectName(QStringLiteral("RadioGroupMethod"));
    auto* methodLayout = new QVBoxLayout(methodGroup);
    RadioGroupMethod = new QButtonGroup(this);
    // The position in this array becomes the button's id and then Choice().Method: 0 is all words,
    // 1 any word, 2 the phrase, 3 the boolean expression. A new order here would change what a
    // given Method means to its readers.
    const QString methods[] = {QStringLiteral("Find entries with ALL of the words specified"),
                               QStringLiteral("Find entries with ANY of the words specified"),
                               QStringLiteral("Find entries with the exact PHRASE specified"),
                               QStringLiteral("Find entries matching the BOOLEAN EXPRESSION specified")};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(methods[i], methodGroup);
        RadioGroupMethod->addButton(button, i);
        methodLayout->addWidget(button);
    }
    RadioGroupMethod->button(0)->setChecked(true);
    layout->addWidget(methodGroup);

    auto* optionsGroup = new QGroupBox(QStringLiteral(" Search Options "), this);
    auto* optionsLayout = new QVBoxLayout(optionsGroup);
    CheckBoxCase = new QCheckBox(QStringLiteral("Match case"), optionsGroup);
    CheckBoxSubstring = new QCheckBox(QStringLiteral("\"Substring\" search (partial word matches)"), optionsGroup);
    CheckBoxStemming = new QCheckBox(QStringLiteral("Find all word forms (English stemming)"), optionsGroup);
    CheckBoxFuzzy = new QCheckBox(QStringLiteral("Find close word matches (fuzzy searching)"), optionsGroup);
    CheckBoxCase->setObjectName(QStringLiteral("CheckBoxCase"));
    CheckBoxSubstring->setObjectName(QStringLiteral("CheckBoxSubstring"));
    CheckBoxStemming->setObjectName(QStringLiteral("CheckBoxStemming"));
    CheckBoxFuzzy->setObjectName(QStringLiteral("CheckBoxFuzzy"));
    for (QCheckBox* box : {CheckBoxCase, CheckBoxSubstring, CheckBoxStemming, CheckBoxFuzzy})
        optionsLayout->addWidget(box);
    layout->addWidget(optionsGroup);

    auto* inGroup = new QGroupBox(QStringLiteral("Search In"), this);
    auto* inLayout = new QGridLayout(inGroup);
    // This button and RadioButtonSingle exclude each other only because they share the parent
    // inGroup; no button group would do it if one of them moved elsewhere.
    RadioButtonSet = new QRadioButton(QStringLiteral("Search set of modules:"), inGroup);
    RadioButtonSet->setObjectName(QStringLiteral("RadioButtonSet"));
    ComboBoxRefSet = new QComboBox(inGroup);
    ComboBoxRefSet->setObjectName(QStringLiteral("ComboBoxRefSet"));
    ComboBoxRefSet->setMaxVisibleItems(23);
    ComboBoxRefSet->addItems({QStringLiteral("All Bibles, Books, and Commentaries"),
                              QStringLiteral("All Books and Commentaries"), QStringLiteral("All Bibles"),
                              QStringLiteral("All Books"), QStringLiteral("All Commentaries")});
    // Nothing chosen until the first showing takes the set chosen when the dialog last closed.
    ComboBoxRefSet->setCurrentIndex(-1);
    ButtonRefSets = new QPushButton(QStringLiteral("Define Sets..."), inGroup);
    ButtonRefSets->setObjectName(QStringLiteral("ButtonRefSets"));
    ButtonRefSets->setAutoDefault(false);
    RadioButtonSingle = new QRadioButton(QStringLiteral("Search single module:"), inGroup);
    RadioButtonSingle->setObjectName(QStringLiteral("RadioButtonSingle"));
    ComboBoxSingle = new QComboBox(inGroup);
    ComboBoxSingle->setObjectName(QStringLiteral("ComboBoxSingle"));
    ComboBoxSingle->setMaxVisibleItems(22);
    inLayout->addWidget(RadioButtonSet, 0, 0, 1, 2);
    inLayout->addWidget(ComboBoxRefSet, 1, 0);
    inLayout->addWidget(ButtonRefSets, 1, 1);
    inLayout->addWidget(RadioButtonSingle, 2, 0, 1, 2);
    inLayout->addWidget(ComboBoxSingle, 3, 0, 1, 2);
    inLayout->setColumnStretch(0, 1);
    layout->addWidget(inGroup);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Help"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonDone = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"), this);
    ButtonDone->setObjectName(QStringLiteral("ButtonDone"));
    ButtonSearch = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")), QStringLiteral("Do Search"), this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setDefault(true);
    QFont bold = ButtonSearch->font();
    bold.setBold(true);
    ButtonSearch->setFont(bold);
    // Push buttons in a dialog take Enter while they have the focus unless auto-default is off.
    // With it off here and on ButtonRefSets, Enter starts the search even then.
    for (QPushButton* button : {ButtonHelp, ButtonDone})
        button->setAutoDefault(false);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSearch);
    buttons->addWidget(ButtonDone);
    layout->addLayout(buttons);

    connect(ButtonSearch, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
    connect(ButtonDone, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });
    connect(ButtonRefSets, &QPushButton::clicked, this, [this] { done(kModalResultDefineSets); });
    connect(ButtonHelp, &QPushButton::clicked, this, [] {
        if (MainDialogs)
            MainDialogs->ShowHelpContext(1290);
    });
    // clicked comes only from the user, not from setChecked(), so code that checks a button itself
    // must call UpdateSearchDisplay() afterwards, as showEvent does.
    connect(RadioButtonSet, &QRadioButton::clicked, this, &TFormBigSearch::UpdateSearchDisplay);
    connect(RadioButtonSingle, &QRadioButton::clicked, this, &TFormBigSearch::UpdateSearchDisplay);

    // The program starts with the single-module choice.
    RadioButtonSingle->setChecked(true);
    ApplyTouchScaleUp(this);
}

TFormBigSearch::~TFormBigSearch()
{
    RzMRUComboBox1->SetHistoryStore(nullptr, QString());
}

int TFormBigSearch::ShowModal()
{
    // Esc and the close icon end exec() with QDialog::Rejected, which is turned into
    // kModalResultCancel so that callers have one cancel value to test.
    const int result = exec();
    return result == QDialog::Rejected ? kModalResultCancel : result;
}

// Rebuilds the list sorted by title and FSingleModules with it, item i of one being entry i of the
// other. Both are emptied first, so without MainModules they stay empty and Choice() reports no
// single module.
void TFormBigSearch::FillSingleModules()
{
    FSingleModules.clear();
    ComboBoxSingle->clear();
    if (!MainModules)
        return;
    struct TItem
    {
        QString Title;
        TSingleModule Module;
    };
    std::vector<TItem> items;
    // A Bible with the short title KJVSL is not offered; preselecting it finds no match in
    // showEvent, which then falls back to the last position.
    for (TQVBibleModule* bible : MainModules->Bibles())
        if (bible->ShortTitle() != QStringLiteral("KJVSL"))
            items.push_back({bible->Title(), {bible, nullptr}});
    for (TQVDictionaryModule* book : MainModules->Dictionaries())
        items.push_back({book->Title(), {nullptr, book}});
    // Commentaries share the Resource pointer with books, which relies on TQVCommentaryModule
    // being derived from TQVDictionaryModule.
    for (TQVCommentaryModule* commentary : MainModules->Commentaries())
        items.push_back({commentary->Title(), {nullptr, commentary}});
    // Titles are compared without case, so "alpha" comes before "Beta". The stable sort keeps
    // equal titles in the order they were collected: Bibles, books, commentaries.
    std::stable_sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) {
        return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
    });
    for (const TItem& item : items) {
        ComboBoxSingle->addItem(item.Title);
        FSingleModules.push_back(item.Module);
    }
}

void TFormBigSearch::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (TSettingsStore* store = MainDialogs ? MainDialogs->RzRegIniFilePrefs() : nullptr;
        store && !RzMRUComboBox1->HistoryStore())
        RzMRUComboBox1->SetHistoryStore(store, kSectionMRUs);
    // Taken after the store is attached and put back below, so the refresh leaves the last search
    // text in place, selected for typing over.
    const QString text = RzMRUComboBox1->currentText();
    FillSingleModules();
    int position = -1;
    const bool preselect = PreselectBible || PreselectResource;
    if (preselect)
        for (std::size_t i = 0; i < FSingleModules.size(); ++i)
            if ((PreselectBible && FSingleModules[i].Bible == PreselectBible) ||
                (PreselectResource && FSingleModules[i].Resource == PreselectResource))
                position = int(i);
    // Without a match the last position counts, or 0 when there is none yet (FLastSingle is -1). A
    // position past the end also becomes 0: 12 remembered with 9 modules left selects the first.
    if (position < 0)
        position = std::max(FLastSingle, 0);
    ComboBoxSingle->setCurrentIndex(position < ComboBoxSingle->count() ? position : 0);
    LoadRefSetList(QString());
    if (preselect)
        RadioButtonSingle->setChecked(true);
    UpdateSearchDisplay();
    RzMRUComboBox1->setCurrentText(text);
    RzMRUComboBox1->setFocus();
    if (QLineEdit* edit = RzMRUComboBox1->lineEdit())
        edit->selectAll();
    // A preselection holds for one showing; the next one goes back to the remembered position.
    PreselectBible = nullptr;
    PreselectResource = nullptr;
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TFormBigSearch::LoadRefSetList(const QString& SelSet)
{
    // Read before the items are removed, because the combo box changes its current index when the
    // selected item goes. With item 6 selected, this stays 6 through the rebuild.
    int position = ComboBoxRefSet->currentIndex();
    while (ComboBoxRefSet->count() > kFixedRefSets)
        ComboBoxRefSet->removeItem(ComboBoxRefSet->count() - 1);
    FRefSets.clear();
    const TStringList& sets = Properties.ReferenceSets;
    for (int i = 0; i < sets.Count(); ++i) {
        FRefSets.push_back(ReferenceSetMembers(sets, i));
        ComboBoxRefSet->addItem(sets[i]);
        if (!SelSet.isEmpty() && sets[i].compare(SelSet, Qt::CaseInsensitive) == 0)
            position = ComboBoxRefSet->count() - 1;
    }
    // Still negative only when nothing was selected yet and SelSet matched nothing; then the
    // stored position is used. It may be out of date: a stored 7 with two user sets, items 0 to 6,
    // becomes 0.
    if (position < 0)
        position = Properties.BigSearchRefSet;
    ComboBoxRefSet->setCurrentIndex(position >= 0 && position < ComboBoxRefSet->count() ? position : 0);
}

void TFormBigSearch::UpdateSearchDisplay()
{
    ComboBoxSingle->setEnabled(RadioButtonSingle->isChecked());
}

// Fills the set and the single module from their lists whichever radio button is checked, so a
// reader must look at SearchSet to know which one applies.
TFullLibrarySearchChoice TFormBigSearch::Choice() const
{
    TFullLibrarySearchChoice choice;
    choice.Text = RzMRUComboBox1->currentText();
    choice.Method = std::max(RadioGroupMethod->checkedId(), 0);
    choice.MatchCase = CheckBoxCase->isChecked();
    choice.Substring = CheckBoxSubstring->isChecked();
    choice.Stemming = CheckBoxStemming->isChecked();
    choice.Fuzzy = CheckBoxFuzzy->isChecked();
    choice.SearchSet = RadioButtonSet->isChecked();
    choice.RefSetIndex = std::max(ComboBoxRefSet->currentIndex(), 0);
    // Item 7 gives 2, the third user set; built-in item 3 gives -2 and leaves RefSet at its
    // default.
    const int set = choice.RefSetIndex - kFixedRefSets;
    if (set >= 0 && set < int(FRefSets.size()))
        choice.RefSet = &FRefSets[std::size_t(set)];
    const int single = ComboBoxSingle->currentIndex();
    if (single >= 0 && single < int(FSingleModules.size())) {
        choice.SingleBible = FSingleModules[std::size_t(single)].Bible;
        choice.SingleResource = FSingleModules[std::size_t(single)].Resource;
    }
    return choice;
}

// Records the positions after Cancel too, so the next showing starts where this one ended. An
// empty reference-set selection (-1) is stored as 0, and a blank search text stays out of the
// history.
void TFormBigSearch::done(int Result)
{
    Properties.BigSearchRefSet = std::max(ComboBoxRefSet->currentIndex(), 0);
    FLastSingle = ComboBoxSingle->currentIndex();
    if (!RzMRUComboBox1->currentText().trimmed().isEmpty())
        RzMRUComboBox1->AddToHistory();
    QDialog::done(Result);
}

// Returning true keeps the drop from the line edit. A drop without text, and any other event,
// takes the normal route.
bool TFormBigSearch::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == RzMRUComboBox1->lineEdit() && Event->type() == QEvent::Drop) {
        const auto* drop = static_cast<QDropEvent*>(Event);
        if (drop->mimeData() && drop->mimeData()->hasText()) {
            RzMRUComboBox1->setCurrentText(drop->mimeData()->text().left(kMaxDroppedText));
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}
