#pragma once

// The run of a library search over the nodes of a result store, as the progress window's worker
// performs it: one module after the other, each module's hits turned into its node's bits at once.

#include <QString>

#include <atomic>
#include <functional>

class TSearchResultStore;

/// What a run reports as it goes; called on the thread that runs the search. Either may be empty.
struct TLibrarySearchReport
{
    /// A module's search begins: its title.
    std::function<void(const QString& Title)> ModuleStarted;
    /// A module is done (searched, skipped or of no searchable kind): modules done so far and the
    /// store's `ResultCount`.
    std::function<void(int Done, int Found)> ModuleDone;
};

/// Searches node `Index` of `Store` (a Bible by its verses, a book or commentary by its entries,
/// with the store's options and the node's own keys) and records its hits in the node and in
/// `ResultCount`. Raises what the module's search raises; the node then holds no hits.
void SearchStoreNode(TSearchResultStore& Store, int Index);

/// The whole run: sets `ResultCount` to 0 and clears `SkippedModules`, then searches every node in
/// store order until `Stop` is set (read before each module, never during one). A module whose
/// search raises, or gives up on a pattern too complex to match, is skipped with its title and the
/// reason in `SkippedModules`, and the run goes on. Holds the module-search guard for its duration,
/// so module files are not swapped under it.
void RunLibrarySearch(TSearchResultStore& Store, const std::atomic<bool>& Stop,
                      const TLibrarySearchReport& Report = {});
