/*
 * Opens a compiled book or commentary file through a memory mapping and answers reads, word,
 * phrase and verse lookups from it. Opening checks the header, the record tables and the stored
 * extent of the texts before it replaces the object's state, so later reads can go straight to a
 * record and inflate just the text asked for. Lookups run from a word or verse record to a checked
 * list of entry numbers, and searches turn such lists into bit sets and back. Edits pass a state
 * check here and are carried out by the module editor. While a save has the file released, the
 * modifying flag and the absent mapping make calls raise or return nothing.
 */
#include "modules/resource/QVDictionaryModule.h"

#include "modules/bible/BibleModuleFormat.h"
#include "modules/common/ModuleStreamReader.h"
#include "modules/common/QVAdler.h"
#include "modules/resource/ResourceModuleEditor.h"
#include "platform/Exception.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

const QString kUpdatingMessage = QStringLiteral("Attempt to access module while being updated.");

const QString kModuleKind = QStringLiteral("resource module");

[[noreturn]] void RaiseDamagedFile(const QString& fileName, const QString& what)
{
    throw Exception(DamagedModuleMessage(kModuleKind, fileName, what));
}

/// The stored (compressed) bytes a record with a non-zero `Offset` describes in `file`.
TByteView StoredStream(const TByteView& file, const TCompressedStringData& record, const QString& fileName)
{
    // The end is checked as well as the start, so a record that begins inside the file but runs
    // past it raises here instead of giving a shortened stream.
    const std::optional<TByteView> stream = file.Range(record.Offset, record.CompressedLength);
    if (!stream)
        RaiseDamagedFile(fileName,
                         QStringLiteral("a text at offset %1 lies outside the file").arg(record.Offset));
    return *stream;
}

/// The text a record describes; `Offset` 0 gives the empty text. `what` names it in messages.
QString DecodeStored(const TModuleStreamReader& streams, const TCompressedStringData& record,
                     const QString& what)
{
    // Offset 0 lies in the header, where no text can start, so it serves as the mark for "no text"
    // and must be tested before anything is inflated.
    if (record.Offset == 0)
        return QString();
    return DecodeResourceText(streams.Inflate(record, what));
}

QString EntryTextName(int entry)
{
    return QStringLiteral("the text of entry %1").arg(entry);
}

/// Counts the stored lengths of every text of the module against their caps and the file's budget,
/// before any is inflated.
void ClaimTexts(TModuleStreamReader& streams, const TQVResourceInfo& info, const TByteView& file)
{
    // Each row refers to a record inside `info` instead of copying it, so the table must not
    // outlive `info`. A further header text would need its own row here to be checked and counted
    // before it is inflated.
    const struct
    {
        const TCompressedStringData& Field;
        std::uint32_t Cap;
        const char* What;
    } fields[] = {
        {info.CSLEntryTitlesList, kResourceTitleListCap, "the title list"},
        {info.CSLAuthorDetail, kResourceAuthorDetailCap, "the author detail"},
        {info.CSLWordList, kResourceWordListCap, "the word list"},
    };
    for (const auto& f : fields) {
        if (f.Field.Offset == 0)
            continue;
        streams.CheckInside(f.Field.Offset, f.Field.CompressedLength, QLatin1String(f.What));
        streams.ClaimText(f.Field.UncompressedLength, f.Cap, QLatin1String(f.What));
    }
    // The records were checked to lie inside the file; the texts they point at are checked here, so
    // that one damaged record leaves the module out at the start instead of failing whatever shows
    // that entry first.
    std::uint64_t entryTexts = 0;
    for (int i = 0; i < info.NumberOfEntries; ++i) {
        // The index is widened before the multiplication, so the position is computed in 64 bits.
        // The result is dereferenced untested because OpenModuleFile has already checked the whole
        // record array against the file.
        const TCompressedStringData record =
            *file.Read<TCompressedStringData>(info.OffsetEntryDataArray + std::uint64_t(i) * sizeof(record));
        if (record.Offset == 0)
            continue;
        streams.CheckInside(record.Offset, record.CompressedLength, TStreamName("the text of entry %1", i));
        // The name is made only for a text over its cap.
        if (record.UncompressedLength > kResourceEntryTextCap)
            streams.CheckCap(record.UncompressedLength, kResourceEntryTextCap, EntryTextName(i));
        entryTexts += record.UncompressedLength;
    }
    // The entry texts are claimed as one sum, after each has passed its own cap.
    streams.ClaimTexts(entryTexts);
}

