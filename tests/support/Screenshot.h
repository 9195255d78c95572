#pragma once

// Pictures of rendered windows for people to look at: tests that show a window keep one under the
// build's screens/ folder (ORRINDEL_SCREENS_DIR, defined for ui and browser tests).

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

/// Saves what `widget` shows as "<name>.png" in the screens folder; returns false when the folder
/// is not set or the picture cannot be written.
inline bool SaveScreenshot(QWidget& widget, const QString& name)
{
#ifdef ORRINDEL_SCREENS_DIR
    const QString folder = QStringLiteral(ORRINDEL_SCREENS_DIR);
#else
    const QString folder;
#endif
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
