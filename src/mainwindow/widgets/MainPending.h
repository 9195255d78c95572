#pragma once

// The answers of the main window for commands whose windows are not in the program yet: each tells the
// user in the status bar that the command is not available yet. Each window that comes takes its
// answers out of here.

#include <QString>

#include <memory>

class TMainStartupForms;

/// The start-up forms the program does not have yet: the first idle turn offers none.
std::shared_ptr<TMainStartupForms> MakePendingStartupForms();
