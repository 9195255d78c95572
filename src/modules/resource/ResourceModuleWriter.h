#pragma once

// Writing book and commentary module files: the stored form of texts and the file itself, in the
// order of its layout. The module builder (ModuleBuildProcs) prepares the content; edits of user
// modules write their new files through the same routine.

#include "modules/common/FileWriting.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QFile;
class TBuildProgress;

/// One stored text of a module file: a zlib stream and the number of bytes it inflates to. An empty
/// stream stands for no text (a zero record).
struct TCompressedText
{
    QByteArray Stream;
    std::uint32_t UncompressedLength = 0;
};

/// The stored bytes of `Text`, zlib-compressed at the best level, with their uncompressed count in
/// `UncompressedLength`: the UTF-16LE code units with `RawUTF16`; otherwise UTF-8 after the
/// byte-order mark EF BB BF when a character lies above 127, else the 8-bit text itself.
QByteArray CompressEntryText(const QString& Text, int& UncompressedLength, bool RawUTF16 = false);
/// The number of bytes CompressEntryText (not raw) stores for `Text` before compressing it, counted
/// without encoding it: what a module's entry text cap (kResourceEntryTextCap) is measured in.
qint64 StoredEntryTextBytes(const QString& Text);
/// CompressEntryText (not raw) as a stored text; the empty text gives a stream too.
TCompressedText CompressedText(const QString& Text);
/// The stored form of an entry's text: CompressedText, but no stream (no text) for the empty text.
TCompressedText StoredEntryText(const QString& Text);

/// One word of a word index with the ascending entries that hold it.
struct TIndexedWord
{
    QString Word;
    TEntryIndexArray Entries;
};
using TIndexedWords = std::vector<TIndexedWord>;

/// Per-verse entry lists: element v-1 lists the entries (ascending, no repeats) that refer to
/// verse v of the standard versification.
using TVerseEntryLists = std::vector<TEntryIndexArray>;

/// Everything a book or commentary module file holds.
struct TResourceModuleContent
{
    bool IsCommentary = false;
    QString Title;        ///< stored as at most 60 bytes of UTF-8, cut at a character boundary
    QString ShortTitle;   ///< must pass CheckModuleAbbreviation
    QString InternalID;   ///< stored as at most 7 bytes of UTF-8, cut at a character boundary
    QString AuthorDetail; ///< empty: none
    std::uint32_t HashSeed = kHashSeedUserModule;
    int MajorVersion = 5; ///< 5 or 6
    int EntryCount = 0;   ///< at most 65535
    /// The stored text of entry i, asked once per entry in entry order (null when there are no
    /// entries).
    std::function<TCompressedText(int entry)> EntryText;
    /// Written as comma text: a book's titles in entry order, a commentary's short references.
    TStringList EntryTitles;
    /// Empty, or kStandardVerseCount lists; the verse index is written when one of them is not empty.
    TVerseEntryLists VerseLists;
    /// The word list in the order to write it.
    TIndexedWords Words;
};

/// What writing a module does when its file exists already.
enum class TExistingModuleFile
{
    emfReplace, ///< the new file takes the old one's place in one step
    emfKeep,    ///< the write fails and the existing file stays untouched
};

/// The web address that the module notice names.
inline const QString kModuleNoticeWebAddress = QStringLiteral("https://www.example.org/orrindel/");

/// ".qv5cmty", ".qv5book", ".qv6cmty" or ".qv6book"; raises "Unknown MinMajorVersion" for a
/// version other than 5 or 6.
QString ResourceModuleExtension(bool IsCommentary, int MajorVersion);

/// Raises Exception unless `ShortTitle` can serve as the abbreviation of a module, which names
/// its file and its asset folder: not empty, at most 10 bytes of UTF-8, no path separator.
void CheckModuleAbbreviation(const QString& ShortTitle);

/// The 200-byte notice field: the program's notice with `localNow` as seconds since 1970 (the
/// local time read as if it were UTC), and for the seeds of user modules the sentence that the
/// module is not the maker's. Zero-padded.
QByteArray ResourceModuleNotice(std::uint32_t HashSeed, const QDateTime& localNow);

/// Writes `Content` as the module file `FileName`: first under a temporary name in the same folder,
/// which then takes the file's name in one step, so that a failure at any point leaves the old file
/// (or no file) and never a partly written one. `Progress` (may be null) is moved to each entry as
/// its text is written. Raises Exception naming the file on failure, and when the file exists and
/// `Existing` is emfKeep.
void WriteResourceModuleFile(const QString& FileName, const TResourceModuleContent& Content,
                             TBuildProgress* Progress, TExistingModuleFile Existing);

/// The first half of WriteResourceModuleFile: `Content` written to a new file beside `FileName`
/// (named by GetUniqueTempFileName), flushed to the disk and closed. Returns the new file's name;
/// the caller puts it in place with PlaceModuleFile or removes it. On failure nothing is left.
QString WriteResourceModuleTempFile(const QString& FileName, const TResourceModuleContent& Content,
                                    TBuildProgress* Progress);
/// Flushes a module file written under a temporary name to the disk (fsync) and closes it, so that
/// once it takes the module's name its content survives a crash. Raises Exception naming
/// `FileName` (the module it will become) on failure.
void CommitTempModuleFile(QFile& TempFile, const QString& FileName);
/// Gives the finished file `TempFileName` the name `FileName` in one atomic step, replacing an
/// existing file (emfReplace) or failing without touching it (emfKeep), then flushes the folder so
/// that the new name survives a crash. Raises Exception naming the file when the rename fails
/// (`TempFileName` then still exists) and when the folder cannot be flushed (the rename is done).
void PlaceModuleFile(const QString& TempFileName, const QString& FileName, TExistingModuleFile Existing);

/// The steps of saving a module file, in the order they happen. Writing the new file: created,
/// written, flushed and closed. Swapping it in (user-module edits): a backup name made for the old
/// file, the mapping released, the new file in place, the folder flushed, the new file opened.
enum class TModuleSaveStep
{
    mssTempCreated,
    mssTempWritten,
    mssTempSynced,
    mssBackupMade,
    mssModuleReleased,
    mssPlaced,
    mssFolderSynced,
    mssReopened,
};

/// Test seam: called at every step of every module save with the step just done; an exception from
/// it fails the save at that point, as a crash or a full disk would. Empty in the program. Set it
/// only while no save runs.
using TModuleSaveStepHook = std::function<void(TModuleSaveStep)>;
void SetModuleSaveStepHook(TModuleSaveStepHook Hook);
/// Reports a step to the hook (nothing when none is set).
void ReachModuleSaveStep(TModuleSaveStep Step);
