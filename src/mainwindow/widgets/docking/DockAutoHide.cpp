/*
 * Tucks dock widgets of a main window away behind buttons in toolbar strips along its edges and
 * slides their content out over the window in one shared frame. Adding a dock records its size and
 * its neighbours' sizes, hides it and gives it a button; removing it undoes this. A click or a
 * rested pointer moves the dock's content widget into the frame, and Escape, the periodic leave
 * check or another dock sliding out brings it back. FOutDock and FOutContent describe the single
 * dock that is out, and FSlidingIn marks the time when its content is still in the frame but on
 * its way back. The content has to return to its dock before that dock is shown or the frame is
 * deleted.
 */
#include "mainwindow/widgets/docking/DockAutoHide.h"

#include "mainwindow/widgets/docking/DockAutoHideButton.h"
#include "mainwindow/widgets/docking/DockAutoHideFrame.h"
#include "mainwindow/widgets/docking/DockCaptionBar.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

/// How long the pointer rests on a button before its dock slides out (milliseconds).
constexpr int kHoverDelay = 300;
/// How often the slid-out frame looks whether pointer and focus have left it (milliseconds).
constexpr int kLeaveCheckInterval = 500;
/// Length of the slide animation (milliseconds).
constexpr int kSlideDuration = 150;

// The index into FStrips. The name table in Strip and the edge table in UpdateStrips use the same
// order, so the three change together: the bottom edge gives 3, which is "Bottom" and
// Qt::BottomDockWidgetArea there.
int StripIndex(Qt::DockWidgetArea Edge)
{
    switch (Edge) {
    case Qt::RightDockWidgetArea:
        return 1;
    case Qt::TopDockWidgetArea:
        return 2;
    case Qt::BottomDockWidgetArea:
        return 3;
    default:
        return 0;
    }
}

// Falls back to the left like StripIndex, so an unexpected edge still gets a strip and a toolbar
// area that agree.
Qt::ToolBarArea ToolBarArea(Qt::DockWidgetArea Edge)
{
    switch (Edge) {
    case Qt::RightDockWidgetArea:
        return Qt::RightToolBarArea;
    case Qt::TopDockWidgetArea:
        return Qt::TopToolBarArea;
    case Qt::BottomDockWidgetArea:
        return Qt::BottomToolBarArea;
    default:
        return Qt::LeftToolBarArea;
    }
}

bool IsSide(Qt::DockWidgetArea Edge)
{
    return Edge == Qt::LeftDockWidgetArea || Edge == Qt::RightDockWidgetArea;
}

// Accepts exactly one edge: Qt::NoDockWidgetArea and combinations such as Qt::AllDockWidgetAreas
// are refused.
bool IsEdge(Qt::DockWidgetArea Edge)
{
    return Edge == Qt::LeftDockWidgetArea || Edge == Qt::RightDockWidgetArea ||
           Edge == Qt::TopDockWidgetArea || Edge == Qt::BottomDockWidgetArea;
}

/// True when `Widget` is `Ancestor` or lies inside it.
bool IsInside(const QWidget* Widget, const QWidget* Ancestor)
{
    // A null on either side gives false, so the result of QApplication::focusWidget() can be
    // passed unchecked. The equality test is needed because isAncestorOf does not count the widget
    // itself.
    return Widget && Ancestor && (Widget == Ancestor || Ancestor->isAncestorOf(Widget));
}

} // namespace

