/*
 * Tells what kind of file a path names and reads regular files within a size limit. The readers
 * open the path first and check the opened descriptor, so the file that was checked is the one
 * that is read; the path queries use stat and open nothing. Refusal holds the rules on kind and
 * size for both, so their wording agrees. Failures come back as a result code with a reason, never
 * as an exception from here.
 */
#include "platform/FileKind.h"

#include "platform/Exception.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool StatOf(const QString& Path, struct stat& St)
{
    // Returns before stat and so leaves errno unset; callers that need a reason must handle the
    // empty path themselves.
    if (Path.isEmpty())
        return false;
    return ::stat(QFile::encodeName(Path).constData(), &St) == 0;
}

QString KindText(mode_t Mode)
{
    if (S_ISREG(Mode))
        return QStringLiteral("a regular file");
    if (S_ISDIR(Mode))
        return QStringLiteral("a directory");
    if (S_ISCHR(Mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(Mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(Mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(Mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

/// The refusal of a file of `St` under `MaxSize`, or empty.
QString Refusal(const struct stat& St, qint64 MaxSize, TRegularFileRead::TResult& Result)
{
    if (!S_ISREG(St.st_mode)) {
        Result = TRegularFileRead::TResult::rfNotAFile;
        return QStringLiteral("it is %1, not a file").arg(KindText(St.st_mode));
    }
    if (St.st_size > MaxSize) {
        Result = TRegularFileRead::TResult::rfTooLarge;
        return QStringLiteral("it is larger than %1").arg(FileSizeText(MaxSize));
    }
    return {};
}

TRegularFileRead Failed(TRegularFileRead::TResult Result, const QString& Why)
{
    TRegularFileRead read;
    read.Result = Result;
    read.Why = Why;
    return read;
}

TRegularFileRead FailedWithErrno(int Error)
{
    // Only ENOENT counts as missing; a denied permission, for example, is rfFailed.
    return Failed(Error == ENOENT ? TRegularFileRead::TResult::rfMissing : TRegularFileRead::TResult::rfFailed,
                  SystemErrorText(Error));
}

} // namespace

QString FileKindText(const QString& Path)
{
    struct stat st {};
    if (!StatOf(Path, st))
        return {};
    return KindText(st.st_mode);
}

bool IsRegularFile(const QString& Path)
{
    struct stat st {};
    return StatOf(Path, st) && S_ISREG(st.st_mode);
}

QString FileSizeText(qint64 Size)
{
    constexpr qint64 kKB = 1024;
    constexpr qint64 kMB = 1024 * 1024;
    // Only exact multiples move up a unit, so no size is rounded: 65536 gives "64 KB", 1572864
    // gives "1536 KB" and 1500 stays "1500 bytes".
    if (Size >= kMB && Size % kMB == 0)
        return QStringLiteral("%1 MB").arg(Size / kMB);
    if (Size >= kKB && Size % kKB == 0)
        return QStringLiteral("%1 KB").arg(Size / kKB);
    return QStringLiteral("%1 bytes").arg(Size);
}

void WarnFileNotRead(const QString& What, const QString& Path, const QString& Why)
{
    qWarning("Orrindel: the %s %s is not read: %s", qUtf8Printable(What), qUtf8Printable(Path),
             qUtf8Printable(Why));
}

QString RegularFileRefusal(const QString& Path, qint64 MaxSize)
{
    struct stat st {};
    if (Path.isEmpty())
        return SystemErrorText(ENOENT);
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return SystemErrorText(errno);
    // Refusal needs somewhere to put its code; only the text is used here.
    TRegularFileRead::TResult result{};
    return Refusal(st, MaxSize, result);
}

namespace {

/// ReadRegularFile and ReadRegularFileStart: the first `Count` bytes of the regular file `Path` of at
/// most `MaxSize` bytes; `Count` above `MaxSize` reads the whole file and refuses one that grew past it.
TRegularFileRead ReadRegularFileUpTo(const QString& Path, qint64 MaxSize, qint64 Count)
{
    if (Path.isEmpty())
        return FailedWithErrno(ENOENT);
    // Not blocking: opening a named pipe for reading would wait for a writer. The flag is harmless on
    // the regular file that is all this goes on to read.
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FailedWithErrno(errno);
    // Closes the descriptor on every return below. The returned value is built first, so close
    // cannot change the errno it reports.
    struct Closer
    {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return FailedWithErrno(errno);
    TRegularFileRead read;
    // Fills both the reason and the code of `read`; when the file is accepted, the code stays
    // rfFailed until the end of the read.
    read.Why = Refusal(st, MaxSize, read.Result);
    if (!read.Why.isEmpty())
        return read;
    // One byte more than allowed tells a file that grew past the limit.
    const qint64 limit = std::min<qint64>(MaxSize + 1, std::max<qint64>(Count, 0));
    // The spare byte lets a file of the reported size reach its end without growing the buffer: 10
    // bytes get a buffer of 11, and the second read returns 0.
    read.Bytes.resize(qsizetype(std::min<qint64>(qint64(st.st_size) + 1, limit)));
    qint64 total = 0;
    for (;;) {
        // The buffer is full, so the file is longer than reported or the limit is reached. A
        // reported size of 0 starts with 1 byte, then grows to 4096, 8192 and so on, capped at the
        // limit.
        if (total == qint64(read.Bytes.size())) {
            if (total >= limit)
                break;
            read.Bytes.resize(qsizetype(std::min<qint64>(limit, std::max<qint64>(total * 2, 4096))));
        }
        // The space asked for is never 0 here, so a count of 0 can only mean the end of the file.
        const ssize_t count = ::read(fd, read.Bytes.data() + total, std::size_t(read.Bytes.size() - total));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return FailedWithErrno(errno);
        }
        if (count == 0)
            break;
        total += count;
    }
    // Reached only by whole reads: a file that passed the check at 90 bytes and grew to 150 stops
    // at 101 with `MaxSize` 100, and the bytes read are dropped.
    if (total > MaxSize)
        return Failed(TRegularFileRead::TResult::rfTooLarge,
                      QStringLiteral("it is larger than %1").arg(FileSizeText(MaxSize)));
    // Cuts off the unused rest of the buffer, which was never read from the file.
    read.Bytes.truncate(qsizetype(total));
    read.Result = TRegularFileRead::TResult::rfRead;
    return read;
}

} // namespace

TRegularFileRead ReadRegularFile(const QString& Path, qint64 MaxSize)
{
    return ReadRegularFileUpTo(Path, MaxSize, MaxSize + 1);
}

TRegularFileRead ReadRegularFileStart(const QString& Path, qint64 MaxSize, qint64 Count)
{
    // The cap keeps the limit at or below `MaxSize`, so growth during the read is not refused; a
    // file already larger than `MaxSize` still is, however small `Count` is.
    return ReadRegularFileUpTo(Path, MaxSize, std::min(Count, MaxSize));
}
