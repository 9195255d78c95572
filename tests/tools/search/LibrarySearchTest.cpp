// The library search's run over a result store (the progress window's worker), the groups of its
// results tree, and the pages of hits the tree shows: snippets, status lines, page links, escaping.
#include "tools/search/LibrarySearch.h"
#include "tools/search/ResultsTreeModel.h"
#include "tools/search/SearchResultsPage.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/ResourceFixture.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/SearchResultStore.h"
#include "support/KernelWait.h"


#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Character 1 opens a hit and character 2 closes it in the marked text that the snippet tests
// build. SnippetHtml turns the pair into the highlight span, so the two must stay balanced.
const QChar kOpen(1), kClose(2);

/// A store over the whole default library, Bibles first, as the full-library search builds it.
class LibraryRun : public DefaultLibraryTest
{
protected:
    // The order of the AddNode calls fixes the node numbers that the tests rely on: node 0 is the
    // first Bible, read as the KJV below, and the last node is the last commentary.
    std::unique_ptr<TSearchResultStore> Store(const QString& text, bool expression) const
    {
        auto store = std::make_unique<TSearchResultStore>(text);
        // OwnHits reads this flag and the options back from the store, so the run and the direct
        // search it is compared with ask the same question.
        store->EvaluateString = expression;
        // Each node is registered with the size of its module: verses for a Bible, entries for a
        // dictionary or commentary.
        for (TQVBibleModule* bible : FMain->FBibles)
            store->AddNode(bible, bible->NumberOfVerses());
        for (TQVDictionaryModule* book : FMain->FDictionaries)
            store->AddNode(book, book->EntryCount());
        for (TQVCommentaryModule* commentary : FMain->FCommentaries)
            store->AddNode(commentary, commentary->EntryCount());
        return store;
    }
    /// What the module of node `i` finds on its own.
    static int OwnHits(const TSearchResultStore& store, int i)
    {
        const TBigSearchNode& node = *store.GetNode(i);
        // The direct search gets its own keys object, so the SearchKeysData that the run left in
        // the node is not touched.
        TQVSearchKeysData keys;
        // A node stands for either a Bible or a resource. A null Bible pointer means that Resource
        // is the one to search, which covers dictionaries and commentaries alike.
        if (node.Bible) {
            TQVBibleSearch search(*node.Bible);
            return int((store.EvaluateString
                            ? search.GetVersesMatchingExpression(store.SearchString(), store.BibleSearchOptions, keys)
                            : search.GetVersesWithPhrase(store.SearchString(), store.BibleSearchOptions, keys))
                           .size());
        }
        return int((store.EvaluateString ? node.Resource->GetEntriesMatchingExpression(
                                               store.SearchString(), store.ResourceSearchOptions, keys, -1, -1)
                                         : node.Resource->GetEntriesWithPhrase(store.SearchString(),
                                                                               store.ResourceSearchOptions, keys, -1, -1))
                       .size());
    }
};

