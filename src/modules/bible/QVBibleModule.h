#pragma once

#include "modules/bible/BibleModuleFormat.h"
#include "modules/bible/BibleVerseMarkup.h"
#include "modules/bible/BibleVerseNumbering.h"
#include "modules/bible/BibleWordIndex.h"
#include "modules/bible/VerseTextCache.h"
#include "modules/common/MappedFile.h"
#include "modules/common/ModuleStreamReader.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "platform/DateTime.h"
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TQVStrongsDataModule;

/// The program's Strong's data, set by the main window once the Strong's data file is loaded and
/// null until then. Bible readers use it to show Strong's numbers as Hebrew and Greek words. Not
/// owned here.
extern TQVStrongsDataModule* SharedStrongsData;

/// The three word indexes of a Bible module. Each pairs a list (comma text in the file) with one
/// index record per non-empty list entry, in list order.
enum class TBibleIndex
{
    biWords,          ///< the case-sensitive word list and the word index
    biStrongsNumbers, ///< the sorted Strong's number list ("H7225", "G26") and its index
    biFootnoteWords,  ///< the words of footnotes and their index
};

/// An open Bible module: a read-only, memory-mapped file holding one translation (header, one record
/// per verse, each verse's text compressed on its own, book names, and three word indexes). Serves
/// verse text with a choice of markup, book names, the index word lists and the per-word verse sets
/// on which searches run; verse numbering and readable references come from the base class.
///
/// The module is read by the user-interface thread, by the library-search worker while the user
/// interface waits, and by the worker that prepares its scans after it opens (PrepareScans).
/// Everything read-only is safe from any thread; the lists built on first use are built once whichever
/// thread asks first.
///
/// The module titled "KJV" checks its word list at open and sorts its vocabulary (WordList) on a
/// thread of its own, which the module's end waits for; whoever asks for the vocabulary meanwhile
/// waits until it is complete. Scans that read the whole Bible keep its verse texts and the words of
/// its verses as numbers (VerseTextsForScan, VerseWordsForScan), built once: a scan that comes while
/// another thread builds them shares that build. The module's end cancels the builds it began.
class TQVBibleModule : public TBibleVerseNumbering
{
public:
    /// Opens and validates `QVBibleFile`. Raises Exception "%s does not exist.", the file mapping's
    /// messages, "Invalid Bible module file header (%s).", "Module file has invalid or corrupt
    /// hash.", or "The Bible module <file> is damaged: <what>." when an offset or a length in it
    /// points outside the file, its text encoding is unknown, a text would inflate to more than its
    /// field may hold or the texts together to more than the file's budget (ModuleStreamReader.h),
    /// or (as EZDecompressionError) a text read at open does not inflate to its stored length.
    /// Nothing stays open after a failure.
    ///
    /// `SameFile`, when given, is a module open on the same file (the Strong's twin opens the file
    /// of its Bible again): when both read the same header, the new module shares its vocabulary and
    /// its kept verse texts instead of making its own.
    explicit TQVBibleModule(const QString& QVBibleFile, const TQVBibleModule* SameFile = nullptr);
    ~TQVBibleModule();

    /// The text of verse `Verse` (1..NumberOfVerses), "-" for a verse the module lacks. The flags
    /// keep markup that is otherwise removed, or convert Strong's markers to numbers or words; see
    /// the definition for the order of the steps. Raises "GetVerseText verse number (%d) out of
    /// range." for any other verse, the damaged-file error (EZDecompressionError when the stream
    /// does not inflate to its stored length) for a damaged verse text, and ChangedFileMessage once the
    /// file was cut short under the program (its record or its text read as zeros).
    QString GetVerseText(int Verse, bool WantStrongsMarkers, bool WantFootnotes, bool WantRedletterMarkers,
                         bool StrongsAsNums, bool StrongsAsWords, bool StripPScripts) const;
    /// The words of Christ of a verse text that still carries its red-letter markers.
    static QString ExtractRedLetterText(const QString& text);

