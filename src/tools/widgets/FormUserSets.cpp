/*
 * Edits the user's named reference sets directly in `Properties.ReferenceSets`: the list on the
 * left picks a set, the tree on the right holds its ticks. `FCurrentSet` names the set the tree
 * shows. `StoreCurrentSet` writes the ticks back under that name and `ShowCurrentSet` rebuilds the
 * tree from the settings, so a store must come before `FCurrentSet` changes. Choosing, adding,
 * deleting and closing therefore begin with a store. `FShowing` and `FFillingList` mark changes
 * made by code, so that the signal handlers pass over them.
 */
#include "tools/widgets/FormUserSets.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/StringList.h"
#include "render/html/DialogServices.h"
#include "render/html/ModuleServices.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the text that goes into a set's member list. It is kept apart from the caption, which for
// an empty group changes to "Books (none loaded)" while the member stays "?BOOKS".
constexpr int kMemberRole = Qt::UserRole;

const QString kNoSets =
    QStringLiteral("No reference sets have been defined.  Click \"New\" to define a set.");

/// Whether `Name` is a title or short title of a loaded module (any case).
bool IsModuleName(const QString& Name)
{
    if (!MainModules)
        return false;
    auto same = [&Name](const QString& title) { return title.compare(Name, Qt::CaseInsensitive) == 0; };
    for (const TQVBibleModule* bible : MainModules->Bibles())
        if (same(bible->Title()) || same(bible->ShortTitle()))
            return true;
    for (const TQVDictionaryModule* book : MainModules->Dictionaries())
        if (same(book->Title()) || same(book->ShortTitle()))
            return true;
    for (const TQVCommentaryModule* commentary : MainModules->Commentaries())
        if (same(commentary->Title()) || same(commentary->ShortTitle()))
            return true;
    return false;
}

// Adds an unticked node, at top level when `parent` is null. The tree owns it.
QTreeWidgetItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& caption, const QString& member)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, caption);
    item->setData(0, kMemberRole, member);
    // An auto-tristate group takes its state from its children, and ticking it ticks them all.
    // With one of two Bibles ticked, the group reads as partially checked.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                   (parent ? Qt::ItemFlags() : Qt::ItemIsAutoTristate));
    // An item shows a check box only once it has a check state, so this is needed even for the
    // unticked start.
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

} // namespace

TFormUserSets::TFormUserSets(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUserSets"));
    setWindowTitle(QStringLiteral("Reference Sets"));
    auto* layout = new QGridLayout(this);

    auto* group = new QGroupBox(QStringLiteral(" Reference Sets "), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);
    ListBox = new QListWidget(group);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    groupLayout->addWidget(ListBox, 1);
    auto* buttons = new QHBoxLayout;
    ButtonNew = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), QStringLiteral("New"), group);
    ButtonNew->setObjectName(QStringLiteral("ButtonNew"));
    ButtonDelete = new QPushButton(QIcon::fromTheme(QStringLiteral("list-remove")), QStringLiteral("Delete"), group);
    ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise press New or Delete.
    for (QPushButton* button : {ButtonNew, ButtonDelete}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    groupLayout->addLayout(buttons);
    layout->addWidget(group, 0, 0);

    CheckTree = new QTreeWidget(this);
    CheckTree->setObjectName(QStringLiteral("CheckTree"));
    CheckTree->header()->hide();
    // Long module titles scroll rather than being cut.
    CheckTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would be held to the width of the view, and the tree could not
    // scroll sideways.
    CheckTree->header()->setStretchLastSection(false);
    CheckTree->setIndentation(19);
    CheckTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(CheckTree, 0, 1);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuTree"));
    menu->addAction(QStringLiteral("Expand All"), CheckTree, &QTreeWidget::expandAll)
        ->setObjectName(QStringLiteral("ExpandAll1"));
    menu->addAction(QStringLiteral("Collapse All"), CheckTree, &QTreeWidget::collapseAll)
        ->setObjectName(QStringLiteral("CollapseAll1"));
    // The position arrives in viewport coordinates, so it is mapped through the viewport and not
    // through the tree itself.
    connect(CheckTree, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) { menu->popup(CheckTree->viewport()->mapToGlobal(pos)); });

    LabelInfo = new QLabel(this);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setWordWrap(true);
    QFont bold = LabelInfo->font();
    bold.setBold(true);
    LabelInfo->setFont(bold);
    layout->addWidget(LabelInfo, 1, 0, 1, 2);

    auto* box = new QDialogButtonBox(this);
    ButtonOK = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    QPushButton* help = box->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("ButtonHelp"));
    layout->addWidget(box, 2, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    layout->setRowStretch(0, 1);
    resize(680, 440);

    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] {
        if (MainDialogs)
            MainDialogs->ShowHelpContext(1300);
    });
    connect(ButtonNew, &QPushButton::clicked, this, &TFormUserSets::ButtonNewClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormUserSets::ButtonDeleteClick);
    // A set chosen by click or key alike becomes the shown set; not while the list is refilled.
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] {
        if (!FFillingList)
            ListBoxClick();
    });
    // `itemChanged` also fires when code builds or ticks nodes; only a change by the user should
    // take the hint away.
    connect(CheckTree, &QTreeWidget::itemChanged, this, [this] {
        if (!FShowing)
            LabelInfo->clear();
    });
    ApplyTouchScaleUp(this);
}

