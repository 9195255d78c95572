/*
 * Tests the building of resource modules by writing small books and commentaries into a test
 * folder, reopening them and comparing what comes back. The smaller steps are checked on their own
 * first: encoding and compressing entry text, indexing words, and rewriting and indexing verse
 * references. Later tests run whole builds and check header bytes, indexes, progress calls and the
 * folder listing. Verse numbers need care throughout, because tags and parser ranges count from 1
 * while verse lists and module lookups count from 0. Entry numbers read back from a book are
 * positions after sorting, not positions in the list that was passed in.
 */
#include "fixtures/ResourceFixture.h"

#include "modules/common/QVZlib.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ResourceFixture;

namespace {

/// Records the progress calls; may fail a chosen pass to interrupt a build.
class TRecordingProgress : public TBuildProgress
{
public:
    void ShowProgress() override { Calls << QStringLiteral("show"); }
    void HideProgress() override { Calls << QStringLiteral("hide"); }
    void SetMeterBounds(int Min, int Max) override
    {
        Calls << QStringLiteral("bounds %1..%2").arg(Min).arg(Max);
    }
    void UpdateMeterPos(int Pos) override
    {
        // The check comes before the recording, so the failing position never reaches Positions.
        // With the default FailAtPos of -1, positions from 0 upwards never throw.
        if (Pass == FailInPass && Pos == FailAtPos)
            throw Exception(QStringLiteral("interrupted"));
        Positions << Pos;
    }
    // This call and the next leave no trace, so a build that used them would not show it in Calls
    // or Positions.
    void MeterPosInc() override {}
    void UpdateMeterPosAndProgCaption(int, const QString&) override {}
    void UpdatePass(const QString& s) override
    {
        // Kept as well as logged, because UpdateMeterPos needs the current pass to tell position 2
        // of indexing from position 2 of writing.
        Pass = s;
        Calls << QStringLiteral("pass ") + s;
    }
    void UpdateProg(const QString& s) override { Calls << QStringLiteral("prog ") + s; }

    QStringList Calls;
    // Held apart from Calls, so the two lists cannot show whether a position came before or after
    // a given pass or bounds call.
    QList<int> Positions;
    QString Pass;
    // Must equal the text passed to UpdatePass exactly; an interruption needs both this and
    // FailAtPos to match.
    QString FailInPass;
    int FailAtPos = -1;
};

class ModuleBuild : public ::testing::Test, public TResourceTestBase
{
protected:
    // Supplies the arguments that tests seldom vary and returns the path of the written file.
    // Exceptions from the build pass straight through, which the refusal tests rely on when they
    // wrap this call in MessageOf.
    QString BuildBook(const TStringList& entries, const QString& shortTitle = QStringLiteral("Notes"),
                      int version = 5, std::uint32_t seed = kHashSeedUserModule,
                      TBuildProgress* progress = nullptr)
    {
        return BuildResourceModule(false, entries, QStringLiteral("My Notes"), shortTitle,
                                   QStringLiteral("USER"), QStringLiteral("Made by a test."), true, seed,
                                   Folder(), Bible.get(), progress, version);
    }

