#include "modules/bible/QVBibleModule.h"

#include "modules/bible/BibleVerseMarkup.h"
#include "modules/common/QVAdler.h"
#include "modules/common/SlicedScan.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/words/QVParseWords.h"
#include "modules/words/WordSimilarity.h"
#include "platform/Exception.h"
#include "platform/UsableCpus.h"
#include "platform/Windows1252.h"

#include <QFileInfo>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

TQVStrongsDataModule* SharedStrongsData = nullptr;

namespace {

/// The word of a Strong's number (Hebrew with points) from the shared Strong's data, nothing while
/// none is loaded.
std::optional<QString> SharedStrongsWord(bool hebrew, int number)
{
    if (const TQVStrongsDataModule* data = SharedStrongsData)
        return hebrew ? data->HebrewWordU(number) : data->GreekWordU(number);
    return std::nullopt;
}

/// Characters that keep a word of the word list out of the module's vocabulary (besides digits).
bool StartsOutsideVocabulary(const QString& word)
{
    const char16_t c = word.front().unicode();
    return (c >= '0' && c <= '9') || c == '"' || c == '&' || c == '\'' || c == '*' || c == '+' || c == '-' ||
           c == '\\';
}

/// A sorted, case-insensitive list without duplicates holding `items`. Sorting first and adding in
/// order keeps the cost at n log n whatever order the file had.
std::unique_ptr<TStringList> SortedListOf(QStringList items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return CompareStrings(a, b) < 0; });
    auto list = std::make_unique<TStringList>();
    list->SetSorted(true);
    list->SetDuplicates(TDuplicates::dupIgnore);
    list->SetCapacity(int(items.size()));
    for (const QString& s : items)
        list->Add(s);
    return list;
}

/// Scores above this make a word a close word.
constexpr long double kCloseWordThreshold = 0.825L;

const QString kHebrewOldTestamentDirective = QStringLiteral("[HebrewOldTestament]");
const QString kRightToLeftDirective = QStringLiteral("[RightToLeft]");
const QString kAllHebrewDirective = QStringLiteral("[AllHebrew]");
const QString kReferenceBibleShortTitle = QStringLiteral("KJV");

} // namespace

