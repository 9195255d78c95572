#include "mainwindow/widgets/window/TerminationSignals.h"

#include "platform/Exception.h"

#include <QCoreApplication>
#include <QSignalSpy>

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

TEST(TerminationSignals, OnlyOneObjectAtATime)
{
    TTerminationSignals first;
    EXPECT_THROW(TTerminationSignals second, Exception);
    EXPECT_TRUE(first.Installed());
}