TDockAutoHide::TDockAutoHide(QMainWindow& Window) : QObject(&Window), FWindow(Window)
{
    FFrame = new TDockAutoHideFrame(&Window);
    FFrame->setObjectName(QStringLiteral("AutoHideFrame"));
    FFrame->installEventFilter(this);
    // The frame's signal does not say which dock it means, so it is passed on with the dock that
    // is out at that moment.
    connect(FFrame, &TDockAutoHideFrame::PinClicked, this, [this] {
        if (FOutDock)
            Q_EMIT PinClicked(FOutDock);
    });

    FAnimation = new QPropertyAnimation(FFrame, "geometry", this);
    FAnimation->setDuration(kSlideDuration);
    FAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Qt emits this when the animation runs to its end, not when stop() cuts it short. Code that
    // stops a slide therefore has to call FinishSlideIn or place the frame itself.
    connect(FAnimation, &QPropertyAnimation::finished, this, [this] {
        if (FSlidingIn)
            FinishSlideIn();
        else
            PlaceFrame();
    });

    FHoverTimer = new QTimer(this);
    FHoverTimer->setObjectName(QStringLiteral("AutoHideHoverTimer"));
    FHoverTimer->setSingleShot(true);
    FHoverTimer->setInterval(kHoverDelay);
    connect(FHoverTimer, &QTimer::timeout, this, &TDockAutoHide::HoverTimeout);

    FLeaveTimer = new QTimer(this);
    FLeaveTimer->setObjectName(QStringLiteral("AutoHideLeaveTimer"));
    // Repeats for as long as a dock is out: SlideOut starts it and SlideIn stops it.
    FLeaveTimer->setInterval(kLeaveCheckInterval);
    connect(FLeaveTimer, &QTimer::timeout, this, &TDockAutoHide::LeaveCheck);

    // The window's layout places toolbars and site after the window's own event filters have run:
    // the frame is placed once the events are handled.
    FPlaceTimer = new QTimer(this);
    // With a single shot at interval zero, a burst of resize and layout events leads to one
    // placement.
    FPlaceTimer->setSingleShot(true);
    FPlaceTimer->setInterval(0);
    connect(FPlaceTimer, &QTimer::timeout, this, &TDockAutoHide::PlaceFrame);
    Window.installEventFilter(this);
}

TDockAutoHide::~TDockAutoHide()
{
    // The content goes back to its dock, so it is not destroyed with the frame.
    SlideIn(false);
    delete FFrame;
    // The action made by QToolBar::addWidget owns the button, so deleting the action deletes the
    // button too.
    for (const TEntry& entry : FDocks)
        delete entry.Action;
    for (QPointer<QToolBar>& strip : FStrips)
        delete strip;
}

qsizetype TDockAutoHide::IndexOf(const QDockWidget* Dock) const
{
    // Needed because an entry's dock pointer turns null when its dock dies: without this check,
    // looking up an empty FOutDock could match such an entry.
    if (!Dock)
        return -1;
    for (qsizetype i = 0; i < FDocks.size(); ++i)
        if (FDocks[i].Dock == Dock)
            return i;
    return -1;
}

