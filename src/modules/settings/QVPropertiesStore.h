#pragma once

#include "modules/settings/QVProperties.h"

#include <QString>
#include <QStringList>

class TSettingsStore;

// The settings of QVProperties.h to and from the settings store: one load, one save, and the
// one-time copy of the old settings file. They walk the key table of QVPropertiesKeys.h.

/// Reads every stored setting into `props`, each with its current value as the default for a
/// missing key, and applies the load-time limits (GlobalZoomPct 25..400, a favourite widget index
/// outside 0..20 becomes 0, LastSetLayout6 1 when missing). A value that cannot be read keeps the
/// current value and loading goes on; the result names each such value as "section/key".
QStringList LoadProperties(const TSettingsStore& store, TQVProperties& props = Properties);
/// Writes every stored setting in one batch. LastDPI receives the screen's current pixels per
/// inch; section "Reference Sets" is erased when there are no sets, section "MRUs" when ClearMRUs
/// is set. Raises ESettingsFileError when the file cannot be written.
void SaveProperties(TSettingsStore& store, const TQVProperties& props = Properties);
/// One-time copy of the old settings file: when `store` is open on an existing plain ini file and
/// the settings at `userSettingsFile` do not yet have "Misc"/"MigratedSettings" set, every
/// name=value line of every section of the old file is copied there as a string (a line without
/// "=" or starting with "=" is skipped) and "MigratedSettings" is set. In every case `store` is
/// then switched to `userSettingsFile`. The old file is left in place.
void MigrateIniSettings(TSettingsStore& store, const QString& userSettingsFile);
/// The start-up's opening of the settings: `store` is opened on `userSettingsFile`, then the old
/// settings file `oldSettingsFile` (a plain ini file, may be empty) is carried over once as
/// MigrateIniSettings does. Nothing in the way stops the start; the result holds the messages for the
/// user, each naming its file:
/// - a user's file that cannot be read (no permission, a folder): the store stays empty (the default
///   settings) and never saves, so the file is left as it is (UnreadableSettingsFileText);
/// - a damaged or too large one (DamagedSettingsFileText), a read-only one (ReadOnlySettingsFileText);
/// - an old file that cannot be read: it is skipped, and said so while it is still to be carried over.
QStringList OpenStartupSettings(TSettingsStore& store, const QString& oldSettingsFile,
                                const QString& userSettingsFile);
