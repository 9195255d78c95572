// The related-verses search without its window: the words of John 3:16 in the default library's KJV
// (skipped without it) with their verse counts, the word order, the request of the ticked words with
// the expression's own characters made harmless, the passage filter and the status lines.
#include "tools/search/RelatedVerses.h"

#include "DefaultKJVTest.h"
#include "modules/search/SearchBibleModule.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string Joined(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

class RelatedVersesKJV : public DefaultKJVTest
{
protected:
    /// Verses whose plain text holds `Word` as a whole word in any letter case: counted here by a
    /// regular expression over every verse, apart from the word index ("God-ward" is one word).
    static int CountVersesWithWord(const QString& Word)
    {
        const QRegularExpression whole(QStringLiteral("(?<![\\w'-])%1(?![\\w'-])").arg(Word),
                                       QRegularExpression::CaseInsensitiveOption);
        int count = 0;
        for (int v = 1; v <= FKJV->NumberOfVerses(); ++v)
            if (whole.match(FKJV->GetVerseText(v, false, false, false, false, false, false)).hasMatch())
                ++count;
        return count;
    }
};

TEST_F(RelatedVersesKJV, TheWordsOfJohn316WithTheirVerseCounts)
{
    const int john316 = Verse(43, 3, 16);
    const std::vector<TRelatedWord> words = RelatedVerseWords(*FKJV, {{john316, john316}});
    QStringList listed;
    for (const TRelatedWord& w : words)
        listed << w.Word;
    EXPECT_EQ(Joined(listed), "begotten | believeth | but | everlasting | for | gave | god | have | he | him | his | in | "
                         "life | loved | not | only | perish | should | so | son | that | the | whosoever | world");
    for (const TRelatedWord& w : words) {
        SCOPED_TRACE(w.Word.toStdString());
        EXPECT_GE(w.VerseCount, 1);
        if (w.Word == QLatin1String("begotten") || w.Word == QLatin1String("whosoever") ||
            w.Word == QLatin1String("everlasting") || w.Word == QLatin1String("god")) {
            EXPECT_EQ(w.VerseCount, CountVersesWithWord(w.Word));
        }
    }

    // Least common first, equal counts in ordinal order; otherwise the words' own order.
    const std::vector<int> byCount = RelatedWordOrder(words, true);
    for (std::size_t i = 1; i < byCount.size(); ++i) {
        const TRelatedWord& a = words[std::size_t(byCount[i - 1])];
        const TRelatedWord& b = words[std::size_t(byCount[i])];
        EXPECT_TRUE(a.VerseCount < b.VerseCount || (a.VerseCount == b.VerseCount && a.Word < b.Word))
            << a.Word.toStdString() << " before " << b.Word.toStdString();
    }
    EXPECT_EQ(words[std::size_t(byCount.back())].Word, QStringLiteral("the"));
    const std::vector<int> plain = RelatedWordOrder(words, false);
    EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end()));
}

TEST_F(RelatedVersesKJV, RequestsAndThePassageFilter)
{
    const int john316 = Verse(43, 3, 16);
    const TVerseRangeList passage = {{john316, john316}};
    const QStringList rare = {QStringLiteral("begotten"), QStringLiteral("whosoever"), QStringLiteral("everlasting")};

    // ALL: an expression without default OR; the one verse with all three is the passage itself.
    TRelatedVersesRun all = RunRelatedVersesSearch(*FKJV, rare, {true, false, true}, passage, true);
    EXPECT_TRUE(all.Data.Evaluate);
    EXPECT_FALSE(all.Data.Options.Contains(bsoDefaultOR));
    EXPECT_EQ(all.Data.Text, QStringLiteral("begotten whosoever everlasting"));
    EXPECT_TRUE(all.UnfilteredMatch);
    EXPECT_TRUE(all.Results.empty());
    const TRelatedVersesRun unfiltered = RunRelatedVersesSearch(*FKJV, rare, {true, false, false}, passage, true);
    EXPECT_EQ(unfiltered.Results, TVerseList{std::uint16_t(john316)});

    // ANY with word forms: default OR and stemming; the filter keeps every verse but the passage.
    const TRelatedVersesRun any = RunRelatedVersesSearch(*FKJV, rare, {false, true, true}, passage, true);
    EXPECT_TRUE(any.Data.Options.Contains(bsoDefaultOR));
    EXPECT_TRUE(any.Data.Options.Contains(bsoStemming));
    const TRelatedVersesRun anyAll = RunRelatedVersesSearch(*FKJV, rare, {false, true, false}, passage, true);
    EXPECT_EQ(any.Results.size() + 1, anyAll.Results.size());
    EXPECT_EQ(std::count(any.Results.begin(), any.Results.end(), john316), 0);
}

