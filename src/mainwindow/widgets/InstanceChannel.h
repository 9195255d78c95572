#pragma once

#include "mainwindow/state/SingleInstance.h"

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QWidget;

/// Keeps the program to one running instance per user. The instance lock (a lock file standing for
/// the named mutex) is held for the life of the object, which the program keeps for the life of the
/// process; a lock left by a crashed process is taken over. A second instance hands its command-line
/// argument to the running one through a local socket in the same folder, accessible to this user
/// only; the running instance listens once its start-up has ended, brings its window to the front
/// and runs the link.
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
        clHandedOver, ///< the frame reached the running instance; this process ends
        clGaveUp,     ///< another instance holds the lock but was not reached in time; this process ends
    };

    /// `RuntimeFolder`: the private folder of lock and socket (InstanceRuntimeFolder); empty when
    /// there is none, and then every process runs unguarded.
    explicit TInstanceChannel(const QString& RuntimeFolder, QObject* parent = nullptr);
    ~TInstanceChannel() override;

    /// Takes the instance lock, or hands `Argument` (the first command-line argument, when there is
    /// one) to the instance that holds it. While the lock is held and nobody listens, tries again
    /// every 100 ms for `RetryMilliseconds`; when the holder ends meanwhile, this process takes the
    /// lock and becomes the running instance. Without a runtime folder, or when the lock file cannot
    /// be created at all, it warns on stderr and answers clRunning without holding the lock.
    TClaim Claim(const std::optional<QString>& Argument, int RetryMilliseconds = kHandOverRetryMilliseconds);

    /// True while this process holds the instance lock.
    bool HoldsLock() const { return FLockHeld; }

    /// The running instance starts accepting hand-over frames; each complete frame brings `Window`
    /// to the front (restored when minimised) and runs its text through Main->LoadResourceLink when
    /// it is a program link. Frames are read as they arrive, never by waiting, so they are taken
    /// also while a modal dialog runs its own loop. False (with ErrorString set) when the socket
    /// cannot listen, or when this process does not hold the lock (the socket is the lock holder's).
    bool Listen(QWidget* Window);
    QString ErrorString() const { return FErrorString; }
    /// Stops accepting frames and removes the socket; the lock stays held. Called before the
    /// application object goes, which the socket's notifiers need.
    void StopListening();

    /// The full path of the lock file and of the hand-over socket.
    QString LockFileName() const;
    QString SocketName() const;

    /// Sends `Frame` to the socket `SocketName` and waits until it is written (up to one second per
    /// step). False when nobody listens there. Needs no application object.
    static bool SendFrame(const QString& SocketName, const QByteArray& Frame);

    /// Brings `Window` to the front, restoring it when minimised.
    static void RaiseWindow(QWidget* Window);

Q_SIGNALS:
    /// A complete frame was taken and handled (after the window was raised and the link run).
    /// `Text` is empty for a frame without data.
    void HandOverReceived(const QString& Text);

private:
    void AcceptConnections();
    void HandleFrame(const QString& Text);

    QString FFolder;
    std::unique_ptr<QLockFile> FLock;
    bool FLockHeld = false;
    QLocalServer* FServer = nullptr;
    QPointer<QWidget> FWindow;
    QString FErrorString;
};
