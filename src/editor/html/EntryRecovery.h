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
//
// When that folder takes no file (it or the settings folder is read-only, the disk is full), the text
// goes to a folder of the user's own in the session's runtime folder, then in the temporary folder,
// and as a last resort onto standard error; standard error says where it went.
//
// Anyone may put anything into the folder: the start reads only regular files of a size that fits
// their kind, never waits on one, and sets aside what it does not read under a ".corrupt" name.

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>

/// The folder of the recovery files under `SettingsFolder` (ending with "/"): "Recovered/".
QString RecoveryFolder(const QString& SettingsFolder);

/// `Text` with every character that shows nothing itself but changes how the text around it shows
/// made "_": control characters, format characters (U+202E RIGHT-TO-LEFT OVERRIDE, U+200B ZERO WIDTH
/// SPACE, the other direction marks, isolates and tags), line and paragraph separators, and halves of
/// surrogate pairs that stand alone. Names of modules and entries go through it wherever a recovery
/// shows them: in a file's name, its first line and the start's message.
QString VisibleNamePart(const QString& Text);

/// `Text` made safe as (part of) a file name: VisibleNamePart, then the characters that a file name
/// cannot hold or that desktops refuse ('/', '\', ':', '*', '?', '"', '<', '>', '|') become "_",
/// blanks and dots at either end go, and the result is at most kMaxRecoveryNameBytes bytes of UTF-8
/// (cut between characters). Empty when nothing is left.
QString SafeFileNamePart(const QString& Text);
inline constexpr int kMaxRecoveryNameBytes = 96;

/// The largest recovery file the start reads the first line of: above every file WriteRecoveryFile
/// writes (the editor hands over at most twice an entry's 16 MB of text in characters, up to three
/// bytes each in UTF-8).
inline constexpr qint64 kMaxRecoveryFileSize = qint64(128) << 20;
/// The largest list "Announced" the start reads: one short line per file told of.
inline constexpr qint64 kMaxAnnouncedListSize = qint64(1) << 20;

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
/// the file's path. Raises Exception (EAtomicWriteError) naming the file (or the folder that could
/// not be made) and the system's reason.
QString WriteRecoveryFile(const QString& Folder, const QString& Module, const QString& Entry,
                          const QString& Source, const QDateTime& Now);

/// A folder a recovery file may go to.
struct TRecoveryPlace
{
    QString Folder; ///< ending with "/"
    /// The folder lies in a folder that others share (the temporary folder): it is made for the user
    /// alone, and used only while it is a folder of the user's own that nobody else may write to.
    bool Private = false;
};

/// Where the text of a failed save is kept, in the order tried: the recovery folder of
/// `SettingsFolder` (RecoveryFolder; none when it is empty), then "Orrindel Recovered/" in the
/// session's runtime folder, then "Orrindel Recovered <user id>/" in the temporary folder. A folder
/// the system does not name is left out.
QList<TRecoveryPlace> RecoveryPlaces(const QString& SettingsFolder);

/// The lines around the text itself on standard error when no place took it.
inline constexpr char kUnsavedTextBegin[] = "----- BEGIN OF THE TEXT THAT COULD NOT BE SAVED -----";
inline constexpr char kUnsavedTextEnd[] = "----- END OF THE TEXT THAT COULD NOT BE SAVED -----";

/// Keeps `Source` of entry `Entry` of module `Module` in a new recovery file (WriteRecoveryFile) in the
/// first of `Places` that takes one, and tells on standard error where it went: why each place before
/// it did not take it, one line each, then RecoveryWrittenText. When none takes it, says so and writes
/// the file's contents (its first line, then `Source`) onto standard error between the lines
/// kUnsavedTextBegin and kUnsavedTextEnd. Returns the file's path; empty when no place took it.
QString KeepUnsavedEntryText(const QList<TRecoveryPlace>& Places, const QString& Module, const QString& Entry,
                             const QString& Source, const QDateTime& Now);

/// The recovery file `FileName` as its first line names it; an empty FileName when the file does not
/// start with the line WriteRecoveryFile writes (a file of the user's own), or is no regular file of at
/// most kMaxRecoveryFileSize bytes, or cannot be read. Reads only its first line, never waits.
TRecoveredEntry ReadRecoveryHeader(const QString& FileName);

/// A file of the recovery folder that the start did not read, named and set aside.
struct TRecoveryRefusal
{
    QString FileName;   ///< its path
    QString Why;        ///< in the words of TRegularFileRead::Why: "it is a named pipe (FIFO), not a file"
    QString AsideName;  ///< the name it was set aside under; empty when it could not be
    QString AsideError; ///< why it could not be set aside (the system's words)
};

/// What the start found in the recovery folder.
struct TRecoveryScan
{
    QList<TRecoveredEntry> Unannounced; ///< recovery files not told of yet, by name
    QList<TRecoveryRefusal> SetAside;   ///< files not read
};

/// The start's look at the recovery folder `Folder`: removes what recovery writes that were killed
/// before their rename left there (RemoveAtomicWriteLeftovers: files last changed before `Now` −
/// kAtomicWriteLeftoverAge); sets aside under the first free ".corrupt" name the list "Announced" and
/// each "*.html" file when it is no regular file or larger than its kind allows (kMaxAnnouncedListSize,
/// kMaxRecoveryFileSize), naming each on standard error; then lists the recovery files that are not in
/// the list "Announced". Reads whole only that list and only first lines of the rest; opens nothing
/// that could make it wait.
TRecoveryScan
ScanRecoveryFolder(const QString& Folder,
                   std::chrono::system_clock::time_point Now = std::chrono::system_clock::now());

/// Adds `Told` to the list "Announced" of `Folder`, dropping the files that are gone, through the
/// atomic writer. Raises Exception naming the list when it cannot be written (the files are then told
/// of again at the next start).
void MarkRecoveriesAnnounced(const QString& Folder, const QList<TRecoveredEntry>& Told);

/// The most files the start-up message lists by name; it tells how many more there are.
inline constexpr int kMaxRecoveriesListed = 10;

/// The start-up message about `Scan` (not empty), in plain text: each recovery file with its module and
/// entry and how to bring the text back, then the folder and each file in it not read with why and
/// the name it was set aside under.
/// Names go through VisibleNamePart.
QString RecoveryAnnouncement(const TRecoveryScan& Scan);

/// The line told on standard error when the text was kept in `FileName`.
QString RecoveryWrittenText(const QString& FileName);
