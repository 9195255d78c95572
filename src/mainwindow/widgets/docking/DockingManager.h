#pragma once

// The docking layer of the main window: panels (docking controls) arranged in the main window's
// client area below the toolbars (the docking site), docked beside each other or as tabs of one
// place, floating, auto-hidden on a window edge or one of them maximised, and the whole arrangement
// written to and read from a stream.
//
// It sits on QMainWindow + QDockWidget (nesting and tabs on, no central widget). Qt places a split
// panel only right of or below its target and loses both panels when the target sits in a tab group;
// the layer works around both (see `DockPanel`).

#include "mainwindow/widgets/docking/DockCaptionBar.h"
#include "mainwindow/widgets/docking/DockWindowPlace.h"
#include "modules/settings/CustomScale.h"

#include <QByteArray>
#include <QDockWidget>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QTabBar;
class TDockAutoHide;
class TDockingManager;
class TDockSeparatorStyle;
/// One place of the arrangement (a panel or a tab group), or a split of places; defined in the source.
struct TDockPlaceNode;

/// Where a panel goes relative to its target: on one of its four sides, or inside it as a further
/// tab of the same place.
enum class TDockRegion
{
    Left,
    Top,
    Right,
    Bottom,
    Inside,
};

/// One edge of a docked panel.
enum class TDockEdge
{
    Left,
    Top,
    Right,
    Bottom,
};

/// What hiding a panel does with it: keep it (hidden, its place remembered) or free it.
enum class TDockHideAction
{
    Hide,
    Destroy,
};

/// One docking control: a `QDockWidget` with a key (its object name, a GUID in braces), a caption
/// (its window title), a preferred size and our caption bar. Made and owned by the docking manager
/// (Qt parent: the main window); freed through `TDockingManager::HidePanel` with a destroy action or
/// `TDockingManager::FreePanel`.
class TDockPanel : public QDockWidget
{
    Q_OBJECT

public:
    QString Key() const { return objectName(); }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Caption) { setWindowTitle(Caption); }

    /// Size the panel asks for when it is docked or floated without a size (default 400 x 400).
    QSize PreferredSize() const { return FPreferredSize; }
    void SetPreferredSize(const QSize& Size);
    /// Smallest size the arrangement gives the panel (the caption bar's height is added by Qt).
    void SetMinimumPanelSize(const QSize& Size);

    TDockCaptionBar* CaptionBar() const { return FCaptionBar; }
    /// The panel's content widget wherever it is: in the panel, or in the slide-out frame while the
    /// panel is slid out from its auto-hide strip (`widget()` is null then). Null when it has none.
    QWidget* Content() const;
    /// Every `T` in the panel's content wherever it is (`Content`): the content itself first, then
    /// its descendants depth first.
    template <class T> QList<T*> Find() const;

    /// The panel's actions, run by its caption buttons (and by menus that offer them):
    /// - close: by default `TDockingManager::HidePanel`; `OnClose`, when set, replaces it;
    /// - undock: floats the panel where it is (enabled per `TDockingManager::UpdateActions`);
    /// - auto-hide: toggles `TDockingManager::SetAutoHide`;
    /// - custom (the maximise/restore button): emits `TDockingManager::CustomButtonClicked`.
    QAction* CloseAction() const { return FCloseAction; }
    QAction* UndockAction() const { return FUndockAction; }
    QAction* AutoHideAction() const { return FAutoHideAction; }
    QAction* CustomAction() const { return FCustomAction; }

    /// Replaces the default close (hide) of the close action; null gives the default back.
    std::function<void(TDockPanel* Panel)> OnClose;
    /// Called whenever the panel is hidden through the layer (`HidePanel`, the default close, a
    /// preset hiding everything); may set `Action` to `TDockHideAction::Destroy`, after which the
    /// manager frees the panel (deferred: `deleteLater`) and forgets it. Not called when a tab goes
    /// to the back, when the panel is auto-hidden, maximising hides the others, or the window hides.
    std::function<void(TDockPanel* Panel, TDockHideAction& Action)> OnHideEx;

    QSize sizeHint() const override;

