#pragma once

// Start-up and shutdown state of the running instance that lives outside the main window object. All
// of it is read and written on the user-interface thread only.

#include <QStringList>

/// True until the main form's creation has finished; panel-showing operations and the idle work do
/// nothing meanwhile.
extern bool StartupInProgress;
/// The main form was created completely; the settings are saved at close only then.
extern bool StartupComplete;
/// Start-up was abandoned after the settings were loaded: closing saves nothing and unexpected
/// errors are swallowed silently.
extern bool StartupAborted;
/// Set while panels are re-rendered or follow another panel; panel-showing operations do nothing.
extern bool SuppressPanelShow;
/// Cleared by the first idle turn, which runs the command-line link once.
extern bool CommandLineLinkPending;
/// The command line the program was started with, its own path first (set by the program block).
/// It is read for the program link alone: Qt and the browser engine never see it.
extern QStringList CommandLineArguments;
/// The user chose to exit without saving the docking layout.
extern bool ExitWithoutSavingLayout;
/// Guard of the global hot key's handler against re-entry.
extern bool HotKeyBusy;
/// Start-up asked the application to terminate (a fatal condition was reported, or an error escaped
/// the start-up sequence): the program block creates nothing more and does not enter the event loop.
extern bool TerminateRequested;
