/*
 * Builds three dialogs: one picks what a bookmark is set to, one edits the titles of ten
 * bookmarks, and one picks a devotional by month, day and half of the day. They store nothing
 * themselves: the caller fills them through their setters and reads the choice back through their
 * getters. Help is passed on as a signal. In the devotional dialog the month drives the rest: a
 * change of month refills the day list, and the current day decides whether OK is enabled.
 */
#include "mainwindow/widgets/commands/BookmarkDialogs.h"

#include "mainwindow/state/BookmarkTexts.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/StringList.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The table is made with this many rows, and SetRow, Title and Clear All rely on it as their
// bound.
constexpr int kBookmarkRows = 10;
/// The day number of an item of the day list.
constexpr int kDayRole = Qt::UserRole;

/// OK, Cancel and Help at the bottom of `dialog`; Help emits `help`.
template <typename Dialog>
QDialogButtonBox* OkCancelHelp(Dialog* dialog, void (Dialog::*help)())
{
    // A template because the help signal is a member of each dialog class and QDialog has none.
    // The dialog owns the button box, and Help leaves the dialog open.
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog, help);
    return buttons;
}

QListWidget* MakeList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    // On an empty list this selects nothing, and the current row stays -1.
    list->setCurrentRow(0);
    return list;
}

} // namespace

