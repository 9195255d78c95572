#pragma once

// Controls the editor's link dialogs share.

#include <QString>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

/// "Enter the text for the visible portion of the link." and "Leave blank for default."
extern const QString kAnchorTextExplanation;

/// A group box `Caption` with the plain-text `Explanation` (none when empty) over a new edit named `Name`.
QGroupBox* EditGroup(QWidget* Parent, const QString& Caption, const QString& Explanation, QLineEdit*& Edit,
                     const char* Name);
/// The row of "OK" (default, accepts) and "Cancel" (rejects) at the right, `Left` (may be null) at the left.
QHBoxLayout* OkCancelRow(QDialog& Dialog, QPushButton*& OK, QPushButton* Left = nullptr);
