#pragma once

#include "modules/common/MappedFile.h"
#include "modules/common/ModuleStreamReader.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/common/TryFileAccessRoutines.h"
#include "modules/resource/QVResourceSearch.h"
#include "modules/resource/ResourceModuleFormat.h"
#include "modules/search/QVSearchKeys.h"
#include "platform/DateTime.h"
#include "platform/StringList.h"

#include <QBitArray>
#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TQVBibleModule;

/// The text of a stored blob by the format's rules: UTF-8 after a byte-order mark; else, with
/// leading blanks and control bytes skipped (the last byte kept), UTF-8 when it is an HTML document
/// declaring "charset=utf-8"; else 8-bit text (code page 1252, which stands for the system's 8-bit
/// code page as well).
QString DecodeResourceText(const QByteArray& bytes);

/// An open book module (dictionaries, lexicons, encyclopedias, devotionals, user notes), and the
/// base of the commentary module, which shares its file format. The file is mapped read-only for
/// the object's life; opening validates the header, its hash and every table's place in the file,
/// decodes the titles and the author detail, and nothing more: entry texts are inflated one at a
/// time, the word list on first use.
///
/// The object is read by the user-interface thread and, during a full-library search, by the
/// search worker while the user interface waits. An edit of a user module (on the user-interface
/// thread, never during a search) sets the modifying state while it swaps the file: reads then
/// answer empty or raise "Attempt to access module while being updated."
class TQVDictionaryModule
{
public:
    /// Opens and validates `ModuleFileName`. Raises Exception "%s does not exist.", the mapping's
    /// messages, "Invalid resource module file header (%s).", "Module file has invalid or corrupt
    /// hash.", or "The resource module <file> is damaged: <what>." when a table or a count does not
    /// fit the file, a text would inflate to more than its field may hold or the texts together to
    /// more than the file's budget (ModuleStreamReader.h), or (as EZDecompressionError) a text read
    /// at open does not inflate to its stored length. No object survives a failed open.
    explicit TQVDictionaryModule(const QString& ModuleFileName);
    virtual ~TQVDictionaryModule();
    TQVDictionaryModule(const TQVDictionaryModule&) = delete;
    TQVDictionaryModule& operator=(const TQVDictionaryModule&) = delete;

    /// The decoded text of entry `Entry` (0-based), empty for an entry without text or while
    /// modifying. Raises "GetEntryText entry number (%d) out of range." outside 0..EntryCount-1.
    virtual QString GetEntryText(int Entry) const;

    QString Title() const { return FInfo.Title.ToString(); }
    QString ShortTitle() const { return FInfo.ShortTitle.ToString(); }
    QString InternalID() const { return FInfo.InternalID.ToString(); }
    /// The titles in entry order (books; commentaries list the short references of their verses).
    const TStringList& EntryTitles() const { return FEntryTitles; }
    /// Characters of the titles with a CR LF after each.
    int EntryTitlesLength() const { return FEntryTitlesLength; }
    /// The indexed words (case-sensitive, in file order), decoded on first use; null while
    /// modifying. Valid until the module file is reopened.
    const TStringList* IndexedWordList() const;
    std::uint16_t EntryCount() const { return FInfo.NumberOfEntries; }
    std::uint32_t NumberOfWords() const { return FInfo.NumberOfWords; }
    bool IsCommentary() const { return FInfo.IsCommentary != 0; }
    bool HasVerseIndexes() const { return FInfo.HasVerseIndexes != 0; }
    /// Every module not built with the seed of user-editable modules is read-only, and so is a
    /// user-editable one whose file lacks its owner's write permission.
    bool IsReadOnly() const { return FReadOnly; }
    /// A user-editable module whose file lacks its owner's write permission.
    bool IsUserEditableReadOnlyFile() const { return FUserModuleReadOnly; }
    TModuleBuildType ModuleBuildType() const { return FModuleBuildType; }
    const QString& AuthorDetail() const { return FAuthorDetail; }
    const QString& FileName() const { return FFileName; }
    /// The module's folder + ShortTitle + "-Assets/" when that folder exists, else empty; entry
    /// pages resolve pictures against it.
    QString AssetPath() const;
    std::uint32_t StoredHeaderHash() const { return FInfo.ModuleHash; }
    /// AdlerUpdate from `Init` over the header bytes before the stored hash.
    std::uint32_t ComputeHeaderHash(std::uint32_t Init) const;
    /// The file's last-write time (UTC).
    TDateTime BuildTime() const;
    bool Version6Module() const { return FInfo.QVid.ToString() == kResourceIdVersion6; }
    /// The copy of the file header taken at open.
    const TQVResourceInfo& Info() const { return FInfo; }

    /// Lowest similarity score that counts as a fuzzy match; 0.94 unless set.
    double MinimumSharpness() const { return FMinimumSharpness; }
    void SetMinimumSharpness(double value) { FMinimumSharpness = value; }
    /// Whether the module takes part in verse linking / shows its tab; both true after opening.
    bool Link() const { return FLink; }
    void SetLink(bool value) { FLink = value; }
    bool ShowTab() const { return FShowTab; }
    void SetShowTab(bool value) { FShowTab = value; }

