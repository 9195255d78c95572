#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

class TSettingsStore;

/// An editable combo box with a history of the texts entered (most recent first, no duplicates, at
/// most MaxHistory() items), kept in a section of a settings store under the box's id, and a hint
/// shown while the box is empty. Text dropped on it replaces its whole text with the first 100
/// characters (99 when the hundredth would be the first half of a surrogate pair), and a drop is
/// always taken as a copy, so the source keeps its text.
///
/// The history is stored as one comma text per id (items with commas or double quotes quoted). The
/// store is not owned and must outlive the box, or be detached first with SetHistoryStore(nullptr).
class TMRUComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TMRUComboBox(QWidget* parent = nullptr);

    /// Longest text a drop puts into the box, in UTF-16 code units.
    static constexpr int kMaxDropLength = 100;

    /// The key of the history in its section.
    const QString& MruID() const { return FMruID; }
    void SetMruID(const QString& Id) { FMruID = Id; }

    /// Binds the history to `Section` of `Store` under MruID(): the stored items are read and placed
    /// after the ones the box already holds (an item added before the store was set stays on top),
    /// and every change of the history is written back at once. Null detaches.
    void SetHistoryStore(TSettingsStore* Store, const QString& Section);
    TSettingsStore* HistoryStore() const { return FStore; }

    /// Puts `Text` on top of the history (moving it there when it is an item already); an empty text
    /// changes nothing. The box's text stays as it is.
    void AddToHistory(const QString& Text);
    /// The box's current text to the top of the history.
    void AddToHistory() { AddToHistory(currentText()); }
    /// Takes `Text` out of the history; the box's text stays as it is.
    void RemoveFromHistory(const QString& Text);
    /// The items, most recent first.
    QStringList History() const;

    /// How many items the history keeps (older ones drop off); at least 1.
    int MaxHistory() const { return FMaxHistory; }
    void SetMaxHistory(int Count);

    /// The hint shown in the empty box.
    QString TextHint() const;
    void SetTextHint(const QString& Hint);

    /// Whether typing completes from the history (on at first).
    void SetAutoComplete(bool AutoComplete);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Replaces the items by `Items` (capped), keeping the text, and writes them to the store.
    void SetHistory(QStringList Items);
    void SaveHistory();

    QString FMruID;
    TSettingsStore* FStore = nullptr;
    QString FSection;
    int FMaxHistory = 25;
};
