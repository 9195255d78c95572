#include "platform/ReadOnlyFileMapping.h"

#include "platform/Exception.h"

#include <QFile>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

/// One live mapping as the bus-error handler sees it. The handler may run at any moment on any thread,
/// so it reads the entry without a lock: `State` counts the entry's changes (a sequence lock), its two
/// low bits saying free (0), being filled (1) or describing a live mapping (2); the handler trusts
/// `Start` and `Length` only when the state it read before them is live and unchanged after them.
struct TMappedRange
{
    std::atomic<std::uint64_t> State{0};
    std::atomic<std::uintptr_t> Start{0};
    std::atomic<std::size_t> Length{0};
    /// Set by the handler when it answered a read of this mapping with zeros.
    std::atomic<bool> CutShort{false};
};

namespace {

constexpr std::uint64_t kRangeFree = 0;
constexpr std::uint64_t kRangeFilling = 1;
constexpr std::uint64_t kRangeLive = 2;
constexpr std::uint64_t kRangePhase = 3;

/// The entries of live mappings, in blocks that are chained as more mappings are open at once and
/// never freed, so that the handler can walk them while another thread adds one.
struct TMappedRangeBlock
{
    std::array<TMappedRange, 64> Ranges;
    std::atomic<TMappedRangeBlock*> Next{nullptr};
};
TMappedRangeBlock FirstRangeBlock;

/// Page size of the system, read before the handler is installed (sysconf is no call for a handler).
std::atomic<std::uintptr_t> MappedPageSize{4096};

/// What SIGBUS did before our handler, for a bus error that is none of ours. Two copies: a new one is
/// written while the handler may read the other.
std::array<struct sigaction, 2> PreviousBusAction;
std::atomic<int> PreviousBusActionIndex{0};
/// Set while the handler passes a bus error on, so that a handler installed after ours that passes
/// it back to us ends the chain.
thread_local volatile std::sig_atomic_t PassingBusErrorOn = 0;

TMappedRange* RegisterMappedRange(const void* start, std::size_t length)
{
    for (TMappedRangeBlock* block = &FirstRangeBlock;;) {
        for (TMappedRange& range : block->Ranges) {
            std::uint64_t state = range.State.load(std::memory_order_relaxed);
            if ((state & kRangePhase) != kRangeFree ||
                !range.State.compare_exchange_strong(state, state + kRangeFilling, std::memory_order_acq_rel))
                continue;
            std::atomic_thread_fence(std::memory_order_release);
            range.Start.store(reinterpret_cast<std::uintptr_t>(start), std::memory_order_relaxed);
            range.Length.store(length, std::memory_order_relaxed);
            range.CutShort.store(false, std::memory_order_relaxed);
            range.State.store(state + kRangeLive, std::memory_order_release);
            return &range;
        }
        TMappedRangeBlock* next = block->Next.load(std::memory_order_acquire);
        if (!next) {
            auto* fresh = new TMappedRangeBlock;
            if (block->Next.compare_exchange_strong(next, fresh, std::memory_order_acq_rel))
                next = fresh;
            else
                delete fresh; // another thread chained one first: `next` is that one
        }
        block = next;
    }
}

void UnregisterMappedRange(TMappedRange* range)
{
    // Live (2) + 2 is free again, with the count moved on.
    const std::uint64_t state = range->State.load(std::memory_order_relaxed);
    range->State.store(state + 2, std::memory_order_release);
}

/// The live mapping holding `address`, with its start and length as read; nullptr when none does.
TMappedRange* FindMappedRange(std::uintptr_t address, std::uintptr_t& start, std::size_t& length)
{
    for (TMappedRangeBlock* block = &FirstRangeBlock; block;
         block = block->Next.load(std::memory_order_acquire))
        for (TMappedRange& range : block->Ranges) {
            const std::uint64_t before = range.State.load(std::memory_order_acquire);
            if ((before & kRangePhase) != kRangeLive)
                continue;
            start = range.Start.load(std::memory_order_relaxed);
            length = range.Length.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (range.State.load(std::memory_order_relaxed) != before)
                continue;
            if (address >= start && address - start < length)
                return &range;
        }
    return nullptr;
}

double ModifyTimeUnixOf(const struct stat& st)
{
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
}

/// Hands a bus error that is none of ours to what SIGBUS did before: a handler is called; the default
/// action ends the process (the signal is raised again once the handler returns, and a faulting read
/// that runs again faults again).
void PassBusErrorOn(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = PreviousBusAction[std::size_t(PreviousBusActionIndex.load())];
    if (!PassingBusErrorOn) {
        PassingBusErrorOn = 1;
        if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
            previous.sa_sigaction(signal, info, context);
            PassingBusErrorOn = 0;
            return;
        }
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
            previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
            PassingBusErrorOn = 0;
            return;
        }
        PassingBusErrorOn = 0;
        // A bus error that another process sent (no fault of ours) is ignored as asked.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN && info && info->si_code <= 0)
            return;
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
    ::raise(signal);
}

