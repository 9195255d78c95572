#pragma once

#include "mainwindow/state/SingleInstance.h"
#include "render/html/NavigationServices.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class QTimer;
class QWidget;
class THandOverListener;

/// Keeps the program to one running instance per user. The instance lock (TInstanceLock, standing for
/// the named mutex) is held for the life of the object, which the program keeps for the life of the
/// process. A second instance hands its program link to the running one through a local socket in
/// the same folder, accessible to this user only; the running instance listens once its start-up has
/// ended, brings its window to the front and runs the link.
///
/// The socket is served on a thread of its own (THandOverListener), which reads each frame, puts its
/// link in the queue and answers at once: a second start hears "taken" exactly when its link is in
/// the queue, and hears it within its wait however long the user-interface thread is busy. No link
/// runs inside a socket's handler: the user-interface thread takes the queue on its next turn.
///
/// Links arriving while a message box or dialog is open, or while a link runs, wait in the queue and
/// run one after the other once nothing modal is open: messages about links never nest. The queue
/// holds at most kMaxPendingLinks; a second start whose link finds it full is answered "busy" and
/// sends it again within its wait.
///
/// The socket serves at most kMaxConnections connections at a time; one more is answered "busy"
/// (kHandOverBusy) and closed unread, and its second start tries again within its wait. A connection
/// that brings no whole frame within kFrameTimeoutMilliseconds is closed. The socket listens again
/// after any failure (the server closes itself when an accept fails, at the process's file limit for
/// one) or when its file goes.
///
/// Claim needs no application object (the program calls it before creating one); Listen needs the
/// application object and is called on the user-interface thread, like everything else but SendFrame.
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
        snBusy,       ///< it closed the connection before reading the frame (too many connections):
                      ///< the frame was not taken and may be sent again
        snNotTaken,   ///< it was reached but did not answer (frame refused, queue full, or no answer
                      ///< within the wait): sent again, the frame could run twice
    };

    /// Connections served at the same time; more are answered "busy" and closed at once.
    static constexpr int kMaxConnections = 8;
    /// How long a connection may take to bring its whole frame.
    static constexpr int kFrameTimeoutMilliseconds = 3000;
    /// Links waiting to run; more are refused (not answered) until the queue drains.
    static constexpr int kMaxPendingLinks = 16;
    /// Quiet time after the last link refused by a full queue before standard error says, in one
    /// line, how many were refused (also said when the channel stops listening).
    static constexpr int kRefusalQuietMilliseconds = 2000;

    /// `RuntimeFolder`: the private folder of lock and socket (InstanceRuntimeFolder); empty when
    /// there is none, and then every process runs unguarded.
    explicit TInstanceChannel(const QString& RuntimeFolder, QObject* parent = nullptr);
    ~TInstanceChannel() override;

    /// Takes the instance lock, or hands `Argument` (the program link, when there is one) to the
    /// instance that holds it. While the lock is held and nobody listens, or the running instance is
    /// busy (snBusy), tries again every 100 ms for `RetryMilliseconds`; when the holder ends meanwhile, this
    /// process takes the lock and becomes the running instance. Without a runtime folder, or when something
    /// that cannot be taken over is in the lock's way, it says so on stderr and answers clRunning without
    /// holding the lock.
    TClaim Claim(const std::optional<QString>& Argument, int RetryMilliseconds = kHandOverRetryMilliseconds);

    /// True while this process holds the instance lock.
    bool HoldsLock() const { return FLock && FLock->Held(); }

    /// The running instance starts accepting hand-over frames on the listener thread; each complete
    /// frame queues its text for MainNavigation->LoadResourceLink when it is a program link, and on the
    /// user-interface thread's next turn brings `Window` to the front (restored when minimised) and
    /// runs the queue. False (with ErrorString set) when the socket cannot listen, or when this
    /// process does not hold the lock (the socket is the lock holder's); it then keeps trying every
    /// second while it holds the lock.
    bool Listen(QWidget* Window);
    QString ErrorString() const { return FErrorString; }
    /// Stops accepting frames (the listener thread ends), forgets the links waiting and removes the
    /// socket; the lock stays held. Called before the application object goes.
    void StopListening();

    /// Links waiting to run.
    int PendingLinks() const;

    /// The full path of the lock file and of the hand-over socket.
    QString LockFileName() const;
    QString SocketName() const;

    /// Sends `Frame` to the socket `SocketName` and waits for the answer (up to one second for each
    /// step, kHandOverRetryMilliseconds for the answer). Needs no application object; any thread.
    static TSend SendFrame(const QString& SocketName, const QByteArray& Frame);

    /// Brings `Window` to the front, restoring it when minimised.
    static void RaiseWindow(QWidget* Window);

Q_SIGNALS:
    /// A complete frame was taken (after the window was raised; its link may still wait in the
    /// queue). `Text` is empty for a frame without data.
    void HandOverReceived(const QString& Text);

private:
    friend class THandOverListener;
    /// Any thread: takes a whole frame's text, queueing it when it is a program link, and has the
    /// user-interface thread call FrameTaken; false (nothing queued) when the queue is full. `Sender`:
    /// the id of the process that sent it, 0 when unknown.
    bool TakeFrame(const QString& Text, qint64 Sender = 0);
    /// User-interface thread, after TakeFrame: raises the window, runs the links, tells the frame.
    void FrameTaken(const QString& Text);
    /// User-interface thread: says how many links a full queue refused since the last report.
    void ReportRefusedLinks();
    /// Runs the waiting links while nothing modal is open and no link runs; otherwise looks again soon.
    void RunPendingLinks();

    QString FFolder;
    std::unique_ptr<TInstanceLock> FLock;
    std::unique_ptr<THandOverListener> FListener;
    QTimer* FQueueRetry = nullptr;
    QTimer* FRefusalReport = nullptr;
    /// Guards FPendingLinks and FRefusedLinks, which the listener thread fills.
    mutable QMutex FQueueLock;
    std::deque<QString> FPendingLinks;
    /// The links a full queue refused since the last report, each once: the process that sent it (0
    /// when unknown) and its text. A second start sends its link again every 100 ms while it waits,
    /// which is one link, not one refusal a try; a link taken on a later try was not refused.
    std::set<std::pair<qint64, QString>> FRefusedLinks;
    bool FRunningLinks = false;
    QPointer<QWidget> FWindow;
    QString FErrorString;
};
