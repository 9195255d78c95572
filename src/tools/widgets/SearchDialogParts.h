#pragma once

// Pieces shared by the search tools' small dialogs: their message box and their Help and Cancel buttons.

class QPushButton;
class QString;
class QWidget;
class TMRUComboBox;

/// An information box over `Parent` with the program's name as its title and `Text` shown as plain
/// text (it may hold what the user typed), answered with OK.
void ShowSearchDialogMessage(QWidget* Parent, const QString& Text);

/// A "Help" button (`Caption`, with the theme's help icon) that opens help topic `HelpContext` through
/// the main window; it never acts as the default button.
QPushButton* NewHelpButton(QWidget* Dialog, int HelpContext, const QString& Caption);

/// A "Cancel" button that closes `Dialog` with kModalResultCancel; never the default button.
QPushButton* NewCancelButton(QWidget* Dialog);

/// Gives `Box`'s edit the standard edit menu followed by "&Remove item from history list", which
/// takes the box's text out of its history (enabled while the text is an item of it).
void AddHistoryContextMenu(TMRUComboBox* Box);
