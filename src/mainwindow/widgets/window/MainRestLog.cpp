#include "mainwindow/widgets/window/MainRestLog.h"

#include "mainwindow/state/StartupLog.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

QPointer<TMainRestLog> TMainRestLog::FInstance;

namespace {

/// Whether some of `View` lies on its window, where it is painted: a tabbed panel that is not the
/// current tab is kept shown, off the window. The engine paints into a child covering the view.
bool OnWindow(const QWidget& View)
{
    const QObjectList children = View.children();
    for (const QObject* child : children)
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible() &&
            !static_cast<const QWidget*>(child)->visibleRegion().isEmpty())
            return true;
    return !View.visibleRegion().isEmpty();
}

} // namespace

void TMainRestLog::InstallIfEnabled()
{
    if (FInstance || !lcStartup().isDebugEnabled() || !qApp)
        return;
    FInstance = new TMainRestLog(); // lives as long as the application object
}

void TMainRestLog::NoteActivity()
{
    if (FInstance)
        FInstance->NoteInput();
}

TMainRestLog::TMainRestLog() : QObject(qApp)
{
    FQuiet.setSingleShot(true);
    FQuiet.setInterval(kQuietMs);
    connect(&FQuiet, &QTimer::timeout, this, &TMainRestLog::QuietPassed);
    qApp->installEventFilter(this);
    TIdleDispatcher::Instance().Add(this, [this](bool&) { IdleTurn(); });
    // The start-up is the first input: its rest is the first one logged.
    NoteInput();
}

bool TMainRestLog::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == &FQuiet)
        return false;
    // Timer ticks alone change nothing to wait for (a caret's blink, the engine's delayed work);
    // what they start is posted or painted, and counts then.
    if (type != QEvent::Timer)
        ++FEvents;
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // From the window system: what the program sends itself follows from other input.
        if (Event->spontaneous())
            NoteInput();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isWindow()) {
            auto* window = static_cast<QWidget*>(Watched);
            NoteInput();
            FUnpainted.removeAll(window);
            if (type == QEvent::Show && !window->testAttribute(Qt::WA_DontShowOnScreen))
                FUnpainted << window;
        }
        break;
    case QEvent::Paint:
        if (Watched->isWidgetType())
            NotePaint(static_cast<QWidget*>(Watched));
        break;
    default:
        break;
    }
    return false;
}

void TMainRestLog::NoteInput()
{
    FRestDue = true;
    FActivityAt = MonotonicMilliseconds();
}

void TMainRestLog::NotePaint(QWidget* Widget)
{
    QWidget* window = Widget->window();
    // A window without a title (a hint, a menu) goes by its class, in brackets.
    if (FUnpainted.removeAll(window) > 0)
        FPaintedTitles << (window->windowTitle().isEmpty()
                               ? QLatin1Char('[') + QLatin1String(window->metaObject()->className()) +
                                     QLatin1Char(']')
                               : window->windowTitle());
    // The engine's picture is painted by a child of the view. Its first frame of a page may come
    // before the page reported itself complete, and a complete page may draw no frame after it.
    auto* view = qobject_cast<TBrowserView*>(Widget);
    if (!view)
        view = qobject_cast<TBrowserView*>(Widget->parentWidget());
    if (!view)
        return;
    if (!FPaintedPage.contains(view))
        connect(view, &QObject::destroyed, this, [this, view] { FPaintedPage.remove(view); });
    FPaintedPage.insert(view, view->PageSerial());
}

void TMainRestLog::IdleTurn()
{
    // By now the paint has been flushed to the window system.
    for (const QString& title : std::as_const(FPaintedTitles))
        LogStartupMilestone(kMilestoneWindowPainted, title);
    FPaintedTitles.clear();
    // Not restarted on each turn: timer ticks wake the loop and bring turns without ending the quiet.
    if (FRestDue && !FQuiet.isActive() && !WorkPending()) {
        FEventsAtQuietStart = FEvents;
        FQuiet.start();
    }
}

void TMainRestLog::QuietPassed()
{
    if (!FRestDue || FEvents != FEventsAtQuietStart || WorkPending())
        return; // the next idle turn starts the quiet period anew
    FRestDue = false;
    LogStartupMilestone(kMilestoneIdle,
                        QStringLiteral("%1 after activity at %2 ms").arg(++FRests).arg(FActivityAt));
}

bool TMainRestLog::WorkPending() const
{
    // A worker with its progress window, a page being handed over.
    if (const QCursor* cursor = QGuiApplication::overrideCursor())
        if (cursor->shape() == Qt::BusyCursor || cursor->shape() == Qt::WaitCursor)
            return true;
    for (const QPointer<QWidget>& window : FUnpainted)
        if (window && window->isVisible())
            return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        QList<TBrowserView*> views = window->findChildren<TBrowserView*>();
        if (auto* view = qobject_cast<TBrowserView*>(window))
            views << view;
        // Also a page printed from a view of its own, which never shows.
        for (const TBrowserView* view : std::as_const(views))
            if (view->Printing())
                return true;
        if (!window->isVisible())
            continue;
        const QList<TFrameResourceView*> frames = window->findChildren<TFrameResourceView*>();
        for (const TFrameResourceView* frame : frames)
            if (frame->isVisible() && frame->SourcePending())
                return true;
        for (const TBrowserView* view : std::as_const(views)) {
            // A frame keeps its view hidden while the view's first page is on its way.
            const QWidget* holder = view->isWindow() ? view : view->parentWidget();
            if (!holder || !holder->isVisible())
                continue;
            if (view->IsBusy())
                return true;
            if (view->isVisible() && view->IsLoaded() && FPaintedPage.value(view, -1) != view->PageSerial() &&
                OnWindow(*view))
                return true;
        }
    }
    return false;
}
