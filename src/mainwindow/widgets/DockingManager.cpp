#include "mainwindow/widgets/DockingManager.h"

#include "mainwindow/widgets/DockAutoHide.h"
#include "mainwindow/widgets/DockAutoHideFrame.h"
#include "mainwindow/widgets/DockSeparatorStyle.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

/// The envelope of `SaveToStream`: "ODK1" and the format version this code writes and reads.
constexpr quint32 kStreamMagic = 0x4F444B31;
constexpr quint32 kStreamVersion = 1;
constexpr QDataStream::Version kStreamDataVersion = QDataStream::Qt_6_0;
/// Smallest size of a floating panel in pixels.
constexpr int kMinFloatingExtent = 150;

bool ValidEdge(qint32 Edge)
{
    return Edge == Qt::LeftDockWidgetArea || Edge == Qt::RightDockWidgetArea ||
           Edge == Qt::TopDockWidgetArea || Edge == Qt::BottomDockWidgetArea;
}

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

/// A place of the arrangement (a lone panel or a tab group) or a split of places side by side
/// (`Orientation` horizontal) or one above the other (vertical), as Qt nests them.
struct TDockPlaceNode
{
    /// Window coordinates, the tab bar of a tab group included.
    QRect Rect;
    /// A place: its showing tabs in tab order, then the hidden members of its tab container.
    QList<TDockPanel*> Tabs;
    QList<bool> Hidden;
    TDockPanel* Front = nullptr;
    /// A split: its parts in order (left to right, top to bottom); empty for a place.
    Qt::Orientation Orientation = Qt::Horizontal;
    std::vector<TDockPlaceNode> Children;

    bool IsPlace() const { return Children.empty(); }
    /// The first showing panel of the node other than `Except`; null when none.
    TDockPanel* Anchor(const TDockPanel* Except) const
    {
        if (!IsPlace()) {
            for (const TDockPlaceNode& child : Children)
                if (TDockPanel* anchor = child.Anchor(Except))
                    return anchor;
            return nullptr;
        }
        for (qsizetype i = 0; i < Tabs.size(); ++i)
            if (!Hidden[i] && Tabs[i] != Except)
                return Tabs[i];
        return nullptr;
    }
    bool Contains(const TDockPanel* Panel) const
    {
        if (IsPlace())
            return Tabs.contains(Panel);
        return std::any_of(Children.begin(), Children.end(),
                           [Panel](const TDockPlaceNode& child) { return child.Contains(Panel); });
    }
    /// Every panel of the node, places in order.
    QList<TDockPanel*> Members() const
    {
        if (IsPlace())
            return Tabs;
        QList<TDockPanel*> members;
        for (const TDockPlaceNode& child : Children)
            members += child.Members();
        return members;
    }
};

namespace {

/// Reads places that tile a rectangle as nested splits: every cut runs through the whole rectangle.
/// Empty when they do not (Qt's arrangements always do).
std::optional<TDockPlaceNode> NestedSplits(std::vector<TDockPlaceNode> Places)
{
    if (Places.size() == 1)
        return Places.front();
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        const auto start = [o](const QRect& r) { return o == Qt::Horizontal ? r.left() : r.top(); };
        const auto end = [o](const QRect& r) { return o == Qt::Horizontal ? r.right() : r.bottom(); };
        std::sort(Places.begin(), Places.end(), [&](const TDockPlaceNode& a, const TDockPlaceNode& b) {
            return start(a.Rect) < start(b.Rect);
        });
        std::vector<std::vector<TDockPlaceNode>> parts;
        int reach = 0;
        for (TDockPlaceNode& place : Places) {
            if (parts.empty() || start(place.Rect) > reach)
                parts.emplace_back();
            reach = parts.back().empty() ? end(place.Rect) : std::max(reach, end(place.Rect));
            parts.back().push_back(std::move(place));
        }
        if (parts.size() < 2) {
            // Nothing was cut: put them back for the other direction.
            Places = std::move(parts.front());
            continue;
        }
        TDockPlaceNode split;
        split.Orientation = o;
        for (std::vector<TDockPlaceNode>& part : parts) {
            std::optional<TDockPlaceNode> child = NestedSplits(std::move(part));
            if (!child)
                return std::nullopt;
            split.Rect = split.Rect.united(child->Rect);
            split.Children.push_back(std::move(*child));
        }
        return split;
    }
    return std::nullopt;
}

/// The split that holds `Panel`'s place directly; null when the place is the whole tree.
const TDockPlaceNode* ParentSplitOf(const TDockPlaceNode& Node, const TDockPanel* Panel)
{
    for (const TDockPlaceNode& child : Node.Children) {
        if (!child.Contains(Panel))
            continue;
        if (child.IsPlace())
            return &Node;
        return ParentSplitOf(child, Panel);
    }
    return nullptr;
}