    /// The text of `Verse` as a scan reads it with `Key` (VerseTextCache.h): GetVerseText with its
    /// choice, then its preparation; empty for a verse the module lacks. Raises what GetVerseText
    /// raises.
    QString ScanVerseText(int Verse, const TVerseTextKey& Key) const;
    /// The text of every verse as `Key` reads it, for a scan of `ScannedVerses` verses: the table kept
    /// by an earlier scan; else, for a scan that reads at least an eighth of the module (a common
    /// phrase's candidates, a testament), the table built now, or the one under way (the scan then
    /// builds the chunks left, in slices on several threads, and waits for the others). Null when the
    /// scan is to read verse by verse: a shorter scan with no table kept, a module whose text is too
    /// large to keep, or a module with a damaged verse text (which the scan then meets only when it
    /// reads that verse).
    std::shared_ptr<const TVerseTextTable> VerseTextsForScan(const TVerseTextKey& Key,
                                                             std::size_t ScannedVerses) const;
    /// The words of every verse as `Key` reads it (TVerseWordTable), kept and built like the texts of
    /// VerseTextsForScan.
    std::shared_ptr<const TVerseWordTable> VerseWordsForScan(const TVerseTextKey& Key,
                                                             std::size_t ScannedVerses) const;
    /// Builds on the calling thread the lists that word look-ups build on first use (and checks the
    /// word index's verse lists), then, in one pass that reads each verse once, the tables `Requests`
    /// ask for that are neither kept nor under way, and helps the builds under way for the others.
    /// Returns when no chunk is left to take, or soon after `Stop` is set. For the worker that
    /// prepares a Bible's scans after it opens; the module fills in each request's StrongsWords.
    void PrepareScans(std::vector<TVerseScanRequest> Requests, const std::atomic<bool>& Stop,
                      const TVerseScanHooks& Hooks = {}) const;
    /// Drops the kept verse texts, before the module's file changes. A scan that holds a table ends
    /// with it; later scans read the file again.
    void DropVerseTexts() const;
    /// The kept verse texts (shared with a module open on the same file).
    const TVerseTextCache& KeptVerseTexts() const { return *FVerseTexts; }

    /// The case-sensitive word list in file order; null when the module has no word index.
    const TStringList* CaseSenstiveWordList() const;
    const TStringList* IndexedWordList() const { return CaseSenstiveWordList(); }
    /// The footnote word list in file order; null when the module has none.
    const TStringList* IndexedFootnotesWordList() const;
    /// The Strong's number list, sorted (case-insensitive, no duplicates); null when none.
    const TStringList* IndexedStrongsNumbersList() const;
    /// The module's vocabulary: the lower-cased words of the word list that start with neither a
    /// digit nor one of `"&'*+-\`, sorted case-insensitively without duplicates; null without a word
    /// list. Built once for the module and a module open on the same file; a caller that comes while
    /// another thread builds it waits until it is complete.
    const TStringList* WordList() const;

    /// Index record of list entry `entry` of `index` (entries in list order), -1 for an empty entry,
    /// which has no record. Builds the list on first use.
    int IndexRecordOfEntry(TBibleIndex index, int entry) const;
    /// The entries of `index` (positions in its list, ascending) that may equal `lowerWord` without
    /// regard to case: those all in ASCII whose ASCII lower case is `lowerWord`, and every entry with
    /// a character outside ASCII (which the caller compares itself). Built on first use, so that a
    /// word is found without comparing it with every entry.
    std::vector<int> EntriesIgnoringAsciiCase(TBibleIndex index, const QString& lowerWord) const;
    /// Number of index records of `index` (its non-empty entries); 0 without that index.
    int IndexRecordCount(TBibleIndex index) const;
    /// Record `record` of `index`: the verse count and where the verse numbers are.
    TIndexOffsetAndCount IndexRecord(TBibleIndex index, int record) const;
    /// The verse numbers of record `record`, strictly ascending. Raises the damaged-file error when
    /// they do not lie inside the file, overlap its header, its verse records or the index's record
    /// table, or are not ascending. The values are the file's: callers check them against the range
    /// they work on.
    TIndexVerses IndexVerses(TBibleIndex index, int record) const;

    /// Verses containing `Text` summed over the word forms that equal it (compared lower-cased unless
    /// `MatchCase`): a verse holding two case forms counts twice. Raises "IndexList nil (%s, %s)"
    /// without a word list.
    int GetVerseCountForWord(const QString& Text, bool MatchCase) const;
    /// Sets the object of each item of the caller's sorted lower-case list to the number of distinct
    /// verses that contain one of its case forms (an int; 0 for words the module lacks).
    void AssignVerseCountsToWords(TStringList& SortedLowerCaseWordList) const;