    /// The entries each verse lists, for verses that list any.
    static std::map<int, TEntryIndexArray> IndexedVerses(const TVerseEntryLists& lists)
    {
        // Keys are verse numbers from 1, so lists[5] appears under 6. That matches the numbers in
        // the tags and keeps expectations short however long the vector is.
        std::map<int, TEntryIndexArray> verses;
        for (std::size_t v = 0; v < lists.size(); ++v)
            if (!lists[v].empty())
                verses[int(v + 1)] = lists[v];
        return verses;
    }
};

// The comparison is made on the decompressed stream, so the test fixes what is stored without
// depending on how the compressor packs it.
TEST_F(ModuleBuild, CompressEntryTextChoosesTheEncoding)
{
    struct Case
    {
        const char* name;
        QString text;
        bool raw;
        QByteArray bytes;
    };
    // The UTF-8 literal is split because c, a and f are hex digits: written in one piece, the last
    // escape of the byte-order mark would swallow them. The raw case gives its length of 4 because
    // its first zero byte would otherwise end the string.
    const Case cases[] = {
        {"ASCII stays 8-bit", QStringLiteral("<p>Grace</p>"), false, QByteArray("<p>Grace</p>")},
        {"above 127: UTF-8 after a byte-order mark", QStringLiteral("caf\u00e9"), false,
         QByteArray("\xEF\xBB\xBF"
                    "caf\xC3\xA9")},
        // U+0080 has no code page 1252 byte: stored as 8-bit it would become "?".
        {"U+0080 is kept", QString(QChar(0x80)), false, QByteArray("\xEF\xBB\xBF\xC2\x80")},
        {"raw UTF-16", QStringLiteral("Ab"), true, QByteArray("A\0b\0", 4)},
        {"empty", QString(), false, QByteArray()},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a call which never sets it is noticed; even the empty text must set
        // it to 0. It counts bytes before compression, and DecompressBuffer takes it along with
        // the stream.
        int length = -1;
        const QByteArray stream = CompressEntryText(c.text, length, c.raw);
        EXPECT_EQ(length, c.bytes.size()) << c.name;
        EXPECT_EQ(DecompressBuffer(stream, length), c.bytes) << c.name;
    }
}

// The entry editor measures a text against the entry cap before it writes anything: the count must
// be what the writer stores, whatever the characters.
TEST_F(ModuleBuild, StoredEntryTextBytesCountsWhatIsStored)
{
    // The surrogate pair text comes to 9 bytes: 3 for the byte-order mark, 1 for a, 4 for the pair
    // and 1 for b. The last text is ASCII up to its final character, so the encoding is known only
    // at the very end: 3 + 100000 + 3 = 100006 bytes.
    const QString texts[] = {
        QString(),
        QStringLiteral("<p>Grace</p>"),
        QStringLiteral("caf\u00e9 \u05e9\u05dc\u05d5\u05dd \u4e2d"),
        QString(QChar(0x80)),
        QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("b"), // a pair: 4 bytes
        QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" and ") + QChar(0xDC00) + QChar(0xD800),
        QStringLiteral("x").repeated(100000) + QChar(0x2014),
    };
    for (const QString& text : texts) {
        int length = -1;
        CompressEntryText(text, length, false);
        // The failure message is cut to 20 characters because one of the texts is 100001
        // characters long.
        EXPECT_EQ(StoredEntryTextBytes(text), length) << text.left(20).toStdString();
    }
}

TEST_F(ModuleBuild, IndexEntryWordsAddsPossessivesAndSkipsMarkup)
{
    TWordEntryList words;
    // With the last argument true, words inside a tag are left out. Leading punctuation is
    // stripped, so '-hidden gives hidden, but a possessive gives two words: God's yields God and
    // God's, and Moses' yields Moses and Moses'.
    IndexEntryWords(QStringLiteral("<p class=x>God's word, Moses' rod; '-hidden `tick</p>"), 3, words,
                    PunctuationChars, true);
    IndexEntryWords(QStringLiteral("God's grace"), 3, words, PunctuationChars, false);
    IndexEntryWords(QStringLiteral("grace"), 7, words, PunctuationChars, false);
    QStringList listed;
    for (const TIndexedWord& w : words.ToIndexedWords())
        listed << w.Word;
    // Words are ordered with capitals before small letters, unlike entry titles, which are sorted
    // ignoring case.
    EXPECT_EQ(listed,
              (QStringList{"God", "God's", "Moses", "Moses'", "grace", "hidden", "rod", "tick", "word"}));
    // EntriesOf gives a null result for an unknown word, as the check for "class" shows, so the
    // test has to stop here before dereferencing it.
    ASSERT_TRUE(words.EntriesOf(QStringLiteral("God")));
    EXPECT_EQ(*words.EntriesOf(QStringLiteral("God")), TEntryIndexArray{3}); // not repeated for entry 3
    EXPECT_EQ(*words.EntriesOf(QStringLiteral("grace")), (TEntryIndexArray{3, 7}));
    EXPECT_FALSE(words.EntriesOf(QStringLiteral("class")));
}