// Does nothing for a null dock or one already added. Position and sizes are read before the dock
// is hidden, because hiding it makes the window share its room among the others.
void TDockAutoHide::Add(QDockWidget* Dock, Qt::DockWidgetArea Edge)
{
    if (!Dock || Contains(Dock))
        return;
    if (!IsEdge(Edge))
        Edge = NearestEdge(FWindow, Dock);

    TEntry entry;
    entry.Dock = Dock;
    entry.Edge = Edge;
    entry.DockedSize = Dock->size();
    // Remembers the neighbours that take part in the docked layout, for Remove to restore.
    // isVisibleTo also works while the window itself is hidden; docks hidden earlier, including
    // those already added here, are left out.
    for (QDockWidget* other : FWindow.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != Dock && other->isVisibleTo(&FWindow) && !other->isFloating())
            entry.Arrangement.append({other, other->size()});
    entry.Button = new TDockAutoHideButton(IsSide(Edge) ? Qt::Vertical : Qt::Horizontal);
    entry.Button->setObjectName(QStringLiteral("AutoHideButton_") + Dock->objectName());
    entry.Button->SetCaption(DockCaptionDisplayText(Dock->windowTitle()));
    // A dock without its own icon would show the application's.
    if (Dock->testAttribute(Qt::WA_SetWindowIcon))
        entry.Button->setIcon(Dock->windowIcon());
    entry.Button->installEventFilter(this);
    TDockAutoHideButton* button = entry.Button;
    // Captures the button and not an index, since indexes shift when other entries are removed.
    connect(button, &QToolButton::clicked, this, [this, button] { ButtonClicked(button); });
    // The button is the context of this connection, so it ends when the button is deleted. The
    // frame's caption follows only when the renamed dock is the one that is out.
    connect(Dock, &QWidget::windowTitleChanged, button, [this, button](const QString& title) {
        button->SetCaption(DockCaptionDisplayText(title));
        for (const TEntry& e : FDocks)
            if (e.Button == button && e.Dock == FOutDock && FFrame)
                FFrame->SetCaption(DockCaptionDisplayText(title));
    });
    connect(Dock, &QWidget::windowIconChanged, button,
            [button](const QIcon& icon) { button->setIcon(icon); });
    connect(Dock, &QObject::destroyed, this, &TDockAutoHide::DockDestroyed);

    QToolBar* strip = Strip(Edge);
    // Has to be read before the button is added: the strip needs to be shown only when it goes
    // from empty to filled.
    const bool wasEmpty = strip->actions().isEmpty();
    entry.Action = strip->addWidget(entry.Button);
    FDocks.append(entry);
    Dock->hide();
    if (wasEmpty)
        UpdateStrips();
}

// Takes the button away, shows the dock again and restores the sizes recorded by Add. Unknown
// docks are ignored.
void TDockAutoHide::Remove(QDockWidget* Dock)
{
    const qsizetype index = IndexOf(Dock);
    if (index < 0)
        return;
    // Without animation, so the content is back in the dock before the dock is shown below.
    if (FOutDock == Dock)
        SlideIn(false);
    if (FHoverButton == FDocks[index].Button)
        FHoverTimer->stop();
    // Deletes the button with its action, and with it the title and icon connections. This comes
    // before UpdateStrips, which hides a strip that has no actions left.
    delete FDocks[index].Action;
    // This connection has the manager as its receiver and would outlive the button; adding the
    // dock again would then connect it twice.
    disconnect(Dock, &QObject::destroyed, this, &TDockAutoHide::DockDestroyed);
    const TEntry entry = FDocks.takeAt(index);
    UpdateStrips();
    // A hidden dock keeps its place in the window's arrangement: showing it puts it back there. The
    // others took its room meanwhile: the docks of the arrangement it left get their sizes back.
    Dock->show();
    if (!WindowAlive() || Dock->isFloating() || !entry.DockedSize.isValid())
        return;
    // The three lists run in parallel, as resizeDocks requires. A dock recorded at 250x600 beside
    // one at 300x600 gives widths {250, 300} and heights {600, 600}.
    QList<QDockWidget*> docks{Dock};
    QList<int> widths{entry.DockedSize.width()};
    QList<int> heights{entry.DockedSize.height()};
    for (const auto& [other, size] : entry.Arrangement) {
        // A neighbour may since have been destroyed, closed, floated or tucked away itself; such
        // docks have no share in the layout.
        if (other && other->isVisibleTo(&FWindow) && !other->isFloating() && !Contains(other)) {
            docks.append(other);
            widths.append(size.width());
            heights.append(size.height());
        }
    }
    // The sizes are shared out in the site as it is without the strip.
    FWindow.layout()->activate();
    FWindow.resizeDocks(docks, widths, Qt::Horizontal);
    FWindow.resizeDocks(docks, heights, Qt::Vertical);
}

bool TDockAutoHide::Contains(const QDockWidget* Dock) const
{
    return IndexOf(Dock) >= 0;
}

// Qt::NoDockWidgetArea means that the dock is not managed here.
Qt::DockWidgetArea TDockAutoHide::Edge(const QDockWidget* Dock) const
{
    const qsizetype index = IndexOf(Dock);
    return index < 0 ? Qt::NoDockWidgetArea : FDocks[index].Edge;
}

