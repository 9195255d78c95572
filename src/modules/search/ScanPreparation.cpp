#include "modules/search/ScanPreparation.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/QVBibleStringSearch.h"

#include <algorithm>
#include <set>

#include <sys/resource.h>
#include <unistd.h>

std::vector<TVerseScanRequest> CommonScanRequests(const TQVBibleModule& bible)
{
    return {
        {SearchableTextKey(bible, {}, false), TVerseScanProduct::Texts},
        {PhraseTextKey(false, false, false), TVerseScanProduct::Words},
        {PhraseTextKey(false, false, true), TVerseScanProduct::Words},
    };
}

TScanPreparation::TScanPreparation(std::vector<const TQVBibleModule*> Bibles, TVerseScanHooks Hooks)
    : FBibles(std::move(Bibles)), FHooks(std::move(Hooks))
{
    FThread = std::thread([this] { Run(); });
}

TScanPreparation::~TScanPreparation()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
}

void TScanPreparation::Run()
{
    // The preparation only saves the first search a wait: it yields the processor to the window, the
    // page processes and other programs (never more than the program itself). On Linux the niceness
    // of one thread is set by its id.
    const auto thread = static_cast<id_t>(::gettid());
    (void)::setpriority(PRIO_PROCESS, thread, std::max(kPreparationNiceness, ::getpriority(PRIO_PROCESS, thread)));
    // A module and its Strong's twin keep their tables together: each cache is counted once.
    std::set<const TVerseTextCache*> counted;
    std::size_t kept = 0;
    for (const TQVBibleModule* bible : FBibles) {
        if (FStop || kept >= kPreparedScanBytes)
            break;
        try {
            bible->PrepareScans(CommonScanRequests(*bible), FStop, FHooks);
        } catch (...) {
            // A module that cannot be read is left to the scans, which report it.
        }
        const TVerseTextCache& cache = bible->KeptVerseTexts();
        if (counted.insert(&cache).second)
            kept += cache.KeptBytes();
    }
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FDone = true;
    }
    FDoneChanged.notify_all();
}

void TScanPreparation::Wait()
{
    std::unique_lock<std::mutex> lock(FLock);
    FDoneChanged.wait(lock, [this] { return FDone; });
}

bool TScanPreparation::Done() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    return FDone;
}

std::vector<const TQVBibleModule*> TScanPreparation::CurrentFirst(const std::vector<TQVBibleModule*>& Bibles,
                                                                  const TQVBibleModule* Current)
{
    std::vector<const TQVBibleModule*> ordered(Bibles.begin(), Bibles.end());
    const auto current = std::find(ordered.begin(), ordered.end(), Current);
    if (current != ordered.end())
        std::rotate(ordered.begin(), current, current + 1);
    return ordered;
}
