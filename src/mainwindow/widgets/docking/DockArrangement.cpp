#include "mainwindow/widgets/docking/DockingManager.h"

#include "mainwindow/widgets/docking/DockAutoHide.h"
#include "mainwindow/widgets/docking/DockPlaceNode.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Smallest size of a floating panel in pixels.
constexpr int kMinFloatingExtent = 150;

/// The dock a tab of Qt's dock tab bars stands for: the tab's data holds the dock's address.
TDockPanel* DockOfTab(const QTabBar& Bar, int Index, const QList<TDockPanel*>& Panels)
{
    const QVariant data = Bar.tabData(Index);
    if (data.isValid()) {
        const auto address = data.value<quintptr>();
        for (TDockPanel* panel : Panels)
            if (reinterpret_cast<quintptr>(static_cast<QDockWidget*>(panel)) == address)
                return panel;
        return nullptr;
    }
    // Without data only the title can tell; it is unique among our panels in practice.
    for (TDockPanel* panel : Panels)
        if (panel->windowTitle() == Bar.tabText(Index))
            return panel;
    return nullptr;
}

} // namespace

// --- arrangement

void TDockingManager::ActivateLayout() const
{
    if (QLayout* layout = FWindow.layout())
        layout->activate();
}

QRect TDockingManager::SiteRect() const
{
    ActivateLayout();
    QRect site = FWindow.rect();
    if (const QWidget* menu = FWindow.menuWidget(); menu && !menu->isHidden())
        site.setTop(std::max(site.top(), menu->geometry().bottom() + 1));
    site = TDockAutoHide::SiteLessToolBars(FWindow, site);
    const auto statusBars = FWindow.findChildren<QStatusBar*>(Qt::FindDirectChildrenOnly);
    for (const QStatusBar* status : statusBars)
        if (!status->isHidden())
            site.setBottom(std::min(site.bottom(), status->geometry().top() - 1));
    return site;
}

void TDockingManager::DockAloneAndShow(TDockPanel* Panel)
{
    FNoDockedSize.removeAll(Panel);
    if (Panel->isFloating())
        Panel->setFloating(false);
    // Taken out and added again so it leaves any split or tab group it had.
    FWindow.removeDockWidget(Panel);
    FWindow.addDockWidget(Qt::LeftDockWidgetArea, Panel);
    Panel->show();
    Panel->FPlaced = true;
    FMaximizeHidden.removeAll(Panel);
}

void TDockingManager::SetMainItem(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    const bool wasIn = IsInArrangement(Panel);
    for (TDockPanel* other : FControls)
        if (other != Panel && IsDocked(other))
            other->hide();
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    DockAloneAndShow(Panel);
    FLastDocked = Panel;
    UpdatePanel(Panel);
    ActivateLayout();
    if (!wasIn)
        Q_EMIT PanelShown(Panel);
}

bool TDockingManager::DockPanel(TDockPanel* Panel, TDockPanel* Target, TDockRegion Region)
{
    if (!Panel || !Target || Panel == Target || !FControls.contains(Panel) || !FControls.contains(Target) ||
        !IsDocked(Target))
        return false;
    ActivateLayout();
    if (Region != TDockRegion::Inside) {
        // Qt splits inside the tab container and then places neither panel (also when the other tabs
        // are hidden): the split goes beside the whole tab group.
        const TDockPlaceNode place = PlaceOf(Target);
        if (place.Tabs.size() > 1)
            return DockBesidePlaces(Panel, place, place.Anchor(Panel), Region);
    }
    const bool wasIn = TakeForDocking(Panel);
    if (Region == TDockRegion::Inside) {
        FWindow.tabifyDockWidget(Target, Panel);
        Panel->show();
        BringToFront(Panel);
    } else {
        SplitBeside(Panel, Target, Region);
    }
    Docked(Panel, wasIn);
    return true;
}

bool TDockingManager::TakeForDocking(TDockPanel* Panel)
{
    const bool wasIn = IsInArrangement(Panel);
    FNoDockedSize.removeAll(Panel);
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    if (Panel->isFloating())
        Panel->setFloating(false);
    return wasIn;
}