private:
    friend class TDockingManager;
    TDockPanel(TDockingManager& Manager, const QString& Key, const QString& Caption, QWidget* Parent);

    TDockingManager& FManager;
    /// Null once the manager has gone (the window may outlive it).
    QPointer<TDockingManager> FManagerGuard;
    QSize FPreferredSize{400, 400};
    /// Placed in the arrangement at least once (before that, showing puts it beside another panel).
    bool FPlaced = false;
    /// Where it was docked when it was last auto-hidden (site coordinates, tab bar included).
    QRect FAutoHidePlace;
    /// Where it was docked, alone in its place, when it was last hidden (site coordinates), and the
    /// site's size then; showing it again puts its edges back there (in proportion when the site has
    /// another size by then). Null when it was hidden otherwise, or placed anew since.
    QRect FHiddenPlace;
    QSize FHiddenSite;
    void ForgetHiddenPlace()
    {
        FHiddenPlace = QRect();
        FHiddenSite = QSize();
    }
    TDockCaptionBar* FCaptionBar = nullptr;
    QAction* FCloseAction = nullptr;
    QAction* FUndockAction = nullptr;
    QAction* FAutoHideAction = nullptr;
    QAction* FCustomAction = nullptr;
};

/// The state of one panel's actions as `TDockingManager::OnUpdateActions` may change it.
struct TDockPanelActions
{
    bool UndockEnabled = true;
};

/// The docking manager and its site, the client area of one `QMainWindow`. User-interface thread
/// only. Coordinates ("site coordinates") are relative to the site's top-left corner; screen
/// rectangles are global.
class TDockingManager : public QObject
{
    Q_OBJECT

public:
    /// Takes over the dock areas of `Window`: nesting on, tabs at the bottom of every area, our
    /// separator style (owned by the manager). `Window` must have no central widget.
    explicit TDockingManager(QMainWindow& Window);
    ~TDockingManager() override;

    QMainWindow& Window() const { return FWindow; }

    // --- panels
    /// A new, hidden panel with `Key` and `Caption`, registered (`OnRegister` runs) and appended to
    /// `Controls`. `Key` must be unique (an empty key gets a new GUID).
    TDockPanel* AddPanel(const QString& Key, const QString& Caption);
    /// Every panel, fixed or made at run time, in order of registration.
    const QList<TDockPanel*>& Controls() const { return FControls; }
    TDockPanel* FindPanel(const QString& Key) const;
    /// Every `T` in the content of every panel (`Controls` order, each content depth first, the
    /// content itself first), wherever the panel is: docked, floating, hidden, auto-hidden or slid
    /// out. The one walk over the panels' frames: a search among the window's or a panel's children
    /// misses the content of a slid-out panel, which lives in the slide-out frame meanwhile.
    template <class T> QList<T*> FindInPanels() const;
    /// `TDockPanel::Content`.
    QWidget* ContentOf(const TDockPanel* Panel) const;
    /// The panel itself or its nearest parent that is a panel (for content in the slide-out frame,
    /// the slid-out panel); null when none.
    static TDockPanel* PanelOf(QWidget* Widget);
    /// Frees `Panel` now (no hide event) and forgets it.
    void FreePanel(TDockPanel* Panel);
    /// Gives `Panel` the key `Key` (a saved layout names it so); false, and nothing changed, when
    /// another panel has that key or `Key` is empty.
    bool SetPanelKey(TDockPanel* Panel, const QString& Key);