bool StartsWithIgnoringCase(const QString& s, const QString& prefix)
{
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

/// Bisection over titles in case-insensitive order: true when found; `index` is the first equal
/// title or the insertion point.
bool FindTitle(const TStringList& titles, const QString& text, int& index)
{
    // The answer stays within low..high. An equal title moves `high` down instead of ending the
    // loop, which is what finds the first of several equal titles. With "Aaron", "Abel", "Cain",
    // the text "Abel" gives index 1 and true, and "Babel" gives index 2 and false.
    int low = 0;
    int high = titles.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareStrings(titles[middle], text) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    index = low;
    return low < titles.Count() && CompareStrings(titles[low], text) == 0;
}

} // namespace

// Picks the encoding of an inflated text: a byte order mark means UTF-8, an HTML document that
// declares the UTF-8 charset is UTF-8 too, and everything else is read as Windows-1252. Without a
// byte order mark, leading control characters and blanks are lost from the result.
QString DecodeResourceText(const QByteArray& bytes)
{
    if (bytes.size() > 3 && bytes.startsWith(kUtf8ByteOrderMark))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    qsizetype start = 0;
    // The last byte is never skipped, so a text of three blanks comes back as one blank. An empty
    // array gives the bound -1, which works only because qsizetype is signed.
    while (start < bytes.size() - 1 && std::uint8_t(bytes[start]) < 33)
        ++start;
    const QByteArray rest = bytes.mid(start);
    if (rest.size() >= 14) {
        // Nine bytes are enough for the longest of the three openings. Testing them first means
        // the full upper-case copy below is made only for texts that start like an HTML document.
        const QByteArray head = rest.left(9).toUpper();
        if (head.startsWith("<!DOCTYPE") || head.startsWith("<HTML") || head.startsWith("<HEAD")) {
            if (rest.toUpper().indexOf("CHARSET=UTF-8", 4) >= 0)
                return QString::fromUtf8(rest);
        }
    }
    return DecodeWindows1252(rest);
}

// The file is opened first because the hash is computed over the header that OpenModuleFile stores
// in FInfo. The build type whose hash matches decides whether the module can be edited: only a
// user module can, and only while its file is writable for its owner. A throw from here releases
// the mapping, since the members are already constructed.
TQVDictionaryModule::TQVDictionaryModule(const QString& ModuleFileName)
{
    OpenModuleFile(ModuleFileName, false);
    const std::optional<TModuleBuildType> type =
        MatchModuleHash(&FInfo, kResourceHeaderHashedBytes, FInfo.ModuleHash);
    if (!type)
        throw Exception(QStringLiteral("Module file has invalid or corrupt hash."));
    FModuleBuildType = *type;
    FReadOnly = FModuleBuildType != TModuleBuildType::mbtUserModule;
    // The file's read-only state is its owner's write permission (not whether we could write it:
    // a process running as root may write any file).
    if (FModuleBuildType == TModuleBuildType::mbtUserModule &&
        !(QFile::permissions(FFileName) & QFileDevice::WriteOwner)) {
        FReadOnly = true;
        // Kept apart from FReadOnly so that a user module locked by its file permission can be
        // told from a module of a build type that is not editable.
        FUserModuleReadOnly = true;
    }
}

TQVDictionaryModule::~TQVDictionaryModule() = default;