TDlgBookmark::TDlgBookmark(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BookmarkDlg"));
    setWindowTitle(QStringLiteral("Set Bookmark"));
    LabelSetNo = new QLabel(this);
    LabelSetNo->setObjectName(QStringLiteral("LabelSetNo"));
    QFont bold = LabelSetNo->font();
    bold.setBold(true);
    LabelSetNo->setFont(bold);
    LabelCurrently = new QLabel(this);
    LabelCurrently->setObjectName(QStringLiteral("LabelCurrently"));
    // Plain text keeps a caption with angle brackets or tags from being shown as formatted text.
    LabelCurrently->setTextFormat(Qt::PlainText);
    LabelCurrently->setWordWrap(true);
    auto* note = new QLabel(QStringLiteral("Note: see the help file for tips on more easily setting bookmarks."), this);
    note->setWordWrap(true);

    auto* box = new QGroupBox(QStringLiteral(" Set To: "), this);
    box->setObjectName(QStringLiteral("RadioGroup"));
    auto* boxLayout = new QVBoxLayout(box);
    FGroup = new QButtonGroup(this);
    const QStringList items = {QStringLiteral("Passage"), QStringLiteral("Commentary"), QStringLiteral("Dictionary")};
    for (int i = 0; i < 3; ++i) {
        RadioGroup[std::size_t(i)] = new QRadioButton(items[i], box);
        // The button's id is its index in RadioGroup, which lets ItemIndex return the checked id
        // directly.
        FGroup->addButton(RadioGroup[std::size_t(i)], i);
        boxLayout->addWidget(RadioGroup[std::size_t(i)]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelSetNo);
    layout->addWidget(LabelCurrently);
    layout->addWidget(box);
    layout->addWidget(note);
    layout->addWidget(OkCancelHelp(this, &TDlgBookmark::HelpRequested));
    setMinimumWidth(380);
    ApplyTouchScaleUp(this);
}

void TDlgBookmark::SetChoices(const QStringList& Captions)
{
    // Captions beyond the third are ignored, and with fewer than three the remaining buttons keep
    // their text. A single ampersand would mark a shortcut letter and vanish, so "A & B" is set as
    // "A && B" to show as written.
    for (int i = 0; i < 3 && i < Captions.size(); ++i)
        RadioGroup[std::size_t(i)]->setText(QString(Captions[i]).replace(u'&', QStringLiteral("&&")));
}

int TDlgBookmark::ItemIndex() const
{
    // Gives 0 to 2, or -1 while no button is checked.
    return FGroup->checkedId();
}

void TDlgBookmark::SetItemIndex(int Index)
{
    // An index outside 0 to 2 leaves the present choice as it is. The focus goes along with the
    // choice, so that the arrow keys start from the checked button.
    if (Index >= 0 && Index < 3) {
        RadioGroup[std::size_t(Index)]->setChecked(true);
        RadioGroup[std::size_t(Index)]->setFocus();
    }
}

TDlgTitleBmarks::TDlgTitleBmarks(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TitleBmarks"));
    setWindowTitle(QStringLiteral("Bookmark Titles"));
    ValueListEditor = new QTableWidget(kBookmarkRows, 2, this);
    ValueListEditor->setObjectName(QStringLiteral("ValueListEditor"));
    ValueListEditor->setHorizontalHeaderLabels({QStringLiteral("Bookmark"), QStringLiteral("Title")});
    ValueListEditor->verticalHeader()->hide();
    ValueListEditor->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ValueListEditor->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each cell gets its item here, because item() returns null for an empty cell and SetRow,
    // Title and Clear All use the result unchecked.
    for (int row = 0; row < kBookmarkRows; ++row) {
        auto* key = new QTableWidgetItem(QString::number(row + 1));
        // Enabled but neither editable nor selectable: the bookmark column is just a label for the
        // title beside it.
        key->setFlags(Qt::ItemIsEnabled);
        ValueListEditor->setItem(row, 0, key);
        ValueListEditor->setItem(row, 1, new QTableWidgetItem());
    }

    auto* buttons = OkCancelHelp(this, &TDlgTitleBmarks::HelpRequested);
    // The reset role neither accepts nor rejects the dialog, so it stays open after clearing.
    ButtonClearAll = buttons->addButton(QStringLiteral("Clear All"), QDialogButtonBox::ResetRole);
    ButtonClearAll->setObjectName(QStringLiteral("ButtonClearAll"));
    connect(ButtonClearAll, &QPushButton::clicked, this, [this] {
        if (!ConfirmClearAll())
            return;
        // Clears the titles in the table alone; the keys in the first column stay.
        for (int row = 0; row < kBookmarkRows; ++row)
            ValueListEditor->item(row, 1)->setText(QString());
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ValueListEditor);
    layout->addWidget(buttons);
    resize(520, 380);
    ApplyTouchScaleUp(this);
}

void TDlgTitleBmarks::SetRow(int Row, const QString& Key, const QString& Title)
{
    // Rows count from 0, so row 0 is the one first labelled 1. A row outside 0 to 9 is ignored
    // here and gives an empty title in Title.
    if (Row < 0 || Row >= kBookmarkRows)
        return;
    ValueListEditor->item(Row, 0)->setText(Key);
    ValueListEditor->item(Row, 1)->setText(Title);
}

QString TDlgTitleBmarks::Title(int Row) const
{
    if (Row < 0 || Row >= kBookmarkRows)
        return QString();
    return ValueListEditor->item(Row, 1)->text();
}

bool TDlgTitleBmarks::ConfirmClearAll()
{
    // No is the default button, so Enter pressed at once keeps the titles; any answer other than
    // Yes counts as a refusal.
    return QMessageBox::question(this, QStringLiteral("Confirm"),
                                 QStringLiteral("Are you sure you wish to clear all bookmark titles?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

TDlgDevotionPick::TDlgDevotionPick(const TStringList& Links, QWidget* parent) : QDialog(parent), FLinks(Links)
{
    setObjectName(QStringLiteral("DevotionPickDlg"));
    setWindowTitle(QStringLiteral("Select Devotional"));
    QStringList months;
    const QLocale english(QLocale::English);
    // The names are English whatever the system's language. The rows follow the calendar, so a
    // month is its row plus 1.
    for (int m = 1; m <= 12; ++m)
        months << english.standaloneMonthName(m);
    ListBoxMonth = MakeList(this, "ListBoxMonth", months);
    // No month until the first showing chooses today's.
    ListBoxMonth->setCurrentRow(-1);
    ListBoxDay = MakeList(this, "ListBoxDay", {});
    ListBoxAMPM = MakeList(this, "ListBoxAMPM", {QStringLiteral("Morning"), QStringLiteral("Evening")});
    ListBoxDay->setMaximumWidth(70);
    ListBoxAMPM->setMaximumWidth(110);

    auto* lists = new QHBoxLayout;
    lists->addWidget(ListBoxMonth);
    lists->addWidget(ListBoxDay);
    lists->addWidget(ListBoxAMPM);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    FButtons = OkCancelHelp(this, &TDlgDevotionPick::HelpRequested);
    layout->addWidget(FButtons);
    resize(380, 320);

    // Chosen by click or key alike.
    connect(ListBoxMonth, &QListWidget::currentRowChanged, this, [this] { ListBoxMonthClick(); });
    connect(ListBoxDay, &QListWidget::currentRowChanged, this,
            [this] { FButtons->button(QDialogButtonBox::Ok)->setEnabled(Day() > 0); });
    // The day list has sent no change yet, so the starting state of the button is set by hand.
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(false);
    ApplyTouchScaleUp(this);
}

void TDlgDevotionPick::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TDlgDevotionPick::FormShow()
{
    ListBoxMonth->setFocus();
    // A month chosen earlier, by Select or in a previous showing, is kept; today's date is used
    // only while no month is selected.
    if (ListBoxMonth->currentRow() >= 0)
        return;
    const QDate today = Today();
    Select(today.month(), today.day(), true);
}

void TDlgDevotionPick::ListBoxMonthClick()
{
    // Clearing also drops the current day, and the change of row that this reports disables OK
    // until a day is selected again.
    ListBoxDay->clear();
    if (ListBoxMonth->currentRow() < 0)
        return;
    for (int day : DevotionDays(FLinks, Month())) {
        auto* item = new QListWidgetItem(QString::number(day), ListBoxDay);
        // The row does not tell the day, as the list may have gaps: with days 1, 3 and 7, row 1
        // holds day 3. The number is therefore stored with the item.
        item->setData(kDayRole, day);
    }
    ListBoxDay->setCurrentRow(ListBoxDay->count() > 0 ? 0 : -1);
}

void TDlgDevotionPick::SelectDay(int Day)
{
    // If the day is not listed, the selection stays where it was; after a refill that is the first
    // day of the month.
    for (int row = 0; row < ListBoxDay->count(); ++row)
        if (ListBoxDay->item(row)->data(kDayRole).toInt() == Day) {
            ListBoxDay->setCurrentRow(row);
            return;
        }
}

int TDlgDevotionPick::Month() const
{
    // Without a selected month the row is -1 and the result 0.
    return ListBoxMonth->currentRow() + 1;
}

int TDlgDevotionPick::Day() const
{
    const QListWidgetItem* item = ListBoxDay->currentItem();
    // Listed days are recognised by being above 0, so 0 stands for no day and keeps OK disabled.
    return item ? item->data(kDayRole).toInt() : 0;
}

bool TDlgDevotionPick::IsAM() const
{
    return ListBoxAMPM->currentRow() == 0;
}

void TDlgDevotionPick::Select(int Month, int Day, bool Morning)
{
    // A month out of range is moved to the nearest one: 0 selects January and 13 December.
    const int row = std::clamp(Month, 1, 12) - 1;
    // Selecting the row that is already current sends no signal, so the day list is refilled by a
    // direct call. In both branches it is filled before SelectDay searches it.
    if (ListBoxMonth->currentRow() == row)
        ListBoxMonthClick();
    else
        ListBoxMonth->setCurrentRow(row);
    SelectDay(Day);
    ListBoxAMPM->setCurrentRow(Morning ? 0 : 1);
}