TQVBibleModule::TQVBibleModule(const QString& QVBibleFile, const TQVBibleModule* SameFile)
    : FFileName(QVBibleFile)
{
    if (!QFileInfo::exists(QVBibleFile))
        throw Exception(QStringLiteral("%1 does not exist.").arg(QVBibleFile));
    MappedFile = std::make_unique<TMappedFile>(QVBibleFile, false);
    const TByteView file = MappedFile->View();

    // A file shorter than the header leaves the rest of the copy zero: the id check rejects most such
    // files, the size check the others.
    MappedFile->CopyAt(&FInfo, file.Data(), std::min<std::uint64_t>(file.Size(), sizeof(FInfo)));
    const QString id = FInfo.QVid.ToString();
    if (id != kBibleIdVersion5 && id != kBibleIdVersion6)
        throw Exception(QStringLiteral("Invalid Bible module file header (%1).").arg(id));
    if (file.Size() < sizeof(FInfo))
        RaiseDamaged(QStringLiteral("the file is shorter than its header"));
    // Verse text in an encoding we cannot read would show as empty verses.
    if (FInfo.Encoding != kBibleEncoding8Bit && FInfo.Encoding != kBibleEncodingUtf16)
        RaiseDamaged(QStringLiteral("its text encoding %1 is unknown").arg(FInfo.Encoding));

    // The Strong's searches, links and the twin rely on the number list that the flag promises.
    if (FInfo.StrongsAvailable != 0 && FInfo.NumberOfStrongsNumbers == 0)
        RaiseDamaged(QStringLiteral("it declares Strong's numbers but holds no Strong's number list"));

    FLongTitle = FInfo.Title.ToString();
    FShortTitle = FInfo.ShortTitle.ToString();

    const int verses = FInfo.NumberOfVerses;
    const int books = FInfo.NumberOfBooks;
    const std::uint8_t* records = file.ArrayAt<TQVBibleVerseData>(FInfo.OffsetVerseDataArray, verses);
    if (!records)
        RaiseDamaged(QStringLiteral("the verse records lie outside the file"));
    const std::uint8_t* firstVerses = file.ArrayAt<std::uint16_t>(FInfo.OffsetBookVerseIndexTable, books);
    const std::uint8_t* chapters = file.ArrayAt<std::uint8_t>(FInfo.OffsetMaxChapterTable, books);
    if (!firstVerses || !chapters)
        RaiseDamaged(QStringLiteral("the book tables lie outside the file"));
    std::vector<std::uint16_t> bookVerseIndexes(std::size_t(books), 0);
    std::vector<std::uint8_t> maxChapters(std::size_t(books), 0);
    MappedFile->CopyAt(bookVerseIndexes.data(), firstVerses, std::size_t(books) * 2);
    MappedFile->CopyAt(maxChapters.data(), chapters, std::size_t(books));
    // Every lookup walks the verse records from a book's first verse: it must be a verse.
    for (std::uint16_t first : bookVerseIndexes)
        if (first < 1 || first > verses)
            RaiseDamaged(QStringLiteral("a book starts at verse %1, outside 1..%2").arg(first).arg(verses));
    AssignNumbering(*MappedFile, records, verses, std::move(bookVerseIndexes), std::move(maxChapters));
    FVerseWordCount.Reset(verses);
    FBookWordCount.Reset(books);

    FStreams = std::make_unique<TModuleStreamReader>(QStringLiteral("Bible module"), *MappedFile);
    ClaimTexts();

    LongBooks = SplitModuleList(DecodeField(FInfo.CSLBooksLong, QStringLiteral("the book-name list")));
    ShortBooks =
        SplitModuleList(DecodeField(FInfo.CSLBooksShort, QStringLiteral("the short book-name list")));
    FAuthorDetail = DecodeField(FInfo.CSLAuthorDetail, QStringLiteral("the author detail"));

    if (FInfo.CSLDirectives.Offset != 0) {
        const QString directives = DecodeField(FInfo.CSLDirectives, QStringLiteral("the directives text"));
        FHebrewOldTestament = directives.contains(kHebrewOldTestamentDirective);
        FRightToLeft = directives.contains(kRightToLeftDirective);
        FAllHebrew = directives.contains(kAllHebrewDirective);
        if (FAllHebrew)
            FHebrewOldTestament = true;
    }

    // Bible modules never carry the seed of user-editable modules.
    if (ComputeHeaderHash(kHashSeedOfficial) == FInfo.ModuleHash)
        FModuleBuildType = TModuleBuildType::mbtOfficial;
    else if (ComputeHeaderHash(kHashSeedUserBuild) == FInfo.ModuleHash)
        FModuleBuildType = TModuleBuildType::mbtUserBuild;
    else
        throw Exception(QStringLiteral("Module file has invalid or corrupt hash."));

    // A module on the same file (unchanged since: the same header and size) has read the same word
    // list and verse texts.
    if (SameFile && std::memcmp(&SameFile->FInfo, &FInfo, sizeof(FInfo)) == 0 &&
        SameFile->MappedFile->View().Size() == file.Size()) {
        FICaseInsensitiveAlphaWords = SameFile->FICaseInsensitiveAlphaWords;
        FVerseTexts = SameFile->FVerseTexts;
        return;
    }
    FICaseInsensitiveAlphaWords = std::make_shared<TVocabulary>();
    FVerseTexts = std::make_shared<TVerseTextCache>();
    // The reference Bible's vocabulary serves suggestions from the start. Its word list is read now,
    // so that damage to it fails the open; sorting the vocabulary takes longer and is done on a
    // thread of its own, out of the way of the user interface.
    if (FShortTitle == kReferenceBibleShortTitle) {
        CaseSenstiveWordList();
        FVocabularyBuilder = std::thread([this] {
            try {
                WordList();
            } catch (...) {
                // Whoever asks for the vocabulary next builds it again and meets the failure.
            }
        });
    }
}

