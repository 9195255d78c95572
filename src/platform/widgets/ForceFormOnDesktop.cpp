#include "platform/widgets/ForceFormOnDesktop.h"

#include "platform/DesktopFit.h"

#include <QDialog>
#include <QDockWidget>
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

/// Room a window frame takes beside the caption's text: the window's icon and its buttons.
constexpr int kCaptionFurniture = 120;

/// The dialogs and floating panels: the windows of type dialog or tool (a floating dock is a tool
/// window), not main windows, pop-ups, tool tips or the splash screen.
bool IsKeptWindow(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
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
    const QRect frame = Form->frameGeometry();
    const QSize margins = frame.size() - Form->size();
    const QRect area = AvailableAreaFor(Form, frame);
    const QRect fitted = FitWindowInArea(frame, area, Form->minimumSize() + margins);
    if (fitted.size() != frame.size())
        Form->resize(fitted.size() - margins);
    if (fitted.topLeft() != frame.topLeft())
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
