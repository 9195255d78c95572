#pragma once

// The idle worker that prepares the common scans of the Bibles once they are open: it builds the
// tables those scans read (TQVBibleModule::PrepareScans), so that the user's first scan reads kept
// tables as later ones do. A scan that comes while a table is being built takes the chunks left and
// waits for the others, so the work is never done twice and the window never waits for the worker.

#include "modules/bible/VerseTextCache.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class TQVBibleModule;

/// The tables the common scans of `bible` read: the texts of character-string and pattern searches
/// as the search dialog starts them (without case), and the words of phrase checks, over the whole
/// text and over the words of Christ.
std::vector<TVerseScanRequest> CommonScanRequests(const TQVBibleModule& bible);

/// What the Bibles prepared together may keep before the worker stops preparing more: the common
/// scans of a large Bible keep about 8 MB (its text, mostly one byte a character, and the numbers of
/// its words).
inline constexpr std::size_t kPreparedScanBytes = std::size_t(96) << 20;

/// The niceness of the worker thread: it takes the processor when nothing else of the machine wants it,
/// and still goes on, slowly, when the machine is busy for long.
inline constexpr int kPreparationNiceness = 10;

/// How long after its first idle turn the main window starts the worker, in milliseconds.
inline constexpr int kScanPreparationDelayMs = 10000;

/// One worker thread that prepares the common scans of Bibles one after another, in the order given,
/// until the tables kept reach kPreparedScanBytes. It reads the Bibles, which must outlive it, and the
/// program's Strong's data (SharedStrongsData), which must stay until it ends.
class TScanPreparation
{
public:
    /// Starts the worker.
    explicit TScanPreparation(std::vector<const TQVBibleModule*> Bibles, TVerseScanHooks Hooks = {});
    /// Stops the worker, which ends the chunk it builds, and waits for it.
    ~TScanPreparation();
    TScanPreparation(const TScanPreparation&) = delete;
    TScanPreparation& operator=(const TScanPreparation&) = delete;

    /// Waits until the worker has been through every Bible it prepares.
    void Wait();
    /// True once it has.
    bool Done() const;

    /// `Bibles` with `Current` (when among them) first, the others in their order.
    static std::vector<const TQVBibleModule*> CurrentFirst(const std::vector<TQVBibleModule*>& Bibles,
                                                           const TQVBibleModule* Current);

private:
    void Run();

    const std::vector<const TQVBibleModule*> FBibles;
    const TVerseScanHooks FHooks;
    std::atomic<bool> FStop{false};
    mutable std::mutex FLock;
    std::condition_variable FDoneChanged;
    bool FDone = false;
    std::thread FThread;
};