TEST_F(ModuleBuild, IndexVerseReferencesReadsTagsAndAnchors)
{
    Parser->Extra[QStringLiteral("All of John")] = {{6, 8}};
    // This range becomes 3E8+64 in the rewritten tag. Numbers in a verse-link list are
    // hexadecimal, a first verse and then how many more follow: 3E8 is 1000 and 64 is 100, which
    // ends at 1100.
    Parser->Extra[QStringLiteral("Far away")] = {{1000, 1100}};
    // Tag names match in any case, and line breaks inside a reference do not stop it from being
    // read. A tag whose text names no verse is removed while its words stay.
    QString text = QStringLiteral(
        "<vrl:1,2+1>Gen 1:1-3</vrl> See <SCRIPREF>John 3:16-17</ScripRef> and <scripref>no "
        "reference</scripref>, "
        "<scripref>\r\nJohn 3:\r\n18 </scripref> <scripref>Far away</scripref> "
        "<a href=\"orrindel://bible/Gen2.1\">link</a> <a href='verselist+TTB/Far away'>far</a>");
    TVerseEntryLists lists;
    IndexVerseReferences(text, Bible.get(), 4, lists);
    // The text inside a rewritten tag is produced afresh, not copied: a reference broken over
    // lines becomes "John 3:18", and "Far away" becomes empty. Existing vrl tags and anchors keep
    // their text, although their verses are indexed.
    EXPECT_EQ(text,
              QStringLiteral(
                  "<vrl:1,2+1>Gen 1:1-3</vrl> See <vrl:6+1>John 3:16-17</vrl> and no reference, "
                  "<vrl:8>John 3:18</vrl> <vrl:3E8+64></vrl> "
                  "<a href=\"orrindel://bible/Gen2.1\">link</a> <a href='verselist+TTB/Far away'>far</a>"));
    // Verses 1 to 3 come from 1,2+1, verse 4 from the Gen2.1 link, 6 and 7 from John 3:16-17, and
    // 8 from John 3:18. Nothing names verse 5, so it must be absent.
    std::map<int, TEntryIndexArray> expected = {{1, {4}}, {2, {4}}, {3, {4}}, {4, {4}},
                                                {6, {4}}, {7, {4}}, {8, {4}}};
    for (int v = 1000; v <= 1100; ++v) // an anchor's range is indexed whole; the tag's only at its start
        expected[v] = {4};
    EXPECT_EQ(IndexedVerses(lists), expected);

    // A later entry appends itself once per verse.
    QString again = QStringLiteral("<vrl:2> <vrl:2+1>");
    // Both tags name verse 2, and verse 3 comes only from the +1. Neither tag is closed, which
    // does not keep it from being indexed.
    IndexVerseReferences(again, Bible.get(), 9, lists);
    // Index 1 is verse 2 and index 2 is verse 3.
    EXPECT_EQ(lists[1], (TEntryIndexArray{4, 9}));
    EXPECT_EQ(lists[2], (TEntryIndexArray{4, 9}));
}

