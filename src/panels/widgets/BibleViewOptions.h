#pragma once

#include "panels/models/BibleDisplayOptions.h"

#include <QObject>

class QAction;
class TFrameBibleView;
class TQVBibleModule;

/// The display choices of a Bible panel made usable: the seven toggle actions with their toolbar
/// buttons, the compare version and its three menus, "Panel and Margin Configuration" and the tab
/// menu. A child of its panel; it changes the panel's own copy of the display settings and the
/// view's margin flag, and has the panel re-render.
///
/// The actions and menus it makes are the panel's components (TFrameBibleView::ActionShowMargin, ...);
/// this class fills them in during the panel's construction.
class TBibleViewOptions : public QObject
{
    Q_OBJECT

public:
    explicit TBibleViewOptions(TFrameBibleView& panel);

    /// Construction phases, called by the panel: the toggle actions on the panel's second toolbar,
    /// then the menus and their connections.
    void CreateActions();
    void CreateMenus();

    /// The update handlers of the toggles (checked, enabled, visible, the compare hint).
    void UpdateActions();
    /// Makes `B` the compare version (null: compare mode off); renders anew when that changes what
    /// shows.
    void SetCompareVersion(TQVBibleModule* B);
    /// A compare-version menu item: Tag -1 for none, else an index into the panel's Bibles.
    void OnCompareVersionClick(int Tag);
    /// Prepares the tab menu for tab `index`, as a right-button release over the tab does.
    void PrepareTabMenu(int index);
    /// Rebuilds the "Compare Version" submenu, as each right click in the text does.
    void PreparePUCompareVersion();

private:
    TBibleDisplayChoices Choices() const;
    /// Takes toggled choices, applies them to the view and reloads.
    void ApplyChoices(const TBibleDisplayChoices& choices);
    void ToggleMargin(TMarginItem item);
    void ActionShowMarginExecute();
    void ActionToggleParaModeExecute();
    void ActionToggleCompareExecute();
    void PopupMenuCompareVersionPopup();
    void PanelConfigurationPopup();
    void PopupMenuTabPopup();
    void CompareVersionTabMenuItemClick();

    TFrameBibleView& Panel;
    /// The tool bar's action of the compare button: the bar shows and hides the button through it,
    /// so showing the button itself would be undone by the bar and lay the window out again.
    QAction* FCompareButtonAction = nullptr;
};