bool TDockingManager::DockPanelsInside(const QList<TDockPanel*>& Panels, TDockPanel* Target)
{
    if (!Target || !FControls.contains(Target) || !IsDocked(Target))
        return false;
    ActivateLayout();
    QList<TDockPanel*> docked;
    QList<TDockPanel*> announced;
    for (TDockPanel* panel : Panels) {
        if (!panel || panel == Target || !FControls.contains(panel) || docked.contains(panel))
            continue;
        if (!TakeForDocking(panel))
            announced.append(panel);
        // Qt appends to the group's list of tabs; the tab bar follows at the layout pass.
        FWindow.tabifyDockWidget(Target, panel);
        panel->show();
        MarkDocked(panel);
        docked.append(panel);
    }
    if (docked.isEmpty())
        return true;
    BringToFront(docked.last());
    for (TDockPanel* panel : announced)
        Q_EMIT PanelShown(panel);
    return true;
}

void TDockingManager::MarkDocked(TDockPanel* Panel)
{
    Panel->FPlaced = true;
    Panel->ForgetHiddenPlace();
    FMaximizeHidden.removeAll(Panel);
    FLastDocked = Panel;
    UpdatePanel(Panel);
}

void TDockingManager::Docked(TDockPanel* Panel, bool WasIn)
{
    MarkDocked(Panel);
    ActivateLayout();
    if (!WasIn)
        Q_EMIT PanelShown(Panel);
}

void TDockingManager::BringToFront(TDockPanel* Panel)
{
    // The tab bar learns of a new tab when the layout runs; raising before that is lost. Raising
    // also does nothing to a panel that is already the window's last child, so the tab bar is told.
    ActivateLayout();
    Panel->raise();
    if (QTabBar* bar = TabBarOf(Panel))
        for (int i = 0; i < bar->count(); ++i)
            if (DockOfTab(*bar, i, FControls) == Panel)
                bar->setCurrentIndex(i);
    ActivateLayout();
}

QTabBar* TDockingManager::TabBarOf(const TDockPanel* Panel) const
{
    if (!Panel)
        return nullptr;
    // Qt's dock tab bars are children of the window; those it keeps unused are hidden.
    const auto bars = FWindow.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly);
    for (QTabBar* bar : bars) {
        if (bar->isHidden())
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (DockOfTab(*bar, i, FControls) == Panel)
                return bar;
    }
    return nullptr;
}

QRect TDockingManager::PlaceRect(TDockPanel* Panel) const
{
    QRect place = Panel->geometry();
    // A group of two or more tabs has its tab bar below the front panel; a lone tab has none shown.
    if (QTabBar* bar = TabBarOf(Panel); bar && bar->count() > 1)
        place = place.united(bar->geometry());
    return place;
}

