#pragma once

// Commands of the main window that reach single windows and settings: module information and the
// installed modules, the library table of contents, the user-highlighting switch, find in the focused
// panel and the copy/export format.

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class TFormInfoWindow;
class TMain;
class TQVBibleModule;
class TQVDictionaryModule;

/// The commands' actions and handlers for `TMain`. User-interface thread only.
class TMainCommands : public QObject
{
public:
    /// `Owner` outlives this object.
    explicit TMainCommands(TMain& Owner);
    ~TMainCommands() override;

    /// Puts find and the format command into `EditMenu`, the table of contents and the installed
    /// modules into `ToolsMenu`; the highlighting switch is left for the Bible menu.
    void CreateActions(QMenu& EditMenu, QMenu& ToolsMenu);

    /// The information window for a Bible, a book or a commentary (nothing for null).
    void ShowBibleAuthorDetail(const TQVBibleModule* Bible);
    void ShowResourceAuthorDetail(const TQVDictionaryModule* Resource);
    /// Shows `HTMLInfo` in the information window, modally; see TFormInfoWindow::ShowInfo.
    void ShowInfoWindow(const QString& HTMLInfo, const QString& InfoCaption, const QString& InfoSubCaption,
                        const QString& ScrollToID);
    /// The information window, made on first use.
    TFormInfoWindow* InfoForm();

    void ActionShowInstalledModulesExecute();
    void ActionTOCExecute();
    /// Flips "ShowUserHighlights" and renders every Bible text anew from its top.
    void ActionToggleHighlightingEnabledExecute();
    void ActionConfigureFormatExecute();
    /// Runs the focused panel's find; beeps when no panel lent one.
    void ActionFindInTextExecute();
    /// Find follows the focused panel (caption, enabled) and the switch shows the setting.
    void UpdateActions();

    QAction* ActionShowInstalledModules = nullptr;
    QAction* ActionTOC = nullptr;
    QAction* ActionToggleHighlightingEnabled = nullptr;
    QAction* ActionFindInText = nullptr;
    QAction* ActionConfigureFormat = nullptr;

private:
    TMain& FOwner;
    QPointer<TFormInfoWindow> FInfoForm;
    /// The focused panel's own find command, lent to ActionFindInText.
    QPointer<QAction> FLentFind;
};
