/*
 * Packs verse texts into compact chunks, builds tables of texts or word numbers on several
 * threads, and keeps finished tables in a cache with a byte limit. Begin registers a build for the
 * requests the cache lacks; threads then run Help or Complete on it, take chunks one at a time and
 * fill slots of their own. The thread that ends the last chunk joins the slots into tables and
 * calls OnEnd before any waiter wakes. KeepBuilt then swaps the build's cache entries for its
 * tables. Build and cache have separate locks, and the cache's must not be held while a build is
 * being cancelled.
 */
#include "modules/bible/VerseTextCache.h"

#include "modules/words/QVParseWords.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

/// Verses per chunk of a table made from the texts of every verse at once.
constexpr int kTableChunkVerses = 256;
/// Codes of a chunk's table of characters, which follow ASCII's.
constexpr std::size_t kChunkCodes = 128;

} // namespace

// Replaces the text in place; the number passed along is ignored.
void KeepWordsOfChrist(QString& text, std::uint32_t)
{
    text = ExtractRedLetterText(text);
}

// Works in two passes over the texts: the first picks each verse's form and adds up the bytes, the
// second writes exactly those bytes into Data. Both passes must agree on the size per form, or the
// offsets in Starts no longer match the data.
TVerseTextTable::TChunk TVerseTextTable::TChunk::Of(const std::vector<QString>& texts)
{
    // The characters above ASCII that are most frequent in the chunk get its codes; most chunks have
    // few such characters, and one with more keeps the verses that hold the rarest ones in UTF-16.
    std::unordered_map<char16_t, std::size_t> frequency;
    for (const QString& text : texts)
        for (const QChar c : text)
            if (c.unicode() > 0x7f)
                ++frequency[c.unicode()];
    std::vector<std::pair<std::size_t, char16_t>> ranked;
    ranked.reserve(frequency.size());
    for (const auto& [c, count] : frequency)
        ranked.emplace_back(count, c);
    // Equal counts are ordered by character value, so the same texts give the same codes whatever
    // order the hash map yields.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (ranked.size() > kChunkCodes)
        ranked.resize(kChunkCodes);
    TChunk chunk;
    std::unordered_map<char16_t, unsigned char> codeOf;
    chunk.Codes.reserve(ranked.size());
    for (const auto& [count, c] : ranked) {
        // Codes run from 0x80 for the most frequent character to at most 0xff for the 128th, so a
        // byte up to 0x7f is still plain ASCII. The position in Codes is the code less 0x80, which
        // ReadText uses to get the character back.
        codeOf.emplace(c, static_cast<unsigned char>(0x80 + chunk.Codes.size()));
        chunk.Codes.push_back(c);
    }

    chunk.Forms.reserve(texts.size());
    chunk.Starts.reserve(texts.size() + 1);
    // Starts has one entry more than there are verses: verse i takes the bytes from Starts[i] up
    // to Starts[i + 1], and an empty verse has both equal.
    chunk.Starts.push_back(0);
    std::size_t size = 0;
    for (const QString& text : texts) {
        // One character decides for the whole verse: a single one above ASCII makes it Coded, and
        // a single one without a code makes it Wide. An empty text stays Ascii.
        TForm form = TForm::Ascii;
        for (const QChar c : text) {
            if (c.unicode() <= 0x7f)
                continue;
            form = TForm::Coded;
            if (!codeOf.contains(c.unicode())) {
                form = TForm::Wide;
                break;
            }
        }
        chunk.Forms.push_back(form);
        // Counted in bytes: a verse of 10 UTF-16 units takes 10 as Ascii or Coded and 20 as Wide.
        // The sum is checked before it is narrowed to the 32 bits of Starts.
        size += std::size_t(text.size()) * (form == TForm::Wide ? sizeof(char16_t) : 1);
        if (size > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("verse texts too large for a chunk");
        chunk.Starts.push_back(std::uint32_t(size));
    }
    chunk.Data.resize(size);
    char* out = chunk.Data.data();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        switch (chunk.Forms[i]) {
        case TForm::Ascii:
            for (const QChar c : text)
                *out++ = char(c.unicode());
            break;
        case TForm::Coded:
            // The lookup cannot miss, since a verse is Coded only if each of its characters above
            // ASCII has a code.
            for (const QChar c : text)
                *out++ = char(c.unicode() <= 0x7f ? c.unicode() : codeOf.at(c.unicode()));
            break;
        case TForm::Wide:
            // Copied as bytes because a Wide verse may start at an odd offset, after verses of one
            // byte per character.
            std::memcpy(out, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
            out += std::size_t(text.size()) * sizeof(char16_t);
            break;
        }
    }
    return chunk;
}

// Counts capacities rather than sizes, so room that is reserved but unused weighs on the cache's
// limit too.
std::size_t TVerseTextTable::TChunk::Bytes() const
{
    return sizeof(TChunk) + Data.capacity() + Starts.capacity() * sizeof(std::uint32_t) +
           Forms.capacity() * sizeof(TForm) + Codes.capacity() * sizeof(char16_t);
}

// The first text is verse 1. With 600 texts the chunks hold 256, 256 and 88 verses; without texts
// there is no chunk.
TVerseTextTable::TVerseTextTable(const std::vector<QString>& texts)
    : FChunkVerses(kTableChunkVerses), FCount(int(texts.size()))
{
    for (std::size_t from = 0; from < texts.size(); from += kTableChunkVerses) {
        const auto to = texts.begin() + std::ptrdiff_t(std::min(texts.size(), from + kTableChunkVerses));
        FChunks.push_back(TChunk::Of(std::vector<QString>(texts.begin() + std::ptrdiff_t(from), to)));
    }
    for (const TChunk& chunk : FChunks)
        FBytes += chunk.Bytes();
}

// Takes chunks that are already packed. Each but the last must hold chunkVerses verses, because
// ReadText finds a verse by division alone; the lower bound of 1 keeps that division valid.
TVerseTextTable::TVerseTextTable(std::vector<TChunk> chunks, int chunkVerses, int count)
    : FChunks(std::move(chunks)), FChunkVerses(std::max(chunkVerses, 1)), FCount(count)
{
    for (const TChunk& chunk : FChunks)
        FBytes += chunk.Bytes();
}

// Unpacks one verse into the caller's string and returns true only if it is pure ASCII. The verse
// must lie between 1 and the table's count. With 256 verses per chunk, verse 257 gives at = 256,
// so it is entry 0 of the second chunk.
bool TVerseTextTable::ReadText(int verse, QString& text) const
{
    const std::size_t at = std::size_t(verse - 1);
    const TChunk& chunk = FChunks[at / std::size_t(FChunkVerses)];
    const std::size_t i = at % std::size_t(FChunkVerses);
    const char* data = chunk.Data.data() + chunk.Starts[i];
    const std::size_t size = chunk.Starts[i + 1] - chunk.Starts[i];
    switch (chunk.Forms[i]) {
    case TForm::Ascii:
        text = QLatin1String(data, qsizetype(size)); // reuses the string's room
        return true;
    case TForm::Coded: {
        // A Coded verse has one byte per UTF-16 unit, so its byte count is also the length of the
        // string.
        text.resize(qsizetype(size));
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        const char16_t* codes = chunk.Codes.data();
        for (std::size_t k = 0; k < size; ++k) {
            const auto c = static_cast<unsigned char>(data[k]);
            out[k] = c <= 0x7f ? char16_t(c) : codes[c - 0x80];
        }
        return false;
    }
    case TForm::Wide:
        text.resize(qsizetype(size / sizeof(char16_t)));
        std::memcpy(text.data(), data, size);
        return false;
    }
    return false;
}

// --- TVerseScanBuild ---

TVerseScanBuild::TVerseScanBuild(const void* owner, int verses, std::vector<TVerseScanRequest> requests,
                                 const TWordIdMap* indexWords, TReader reader, TVerseScanHooks hooks)
    : FOwner(owner), FVerses(std::max(verses, 0)), FRequests(std::move(requests)), FIndexWords(indexWords),
      FReader(std::move(reader)), FHooks(std::move(hooks)),
      FChunkVerses(std::size_t(std::max(FHooks.ChunkVerses, 1))),
      FChunks((std::size_t(FVerses) + FChunkVerses - 1) / FChunkVerses)
{
    // Each request gets one slot per chunk up front, so threads that build different chunks write
    // to different slots and need no lock for it. The chunk count is rounded up: 600 verses in
    // chunks of 256 make 3.
    FTexts.resize(FRequests.size());
    FWords.resize(FRequests.size());
    for (std::size_t r = 0; r < FRequests.size(); ++r) {
        if (FRequests[r].Product == TVerseScanProduct::Texts)
            FTexts[r].resize(FChunks);
        else
            FWords[r].resize(FChunks);
    }
    // Both lists are indexed by request; MakeTables fills the one that suits the request's product
    // and leaves the other null there.
    FTextTables.resize(FRequests.size());
    FWordTables.resize(FRequests.size());
}

// FNext only grows, under the lock, so no chunk is handed out twice. Each success raises FActive
// and must be followed by one call of Done, or the build never ends.
bool TVerseScanBuild::Take(std::size_t& chunk)
{
    const std::lock_guard<std::mutex> lock(FLock);
    if (FState != TState::Building || FStopTaking || FNext >= FChunks)
        return false;
    chunk = FNext++;
    ++FActive;
    return true;
}

// Lends the calling thread to the build until no chunk is left to take or stop is set. It does not
// wait for chunks that other threads still have in hand.
void TVerseScanBuild::Help(const std::atomic<bool>* stop)
{
    {
        // A build without verses has no chunk whose end would end it.
        const std::lock_guard<std::mutex> lock(FLock);
        if (FChunks == 0 && FState == TState::Building)
            FState = TState::Cancelled;
    }
    FChanged.notify_all();
    std::size_t chunk = 0;
    // The stop flag is tested before a chunk is taken: one already taken has to be built to its
    // end, so a stop takes effect between chunks.
    while ((!stop || !stop->load(std::memory_order_relaxed)) && Take(chunk))
        BuildChunk(chunk);
}

// Builds what is left with up to the given number of threads, the caller's included, then waits
// for chunks that other threads took. Returns true only if the tables were made.
bool TVerseScanBuild::Complete(unsigned threads)
{
    {
        // Only a snapshot: others may take chunks after the lock is released, and a helper that
        // comes too late simply finds none. With 8 threads and 3 chunks left, min(7, 2) gives 2
        // helpers.
        std::size_t left = 0;
        {
            const std::lock_guard<std::mutex> lock(FLock);
            if (FState == TState::Building && !FStopTaking)
                left = FChunks - FNext;
        }
        // The calling thread helps too; a helper with no chunk to take would only cost its start.
        const std::size_t helpers = std::min<std::size_t>(std::max(threads, 1u) - 1, left > 0 ? left - 1 : 0);
        std::vector<std::jthread> workers;
        workers.reserve(helpers);
        for (std::size_t k = 0; k < helpers; ++k)
            workers.emplace_back([this] { Help(); });
        Help();
    } // the helpers join here
    const auto ended = [this] {
        return FState == TState::Finished || FState == TState::Failed || FState == TState::Cancelled;
    };
    std::unique_lock<std::mutex> lock(FLock);
    // The hook runs without the lock, so it may call methods that take it, such as Ended. If the
    // build ends meanwhile nothing is lost, as the wait below checks the state before it sleeps.
    if (!ended() && FHooks.Waiting) {
        lock.unlock();
        FHooks.Waiting();
        lock.lock();
    }
    FChanged.wait(lock, ended);
    return FState == TState::Finished;
}

// Stops the handing out of chunks and waits until those in hand are done. A build whose chunks
// were all taken before may therefore still finish with tables. Must not be called from a thread
// that is building a chunk or running OnEnd, since it would wait for itself.
void TVerseScanBuild::Cancel()
{
    std::unique_lock<std::mutex> lock(FLock);
    FStopTaking = true;
    // With no chunk in hand no call of Done will follow, so the state has to be set here.
    if (FState == TState::Building && FActive == 0)
        FState = TState::Cancelled;
    FChanged.notify_all();
    FChanged.wait(lock, [this] {
        return FState == TState::Finished || FState == TState::Failed || FState == TState::Cancelled;
    });
}

// The Ending state does not count as ended: the tables or the call of OnEnd are still outstanding
// then.
bool TVerseScanBuild::Ended() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    return FState == TState::Finished || FState == TState::Failed || FState == TState::Cancelled;
}

