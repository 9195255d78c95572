// The verse scanner without its window: what a scan marks, the standard form of a text, the marks
// kept with edits, the passages menu, and the worker that scans long texts.

#include "tools/search/DefaultKJVTest.h"

#include "tools/search/ScanText.h"
#include "tools/search/ScanTextWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <string_view>

namespace {

class ScanTextTest : public DefaultKJVTest
{
protected:
    void SetUp() override
    {
        DefaultKJVTest::SetUp();
        if (!IsSkipped() && !FRecognizer)
            FRecognizer = CreateScanTextRecognizer(*FKJV);
    }
    static void TearDownTestSuite() { FRecognizer.reset(); }

    /// The marked texts of a scan, each with its reference in long book names.
    static QStringList Marked(const QString& Text, const TScanTextOptions& Options = {})
    {
        QStringList marked;
        const TVerseLinkParseNodes nodes = ScanTextReferences(*FRecognizer, Text, Options);
        for (const TScanMark& mark : ScanMarksOf(nodes, int(Text.size())))
            marked << Text.mid(mark.Start, mark.End - mark.Start);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            marked[qsizetype(i)] +=
                QStringLiteral(" = ") + FKJV->ReadableVerseRefs(nodes[i].VerseRangeList, true, false);
        return marked;
    }

