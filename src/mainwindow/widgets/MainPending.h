#pragma once

// The answers of the main window for commands whose windows are not in the program yet: each tells the
// user in the status bar that the command is not available yet, and the menu items that would only
// give that answer are disabled with the reason in their tool tip. Each window that comes takes its
// answers out of here.

#include "mainwindow/widgets/ResultsTreeFrame.h"

#include <QString>

#include <memory>

class QAction;
class TMain;
class TMainToolWindows;
class TStudyTools;

/// The status text of a command that is not available yet: `Command` + " is not available yet.".
QString NotAvailableYetText(const QString& Command);

/// Disables `Action` for good, its tool tip (and status tip) saying why; `IsPending` then answers true
/// so that update handlers keep it disabled.
void MarkPending(QAction* Action, const QString& Command);
bool IsPending(const QAction* Action);

/// The windows the program does not have yet, each answering through `Owner`'s status bar. They live
/// as long as the main window.
std::shared_ptr<TMainToolWindows> MakePendingToolWindows(TMain& Owner);