// Maps `FileName`, checks it and only then takes it over; it serves both the first opening and the
// reopening after a file swap. Until the takeover, messages must use `FileName`, because FFileName
// may still name the previous file.
void TQVDictionaryModule::OpenModuleFile(const QString& FileName, bool RetryMapping,
                                         const TRetryPolicy& policy)
{
    if (!QFileInfo::exists(FileName))
        throw Exception(QStringLiteral("%1 does not exist.").arg(FileName));

    // Everything is read into locals first, so that a failure leaves the object as it was (and a
    // released mapping released).
    std::unique_ptr<TMappedFile> mapping;
    std::exception_ptr failure;
    TRetryPolicy tries = policy;
    if (!RetryMapping)
        tries.Tries = 1;
    // Returning false asks for another try. Only the last failure is kept, and it is rethrown
    // unchanged when no try produced a mapping. An exception of another type is not caught here
    // and ends the tries at once.
    RetryOperation(tries, [&] {
        try {
            mapping = std::make_unique<TMappedFile>(FileName, false);
            return true;
        } catch (const Exception&) {
            failure = std::current_exception();
            return false;
        }
    });
    if (!mapping)
        std::rethrow_exception(failure);

    const TByteView file = mapping->View();
    TQVResourceInfo info{};
    // A file shorter than the header leaves the rest of the copy zero, so the id check rejects it.
    std::memcpy(&info, file.Data(), std::min<std::uint64_t>(file.Size(), sizeof(info)));
    // The id is tested before the size, so a short file of some other kind is reported as having a
    // wrong header, and only one that carries a known id is reported as damaged.
    const QString id = info.QVid.ToString();
    if (id != kResourceIdVersion5 && id != kResourceIdVersion6)
        throw Exception(QStringLiteral("Invalid resource module file header (%1).").arg(id));
    if (file.Size() < sizeof(info))
        RaiseDamagedFile(FileName, QStringLiteral("the file is shorter than its header"));
    // These three range checks carry the later reads: ClaimTexts, EntryRecord, WordIndexEntries
    // and VerseRecord dereference their records without testing the result. Dropping one would let
    // a damaged header lead to a null dereference there.
    if (!file.ArrayAt<TCompressedStringData>(info.OffsetEntryDataArray, info.NumberOfEntries))
        RaiseDamagedFile(FileName, QStringLiteral("the entry records lie outside the file"));
    if (!file.ArrayAt<TIndexOffsetAndCount>(info.OffsetWordListIndexData, info.NumberOfWords))
        RaiseDamagedFile(FileName, QStringLiteral("the word index lies outside the file"));
    if (info.HasVerseIndexes &&
        !file.ArrayAt<TIndexOffsetAndCount>(info.OffsetVerseIndexData, kStandardVerseCount))
        RaiseDamagedFile(FileName, QStringLiteral("the verse index lies outside the file"));

    auto streams = std::make_unique<TModuleStreamReader>(kModuleKind, *mapping);
    ClaimTexts(*streams, info, file);
    QString authorDetail = DecodeStored(*streams, info.CSLAuthorDetail, QStringLiteral("the author detail"));
    TStringList titles =
        SplitModuleList(DecodeStored(*streams, info.CSLEntryTitlesList, QStringLiteral("the title list")));
    // Book entries are addressed through their titles: one per entry.
    if (!info.IsCommentary && titles.Count() != info.NumberOfEntries)
        RaiseDamagedFile(
            FileName,
            QStringLiteral("it has %1 entries but %2 titles").arg(info.NumberOfEntries).arg(titles.Count()));
    // The header and record tables were read in place, anywhere up to the file's last page.
    mapping->CheckWholeFile();

    {
        // The cached word list belongs to the previous file. Dropping it ends the life of the list
        // that earlier IndexedWordList calls returned, so no caller may keep such a pointer across
        // a reopening.
        const std::lock_guard<std::mutex> lock(FWordListLock);
        FIWords.reset();
    }
    FFileName = FileName;
    // The old reader was built over the old mapping and so goes before that mapping does. The new
    // reader stays valid through the move, because moving the unique_ptr leaves the mapped-file
    // object at its address.
    FStreams.reset();
    MappedFile = std::move(mapping);
    FStreams = std::move(streams);
    FInfo = info;
    FAuthorDetail = std::move(authorDetail);
    FEntryTitles = std::move(titles);
    // Each title counts with two characters more than its length: "Abel" and "Cain" give 4 + 2 + 4
    // + 2 = 12.
    FEntryTitlesLength = 0;
    for (const QString& title : FEntryTitles)
        FEntryTitlesLength += int(title.size()) + 2;
}

