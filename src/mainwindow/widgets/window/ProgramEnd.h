#pragma once

// The end of the program once its main window has closed: the windows that would outlive it and the
// workers that still run.

#include <QObject>

#include <functional>

class QWidget;

/// Ends the program once its main window has closed, whoever closed it (the user, File > Exit, "Exit
/// without saving layout" or a termination request). The application's own end of its loop cannot be
/// relied on: it comes only when the last window without a parent closes, so a window that outlives
/// the main window keeps the program running with no main window (a hint, a floating tool window, the
/// help window), and the quit it starts tries to close every window first and is dropped when one
/// refuses (the progress window of a worker that has not stopped yet), never to come again.
///
/// `Finish` stops the workers and waits for them without blocking (a search's or the audio linking's
/// progress window is asked to stop its worker and closes itself once the worker has ended, as its
/// caller then reads what the worker wrote), dismisses every other dialog (also one that shows later),
/// closes every other top-level window, and calls `Quit` once no worker runs any more and the loops
/// inside the program's own have ended (their work, such as the entry editor's save, is done). User-
/// interface thread only.
class TProgramEnd : public QObject
{
public:
    /// `Quit` ends the program's loop; the program passes `QCoreApplication::exit(0)`.
    TProgramEnd(QWidget& MainWindow, std::function<void()> Quit, QObject* Parent = nullptr);

    /// Once the main window has closed (it is hidden): ends what still runs and calls `Quit` when the
    /// workers have ended. Nothing while the main window shows. Called again (a termination request
    /// after the window closed), it does the same for whatever came since.
    void Finish();

private:
    /// Calls `Quit` when no worker runs and only the program's own loop runs; otherwise waits for the
    /// workers' windows to close and the other loops to end.
    void QuitWhenWorkersEnded();

    QWidget& FMainWindow;
    std::function<void()> FQuit;
};

/// A worker runs under the window `Window`: a search's or the audio linking's progress window.
bool RunsWorker(const QWidget& Window);

/// Dismisses the message boxes and dialogs open now, and from now on every one that shows while
/// `Owner` exists: each dismissed box leaves its loop once the current handler is done. A window
/// running a worker is asked to stop it instead and closes itself once it has.
void DismissOpenDialogs(QObject& Owner);