// Numbers words so that those of the index keep their ids and new ones follow. With 1000 index
// words, a word that FNewWords numbers 2 becomes 1002. MakeTables lists the vocabulary in the same
// order.
std::uint32_t TVerseScanBuild::WordNumber(QStringView word, QHash<QString, std::uint32_t>& seen)
{
    // The index is read by several threads without a lock, so it must not change while the build
    // runs.
    if (FIndexWords)
        if (const int id = FIndexWords->Find(word); id >= 0)
            return std::uint32_t(id);
    // Words the index lacks are rare in most texts (Strong's numbers read as words are not): each chunk
    // asks the shared numbering once per word.
    QString key = word.toString();
    if (const auto it = seen.constFind(key); it != seen.cend())
        return it.value();
    const std::uint32_t base = FIndexWords ? std::uint32_t(FIndexWords->Count()) : 0;
    std::uint32_t id = 0;
    {
        const std::lock_guard<std::mutex> lock(FNewWordsLock);
        id = base + std::uint32_t(FNewWords.Add(word));
    }
    // The key owns its characters, whereas the word is only a view into the verse being split,
    // whose buffers the next verse reuses.
    seen.insert(std::move(key), id);
    return id;
}

void TVerseScanBuild::KeepNumbers(TVerseWordTable::TChunk& part)
{
    // Most numbers fit 16 bits: they are kept so at once, and the room of the 32-bit ones goes to
    // the next chunk, where narrowing them all at the end would leave megabytes of holes behind.
    if (std::all_of(part.Ids.begin(), part.Ids.end(), [](std::uint32_t id) { return id <= 0xffff; }))
        part.Narrow();
    else
        part.Ids.shrink_to_fit();
}