TEST_F(ModuleBuild, IndexVerseReferencesEdgeCases)
{
    TVerseEntryLists lists;
    // An unclosed tag stops the rewriting; the tags before it are done.
    QString text = QStringLiteral("<scripref>John 3:16</scripref> <scripref>John 3:17");
    IndexVerseReferences(text, Bible.get(), 0, lists);
    EXPECT_EQ(text, QStringLiteral("<vrl:6>John 3:16</vrl> <scripref>John 3:17"));
    // Verse 7 is absent because a reference that is not rewritten is not indexed either. Entry 0
    // is an ordinary entry number here, not a sign for "none".
    EXPECT_EQ(IndexedVerses(lists), (std::map<int, TEntryIndexArray>{{6, {0}}}));

    // Without a Bible the parser's shared one writes the readable text; without that too, the
    // tag keeps its own text.
    QString shared = QStringLiteral("<scripref>John 3:17</scripref>");
    IndexVerseReferences(shared, nullptr, 1, lists);
    EXPECT_EQ(shared, QStringLiteral("<vrl:7>John 3:17</vrl>"));
    // Cleared only after the case above, which depends on it. The spaces around "Third" then
    // survive, whereas text written by a Bible would have replaced them.
    Parser->SharedBible = nullptr;
    Parser->Extra[QStringLiteral("Third")] = {{8, 8}};
    QString none = QStringLiteral("<scripref> Third </scripref>");
    IndexVerseReferences(none, nullptr, 2, lists);
    EXPECT_EQ(none, QStringLiteral("<vrl:8> Third </vrl>"));

    // A damaged verse-link list fails the build; a tag without ">" ends the search.
    QString bad = QStringLiteral("<vrl:,5>x</vrl>");
    // The damage is the empty item before the comma. Naming the exception type shows that the list
    // itself was refused, not that the call failed for some other reason.
    EXPECT_THROW(IndexVerseReferences(bad, Bible.get(), 3, lists), EVerseLinkListError);
    QString open = QStringLiteral("<vrl:5");
    EXPECT_NO_THROW(IndexVerseReferences(open, Bible.get(), 3, lists));
}

TEST_F(ModuleBuild, BookRoundTrip)
{
    // The list is out of order on purpose and holds two titles that differ only in case, one
    // missing text, one empty text, and a title with a comma and quotes that must come back
    // unchanged.
    TStringList entries = Entries({
        {QStringLiteral("grace"), QStringLiteral("<p>Saving grace, see <scripref>John 3:16</scripref>.</p>")},
        {QStringLiteral("Abraham"), std::nullopt},
        {QStringLiteral("Zion"), QStringLiteral("<p>Mount Zion \u2014 caf\u00e9</p>")},
        {QStringLiteral("Grace"), QStringLiteral("<p>More grace <vrl:1+1>Gen 1:1-2</vrl></p>")},
        {QStringLiteral("Faith, \"hope\""), QString()},
    });
    const QString path = BuildBook(entries);
    EXPECT_EQ(path, PathOf(QStringLiteral("Notes.qv5book")));
    // The exact listing shows that a finished build leaves no working file behind.
    EXPECT_EQ(FolderContents(Folder()), (QStringList{"Notes.qv5book", "Tiny.qv6bible"}));

    const TQVDictionaryModule book(path);
    EXPECT_EQ(book.Title(), QStringLiteral("My Notes"));
    EXPECT_EQ(book.ShortTitle(), QStringLiteral("Notes"));
    EXPECT_EQ(book.InternalID(), QStringLiteral("USER"));
    EXPECT_EQ(book.AuthorDetail(), QStringLiteral("Made by a test."));
    EXPECT_FALSE(book.IsCommentary());
    EXPECT_FALSE(book.Version6Module());
    EXPECT_EQ(book.ModuleBuildType(), TModuleBuildType::mbtUserModule);
    EXPECT_FALSE(book.IsReadOnly());
    // Sorted ignoring case; the two "grace" titles are both kept, in their given order.
    EXPECT_EQ(book.EntryTitles().ToQStringList(),
              (QStringList{"Abraham", "Faith, \"hope\"", "grace", "Grace", "Zion"}));
    ASSERT_EQ(book.EntryCount(), 5);
    EXPECT_EQ(book.GetEntryText(0), QString());
    EXPECT_EQ(book.EntryRecord(0).Offset, 0u); // no text, no stream
    // This entry was given an empty text and entry 0 none at all. Both are stored with offset 0,
    // so that difference is lost in the module.
    EXPECT_EQ(book.EntryRecord(1).Offset, 0u);
    EXPECT_EQ(book.GetEntryText(2), QStringLiteral("<p>Saving grace, see <vrl:6>John 3:16</vrl>.</p>"));
    EXPECT_EQ(book.GetEntryText(4), QStringLiteral("<p>Mount Zion \u2014 caf\u00e9</p>"));

    // Index 5 is John 3:16, verse 6, and its entry is 2 because "grace" moved there in sorting.
    // The 1+1 in "Grace" covers verses 1 and 2, so indexes 0 and 1 lead to entry 3 and index 2 to
    // nothing.
    EXPECT_EQ(book.GetEntriesForVerse(5), TEntryIndexArray{2});
    EXPECT_EQ(book.GetEntriesForVerse(0), TEntryIndexArray{3});
    EXPECT_EQ(book.GetEntriesForVerse(1), TEntryIndexArray{3});
    EXPECT_TRUE(book.GetEntriesForVerse(2).empty());

    const TStringList* words = book.IndexedWordList();
    ASSERT_TRUE(words);
    // Case is kept, so "Grace" and "grace" are separate words. Numbers count as words too: 3 and
    // 16 come from John 3:16, 1 and 2 from Gen 1:1-2.
    EXPECT_EQ(words->ToQStringList(),
              (QStringList{"1", "16", "2", "3", "Abraham", "Faith", "Gen", "Grace", "John", "More", "Mount",
                           "Saving", "Zion", "caf\u00e9", "grace", "hope", "see"}));
    EXPECT_EQ(int(book.NumberOfWords()), words->Count());
    // A title's words index its entry although the entry has no text.
    EXPECT_EQ(book.WordIndexEntries(words->IndexOf(QStringLiteral("Abraham"))), TEntryIndexArray{0});
    // Both texts contain the small-letter word, while the capital form occurs only in the title of
    // entry 3.
    EXPECT_EQ(book.WordIndexEntries(words->IndexOf(QStringLiteral("grace"))), (TEntryIndexArray{2, 3}));
    EXPECT_EQ(book.WordIndexEntries(words->IndexOf(QStringLiteral("Grace"))), TEntryIndexArray{3});
}

