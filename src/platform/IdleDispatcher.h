#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>
#include <vector>

/// The application's idle event: handlers run each time the main thread's event loop has nothing
/// left to do and is about to block (nested loops of modal dialogs included). A handler that sets
/// `done` to false asks to be run again as soon as the queue is empty once more, without waiting
/// for new input; otherwise the loop sleeps until something happens.
///
/// The loop wakes for every message of the browser engine (hundreds a second while a page loads),
/// so a run that follows the last one within `kMinSpacingMs`, unasked, waits that long on a timer:
/// the handlers still run once after everything that happened, and not on every wake.
///
/// One dispatcher serves the main thread; handlers are owned by a QObject and go away with it.
class TIdleDispatcher : public QObject
{
    Q_OBJECT

public:
    using THandler = std::function<void(bool& done)>;
    using TExceptionHandler = std::function<void(const std::exception&)>;

    /// The shortest time between two runs the loop starts, unless a handler asked to run again.
    static constexpr int kMinSpacingMs = 10;

    /// The dispatcher of the main thread, created on first use (needs the application object).
    static TIdleDispatcher& Instance();

    /// Registers `handler` for as long as `owner` lives (or until Remove). Returns its id.
    int Add(QObject* owner, THandler handler);
    void Remove(int id);

    /// Runs every handler once, as the event loop does when it is about to block. Returns false
    /// when some handler asked to be run again. A handler already running is not entered again.
    bool RunIdle();

    /// Where exceptions escaping a handler go (they must not unwind through the event loop). The
    /// application shows them to the user; by default they are printed as warnings.
    void SetExceptionHandler(TExceptionHandler handler) { FExceptionHandler = std::move(handler); }

protected:
    bool event(QEvent* e) override;

private:
    TIdleDispatcher();
    void OnAboutToBlock();
    /// Posts the event that wakes the loop for another idle run, unless one is pending already.
    void PostRepost();

    struct TEntry
    {
        int Id;
        THandler Handler; ///< empty once removed; erased after the run in progress
    };

    std::vector<TEntry> FEntries;
    QElapsedTimer FLastRun;   ///< since the last run the loop started
    QTimer FDeferredRun;      ///< wakes the loop for a run that came too soon after the last
    bool FRunAgain = false;   ///< a handler of the last run asked to run again
    int FNextId = 1;
    bool FRunning = false;
    bool FRepostPending = false;
    TExceptionHandler FExceptionHandler;
};