    // --- arrangement
    /// The site's client rectangle in main-window coordinates (the area the docks share).
    QRect SiteRect() const;
    /// Makes `Panel` the only docked panel, filling the site; every other docked panel is taken out
    /// of the arrangement (hidden without a hide event). Used to start a preset.
    void SetMainItem(TDockPanel* Panel);
    /// Docks `Panel` relative to `Target`, which must be docked. Left/Top/Right/Bottom split the
    /// target's place (the two share it about equally); Inside adds `Panel` as the last tab of the
    /// target's tab group and brings it to the front. A split beside a target that sits in a tab group
    /// (also one whose other tabs are all hidden) goes beside the whole tab group: Qt cannot split
    /// inside a tab container (it loses both panels), so the other tabs are taken out, the split is
    /// made beside the target alone and the tabs go back, in their order, with the same front tab.
    /// Returns false and changes nothing when `Target` is not docked or `Panel` is `Target`.
    bool DockPanel(TDockPanel* Panel, TDockPanel* Target, TDockRegion Region);
    /// Docks each of `Panels` as DockPanel with TDockRegion::Inside would, one after another (further
    /// tabs of `Target`'s tab group in their order, the last in front), with one layout pass for all:
    /// a pass per panel costs a pass over every dock, which made docking many panels slow. Panels that
    /// are null, `Target` or not the layer's are passed over. False when `Target` is not docked.
    bool DockPanelsInside(const QList<TDockPanel*>& Panels, TDockPanel* Target);
    /// Docks `Panel` on `Region`'s side of `Target`'s group: the tab group when `Target` sits in
    /// one, else the panels that share the parent item of its place (the split that holds it), else
    /// `Target` alone. The group keeps its arrangement, re-made in its share of the place. When the
    /// arrangement cannot be read as nested splits, `Panel` goes to that side of the whole site.
    bool DockPanelBesideGroup(TDockPanel* Panel, TDockPanel* Target, TDockRegion Region);
    /// Moves one edge of a docked panel so that the middle of its separator lies at `SitePos` (an x
    /// for left/right, a y for top/bottom, in site coordinates); the neighbour on that side gives or
    /// takes the room. Nothing happens when the edge lies on the site's border.
    void SetPanelEdge(TDockPanel* Panel, TDockEdge Edge, int SitePos);
    /// The panel's rectangle in site coordinates, caption included; the layout is brought up to date
    /// first. Null when it is not docked and showing.
    QRect PanelRect(TDockPanel* Panel) const;
    /// Floats `Panel` in `ScreenRect` (at least 150 x 150) in normal window state.
    void FloatPanel(TDockPanel* Panel, const QRect& ScreenRect);
    bool IsFloating(TDockPanel* Panel) const;
    bool IsDocked(TDockPanel* Panel) const;

    // --- tab groups
    /// The panels that share `Panel`'s place as tabs, in tab order, `Panel` included (just `Panel`
    /// when it is alone). Hidden panels are left out.
    QList<TDockPanel*> TabGroup(TDockPanel* Panel) const;
    bool IsTabbed(TDockPanel* Panel) const { return TabGroup(Panel).size() > 1; }

    // --- showing and hiding
    /// "Force visible": an auto-hidden `Panel` stays so and slides out; any other is put back where it
    /// was (or, never placed before, right of the panel docked last, or as a further tab when that one
    /// sits in a tab group) and brought to the front of its tab group.
    void ShowPanel(TDockPanel* Panel);
    /// Our explicit hide: takes the panel out of the arrangement, keeping its place, and runs its
    /// `OnHideEx`; frees it when that chose `TDockHideAction::Destroy`.
    void HidePanel(TDockPanel* Panel);
    /// `HidePanel` for every panel in the arrangement.
    void HideAllPanels();
    /// In the arrangement (docked or floating, or slid out from its auto-hide strip) and the front
    /// tab of its group. Runs no layout pass (it is asked on every idle turn).
    bool IsShowing(TDockPanel* Panel) const;
    /// In the arrangement or auto-hidden (hidden tabs behind another count, and so do the panels a
    /// maximisation keeps aside).
    bool IsInArrangement(TDockPanel* Panel) const;

    // --- active control
    /// The panel that holds the keyboard focus or last held it; null when none.
    TDockPanel* ActiveControl() const { return FActiveControl; }
    /// Shows `Panel` (`ShowPanel`) and moves the focus into it.
    void SetActiveControl(TDockPanel* Panel);
    /// No panel is the active control any more; the focus stays where it is.
    void ClearActiveControl() { SetActive(nullptr); }

