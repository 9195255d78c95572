#pragma once

// Waiting in tests over the main window for what idle turns and queued work bring.

#include <QEventLoop>
#include <QTimer>

#include <functional>

/// Runs the event loop, idle turns included, until `Done` holds or the time is up; returns `Done()`.
inline bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 20000)
{
    if (Done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (Done())
            loop.quit();
    });
    QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    return Done();
}
