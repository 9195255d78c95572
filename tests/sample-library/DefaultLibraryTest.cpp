// Facts of the default module library that the build writes beside the programs, read back with the
// program's own readers.

#include "DefaultLibrary.h"
#include "MarkupText.h"
#include "modules/bible/BibleVerseMarkup.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/QVResourceSearch.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/words/QVParseWords.h"
#include "StandardVerses.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <set>

namespace {

using namespace StandardVerses;

// Compares what the program's readers return for the built Bibles, lexicons, topical dictionary,
// commentary and Strong's data with known facts; the paragraph map is read as raw bytes. The
// fixture hands out one shared constant reader per file, opened on first use, so no test depends
// on another having run. Two numberings meet throughout: verse numbers start at 1, while
// dictionary entries and the verses passed to the entry lookups start at 0, hence the many `- 1`.
// The KJV reader also turns book, chapter and verse into verse numbers for the tests of other
// modules. The last test checks only the table of short book names.
QString LibraryPath(const char* relative)
{
    // The directory is a string literal fixed when the tests are compiled. filePath only joins the
    // two parts and does not look whether the file exists.
    return QDir(QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR)).filePath(QString::fromLatin1(relative));
}

/// Opens each file once for all tests.
class DefaultLibrary : public testing::Test
{
protected:
    // The function-local static is constructed by the first call and kept until the program exits.
    // Each accessor below works the same way, so a test may hold the returned reference, as the
    // lexicon cases do, and a file no test asks for is not opened.
    static const TQVBibleModule& KJV()
    {
        static const TQVBibleModule module(LibraryPath(kKJVModulePath));
        return module;
    }
    static const TQVBibleModule& WEB()
    {
        static const TQVBibleModule module(LibraryPath(kWEBModulePath));
        return module;
    }
    static const TQVDictionaryModule& HebrewLexicon()
    {
        static const TQVDictionaryModule module(LibraryPath(kHebrewLexiconPath));
        return module;
    }
    static const TQVDictionaryModule& GreekLexicon()
    {
        static const TQVDictionaryModule module(LibraryPath(kGreekLexiconPath));
        return module;
    }
    static const TQVDictionaryModule& Naves()
    {
        static const TQVDictionaryModule module(LibraryPath(kNavesPath));
        return module;
    }
    // Its entries are addressed by verse, entry `verse - 1`, where the lexicons are addressed by
    // Strong's number and Naves by topic.
    static const TQVCommentaryModule& Commentary()
    {
        static const TQVCommentaryModule module(LibraryPath(kCommentaryPath));
        return module;
    }
    static const TQVStrongsDataModule& Strongs()
    {
        static const TQVStrongsDataModule data(LibraryPath(kStrongsDataFileName));
        return data;
    }
};

