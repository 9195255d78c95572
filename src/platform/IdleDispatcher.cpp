#include "platform/IdleDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>

namespace {
const QEvent::Type kRepostEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

TIdleDispatcher& TIdleDispatcher::Instance()
{
    static TIdleDispatcher* instance = new TIdleDispatcher(); // lives as long as the process
    return *instance;
}

TIdleDispatcher::TIdleDispatcher()
{
    Q_ASSERT(QCoreApplication::instance());
    QAbstractEventDispatcher* dispatcher =
        QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    FDeferredRun.setSingleShot(true);
    FDeferredRun.setTimerType(Qt::PreciseTimer);
    // Its timeout only wakes the loop; the run follows when the loop is about to block again.
    connect(&FDeferredRun, &QTimer::timeout, this, [] {});
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TIdleDispatcher::OnAboutToBlock,
            Qt::DirectConnection);
}

int TIdleDispatcher::Add(QObject* owner, THandler handler)
{
    const int id = FNextId++;
    FEntries.push_back(TEntry{id, std::move(handler)});
    if (owner)
        connect(owner, &QObject::destroyed, this, [this, id] { Remove(id); });
    PostRepost(); // a new handler should run soon even if the loop is asleep
    return id;
}

void TIdleDispatcher::Remove(int id)
{
    const auto it =
        std::find_if(FEntries.begin(), FEntries.end(), [id](const TEntry& e) { return e.Id == id; });
    if (it != FEntries.end())
        it->Handler = nullptr; // erased after the current run; a running handler may remove itself
    if (!FRunning)
        std::erase_if(FEntries, [](const TEntry& e) { return !e.Handler; });
}

bool TIdleDispatcher::RunIdle()
{
    if (FRunning)
        return true;
    FRunning = true;
    bool allDone = true;
    // Handlers may add or remove handlers; iterate by position over what exists now.
    const std::size_t count = FEntries.size();
    for (std::size_t i = 0; i < count && i < FEntries.size(); ++i) {
        if (!FEntries[i].Handler)
            continue;
        const THandler handler = FEntries[i].Handler; // a copy: the entry may go away meanwhile
        bool done = true;
        try {
            handler(done);
        } catch (const std::exception& e) {
            if (FExceptionHandler)
                FExceptionHandler(e);
            else // an Exception's what() is its message in UTF-8
                qWarning("Idle handler: %s", e.what());
        }
        allDone = allDone && done;
    }
    FRunning = false;
    std::erase_if(FEntries, [](const TEntry& e) { return !e.Handler; });
    return allDone;
}

void TIdleDispatcher::OnAboutToBlock()
{
    if (!FRunAgain && FLastRun.isValid()) {
        const qint64 since = FLastRun.elapsed();
        if (since < kMinSpacingMs) {
            if (!FDeferredRun.isActive())
                FDeferredRun.start(int(kMinSpacingMs - since));
            return;
        }
    }
    FDeferredRun.stop();
    FLastRun.start();
    FRunAgain = !RunIdle();
    if (FRunAgain)
        PostRepost();
}

void TIdleDispatcher::PostRepost()
{
    // A posted event keeps the loop from sleeping; once it is handled the loop is about to block
    // again and the handlers run once more.
    if (FRepostPending)
        return;
    FRepostPending = true;
    QCoreApplication::postEvent(this, new QEvent(kRepostEvent));
}

bool TIdleDispatcher::event(QEvent* e)
{
    if (e->type() == kRepostEvent) {
        FRepostPending = false;
        return true;
    }
    return QObject::event(e);
}
