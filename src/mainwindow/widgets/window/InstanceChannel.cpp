#include "mainwindow/widgets/window/InstanceChannel.h"

#include "render/html/NavigationServices.h"
#include "render/links/QVLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <future>

#include <sys/socket.h>

namespace {

/// Pause between two tries of a second instance to reach the running one.
constexpr int kRetryPauseMilliseconds = 100;
/// Longest wait of one step of sending a frame (connecting, writing, closing).
constexpr int kSendStepMilliseconds = 1000;

void Warn(const QString& Text)
{
    std::fprintf(stderr, "Orrindel: %s\n", Text.toLocal8Bit().constData());
}

/// The id of the process at the other end of `Socket`, 0 when the system does not tell it.
qint64 PeerProcess(const QLocalSocket& Socket)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(Socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    return credentials.pid;
}

} // namespace

/// The hand-over socket's server, on a thread of its own: its objects (the server, its connections,
/// their timers) are made, used and destroyed on that thread, which does nothing that waits, so a
/// frame is read and answered however busy the user-interface thread is.
class THandOverListener : public QThread
{
public:
    THandOverListener(TInstanceChannel& Channel, QString SocketName)
        : FChannel(Channel), FSocketName(std::move(SocketName))
    {
    }
    ~THandOverListener() override
    {
        quit();
        wait();
    }

    /// Starts the thread and waits for its first try to listen; empty when it listens, else why not
    /// (the thread then tries again every second).
    QString Begin()
    {
        std::future<QString> started = FStarted.get_future();
        start();
        return started.get();
    }

protected:
    void run() override
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&server, &QLocalServer::newConnection, &server,
                [this, &server] { AcceptConnections(server); });
        QTimer watch;
        watch.setInterval(1000);
        connect(&watch, &QTimer::timeout, &server, [this, &server] {
            if (server.isListening() && QFileInfo::exists(FSocketName))
                return;
            if (StartServer(server).isEmpty())
                Warn(QStringLiteral("listening again for links from other instances"));
        });
        watch.start();
        FStarted.set_value(StartServer(server));
        exec();
        // The server and its open connections go here, on their own thread.
    }

private:
    /// Empty when `Server` listens at the socket now, else why not.
    QString StartServer(QLocalServer& Server)
    {
        Server.close();
        // Whoever holds the lock owns the socket: one left behind is a crashed holder's.
        QLocalServer::removeServer(FSocketName);
        if (Server.listen(FSocketName))
            return QString();
        return Server.errorString();
    }

    void AcceptConnections(QLocalServer& Server)
    {
        while (QLocalSocket* socket = Server.nextPendingConnection()) {
            // The server's open connections: those taken before, still connected (a finished one is
            // closed at once; its object goes later).
            const QList<QLocalSocket*> taken = Server.findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
            const auto open = std::count_if(taken.begin(), taken.end(), [socket](const QLocalSocket* other) {
                return other != socket && other->state() == QLocalSocket::ConnectedState;
            });
            if (open >= TInstanceChannel::kMaxConnections) {
                // Nothing of the frame is read: the second start may send it again.
                socket->write(&kHandOverBusy, 1);
                socket->flush();
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // Room for one whole frame; a peer that sends more is not read further.
            socket->setReadBufferSize(kHandOverHeaderSize + kMaxHandOverDataSize);
            auto reader = std::make_shared<THandOverReader>();
            const auto finish = [socket] {
                socket->disconnect();
                socket->abort();
                socket->deleteLater();
            };
            // A peer that brings no whole frame in time holds a connection for nothing.
            QTimer::singleShot(TInstanceChannel::kFrameTimeoutMilliseconds, socket, finish);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket, reader, finish] {
                if (reader->State() != THandOverReader::TState::hrNeedMore)
                    return;
                const THandOverReader::TState state = reader->Append(socket->readAll());
                if (state == THandOverReader::TState::hrNeedMore)
                    return;
                // The answer says "taken" exactly when the link is in the queue; a full queue says
                // "busy", and the second start sends its frame again while it waits.
                if (state == THandOverReader::TState::hrComplete) {
                    socket->write(FChannel.TakeFrame(reader->Text(), PeerProcess(*socket))
                                      ? &kHandOverAcknowledgement
                                      : &kHandOverBusy,
                                  1);
                    socket->flush();
                }
                finish();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->bytesAvailable() > 0)
                Q_EMIT socket->readyRead();
        }
    }

    TInstanceChannel& FChannel;
    const QString FSocketName;
    std::promise<QString> FStarted;
};

