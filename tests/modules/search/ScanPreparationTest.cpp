// The tables that scans keep (verse texts, and verse words as numbers), built by the idle worker after
// a Bible opens and shared with a scan that comes while they are built: every search kind finds what
// reading the text verse by verse finds, word numbers hold exactly the phrases the text holds, no
// chunk is ever built twice, and a search that races the worker (held inside a chunk by a gate, never
// by timing) returns the same verses.
#include "modules/search/ScanPreparation.h"
#include "SearchBibleFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/QVBibleStringSearch.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/words/QVParseWords.h"

#include <QTemporaryDir>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace SearchBibleFixture;

namespace {

constexpr int kVerses = 15;
/// Two verses a chunk: the fixture's 15 verses make 8 chunks.
constexpr int kChunkVerses = 2;
constexpr int kChunks = 8;

struct TScanCase
{
    const char* Name;
    QString Text;
    TQVBibleSearchOptions Options;
    /// The search reads enough verses to take part in a build under way (a short one reads verse by
    /// verse instead of waiting for a whole table).
    bool Shares;
};

const TScanCase kScans[] = {
    {"pattern", u"\\bl\\w*t\\b"_qs, {bsoRegEx}, true},
    {"character string", u"the"_qs, {bsoCharacterString}, true},
    {"words of Christ", u"*"_qs, {bsoWordsOfChristOnly}, true},
    {"phrase of common words", u"the earth"_qs, {}, true},
    {"phrase read in one verse", u"the Lord house"_qs, {}, false},
};

/// What a search found: its verses, its matches and each verse's count.
struct TFound
{
    std::vector<int> Verses;
    int MatchCount = 0;
    TVerseMatchCounts Counts;

    bool operator==(const TFound&) const = default;
};

TFound Search(const TQVBibleModule& bible, const TScanCase& c, const TVerseRangeList& ranges = {})
{
    TQVBibleSearchDataStruct data;
    data.Bible = &bible;
    data.Text = c.Text;
    data.Options = c.Options;
    data.Ranges = ranges;
    TVerseList verses;
    SearchBibleModule(data, verses);
    const TSearchProperties& p = data.SearchResultKeysData.SearchProperties;
    return {std::vector<int>(verses.begin(), verses.end()), p.MatchCount, p.VerseMatchCounts};
}

/// The search one verse at a time on a Bible that keeps nothing: a scan of one verse reads it from
/// the file.
TFound ReadVerseByVerse(const TQVBibleModule& bible, const TScanCase& c)
{
    TFound all;
    all.Counts.assign(kStandardVerseCount, 0);
    for (int v = 1; v <= bible.NumberOfVerses(); ++v) {
        const TFound one = Search(bible, c, {{v, v}});
        all.Verses.insert(all.Verses.end(), one.Verses.begin(), one.Verses.end());
        all.MatchCount += one.MatchCount;
        all.Counts[std::size_t(v) - 1] = one.Counts[std::size_t(v) - 1];
    }
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 0) << c.Name << ": one verse is read, not kept";
    return all;
}

/// Holds the first chunk taken (the worker's) until a scan begins to wait for it.
class TGate
{
public:
    void HoldFirst()
    {
        std::unique_lock<std::mutex> lock(FLock);
        if (FUsed)
            return;
        FUsed = FHeld = true;
        FChanged.notify_all();
        FChanged.wait(lock, [this] { return FReleased; });
    }
    void WaitHeld()
    {
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [this] { return FHeld; });
    }
    void Release()
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FReleased = true;
        FChanged.notify_all();
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FUsed = false, FHeld = false, FReleased = false;
};

class ScanPreparation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPath = FDir.filePath(u"Search.qv6bible"_qs);
        WriteBibleModule(FPath, SearchBibleSource());
        const TQVBibleModule reader(FPath);
        ASSERT_EQ(reader.NumberOfVerses(), kVerses);
        for (const TScanCase& c : kScans)
            FExpected.push_back(ReadVerseByVerse(reader, c));
    }

    QTemporaryDir FDir;
    QString FPath;
    /// Per case, what reading verse by verse finds.
    std::vector<TFound> FExpected;
};

