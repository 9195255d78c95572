#pragma once

#include <QDialog>
#include <QString>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TSearchResultStore;

/// The worker of a search. A library search runs the search of its store and reports each module's
/// start and end through queued signals; it writes only the store, which nobody else touches until
/// the thread has finished. A module search runs one function, which writes only what its caller
/// leaves alone until then. Either holds the module-search guard while it runs.
class TBigSearchThread : public QThread
{
    Q_OBJECT

public:
    explicit TBigSearchThread(TSearchResultStore& SearchResults, QObject* parent = nullptr);
    /// A module search: `Search` runs on the thread under the thread's stop (SearchStop.h).
    explicit TBigSearchThread(std::function<void()> Search, QObject* parent = nullptr);

    /// Asks the run to end: a library search before its next module, a module search at the
    /// engine's next look at its stop.
    void RequestStop() { FStop.store(true); }
    /// What the module search raised (ESearchStopped when it was stopped); null when it ended
    /// normally. Read after the thread has finished.
    std::exception_ptr Failure() const { return FFailure; }

Q_SIGNALS:
    void ModuleStarted(const QString& Title);
    void ModuleDone(int Done, int Found);

protected:
    void run() override;

private:
    TSearchResultStore* FSearchResults = nullptr;
    std::function<void()> FSearch;
    std::exception_ptr FFailure;
    std::atomic<bool> FStop{false};
};

/// The modal "Searching..." window: starts a worker for `SearchResults` when shown, shows the module
/// being searched and the hits found so far, offers Stop, and closes itself when the worker has
/// ended. While the worker runs nothing else closes it: it has no close button, and Esc and the window
/// manager's close do nothing. The same window serves the search of one module (ExecuteModuleSearch).
class TFormBigProgress : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBigProgress(QWidget* parent = nullptr);
    ~TFormBigProgress() override;

    /// Runs the search of `Store` modally; returns when the worker has ended (finished or stopped),
    /// with every write of the worker done.
    int Execute(TSearchResultStore& Store);
    /// Runs `Search`, the search of the one module titled `Title`, on a worker. One that ends within
    /// kQuietMilliseconds shows nothing; a longer one shows the window modally, naming the module,
    /// with its Stop button, until it ends. Returns when the worker has ended, with every write of
    /// `Search` done: false when it was stopped; what else `Search` raised is raised again here.
    bool ExecuteModuleSearch(const QString& Title, std::function<void()> Search);

    /// How long a module search may take before the window shows: short enough that the window
    /// answers the user at once, long enough that a quick search shows no window at all.
    static constexpr int kQuietMilliseconds = 50;

    /// The running worker, or null.
    TBigSearchThread* SearchThread() const { return FSearchThread; }
    TSearchResultStore* SearchResults = nullptr;

    QProgressBar* ProgressBar = nullptr;
    QLabel* LabelFound = nullptr;
    QLabel* LabelSearching = nullptr;
    QPushButton* ButtonStop = nullptr;

    void ButtonStopClick();
    /// Esc: nothing while the worker runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    /// Runs when the worker of run `Run` has finished (queued); nothing for an earlier run's worker.
    void OnSearchTerminate(int Run);
    /// Starts `Thread` as this window's worker, numbered as a new run.
    void StartWorker(TBigSearchThread* Thread);
    /// The worker has ended: waits for it, frees it and forgets it.
    void FreeWorker();

    TBigSearchThread* FSearchThread = nullptr;
    /// The number of the present run; a finished signal of another run is ignored.
    int FRun = 0;
    /// The present run is ExecuteModuleSearch's, searching the module titled FModuleTitle.
    bool FModuleSearch = false;
    QString FModuleTitle;
    /// The window was prepared for the present run (it may show again under a message it opened).
    bool FPrepared = false;
    QLabel* FLabelFoundCaption = nullptr;
};
