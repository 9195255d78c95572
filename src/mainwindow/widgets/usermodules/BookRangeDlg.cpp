/*
 * Asks for two entries of a book through a pair of drop-down lists. SetEntryTitles gives both
 * lists the same titles in the same order, so an index means the same entry in either one. OK and
 * Cancel just end the dialog; the choice stays in the lists for the caller to read.
 */
#include "mainwindow/widgets/usermodules/BookRangeDlg.h"

#include "modules/widgets/CustomScaleWidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr int kVisibleItems = 20;
constexpr int kMinimumListWidth = 300; ///< design pixels

QComboBox* MakeEntryList(QWidget* Parent, const char* Name)
{
    auto* list = new QComboBox(Parent);
    list->setObjectName(QLatin1String(Name));
    list->setMaxVisibleItems(kVisibleItems);
    list->setMinimumWidth(kMinimumListWidth);
    // Entry titles of long books would make the dialog as wide as the longest one.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

} // namespace

// The roles decide what a click raises: OK makes the box emit accepted and Cancel rejected, which
// a caller may connect or ignore. The box owns both buttons.
void AddOKCancelButtons(QDialogButtonBox& Box, QPushButton*& OK, QPushButton*& Cancel)
{
    OK = Box.addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OK->setObjectName(QStringLiteral("OKBtn"));
    OK->setDefault(true);
    Cancel = Box.addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    Cancel->setObjectName(QStringLiteral("CancelBtn"));
}

TBookRangeDlg::TBookRangeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgCopyBookRange"));
    setWindowTitle(QStringLiteral("Copy Range of Book Entries"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    CBFrom = MakeEntryList(this, "CBFrom");
    CBThrough = MakeEntryList(this, "CBThrough");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Copy From:"), CBFrom);
    form->addRow(QStringLiteral("Through:"), CBThrough);

    auto* buttons = new QDialogButtonBox(this);
    AddOKCancelButtons(*buttons, OKBtn, CancelBtn);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Keeps the dialog at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ApplyTouchScaleUp(this);
}

void TBookRangeDlg::SetEntryTitles(const QStringList& Titles)
{
    for (QComboBox* list : {CBFrom, CBThrough}) {
        // addItems appends, so without this a second call would leave the old titles in front.
        list->clear();
        list->addItems(Titles);
        // Without titles the index is -1, which readers of the lists must expect.
        list->setCurrentIndex(Titles.isEmpty() ? -1 : 0);
    }
}
