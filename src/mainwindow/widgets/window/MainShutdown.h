#pragma once

// Closing the main window: the close query, recording where the user was into the settings and
// saving them, and the two exit commands.

class QAction;
class QMenu;
class TMain;

/// The main window's close handling. Owned by `TMain`; user-interface thread only.
class TMainShutdown
{
public:
    explicit TMainShutdown(TMain& Owner) : FOwner(Owner) {}

    /// "Exit" and "Exit without saving layout" (Ctrl+Alt+F4), appended to `Menu`.
    void CreateActions(QMenu& Menu);

    /// FormCloseQuery: false keeps the window open (the entry editor refused).
    bool FormCloseQuery();
    /// FormClose: records the remembered state and saves the settings; nothing after an aborted
    /// start-up. Runs at most once per window.
    void FormClose();
    /// FormDestroy: frees the chapter-audio player first, then the panels, and lets go of the
    /// Strong's data and the reference parser's Bible; also after a start-up that stopped early.
    void FormDestroy();

    QAction* ActionExit = nullptr;
    QAction* ActionExitNoLayoutSave = nullptr;

private:
    TMain& FOwner;
    bool FClosed = false;
};
