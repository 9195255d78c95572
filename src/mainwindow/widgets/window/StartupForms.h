#pragma once

// The program's update reminder and welcome form for the first idle turn.

#include "mainwindow/widgets/window/MainStartupForms.h"

#include <memory>

/// The forms the program offers on its first idle turn (DefaultStartupEnvironment's): both exist. Each
/// is made on its first showing as a child of the main window (`MainDialogs`) and lives as long as that
/// window. User-interface thread only.
std::shared_ptr<TMainStartupForms> MakeStartupForms();
