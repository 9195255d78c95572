/*
 * Lets the user pick one word from a Bible's word list by typing, clicking or using the arrow
 * keys. These routes meet in SetSelectedWord, which stores the word, brings edit and list into
 * line and starts the pause before close words are computed. FIgnoreChanges keeps such updates
 * from re-entering it. PickWordFromList sets the Bible first, as showEvent loads the model from
 * it, and reads the word that done() settles.
 */
#include "tools/widgets/WordListDlg.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/StringList.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

/// The pause in typing before close words are computed.
constexpr int kSuggestDelayMs = 500;
/// Close words offered for the chosen word.
constexpr int kSuggestedWords = 19;

} // namespace

// --- TWordListModel

void TWordListModel::SetWords(const TStringList* Words)
{
    // The reset makes attached views drop their selection and current row, which would otherwise
    // refer to the former list.
    beginResetModel();
    FWords = Words;
    endResetModel();
}

int TWordListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a word and has no rows below it.
    return parent.isValid() || !FWords ? 0 : FWords->Count();
}

QVariant TWordListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !FWords || index.row() < 0 || index.row() >= FWords->Count())
        return {};
    return (*FWords)[index.row()];
}

// --- TDlgWordList

TDlgWordList::TDlgWordList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgWordList"));
    setWindowTitle(QStringLiteral("Word List"));
    LabelExplanation = new QLabel(
        QStringLiteral(
            "Start typing a word to look it up in the word list. The box below shows additional words "
            "that may match what you are looking for. Clicking OK or pressing enter will add the "
            "selected word to your search."),
        this);
    LabelExplanation->setWordWrap(true);
    EditWord = new QLineEdit(this);
    EditWord->setObjectName(QStringLiteral("EditWord"));
    EditWord->installEventFilter(this);
    FModel = new TWordListModel(this);
    ListWords = new QListView(this);
    ListWords->setObjectName(QStringLiteral("ListWords"));
    ListWords->setModel(FModel);
    // Spares the view from measuring each row of what may be a very long list.
    ListWords->setUniformItemSizes(true);
    ListWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListSuggestions = new QListWidget(this);
    ListSuggestions->setObjectName(QStringLiteral("ListSuggestions"));
    TimerSuggest.setSingleShot(true);
    TimerSuggest.setInterval(kSuggestDelayMs);
    connect(&TimerSuggest, &QTimer::timeout, this, [this] { UpdateSuggestions(true); });

    // textEdited comes from the user's editing only, not from setText, so words put into the edit
    // by code do not come back here.
    connect(EditWord, &QLineEdit::textEdited, this, [this](const QString& Text) {
        if (!FIgnoreChanges)
            SetSelectedWord(Text);
    });
    connect(ListWords, &QListView::clicked, this, [this](const QModelIndex& Index) {
        if (!FIgnoreChanges && Bible)
            SetSelectedWord(Index.data().toString());
    });
    connect(ListWords, &QListView::doubleClicked, this, &QDialog::accept);
    connect(ListSuggestions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* Item) { SetSelectedWord(Item->text()); });
    connect(ListSuggestions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
        // Must precede accept(), because done() takes the word from the selected row of the main
        // list.
        SetSelectedWord(Item->text());
        accept();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lists = new QHBoxLayout;
    lists->addWidget(ListWords, 1);
    lists->addWidget(ListSuggestions, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(LabelExplanation);
    left->addWidget(EditWord);
    left->addLayout(lists, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buttons);
    resize(480, 420);
    ApplyTouchScaleUp(this);
}

// Puts back the earlier value instead of false, so a nested call does not lift the outer one's
// hold.
template <class F> void TDlgWordList::IgnoringChanges(F&& Change)
{
    const bool was = FIgnoreChanges;
    FIgnoreChanges = true;
    Change();
    FIgnoreChanges = was;
}

int TDlgWordList::SelectedRow() const
{
    const QModelIndexList rows = ListWords->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TDlgWordList::SelectRow(int Row)
{
    if (Row < 0) {
        ListWords->clearSelection();
        ListWords->setCurrentIndex(QModelIndex());
        return;
    }
    // In the view's default single selection mode, making a row current also selects it, which
    // SelectedRow relies on.
    ListWords->setCurrentIndex(FModel->index(Row));
}

// The word is stored even without a Bible or while changes are held off; only the update of the
// controls is skipped then.
void TDlgWordList::SetSelectedWord(const QString& Value)
{
    FSelectedWord = Value.trimmed().toLower();
    if (!Bible || FIgnoreChanges)
        return;
    IgnoringChanges([this] {
        // A typed word that differs only in case stays as typed.
        if (EditWord->text().toLower() != FSelectedWord)
            EditWord->setText(FSelectedWord);
        const int before = SelectedRow();
        const TStringList* words = Bible->WordList();
        int index = 0;
        // On a miss `index` is used as the place where the word would stand. An empty word is not
        // searched and leaves it at 0, the top of the list.
        const bool found = words && !FSelectedWord.isEmpty() && words->Find(FSelectedWord, index);
        SelectRow(found ? index : -1);
        const int count = FModel->rowCount();
        // A word sorting after the last one has no row to scroll to: with 5 rows its index is 5.
        // An empty list ends up here too.
        if (index >= count)
            ListWords->scrollToBottom();
        else if (index != before)
            ListWords->scrollTo(FModel->index(index), QAbstractItemView::PositionAtTop);
        UpdateSuggestions(false);
    });
}

void TDlgWordList::UpdateSuggestions(bool Immediate)
{
    if (!Bible || !isVisible())
        return;
    if (!Immediate && !FSelectedWord.isEmpty()) {
        // start() on a running timer begins the pause anew: changes at 0, 200 and 400 ms give one
        // computation, at about 900 ms.
        TimerSuggest.start();
        return;
    }
    TimerSuggest.stop();
    if (FSelectedWord.isEmpty()) {
        ListSuggestions->clear();
        return;
    }
    // The word was picked from the suggestions themselves; they stay, so that the user can go on
    // choosing among them.
    if (const QListWidgetItem* current = ListSuggestions->currentItem();
        current && current->isSelected() && current->text() == FSelectedWord)
        return;
    ListSuggestions->clearSelection();
    QString word = FSelectedWord;
    const TStringList close = Bible->GetCloseWords(word, kSuggestedWords);
    // With no close words the former suggestions remain, only without a selection.
    if (close.Count() == 0)
        return;
    ListSuggestions->clear();
    for (int i = 0; i < close.Count(); ++i)
        ListSuggestions->addItem(close[i]);
}

// Each showing starts with an empty word, so one set beforehand is lost. The base call comes
// first, and SetSelectedWord stays outside IgnoringChanges, where it would return before updating
// anything.
void TDlgWordList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    IgnoringChanges([this] {
        SelectRow(-1);
        FModel->SetWords(Bible ? Bible->WordList() : nullptr);
    });
    SetSelectedWord(QString());
    // Needed when there is no Bible, as SetSelectedWord then leaves the edit alone.
    EditWord->clear();
    EditWord->setFocus();
}

bool TDlgWordList::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != EditWord || Event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int count = FModel->rowCount();
    if (count == 0)
        return true;
    const int selected = SelectedRow();
    const int top = ListWords->indexAt(QPoint(1, 1)).row();
    // Without a selection either key takes the first visible row, or row 0 if none is found there.
    // Otherwise it moves by one and stops at the ends: of 100 rows, Down on row 99 stays at 99.
    int row =
        selected < 0 ? std::max(top, 0) : std::clamp(selected + (key == Qt::Key_Down ? 1 : -1), 0, count - 1);
    SetSelectedWord(FModel->index(row).data().toString());
    EditWord->selectAll();
    return true;
}

// On OK the selected row decides; without one, the typed word is kept although it is not in the
// list. Any other result clears the word.
void TDlgWordList::done(int Result)
{
    IgnoringChanges([this, Result] {
        if (Result == QDialog::Accepted) {
            const int row = SelectedRow();
            if (row >= 0)
                FSelectedWord = FModel->index(row).data().toString().trimmed().toLower();
        } else {
            FSelectedWord.clear();
        }
    });
    // Keeps a pause still running from ending after the dialog has closed.
    TimerSuggest.stop();
    QDialog::done(Result);
}

QString PickWordFromList(TDlgWordList& Dialog, TQVBibleModule* Bible)
{
    if (!Bible)
        return {};
    if (Dialog.Bible != Bible) {
        Dialog.Bible = Bible;
        Dialog.setWindowTitle(Bible->ShortTitle() + QStringLiteral(" Word List"));
    }
    if (Dialog.exec() != QDialog::Accepted)
        return {};
    return Dialog.SelectedWord();
}