int Extent(const QRect& Rect, Qt::Orientation Orientation)
{
    return Orientation == Qt::Horizontal ? Rect.width() : Rect.height();
}

} // namespace

// --- TDockPanel

TDockPanel::TDockPanel(TDockingManager& Manager, const QString& Key, const QString& Caption, QWidget* Parent)
    : QDockWidget(Caption, Parent), FManager(Manager)
{
    setObjectName(Key);
    FCaptionBar = new TDockCaptionBar(this);
    setTitleBarWidget(FCaptionBar);

    FCloseAction = new QAction(tr("Hide"), this);
    FUndockAction = new QAction(tr("Undock"), this);
    FAutoHideAction = new QAction(tr("Auto Hide"), this);
    FAutoHideAction->setCheckable(true);
    FCustomAction = new QAction(tr("Maximize/Restore"), this);
    connect(FCloseAction, &QAction::triggered, this, [this] {
        if (OnClose)
            OnClose(this);
        else
            FManager.HidePanel(this);
    });
    connect(FUndockAction, &QAction::triggered, this,
            [this] { FManager.FloatPanel(this, QRect(mapToGlobal(QPoint(0, 0)), size())); });
    connect(FAutoHideAction, &QAction::triggered, this,
            [this] { FManager.SetAutoHide(this, !FManager.IsAutoHidden(this)); });
    connect(FCustomAction, &QAction::triggered, this, [this] { Q_EMIT FManager.CustomButtonClicked(this); });

    connect(FCaptionBar, &TDockCaptionBar::CloseClicked, FCloseAction, &QAction::trigger);
    connect(FCaptionBar, &TDockCaptionBar::AutoHideClicked, FAutoHideAction, &QAction::trigger);
    connect(FCaptionBar, &TDockCaptionBar::MaximizeClicked, FCustomAction, &QAction::trigger);
}

void TDockPanel::SetPreferredSize(const QSize& Size)
{
    FPreferredSize = Size;
    updateGeometry();
}

void TDockPanel::SetMinimumPanelSize(const QSize& Size)
{
    setMinimumSize(Size.width(), Size.height() + FCaptionBar->sizeHint().height());
}

QSize TDockPanel::sizeHint() const
{
    return FPreferredSize.expandedTo(minimumSize());
}

// --- TDockingManager: set-up

TDockingManager::TDockingManager(QMainWindow& Window)
    : QObject(&Window), FWindow(Window), FWindowGuard(&Window)
{
    Q_ASSERT(!Window.centralWidget());
    // No animated docks: a split or a tab is in place as soon as the layout is activated, which the
    // presets and the measurements after them rely on.
    FWindow.setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    FWindow.setDockNestingEnabled(true);
    FWindow.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    FSeparatorStyle = new TDockSeparatorStyle();
    FWindow.setStyle(FSeparatorStyle);
    FAutoHide = new TDockAutoHide(FWindow);
    connect(FAutoHide, &TDockAutoHide::PinClicked, this, [this](QDockWidget* Dock) {
        if (auto* panel = qobject_cast<TDockPanel*>(Dock); panel && FControls.contains(panel))
            SetAutoHide(panel, false);
    });
    connect(qApp, &QApplication::focusChanged, this, &TDockingManager::FocusChanged);
}

TDockingManager::~TDockingManager()
{
    delete FAutoHide.data();
    // The window must not keep a style that is freed here.
    if (FWindowGuard && FWindowGuard->style() == FSeparatorStyle)
        FWindowGuard->setStyle(nullptr);
    delete FSeparatorStyle;
}

// --- panels

TDockPanel* TDockingManager::AddPanel(const QString& Key, const QString& Caption)
{
    Q_ASSERT(Key.isEmpty() || !FindPanel(Key));
    const QString key = Key.isEmpty() ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper() : Key;
    auto* panel = new TDockPanel(*this, key, Caption, &FWindow);
    // In the window's layout from the start (hidden), so that every saved arrangement names every
    // panel and loading one hides the panels it has hidden; `FPlaced` tells whether it was ever shown.
    FWindow.addDockWidget(Qt::LeftDockWidgetArea, panel);
    panel->hide();
    FControls.append(panel);
    connect(panel, &QObject::destroyed, this, [this, panel] {
        FControls.removeOne(panel);
        FMaximizeHidden.removeAll(nullptr);
    });
    connect(panel, &QDockWidget::topLevelChanged, this, [this, panel] { UpdatePanel(panel); });
    UpdatePanel(panel);
    if (OnRegister)
        OnRegister(panel);
    return panel;
}

TDockPanel* TDockingManager::FindPanel(const QString& Key) const
{
    for (TDockPanel* panel : FControls)
        if (panel->Key() == Key)
            return panel;
    return nullptr;
}

