#pragma once

#include <QString>

class QWidget;

/// Keeps where the user left a dialog: its position (and, for a sizable one, its size) in a section
/// of the main window's settings store (`RzRegIniFilePrefs` of the main window), restored when the
/// dialog is first shown and saved when it closes. Without a main window or a store nothing is kept,
/// and the dialog opens where Qt places it (centred on its parent).
///
/// The form is not owned; it owns this object (a member) and outlives it.
class TFormState
{
public:
    TFormState(QWidget& Form, const QString& Section, bool KeepSize);

    /// Moves (and sizes) the form as stored; false when nothing is stored. Sizes below the form's
    /// minimum are raised to it.
    bool Restore();
    /// Writes the form's position (and size) to the store.
    void Save() const;

    const QString& Section() const { return FSection; }

private:
    QWidget& FForm;
    QString FSection;
    bool FKeepSize;
};