// The flags of GetVerseText that matter here, in order after the verse: Strong's numbers as
// control-character markers, footnotes, red-letter marks, Strong's numbers as readable text. Each
// is switched on alone below, so a failure points to one kind of markup.
TEST_F(DefaultLibrary, KJVModule)
{
    const TQVBibleModule& kjv = KJV();
    EXPECT_EQ(kjv.ShortTitle(), u"KJV"_qs);
    EXPECT_EQ(kjv.NumberOfVerses(), 31102);
    EXPECT_EQ(kjv.NumberOfBooks(), 66);
    EXPECT_FALSE(kjv.Version6Module());
    EXPECT_EQ(kjv.ModuleBuildType(), TModuleBuildType::mbtOfficial);
    EXPECT_TRUE(kjv.StrongsAvailable());
    EXPECT_TRUE(kjv.HasRedletters());
    EXPECT_TRUE(kjv.HasItalics());
    EXPECT_TRUE(kjv.HasFootnotes());
    EXPECT_EQ(kjv.LongBookList().ToQStringList(), KJVLongBookNames());
    EXPECT_EQ(kjv.ShortBookList().ToQStringList(), KJVShortBookNames());
    EXPECT_EQ(kjv.ReadableVerseRef(kJohn3_16, false), u"John 3:16"_qs);
    EXPECT_EQ(kjv.ReadableVerseRef(kGenesis1_1, true), u"Genesis 1:1"_qs);

    // With every flag off the text carries no markup at all; the index test below relies on this
    // form to get the plain words.
    EXPECT_EQ(kjv.GetVerseText(kGenesis1_1, false, false, false, false, false, false),
              u"In the beginning God created the heaven and the earth."_qs);
    EXPECT_EQ(kjv.GetVerseText(kGenesis1_1, true, false, false, false, false, false),
              Markup(u"In the beginning^H07225 God^H00430 created^H01254 the heaven^H08064 and^H00853 the "
                     u"earth^H00776."_qs));
    // The readable form drops the leading zeros that the marker form keeps: `^H07225` becomes `
    // H7225` and `^H00430` becomes ` H430`.
    EXPECT_EQ(kjv.GetVerseText(kGenesis1_1, false, false, false, true, false, false),
              u"In the beginning H7225 God H430 created H1254 the heaven H8064 and H853 the earth H776."_qs);

    // The words of Christ: the whole verse, marked once.
    const QString john = kjv.GetVerseText(kJohn3_16, false, false, true, false, false, false);
    EXPECT_TRUE(john.startsWith(u"+r/For God so loved the world"_qs)) << john.toStdString();
    EXPECT_TRUE(john.endsWith(u"everlasting life.-r/"_qs)) << john.toStdString();
    // Because the red letters span the whole verse, extracting them must give back the plain
    // verse, without the `+r/` and `-r/` marks.
    EXPECT_EQ(TQVBibleModule::ExtractRedLetterText(john),
              kjv.GetVerseText(kJohn3_16, false, false, false, false, false, false));
    // Asking for red letters must not add marks to a verse that has none.
    EXPECT_FALSE(kjv.GetVerseText(kGenesis1_2, false, false, true, false, false, false).contains(u"+r/"_qs));
}

