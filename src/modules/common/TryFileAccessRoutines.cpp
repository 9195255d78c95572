#include "modules/common/TryFileAccessRoutines.h"

#include "modules/common/TempFileProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

thread_local QString LastError;

/// Something exists at the path, a dangling link included.
bool PathExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool RetryOperation(const TRetryPolicy& policy, const std::function<bool()>& attempt)
{
    for (int i = 1; i <= policy.Tries; ++i) {
        if (attempt())
            return true;
        if (i == policy.Tries)
            break;
        if (policy.Sleep)
            policy.Sleep(policy.Delay);
        else
            QThread::msleep(static_cast<unsigned long>(policy.Delay.count()));
    }
    return false;
}

QString LastFileOperationError()
{
    return LastError;
}

bool RetryDeleteFile(const QString& fileName, const TRetryPolicy& policy)
{
    if (!PathExists(fileName)) {
        LastError = QStringLiteral("No such file or directory");
        return false;
    }
    // unlink removes a file or a link (a link to a folder included) and never follows the link;
    // a real folder is refused (EISDIR), as deleting a file must not remove a folder.
    const QByteArray path = QFile::encodeName(fileName);
    return RetryOperation(policy, [&] {
        if (::unlink(path.constData()) == 0)
            return true;
        LastError = SystemErrorText(errno);
        return false;
    });
}

bool RetryRenameFile(const QString& oldFileName, const QString& newFileName, const TRetryPolicy& policy)
{
    if (!PathExists(oldFileName)) {
        LastError = QStringLiteral("No such file or directory");
        return false;
    }
    // QFile::rename refuses an existing target and moves across file systems by copying.
    return RetryOperation(policy, [&] {
        QFile file(oldFileName);
        if (file.rename(newFileName))
            return true;
        LastError = file.errorString();
        return false;
    });
}

bool RetryRemoveDir(const QString& path, const TRetryPolicy& policy)
{
    if (!QFileInfo(path).isDir()) {
        LastError = QStringLiteral("No such directory");
        return false;
    }
    const QByteArray nativePath = QFile::encodeName(path);
    return RetryOperation(policy, [&] {
        if (::rmdir(nativePath.constData()) == 0)
            return true;
        LastError = SystemErrorText(errno);
        return false;
    });
}

namespace {

/// Why a new file cannot be created in `folder`, or nothing when one can (a probe file is created and
/// deleted again).
QString TempFileProbeFailure(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("no folder");
    if (!QFileInfo(folder).isDir())
        return SystemErrorText(QFileInfo::exists(folder) ? ENOTDIR : ENOENT);
    QTemporaryFile probe(
        QDir(folder).filePath(QString::fromUtf16(kTempFileProbePrefix) + QStringLiteral("XXXXXX")));
    probe.setAutoRemove(false);
    if (!probe.open())
        return probe.errorString();
    const QString name = probe.fileName();
    probe.close();
    RetryDeleteFile(name);
    return QString();
}

} // namespace

bool CanCreateTempFileIn(const QString& folder)
{
    return TempFileProbeFailure(folder).isEmpty();
}

QString GetUsableTempFolder()
{
    const QString folder = QFileInfo(QDir::tempPath()).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !CanCreateTempFileIn(folder))
        return QString();
    return folder;
}

QString NewGuidText()
{
    return QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex().toUpper());
}

QString GetUniqueTempFileName(const QString& folder)
{
    const QString failure = TempFileProbeFailure(folder);
    if (!failure.isEmpty())
        throw ETempFileError(QStringLiteral("Unable to create a temporary file in ") +
                             QDir::toNativeSeparators(folder) + QStringLiteral(" (") + failure +
                             QLatin1Char(')'));
    return QDir(folder).filePath(NewGuidText());
}
