#pragma once

// Helpers of the browser tests of the HTML view: waiting for the engine, running scripts in the
// view's page, and a shown window holding views.

#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

/// Processes events without ever letting the event loop block, so that no idle turn runs, until
/// `done` holds. The engine works in threads and a process of its own; we only look in briefly.
inline bool PumpWithoutIdle(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.hasExpired(timeoutMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return true;
}

/// Runs the event loop, idle turns included, until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

/// The result of a script run in our JavaScript world of the view's page.
inline QVariant Eval(TFrameResourceView& view, const QString& script)
{
    struct TResult
    {
        bool Finished = false;
        QVariant Value;
    };
    auto result = std::make_shared<TResult>();
    view.Browser()->RunScript(script, [result](const QVariant& value) {
        result->Value = value;
        result->Finished = true;
    });
    EXPECT_TRUE(WaitUntil([result] { return result->Finished; })) << qPrintable(script);
    return result->Value;
}

/// A point (browser client pixels) inside the element the expression names.
inline QPoint PointIn(TFrameResourceView& view, const QString& element, double fx = 0.5, double fy = 0.5)
{
    const QVariantList xy = Eval(view, QStringLiteral("(function (e) { var r = e.getBoundingClientRect();"
                                                      " return [Math.round(r.left + %2 * r.width),"
                                                      " Math.round(r.top + %3 * r.height)]; })(%1)")
                                           .arg(element)
                                           .arg(fx)
                                           .arg(fy))
                                .toList();
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-100, -100);
}

/// Waits until the state of `view`'s page as of now has come back from the page: the page answers a
/// state request after every command and report before it.
inline bool PageRoundTrip(TBrowserView& view, int timeoutMs = 30000)
{
    auto answered = std::make_shared<bool>(false);
    view.RefreshState([answered] { *answered = true; });
    return WaitUntil([answered] { return *answered; }, timeoutMs);
}

/// The result of `script` run in our JavaScript world of `view`'s page; invalid when none came.
inline QVariant PageValue(TBrowserView& view, const QString& script, int timeoutMs = 30000)
{
    struct TResult
    {
        bool Finished = false;
        QVariant Value;
    };
    auto result = std::make_shared<TResult>();
    view.RunScript(script, [result](const QVariant& value) {
        result->Value = value;
        result->Finished = true;
    });
    WaitUntil([result] { return result->Finished; }, timeoutMs);
    return result->Value;
}

/// Waits until the page of `view` drew two more frames (two animation frames of its own); false
/// when it did not within `timeoutMs` (a failsafe: a shown page draws frames).
inline bool NextEngineFrames(TBrowserView& view, int timeoutMs = 30000)
{
    QElapsedTimer failsafe;
    failsafe.start();
    const QVariant before = PageValue(
        view, QStringLiteral("window.qvTestFrames = window.qvTestFrames || 0;"
                             "requestAnimationFrame(function () { requestAnimationFrame(function () {"
                             " window.qvTestFrames++; }); });"
                             "window.qvTestFrames"));
    if (!before.isValid())
        return false;
    while (!failsafe.hasExpired(timeoutMs)) {
        const QVariant now = PageValue(view, QStringLiteral("window.qvTestFrames"));
        if (!now.isValid())
            return false;
        if (now.toInt() > before.toInt())
            return true;
    }
    return false;
}

/// Waits until the engine has painted what the shown views in `root` (or `root` itself) hold: the
/// picture of each loaded view is the same before and after its page drew two frames, twice in a
/// row, so pages being laid out, scrolled or painted have come to rest. Paced by the engine's own
/// frames, never by the clock. For pictures of windows; false when a page stopped answering.
inline bool WaitForEnginePaint(QWidget& root, int timeoutMs = 30000)
{
    constexpr int kMaxFramesToRest = 20;
    QList<TBrowserView*> views = root.findChildren<TBrowserView*>();
    if (auto* self = qobject_cast<TBrowserView*>(&root))
        views << self;
    QElapsedTimer failsafe;
    failsafe.start();
    for (TBrowserView* view : views) {
        // The engine paints into a child covering the view; a panel that is not the current tab lies
        // off the window.
        const QWidget* picture = view->focusProxy() ? view->focusProxy() : view;
        if (!view->isVisible() || !view->IsLoaded() || picture->visibleRegion().isEmpty())
            continue;
        QImage before = view->grab().toImage();
        // A page that never stops moving (an animation) is let go after some frames.
        for (int same = 0, frames = 0; same < 2; ++frames) {
            if (frames == kMaxFramesToRest || failsafe.hasExpired(timeoutMs) || !NextEngineFrames(*view, timeoutMs))
                return false;
            const QImage after = view->grab().toImage();
            same = after == before ? same + 1 : 0;
            before = after;
        }
    }
    return true;
}

/// A shown, active window holding `count` views side by side.
class TViewWindow
{
public:
    explicit TViewWindow(int count)
    {
        auto* layout = new QHBoxLayout(&FWindow);
        for (int i = 0; i < count; ++i) {
            FViews.push_back(new TFrameResourceView(&FWindow));
            layout->addWidget(FViews.back());
        }
        FWindow.resize(360 * count, 400);
        FWindow.show();
        FWindow.activateWindow();
        QApplication::setActiveWindow(&FWindow);
    }
    TFrameResourceView& View(int i) { return *FViews[i]; }
    /// Every view with the book and commentary styles.
    void UseResourceProperties()
    {
        for (TFrameResourceView* view : FViews)
            view->SetViewProperties(TPropertiesResourceView());
    }

private:
    QWidget FWindow;
    std::vector<TFrameResourceView*> FViews;
};
