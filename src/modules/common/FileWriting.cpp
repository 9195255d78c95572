#include "modules/common/FileWriting.h"

#include "modules/common/TryFileAccessRoutines.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

QString FileErrorText(const QFileDevice& file)
{
    return file.errorString();
}

QString WriteWholly(QFileDevice& file, const char* data, qint64 size)
{
    while (size > 0) {
        // A write the disk takes only in part returns its count without a reason; the next one
        // fails with the system's reason.
        const qint64 written = file.write(data, size);
        if (written < 0)
            return FileErrorText(file);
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

void SyncFolderOf(const QString& FileName)
{
    const QString folder = QFileInfo(FileName).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some file systems cannot flush a folder (EINVAL); their renames are as durable as they get.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        const QString why = SystemErrorText(errno);
        if (fd >= 0)
            ::close(fd);
        throw Exception(QStringLiteral("Cannot flush the folder %1: %2").arg(folder, why));
    }
    ::close(fd);
}

void WriteFileInOneStep(const QString& fileName, const QByteArray& bytes)
{
    const auto fail = [&](const QString& why) {
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(fileName, why));
    };
    // The new file lies beside the old one, so that the rename stays on one file system and is atomic.
    const QString tempName = QDir(QFileInfo(fileName).absolutePath()).filePath(NewGuidText());
    QFile temp(tempName);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        fail(FileErrorText(temp));
    try {
        QString why = WriteWholly(temp, bytes);
        if (why.isEmpty() && ::fsync(temp.handle()) != 0)
            why = SystemErrorText(errno);
        if (!why.isEmpty())
            fail(why);
        temp.close();
        if (temp.error() != QFileDevice::NoError)
            fail(FileErrorText(temp));
        if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(fileName).constData()) !=
            0)
            fail(SystemErrorText(errno));
    } catch (...) {
        temp.close();
        QFile::remove(tempName);
        throw;
    }
    SyncFolderOf(fileName);
}
