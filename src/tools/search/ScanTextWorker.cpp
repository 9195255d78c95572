/*
 * Runs reference scans on one background thread and posts each result to the context object's
 * event loop. Request fills a single pending slot and records the wanted generation; Run takes the
 * slot, scans without holding the lock, and posts the result only if that generation is still
 * wanted. The mutex guards the slot, the stop flag and the wanted generation, while the recognizer
 * belongs to the thread alone.
 */
#include "tools/search/ScanTextWorker.h"

#include "platform/Exception.h"

#include <QMetaObject>
#include <QObject>

#include <exception>

TScanTextWorker::TScanTextWorker(QObject& Context, std::function<void(const TScanTextResult&)> OnDone)
    : FContext(Context), FOnDone(std::move(OnDone))
{
    // Started in the body, when every member Run uses has been constructed.
    FThread = std::thread([this] { Run(); });
}

TScanTextWorker::~TScanTextWorker()
{
    Stop();
}

void TScanTextWorker::Request(const TQVBibleModule& Bible, const TScanTextOptions& Options,
                              const QString& Text, std::uint64_t Generation)
{
    auto request = std::make_unique<TRequest>();
    request->Bible = &Bible;
    request->Options = Options;
    // A copy of its own: the editor's later edits never reach it (sharing a QString is thread-safe).
    request->Text = Text;
    request->Generation = Generation;
    {
        const std::lock_guard lock(FMutex);
        if (FStop)
            return;
        FPending = std::move(request);
        FWanted = Generation;
    }
    FWake.notify_one();
}

void TScanTextWorker::Cancel()
{
    const std::lock_guard lock(FMutex);
    FPending.reset();
    FWanted = 0;
}

void TScanTextWorker::Stop()
{
    {
        const std::lock_guard lock(FMutex);
        FStop = true;
        FPending.reset();
        FWanted = 0;
    }
    FWake.notify_one();
    if (FThread.joinable())
        FThread.join();
}

void TScanTextWorker::Run()
{
    for (;;) {
        std::unique_ptr<TRequest> request;
        {
            std::unique_lock lock(FMutex);
            // The condition is checked before sleeping, so a request or stop signalled while a
            // scan was running is not missed.
            FWake.wait(lock, [this] { return FStop || FPending; });
            if (FStop)
                return;
            request = std::move(FPending);
        }
        TScanTextResult result;
        result.Generation = request->Generation;
        try {
            // Building a recognizer is put off until a scan needs one for another Bible. It
            // happens inside the try, so a failure becomes the result's error text.
            if (!FRecognizer || &FRecognizer->Bible() != request->Bible)
                FRecognizer = CreateScanTextRecognizer(*request->Bible);
            result.Nodes = ScanTextReferences(*FRecognizer, request->Text, request->Options);
            FRecognizer->Clear();
        } catch (const Exception& e) {
            result.Nodes.clear();
            result.Error = e.Message();
        } catch (const std::exception& e) {
            result.Nodes.clear();
            result.Error = QString::fromUtf8(e.what());
        }
        {
            // A newer request (or a cancel) made this result stale: it is not even posted.
            const std::lock_guard lock(FMutex);
            // Cancel sets the wanted generation to 0, so real requests need a non-zero one. A
            // request arriving after this check cannot hold the result back, which is why the
            // owner compares generations too.
            if (FStop || FWanted != result.Generation)
                continue;
        }
        // The callback and result are captured by value, so the queued call does not touch the
        // worker.
        QMetaObject::invokeMethod(
            &FContext, [onDone = FOnDone, result = std::move(result)] { onDone(result); },
            Qt::QueuedConnection);
    }
}
