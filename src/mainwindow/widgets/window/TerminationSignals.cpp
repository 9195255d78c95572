#include "mainwindow/widgets/window/TerminationSignals.h"

#include "mainwindow/state/StartupState.h"
#include "platform/Exception.h"
#include "platform/UnattendedEnd.h"
#include "tools/widgets/FormBigProgress.h"
#include "tools/widgets/FormLinkAudio.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QSocketNotifier>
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

/// Ends `Dialog` for a termination request, asking nothing. A window that runs a worker (a search, the
/// linking of chapter audio) must close only once its worker has ended, as its caller then reads what
/// the worker wrote: the worker is asked to stop, as the window's Stop and Abort do, and the window
/// closes itself when it has. Any other dialog is dismissed at once.
void DismissDialog(QDialog& Dialog)
{
    if (auto* search = qobject_cast<TFormBigProgress*>(&Dialog); search && search->SearchThread()) {
        search->ButtonStopClick();
        return;
    }
    if (auto* audio = qobject_cast<TFormLinkAudio*>(&Dialog); audio && audio->LinkThread()) {
        audio->ButtonAbortClick();
        return;
    }
    Dialog.done(QDialog::Rejected);
}

/// Installed on the application once the window closed for a termination request (or the start-up
/// was told to end): a dialog that shows from then on (a command's loop opening its dialog again after
/// the message that was dismissed, the start-up's next message) is dismissed as soon as its own loop
/// runs, so the program ends instead of waiting for an answer. A child of its owner (the closed
/// window, or during the start-up the signals' handler): it goes, and stops dismissing, with the owner.
class TLateDialogDismisser : public QObject
{
public:
    static constexpr const char* kName = "LateDialogDismisser";
    explicit TLateDialogDismisser(QObject* Parent) : QObject(Parent) { setObjectName(QLatin1String(kName)); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(Watched); dialog && dialog->isWindow())
                // Queued: the dialog's loop, not yet running while it shows, is the one that ends.
                QMetaObject::invokeMethod(
                    dialog,
                    [dialog] {
                        if (dialog->isVisible())
                            DismissDialog(*dialog);
                    },
                    Qt::QueuedConnection);
        return false;
    }
};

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
        ::sigaction(SIGTERM, &FOldTerm, nullptr);
        ::sigaction(SIGHUP, &FOldHup, nullptr);
        gSignalWriteSocket.store(-1);
        delete FNotifier;
        FNotifier = nullptr;
        ::close(FSockets[0]);
        ::close(FSockets[1]);
    }
    gTerminationSignalsExist = false;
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

namespace {

/// Dismisses the message boxes and dialogs open now, and from now on every one that shows while
/// `Owner` exists: each dismissed box leaves its loop once the current handler is done.
void DismissDialogs(QObject& Owner)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            DismissDialog(*dialog);
    // The code that showed a box may open a dialog again once the box is gone: that one goes too.
    if (!Owner.findChild<QObject*>(QLatin1String(TLateDialogDismisser::kName), Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new TLateDialogDismisser(&Owner));
}

} // namespace

void CloseForTermination(QWidget& Window)
{
    // A request that comes while one is handled (the close waits for the editor's page to hand its
    // text over, and the page's wait lets the signals in) adds nothing.
    if (gClosingForTermination)
        return;
    SetUnattendedEnd();
    {
        const QScopedValueRollback closing(gClosingForTermination, true);
        if (!Window.close())
            return;
    }
    // With the last window gone the application's loop ends.
    DismissDialogs(Window);
}

void EndStartupForTermination(QObject& Owner)
{
    SetUnattendedEnd();
    TerminateRequested = true;
    DismissDialogs(Owner);
}
