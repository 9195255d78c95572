#pragma once

#include <QDialog>

class QVBoxLayout;
class QPushButton;
class TMRUComboBox;

/// The search tools' small text dialogs: "Find text:" over a history box (its id in section "MRUs" of
/// the main window's settings store; its edit menu can take the shown text out of the history), the
/// dialog's own explanation, and "Do Search", "Cancel" and a help button. "Do Search" refuses a blank
/// text with "Please specify text to search for." and otherwise closes the dialog with OK.
class TSearchTextDialog : public QDialog
{
    Q_OBJECT

public:
    ~TSearchTextDialog() override;

    /// Shows the dialog modally: kModalResultOk, kModalResultCancel or another result of the dialog.
    int Execute();

    TMRUComboBox* SearchBox() const { return FSearchBox; }
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

protected:
    /// `BoxName` is the history box's object name; `HelpCaption` and `HelpContext` the help button's.
    TSearchTextDialog(QWidget* parent, const QString& MruID, const char* BoxName, const QString& HelpCaption,
                      int HelpContext);
    /// Where the dialog's explanation goes, below the box.
    QVBoxLayout* Body() const { return FBody; }

private:
    TMRUComboBox* FSearchBox = nullptr;
    QVBoxLayout* FBody = nullptr;
};