    /// Words of the verse's text as the word tokenizer splits it (verse text separators, no HTML),
    /// footnotes and red-letter markers removed, pre- and post-scripts kept; with `ShowStrongs` each
    /// Strong's marker is one more word. 0 for a verse without text. Counted once and kept: the value
    /// counted first stays whatever `ShowStrongs` says later. Raises "Verse number out of range"
    /// outside 1..NumberOfVerses, and what GetVerseText raises, keeping nothing then.
    int GetVerseWordCount(int verse) const;
    /// Sum of GetVerseWordCount over the book's verse records, counted once and kept. Raises "Book
    /// value out of range" outside 1..NumberOfBooks.
    int GetBookWordCount(int book) const;

    /// The module's vocabulary words most like `Text`, best first, at most `MaxCount` of them: words
    /// scoring above 0.825 (TWordSimilarity, compared in lower case), equal scores in ordinal order.
    /// `Text` is lower-cased in place. Empty for an empty `Text`, a `MaxCount` below 1 or a module
    /// without a word list. Each call scores with a scorer of its own, so any thread may call it.
    TStringList GetCloseWords(QString& Text, int MaxCount) const;

    /// AdlerUpdate from `Init` over the header bytes before the stored hash.
    std::uint32_t ComputeHeaderHash(std::uint32_t Init) const;
    bool Version6Module() const;
    /// The file's last-write time (UTC).
    TDateTime BuildTime() const { return MappedFile->FileModifyTime(); }
    /// True when the directives set right-to-left or all-Hebrew, or when `VerseNum` lies in the Old
    /// Testament and they set Hebrew Old Testament.
    bool DisplayVerseRTL(int VerseNum) const;
    bool HasHebrew() const { return FHebrewOldTestament || FAllHebrew; }
    bool HebrewOldTestament() const { return FHebrewOldTestament; }

    const QString& FileName() const { return FFileName; }
    /// The copy of the file header taken at open.
    const TQVBInfo& Info() const { return FInfo; }
    TModuleBuildType ModuleBuildType() const { return FModuleBuildType; }
    const QString& AuthorDetail() const { return FAuthorDetail; }

    const QString& Title() const { return FLongTitle; }
    void SetTitle(const QString& title) { FLongTitle = title; }
    const QString& ShortTitle() const { return FShortTitle; }
    void SetShortTitle(const QString& title) { FShortTitle = title; }
    bool ShowStrongs() const { return WillShowStrongs; }
    void SetShowStrongs(bool show) { WillShowStrongs = show; }
    /// Fuzzy-match threshold of searches, 0.94 unless set.
    double MinimumSharpness() const { return FMinimumSharpness; }
    void SetMinimumSharpness(double value) { FMinimumSharpness = value; }
    /// Panels show a module tab only for modules with this flag (true after opening).
    bool ShowTab() const { return FShowTab; }
    void SetShowTab(bool show) { FShowTab = show; }

    bool StrongsAvailable() const { return FInfo.StrongsAvailable != 0; }
    bool HasItalics() const { return FInfo.HasItalics != 0; }
    bool HasRedletters() const { return FInfo.RedLetter != 0; }
    bool UsesSpecialFont() const { return FInfo.UsesSpecialFont != 0; }
    bool HasFootnotes() const { return FInfo.HasFootnotes != 0; }
    std::uint32_t NumberOfWords() const { return FInfo.NumberOfWords; }
    std::uint32_t NumberOfFootnoteWords() const { return FInfo.NumberOfFootnoteWords; }
    std::uint32_t NumberOfStrongsNumbers() const { return FInfo.NumberOfStrongsNumbers; }
    bool UTF8() const { return FInfo.EncodeUTF8 != 0; }
    std::uint32_t StoredHeaderHash() const { return FInfo.ModuleHash; }
    QString SpecialFontName() const { return FInfo.SpecialFont.ToString(); }
    /// The markup the header declares the verse text to carry.
    TDeclaredVerseMarkup DeclaredMarkup() const
    {
        return {StrongsAvailable(), HasRedletters(), HasFootnotes()};
    }

private:
    /// The vocabulary, shared with a module open on the same file.
    struct TVocabulary
    {
        std::once_flag Once;
        std::unique_ptr<TStringList> List;
    };

    /// One word index, built on first use.
    struct TIndexedList
    {
        std::once_flag Once;
        TBibleWordIndex Index;
    };

