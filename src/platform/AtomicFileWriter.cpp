/*
 * Replaces or creates files so that a reader finds either the old state or the complete new
 * contents. The data goes into a new file in the target's folder, is flushed to the disk, and only
 * then gets its final name; the folder is flushed last so that the name lasts too. Replacing uses
 * a plain rename, while new files and files set aside go through RenameToFreeName, which refuses a
 * taken name. The low-level helpers return an error text, empty for success, and the writers turn
 * it into exceptions. Temporary files left by an interrupted run are recognised by the form of
 * their name and swept by age.
 */
#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TAtomicWriteStepHook& StepHook()
{
    static TAtomicWriteStepHook hook;
    return hook;
}

void Reach(TAtomicWriteStep step)
{
    // A hook that throws acts like a failure at that step: before awsPlaced the target is still
    // untouched, from then on the new contents are already in place.
    if (const TAtomicWriteStepHook& hook = StepHook())
        hook(step);
}

[[noreturn]] void FailWrite(const QString& fileName, const QString& why)
{
    throw EAtomicWriteError(QStringLiteral("Cannot write %1: %2").arg(fileName, why));
}

/// Writes, flushes to the disk and closes the new file; raises naming `fileName`. The new file takes
/// the permissions of the file it replaces (a private file stays private, a read-only one read-only).
void WriteTempFile(const QString& tempFileName, const QString& fileName, const QByteArray& contents)
{
    QFile file(tempFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        FailWrite(fileName, FileErrorText(file));
    Reach(TAtomicWriteStep::awsTempCreated);
    // The permissions are set while the file is still empty, so the contents are never readable
    // more widely than the old file's were. If there is no regular file to replace, the new file
    // keeps the permissions it was created with.
    struct stat old = {};
    if (::stat(QFile::encodeName(fileName).constData(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(file.handle(), old.st_mode & 07777) != 0)
        FailWrite(fileName, SystemErrorText(errno));
    if (const QString why = WriteWholly(file, contents); !why.isEmpty())
        FailWrite(fileName, why);
    Reach(TAtomicWriteStep::awsTempWritten);
    // The data must be on the disk before the rename; otherwise a power failure could leave the
    // final name on a file with missing contents.
    if (const QString why = CommitToDisk(file); !why.isEmpty())
        FailWrite(fileName, why);
    Reach(TAtomicWriteStep::awsTempSynced);
}

} // namespace

QString FileErrorText(const QFileDevice& file)
{
    return file.errorString();
}

QString WriteWholly(QFileDevice& file, const char* data, qint64 size)
{
    // Each pass continues where the last one stopped: if 6 of 10 bytes are taken, the next write
    // offers the remaining 4. A size of 0 succeeds without a write.
    while (size > 0) {
        // A write the disk takes only in part returns its count without a reason; the next one
        // fails with the system's reason.
        const qint64 written = file.write(data, size);
        if (written < 0)
            return FileErrorText(file);
        // Without this check, a device that takes nothing and reports no error would keep the loop
        // running forever.
        if (written == 0)
            return QStringLiteral("the system took no data");
        data += written;
        size -= written;
    }
    return QString();
}

QString FlushWholly(QFileDevice& file)
{
    if (file.flush())
        return QString();
    // A buffer the disk took only in part fails without a reason; flushing the rest brings it.
    if (file.flush())
        return QString();
    return FileErrorText(file);
}

QString CommitToDisk(QFileDevice& file)
{
    if (const QString why = FlushWholly(file); !why.isEmpty())
        return why;
    // fsync needs the open handle and sees only what has left Qt's buffer, hence the order flush,
    // fsync, close. The close is checked as well, since it can report an error of its own.
    if (::fsync(file.handle()) != 0)
        return SystemErrorText(errno);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return FileErrorText(file);
    return QString();
}

TFreeRename RenameToFreeName(const QString& From, const QString& To, QString* Error)
{
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    // A hard link fails when the target name exists, so testing the name and taking it are one
    // step and no other process can slip in between. For a moment the file has both names, then
    // the old one goes.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return TFreeRename::frDone;
    }
    int error = errno;
    if (error == EEXIST)
        return TFreeRename::frTaken;
    // These errors also come from file systems without hard links. There a rename has to do, and
    // since it would silently replace an existing file, the name is looked up first.
    if (error == EPERM || error == EOPNOTSUPP) {
        const QFileInfo target(To);
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // count that name as taken.
        if (target.exists() || target.isSymLink())
            return TFreeRename::frTaken;
        if (std::rename(from.constData(), to.constData()) == 0)
            return TFreeRename::frDone;
        error = errno;
    }
    if (Error)
        *Error = SystemErrorText(error);
    return TFreeRename::frFailed;
}

void SyncFolderOf(const QString& FileName)
{
    const QString folder = QFileInfo(FileName).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some file systems cannot flush a folder (EINVAL); their renames are as durable as they get.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        // The error is read before close(), which could overwrite errno.
        const QString why = SystemErrorText(errno);
        if (fd >= 0)
            ::close(fd);
        throw Exception(QStringLiteral("Cannot flush the folder %1: %2").arg(folder, why));
    }
    ::close(fd);
}