QList<QDockWidget*> TDockAutoHide::Docks() const
{
    QList<QDockWidget*> result;
    for (const TEntry& entry : FDocks)
        if (entry.Dock)
            result.append(entry.Dock);
    return result;
}

// Creates the strip on first use, or again if it was destroyed. It is not yet in a toolbar area:
// UpdateStrips adds it once it holds a button.
QToolBar* TDockAutoHide::Strip(Qt::DockWidgetArea Edge)
{
    QPointer<QToolBar>& strip = FStrips[StripIndex(Edge)];
    if (!strip) {
        static const char* const names[] = {"Left", "Right", "Top", "Bottom"};
        strip = new QToolBar(&FWindow);
        // Named so the window's saved state does not warn about it.
        strip->setObjectName(QStringLiteral("AutoHideStrip") + QLatin1String(names[StripIndex(Edge)]));
        strip->setMovable(false);
        strip->setFloatable(false);
        strip->setAllowedAreas(ToolBarArea(Edge));
        strip->setContextMenuPolicy(Qt::PreventContextMenu);
        // Not one of the toolbars the user switches on and off.
        strip->toggleViewAction()->setVisible(false);
        strip->setContentsMargins(0, 0, 0, 0);
        // Hidden explicitly, because a child widget would otherwise appear together with the
        // window.
        strip->hide();
        // Lets eventFilter notice when something else shows or hides the strip.
        strip->installEventFilter(this);
    }
    return strip;
}

bool TDockAutoHide::WindowAlive() const
{
    // The window's arrangement goes first when it is destroyed: its docks, strips and frame die
    // later, and the window's toolbar and dock functions must not be called then.
    return FWindow.layout() != nullptr;
}

