#pragma once

// Text of the entry editor that could not be saved while the program ended with nobody to answer
// (a termination request): it is kept in a recovery file of its own, and the next start tells the
// user once which files hold such text.
//
// The files live in the folder "Recovered" of the settings folder, one per entry and ending: the
// entry's source as the editor held it, after a first line (an HTML comment) that names the module,
// the entry and the moment it was written. A file is never replaced: a later one for the same entry
// gets a number. The program never removes them; the user does, once the text is back in its entry.
// The list "Announced" in the same folder holds the files the start has told of, so that each is
// told of once (a file written again under a free name is told of anew).

#include <QDateTime>
#include <QList>
#include <QString>

/// The folder of the recovery files under `SettingsFolder` (ending with "/"): "Recovered/".
QString RecoveryFolder(const QString& SettingsFolder);

/// `Text` made safe as (part of) a file name: characters that a file name cannot hold or that
/// desktops refuse ('/', '\', ':', '*', '?', '"', '<', '>', '|', control characters) become "_",
/// blanks and dots at either end go, and the result is at most kMaxRecoveryNameBytes bytes of UTF-8
/// (cut between characters). Empty when nothing is left.
QString SafeFileNamePart(const QString& Text);
inline constexpr int kMaxRecoveryNameBytes = 96;

/// One recovery file as its first line names it.
struct TRecoveredEntry
{
    QString FileName; ///< the path of the file
    QString Module;   ///< the module's short title
    QString Entry;    ///< the entry: a verse ("John 3:16") or a book entry's title
    QString Written;  ///< when the file was written (UTC, ISO 8601 with milliseconds)
};

/// Writes `Source` for entry `Entry` of module `Module` to a new recovery file in `Folder` (made when
/// missing), named "<Module> - <Entry>.html", else "<Module> - <Entry> (2).html", ... with both names
/// made safe (SafeFileNamePart), through the atomic writer; `Now` goes into its first line. Returns
/// the file's path. Raises Exception (EAtomicWriteError) naming the file and the system's reason.
QString WriteRecoveryFile(const QString& Folder, const QString& Module, const QString& Entry,
                          const QString& Source, const QDateTime& Now);

/// The recovery file `FileName` as its first line names it; an empty FileName when the file does not
/// start with the line WriteRecoveryFile writes (a file of the user's own) or cannot be read.
TRecoveredEntry ReadRecoveryHeader(const QString& FileName);

/// The recovery files in `Folder` not told of yet (not in its list "Announced"), by name.
QList<TRecoveredEntry> UnannouncedRecoveries(const QString& Folder);

/// Adds `Told` to the list "Announced" of `Folder`, dropping the files that are gone, through the
/// atomic writer. Raises Exception naming the list when it cannot be written (the files are then told
/// of again at the next start).
void MarkRecoveriesAnnounced(const QString& Folder, const QList<TRecoveredEntry>& Told);

/// The most files the start-up message lists by name; it tells how many more there are.
inline constexpr int kMaxRecoveriesListed = 10;

/// The start-up message about `Recovered` (not empty), in plain text: each file with its module and
/// entry, and how to bring the text back.
QString RecoveryAnnouncement(const QList<TRecoveredEntry>& Recovered);

/// The line told on standard error when the text was kept in `FileName`.
QString RecoveryWrittenText(const QString& FileName);