void WriteFileAtomically(const QString& fileName, const QByteArray& contents,
                         const TAtomicWriteOptions& options)
{
    // The temporary file has to be in the target's folder, because a rename cannot cross file
    // systems.
    const QString folder = QFileInfo(fileName).absolutePath();
    const QString tempFileName =
        options.TempFileName
            ? options.TempFileName(folder)
            : QDir(folder).filePath(QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex().toUpper()));
    try {
        WriteTempFile(tempFileName, fileName, contents);
    } catch (...) {
        QFile::remove(tempFileName);
        throw;
    }
    if (std::rename(QFile::encodeName(tempFileName).constData(), QFile::encodeName(fileName).constData()) !=
        0) {
        const QString why = SystemErrorText(errno);
        // Here the temporary file is kept on purpose: the message receives its name, and it holds
        // the complete new contents. Without this option it is removed.
        if (options.RenameFailedMessage)
            throw EAtomicWriteError(options.RenameFailedMessage(tempFileName, fileName, why));
        QFile::remove(tempFileName);
        FailWrite(fileName, why);
    }
    Reach(TAtomicWriteStep::awsPlaced);
    // A failure from here on raises although the new contents already stand under fileName.
    SyncFolderOf(fileName);
    Reach(TAtomicWriteStep::awsFolderSynced);
}

// The contents are written once and then offered to Name(0), Name(1) and so on until one is free:
// with the first two taken, the file becomes Name(2). All names should lie in the folder of
// Name(0), where the temporary file is made. Returns the name used.
QString WriteNewFileAtomically(const std::function<QString(int n)>& Name, const QByteArray& contents)
{
    const QString first = Name(0);
    const QString tempFileName =
        QDir(QFileInfo(first).absolutePath())
            .filePath(QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex().toUpper()));
    try {
        WriteTempFile(tempFileName, first, contents);
        for (int n = 0; n < 10000; ++n) {
            const QString name = n == 0 ? first : Name(n);
            QString why;
            switch (RenameToFreeName(tempFileName, name, &why)) {
            case TFreeRename::frDone:
                Reach(TAtomicWriteStep::awsPlaced);
                SyncFolderOf(name);
                Reach(TAtomicWriteStep::awsFolderSynced);
                return name;
            case TFreeRename::frTaken:
                continue;
            // Only a taken name leads to another try; any other error would most likely meet the
            // next name too.
            case TFreeRename::frFailed:
                FailWrite(first, why);
            }
        }
        FailWrite(first, SystemErrorText(EEXIST));
    } catch (...) {
        // After a successful rename this name no longer exists, so a failed folder flush leaves
        // the new file in place and still raises.
        QFile::remove(tempFileName);
        throw;
    }
}

QString SetFileAside(const QString& FileName, const QString& Suffix, QString* Error)
{
    for (int n = 0; n < 10000; ++n) {
        // For "a.txt" and the suffix ".old" the names tried are "a.txt.old", "a.txt.old.1",
        // "a.txt.old.2" and so on.
        const QString aside = FileName + Suffix + (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        switch (RenameToFreeName(FileName, aside, Error)) {
        case TFreeRename::frDone:
            return aside;
        case TFreeRename::frTaken:
            continue;
        case TFreeRename::frFailed:
            return QString();
        }
    }
    if (Error)
        *Error = SystemErrorText(EEXIST);
    return QString();
}

bool IsAtomicWriteTempName(QStringView Name)
{
    // Matches the 16 bytes of a UUID written as 32 upper-case hex digits, as both writers name
    // their files; change the two together. Names from TempFileName in another form are not
    // matched.
    return Name.size() == 32 && std::all_of(Name.begin(), Name.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
           });
}

void RemoveOldFiles(const QString& Folder, const std::function<bool(const QString& Name)>& Ours,
                    std::chrono::system_clock::time_point Before)
{
    const QStringList names = QDir(Folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (!Ours(name))
            continue;
        const QByteArray path = QFile::encodeName(Folder + QLatin1Char('/') + name);
        struct stat status = {};
        // lstat does not follow links, so a symbolic link is skipped like a folder, whatever it
        // points to.
        if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(status.st_mtim.tv_sec) +
                std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
        // The age limit spares files that a running write may still need; one changed exactly at
        // Before stays.
        if (modified < Before)
            ::unlink(path.constData()); // one try: the next sweep tries again
    }
}

void RemoveAtomicWriteLeftovers(const QString& Folder, std::chrono::system_clock::time_point Before)
{
    RemoveOldFiles(
        Folder, [](const QString& name) { return IsAtomicWriteTempName(name); }, Before);
}

void SetAtomicWriteStepHook(TAtomicWriteStepHook hook)
{
    StepHook() = std::move(hook);
}

QFileDevice::Permissions UsualNewFilePermissions()
{
    // Read where the system tells it: setting the mask to read it back would open a window in which
    // files made by other threads get no mask at all.
    unsigned mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // An empty result means the end of the file, as a blank line would still hold its line
        // break.
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            // The value is octal: "Umask:" followed by "0027" gives 027. If the line is absent or
            // unreadable, 022 stays.
            const unsigned value = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                mask = value;
            break;
        }
    }
    // New files start from read and write for everyone, less the mask: 0666 with mask 027 leaves
    // 0640, so the owner reads and writes and the group reads.
    const unsigned mode = 0666u & ~mask;
    QFileDevice::Permissions permissions;
    const std::pair<unsigned, QFileDevice::Permission> bits[] = {
        {0400, QFileDevice::ReadOwner},  {0200, QFileDevice::WriteOwner}, {0040, QFileDevice::ReadGroup},
        {0020, QFileDevice::WriteGroup}, {0004, QFileDevice::ReadOther},  {0002, QFileDevice::WriteOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}
