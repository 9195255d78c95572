#include "platform/widgets/ForceFormOnDesktop.h"

#include "platform/DesktopFit.h"

#include <QDialog>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMargins>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

std::vector<QRect> DesktopMonitors()
{
    std::vector<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(screen->geometry());
    return monitors;
}

void ForceFormOnDesktop(QWidget* Form)
{
    if (!Form)
        return;
    const bool maximized = (Form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    // The frame rectangle, as move() places it for a top-level window.
    if (const auto topLeft = FitWindowOnDesktop(Form->frameGeometry(), DesktopMonitors(), maximized))
        Form->move(*topLeft);
}

void CenterFormOnOwner(QWidget* Form)
{
    if (!Form)
        return;
    if (QWidget* owner = Form->parentWidget() ? Form->parentWidget()->window() : nullptr) {
        QRect r = Form->frameGeometry();
        r.moveCenter(owner->frameGeometry().center());
        Form->move(r.topLeft());
    }
    ForceFormOnDesktop(Form);
}

namespace {

/// Set on a window fitted before its own frame was known.
constexpr const char* kFrameUnknown = "orrindelFrameUnknown";

/// Room a window frame takes beside the caption's text: the window's icon and its buttons.
constexpr int kCaptionFurniture = 120;

/// The dialogs, floating panels and other windows of their own: the windows of type dialog, tool (a
/// floating dock is a tool window) or plain window (the help window, a dialog with a frame of its own),
/// not main windows, pop-ups, tool tips or the splash screen.
bool IsKeptWindow(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Window)
        return !qobject_cast<const QMainWindow*>(w);
    return type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

/// Whether the window manager draws a frame around `w`.
bool HasFrame(const QWidget* w)
{
    return !(w->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint));
}

/// The frame's width on each side of a top-level window's client area.
QMargins OwnFrame(const QWidget& w)
{
    const QRect outer = w.frameGeometry();
    const QRect inner = w.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

/// The frame around `Form`: its own once the window manager framed it; before that (as it is first
/// shown) the frame of another framed window shown, which the window manager draws alike; none
/// without such a window. `Known` tells whether it is the window's own.
QMargins FrameOf(const QWidget& Form, bool& Known)
{
    QMargins frame = OwnFrame(Form);
    Known = !frame.isNull() || !HasFrame(&Form);
    if (Known)
        return frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &Form || !other->isVisible() || !HasFrame(other) || other->windowType() == Qt::Popup ||
            other->windowType() == Qt::ToolTip)
            continue;
        frame = OwnFrame(*other);
        if (!frame.isNull())
            return frame;
    }
    return QMargins();
}

/// The available area of the screen `Frame` lies on most (else the nearest, else the window's own).
QRect AvailableAreaFor(const QWidget* Form, const QRect& Frame)
{
    std::vector<QRect> monitors;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        monitors.push_back(screen->geometry());
    if (const QRect* monitor = NearestMonitor(Frame, monitors))
        return screens[int(monitor - monitors.data())]->availableGeometry();
    return Form->screen() ? Form->screen()->availableGeometry() : QRect();
}

/// Widens the dialog `Form`, within its screen, so that its caption's text and the frame's buttons
/// fit; a dialog of fixed width stays as it is.
void WidenForCaption(QWidget* Form)
{
    const QString caption = Form->windowTitle();
    if (caption.isEmpty() || Form->minimumWidth() == Form->maximumWidth())
        return;
    const QRect area = AvailableAreaFor(Form, Form->frameGeometry());
    const int margins = Form->frameGeometry().width() - Form->width();
    int wanted = QFontMetrics(Form->font()).horizontalAdvance(caption) + kCaptionFurniture;
    if (!area.isEmpty())
        wanted = std::min(wanted, area.width() - margins);
    wanted = std::min(wanted, Form->maximumWidth());
    if (wanted > Form->width())
        Form->resize(wanted, Form->height());
}

/// The application-wide watch of InstallKeepWindowsOnScreen.
class TWindowKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); IsKeptWindow(w)) {
                if (qobject_cast<QDialog*>(w) && !w->property(kCaptionFitted).toBool()) {
                    w->setProperty(kCaptionFitted, true);
                    WidenForCaption(w);
                }
                KeepFormOnScreen(w);
                // Again once the window's own show handling (which may place it) has run.
                Later(w);
            }
            break;
        case QEvent::Resize:
            if (auto* w = qobject_cast<QWidget*>(watched); IsKeptWindow(w) && w->isVisible())
                Later(w);
            break;
        case QEvent::Move:
            // The window manager framed the window (it moves the client area inside its frame): fitted
            // again with the frame it has. Later moves are the user's own.
            if (auto* w = qobject_cast<QWidget*>(watched);
                IsKeptWindow(w) && w->isVisible() && w->property(kFrameUnknown).toBool())
                Later(w);
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonRelease:
            // The end of a drag: a panel dragged off its dock, or a floating panel moved.
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                QWidget* window = w->window();
                if (qobject_cast<QDockWidget*>(window) && IsKeptWindow(window))
                    Later(window);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr const char* kCaptionFitted = "orrindelCaptionFitted";

    static constexpr const char* kFitPending = "orrindelFitPending";

    /// Fits `w` once the events now queued have run (one fit however many events ask for one).
    static void Later(QWidget* w)
    {
        if (w->property(kFitPending).toBool())
            return;
        w->setProperty(kFitPending, true);
        QTimer::singleShot(0, w, [w] {
            w->setProperty(kFitPending, false);
            if (w->isVisible() && IsKeptWindow(w))
                KeepFormOnScreen(w);
        });
    }
};

} // namespace

void KeepFormOnScreen(QWidget* Form)
{
    if (!Form || !Form->isWindow() || (Form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // A mouse button still down: a drag in progress moves the window; it is fitted as the drag ends.
    if (QGuiApplication::mouseButtons() != Qt::NoButton && qobject_cast<QDockWidget*>(Form))
        return;
    // Before the window manager framed the window, its frame is taken as another window's: the frame
    // must fit as well as the client area. The fit is made again once the window's own frame is known.
    bool known = false;
    const QMargins margins = FrameOf(*Form, known);
    Form->setProperty(kFrameUnknown, !known);
    const QRect frame = Form->geometry().marginsAdded(margins);
    const QSize frameSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect area = AvailableAreaFor(Form, frame);
    const QRect fitted = FitWindowInArea(frame, area, Form->minimumSize() + frameSize);
    if (fitted.size() != frame.size())
        Form->resize(fitted.size() - frameSize);
    // move() places the frame's top-left corner of a top-level window.
    if (fitted.topLeft() != Form->frameGeometry().topLeft())
        Form->move(fitted.topLeft());
}

void InstallKeepWindowsOnScreen()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new TWindowKeeper(qApp);
    qApp->installEventFilter(installed);
}
