#pragma once

// A user book written by our module writer, as the user's own books are stored.

#include "modules/resource/ResourceModuleWriter.h"

#include <QString>

/// Writes a user-editable book of one entry ("Introduction") into `Folder` (ending with "/") and
/// returns its file name.
inline QString WriteUserBookFile(const QString& Folder, const QString& ShortTitle, const QString& Title)
{
    TResourceModuleContent content;
    content.Title = Title;
    content.ShortTitle = ShortTitle;
    content.InternalID = QStringLiteral("USERMOD");
    content.HashSeed = kHashSeedUserModule;
    content.EntryCount = 1;
    content.EntryTitles.Add(QStringLiteral("Introduction"));
    content.EntryText = [](int) { return StoredEntryText(QStringLiteral("<p>Words.</p>")); };
    const QString file = Folder + ShortTitle + ResourceModuleExtension(false, 5);
    WriteResourceModuleFile(file, content, nullptr, TExistingModuleFile::emfReplace);
    return file;
}
