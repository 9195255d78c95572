#include "mainwindow/widgets/InstanceChannel.h"

#include "render/html/MainServices.h"
#include "render/links/QVLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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
    socket.write(Frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kSendStepMilliseconds))
            return TSend::snNotTaken;
    }
    // The running instance answers once it has the whole frame, then closes.
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() == 0 && clock.elapsed() < kHandOverRetryMilliseconds) {
        if (!socket.waitForReadyRead(int(kHandOverRetryMilliseconds - clock.elapsed())))
            break;
    }
    char answer = 0;
    const bool taken = socket.getChar(&answer) && answer == kHandOverAcknowledgement;
    socket.abort();
    return taken ? TSend::snTaken : TSend::snNotTaken;
}

bool TInstanceChannel::Listen(QWidget* Window)
{
    FWindow = Window;
    if (!HoldsLock()) {
        FErrorString = QStringLiteral("this process does not hold the instance lock");
        return false;
    }
    if (!FServer) {
        FServer = new QLocalServer(this);
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(FServer, &QLocalServer::newConnection, this, &TInstanceChannel::AcceptConnections);
        FServerWatch = new QTimer(this);
        FServerWatch->setInterval(1000);
        connect(FServerWatch, &QTimer::timeout, this, &TInstanceChannel::WatchServer);
        FQueueRetry = new QTimer(this);
        FQueueRetry->setSingleShot(true);
        FQueueRetry->setInterval(100);
        connect(FQueueRetry, &QTimer::timeout, this, &TInstanceChannel::RunPendingLinks);
        FRefusalReport = new QTimer(this);
        FRefusalReport->setSingleShot(true);
        FRefusalReport->setInterval(kRefusalQuietMilliseconds);
        connect(FRefusalReport, &QTimer::timeout, this, &TInstanceChannel::ReportRefusedLinks);
    }
    FServerWatch->start();
    return FServer->isListening() || StartServer();
}

bool TInstanceChannel::StartServer()
{
    FServer->close();
    // Whoever holds the lock owns the socket: one left behind is a crashed holder's.
    QLocalServer::removeServer(SocketName());
    if (!FServer->listen(SocketName())) {
        FErrorString = FServer->errorString();
        return false;
    }
    return true;
}

void TInstanceChannel::WatchServer()
{
    if (FServer->isListening() && QFileInfo::exists(SocketName()))
        return;
    if (StartServer())
        Warn(QStringLiteral("listening again for links from other instances"));
}

void TInstanceChannel::StopListening()
{
    ReportRefusedLinks();
    FPendingLinks.clear();
    if (FServerWatch)
        FServerWatch->stop();
    if (FQueueRetry)
        FQueueRetry->stop();
    if (FRefusalReport)
        FRefusalReport->stop();
    delete FServer;
    FServer = nullptr;
}

void TInstanceChannel::AcceptConnections()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        // The server's open connections: those taken before, still connected (a finished one is
        // closed at once; its object goes later).
        const QList<QLocalSocket*> taken = FServer->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
        const auto open = std::count_if(taken.begin(), taken.end(), [socket](const QLocalSocket* other) {
            return other != socket && other->state() == QLocalSocket::ConnectedState;
        });
        if (open >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Room for one whole frame; a peer that sends more is not read further.
        socket->setReadBufferSize(kHandOverHeaderSize + kMaxHandOverDataSize);
        auto reader = std::make_shared<THandOverReader>();
        const auto finish = [this, socket] {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        };
        // A peer that brings no whole frame in time holds a connection for nothing.
        QTimer::singleShot(kFrameTimeoutMilliseconds, socket, finish);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, finish] {
            if (reader->State() != THandOverReader::TState::hrNeedMore)
                return;
            const THandOverReader::TState state = reader->Append(socket->readAll());
            if (state == THandOverReader::TState::hrNeedMore)
                return;
            const bool complete = state == THandOverReader::TState::hrComplete;
            const QString text = complete ? reader->Text() : QString();
            // Answered and done with before the link runs: the link may show a message, whose loop
            // must not hold the second start waiting nor deliver this socket's later signals.
            if (complete && HandleFrame(text)) {
                socket->write(&kHandOverAcknowledgement, 1);
                socket->flush();
            }
            finish();
            if (complete) {
                RunPendingLinks();
                Q_EMIT HandOverReceived(text);
            }
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            Q_EMIT socket->readyRead();
    }
}

bool TInstanceChannel::HandleFrame(const QString& Text)
{
    if (Main && IsProgramLink(Text)) {
        if (int(FPendingLinks.size()) >= kMaxPendingLinks) {
            // A flood would write a line per link: the refusals are counted and told once it ends.
            ++FRefusedLinks;
            if (FRefusalReport)
                FRefusalReport->start();
            return false;
        }
        FPendingLinks.push_back(Text);
    }
    RaiseWindow(FWindow);
    return true;
}

void TInstanceChannel::ReportRefusedLinks()
{
    if (FRefusedLinks == 0)
        return;
    Warn(FRefusedLinks == 1
             ? QStringLiteral("too many links were waiting; one was refused")
             : QStringLiteral("too many links were waiting; %1 were refused").arg(FRefusedLinks));
    FRefusedLinks = 0;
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
        if (!FPendingLinks.empty() && FQueueRetry)
            FQueueRetry->start();
    });
    // A message or dialog open: the links wait until it closes.
    while (!FPendingLinks.empty() && !QApplication::activeModalWidget() && Main) {
        const QString link = std::move(FPendingLinks.front());
        FPendingLinks.pop_front();
        Main->LoadResourceLink(link, false, true, nullptr);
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
