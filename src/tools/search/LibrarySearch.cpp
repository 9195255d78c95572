/*
 * Runs one search text over the Bibles and resources of a result store. RunLibrarySearch walks the
 * nodes in order under the module search lock, and SearchStoreNode searches one node and records
 * its matches in the store. A failure in one module is caught, its partial result is undone and
 * its title is noted as skipped, so the remaining modules are still searched.
 */
#include "tools/search/LibrarySearch.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/SearchResultStore.h"
#include "platform/Exception.h"

namespace {

QString NodeTitle(const TBigSearchNode& Node)
{
    // A node with neither module gets an empty title.
    if (Node.Bible)
        return Node.Bible->Title();
    if (Node.Resource)
        return Node.Resource->Title();
    return {};
}

const QString kPatternTooComplex = QStringLiteral("the search pattern is too complex to match");

} // namespace

// Index must name an existing node, as the pointer is used unchecked. Failures leave as exceptions
// for the caller to clean up after.
void SearchStoreNode(TSearchResultStore& Store, int Index)
{
    TBigSearchNode& node = *Store.GetNode(Index);
    const QString& text = Store.SearchString();
    if (node.Bible) {
        TQVBibleSearch search(*node.Bible);
        const TVerseList verses =
            Store.EvaluateString
                ? search.GetVersesMatchingExpression(text, Store.BibleSearchOptions, node.SearchKeysData, -1, -1)
                : search.GetVersesWithPhrase(text, Store.BibleSearchOptions, node.SearchKeysData, -1, -1);
        // A pattern the engine gave up on leaves an arbitrary part of the result: none is kept.
        if (node.SearchKeysData.SearchProperties.StringSearch.RegExTooComplex)
            throw Exception(kPatternTooComplex);
        // Reached only when the pattern check passed, so a search that was given up adds no
        // verses.
        Store.AddVerseMatches(Index, verses);
    } else if (node.Resource) {
        const TEntryIndexArray entries =
            Store.EvaluateString ? node.Resource->GetEntriesMatchingExpression(
                                       text, Store.ResourceSearchOptions, node.SearchKeysData, -1, -1)
                                 : node.Resource->GetEntriesWithPhrase(text, Store.ResourceSearchOptions,
                                                                       node.SearchKeysData, -1, -1);
        Store.AddEntryMatches(Index, entries);
    }
}

void RunLibrarySearch(TSearchResultStore& Store, const std::atomic<bool>& Stop, const TLibrarySearchReport& Report)
{
    // Taken before the store is reset and held to the end of the run, not per module.
    const TModuleSearchLock searching(ModuleSearchMutex());
    Store.ResultCount = 0;
    Store.SkippedModules.clear();
    // Stop is read between modules; a search already under way is not handed it, and results
    // stored so far remain.
    for (int i = 0; i < Store.Count() && !Stop.load(); ++i) {
        TBigSearchNode& node = *Store.GetNode(i);
        const QString title = NodeTitle(node);
        if (Report.ModuleStarted && (node.Bible || node.Resource))
            Report.ModuleStarted(title);
        // Kept for the rollback: with 40 results before a module that fails after adding 12, the
        // count returns to 40.
        const int before = Store.ResultCount;
        QString failure;
        try {
            SearchStoreNode(Store, i);
        } catch (const Exception& e) {
            failure = e.Message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("unexpected error");
        }
        // Tests for null, not empty, so an exception with an empty message text still counts as a
        // failure.
        if (!failure.isNull()) {
            // Whatever the failed search marked before it raised is dropped with its count.
            node.Matches.Clear();
            node.SearchKeysData = TQVSearchKeysData();
            Store.ResultCount = before;
            Store.SkippedModules << title + QStringLiteral(": ") + failure;
        }
        // Called for failed and empty nodes too, so the position reaches Count() unless the run is
        // stopped.
        if (Report.ModuleDone)
            Report.ModuleDone(i + 1, Store.ResultCount);
    }
}
