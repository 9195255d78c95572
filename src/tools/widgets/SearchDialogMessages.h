#pragma once

class QString;
class QWidget;

/// An information box over `Parent` with the program's name as its title and `Text` shown as plain
/// text (it may hold what the user typed), answered with OK.
void ShowSearchDialogMessage(QWidget* Parent, const QString& Text);
