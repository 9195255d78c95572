#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class TStringList;

/// "Word not found": offers close words when a quick search of one word found nothing. The caller
/// sets the label's HTML (escaping what it quotes), gives the words to SetSuggestions, runs the dialog
/// modally and reads `Selected` after OK.
class TDlgSuggestSearch : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgSuggestSearch(QWidget* parent = nullptr);

    /// Empties the list; then lists `Strings` with the first word selected.
    void SetSuggestions(const TStringList& Strings);

    /// The HTML label above the list.
    QLabel* HTMLabel1 = nullptr;
    /// The suggested words; several may be selected.
    QListWidget* ListBox1 = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonCancel = nullptr;
    /// The selected words in list order when the dialog closed, joined by single blanks; empty when
    /// none was.
    QString Selected;

    void done(int Result) override;
};
