/*
 * Docks a panel beside another panel or beside the whole split that holds it, while keeping that
 * split's inner arrangement. The current layout is first read into a tree of `TDockPlaceNode`,
 * which serves as the record of tabs, hidden members, fronts and rectangles while the docks are
 * moved about. The group is then reduced to one anchor panel, the new panel is split off beside
 * it, and the group is rebuilt inside the anchor's room. Outer edges, shares and front tabs are
 * restored last, in that order. Measurements come from the live window, so `ActivateLayout` has to
 * run between a change and the next reading.
 */
#include "mainwindow/widgets/docking/DockingManager.h"

#include "mainwindow/widgets/docking/DockPlaceNode.h"
#include <QMainWindow>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

/// Reads places that tile a rectangle as nested splits: every cut runs through the whole rectangle.
/// Empty when they do not (Qt's arrangements always do).
std::optional<TDockPlaceNode> NestedSplits(std::vector<TDockPlaceNode> Places)
{
    // A single place ends the recursion. The caller must pass at least one place, as the code
    // below takes the first part without a check.
    if (Places.size() == 1)
        return Places.front();
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        const auto start = [o](const QRect& r) { return o == Qt::Horizontal ? r.left() : r.top(); };
        const auto end = [o](const QRect& r) { return o == Qt::Horizontal ? r.right() : r.bottom(); };
        std::sort(Places.begin(), Places.end(), [&](const TDockPlaceNode& a, const TDockPlaceNode& b) {
            return start(a.Rect) < start(b.Rect);
        });
        // Sweeps the sorted places and opens a new part wherever one starts beyond everything
        // before it. With A at x 0..99, B at 104..199 and C below both at 0..199, the horizontal
        // sweep finds one part because C reaches 199. The vertical sweep then gives {A, B} and
        // {C}, and the recursion cuts A from B.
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
            // The sweep has already made every cut in this direction, so a part that is itself a
            // split runs in the other one. One part that can't be read makes the whole tree
            // unreadable.
            std::optional<TDockPlaceNode> child = NestedSplits(std::move(part));
            if (!child)
                return std::nullopt;
            split.Rect = split.Rect.united(child->Rect);
            split.Children.push_back(std::move(*child));
        }
        return split;
    }
    // No line runs clear through in either direction, as with four places set in a ring round a
    // fifth.
    return std::nullopt;
}