TInstanceChannel::TInstanceChannel(const QString& RuntimeFolder, QObject* parent)
    : QObject(parent), FFolder(RuntimeFolder)
{
}

TInstanceChannel::~TInstanceChannel()
{
    StopListening();
}

QString TInstanceChannel::LockFileName() const
{
    return FFolder + QLatin1Char('/') + QLatin1String(kInstanceLockFileName);
}

QString TInstanceChannel::SocketName() const
{
    return FFolder + QLatin1Char('/') + QLatin1String(kHandOverSocketFileName);
}

TInstanceChannel::TClaim TInstanceChannel::Claim(const std::optional<QString>& Argument,
                                                 int RetryMilliseconds)
{
    if (FFolder.isEmpty()) {
        Warn(QStringLiteral("no private runtime folder; running without the single-instance check"));
        return TClaim::clRunning;
    }
    FLock = std::make_unique<TInstanceLock>(LockFileName());
    const QByteArray frame = EncodeHandOverFrame(Argument);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        switch (FLock->TryLock()) {
        case TInstanceLock::TResult::ilTaken:
            return TClaim::clRunning;
        case TInstanceLock::TResult::ilBlocked:
            Warn(FLock->Error() + QStringLiteral("; running without the single-instance check"));
            FLock.reset();
            return TClaim::clRunning;
        case TInstanceLock::TResult::ilHeld:
            break;
        }
        switch (SendFrame(SocketName(), frame)) {
        case TSend::snTaken:
            return TClaim::clHandedOver;
        case TSend::snNotTaken:
            // Sent again, the frame could run twice.
            return TClaim::clGaveUp;
        case TSend::snNotReached:
        case TSend::snBusy:
            break;
        }
        if (clock.elapsed() >= RetryMilliseconds)
            return TClaim::clGaveUp;
        QThread::msleep(kRetryPauseMilliseconds);
    }
}

TInstanceChannel::TSend TInstanceChannel::SendFrame(const QString& SocketName, const QByteArray& Frame)
{
    QLocalSocket socket;
    socket.connectToServer(SocketName);
    if (!socket.waitForConnected(kSendStepMilliseconds))
        return TSend::snNotReached;
    // A write that fails, or does not end in time, left the frame unread: the running instance
    // closed the connection at once (busy) or holds it without reading, and takes a frame only whole.
    if (socket.write(Frame) != Frame.size())
        return TSend::snBusy;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kSendStepMilliseconds))
            return TSend::snBusy;
    }
    // The running instance answers once it has the whole frame, then closes.
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() == 0 && clock.elapsed() < kHandOverRetryMilliseconds) {
        if (!socket.waitForReadyRead(int(kHandOverRetryMilliseconds - clock.elapsed())))
            break;
    }
    char answer = 0;
    const bool answered = socket.getChar(&answer);
    socket.abort();
    if (answered && answer == kHandOverAcknowledgement)
        return TSend::snTaken;
    if (answered && answer == kHandOverBusy)
        return TSend::snBusy;
    return TSend::snNotTaken;
}