void TFormUserSets::Execute()
{
    // A second `exec` on a showing dialog would nest another event loop, so the call returns with
    // the dialog as it is.
    if (isVisible())
        return;
    // The tree-view font is taken over only when its family is installed. A size of 0 or less
    // becomes -1, which leaves the size to Qt.
    const TPropertiesTreeviews& font = Properties.TreeviewProperties;
    if (!font.FontName.isEmpty() && QFontDatabase::families().contains(font.FontName)) {
        QFont f(font.FontName, font.FontSize > 0 ? font.FontSize : -1);
        CheckTree->setFont(f);
        ListBox->setFont(f);
    }
    // `LoadSetList` picks the first set and `ShowCurrentSet` then ticks its members. `exec`
    // returns after `done`, so the caller can read `SelectedSet` right away.
    LoadSetList();
    ShowCurrentSet();
    exec();
}

// Rebuilds the three groups from the loaded modules with nothing ticked. Until `ShowCurrentSet`
// has ticked the members, the tree does not represent any set and must not be stored.
void TFormUserSets::BuildModuleTree()
{
    FShowing = true;
    // Deletes all items, so the three group pointers are stale until they are assigned again
    // below.
    CheckTree->clear();
    BiblesNode = AddNode(CheckTree, nullptr, QStringLiteral("Bibles"), QStringLiteral("?BIBLES"));
    // The Bible with short title "KJVSL" gets no node, so its title cannot be ticked here.
    if (MainModules)
        for (const TQVBibleModule* bible : MainModules->Bibles())
            if (bible->ShortTitle() != QStringLiteral("KJVSL"))
                AddNode(CheckTree, BiblesNode, bible->Title(), bible->Title());
    const bool books = MainModules && !MainModules->Dictionaries().empty();
    BooksNode = AddNode(CheckTree, nullptr, books ? QStringLiteral("Books") : QStringLiteral("Books (none loaded)"),
                        QStringLiteral("?BOOKS"));
    if (books)
        for (const TQVDictionaryModule* book : MainModules->Dictionaries())
            AddNode(CheckTree, BooksNode, book->Title(), book->Title());
    const bool commentaries = MainModules && !MainModules->Commentaries().empty();
    CommentariesNode =
        AddNode(CheckTree, nullptr,
                commentaries ? QStringLiteral("Commentaries") : QStringLiteral("Commentaries (none loaded)"),
                QStringLiteral("?COMMENTARIES"));
    if (commentaries)
        for (const TQVCommentaryModule* commentary : MainModules->Commentaries())
            AddNode(CheckTree, CommentariesNode, commentary->Title(), commentary->Title());
    CheckTree->expandAll();
    FShowing = false;
}

// Resets the dialog to the first set in the settings, or to none. It only selects; the ticks come
// from the `ShowCurrentSet` call that follows it.
void TFormUserSets::LoadSetList()
{
    FSelectedSet.clear();
    FCurrentSet.clear();
    BuildModuleTree();
    const TStringList& sets = Properties.ReferenceSets;
    FillList(0);
    ButtonDelete->setEnabled(false);
    // The list was just filled from `sets`, so a row in it means that `sets[0]` exists.
    if (ListBox->count() > 0)
        FCurrentSet = sets[0];
}

