#pragma once

// The result store of searches over several modules (the whole library, a set of modules, or one book
// or commentary): per searched module, which of its verses or entries matched and with which keys.

#include "modules/common/BooleanArray.h"
#include "modules/resource/QVResourceSearch.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/search/QVSearchWordLookup.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TQVBibleModule;
class TQVDictionaryModule;

/// The record of one searched module (`TBigSearchNode`). A node belongs to its store; its address
/// stays valid for the store's life.
struct TBigSearchNode
{
    TBigSearchNode(const TQVBibleModule* Bible, const TQVDictionaryModule* Resource, int EntryCount)
        : Bible(Bible), Resource(Resource), Matches(EntryCount)
    {
    }

    /// The module searched: exactly one of the two is set (a commentary is a `Resource`). A reference,
    /// not owned: the main window may delete a user module while the results are shown, so a reader
    /// compares it with the main window's module lists (LiveModule) before using it.
    const TQVBibleModule* Bible = nullptr;
    const TQVDictionaryModule* Resource = nullptr;
    /// One bit per verse of a Bible (bit i: verse i+1) or per entry of a book or commentary (bit i:
    /// entry i; for a commentary the 0-based verse index). Its size is fixed when the node is added.
    TBooleanArray Matches;
    /// The parsed keys of this module's search and its match counts, to mark the hits later; empty
    /// until the module is searched; never shared with another node.
    TQVSearchKeysData SearchKeysData;

    /// The module as an identity, for comparisons only.
    const void* Module() const
    {
        return Bible ? static_cast<const void*>(Bible) : static_cast<const void*>(Resource);
    }
};
using PBigSearchNode = TBigSearchNode*;

/// The result store of a library search (`TSearchResultStore`): the search string, the options, and
/// one node per searched module in the order they were added. Whoever makes a store owns it until it
/// hands it to a results tree, which owns it from then on; a store that is not shown is freed at
/// once. The search fills the nodes (only it sets bits); readers read them afterwards. One thread at
/// a time.
class TSearchResultStore
{
public:
    explicit TSearchResultStore(const QString& SearchString) : FSearchString(SearchString) {}
    TSearchResultStore(const TSearchResultStore&) = delete;
    TSearchResultStore& operator=(const TSearchResultStore&) = delete;

    /// Appends a node for `Bible` with `EntryCount` bits (the Bible's NumberOfVerses), all clear, and
    /// empty keys; returns its index (the node count before the call). A negative count gives none.
    int AddNode(const TQVBibleModule* Bible, int EntryCount);
    /// The same for a book or commentary (`EntryCount`: its EntryCount).
    int AddNode(const TQVDictionaryModule* Resource, int EntryCount);
    /// The node at `Index`; raises "Index out of range (%d)" when `Index` is below 0 or not below
    /// `Count`.
    PBigSearchNode GetNode(int Index) const;
    int Count() const { return int(FResultNodes.size()); }
    /// Records the entries `Entries` (0-based) of a book or commentary node as found: each sets its
    /// bit and adds 1 to `ResultCount`. Entries outside the node's size (a damaged index) and
    /// repeated entries are not counted. Raises as GetNode for a bad index.
    void AddEntryMatches(int Index, const TEntryIndexArray& Entries);
    /// The same for the verses `Verses` (1-based) of a Bible node: bit v-1 for verse v.
    void AddVerseMatches(int Index, const TVerseList& Verses);
    const QString& SearchString() const { return FSearchString; }

    /// Options of the Bible nodes' searches; empty on creation.
    TQVBibleSearchOptions BibleSearchOptions;
    /// Options of the book and commentary nodes' searches; empty on creation.
    TQVResourceSearchOptions ResourceSearchOptions;
    /// True: the search string is a Boolean expression; false: one word or phrase.
    bool EvaluateString = false;
    /// Matches of the last run: every matching verse and every matching entry counts once.
    std::int32_t ResultCount = 0;
    /// The titles of the modules whose search failed in the last run (a module being rebuilt, a
    /// damaged file, a pattern the engine gave up on), each with the reason, "Title: reason"; their
    /// nodes hold no hits, and `ResultCount` counts only the other modules.
    QStringList SkippedModules;

private:
    int Append(std::unique_ptr<TBigSearchNode> Node);
    /// Sets bit `Bit` of `Node` unless it is outside or set already; counts it when it sets it.
    void AddMatch(TBigSearchNode& Node, int Bit);

    QString FSearchString;
    std::vector<std::unique_ptr<TBigSearchNode>> FResultNodes;
};
