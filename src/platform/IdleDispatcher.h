#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <vector>

/// The application's idle event: handlers run each time the main thread's event loop has nothing
/// left to do and is about to block (nested loops of modal dialogs included). A handler that sets
/// `done` to false asks to be run again as soon as the queue is empty once more, without waiting
/// for new input; otherwise the loop sleeps until something happens.
///
/// One dispatcher serves the main thread; handlers are owned by a QObject and go away with it.
class TIdleDispatcher : public QObject
{
    Q_OBJECT

public:
    using THandler = std::function<void(bool& done)>;
    using TExceptionHandler = std::function<void(const std::exception&)>;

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
    int FNextId = 1;
    bool FRunning = false;
    bool FRepostPending = false;
    TExceptionHandler FExceptionHandler;
};
