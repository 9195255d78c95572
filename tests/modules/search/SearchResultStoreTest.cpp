// The result store of multi-module searches: nodes and their sizes, the index check, and how found
// verses and entries are recorded and counted.
#include "modules/search/SearchResultStore.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// Stand-ins for modules: the store only keeps their addresses.
const int kBibleTag = 0;
const int kBookTag = 0;
const auto* const kBible = reinterpret_cast<const TQVBibleModule*>(&kBibleTag);
const auto* const kBook = reinterpret_cast<const TQVDictionaryModule*>(&kBookTag);

} // namespace

TEST(SearchResultStore, StartsEmptyAsAPhraseSearchWithNoOptions)
{
    const TSearchResultStore store(QStringLiteral("grace & truth"));
    EXPECT_EQ(store.SearchString(), QStringLiteral("grace & truth"));
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.BibleSearchOptions.Bits(), 0);
    EXPECT_EQ(store.ResourceSearchOptions.Bits(), 0);
    EXPECT_FALSE(store.EvaluateString);
    EXPECT_EQ(store.ResultCount, 0);
}

TEST(SearchResultStore, NodesKeepTheirModuleOrderAndSize)
{
    TSearchResultStore store(QStringLiteral("love"));
    EXPECT_EQ(store.AddNode(kBible, 31102), 0);
    EXPECT_EQ(store.AddNode(kBook, 5000), 1);
    EXPECT_EQ(store.AddNode(kBook, -3), 2);
    ASSERT_EQ(store.Count(), 3);

    const PBigSearchNode bible = store.GetNode(0);
    EXPECT_EQ(bible->Bible, kBible);
    EXPECT_EQ(bible->Resource, nullptr);
    EXPECT_EQ(bible->Module(), static_cast<const void*>(kBible));
    EXPECT_EQ(bible->Matches.Count(), 31102);
    EXPECT_EQ(bible->Matches.NextMember(0, 31101), 31102) << "a new node has no bit set";
    EXPECT_TRUE(bible->SearchKeysData.SearchNodes.empty());

    EXPECT_EQ(store.GetNode(1)->Resource, kBook);
    EXPECT_EQ(store.GetNode(1)->Matches.Count(), 5000);
    EXPECT_EQ(store.GetNode(2)->Matches.Count(), 0) << "a negative count gives an empty set";
    // Each node has its own keys: filling one leaves the others alone.
    AddSearchNode(store.GetNode(1)->SearchKeysData);
    EXPECT_TRUE(store.GetNode(0)->SearchKeysData.SearchNodes.empty());
    EXPECT_EQ(store.GetNode(1)->SearchKeysData.SearchNodes.size(), 1u);
}

TEST(SearchResultStore, GetNodeOutsideTheNodesRaisesItsMessage)
{
    TSearchResultStore store(QStringLiteral("x"));
    store.AddNode(kBook, 10);
    store.AddNode(kBook, 10);
    for (const int index : {-1, 2, 1000}) {
        try {
            store.GetNode(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Index out of range (%1)").arg(index));
        }
    }
    EXPECT_NO_THROW(store.GetNode(1));
}

TEST(SearchResultStore, FoundEntriesAndVersesSetTheirBitsAndCountOnce)
{
    TSearchResultStore store(QStringLiteral("x"));
    const int book = store.AddNode(kBook, 10);
    const int bible = store.AddNode(kBible, 100);

    // Entry 10 lies outside a 10-entry book (a damaged index); entry 3 is reported twice.
    store.AddEntryMatches(book, {0, 3, 3, 9, 10});
    EXPECT_EQ(store.ResultCount, 3);
    const TBooleanArray& entries = store.GetNode(book)->Matches;
    for (int e = 0; e < entries.Count(); ++e)
        EXPECT_EQ(entries[e], e == 0 || e == 3 || e == 9) << e;

    // Verse v sets bit v-1; verse 0 and verses past the Bible are not counted.
    store.AddVerseMatches(bible, {0, 1, 50, 100, 101});
    EXPECT_EQ(store.ResultCount, 6);
    const TBooleanArray& verses = store.GetNode(bible)->Matches;
    EXPECT_TRUE(verses[0]);
    EXPECT_TRUE(verses[49]);
    EXPECT_TRUE(verses[99]);
    EXPECT_EQ(verses.NextMember(1, 48), 49);

    EXPECT_THROW(store.AddEntryMatches(2, {0}), Exception);
}
