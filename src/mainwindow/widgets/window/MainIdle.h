#pragma once

#include "mainwindow/state/IdleStartup.h"

#include <QPointer>

#include <map>
#include <memory>

class QAction;
class QMenu;
class TMain;
class TMainStartupForms;

/// The main window's idle work (`ApplicationEvents1Idle`), run by the application's idle dispatcher
/// each time the event loop has nothing left to do, nested loops of modal dialogs included. Nothing
/// happens while the start-up is still in progress or after it asked the program to terminate. The
/// first turn after a complete start-up frees the splash window and posts the rest of the first-turn
/// work (the files of unsaved editor text not told of yet, the update reminder, the welcome form, then
/// the program link of the command line, once) to the event loop: those forms are modal, and run from
/// inside an idle turn their loops would hold up every other idle handler, so the panels' pages would
/// not load while a form is open. Every turn keeps state that other code changes without telling the
/// main window consistent. User-interface thread only.
class TMainIdle
{
public:
    /// `Owner` outlives this object.
    explicit TMainIdle(TMain& Owner);

    /// Registers `ApplicationEvents1Idle` with the idle dispatcher for as long as the owner lives, and
    /// installs the swipe navigation when a touch screen is attached.
    void Install();
    /// Pen and touch flicks: horizontal swipe gestures over the owner step the history of the HTML
    /// view under them, a swipe to the left forward and one to the right back; other swipes are left
    /// to the views. Installed once. (The window's size-move loop has no counterpart under X11: the
    /// window manager moves and sizes the window, and the toolbars lay themselves out as it resizes.)
    void InstallSwipeNavigation();

    /// Takes the reminder and welcome forms of `Forms` (null: none) into `Reminders`, with the help
    /// and the update-check page opened through the owner. Called once by the owner before its
    /// start-up.
    void UseStartupForms(const std::shared_ptr<TMainStartupForms>& Forms);

    /// The main-menu items of the verse-list commands: "Export Verse from Verse List to File" and
    /// "Print Verses from Verse List" appended to `File`, "Copy All Verses from Verse List" (F7) and
    /// "Copy All References from Verse List" (Shift+F7) to `Edit`; stored in the owner's fields. Each
    /// idle turn binds them to the active verse list's actions.
    void CreateVerseListMenuItems(QMenu& File, QMenu& Edit);

    /// One idle turn. `Done` is left as the dispatcher passed it: the loop then waits for input.
    void ApplicationEvents1Idle(bool& Done);

    /// The forms of the first turn (update reminder, welcome) and what their answers open. A form
    /// left empty does not exist in the program and is skipped; `Today` is filled in on the turn.
    TStartupReminders Reminders;

private:
    /// The first-turn work posted by the first turn: the message about unsaved editor text kept in
    /// files, the reminder (only while the settings name an update-check address) and welcome forms,
    /// then the command-line link.
    void RunFirstTurnWork();
    /// Names the files that keep editor text which could not be saved when the program was last
    /// asked to end (EntryRecovery.h), once: a message the user closed marks them as told of. The look
    /// at their folder sweeps what killed writes left there and sets aside (and names) the files it
    /// does not read: no regular file, or too large.
    void AnnounceRecoveredText();
    /// Binds the main-menu items of the verse-list commands to the active verse list's actions.
    void UpdateVerseListMenuItems();
    /// When the active docking panel cannot take the focus (closed or disabled) and no view waits
    /// for it: the panel shown last becomes active while it is visible, else no panel is active and
    /// the Bible panel is shown (ShowBibleView).
    void RepairFocus();

    TMain& FOwner;
    /// Each verse-list menu item and the active verse list's action it runs (null: none).
    std::map<QAction*, QPointer<QAction>> FBoundVerseListActions;
};
