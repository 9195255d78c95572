// The verse formatter over the default library's KJV (real text): the ten layouts in plain text and
// HTML with their options, several ranges, the copy texts and their cut, and the commentary and book
// range texts.
#include "fixtures/DefaultLibraryFixture.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"

#include "modules/bible/ParagraphMapFile.h"
#include "platform/Exception.h"
#include "render/html/VerseFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// The verse constants are compared character by character inside longer strings, so they must
// match the library's KJV down to punctuation and spacing, as the formatter gives it with its
// default options.
const QString J316 =
    QStringLiteral("For God so loved the world, that he gave his only begotten Son, that whosoever "
                   "believeth in him should not perish, but have everlasting life.");
const QString J317 =
    QStringLiteral("For God sent not his Son into the world to condemn the world; but that the "
                   "world through him might be saved.");
const QString J318 = QStringLiteral("He that believeth on him is not condemned: but he that believeth not is "
                                    "condemned already, because he hath not believed in the name of the only "
                                    "begotten Son of God.");
const QString J336 =
    QStringLiteral("He that believeth on the Son hath everlasting life: and he that believeth not "
                   "the Son shall not see life; but the wrath of God abideth on him.");
const QString J41 =
    QStringLiteral("When therefore the Lord knew how the Pharisees had heard that Jesus made and "
                   "baptized more disciples than John,");
const QString J42 = QStringLiteral("(Though Jesus himself baptized not, but his disciples,)");
const QString CRLF = QStringLiteral("\r\n");

/// Options of one row; the rest of the format keeps its defaults (bold tags and italics on).
struct Options
{
    // These defaults decide what an empty initializer means in the tables. The designated
    // initializers that change them must name the members in the order declared here.
    bool versionTag = false;
    bool bold = true;
    bool paraMarks = false;
    // This flag and asLink are not part of TPropertiesFormatting. They go to FormatVerseSpan as
    // separate arguments, so FormatOf leaves them out.
    bool html = false;
    bool asLink = false;
};

struct SpanCase
{
    const char* name;
    int style;
    Options options;
    int firstChapter, firstVerse, lastChapter, lastVerse; ///< in John
    QString expected;
};

class VerseFormat : public DefaultLibraryTest
{
protected:
    // Copies the row's settings over a default format. An option that a row doesn't name still
    // overwrites the format's own default with the one from Options.
    static TPropertiesFormatting FormatOf(int style, const Options& o)
    {
        TPropertiesFormatting f;
        f.VerseExportStyle = style;
        f.IncludeVersionTag = o.versionTag;
        f.BoldTags = o.bold;
        f.IncludeParaMarks = o.paraMarks;
        return f;
    }
};