// Releases the file but keeps the header, titles, author detail and file name, so those stay
// readable during a swap. The reader goes first because it works on the mapping. Texts and records
// cannot be read again until OpenModuleFile succeeds.
void TQVDictionaryModule::CloseModuleFile()
{
    FStreams.reset();
    MappedFile.reset();
}

void TQVDictionaryModule::RaiseDamaged(const QString& what) const
{
    // What looks damaged may be a file cut short or replaced since it was opened.
    if (MappedFile && MappedFile->Changed())
        MappedFile->RaiseChanged();
    RaiseDamagedFile(FFileName, what);
}

void TQVDictionaryModule::CheckNotModifying() const
{
    if (FModifying)
        throw Exception(kUpdatingMessage);
}

// Covers the case the modifying flag does not: after a swap whose reopening failed too, the flag
// is cleared but no mapping exists. Reads then raise here instead of following a null pointer.
const TMappedFile& TQVDictionaryModule::Mapping() const
{
    if (!MappedFile)
        throw Exception(kUpdatingMessage);
    return *MappedFile;
}

// The test for an absent text comes before the test for the reader, so an absent text reads as
// empty even while the file is released, whereas a stored one raises.
QString TQVDictionaryModule::DecodeStoredText(const TCompressedStringData& record, const QString& what) const
{
    if (record.Offset == 0)
        return QString();
    if (!FStreams)
        throw Exception(kUpdatingMessage);
    return DecodeStored(*FStreams, record, what);
}

// Returns the still compressed bytes of a text, so they can be carried over without inflating
// them. They are copied out of the mapping, and so the result stays usable after the file is
// released.
QByteArray TQVDictionaryModule::StoredBytes(const TCompressedStringData& record) const
{
    if (record.Offset == 0)
        return QByteArray();
    const TMappedFile& file = Mapping();
    const TByteView stream = StoredStream(file.View(), record, FFileName);
    QByteArray bytes(qsizetype(stream.Size()), Qt::Uninitialized);
    file.CopyAt(bytes.data(), stream.Data(), stream.Size());
    return bytes;
}

// The header copy outlives the mapping, so the range check works even while the file is released;
// a valid entry number then raises in Mapping().
TCompressedStringData TQVDictionaryModule::EntryRecord(int Entry) const
{
    if (Entry < 0 || Entry >= FInfo.NumberOfEntries)
        throw Exception(QStringLiteral("GetEntryText entry number (%1) out of range.").arg(Entry));
    // The record array was checked against the file at open.
    return *Mapping().Read<TCompressedStringData>(FInfo.OffsetEntryDataArray +
                                                  std::uint64_t(Entry) * sizeof(TCompressedStringData));
}

QString TQVDictionaryModule::GetEntryText(int Entry) const
{
    // The range is checked before the modifying state, so a wrong entry number raises even during
    // a save, while a valid one gives an empty text then.
    if (Entry < 0 || Entry >= FInfo.NumberOfEntries)
        throw Exception(QStringLiteral("GetEntryText entry number (%1) out of range.").arg(Entry));
    if (FModifying)
        return QString();
    return DecodeStoredText(EntryRecord(Entry), EntryTextName(Entry));
}

// Reads the word list on first use and keeps it. The lock makes sure that two threads asking at
// once do not both fill the cache. The result is null while the module is being modified, so
// callers must test it.
const TStringList* TQVDictionaryModule::IndexedWordList() const
{
    if (FModifying)
        return nullptr;
    const std::lock_guard<std::mutex> lock(FWordListLock);
    if (!FIWords) {
        // The list is built in a local and stored only when complete. If decoding raises, the
        // cache stays empty and the next call tries again.
        auto words = std::make_unique<TStringList>(
            SplitModuleList(DecodeStoredText(FInfo.CSLWordList, QStringLiteral("the word list"))));
        words->SetCaseSensitive(true);
        FIWords = std::move(words);
    }
    return FIWords.get();
}

