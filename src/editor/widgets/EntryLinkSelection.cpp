/*
 * Lets the user pick a book or commentary, one of its entries and an anchor text for a link. Reset
 * refills the module lists and drops the selection; the next showEvent picks the current modules,
 * unless SetSelectedModule has set one before. A choice by the user goes through ModuleChosen or
 * RadioClicked to UpdateEntryList, which sets FModule and has ListEntries fill the entry list.
 * Loading keeps those two handlers quiet while code changes the controls, and UpdateOK allows OK
 * only with both a module and an entry.
 */
#include "editor/widgets/EntryLinkSelection.h"

#include "editor/widgets/LinkDialogControls.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/ModuleServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString ModuleItemText(const TQVDictionaryModule& Module)
{
    // Both texts go into one arg() call, so a "%2" inside a short title is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(Module.ShortTitle(), Module.Title());
}

} // namespace

TFormEntryLinkSelection::TFormEntryLinkSelection(TModuleServices& Modules, QWidget* parent)
    : QDialog(parent), FModules(Modules)
{
    setObjectName(QStringLiteral("FormEntryLinkSelection"));
    setWindowTitle(QStringLiteral("Insert Module Entry Link"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxVisibleItems(20);
        // The width follows the 30 characters set below, not the longest title, which could
        // stretch the dialog.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(30);
        return box;
    };
    GroupBoxModule = new QGroupBox(QStringLiteral("Module"), this);
    GroupBoxModule->setObjectName(QStringLiteral("GroupBoxModule"));
    RadioButtonBook = new QRadioButton(QStringLiteral("Book:"), GroupBoxModule);
    RadioButtonBook->setObjectName(QStringLiteral("RadioButtonBook"));
    RadioButtonBook->setChecked(true);
    RadioButtonCmty = new QRadioButton(QStringLiteral("Commentary:"), GroupBoxModule);
    RadioButtonCmty->setObjectName(QStringLiteral("RadioButtonCmty"));
    ComboBoxBook = combo("ComboBoxBook");
    ComboBoxCmty = combo("ComboBoxCmty");
    auto* moduleLayout = new QGridLayout(GroupBoxModule);
    moduleLayout->addWidget(RadioButtonBook, 0, 0);
    moduleLayout->addWidget(ComboBoxBook, 0, 1);
    moduleLayout->addWidget(RadioButtonCmty, 1, 0);
    moduleLayout->addWidget(ComboBoxCmty, 1, 1);
    moduleLayout->setColumnStretch(1, 1);

    auto* entryGroup = new QGroupBox(QStringLiteral("Entry"), this);
    ComboBoxEntry = combo("ComboBoxEntry");
    (new QVBoxLayout(entryGroup))->addWidget(ComboBoxEntry);

    QGroupBox* anchorGroup =
        EditGroup(this, QStringLiteral("Anchor Text"), kAnchorTextExplanation, EditAnchorText, "EditAnchorText");
    QHBoxLayout* buttons = OkCancelRow(*this, ButtonOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxModule);
    layout->addWidget(entryGroup);
    layout->addWidget(anchorGroup);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // activated and clicked come only from the user, not from setCurrentIndex or setChecked, so
    // filling the lists does not start these handlers. The entry list uses currentIndexChanged
    // instead, because OK must follow changes made by code too.
    connect(ComboBoxBook, &QComboBox::activated, this, [this] { ModuleChosen(RadioButtonBook); });
    connect(ComboBoxCmty, &QComboBox::activated, this, [this] { ModuleChosen(RadioButtonCmty); });
    connect(RadioButtonBook, &QRadioButton::clicked, this, [this] { RadioClicked(false); });
    connect(RadioButtonCmty, &QRadioButton::clicked, this, [this] { RadioClicked(true); });
    connect(ComboBoxEntry, &QComboBox::currentIndexChanged, this, &TFormEntryLinkSelection::UpdateOK);
    resize(460, 0);
    ApplyTouchScaleUp(this);
    UpdateOK();
}

void TFormEntryLinkSelection::Reset()
{
    Loading = true;
    SelectionInitialized = false;
    // Cleared before the lists: emptying the entry list calls UpdateOK, which then finds no module
    // and turns OK off.
    FModule = nullptr;
    // Without this, ListEntries would take the emptied entry list for filled when the same module
    // is chosen again.
    FListed = nullptr;
    ComboBoxBook->clear();
    ComboBoxCmty->clear();
    ComboBoxEntry->clear();
    const bool books = !FModules.Dictionaries().empty();
    const bool commentaries = !FModules.Commentaries().empty();
    RadioButtonBook->setEnabled(books);
    ComboBoxBook->setEnabled(books);
    RadioButtonCmty->setEnabled(commentaries);
    ComboBoxCmty->setEnabled(commentaries);
    // The choice of kind moves only when one kind has no modules. With both it stays as it was,
    // and with neither it falls back to books.
    if (!books && commentaries)
        RadioButtonCmty->setChecked(true);
    if (!commentaries)
        RadioButtonBook->setChecked(true);
    for (TQVDictionaryModule* book : FModules.Dictionaries())
        ComboBoxBook->addItem(ModuleItemText(*book), QVariant::fromValue(quintptr(book)));
    // Cast to the base class before it becomes a number, because ItemModule turns the number back
    // into a base pointer and the two addresses may differ.
    for (TQVCommentaryModule* commentary : FModules.Commentaries())
        ComboBoxCmty->addItem(ModuleItemText(*commentary),
                              QVariant::fromValue(quintptr(static_cast<TQVDictionaryModule*>(commentary))));
    Loading = false;
    UpdateOK();
}

TQVDictionaryModule* TFormEntryLinkSelection::ItemModule(const QComboBox* List) const
{
    if (List->currentIndex() < 0)
        return nullptr;
    auto* module = reinterpret_cast<TQVDictionaryModule*>(List->currentData().value<quintptr>());
    // Only a module the main window still holds: the lists are filled when an entry is opened.
    const auto& books = FModules.Dictionaries();
    const auto& commentaries = FModules.Commentaries();
    // Only addresses are compared, so a pointer to a module that has since been closed is not
    // followed.
    const bool loaded = std::find(books.begin(), books.end(), module) != books.end() ||
                        std::any_of(commentaries.begin(), commentaries.end(),
                                    [module](const TQVCommentaryModule* c) { return c == module; });
    return loaded ? module : nullptr;
}

// Falls back to the first item only when nothing is selected: an unknown or null module moves the
// index from -1 to 0 but leaves an index of 2 alone. The result tells whether the module itself
// was found.
bool TFormEntryLinkSelection::SelectModule(QComboBox* List, const TQVDictionaryModule* Module)
{
    const int index = List->findData(QVariant::fromValue(quintptr(Module)));
    if (index >= 0)
        List->setCurrentIndex(index);
    else if (List->currentIndex() < 0 && List->count() > 0)
        List->setCurrentIndex(0);
    return index >= 0;
}

void TFormEntryLinkSelection::showEvent(QShowEvent* event)
{
    Loading = true;
    const bool moduleGroup = GroupBoxModule->isEnabled();
    // A kind without modules stays off.
    RadioButtonBook->setEnabled(moduleGroup && ComboBoxBook->count() > 0);
    ComboBoxBook->setEnabled(moduleGroup && ComboBoxBook->count() > 0);
    RadioButtonCmty->setEnabled(moduleGroup && ComboBoxCmty->count() > 0);
    ComboBoxCmty->setEnabled(moduleGroup && ComboBoxCmty->count() > 0);
    // Done once after each Reset, so showing the dialog again keeps the module and entry chosen
    // last.
    if (!SelectionInitialized) {
        SelectionInitialized = true;
        if (ComboBoxBook->count() > 0) {
            // Filling a list makes its first item current; -1 takes that back, so that
            // SelectModule decides.
            ComboBoxBook->setCurrentIndex(-1);
            SelectModule(ComboBoxBook, FModules.CurrentDictionary());
        }
        if (ComboBoxCmty->count() > 0) {
            ComboBoxCmty->setCurrentIndex(-1);
            SelectModule(ComboBoxCmty, FModules.CurrentCommentary());
        }
        UpdateEntryList();
    }
    Loading = false;
    UpdateOK();
    QDialog::showEvent(event);
}

void TFormEntryLinkSelection::ModuleChosen(QRadioButton* Radio)
{
    if (Loading || !isVisible())
        return;
    FModule = nullptr;
    // Picking from a list also switches to its kind. This must come before UpdateEntryList, which
    // reads the radio button to know which list counts.
    Radio->setChecked(true);
    UpdateEntryList();
}

void TFormEntryLinkSelection::RadioClicked(bool Commentary)
{
    if (Loading || !isVisible())
        return;
    // A click on the kind already listed changes nothing and keeps the chosen entry. Without a
    // module the list is tried again.
    if (Commentary != (dynamic_cast<TQVCommentaryModule*>(FModule) != nullptr) || !FModule)
        UpdateEntryList();
}

void TFormEntryLinkSelection::UpdateEntryList()
{
    // Null when the list has no selection or its module is no longer loaded; ListEntries then
    // empties the entries and OK goes off.
    FModule = ItemModule(RadioButtonBook->isChecked() ? ComboBoxBook : ComboBoxCmty);
    ListEntries(FModule);
}

void TFormEntryLinkSelection::ListEntries(const TQVDictionaryModule* Module)
{
    // The module already listed is not read again, so a chosen sixth entry stays chosen. A null
    // module clears the list each time.
    if (!Module || Module != FListed) {
        TWaitCursor cursor;
        ComboBoxEntry->clear();
        FListed = Module;
        if (Module) {
            ComboBoxEntry->addItems(Module->EntryTitles().ToQStringList());
            if (ComboBoxEntry->count() > 0)
                ComboBoxEntry->setCurrentIndex(0);
        }
    }
    UpdateOK();
}

// Value is used as given, without the check in ItemModule, so it must be a live module or null.
// Null selects the book kind and leaves the entry list empty. Call it after Reset, which would
// undo it.
void TFormEntryLinkSelection::SetSelectedModule(TQVDictionaryModule* Value)
{
    Loading = true;
    const bool commentary = dynamic_cast<TQVCommentaryModule*>(Value) != nullptr;
    if (commentary)
        RadioButtonCmty->setChecked(true);
    else
        RadioButtonBook->setChecked(true);
    SelectModule(commentary ? ComboBoxCmty : ComboBoxBook, Value);
    // The list of the other kind gets a selection too, so that a later click on its radio button
    // finds a module.
    for (QComboBox* list : {ComboBoxBook, ComboBoxCmty})
        if (list->currentIndex() < 0 && list->count() > 0)
            list->setCurrentIndex(0);
    FModule = Value;
    ListEntries(Value);
    Loading = false;
    // Keeps the next showEvent from putting the current modules in place of this one.
    SelectionInitialized = true;
}

QString TFormEntryLinkSelection::EntryTitle() const
{
    // Empty without a selected entry, a state in which UpdateOK keeps OK disabled.
    return ComboBoxEntry->currentIndex() >= 0 ? ComboBoxEntry->currentText() : QString();
}

void TFormEntryLinkSelection::UpdateOK()
{
    ButtonOK->setEnabled(FModule && ComboBoxEntry->currentIndex() >= 0);
}
