/*
 * Works out the paths of the settings and user-modules folders and creates subfolders as needed.
 * Paths pass through WithTrailingSlash first, so names can be joined on by plain concatenation.
 */
#include "platform/StartupFolders.h"

#include <QDir>
#include <QFileInfo>

QString SettingsFolder;

QString WithTrailingSlash(const QString& Folder)
{
    // An empty path gets no slash, since a lone "/" would name the file system's root.
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')))
        return Folder;
    return Folder + QLatin1Char('/');
}

QString ChooseSettingsFolder(const QString& AppDataFolder, const QString& ProgramFolder)
{
    if (AppDataFolder.isEmpty())
        return WithTrailingSlash(ProgramFolder);
    const QString base = WithTrailingSlash(AppDataFolder);
    const QString earlier = base + QStringLiteral("Orrindel 5/");
    const QString folder = QFileInfo(earlier).isDir() ? earlier : base + QStringLiteral("Orrindel/");
    QDir().mkpath(folder);
    return folder;
}

QString MakeUserFolder(const QString& DocumentsFolder)
{
    const QString folder = WithTrailingSlash(DocumentsFolder) + QStringLiteral("Orrindel User Modules/");
    QDir().mkpath(folder);
    return folder;
}