// Reads the entry list a word or verse record points at and vouches for it: inside the file, clear
// of the tables, each number below the entry count, strictly ascending. It uses MappedFile
// directly, so callers must have made sure that a mapping exists.
TEntryIndexArray TQVDictionaryModule::EntriesAt(const TIndexOffsetAndCount& record, const char* table) const
{
    if (record.Count == 0)
        return TEntryIndexArray();
    const std::uint8_t* items = MappedFile->View().ArrayAt<std::uint16_t>(record.Offset, record.Count);
    if (!items)
        RaiseDamaged(QStringLiteral("a list of the %1 lies outside the file").arg(QLatin1String(table)));
    // A count that runs past the list's own entries reads whatever follows them: the header, a
    // record table, or the entries of the next list, which start again below the last entry and so
    // break the ascending order.
    const std::uint64_t first = record.Offset;
    const std::uint64_t end = first + std::uint64_t(record.Count) * sizeof(std::uint16_t);
    // Both ranges are half open. A list at offset 1000 with 5 entries covers 1000 to 1009: a table
    // starting at 1010 does not overlap it, one starting at 1008 does.
    const auto overlaps = [&](std::uint64_t from, std::uint64_t size) {
        return first < from + size && from < end;
    };
    if (overlaps(0, sizeof(TQVResourceInfo)) ||
        overlaps(FInfo.OffsetEntryDataArray,
                 std::uint64_t(FInfo.NumberOfEntries) * sizeof(TCompressedStringData)) ||
        overlaps(FInfo.OffsetWordListIndexData,
                 std::uint64_t(FInfo.NumberOfWords) * sizeof(TIndexOffsetAndCount)) ||
        (FInfo.HasVerseIndexes && overlaps(FInfo.OffsetVerseIndexData, std::uint64_t(kStandardVerseCount) *
                                                                           sizeof(TIndexOffsetAndCount))))
        RaiseDamaged(
            QStringLiteral("a list of the %1 runs into a table of the file").arg(QLatin1String(table)));
    TEntryIndexArray entries(record.Count);
    MappedFile->CopyAt(entries.data(), items, entries.size() * sizeof(std::uint16_t));
    // The checks run on the copy, so the numbers returned are the very ones that were checked.
    // Callers use them as bit positions without a range check of their own.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] >= FInfo.NumberOfEntries)
            RaiseDamaged(QStringLiteral("the %1 names entry %2 of %3 entries")
                             .arg(QLatin1String(table))
                             .arg(entries[i])
                             .arg(FInfo.NumberOfEntries));
        // Equal neighbours fail as well as falling ones: 3, 7, 7 raises just as 3, 7, 5 does.
        if (i > 0 && entries[i] <= entries[i - 1])
            RaiseDamaged(
                QStringLiteral("a list of the %1 is not in ascending order").arg(QLatin1String(table)));
    }
    return entries;
}

TEntryIndexArray TQVDictionaryModule::WordIndexEntries(int Record) const
{
    CheckNotModifying();
    const TMappedFile& file = Mapping();
    // The sign is tested before the cast, which would turn a negative record into a large unsigned
    // number.
    if (Record < 0 || std::uint32_t(Record) >= FInfo.NumberOfWords)
        RaiseDamaged(QStringLiteral("the word index has no record %1").arg(Record));
    const TIndexOffsetAndCount record = *file.Read<TIndexOffsetAndCount>(
        FInfo.OffsetWordListIndexData + std::uint64_t(Record) * sizeof(TIndexOffsetAndCount));
    if (record.Offset == 0)
        return TEntryIndexArray();
    return EntriesAt(record, "word index");
}