// Rebuilds the word and footnote indexes from the served verse texts and demands that the stored
// ones are identical, so a word missing from the index fails as surely as one too many.
TEST_F(DefaultLibrary, KJVIndexes)
{
    const TQVBibleModule& kjv = KJV();
    // Word (case-sensitive) -> ascending verses, from an index and from the text the reader serves.
    using TWordVerses = QHash<QString, std::vector<int>>;
    // An entry's position in the word list is not its record number in the index;
    // IndexRecordOfEntry translates between them.
    const auto readIndex = [&](TBibleIndex index, const TStringList* list) {
        TWordVerses result;
        for (int entry = 0; entry < list->Count(); ++entry) {
            const TIndexVerses found = kjv.IndexVerses(index, kjv.IndexRecordOfEntry(index, entry));
            // The subscript creates the word's list even when the index gives no verses. A listed
            // word without verses therefore stays in the result and breaks the comparison with the
            // text.
            std::vector<int>& verses = result[(*list)[entry]];
            for (int i = 0; i < found.Count(); ++i)
                verses.push_back(found[i]);
        }
        return result;
    };
    TWordVerses inText;
    TWordVerses inFootnotes;
    // Verses are visited in ascending order, which is what makes the lists built below ascending
    // and the duplicate check in `add` sufficient.
    for (int v = 1; v <= kjv.NumberOfVerses(); ++v) {
        const auto add = [v](TWordVerses& target, const QString& text) {
            QStringList words;
            TQVParsedStringLocations locations;
            SplitTextIntoWords(text, WordSeparators, words, locations, false, false);
            for (const QString& word : words) {
                std::vector<int>& verses = target[word];
                // A word is noted once per verse. Genesis 1:1 has "the" three times, but after the
                // first the list ends in 1 and the others are skipped. Looking at the last element
                // is enough because v never decreases.
                if (verses.empty() || verses.back() != v)
                    verses.push_back(v);
            }
        };
        add(inText, kjv.GetVerseText(v, false, false, false, false, false, false));
        // One verse may have several footnotes. Their words go into one map under the same verse,
        // and `add` again drops repeats across the notes.
        for (const QString& note :
             FootnoteTexts(kjv.GetVerseText(v, false, true, false, false, false, false)))
            add(inFootnotes, note);
    }
    const auto contains = [](const std::vector<int>& verses, int verse) {
        return std::find(verses.begin(), verses.end(), verse) != verses.end();
    };
    // readIndex dereferences the list it is given, so these checks must come before the calls and
    // must end the test when they fail.
    ASSERT_NE(kjv.CaseSenstiveWordList(), nullptr);
    ASSERT_NE(kjv.IndexedFootnotesWordList(), nullptr);
    ASSERT_NE(kjv.IndexedStrongsNumbersList(), nullptr);
    const TWordVerses words = readIndex(TBibleIndex::biWords, kjv.CaseSenstiveWordList());
    // Equality of the hashes needs the same set of words, compared with case, and for each word
    // the same verses in the same order.
    EXPECT_TRUE(words == inText) << "the word index holds exactly the words of the verse texts";
    EXPECT_TRUE(readIndex(TBibleIndex::biFootnoteWords, kjv.IndexedFootnotesWordList()) == inFootnotes);

    EXPECT_TRUE(contains(words.value(u"beginning"_qs), kGenesis1_1));
    EXPECT_TRUE(contains(words.value(u"loved"_qs), kJohn3_16));
    EXPECT_GT(words.value(u"God's"_qs).size(), 10u) << "possessives stay whole";
    // The red-letter mark stands directly before "For" in John 3:16; it must not have been indexed
    // as part of the word.
    EXPECT_FALSE(words.contains(u"+r/For"_qs));
    const TWordVerses strongs = readIndex(TBibleIndex::biStrongsNumbers, kjv.IndexedStrongsNumbersList());
    EXPECT_TRUE(contains(strongs.value(u"H7225"_qs), kGenesis1_1));
    EXPECT_TRUE(contains(strongs.value(u"G25"_qs), kJohn3_16)); // "loved"
    // The index spells the numbers without leading zeros, like the readable form of the verse text
    // and unlike the markers. A search for "H07225" has to be shortened to "H7225" first.
    EXPECT_FALSE(strongs.contains(u"H07225"_qs));

    QString typed = u"Sheperd"_qs;
    // The best suggestion comes first, and it is in lower case although the misspelling was typed
    // with a capital.
    const TStringList close = kjv.GetCloseWords(typed, 5);
    ASSERT_GT(close.Count(), 0);
    EXPECT_EQ(close[0], u"shepherd"_qs);
}

TEST_F(DefaultLibrary, WEBModuleWithoutStrongs)
{
    const TQVBibleModule& web = WEB();
    EXPECT_EQ(web.ShortTitle(), u"WEB"_qs);
    EXPECT_EQ(web.NumberOfVerses(), 31102);
    EXPECT_FALSE(web.StrongsAvailable());
    // A module without Strong's numbers returns a null list instead of an empty one, so callers
    // have to test the pointer before using it.
    EXPECT_EQ(web.IndexedStrongsNumbersList(), nullptr);
    EXPECT_TRUE(web.HasRedletters());
    EXPECT_TRUE(web.HasFootnotes());
    EXPECT_FALSE(web.HasItalics()) << "its only brackets stand in a footnote";
    // Strong's markers are requested together with the red letters although the module has none.
    // The request must be harmless: the text below contains neither of the two control characters
    // that begin a marker.
    const QString john = web.GetVerseText(kJohn3_16, true, false, true, false, false, false);
    EXPECT_TRUE(john.startsWith(u"+r/For God so loved the world, "_qs)) << john.toStdString();
    EXPECT_FALSE(john.contains(QChar(2)) || john.contains(QChar(3)));
    EXPECT_EQ(web.ShortBookList().ToQStringList(), KJVShortBookNames());
}

