#pragma once

// The main window's module chooser commands: "Select Library Module..." (Ctrl+M), "Select Bible...",
// "Select Book...", "Select Commentary..." and "Select User Module...".

#include "editor/widgets/ResourceChooserHost.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class TFormResourceChooser;
class TMain;

/// Shows the chooser window with the categories each command asks for, and keeps the commands'
/// enabled state with the module lists. The window reaches the main window through this object.
/// User-interface thread only.
class TMainChooser : public QObject, public TResourceChooserHost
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

    // TResourceChooserHost: the main window's module lists, panels, information windows, library
    // numbers and User menu submenus.
    const std::vector<TQVBibleModule*>& Bibles() const override;
    const std::vector<TQVDictionaryModule*>& Dictionaries() const override;
    const std::vector<TQVCommentaryModule*>& Commentaries() const override;
    TQVBibleModule* KJVBible() const override;
    TFrameBibleView* FrameBible() const override;
    TFrameDictView* FrameDict() const override;
    TFrameCommentView* FrameComment() const override;
    void ShowBibleAuthorDetail(TQVBibleModule* Bible) override;
    void ShowResourceAuthorDetail(TQVDictionaryModule* Resource) override;
    int ModuleNum(const void* Module) const override;
    QMenu* RenameUserModuleMenu(bool Commentary) const override;
    QMenu* DeleteUserModuleMenu(bool Commentary) const override;
    QMenu* PrintUserModuleMenu(bool Commentary) const override;
    QMenu* ExportUserModuleMenu(bool Commentary) const override;

private:
    /// The book and commentary commands need a module of their kind.
    void UpdateActions();
    void ShowChooser(void (TFormResourceChooser::*Prepare)());

    TMain& FOwner;
    QPointer<TFormResourceChooser> FForm;
};
