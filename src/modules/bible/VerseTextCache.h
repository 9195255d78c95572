#pragma once

// Verse texts kept for scans that read a whole Bible again and again (pattern, character-string,
// phrase and words-of-Christ checks, counting the matches of a results list), and the words of each
// verse kept as numbers for phrase checks. Reading a verse costs inflating its stream and stripping
// its markup; once the texts are kept, scans read them instead.
//
// Tables are built in chunks of verses that any thread may take: the idle worker that prepares a
// Bible after it opens, and a scan that needs a table under way, which takes the chunks left and waits
// for the others instead of building the table a second time.

#include "modules/bible/BibleVerseMarkup.h"
#include "modules/bible/VerseWordTable.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/// A scan's own step after the Bible reader's (lower-casing, removing marks, keeping the words of
/// Christ alone), told `how` by the scan. A plain function, so that keys of the same step compare
/// equal.
using TVerseTextPreparation = void (*)(QString& text, std::uint32_t how);

/// What a scan reads of every verse: GetVerseText with `Choice`, then `Prepare` (when given) with
/// `How`. A verse the module lacks reads as empty text.
struct TVerseTextKey
{
    TVerseTextChoice Choice;
    TVerseTextPreparation Prepare = nullptr;
    std::uint32_t How = 0;

    bool operator==(const TVerseTextKey&) const = default;
};

/// The preparation that keeps the words of Christ alone (ExtractRedLetterText); `how` is unused.
void KeepWordsOfChrist(QString& text, std::uint32_t how);

/// The text of every verse of a Bible as one key reads it; built once, then only read, by any
/// number of threads.
///
/// The texts are kept one byte a character where they can be, in chunks of consecutive verses: a
/// verse of ASCII as it is, a verse whose other characters are among the 128 most frequent of its
/// chunk as codes 128..255 of the chunk's own table, any other verse in UTF-16. A scan decodes each
/// verse into a string of its own, which costs less than reading twice the bytes would.
class TVerseTextTable
{
public:
    /// How a verse is kept.
    enum class TForm : std::uint8_t
    {
        Ascii, ///< one byte a character, as it is
        Coded, ///< one byte a character, above 127 a code of the chunk's table
        Wide,  ///< two bytes a character, UTF-16 in machine order
    };
    /// The texts of a run of consecutive verses: verse i of the run is Data[Starts[i] ..
    /// Starts[i + 1] - 1] in form Forms[i].
    struct TChunk
    {
        std::vector<char> Data;
        std::vector<std::uint32_t> Starts;
        std::vector<TForm> Forms;
        /// The characters of codes 128..255.
        std::vector<char16_t> Codes;

        /// The texts of a run of verses, in order, kept as above.
        static TChunk Of(const std::vector<QString>& texts);
        /// The memory the chunk holds.
        std::size_t Bytes() const;
    };

    /// `texts[v - 1]` is the text of verse v.
    explicit TVerseTextTable(const std::vector<QString>& texts);
    /// `chunks[k]` holds the verses k * chunkVerses + 1 onwards; together they hold `count` verses.
    TVerseTextTable(std::vector<TChunk> chunks, int chunkVerses, int count);

    int Count() const { return FCount; }
    /// The text of verse `verse`, 1..Count().
    QString Text(int verse) const
    {
        QString text;
        ReadText(verse, text);
        return text;
    }
    /// Puts the text of verse `verse` (1..Count()) into `text`, reusing its room. True when the text
    /// is known to be ASCII (a text that is may still be kept otherwise, and give false).
    bool ReadText(int verse, QString& text) const;
    /// The memory the table holds.
    std::size_t Bytes() const { return FBytes; }

private:
    std::vector<TChunk> FChunks;
    int FChunkVerses = 1;
    int FCount = 0;
    std::size_t FBytes = 0;
};

/// What the tables of one module file may hold together: a few times the text of a large Bible
/// (the KJV's, without markup, is about 8 MB in UTF-16).
inline constexpr std::size_t kKeptVerseTextBytes = std::size_t(48) << 20;

/// What a scan keeps of every verse.
enum class TVerseScanProduct : std::uint8_t
{
    Texts, ///< the texts (TVerseTextTable)
    Words, ///< the words as numbers (TVerseWordTable)
};

