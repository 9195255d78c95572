#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QPushButton;

/// Adds "OK" (the default button) and "Cancel" to `Box`, named "OKBtn" and "CancelBtn" as the user-module
/// dialogs name them.
void AddOKCancelButtons(QDialogButtonBox& Box, QPushButton*& OK, QPushButton*& Cancel);

/// Chooses a range of a book's entries: "Copy From:" and "Through:" drop-down lists of the entry
/// titles. Callers fill both lists (SetEntryTitles), set the caption and read the two indexes.
class TBookRangeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TBookRangeDlg(QWidget* parent = nullptr);

    /// Both lists get `Titles` in entry order, the first entry chosen.
    void SetEntryTitles(const QStringList& Titles);

    QComboBox* CBFrom = nullptr;
    QComboBox* CBThrough = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