TEST_F(VerseFormat, EachLayoutOverJohn)
{
    const Options plain, tag{.versionTag = true}, html{.html = true},
        htmlPlainTags{.bold = false, .html = true};
    // The letters A to J in the names stand for styles 0 to 9. Spacing is part of each layout:
    // style 0 puts two spaces after the reference, style 8 three, and style 4 one. Styles 8 and 9
    // leave the first verse without a number of its own, since the leading range reference already
    // gives it, so 3:16-18 goes on with 17 and 18.
    const std::vector<SpanCase> cases = {
        {"A one verse", 0, plain, 3, 16, 3, 16, "John 3:16  " + J316},
        {"A version tag", 0, tag, 3, 16, 3, 16, "John 3:16 (KJV)  " + J316},
        {"B short names", 1, plain, 3, 16, 3, 17, "John 3:16-17  " + J316 + " " + J317},
        {"C reference after", 2, plain, 3, 16, 3, 17, J316 + " " + J317 + " (John 3:16-17)"},
        {"D short with tag", 3, tag, 3, 16, 3, 16, J316 + " (John 3:16 KJV)"},
        {"C html bold", 2, html, 3, 16, 3, 16, J316 + " <b>(John 3:16)</b>"},
        // A new chapter gets its full reference again; paragraphs apart by an empty line.
        {"E across chapters", 4, plain, 3, 36, 4, 2,
         "John 3:36 " + J336 + CRLF + CRLF + "John 4:1 " + J41 + CRLF + CRLF + "2 " + J42},
        {"F version tag on references only", 5, tag, 3, 36, 4, 1,
         "John 3:36 (KJV) " + J336 + CRLF + CRLF + "John 4:1 (KJV) " + J41},
        {"E html bold", 4, html, 3, 16, 3, 17, "<b>John 3:16</b> " + J316 + "<br><b>17</b> " + J317},
        // Without bold tags no "<br>": the verses are apart only by line breaks of the text.
        {"E html without bold", 4, htmlPlainTags, 3, 16, 3, 17,
         "John 3:16 " + J316 + CRLF + CRLF + "17 " + J317},
        {"G full reference per verse", 6, plain, 3, 16, 3, 17,
         "John 3:16 " + J316 + CRLF + "John 3:17 " + J317},
        {"H html bold with tag",
         7,
         {.versionTag = true, .html = true},
         3,
         16,
         3,
         17,
         "<b>John 3:16 (KJV)</b> " + J316 + "<br><b>John 3:17 (KJV)</b> " + J317},
        {"I numbers from the second verse", 8, plain, 3, 16, 3, 18,
         "John 3:16-18   " + J316 + "  17 " + J317 + "  18 " + J318},
        {"I html bold", 8, html, 3, 16, 3, 18,
         "<b>John 3:16-18  </b> " + J316 + "  <b>17</b> " + J317 + "  <b>18</b> " + J318},
        {"J across chapters", 9, plain, 3, 36, 4, 1, "John 3:36-4:1   " + J336 + "  1 " + J41},
    };
    for (const SpanCase& c : cases) {
        const TPropertiesFormatting format = FormatOf(c.style, c.options);
        EXPECT_EQ(FormatVerseSpan(V(kJohn, c.firstChapter, c.firstVerse),
                                  V(kJohn, c.lastChapter, c.lastVerse), *FKJV, format, c.options.html,
                                  c.options.asLink),
                  c.expected)
            << c.name;
    }
}

// When the two ends lie in different books, both names are written with " - " between them. Within
// one book the second name is dropped, as in "John 3:36-4:1" in the table above.
TEST_F(VerseFormat, SpanAcrossBooksNamesBoth)
{
    TPropertiesFormatting format;
    const QString text = FormatVerseSpan(V(kGenesis, 50, 26), V(kExodus, 1, 1), *FKJV, format, false, false);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Genesis 50:26 - Exodus 1:1  So Joseph died,")))
        << text.toStdString();
    // Even styles name books by their long names, odd ones by their short names.
    const QString gen11 = QStringLiteral("1:1  In the beginning God created the heaven and the earth.");
    // Genesis is used because its two names differ. John reads the same in both forms, so the John
    // rows can't tell a long name from a short one. Style 1 picks "Gen ", style 0 "Genesis ".
    for (int style : {0, 1}) {
        format.VerseExportStyle = style;
        EXPECT_EQ(FormatVerseSpan(V(kGenesis, 1, 1), V(kGenesis, 1, 1), *FKJV, format, false, false),
                  (style ? "Gen " : "Genesis ") + gen11);
    }
}

TEST_F(VerseFormat, LinksReplaceBoldReferences)
{
    TPropertiesFormatting format;
    format.VerseExportStyle = 8;
    // The format still has bold tags on, but with both flags true the references come out as links
    // without any <b>. The first link covers the whole range, the later one just its own verse,
    // and the three spaces after the first stand outside the link.
    const QString text = FormatVerseSpan(V(kJohn, 3, 16), V(kJohn, 3, 17), *FKJV, format, true, true);
    EXPECT_EQ(text, "<a href=\"orrindel://bible/John3.16-17\">John 3:16-17</a>   " + J316 +
                        "  <a href=\"orrindel://bible/John3.17\">17</a> " + J317);
    // Links are an HTML matter: plain text ignores the flag.
    EXPECT_EQ(FormatVerseSpan(V(kJohn, 3, 16), V(kJohn, 3, 16), *FKJV, format, false, true),
              "John 3:16   " + J316);
}