TEST_F(RelatedVersesKJV, AWordWithExpressionCharactersNeverChangesTheExpression)
{
    // "!god" read as an expression would be "love and not god"; as a word it asks for both.
    const TRelatedVersesRun run =
        RunRelatedVersesSearch(*FKJV, {QStringLiteral("love"), QStringLiteral("!god")}, {true, false, false}, {}, true);
    TQVBibleSearchDataStruct both;
    both.Evaluate = true;
    both.Bible = FKJV.get();
    both.Text = QStringLiteral("love god");
    TVerseList expected;
    SearchBibleModule(both, expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(run.Results, expected);
}

TEST(RelatedVerses, SearchTextQuotesOrStripsTheExpressionsCharacters)
{
    struct Case
    {
        QStringList Words;
        const char* Text;
    };
    const Case cases[] = {
        {{QStringLiteral("love"), QStringLiteral("god")}, "love god"},
        {{QStringLiteral("a&b"), QStringLiteral("c|d")}, "\"a b\" \"c d\""},
        {{QStringLiteral("(x)"), QStringLiteral("!y"), QStringLiteral("z^")}, "x y z"},
        {{QStringLiteral("\"q\""), QStringLiteral("w~"), QStringLiteral("=e"), QStringLiteral("r_t")},
         "q w e \"r t\""},
        {{QStringLiteral("lo*ve"), QStringLiteral("go?d")}, "\"lo ve\" \"go d\""},
        // Nothing left of a word: it drops out.
        {{QStringLiteral("&|^!()\"~=_*?"), QStringLiteral("amen")}, "amen"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelatedVersesSearchText(c.Words).toStdString(), c.Text) << Joined(c.Words);
}

TEST(RelatedVerses, StatusLines)
{
    auto run = [](int found, bool unfiltered) {
        TRelatedVersesRun r;
        r.Results.assign(std::size_t(found), 1);
        r.UnfilteredMatch = unfiltered;
        return r;
    };
    TRelatedVersesStatusInput base;
    base.PassageText = QStringLiteral("John 3:16");
    base.RangeCount = 1;
    base.BibleShortTitle = QStringLiteral("KJV");
    base.WordCount = 24;
    struct Case
    {
        const char* Name;
        std::function<void(TRelatedVersesStatusInput&)> Change;
        TRelatedVersesRun Run;
        bool CanSearch;
        const char* Lines;
    };
    const Case cases[] = {
        {"no passage", [](auto& i) { i.NoPassage = true; }, {}, false, "Enter a verse or passage."},
        {"nothing ticked", [](auto&) {}, {}, false,
         "John 3:16 (KJV) has 24 unique words. |  | Select words in the list on the left."},
        {"four ranges", [](auto& i) { i.RangeCount = 4; }, {}, false,
         "Verses have 24 unique words. |  | Select words in the list on the left."},
        {"one word, one verse", [](auto& i) { i.TickedCount = 1; }, run(1, true), true,
         "John 3:16 (KJV) has 24 unique words. |  | You have selected one word. |  | Your current search options "
         "match one verse other than the current verse or passage."},
        {"without the filter", [](auto& i) { i.TickedCount = 3; i.FilterPassage = false; }, run(7, true), true,
         "John 3:16 (KJV) has 24 unique words. |  | You have selected 3 words. |  | Your current search options "
         "match 7 verses."},
        {"only the passage", [](auto& i) { i.TickedCount = 2; }, run(0, true), false,
         "John 3:16 (KJV) has 24 unique words. |  | You have selected 2 words. |  | Your current search only "
         "matches the verse or passage you have specified."},
        {"nothing at all", [](auto& i) { i.TickedCount = 2; }, run(0, false), false,
         "John 3:16 (KJV) has 24 unique words. |  | You have selected 2 words. |  | Your current search would "
         "find no verses. Try selecting fewer words or the \"any words\" search option above."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRelatedVersesStatusInput input = base;
        c.Change(input);
        const TRelatedVersesStatus status = RelatedVersesStatus(input, c.Run);
        EXPECT_EQ(status.CanSearch, c.CanSearch);
        EXPECT_EQ(Joined(status.Lines), c.Lines);
    }
}

} // namespace