// Makes each strip visible exactly when it has buttons, and puts a wanted strip back into its
// toolbar area. It can be called at any time, as strips already in order are skipped.
void TDockAutoHide::UpdateStrips()
{
    if (!WindowAlive())
        return;
    for (int i = 0; i < 4; ++i) {
        QToolBar* strip = FStrips[i];
        if (!strip)
            continue;
        const bool wanted = !strip->actions().isEmpty();
        // Showing or hiding a strip triggers another call through eventFilter; this test ends that
        // cycle, since the second pass finds nothing to change. The area is checked too, because a
        // visible strip may have dropped out of the toolbar layout.
        if (wanted == strip->isVisibleTo(&FWindow) && FWindow.toolBarArea(strip) != Qt::NoToolBarArea)
            continue;
        if (wanted) {
            static const Qt::DockWidgetArea edges[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                                       Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};
            const Qt::ToolBarArea area = ToolBarArea(edges[i]);
            // The strip goes on a line of its own, next to the site after the window's toolbars.
            FWindow.removeToolBar(strip);
            bool others = false;
            for (QToolBar* bar : FWindow.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
                if (bar != strip && FWindow.toolBarArea(bar) == area && !bar->isFloating())
                    others = true;
            // With no other toolbar in the area the strip has the line to itself already.
            if (others)
                FWindow.addToolBarBreak(area);
            FWindow.addToolBar(area, strip);
        }
        // Needed for a strip just added as well, because removeToolBar hides the toolbar it
        // removes.
        strip->setVisible(wanted);
    }
}

// Moves the dock's content into the frame and shows the frame at the dock's edge. Docks that were
// not added are ignored.
void TDockAutoHide::SlideOut(QDockWidget* Dock, bool Animate)
{
    const qsizetype index = IndexOf(Dock);
    if (index < 0 || !FFrame)
        return;
    // Already out or on its way out. A request without animation cuts a running slide short; the
    // animation is stopped first, because PlaceFrame only changes the end value of one that is
    // running.
    if (FOutDock == Dock && !FSlidingIn) {
        if (!Animate && FAnimation->state() == QAbstractAnimation::Running) {
            FAnimation->stop();
            PlaceFrame();
        }
        return;
    }
    // The frame holds one content at a time, so whatever is in it goes back at once. This also
    // covers the same dock while it is sliding in: it is returned and then slid out afresh.
    if (FOutDock)
        SlideIn(false);

    const TEntry& entry = FDocks[index];
    FOutDock = Dock;
    FOutContent = Dock->widget();
    FFrame->SetEdge(entry.Edge);
    FFrame->SetCaption(DockCaptionDisplayText(Dock->windowTitle()));
    FFrame->SetExtent(FrameExtent(entry));
    FFrame->SetContent(FOutContent, Dock);
    entry.Button->setChecked(true);

    const QRect target = FrameRect(entry.Edge, FFrame->Extent());
    // The frame is no part of the window's layout and has to lie above the docks it covers.
    FFrame->raise();
    if (Animate) {
        FFrame->setGeometry(FrameRect(entry.Edge, 0));
        FFrame->show();
        // Read back from the frame, since its own size limits may have kept it from shrinking to
        // an extent of zero.
        FAnimation->setStartValue(FFrame->geometry());
        FAnimation->setEndValue(target);
        FAnimation->start();
    } else {
        FFrame->setGeometry(target);
        FFrame->show();
    }
    FLeaveTimer->start();
}

// Sends the content back to its dock, at once or after the slide. It also works when the dock is
// already gone and only its content is left.
void TDockAutoHide::SlideIn(bool Animate)
{
    if (!FOutDock && !FOutContent && !FSlidingIn)
        return;
    FLeaveTimer->stop();
    // Done while the frame is still visible: once the focus widget is hidden, Qt picks another one
    // by itself.
    MoveFocusOutOfFrame();
    // A second request lets the running slide go on, unless it asks for no animation; then the
    // slide is completed by hand, as stop() does not report the end.
    if (FSlidingIn) {
        if (!Animate) {
            FAnimation->stop();
            FinishSlideIn();
        }
        return;
    }
    const qsizetype index = IndexOf(FOutDock);
    // A slide needs a known edge and a visible frame; otherwise the content goes back immediately.
    if (Animate && index >= 0 && FFrame && FFrame->isVisible()) {
        FSlidingIn = true;
        FAnimation->stop();
        // Starts from where the frame is now, so a slide out that is interrupted turns back
        // without a jump.
        FAnimation->setStartValue(FFrame->geometry());
        FAnimation->setEndValue(FrameRect(FDocks[index].Edge, 0));
        FAnimation->start();
        return;
    }
    FAnimation->stop();
    FinishSlideIn();
}

// The common end of each slide in. The frame gives up the content before the dock takes it, and
// the state is cleared last because the steps before it still use FOutDock.
void TDockAutoHide::FinishSlideIn()
{
    FSlidingIn = false;
    FLeaveTimer->stop();
    if (FFrame) {
        FFrame->hide();
        FFrame->TakeContent();
    }
    QWidget* content = FOutContent;
    if (content) {
        if (FOutDock) {
            FOutDock->setWidget(content);
            // Changing its parent hides a widget, so the content is shown again; it becomes
            // visible on screen when the dock does.
            content->show();
        } else {
            // Its dock is gone: the content was the dock's to delete.
            delete content;
        }
    }
    for (const TEntry& entry : FDocks)
        if (entry.Dock == FOutDock && entry.Button)
            entry.Button->setChecked(false);
    FOutDock = nullptr;
    FOutContent = nullptr;
    FFocusBefore = nullptr;
}

// Reports none as soon as the slide in begins, although the content is still in the frame until it
// ends.
QDockWidget* TDockAutoHide::SlidOutDock() const
{
    return FSlidingIn ? nullptr : FOutDock.data();
}

// While a dock is out its content sits in the frame, so the dock's own widget() is not the place
// to find it. This holds during the slide in too.
QWidget* TDockAutoHide::ContentOf(const QDockWidget* Dock) const
{
    if (!Dock)
        return nullptr;
    if (Dock == FOutDock.data() && FOutContent)
        return FOutContent;
    return Dock->widget();
}

// Picks the edge closest to the dock's centre. In a window of 1000x800 a centre at (900, 400) is
// 900 from the left, 100 from the right and 400 from top and bottom, so the right edge wins. A
// floating dock beyond an edge has a negative distance there, which counts as nearer still.
Qt::DockWidgetArea TDockAutoHide::NearestEdge(const QMainWindow& Window, const QDockWidget* Dock)
{
    if (!Dock)
        return Qt::LeftDockWidgetArea;
    // A floating dock is a window of its own and is mapped through global coordinates; mapTo needs
    // the main window as its ancestor within the same window.
    const QRectF place =
        Dock->isWindow() ? QRectF(QRect(Window.mapFromGlobal(Dock->mapToGlobal(QPoint(0, 0))), Dock->size()))
                         : QRectF(QRect(Dock->mapTo(&Window, QPoint(0, 0)), Dock->size()));
    const QPointF centre = place.center();
    const QRectF window = QRectF(Window.rect());
    // In the order that wins a tie.
    const struct
    {
        Qt::DockWidgetArea Edge;
        qreal Distance;
    } edges[] = {{Qt::LeftDockWidgetArea, centre.x() - window.left()},
                 {Qt::RightDockWidgetArea, window.right() - centre.x()},
                 {Qt::BottomDockWidgetArea, window.bottom() - centre.y()},
                 {Qt::TopDockWidgetArea, centre.y() - window.top()}};
    Qt::DockWidgetArea nearest = edges[0].Edge;
    qreal best = edges[0].Distance;
    // The strict comparison keeps the earlier entry when distances are equal.
    for (const auto& edge : edges)
        if (edge.Distance < best) {
            best = edge.Distance;
            nearest = edge.Edge;
        }
    return nearest;
}

// The area, in window coordinates, that the frame may cover: the window less its menu, status bar
// and toolbars. It is empty when the window's layout is gone.
QRect TDockAutoHide::SiteRect() const
{
    if (!WindowAlive())
        return {};
    QRect site = FWindow.rect();
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a menu in rows 0 to 21
    // makes the site start at row 22.
    if (const QWidget* menu = FWindow.menuWidget(); menu && menu->isVisibleTo(&FWindow))
        site.setTop(std::max(site.top(), menu->geometry().bottom() + 1));
    // Looked up as a child because QMainWindow::statusBar() would create a status bar where there
    // is none.
    if (const auto* status = FWindow.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        status && status->isVisibleTo(&FWindow))
        site.setBottom(std::min(site.bottom(), status->geometry().top() - 1));
    return SiteLessToolBars(FWindow, site);
}

QRect TDockAutoHide::SiteLessToolBars(const QMainWindow& Window, QRect Site)
{
    // The strips are toolbars of the window too, so the frame comes out beside its button and does
    // not cover it. With several bars on one side, max and min keep the innermost limit.
    for (const QToolBar* bar : Window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisibleTo(&Window) || bar->isFloating())
            continue;
        const QRect g = bar->geometry();
        switch (Window.toolBarArea(bar)) {
        case Qt::TopToolBarArea:
            Site.setTop(std::max(Site.top(), g.bottom() + 1));
            break;
        case Qt::BottomToolBarArea:
            Site.setBottom(std::min(Site.bottom(), g.top() - 1));
            break;
        case Qt::LeftToolBarArea:
            Site.setLeft(std::max(Site.left(), g.right() + 1));
            break;
        case Qt::RightToolBarArea:
            Site.setRight(std::min(Site.right(), g.left() - 1));
            break;
        default:
            break;
        }
    }
    return Site;
}