void TQVBibleModule::ClaimTexts()
{
    // Every text of the file is counted once, before any is inflated: each within what its field
    // may hold, all together within the file's budget.
    const struct
    {
        const TCompressedStringData& Field;
        std::uint32_t Cap;
        const char* What;
    } fields[] = {
        {FInfo.CSLBooksLong, kBibleBookNamesCap, "the book-name list"},
        {FInfo.CSLBooksShort, kBibleBookNamesCap, "the short book-name list"},
        {FInfo.CSLAuthorDetail, kBibleAuthorDetailCap, "the author detail"},
        {FInfo.CSLDirectives, kBibleDirectivesCap, "the directives text"},
        {FInfo.CSLWordList, kBibleIndexListCap, "the word list"},
        {FInfo.CSLStrongsList, kBibleIndexListCap, "the Strong's number list"},
        {FInfo.CSLFootnotesWordList, kBibleIndexListCap, "the footnote word list"},
    };
    // Every text must lie inside the file, so that a damaged record fails the open (and the module is
    // left out) rather than whatever reads that text first.
    for (const auto& f : fields) {
        if (f.Field.Offset == 0)
            continue;
        FStreams->CheckInside(f.Field.Offset, f.Field.CompressedLength, QLatin1String(f.What));
        FStreams->ClaimText(f.Field.UncompressedLength, f.Cap, QLatin1String(f.What));
    }
    // Each verse's record limits its text to kBibleVerseTextCap bytes.
    std::uint64_t verseTexts = 0;
    for (int v = 1; v <= NumberOfVerses(); ++v) {
        const PQVBibleVerseData record = GetVerseData(v);
        if (record->TextOffset == 0)
            continue;
        FStreams->CheckInside(record->TextOffset, record->TextCompressedLength,
                              TStreamName("the text of verse %1", v));
        verseTexts += record->TextUncompressedLength;
        FVerseStreamsBegin = std::min<std::uint64_t>(FVerseStreamsBegin, record->TextOffset);
        FVerseStreamsEnd = std::max<std::uint64_t>(FVerseStreamsEnd, std::uint64_t(record->TextOffset) +
                                                                         record->TextCompressedLength);
    }
    FStreams->ClaimTexts(verseTexts);
    FVerseTextBytes = verseTexts;
}

TQVBibleModule::~TQVBibleModule()
{
    // The builds this module began read it: none may take a chunk once it is gone. Tables already
    // made stay for a module open on the same file.
    if (FVerseTexts)
        FVerseTexts->CancelBuildsOf(this);
    if (FVocabularyBuilder.joinable())
        FVocabularyBuilder.join();
}

void TQVBibleModule::RaiseDamaged(const QString& what) const
{
    // What looks damaged may be a file cut short or replaced since it was opened.
    if (MappedFile && MappedFile->Changed())
        MappedFile->RaiseChanged();
    throw Exception(DamagedModuleMessage(QStringLiteral("Bible module"), FFileName, what));
}

QString TQVBibleModule::DecodeBytes(const QByteArray& bytes) const
{
    switch (FInfo.Encoding) {
    case kBibleEncodingUtf16: {
        // A trailing odd byte is no character.
        if (bytes.size() < 2)
            return QString();
        QString text(bytes.size() / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.constData(), std::size_t(text.size()) * 2);
        return text;
    }
    case kBibleEncoding8Bit:
        if (bytes.size() > 3 && bytes.startsWith("\xEF\xBB\xBF"))
            return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
        if (FInfo.EncodeUTF8)
            return QString::fromUtf8(bytes);
        // Official modules are in code page 1252, user builds in the system's 8-bit code page,
        // which is code page 1252 for module files on every system we run on.
        return DecodeWindows1252(bytes);
    default:
        return QString();
    }
}