void TDockingManager::SetPanelEdge(TDockPanel* Panel, TDockEdge Edge, int SitePos)
{
    if (!IsDocked(Panel))
        return;
    const QRect site = SiteRect();
    const QRect place = PlaceRect(Panel);
    const int sep = SplitterSize();
    const bool horizontal = Edge == TDockEdge::Left || Edge == TDockEdge::Right;
    const QList<TDockPanel*> group = TabGroup(Panel);

    // The panel across the separator: its place starts (or ends) within one separator width of the
    // edge and overlaps the panel along the edge.
    TDockPanel* neighbour = nullptr;
    QRect other;
    for (TDockPanel* candidate : FControls) {
        if (group.contains(candidate) || !IsDocked(candidate) || !IsShowing(candidate))
            continue;
        const QRect r = PlaceRect(candidate);
        bool across = false;
        switch (Edge) {
        case TDockEdge::Left:
            across = r.right() < place.left() && r.right() >= place.left() - sep - 1;
            break;
        case TDockEdge::Right:
            across = r.left() > place.right() && r.left() <= place.right() + sep + 1;
            break;
        case TDockEdge::Top:
            across = r.bottom() < place.top() && r.bottom() >= place.top() - sep - 1;
            break;
        case TDockEdge::Bottom:
            across = r.top() > place.bottom() && r.top() <= place.bottom() + sep + 1;
            break;
        }
        const bool overlaps = horizontal ? r.top() <= place.bottom() && r.bottom() >= place.top()
                                         : r.left() <= place.right() && r.right() >= place.left();
        if (across && overlaps) {
            neighbour = candidate;
            other = r;
            break;
        }
    }
    if (!neighbour)
        return;

    // The separator's first pixel, in window coordinates, and where its middle should go.
    int separator = 0;
    switch (Edge) {
    case TDockEdge::Left:
        separator = other.right() + 1;
        break;
    case TDockEdge::Right:
        separator = place.right() + 1;
        break;
    case TDockEdge::Top:
        separator = other.bottom() + 1;
        break;
    case TDockEdge::Bottom:
        separator = place.bottom() + 1;
        break;
    }
    const int wanted = SitePos + (horizontal ? site.left() : site.top());
    int delta = wanted - (separator + sep / 2);
    if (delta == 0)
        return;
    // The panel before the separator grows by delta, the one after it shrinks; both keep a pixel.
    const bool panelFirst = Edge == TDockEdge::Right || Edge == TDockEdge::Bottom;
    TDockPanel* first = panelFirst ? Panel : neighbour;
    TDockPanel* second = panelFirst ? neighbour : Panel;
    const QRect firstRect = panelFirst ? place : other;
    const QRect secondRect = panelFirst ? other : place;
    const int firstExtent = horizontal ? firstRect.width() : firstRect.height();
    const int secondExtent = horizontal ? secondRect.width() : secondRect.height();
    delta = std::clamp(delta, 1 - firstExtent, secondExtent - 1);
    FWindow.resizeDocks({first, second}, {firstExtent + delta, secondExtent - delta},
                        horizontal ? Qt::Horizontal : Qt::Vertical);
    ActivateLayout();
}

QRect TDockingManager::PanelRect(TDockPanel* Panel) const
{
    if (!IsDocked(Panel) || !IsShowing(Panel))
        return {};
    const QRect site = SiteRect();
    return Panel->geometry().translated(-site.topLeft());
}

void TDockingManager::FloatPanel(TDockPanel* Panel, const QRect& ScreenRect)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    const bool wasIn = IsInArrangement(Panel);
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    const bool tab = TabBarOf(Panel) != nullptr;
    Panel->setFloating(true);
    if (tab && FWindow.layout()) {
        // The tab bar lets the panel go and names the new front tab at a layout pass, which floating
        // alone does not ask for.
        FWindow.layout()->invalidate();
        ActivateLayout();
    }
    Panel->FPlaced = true;
    Panel->ForgetHiddenPlace();
    QRect rect = ScreenRect;
    rect.setSize(rect.size().expandedTo(QSize(kMinFloatingExtent, kMinFloatingExtent)));
    // Kept on the screen it is (mostly) on, so its caption can always be reached.
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = FWindow.screen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        rect.setWidth(std::min(rect.width(), std::max(kMinFloatingExtent, avail.width())));
        rect.setHeight(std::min(rect.height(), std::max(kMinFloatingExtent, avail.height())));
        rect.moveLeft(std::max(avail.left(), std::min(rect.left(), avail.right() + 1 - rect.width())));
        rect.moveTop(std::max(avail.top(), std::min(rect.top(), avail.bottom() + 1 - rect.height())));
    }
    Panel->setWindowState(Panel->windowState() &
                          ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    Panel->setGeometry(rect);
    Panel->show();
    FMaximizeHidden.removeAll(Panel);
    UpdatePanel(Panel);
    if (!wasIn)
        Q_EMIT PanelShown(Panel);
}