TEST_F(ScanPreparation, EveryKindFindsWhatReadingVerseByVerseFinds)
{
    ASSERT_FALSE(FExpected[0].Verses.empty());
    const TQVBibleModule prepared(FPath);
    TScanPreparation({&prepared}).Wait();
    EXPECT_EQ(prepared.KeptVerseTexts().KeptCount(), 3) << "the common scans' three tables";
    const TQVBibleModule unprepared(FPath);
    for (std::size_t i = 0; i < std::size(kScans); ++i) {
        EXPECT_EQ(Search(prepared, kScans[i]), FExpected[i]) << kScans[i].Name << ", prepared";
        EXPECT_EQ(Search(unprepared, kScans[i]), FExpected[i]) << kScans[i].Name << ", built by the scan";
        EXPECT_EQ(Search(prepared, kScans[i]), FExpected[i]) << kScans[i].Name << ", again";
    }
    EXPECT_EQ(prepared.KeptVerseTexts().KeptCount(), 3) << "the scans read the prepared tables";
}

// The words kept as numbers must hold a phrase exactly where the text does: possessives, case forms,
// any word, Strong's numbers, footnotes and the words of Christ.
TEST_F(ScanPreparation, WordNumbersHoldWhatTheTextHolds)
{
    const TQVBibleModule bible(FPath);
    struct Case
    {
        QString Phrase;
        TQVBibleSearchOptions Options;
    } cases[] = {
        {u"the Lord house"_qs, {}},
        {u"the lord"_qs, {}},
        {u"God * love"_qs, {}},
        {u"and the"_qs, {}},
        {u"H7225 God"_qs, {}},
        {u"Or waste"_qs, {bsoIncludeFootnotes}},
        {u"kingdom of heaven"_qs, {bsoWordsOfChristOnly}},
        {u"* of"_qs, {}},
        {u"loved the"_qs, {bsoStemming}},
        {u"zebra the"_qs, {}},
    };
    for (const Case& c : cases) {
        TQVSearchKeysData keys;
        TQVBibleSearch(bible).GetVersesWithPhrase(c.Phrase, c.Options, keys, {{1, kVerses}});
        ASSERT_EQ(keys.SearchNodes.size(), 1u);
        const auto& sequence = keys.SearchNodes.front().MatchSequence;
        const TVerseTextKey key =
            PhraseTextKey(c.Phrase.contains(u"H7225"_qs), c.Options.Contains(bsoIncludeFootnotes),
                          c.Options.Contains(bsoWordsOfChristOnly));
        const std::shared_ptr<const TVerseWordTable> table = bible.VerseWordsForScan(key, kVerses);
        ASSERT_NE(table, nullptr);
        const TMatchSequenceOverWords numbers(*table, sequence);
        for (int v = 1; v <= kVerses; ++v) {
            const QString text = bible.ScanVerseText(v, key);
            EXPECT_EQ(table->WithWords(v, [&](auto ids) { return numbers.Holds(ids); }),
                      !text.isEmpty() &&
                          TextContainsMatchSequence(text, WordSeparators, sequence, false, false))
                << c.Phrase.toStdString() << ", verse " << v;
            // The numbers are the words of the text, in order.
            QString storage;
            std::vector<QStringView> words;
            std::vector<qsizetype> starts;
            SplitTextIntoWordViews(text, WordSeparators, false, false, storage, words, starts);
            std::vector<QString> numbered;
            table->WithWords(v, [&](auto ids) {
                for (const auto id : ids)
                    numbered.push_back(table->Vocabulary().Word(int(id)));
            });
            ASSERT_EQ(numbered.size(), words.size()) << "verse " << v;
            for (std::size_t k = 0; k < words.size(); ++k)
                EXPECT_EQ(numbered[k], words[k].toString()) << "verse " << v;
        }
    }
}

TEST_F(ScanPreparation, ASearchRacingTheWorkerTakesTheChunksLeftAndReturnsTheSameVerses)
{
    for (std::size_t i = 0; i < std::size(kScans); ++i) {
        const TScanCase& c = kScans[i];
        const TQVBibleModule bible(FPath);
        TGate gate;
        std::atomic<int> byWorker{0}, byOthers{0};
        std::thread::id workerThread;
        TVerseScanHooks hooks;
        hooks.ChunkVerses = kChunkVerses;
        hooks.BeforeChunk = [&](std::size_t) {
            ++(std::this_thread::get_id() == workerThread ? byWorker : byOthers);
            gate.HoldFirst();
        };
        hooks.Waiting = [&] { gate.Release(); };
        const std::atomic<bool> stop{false};
        std::mutex started;
        std::unique_lock<std::mutex> startLock(started);
        std::jthread worker([&] {
            {
                const std::lock_guard<std::mutex> lock(started);
            }
            bible.PrepareScans(CommonScanRequests(bible), stop, hooks);
        });
        workerThread = worker.get_id();
        startLock.unlock();
        gate.WaitHeld(); // the worker is inside its first chunk

        EXPECT_EQ(Search(bible, c), FExpected[i]) << c.Name;
        gate.Release(); // a scan that read verse by verse never waited
        worker.join();
        EXPECT_EQ(byWorker + byOthers, kChunks) << c.Name << ": each chunk is built once";
        EXPECT_EQ(byWorker, c.Shares ? 1 : kChunks) << c.Name;
        EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 3) << c.Name;
        EXPECT_EQ(Search(bible, c), FExpected[i]) << c.Name << ", again";
    }
}