QString TQVBibleModule::DecodeStream(std::uint32_t offset, std::uint32_t compressedLength,
                                     std::uint32_t uncompressedLength, const TStreamName& what) const
{
    if (uncompressedLength == 0)
        return QString();
    return DecodeBytes(FStreams->Inflate(offset, compressedLength, uncompressedLength, what));
}

QString TQVBibleModule::DecodeField(const TCompressedStringData& field, const QString& what) const
{
    if (field.Offset == 0)
        return QString();
    return DecodeStream(field.Offset, field.CompressedLength, field.UncompressedLength, what);
}

QString TQVBibleModule::GetVerseText(int Verse, bool WantStrongsMarkers, bool WantFootnotes,
                                     bool WantRedletterMarkers, bool StrongsAsNums, bool StrongsAsWords,
                                     bool StripPScripts) const
{
    if (Verse < 1 || Verse > NumberOfVerses())
        throw Exception(QStringLiteral("GetVerseText verse number (%1) out of range.").arg(Verse));
    const PQVBibleVerseData record = GetVerseData(Verse);
    if (record->TextOffset == 0)
        return QStringLiteral("-");
    QString text = DecodeStream(record->TextOffset, record->TextCompressedLength,
                                record->TextUncompressedLength, TStreamName("the text of verse %1", Verse));
    FormatVerseText(text, DeclaredMarkup(),
                    {WantStrongsMarkers, WantFootnotes, WantRedletterMarkers, StrongsAsNums, StrongsAsWords,
                     StripPScripts},
                    SharedStrongsWord);
    return text;
}

QString TQVBibleModule::ExtractRedLetterText(const QString& text)
{
    return ::ExtractRedLetterText(text);
}

QString TQVBibleModule::ScanVerseText(int Verse, const TVerseTextKey& Key) const
{
    if (Verse >= 1 && Verse <= NumberOfVerses() && GetVerseData(Verse)->TextOffset == 0)
        return QString();
    const TVerseTextChoice& c = Key.Choice;
    QString text = GetVerseText(Verse, c.WantStrongsMarkers, c.WantFootnotes, c.WantRedletterMarkers,
                                c.StrongsAsNums, c.StrongsAsWords, c.StripPScripts);
    if (Key.Prepare)
        Key.Prepare(text, Key.How);
    return text;
}

bool TQVBibleModule::KeepsVerseTexts() const
{
    // 8-bit text takes two bytes a character once decoded.
    const bool fits =
        FVerseTextBytes * (FInfo.Encoding == kBibleEncodingUtf16 ? 1 : 2) <= kKeptVerseTextBytes;
    return fits && NumberOfVerses() > 0 && !FVerseTextsDamaged.load();
}

TVerseScanRequest TQVBibleModule::WithStrongsWords(TVerseScanRequest request)
{
    // Strong's words come from the Strong's data loaded when the table is built: a table built
    // without it must not answer once it is there.
    request.StrongsWords = request.Key.Choice.StrongsAsWords ? SharedStrongsData : nullptr;
    return request;
}

const TWordIdMap& TQVBibleModule::IndexWordIds() const
{
    std::call_once(FIndexWordIdsOnce, [this] {
        std::vector<QString> words;
        if (const TStringList* list = CaseSenstiveWordList()) {
            words.reserve(std::size_t(list->Count()));
            for (const QString& word : *list)
                if (!word.isEmpty())
                    words.push_back(word);
        }
        FIndexWordIds = std::make_unique<TWordIdMap>(words);
    });
    return *FIndexWordIds;
}

