// The program link scheme: encoding, the verse link builders, and ParseLink over every kind, the
// short forms, the accepted variants and the failures, against a small library in a fake main window.
#include "render/links/QVLink.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/links/QVLinkFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace LinkFixture;

// A main window with the whole library loaded, so that a link naming no module falls back on a
// current one.
class LinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The second Bible lacks John, which lets a link name a Bible that is present but cannot
        // supply the verse.
        Fake.FBibles = {Kjv(), OtherBible()};
        Fake.FCommentaries = {Commentary()};
        // The order fixes the expected ModuleNum: "Dict" is 0 and "Dict2" is 1.
        Fake.FDictionaries = {Book(), Book2(), GreekLexicon(), HebrewLexicon()};
        Fake.FKJVBible = Kjv();
        Fake.FGrkLex = GreekLexicon();
        Fake.FHebLex = HebrewLexicon();
        Fake.FCurrentBible = Kjv();
        Fake.FCurrentCommentary = Commentary();
        // The current book is not the first in the list, so a link without a book name shows which
        // of the two is used: it must find "Dict2".
        Fake.FCurrentDictionary = Book2();
    }

    // New for each test, so a test may empty its lists or clear its pointers.
    TFakeMainServices Fake;
};

// Each row is checked in both directions. A double quote becomes "[q]" and not a percent code;
// blanks, control characters, "%", "~" and angle brackets become two hex digits after "%".
TEST(LinkText, EncodesAndDecodes)
{
    struct Case
    {
        const char16_t* Plain;
        const char16_t* Encoded;
    };
    const Case cases[] = {
        {u"say \"hi\" now", u"say%20[q]hi[q]%20now"},
        {u"100% ~done", u"100%25%20%7Edone"},
        {u"a-Z$&=?@_.+!*'(),:/#|][", u"a-Z$&=?@_.+!*'(),:/#|]["},
        {u"\u00e9\u05d0\u007f", u"\u00e9\u05d0\u007f"}, // 127 and above pass unchanged
        {u"tab\tline\n<b>", u"tab%09line%0A%3Cb%3E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeLinkText(QString::fromUtf16(c.Plain)), QString::fromUtf16(c.Encoded));
        EXPECT_EQ(DecodeLinkText(QString::fromUtf16(c.Encoded)), QString::fromUtf16(c.Plain));
    }
    // Decoding reads once, left to right; a "%" without two hex digits stays.
    EXPECT_EQ(DecodeLinkText(QStringLiteral("%2541")), QStringLiteral("%41"));
    // "%4 " and "%zz" lack two hex digits, and the last "%" has nothing after it, so all three
    // stay.
    EXPECT_EQ(DecodeLinkText(QStringLiteral("%4 %zz %")), QStringLiteral("%4 %zz %"));
    // The quote mark and the hex digits are read in either letter case, and "%e9" gives the
    // character U+00E9 directly, not a byte of UTF-8.
    EXPECT_EQ(DecodeLinkText(QStringLiteral("[Q]x%41%e9")), QStringLiteral("\"xA\u00e9"));
}

// The first flag decides whether the module is named and the last one whether the link is of the
// "bible" or the "activeverselist" kind.
TEST_F(LinkTest, BuildsVerseLinksThatParseBack)
{
    const TVerseRangeList john = {{Verse(43, 3, 16), Verse(43, 3, 18)}};
    // Overwritten by each builder call; nothing from the link before remains.
    QString link;
    BuildVerseLink(john, *Kjv(), true, link, true);
    EXPECT_EQ(link, QStringLiteral("orrindel://bible+KJV/Joh3.16-18"));
    BuildVerseLink(john, *Kjv(), false, link, false);
    EXPECT_EQ(link, QStringLiteral("orrindel://activeverselist/Joh3.16-18"));
    BuildSingleVerseLink(Verse(1, 2, 3), *Kjv(), true, link, true);
    EXPECT_EQ(link, QStringLiteral("orrindel://bible+KJV/Gen2.3"));

    // Two ranges in different books, so the text must carry a second book name for the parser to
    // find Romans again.
    const TVerseRangeList several = {{Verse(43, 3, 16), Verse(43, 3, 18)},
                                     {Verse(45, 5, 8), Verse(45, 5, 8)}};
    // The four combinations of naming the module and choosing the kind must lead back to the same
    // ranges.
    for (bool withModule : {false, true})
        for (bool bibleKind : {false, true}) {
            BuildVerseLink(several, *Kjv(), withModule, link, bibleKind);
            TQVLink parsed;
            // The builder's result is encoded before it is parsed, since ParseLink decodes what it
            // is given.
            ASSERT_TRUE(ParseLink(parsed, EncodeLinkText(link)))
                << link.toStdString() << parsed.Error.toStdString();
            EXPECT_EQ(parsed.ParsedVerseRanges, several) << link.toStdString();
            EXPECT_EQ(parsed.Action, bibleKind ? u"bible" : u"activeverselist");
            // Holds without a module name too, because the KJV is also the current Bible.
            EXPECT_EQ(parsed.TargetBible(), Kjv());
        }
}

// One link with the complete state expected after parsing, failures included: fields filled before
// an error was met keep their values.
struct ParseCase
{
    const char* Link;
    bool Result;
    const char* Action;
    const char* Resource;
    const char* Entry;
    const char* Anchor;
    int EntryNum;       ///< -2: the first verse of John 3:16 in the KJV, -3: that minus 1
    // May be set for a failed link as well: "book+Dict/Hope" finds the book and then misses the
    // entry.
    const char* Target; ///< short title of the target module, "" for none
    // True when the link names a module, even one that is not found. Image links report true
    // without a name.
    bool Specified;
    // Position in the list of commentaries or books, -1 where the link leads to neither. Strong's
    // and search links also give -1, although they may target a lexicon or a book.
    int ModuleNum;
    const char* Error;
};

// An exact title comes before an anchor. "book+Dict/Abraham#2" matches the whole title, while in
// "Dict2" no such title exists, so the text is split into the entry "Abraham" and the anchor "2".
// Commentary entries are numbered by verse from 0, one less than the verse number a Bible link
// gives. The verse is read before the module is looked up, so the unknown commentary "Nope" still
// leaves an EntryNum.
TEST_F(LinkTest, ParsesEveryKindAndVariant)
{
    // clang-format off
    const ParseCase cases[] = {
        {"orrindel://bible+kjv/John3.16", true, "bible", "kjv", "John3.16", "", -2, "KJV", true, -1, ""},
        {"bible/John3.16", true, "bible", "", "John3.16", "", -2, "KJV", false, -1, ""},
        {"  ORRINDEL:///Bible|KJV/John3.16#top ", true, "bible", "KJV", "John3.16", "top", -2, "KJV", true, -1, ""},
        {"orrindel:bible/Joh%203.16", true, "bible", "", "Joh 3.16", "", -2, "KJV", false, -1, ""},
        {"orrindel://verselist/John3.16", true, "verselist", "", "John3.16", "", -2, "KJV", false, -1, ""},
        {"orrindel://activeverselist+Other/John3.16", false, "activeverselist", "Other", "John3.16", "", -2, "", true, -1,
         "Could not recognize verse(s) in link:\nJohn3.16"}, // a Bible holding Genesis only
        {"qvcmt:John3.16", true, "cmty", "", "John3.16", "", -3, "Cmt", false, 0, ""},
        {"orrindel://commentary+CMT/John3.16", true, "cmty", "CMT", "John3.16", "", -3, "Cmt", true, 0, ""},
        {"see qvcmt:Cmt|John3.16", true, "cmty", "Cmt", "John3.16", "", -3, "Cmt", true, 0, ""},
        {"orrindel://cmty+Nope/John3.16", false, "cmty", "Nope", "John3.16", "", -3, "", true, -1,
         "Requested commentary \"Nope\" not found."},
        {"orrindel://cmty/NoBook3.16", false, "cmty", "", "NoBook3.16", "", -1, "", false, -1,
         "Could not recognize verse in link:\nNoBook3.16"},
        {"orrindel://strongs/g26", true, "strongs", "", "g26", "", 25, "GLex", false, -1, ""},
        {"orrindel://strongs/G30", true, "strongs", "", "G30", "", 29, "GLex", false, -1, ""},
        // A number outside the lexicon fails but keeps the lexicon the letter chose as the target.
        {"orrindel://strongs/G31", false, "strongs", "", "G31", "", -1, "GLex", false, -1, "Invalid Strong's number G31"},
        {"orrindel://strongs/g0", false, "strongs", "", "g0", "", -1, "GLex", false, -1, "Invalid Strong's number g0"},
        {"orrindel://strongs/gx", false, "strongs", "", "gx", "", -1, "GLex", false, -1, "Invalid Strong's number gx"},
        {"orrindel://strongs/H0", false, "strongs", "", "H0", "", -1, "HLex", false, -1, "Invalid Strong's number H0"},
        {"orrindel://strongs/x26", false, "strongs", "", "x26", "", -1, "", false, -1, "Invalid Strong's number x26"},
        {"orrindel://strongs/g", false, "strongs", "", "g", "", -1, "", false, -1, "Invalid Strong's number g"},
        {"orrindel://strongs/g99999999999999", false, "strongs", "", "g99999999999999", "", -1, "GLex", false, -1,
         "Invalid Strong's number g99999999999999"},
        {"orrindel://strongs/H157", true, "strongs", "", "H157", "", 156, "HLex", false, -1, ""},
        {"orrindel://book/Abraham#2", true, "book", "", "Abraham", "2", 0, "Dict2", false, 1, ""},
        {"orrindel://book+Dict/Abraham#2", true, "book", "Dict", "Abraham#2", "", 0, "Dict", true, 0, ""},
        {"orrindel://book+Dict2/Abraham#2", true, "book", "Dict2", "Abraham", "2", 0, "Dict2", true, 1, ""},
        {"qvbook:Dict|Faith", true, "book", "Dict", "Faith", "", 1, "Dict", true, 0, ""},
        {"qvbook:Abraham", true, "book", "", "Abraham", "", 0, "Dict2", false, 1, ""},
        {"orrindel://book+Dict/Hope", false, "book", "Dict", "Hope", "", -1, "Dict", true, 0,
         "Entry \"Hope\" not found in book \"Dict\"."},
        {"orrindel://book+None/Hope", false, "book", "None", "Hope", "", -1, "", true, -1,
         "Requested book \"None\" not found."},
        {"qvimage:map1.jpg", true, "image", "", "map1.jpg", "", -1, "", true, -1, ""},
        {"orrindel://image+Dict/maps/a b.png", true, "image", "Dict", "maps/a b.png", "", -1, "", true, -1, ""},
        {"orrindel://search+KJV/love#x", true, "search", "KJV", "love#x", "", -1, "KJV", true, -1, ""},
        {"orrindel://search+dict/faith", true, "search", "dict", "faith", "", -1, "Dict", true, -1, ""},
        {"orrindel://search+cmt/faith", true, "search", "cmt", "faith", "", -1, "Cmt", true, -1, ""},
        {"orrindel://search/love", false, "search", "", "love", "", -1, "", false, -1,
         "No library resource specified for search in link: \norrindel://search/love"},
        {"orrindel://search+Zzz/love", false, "search", "Zzz", "love", "", -1, "", true, -1,
         "Requested resource \"Zzz\" not found."},
        {"orrindel://tvg/ Faith ", true, "tvg", "", "Faith", "", -1, "", false, -1, ""},
        {"orrindel://tvg/%20", false, "tvg", "", "", "", -1, "", false, -1,
         "No topic or verse specified for Topic and Verse Guide."},
        {"orrindel://nothing/John3.16", false, "", "", "", "", -1, "", false, -1,
         "Invalid link format.\norrindel://nothing/John3.16"},
        {"", false, "", "", "", "", -1, "", false, -1, "Invalid link format.\n"},
        {"orrindel://bible/", false, "", "", "", "", -1, "", false, -1, "Invalid link format.\norrindel://bible/"},
    };
    // clang-format on
    const int john = Verse(43, 3, 16);
    for (const ParseCase& c : cases) {
        // Adds the link to the message of whichever check below fails.
        SCOPED_TRACE(c.Link);
        // A new object per row, so no value from the previous link can satisfy a check.
        TQVLink link;
        EXPECT_EQ(ParseLink(link, QString::fromUtf8(c.Link)), c.Result);
        EXPECT_EQ(link.Action, QString::fromUtf8(c.Action));
        EXPECT_EQ(link.Resource, QString::fromUtf8(c.Resource));
        EXPECT_EQ(link.Entry, QString::fromUtf8(c.Entry));
        EXPECT_EQ(link.NamedAnchor, QString::fromUtf8(c.Anchor));
        EXPECT_EQ(link.EntryNum, c.EntryNum == -2 ? john : c.EntryNum == -3 ? john - 1 : c.EntryNum);
        // A commentary is reached through TargetDictionary too, so two questions cover the Bibles,
        // books, lexicons and commentaries. With no target the text stays empty.
        QString target;
        if (TQVBibleModule* b = link.TargetBible())
            target = b->ShortTitle();
        else if (TQVDictionaryModule* d = link.TargetDictionary())
            target = d->ShortTitle();
        EXPECT_EQ(target, QString::fromUtf8(c.Target));
        EXPECT_EQ(link.TargetSpecified, c.Specified);
        EXPECT_EQ(link.ModuleNum, c.ModuleNum);
        EXPECT_EQ(link.Error, QString::fromUtf8(c.Error));
        // The link is kept trimmed and decoded, not as typed: "orrindel:bible/Joh%203.16" is
        // stored with a blank in place of %20.
        EXPECT_EQ(link.OriginalLink, DecodeLinkText(QString::fromUtf8(c.Link).trimmed()));
    }
}

// The clause in brackets is cut from the module name and read as a verse range. "Gen-Deu" runs
// from verse 1 to the last verse of book 5, which the two 255s yield by pointing beyond its end.
TEST_F(LinkTest, ReadsTheSearchRangeClause)
{
    TQVLink link;
    ASSERT_TRUE(ParseLink(link, QStringLiteral("orrindel://search+KJV[r=Gen-Deu]/love")));
    EXPECT_EQ(link.Resource, QStringLiteral("KJV"));
    EXPECT_EQ(link.Entry, QStringLiteral("love"));
    EXPECT_EQ(link.BibleSearchRange, (TVerseRangeList{{1, Verse(5, 255, 255)}}));
    EXPECT_EQ(link.TargetBible(), Kjv());
}

// A link may expand to four times the verses of the Bible and not one more, the same bound that
// link lists have. Past it, parsing fails and no verses are kept.
TEST_F(LinkTest, BoundsTheVersesALinkExpandsTo)
{
    // The books named alone, one after the other: every verse of the Bible once.
    QStringList books;
    for (const QString& book : Kjv()->ShortBookList())
        books << book;
    // A book named alone stands for its whole text, so this string expands to the numbers 1 to the
    // last verse in order.
    const QString bible = books.join(QLatin1Char(';'));
    const std::size_t verses = std::size_t(Kjv()->NumberOfVerses());
    const QString fourBibles = QStringList(4, bible).join(QLatin1Char(';'));

    struct Case
    {
        const char* Name;
        QString Entry;
        std::size_t Verses; ///< 0: the link fails
    };
    const Case cases[] = {
        {"the whole Bible", bible, verses},
        {"the whole Bible four times, the most a link may name", fourBibles, 4 * verses},
        {"one verse more", fourBibles + QStringLiteral(";Gen1.1"), 0},
        // Would expand to 450 million entries (900 MB) if it were not stopped.
        {"100,000 whole books", QStringList(100'000, QStringLiteral("Ps")).join(QLatin1Char(';')), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Bible and commentary links must obey the same bound, though they word the error
        // differently.
        for (const QString& kind : {QStringLiteral("bible/"), QStringLiteral("qvcmt:")}) {
            TQVLink link;
            // The error repeats the entry, which for 100,000 times "Ps" is 299,999 characters
            // long, so a failure message shows just its start.
            EXPECT_EQ(ParseLink(link, kind + c.Entry), c.Verses > 0) << link.Error.left(80).toStdString();
            EXPECT_EQ(link.ParsedVerseList.size(), c.Verses);
            if (c.Verses > 0) {
                // Verses stay in reading order with repeats kept: four Bibles start at 1, end at
                // the last verse and have four times the length.
                EXPECT_EQ(link.ParsedVerseList.front(), 1);
                EXPECT_EQ(link.ParsedVerseList.back(), verses);
                // Leaves out the checks below, which are for refused links.
                continue;
            }
            // The ranges must be dropped along with the expanded list, so that a caller reading
            // either sees nothing.
            EXPECT_TRUE(link.ParsedVerseRanges.empty());
            const QString error = kind == u"bible/"
                                      ? QStringLiteral("Could not recognize verse(s) in link:\n")
                                      : QStringLiteral("Could not recognize verse in link:\n");
            // Compared in full, so the entry has to appear in the error uncut.
            EXPECT_EQ(link.Error, error + c.Entry);
        }
    }
}

// Takes modules away from the full library step by step and checks the error that each gap
// produces.
TEST_F(LinkTest, NeedsModulesOfTheKind)
{
    // The current commentary and book stay set, yet the links must fail: an empty list decides,
    // not the pointer.
    Fake.FCommentaries.clear();
    Fake.FDictionaries.clear();
    Fake.FGrkLex = nullptr;
    Fake.FHebLex = nullptr;
    // Used for several calls, so ParseLink must replace the outcome of the link before.
    TQVLink link;
    EXPECT_FALSE(ParseLink(link, QStringLiteral("qvcmt:John3.16")));
    EXPECT_EQ(link.Error, QStringLiteral("No commentaries available."));
    EXPECT_FALSE(ParseLink(link, QStringLiteral("qvbook:Faith")));
    EXPECT_EQ(link.Error, QStringLiteral("No books available."));
    // A Strong's link whose lexicon is not loaded: true with an error and no target.
    for (const QString& strongs :
         {QStringLiteral("orrindel://strongs/g26"), QStringLiteral("orrindel://strongs/H157")}) {
        // The return value alone does not promise a target here; a caller has to ask HasTarget or
        // read Error.
        EXPECT_TRUE(ParseLink(link, strongs));
        EXPECT_FALSE(link.HasTarget());
        EXPECT_EQ(link.Error, QStringLiteral("Requested Strong's lexicon not loaded."));
    }
    // Without a current Bible a link naming none has no target.
    Fake.FCurrentBible = nullptr;
    // Two Bibles are still loaded, but neither steps in for the missing current one. The message
    // quotes the module name of the link, which is empty.
    EXPECT_FALSE(ParseLink(link, QStringLiteral("bible/John3.16")));
    EXPECT_EQ(link.Error, QStringLiteral("Requested Bible module \"\" not found."));
}

// The full scheme counts anywhere in the text, a bare kind such as "strongs/" just at its start.
TEST_F(LinkTest, RecognisesProgramLinksInText)
{
    EXPECT_TRUE(IsProgramLink(QStringLiteral("see orrindel://bible/John3.16 there")));
    EXPECT_TRUE(IsProgramLink(QStringLiteral("strongs/g26")));
    // The colon forms may follow other text, but they must begin a word: the x in front of
    // "qvbook:" below is enough to rule it out.
    EXPECT_TRUE(IsProgramLink(QStringLiteral("a qvimage:map.jpg")));
    EXPECT_FALSE(IsProgramLink(QStringLiteral("see bible/John3.16")));
    EXPECT_FALSE(IsProgramLink(QStringLiteral("xqvbook:Faith")));
    EXPECT_FALSE(IsProgramLink(QStringLiteral("https://example.org/")));
}

} // namespace