// Runs without the build's lock. No exception may leave it: Done has to be called for each chunk
// taken, and one that escaped a helper thread would end the program.
void TVerseScanBuild::BuildChunk(std::size_t chunk)
{
    bool built = false;
    try {
        if (FHooks.BeforeChunk)
            FHooks.BeforeChunk(chunk);
        // Verses count from 1 and the last chunk may be short: of 600 verses in chunks of 256,
        // chunk 2 covers 513 to 600.
        const int first = int(chunk * FChunkVerses) + 1;
        const int last = std::min(FVerses, first + int(FChunkVerses) - 1);
        std::vector<QString> texts(FRequests.size());
        // The texts of the chunk's verses, per request that keeps texts; kept compactly at its end.
        std::vector<std::vector<QString>> chunkTexts(FRequests.size());
        // These buffers serve all verses of the chunk, which saves allocating them anew for each
        // one.
        QString storage;
        std::vector<QStringView> words;
        std::vector<qsizetype> starts;
        QHash<QString, std::uint32_t> seen;
        for (std::size_t r = 0; r < FRequests.size(); ++r)
            if (FRequests[r].Product == TVerseScanProduct::Words) {
                TVerseWordTable::TChunk& part = FWords[r][chunk];
                // Room for one entry per verse and the leading 0: verses 1 to 256 need 257.
                part.Starts.reserve(std::size_t(last - first) + 2);
                part.Starts.push_back(0);
            } else {
                chunkTexts[r].reserve(std::size_t(last - first) + 1);
            }
        for (int v = first; v <= last; ++v) {
            // The reader has to set the text of each request anew, in the order of FRequests: the
            // strings are not cleared between verses and some have been moved from. It is called
            // from several threads at once.
            FReader(v, texts);
            for (std::size_t r = 0; r < FRequests.size(); ++r) {
                QString& text = texts[r];
                if (FRequests[r].Product == TVerseScanProduct::Texts) {
                    chunkTexts[r].push_back(std::move(text));
                    continue;
                }
                TVerseWordTable::TChunk& part = FWords[r][chunk];
                SplitTextIntoWordViews(text, WordSeparators, false, false, storage, words, starts);
                for (const QStringView word : words)
                    part.Ids.push_back(WordNumber(word, seen));
                // Keeps the running total of words: verses of 5, 0 and 3 words give 0, 5, 5, 8.
                part.Starts.push_back(std::uint32_t(part.Ids.size()));
            }
        }
        for (std::size_t r = 0; r < FRequests.size(); ++r)
            if (FRequests[r].Product == TVerseScanProduct::Words)
                KeepNumbers(FWords[r][chunk]);
            else
                FTexts[r][chunk] = TVerseTextTable::TChunk::Of(chunkTexts[r]);
        // Set last, so that a throw from the reader, from splitting or from packing the texts
        // counts the chunk as failed.
        built = true;
    } catch (...) {
        // A damaged verse text: the build fails, and the scans read verse by verse.
    }
    Done(built);
}