TEST_F(ModuleBuild, HeaderBytesAndHash)
{
    const QString path = BuildBook(Entries({{QStringLiteral("A"), QStringLiteral("a")}}),
                                   QStringLiteral("Hdr"), 6, kHashSeedOfficial);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Hdr.qv6book")));
    const QByteArray bytes = ReadFileBytes(path);
    // The entry data array begins at offset 515, as checked below, so a shorter file has no
    // complete header and the fixed-offset reads would mean nothing.
    ASSERT_GE(bytes.size(), 515);
    const QByteArray notice = bytes.left(200);
    const QByteArray text = notice.left(notice.indexOf('\0'));
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(
                R"(^Orrindel Bible Software resource module file \[https://www\.example\.org/orrindel/\] \[\d+\]$)"))
            .match(QString::fromLatin1(text))
            .hasMatch())
        << text.constData();
    // The unused part of the 200-byte notice must be zeros, since a reader finds the end of the
    // text by the first zero byte.
    EXPECT_EQ(notice.mid(text.size()), QByteArray(200 - text.size(), '\0'));
    // Header strings carry a length byte in front: 6 before QV6RSC at offset 504, and 3 before Hdr
    // at offset 261. Moving either field would change the file layout.
    EXPECT_EQ(bytes.mid(504, 7), QByteArray("\x06QV6RSC"));
    EXPECT_EQ(bytes.mid(261, 4), QByteArray("\x03Hdr"));

    const TQVDictionaryModule book(path);
    // The seed passed to the build comes back as the module type, and the official one also makes
    // the module read-only.
    EXPECT_EQ(book.ModuleBuildType(), TModuleBuildType::mbtOfficial);
    EXPECT_TRUE(book.IsReadOnly());
    EXPECT_FALSE(book.IsUserEditableReadOnlyFile());
    EXPECT_TRUE(book.Version6Module());
    EXPECT_EQ(book.StoredHeaderHash(), book.ComputeHeaderHash(kHashSeedOfficial));
    // The only text is "a", which names no verse, so no verse index is written.
    EXPECT_FALSE(book.HasVerseIndexes());
    EXPECT_EQ(book.Info().OffsetEntryDataArray, 515u);

    // Modules of the user seeds say that they are not the maker's.
    const TQVDictionaryModule user(
        BuildBook(Entries({{QStringLiteral("A"), QString()}}), QStringLiteral("Usr"), 5, kHashSeedUserBuild));
    EXPECT_EQ(user.ModuleBuildType(), TModuleBuildType::mbtUserBuild);
    EXPECT_TRUE(QByteArray(user.Info().Notice, 200)
                    .contains("] THIS MODULE WAS BUILT BY A THIRD PARTY. THIS MODULE IS NOT PROVIDED BY THE "
                              "PUBLISHERS OF ORRINDEL."));
}

