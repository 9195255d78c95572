#pragma once

// Files and folders of the main window that need no window: the image store folder and deleting a
// user's file to the trash.

#include <QString>

/// The folder of the image viewer's pictures beside the program. `AppPath` is the program folder
/// with its trailing "/". Not `ForHTML`: `AppPath` + "Images/". `ForHTML`: `AppPath` + "Images" with
/// every backslash a slash and no trailing separator, as page markup names folders.
QString GetImageStoreDir(const QString& AppPath, bool ForHTML);

/// Moves the one file `FileName` to the user's trash. False, and nothing moved, when the name is
/// empty, names no file (a folder is refused: only the file named may go) or the trash refuses it;
/// callers then delete the file outright.
bool DeleteFileToRecycleBin(const QString& FileName);
