#pragma once

// The preset layouts of the main window's docking site and the rules that keep the layout lock:
// which panel goes where in each preset, the lock and its warning, touch-size splitters, and the
// docking manager's events that refuse what the lock forbids.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QStyle;
class QWidget;
class TDockPanel;
class TDockingManager;
enum class TDockRegion;
enum class TDockEdge;

/// Layout types as stored in "LastSetLayout6".
enum TLayoutType : int
{
    ltClassic = 0,
    ltBibleLeft = 1,
    ltBibleLeftRightTabbed = 2,
    ltBibleResultsCmtyBooks = 3,
    ltCustom = 4,
};

/// Which panel a preset step names.
enum class TLayoutPanel
{
    Bibles,
    Books,
    Commentaries,
    Results,
};

/// The four main panels and the reference-links panel a preset places. Owned by the docking manager.
struct TMainLayoutPanels
{
    TDockPanel* Panel(TLayoutPanel Which) const;

    TDockPanel* Bibles = nullptr;
    TDockPanel* Books = nullptr;
    TDockPanel* Commentaries = nullptr;
    TDockPanel* Results = nullptr;
    /// The floating "Book Reference Links" panel; may be null.
    TDockPanel* BookRefLinks = nullptr;
};

/// One step of a preset: `Panel` is docked at `Region` of `Target`, then (unless it went in as a
/// tab) its `Edge` is moved to `Fraction` of the site's width (left/right edges) or height (top/bottom
/// edges), measured from the site's left or top and rounded to the nearest pixel.
struct TLayoutStep
{
    TLayoutPanel Panel;
    TDockRegion Region;
    TLayoutPanel Target;
    TDockEdge Edge;
    double Fraction;
};

/// A preset: the panel that first fills the site, then its steps in order.
struct TLayoutPreset
{
    TLayoutPanel MainItem;
    std::vector<TLayoutStep> Steps;
};

/// Clears the layout lock (the "LayoutLocked" setting and the docking layer's) for the life of the
/// object and puts both back after, also when an exception passes: every operation that rearranges
/// panels runs unlocked.
class TLayoutUnlock
{
public:
    explicit TLayoutUnlock(TDockingManager& Docking);
    ~TLayoutUnlock();
    TLayoutUnlock(const TLayoutUnlock&) = delete;
    TLayoutUnlock& operator=(const TLayoutUnlock&) = delete;

private:
    TDockingManager& FDocking;
    bool FSetting;
    bool FLayer;
};

/// The preset of layout type 0 to 3; null for any other type (which docks nothing).
///
/// Each preset is built left to right and top to bottom: its first panel is the top-left one and
/// every later panel goes right of or below one already placed, or in as a tab last. Docking on the
/// left or top of a target makes the layer move panels that are already placed, and a split beside a
/// panel that sits in a tab group is refused; built this way neither happens.
const TLayoutPreset* LayoutPreset(int LayoutType);

/// True unless the application's style is the plain one without visual themes ("Windows", chosen
/// with `-style windows` or QT_STYLE_OVERRIDE); decides between the two caption styles.
bool VisualThemesEnabled(const QStyle& Style);

/// The preset layouts and the layout lock of one docking manager. Made by the main window after its
/// fixed panels; a Qt child of the manager, it lives as long as the manager, whose register, can-dock
/// and custom-button handlers it installs. The layout actions belong to the manager's window. What belongs to
/// the results panels, the module lists and the reference-links dialog comes in through the hooks below; the
/// settings are the program's `Properties`. User-interface thread only.
class TMainLayouts : public QObject
{
    Q_OBJECT

public:
    TMainLayouts(TDockingManager& Docking, const TMainLayoutPanels& Panels);
    ~TMainLayouts() override;

    TDockingManager& Docking() const { return FDocking; }
    const TMainLayoutPanels& Panels() const { return FPanels; }

