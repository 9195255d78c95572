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
    /// Places the form for its first showing: as stored (`Restore`), else centred on the main
    /// window (`MainWindow`, else the window of the form's parent); then wholly inside the work area
    /// of the screen that holds the main window (the form shrunk to fit, not below its minimum size).
    /// The window frame, not known before the window manager has framed the form, is taken to be the
    /// main window's. False when nothing was stored.
    bool Place(const QWidget* MainWindow = nullptr);
    /// Writes the form's position (and size) to the store.
    void Save() const;

    const QString& Section() const { return FSection; }

private:
    QWidget& FForm;
    QString FSection;
    bool FKeepSize;
};
