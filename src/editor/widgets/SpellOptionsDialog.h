#pragma once

// "Spell Check Options...": how the editor window uses it. Its action runs
// TSpellOptionsDialog::ExecuteAndStore on SpellConfigFileName(SettingsFolder) and, on true, takes
// Options() as its spelling options (live spelling switched off clears the marks at the next tick).

#include "editor/html/EditorSpelling.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

/// The choices of the spell checker that the user may change: live spelling, words in capitals,
/// words with numbers, repeated words. Kept in the spelling settings file.
class TSpellOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TSpellOptionsDialog(QWidget* parent = nullptr);

    /// The check boxes from `Options`.
    void SetOptions(const TSpellOptions& Options);
    /// `FOptions` with the check boxes' choices.
    TSpellOptions Options() const;

    /// Reads the options from the settings file `FileName`, runs the dialog modally and, on OK,
    /// writes them back (Exception when the file cannot be written). True on OK.
    bool ExecuteAndStore(const QString& FileName);

    QCheckBox* CheckLiveSpelling() const { return FLiveSpelling; }
    QCheckBox* CheckUpperCase() const { return FUpperCase; }
    QCheckBox* CheckNumbers() const { return FNumbers; }
    QCheckBox* CheckRepeated() const { return FRepeated; }
    QPushButton* OKButton() const { return FOKButton; }
    QPushButton* CancelButton() const { return FCancelButton; }

private:
    /// The options shown last; the fixed ones pass through unchanged.
    TSpellOptions FOptions;
    QCheckBox* FLiveSpelling = nullptr;
    QCheckBox* FUpperCase = nullptr;
    QCheckBox* FNumbers = nullptr;
    QCheckBox* FRepeated = nullptr;
    QPushButton* FOKButton = nullptr;
    QPushButton* FCancelButton = nullptr;
};