    // --- hooks (each may stay empty: then it does nothing or answers "no")
    /// Docks a panel as a tab beside the results panels.
    std::function<void(TDockPanel* Control)> DockInResultsArea;
    /// The panel holds a verse list or a results tree.
    std::function<bool(TDockPanel* Control)> HoldsResults;
    /// The clone panels in creation order.
    std::function<QList<TDockPanel*>()> ClonePanels;
    /// At least one book module / commentary module is loaded.
    std::function<bool()> HasBooks;
    std::function<bool()> HasCommentaries;
    /// Hides the books panel / the commentaries panel (default: hides the panel through the layer).
    std::function<void()> HideDictionary;
    std::function<void()> HideCommentary;
    /// Makes the reference-links dialog forget that it was shown; false when no dialog exists yet.
    std::function<bool()> ResetReferenceLinksDialog;
    /// Reloads the custom layout in force (type 4); false when none can be loaded.
    std::function<bool()> LoadCustomLayout;
    /// Set while the preset hides every panel, so that results and clone panels survive hiding.
    std::function<void(bool Ignore)> SetIgnorePanelHideDestroy;
    /// The last-layout file deleted by every preset; empty: none.
    QString LastLayoutFile;

    // --- operations
    /// Applies preset `LayoutType` (0 to 3), reloads the custom layout (4) or, for any other type,
    /// only hides every panel and brings the results back. Stores the type as "LastSetLayout6".
    void ApplyLayoutType(int LayoutType);
    /// The splitter width of the docking styles from the touch-size setting and the screen.
    void SetAqSplitterSizes();
    /// Switches the layout lock, asking first through the information form when customization is
    /// switched on and "WarnLayoutCustom" is true; the form's Cancel keeps the lock.
    void LayoutCustomExecute();
    /// Switches touch-size splitters.
    void UseBigSplittersExecute();
    /// The caption button of `Panel`: `ToggleMaximizePanel` for it.
    void MaximizeButtonExecute(TDockPanel* Panel);
    /// Maximises `Control` when no panel is; while one is, `Control` replaces it (the arrangement
    /// kept stays the one from before the first maximisation), and null, the maximised panel itself
    /// or an auto-hidden panel restores that arrangement. Runs unlocked and unseen (the main window's
    /// next idle turn paints the site again).
    void ToggleMaximizePanel(TDockPanel* Control);
    /// Puts the checked state of the layout actions in line with the settings.
    void UpdateActions();
    /// Enables auto-hide exactly when "AllowAutoHide" is true and the layout is unlocked, applies the
    /// lock to the layer and lets the layer update its docking.
    void ApplyLockAndAutoHide();

    /// The layer's can-dock question: while locked neither the reference-links panel nor a clone
    /// panel docks into the site.
    bool CanDock(TDockPanel* Panel) const;

    // --- actions (owned by the window)
    QAction* ActionSetLayoutClassic = nullptr;
    QAction* ActionSetLayoutBibleLeft = nullptr;
    QAction* ActionSetLayoutBibleLeft_RightTabbed = nullptr;
    QAction* ActionSetLayoutlsBibleResultsCmtyBooks = nullptr;
    QAction* ActionLayoutCustom = nullptr;
    QAction* ActionUseBigSplitters = nullptr;
    /// The window where the information form is centred and its parent.
    QWidget* Window() const;

private:
    void CreateActions();
    void RegisterPanel(TDockPanel* Panel);
    /// Everything of `ApplyLayoutType` between unlocking and locking again.
    void RebuildForPreset(int LayoutType);
    void PlacePreset(const TLayoutPreset& Preset);
    void DockHiddenResults();
    /// Runs one step of the preset; false when the layer refused it.
    bool PlaceStep(const TLayoutStep& Step);
    /// Moves the edge of a step's panel to the step's fraction of the site (nothing for a tab or a
    /// panel that is not docked).
    void PlaceEdge(const TLayoutStep& Step);

    TDockingManager& FDocking;
    TMainLayoutPanels FPanels;
    QActionGroup* FPresetGroup = nullptr;
};