// Expected counts come from OwnHits instead of fixed numbers, so the test does not depend on how
// often a word occurs in the library's texts. It needs only that each query finds something
// somewhere.
TEST_F(LibraryRun, EachModuleCountsWhatItsOwnSearchFinds)
{
    struct Case
    {
        const char* text;
        // True searches for an expression such as "faith & hope", false for the text as one
        // phrase.
        bool expression;
    } cases[] = {{"love", true}, {"faith & hope", true}, {"in the beginning", false}, {"Nicodemus", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto store = Store(QString::fromUtf8(c.text), c.expression);
        // Nothing sets the flag in this test, so the run goes through every node.
        std::atomic<bool> stop{false};
        RunLibrarySearch(*store, stop);
        int total = 0;
        for (int i = 0; i < store->Count(); ++i) {
            const int hits = int(NodeMatchIndexes(*store->GetNode(i)).size());
            EXPECT_EQ(hits, OwnHits(*store, i)) << "node " << i;
            total += hits;
        }
        // The store's total is checked apart from the nodes: a module added twice or left out of
        // the sum fails here even when each node's own list is right.
        EXPECT_EQ(store->ResultCount, total);
        // Without this, a run and a direct search that both found nothing would agree on zero and
        // pass.
        EXPECT_GT(total, 0);
        EXPECT_TRUE(store->SkippedModules.isEmpty());
    }
}

// The tree is flattened to one line per group, "group: child, child", so that a single comparison
// covers the captions, their order and the counts.
TEST_F(LibraryRun, GroupsFollowTheStoreAndCountEachModulesHits)
{
    auto store = Store(QStringLiteral("Nicodemus"), true);
    std::atomic<bool> stop{false};
    RunLibrarySearch(*store, stop);
    const TNodeInfoList groups = BuildSearchResultGroups(*store);
    QStringList shown;
    for (const auto& group : groups) {
        QStringList children;
        for (const auto& child : group->ChildNodeList)
            children << child->Caption;
        shown << group->Caption + QStringLiteral(": ") + children.join(QStringLiteral(", "));
    }
    // The counts are taken from the run; only the names KJV and WEB and their places as nodes 0
    // and 1 are fixed by the test.
    const int kjv = int(NodeMatchIndexes(*store->GetNode(0)).size());
    const int web = int(NodeMatchIndexes(*store->GetNode(1)).size());
    // The first and the last group are read below, and they have to be different ones: Bibles at
    // the top, commentaries at the end.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0].toStdString(), QStringLiteral("Bibles: KJV (%1), WEB (%2)").arg(kjv).arg(web).toStdString());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Commentaries: MHCC ("))) << shown.last().toStdString();
}

// The flag is raised from inside the run's own callback, so the moment of stopping is the same
// every time and needs no second thread or timing.
TEST_F(LibraryRun, StopEndsTheRunAfterTheModuleBeingSearched)
{
    auto store = Store(QStringLiteral("love"), true);
    std::atomic<bool> stop{false};
    TLibrarySearchReport report;
    QStringList started;
    // The callback fires when a module starts, before its hits are counted. The flag is therefore
    // already up while the first module is searched, and that module must still be finished.
    report.ModuleStarted = [&](const QString& title) {
        started << title;
        stop.store(true);
    };
    RunLibrarySearch(*store, stop, report);
    EXPECT_EQ(started.size(), 1);
    // The first module's hits are complete, not cut off part way, and nothing from a later module
    // has been added to the total.
    EXPECT_EQ(store->ResultCount, OwnHits(*store, 0));
    for (int i = 1; i < store->Count(); ++i)
        EXPECT_TRUE(NodeMatchIndexes(*store->GetNode(i)).empty()) << "node " << i;
}

TEST_F(LibraryRun, AModuleThatRaisesIsSkippedAndNamedAndTheRunGoesOn)
{
    auto store = Store(QStringLiteral("love"), true);
    // While a module is marked as being modified, access to it raises an error, which here stands
    // for any module failing in the middle of a run.
    FHebLex->SetModifying(true);
    std::atomic<bool> stop{false};
    RunLibrarySearch(*store, stop);
    // The mark is taken off before the first assertion, because a failing ASSERT leaves the test
    // at once and would leave the module marked.
    FHebLex->SetModifying(false);
    // This has to be an ASSERT, as the next check reads element 0 of the list.
    ASSERT_EQ(store->SkippedModules.size(), 1);
    EXPECT_TRUE(store->SkippedModules[0].startsWith(FHebLex->Title() + QStringLiteral(": Attempt to access module")))
        << store->SkippedModules[0].toStdString();
    int total = 0;
    for (int i = 0; i < store->Count(); ++i) {
        const int hits = int(NodeMatchIndexes(*store->GetNode(i)).size());
        // The book that raised must show no hits at all, while each of the others must match its
        // own direct search.
        if (store->GetNode(i)->Resource == FHebLex.get())
            EXPECT_EQ(hits, 0);
        else
            EXPECT_EQ(hits, OwnHits(*store, i)) << "node " << i;
        total += hits;
    }
    // The commentary after the failed book was still searched, and the total is the others' sum.
    EXPECT_GT(int(NodeMatchIndexes(*store->GetNode(store->Count() - 1)).size()), 0);
    EXPECT_EQ(store->ResultCount, total);
}

// Each text is 10000 characters long and strains a different part: one endless word, a phrase of
// 2000 words, brackets that are never closed, and 5000 quotation marks. The test passes only if
// every run returns and its total agrees with its nodes.
TEST_F(LibraryRun, HugeSearchTextsEndWithoutHangingOrFalseHits)
{
    struct Case
    {
        QString text;
        bool expression;
    } cases[] = {{QString(10000, u'x'), true},
                 {QStringLiteral("love ").repeated(2000), false},
                 {QStringLiteral("(((((").repeated(2000), true},
                 {QStringLiteral("\"a").repeated(5000), true}};
    for (const Case& c : cases) {
        auto store = Store(c.text, c.expression);
        std::atomic<bool> stop{false};
        RunLibrarySearch(*store, stop);
        int total = 0;
        for (int i = 0; i < store->Count(); ++i)
            total += int(NodeMatchIndexes(*store->GetNode(i)).size());
        EXPECT_EQ(store->ResultCount, total);
    }
}

TEST_F(LibraryRun, BiblePagesLinkEachVerseAndMarkItsHits)
{
    auto store = Store(QStringLiteral("Nicodemus"), true);
    std::atomic<bool> stop{false};
    RunLibrarySearch(*store, stop);
    TResultsPageSource source;
    source.Bible = FKJV.get();
    source.KJV = FKJV.get();
    // The page reads the search keys through a pointer into the store, so the store has to live as
    // long as the source is used.
    source.Keys = &store->GetNode(0)->SearchKeysData;
    const std::vector<int> entries = NodeMatchIndexes(*store->GetNode(0));
    // The number 5 is built into the status line and the page caption checked below, so the test
    // stops here if the count differs.
    ASSERT_EQ(entries.size(), 5u);
    const QString html = ResultsPageHtml(source, entries, 0, QStringLiteral("FFFF00"));
    // The address and the visible text write the verse differently: "John3.1" without a space and
    // with a dot in the link, "John 3:1" for the reader.
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"orrindel://bible+KJV/John3.1\">John 3:1</a>")))
        << html.left(400).toStdString();
    EXPECT_TRUE(html.contains(
        QStringLiteral("<span style=\"background-color:#FFFF00;font-weight:bold\">Nicodemus</span>")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<font size=-1>Showing all 5 results in ")));
    // A page caption gives the hit numbers counted from 1, then the first and last verse of the
    // page in brackets.
    EXPECT_EQ(ResultPageCaptions(source, entries),
              QStringList{QStringLiteral("1 - 5 (John 3:1 - John 19:39)")});
}

// --- snippets and paging

TEST(ResultsPage, SnippetWindowAroundTheFirstHit)
{
    // The window keeps up to 50 characters before the first hit and 50 after it. Of 60 letters in
    // front, 10 are dropped. Marks count as characters: after the first hit "x", 47 letters, the
    // opening mark and "lo" make 50, so "longword" is cut there and a closing mark is added to
    // keep the pair balanced.
    const QString before60 = QString(60, u'a');
    struct Case
    {
        const char* name;
        QString marked;
        QString window;
        // These tell whether text was dropped at the front or the back, which SnippetHtml shows as
        // "..." on that side.
        bool front, back;
    } cases[] = {
        {"hit at the 30th character: no cut in front", QString(29, u'b') + kOpen + "hit" + kClose + "end",
         QString(29, u'b') + kOpen + "hit" + kClose + "end", false, false},
        {"long text cut on both sides", before60 + kOpen + "hit" + kClose + QString(70, u'c'),
         QString(50, u'a') + kOpen + "hit" + kClose + QString(50, u'c'), true, true},
        {"no hit: the first 50 characters", QString(80, u'd'), QString(50, u'd'), false, true},
        {"a later hit cut in two is closed", kOpen + QStringLiteral("x") + kClose + QString(47, u'e') + kOpen + "longword" + kClose,
         kOpen + QStringLiteral("x") + kClose + QString(47, u'e') + kOpen + "lo" + kClose, false, true},
        {"empty text", QString(), QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSnippetWindow w = CutSnippetWindow(c.marked);
        EXPECT_EQ(w.Text, c.window);
        EXPECT_EQ(w.CutFront, c.front);
        EXPECT_EQ(w.CutBack, c.back);
    }
}

TEST(ResultsPage, SnippetHtmlEscapesTheTextButNotTheMarks)
{
    // Special characters stand both outside and inside the hit, so escaping has to reach the
    // marked part too, while the span itself must come through unescaped.
    TSnippetWindow w{QStringLiteral("a < b & c ") + kOpen + "d>e" + kClose, true, true};
    EXPECT_EQ(SnippetHtml(w, QStringLiteral("00FF00")).toStdString(),
              "...a &lt; b &amp; c <span style=\"background-color:#00FF00;font-weight:bold\">d&gt;e</span>...");
}

TEST(ResultsPage, StatusLinesAndPageLinks)
{
    const QString m = QStringLiteral("Mod");
    struct Case
    {
        // Positions count from 0 and include the last one, but the reader sees them from 1: start
        // 200 and last 249 appear as "201 - 250". The next link goes to last + 1 and names how
        // many hits remain, at most 100, so 101 hits give "Next 1".
        int start, last, hits;
        const char* status;
    } cases[] = {
        {0, 99, 250,
         "<font size=-1>Showing results 1 - 100 of 250 in Mod.<br><a href=\"loadview:100\">Next 100</a></font>"},
        {200, 249, 250,
         "<font size=-1>Showing results 201 - 250 of 250 in Mod.<br><a href=\"loadview:100\">Previous 100</a> "
         "</font>"},
        {0, 99, 101,
         "<font size=-1>Showing results 1 - 100 of 101 in Mod.<br><a href=\"loadview:100\">Next 1</a></font>"},
        {0, 0, 1, "<font size=-1>Showing all 1 results in Mod.</font>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultsStatusText(c.start, c.last, c.hits, m).toStdString(), c.status);
    EXPECT_EQ(ResultsStatusText(0, 0, 1, QStringLiteral("A<B")).toStdString(),
              "<font size=-1>Showing all 1 results in A&lt;B.</font>");

    // A started page counts as a whole one: 250 hits fill two pages of 100 and begin a third. No
    // hits give no page, not an empty one.
    EXPECT_EQ(ResultPageCount(250), 3);
    EXPECT_EQ(ResultPageCount(101), 2);
    EXPECT_EQ(ResultPageCount(1), 1);
    EXPECT_EQ(ResultPageCount(0), 0);

    // A target is valid from 0 up to the last hit. With 250 hits, 250 is already past the end, and
    // with no hits even 0 is refused. A negative number, one too large for an int, text that is no
    // number and a different prefix all give no target.
    struct Link
    {
        const char* link;
        int hits;
        std::optional<int> target;
    } links[] = {{"loadview:100", 250, 100}, {"loadview:250", 250, std::nullopt},
                 {"loadview:-100", 250, std::nullopt}, {"loadview:99999999999", 250, std::nullopt},
                 {"loadview:x", 250, std::nullopt}, {"loadviews:0", 250, std::nullopt}, {"loadview:0", 0, std::nullopt}};
    for (const Link& l : links)
        EXPECT_EQ(LoadViewTarget(QString::fromLatin1(l.link), l.hits), l.target) << l.link;
}

// --- book pages: entry text and titles are escaped

class BookPage : public ::testing::Test, public ResourceFixture::TResourceTestBase
{
};

TEST_F(BookPage, EntryTextAndTitlesAreEscapedAndHitsMarked)
{
    using ResourceFixture::Entries;
    // The entry text is handed over as markup, so "&lt;script&gt;" stands for the plain text
    // "<script>". The title is handed over as plain text. Only the first entry holds the searched
    // word.
    const QString path = ResourceFixture::BuildMine(
        Folder(), false,
        Entries({{QStringLiteral("A<b>&c"), QStringLiteral("x &lt;script&gt; y &amp; z love")},
                 {QStringLiteral("Other"), QStringLiteral("nothing here")}}),
        true, Bible.get());
    auto book = ResourceFixture::OpenModule(path, false);
    TSearchResultStore store(QStringLiteral("love"));
    // AddNode returns the node's index, which GetNode takes back below.
    const int node = store.AddNode(book.get(), book->EntryCount());
    std::atomic<bool> stop{false};
    RunLibrarySearch(store, stop);
    ASSERT_EQ(store.ResultCount, 1);
    TResultsPageSource source;
    // Bible stays unset, so the page is built from the resource's entries.
    source.Resource = book.get();
    source.Keys = &store.GetNode(node)->SearchKeysData;
    const QString html = ResultsPageHtml(source, NodeMatchIndexes(*store.GetNode(node)), 0, QStringLiteral("FFFF00"));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&c"))) << html.toStdString();
    // This catches both mistakes: text left unescaped, and text escaped twice, which would read
    // "&amp;lt;".
    EXPECT_TRUE(html.contains(QStringLiteral("x &lt;script&gt; y &amp; z "))) << html.toStdString();
    // As the visible link text, the title has its brackets and ampersand written as entities.
    EXPECT_TRUE(html.contains(QStringLiteral(">A&lt;b&gt;&amp;c</a>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold\">love</span>"))) << html.toStdString();
    // The title goes into the link encoded, so no quote or bracket of it reaches the markup.
    EXPECT_TRUE(html.contains(QStringLiteral("/A%3Cb%3E&amp;c\">"))) << html.toStdString();
}

TEST_F(BookPage, AnEditOfAModuleWaitsUntilTheRunningSearchEnds)
{
    using ResourceFixture::Entries;
    const QString path = ResourceFixture::BuildMine(Folder(), false, Entries({{QStringLiteral("Alpha"), QStringLiteral("one")}}),
                                                    true, Bible.get());
    auto book = ResourceFixture::OpenModule(path, false);
    std::atomic<bool> searchEnded{false};
    // Set just before the edit starts. The search thread looks at it first, so that an earlier
    // wait of this thread, such as the one on the promise, is not taken for the edit's wait.
    std::atomic<bool> saving{false};
    std::promise<void> searching;
    // Taken here because the search thread has to watch this thread, not itself.
    const qint64 editor = CurrentThreadId();
    std::thread search([&] {
        // The lock is taken before the promise is fulfilled, so once the wait below returns the
        // search surely holds it.
        const TModuleSearchLock lock(ModuleSearchMutex());
        searching.set_value();
        // The search goes on until the edit waits for it.
        while (!saving.load() || !ThreadWaitsOnALock(editor))
            std::this_thread::yield();
        // Set while the lock is still held, since the lock is released only when the lambda ends.
        // An edit that really waited must therefore find the flag true.
        searchEnded.store(true);
    });
    searching.get_future().wait();
    saving.store(true);
    ASSERT_TRUE(book->SaveEntry(QStringLiteral("two"), 0, Bible.get()));
    EXPECT_TRUE(searchEnded.load());
    search.join();
    // The edit is only delayed, not dropped: after the wait the new text is in place.
    EXPECT_EQ(book->GetEntryText(0).toStdString(), "two");
}

} // namespace