void TDockingManager::GiveRoomAfterQtDocked(TDockPanel* Panel)
{
    FNoDockedSize.removeAll(Panel);
    FNoDockedSize.removeAll(nullptr);
    if (!FControls.contains(Panel) || !IsDocked(Panel))
        return;
    const QSize site = SiteRect().size();
    const QSize wanted(std::min(Panel->PreferredSize().width(), site.width() / 2),
                       std::min(Panel->PreferredSize().height(), site.height() / 2));
    // Qt gives it what is left, down to its caption, tabs and tool bar over no text at all; a panel
    // that has half of its due keeps what it has.
    if (Panel->width() < wanted.width() / 2)
        FWindow.resizeDocks({Panel}, {wanted.width()}, Qt::Horizontal);
    if (Panel->height() < wanted.height() / 2)
        FWindow.resizeDocks({Panel}, {wanted.height()}, Qt::Vertical);
    ActivateLayout();
}

bool TDockingManager::IsFloating(TDockPanel* Panel) const
{
    return Panel && !Panel->isHidden() && Panel->isFloating();
}

bool TDockingManager::IsDocked(TDockPanel* Panel) const
{
    return Panel && !Panel->isHidden() && !Panel->isFloating() &&
           FWindow.dockWidgetArea(Panel) != Qt::NoDockWidgetArea;
}

TDockPanel* TDockingManager::LastDockedPanel(TDockPanel* Except) const
{
    if (FLastDocked && FLastDocked != Except && IsDocked(FLastDocked))
        return FLastDocked;
    for (qsizetype i = FControls.size() - 1; i >= 0; --i)
        if (FControls[i] != Except && IsDocked(FControls[i]))
            return FControls[i];
    return nullptr;
}

// --- tab groups

QList<TDockPanel*> TDockingManager::TabGroup(TDockPanel* Panel) const
{
    if (!Panel || Panel->isHidden())
        return {};
    if (Panel->isFloating())
        return {Panel};
    ActivateLayout();
    QTabBar* bar = TabBarOf(Panel);
    if (!bar)
        return {Panel};
    QList<TDockPanel*> group;
    for (int i = 0; i < bar->count(); ++i) {
        TDockPanel* panel = DockOfTab(*bar, i, FControls);
        if (panel && !panel->isHidden() && !panel->isFloating())
            group.append(panel);
    }
    if (!group.contains(Panel))
        return {Panel};
    return group;
}

// --- showing and hiding

void TDockingManager::ShowPanel(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    if (IsAutoHidden(Panel)) {
        // An auto-hidden panel stays auto-hidden: it slides out from its strip and goes back as the
        // pointer or the focus leaves it. Only the user's pin (or SetAutoHide) docks it again.
        FAutoHide->SlideOut(Panel);
        FMaximizeHidden.removeAll(Panel);
        UpdatePanel(Panel);
        return;
    }
    bool wasIn = IsInArrangement(Panel);
    if (!Panel->FPlaced) {
        // Never placed: beside the panel docked last, as a tab of it when it sits in a tab group
        // (docking announces the panel itself).
        if (TDockPanel* target = LastDockedPanel(Panel)) {
            wasIn = DockPanel(Panel, target, TabBarOf(target) ? TDockRegion::Inside : TDockRegion::Right);
        } else {
            FWindow.removeDockWidget(Panel);
            FWindow.addDockWidget(Qt::LeftDockWidgetArea, Panel);
        }
    }
    Panel->show();
    Panel->FPlaced = true;
    BringToFront(Panel);
    RestoreHiddenPlace(Panel);
    FMaximizeHidden.removeAll(Panel);
    UpdatePanel(Panel);
    if (!wasIn)
        Q_EMIT PanelShown(Panel);
}

