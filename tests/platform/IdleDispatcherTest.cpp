#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Runs an event loop until `loop.quit()` or the failsafe timeout; true when it was quit in time.
bool RunLoop(QEventLoop& loop, int timeoutMs = 5000)
{
    bool timedOut = false;
    QTimer::singleShot(timeoutMs, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    return !timedOut;
}

TEST(IdleDispatcher, RunsWhenTheLoopIsAboutToBlock)
{
    QEventLoop loop;
    QObject owner;
    int runs = 0;
    TIdleDispatcher::Instance().Add(&owner, [&](bool&) {
        ++runs;
        loop.quit();
    });
    EXPECT_TRUE(RunLoop(loop));
    EXPECT_GE(runs, 1);
}

TEST(IdleDispatcher, NotDoneRunsAgainWithoutNewInput)
{
    // Nothing but the handler's own request wakes the loop: without the re-post it would sleep
    // until the failsafe timer.
    QEventLoop loop;
    QObject owner;
    int runs = 0;
    TIdleDispatcher::Instance().Add(&owner, [&](bool& done) {
        if (++runs < 5)
            done = false;
        else
            loop.quit();
    });
    EXPECT_TRUE(RunLoop(loop));
    EXPECT_EQ(runs, 5);
}

TEST(IdleDispatcher, HandlersEndWithTheirOwnerOrWhenRemoved)
{
    int runs = 0;
    auto owner = std::make_unique<QObject>();
    TIdleDispatcher::Instance().Add(owner.get(), [&](bool&) { ++runs; });
    QObject other;
    const int id = TIdleDispatcher::Instance().Add(&other, [&](bool&) { runs += 100; });
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_EQ(runs, 101);
    owner.reset();
    TIdleDispatcher::Instance().Remove(id);
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_EQ(runs, 101);
}

TEST(IdleDispatcher, ExceptionsGoToTheHandlerNotThroughTheLoop)
{
    QString seen;
    TIdleDispatcher::Instance().SetExceptionHandler([&](const std::exception& e) {
        seen = static_cast<const Exception&>(e).Message();
    });
    QObject owner;
    bool second = false;
    TIdleDispatcher::Instance().Add(&owner, [](bool&) { throw Exception(QStringLiteral("boom")); });
    TIdleDispatcher::Instance().Add(&owner, [&](bool&) { second = true; });
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_EQ(seen, QStringLiteral("boom"));
    EXPECT_TRUE(second) << "later handlers still run";
    TIdleDispatcher::Instance().SetExceptionHandler(nullptr);
}

TEST(IdleDispatcher, HandlerMayRemoveItselfWhileRunning)
{
    QObject owner;
    int runs = 0;
    int id = 0;
    id = TIdleDispatcher::Instance().Add(&owner, [&](bool&) {
        ++runs;
        TIdleDispatcher::Instance().Remove(id);
    });
    TIdleDispatcher::Instance().RunIdle();
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_EQ(runs, 1);
}

TEST(IdleDispatcher, ManyWakesInARowRunTheHandlersOnceInAWhileAndOnceAfterTheLast)
{
    // A zero timer wakes the loop on every turn, as a loading page's messages do, until the handlers
    // ran three times meanwhile; the loop ends with the run after the last wake.
    QEventLoop loop;
    QObject owner;
    int runs = 0;
    bool ranAfterTheWakes = false;
    bool waking = true;
    QTimer wake;
    QObject::connect(&wake, &QTimer::timeout, [&] {
        if (runs >= 3) {
            wake.stop();
            waking = false;
        }
    });
    QElapsedTimer clock;
    TIdleDispatcher::Instance().Add(&owner, [&](bool&) {
        ++runs;
        if (!waking) {
            ranAfterTheWakes = true;
            loop.quit();
        }
    });
    clock.start();
    wake.start(0);
    ASSERT_TRUE(RunLoop(loop));
    const qint64 elapsed = clock.elapsed();
    EXPECT_TRUE(ranAfterTheWakes);
    EXPECT_EQ(runs, 4);
    // Not a run on every wake: the three runs while waking lay at least the spacing apart.
    EXPECT_GE(elapsed, 2 * TIdleDispatcher::kMinSpacingMs);
}

} // namespace