// Books one chunk as done and, if it was the last in hand, settles how the build ends. The switch
// to Ending under the lock ensures that a single thread makes the tables and calls OnEnd, and that
// no further chunk is taken.
void TVerseScanBuild::Done(bool built)
{
    bool makeTables = false;
    bool failed = false;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        --FActive;
        if (built) {
            ++FBuilt;
        } else {
            // A failure does not end the build at once: if another chunk is still in hand, the
            // Done of that one finds FActive at 0 and ends it.
            FFailed = true;
            FStopTaking = true;
        }
        if (FState == TState::Building && FActive == 0) {
            // Tested before FStopTaking, so a build cancelled after its last chunk was taken still
            // yields its tables.
            if (FBuilt == FChunks) {
                FState = TState::Ending;
                makeTables = true;
            } else if (FFailed) {
                FState = TState::Ending;
                failed = true;
            } else if (FStopTaking) {
                FState = TState::Cancelled;
            }
            // Otherwise chunks are left that no thread has taken yet (a worker stopped): the build
            // stays under way for whoever helps next.
        }
    }
    // No lock is needed for the tables: with no chunk in hand and none to be taken, this thread
    // alone uses the slots.
    if (makeTables) {
        try {
            MakeTables();
        } catch (...) {
            makeTables = false;
            failed = true;
        }
    }
    if (makeTables || failed) {
        // Called before the final state is set, so whatever it does is complete when Complete or
        // Cancel returns. It runs outside the lock and may query the build. A cancelled build does
        // not call it.
        if (OnEnd)
            OnEnd(makeTables);
        const std::lock_guard<std::mutex> lock(FLock);
        FState = makeTables ? TState::Finished : TState::Failed;
    }
    FChanged.notify_all();
}