    [[noreturn]] void RaiseDamaged(const QString& what) const;
    /// True when the module's verse texts may be kept: they fit, and none has failed to read.
    bool KeepsVerseTexts() const;
    /// `request` with the Strong's data its key reads words from.
    static TVerseScanRequest WithStrongsWords(TVerseScanRequest request);
    /// The build under way for `request` (a new one for a long scan) once it has finished with the
    /// calling thread's help; null when the scan is to read otherwise.
    std::shared_ptr<TVerseScanBuild> ShareScanBuild(const TVerseScanRequest& request,
                                                    std::size_t scannedVerses) const;
    /// A build of `requests` by this module, which keeps its tables in the cache when it finishes.
    std::shared_ptr<TVerseScanBuild> MakeScanBuild(std::vector<TVerseScanRequest> requests,
                                                   const TVerseScanHooks& hooks) const;
    /// The case-sensitive word list numbered, where the word tables' vocabulary starts; built once.
    const TWordIdMap& IndexWordIds() const;
    /// Counts the stored lengths of every text of the file against their caps and the budget.
    void ClaimTexts();
    /// A zlib stream of the file decoded as text by the header's encoding rules; `what` names the
    /// text in messages.
    QString DecodeStream(std::uint32_t offset, std::uint32_t compressedLength,
                         std::uint32_t uncompressedLength, const TStreamName& what) const;
    /// A compressed text field of the header; offset 0 gives the empty string.
    QString DecodeField(const TCompressedStringData& field, const QString& what) const;
    QString DecodeBytes(const QByteArray& bytes) const;
    const TBibleWordIndex& Indexed(TBibleIndex index) const;
    void BuildIndexedList(TBibleIndex index, TIndexedList& target) const;

    QString FFileName;
    TQVBInfo FInfo{};
    std::unique_ptr<TMappedFile> MappedFile;
    /// Inflates the texts of `MappedFile`; made once the tables are checked.
    std::unique_ptr<TModuleStreamReader> FStreams;
    bool WillShowStrongs = false;
    double FMinimumSharpness = 0.94;
    bool FHebrewOldTestament = false;
    bool FRightToLeft = false;
    bool FAllHebrew = false;
    QString FAuthorDetail;
    QString FLongTitle;
    QString FShortTitle;
    TModuleBuildType FModuleBuildType = TModuleBuildType::mbtOfficial;
    bool FShowTab = true;

    mutable TIndexedList FIWords;
    mutable TIndexedList FIFootnotesWords;
    mutable TIndexedList FIStrongsNumbers;
    /// Word counts per verse and per book.
    TLazyCounts FVerseWordCount;
    TLazyCounts FBookWordCount;
    std::shared_ptr<TVocabulary> FICaseInsensitiveAlphaWords;
    /// Sorts the vocabulary of the module titled "KJV" after its open; joined by the destructor.
    std::thread FVocabularyBuilder;

    std::shared_ptr<TVerseTextCache> FVerseTexts;
    mutable std::once_flag FIndexWordIdsOnce;
    mutable std::unique_ptr<TWordIdMap> FIndexWordIds;
    /// What the verse texts inflate to together (the sum of their stored lengths).
    std::uint64_t FVerseTextBytes = 0;
    /// Where in the file the compressed verse texts lie, from the first byte of one to the end of the
    /// last; empty when there are none.
    std::uint64_t FVerseStreamsBegin = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t FVerseStreamsEnd = 0;
    /// A table failed to build: a verse text is damaged, so scans read verse by verse.
    mutable std::atomic<bool> FVerseTextsDamaged{false};
};

/// The verse texts one scan reads: the module's kept table when it has one (or builds one, see
/// VerseTextsForScan), else verse by verse.
class TVerseTextScan
{
public:
    TVerseTextScan(const TQVBibleModule& Bible, const TVerseTextKey& Key, std::size_t ScannedVerses)
        : FBible(Bible), FKey(Key), FTable(Bible.VerseTextsForScan(Key, ScannedVerses))
    {
    }

    /// ScanVerseText of `Verse`, from the kept table or read now, in a string of the calling thread's
    /// own, which the thread's next call replaces (and whose room it reuses).
    const QString& Text(int Verse) const
    {
        bool ascii = false;
        return Text(Verse, ascii);
    }
    /// The same; `Ascii` tells whether the text is known to be ASCII (false may still be ASCII).
    const QString& Text(int Verse, bool& Ascii) const
    {
        thread_local QString read;
        if (FTable && Verse >= 1 && Verse <= FTable->Count()) {
            Ascii = FTable->ReadText(Verse, read);
        } else {
            read = FBible.ScanVerseText(Verse, FKey);
            Ascii = false;
        }
        return read;
    }

private:
    const TQVBibleModule& FBible;
    const TVerseTextKey FKey;
    /// Held for the scan, whatever the module drops meanwhile.
    const std::shared_ptr<const TVerseTextTable> FTable;
};
