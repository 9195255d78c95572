#pragma once

#include <QString>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "module file records are read by copying little-endian bytes into packed structs");

/// A read-only window onto bytes owned elsewhere (usually a file mapping). Every read states an
/// offset and a length and answers "out of range" (an empty optional) instead of reading past the
/// end, so that offsets and counts taken from a file can be used without further arithmetic checks.
class TByteView
{
public:
    TByteView() = default;
    TByteView(const std::uint8_t* data, std::uint64_t size) : FData(data), FSize(size) {}

    const std::uint8_t* Data() const { return FData; }
    std::uint64_t Size() const { return FSize; }

    /// True when [offset, offset + length) lies inside the view (no overflow possible).
    bool Contains(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= FSize && length <= FSize - offset;
    }

    /// The sub-range [offset, offset + length), or nothing when it does not fit.
    std::optional<TByteView> Range(std::uint64_t offset, std::uint64_t length) const
    {
        if (!Contains(offset, length))
            return std::nullopt;
        return TByteView(FData + offset, length);
    }

    /// A packed little-endian record (or plain integer) at `offset`, or nothing when it does not fit.
    template <class T> std::optional<T> Read(std::uint64_t offset) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!Contains(offset, sizeof(T)))
            return std::nullopt;
        T value;
        std::memcpy(&value, FData + offset, sizeof(T));
        return value;
    }

    /// Address of `count` consecutive records of type T at `offset`, or nullptr when they do not
    /// fit. The records are unaligned: read them with memcpy or ReadAt.
    template <class T> const std::uint8_t* ArrayAt(std::uint64_t offset, std::uint64_t count) const
    {
        if (count > FSize / sizeof(T) || !Contains(offset, count * sizeof(T)))
            return nullptr;
        return FData + offset;
    }

private:
    const std::uint8_t* FData = nullptr;
    std::uint64_t FSize = 0;
};

/// A whole file mapped read-only (POSIX open + mmap). The mapping lives until the object is
/// destroyed or closed; views handed out become invalid then.
///
/// Another program may cut the file short while it is mapped (a truncate, or a copy over it). A read of
/// a page past the new end would then raise a bus error and end the process: while any mapping is open,
/// a process-wide handler answers such a read with zeros instead (on any thread) and marks the mapping
/// cut short. The page in which the new end lies stays mapped, its bytes past the end reading as zeros
/// without any fault; readers therefore check each read with `Intact` and report the file as changed.
/// Intact tells those zeros from the file's bytes without a system call for a read below the mapping's
/// last page (it touches that page, which a cut anywhere before it took away) and with one (the file's
/// size) for a read of the last page.
class TReadOnlyFileMapping
{
public:
    enum class TFailure
    {
        None,
        Open, ///< the file could not be opened (or locked as asked)
        Map,  ///< the file could not be mapped (this includes an empty file)
    };

    TReadOnlyFileMapping() = default;
    ~TReadOnlyFileMapping();
    TReadOnlyFileMapping(const TReadOnlyFileMapping&) = delete;
    TReadOnlyFileMapping& operator=(const TReadOnlyFileMapping&) = delete;

    /// Opens and maps `fileName`. With `exclusive` the file is locked against every other opener
    /// of ours; otherwise it is shared with other readers. On failure `ErrorCode()` holds errno (or
    /// the nearest errno value for a file that cannot be mapped) and `ErrorText()` says why.
    TFailure Open(const QString& fileName, bool exclusive);
    void Close();

    bool IsOpen() const { return FData != nullptr; }
    TByteView View() const { return TByteView(FData, FSize); }
    const std::uint8_t* Data() const { return FData; }
    std::uint64_t Size() const { return FSize; }
    /// Last modification of the file in seconds since 1970-01-01 UTC, when the system reported it.
    std::optional<double> ModifyTimeUnix() const { return FModifyTimeUnix; }
    /// True once the file was found cut short under the mapping: a read ran into a page past its new
    /// end (the bus-error handler answered it with zeros, on whichever thread read), or Intact found it
    /// shorter than a read. Cheap (inline, no call): readers ask after each read.
    bool CutShort() const
    {
        // The mapped bytes read before the call are read before the mark: neither the compiler nor the
        // processor may answer the mark's load ahead of them. A read whose bus error on this thread set
        // the mark so sees it, and so does one that met the zero pages that another thread's bus error
        // put in place, since that thread set the mark before putting them there.
        std::atomic_thread_fence(std::memory_order_acquire);
        return FCutMark && FCutMark->load(std::memory_order_relaxed);
    }
    /// True when the `length` bytes at `at`, a range of the mapping copied out just before the call,
    /// are the file's; false once the file was cut short (CutShort) and whenever they may be the zeros
    /// that a cut inside a page leaves past the new end there, without a bus error:
    /// - a read that ends below the mapping's last page is followed by a read of one byte of that page.
    ///   A file cut anywhere before its last page has lost that page, so the byte's bus error marks the
    ///   mapping (and the read fails) whatever page the new end lies in; while the file still reaches
    ///   into its last page, every byte below it is the file's. One load of a byte that stays cached: the
    ///   verse scans run through here.
    /// - a read that reaches into the last page asks the system for the file's size (one fstat): a cut
    ///   inside that page raises no bus error at all.
    /// Either way a cut found marks the mapping cut short, so that every later read fails as after a
    /// bus error. Another program's cut and our copy are ordered by the kernel: it takes the pages past
    /// the new end away before it zeroes the rest of the page that holds the end, so a copy that saw those
    /// zeros is followed by a bus error at the last page.
    bool Intact(const std::uint8_t* at, std::size_t length) const
    {
        // The acquire fence of CutShort also keeps the copy's loads before the touch of the last page.
        if (CutShort())
            return false;
        if (reinterpret_cast<std::uintptr_t>(at) + length > FLastPage)
            return ReachesNoFurtherThanTheFile(at, length);
        (void)*reinterpret_cast<const volatile std::uint8_t*>(FLastPage);
        return !CutShort();
    }
    /// CutShort(), or the file's size or modification time is no longer what it was when it was
    /// mapped (asks the system, so it is meant for a read that has already failed: it tells a file
    /// changed under the mapping from a damaged one).
    bool Changed() const;
    int ErrorCode() const { return FErrorCode; }
    /// Why the last Open failed, in words: the error number with the system's text ("13: Permission
    /// denied"), or what is wrong with the file where the system has no error ("the file is empty").
    const QString& ErrorText() const { return FErrorText; }

private:
    /// Records a failure of the system call just made (errno) or, with `text`, one of our own.
    TFailure Fail(TFailure failure, int errorCode, const QString& text = QString());
    /// The file is still as long as a read of `length` bytes at `at` reaches; when it is not, the
    /// mapping is marked cut short.
    bool ReachesNoFurtherThanTheFile(const std::uint8_t* at, std::size_t length) const;

    int FFd = -1;
    const std::uint8_t* FData = nullptr;
    /// This mapping's entry among those the bus-error handler knows (ReadOnlyFileMapping.cpp).
    struct TMappedRange* FRange = nullptr;
    /// The handler's mark of `FRange` (null while nothing is mapped).
    const std::atomic<bool>* FCutMark = nullptr;
    std::uint64_t FSize = 0;
    /// Address of the last page of the mapping (0 while nothing is mapped): a read that ends at or
    /// below it never meets a cut inside that page, and one byte of it tells whether the file was cut
    /// before it (Intact).
    std::uintptr_t FLastPage = 0;
    std::optional<double> FModifyTimeUnix;
    int FErrorCode = 0;
    QString FErrorText;
};
