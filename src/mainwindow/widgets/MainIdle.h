#pragma once

#include "mainwindow/state/IdleStartup.h"

class TMain;

/// The main window's idle work (`ApplicationEvents1Idle`), run by the application's idle dispatcher
/// each time the event loop has nothing left to do, nested loops of modal dialogs included. Nothing
/// happens while the start-up is still in progress or after it asked the program to terminate. The
/// first turn after a complete start-up frees the splash window, offers the update reminder and the
/// welcome form, and executes the program link of the command line once; every turn keeps state that
/// other code changes without telling the main window consistent. User-interface thread only.
class TMainIdle
{
public:
    /// `Owner` outlives this object.
    explicit TMainIdle(TMain& Owner);

    /// Registers `ApplicationEvents1Idle` with the idle dispatcher for as long as the owner lives.
    void Install();

    /// One idle turn. `Done` is left as the dispatcher passed it: the loop then waits for input.
    void ApplicationEvents1Idle(bool& Done);

    /// The forms of the first turn (update reminder, welcome) and what their answers open. A form
    /// left empty does not exist in the program and is skipped; `Today` is filled in on the turn.
    TStartupReminders Reminders;

private:
    void FirstTurn();

    TMain& FOwner;
};