    /// The entries that refer to verse `VerseIndex` + 1 (0..31101), ascending; empty while
    /// modifying, without a verse index or outside 0..31101. Raises the damaged-file error for a
    /// list that does not fit (see EntriesAt).
    TEntryIndexArray GetEntriesForVerse(int VerseIndex) const;
    bool HasVerseIndexEntry(int VerseIndex) const;
    /// Sets bit e of `Bits` for every entry e that refers to the verse; nothing when `Bits` holds
    /// fewer bits than the module has entries (and in the cases where GetEntriesForVerse is empty).
    void MarkVerseLinks(int VerseIndex, QBitArray& Bits) const;
    /// Index of the title that best matches `Text` (the titles are in case-insensitive order): an
    /// equal title, else the title of `Text` without a plural "s", else a neighbouring title that
    /// `Text` begins or that begins with `Text`, else the insertion point.
    int GetBestMatchingEntry(const QString& Text) const;

    /// Searches of the entries `FirstEntry`..`LastEntry` (inclusive; -1 stands for the first and the
    /// last entry, and a range reaching past the entries is cut to them); the result is the matching
    /// entry indexes, ascending. For a commentary an entry index is a verse number - 1. Each search
    /// adds its terms to `SearchKeysData` for marking the hits. All raise "Attempt to access module
    /// while being updated." while modifying.
    ///
    /// `Text` as one word (one search node with one position).
    TEntryIndexArray GetEntriesWithWord(const QString& Text, TQVResourceSearchOptions SearchOptions,
                                        TQVSearchKeysData& SearchKeysData, int FirstEntry,
                                        int LastEntry) const;
    /// `Text` as one term: its words in sequence (one search node).
    TEntryIndexArray GetEntriesWithPhrase(const QString& Text, TQVResourceSearchOptions SearchOptions,
                                          TQVSearchKeysData& SearchKeysData, int FirstEntry,
                                          int LastEntry) const;
    /// `Text` as a Boolean expression of words, phrases, groups and the operators ^ | & !.
    TEntryIndexArray GetEntriesMatchingExpression(const QString& Text, TQVResourceSearchOptions SearchOptions,
                                                  TQVSearchKeysData& SearchKeysData, int FirstEntry,
                                                  int LastEntry) const;

    // Editing of user-editable modules (done by TResourceModuleEditor), on the user-interface thread
    // and never during a search. Every change writes a complete new file beside the module
    // (untouched entries keep their stored compressed bytes; RenameModule copies the file with a new
    // header), flushes it to the disk and gives it the module's name in one atomic step; the object
    // then reads the new file. On any failure the module on disk is the old one, which the object
    // reads again, out of the updating state. Each raises "Attempt to access module while being
    // updated." while modifying and, but RenameModule, "Attempt to alter read-only module" for a
    // read-only module, besides what it lists.

    /// Adds an empty book entry titled `NewEntryTitle` at its place among the titles (ignoring
    /// case). When the titles are not strictly ascending the module is rebuilt instead, which sorts
    /// them. Raises "New entry explicitly created for Commentary module", and "String list does not
    /// allow duplicates" for a title equal, ignoring case, to another in strictly ascending titles.
    bool CreateNewEntry(const QString& NewEntryTitle);
    /// Removes book entry `Entry`; later entries move down by one. Raises "Wrong DeleteEntry called
    /// for Commentary module" and "Entry index out of range".
    bool DeleteEntry(int Entry);
    /// Stores `Text` (HTML; empty: no text) as entry `Entry`, indexing its words (and a book title's)
    /// and its scripture references; "<scripref>" tags are rewritten as reference tags (readable
    /// text from `Bible`, or the shared reference parser's Bible). `Bible` is required for a
    /// commentary, whose title list it writes. Raises "Commentary SaveEntry called without Bible
    /// parameter set" and "Entry index out of range".
    bool SaveEntry(const QString& Text, int Entry, const TQVBibleModule* Bible);
    /// Gives book entry `Entry` the title `NewTitle`, moving it with its text to the title's place, in
    /// one rewrite (a rebuild when the other titles are not strictly ascending). Raises
    /// "RenameEntry called for Commentary module", "Entry index out of range" and the duplicate
    /// error of CreateNewEntry.
    bool RenameEntry(int Entry, const QString& NewTitle);
    /// Gives a user-editable module a new title and abbreviation: true when done or when both are
    /// unchanged, false for a module not built as user-editable. The new header goes into a copy of
    /// the file in the module's folder, which takes the name abbreviation + ".qv5book" / ".qv5cmty"
    /// in one step (replacing the old file only when the name stays); the old file is deleted after.
    /// Raises "Attempt to access module while being updated.", the abbreviation check's message,
    /// "Module file %s already exists." when the new name is another file's, and file errors; on
    /// any failure the module on disk is the old one and the object reads it again.
    bool RenameModule(const QString& Title, const QString& Abbreviation);
    /// Builds the module anew from `Entries` (as for BuildResourceModule: titles with their HTML
    /// as objects) in the rebuild folder beside it, with its titles, internal id and sorted entries,
    /// and swaps the result in. False when the builder made no file. Raises "Commentary module
    /// update requires Bible object" for a commentary without `Bible`, and the builder's errors.
    bool RebuildModuleFile(const TStringList& Entries, const TQVBibleModule* Bible);

