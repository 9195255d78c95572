// Word, phrase and expression searches of book and commentary modules, on modules built here.
#include "fixtures/ResourceFixture.h"

#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/words/WordSimilarity.h"

#include <QSet>

#include <cstring>

#include <gtest/gtest.h>

using namespace ResourceFixture;

namespace {

/// Entries 0..24 of the fixture book; filler entry n (7..24) holds "love" when n is even.
TStringList BookEntries()
{
    // An entry's position in this list is its index in the expected results below, so inserting or
    // moving one shifts the numbers after it. "Abraham" has no text at all, which leaves its title
    // as the one thing to find it by.
    TStringList entries = Entries({
        {QStringLiteral("Abraham"), std::nullopt},
        {QStringLiteral("Father of Lies"), QStringLiteral("<p>The father spoke of lies.</p>")},
        {QStringLiteral("Love"), QStringLiteral("<p>God is love. Love suffers long.</p>")},
        {QStringLiteral("Faith"), QStringLiteral("<p>Faith comes by hearing.</p>")},
        {QStringLiteral("Hope"), QStringLiteral("<p>Hope and love and <b>faith</b> abide.</p>")},
        {QStringLiteral("Loving"), QStringLiteral("<p>Loving kindness.</p>")},
        {QStringLiteral("Lover"), QStringLiteral("<p>A lover of good.</p>")},
    });
    const TStringList filler = [] {
        TStringList list;
        for (int n = 7; n <= 24; ++n) {
            // An even n gets the extra word: 8 gives "filler 8 love", 7 gives "filler 7". The
            // titles made on the next line hold neither word, so a filler hit on "love" comes from
            // the text.
            const QString text = QStringLiteral("<p>filler %1%2</p>").arg(n).arg(n % 2 ? "" : " love");
            list.AddStrings(Entries({{QStringLiteral("Entry %1").arg(n), text}}));
        }
        return list;
    }();
    // Appending after the seven entries above puts filler n at index n, and 7 + 18 makes the 25
    // entries the tests count on.
    entries.AddStrings(filler);
    return entries;
}

// Builds and opens a new book for each test, since one of them overwrites the module file.
class ResourceSearch : public ::testing::Test, public TResourceTestBase
{
protected:
    void SetUp() override
    {
        // The leading false asks for a book; the commentary test passes true in the same place.
        FBookPath = BuildResourceModule(false, BookEntries(), QStringLiteral("Search Book"),
                                        QStringLiteral("SB"), QStringLiteral("USER"), QString(), false,
                                        kHashSeedUserModule, Folder(), Bible.get(), nullptr, 5);
        Book = std::make_unique<TQVDictionaryModule>(FBookPath);
    }

    // Both ends are included: Range(10, 20) gives eleven numbers, and a first above last gives an
    // empty list.
    static TEntryIndexArray Range(int first, int last, int step = 1)
    {
        TEntryIndexArray entries;
        for (int e = first; e <= last; e += step)
            entries.push_back(std::uint16_t(e));
        return entries;
    }