void TFormUserSets::ShowCurrentSet()
{
    BuildModuleTree();
    LabelInfo->setText(Properties.ReferenceSets.IsEmpty() ? kNoSets : QString());
    // The name is looked up afresh each time, because positions in the settings shift when sets
    // are added or deleted.
    const int index = FCurrentSet.isEmpty() ? -1 : Properties.ReferenceSets.IndexOf(FCurrentSet);
    if (index < 0) {
        // With the name cleared, a later `StoreCurrentSet` finds no set and leaves the settings
        // alone.
        FCurrentSet.clear();
        CheckTree->setEnabled(false);
        ButtonDelete->setEnabled(false);
        return;
    }
    ButtonDelete->setEnabled(true);
    CheckTree->setEnabled(true);
    const TStringList members = ReferenceSetMembers(Properties.ReferenceSets, index);
    // Raised again here because `BuildModuleTree` lowered it when it finished.
    FShowing = true;
    // Children before their group, so that a group marker checks every module under it.
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < CheckTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = CheckTree->topLevelItem(i);
        nodes << group;
        for (int j = 0; j < group->childCount(); ++j)
            nodes << group->child(j);
    }
    // Nodes are only ever ticked, as the rebuilt tree starts blank. Say a set holds "?BIBLES" and
    // title A, and Bible B is loaded too: A is ticked first, then the group, which ticks B as
    // well.
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it)
        if (members.IndexOf((*it)->data(0, kMemberRole).toString()) >= 0)
            (*it)->setCheckState(0, Qt::Checked);
    FShowing = false;
}

// Writes the ticks of the shown set to the settings; without a shown set it changes nothing.
void TFormUserSets::StoreCurrentSet()
{
    const int index = FCurrentSet.isEmpty() ? -1 : Properties.ReferenceSets.IndexOf(FCurrentSet);
    if (index < 0) {
        ButtonDelete->setEnabled(false);
        return;
    }
    ButtonDelete->setEnabled(true);
    // Starts from the stored members instead of an empty list, so that entries without a node in
    // the tree, such as modules not loaded now, survive.
    TStringList members = ReferenceSetMembers(Properties.ReferenceSets, index);
    auto store = [&members](const QTreeWidgetItem* node) {
        const QString member = node->data(0, kMemberRole).toString();
        const int at = members.IndexOf(member);
        // A partially checked group counts as not checked. With both of two Bibles ticked,
        // "?BIBLES" and both titles are stored; after one is unticked, only the other title
        // remains.
        if (node->checkState(0) == Qt::Checked) {
            if (at < 0)
                members.Add(member);
        } else if (at >= 0) {
            members.Delete(at);
        }
    };
    for (int i = 0; i < CheckTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = CheckTree->topLevelItem(i);
        store(group);
        for (int j = 0; j < group->childCount(); ++j)
            store(group->child(j));
    }
    SetReferenceSetMembers(Properties.ReferenceSets, index, members);
}

void TFormUserSets::FillList(int Current)
{
    // Clearing the list and setting the row both emit `currentRowChanged`, which would otherwise
    // store and switch sets midway. The flag returns to its old value on leaving.
    const QScopedValueRollback<bool> filling(FFillingList, true);
    ListBox->clear();
    const TStringList& sets = Properties.ReferenceSets;
    for (int i = 0; i < sets.Count(); ++i)
        ListBox->addItem(sets[i]);
    // A row past the end selects nothing: row 0 of an empty list becomes -1.
    ListBox->setCurrentRow(Current < ListBox->count() ? Current : -1);
}

void TFormUserSets::ListBoxClick()
{
    if (ListBox->count() == 0 || !ListBox->currentItem())
        return;
    // The ticks on screen still belong to the old `FCurrentSet`. Changing the name first would
    // write them into the newly chosen set.
    StoreCurrentSet();
    FCurrentSet = ListBox->currentItem()->text();
    ShowCurrentSet();
}

