#include "platform/ReadOnlyFileMapping.h"

#include "platform/Exception.h"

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
    struct stat st {};
    if (::fstat(FFd, &st) != 0)
        return Fail(TFailure::Open, errno);
    if (S_ISDIR(st.st_mode))
        return Fail(TFailure::Open, EISDIR);
    if (!S_ISREG(st.st_mode))
        return Fail(TFailure::Open, EINVAL, QStringLiteral("not a regular file"));
    FModifyTimeUnix = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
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
    return TFailure::None;
}
