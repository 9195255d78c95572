#include "mainwindow/state/MainFileHelpers.h"

#include <QFile>
#include <QFileInfo>

QString GetImageStoreDir(const QString& AppPath, bool ForHTML)
{
    if (!ForHTML)
        return AppPath + QStringLiteral("Images/");
    QString dir = AppPath + QStringLiteral("Images");
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return dir;
}

bool DeleteFileToRecycleBin(const QString& FileName)
{
    if (FileName.isEmpty())
        return false;
    const QFileInfo info(FileName);
    // A link is moved as itself (never its target); a folder would take its whole contents along.
    if (!info.isSymLink() && !info.isFile())
        return false;
    return QFile::moveToTrash(FileName);
}
