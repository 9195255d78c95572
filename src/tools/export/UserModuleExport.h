#pragma once

// The text file a user book or commentary is exported to: a few "; KEY: value" lines, then one
// "$$ heading" line and one line of entry text per entry, every line ended by CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TQVBibleModule;
class TQVDictionaryModule;

/// True for a module this program built as user-editable and that may be written: the only modules
/// that are exported.
bool IsExportableUserModule(const TQVDictionaryModule& Module);

/// True when the module has something to export: a book any entry, a commentary any comment.
bool HasExportEntries(const TQVDictionaryModule& Module);

/// The lines of the export of `Module` (a book, or a commentary whose headings name their verses
/// with the short book names of `KJV`), without line ends. `Version` is the program's version text
/// for the first line. The "; ENCODING: UTF-8" line is added by ExportFileBytes, which decides it.
/// `KJV` is required for a commentary (a commentary without it gives the header lines only).
QStringList UserModuleExportLines(const TQVDictionaryModule& Module, const TQVBibleModule* KJV,
                                  const QString& Version);

/// The file's bytes for `Lines`, each ended by CR LF. Text with a character above U+0080 gets the
/// line "; ENCODING: UTF-8" as its second line and a byte-order mark; the file is UTF-8 either way
/// (the system's encoding on this platform).
QByteArray ExportFileBytes(QStringList Lines);
