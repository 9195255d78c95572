#include "mainwindow/widgets/window/TerminationSignals.h"

#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/window/ProgramEnd.h"
#include "platform/Exception.h"
#include "platform/UnattendedEnd.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// Write end of the live object's socket pair, -1 while there is none. Lock-free, so the handler may
/// read it.
std::atomic<int> gSignalWriteSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free);

/// Set while an object exists (user-interface thread only).
bool gTerminationSignalsExist = false;

/// Set while CloseForTermination closes its window (user-interface thread only).
bool gClosingForTermination = false;

extern "C" void HandleTerminationSignal(int)
{
    // Only async-signal-safe calls here; errno belongs to the interrupted code.
    const int savedErrno = errno;
    const int socket = gSignalWriteSocket.load(std::memory_order_relaxed);
    if (socket >= 0) {
        const char byte = 1;
        // A full socket already holds an unread request: losing this byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(socket, &byte, 1);
    }
    errno = savedErrno;
}

bool SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

TTerminationSignals::TTerminationSignals(QObject* parent) : QObject(parent)
{
    if (gTerminationSignalsExist)
        throw Exception(QStringLiteral("Only one handler of termination signals may exist."));
    gTerminationSignalsExist = true;

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, FSockets) != 0) {
        qWarning("Termination signals are not handled: no socket pair (%s).", strerror(errno));
        FSockets[0] = FSockets[1] = -1;
        return;
    }
    // Neither end may block: the handler must return at once, and draining stops when empty.
    if (!SetNonBlocking(FSockets[0]) || !SetNonBlocking(FSockets[1])) {
        qWarning("Termination signals are not handled: %s.", strerror(errno));
        ::close(FSockets[0]);
        ::close(FSockets[1]);
        FSockets[0] = FSockets[1] = -1;
        return;
    }
    FNotifier = new QSocketNotifier(FSockets[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TTerminationSignals::ReadSignalBytes);

    // The socket is published before the handlers can run.
    gSignalWriteSocket.store(FSockets[1]);
    struct sigaction action = {};
    action.sa_handler = HandleTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &FOldTerm);
    ::sigaction(SIGHUP, &action, &FOldHup);
}

TTerminationSignals::~TTerminationSignals()
{
    if (FNotifier) {
        // Handlers first, so that none writes to a socket about to close.
        if (!FIgnoring) {
            ::sigaction(SIGTERM, &FOldTerm, nullptr);
            ::sigaction(SIGHUP, &FOldHup, nullptr);
        }
        gSignalWriteSocket.store(-1);
        delete FNotifier;
        FNotifier = nullptr;
        ::close(FSockets[0]);
        ::close(FSockets[1]);
    }
    gTerminationSignalsExist = false;
}

void TTerminationSignals::IgnoreRequestsFromNowOn()
{
    // The handler does nothing without a socket; it stays installed for the rest of the process.
    if (FNotifier) {
        gSignalWriteSocket.store(-1);
        FIgnoring = true;
    }
}

void TTerminationSignals::FollowSessionEnd(QGuiApplication& App)
{
#if QT_CONFIG(sessionmanager)
    connect(&App, &QGuiApplication::commitDataRequest, this, [this] { Q_EMIT TerminationRequested(); });
#else
    Q_UNUSED(App);
#endif
}

void TTerminationSignals::ReadSignalBytes()
{
    char buffer[64];
    bool received = false;
    for (;;) {
        const ssize_t count = ::read(FSockets[0], buffer, sizeof buffer);
        if (count > 0) {
            received = true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break; // empty (EAGAIN) or closed
    }
    if (received)
        Q_EMIT TerminationRequested();
}

bool ClosingForTermination()
{
    return UnattendedEnd();
}

void CloseForTermination(QWidget& Window)
{
    // A request that comes while one is handled (the close waits for the editor's page to hand its
    // text over, and the page's wait lets the signals in) adds nothing.
    if (gClosingForTermination)
        return;
    SetUnattendedEnd();
    // A request after the window closed finds nothing more to close.
    if (Window.isVisible()) {
        const QScopedValueRollback closing(gClosingForTermination, true);
        if (!Window.close())
            return;
    }
    DismissOpenDialogs(Window);
}

void EndStartupForTermination(QObject& Owner)
{
    SetUnattendedEnd();
    TerminateRequested = true;
    DismissOpenDialogs(Owner);
}