    /// (Re)reads `FileName` into the object (used at creation and after every rewrite of the
    /// file). With `RetryMapping`, a failed mapping is tried again as `policy` says.
    void OpenModuleFile(const QString& FileName, bool RetryMapping,
                        const TRetryPolicy& policy = FileRetryPolicy());
    /// Releases the mapping (an edit does so before it swaps the file).
    void CloseModuleFile();
    bool Modifying() const { return FModifying; }
    void SetModifying(bool value) { FModifying = value; }

    /// Entry `Entry`'s record; raises "GetEntryText entry number (%d) out of range." outside.
    TCompressedStringData EntryRecord(int Entry) const;
    /// The stored (compressed) bytes a record describes; empty for `Offset` 0. Raises a message
    /// naming the file when they lie outside it.
    QByteArray StoredBytes(const TCompressedStringData& record) const;
    /// Entries of word index record `Record` (0..NumberOfWords-1), ascending as stored. Raises the
    /// damaged-file error when they do not fit (see EntriesAt).
    TEntryIndexArray WordIndexEntries(int Record) const;

protected:
    /// Raises "Attempt to access module while being updated." while modifying.
    void CheckNotModifying() const;
    /// Decodes a stored text, named by `what` in messages; `Offset` 0 gives the empty text. Raises
    /// the damaged-file error (EZDecompressionError when the stream does not inflate to its stored
    /// length).
    QString DecodeStoredText(const TCompressedStringData& record, const QString& what) const;

    /// Raises the updating and read-only errors of an edit.
    void CheckEditable() const;

private:
    /// The mapped file, whose reads check that it was not cut short; raises "Attempt to access module
    /// while being updated." while it is released.
    const TMappedFile& Mapping() const;
    [[noreturn]] void RaiseDamaged(const QString& what) const;
    /// The verse index record of a verse index known to be valid.
    TIndexOffsetAndCount VerseRecord(int VerseIndex) const;
    /// The `Count` entries at `Offset`: inside the file, clear of its header and record tables,
    /// strictly ascending and each below the entry count; raises the damaged-file error otherwise,
    /// naming `table`.
    TEntryIndexArray EntriesAt(const TIndexOffsetAndCount& record, const char* table) const;
    bool VerseLookupPossible(int VerseIndex) const;
    /// The search range `First`..`Last` with -1 resolved and cut to the entries (empty: First > Last).
    std::pair<int, int> SearchRange(int First, int Last) const;

    std::atomic<bool> FModifying{false};
    QString FFileName;
    TQVResourceInfo FInfo{};
    std::unique_ptr<TMappedFile> MappedFile;
    /// Inflates the texts of `MappedFile`; released with it.
    std::unique_ptr<TModuleStreamReader> FStreams;
    bool FReadOnly = true;
    bool FUserModuleReadOnly = false;
    TModuleBuildType FModuleBuildType = TModuleBuildType::mbtOfficial;
    double FMinimumSharpness = 0.94;
    mutable std::mutex FWordListLock;
    mutable std::unique_ptr<TStringList> FIWords;
    TStringList FEntryTitles;
    int FEntryTitlesLength = 0;
    QString FAuthorDetail;
    bool FLink = true;
    bool FShowTab = true;
};

/// An open commentary: a resource module with one entry slot per verse of the standard
/// versification, entry index = verse number - 1.
class TQVCommentaryModule : public TQVDictionaryModule
{
public:
    /// As the book module, then raises "Module %s initialized as commentary does not have
    /// commentary flag set." (short title) for a file without the commentary flag.
    explicit TQVCommentaryModule(const QString& ModuleFileName);

    /// The text of verse `Entry` + 1, or "No " + ShortTitle + " text for this verse." when the verse
    /// has none (an index outside the slots included). Raises while modifying.
    QString GetEntryText(int Entry) const override;
    /// Removes the text of verse `Entry` + 1: SaveEntry with empty text (`Bible` is required).
    bool DeleteEntry(int Entry, const TQVBibleModule* Bible);
    /// The book form, which raises "Wrong DeleteEntry called for Commentary module".
    using TQVDictionaryModule::DeleteEntry;
    /// Verse `Index` + 1 has text (false while modifying).
    bool EntryExists(int Index) const;
    /// Some verse index from `First` to `Last` has text.
    bool AnyEntryInRange(int First, int Last) const;
    bool AnyEntryExists() const;
    /// Verses with text.
    int RealEntryCount() const;
};

using TQVDictionaryModuleArray = std::vector<TQVDictionaryModule*>;
using TQVCommentaryModuleArray = std::vector<TQVCommentaryModule*>;