void TDockingManager::RestoreHiddenPlace(TDockPanel* Panel)
{
    QRect place = std::exchange(Panel->FHiddenPlace, QRect());
    const QSize was = std::exchange(Panel->FHiddenSite, QSize());
    // Qt gives a panel shown again the extent it had, but its neighbours have grown into its room
    // meanwhile and the column is shared out anew: each hide and show would leave it smaller. Its
    // edges go back where they were when it was hidden.
    if (!place.isValid() || was.isEmpty() || FMaximized || !IsDocked(Panel) || TabGroup(Panel).size() > 1)
        return;
    const QRect site = SiteRect();
    if (site.size() != was) {
        const double x = double(site.width()) / was.width();
        const double y = double(site.height()) / was.height();
        place = QRect(QPoint(int(std::lround(place.left() * x)), int(std::lround(place.top() * y))),
                      QPoint(int(std::lround((place.right() + 1) * x)) - 1,
                             int(std::lround((place.bottom() + 1) * y)) - 1));
    }
    RestorePlace(place.translated(site.topLeft()), {Panel});
}

QRect TDockingManager::HiddenPlace(TDockPanel* Panel) const
{
    if (FMaximized || !IsDocked(Panel) || !IsShowing(Panel) || IsAutoHidden(Panel) || TabGroup(Panel).size() > 1)
        return {};
    return PlaceRect(Panel).translated(-SiteRect().topLeft());
}

void TDockingManager::HidePanel(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    const QPointer<TDockPanel> hiding(Panel);
    Q_EMIT PanelHiding(Panel);
    if (!hiding || !FControls.contains(Panel))
        return;
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    // Hiding them all rebuilds the arrangement: the old places mean nothing in the new one.
    Panel->ForgetHiddenPlace();
    if (!FHidingAll) {
        Panel->FHiddenPlace = HiddenPlace(Panel);
        Panel->FHiddenSite = SiteRect().size();
    }
    // QDockWidget::hide keeps the panel's place in the layout; show() returns it there.
    const bool tab = !FHidingAll && TabBarOf(Panel) != nullptr;
    Panel->hide();
    if (tab)
        ActivateLayout(); // the tab bar lets the panel go and names the new front tab
    FMaximizeHidden.removeAll(Panel);
    Q_EMIT PanelHidden(Panel);
    TDockHideAction action = TDockHideAction::Hide;
    const QPointer<TDockPanel> guard(Panel);
    if (Panel->OnHideEx)
        Panel->OnHideEx(Panel, action);
    if (action == TDockHideAction::Destroy && guard && FControls.contains(Panel)) {
        Forget(Panel);
        Panel->deleteLater();
    }
}

void TDockingManager::HideAllPanels()
{
    // One layout pass once all are hidden: no front tab is left to name meanwhile, and a pass per
    // hidden tab costs a pass over every dock.
    const QList<TDockPanel*> panels = FControls;
    {
        const QScopedValueRollback<bool> hidingAll(FHidingAll, true);
        for (TDockPanel* panel : panels)
            if (FControls.contains(panel) && IsInArrangement(panel))
                HidePanel(panel);
    }
    ActivateLayout();
}

bool TDockingManager::IsShowing(TDockPanel* Panel) const
{
    if (!Panel)
        return false;
    if (IsAutoHidden(Panel))
        return FAutoHide->SlidOutDock() == Panel;
    if (Panel->isHidden())
        return false;
    if (Panel->isFloating())
        return true;
    if (FWindow.dockWidgetArea(Panel) == Qt::NoDockWidgetArea)
        return false;
    // Asked on every idle turn, so without a layout pass: Qt's tab bar names the front tab. Qt puts a
    // new tab in the bar at once and drops hidden, floated or removed ones at the next layout pass,
    // which the layer runs right after each such change of a tab group.
    QTabBar* bar = TabBarOf(Panel);
    if (!bar || bar->count() < 2)
        return true;
    return DockOfTab(*bar, bar->currentIndex(), FControls) == Panel;
}

bool TDockingManager::IsInArrangement(TDockPanel* Panel) const
{
    if (!Panel)
        return false;
    if (IsAutoHidden(Panel) || FMaximizeHidden.contains(Panel))
        return true;
    return !Panel->isHidden() &&
           (Panel->isFloating() || FWindow.dockWidgetArea(Panel) != Qt::NoDockWidgetArea);
}