// The rectangle lies against the given edge and spans the full length of the site. With site
// columns 24 to 999 and an extent of 250, the right edge gives x = 999 - 250 + 1 = 750; an extent
// of 0 gives x = 1000 and no width, which is where a slide begins or ends.
QRect TDockAutoHide::FrameRect(Qt::DockWidgetArea Edge, int Extent) const
{
    const QRect site = SiteRect();
    switch (Edge) {
    case Qt::RightDockWidgetArea:
        return {site.right() - Extent + 1, site.top(), Extent, site.height()};
    case Qt::TopDockWidgetArea:
        return {site.left(), site.top(), site.width(), Extent};
    case Qt::BottomDockWidgetArea:
        return {site.left(), site.bottom() - Extent + 1, site.width(), Extent};
    default:
        return {site.left(), site.top(), Extent, site.height()};
    }
}

// The extent is measured away from the edge: width at the sides, height at top and bottom. The
// size hint stands in when no usable docked size was recorded.
int TDockAutoHide::FrameExtent(const TEntry& Entry) const
{
    const bool side = IsSide(Entry.Edge);
    int extent = side ? Entry.DockedSize.width() : Entry.DockedSize.height();
    if (extent <= 0 && Entry.Dock) {
        const QSize hint = Entry.Dock->sizeHint();
        extent = side ? hint.width() : hint.height();
    }
    const QRect site = SiteRect();
    // A docked width of 400 in a site 300 wide gives 300. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow.
    return std::clamp(extent, 0, std::max(0, side ? site.width() : site.height()));
}