TEST_F(DefaultLibrary, ParagraphMap)
{
    QFile file(LibraryPath(kParagraphMapPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray map = file.readAll();
    // The map has one byte per verse, verse v at offset v - 1. The size is asserted first because
    // the offsets below reach far into the array.
    ASSERT_EQ(map.size(), 31102);
    EXPECT_NE(map[kGenesis1_1 - 1], 0);
    // Zero is the value of a verse that is not marked, nonzero that of a marked one. The exact
    // nonzero value is left open.
    EXPECT_EQ(map[kGenesis1_2 - 1], 0);
    EXPECT_NE(map[kGenesis2_4 - 1], 0);
    EXPECT_NE(map[kJohn3_16 - 1], 0);
}

// These functions take the Strong's number itself, starting at 1. The lexicons below keep the same
// number at entry `number - 1`.
TEST_F(DefaultLibrary, StrongsData)
{
    const TQVStrongsDataModule& s = Strongs();
    EXPECT_EQ(s.MaxGreekNumber(), 5624);
    EXPECT_EQ(s.MaxHebrewNumber(), 8674);
    EXPECT_EQ(s.GreekWordU(26), u"\u1f00\u03b3\u03ac\u03c0\u03b7"_qs);
    EXPECT_EQ(s.GreekWord7bit(26), u"A)GA/PH"_qs);
    EXPECT_EQ(s.GreekTranslit(26), u"ag\u00e1p\u0113"_qs);
    EXPECT_EQ(s.GreekPron(26), u"ag-ah'-pay"_qs);
    EXPECT_EQ(s.HebrewWordU(7225), u"\u05e8\u05d0\u05e9\u05c1\u05d9\u05ea"_qs);
    // Only U+05C1, the shin dot, is missing compared with the pointed word above.
    EXPECT_EQ(s.HebrewWordU_NoPoints(7225), u"\u05e8\u05d0\u05e9\u05d9\u05ea"_qs);
    EXPECT_EQ(s.HebrewWord7bit(7225), u"r)$yt"_qs);
    EXPECT_EQ(s.HebrewTranslit(7225), u"r\u00ea'sh\u00eeyth"_qs);
    EXPECT_EQ(s.HebrewPron(7225), u"ray-sheeth'"_qs);
    // A gap inside the valid range gives an empty string, whereas the Hebrew number just past the
    // maximum of 8674 gives the text "Not used". Callers cannot recognise both by one test.
    EXPECT_EQ(s.GreekWordU(2717), QString()) << "a number the dictionary does not use";
    EXPECT_EQ(s.HebrewWordU(8675), u"Not used"_qs);
}

TEST_F(DefaultLibrary, StrongsLexicons)
{
    struct Case
    {
        // A reference, so the table copies no module; the fixture's static readers outlive it.
        const TQVDictionaryModule& Module;
        const char16_t* ShortTitle;
        int Entries; ///< the highest number of the Strong's data file
        int Number;
        const char16_t* Word;
        const char16_t* Link; ///< a cross reference of the entry
    } cases[] = {
        {HebrewLexicon(), u"StrHeb", 8674, 7225, u"beginning",
         u"<a href=\"orrindel://strongs/h7218\">H7218</a>"},
        {GreekLexicon(), u"StrGrk", 5624, 26, u"love-feast", u"<a href=\"orrindel://strongs/g25\">G25</a>"},
    };
    for (const Case& c : cases) {
        const TQVDictionaryModule& lex = c.Module;
        const QString shortTitle = QString::fromUtf16(c.ShortTitle);
        SCOPED_TRACE(shortTitle.toStdString());
        EXPECT_EQ(lex.ShortTitle(), shortTitle);
        EXPECT_EQ(lex.InternalID(), shortTitle);
        EXPECT_EQ(lex.ModuleBuildType(), TModuleBuildType::mbtOfficial);
        EXPECT_TRUE(lex.IsReadOnly());
        EXPECT_FALSE(lex.IsCommentary());
        EXPECT_FALSE(lex.Version6Module());
        // The counts are asserted before any subscript below uses them. A failure here leaves the
        // whole test, so the second lexicon is then not looked at.
        ASSERT_EQ(lex.EntryCount(), c.Entries);
        ASSERT_EQ(lex.EntryTitles().Count(), c.Entries);
        // Entry n is Strong's number n + 1, titled with the number in four digits.
        EXPECT_EQ(lex.EntryTitles()[0], u"0001"_qs);
        // Both highest numbers already have four digits, so no padding is needed here.
        EXPECT_EQ(lex.EntryTitles()[c.Entries - 1], QString::number(c.Entries));
        // Pads with zeros to four digits: 26 becomes "0026", found at entry 25, while 7225 stays
        // as it is and is found at entry 7224.
        const QString title = u"%1"_qs.arg(c.Number, 4, 10, QChar(u'0'));
        EXPECT_EQ(lex.EntryTitles()[c.Number - 1], title);
        EXPECT_EQ(lex.GetBestMatchingEntry(title), c.Number - 1);
        const QString text = lex.GetEntryText(c.Number - 1);
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.Word))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.Link))) << text.toStdString();
        EXPECT_GT(lex.NumberOfWords(), 1000u);
    }
    EXPECT_TRUE(
        HebrewLexicon().GetEntryText(7224).contains(u"<b>\u05e8\u05d0\u05e9\u05c1\u05d9\u05ea</b>"_qs));
    // A number the Greek dictionary lacks still has its entry.
    EXPECT_FALSE(GreekLexicon().GetEntryText(2716).isEmpty());
}