TDockPanel* TDockingManager::PanelOf(QWidget* Widget)
{
    for (QWidget* w = Widget; w; w = w->parentWidget())
        if (auto* panel = qobject_cast<TDockPanel*>(w))
            return panel;
    return nullptr;
}

void TDockingManager::FreePanel(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    Forget(Panel);
    delete Panel;
}

bool TDockingManager::SetPanelKey(TDockPanel* Panel, const QString& Key)
{
    if (!Panel || !FControls.contains(Panel) || Key.isEmpty())
        return false;
    const TDockPanel* owner = FindPanel(Key);
    if (owner && owner != Panel)
        return false;
    Panel->setObjectName(Key);
    return true;
}

void TDockingManager::Forget(TDockPanel* Panel)
{
    if (FMaximized == Panel)
        RestoreMaximized();
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    const bool tab = TabBarOf(Panel) != nullptr;
    FWindow.removeDockWidget(Panel);
    if (tab)
        ActivateLayout(); // the tab bar lets the panel go and names the new front tab
    FControls.removeOne(Panel);
    FMaximizeHidden.removeAll(Panel);
    if (FLastDocked == Panel)
        FLastDocked = nullptr;
    if (FActiveControl == Panel)
        SetActive(nullptr);
}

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
    const auto bars = FWindow.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
    for (const QToolBar* bar : bars) {
        if (bar->isHidden() || bar->isWindow())
            continue;
        const QRect r = bar->geometry();
        switch (FWindow.toolBarArea(bar)) {
        case Qt::TopToolBarArea:
            site.setTop(std::max(site.top(), r.bottom() + 1));
            break;
        case Qt::BottomToolBarArea:
            site.setBottom(std::min(site.bottom(), r.top() - 1));
            break;
        case Qt::LeftToolBarArea:
            site.setLeft(std::max(site.left(), r.right() + 1));
            break;
        case Qt::RightToolBarArea:
            site.setRight(std::min(site.right(), r.left() - 1));
            break;
        default:
            break;
        }
    }
    const auto statusBars = FWindow.findChildren<QStatusBar*>(Qt::FindDirectChildrenOnly);
    for (const QStatusBar* status : statusBars)
        if (!status->isHidden())
            site.setBottom(std::min(site.bottom(), status->geometry().top() - 1));
    return site;
}

void TDockingManager::DockAloneAndShow(TDockPanel* Panel)
{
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
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    if (Panel->isFloating())
        Panel->setFloating(false);
    return wasIn;
}

void TDockingManager::Docked(TDockPanel* Panel, bool WasIn)
{
    Panel->FPlaced = true;
    FMaximizeHidden.removeAll(Panel);
    FLastDocked = Panel;
    UpdatePanel(Panel);
    ActivateLayout();
    if (!WasIn)
        Q_EMIT PanelShown(Panel);
}

void TDockingManager::SplitBeside(TDockPanel* Panel, TDockPanel* Target, TDockRegion Region)
{
    const Qt::Orientation o =
        Region == TDockRegion::Left || Region == TDockRegion::Right ? Qt::Horizontal : Qt::Vertical;
    ActivateLayout();
    const int extent = Extent(PlaceRect(Target), o);
    if (Panel->isFloating())
        Panel->setFloating(false);
    FWindow.splitDockWidget(Target, Panel, o);
    Panel->show();
    if (Region == TDockRegion::Right || Region == TDockRegion::Bottom) {
        ShareEqually(Target, Panel, o, extent);
        return;
    }
    // Qt places a split panel only after its target: place it after, then move the target after it.
    FWindow.splitDockWidget(Panel, Target, o);
    ShareEqually(Panel, Target, o, extent);
}

TDockPlaceNode TDockingManager::PlaceOf(TDockPanel* Panel) const
{
    TDockPlaceNode place;
    const QList<TDockPanel*> tabs = TabGroup(Panel);
    for (TDockPanel* tab : tabs) {
        place.Tabs.append(tab);
        place.Hidden.append(false);
        if (!place.Front && IsShowing(tab))
            place.Front = tab;
    }
    if (tabs.isEmpty())
        return place;
    if (!place.Front)
        place.Front = tabs.front();
    // Qt keeps hidden panels in the tab container; only its own list of the container names them.
    const QList<QDockWidget*> buddies = FWindow.tabifiedDockWidgets(tabs.front());
    for (QDockWidget* dock : buddies) {
        auto* panel = qobject_cast<TDockPanel*>(dock);
        if (panel && FControls.contains(panel) && !place.Tabs.contains(panel) && panel->isHidden()) {
            place.Tabs.append(panel);
            place.Hidden.append(true);
        }
    }
    place.Rect = PlaceRect(place.Front);
    return place;
}

