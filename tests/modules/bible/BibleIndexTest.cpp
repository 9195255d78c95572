// The word indexes the Bible module writer builds from verse text, the reader's word counts and its
// close-word suggestions.

#include "fixtures/BibleFixture.h"
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/words/QVParseWords.h"
#include "modules/words/WordSimilarity.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <set>

using namespace BibleFixture;

namespace {

class BibleIndex : public testing::Test
{
protected:
    std::unique_ptr<TQVBibleModule> Open(const TBibleModuleSource& source)
    {
        return std::make_unique<TQVBibleModule>(
            WriteBible(FDir.path(), source, QStringLiteral("B%1.qv6bible").arg(++FFiles)));
    }

    /// The small fixture Bible without its hand-made index entries: the writer builds them.
    static TBibleModuleSource IndexedFromText()
    {
        TBibleModuleSource source = SmallBibleSource();
        source.Words.clear();
        source.StrongsNumbers.clear();
        source.FootnoteWords.clear();
        return source;
    }

    /// Word -> verses, as the module's index `index` says.
    static std::map<QString, std::set<int>> ReadIndex(const TQVBibleModule& m, TBibleIndex index)
    {
        const TStringList* list = index == TBibleIndex::biWords            ? m.CaseSenstiveWordList()
                                  : index == TBibleIndex::biStrongsNumbers ? m.IndexedStrongsNumbersList()
                                                                           : m.IndexedFootnotesWordList();
        std::map<QString, std::set<int>> result;
        if (!list)
            return result;
        for (int i = 0; i < list->Count(); ++i) {
            const int record = m.IndexRecordOfEntry(index, i);
            EXPECT_GE(record, 0) << (*list)[i].toStdString();
            const TIndexVerses verses = m.IndexVerses(index, record);
            EXPECT_FALSE(result.count((*list)[i])) << "listed twice: " << (*list)[i].toStdString();
            for (int k = 0; k < verses.Count(); ++k)
                result[(*list)[i]].insert(verses[k]);
        }
        return result;
    }

    /// Word -> verses found by splitting the text the reader serves, as searches see it.
    static std::map<QString, std::set<int>> WordsInText(const TQVBibleModule& m, bool footnotesOnly)
    {
        std::map<QString, std::set<int>> result;
        for (int v = 1; v <= m.NumberOfVerses(); ++v) {
            if (m.GetVerseData(v)->TextOffset == 0)
                continue;
            const QString plain = m.GetVerseText(v, false, false, false, false, false, false);
            QStringList texts{plain};
            if (footnotesOnly)
                texts = FootnoteTexts(m.GetVerseText(v, false, true, false, false, false, false));
            for (const QString& text : texts) {
                QStringList words;
                TQVParsedStringLocations locations;
                SplitTextIntoWords(text, WordSeparators, words, locations, false, false);
                for (const QString& word : words)
                    result[word].insert(v);
            }
        }
        return result;
    }