TEST_F(DefaultLibrary, NavesTopicalBible)
{
    const TQVDictionaryModule& naves = Naves();
    EXPECT_EQ(naves.ShortTitle(), u"Naves"_qs) << "the settings' default book";
    EXPECT_EQ(naves.ModuleBuildType(), TModuleBuildType::mbtOfficial);
    EXPECT_TRUE(naves.IsReadOnly());
    EXPECT_TRUE(naves.HasVerseIndexes());
    const TStringList& titles = naves.EntryTitles();
    ASSERT_GT(titles.Count(), 5000);
    // Neighbours may compare equal but never descend, by the program's own string comparison and
    // not by QString's operator.
    for (int i = 1; i < titles.Count(); ++i)
        ASSERT_LE(CompareStrings(titles[i - 1], titles[i]), 0) << titles[i].toStdString();

    // The topic is asked for in lower case and must lead to the upper-case title.
    const int love = naves.GetBestMatchingEntry(u"love"_qs);
    ASSERT_EQ(titles[love], u"LOVE"_qs);
    const QString text = naves.GetEntryText(love);
    // Checks only the visible label and the closing tag, so the verse number inside the opening
    // tag is not pinned down here.
    EXPECT_TRUE(text.contains(u">Ex 20:6</vrl>"_qs)) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(u"<a href=\"orrindel://book+Naves/GOD\">GOD</a>"_qs));
    // The topic is found through the verse index of a verse it cites.
    const TEntryIndexArray entries = naves.GetEntriesForVerse(KJV().GetVerseNum(2, 20, 6) - 1);
    EXPECT_NE(std::find(entries.begin(), entries.end(), love), entries.end());
}