std::shared_ptr<TVerseScanBuild> TQVBibleModule::MakeScanBuild(std::vector<TVerseScanRequest> requests,
                                                               const TVerseScanHooks& hooks) const
{
    // Each verse is inflated once for every table of the build.
    const std::vector<TVerseScanRequest> taken = requests;
    const bool words = std::any_of(taken.begin(), taken.end(), [](const TVerseScanRequest& r) {
        return r.Product == TVerseScanProduct::Words;
    });
    auto build = std::make_shared<TVerseScanBuild>(
        this, NumberOfVerses(), std::move(requests), words ? &IndexWordIds() : nullptr,
        [this, taken](int verse, std::vector<QString>& texts) {
            const PQVBibleVerseData record = GetVerseData(verse);
            if (record->TextOffset == 0) {
                for (QString& text : texts)
                    text = QString();
                return;
            }
            const QString raw =
                DecodeStream(record->TextOffset, record->TextCompressedLength, record->TextUncompressedLength,
                             TStreamName("the text of verse %1", verse));
            for (std::size_t r = 0; r < taken.size(); ++r) {
                const TVerseTextKey& key = taken[r].Key;
                QString& text = texts[r];
                text = raw;
                FormatVerseText(text, DeclaredMarkup(), key.Choice, SharedStrongsWord);
                if (key.Prepare)
                    key.Prepare(text, key.How);
            }
        },
        hooks);
    // The cache outlives the build's end (the build holds it); the module is there while a chunk runs,
    // and the last chunk's thread is the one that ends the build.
    build->OnEnd = [this, cache = FVerseTexts, weak = std::weak_ptr<TVerseScanBuild>(build)](bool finished) {
        const std::shared_ptr<TVerseScanBuild> ended = weak.lock();
        if (!ended)
            return;
        if (finished) {
            cache->KeepBuilt(*ended);
        } else {
            FVerseTextsDamaged = true;
            cache->Forget(*ended);
        }
    };
    return build;
}

std::shared_ptr<TVerseScanBuild> TQVBibleModule::ShareScanBuild(const TVerseScanRequest& request,
                                                                std::size_t scannedVerses) const
{
    if (!KeepsVerseTexts())
        return nullptr;
    const bool longScan = scannedVerses * 8 >= std::size_t(NumberOfVerses());
    std::shared_ptr<TVerseScanBuild> build = FVerseTexts->Building(request);
    if (!build && longScan) {
        if (request.Product == TVerseScanProduct::Words)
            (void)IndexWordIds(); // built outside the cache's lock
        std::vector<std::shared_ptr<TVerseScanBuild>> underWay;
        build = FVerseTexts->Begin(
            {request},
            [&](std::vector<TVerseScanRequest> taken) { return MakeScanBuild(std::move(taken), {}); },
            &underWay);
        if (!build && !underWay.empty())
            build = underWay.front();
    }
    // A short scan reads verse by verse rather than wait for a whole table.
    if (!build || !longScan)
        return nullptr;
    return build->Complete(UsableCpuCount()) ? build : nullptr;
}

std::shared_ptr<const TVerseTextTable> TQVBibleModule::VerseTextsForScan(const TVerseTextKey& Key,
                                                                         std::size_t ScannedVerses) const
{
    const TVerseScanRequest request = WithStrongsWords({Key, TVerseScanProduct::Texts});
    if (std::shared_ptr<const TVerseTextTable> kept = FVerseTexts->FindTexts(request))
        return kept;
    if (const std::shared_ptr<TVerseScanBuild> build = ShareScanBuild(request, ScannedVerses))
        return build->Texts(request);
    return FVerseTexts->FindTexts(request); // kept meanwhile by another thread, or none
}

std::shared_ptr<const TVerseWordTable> TQVBibleModule::VerseWordsForScan(const TVerseTextKey& Key,
                                                                         std::size_t ScannedVerses) const
{
    const TVerseScanRequest request = WithStrongsWords({Key, TVerseScanProduct::Words});
    if (std::shared_ptr<const TVerseWordTable> kept = FVerseTexts->FindWords(request))
        return kept;
    if (const std::shared_ptr<TVerseScanBuild> build = ShareScanBuild(request, ScannedVerses))
        return build->Words(request);
    return FVerseTexts->FindWords(request); // kept meanwhile by another thread, or none
}