/// The split that holds `Panel`'s place directly; null when the place is the whole tree.
const TDockPlaceNode* ParentSplitOf(const TDockPlaceNode& Node, const TDockPanel* Panel)
{
    // Descends through the one child that contains the panel until that child is a place. A root
    // without children, or a panel not in the tree, gives null.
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

// --- the place tree: splits read back, places rebuilt, shares restored

void TDockingManager::SplitBeside(TDockPanel* Panel, TDockPanel* Target, TDockRegion Region)
{
    const Qt::Orientation o =
        Region == TDockRegion::Left || Region == TDockRegion::Right ? Qt::Horizontal : Qt::Vertical;
    ActivateLayout();
    // Measured before the split, since afterwards the target has only part of this room left;
    // `ShareEqually` divides the old extent between the two.
    const int extent = Extent(PlaceRect(Target), o);
    // Has to come before `setFloating(false)`: the `topLevelChanged` handler takes a panel still
    // on this list for one docked by Qt and queues a resize of its own.
    FNoDockedSize.removeAll(Panel);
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
        // `Tabs` and `Hidden` are read by the same index, so each append to one needs its match in
        // the other.
        place.Tabs.append(tab);
        place.Hidden.append(false);
        if (!place.Front && IsShowing(tab))
            place.Front = tab;
    }
    if (tabs.isEmpty())
        return place;
    // With no tab showing, the first one stands in so that `Rect` can be measured; `ReadPlaceTree`
    // drops such a place because its front is not showing.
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

// Leaves `Root` untouched when it returns false, which happens when nothing docked is showing or
// the places don't form nested splits.
bool TDockingManager::ReadPlaceTree(TDockPlaceNode& Root) const
{
    ActivateLayout();
    std::vector<TDockPlaceNode> places;
    QSet<TDockPanel*> seen;
    for (TDockPanel* panel : FControls) {
        if (seen.contains(panel) || !IsDocked(panel))
            continue;
        TDockPlaceNode place = PlaceOf(panel);
        // Marks the whole container, hidden members included, so that a tab group gives one place
        // and not one for each tab.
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
    // Read while `Panel` is still where it was, so the group may name `Panel` itself; the
    // rebuilding steps therefore get it as the panel to leave out.
    TDockPlaceNode tree;
    if (ReadPlaceTree(tree)) {
        // Points into `tree`, which must outlive the call that uses it. Null means the target's
        // place is the only one, so docking beside the panel is the same as docking beside the
        // group.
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
    // The room the group holds once `Panel` has been taken out and the layout has settled; the
    // rectangles inside `Group` date from before that.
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
    // The anchor now stands for the whole group, so this split puts `Panel` beside all of it. If
    // the anchor is 604 wide with 4-pixel separators, each side is asked to take 300, and the
    // rebuild then divides only the anchor's 300.
    SplitBeside(Panel, Anchor, Region);
    RebuildPlaces(Group, Anchor, Panel);
    ActivateLayout();
    // Waiting in the other area took room from the panels around the group: its outer edges go
    // back where they were, then its parts get their shares again.
    RestorePlace(place, members + QList<TDockPanel*>{Panel});
    RestoreShares(Group);
    // Comes after the rebuild, since tabbing and showing panels there can leave a different tab in
    // front.
    RaiseFronts(Group, Panel);
    Docked(Panel, wasIn);
    return true;
}

// Expects `Anchor` to fill the node's room alone and carves the other members out of it. `Except`
// is skipped throughout, as it has already been docked outside the group.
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
    // One panel stands for each child at this level. A null entry is a child with no showing panel
    // besides `Except`; it gets no room.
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
    // Works outwards from the anchor, each panel split off the one placed before it. For children
    // A B C D with the anchor in B, C goes after B and D after C, then the second loop puts A
    // before B.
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
    // Only now may the children be filled in: had one been divided earlier, a later split at this
    // level would have landed beside a fragment of it instead of beside the whole child.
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

void TDockingManager::RestorePlace(const QRect& Place, const QList<TDockPanel*>& Panels)
{
    if (Place.isNull())
        return;
    const QRect site = SiteRect();
    const int sep = SplitterSize();
    // Site coordinates of the separators' middles around the place.
    const QRect inSite = Place.translated(-site.topLeft());
    // The separator lies just outside the place. With a width of 4, a place from x 304 to 599 has
    // separators at 300..303 and 600..603, so the middles are 302 and 602. An edge on the site's
    // border has no separator to move and is skipped.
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
        // Measured afresh for each edge, because moving the previous one may have changed these
        // rectangles.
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
            // One panel touching the side is enough to move that edge, so the search stops at the
            // first.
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
        // Sums the children's present extents without the separators between them, so it compares
        // directly with the sum of the recorded ones.
        now += Extent(current, Node.Orientation);
    }
    const int before = std::accumulate(recorded.begin(), recorded.end(), 0);
    // Sharing needs two parts at least, and the check on `before` guards the division below.
    if (docks.size() > 1 && before > 0 && now > 0) {
        QList<int> sizes;
        // Scales the recorded extents to the room there is now: 300 and 100 in a room of 200
        // become 150 and 50. No part is asked to go below 1 pixel.
        for (const int extent : std::as_const(recorded))
            sizes.append(std::max(1, int(std::lround(double(extent) * now / before))));
        FWindow.resizeDocks(docks, sizes, Node.Orientation);
        ActivateLayout();
    }
    // Outer splits are settled first, since each inner split shares out the extent its parent has
    // just given it.
    for (const TDockPlaceNode& child : Node.Children)
        RestoreShares(child);
}

void TDockingManager::ShareEqually(TDockPanel* First, TDockPanel* Second, Qt::Orientation Orientation,
                                   int Extent)
{
    ActivateLayout();
    // The separator comes out of the room first, and an odd pixel goes to the second panel: 605
    // with a separator of 4 leaves 601, shared as 300 and 301. An extent smaller than the
    // separator counts as no room, and both are then asked for 1 pixel.
    const int room = std::max(0, Extent - SplitterSize());
    const int first = room / 2;
    FWindow.resizeDocks({First, Second}, {std::max(1, first), std::max(1, room - first)}, Orientation);
    ActivateLayout();
}