TEST_F(DefaultLibrary, MatthewHenrysCommentary)
{
    const TQVCommentaryModule& mhcc = Commentary();
    EXPECT_EQ(mhcc.ShortTitle(), u"MHCC"_qs);
    EXPECT_EQ(mhcc.InternalID(), u"MHCC"_qs);
    EXPECT_EQ(mhcc.FileName(), LibraryPath(kCommentaryPath));
    EXPECT_EQ(mhcc.ModuleBuildType(), TModuleBuildType::mbtOfficial);
    EXPECT_TRUE(mhcc.IsReadOnly());
    EXPECT_FALSE(mhcc.Version6Module());
    EXPECT_TRUE(mhcc.HasVerseIndexes());
    // There is a slot for each verse of the Bible, filled or not. RealEntryCount counts the filled
    // ones only, and EntryTitles lists just those, so a position in the titles is not an entry
    // number.
    ASSERT_EQ(mhcc.EntryCount(), 31102);
    // One entry per comment of the source, none lost to an unreadable title or a taken verse.
    EXPECT_EQ(mhcc.RealEntryCount(), 4049);
    ASSERT_EQ(mhcc.EntryTitles().Count(), 4049);
    EXPECT_EQ(mhcc.EntryTitles()[0], u"Gen 1:1"_qs);
    EXPECT_EQ(mhcc.EntryTitles()[4048], u"Rev 22:20"_qs);
    EXPECT_GT(mhcc.NumberOfWords(), 10000u);

    // Genesis 1:1: the comment on verses 1-2, found from both.
    ASSERT_TRUE(mhcc.EntryExists(kGenesis1_1 - 1));
    const QString genesis = mhcc.GetEntryText(kGenesis1_1 - 1);
    EXPECT_TRUE(genesis.startsWith(u"<p><b><vrl:1+1>Genesis 1:1-2</vrl></b></p><h3>Genesis</h3>"_qs))
        << genesis.left(200).toStdString();
    EXPECT_TRUE(genesis.contains(u"The first verse of the Bible gives us"_qs));
    // Verse 2 has no entry of its own. It is reached through the verse index, which leads to the
    // entry at verse 1.
    EXPECT_FALSE(mhcc.EntryExists(kGenesis1_2 - 1));
    // Takes the verse as a number from 1 and the entry as an index from 0. Callers pass `verse -
    // 1` for the entry, while the lambda does the subtraction for the verse.
    const auto refersTo = [&](int verse, int entry) {
        const TEntryIndexArray entries = mhcc.GetEntriesForVerse(verse - 1);
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };
    EXPECT_TRUE(refersTo(kGenesis1_1, kGenesis1_1 - 1));
    EXPECT_TRUE(refersTo(kGenesis1_2, kGenesis1_1 - 1));
    // The comment ends at verse 2, so verse 3 must not lead to it.
    EXPECT_FALSE(refersTo(KJV().GetVerseNum(1, 1, 3), kGenesis1_1 - 1));

    // John 3:16 lies in the comment on John 3:1-21, kept at John 3:1.
    const int john3_1 = KJV().GetVerseNum(43, 3, 1);
    EXPECT_FALSE(mhcc.EntryExists(kJohn3_16 - 1));
    // An empty slot still returns a sentence. Whether a comment exists has to be asked with
    // EntryExists, not by testing the text for emptiness.
    EXPECT_EQ(mhcc.GetEntryText(kJohn3_16 - 1), u"No MHCC text for this verse."_qs);
    ASSERT_TRUE(mhcc.EntryExists(john3_1 - 1));
    EXPECT_TRUE(mhcc.GetEntryText(john3_1 - 1).contains(u"God so loved the world"_qs));
    EXPECT_TRUE(refersTo(kJohn3_16, john3_1 - 1));

    // A reference in the text: the comment on Genesis 1:26-28 cites Ecclesiastes 7:29.
    const int genesis1_26 = KJV().GetVerseNum(1, 1, 26);
    const QString man = mhcc.GetEntryText(genesis1_26 - 1);
    EXPECT_TRUE(man.contains(u">Ec 7:29</vrl>"_qs)) << man.toStdString();
    // The index covers verses cited inside a comment as well as those the comment is about, so a
    // lookup can return entries from other books.
    EXPECT_TRUE(refersTo(KJV().GetVerseNum(21, 7, 29), genesis1_26 - 1));

    // A passage longer than a cited range is indexed whole: 1 Chronicles 6:1-81.
    const int chronicles6_1 = KJV().GetVerseNum(13, 6, 1);
    EXPECT_TRUE(refersTo(KJV().GetVerseNum(13, 6, 81), chronicles6_1 - 1));
}

