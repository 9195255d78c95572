#pragma once

#include "mainwindow/state/SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimer;
class QWidget;

/// Keeps the program to one running instance per user. The instance lock (TInstanceLock, standing for
/// the named mutex) is held for the life of the object, which the program keeps for the life of the
/// process. A second instance hands its program link to the running one through a local socket in
/// the same folder, accessible to this user only; the running instance listens once its start-up has
/// ended, brings its window to the front, answers the frame and runs the link.
///
/// Links arriving while a message box or dialog is open, or while a link runs, wait in a queue and
/// run one after the other once nothing modal is open: messages about links never nest. The queue
/// holds at most kMaxPendingLinks; a second start whose link finds it full is told so, and standard
/// error says how many were refused once no more came for kRefusalQuietMilliseconds (or the channel
/// stops listening): one line for a whole flood.
///
/// The socket serves at most kMaxConnections connections at a time, closes one that brings no whole
/// frame within kFrameTimeoutMilliseconds, and listens again after any failure (the server closes
/// itself when an accept fails, at the process's file limit for one) or when its socket goes.
///
/// Claim needs no application object (the program calls it before creating one); Listen needs the
/// application object and runs on the user-interface thread.
class TInstanceChannel : public QObject
{
    Q_OBJECT

public:
    enum class TClaim
    {
        clRunning,    ///< this process is the running instance (or runs unguarded, see Claim)
        clHandedOver, ///< the running instance took the frame; this process ends
        clGaveUp,     ///< another instance holds the lock but did not take the frame; this process ends
    };

    /// What became of one frame sent to the running instance.
    enum class TSend
    {
        snTaken,      ///< the running instance answered that it took the frame
        snNotReached, ///< nobody listens at the socket
        snNotTaken,   ///< it was reached but did not answer (refused, full, or too busy)
    };

    /// Connections served at the same time; more are closed at once.
    static constexpr int kMaxConnections = 8;
    /// How long a connection may take to bring its whole frame.
    static constexpr int kFrameTimeoutMilliseconds = 3000;
    /// Links waiting to run; more are refused (not answered) until the queue drains.
    static constexpr int kMaxPendingLinks = 16;
    /// How long no link may be refused before the refusals so far are told.
    static constexpr int kRefusalQuietMilliseconds = 2000;

    /// `RuntimeFolder`: the private folder of lock and socket (InstanceRuntimeFolder); empty when
    /// there is none, and then every process runs unguarded.
    explicit TInstanceChannel(const QString& RuntimeFolder, QObject* parent = nullptr);
    ~TInstanceChannel() override;

    /// Takes the instance lock, or hands `Argument` (the program link, when there is one) to the
    /// instance that holds it. While the lock is held and nobody listens, tries again every 100 ms for
    /// `RetryMilliseconds`; when the holder ends meanwhile, this process takes the lock and becomes the
    /// running instance. Without a runtime folder, or when something that cannot be taken over is in
    /// the lock's way, it says so on stderr and answers clRunning without holding the lock.
    TClaim Claim(const std::optional<QString>& Argument, int RetryMilliseconds = kHandOverRetryMilliseconds);

    /// True while this process holds the instance lock.
    bool HoldsLock() const { return FLock && FLock->Held(); }

    /// The running instance starts accepting hand-over frames; each complete frame brings `Window`
    /// to the front (restored when minimised) and queues its text for Main->LoadResourceLink when it
    /// is a program link. Frames are read as they arrive, never by waiting, so they are taken also
    /// while a modal dialog runs its own loop. False (with ErrorString set) when the socket cannot
    /// listen, or when this process does not hold the lock (the socket is the lock holder's); it
    /// then keeps trying every second while it holds the lock.
    bool Listen(QWidget* Window);
    QString ErrorString() const { return FErrorString; }
    /// Stops accepting frames, forgets the links waiting and removes the socket; the lock stays held.
    /// Called before the application object goes, which the socket's notifiers need.
    void StopListening();

    /// Links waiting to run.
    int PendingLinks() const { return int(FPendingLinks.size()); }

    /// The full path of the lock file and of the hand-over socket.
    QString LockFileName() const;
    QString SocketName() const;

    /// Sends `Frame` to the socket `SocketName` and waits for the answer (up to one second for each
    /// step, kHandOverRetryMilliseconds for the answer). Needs no application object.
    static TSend SendFrame(const QString& SocketName, const QByteArray& Frame);

    /// Brings `Window` to the front, restoring it when minimised.
    static void RaiseWindow(QWidget* Window);

Q_SIGNALS:
    /// A complete frame was taken (after the window was raised; its link may still wait in the
    /// queue). `Text` is empty for a frame without data.
    void HandOverReceived(const QString& Text);

private:
    void AcceptConnections();
    /// Takes a whole frame: queues its link and raises the window; false when the queue is full.
    bool HandleFrame(const QString& Text);
    /// Runs the waiting links while nothing modal is open and no link runs; otherwise looks again soon.
    void RunPendingLinks();
    /// Listens again when the server closed itself or its socket is gone.
    void WatchServer();
    /// Writes the number of links refused since the last report to standard error, when there were any.
    void ReportRefusedLinks();
    bool StartServer();

    QString FFolder;
    std::unique_ptr<TInstanceLock> FLock;
    QLocalServer* FServer = nullptr;
    QTimer* FServerWatch = nullptr;
    QTimer* FQueueRetry = nullptr;
    QTimer* FRefusalReport = nullptr;
    int FRefusedLinks = 0;
    std::deque<QString> FPendingLinks;
    bool FRunningLinks = false;
    QPointer<QWidget> FWindow;
    QString FErrorString;
};