    // Kept after opening because the damage test reads and rewrites the file itself.
    QString FBookPath;
    // Held by pointer so that a test can close the module before rewriting its file. As a member
    // of the derived class it is destroyed before anything the base classes hold.
    std::unique_ptr<TQVDictionaryModule> Book;
};

enum class Kind
{
    Word,
    Phrase,
    Expression
};

// Lets one table drive the three search calls, which take the same arguments and differ in how
// they read the text.
TEntryIndexArray Search(const TQVDictionaryModule& module, Kind kind, const QString& text,
                        TQVResourceSearchOptions options, TQVSearchKeysData& keys, int first, int last)
{
    switch (kind) {
    case Kind::Word:
        return module.GetEntriesWithWord(text, options, keys, first, last);
    case Kind::Phrase:
        return module.GetEntriesWithPhrase(text, options, keys, first, last);
    case Kind::Expression:
        return module.GetEntriesMatchingExpression(text, options, keys, first, last);
    }
    // Reached only by a value outside the three enumerators, which would otherwise run off the end
    // of the function.
    return {};
}

TEST_F(ResourceSearch, FindsEntriesOfTheBook)
{
    // The expected lists are entry indexes, so with another entry count the comparisons below
    // would mean nothing.
    ASSERT_EQ(Book->EntryCount(), 25);
    // Whole-word matches: entries 2 and 4, then the even fillers. "Loving" (5) and "Lover" (6)
    // stay out and come in only by wildcard, stemming or substring.
    const TEntryIndexArray love = {2, 4, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    const TEntryIndexArray notLove10to20 = {11, 13, 15, 17, 19};
    struct Case
    {
        const char* name;
        Kind kind;
        QString text;
        TQVResourceSearchOptions options;
        // A pair of -1 searches the whole book; otherwise both ends are included.
        int first, last;
        TEntryIndexArray expected;
    };
    // The operator rows follow from two sets: "love" gives the list above and "faith" gives {3,
    // 4}. Entry 4 is in both, so "and" leaves {4}, while xor drops 4 and adds 3. An operator that
    // lacks an operand is ignored, hence {3, 4} for those rows. Stemming joins "loving" with
    // "love" but not with "lover", so 6 stays out there.
    const Case cases[] = {
        // A title is indexed: the entry without text is found through it.
        {"title word", Kind::Word, "abraham", {}, -1, -1, {0}},
        // The text holds both words but not in sequence; the title holds the phrase.
        {"phrase in title", Kind::Phrase, "father of", {}, -1, -1, {1}},
        {"phrase in text", Kind::Phrase, "god is love", {}, -1, -1, {2}},
        {"phrase across markup", Kind::Phrase, "and faith", {}, -1, -1, {4}},
        {"phrase missing", Kind::Phrase, "love god", {}, -1, -1, {}},
        {"word ignores case", Kind::Word, "LOVE", {}, -1, -1, love},
        {"word", Kind::Word, "love", {}, -1, -1, love},
        {"begins with", Kind::Word, "lov*", {}, -1, -1, {2, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
        {"ends with", Kind::Word, "*ith", {}, -1, -1, {3, 4}},
        {"contains", Kind::Word, "*ope*", {}, -1, -1, {4}},
        {"pattern", Kind::Word, "l?ver", {}, -1, -1, {6}},
        // "Loving" does not hold "ove"; "Lover" does.
        {"substring option",
         Kind::Word,
         "ove",
         {rsoSubString},
         -1,
         -1,
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
        {"stemming mark", Kind::Word, "loving=", {}, -1, -1, {2, 4, 5, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
        {"stemming option",
         Kind::Word,
         "loving",
         {rsoStemming},
         -1,
         -1,
         {2, 4, 5, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
        {"any word in range", Kind::Word, "*", {}, 10, 20, Range(10, 20)},
        {"word in range", Kind::Word, "love", {}, 3, 9, {4, 8}},
        // A range reaching past the entries is cut to them.
        {"range past the end", Kind::Word, "love", {}, 20, 500, {20, 22, 24}},
        {"range from -1", Kind::Word, "*", {}, -1, 2, {0, 1, 2}},
        {"empty range", Kind::Word, "*", {}, 9, 8, {}},
        {"negation in range", Kind::Expression, "! love", {}, 10, 20, notLove10to20},
        {"and by default", Kind::Expression, "love faith", {}, -1, -1, {4}},
        {"default or", Kind::Expression, "hope faith", {rsoDefaultOR}, -1, -1, {3, 4}},
        {"or", Kind::Expression, "hope | abraham", {}, -1, -1, {0, 4}},
        {"xor", Kind::Expression, "love ^ faith", {}, -1, -1, {2, 3, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
        {"and not", Kind::Expression, "love ! filler", {}, -1, -1, {2, 4}},
        {"lone or", Kind::Expression, "| faith", {}, -1, -1, {3, 4}},
        {"lone xor", Kind::Expression, "^ faith", {}, -1, -1, {3, 4}},
        {"leading and", Kind::Expression, "& faith", {}, -1, -1, {3, 4}},
        {"trailing and", Kind::Expression, "faith &", {}, -1, -1, {3, 4}},
        {"quoted phrase", Kind::Expression, "\"father of\" | hope", {}, -1, -1, {1, 4}},
        {"group", Kind::Expression, "(hope | faith) & love", {}, -1, -1, {4}},
        {"unclosed quote repaired", Kind::Expression, "\"god is", {}, -1, -1, {2}},
        {"empty expression", Kind::Expression, "", {}, -1, -1, {}},
    };
    for (const Case& c : cases) {
        // New for each case, so that no search starts with the nodes of the one before.
        TQVSearchKeysData keys;
        EXPECT_EQ(Search(*Book, c.kind, c.text, c.options, keys, c.first, c.last), c.expected) << c.name;
    }
}

TEST_F(ResourceSearch, RecordsTheMatchedWords)
{
    TQVSearchKeysData keys;
    // For a lone star the record is the star itself, not the list of words it matched.
    Book->GetEntriesWithWord(QStringLiteral("*"), {}, keys, 10, 20);
    // The sizes are asserted first because the next lines index into both lists.
    ASSERT_EQ(keys.SearchNodes.size(), 1u);
    ASSERT_EQ(keys.SearchNodes[0].MatchSequence.size(), 1u);
    EXPECT_EQ(keys.SearchNodes[0].MatchSequence[0].WordList, QStringList{"*"});

    // Negated terms are never marked: only "love" and "hope" get nodes, one position per word.
    TQVSearchKeysData expression;
    // The expression has three terms, and the expected nodes follow the order of the two positive
    // ones: "love" with one position, then the phrase with two.
    Book->GetEntriesMatchingExpression(QStringLiteral("love ! faith | \"hope and\""), {}, expression, -1, -1);
    ASSERT_EQ(expression.SearchNodes.size(), 2u);
    EXPECT_EQ(expression.SearchNodes[0].MatchSequence.size(), 1u);
    EXPECT_EQ(expression.SearchNodes[1].MatchSequence.size(), 2u);

    // Case-sensitive: "Love" (title and text) is not a match of love_.
    TQVSearchKeysData cased;
    Book->GetEntriesWithWord(QStringLiteral("love_"), {}, cased, -1, -1);
    EXPECT_EQ(cased.SearchNodes[0].MatchSequence[0].WordList, QStringList{"love"});
    TQVSearchKeysData uncased;
    Book->GetEntriesWithWord(QStringLiteral("love"), {}, uncased, -1, -1);
    // Without the mark both spellings are recorded under the one position. The check asks for
    // membership, so the order of the list does not matter.
    const QStringList both = uncased.SearchNodes[0].MatchSequence[0].WordList;
    EXPECT_TRUE(both.contains(QStringLiteral("Love")) && both.contains(QStringLiteral("love")))
        << both.join(' ').toStdString();
}

// Works out the expected words apart from the search, by scoring each word of the book's index
// against "love" and keeping those at 0.94 or above. The search must then record exactly that set.
TEST_F(ResourceSearch, FuzzyMatchesExactlyTheCloseWords)
{
    QSet<QString> expected;
    TWordSimilarity scorer;
    scorer.SetString1(QStringLiteral("love"));
    for (const QString& word : *Book->IndexedWordList()) {
        // Scoring in lower case gives "Love" the same score as "love"; the word is still inserted
        // in its own spelling, as the search records it.
        scorer.SetString2(word.toLower());
        if (!word.isEmpty() && scorer.Match() >= 0.94L)
            expected.insert(word);
    }
    // Guards against an empty expected set, which a search that matched nothing would also
    // satisfy.
    ASSERT_TRUE(expected.contains(QStringLiteral("love")));
    // Fuzzy matching can be asked for in two ways: by the option with a plain word, or by a
    // trailing tilde with no option. Both must give the same words.
    for (const TQVResourceSearchOptions options :
         {TQVResourceSearchOptions{rsoFuzzy}, TQVResourceSearchOptions{}}) {
        TQVSearchKeysData keys;
        const QString word = options.Contains(rsoFuzzy) ? QStringLiteral("love") : QStringLiteral("love~");
        Book->GetEntriesWithWord(word, options, keys, -1, -1);
        const QStringList matched = keys.SearchNodes[0].MatchSequence[0].WordList;
        // Compared as sets, since the order of the matched words is not under test.
        EXPECT_EQ(QSet<QString>(matched.begin(), matched.end()), expected) << matched.join(' ').toStdString();
    }
}

TEST_F(ResourceSearch, ReportsModifyingAndDamagedIndexes)
{
    TQVSearchKeysData keys;
    // While the flag is set, the searches must raise instead of reading the module; it is cleared
    // again before the index is read below.
    Book->SetModifying(true);
    EXPECT_EQ(MessageOf([&] { Book->GetEntriesWithWord(QStringLiteral("love"), {}, keys, -1, -1); }),
              QStringLiteral("Attempt to access module while being updated."));
    EXPECT_EQ(
        MessageOf([&] { Book->GetEntriesMatchingExpression(QStringLiteral("love"), {}, keys, -1, -1); }),
        QStringLiteral("Attempt to access module while being updated."));
    Book->SetModifying(false);

    // The first word's index record names an entry the book lacks.
    const int record = 0;
    // Pairs index record 0 with the first word that is not blank, so a blank string at the head of
    // the list is passed over.
    const QString firstWord = [&] {
        for (const QString& w : *Book->IndexedWordList())
            if (!w.isEmpty())
                return w;
        return QString();
    }();
    QByteArray bytes = ReadFileBytes(FBookPath);
    TIndexOffsetAndCount index;
    // The record is copied out because a struct at an arbitrary byte offset may not be aligned for
    // direct access. The offset comes from the open module, so this has to run before the module
    // is closed.
    std::memcpy(&index, bytes.constData() + Book->Info().OffsetWordListIndexData + record * sizeof(index),
                sizeof(index));
    // 65535 is far beyond the last entry, 24. It replaces the first 16-bit entry number that the
    // record points to.
    const std::uint16_t bad = 0xFFFF;
    std::memcpy(bytes.data() + index.Offset, &bad, sizeof(bad));
    // The module lets go of its file before the file is rewritten, and a new one is opened
    // afterwards to read the changed index.
    Book.reset();
    WriteFileBytes(FBookPath, bytes);
    const TQVDictionaryModule damaged(FBookPath);
    // The underscore asks for the exact spelling, which leads the search to the word whose record
    // was changed.
    const QString message =
        MessageOf([&] { damaged.GetEntriesWithWord(firstWord + QLatin1Char('_'), {}, keys, -1, -1); });
    // Only the start of the message is compared; its tail is left open.
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("SetEntriesTrue for module Search Book caused exception: The "
                                          "resource module ")))
        << message.toStdString();
}

// Results are verse positions, not positions in the list given to the builder: the second entry,
// John 3:16, comes back as 5.
TEST_F(ResourceSearch, CommentaryEntriesAreVerseIndexes)
{
    const QString path = BuildResourceModule(
        true,
        Entries({{QStringLiteral("Gen 1:1"), QStringLiteral("<p>In the beginning, loved.</p>")},
                 {QStringLiteral("John 3:16"), QStringLiteral("<p>God so loved the world</p>")}}),
        QStringLiteral("Comments"), QStringLiteral("Cmt"), QStringLiteral("USER"), QString(), true,
        kHashSeedUserModule, Folder(), Bible.get(), nullptr, 5);
    const TQVCommentaryModule cmty(path);
    TQVSearchKeysData keys;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(cmty.GetEntriesWithWord(QStringLiteral("loved"), {}, keys, -1, -1), (TEntryIndexArray{0, 5}));
    EXPECT_EQ(cmty.GetEntriesWithPhrase(QStringLiteral("so loved"), {}, keys, -1, -1), TEntryIndexArray{5});
    // Both entries hold "loved", and "world" takes away the one at 5.
    EXPECT_EQ(cmty.GetEntriesMatchingExpression(QStringLiteral("loved ! world"), {}, keys, -1, -1),
              TEntryIndexArray{0});
    // Starting at 1 leaves out verse index 0, and the end at 40000 is cut to what the module has.
    EXPECT_EQ(cmty.GetEntriesWithWord(QStringLiteral("loved"), {}, keys, 1, 40000), TEntryIndexArray{5});
}

} // namespace
