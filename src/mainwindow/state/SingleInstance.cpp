#include "mainwindow/state/SingleInstance.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        const char16_t unit = char16_t(buffer[i] | (buffer[i + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

THandOverReader::TState THandOverReader::Append(const QByteArray& Bytes)
{
    if (FState != TState::hrNeedMore)
        return FState;
    qsizetype taken = 0;
    if (FBuffer.size() < kHandOverHeaderSize) {
        taken = std::min<qsizetype>(kHandOverHeaderSize - FBuffer.size(), Bytes.size());
        FBuffer.append(Bytes.constData(), taken);
        if (FBuffer.size() < kHandOverHeaderSize)
            return FState;
        const std::uint32_t tag = qFromLittleEndian<std::uint32_t>(FBuffer.constData());
        FCount = qFromLittleEndian<std::uint32_t>(FBuffer.constData() + 4);
        if (tag != kHandOverTag || FCount > kMaxHandOverDataSize) {
            FState = TState::hrRefused;
            FBuffer.clear();
            return FState;
        }
        FBuffer.reserve(kHandOverHeaderSize + FCount);
    }
    const qsizetype wanted = kHandOverHeaderSize + qsizetype(FCount) - FBuffer.size();
    FBuffer.append(Bytes.constData() + taken, std::min(wanted, Bytes.size() - taken));
    if (FBuffer.size() == kHandOverHeaderSize + qsizetype(FCount)) {
        FText = HandOverText(FBuffer.constData() + kHandOverHeaderSize, FCount);
        FBuffer.clear();
        FState = TState::hrComplete;
    }
    return FState;
}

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
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        if (Error)
            *Error = QStringLiteral("Cannot create the folder %1 (%2)").arg(Folder, ErrorNumberText(error));
        return false;
    }
    struct stat info;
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
    if (!PreparePrivateFolder(folder, Error))
        return QString();
    return folder;
}

QString ProgramFolder()
{
    QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QStringList RequiredFiles()
{
    return {QStringLiteral("pmap.dat"), QStringLiteral("stgdat.qv6"), QStringLiteral("Modules/KJV.qv5bible")};
}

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
    return QStringLiteral("Orrindel cannot load because the following file(s) were not found:") +
           QStringLiteral("\n\n") + MissingList + QLatin1Char('\n') +
           QStringLiteral("It may be necessary to re-install Orrindel.");
}

bool MainCaptionMatches(const QString& Caption)
{
    return Caption.compare(QLatin1String(kMainFormCaption), Qt::CaseInsensitive) == 0;
}