    QTemporaryDir FDir;
    int FFiles = 0;
};

TEST_F(BibleIndex, EveryWordOfEveryVerseIsIndexedWithExactlyItsVerses)
{
    const auto m = Open(IndexedFromText());
    const auto words = ReadIndex(*m, TBibleIndex::biWords);
    EXPECT_EQ(words, WordsInText(*m, false));
    EXPECT_EQ(ReadIndex(*m, TBibleIndex::biFootnoteWords), WordsInText(*m, true));

    // Spot checks of what the round trip rests on: case forms apart, markers gone, pre-scripts in,
    // footnotes out (also with red-letter markers inside them), italics brackets no part of words.
    EXPECT_EQ(words.at(u"And"_qs), (std::set<int>{2, 3, 4, 5, 7}));
    EXPECT_EQ(words.at(u"and"_qs), (std::set<int>{2, 3, 6, 14}));
    EXPECT_EQ(words.at(u"God"_qs), (std::set<int>{1, 3, 4, 5, 7}));
    EXPECT_EQ(words.at(u"psalm"_qs), (std::set<int>{7}));
    EXPECT_EQ(words.at(u"Mercy"_qs), (std::set<int>{14}));
    EXPECT_EQ(words.at(u"write"_qs), (std::set<int>{18}));
    EXPECT_EQ(words.at(u"the"_qs).count(1), 1u);
    EXPECT_EQ(words.count(u"waste"_qs), 0u);
    EXPECT_EQ(words.count(u"red"_qs), 0u);
    EXPECT_EQ(words.count(u"word"_qs), 0u); // in the unclosed footnote of verse 17
    for (const auto& [word, verses] : words) {
        EXPECT_FALSE(word.contains(u'/') || word.contains(QChar(2)) || word.contains(QChar(3)))
            << word.toStdString();
        EXPECT_FALSE(verses.count(9) || verses.count(10) || verses.count(12)) << "verses without text";
    }

    const auto notes = ReadIndex(*m, TBibleIndex::biFootnoteWords);
    EXPECT_EQ(notes.at(u"Or"_qs), (std::set<int>{2}));
    EXPECT_EQ(notes.at(u"red"_qs), (std::set<int>{15}));
    EXPECT_EQ(notes.at(u"word"_qs), (std::set<int>{17}));
}

TEST_F(BibleIndex, StrongsNumbersAreIndexedSortedWithoutLeadingZeros)
{
    TBibleModuleSource source = IndexedFromText();
    // A second Hebrew 430 in another verse, and one inside a footnote.
    source.Verses[2].Text += QChar(2) + u"00430 {see"_qs + QChar(3) + u"00026}"_qs;
    const auto m = Open(source);
    ASSERT_NE(m->IndexedStrongsNumbersList(), nullptr);
    EXPECT_EQ(m->IndexedStrongsNumbersList()->ToQStringList(),
              (QStringList{u"G1401"_qs, u"G26"_qs, u"H1254"_qs, u"H430"_qs, u"H7225"_qs}));
    const auto strongs = ReadIndex(*m, TBibleIndex::biStrongsNumbers);
    EXPECT_EQ(strongs.at(u"H430"_qs), (std::set<int>{1, 3}));
    EXPECT_EQ(strongs.at(u"G26"_qs), (std::set<int>{3}));
    EXPECT_EQ(strongs.at(u"G1401"_qs), (std::set<int>{13}));
    EXPECT_EQ(m->IndexedFootnotesWordList()->IndexOf(u"see"_qs) >= 0, true);
}

TEST_F(BibleIndex, UndeclaredMarkupIsTextAndExplicitEntriesWin)
{
    // Without the flags the reader keeps footnotes and Strong's markers in the text: their words
    // belong to the word index, and there are no Strong's or footnote indexes.
    TBibleModuleSource plain = IndexedFromText();
    plain.StrongsAvailable = false;
    plain.HasFootnotes = false;
    const auto m = Open(plain);
    EXPECT_EQ(m->IndexedStrongsNumbersList(), nullptr);
    EXPECT_EQ(m->IndexedFootnotesWordList(), nullptr);
    EXPECT_EQ(ReadIndex(*m, TBibleIndex::biWords), WordsInText(*m, false));
    EXPECT_EQ(ReadIndex(*m, TBibleIndex::biWords).at(u"waste"_qs), (std::set<int>{2}));

    // One explicit list is enough to keep the writer from building any.
    TBibleModuleSource explicitWords = IndexedFromText();
    explicitWords.Words = {{u"light"_qs, {3}}};
    const auto e = Open(explicitWords);
    EXPECT_EQ(e->CaseSenstiveWordList()->ToQStringList(), QStringList{u"light"_qs});
    EXPECT_EQ(e->IndexedStrongsNumbersList(), nullptr);
}

TEST_F(BibleIndex, WordCountsOfVersesAndBooks)
{
    const TBibleModuleSource source = IndexedFromText();
    struct Case
    {
        int Verse;
        int Words;
        int WithStrongs;
    } cases[] = {
        {1, 7, 10},  // three Strong's markers
        {2, 8, 8},   // the footnote does not count
        {7, 11, 11}, // the pre-script does
        {9, 0, 0},   // no text
        {14, 5, 5},  // red-letter markers are no words
        {17, 3, 3},  // the unclosed footnote takes the rest
    };
    const auto m = Open(source);
    const auto s = Open(source);
    s->SetShowStrongs(true);
    for (const Case& c : cases) {
        EXPECT_EQ(m->GetVerseWordCount(c.Verse), c.Words) << c.Verse;
        EXPECT_EQ(s->GetVerseWordCount(c.Verse), c.WithStrongs) << c.Verse;
    }
    // The first count stays.
    s->SetShowStrongs(false);
    EXPECT_EQ(s->GetVerseWordCount(1), 10);

    int genesis = 0;
    for (int v = 1; v <= 7; ++v)
        genesis += m->GetVerseWordCount(v);
    EXPECT_EQ(m->GetBookWordCount(1), genesis);
    EXPECT_EQ(m->GetBookWordCount(2), 5 + 4); // two verses with text among five records
    EXPECT_EQ(m->GetBookWordCount(1), genesis);

    EXPECT_EQ(MessageOf([&] { (void)m->GetVerseWordCount(0); }), u"Verse number out of range"_qs);
    EXPECT_EQ(MessageOf([&] { (void)m->GetVerseWordCount(kVerseCount + 1); }),
              u"Verse number out of range"_qs);
    EXPECT_EQ(MessageOf([&] { (void)m->GetBookWordCount(0); }), u"Book value out of range"_qs);
    EXPECT_EQ(MessageOf([&] { (void)m->GetBookWordCount(5); }), u"Book value out of range"_qs);
}

TEST_F(BibleIndex, CloseWordsBestFirstThenInOrdinalOrder)
{
    TBibleModuleSource source = IndexedFromText();
    // Vocabulary for the ordering: "grace" typed scores 1 for itself; "graces" and "gracex" score
    // alike (one extra letter at the end: 0.9667) and so come in ordinal order; "grac", a letter
    // short, scores 0.96; "gave" (0.805) stays out.
    source.Verses[0].Text = u"grace Graces gracex grac 12grace"_qs;
    const auto m = Open(source);

    QString typed = u"GRACE"_qs;
    const TStringList all = m->GetCloseWords(typed, 100);
    EXPECT_EQ(typed, u"grace"_qs) << "the text is lower-cased in place";
    ASSERT_GE(all.Count(), 4);
    EXPECT_EQ(all.ToQStringList().mid(0, 4),
              (QStringList{u"grace"_qs, u"graces"_qs, u"gracex"_qs, u"grac"_qs}))
        << all.ToQStringList().join(u',').toStdString();
    EXPECT_LT(all.IndexOf(u"12grace"_qs), 0) << "not in the vocabulary";
    EXPECT_LT(all.IndexOf(u"gave"_qs), 0);
    for (const QString& w : all) {
        TWordSimilarity scorer;
        scorer.SetConvertUpper(false);
        scorer.SetString1(typed);
        scorer.SetString2(w);
        EXPECT_GT(scorer.Match(), 0.825L) << w.toStdString();
    }

    EXPECT_EQ(m->GetCloseWords(typed, 2).ToQStringList(), (QStringList{u"grace"_qs, u"graces"_qs}));
    EXPECT_EQ(m->GetCloseWords(typed, 0).Count(), 0);
    QString empty;
    EXPECT_EQ(m->GetCloseWords(empty, 10).Count(), 0);
    QString unrelated = u"zzzz"_qs;
    EXPECT_EQ(m->GetCloseWords(unrelated, 10).Count(), 0);

    TBibleModuleSource bare = IndexedFromText();
    bare.Indexing = TBibleIndexing::Explicit;
    QString word = u"light"_qs;
    EXPECT_EQ(Open(bare)->GetCloseWords(word, 10).Count(), 0) << "no word list";
}

} // namespace