// Fits the frame to the present site. The extent is worked out from the docked size each time, so
// a frame squeezed by a small window grows again with it. A slide in is left alone.
void TDockAutoHide::PlaceFrame()
{
    const qsizetype index = IndexOf(FOutDock);
    if (index < 0 || FSlidingIn || !FFrame)
        return;
    FFrame->SetExtent(FrameExtent(FDocks[index]));
    const QRect target = FrameRect(FDocks[index].Edge, FFrame->Extent());
    // During a slide out only the goal moves; setting the geometry would be overwritten by the
    // next animation step.
    if (FAnimation->state() == QAbstractAnimation::Running)
        FAnimation->setEndValue(target);
    else
        FFrame->setGeometry(target);
}

void TDockAutoHide::FocusContent()
{
    QWidget* content = FOutContent;
    if (!content || !FFrame)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Only a focus outside the frame is remembered, so a second call with the focus already inside
    // does not lose the place to return to.
    if (!IsInside(focus, FFrame))
        FFocusBefore = focus;
    if (IsInside(focus, content))
        return;
    // The first widget in the content that takes the focus by tab, else the content itself.
    QWidget* target = content;
    // A content that takes the focus itself, or passes it to a proxy, needs no search. Otherwise
    // the children are tried in the order findChildren returns them, which need not be the tab
    // order.
    if (content->focusPolicy() == Qt::NoFocus && !content->focusProxy()) {
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(content)) {
                target = child;
                break;
            }
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void TDockAutoHide::MoveFocusOutOfFrame()
{
    QWidget* focus = QApplication::focusWidget();
    if (!FFrame || !IsInside(focus, FFrame))
        return;
    // The remembered widget may have been hidden, disabled or moved into the frame since; then the
    // focus is simply dropped.
    QWidget* before = FFocusBefore;
    if (before && !IsInside(before, FFrame) && before->isVisible() && before->isEnabled())
        before->setFocus(Qt::OtherFocusReason);
    else
        focus->clearFocus();
}

// Brings the dock out and gives its content the focus. Clicking the button of a dock that is
// already out does not slide it in.
void TDockAutoHide::ButtonClicked(TDockAutoHideButton* Button)
{
    // Otherwise a hover begun before the click could still fire afterwards.
    FHoverTimer->stop();
    for (const TEntry& entry : FDocks) {
        if (entry.Button != Button)
            continue;
        // A click always leaves the button showing whether its dock is out.
        if (entry.Dock != FOutDock || FSlidingIn)
            SlideOut(entry.Dock);
        Button->setChecked(entry.Dock == FOutDock);
        FocusContent();
        return;
    }
}

// Slides the dock out without moving the focus, unlike a click. The dock therefore goes back once
// the pointer leaves, unless the user has put the focus into it.
void TDockAutoHide::HoverTimeout()
{
    TDockAutoHideButton* button = FHoverButton;
    if (!button || !button->underMouse())
        return;
    for (const TEntry& entry : FDocks)
        if (entry.Button == button && (entry.Dock != FOutDock || FSlidingIn))
            SlideOut(entry.Dock);
}

// Slides the dock in when neither the pointer nor the focus holds it any longer.
void TDockAutoHide::LeaveCheck()
{
    if (!FOutDock || FSlidingIn || !FFrame)
        return;
    // An open menu of the content (or any popup) keeps it out.
    if (QApplication::activePopupWidget())
        return;
    if (IsInside(QApplication::focusWidget(), FFrame))
        return;
    const QPoint pointer = QCursor::pos();
    if (FFrame->rect().contains(FFrame->mapFromGlobal(pointer)))
        return;
    const qsizetype index = IndexOf(FOutDock);
    if (index >= 0) {
        // The pointer resting on the dock's own button keeps it out; otherwise a dock opened by
        // hovering would slide back while the pointer had not moved.
        const TDockAutoHideButton* button = FDocks[index].Button;
        if (button->isVisible() && button->rect().contains(button->mapFromGlobal(pointer)))
            return;
    }
    SlideIn();
}

void TDockAutoHide::DockDestroyed(QObject* Dock)
{
    // Sent while the dock is being destroyed: only its address is compared.
    if (FOutDock.data() == Dock || (!FOutDock && FOutContent)) {
        // The slid-out content belonged to the dock: it goes with it.
        FOutDock = nullptr;
        // With FOutDock cleared, this ends at once in the branch of FinishSlideIn that deletes the
        // content, and the half-destroyed dock is not asked to take it back.
        SlideIn(false);
    }
    // Runs backwards because removeAt shifts the entries that follow. An entry goes if its pointer
    // has turned null or still holds the address of the dying dock.
    for (qsizetype i = FDocks.size() - 1; i >= 0; --i) {
        if (FDocks[i].Dock && FDocks[i].Dock.data() != Dock)
            continue;
        if (FHoverButton == FDocks[i].Button)
            FHoverTimer->stop();
        delete FDocks[i].Action;
        FDocks.removeAt(i);
    }
    UpdateStrips();
}

bool TDockAutoHide::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == &FWindow) {
        if ((type == QEvent::Resize || type == QEvent::LayoutRequest) && FOutDock)
            FPlaceTimer->start();
    } else if (Watched == FFrame) {
        // A key press reaches the frame when the focused widget inside has not accepted it, so an
        // editor that uses Escape itself keeps it.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(Event)->modifiers() == Qt::NoModifier) {
            SlideIn();
            return true;
        }
    } else if (auto* button = qobject_cast<TDockAutoHideButton*>(Watched)) {
        if (type == QEvent::Enter) {
            // Entering another button restarts the delay, so sweeping along a strip does not open
            // each dock in turn.
            FHoverButton = button;
            FHoverTimer->start();
        } else if (type == QEvent::Leave && FHoverButton == button) {
            FHoverTimer->stop();
        }
    } else if (type == QEvent::ShowToParent || type == QEvent::HideToParent) {
        // A restored window state may show an empty strip or hide a full one.
        if (qobject_cast<QToolBar*>(Watched))
            QTimer::singleShot(0, this, &TDockAutoHide::UpdateStrips);
    }
    return QObject::eventFilter(Watched, Event);
}