// Moves the chunks out of their slots, so it can run only once per build.
void TVerseScanBuild::MakeTables()
{
    std::vector<QString> vocabulary;
    const int indexWords = FIndexWords ? FIndexWords->Count() : 0;
    // A word's position in this list must equal the number WordNumber gave it: index words first,
    // then the new ones in their own order.
    vocabulary.reserve(std::size_t(indexWords + FNewWords.Count()));
    for (int id = 0; id < indexWords; ++id)
        vocabulary.push_back(FIndexWords->Word(id));
    for (int id = 0; id < FNewWords.Count(); ++id)
        vocabulary.push_back(FNewWords.Word(id));
    // One vocabulary serves every word table of the build.
    std::shared_ptr<const TVerseVocabulary> shared;
    for (std::size_t r = 0; r < FRequests.size(); ++r) {
        if (FRequests[r].Product == TVerseScanProduct::Texts) {
            FTextTables[r] =
                std::make_shared<const TVerseTextTable>(std::move(FTexts[r]), int(FChunkVerses), FVerses);
            continue;
        }
        // Made at the first request for words, so a build of texts alone does without it.
        if (!shared)
            shared = std::make_shared<const TVerseVocabulary>(TWordIdMap(vocabulary));
        FWordTables[r] =
            std::make_shared<const TVerseWordTable>(shared, std::move(FWords[r]), int(FChunkVerses), FVerses);
    }
}

// Returns null for a request that is not part of the build, that asks for words, or whose table is
// not made yet. It takes no lock, so it is meant for OnEnd or for a build that has ended.
std::shared_ptr<const TVerseTextTable> TVerseScanBuild::Texts(const TVerseScanRequest& request) const
{
    for (std::size_t r = 0; r < FRequests.size(); ++r)
        if (FRequests[r] == request)
            return FTextTables[r];
    return nullptr;
}

// The counterpart for word tables, under the same conditions.
std::shared_ptr<const TVerseWordTable> TVerseScanBuild::Words(const TVerseScanRequest& request) const
{
    for (std::size_t r = 0; r < FRequests.size(); ++r)
        if (FRequests[r] == request)
            return FWordTables[r];
    return nullptr;
}

// --- TVerseTextCache ---