TEST_F(VerseFormat, ItalicWordsFollowTheOptions)
{
    // Genesis 1:2 has the supplied word "was" in brackets.
    struct Case
    {
        bool italic, brackets, html;
        const char* expected;
    };
    // Italics and brackets are independent in HTML: with both on, the brackets stand outside the
    // <i> element, and with both off the supplied word looks like any other.
    const Case cases[] = {
        {true, false, true, "darkness <i>was</i> upon"},
        {true, true, true, "darkness [<i>was</i>] upon"},
        {false, true, true, "darkness [was] upon"},
        {false, false, true, "darkness was upon"},
        // Plain text keeps brackets only when asked, whatever the italics option says.
        {true, false, false, "darkness was upon"},
        {true, true, false, "darkness [was] upon"},
    };
    for (const Case& c : cases) {
        TPropertiesFormatting format;
        format.ItalicFormatting = c.italic;
        format.IncludeBrackets = c.brackets;
        const QString text =
            FormatVerseSpan(V(kGenesis, 1, 2), V(kGenesis, 1, 2), *FKJV, format, c.html, false);
        // The test looks for the phrase around the one supplied word, so the reference and the
        // rest of the verse don't matter here. The streamed flags identify the row, as these cases
        // have no names.
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected)))
            << c.italic << c.brackets << c.html << ": " << text.toStdString();
    }
}