/// A read of a page past the end of a mapped file (cut short since it was mapped) raises SIGBUS with
/// BUS_ADRERR at the address read. When that address lies in one of our live mappings, the rest of the
/// mapping from that page on is replaced by zero pages and the mapping marked cut short; the read then
/// runs again and sees zeros. Every other bus error goes on as before.
void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (info && info->si_code == BUS_ADRERR) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        std::uintptr_t start = 0;
        std::size_t length = 0;
        if (TMappedRange* range = FindMappedRange(address, start, length)) {
            range->CutShort.store(true, std::memory_order_relaxed);
            // The mark is visible to every thread before the zero pages are: a thread that reads them
            // (without a fault of its own) and then the mark (CutShort's acquire fence) sees it set.
            std::atomic_thread_fence(std::memory_order_seq_cst);
            const std::uintptr_t page = MappedPageSize.load(std::memory_order_relaxed);
            const std::uintptr_t from = address & ~(page - 1);
            const std::uintptr_t end = start + (length + page - 1) / page * page;
            void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros != MAP_FAILED) {
                errno = savedErrno;
                return;
            }
        }
    }
    errno = savedErrno;
    PassBusErrorOn(signal, info, context);
}

/// Makes OnBusError the handler of SIGBUS. Asked at every open, not once: a library that set a
/// handler of its own since (one that does not pass bus errors on) would otherwise take ours away.
void EnsureBusErrorHandler()
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    struct sigaction current = {};
    if (::sigaction(SIGBUS, nullptr, &current) != 0)
        return;
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == OnBusError)
        return;
    MappedPageSize.store(std::uintptr_t(::sysconf(_SC_PAGESIZE)));
    const int next = 1 - PreviousBusActionIndex.load();
    PreviousBusAction[std::size_t(next)] = current;
    PreviousBusActionIndex.store(next);
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

} // namespace

TReadOnlyFileMapping::~TReadOnlyFileMapping()
{
    Close();
}

void TReadOnlyFileMapping::Close()
{
    if (FRange)
        UnregisterMappedRange(FRange);
    FRange = nullptr;
    FCutMark = nullptr;
    if (FData)
        ::munmap(const_cast<std::uint8_t*>(FData), FSize);
    if (FFd >= 0)
        ::close(FFd); // also releases the lock
    FData = nullptr;
    FFd = -1;
    FSize = 0;
    FLastPage = 0;
    FModifyTimeUnix.reset();
}

TReadOnlyFileMapping::TFailure TReadOnlyFileMapping::Fail(TFailure failure, int errorCode,
                                                          const QString& text)
{
    Close();
    FErrorCode = errorCode;
    FErrorText = text.isEmpty() ? ErrorNumberText(errorCode) : text;
    return failure;
}

TReadOnlyFileMapping::TFailure TReadOnlyFileMapping::Open(const QString& fileName, bool exclusive)
{
    Close();
    FErrorCode = 0;
    FErrorText.clear();
    const QByteArray path = QFile::encodeName(fileName);
    // Not blocking: opening a named pipe would wait for a writer; the kind is checked below.
    FFd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (FFd < 0 || ::flock(FFd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        return Fail(TFailure::Open, errno);
    struct stat st
    {
    };
    if (::fstat(FFd, &st) != 0)
        return Fail(TFailure::Open, errno);
    if (S_ISDIR(st.st_mode))
        return Fail(TFailure::Open, EISDIR);
    if (!S_ISREG(st.st_mode))
        return Fail(TFailure::Open, EINVAL, QStringLiteral("not a regular file"));
    FModifyTimeUnix = ModifyTimeUnixOf(st);
    // The system refuses to map nothing; module files carry 32-bit offsets, so a larger file
    // cannot be a module.
    if (st.st_size <= 0)
        return Fail(TFailure::Map, EINVAL, QStringLiteral("the file is empty"));
    if (std::uint64_t(st.st_size) > 0xFFFFFFFFull)
        return Fail(TFailure::Map, EFBIG, QStringLiteral("the file is larger than 4 GiB"));
    void* address = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_SHARED, FFd, 0);
    if (address == MAP_FAILED)
        return Fail(TFailure::Map, errno);
    ::madvise(address, std::size_t(st.st_size), MADV_RANDOM);
    FData = static_cast<const std::uint8_t*>(address);
    FSize = std::uint64_t(st.st_size);
    EnsureBusErrorHandler();
    FRange = RegisterMappedRange(address, std::size_t(st.st_size));
    FCutMark = &FRange->CutShort;
    const std::uint64_t page = MappedPageSize.load(std::memory_order_relaxed);
    FLastPage = reinterpret_cast<std::uintptr_t>(address) + std::uintptr_t((FSize - 1) / page * page);
    return TFailure::None;
}

bool TReadOnlyFileMapping::ReachesNoFurtherThanTheFile(const std::uint8_t* at, std::size_t length) const
{
    struct stat st
    {
    };
    // The status of an open file is always there to ask; were it not, the read stands as it came.
    if (FFd < 0 || !FRange || ::fstat(FFd, &st) != 0)
        return true;
    if (st.st_size >= 0 && std::uint64_t(st.st_size) >= std::uint64_t(at - FData) + length)
        return true;
    FRange->CutShort.store(true, std::memory_order_release);
    return false;
}

bool TReadOnlyFileMapping::Changed() const
{
    if (CutShort())
        return true;
    struct stat st
    {
    };
    if (FFd < 0 || ::fstat(FFd, &st) != 0)
        return false;
    return std::uint64_t(st.st_size) != FSize || ModifyTimeUnixOf(st) != FModifyTimeUnix;
}