TEST_F(ModuleBuild, CommentaryRoundTrip)
{
    // Entries are placed by the verse their title names. The first John 3:17 wins over the later
    // one, white space alone counts as no text, and a title that names no verse is left out
    // without failing the build.
    TStringList entries = Entries({
        {QStringLiteral("John 3:17"), QStringLiteral("<p>Sent <scripref>Gen 1:1</scripref></p>")},
        {QStringLiteral("John 3:16-17"), QStringLiteral("<p>Loved</p>")},
        {QStringLiteral("John 3:17"), QStringLiteral("<p>Dropped: the verse is taken</p>")},
        {QStringLiteral("Gen 1:2"), QStringLiteral(" \r\n ")},
        {QStringLiteral("Gen 1:3"), std::nullopt},
        {QStringLiteral("Nowhere 1:1"), QStringLiteral("<p>No verse</p>")},
    });
    const QString path = BuildResourceModule(true, entries, QStringLiteral("Comments"), QStringLiteral("Cmt"),
                                             QStringLiteral("USER"), QString(), true, kHashSeedUserModule,
                                             Folder(), Bible.get(), nullptr, 5);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Cmt.qv5cmty")));
    const TQVCommentaryModule cmty(path);
    // This counts verse slots, filled or not, so an entry's index is also its verse index.
    // RealEntryCount gives the slots that hold text.
    EXPECT_EQ(cmty.EntryCount(), 31102);
    EXPECT_EQ(cmty.AuthorDetail(), QString());
    // An empty author detail has offset 0, the same mark that an entry without text gets.
    EXPECT_EQ(cmty.Info().CSLAuthorDetail.Offset, 0u);
    EXPECT_EQ(cmty.EntryTitles().ToQStringList(), (QStringList{"John 3:16", "John 3:17"}));
    EXPECT_EQ(cmty.RealEntryCount(), 2);
    EXPECT_EQ(cmty.GetEntryText(5),
              QStringLiteral("<p>Loved</p>")); // a two-verse title goes to its first verse
    EXPECT_EQ(cmty.GetEntryText(6), QStringLiteral("<p>Sent <vrl:1>Gen 1:1</vrl></p>"));
    // Gen 1:2 was given only white space, so it reads like a verse with no entry. The reply
    // contains the short title.
    EXPECT_EQ(cmty.GetEntryText(1), QStringLiteral("No Cmt text for this verse."));
    // The verse index runs from a cited verse to the entries citing it: John 3:17, entry 6, refers
    // to Gen 1:1. John 3:16 has a text of its own but nothing cites it, hence the false for index
    // 5 below.
    EXPECT_EQ(cmty.GetEntriesForVerse(0), TEntryIndexArray{6});
    EXPECT_TRUE(cmty.HasVerseIndexEntry(0));
    EXPECT_FALSE(cmty.HasVerseIndexEntry(5));
    // Both ends are included: entry 5 is found in 0 to 5 but not in 0 to 4. An end beyond the last
    // slot, such as 40000, is accepted.
    EXPECT_TRUE(cmty.AnyEntryInRange(0, 5));
    EXPECT_FALSE(cmty.AnyEntryInRange(0, 4));
    EXPECT_FALSE(cmty.AnyEntryInRange(7, 40000));
    EXPECT_TRUE(cmty.IndexedWordList()->ToQStringList().contains(QStringLiteral("Loved")));
    EXPECT_FALSE(cmty.IndexedWordList()->ToQStringList().contains(QStringLiteral("Dropped")));
}

