/*
 * Supports running one instance at a time: a lock file decides which start is first, and a
 * length-prefixed frame carries a later start's argument as UTF-16. EncodeHandOverFrame builds the
 * frame, and THandOverReader puts it together again from pieces of any size. The lock's folder
 * must exist before TryLock, which creates the file but no folder; InstanceRuntimeFolder chooses
 * one and prepares it if needed. The remaining functions find the program's folder and report
 * required files missing from it.
 */
#include "mainwindow/state/SingleInstance.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <utility>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The byte order is fixed, so the frame does not depend on the machine's own.
void AppendLE32(QByteArray& Out, std::uint32_t Value)
{
    char bytes[4];
    qToLittleEndian(Value, bytes);
    Out.append(bytes, 4);
}

} // namespace

QByteArray EncodeHandOverFrame(const std::optional<QString>& Argument)
{
    QByteArray data;
    if (Argument) {
        // The extra unit is the closing NUL. "Ab" takes 3 units, so 6 bytes: 41 00 62 00 00 00. An
        // empty argument still sends 2 bytes, while none, or one too long, sends a data size of 0.
        const qsizetype units = Argument->size() + 1;
        if (units <= qsizetype(kMaxHandOverDataSize / 2)) {
            data.reserve(units * 2);
            for (const QChar c : *Argument) {
                data.append(char(c.unicode() & 0xFF));
                data.append(char(c.unicode() >> 8));
            }
            data.append(2, '\0');
        }
    }
    QByteArray frame;
    frame.reserve(kHandOverHeaderSize + data.size());
    AppendLE32(frame, kHandOverTag);
    // The size counts bytes, not UTF-16 units, and leaves out the header.
    AppendLE32(frame, std::uint32_t(data.size()));
    frame.append(data);
    return frame;
}