bool TInstanceChannel::Listen(QWidget* Window)
{
    FWindow = Window;
    if (!HoldsLock()) {
        FErrorString = QStringLiteral("this process does not hold the instance lock");
        return false;
    }
    if (!FQueueRetry) {
        FQueueRetry = new QTimer(this);
        FQueueRetry->setSingleShot(true);
        FQueueRetry->setInterval(100);
        connect(FQueueRetry, &QTimer::timeout, this, &TInstanceChannel::RunPendingLinks);
        FRefusalReport = new QTimer(this);
        FRefusalReport->setSingleShot(true);
        FRefusalReport->setInterval(kRefusalQuietMilliseconds);
        connect(FRefusalReport, &QTimer::timeout, this, &TInstanceChannel::ReportRefusedLinks);
    }
    if (FListener)
        return true;
    FListener = std::make_unique<THandOverListener>(*this, SocketName());
    FErrorString = FListener->Begin();
    return FErrorString.isEmpty();
}

void TInstanceChannel::StopListening()
{
    // The thread ends first: no frame is taken after the queue is cleared.
    FListener.reset();
    {
        const QMutexLocker lock(&FQueueLock);
        FPendingLinks.clear();
    }
    if (FQueueRetry)
        FQueueRetry->stop();
    if (FRefusalReport)
        FRefusalReport->stop();
    ReportRefusedLinks();
}

void TInstanceChannel::ReportRefusedLinks()
{
    int refused = 0;
    {
        const QMutexLocker lock(&FQueueLock);
        refused = int(FRefusedLinks.size());
        FRefusedLinks.clear();
    }
    if (refused == 0)
        return;
    Warn(refused == 1 ? QStringLiteral("too many links were waiting; one was refused")
                      : QStringLiteral("too many links were waiting; %1 were refused").arg(refused));
}

int TInstanceChannel::PendingLinks() const
{
    const QMutexLocker lock(&FQueueLock);
    return int(FPendingLinks.size());
}

bool TInstanceChannel::TakeFrame(const QString& Text, qint64 Sender)
{
    if (IsProgramLink(Text)) {
        const QMutexLocker lock(&FQueueLock);
        if (int(FPendingLinks.size()) >= kMaxPendingLinks) {
            // Told in one line once the flood is over, not a line a link; a link sent again by its
            // waiting second start counts once.
            FRefusedLinks.emplace(Sender, Text);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (FRefusalReport)
                        FRefusalReport->start();
                },
                Qt::QueuedConnection);
            return false;
        }
        FPendingLinks.push_back(Text);
        FRefusedLinks.erase({Sender, Text});
    }
    // Posted to this object: it runs on the user-interface thread's next turn, never inside the
    // socket's handler, and not at all once this object is gone.
    QMetaObject::invokeMethod(
        this, [this, Text] { FrameTaken(Text); }, Qt::QueuedConnection);
    return true;
}

void TInstanceChannel::FrameTaken(const QString& Text)
{
    RaiseWindow(FWindow);
    RunPendingLinks();
    Q_EMIT HandOverReceived(Text);
}

void TInstanceChannel::RunPendingLinks()
{
    // The link running now (maybe showing a message) finishes first; this loop then goes on.
    if (FRunningLinks)
        return;
    FRunningLinks = true;
    // Also when a link raises: the rest wait for the next look.
    const auto done = qScopeGuard([this] {
        FRunningLinks = false;
        if (PendingLinks() > 0 && FQueueRetry)
            FQueueRetry->start();
    });
    // A message or dialog open: the links wait until it closes.
    while (!QApplication::activeModalWidget() && MainNavigation) {
        QString link;
        {
            const QMutexLocker lock(&FQueueLock);
            if (FPendingLinks.empty())
                break;
            link = std::move(FPendingLinks.front());
            FPendingLinks.pop_front();
        }
        MainNavigation->LoadResourceLink(link, false, true, nullptr);
    }
}

void TInstanceChannel::RaiseWindow(QWidget* Window)
{
    if (!Window)
        return;
    if (Window->isMinimized())
        Window->setWindowState((Window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    Window->show();
    Window->raise();
    Window->activateWindow();
}
