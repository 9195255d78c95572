/*
 * Offers a list of words to search for and joins the chosen ones into one string. SetSuggestions()
 * fills the list, the selection switches the Search button on and off, and accepting or rejecting
 * both end in done(), which sets Selected for the caller to read.
 */
#include "tools/widgets/SuggestWordSearch.h"

#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/StringList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDlgSuggestSearch::TDlgSuggestSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSuggestSearch"));
    setWindowTitle(QStringLiteral("Word not found"));
    HTMLabel1 = new QLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setWordWrap(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(this);
    ButtonSearch = buttons->addButton(QStringLiteral("Search"), QDialogButtonBox::AcceptRole);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setDefault(true);
    ButtonCancel = buttons->addButton(QDialogButtonBox::Cancel);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // "Search" only while a word is chosen.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { ButtonSearch->setEnabled(!ListBox1->selectedItems().isEmpty()); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HTMLabel1);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(buttons);
    resize(420, 360);
    ApplyTouchScaleUp(this);
}

void TDlgSuggestSearch::SetSuggestions(const TStringList& Strings)
{
    ListBox1->clear();
    for (int i = 0; i < Strings.Count(); ++i)
        ListBox1->addItem(Strings[i]);
    // The first word starts out chosen, so Enter on the default button searches for it at once.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    // Set outright, because an empty list that stays empty need not change the selection, and then
    // no signal would update the button.
    ButtonSearch->setEnabled(ListBox1->count() > 0);
}

void TDlgSuggestSearch::done(int Result)
{
    // Rebuilt at each close, cancel included, so words from an earlier run do not pile up.
    Selected.clear();
    // Goes by row, not by order of clicking: chosen rows "love" and "hope" give "love hope ", and
    // the trim below drops the last space.
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            Selected += ListBox1->item(i)->text() + u' ';
    Selected = Selected.trimmed();
    QDialog::done(Result);
}