void TQVBibleModule::PrepareScans(std::vector<TVerseScanRequest> Requests, const std::atomic<bool>& Stop,
                                  const TVerseScanHooks& Hooks) const
{
    if (!KeepsVerseTexts())
        return;
    // The lists a word look-up builds on first use come first: every search reads them, and the
    // verse lists of the words, which are checked once each. A damaged index is left to the searches
    // that read it, which report it; the verse texts may still be sound.
    try {
        (void)EntriesIgnoringAsciiCase(TBibleIndex::biWords, QString());
        (void)IndexedStrongsNumbersList();
        for (int record = 0; record < IndexRecordCount(TBibleIndex::biWords) && !Stop; ++record)
            (void)IndexVerses(TBibleIndex::biWords, record);
    } catch (const Exception&) {
    }
    for (TVerseScanRequest& request : Requests)
        request = WithStrongsWords(request);
    (void)IndexWordIds(); // built outside the cache's lock
    std::vector<std::shared_ptr<TVerseScanBuild>> underWay;
    const std::shared_ptr<TVerseScanBuild> own = FVerseTexts->Begin(
        Requests,
        [&](std::vector<TVerseScanRequest> taken) { return MakeScanBuild(std::move(taken), Hooks); },
        &underWay);
    for (const std::shared_ptr<TVerseScanBuild>& build : underWay)
        build->Help(&Stop);
    if (own)
        own->Help(&Stop);
    // Building read every verse stream of the file, which the kept tables now hold decoded: the pages
    // of the streams leave this process (the system keeps them cached, and a later read maps them
    // again). The index lists, which every search reads, stay; so do the streams of an unfinished
    // build, which its helpers read.
    const bool allBuilt = std::all_of(Requests.begin(), Requests.end(), [this](const TVerseScanRequest& r) {
        return r.Product == TVerseScanProduct::Texts ? FVerseTexts->FindTexts(r) != nullptr
                                                     : FVerseTexts->FindWords(r) != nullptr;
    });
    const std::uint64_t page = std::uint64_t(::sysconf(_SC_PAGESIZE));
    const std::uint64_t from = (FVerseStreamsBegin + page - 1) / page * page;
    const std::uint64_t to =
        std::min<std::uint64_t>(FVerseStreamsEnd, MappedFile->View().Size()) / page * page;
    if (allBuilt && !Stop && from < to)
        ::madvise(const_cast<std::uint8_t*>(MappedFile->Data()) + from, to - from, MADV_DONTNEED);
}

void TQVBibleModule::DropVerseTexts() const
{
    FVerseTexts->Clear();
    // The file that comes may be sound.
    FVerseTextsDamaged = false;
}

void TQVBibleModule::BuildIndexedList(TBibleIndex index, TIndexedList& target) const
{
    std::uint32_t entries = 0;
    const TCompressedStringData* field = nullptr;
    std::uint32_t recordsOffset = 0;
    QString what;
    switch (index) {
    case TBibleIndex::biWords:
        entries = FInfo.NumberOfWords;
        field = &FInfo.CSLWordList;
        recordsOffset = FInfo.OffsetWordListIndexData;
        what = QStringLiteral("the word list");
        break;
    case TBibleIndex::biStrongsNumbers:
        entries = FInfo.NumberOfStrongsNumbers;
        field = &FInfo.CSLStrongsList;
        recordsOffset = FInfo.OffsetStrongsListIndexData;
        what = QStringLiteral("the Strong's number list");
        break;
    case TBibleIndex::biFootnoteWords:
        entries = FInfo.NumberOfFootnoteWords;
        field = &FInfo.CSLFootnotesWordList;
        recordsOffset = FInfo.OffsetFootnotesWordListIndexData;
        what = QStringLiteral("the footnote word list");
        break;
    }
    if (entries == 0)
        return;
    TStringList items = SplitModuleList(DecodeField(*field, what));
    // The Strong's list is stored sorted; kept sorted, position i still pairs with record i.
    auto list = index == TBibleIndex::biStrongsNumbers ? SortedListOf(items.ToQStringList())
                                                       : std::make_unique<TStringList>(std::move(items));
    // Verse numbers never run into the header or the verse records. (The header is packed: its fields
    // are copied, never bound to references.)
    const std::uint64_t verseRecords = FInfo.OffsetVerseDataArray;
    target.Index.Assign(
        *MappedFile, QStringLiteral("Bible module"), std::move(list), entries, recordsOffset, what,
        {{0, sizeof(TQVBInfo)}, {verseRecords, std::uint64_t(NumberOfVerses()) * sizeof(TQVBibleVerseData)}});
}

