#pragma once

#include <QObject>

#include <csignal>

class QGuiApplication;
class QSocketNotifier;

/// Turns the requests to end the program that do not come through the main window into one Qt signal
/// on the user-interface thread, so that they take the normal close path (the window's close
/// handling records the remembered state and saves the settings):
/// - SIGTERM and SIGHUP (the system shutting down, a terminal closing, `kill`): the handler only
///   writes one byte into a socket pair, which is async-signal-safe; a socket notifier on the event
///   loop reads it and emits `TerminationRequested`. Signals arriving before the loop turns are
///   coalesced into one request.
/// - the desktop's logout, when `FollowSessionEnd` is called.
///
/// At most one object exists at a time: the handlers reach it through process-wide state. The
/// handlers that were installed before are restored when it is destroyed, unless
/// `IgnoreRequestsFromNowOn` was called. Create and destroy it on the user-interface thread.
class TTerminationSignals : public QObject
{
    Q_OBJECT

public:
    /// Installs the handlers. When the socket pair cannot be made, no handler is installed (the
    /// signals keep their previous handling) and `Installed` is false. Raises Exception when another
    /// object exists.
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

    /// The handlers of SIGTERM and SIGHUP are ours.
    bool Installed() const { return FNotifier != nullptr; }

    /// From now on SIGTERM and SIGHUP do nothing, and they keep doing nothing after this object is
    /// destroyed: its handlers stay installed, doing nothing, instead of giving way to the ones from
    /// before. For the program's teardown once its loop has ended: the main window and the application
    /// object are destroyed after this object, and a request meanwhile must not end the program by
    /// the signal (it ends with code 0 all the same). Nothing when the handlers are not installed.
    void IgnoreRequestsFromNowOn();

    /// Also emits `TerminationRequested` when the desktop's session manager asks the application to
    /// save its data before the session ends (`QGuiApplication::commitDataRequest`). The signal is
    /// emitted while the request runs, so a receiver connected directly records its state before the
    /// session manager may end the process. The connection lasts until this object or `App` is
    /// destroyed.
    void FollowSessionEnd(QGuiApplication& App);

Q_SIGNALS:
    /// The program was asked to end; the main window connects this to its `close`.
    void TerminationRequested();

private:
    /// Drains the socket and emits one request for whatever arrived.
    void ReadSignalBytes();

    /// [0] read end (the notifier's), [1] write end (the handler's); -1 when not open.
    int FSockets[2] = {-1, -1};
    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FOldTerm = {};
    struct sigaction FOldHup = {};
    /// IgnoreRequestsFromNowOn was called.
    bool FIgnoring = false;
};

class QWidget;

/// Ends the program for a termination request once the main window shows: marks the end as one with
/// nobody to answer (`SetUnattendedEnd`), so that the window's close asks nothing (the entry editor
/// saves its text without asking) and tells its failures on standard error; closes `Window` the way
/// the user would (its close handling saves the settings); once it closed, dismisses the message
/// boxes and dialogs still open, whose loops would otherwise keep the program running until someone
/// answers them, and every dialog that opens later while `Window` exists (a command that shows its
/// dialog again once its message is gone); a window running a search or the linking of chapter audio
/// has its worker stopped instead and closes itself when it has. A request that comes while one is being
/// handled is ignored, so repeated signals are safe; one that comes after `Window` closed only
/// dismisses the dialogs. The program's end itself (`TProgramEnd`) follows the window's close.
void CloseForTermination(QWidget& Window);

/// Ends the start-up for a termination request that comes before the main window shows (while a
/// start-up message is open): marks the end as one with nobody to answer, sets `TerminateRequested`
/// so that the program block creates nothing more and ends with code 0 without saving the settings
/// (nothing the user changed is in them yet), and dismisses the message boxes and dialogs open now
/// and every one that shows while `Owner` exists.
void EndStartupForTermination(QObject& Owner);

/// True once the program was asked to end by a termination request: nobody waits to answer a
/// message then, so a failure the close meets (an exit save that cannot be written) goes to standard
/// error instead of into a message box that would keep the program running.
bool ClosingForTermination();
