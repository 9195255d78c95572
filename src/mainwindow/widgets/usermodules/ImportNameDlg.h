#pragma once

#include "mainwindow/state/UserModuleNames.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TQVDictionaryModule;

/// The title and abbreviation of a user module, asked when one is created, renamed or imported.
/// Callers set the caption, the help context, `LabelOldName`'s text, the two edits and
/// `NameChangingModule`, then show it modally. OK closes it only when the trimmed names pass
/// `CheckModuleNames` against `NameContext`; otherwise the reasons show in an error box and the
/// dialog stays open.
class TImportNameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TImportNameDlg(QWidget* parent = nullptr);

    /// The module whose names are being changed (the duplicate checks skip it); null when a module
    /// is created or imported.
    const TQVDictionaryModule* NameChangingModule = nullptr;
    /// The names in use and the user folder's files, asked for when OK is pressed. Unset: nothing is
    /// taken.
    std::function<TModuleNameContext(const TQVDictionaryModule* NameChangingModule)> NameContext;

    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Context) { FHelpContext = Context; }

    QLabel* LabelOldName = nullptr;
    QLineEdit* EditNewName = nullptr;
    QLineEdit* EditNewAbbreviation = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    /// OK: trims both edits, checks the names and closes the dialog when they pass.
    void OKBtnClick();

private:
    void HelpBtnClick();

    int FHelpContext = 0;
};