    // --- lock
    /// While locked no panel can be dragged, floated or docked by the user; separators still resize.
    void SetLocked(bool Locked);
    bool Locked() const { return FLocked; }

    // --- auto-hide
    /// Whether panels may be auto-hidden at all (their auto-hide button shows only then). Disabling
    /// it does not take auto-hidden panels back.
    void SetAutoHideEnabled(bool Enabled);
    bool AutoHideEnabled() const { return FAutoHideEnabled; }
    /// Auto-hides a docked panel: it leaves the arrangement and a button on the strip of the window
    /// edge nearest to it stands for it; hovering or clicking the button slides the panel out over
    /// the site, and it slides back when pointer and focus have left it. `false` docks it back where
    /// it was.
    void SetAutoHide(TDockPanel* Panel, bool AutoHide);
    bool IsAutoHidden(TDockPanel* Panel) const;
    /// The window edge whose strip holds `Panel`'s button (valid while auto-hidden).
    Qt::DockWidgetArea AutoHideEdge(TDockPanel* Panel) const;

    // --- maximise
    /// Shows `Panel` alone over the whole site; every other panel is kept with its place and comes
    /// back with `RestoreMaximized`. The custom caption button gets the restore look.
    void MaximizePanel(TDockPanel* Panel);
    /// Puts the arrangement back exactly as it was before `MaximizePanel`.
    void RestoreMaximized();
    /// Drops the maximisation without restoring (the arrangement is about to be rebuilt): the kept
    /// arrangement is discarded and the custom button gets its maximise look back.
    void DiscardMaximized();
    TDockPanel* MaximizedPanel() const { return FMaximized; }

    // --- look
    void SetCaptionStyle(TDockCaptionStyle Style);
    TDockCaptionStyle CaptionStyle() const { return FCaptionStyle; }
    /// The caption sizes of the docking style (caption and active-caption font heights, caption-button
    /// size), given to every panel, also to those made later. Until it is set, captions follow the
    /// panels' fonts. The caption text is drawn in the palette's button-text colour.
    void SetDockingStyle(const TDockingStyle& Style);
    const std::optional<TDockingStyle>& DockingStyle() const { return FDockingStyle; }
    /// Splitter width in device-independent pixels.
    void SetSplitterSize(int Pixels);
    int SplitterSize() const;

    // --- the arrangement as a stream
    /// A versioned envelope: Qt's own dock state plus what it does not know (the auto-hidden panels
    /// with their edges and the places they left, the maximised panel). While a panel is maximised, the
    /// arrangement saved is the one that `RestoreMaximized` would bring back. A floating panel is saved
    /// where its window stands on the screen (`ReadWindowPlace`), which Qt is brought to know first.
    QByteArray SaveToStream();
    /// Reads a stream of `SaveToStream`. Panels named in it must exist (`AddPanel`) before; unknown
    /// keys are skipped. Returns false, with the arrangement unchanged, on data that is not such a
    /// stream (wrong magic, newer version, truncated or inconsistent content).
    bool LoadFromStream(const QByteArray& Stream);

