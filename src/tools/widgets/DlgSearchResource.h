#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TMRUComboBox;

/// "Search Resource": asks for the text of a simple word or phrase search in one book or commentary,
/// or sends the user on to the full-library search through the link "Full Library Search." (modal
/// result kModalResultRetry). "Do Search" refuses a blank text. Hiding the dialog adds the box's text to
/// its history ("SearchResource" in section "MRUs"). Kept for the life of its owner.
class TDlgSearchResource : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgSearchResource(QWidget* parent = nullptr);
    ~TDlgSearchResource() override;

    /// Shows the dialog modally: OK, Cancel or kModalResultRetry.
    int Execute();

    TMRUComboBox* RzMRUComboBox1 = nullptr;
    QLabel* LabelFullLibrarySearch = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ButtonHelp = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
};