QString HandOverText(const char* Data, std::uint32_t Count)
{
    // Room for every byte, an odd last byte's zero high byte and one NUL code unit.
    std::vector<unsigned char> buffer(std::size_t(Count) + 3, 0);
    if (Count > 0)
        std::memcpy(buffer.data(), Data, Count);
    QString text;
    // Stops at the first NUL unit, dropping what follows; data without one ends at the zero
    // padding. With 3 bytes the buffer has 6, and the second unit pairs the last byte with a zero.
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        const char16_t unit = char16_t(buffer[i] | (buffer[i + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// Takes the next piece of the stream and returns the state reached. Once the frame is complete or
// refused, further bytes are ignored and the state stays.
THandOverReader::TState THandOverReader::Append(const QByteArray& Bytes)
{
    if (FState != TState::hrNeedMore)
        return FState;
    qsizetype taken = 0;
    if (FBuffer.size() < kHandOverHeaderSize) {
        // Takes no more than the header still lacks. With 3 of 8 header bytes buffered and 10
        // arriving, 5 complete the header and the other 5 go to the data below.
        taken = std::min<qsizetype>(kHandOverHeaderSize - FBuffer.size(), Bytes.size());
        FBuffer.append(Bytes.constData(), taken);
        if (FBuffer.size() < kHandOverHeaderSize)
            return FState;
        const std::uint32_t tag = qFromLittleEndian<std::uint32_t>(FBuffer.constData());
        FCount = qFromLittleEndian<std::uint32_t>(FBuffer.constData() + 4);
        // The count is checked before the reserve below, so a wrong length cannot cause a huge
        // allocation.
        if (tag != kHandOverTag || FCount > kMaxHandOverDataSize) {
            FState = TState::hrRefused;
            FBuffer.clear();
            return FState;
        }
        FBuffer.reserve(kHandOverHeaderSize + FCount);
    }
    // Bytes beyond the announced size are dropped. A count of 0 wants nothing more, so such a
    // frame completes as soon as its header has.
    const qsizetype wanted = kHandOverHeaderSize + qsizetype(FCount) - FBuffer.size();
    FBuffer.append(Bytes.constData() + taken, std::min(wanted, Bytes.size() - taken));
    if (FBuffer.size() == kHandOverHeaderSize + qsizetype(FCount)) {
        // Decoded before the clear, because the pointer leads into FBuffer.
        FText = HandOverText(FBuffer.constData() + kHandOverHeaderSize, FCount);
        FBuffer.clear();
        FState = TState::hrComplete;
    }
    return FState;
}

TInstanceLock::TInstanceLock(QString FileName) : FFileName(std::move(FileName)) {}

// Closing the descriptor releases the lock. The file itself stays and is locked again by the next
// start.
TInstanceLock::~TInstanceLock()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

// Clears the lock's name of something that cannot serve as the lock file. True means the name is
// free and opening may be tried again; false leaves the reason in FError.
bool TInstanceLock::RemoveInTheWay()
{
    const QByteArray path = QFile::encodeName(FFileName);
    struct stat info;
    // lstat looks at a symbolic link itself, and unlink below removes the link, not its target.
    if (::lstat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        FError = QStringLiteral("Cannot read %1 (%2)").arg(FFileName, ErrorNumberText(errno));
        return false;
    }
    const bool folder = S_ISDIR(info.st_mode);
    // rmdir succeeds only on an empty folder, so one with contents is kept and blocks the lock.
    // ENOENT means somebody else removed the entry first, which serves as well.
    if ((folder ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0 || errno == ENOENT)
        return true;
    FError = QStringLiteral("The instance lock %1 cannot be taken over: %2 is in the way (%3)")
                 .arg(FFileName, folder ? QStringLiteral("a folder") : QStringLiteral("a file"),
                      ErrorNumberText(errno));
    return false;
}

// Returns at once in every case: ilTaken when this object holds the lock, also on a repeated call,
// ilHeld when another holder has it, and ilBlocked with FError set when the file cannot be used.
TInstanceLock::TResult TInstanceLock::TryLock()
{
    if (FHandle >= 0)
        return TResult::ilTaken;
    const QByteArray path = QFile::encodeName(FFileName);
    // A few rounds: another start may replace the name between two steps.
    for (int round = 0; round < 4; ++round) {
        // O_NOFOLLOW makes a symbolic link fail with ELOOP, O_NONBLOCK keeps a pipe or device from
        // stalling the open, and O_CLOEXEC stops programs started later from inheriting the
        // descriptor and keeping the lock alive.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Saved at once, since later calls may overwrite errno.
            const int error = errno;
            // A symbolic link, a folder, a file this user may not open: nobody of ours locks that.
            if (error == ELOOP || error == EISDIR || error == EACCES || error == EPERM || error == ENXIO ||
                error == ETXTBSY || error == EROFS) {
                if (!RemoveInTheWay())
                    return TResult::ilBlocked;
                continue;
            }
            FError = QStringLiteral("Cannot open the instance lock %1 (%2)")
                         .arg(FFileName, ErrorNumberText(error));
            return TResult::ilBlocked;
        }
        struct stat info;
        // fstat describes the file actually opened, even if the name has been given to another
        // since.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
            // A pipe or device, or another user's file left in our folder: not a lock of ours.
            ::close(fd);
            if (!RemoveInTheWay())
                return TResult::ilBlocked;
            continue;
        }
        // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting for its holder.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return TResult::ilHeld;
            FError = QStringLiteral("Cannot lock the instance lock %1 (%2)")
                         .arg(FFileName, ErrorNumberText(error));
            return TResult::ilBlocked;
        }
        // The lock counts only while the name still leads to the file locked.
        struct stat named;
        // Another start may unlink the file after it was opened here and create a new one. Both
        // could then hold a lock, each on its own file, so device and inode must match before this
        // one counts.
        if (::stat(path.constData(), &named) != 0 || named.st_dev != info.st_dev ||
            named.st_ino != info.st_ino) {
            ::close(fd);
            continue;
        }
        // The process id, for people who look; nobody reads it.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        // Emptied first, so a shorter number leaves no digits of an earlier one behind.
        if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
            // the lock holds without the note
        }
        // Must stay open as long as the lock is wanted; the destructor closes it.
        FHandle = fd;
        return TResult::ilTaken;
    }
    FError = QStringLiteral("The instance lock %1 keeps changing").arg(FFileName);
    return TResult::ilBlocked;
}

// Depends only on its arguments, with the folder test passed in. An empty, relative or non-folder
// XDG value is passed over; "/tmp/" with user 1000 then gives a folder in /tmp ending in "-1000",
// so users do not share one.
QString ChooseRuntimeFolder(const QString& XdgRuntimeDir, const QString& TempFolder, unsigned Uid,
                            const std::function<bool(const QString&)>& IsFolder)
{
    const QString xdg = QDir::cleanPath(XdgRuntimeDir);
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && IsFolder(xdg))
        return xdg;
    return QDir::cleanPath(TempFolder) + QStringLiteral("/Orrindel-") + QString::number(Uid);
}