// The formatter takes the paragraph map from FMain rather than as an argument, so the mark needs
// both the option in the format and a map set there. The fixture's FPMap holds the map that the
// first two checks ask directly.
TEST_F(VerseFormat, ParagraphMarksComeFromTheMap)
{
    TPropertiesFormatting format;
    format.IncludeParaMarks = true;
    // Style 6 gives each verse its own reference, which shows that the mark goes between the
    // reference and the text and that 1:2 gets none.
    format.VerseExportStyle = 6;
    ASSERT_TRUE(ParagraphStarts(FPMap.get(), V(kJohn, 1, 1)));
    ASSERT_FALSE(ParagraphStarts(FPMap.get(), V(kJohn, 1, 2)));
    const QString text = FormatVerseSpan(V(kJohn, 1, 1), V(kJohn, 1, 2), *FKJV, format, false, false);
    EXPECT_TRUE(text.startsWith(QStringLiteral("John 1:1 ¶ In the beginning"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("John 1:2 The same"))) << text.toStdString();
    // No map loaded: no marks.
    FMain->FPMap = nullptr;
    EXPECT_FALSE(FormatVerseSpan(V(kJohn, 1, 1), V(kJohn, 1, 1), *FKJV, format, false, false).contains("¶"));
}

TEST_F(VerseFormat, StrongsWordsInUnicodeAndTransliteration)
{
    // Strong's words are switched on in the Bible module and their colour comes from the global
    // Properties. Neither is a field of the format passed to FormatVerseSpan.
    FKJV->SetShowStrongs(true);
    Properties.BibleViewProperties.StrongsLinkColor = RgbValueToColor(0x008000);
    TPropertiesFormatting format;
    // Genesis 1:1 begins with H7225 (re'shiyth); John 3:16 has G26-words (agapao is G25).
    const QString hebrew = FormatVerseSpan(V(kGenesis, 1, 1), V(kGenesis, 1, 1), *FKJV, format, true, false);
    // The expected word is fetched from the Strong's dictionary by number, so the test follows the
    // dictionary's spelling. Hebrew gets a font face as well as the colour; the Greek check below
    // expects a colour alone. The colour is written as six hex digits without "#".
    EXPECT_TRUE(hebrew.contains(QStringLiteral(" <font face=\"Ezra SIL\" color=\"008000\">") +
                                FStrongs->HebrewWordU(7225) + QStringLiteral("</font>")))
        << hebrew.toStdString();
    const QString greek = FormatVerseSpan(V(kJohn, 3, 16), V(kJohn, 3, 16), *FKJV, format, true, false);
    EXPECT_TRUE(greek.contains(QStringLiteral(" <font color=\"008000\">") + FStrongs->GreekWordU(25) +
                               QStringLiteral("</font>")))
        << greek.toStdString();
    // Without HTML the word appears as a transliteration in angle brackets, which are plain
    // characters here and not a tag.
    const QString plain = FormatVerseSpan(V(kGenesis, 1, 1), V(kGenesis, 1, 1), *FKJV, format, false, false);
    EXPECT_TRUE(plain.contains(QStringLiteral(" <") + FStrongs->HebrewTranslit(7225) + QStringLiteral(">")))
        << plain.toStdString();
    // No character with code 2 may be left in the finished plain text.
    EXPECT_FALSE(plain.contains(QChar(2)));
}

TEST_F(VerseFormat, SeveralRangesInHtmlAndPlainText)
{
    TPropertiesFormatting format;
    // The two ranges leave out 3:17, and each gets its own heading instead of being joined as
    // 3:16-18.
    const TVerseRangeList ranges = {{V(kJohn, 3, 16), V(kJohn, 3, 16)}, {V(kJohn, 3, 18), V(kJohn, 3, 18)}};
    EXPECT_EQ(FormatVerseRanges(ranges, *FKJV, format, false, false),
              "John 3:16  " + J316 + CRLF + CRLF + "John 3:18  " + J318);
    // In HTML the line breaks of the plain text stay and "<br><br>" goes before them. The two
    // spaces after the reference are inside the bold element.
    EXPECT_EQ(FormatVerseRanges(ranges, *FKJV, format, true, false),
              "<b>John 3:16  </b>" + J316 + "<br><br>" + CRLF + CRLF + "<b>John 3:18  </b>" + J318);
    // With links no "<br><br>" at all.
    EXPECT_FALSE(FormatVerseRanges(ranges, *FKJV, format, true, true).contains("<br>"));
}

TEST_F(VerseFormat, CopyTextsCutOtherBiblesOnly)
{
    TPropertiesFormatting format;
    // All of Psalms is used so that the text exceeds kVerseCopyLimit. The KJV sizes below prove
    // that it does and that this Bible is left whole.
    const TVerseRangeList psalms = {{V(kPsalms, 1, 1), V(kPsalms, 150, 6)}};
    const TVerseCopyTexts kjv = BuildVerseCopyTexts(psalms, *FKJV, format);
    EXPECT_GT(kjv.Plain.size(), kVerseCopyLimit);
    EXPECT_GT(kjv.Html.size(), kVerseCopyLimit);
    EXPECT_FALSE(kjv.PlainOnly);

    const TVerseCopyTexts web = BuildVerseCopyTexts(psalms, *FWEB, format);
    EXPECT_EQ(web.Plain.size(), kVerseCopyLimit);
    // The plain text ends exactly at the limit, but the HTML may be shorter, because a cut that
    // would fall inside a tag moves back to before it.
    EXPECT_LE(web.Html.size(), kVerseCopyLimit);
    // The cut HTML must be an unchanged beginning of the full HTML. The full text is built without
    // links, which is the form the copy uses.
    EXPECT_TRUE(FormatVerseRanges(psalms, *FWEB, format, true, false).startsWith(web.Html));

    // With this option the result carries no HTML at all and says so in PlainOnly, while the plain
    // text is cut at the same limit as before.
    format.PlainTextClipboard = true;
    const TVerseCopyTexts plainOnly = BuildVerseCopyTexts(psalms, *FWEB, format);
    EXPECT_TRUE(plainOnly.PlainOnly);
    EXPECT_EQ(plainOnly.Plain.size(), kVerseCopyLimit);
    EXPECT_TRUE(plainOnly.Html.isEmpty());
}

TEST(CutCopyText, NeverSplitsAPairOrATag)
{
    const QString pair = QString::fromUtf8("\xF0\x9D\x90\x80"); // one character, two code units
    struct Case
    {
        const char* name;
        QString text;
        int max;
        bool html;
        QString expected;
    };
    // The limit counts UTF-16 code units. In "abc" + pair + "d" a cut at 4 would fall between the
    // two halves of the pair, so it moves back to 3; at 5 the pair just fits. In "ab<font
    // color=x>cd" a cut at 6 would leave "ab<fon", so the whole tag goes and "ab" remains. With
    // html false a "<" is an ordinary character and can be cut after.
    const Case cases[] = {
        {"short text stays", "abc", 5, false, "abc"},
        {"plain cut", "abcdef", 4, false, "abcd"},
        {"pair kept whole", "abc" + pair + "d", 4, false, "abc"},
        {"pair fits", "abc" + pair + "d", 5, false, "abc" + pair},
        {"tag kept whole", "ab<font color=x>cd", 6, true, "ab"},
        {"cut after a whole tag", "ab<b>cdef", 6, true, "ab<b>c"},
        {"plain text has no tags", "ab<font", 4, false, "ab<f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutCopyText(c.text, c.max, c.html), c.expected) << c.name;
}

TEST(ParagraphMapFile, TakesExactlyOneBytePerVerse)
{
    // One byte for each verse, with verse numbers starting at 1: byte 0 belongs to verse 1, so
    // setting it marks that verse and leaves verse 2 unmarked.
    QByteArray bytes(kStandardVerseCount, '\0');
    bytes[0] = 1;
    const TParagraphMap map = ParagraphMapFromBytes(QStringLiteral("pmap.dat"), bytes);
    EXPECT_TRUE(ParagraphStarts(&map, 1));
    EXPECT_FALSE(ParagraphStarts(&map, 2));
    // Numbers outside 1 to kStandardVerseCount are answered with false instead of an error, and so
    // is a null map, so callers can ask without checking first.
    for (const int verse : {0, -1, kStandardVerseCount + 1})
        EXPECT_FALSE(ParagraphStarts(&map, verse)) << verse;
    EXPECT_FALSE(ParagraphStarts(nullptr, 1));
    // A file of another size is no paragraph map.
    for (const int size : {0, kStandardVerseCount - 1, kStandardVerseCount + 1}) {
        // Reaching ADD_FAILURE means that no exception came. It records the size and lets the loop
        // go on, so one accepted size doesn't hide the others.
        try {
            ParagraphMapFromBytes(QStringLiteral("pmap.dat"), QByteArray(size, '\1'));
            ADD_FAILURE() << size;
        } catch (const Exception& e) {
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("The paragraph map pmap.dat is %1 bytes long instead of 31102.").arg(size));
        }
    }
}

// A 100 MB file was reported as one byte longer than a map: the message gives the file's real size.
TEST(ParagraphMapFile, MessageGivesTheFilesRealSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pmap.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing 100 million bytes. The message must name this length, which
    // the reader has to learn without treating the amount it read as the size of the file.
    ASSERT_TRUE(file.resize(100000000)); // sparse: no disk space taken
    file.close();
    try {
        ReadParagraphMap(path);
        ADD_FAILURE() << "read as a map";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The paragraph map %1 is 100000000 bytes long instead of 31102.").arg(path));
    }
}

TEST_F(VerseFormat, VerseListCopiesOnlyVersesOfTheBible)
{
    // Holds values on both sides of each bound: 0 lies before the first verse and 31103 just after
    // the last. Each number that is kept becomes a range of one verse, so 5 gives {5, 5}, and a
    // list with no valid number gives no ranges.
    const TVerseList list = {0, 5, 31102, 31103, 65535};
    EXPECT_EQ(VerseListCopyRanges(list, *FKJV), (TVerseRangeList{{5, 5}, {31102, 31102}}));
    EXPECT_TRUE(VerseListCopyRanges({0, 40000}, *FKJV).empty());
}

TEST_F(VerseFormat, CommentRangeTextStopsAtTheLimit)
{
    // The commentary keys each note by the first verse of its passage: John 3:1 has one.
    const TVerseRangeList ranges = {{V(kJohn, 3, 1), V(kJohn, 3, 36)}};
    // Entries count from 0 and verses from 1, hence the - 1. The note must exist, since the
    // expected text begins with John 3:1 as the first passage heading.
    ASSERT_TRUE(FCommentary->EntryExists(V(kJohn, 3, 1) - 1));
    // The last two arguments ask for plain text and set the limit; -1 means no limit.
    const QString plain = BuildCommentRangeText(ranges, *FKJV, *FCommentary, true, -1);
    const QString heading = FCommentary->Title() + " (" + FCommentary->ShortTitle() + ")" + CRLF + CRLF;
    EXPECT_TRUE(plain.startsWith(heading + "[[John 3:1]]" + CRLF + CRLF)) << plain.left(200).toStdString();
    // There must be more than one note in the chapter, or the check with a limit of 0 below would
    // also pass if the limit were ignored.
    const int notes = int(plain.count(QStringLiteral("[[John 3:")));
    EXPECT_GT(notes, 1);
    // A limit of 0 stops after the first note.
    const QString first = BuildCommentRangeText(ranges, *FKJV, *FCommentary, true, 0);
    EXPECT_EQ(first.count(QStringLiteral("[[John")), 1);
    // The HTML heading is compared with the titles inserted as they are. This holds as long as
    // they contain no character that has to be escaped.
    const QString html = BuildCommentRangeText(ranges, *FKJV, *FCommentary, false, 0);
    EXPECT_TRUE(html.startsWith("<p><b><i>" + FCommentary->Title() + " (" + FCommentary->ShortTitle() +
                                ")</i></b></p><p><font size=+2><u><b>John 3:1</b></u></font><p>"))
        << html.left(200).toStdString();
    // Without ranges the result is empty: not even the module's title is written.
    EXPECT_TRUE(BuildCommentRangeText({}, *FKJV, *FCommentary, true, -1).isEmpty());
}

TEST_F(VerseFormat, BookEntryRangeTextHasTitles)
{
    // The two indexes count from 0 and both ends are included, so 0 to 1 takes two entries and 0
    // to 0 further down takes one.
    const QString plain = BuildBookEntryRangeText(0, 1, *FKJV, *FGrkLex, true, -1);
    const QString heading = FGrkLex->Title() + " (" + FGrkLex->ShortTitle() + ")" + CRLF + CRLF;
    EXPECT_TRUE(plain.startsWith(heading + "[[" + FGrkLex->EntryTitles()[0] + "]]" + CRLF + CRLF))
        << plain.left(200).toStdString();
    EXPECT_TRUE(plain.contains("[[" + FGrkLex->EntryTitles()[1] + "]]"));
    // As with the commentary, the limit is checked after an entry has been added: a limit of 0
    // still gives the first entry but not the second.
    EXPECT_FALSE(
        BuildBookEntryRangeText(0, 1, *FKJV, *FGrkLex, true, 0).contains("[[" + FGrkLex->EntryTitles()[1]));
    const QString html = BuildBookEntryRangeText(0, 0, *FKJV, *FGrkLex, false, -1);
    EXPECT_TRUE(html.contains("<p><font size=+2><u><b>" + FGrkLex->EntryTitles()[0] + "</b></u></font><p>"));
}

// Titles are the user's own text: in the printed HTML they show as written, never as markup.
TEST_F(VerseFormat, RangeTextsEscapeTheTitlesInHtml)
{
    // Declared before the module built in it, so that the module is destroyed first and the folder
    // is removed last.
    QTemporaryDir folder;
    TStringList entries;
    // The entry title has both a tag and an ampersand, and the module title below has a tag. The
    // entry body is meant to be HTML, so escaping concerns the titles alone.
    entries.AddObject(QStringLiteral("<b>Bold</b> & co"), QStringLiteral("<p>Text.</p>"));
    const TQVDictionaryModule book(BuildResourceModule(
        false, entries, QStringLiteral("Mine <i>"), QStringLiteral("Mine"), QStringLiteral("USERMOD"),
        QString(), true, kHashSeedUserModule, folder.path(), FKJV.get(), nullptr, 5));
    const QString html = BuildBookEntryRangeText(0, 0, *FKJV, book, false, -1);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<p><b><i>Mine &lt;i&gt; (Mine)</i></b></p>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>&lt;b&gt;Bold&lt;/b&gt; &amp; co</b>")))
        << html.toStdString();
    // Plain text keeps them as they are.
    EXPECT_TRUE(BuildBookEntryRangeText(0, 0, *FKJV, book, true, -1)
                    .contains(QStringLiteral("[[<b>Bold</b> & co]]")));
}

} // namespace
