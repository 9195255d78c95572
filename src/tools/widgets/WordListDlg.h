#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <QString>
#include <QTimer>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class TQVBibleModule;
class TStringList;

/// The rows of a Bible's word list, read from the list itself row by row (the list is never copied).
class TWordListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;
    /// Shows `Words` (null: no rows); the list must outlive the model or the next call.
    void SetWords(const TStringList* Words);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const TStringList* FWords = nullptr;
};

/// The word list of one Bible: jumps to the place of the typed word and offers close words for it
/// 500 ms after the last change. OK (Enter, a double click) keeps `SelectedWord`; Escape and Cancel
/// leave it empty.
class TDlgWordList : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgWordList(QWidget* parent = nullptr);

    /// The Bible whose words show; null at first. Set before showing.
    TQVBibleModule* Bible = nullptr;
    /// The chosen word, lower-cased and trimmed; empty for none.
    const QString& SelectedWord() const { return FSelectedWord; }
    /// Takes `Value` as the chosen word: the edit shows it, the list selects it (or no row, scrolled
    /// to where it would stand) and suggestions follow after the pause.
    void SetSelectedWord(const QString& Value);
    /// Runs the suggestions now (`Immediate`) or restarts the pause.
    void UpdateSuggestions(bool Immediate);

    QLabel* LabelExplanation = nullptr;
    QLineEdit* EditWord = nullptr;
    QListView* ListWords = nullptr;
    QListWidget* ListSuggestions = nullptr;
    /// The pause after typing before the suggestions are computed.
    QTimer TimerSuggest;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int SelectedRow() const;
    void SelectRow(int Row);
    /// Runs `Change` with the change handlers held off.
    template <class F> void IgnoringChanges(F&& Change);

    TWordListModel* FModel = nullptr;
    QString FSelectedWord;
    bool FIgnoreChanges = false;
};

/// The search dialog's word picker: shows `Dialog` for `Bible` (taking the new Bible and its caption
/// only when it differs) and returns the chosen word, empty when none was.
QString PickWordFromList(TDlgWordList& Dialog, TQVBibleModule* Bible);