    // --- events
    /// Asks every panel's action state again (`OnUpdateActions`), applies the lock and auto-hide
    /// rules to the caption bars and lays the site out ("the docking manager updates its docking").
    void UpdateDocking();
    /// Runs for every panel at `AddPanel`.
    std::function<void(TDockPanel* Panel)> OnRegister;
    /// May change a panel's action state; the layer's own rule comes first (undock enabled only
    /// while unlocked, no panel maximised and the panel not auto-hidden).
    std::function<void(TDockPanel* Panel, TDockPanelActions& Actions)> OnUpdateActions;
    /// Asked before a floating panel may dock into the site; false refuses it.
    std::function<bool(TDockPanel* Panel)> OnCanDock;
    /// Where a floating panel's window stands on the screen, in the convention of `QWidget::geometry`;
    /// empty when the window system cannot tell. By default the X server is asked; null asks nothing.
    std::function<std::optional<QPoint>(const QWidget& Window)> ReadWindowPlace = WindowSystemPlace;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

Q_SIGNALS:
    /// A panel entered the arrangement (shown) or left it through the layer (hidden; before any
    /// destroy).
    void PanelShown(TDockPanel* Panel);
    void PanelHidden(TDockPanel* Panel);
    /// `HidePanel` is about to take a panel out of the arrangement; a handler may still rearrange
    /// (undo a maximisation) before it goes.
    void PanelHiding(TDockPanel* Panel);
    /// The active control changed (null: none).
    void ActiveControlChanged(TDockPanel* Panel);
    /// A panel's custom caption button (maximise/restore) was pressed.
    void CustomButtonClicked(TDockPanel* Panel);

public:
    /// The auto-hide strips and slide-out frame of the window (owned by the manager).
    TDockAutoHide& AutoHide() const;

private:
    /// Brings the window's layout up to date so that geometry read afterwards is final, shown or not.
    void ActivateLayout() const;
    /// Docks `Panel` on its own in the left area (out of any split or tab group) and shows it; the
    /// other docked panels must be hidden already.
    void DockAloneAndShow(TDockPanel* Panel);
    /// The docked, showing places as nested splits read from their rectangles; false when they do
    /// not form nested splits (or nothing is docked).
    bool ReadPlaceTree(TDockPlaceNode& Root) const;
    /// The place (a tab group or a lone panel) of `Panel`, a docked panel: its tabs in tab order,
    /// the hidden members of its tab container after them.
    TDockPlaceNode PlaceOf(TDockPanel* Panel) const;
    /// Docks `Panel` beside `Group` (a place or a split of places holding `Anchor`, a showing tab or
    /// lone panel): every other member leaves the group's place, `Panel` splits it with `Anchor`, and
    /// the group is re-made around `Anchor` in its share.
    bool DockBesidePlaces(TDockPanel* Panel, const TDockPlaceNode& Group, TDockPanel* Anchor,
                          TDockRegion Region);
    /// Takes `Panel` out of auto-hide and floating before it is docked; returns whether it was in the
    /// arrangement.
    bool TakeForDocking(TDockPanel* Panel);
    /// `Panel` was docked: it counts as placed and docked last, and is announced unless `WasIn`.
    void Docked(TDockPanel* Panel, bool WasIn);
    /// What Docked records before the layout pass.
    void MarkDocked(TDockPanel* Panel);
    /// The split beside a target alone in its place (no tab container).
    void SplitBeside(TDockPanel* Panel, TDockPanel* Target, TDockRegion Region);
    /// Re-makes `Node` around `Anchor` (docked alone), leaving `Except` out.
    void RebuildPlaces(const TDockPlaceNode& Node, TDockPanel* Anchor, TDockPanel* Except);
    /// Makes `Panel` the current tab of its tab group.
    void BringToFront(TDockPanel* Panel);
    /// Brings the front tab of every place of `Node` (but `Except`) to the front again.
    void RaiseFronts(const TDockPlaceNode& Node, TDockPanel* Except);
    /// Moves the outer edges of the place that `Panels` share back onto `Place` (window coordinates).
    void RestorePlace(const QRect& Place, const QList<TDockPanel*>& Panels);
    /// Where `Panel`, about to hide, stands alone in its place (site coordinates): what showing it again
    /// gives back. Null when it is not docked alone (a tab, auto-hidden, floating, or a panel maximised).
    QRect HiddenPlace(TDockPanel* Panel) const;
    /// Puts the edges of `Panel`, just shown again, back on the place it was hidden from.
    void RestoreHiddenPlace(TDockPanel* Panel);
    /// Gives the children of each split of `Node` their recorded shares again.
    void RestoreShares(const TDockPlaceNode& Node);
    /// The panel's place in the arrangement in window coordinates: its rectangle with the tab bar of
    /// its tab group, when it has one.
    QRect PlaceRect(TDockPanel* Panel) const;
    /// The Qt tab bar that holds `Panel` as a tab (also a group whose other tabs are all hidden);
    /// null when the panel is in no tab container.
    QTabBar* TabBarOf(const TDockPanel* Panel) const;
    /// `QMainWindow::restoreState` that takes effect at once, also in a hidden window that is to show
    /// maximised or full screen (which Qt would otherwise lay out again later, from a stale copy).
    bool RestoreWindowState(const QByteArray& State);
    /// Qt's state of the window as the arrangement to save: the kept one while a panel is maximised.
    QByteArray ArrangementState() const;
    /// Gives every floating panel on the screen the place `ReadWindowPlace` reads for its window, where
    /// Qt's differs: Qt's state saves Qt's place.
    void TakeFloatingPlacesFromScreen();
    /// Features, allowed areas, the undock action and the caption bar of one panel from the lock,
    /// maximise and auto-hide state (and `OnUpdateActions`, `OnCanDock`).
    void UpdatePanel(TDockPanel* Panel);
    /// Makes the two panels share `Extent` pixels (separator included) along `Orientation`, `First`
    /// being the left or top one.
    void ShareEqually(TDockPanel* First, TDockPanel* Second, Qt::Orientation Orientation, int Extent);
    /// The docked, showing panel registered last; null when none.
    TDockPanel* LastDockedPanel(TDockPanel* Except) const;
    /// Forgets `Panel` everywhere (lists, active control, maximise, auto-hide) and takes it out of
    /// the window's layout; does not free it.
    void Forget(TDockPanel* Panel);
    void FocusChanged(QWidget* Old, QWidget* Now);
    void SetActive(TDockPanel* Panel);
    /// While the window has not shown yet, keeps every panel off the screen for a stream's restore
    /// (Qt shows the floating ones at once); `ShowKeptBack` puts the floating ones on it once the window
    /// has shown.
    void KeepOffScreen();
    /// After a restore under `KeepOffScreen`: the panels left floating wait for the window's show.
    void KeepFloatingForWindow();
    void ShowKeptBack();
    /// A panel that Qt docked by itself (a double-click on a floating panel's caption) and whose docked
    /// size Qt did not know gets room: its extent in the arrangement up to its preferred one, at most
    /// half of the site.
    void GiveRoomAfterQtDocked(TDockPanel* Panel);

