#pragma once

#include <QDialog>

class QPushButton;
class TMRUComboBox;

/// "Search Words of Christ (KJV)": asks for the text of a search in the red-letter words of the KJV
/// Bible; the main window runs it. "Do Search" refuses a blank text. The box keeps a history
/// ("SearchWOC" in section "MRUs" of the main window's settings store) to which each search adds its
/// text. Kept for the life of its owner.
class TDlgSearchWordsOfChrist : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgSearchWordsOfChrist(QWidget* parent = nullptr);
    ~TDlgSearchWordsOfChrist() override;

    /// Empties the box, makes it the active control and shows the dialog modally: OK or Cancel.
    int Execute();

    TMRUComboBox* RzMruComboBox1 = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;
};