TEST_F(BibleIndex, WordsFoundIgnoringAsciiCase)
{
    TBibleModuleSource source = IndexedFromText();
    source.Words = {{u"LORD"_qs, {1}}, {u"Lord"_qs, {2}}, {u"lord"_qs, {3}},  {u"lords"_qs, {4}},
                    {u"Lo"_qs, {5}},   {u"lo"_qs, {6}},   {u"\u00e6on"_qs, {7}}};
    const auto m = Open(source);
    const TStringList& list = *m->CaseSenstiveWordList();
    const auto found = [&](const QString& word) {
        std::set<QString> words;
        std::vector<int> entries = m->EntriesIgnoringAsciiCase(TBibleIndex::biWords, word);
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
        for (const int entry : entries)
            words.insert(list[entry]);
        return words;
    };
    // Words outside ASCII are always candidates: the caller compares them itself.
    const QString aeon = u"\u00e6on"_qs;
    EXPECT_EQ(found(u"lord"_qs), (std::set<QString>{u"LORD"_qs, u"Lord"_qs, u"lord"_qs, aeon}));
    EXPECT_EQ(found(u"lo"_qs), (std::set<QString>{u"Lo"_qs, u"lo"_qs, aeon}));
    EXPECT_EQ(found(u"lords"_qs), (std::set<QString>{u"lords"_qs, aeon}));
    EXPECT_EQ(found(u"lor"_qs), (std::set<QString>{aeon}));
    // The word asked for is lower case; one with a capital matches no ASCII entry.
    EXPECT_EQ(found(u"Lord"_qs), (std::set<QString>{aeon}));
}