TVerseTextCache::TEntry* TVerseTextCache::FindLocked(const TVerseScanRequest& request)
{
    // The caller must hold FLock, and the pointer is valid only until FEntries changes.
    for (TEntry& entry : FEntries)
        if (entry.Request == request) {
            // Each hit counts as a use, which puts off the entry's removal by KeepLocked.
            entry.LastUse = ++FUses;
            return &entry;
        }
    return nullptr;
}

std::shared_ptr<const TVerseTextTable> TVerseTextCache::Find(const TVerseTextKey& key,
                                                             const void* strongsWords)
{
    return FindTexts({key, TVerseScanProduct::Texts, strongsWords});
}

// Returns null both for an unknown request and for one still being built; Building tells them
// apart. The shared pointer keeps the table alive for its user even if the cache drops it.
std::shared_ptr<const TVerseTextTable> TVerseTextCache::FindTexts(const TVerseScanRequest& request)
{
    const std::lock_guard<std::mutex> lock(FLock);
    const TEntry* entry = FindLocked(request);
    return entry ? entry->Texts : nullptr;
}

std::shared_ptr<const TVerseWordTable> TVerseTextCache::FindWords(const TVerseScanRequest& request)
{
    const std::lock_guard<std::mutex> lock(FLock);
    const TEntry* entry = FindLocked(request);
    return entry ? entry->Words : nullptr;
}

// Adds an entry, replacing one for the same request, and drops the least recently used tables
// until it fits. With a limit of 100, tables of 50 and 40 and a new one of 30 make 120; dropping
// the 50, if older, leaves 70. The caller holds FLock and has checked that the entry alone fits
// the limit.
void TVerseTextCache::KeepLocked(TEntry entry)
{
    std::erase_if(FEntries, [&](const TEntry& e) { return e.Request == entry.Request; });
    std::size_t bytes = entry.Bytes;
    for (const TEntry& e : FEntries)
        bytes += e.Bytes;
    while (bytes > FLimit) {
        // Only tables make room; a build under way holds none yet.
        const auto oldest =
            std::min_element(FEntries.begin(), FEntries.end(), [](const TEntry& a, const TEntry& b) {
                // Builds rank as the most recent, so one comes up only when no table is left, and
                // the loop then stops.
                return (a.Build ? ~std::uint64_t(0) : a.LastUse) < (b.Build ? ~std::uint64_t(0) : b.LastUse);
            });
        if (oldest == FEntries.end() || oldest->Build)
            break;
        bytes -= oldest->Bytes;
        FEntries.erase(oldest);
    }
    entry.LastUse = ++FUses;
    FEntries.push_back(std::move(entry));
}

// A table larger than the whole limit is not kept, as it would push out all others. If the same
// request is being built, this entry takes the build's place and KeepBuilt later passes over it.
void TVerseTextCache::Keep(const TVerseTextKey& key, const void* strongsWords,
                           std::shared_ptr<const TVerseTextTable> table)
{
    if (!table || table->Bytes() > FLimit)
        return;
    const std::lock_guard<std::mutex> lock(FLock);
    TEntry entry;
    entry.Request = {key, TVerseScanProduct::Texts, strongsWords};
    entry.Bytes = table->Bytes();
    entry.Texts = std::move(table);
    KeepLocked(std::move(entry));
}

std::shared_ptr<TVerseScanBuild> TVerseTextCache::Building(const TVerseScanRequest& request)
{
    const std::lock_guard<std::mutex> lock(FLock);
    const TEntry* entry = FindLocked(request);
    return entry ? entry->Build : nullptr;
}

