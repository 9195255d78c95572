#include "platform/ReadOnlyFileMapping.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

TReadOnlyFileMapping::~TReadOnlyFileMapping()
{
    Close();
}

void TReadOnlyFileMapping::Close()
{
    if (FData)
        ::munmap(const_cast<std::uint8_t*>(FData), FSize);
    if (FFd >= 0)
        ::close(FFd); // also releases the lock
    FData = nullptr;
    FFd = -1;
    FSize = 0;
    FModifyTimeUnix.reset();
}

TReadOnlyFileMapping::TFailure TReadOnlyFileMapping::Open(const QString& fileName, bool exclusive)
{
    Close();
    FErrorCode = 0;
    const QByteArray path = QFile::encodeName(fileName);
    FFd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0 || ::flock(FFd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        FErrorCode = errno;
        Close();
        return TFailure::Open;
    }
    struct stat st {};
    if (::fstat(FFd, &st) != 0) {
        FErrorCode = errno;
        Close();
        return TFailure::Open;
    }
    if (!S_ISREG(st.st_mode)) {
        FErrorCode = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        Close();
        return TFailure::Open;
    }
    FModifyTimeUnix = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
    // Module files carry 32-bit offsets; a larger file cannot be a module.
    if (st.st_size <= 0 || std::uint64_t(st.st_size) > 0xFFFFFFFFull) {
        FErrorCode = st.st_size <= 0 ? EINVAL : EFBIG;
        Close();
        return TFailure::Map;
    }
    void* address = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_SHARED, FFd, 0);
    if (address == MAP_FAILED) {
        FErrorCode = errno;
        Close();
        return TFailure::Map;
    }
    ::madvise(address, std::size_t(st.st_size), MADV_RANDOM);
    FData = static_cast<const std::uint8_t*>(address);
    FSize = std::uint64_t(st.st_size);
    return TFailure::None;
}