// Turns the caller's inclusive range into one within the entries, with -1 meaning the first or
// last entry. For 10 entries, (-1, -1) and (-5, 20) both give (0, 9), and (12, 20) gives (12, 9),
// which is empty because the first exceeds the last. A module without entries gives (0, -1).
std::pair<int, int> TQVDictionaryModule::SearchRange(int First, int Last) const
{
    const int count = FInfo.NumberOfEntries;
    if (First == -1)
        First = 0;
    if (Last == -1)
        Last = count - 1;
    // A range reaching outside the entries is cut to them rather than let write past a set.
    return {std::max(First, 0), std::min(Last, count - 1)};
}

TEntryIndexArray TQVDictionaryModule::GetEntriesWithWord(const QString& Text,
                                                         TQVResourceSearchOptions SearchOptions,
                                                         TQVSearchKeysData& SearchKeysData, int FirstEntry,
                                                         int LastEntry) const
{
    // Checked before a node is added, so a search refused during a save leaves `SearchKeysData` as
    // it was.
    CheckNotModifying();
    const auto [first, last] = SearchRange(FirstEntry, LastEntry);
    TQVSearchKeyNode& node = AddSearchNode(SearchKeysData);
    const TQVResourceSearch search(*this);
    return TQVResourceSearch::BitsToEntryIndexArray(
        search.MatchWordInIndex(Text, SearchOptions, AddMatchPosition(node), first, last));
}

TEntryIndexArray TQVDictionaryModule::GetEntriesWithPhrase(const QString& Text,
                                                           TQVResourceSearchOptions SearchOptions,
                                                           TQVSearchKeysData& SearchKeysData, int FirstEntry,
                                                           int LastEntry) const
{
    CheckNotModifying();
    const auto [first, last] = SearchRange(FirstEntry, LastEntry);
    // The whole node is handed over here, where the single-word search passes one match position
    // of its node.
    TQVSearchKeyNode& node = AddSearchNode(SearchKeysData);
    const TQVResourceSearch search(*this);
    return TQVResourceSearch::BitsToEntryIndexArray(
        search.EvaluatePhrase(Text, SearchOptions, node, first, last));
}

TEntryIndexArray TQVDictionaryModule::GetEntriesMatchingExpression(const QString& Text,
                                                                   TQVResourceSearchOptions SearchOptions,
                                                                   TQVSearchKeysData& SearchKeysData,
                                                                   int FirstEntry, int LastEntry) const
{
    CheckNotModifying();
    const auto [first, last] = SearchRange(FirstEntry, LastEntry);
    // No node is added here, unlike in the word and phrase searches: the evaluator receives the
    // whole key data. The text is wrapped in parentheses, so "grace" is evaluated as "(grace)" and
    // even a single word arrives as a bracketed group.
    const TQVResourceSearch search(*this);
    return TQVResourceSearch::BitsToEntryIndexArray(search.EvaluateExpression(
        QLatin1Char('(') + Text + QLatin1Char(')'), SearchOptions, SearchKeysData, first, last));
}

// The common gate of the verse lookups. A verse out of range, a module without a verse index and a
// released file all mean "no entries" to them, whereas the word lookups raise while the module is
// being modified.
bool TQVDictionaryModule::VerseLookupPossible(int VerseIndex) const
{
    return !FModifying && MappedFile && FInfo.HasVerseIndexes && VerseIndex >= 0 &&
           VerseIndex < kStandardVerseCount;
}

// Call only after VerseLookupPossible returned true: neither the mapping nor the index is tested
// here.
TIndexOffsetAndCount TQVDictionaryModule::VerseRecord(int VerseIndex) const
{
    return *MappedFile->Read<TIndexOffsetAndCount>(FInfo.OffsetVerseIndexData +
                                                   std::uint64_t(VerseIndex) * sizeof(TIndexOffsetAndCount));
}

TEntryIndexArray TQVDictionaryModule::GetEntriesForVerse(int VerseIndex) const
{
    if (!VerseLookupPossible(VerseIndex))
        return TEntryIndexArray();
    const TIndexOffsetAndCount record = VerseRecord(VerseIndex);
    if (record.Offset == 0)
        return TEntryIndexArray();
    return EntriesAt(record, "verse index");
}

