#include "platform/FileKind.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool StatOf(const QString& Path, struct stat& St)
{
    if (Path.isEmpty())
        return false;
    return ::stat(QFile::encodeName(Path).constData(), &St) == 0;
}

} // namespace

QString FileKindText(const QString& Path)
{
    struct stat st {};
    if (!StatOf(Path, st))
        return {};
    if (S_ISREG(st.st_mode))
        return QStringLiteral("a regular file");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a directory");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

bool IsRegularFile(const QString& Path)
{
    struct stat st {};
    return StatOf(Path, st) && S_ISREG(st.st_mode);
}