// Searches and registers under one hold of the lock, so two callers cannot start builds for the
// same request. For that reason make runs with the lock held and must not call the cache. Returns
// null if nothing is missing; otherwise the caller has to see that the build is run. Builds that
// already cover a request are added to underWay, each once.
std::shared_ptr<TVerseScanBuild> TVerseTextCache::Begin(
    const std::vector<TVerseScanRequest>& requests,
    const std::function<std::shared_ptr<TVerseScanBuild>(std::vector<TVerseScanRequest>)>& make,
    std::vector<std::shared_ptr<TVerseScanBuild>>* underWay)
{
    const std::lock_guard<std::mutex> lock(FLock);
    std::vector<TVerseScanRequest> missing;
    for (const TVerseScanRequest& request : requests) {
        const TEntry* entry = FindLocked(request);
        if (!entry) {
            if (std::find(missing.begin(), missing.end(), request) == missing.end())
                missing.push_back(request);
        } else if (entry->Build && underWay &&
                   std::find(underWay->begin(), underWay->end(), entry->Build) == underWay->end()) {
            underWay->push_back(entry->Build);
        }
    }
    if (missing.empty())
        return nullptr;
    std::shared_ptr<TVerseScanBuild> build = make(missing);
    // The entries are added only after make has returned, so if it throws none is left pointing to
    // a build that does not exist.
    for (const TVerseScanRequest& request : missing) {
        TEntry entry;
        entry.Request = request;
        entry.Build = build;
        entry.LastUse = ++FUses;
        FEntries.push_back(std::move(entry));
    }
    return build;
}

// Replaces the entries of an ended build with its tables.
void TVerseTextCache::KeepBuilt(const TVerseScanBuild& build)
{
    const std::lock_guard<std::mutex> lock(FLock);
    for (const TVerseScanRequest& request : build.Requests()) {
        // Matching the build as well as the request keeps tables from coming back after their
        // entry was cleared or replaced.
        const auto at = std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) {
            return e.Request == request && e.Build.get() == &build;
        });
        if (at == FEntries.end())
            continue; // dropped meanwhile
        FEntries.erase(at);
        TEntry entry;
        entry.Request = request;
        entry.Texts = build.Texts(request);
        entry.Words = build.Words(request);
        entry.Bytes = entry.Texts ? entry.Texts->Bytes() : entry.Words ? entry.Words->Bytes() : 0;
        // A table over the limit leaves no entry at all, so the next Begin for that request starts
        // a new build.
        if (entry.Bytes <= FLimit)
            KeepLocked(std::move(entry));
    }
}

// Removes only entries still tied to the build; those already turned into tables no longer name it
// and stay.
void TVerseTextCache::Forget(const TVerseScanBuild& build)
{
    const std::lock_guard<std::mutex> lock(FLock);
    std::erase_if(FEntries, [&](const TEntry& e) { return e.Build.get() == &build; });
}

// Must be called without FLock: Cancel waits for a running OnEnd, which would block for good if it
// calls KeepBuilt or Forget, as both take that lock.
void TVerseTextCache::CancelAndForget(const std::vector<std::shared_ptr<TVerseScanBuild>>& builds)
{
    for (const std::shared_ptr<TVerseScanBuild>& build : builds)
        build->Cancel();
    for (const std::shared_ptr<TVerseScanBuild>& build : builds)
        Forget(*build);
}

// Ends the builds of one owner and leaves finished tables in place. They are gathered under the
// lock, once each although a build has an entry per request, and cancelled after it is released.
void TVerseTextCache::CancelBuildsOf(const void* owner)
{
    std::vector<std::shared_ptr<TVerseScanBuild>> builds;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        for (const TEntry& entry : FEntries)
            if (entry.Build && entry.Build->Owner() == owner &&
                std::find(builds.begin(), builds.end(), entry.Build) == builds.end())
                builds.push_back(entry.Build);
    }
    CancelAndForget(builds);
}

// Cancels builds first and empties the list afterwards, so tables that a build still delivered
// during the wait are dropped as well.
void TVerseTextCache::Clear()
{
    std::vector<std::shared_ptr<TVerseScanBuild>> builds;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        for (const TEntry& entry : FEntries)
            if (entry.Build && std::find(builds.begin(), builds.end(), entry.Build) == builds.end())
                builds.push_back(entry.Build);
    }
    CancelAndForget(builds);
    std::vector<TEntry> dropped;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        dropped.swap(FEntries);
    }
    // The tables no scan holds are freed here, outside the lock.
}

std::size_t TVerseTextCache::KeptBytes() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    std::size_t bytes = 0;
    for (const TEntry& entry : FEntries)
        bytes += entry.Bytes;
    return bytes;
}

// Counts entries that hold a table; those of builds under way are left out.
int TVerseTextCache::KeptCount() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    return int(std::count_if(FEntries.begin(), FEntries.end(),
                             [](const TEntry& e) { return e.Texts != nullptr || e.Words != nullptr; }));
}