// Looks at the record alone and does not read the list, which keeps it cheap. A true result
// therefore does not rule out that GetEntriesForVerse raises for a damaged list.
bool TQVDictionaryModule::HasVerseIndexEntry(int VerseIndex) const
{
    if (!VerseLookupPossible(VerseIndex))
        return false;
    const TIndexOffsetAndCount record = VerseRecord(VerseIndex);
    return record.Offset != 0 && record.Count != 0;
}

// Only sets bits and never clears any, so calls for several verses collect their entries in one
// set. `Bits` must already hold a bit for each entry; a shorter array is left unchanged.
void TQVDictionaryModule::MarkVerseLinks(int VerseIndex, QBitArray& Bits) const
{
    if (Bits.size() < FInfo.NumberOfEntries)
        return;
    // Every entry is below the entry count, so every bit lies inside `Bits`.
    for (std::uint16_t entry : GetEntriesForVerse(VerseIndex))
        Bits.setBit(entry);
}

// Tries an exact title, then the text without a final "s", then the neighbours of the insertion
// point. With "Aaron", "Abel", "Cain": "Abels" finds "Abel" as its singular, "Ab" lands on "Abel",
// and "Zion" falls back to the last title. An empty title list gives 0, which names no entry, so
// callers must check for entries themselves.
int TQVDictionaryModule::GetBestMatchingEntry(const QString& Text) const
{
    CheckNotModifying();
    const TStringList& titles = FEntryTitles;
    int index = 0;
    if (FindTitle(titles, Text, index))
        return index;
    if (titles.IsEmpty())
        return 0;
    // The length test keeps a lone "s" from being cut down to an empty text.
    if (Text.size() > 1 && Text.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) {
        int singular = 0;
        if (FindTitle(titles, Text.left(Text.size() - 1), singular))
            return singular;
    }
    if (index == titles.Count())
        index = titles.Count() - 1;
    // The title at the insertion point is kept when it begins with the text. Otherwise the one
    // before it wins if it begins with the text, or if the text begins with it and not with the
    // later title: "Abelard" is inserted before "Cain" but returns "Abel".
    if (!StartsWithIgnoringCase(titles[index], Text) && index > 0) {
        if (StartsWithIgnoringCase(titles[index - 1], Text))
            return index - 1;
        if (!StartsWithIgnoringCase(Text, titles[index]) && StartsWithIgnoringCase(Text, titles[index - 1]))
            return index - 1;
    }
    return index;
}

QString TQVDictionaryModule::AssetPath() const
{
    const QString shortTitle = ShortTitle();
    // The abbreviation comes from the file: it may name a folder beside the module, nothing else.
    if (shortTitle.contains(QLatin1Char('/')) || shortTitle.contains(QLatin1Char('\\')))
        return QString();
    // An abbreviation "NOTES" gives the folder "NOTES-Assets" beside the module file. The result
    // ends in a slash, so a file name can be appended to it directly, and is empty when there is
    // no such folder.
    const QString folder =
        QFileInfo(FFileName).absoluteDir().filePath(shortTitle + QStringLiteral("-Assets"));
    if (!QFileInfo(folder).isDir())
        return QString();
    return folder + QLatin1Char('/');
}

// Covers the same header bytes that the constructor verifies, starting from `Init`. It works on
// the copy in FInfo, so no mapping is needed.
std::uint32_t TQVDictionaryModule::ComputeHeaderHash(std::uint32_t Init) const
{
    std::uint32_t value = Init;
    AdlerUpdate(value, &FInfo, kResourceHeaderHashedBytes);
    return value;
}

TDateTime TQVDictionaryModule::BuildTime() const
{
    return MappedFile ? MappedFile->FileModifyTime() : TDateTime(0);
}

TQVCommentaryModule::TQVCommentaryModule(const QString& ModuleFileName) : TQVDictionaryModule(ModuleFileName)
{
    // The base constructor has already opened and verified the file. A throw here destroys the
    // base part, which releases the mapping again.
    if (!IsCommentary())
        throw Exception(
            QStringLiteral("Module %1 initialized as commentary does not have commentary flag set.")
                .arg(ShortTitle()));
}