bool PreparePrivateFolder(const QString& Folder, QString* Error)
{
    const QByteArray path = QFile::encodeName(Folder);
    // EEXIST is no failure yet: the checks below decide whether what exists will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        if (Error)
            *Error = QStringLiteral("Cannot create the folder %1 (%2)").arg(Folder, ErrorNumberText(error));
        return false;
    }
    struct stat info;
    // lstat again, so a symbolic link is refused even when it leads to a folder.
    if (::lstat(path.constData(), &info) != 0) {
        const int error = errno;
        if (Error)
            *Error = QStringLiteral("Cannot read the folder %1 (%2)").arg(Folder, ErrorNumberText(error));
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        if (Error)
            *Error = QStringLiteral("%1 is not a folder of this user").arg(Folder);
        return false;
    }
    // 077 covers the rights of group and others: 0755 leaves 055 and is tightened, 0700 leaves 0
    // and needs no change. Ownership was checked before this.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        const int error = errno;
        if (Error)
            *Error =
                QStringLiteral("Cannot make the folder %1 private (%2)").arg(Folder, ErrorNumberText(error));
        return false;
    }
    return true;
}

QString InstanceRuntimeFolder(QString* Error)
{
    const QString xdgRuntimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = ChooseRuntimeFolder(xdgRuntimeDir, QDir::tempPath(), ::getuid(),
                                               [](const QString& Path) { return QFileInfo(Path).isDir(); });
    // The XDG runtime folder is the session's own (mode 0700, made by the system); only our fallback
    // folder under the shared temporary folder needs to be made and checked.
    if (!xdgRuntimeDir.isEmpty() && folder == QDir::cleanPath(xdgRuntimeDir))
        return folder;
    // An empty result tells the caller that no folder is usable, with the reason in `Error` if one
    // was passed.
    if (!PreparePrivateFolder(folder, Error))
        return QString();
    return folder;
}

QString ProgramFolder()
{
    // On Linux this link leads to the running executable, so the result does not depend on the
    // working folder. It is empty when the link cannot be resolved.
    QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    // The closing "/" is needed because MissingRequiredFiles appends names directly; the root
    // folder has it already.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QStringList RequiredFiles()
{
    return {QStringLiteral("pmap.dat"), QStringLiteral("stgdat.qv6"), QStringLiteral("Modules/KJV.qv5bible")};
}

// Returns the full path of each missing file followed by a line feed, so an empty result means
// that all are present.
QString MissingRequiredFiles(const QString& ProgramFolder,
                             const std::function<bool(const QString&)>& FileExists)
{
    QString missing;
    for (const QString& name : RequiredFiles()) {
        const QString path = ProgramFolder + name;
        if (!FileExists(path))
            missing += path + QLatin1Char('\n');
    }
    return missing;
}

QString MissingFilesMessage(const QString& MissingList)
{
    // `MissingList` already ends in a line feed, so the one added here leaves a blank line before
    // the last sentence.
    return QStringLiteral("Orrindel cannot load because the following file(s) were not found:") +
           QStringLiteral("\n\n") + MissingList + QLatin1Char('\n') +
           QStringLiteral("It may be necessary to re-install Orrindel.");
}

bool MainCaptionMatches(const QString& Caption)
{
    // The whole caption must match apart from case; one with text added does not.
    return Caption.compare(QLatin1String(kMainFormCaption), Qt::CaseInsensitive) == 0;
}