/// One table: `Product` of every verse as `Key` reads it, with the Strong's words of `StrongsWords`
/// (the Strong's data that gives them; null when the key converts no markers to words), which the
/// module fills in.
struct TVerseScanRequest
{
    TVerseTextKey Key;
    TVerseScanProduct Product = TVerseScanProduct::Texts;
    const void* StrongsWords = nullptr;

    bool operator==(const TVerseScanRequest&) const = default;
};

/// How a build is cut into chunks, and what tests observe of it.
struct TVerseScanHooks
{
    /// Verses per chunk, the unit of work a thread takes: small enough that a scan which comes
    /// while another thread builds a chunk waits little for it.
    int ChunkVerses = 256;
    /// Called on the thread that has taken chunk `chunk`, before it builds it.
    std::function<void(std::size_t chunk)> BeforeChunk;
    /// Called on a thread that completes the build (Complete) when it begins to wait for chunks that
    /// other threads build.
    std::function<void()> Waiting;
};

/// One build of the tables of some requests over every verse of a module, in one pass that reads
/// each verse once. Any thread may take its chunks (Help); the thread that ends the last chunk makes
/// the tables and calls OnEnd.
class TVerseScanBuild
{
public:
    /// Reads verse `verse` as each request's key reads it into `texts` (one per request, in order);
    /// raises what reading the module raises.
    using TReader = std::function<void(int verse, std::vector<QString>& texts)>;

    /// `owner` is the module whose reader the build calls (it cancels its builds before it ends).
    /// `indexWords`, the module's index word list numbered, is the start of the vocabulary of the
    /// word tables (null for a build of texts alone), and must live until the build has ended.
    TVerseScanBuild(const void* owner, int verses, std::vector<TVerseScanRequest> requests,
                    const TWordIdMap* indexWords, TReader reader, TVerseScanHooks hooks);

    const void* Owner() const { return FOwner; }
    const std::vector<TVerseScanRequest>& Requests() const { return FRequests; }

    /// Builds chunks on the calling thread until none is left to take, or `stop` (when given) is set.
    void Help(const std::atomic<bool>* stop = nullptr);
    /// Helps on the calling thread and up to `threads` - 1 threads more, then waits for the chunks
    /// that other threads build. True when the build finished (its tables are made); false when a
    /// chunk failed or the build was cancelled. Rethrows nothing: a failed build means the scan reads
    /// verse by verse, and meets the failure there.
    bool Complete(unsigned threads);
    /// No chunk is taken from now on; waits until the chunks taken are built and the build has ended.
    /// A build that had all its chunks built finishes as usual.
    void Cancel();
    /// True once the build has ended, finished or not.
    bool Ended() const;

    /// After the build finished: the table it made for `request`; null for a request it did not have.
    std::shared_ptr<const TVerseTextTable> Texts(const TVerseScanRequest& request) const;
    std::shared_ptr<const TVerseWordTable> Words(const TVerseScanRequest& request) const;

    /// Called once, by the thread that ends the build, when it finished (true; every table made) or a
    /// chunk failed (false); not when it was cancelled. Set before any thread helps.
    std::function<void(bool finished)> OnEnd;

private:
    enum class TState
    {
        Building,
        Ending, ///< one thread makes the tables or reports the failure
        Finished,
        Failed,
        Cancelled,
    };
    /// The next chunk to build, or nothing; counts it as taken.
    bool Take(std::size_t& chunk);
    void BuildChunk(std::size_t chunk);
    /// Keeps a built chunk's word numbers in 16 bits when they fit.
    static void KeepNumbers(TVerseWordTable::TChunk& part);
    /// Counts a chunk as built (or failed) and ends the build when it was the last one out.
    void Done(bool built);
    /// The number of a word of a verse: its index word's, else one given to it by the build; `seen`
    /// holds those a chunk has been given.
    std::uint32_t WordNumber(QStringView word, QHash<QString, std::uint32_t>& seen);
    void MakeTables();

    const void* const FOwner;
    const int FVerses;
    const std::vector<TVerseScanRequest> FRequests;
    const TWordIdMap* const FIndexWords;
    const TReader FReader;
    const TVerseScanHooks FHooks;
    const std::size_t FChunkVerses;
    const std::size_t FChunks;

