#pragma once

// The main window's module chooser commands: "Select Library Module..." (Ctrl+M), "Select Bible...",
// "Select Book...", "Select Commentary..." and "Select User Module...".

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class TFormResourceChooser;
class TMain;

/// Shows the chooser window with the categories each command asks for, and keeps the commands'
/// enabled state with the module lists. User-interface thread only.
class TMainChooser : public QObject
{
public:
    /// `Owner` outlives this object.
    explicit TMainChooser(TMain& Owner);
    ~TMainChooser() override;

    /// "Select Library Module..." into `ToolsMenu`, "Select User Module..." into `UserMenu`, and the
    /// handlers of the panels' three chooser actions.
    void CreateActions(QMenu& ToolsMenu, QMenu& UserMenu);
    /// The module lists changed: "Select User Module..." follows the user modules, and the chooser,
    /// while it shows, its lists.
    void UpdateMenus();

    /// The chooser window, made on first use; a child of the main window.
    TFormResourceChooser* FormResourceChooser();

    void ActionResourceChooserExecute();
    void ActionChooseBibleExecute();
    void ActionChooseBookExecute();
    void ActionChooseCommentaryExecute();
    void ActionChooseUserModuleExecute();

    QAction* ActionResourceChooser = nullptr;
    QAction* ActionChooseUserModule = nullptr;

private:
    /// The book and commentary commands need a module of their kind.
    void UpdateActions();
    void ShowChooser(void (TFormResourceChooser::*Prepare)());

    TMain& FOwner;
    QPointer<TFormResourceChooser> FForm;
};