TEST_F(ModuleBuild, CreatesEmptyUserModulesWithoutReplacingFiles)
{
    ASSERT_TRUE(CreateUserEditableCommentary(QStringLiteral("My Commentary"), QStringLiteral("MyC"), Folder(),
                                             Bible.get()));
    const TQVCommentaryModule cmty(PathOf(QStringLiteral("MyC.qv5cmty")));
    EXPECT_EQ(cmty.EntryCount(), 31102);
    EXPECT_FALSE(cmty.HasVerseIndexes());
    EXPECT_TRUE(cmty.EntryTitles().IsEmpty());
    EXPECT_FALSE(cmty.AnyEntryExists());
    EXPECT_EQ(cmty.InternalID(), QStringLiteral("USERMOD"));
    EXPECT_TRUE(cmty.AuthorDetail().startsWith(QStringLiteral("User editable module created ")));
    EXPECT_EQ(cmty.ModuleBuildType(), TModuleBuildType::mbtUserModule);

    // A book has no verse slots to fill, and creating an empty one succeeds with a null Bible.
    ASSERT_TRUE(CreateUserEditableBook(QStringLiteral("My Book"), QStringLiteral("MyB"), Folder(), nullptr));
    const QString bookPath = PathOf(QStringLiteral("MyB.qv5book"));
    const TQVDictionaryModule book(bookPath);
    EXPECT_EQ(book.EntryCount(), 0);
    EXPECT_EQ(book.Title(), QStringLiteral("My Book"));

    // A second module of the same abbreviation fails and leaves the first one as it was.
    const QByteArray before = ReadFileBytes(bookPath);
    EXPECT_FALSE(CreateUserEditableBook(QStringLiteral("Other"), QStringLiteral("MyB"), Folder(), nullptr));
    EXPECT_EQ(ReadFileBytes(bookPath), before);
    // A slash in the abbreviation and a folder that does not exist are both reported by returning
    // false, whereas BuildResourceModule throws for such an abbreviation.
    EXPECT_FALSE(CreateUserEditableBook(QStringLiteral("Bad"), QStringLiteral("a/b"), Folder(), nullptr));
    EXPECT_FALSE(
        CreateUserEditableBook(QStringLiteral("Nowhere"), QStringLiteral("X"), PathOf("missing"), nullptr));
    EXPECT_EQ(FolderContents(Folder()), (QStringList{"MyB.qv5book", "MyC.qv5cmty", "Tiny.qv6bible"}));
}

TEST_F(ModuleBuild, RefusesUnusableAbbreviationsAndCutsTitlesAtCharacters)
{
    struct Case
    {
        QString shortTitle;
        const char* message;
    };
    // The limit counts encoded bytes, so six two-byte letters are refused although they are fewer
    // than ten characters. A null message means that any exception will do.
    const Case cases[] = {
        {QStringLiteral("ElevenBytes"),
         "The module abbreviation \"ElevenBytes\" is too long: it may hold at most 10 bytes."},
        {QStringLiteral("\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4"), nullptr}, // 6 characters, 12 bytes
        {QStringLiteral("../x"), "The module abbreviation \"../x\" may not contain \"/\" or \"\\\"."},
        {QStringLiteral("a\\b"), nullptr},
        {QString(), "A module needs an abbreviation."},
    };
    for (const Case& c : cases) {
        const QString message = MessageOf([&] { BuildBook(TStringList(), c.shortTitle); });
        if (c.message)
            EXPECT_EQ(message, QString::fromUtf8(c.message));
        else
            EXPECT_NE(message, QStringLiteral("<no exception>")) << c.shortTitle.toStdString();
    }
    // Each refusal must come without leaving a file, so only the Bible remains.
    EXPECT_EQ(FolderContents(Folder()), QStringList{"Tiny.qv6bible"});

    // Ten bytes fit; titles and ids are cut before a character that would not fit whole.
    const QString title = QString(59, QLatin1Char('t')) + QStringLiteral("\u00e9end");
    const QString path =
        BuildResourceModule(false, TStringList(), title, QStringLiteral("\u00c4\u00c4\u00c4\u00c4\u00c4"),
                            QStringLiteral("ABCDE\U0001F600"), QString(), true, kHashSeedUserModule, Folder(),
                            nullptr, nullptr, 5);
    const TQVDictionaryModule book(path);
    EXPECT_EQ(book.Title(), QString(59, QLatin1Char('t')));
    EXPECT_EQ(book.ShortTitle(), QStringLiteral("\u00c4\u00c4\u00c4\u00c4\u00c4"));
    EXPECT_EQ(book.InternalID(), QStringLiteral("ABCDE"));
}