// Book searches over the Strong's lexicons, checked against the dictionaries' own wording: G25
// agapao "to love", G26 agape "love, i.e. affection ... a love-feast", G5368 phileo "have
// affection for ... kiss, love"; H7225 reshith "the {first} in {place} {time} order or rank".
TEST_F(DefaultLibrary, LexiconSearches)
{
    const TQVDictionaryModule& greek = GreekLexicon();
    // Entry indexes, each one less than the Strong's number: G25 is 24, G26 is 25, G5368 is 5367.
    constexpr int kAgapao = 24, kAgape = 25, kPhileo = 5367;
    // Binary search is valid only on ascending entries, so these checks rely on the searches
    // returning them sorted; std::includes further down needs the same.
    const auto holds = [](const TEntryIndexArray& entries, int entry) {
        return std::binary_search(entries.begin(), entries.end(), entry);
    };
    TQVSearchKeysData keys;
    // The two last arguments bound the entries searched. -1, -1 sets no bounds, while 0, 99 below
    // includes both ends and must give the part of this result up to entry 99.
    const TEntryIndexArray affection = greek.GetEntriesWithWord(u"affection"_qs, {}, keys, -1, -1);
    EXPECT_TRUE(holds(affection, kAgape));
    EXPECT_TRUE(holds(affection, kPhileo));
    EXPECT_FALSE(holds(affection, kAgapao));
    // Only the first hundred entries.
    EXPECT_EQ(greek.GetEntriesWithWord(u"affection"_qs, {}, keys, 0, 99),
              TEntryIndexArray(affection.begin(), std::find_if(affection.begin(), affection.end(),
                                                               [](int e) { return e > 99; })));
    // "a love-feast": the hyphen separates words.
    EXPECT_TRUE(holds(greek.GetEntriesWithPhrase(u"a love feast"_qs, {}, keys, -1, -1), kAgape));
    // All three words occur in the entry, but not in this order, so a phrase search must not be
    // satisfied by their mere presence.
    EXPECT_FALSE(holds(greek.GetEntriesWithPhrase(u"love a feast"_qs, {}, keys, -1, -1), kAgape));
    // Both words joined by `&` are required and the one after `!` is excluded. G5368 has affection
    // and love but also kiss, so it drops out; G26 stays.
    const TEntryIndexArray notKissing =
        greek.GetEntriesMatchingExpression(u"affection & love ! kiss"_qs, {}, keys, -1, -1);
    EXPECT_TRUE(holds(notKissing, kAgape));
    EXPECT_FALSE(holds(notKissing, kPhileo));
    // Other forms of a word: the stem of "affections" is the stem of "affection"; a misspelling is
    // close enough to it.
    const TEntryIndexArray stemmed = greek.GetEntriesWithWord(u"affections"_qs, {rsoStemming}, keys, -1, -1);
    // The wider search may find more entries but must not lose one that the exact word found.
    EXPECT_TRUE(std::includes(stemmed.begin(), stemmed.end(), affection.begin(), affection.end()));
    const TEntryIndexArray fuzzy = greek.GetEntriesWithWord(u"affecton"_qs, {rsoFuzzy}, keys, -1, -1);
    EXPECT_TRUE(std::includes(fuzzy.begin(), fuzzy.end(), affection.begin(), affection.end()));
    // The same misspelling without the fuzzy option finds nothing, which shows that the matches
    // above came from the option.
    EXPECT_TRUE(greek.GetEntriesWithWord(u"affecton"_qs, {}, keys, -1, -1).empty());

    // The source puts braces around some of these words; the phrase must match across them. Entry
    // 7224 is H7225.
    EXPECT_TRUE(holds(
        HebrewLexicon().GetEntriesWithPhrase(u"in place time order or rank"_qs, {}, keys, -1, -1), 7224));
}

TEST(DefaultLibraryBookNames, ShortNamesTheProgramsTextsRelyOn)
{
    const QStringList& names = KJVShortBookNames();
    ASSERT_EQ(names.size(), kKJVBookCount);
    // A set drops duplicates, so an equal size means that no two books share a short name.
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()).size(), std::size_t(kKJVBookCount));
    for (const QString& name : names)
        EXPECT_FALSE(name.isEmpty() || name.contains(u' ') || name.contains(u',')) << name.toStdString();
    // Named by the default search ranges and derivable from no long name.
    EXPECT_EQ(names[6], u"Jg"_qs);
    // The list counts from 0: the 39 books of the Old Testament take 0 to 38, and Matthew follows
    // at 39.
    EXPECT_EQ(names[39], u"Mt"_qs);
    EXPECT_EQ(names[56], u"Phm"_qs);
    // Link targets.
    EXPECT_EQ(names[0], u"Gen"_qs);
    EXPECT_EQ(names[42], u"John"_qs);
}

} // namespace