QString TFormUserSets::RefusedSetName(const QString& Name)
{
    // Checked without surrounding spaces, so a name of blanks counts as empty. The first reason
    // that applies is returned; 60 characters pass, 61 do not.
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter a name for the set.");
    if (name.size() > kMaxReferenceSetName)
        return QStringLiteral("A set name may have at most %1 characters.").arg(kMaxReferenceSetName);
    if (Properties.ReferenceSets.IndexOf(name) >= 0 || IsModuleName(name))
        return QStringLiteral("That name is already in use in Orrindel.") + u'\n' +
               QStringLiteral("Please use a unique name for the set.");
    return {};
}

void TFormUserSets::ButtonNewClick()
{
    StoreCurrentSet();
    QString name;
    // Each round makes a fresh input box with the suggested name, "Reference Set 3" when two sets
    // exist. The suggestion is checked like a typed name, and cancelling leaves without adding a
    // set.
    for (;;) {
        QInputDialog input(this);
        input.setObjectName(QStringLiteral("NewReferenceSetInput"));
        input.setWindowTitle(QStringLiteral("New Reference Set"));
        input.setLabelText(QStringLiteral("What do you wish to call this set?"));
        input.setTextValue(QStringLiteral("Reference Set %1").arg(Properties.ReferenceSets.Count() + 1));
        if (auto* edit = input.findChild<QLineEdit*>())
            edit->setMaxLength(kMaxReferenceSetName);
        if (input.exec() != QDialog::Accepted)
            return;
        name = input.textValue().trimmed();
        const QString refused = RefusedSetName(name);
        if (refused.isEmpty())
            break;
        QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), refused,
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    const int index = Properties.ReferenceSets.Add(name);
    // The members must be in place before `ShowCurrentSet` reads them to tick the tree.
    SetReferenceSetMembers(Properties.ReferenceSets, index, NewReferenceSetList());
    FCurrentSet = name;
    FillList(Properties.ReferenceSets.IndexOf(name));
    ShowCurrentSet();
    // Set last, because `ShowCurrentSet` overwrites the label. The user's first tick clears it.
    LabelInfo->setText(
        QStringLiteral("Now add items to the new reference set by selecting checkboxes of references on the right."));
}

void TFormUserSets::ButtonDeleteClick()
{
    // The ticks of the shown set are kept whatever the answer.
    StoreCurrentSet();
    if (FCurrentSet.isEmpty() || !ListBox->currentItem())
        return;
    // The set on screen, which the list's current item always names.
    const QString name = FCurrentSet;
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                    QStringLiteral("Are you sure you wish to delete reference set \"%1?\"").arg(name),
                    QMessageBox::Yes | QMessageBox::No, this);
    // The question contains a name the user typed; as plain text, any markup in it is shown
    // literally.
    box.setTextFormat(Qt::PlainText);
    // Escape also answers No, as that is the box's only button with a reject or no role.
    if (box.exec() == QMessageBox::No)
        return;
    const int index = Properties.ReferenceSets.IndexOf(name);
    if (index >= 0)
        Properties.ReferenceSets.Delete(index);
    FCurrentSet.clear();
    // The first remaining set becomes the shown one, or none when the list is now empty.
    LoadSetList();
    ShowCurrentSet();
}

// OK, Escape and the window's close button all end here, so the ticks are kept whichever way the
// dialog closes.
void TFormUserSets::done(int Result)
{
    StoreCurrentSet();
    FSelectedSet = FCurrentSet;
    QDialog::done(Result);
}

TFormUserSets& FormUserSetsOf(QWidget* MainWindow)
{
    // Found by the object name that the constructor sets. A dialog made below is a direct child of
    // `MainWindow`, so the next call finds it, and it is deleted with its parent.
    if (MainWindow)
        if (auto* form = MainWindow->findChild<TFormUserSets*>(QStringLiteral("FormUserSets"), Qt::FindDirectChildrenOnly))
            return *form;
    // Without a main window the dialog lives as long as the program.
    static TFormUserSets* orphan = nullptr;
    if (!MainWindow) {
        if (!orphan)
            orphan = new TFormUserSets();
        return *orphan;
    }
    return *new TFormUserSets(MainWindow);
}