// Differs from the base in two ways: it raises while the module is being modified instead of
// returning an empty text, and an entry number out of range gives the placeholder sentence instead
// of an exception.
QString TQVCommentaryModule::GetEntryText(int Entry) const
{
    CheckNotModifying();
    if (EntryExists(Entry))
        return TQVDictionaryModule::GetEntryText(Entry);
    return QStringLiteral("No %1 text for this verse.").arg(ShortTitle());
}

bool TQVCommentaryModule::EntryExists(int Index) const
{
    // The order of the tests matters: EntryRecord raises for a number out of range or a released
    // file, so the state and both bounds are settled before it is called.
    return !Modifying() && Index >= 0 && Index < EntryCount() && EntryRecord(Index).Offset != 0;
}

// The range is inclusive and is cut to the entries, so (-5, 3) looks at entries 0 to 3. It stops
// at the first entry with text and inflates nothing.
bool TQVCommentaryModule::AnyEntryInRange(int First, int Last) const
{
    if (Modifying())
        return false;
    for (int i = std::max(First, 0); i <= Last && i < EntryCount(); ++i)
        if (EntryRecord(i).Offset != 0)
            return true;
    return false;
}

bool TQVCommentaryModule::AnyEntryExists() const
{
    // Without entries the range is 0 to -1, so the loop does not run and the answer is false.
    return AnyEntryInRange(0, EntryCount() - 1);
}

// Counts the entries that hold text, while EntryCount also counts the empty slots. Each call walks
// all the records.
int TQVCommentaryModule::RealEntryCount() const
{
    if (Modifying())
        return 0;
    int count = 0;
    for (int i = 0; i < EntryCount(); ++i)
        if (EntryRecord(i).Offset != 0)
            ++count;
    return count;
}

// The modifying state is tested first, so an edit during a save reports the update even if the
// module is read-only too.
void TQVDictionaryModule::CheckEditable() const
{
    CheckNotModifying();
    if (FReadOnly)
        throw Exception(QStringLiteral("Attempt to alter read-only module"));
}

bool TQVDictionaryModule::CreateNewEntry(const QString& NewEntryTitle)
{
    CheckEditable();
    // The editor is a temporary bound to this module and lives for this one call, so nothing
    // carries over from one edit to the next through it. The edits below follow the same pattern.
    return TResourceModuleEditor(*this).CreateNewEntry(NewEntryTitle);
}

bool TQVDictionaryModule::DeleteEntry(int Entry)
{
    CheckEditable();
    return TResourceModuleEditor(*this).DeleteEntry(Entry);
}

bool TQVDictionaryModule::SaveEntry(const QString& Text, int Entry, const TQVBibleModule* Bible)
{
    CheckEditable();
    return TResourceModuleEditor(*this).SaveEntry(Text, Entry, Bible);
}

bool TQVDictionaryModule::RenameEntry(int Entry, const QString& NewTitle)
{
    CheckEditable();
    return TResourceModuleEditor(*this).RenameEntry(Entry, NewTitle);
}

bool TQVDictionaryModule::RenameModule(const QString& Title, const QString& Abbreviation)
{
    // Only the modifying state is tested here, unlike in the other edits, so a request to rename a
    // read-only module reaches the editor.
    CheckNotModifying();
    return TResourceModuleEditor(*this).RenameModule(Title, Abbreviation);
}

bool TQVDictionaryModule::RebuildModuleFile(const TStringList& Entries, const TQVBibleModule* Bible)
{
    CheckEditable();
    return TResourceModuleEditor(*this).RebuildModuleFile(Entries, Bible);
}

bool TQVCommentaryModule::DeleteEntry(int Entry, const TQVBibleModule* Bible)
{
    // An entry's number stands for its verse in a commentary, so deletion saves an empty text in
    // the slot instead of removing it, which would shift the verses after it. The checks for a
    // read-only module or a running save come from SaveEntry.
    return SaveEntry(QString(), Entry, Bible);
}
