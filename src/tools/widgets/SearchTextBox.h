#pragma once

// The history box of the small search dialogs: "Find text:" over a history box whose pop-up menu can
// take the current text out of the history, bound to section "MRUs" of the main window's settings.

class QBoxLayout;
class QString;
class QWidget;
class TMRUComboBox;

/// Adds "Find text:" and a history box with the history id `MruID` to `Layout`; the box's edit menu
/// gets "&Remove item from history list". The history is read from and written to the main window's
/// settings store when there is one.
TMRUComboBox* AddSearchTextBox(QWidget* Dialog, QBoxLayout* Layout, const QString& MruID, const char* ObjectName);

/// Detaches the box from the settings store (the store may go first).
void ReleaseSearchTextBox(TMRUComboBox* Box);

/// "Do Search": true when the box's text, trimmed, is not empty; otherwise tells the user "Please
/// specify text to search for." over `Dialog`.
bool CheckSearchText(QWidget* Dialog, const TMRUComboBox* Box);
