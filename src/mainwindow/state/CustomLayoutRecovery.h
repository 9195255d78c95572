#pragma once

// The custom layouts' file found damaged at the start: set aside at once under a free ".corrupt"
// name, so that the box of the start names the very file the layouts went to, and so that the save
// at the close (which writes the file anew) never takes the user's layouts without a word.

#include <QString>

class TSettingsStore;

/// For the layout store `Store` just opened on its file: when the file is damaged or too large
/// (TSettingsStore::Damaged), renames it to the first free name of its name + ".corrupt" (then
/// ".corrupt.1", ...), writes what could be read of it into a new file at once, and returns the
/// message that names both. When it cannot be set aside (a read-only file is never touched, a folder may
/// refuse the rename), the store stops saving and the message says so. A file too large to be read is named
/// on standard error too. Empty when the file was sound.
QString SetAsideDamagedLayoutFile(TSettingsStore& Store);