    mutable std::mutex FLock;
    std::condition_variable FChanged;
    TState FState = TState::Building;
    bool FStopTaking = false;
    bool FFailed = false;
    std::size_t FNext = 0;
    std::size_t FActive = 0;
    std::size_t FBuilt = 0;

    /// Per request: the texts (Texts) or the words (Words) of each chunk.
    std::vector<std::vector<TVerseTextTable::TChunk>> FTexts;
    std::vector<std::vector<TVerseWordTable::TChunk>> FWords;
    /// Words of the verses that the index word list lacks, numbered after its words.
    std::mutex FNewWordsLock;
    TWordIdMap FNewWords;

    std::vector<std::shared_ptr<const TVerseTextTable>> FTextTables;
    std::vector<std::shared_ptr<const TVerseWordTable>> FWordTables;
};

/// The tables kept for one module file, shared by the module and its Strong's twin (which reads
/// the same file), together within a limit of bytes (kKeptVerseTextBytes), and the builds under way.
/// A new table makes room by dropping the tables used least recently; one larger than the limit is not
/// kept. Any thread may use the cache: each look-up takes its lock once (never once per verse), and a
/// table handed out stays whole while its holder keeps it, even when the cache drops it meanwhile.
class TVerseTextCache
{
public:
    explicit TVerseTextCache(std::size_t limit = kKeptVerseTextBytes) : FLimit(limit) {}

    /// The texts kept for `key` read with the Strong's words of `strongsWords`; null when none are kept.
    std::shared_ptr<const TVerseTextTable> Find(const TVerseTextKey& key, const void* strongsWords);
    /// The table kept for `request`; null when none is kept.
    std::shared_ptr<const TVerseTextTable> FindTexts(const TVerseScanRequest& request);
    std::shared_ptr<const TVerseWordTable> FindWords(const TVerseScanRequest& request);
    /// Keeps `table` for `key` (replacing one kept for it), when it fits.
    void Keep(const TVerseTextKey& key, const void* strongsWords,
              std::shared_ptr<const TVerseTextTable> table);

    /// The build under way for `request`; null when none is.
    std::shared_ptr<TVerseScanBuild> Building(const TVerseScanRequest& request);
    /// Registers the build that `make` makes of those of `requests` that are neither kept nor under way,
    /// and returns it; null when there are none (`make` is then not called). `underWay`, when given,
    /// gets the other builds under way for the rest. `make` is called with the cache locked.
    std::shared_ptr<TVerseScanBuild>
    Begin(const std::vector<TVerseScanRequest>& requests,
          const std::function<std::shared_ptr<TVerseScanBuild>(std::vector<TVerseScanRequest>)>& make,
          std::vector<std::shared_ptr<TVerseScanBuild>>* underWay = nullptr);
    /// Keeps the tables of `build`, which finished, in place of its entries.
    void KeepBuilt(const TVerseScanBuild& build);
    /// Forgets the entries of `build`, which ended without tables.
    void Forget(const TVerseScanBuild& build);
    /// Cancels the builds under way that `owner` began, and forgets them.
    void CancelBuildsOf(const void* owner);

    /// Cancels every build under way and drops every table.
    void Clear();

    /// What the kept tables hold together, in bytes, and how many they are.
    std::size_t KeptBytes() const;
    int KeptCount() const;

private:
    struct TEntry
    {
        TVerseScanRequest Request;
        std::shared_ptr<const TVerseTextTable> Texts;
        std::shared_ptr<const TVerseWordTable> Words;
        /// The build under way for the entry, which has no table yet.
        std::shared_ptr<TVerseScanBuild> Build;
        std::size_t Bytes = 0;
        std::uint64_t LastUse = 0;
    };

    /// The entry of `request`, null when none; counts a use. Called locked.
    TEntry* FindLocked(const TVerseScanRequest& request);
    /// Keeps `entry` (with its table), making room for it. Called locked.
    void KeepLocked(TEntry entry);
    /// Cancels `builds` (unlocked), then forgets their entries.
    void CancelAndForget(const std::vector<std::shared_ptr<TVerseScanBuild>>& builds);

    const std::size_t FLimit;
    mutable std::mutex FLock;
    std::vector<TEntry> FEntries;
    std::uint64_t FUses = 0;
};
