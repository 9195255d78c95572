#include "mainwindow/widgets/window/TerminationSignals.h"

#include "modules/common/SearchStop.h"
#include "platform/Exception.h"
#include "platform/UnattendedEnd.h"
#include "tools/widgets/FormBigProgress.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

/// Signals that reached the handler the test installed itself.
volatile std::sig_atomic_t gPreviousHandlerCalls = 0;

extern "C" void CountSignal(int)
{
    gPreviousHandlerCalls = gPreviousHandlerCalls + 1;
}

/// Installs a counting handler for the signal for the life of the object, so that a signal nobody
/// else handles does not end the test process, and restores the one before.
class CountingHandler
{
public:
    explicit CountingHandler(int signal) : FSignal(signal)
    {
        gPreviousHandlerCalls = 0;
        struct sigaction action = {};
        action.sa_handler = CountSignal;
        sigemptyset(&action.sa_mask);
        sigaction(FSignal, &action, &FOld);
    }
    ~CountingHandler() { sigaction(FSignal, &FOld, nullptr); }

private:
    int FSignal;
    struct sigaction FOld = {};
};

struct SignalCase
{
    int signal;
    const char* name;
};
const SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

} // namespace

TEST(TerminationSignals, SignalArrivesOnTheEventLoopAsOneRequest)
{
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        CountingHandler previous(c.signal);
        TTerminationSignals signals;
        ASSERT_TRUE(signals.Installed());
        QSignalSpy requests(&signals, &TTerminationSignals::TerminationRequested);

        // Emitted from the event loop, never from inside the handler.
        std::raise(c.signal);
        EXPECT_EQ(requests.count(), 0);
        ASSERT_TRUE(requests.wait(5000));
        EXPECT_EQ(requests.count(), 1);
        EXPECT_EQ(gPreviousHandlerCalls, 0);

        // Two signals before the loop turns make one request; the socket is drained, so the notifier
        // does not fire again.
        std::raise(c.signal);
        std::raise(c.signal);
        ASSERT_TRUE(requests.wait(5000));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(requests.count(), 2);
    }
}

TEST(TerminationSignals, PreviousHandlersReturnOnDestruction)
{
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        CountingHandler previous(c.signal);
        {
            TTerminationSignals signals;
            ASSERT_TRUE(signals.Installed());
        }
        std::raise(c.signal);
        EXPECT_EQ(gPreviousHandlerCalls, 1);
        // A later object installs its handlers again.
        TTerminationSignals again;
        QSignalSpy requests(&again, &TTerminationSignals::TerminationRequested);
        std::raise(c.signal);
        EXPECT_TRUE(requests.wait(5000));
        EXPECT_EQ(gPreviousHandlerCalls, 1);
    }
}

// The program's teardown after its loop: the application object goes after the handler, and a request
// then took the handling from before (the default ends the process by the signal). Once told to ignore
// requests, the handler does nothing, also after its object is gone.
TEST(TerminationSignals, RequestsAreIgnoredToTheEndOnceToldTo)
{
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        CountingHandler previous(c.signal);
        {
            TTerminationSignals signals;
            ASSERT_TRUE(signals.Installed());
            QSignalSpy requests(&signals, &TTerminationSignals::TerminationRequested);
            signals.IgnoreRequestsFromNowOn();
            std::raise(c.signal);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            EXPECT_EQ(requests.count(), 0);
        }
        std::raise(c.signal);
        EXPECT_EQ(gPreviousHandlerCalls, 0);
    }
}

TEST(TerminationSignals, OnlyOneObjectAtATime)
{
    TTerminationSignals first;
    EXPECT_THROW(TTerminationSignals second, Exception);
    EXPECT_TRUE(first.Installed());
}

// A termination request while a search runs: the search is asked to stop, and its window closes only
// once the worker has ended. The window was dismissed under its running worker, whose caller then
// went on while the worker still wrote the results.
TEST(TerminationSignals, ARunningSearchStopsBeforeItsWindowCloses)
{
    QWidget window;
    window.show();
    TTerminationSignals termination;
    ASSERT_TRUE(termination.Installed());
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, &window,
                     [&window] { CloseForTermination(window); });
    TFormBigProgress progress(&window);
    bool workerRanAtClose = false;
    QObject::connect(&progress, &QDialog::finished,
                     [&] { workerRanAtClose = progress.SearchThread() != nullptr; });
    // Once the window's loop runs.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    // A search that ends only when asked to stop (it looks at its stop as an engine does between steps).
    const bool finished = progress.ExecuteModuleSearch(QStringLiteral("Slow"), [] {
        for (;;) {
            CheckSearchStop();
            QThread::msleep(1);
        }
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(workerRanAtClose);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(window.isVisible());
    SetUnattendedEnd(false);
}