TEST_F(ScanPreparation, AStoppedWorkerLeavesTheChunksLeftToTheNextScan)
{
    const TQVBibleModule bible(FPath);
    std::atomic<bool> stop{false};
    std::atomic<int> chunks{0};
    TVerseScanHooks hooks;
    hooks.ChunkVerses = kChunkVerses;
    hooks.BeforeChunk = [&](std::size_t chunk) {
        ++chunks;
        if (chunk == 3)
            stop = true; // this chunk is still built, no later one by the worker
    };
    bible.PrepareScans(CommonScanRequests(bible), stop, hooks);
    EXPECT_EQ(chunks, 4);
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 0) << "nothing is kept of a build under way";
    EXPECT_EQ(Search(bible, kScans[0]), FExpected[0]);
    EXPECT_EQ(chunks, kChunks);
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 3);
}

TEST_F(ScanPreparation, ScansThatCameFirstLeaveTheWorkerNothingToBuild)
{
    const TQVBibleModule bible(FPath);
    for (std::size_t i = 0; i < std::size(kScans); ++i)
        EXPECT_EQ(Search(bible, kScans[i]), FExpected[i]) << kScans[i].Name;
    std::atomic<int> chunks{0};
    TVerseScanHooks hooks;
    hooks.BeforeChunk = [&](std::size_t) { ++chunks; };
    const std::atomic<bool> stop{false};
    bible.PrepareScans(CommonScanRequests(bible), stop, hooks);
    EXPECT_EQ(chunks, 0);
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 3);
}

TEST_F(ScanPreparation, TheWorkerPreparesTheBiblesInOrderAndEndsWithThem)
{
    TBibleModuleSource other = SearchBibleSource();
    other.ShortTitle = u"OTB"_qs; // another file, with tables of its own
    const QString otherPath = FDir.filePath(u"Other.qv6bible"_qs);
    WriteBibleModule(otherPath, other);
    TQVBibleModule first(FPath), second(otherPath);
    const std::vector<TQVBibleModule*> bibles{&first, &second};
    EXPECT_EQ(TScanPreparation::CurrentFirst(bibles, &second),
              (std::vector<const TQVBibleModule*>{&second, &first}));
    EXPECT_EQ(TScanPreparation::CurrentFirst(bibles, nullptr),
              (std::vector<const TQVBibleModule*>{&first, &second}));

    // The worker builds at a lower priority than the window's thread.
    std::atomic<int> niceness{-100};
    TVerseScanHooks hooks;
    hooks.BeforeChunk = [&](std::size_t) { niceness = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); };
    TScanPreparation worker(TScanPreparation::CurrentFirst(bibles, &second), hooks);
    worker.Wait();
    EXPECT_TRUE(worker.Done());
    EXPECT_EQ(niceness, std::max(kPreparationNiceness, ::getpriority(PRIO_PROCESS, 0)));
    EXPECT_EQ(first.KeptVerseTexts().KeptCount(), 3);
    EXPECT_EQ(second.KeptVerseTexts().KeptCount(), 3);

    // A Bible and its Strong's twin (one file) share the words of their phrases; the twin keeps its
    // own text, which shows the Strong's numbers as words.
    const TQVBibleModule bible(FPath);
    TQVBibleModule twin(FPath, &bible);
    twin.SetShowStrongs(true);
    TScanPreparation({&bible, &twin}).Wait();
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 4);
    EXPECT_EQ(Search(twin, kScans[3]), FExpected[3]) << "the twin's phrase";
    EXPECT_EQ(bible.KeptVerseTexts().KeptCount(), 4) << "read from the words prepared for its Bible";

    // A worker that ends at once (the program closing) stops; the Bibles stay sound.
    const TQVBibleModule third(FPath);
    {
        const TScanPreparation closing({&third});
    }
    EXPECT_EQ(Search(third, kScans[0]), FExpected[0]);
}

} // namespace
