#include "mainwindow/widgets/InstanceChannel.h"

#include "render/html/MainServices.h"
#include "render/links/QVLink.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace {

/// Pause between two tries of a second instance to reach the running one.
constexpr int kRetryPauseMilliseconds = 100;
/// Longest wait of one step of sending a frame (connecting, writing, closing).
constexpr int kSendStepMilliseconds = 1000;

void Warn(const QString& Text)
{
    std::fprintf(stderr, "Orrindel: %s\n", Text.toLocal8Bit().constData());
}

} // namespace

TInstanceChannel::TInstanceChannel(const QString& RuntimeFolder, QObject* parent)
    : QObject(parent), FFolder(RuntimeFolder)
{
}

TInstanceChannel::~TInstanceChannel()
{
    StopListening();
}

void TInstanceChannel::StopListening()
{
    delete FServer;
    FServer = nullptr;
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
    FLock = std::make_unique<QLockFile>(LockFileName());
    // Never stale by age: the lock is held for the life of the process. A lock whose process no
    // longer runs is still taken over.
    FLock->setStaleLockTime(0);
    const QByteArray frame = EncodeHandOverFrame(Argument);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (FLock->tryLock(0)) {
            FLockHeld = true;
            return TClaim::clRunning;
        }
        if (FLock->error() != QLockFile::LockFailedError) {
            Warn(QStringLiteral("cannot create %1; running without the single-instance check")
                     .arg(LockFileName()));
            FLock.reset();
            return TClaim::clRunning;
        }
        if (SendFrame(SocketName(), frame))
            return TClaim::clHandedOver;
        if (clock.elapsed() >= RetryMilliseconds)
            return TClaim::clGaveUp;
        QThread::msleep(kRetryPauseMilliseconds);
    }
}

bool TInstanceChannel::SendFrame(const QString& SocketName, const QByteArray& Frame)
{
    QLocalSocket socket;
    socket.connectToServer(SocketName);
    if (!socket.waitForConnected(kSendStepMilliseconds))
        return false;
    socket.write(Frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kSendStepMilliseconds))
            return false;
    }
    // What was written stays readable for the running instance after this end closes.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSendStepMilliseconds);
    return true;
}

bool TInstanceChannel::Listen(QWidget* Window)
{
    FWindow = Window;
    if (!FLockHeld) {
        FErrorString = QStringLiteral("this process does not hold the instance lock");
        return false;
    }
    if (!FServer) {
        FServer = new QLocalServer(this);
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(FServer, &QLocalServer::newConnection, this, &TInstanceChannel::AcceptConnections);
    }
    if (FServer->isListening())
        return true;
    // Whoever holds the lock owns the socket: one left behind is a crashed holder's.
    QLocalServer::removeServer(SocketName());
    if (!FServer->listen(SocketName())) {
        FErrorString = FServer->errorString();
        return false;
    }
    return true;
}

void TInstanceChannel::AcceptConnections()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        // Room for one whole frame; a peer that sends more is not read further.
        socket->setReadBufferSize(kHandOverHeaderSize + kMaxHandOverDataSize);
        auto reader = std::make_shared<THandOverReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            if (reader->State() != THandOverReader::TState::hrNeedMore)
                return;
            const THandOverReader::TState state = reader->Append(socket->readAll());
            if (state == THandOverReader::TState::hrNeedMore)
                return;
            // Done with the connection before the link runs: the link may open a modal dialog
            // whose loop delivers this socket's later signals.
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            if (state == THandOverReader::TState::hrComplete)
                HandleFrame(reader->Text());
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            Q_EMIT socket->readyRead();
    }
}

void TInstanceChannel::HandleFrame(const QString& Text)
{
    RaiseWindow(FWindow);
    if (Main && IsProgramLink(Text))
        Main->LoadResourceLink(Text, false, true, nullptr);
    Q_EMIT HandOverReceived(Text);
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