const TBibleWordIndex& TQVBibleModule::Indexed(TBibleIndex index) const
{
    TIndexedList& target = index == TBibleIndex::biWords            ? FIWords
                           : index == TBibleIndex::biStrongsNumbers ? FIStrongsNumbers
                                                                    : FIFootnotesWords;
    // A failed build (damaged file) throws and leaves the flag unset: the next call fails the same way.
    std::call_once(target.Once, [&] { BuildIndexedList(index, target); });
    return target.Index;
}

const TStringList* TQVBibleModule::CaseSenstiveWordList() const
{
    return Indexed(TBibleIndex::biWords).List();
}

const TStringList* TQVBibleModule::IndexedFootnotesWordList() const
{
    return Indexed(TBibleIndex::biFootnoteWords).List();
}

const TStringList* TQVBibleModule::IndexedStrongsNumbersList() const
{
    return Indexed(TBibleIndex::biStrongsNumbers).List();
}

const TStringList* TQVBibleModule::WordList() const
{
    TVocabulary& vocabulary = *FICaseInsensitiveAlphaWords;
    std::call_once(vocabulary.Once, [&] {
        const TStringList* words = CaseSenstiveWordList();
        if (!words)
            return;
        QStringList lowered;
        lowered.reserve(words->Count());
        for (const QString& word : *words)
            if (!word.isEmpty() && !StartsOutsideVocabulary(word))
                lowered.append(word.toLower());
        vocabulary.List = SortedListOf(std::move(lowered));
    });
    return vocabulary.List.get();
}

int TQVBibleModule::IndexRecordOfEntry(TBibleIndex index, int entry) const
{
    return Indexed(index).RecordOfEntry(entry);
}

std::vector<int> TQVBibleModule::EntriesIgnoringAsciiCase(TBibleIndex index, const QString& lowerWord) const
{
    return Indexed(index).EntriesIgnoringAsciiCase(lowerWord);
}

int TQVBibleModule::IndexRecordCount(TBibleIndex index) const
{
    return Indexed(index).RecordCount();
}

TIndexOffsetAndCount TQVBibleModule::IndexRecord(TBibleIndex index, int record) const
{
    return Indexed(index).Record(record);
}

TIndexVerses TQVBibleModule::IndexVerses(TBibleIndex index, int record) const
{
    return Indexed(index).Verses(record);
}

int TQVBibleModule::GetVerseCountForWord(const QString& Text, bool MatchCase) const
{
    const TStringList* words = CaseSenstiveWordList();
    if (!words)
        throw Exception(QStringLiteral("IndexList nil (%1, %2)").arg(FLongTitle, Text));
    const QString wanted = MatchCase ? Text : Text.toLower();
    int count = 0;
    for (int i = 0; i < words->Count(); ++i) {
        const QString& word = (*words)[i];
        if (word.isEmpty())
            continue;
        if (MatchCase ? word == wanted : word.toLower() == wanted)
            count += IndexRecord(TBibleIndex::biWords, IndexRecordOfEntry(TBibleIndex::biWords, i)).Count;
    }
    return count;
}

