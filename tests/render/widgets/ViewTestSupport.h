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
