#include "mainwindow/widgets/docking/DockingManager.h"

#include "mainwindow/widgets/docking/DockAutoHide.h"

#include <QDataStream>
#include <QEvent>
#include <QIODevice>
#include <QMainWindow>
#include <QScopeGuard>
#include <QSet>
#include <QWindow>

namespace {

/// The envelope of `SaveToStream`: "ODK1" and the format version this code writes and reads.
constexpr quint32 kStreamMagic = 0x4F444B31;
/// Version 2 adds the places of panels hidden from a place of their own; version 1 is still read.
constexpr quint32 kStreamVersion = 2;
constexpr QDataStream::Version kStreamDataVersion = QDataStream::Qt_6_0;

bool ValidEdge(qint32 Edge)
{
    return Edge == Qt::LeftDockWidgetArea || Edge == Qt::RightDockWidgetArea ||
           Edge == Qt::TopDockWidgetArea || Edge == Qt::BottomDockWidgetArea;
}

} // namespace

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

void TDockingManager::TakeFloatingPlacesFromScreen()
{
    if (!ReadWindowPlace)
        return;
    for (TDockPanel* panel : std::as_const(FControls)) {
        // A panel kept off the screen until the window shows stands where Qt has put it.
        if (!panel->isFloating() || panel->isHidden() || panel->testAttribute(Qt::WA_DontShowOnScreen))
            continue;
        // Qt reads a window's place when it hears that the window was configured. A panel floated anew
        // has a new window, which the window manager frames: Qt's reading may find the new frame still
        // at the screen's corner, and the window manager, moving the frame where the window asked to
        // be, tells nothing more. The panel stood elsewhere while Qt had it at 0,0. Setting the place
        // asks the window system for the place the window has already.
        if (const std::optional<QPoint> place = ReadWindowPlace(*panel);
            place && *place != panel->geometry().topLeft())
            panel->setGeometry(QRect(*place, panel->size()));
    }
}

QByteArray TDockingManager::SaveToStream()
{
    TakeFloatingPlacesFromScreen();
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
    QList<TDockPanel*> hidden;
    for (TDockPanel* panel : FControls)
        if (panel->isHidden() && !panel->isFloating() && panel->FHiddenPlace.isValid() &&
            !panel->FHiddenSite.isEmpty())
            hidden.append(panel);
    out << qint32(hidden.size());
    for (TDockPanel* panel : hidden)
        out << panel->Key() << panel->FHiddenPlace << panel->FHiddenSite;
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
    if (in.status() != QDataStream::Ok || magic != kStreamMagic || version < 1 || version > kStreamVersion)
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
    if (in.status() != QDataStream::Ok || keys.contains(maximized))
        return false;
    struct THidden
    {
        QString Key;
        QRect Place;
        QSize Site;
    };
    QList<THidden> hiddenPlaces;
    if (version >= 2) {
        qint32 hiddenCount = 0;
        in >> hiddenCount;
        // Each entry takes at least 28 bytes (an empty key's length, the place and the site's size).
        const qint64 rest = Stream.size() - in.device()->pos();
        if (in.status() != QDataStream::Ok || hiddenCount < 0 || hiddenCount > rest / 28)
            return false;
        for (qint32 i = 0; i < hiddenCount; ++i) {
            THidden entry;
            in >> entry.Key >> entry.Place >> entry.Site;
            if (in.status() != QDataStream::Ok || entry.Key.isEmpty() || !entry.Place.isValid() ||
                entry.Site.isEmpty())
                return false;
            hiddenPlaces.append(entry);
        }
    }
    if (!in.atEnd())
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
    // Before the window shows, the floating panels Qt restores would reach the screen first, and the
    // window manager would stack the window that comes after over them (whose own windows they are
    // only once it manages it): they wait for the window.
    const bool beforeWindow = !FWindow.isVisible();
    if (beforeWindow)
        KeepOffScreen();
    const auto keepFloating = qScopeGuard([this, beforeWindow] {
        if (beforeWindow)
            KeepFloatingForWindow();
    });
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
    for (TDockPanel* panel : FControls)
        panel->ForgetHiddenPlace();
    for (const THidden& entry : std::as_const(hiddenPlaces))
        if (TDockPanel* panel = FindPanel(entry.Key); panel && panel->isHidden() && !panel->isFloating()) {
            panel->FHiddenPlace = entry.Place;
            panel->FHiddenSite = entry.Site;
        }
    FNoDockedSize.clear();
    for (TDockPanel* panel : FControls)
        if (panel->isFloating())
            FNoDockedSize.append(panel);
    UpdateDocking();
    return true;
}

// --- panels restored before the window shows

void TDockingManager::KeepOffScreen()
{
    for (TDockPanel* panel : FControls)
        panel->setAttribute(Qt::WA_DontShowOnScreen, true);
}

void TDockingManager::KeepFloatingForWindow()
{
    for (TDockPanel* panel : FControls) {
        if (panel->isFloating() && !panel->isHidden()) {
            if (!FKeptBack.contains(panel))
                FKeptBack.append(panel);
        } else {
            panel->setAttribute(Qt::WA_DontShowOnScreen, false);
            FKeptBack.removeAll(panel);
        }
    }
    if (!FKeptBack.isEmpty())
        FWindow.installEventFilter(this);
}

bool TDockingManager::eventFilter(QObject* Watched, QEvent* Event)
{
    // The show event comes before the window is put on the screen: the panels follow it from the event
    // loop, so that the window manager has the window before them.
    if (Watched == &FWindow && Event->type() == QEvent::Show && !FKeptBack.isEmpty())
        QMetaObject::invokeMethod(this, &TDockingManager::ShowKeptBack, Qt::QueuedConnection);
    return QObject::eventFilter(Watched, Event);
}

void TDockingManager::ShowKeptBack()
{
    if (!FWindow.isVisible())
        return;
    FWindow.removeEventFilter(this);
    const QList<QPointer<TDockPanel>> panels = FKeptBack;
    FKeptBack.clear();
    for (const QPointer<TDockPanel>& panel : panels) {
        if (!panel || !panel->testAttribute(Qt::WA_DontShowOnScreen))
            continue;
        panel->setAttribute(Qt::WA_DontShowOnScreen, false);
        if (!panel->isFloating() || panel->isHidden())
            continue;
        // Its native window may have been made before the window's: it is the window's own now, as a
        // panel floated during the run is, which keeps it above the window.
        if (QWindow* handle = panel->windowHandle(); handle && FWindow.windowHandle())
            handle->setTransientParent(FWindow.windowHandle());
        // Shown again, now on the screen (it counted as shown all along).
        panel->hide();
        panel->show();
        UpdatePanel(panel);
    }
}
