#pragma once

#include <QDialog>
#include <QThread>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;
class TSearchResultStore;

/// The worker of a library search: runs the search of its store on its own thread and reports each
/// module's start and end through queued signals. It writes only the store, which nobody else
/// touches until the thread has finished.
class TBigSearchThread : public QThread
{
    Q_OBJECT

public:
    explicit TBigSearchThread(TSearchResultStore& SearchResults, QObject* parent = nullptr);

    /// Asks the run to end before its next module.
    void RequestStop() { FStop.store(true); }

Q_SIGNALS:
    void ModuleStarted(const QString& Title);
    void ModuleDone(int Done, int Found);

protected:
    void run() override;

private:
    TSearchResultStore& FSearchResults;
    std::atomic<bool> FStop{false};
};

/// The modal "Searching..." window: starts a worker for `SearchResults` when shown, shows the module
/// being searched and the hits found so far, offers Stop, and closes itself when the worker has
/// ended. While the worker runs nothing else closes it: it has no close button, and Esc and the window
/// manager's close do nothing.
class TFormBigProgress : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBigProgress(QWidget* parent = nullptr);
    ~TFormBigProgress() override;

    /// Runs the search of `Store` modally; returns when the worker has ended (finished or stopped),
    /// with every write of the worker done.
    int Execute(TSearchResultStore& Store);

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
    void OnSearchTerminate();

    TBigSearchThread* FSearchThread = nullptr;
};
