/*
 * Sets the flags' values before start-up: creation in progress, command-line link pending,
 * everything else off.
 */
#include "mainwindow/state/StartupState.h"

bool StartupInProgress = true;
bool StartupComplete = false;
bool StartupAborted = false;
bool SuppressPanelShow = false;
bool CommandLineLinkPending = true;
QStringList CommandLineArguments;
bool ExitWithoutSavingLayout = false;
bool HotKeyBusy = false;
bool TerminateRequested = false;
