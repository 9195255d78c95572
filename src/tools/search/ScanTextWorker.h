#pragma once

#include "modules/references/VerseLinkRegex.h"
#include "tools/search/ScanText.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;
class TQVBibleModule;

/// What a scan on the worker found: the nodes of the text of request `Generation`, or the reason it
/// failed.
struct TScanTextResult
{
    std::uint64_t Generation = 0;
    TVerseLinkParseNodes Nodes;
    QString Error;
};

/// Scans long texts for references on a thread of its own, with a recognizer of its own (a
/// recognizer keeps the state of its last parse and serves one thread). Only the newest request
/// counts: a request replaces one still waiting, and the owner drops a result whose generation is
/// not its newest. Results reach `OnDone` on the thread of `Context` through its event loop, and not
/// at all once `Context` is gone.
///
/// The Bible of a request must outlive the scan: the destructor (or Stop) waits for a scan that runs.
class TScanTextWorker
{
public:
    TScanTextWorker(QObject& Context, std::function<void(const TScanTextResult&)> OnDone);
    ~TScanTextWorker();
    TScanTextWorker(const TScanTextWorker&) = delete;
    TScanTextWorker& operator=(const TScanTextWorker&) = delete;

    /// Scans `Text` (a copy: the caller's text may change meanwhile) with `Bible`'s book names.
    void Request(const TQVBibleModule& Bible, const TScanTextOptions& Options, const QString& Text,
                 std::uint64_t Generation);
    /// Forgets a request that has not started; a running scan ends unreported.
    void Cancel();
    /// Ends the thread after the scan that runs; later requests are ignored.
    void Stop();

private:
    struct TRequest
    {
        const TQVBibleModule* Bible = nullptr;
        TScanTextOptions Options;
        QString Text;
        std::uint64_t Generation = 0;
    };

    void Run();

    QObject& FContext;
    std::function<void(const TScanTextResult&)> FOnDone;
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    std::unique_ptr<TRequest> FPending;
    bool FStop = false;
    /// The generation whose result is still wanted; 0 after Cancel.
    std::uint64_t FWanted = 0;
    /// Used on the worker thread only.
    std::unique_ptr<TVerseLinkRegex> FRecognizer;
    std::thread FThread;
};