    QMainWindow& FWindow;
    QPointer<QMainWindow> FWindowGuard;
    QPointer<TDockAutoHide> FAutoHide;
    TDockSeparatorStyle* FSeparatorStyle = nullptr;
    /// Qt's state of the window before `MaximizePanel` and the panels it hid; empty when none is
    /// maximised.
    QByteArray FMaximizeState;
    QList<QPointer<TDockPanel>> FMaximizeHidden;
    /// The panel docked last (`ShowPanel` puts a never-placed panel beside it).
    QPointer<TDockPanel> FLastDocked;
    QList<TDockPanel*> FControls;
    QPointer<TDockPanel> FActiveControl;
    QPointer<TDockPanel> FMaximized;
    TDockCaptionStyle FCaptionStyle = TDockCaptionStyle::ThemedQV1;
    std::optional<TDockingStyle> FDockingStyle;
    bool FLocked = true;
    bool FAutoHideEnabled = false;
    /// HideAllPanels is under way: the hidden tabs wait for its one layout pass.
    bool FHidingAll = false;
    /// Floating panels restored before the window showed: they go on the screen after it.
    QList<QPointer<TDockPanel>> FKeptBack;
    /// Panels that floated when a stream was loaded: Qt keeps no docked size for them.
    QList<QPointer<TDockPanel>> FNoDockedSize;
};

template <class T> QList<T*> TDockPanel::Find() const
{
    QList<T*> found;
    QWidget* content = Content();
    if (!content)
        return found;
    if (auto* self = qobject_cast<T*>(content))
        found << self;
    found << content->template findChildren<T*>();
    return found;
}

template <class T> QList<T*> TDockingManager::FindInPanels() const
{
    QList<T*> found;
    for (TDockPanel* panel : FControls)
        found << panel->template Find<T>();
    return found;
}