void TQVBibleModule::AssignVerseCountsToWords(TStringList& SortedLowerCaseWordList) const
{
    // Verses of every case form of an item, gathered and then counted once each.
    std::vector<std::vector<std::uint16_t>> verses(std::size_t(SortedLowerCaseWordList.Count()));
    if (const TStringList* words = CaseSenstiveWordList()) {
        for (int i = 0; i < words->Count(); ++i) {
            const int record = IndexRecordOfEntry(TBibleIndex::biWords, i);
            if (record < 0)
                continue;
            const int item = SortedLowerCaseWordList.IndexOf((*words)[i].toLower());
            if (item < 0)
                continue;
            const TIndexVerses found = IndexVerses(TBibleIndex::biWords, record);
            std::vector<std::uint16_t>& target = verses[std::size_t(item)];
            for (int k = 0; k < found.Count(); ++k) {
                const std::uint16_t verse = found[k];
                if (verse < 1 || verse > NumberOfVerses())
                    RaiseDamaged(QStringLiteral("the word index names verse %1").arg(verse));
                target.push_back(verse);
            }
        }
    }
    for (std::size_t item = 0; item < verses.size(); ++item) {
        std::vector<std::uint16_t>& v = verses[item];
        std::sort(v.begin(), v.end());
        const auto distinct = std::unique(v.begin(), v.end()) - v.begin();
        SortedLowerCaseWordList.SetObjects(int(item), QVariant(int(distinct)));
    }
}

int TQVBibleModule::GetVerseWordCount(int verse) const
{
    if (verse < 1 || verse > NumberOfVerses())
        throw Exception(QStringLiteral("Verse number out of range"));
    return FVerseWordCount.Get(verse - 1, [&] {
        if (GetVerseData(verse)->TextOffset == 0)
            return 0;
        QStringList words;
        TQVParsedStringLocations locations;
        SplitTextIntoWords(GetVerseText(verse, ShowStrongs(), false, false, false, false, false),
                           WordSeparators, words, locations, false, false);
        return int(words.size());
    });
}

int TQVBibleModule::GetBookWordCount(int book) const
{
    if (book < 1 || book > NumberOfBooks())
        throw Exception(QStringLiteral("Book value out of range"));
    return FBookWordCount.Get(book - 1, [&] {
        int count = 0;
        const int first = GetFirstVerseOfBook(book);
        const int verses = GetBookVerseCount(book);
        for (int v = first; v < first + verses; ++v)
            count += GetVerseWordCount(v);
        return count;
    });
}

TStringList TQVBibleModule::GetCloseWords(QString& Text, int MaxCount) const
{
    TStringList result;
    if (Text.isEmpty())
        return result;
    Text = Text.toLower();
    const TStringList* vocabulary = WordList();
    if (!vocabulary || MaxCount < 1)
        return result;

    // A scorer of this call's own: suggestions may be asked for on a worker thread.
    TWordSimilarity scorer;
    scorer.SetConvertUpper(false);
    scorer.SetString1(Text);
    std::vector<std::pair<long double, QString>> scored;
    for (const QString& word : *vocabulary) {
        long double score = 1;
        if (word != Text) {
            scorer.SetString2(word);
            score = scorer.Match();
        }
        if (score > kCloseWordThreshold)
            scored.emplace_back(score, word);
    }
    std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    const std::size_t kept = std::min(scored.size(), std::size_t(MaxCount));
    for (std::size_t i = 0; i < kept; ++i)
        result.Add(scored[i].second);
    return result;
}

std::uint32_t TQVBibleModule::ComputeHeaderHash(std::uint32_t Init) const
{
    std::uint32_t value = Init;
    AdlerUpdate(value, &FInfo, kBibleHeaderHashedBytes);
    return value;
}

bool TQVBibleModule::Version6Module() const
{
    return FInfo.QVid.ToString() == kBibleIdVersion6;
}

bool TQVBibleModule::DisplayVerseRTL(int VerseNum) const
{
    return FRightToLeft || FAllHebrew || (VerseNum < kFirstNewTestamentVerse && FHebrewOldTestament);
}
