#pragma once

#include <QDialog>
#include <QMessageBox>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

/// A message box over `Parent` that shows `Text` as plain text (layout titles are the user's own);
/// the button pressed.
QMessageBox::StandardButton ShowLayoutMessage(QWidget* Parent, QMessageBox::Icon Icon, const QString& Text,
                                              QMessageBox::StandardButtons Buttons);

/// "Save Current Layout": asks for the title of a custom layout, typed anew or chosen from the saved
/// ones. The caller fills `RzComboBoxTitle` with the saved titles (and selects one), shows the dialog
/// modally and, after OK, reads the trimmed title from the box and whether an entry is selected (an
/// existing layout is then overwritten). OK refuses an empty title and asks before overwriting.
class TFormCustomLayoutManager : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCustomLayoutManager(QWidget* parent = nullptr);

    /// The editable title list (at most 40 characters).
    QComboBox* RzComboBoxTitle = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    /// The index of the saved layout the title names; -1 for a title typed anew.
    int SelectedIndex() const;

    /// Asks a Yes/No question over the dialog; the default shows a message box (plain text).
    std::function<bool(const QString& Question)> Confirm;
    /// Shows a message over the dialog; the default shows a message box (plain text).
    std::function<void(const QString& Text)> ShowMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ButtonOKClick();
};