    static inline std::unique_ptr<TVerseLinkRegex> FRecognizer;
};

TEST_F(ScanTextTest, MarksEachReferenceWhereItStands)
{
    const TScanTextOptions chaptersAllowed{true, true};
    const TScanTextOptions versesChecked{false, false};
    struct Case
    {
        const char16_t* Text;
        TScanTextOptions Options;
        QStringList Marked;
    } cases[] = {
        {u"", {}, {}},
        {u"no references here, only 3:16 alone", {}, {}},
        {u"Read Joh 3:16 today", {}, {u"Joh 3:16 = John 3:16"_qs}},
        // A continuation takes the book of the reference before it; the two are one reference.
        {u"Rom 5:8; 6:23 and Ps 23",
         {},
         {u"Rom 5:8; 6:23 = Romans 5:8; Romans 6:23"_qs, u"Ps 23 = Psalms 23"_qs}},
        // Positions are those of the text, whatever characters precede the reference.
        {u"Ünïcödé — «Joh 3:16»", {}, {u"Joh 3:16 = John 3:16"_qs}},
        {u"John   3:16", {}, {u"John   3:16 = John 3:16"_qs}},
        // Psalm 151 does not exist: marked only when chapters out of range are allowed.
        {u"Ps 151:1", {}, {}},
        {u"Ps 151:1", chaptersAllowed, {u"Ps 151:1 = Psalms 150:6"_qs}},
        // John 3 has 36 verses.
        {u"Joh 3:99", {}, {u"Joh 3:99 = John 3:36"_qs}},
        {u"Joh 3:99", versesChecked, {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(Marked(text, c.Options).join(u'|').toStdString(), c.Marked.join(u'|').toStdString())
            << text.toStdString();
    }
}

TEST_F(ScanTextTest, StandardizesExactlyTheRecognisedSpans)
{
    struct Case
    {
        const char16_t* Text;
        const char16_t* Standard;
    } cases[] = {
        {u"no references", u"no references"},
        {u"Joh 3:16", u"John 3:16"},
        // The recognizer collapses the blanks in its parsed text: the span, not that text, is replaced.
        {u"John   3:16 says", u"John 3:16 says"},
        {u"John\n3:16\nand Rom 5:8", u"John 3:16\nand Rom 5:8"},
        {u"«Ex. 20:1-17», then Joh 3:16.", u"«Exo 20:1-17», then John 3:16."},
        {u"Romans 5:8; 6:23 and Gen 1:1-Rev 22:21", u"Rom 5:8; Rom 6:23 and Gen 1:1-Rev 22:21"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        const TVerseLinkParseNodes nodes = ScanTextReferences(*FRecognizer, text, {});
        EXPECT_EQ(StandardizeTextReferences(text, nodes, *FKJV), QString::fromUtf16(c.Standard))
            << text.toStdString();
    }
}

TEST_F(ScanTextTest, NodesOutsideTheTextAreLeftAlone)
{
    // Nodes from another text (or damaged ones) must neither raise nor cut the text short.
    TVerseLinkParseNode node;
    node.VerseRangeList = {{Verse(43, 3, 16), Verse(43, 3, 16)}};
    struct Case
    {
        int Start, End;
        const char* Standard;
    } cases[] = {
        {1, 3, "John 3:16def"}, {0, 3, "abcdef"}, {4, 20, "abcdef"}, {5, 4, "abcdef"}, {-7, 2, "abcdef"},
    };
    for (const Case& c : cases) {
        node.StartPos = c.Start;
        node.EndPos = c.End;
        EXPECT_EQ(StandardizeTextReferences(QStringLiteral("abcdef"), {node}, *FKJV),
                  QLatin1String(c.Standard))
            << c.Start << ".." << c.End;
        const TScanMarks marks = ScanMarksOf({node}, 6);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].End - marks[0].Start, c.Standard == std::string("abcdef") ? 0 : 3);
    }
}

TEST(ScanMarks, AtMost32768AndInTextOrder)
{
    TVerseLinkParseNodes nodes(40000);
    for (int i = 0; i < int(nodes.size()); ++i) {
        nodes[std::size_t(i)].StartPos = 2 * i + 1;
        nodes[std::size_t(i)].EndPos = 2 * i + 1;
    }
    // The second node overlaps the first: it gets an empty mark and keeps the count.
    nodes[1].StartPos = 1;
    const TScanMarks marks = ScanMarksOf(nodes, 100000);
    ASSERT_EQ(int(marks.size()), kMaxScanMarks);
    EXPECT_EQ(marks[0], (TScanMark{0, 1}));
    EXPECT_EQ(marks[1].Start, marks[1].End);
    EXPECT_EQ(marks.back(), (TScanMark{2 * (kMaxScanMarks - 1), 2 * (kMaxScanMarks - 1) + 1}));
}

TEST(ScanMarks, MoveWithEdits)
{
    // Marks "ab" at 2..4 and "cd" at 6..8 of "xxabxxcdxx".
    const TScanMarks before = {{2, 4}, {6, 8}};
    struct Case
    {
        const char* Edit;
        int Position, Removed, Added;
        TScanMarks After;
    } cases[] = {
        {"typed before both", 0, 0, 1, {{3, 5}, {7, 9}}},
        {"typed at a start stays outside", 2, 0, 1, {{3, 5}, {7, 9}}},
        {"typed inside grows the mark", 3, 0, 2, {{2, 6}, {8, 10}}},
        {"typed at the end joins it", 4, 0, 1, {{2, 5}, {7, 9}}},
        {"typed after both", 9, 0, 3, {{2, 4}, {6, 8}}},
        {"deleted inside shrinks", 2, 1, 0, {{2, 3}, {5, 7}}},
        {"deleted over a whole mark empties it", 1, 4, 0, {{1, 1}, {2, 4}}},
        {"replaced across both", 3, 4, 1, {{2, 3}, {4, 5}}},
        {"everything replaced", 0, 10, 5, {{5, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        TScanMarks marks = before;
        ShiftScanMarks(marks, c.Position, c.Removed, c.Added);
        EXPECT_EQ(marks, c.After) << c.Edit;
    }
}

TEST(ScanMarks, MarkAtPosition)
{
    const TScanMarks marks = {{2, 4}, {4, 4}, {6, 8}};
    const int expected[] = {-1, -1, 0, 0, -1, -1, 2, 2, -1, -1};
    for (int position = 0; position < 10; ++position)
        EXPECT_EQ(ScanMarkAt(marks, position), expected[position]) << position;
    EXPECT_EQ(ScanMarkAt({}, 0), -1);
}

TEST(ScanText, BoundaryCharacters)
{
    for (const char16_t c : std::u16string_view(u" \t\r\n!?()[]'\"é—"))
        EXPECT_TRUE(IsScanBoundaryChar(QChar(c))) << int(c);
    for (const char16_t c : std::u16string_view(u"azAZ09,-.:;"))
        EXPECT_FALSE(IsScanBoundaryChar(QChar(c))) << char(c);
}

TEST(ScanText, VerseListKeepsOrderAndStopsAtItsLimit)
{
    TVerseLinkParseNode a;
    a.VerseRangeList = {{5, 7}, {3, 3}, {9, 8}};
    TVerseLinkParseNode b;
    b.VerseRangeList = {{1, 31102}};
    bool truncated = true;
    EXPECT_EQ(ScanVerseList({a}, 100, &truncated), (TVerseList{5, 6, 7, 3}));
    EXPECT_FALSE(truncated);
    // "Gen 1:1-Rev 22:21" written many times must not fill the memory.
    const TVerseList verses = ScanVerseList(TVerseLinkParseNodes(1000, b), kMaxScanListVerses, &truncated);
    EXPECT_EQ(verses.size(), kMaxScanListVerses);
    EXPECT_TRUE(truncated);
}

TEST_F(ScanTextTest, PassagesMenuInColumnsOfTwenty)
{
    TVerseRangeList ranges;
    for (int i = 1; i <= 60; ++i)
        ranges.push_back({Verse(19, i, 1), Verse(19, i, 2)});
    const std::vector<TPassageItem> items = PassageItems(ranges, *FKJV);
    ASSERT_EQ(int(items.size()), kMaxPassageItems);
    EXPECT_EQ(items[0], (TPassageItem{u"Psalms 1:1-2"_qs, Verse(19, 1, 1), false}));
    for (int i = 1; i < kMaxPassageItems; ++i)
        EXPECT_EQ(items[std::size_t(i)].NewColumn, i == 20 || i == 40) << i;
}

TEST_F(ScanTextTest, WorkerReportsOnlyTheNewestRequest)
{
    QObject context;
    std::vector<TScanTextResult> results;
    TScanTextWorker worker(context, [&](const TScanTextResult& r) { results.push_back(r); });
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("In Joh 3:16 and Rom 8:28 we read, line %1.\n").arg(i);
    // Requests that follow one another quickly: those overtaken are never reported.
    for (std::uint64_t generation = 1; generation <= 5; ++generation)
        worker.Request(*FKJV, {}, generation == 5 ? QStringLiteral("Gen 1:1") : text, generation);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && (results.empty() || results.back().Generation != 5))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(results.empty());
    for (const TScanTextResult& r : results)
        EXPECT_EQ(r.Generation, 5u);
    ASSERT_EQ(results.back().Nodes.size(), 1u);
    EXPECT_EQ(results.back().Nodes[0].VerseRangeList, (TVerseRangeList{{1, 1}}));

    // A cancelled request is not reported, and the worker ends while it scans.
    results.clear();
    worker.Request(*FKJV, {}, text, 6);
    worker.Cancel();
    worker.Request(*FKJV, {}, text + text, 7);
    worker.Stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.empty());
}

} // namespace