TEST_F(ModuleBuild, RefusesMoreEntriesThanTheFormatHolds)
{
    TStringList entries;
    // The loop includes 65535, which makes 65536 entries, one more than allowed.
    for (int i = 0; i <= 65535; ++i)
        entries.Add(QString::number(i));
    EXPECT_EQ(MessageOf([&] { BuildBook(entries); }),
              QStringLiteral("A module can hold at most 65535 entries, not 65536."));
    EXPECT_EQ(MessageOf([&] { BuildBook(TStringList(), QStringLiteral("V"), 7); }),
              QStringLiteral("Unknown MinMajorVersion"));
    EXPECT_EQ(FolderContents(Folder()), QStringList{"Tiny.qv6bible"});
}

TEST_F(ModuleBuild, ReportsProgressAndAnInterruptedBuildKeepsTheOldFile)
{
    const TStringList entries = Entries({{QStringLiteral("b"), QStringLiteral("<p>text b</p>")},
                                         {QStringLiteral("a"), QStringLiteral("x")},
                                         {QStringLiteral("c"), QStringLiteral("<p>text c</p>")}});
    TRecordingProgress progress;
    const QString path = BuildBook(entries, QStringLiteral("Notes"), 5, kHashSeedUserModule, &progress);
    EXPECT_EQ(progress.Calls, (QStringList{"pass Reindexing...", "prog ", "bounds 0..2",
                                           "pass Compiling module file...", "prog ", "bounds 0..2"}));
    // Indexing moves to entries with more than 3 characters of text; writing to every entry.
    EXPECT_EQ(progress.Positions, (QList<int>{0, 1, 2, 0, 0, 1, 2}));

    const QByteArray before = ReadFileBytes(path);
    TRecordingProgress failing;
    failing.FailInPass = QStringLiteral("Compiling module file...");
    // Position 2 is the last of the three entries, so the build stops after writing has begun.
    // With fewer entries the position would not be reached and nothing would throw.
    failing.FailAtPos = 2;
    EXPECT_EQ(MessageOf([&] {
                  BuildBook(
                      Entries({{QStringLiteral("new"), QStringLiteral("new text")}, {"x", "y"}, {"z", "w"}}),
                      QStringLiteral("Notes"), 5, kHashSeedUserModule, &failing);
              }),
              QStringLiteral("interrupted"));
    // The failed build used the same abbreviation, so it aimed at this very file. Unchanged bytes
    // and an unchanged listing show that the old module survives and no partial file stays.
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(FolderContents(Folder()), (QStringList{"Notes.qv5book", "Tiny.qv6bible"}));

    // A build that completes replaces the file.
    BuildBook(Entries({{QStringLiteral("new"), QStringLiteral("new text")}}));
    EXPECT_EQ(TQVDictionaryModule(path).EntryTitles().ToQStringList(), QStringList{"new"});
    EXPECT_EQ(FolderContents(Folder()), (QStringList{"Notes.qv5book", "Tiny.qv6bible"}));
}

TEST_F(ModuleBuild, FreeListObjectsDropsTheTexts)
{
    TStringList entries =
        Entries({{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), std::nullopt}});
    FreeListObjects(entries);
    // Only the attached texts are cleared; the titles stay in the list, so the count is still 2.
    EXPECT_FALSE(entries.Objects(0).isValid());
    EXPECT_EQ(entries.Count(), 2);
}

// Uses TEST rather than TEST_F, so the ModuleBuild fixture is not set up for it.
TEST(ModuleBuildWithoutParser, FallsBackToTheSharedParser)
{
    // Nothing installed and no shared recognizer built: plain text indexes without a failure.
    QString text = QStringLiteral("plain");
    TVerseEntryLists lists;
    EXPECT_NO_THROW(IndexVerseReferences(text, nullptr, 0, lists));
}

} // namespace