bool TDockingManager::ReadPlaceTree(TDockPlaceNode& Root) const
{
    ActivateLayout();
    std::vector<TDockPlaceNode> places;
    QSet<TDockPanel*> seen;
    for (TDockPanel* panel : FControls) {
        if (seen.contains(panel) || !IsDocked(panel))
            continue;
        TDockPlaceNode place = PlaceOf(panel);
        for (TDockPanel* tab : std::as_const(place.Tabs))
            seen.insert(tab);
        if (!place.Tabs.isEmpty() && IsShowing(place.Front))
            places.push_back(std::move(place));
    }
    if (places.empty())
        return false;
    std::optional<TDockPlaceNode> tree = NestedSplits(std::move(places));
    if (!tree)
        return false;
    Root = std::move(*tree);
    return true;
}

bool TDockingManager::DockPanelBesideGroup(TDockPanel* Panel, TDockPanel* Target, TDockRegion Region)
{
    if (!Panel || !Target || Panel == Target || !FControls.contains(Panel) || !FControls.contains(Target) ||
        !IsDocked(Target))
        return false;
    if (Region == TDockRegion::Inside)
        return DockPanel(Panel, Target, Region);
    // A tab group is the group; hidden members of a tab container make none (they take no room).
    if (IsTabbed(Target))
        return DockPanel(Panel, Target, Region);
    TDockPlaceNode tree;
    if (ReadPlaceTree(tree)) {
        const TDockPlaceNode* group = ParentSplitOf(tree, Target);
        if (!group)
            return DockPanel(Panel, Target, Region);
        return DockBesidePlaces(Panel, *group, Target, Region);
    }
    // Not nested splits: the side of the whole site (Qt appends to the end of the area, which is
    // its right or bottom side).
    const bool wasIn = TakeForDocking(Panel);
    FWindow.addDockWidget(Qt::LeftDockWidgetArea, Panel,
                          Region == TDockRegion::Left || Region == TDockRegion::Right ? Qt::Horizontal
                                                                                      : Qt::Vertical);
    Panel->show();
    Docked(Panel, wasIn);
    return true;
}

bool TDockingManager::DockBesidePlaces(TDockPanel* Panel, const TDockPlaceNode& Group, TDockPanel* Anchor,
                                       TDockRegion Region)
{
    if (!Anchor || Anchor == Panel)
        return false;
    const bool wasIn = TakeForDocking(Panel);
    ActivateLayout();
    QRect place;
    for (TDockPanel* member : Group.Members())
        if (IsShowing(member) && !member->isFloating())
            place = place.united(PlaceRect(member));
    // The other members wait in another dock area meanwhile: Qt collapses each container left with
    // one item, so that the anchor stands alone in the group's place. They keep their visibility.
    const QList<TDockPanel*> members = Group.Members();
    for (TDockPanel* member : members) {
        if (member == Anchor)
            continue;
        const bool hidden = member->isHidden();
        FWindow.addDockWidget(Qt::RightDockWidgetArea, member);
        member->setVisible(!hidden);
    }
    SplitBeside(Panel, Anchor, Region);
    RebuildPlaces(Group, Anchor, Panel);
    ActivateLayout();
    // Waiting in the other area took room from the panels around the group: its outer edges go
    // back where they were, then its parts get their shares again.
    RestorePlace(place, members + QList<TDockPanel*>{Panel});
    RestoreShares(Group);
    RaiseFronts(Group, Panel);
    Docked(Panel, wasIn);
    return true;
}

void TDockingManager::RebuildPlaces(const TDockPlaceNode& Node, TDockPanel* Anchor, TDockPanel* Except)
{
    if (Node.IsPlace()) {
        for (qsizetype i = 0; i < Node.Tabs.size(); ++i) {
            TDockPanel* tab = Node.Tabs[i];
            if (tab == Anchor || tab == Except)
                continue;
            FWindow.tabifyDockWidget(Anchor, tab);
            tab->setVisible(!Node.Hidden[i]);
        }
        return;
    }
    const std::size_t count = Node.Children.size();
    std::vector<TDockPanel*> anchors(count, nullptr);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (Node.Children[i].Contains(Anchor)) {
            at = i;
            anchors[i] = Anchor;
        } else {
            anchors[i] = Node.Children[i].Anchor(Except);
        }
    }
    const bool across = Node.Orientation == Qt::Horizontal;
    TDockPanel* previous = Anchor;
    for (std::size_t i = at + 1; i < count; ++i)
        if (anchors[i]) {
            SplitBeside(anchors[i], previous, across ? TDockRegion::Right : TDockRegion::Bottom);
            previous = anchors[i];
        }
    previous = Anchor;
    for (std::size_t i = at; i-- > 0;)
        if (anchors[i]) {
            SplitBeside(anchors[i], previous, across ? TDockRegion::Left : TDockRegion::Top);
            previous = anchors[i];
        }
    for (std::size_t i = 0; i < count; ++i)
        if (anchors[i])
            RebuildPlaces(Node.Children[i], anchors[i], Except);
}

