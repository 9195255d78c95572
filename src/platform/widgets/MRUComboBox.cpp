#include "platform/widgets/MRUComboBox.h"

#include "platform/SettingsStore.h"
#include "platform/StringList.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>

namespace {

/// The history's form in the store: comma text split at commas only, items quoted where needed.
TStringList HistoryList()
{
    TStringList list;
    list.SetDelimiter(QLatin1Char(','));
    list.SetQuoteChar(QLatin1Char('"'));
    list.SetStrictDelimiter(true);
    return list;
}

/// Width of the box before its layout stretches it, in characters.
constexpr int kMinimumContentsLength = 20;

} // namespace

TMRUComboBox::TMRUComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The history changes only through AddToHistory: Enter must not add items (it runs the dialog's
    // default button).
    setInsertPolicy(QComboBox::NoInsert);
    // The box's width never follows its items: a long item (a regular expression of hundreds of
    // characters) would otherwise widen the box and its dialog past the screen. Long items are
    // elided in the list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kMinimumContentsLength);
    view()->setTextElideMode(Qt::ElideRight);
    setAcceptDrops(true);
    lineEdit()->setAcceptDrops(true);
    lineEdit()->installEventFilter(this);
}

void TMRUComboBox::SetHistoryStore(TSettingsStore* Store, const QString& Section)
{
    FStore = Store;
    FSection = Section;
    if (!FStore)
        return;
    TStringList stored = HistoryList();
    stored.SetDelimitedText(FStore->ReadString(FSection, FMruID, QString()));
    QStringList items = History();
    items << stored.ToQStringList();
    SetHistory(items);
}

void TMRUComboBox::AddToHistory(const QString& Text)
{
    if (Text.isEmpty())
        return;
    QStringList items = History();
    items.removeAll(Text);
    items.prepend(Text);
    SetHistory(items);
}

void TMRUComboBox::RemoveFromHistory(const QString& Text)
{
    QStringList items = History();
    if (items.removeAll(Text) > 0)
        SetHistory(items);
}

QStringList TMRUComboBox::History() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TMRUComboBox::SetMaxHistory(int Count)
{
    FMaxHistory = std::max(1, Count);
    SetHistory(History());
}

QString TMRUComboBox::TextHint() const
{
    return lineEdit()->placeholderText();
}

void TMRUComboBox::SetTextHint(const QString& Hint)
{
    lineEdit()->setPlaceholderText(Hint);
}

void TMRUComboBox::SetAutoComplete(bool AutoComplete)
{
    if (AutoComplete == (completer() != nullptr))
        return;
    if (AutoComplete) {
        auto* completer = new QCompleter(model(), this);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        setCompleter(completer);
    } else {
        setCompleter(nullptr);
    }
}

void TMRUComboBox::SetHistory(QStringList Items)
{
    Items.removeAll(QString());
    Items.removeDuplicates();
    if (Items.size() > FMaxHistory)
        Items.resize(FMaxHistory);
    if (Items != History()) {
        // Changing the items may select one and so replace the text the user typed.
        const QString text = currentText();
        const int position = lineEdit()->cursorPosition();
        const QSignalBlocker blocker(this);
        clear();
        addItems(Items);
        setCurrentIndex(-1);
        setEditText(text);
        lineEdit()->setCursorPosition(position);
    }
    SaveHistory();
}

void TMRUComboBox::SaveHistory()
{
    if (!FStore || FMruID.isEmpty())
        return;
    TStringList list = HistoryList();
    for (const QString& item : History())
        list.Add(item);
    const QString text = list.DelimitedText();
    // Every write reaches the file: skip the ones that change nothing.
    const bool changed = FStore->ValueExists(FSection, FMruID)
                             ? FStore->ReadString(FSection, FMruID, QString()) != text
                             : !text.isEmpty();
    if (changed)
        FStore->WriteString(FSection, FMruID, text);
}

bool TMRUComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit())
        return QComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasText())
            return false;
        // A move would make the source delete its text: offer a copy only.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText())
            return false;
        const QString text = drop->mimeData()->text();
        qsizetype length = std::min<qsizetype>(text.size(), kMaxDropLength);
        // Never keep half of a character outside the basic plane.
        if (length < text.size() && length > 0 && text.at(length - 1).isHighSurrogate())
            --length;
        setEditText(text.left(length));
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return QComboBox::eventFilter(watched, event);
    }
}
