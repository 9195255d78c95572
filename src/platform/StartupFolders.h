#pragma once

#include <QString>

// The folders the running instance keeps its files in. Paths use "/" and end with one.

/// The settings folder: the layouts, the chapter-audio links and the old settings file live here.
/// Set once by the main window's start-up (ChooseSettingsFolder); empty before.
extern QString SettingsFolder;

/// The settings folder under `AppDataFolder` (the generic data folder of the desktop): its
/// "Orrindel 5/" subfolder when that exists (the folder of an earlier version is kept), else
/// "Orrindel/", created with its parents when missing. An empty `AppDataFolder` (the desktop has
/// none) gives `ProgramFolder` unchanged.
QString ChooseSettingsFolder(const QString& AppDataFolder, const QString& ProgramFolder);

/// The user-modules folder: `DocumentsFolder` + "Orrindel User Modules/", created when missing.
QString MakeUserFolder(const QString& DocumentsFolder);

/// `Folder` with exactly one trailing "/" (empty stays empty).
QString WithTrailingSlash(const QString& Folder);