void TDockingManager::RaiseFronts(const TDockPlaceNode& Node, TDockPanel* Except)
{
    for (const TDockPlaceNode& child : Node.Children)
        RaiseFronts(child, Except);
    if (!Node.IsPlace() || !Node.Front || Node.Front == Except || Node.Front->isHidden())
        return;
    BringToFront(Node.Front);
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

void TDockingManager::RestorePlace(const QRect& Place, const QList<TDockPanel*>& Panels)
{
    if (Place.isNull())
        return;
    const QRect site = SiteRect();
    const int sep = SplitterSize();
    // Site coordinates of the separators' middles around the place.
    const QRect inSite = Place.translated(-site.topLeft());
    const struct
    {
        TDockEdge Edge;
        bool OnBorder;
        int Middle;
    } edges[] = {
        {TDockEdge::Left, Place.left() <= site.left(), inSite.left() - sep + sep / 2},
        {TDockEdge::Top, Place.top() <= site.top(), inSite.top() - sep + sep / 2},
        {TDockEdge::Right, Place.right() >= site.right(), inSite.right() + 1 + sep / 2},
        {TDockEdge::Bottom, Place.bottom() >= site.bottom(), inSite.bottom() + 1 + sep / 2},
    };
    for (const auto& edge : edges) {
        if (edge.OnBorder)
            continue;
        // A panel of the place on that side moves the edge; the neighbour across it gives the room.
        QRect now;
        for (TDockPanel* panel : Panels)
            if (IsShowing(panel) && !panel->isFloating())
                now = now.united(PlaceRect(panel));
        for (TDockPanel* panel : Panels) {
            if (!IsShowing(panel) || panel->isFloating())
                continue;
            const QRect r = PlaceRect(panel);
            const bool onSide = (edge.Edge == TDockEdge::Left && r.left() == now.left()) ||
                                (edge.Edge == TDockEdge::Top && r.top() == now.top()) ||
                                (edge.Edge == TDockEdge::Right && r.right() == now.right()) ||
                                (edge.Edge == TDockEdge::Bottom && r.bottom() == now.bottom());
            if (onSide) {
                SetPanelEdge(panel, edge.Edge, edge.Middle);
                break;
            }
        }
    }
}

void TDockingManager::RestoreShares(const TDockPlaceNode& Node)
{
    if (Node.IsPlace())
        return;
    QList<QDockWidget*> docks;
    QList<int> recorded;
    int now = 0;
    for (const TDockPlaceNode& child : Node.Children) {
        TDockPanel* anchor = child.Anchor(nullptr);
        if (!anchor || anchor->isHidden())
            continue;
        docks.append(anchor);
        recorded.append(Extent(child.Rect, Node.Orientation));
        QRect current;
        for (TDockPanel* member : child.Members())
            if (IsShowing(member) && !member->isFloating())
                current = current.united(PlaceRect(member));
        now += Extent(current, Node.Orientation);
    }
    const int before = std::accumulate(recorded.begin(), recorded.end(), 0);
    if (docks.size() > 1 && before > 0 && now > 0) {
        QList<int> sizes;
        for (const int extent : std::as_const(recorded))
            sizes.append(std::max(1, int(std::lround(double(extent) * now / before))));
        FWindow.resizeDocks(docks, sizes, Node.Orientation);
        ActivateLayout();
    }
    for (const TDockPlaceNode& child : Node.Children)
        RestoreShares(child);
}

void TDockingManager::ShareEqually(TDockPanel* First, TDockPanel* Second, Qt::Orientation Orientation,
                                   int Extent)
{
    ActivateLayout();
    const int room = std::max(0, Extent - SplitterSize());
    const int first = room / 2;
    FWindow.resizeDocks({First, Second}, {std::max(1, first), std::max(1, room - first)}, Orientation);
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
    bool wasIn = IsInArrangement(Panel);
    if (IsAutoHidden(Panel)) {
        FAutoHide->Remove(Panel);
    } else if (!Panel->FPlaced) {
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
    FMaximizeHidden.removeAll(Panel);
    UpdatePanel(Panel);
    if (!wasIn)
        Q_EMIT PanelShown(Panel);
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
    // QDockWidget::hide keeps the panel's place in the layout; show() returns it there.
    const bool tab = TabBarOf(Panel) != nullptr;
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
    const QList<TDockPanel*> panels = FControls;
    for (TDockPanel* panel : panels)
        if (FControls.contains(panel) && IsInArrangement(panel))
            HidePanel(panel);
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

// --- active control

void TDockingManager::SetActiveControl(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    ShowPanel(Panel);
    QWidget* focus = nullptr;
    if (QWidget* content = Panel->widget()) {
        if (content->focusPolicy() != Qt::NoFocus || content->focusProxy()) {
            focus = content;
        } else {
            const auto children = content->findChildren<QWidget*>();
            for (QWidget* child : children)
                if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden()) {
                    focus = child;
                    break;
                }
        }
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes; the panel is the active control all the same.
    SetActive(Panel);
}

void TDockingManager::FocusChanged(QWidget* Old, QWidget* Now)
{
    Q_UNUSED(Old);
    TDockPanel* panel = PanelOf(Now);
    // The content of a slid-out auto-hidden panel lives in the slide-out frame meanwhile.
    for (QWidget* w = Now; !panel && w && FAutoHide; w = w->parentWidget())
        if (qobject_cast<TDockAutoHideFrame*>(w))
            panel = qobject_cast<TDockPanel*>(FAutoHide->SlidOutDock());
    if (panel && FControls.contains(panel))
        SetActive(panel);
}

void TDockingManager::SetActive(TDockPanel* Panel)
{
    if (FActiveControl == Panel)
        return;
    if (FActiveControl)
        FActiveControl->CaptionBar()->SetActive(false);
    FActiveControl = Panel;
    if (Panel)
        Panel->CaptionBar()->SetActive(true);
    Q_EMIT ActiveControlChanged(Panel);
}

// --- lock and actions

void TDockingManager::SetLocked(bool Locked)
{
    FLocked = Locked;
    UpdateDocking();
}

void TDockingManager::UpdateDocking()
{
    const QList<TDockPanel*> panels = FControls;
    for (TDockPanel* panel : panels)
        UpdatePanel(panel);
    ActivateLayout();
}

void TDockingManager::UpdatePanel(TDockPanel* Panel)
{
    TDockPanelActions actions;
    actions.UndockEnabled = !FLocked && !FMaximized && !IsAutoHidden(Panel);
    if (OnUpdateActions)
        OnUpdateActions(Panel, actions);
    const bool floating = Panel->isFloating();
    Panel->FUndockAction->setEnabled(actions.UndockEnabled && !floating);
    if (floating) {
        // A floating panel moves by its caption whatever its features; it may dock (by dragging or
        // double-clicking the caption) only when allowed.
        const bool canDock = !FLocked && (!OnCanDock || OnCanDock(Panel));
        Panel->setAllowedAreas(canDock ? Qt::AllDockWidgetAreas : Qt::NoDockWidgetArea);
        Panel->setFeatures(canDock ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                                   : QDockWidget::NoDockWidgetFeatures);
        Panel->CaptionBar()->SetDragEnabled(true);
    } else {
        Panel->setAllowedAreas(Qt::AllDockWidgetAreas);
        Panel->setFeatures(actions.UndockEnabled
                               ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                               : QDockWidget::NoDockWidgetFeatures);
        Panel->CaptionBar()->SetDragEnabled(actions.UndockEnabled);
    }
    Panel->CaptionBar()->SetLocked(FLocked);
    Panel->CaptionBar()->SetCaptionStyle(FCaptionStyle);
    if (FDockingStyle)
        Panel->CaptionBar()->SetStyleMetrics(FDockingStyle->CaptionFontHeight,
                                             FDockingStyle->ActiveCaptionFontHeight,
                                             FDockingStyle->CaptionButtonSize);
    Panel->CaptionBar()->SetAutoHideAllowed(FAutoHideEnabled);
    const bool autoHidden = IsAutoHidden(Panel);
    Panel->FAutoHideAction->setEnabled(FAutoHideEnabled || autoHidden);
    Panel->FAutoHideAction->setChecked(autoHidden);
}

// --- auto-hide

void TDockingManager::SetAutoHideEnabled(bool Enabled)
{
    FAutoHideEnabled = Enabled;
    UpdateDocking();
}

void TDockingManager::SetAutoHide(TDockPanel* Panel, bool AutoHide)
{
    if (!Panel || !FControls.contains(Panel))
        return;
    if (AutoHide) {
        if (!FAutoHideEnabled || IsAutoHidden(Panel) || !IsDocked(Panel) || FMaximized == Panel)
            return;
        Panel->FAutoHidePlace = PlaceRect(Panel).translated(-SiteRect().topLeft());
        FAutoHide->Add(Panel, TDockAutoHide::NearestEdge(FWindow, Panel));
    } else {
        if (!IsAutoHidden(Panel))
            return;
        FAutoHide->Remove(Panel);
    }
    UpdatePanel(Panel);
    ActivateLayout();
}

bool TDockingManager::IsAutoHidden(TDockPanel* Panel) const
{
    return Panel && FAutoHide && FAutoHide->Contains(Panel);
}

Qt::DockWidgetArea TDockingManager::AutoHideEdge(TDockPanel* Panel) const
{
    return FAutoHide ? FAutoHide->Edge(Panel) : Qt::NoDockWidgetArea;
}

// --- maximise

void TDockingManager::MaximizePanel(TDockPanel* Panel)
{
    if (!Panel || !FControls.contains(Panel) || FMaximized == Panel)
        return;
    if (FMaximized) {
        // Another replaces the maximised one; the kept arrangement stays the one from before the first.
        FMaximized->CaptionBar()->SetMaximized(false);
    } else {
        ActivateLayout();
        FMaximizeState = FWindow.saveState();
    }
    if (IsAutoHidden(Panel))
        FAutoHide->Remove(Panel);
    for (TDockPanel* other : FControls)
        if (other != Panel && !other->isHidden()) {
            other->hide();
            FMaximizeHidden.append(other);
        }
    if (IsDocked(Panel)) {
        Panel->show();
        Panel->FPlaced = true;
        FMaximizeHidden.removeAll(Panel);
    } else {
        DockAloneAndShow(Panel);
    }
    FMaximized = Panel;
    Panel->CaptionBar()->SetMaximized(true);
    UpdateDocking();
}

void TDockingManager::RestoreMaximized()
{
    if (!FMaximized && FMaximizeState.isEmpty())
        return;
    const QByteArray state = FMaximizeState;
    const QList<QPointer<TDockPanel>> hidden = FMaximizeHidden;
    if (FMaximized)
        FMaximized->CaptionBar()->SetMaximized(false);
    FMaximized = nullptr;
    FMaximizeState.clear();
    FMaximizeHidden.clear();
    if (!RestoreWindowState(state))
        for (const QPointer<TDockPanel>& panel : hidden)
            if (panel)
                panel->show();
    UpdateDocking();
}

void TDockingManager::DiscardMaximized()
{
    if (FMaximized)
        FMaximized->CaptionBar()->SetMaximized(false);
    FMaximized = nullptr;
    FMaximizeState.clear();
    FMaximizeHidden.clear();
    UpdateDocking();
}

// --- look

void TDockingManager::SetCaptionStyle(TDockCaptionStyle Style)
{
    FCaptionStyle = Style;
    for (TDockPanel* panel : FControls)
        panel->CaptionBar()->SetCaptionStyle(Style);
}

void TDockingManager::SetDockingStyle(const TDockingStyle& Style)
{
    FDockingStyle = Style;
    for (TDockPanel* panel : FControls)
        UpdatePanel(panel);
}

void TDockingManager::SetSplitterSize(int Pixels)
{
    FSeparatorStyle->SetSeparatorExtent(Pixels);
    ActivateLayout();
}

int TDockingManager::SplitterSize() const
{
    return FSeparatorStyle->SeparatorExtent();
}

// --- the arrangement as a stream

QByteArray TDockingManager::ArrangementState() const
{
    if (FMaximized && !FMaximizeState.isEmpty())
        return FMaximizeState;
    ActivateLayout();
    return FWindow.saveState();
}

bool TDockingManager::RestoreWindowState(const QByteArray& State)
{
    // Qt 6.4 does not apply a state restored into a hidden window that is to show maximised or full
    // screen when the state does not fit the window's present size: it keeps a copy and puts that in
    // place again on the window's later resizes. Whatever the layer changes meanwhile (docking, freeing
    // a panel, restoring again) is undone then, and the copy still points at the layout items those
    // changes freed, so the next layout pass crashes. Without those window states Qt applies the state
    // at once, as the layer relies on; the states are put back afterwards, the normal geometry kept.
    const Qt::WindowStates deferring = Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates states = FWindow.windowState();
    if (FWindow.isVisible() || !(states & deferring))
        return FWindow.restoreState(State);
    const QRect current = FWindow.geometry();
    QRect normal = FWindow.normalGeometry();
    if (!normal.isValid())
        normal = current;
    FWindow.setWindowState(states & ~deferring);
    const bool restored = FWindow.restoreState(State);
    // Entering the window state again records the geometry it has then as the normal one.
    FWindow.setGeometry(normal);
    FWindow.setWindowState(states);
    FWindow.setGeometry(current);
    return restored;
}

QByteArray TDockingManager::SaveToStream() const
{
    QByteArray result;
    QDataStream out(&result, QIODevice::WriteOnly);
    out.setVersion(kStreamDataVersion);
    out << kStreamMagic << kStreamVersion << ArrangementState();
    QList<TDockPanel*> autoHidden;
    const QList<QDockWidget*> docks = FAutoHide->Docks();
    for (QDockWidget* dock : docks)
        if (auto* panel = qobject_cast<TDockPanel*>(dock); panel && FControls.contains(panel))
            autoHidden.append(panel);
    out << qint32(autoHidden.size());
    for (TDockPanel* panel : autoHidden)
        out << panel->Key() << qint32(FAutoHide->Edge(panel)) << panel->FAutoHidePlace;
    out << (FMaximized ? FMaximized->Key() : QString());
    return result;
}

bool TDockingManager::LoadFromStream(const QByteArray& Stream)
{
    // Everything is read and checked before the arrangement changes.
    QDataStream in(Stream);
    in.setVersion(kStreamDataVersion);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kStreamMagic || version != kStreamVersion)
        return false;
    QByteArray state;
    qint32 count = 0;
    in >> state >> count;
    // Each entry takes at least 24 bytes (an empty key's length, the edge and the place).
    const qint64 left = Stream.size() - in.device()->pos();
    if (in.status() != QDataStream::Ok || state.isEmpty() || count < 0 || count > left / 24)
        return false;
    struct TAutoHidden
    {
        QString Key;
        Qt::DockWidgetArea Edge;
        QRect Place;
    };
    QList<TAutoHidden> autoHidden;
    QSet<QString> keys;
    for (qint32 i = 0; i < count; ++i) {
        QString key;
        qint32 edge = 0;
        QRect place;
        in >> key >> edge >> place;
        if (in.status() != QDataStream::Ok || key.isEmpty() || !ValidEdge(edge) || keys.contains(key) ||
            (!place.isNull() && !place.isValid()))
            return false;
        keys.insert(key);
        autoHidden.append({key, Qt::DockWidgetArea(edge), place});
    }
    QString maximized;
    in >> maximized;
    if (in.status() != QDataStream::Ok || !in.atEnd() || keys.contains(maximized))
        return false;
    // Every panel the restored state positions counts as placed, hidden or not: showing it later puts
    // it back where the state has it. A panel never placed is taken out of the window's layout for the
    // restore, so that afterwards it is in the layout exactly when the state names it (Qt leaves the
    // panels the state does not name where they were).
    QList<TDockPanel*> unplaced;
    for (TDockPanel* panel : FControls)
        if (!panel->FPlaced && !IsAutoHidden(panel)) {
            unplaced.append(panel);
            FWindow.removeDockWidget(panel);
        }
    const auto keepInLayout = [this](TDockPanel* Panel) {
        FWindow.addDockWidget(Qt::LeftDockWidgetArea, Panel);
        Panel->hide();
    };
    // Qt reads its own part in a dry run first and leaves the window as it was when that fails.
    if (!RestoreWindowState(state)) {
        for (TDockPanel* panel : unplaced)
            keepInLayout(panel);
        return false;
    }
    for (TDockPanel* panel : unplaced) {
        if (panel->isFloating() || FWindow.dockWidgetArea(panel) != Qt::NoDockWidgetArea)
            panel->FPlaced = true;
        else
            keepInLayout(panel);
    }

    // The stream's maximisation and auto-hidden panels replace the present ones.
    if (FMaximized)
        FMaximized->CaptionBar()->SetMaximized(false);
    FMaximized = nullptr;
    FMaximizeState.clear();
    FMaximizeHidden.clear();
    // Taking a panel out of auto-hide or into it shows it for a moment, which moves its neighbours'
    // edges; reading the state again after each step gives the stream's sizes back (auto-hidden
    // panels are hidden in it).
    const QList<QDockWidget*> present = FAutoHide->Docks();
    for (QDockWidget* dock : present) {
        const bool hidden = dock->isHidden();
        FAutoHide->Remove(dock);
        if (hidden)
            dock->hide();
    }
    if (!present.isEmpty())
        RestoreWindowState(state);
    const int sep = SplitterSize();
    for (const TAutoHidden& entry : autoHidden) {
        TDockPanel* panel = FindPanel(entry.Key);
        if (!panel || panel->isFloating())
            continue;
        panel->show();
        panel->FPlaced = true;
        // Qt shrinks everything in proportion to make room for it; its edges go back where they were
        // when it was auto-hidden, so that taking it out of auto-hide later finds that place.
        if (entry.Place.isValid()) {
            const QRect& r = entry.Place;
            SetPanelEdge(panel, TDockEdge::Left, r.left() - sep + sep / 2);
            SetPanelEdge(panel, TDockEdge::Top, r.top() - sep + sep / 2);
            SetPanelEdge(panel, TDockEdge::Right, r.right() + 1 + sep / 2);
            SetPanelEdge(panel, TDockEdge::Bottom, r.bottom() + 1 + sep / 2);
        }
        panel->FAutoHidePlace = entry.Place;
        ActivateLayout();
        FAutoHide->Add(panel, entry.Edge);
    }
    if (!autoHidden.isEmpty())
        RestoreWindowState(state);
    if (TDockPanel* panel = maximized.isEmpty() ? nullptr : FindPanel(maximized))
        MaximizePanel(panel);
    UpdateDocking();
    return true;
}

TDockAutoHide& TDockingManager::AutoHide() const
{
    return *FAutoHide;
}
