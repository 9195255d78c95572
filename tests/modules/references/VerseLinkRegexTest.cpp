// The scripture reference recognizer on the canon test Bible (66 books, usual English names; see
// CanonBible.cpp) and on the four-book fixture Bible: tables of texts with the exact
// nodes they give (1-based UTF-16 positions, collapsed text, verse ranges).
#include "modules/references/VerseLinkRegex.h"
#include "fixtures/BibleFixture.h"
#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Numbers of books in the 66-book canon Bible, used as the book argument of V, Ch and the other
// helpers. They hold for that Bible only: in the small fixture Bible Jude is book 3, so the tests
// on other Bibles pass plain numbers.
enum TBook
{
    Gen = 1,
    Exo = 2,
    Deu = 5,
    Sa2 = 10,
    Ki2 = 12,
    Psa = 19,
    Song = 22,
    Isa = 23,
    Jonah = 32,
    Mark = 41,
    John = 43,
    Rom = 45,
    Cor1 = 46,
    Phil = 50,
    Phm = 57,
    Jn1 = 62,
    Jn3 = 64,
    Jude = 65,
    Rev = 66,
};

/// Verses (b1, c1, v1) to (b2, c2, v2); verse 255 is a chapter's last, chapter 255 a book's last.
struct TRef
{
    int B1, C1, V1, B2, C2, V2;
};
// A single verse is a range whose two ends are the same, the form in which the recognizer reports
// it too.
TRef V(int b, int c, int v)
{
    return {b, c, v, b, c, v};
}
TRef Vs(int b, int c, int v1, int v2)
{
    return {b, c, v1, b, c, v2};
}
// A whole chapter runs from verse 1 to the marker 255, so Ch(Gen, 1) is {1, 1, 1, 1, 1, 255}.
// CanonBible::Range turns the marker into a real verse of the Bible under test.
TRef Ch(int b, int c)
{
    return {b, c, 1, b, c, 255};
}
// Chapters c1 to c2 make one range: "John 3-5" is {43, 3, 1, 43, 5, 255}. Two chapters listed
// apart, as in "Gen 1 & 2", are expected as two Ch ranges instead.
TRef Chs(int b, int c1, int c2)
{
    return {b, c1, 1, b, c2, 255};
}
TRef WholeBook(int b)
{
    return {b, 1, 1, b, 255, 255};
}

// An expected node. Start and End are 1-based and both inclusive, so "John 3:16" at the start of a
// text is 1 to 9. They count the original text while Text is collapsed, so the lengths can differ:
// "John  3:16,\t18" covers 14 units and its Text has 13 characters.
struct TNode
{
    int Start, End;
    const char* Text;
    std::vector<TRef> Ranges;
};

// One row of a table. Subject is a UTF-16 literal because the positions count UTF-16 units, and an
// empty Nodes list says that the text must give no reference at all.
struct Case
{
    const char* Name;
    const char16_t* Subject;
    std::vector<TNode> Nodes;
};

/// Nodes as one line each, "start-end 'text' ranges": the exact result in a readable form.
QString Describe(const TBibleVerseNumbering& bible, const TVerseLinkParseNodes& nodes)
{
    // The text and the ranges go in through one arg call with two strings. Chained calls would
    // search the inserted text again and replace a "%4" that happened to stand in it.
    QStringList lines;
    for (const TVerseLinkParseNode& n : nodes)
        lines << QStringLiteral("%1-%2 '%3' %4")
                     .arg(n.StartPos)
                     .arg(n.EndPos)
                     .arg(n.ParsedText, CanonBible::Describe(bible, n.VerseRangeList));
    return lines.join(QLatin1Char('\n'));
}

QString Describe(const TBibleVerseNumbering& bible, const std::vector<TNode>& nodes)
{
    // The expected nodes are first turned into the recognizer's own node type and then written by
    // the overload above. Both sides of a comparison thus share one format and one Bible, and the
    // marker 255 has become a real verse before anything is compared.
    TVerseLinkParseNodes expected;
    for (const TNode& n : nodes) {
        TVerseLinkParseNode node;
        node.StartPos = n.Start;
        node.EndPos = n.End;
        node.ParsedText = QString::fromUtf8(n.Text);
        for (const TRef& r : n.Ranges)
            node.VerseRangeList.push_back(CanonBible::Range(bible, r.B1, r.C1, r.V1, r.B2, r.C2, r.V2));
        expected.push_back(node);
    }
    return Describe(bible, expected);
}

/// The constructor options and the policies changed after construction.
struct TConfig
{
    // When on, a book name without numbers is a reference to the whole book: "Romans" gives Romans
    // 1:1 to its last verse. When off, the same text gives nothing.
    bool BookOnly = false;
    // Admits one-letter book strings to the table, so that "J 3:16" reads as John 3:16.
    bool SingleChar = false;
    // Lets a full stop join two references into one node, as in "John 3:16. Rom 5:8". When off,
    // the same text gives two nodes.
    bool Loose = true;
    // Allows a comma between book and chapter, as in "John, 3:16".
    bool Comma = false;
    bool Roman = true;
    // Reads "Gen 50 - Exo 2" as one range from Genesis 50:1 to the end of Exodus 2. When off, the
    // two sides are two nodes.
    bool Spans = false;
    // What happens to a chapter the book does not have: pehFail drops the reference, pehAllow
    // takes the book's last verse, so "John 99" becomes John 21:30.
    TParseErrorHandling Chapters = TParseErrorHandling::pehFail;
    // The same choice for a verse beyond its chapter. Here pehAllow is the default, so "John 3:99"
    // reads as John 3:36.
    TParseErrorHandling Verses = TParseErrorHandling::pehAllow;
    // Matters when continuations without a book are read: pehAllow lets a lone number, as the 4 in
    // "John 3:16. Then 4", stand for a whole chapter.
    TParseErrorHandling BareNumbers = TParseErrorHandling::pehFail;
    // Book strings to leave out of the table, or null for none. The configuration does not own the
    // list, so whoever sets it keeps the list alive while recognizers are built from it.
    const TStringList* Exclusions = nullptr;
};

/// The configuration of FindVerseRangesInText.
const TConfig kText;

// Works on a copy, so the shared kText keeps its defaults whatever a test changes. Calls can build
// on each other, as the book span on top of the book-only configuration does.
TConfig With(TConfig c, const std::function<void(TConfig&)>& change)
{
    change(c);
    return c;
}

// Builds a recognizer from a configuration. The constructor takes several bools in a row, with
// Exclusions between the first two, so a changed order would still compile and quietly switch the
// wrong option. The policies are plain members and must be set before the first parse.
std::unique_ptr<TVerseLinkRegex> Make(const TQVBibleModule& bible, const TConfig& c)
{
    auto r = std::make_unique<TVerseLinkRegex>(bible, c.BookOnly, c.Exclusions, c.SingleChar, c.Loose,
                                               c.Comma, c.Roman);
    r->AllowBookSpans = c.Spans;
    r->OutOfRangeChapters = c.Chapters;
    r->OutOfRangeVerses = c.Verses;
    r->PartialFullChapters = c.BareNumbers;
    return r;
}

const TQVBibleModule& Canon()
{
    return CanonBible::Module();
}

/// Runs a table on one recognizer and compares every text's nodes exactly.
void Check(TVerseLinkRegex& r, const std::vector<Case>& cases, bool partial = false, bool filterHtml = false)
{
    // One recognizer runs through all rows, so a table also shows that a parse starts afresh: a
    // row that expects no nodes fails if those of the row before are still there. The returned
    // count is checked apart from the node list, and the Bible comes from the recognizer, which
    // lets the same helper serve the small Bibles.
    for (const Case& c : cases) {
        const QString subject = QString::fromUtf16(c.Subject);
        const int count =
            partial ? r.ParseFullAndPartial(subject, filterHtml) : r.ParseFull(subject, filterHtml);
        EXPECT_EQ(count, int(c.Nodes.size())) << c.Name;
        EXPECT_EQ(Describe(r.Bible(), r.VerseLinkParseNodes()), Describe(r.Bible(), c.Nodes))
            << c.Name << ": " << subject.toStdString();
    }
}

TEST(VerseLinkRegex, TypedReferences)
{
    const auto r = Make(Canon(), kText);
    // The rows pin how a number gets its meaning. After a book it is a chapter, unless the book
    // has one chapter: "Jude 5" is Jude 1:5. After a ":" the numbers in a comma list are verses,
    // and ";" goes back to chapters, so "John 3:16; 18" ends with the whole of John 18.
    // Neighbouring verses merge into one range, neighbouring chapters do not. Zero and a badly
    // formed numeral drop the whole reference.
    Check(
        *r,
        {
            {"single verse", u"John 3:16", {{1, 9, "John 3:16", {V(John, 3, 16)}}}},
            {"one-chapter book, verse alone", u"Jude 5", {{1, 6, "Jude 5", {V(Jude, 1, 5)}}}},
            {"one-chapter book, chapter given", u"Jude 1:5", {{1, 8, "Jude 1:5", {V(Jude, 1, 5)}}}},
            {"chapter list", u"Gen 1, 3", {{1, 8, "Gen 1, 3", {Ch(Gen, 1), Ch(Gen, 3)}}}},
            {"verse list", u"John 3:16, 18", {{1, 13, "John 3:16, 18", {V(John, 3, 16), V(John, 3, 18)}}}},
            {"';' resets the chapter",
             u"John 3:16; 18",
             {{1, 13, "John 3:16; 18", {V(John, 3, 16), Ch(John, 18)}}}},
            {"range across chapters",
             u"John 3:16-4:2",
             {{1, 13, "John 3:16-4:2", {{John, 3, 16, John, 4, 2}}}}},
            {"chapter range", u"John 3-5", {{1, 8, "John 3-5", {Chs(John, 3, 5)}}}},
            {"verse range", u"John 3:16-17", {{1, 12, "John 3:16-17", {Vs(John, 3, 16, 17)}}}},
            {"neighbours merge", u"John 3:16,17", {{1, 12, "John 3:16,17", {Vs(John, 3, 16, 17)}}}},
            {"reversed range is swapped", u"John 3:17-16", {{1, 12, "John 3:17-16", {Vs(John, 3, 16, 17)}}}},
            {"neighbour chapters do not merge",
             u"Gen 1 & 2",
             {{1, 9, "Gen 1 & 2", {Ch(Gen, 1), Ch(Gen, 2)}}}},
            {"chapter out of range fails by default", u"John 99", {}},
            {"verse out of range reads as the chapter's last",
             u"John 3:99",
             {{1, 9, "John 3:99", {V(John, 3, 36)}}}},
            {"Roman chapter", u"John iii. 16", {{1, 12, "John iii. 16", {V(John, 3, 16)}}}},
            {"upper-case Roman chapter", u"John III. 16", {{1, 12, "John III. 16", {V(John, 3, 16)}}}},
            {"invalid Roman chapter", u"John iiii. 16", {}},
            {"chapter and verse words",
             u"John chapter 3 verse 16",
             {{1, 23, "John chapter 3 verse 16", {V(John, 3, 16)}}}},
            {"verse words and 'and'",
             u"John 3 v. 16 and 18",
             {{1, 19, "John 3 v. 16 and 18", {V(John, 3, 16), V(John, 3, 18)}}}},
            {"'and' joins neighbours",
             u"John 3:16 and 17",
             {{1, 16, "John 3:16 and 17", {Vs(John, 3, 16, 17)}}}},
            {"chapter word after ';'",
             u"John 3:16; ch. 5",
             {{1, 16, "John 3:16; ch. 5", {V(John, 3, 16), Ch(John, 5)}}}},
            {"white space collapses",
             u"John  3:16,\t18",
             {{1, 14, "John 3:16, 18", {V(John, 3, 16), V(John, 3, 18)}}}},
            {"zero", u"John 3:0", {}},
        });
}

TEST(VerseLinkRegex, BookNamesAndAbbreviations)
{
    const auto r = Make(Canon(), kText);
    // Several books can share a beginning, and the table settles which one gets it: "Jo" is John,
    // but "Jon" is the short name of Jonah and wins over the beginning of another name. "Romance
    // 5:8" gives nothing because a letter follows "Rom", while a full stop or an underscore may
    // follow a name.
    Check(*r,
          {
              {"short name", u"Rom 5:8", {{1, 7, "Rom 5:8", {V(Rom, 5, 8)}}}},
              {"two letters", u"Ge 1:1", {{1, 6, "Ge 1:1", {V(Gen, 1, 1)}}}},
              {"prefix of the long name", u"Revel 21:1", {{1, 10, "Revel 21:1", {V(Rev, 21, 1)}}}},
              {"any letter case", u"jOHN 3:16", {{1, 9, "jOHN 3:16", {V(John, 3, 16)}}}},
              {"full stop after the book", u"Rom. 5:8", {{1, 8, "Rom. 5:8", {V(Rom, 5, 8)}}}},
              {"underscore after the book", u"Rom_5:8", {{1, 7, "Rom_5:8", {V(Rom, 5, 8)}}}},
              {"alias rv", u"Rv 21:1", {{1, 7, "Rv 21:1", {V(Rev, 21, 1)}}}},
              {"alias mk", u"Mk 1:1", {{1, 6, "Mk 1:1", {V(Mark, 1, 1)}}}},
              {"alias dt", u"Dt 6:4", {{1, 6, "Dt 6:4", {V(Deu, 6, 4)}}}},
              {"two-letter ps", u"Ps 23", {{1, 5, "Ps 23", {Ch(Psa, 23)}}}},
              {"alias song of songs", u"Song of Songs 2:1", {{1, 17, "Song of Songs 2:1", {V(Song, 2, 1)}}}},
              {"spaces inside a name",
               u"Song  of Solomon 2:1",
               {{1, 20, "Song of Solomon 2:1", {V(Song, 2, 1)}}}},
              {"prefix of canticles", u"Cant. 2:1", {{1, 9, "Cant. 2:1", {V(Song, 2, 1)}}}},
              {"one-chapter alias", u"Phlm 4", {{1, 6, "Phlm 4", {V(Phm, 1, 4)}}}},
              {"New Testament books win shared prefixes",
               u"Phil 4:13",
               {{1, 9, "Phil 4:13", {V(Phil, 4, 13)}}}},
              {"the short name wins: Jon is Jonah", u"Jon 1:17", {{1, 8, "Jon 1:17", {V(Jonah, 1, 17)}}}},
              {"Jo is John", u"Jo 1:1", {{1, 6, "Jo 1:1", {V(John, 1, 1)}}}},
              {"a book must end the word", u"Romance 5:8", {}},
          });
}

TEST(VerseLinkRegex, NumberedBooks)
{
    const auto r = Make(Canon(), kText);
    // The number of a book may be a digit, a Roman numeral or an ordinal, joined to the name or
    // apart from it. The last two rows matter most when the patterns change: after "John 3:16, " a
    // number can go on the verse list or begin a new book, and the book must win.
    Check(*r, {
                  {"digit and space", u"1 John 2:3", {{1, 10, "1 John 2:3", {V(Jn1, 2, 3)}}}},
                  {"Roman numeral", u"I John 2:3", {{1, 10, "I John 2:3", {V(Jn1, 2, 3)}}}},
                  {"digit and alias", u"1Jn 1:9", {{1, 7, "1Jn 1:9", {V(Jn1, 1, 9)}}}},
                  {"digit, space and alias", u"1 Jn 1:9", {{1, 8, "1 Jn 1:9", {V(Jn1, 1, 9)}}}},
                  {"ordinal", u"1st John 4:8", {{1, 12, "1st John 4:8", {V(Jn1, 4, 8)}}}},
                  {"ordinal word", u"First John 4:8", {{1, 14, "First John 4:8", {V(Jn1, 4, 8)}}}},
                  {"ii with a short name", u"ii Sam 7:12", {{1, 11, "ii Sam 7:12", {V(Sa2, 7, 12)}}}},
                  {"ii. joined", u"ii.Sam 7:12", {{1, 11, "ii.Sam 7:12", {V(Sa2, 7, 12)}}}},
                  {"alias 2kgs", u"2kgs 5:1", {{1, 8, "2kgs 5:1", {V(Ki2, 5, 1)}}}},
                  {"one-chapter numbered book", u"III John 4", {{1, 10, "III John 4", {V(Jn3, 1, 4)}}}},
                  {"abbreviated with a full stop",
                   u"1 Cor. 13:4-7; 14:1",
                   {{1, 19, "1 Cor. 13:4-7; 14:1", {Vs(Cor1, 13, 4, 7), V(Cor1, 14, 1)}}}},
                  // The '1' before 'John' is no verse of John 3.
                  {"a numbered book after a verse list",
                   u"John 3:16, 1 John 2:3",
                   {{1, 21, "John 3:16, 1 John 2:3", {V(John, 3, 16), V(Jn1, 2, 3)}}}},
                  {"a Roman-numbered book after a reference",
                   u"John 3:16, ii Sam 7:12",
                   {{1, 22, "John 3:16, ii Sam 7:12", {V(John, 3, 16), V(Sa2, 7, 12)}}}},
              });
}

TEST(VerseLinkRegex, PastedTextWithSeveralReferences)
{
    const auto r = Make(Canon(), kText);
    // References with only delimiters between them form one node, whose ranges stand in text
    // order; any word between them starts a new node. The gap may be ten characters long: with ten
    // semicolons at 10 to 19 the second reference ends the joined node at 26. With an eleventh the
    // two stay apart and "Rom 5:8" is a node of its own from 21 to 27.
    Check(*r, {
                  {"two references in prose",
                   u"See John 3:16 and Rom 5:8 today.",
                   {{5, 13, "John 3:16", {V(John, 3, 16)}}, {19, 25, "Rom 5:8", {V(Rom, 5, 8)}}}},
                  {"';' joins",
                   u"John 3:16; Rom 5:8",
                   {{1, 18, "John 3:16; Rom 5:8", {V(John, 3, 16), V(Rom, 5, 8)}}}},
                  {"'|' and '#' join",
                   u"John 3:16 | Rom 5:8 # Gen 1:1",
                   {{1, 29, "John 3:16 | Rom 5:8 # Gen 1:1", {V(John, 3, 16), V(Rom, 5, 8), V(Gen, 1, 1)}}}},
                  {"'.' joins when loose",
                   u"John 3:16. Rom 5:8",
                   {{1, 18, "John 3:16. Rom 5:8", {V(John, 3, 16), V(Rom, 5, 8)}}}},
                  {"a word between does not join",
                   u"John 3:16 see Rom 5:8",
                   {{1, 9, "John 3:16", {V(John, 3, 16)}}, {15, 21, "Rom 5:8", {V(Rom, 5, 8)}}}},
                  {"ten characters between join",
                   u"John 3:16;;;;;;;;;;Rom 5:8",
                   {{1, 26, "John 3:16;;;;;;;;;;Rom 5:8", {V(John, 3, 16), V(Rom, 5, 8)}}}},
                  {"eleven do not",
                   u"John 3:16;;;;;;;;;;;Rom 5:8",
                   {{1, 9, "John 3:16", {V(John, 3, 16)}}, {21, 27, "Rom 5:8", {V(Rom, 5, 8)}}}},
                  {"no book spans by default",
                   u"Gen 50 - Exo 2",
                   {{1, 6, "Gen 50", {Ch(Gen, 50)}}, {10, 14, "Exo 2", {Ch(Exo, 2)}}}},
                  {"prose without references", u"In the beginning God created the heaven and the earth.", {}},
                  {"numbers without a book", u"3:16 and 4:2", {}},
                  {"a book without numbers", u"John wrote", {}},
                  {"empty text", u"", {}},
              });
}

TEST(VerseLinkRegex, PositionsCountUtf16UnitsAroundNonAsciiText)
{
    const auto r = Make(Canon(), kText);
    // Each character outside ASCII must take as many positions as it has UTF-16 units. The emoji
    // fills 1 and 2 and the space is 3, so "John" starts at 4. In the first row the closing
    // guillemet is 9 and the accented letter 11, which puts "Rom" at 13.
    Check(*r, {
                  {"guillemets and an accent",
                   u"\u00ABJn 3:16\u00BB \u00E9 Rom 5:8",
                   {{2, 8, "Jn 3:16", {V(John, 3, 16)}}, {13, 19, "Rom 5:8", {V(Rom, 5, 8)}}}},
                  {"a surrogate pair counts twice",
                   u"\U0001F600 John 3:16",
                   {{4, 12, "John 3:16", {V(John, 3, 16)}}}},
                  {"Greek before",
                   u"\u03BB\u03CC\u03B3\u03BF\u03C2 John 1:1",
                   {{7, 14, "John 1:1", {V(John, 1, 1)}}}},
                  // An en dash is no range separator: the reference stops before it.
                  {"en dash", u"John 3:16\u201318", {{1, 9, "John 3:16", {V(John, 3, 16)}}}},
                  {"a no-break space is no delimiter",
                   u"John 3:16;\u00A0Rom 5:8",
                   {{1, 9, "John 3:16", {V(John, 3, 16)}}, {12, 18, "Rom 5:8", {V(Rom, 5, 8)}}}},
                  {"a letter outside ASCII ends no word",
                   u"\u00E9John 3:16",
                   {{2, 10, "John 3:16", {V(John, 3, 16)}}}},
              });
}

TEST(VerseLinkRegex, HtmlFilterKeepsPositionsInTheCallersHtml)
{
    const auto r = Make(Canon(), kText);
    // Markup is replaced by text of the same length, so a position found afterwards also holds in
    // the caller's HTML. In the first row the tag takes 1 to 10, the skipped text 11 to 19, "</a>"
    // 20 to 23 and a space 24, so "Rom" starts at 25. "&nbsp;" becomes six blanks, which stay in
    // the text between two joined references, whereas the blanks inside "Gen 1 &amp; 2" collapse.
    Check(*r,
          {
              {"anchor text is skipped",
               u"<a href=x>John 3:16</a> Rom 5:8",
               {{25, 31, "Rom 5:8", {V(Rom, 5, 8)}}}},
              {"other tags are blanked", u"<b>John 3:16</b>", {{4, 12, "John 3:16", {V(John, 3, 16)}}}},
              {"vrl tags and the head are skipped",
               u"<vrl x=1>John 3:16</vrl> <head>Rom 5:8</head> Gen 1:1",
               {{47, 53, "Gen 1:1", {V(Gen, 1, 1)}}}},
              {"&nbsp; becomes spaces",
               u"Gen 1:1&nbsp;Rom 5:8",
               {{1, 20, "Gen 1:1      Rom 5:8", {V(Gen, 1, 1), V(Rom, 5, 8)}}}},
              {"&amp; becomes '&'", u"Gen 1 &amp; 2", {{1, 13, "Gen 1 & 2", {Ch(Gen, 1), Ch(Gen, 2)}}}},
          },
          false, true);
}

TEST(VerseLinkRegex, HtmlFilterWithOpenClosedAndNestedAnchors)
{
    const auto r = Make(Canon(), kText);
    // Whether an anchor hides its text depends on a later "</a>" and on an "href" inside the tag
    // itself. Where either fails, only the tag is blanked and the text stays readable at its old
    // place: after the ten characters of "<a href=x>" the reference starts at 11. "<!-- John 3:16"
    // has no ">" at all, so nothing is blanked.
    Check(*r,
          {
              // An anchor never closed is only a tag: its text is read.
              {"one open anchor", u"<a href=x>John 3:16", {{11, 19, "John 3:16", {V(John, 3, 16)}}}},
              {"several open anchors",
               u"<a href=1>Gen 1:1 <A HREF=2>Exo 2:2 <a href=3>Rom 5:8",
               {{11, 17, "Gen 1:1", {V(Gen, 1, 1)}},
                {29, 35, "Exo 2:2", {V(Exo, 2, 2)}},
                {47, 53, "Rom 5:8", {V(Rom, 5, 8)}}}},
              // An open anchor runs to the next anchor's "</a>", taking that anchor's text with it.
              {"an open anchor before a closed one",
               u"<a href=x>John 3:16 <a href=y>Rom 5:8</a> Gen 1:1",
               {{43, 49, "Gen 1:1", {V(Gen, 1, 1)}}}},
              {"a closed anchor, then an open one",
               u"<a href=x>John 3:16</a> Rom 5:8 <a href=y>Gen 1:1",
               {{25, 31, "Rom 5:8", {V(Rom, 5, 8)}}, {43, 49, "Gen 1:1", {V(Gen, 1, 1)}}}},
              // Nested anchors: the first "</a>" ends the outer one; the second is a plain tag.
              {"nested anchors",
               u"<a href=x>Gen 1:1 <a href=y>John 3:16</a> Rom 5:8</a> Jude 5",
               {{43, 49, "Rom 5:8", {V(Rom, 5, 8)}}, {55, 60, "Jude 5", {V(Jude, 1, 5)}}}},
              {"no href: the text is read",
               u"<a name=x>John 3:16</a>",
               {{11, 19, "John 3:16", {V(John, 3, 16)}}}},
              {"an href after the tag's end does not count",
               u"<a name=x>href John 3:16</a>",
               {{16, 24, "John 3:16", {V(John, 3, 16)}}}},
              {"open head and vrl tags are only tags",
               u"<head>Gen 1:1 <vrl n=1>Rom 5:8",
               {{7, 13, "Gen 1:1", {V(Gen, 1, 1)}}, {24, 30, "Rom 5:8", {V(Rom, 5, 8)}}}},
              {"an open comment is left", u"<!-- John 3:16", {{6, 14, "John 3:16", {V(John, 3, 16)}}}},
          },
          false, true);
}

TEST(VerseLinkRegex, FilterOutHtmlBlanksMarkupInPlace)
{
    const auto r = Make(Canon(), kText);
    QString text = QStringLiteral("<p class=x>A &AMP; B&nbsp;C<a href='y'>John 3:16</a><!-- note --></p>");
    r->FilterOutHTML(text);
    // The expected form of a blanked piece: its first and last characters stay, and the inner ones
    // become blanks.
    auto blank = [](int inner) {
        return QLatin1Char('<') + QString(inner, QLatin1Char(' ')) + QLatin1Char('>');
    };
    // Each number is the length of a piece less its two end characters: "<p class=x>" has 11, so 9
    // blanks; the anchor with its text and end tag has 25, so 23. "&AMP;" shrinks to "&" and is
    // padded with four blanks, which with the space after it makes the five before "B".
    EXPECT_EQ(text, blank(9) + QStringLiteral("A &     B      C") + blank(23) + blank(11) + blank(2));
    // The length of the original text. Positions in the filtered text could not be used for the
    // original if this changed.
    EXPECT_EQ(text.size(), 69);
}

TEST(VerseLinkRegex, ContinuationsWithoutABook)
{
    // With Roman chapters on, the 'v' of 'v. 18' after 'and' reads as a Roman numeral and the whole
    // reference is refused; the continuations below are read with Roman chapters off.
    const auto r = Make(Canon(), With(kText, [](TConfig& c) { c.Roman = false; }));
    // A continuation takes what it lacks from the reference before it: "v. 18" takes John and
    // chapter 3, "4:2" only John. The row "4:2" alone comes right after a text about John on the
    // same recognizer, so it also shows that no book is carried from one parse to the next.
    Check(*r,
          {
              {"verse and chapter continuations",
               u"John 3:16 and v. 18, also 4:2",
               {{1, 9, "John 3:16", {V(John, 3, 16)}},
                {15, 19, "v. 18", {V(John, 3, 18)}},
                {27, 29, "4:2", {V(John, 4, 2)}}}},
              {"a continuation alone is nothing", u"4:2", {}},
              {"verse range",
               u"John 3:16 and verses 18-20",
               {{1, 9, "John 3:16", {V(John, 3, 16)}}, {15, 26, "verses 18-20", {Vs(John, 3, 18, 20)}}}},
              {"verse continuation",
               u"Rom 5:8 and v. 10",
               {{1, 7, "Rom 5:8", {V(Rom, 5, 8)}}, {13, 17, "v. 10", {V(Rom, 5, 10)}}}},
              {"chapter continuation",
               u"Rom 5:8; see also 8:28",
               {{1, 7, "Rom 5:8", {V(Rom, 5, 8)}}, {19, 22, "8:28", {V(Rom, 8, 28)}}}},
              {"a bare number is no chapter", u"John 3:16. Then 4", {{1, 9, "John 3:16", {V(John, 3, 16)}}}},
          },
          true);

    // A lone number is the riskiest continuation, since prose is full of numbers. It counts only
    // when PartialFullChapters allows it, and then the 4 at position 17 is the whole of John 4.
    const auto bare = Make(Canon(), With(kText, [](TConfig& c) {
                               c.Roman = false;
                               c.BareNumbers = TParseErrorHandling::pehAllow;
                           }));
    Check(*bare,
          {{"a bare number as a chapter when allowed",
            u"John 3:16. Then 4",
            {{1, 9, "John 3:16", {V(John, 3, 16)}}, {17, 17, "4", {Ch(John, 4)}}}}},
          true);

    const auto roman = Make(Canon(), kText);
    // The refused "John 3:16 and v. 18" gives no node, yet "4:2" is still read as John 4:2: the
    // book is remembered even though the reference that named it was dropped.
    Check(*roman,
          {{"Roman chapters on", u"John 3:16 and v. 18, also 4:2", {{27, 29, "4:2", {V(John, 4, 2)}}}}},
          true);
}

TEST(VerseLinkRegex, ErrorHandlingModesAndReasons)
{
    // A row with its own configuration, since the policies decide whether an impossible number is
    // dropped or moved to the nearest end.
    struct ErrorCase
    {
        const char* Name;
        TConfig Config;
        const char16_t* Subject;
        std::vector<TRef> Ranges; ///< empty: no node
        // A number that is merely out of range is dropped without a word, because ordinary text
        // may contain it; a reference that is badly formed is reported through OnParseError.
        const char* Reason;       ///< "" for a silent rejection or none
    };
    const auto allowChapters = With(kText, [](TConfig& c) { c.Chapters = TParseErrorHandling::pehAllow; });
    const auto failVerses = With(kText, [](TConfig& c) { c.Verses = TParseErrorHandling::pehFail; });
    // The same text stands under both policies where they differ: "John 3:37" becomes 3:36 when
    // allowed and vanishes when not. With failing verses "John 3:30-40" is lost as a whole and not
    // cut to 3:30-36. The numeral "cclvi" is well formed but means 256, above the largest numeral
    // accepted, so it gets the same message as "iiii".
    const ErrorCase cases[] = {
        {"chapter beyond the book fails silently", kText, u"John 22:1", {}, ""},
        {"chapter beyond the book allowed: the book's last verse",
         allowChapters,
         u"John 22:1",
         {V(John, 21, 30)},
         ""},
        {"whole chapter beyond the book allowed", allowChapters, u"John 99", {V(John, 21, 30)}, ""},
        {"verse beyond the chapter allowed", kText, u"John 3:37", {V(John, 3, 36)}, ""},
        {"verse beyond the chapter fails silently", failVerses, u"John 3:37", {}, ""},
        {"range end beyond the chapter fails", failVerses, u"John 3:30-40", {}, ""},
        {"verse zero", kText, u"John 3:0", {}, "A Verse or Chapter can not be zero."},
        {"chapter zero", kText, u"John 0:1", {}, "A Verse or Chapter can not be zero."},
        {"invalid Roman numeral", kText, u"John iiii. 16", {}, "Invalid roman numeral for chapter."},
        {"Roman numeral above 255", kText, u"John cclvi. 16", {}, "Invalid roman numeral for chapter."},
        {"second '-' in one range",
         kText,
         u"John 3:1-2-3",
         {},
         "Incorrectly formed verse or chapter range(s)."},
        {"letters left after normalising", kText, u"John 3:iv. 1", {}, "Reference too ambiguous."},
    };
    for (const ErrorCase& c : cases) {
        const auto r = Make(Canon(), c.Config);
        QStringList reasons;
        // The callback must be set before the parse, which calls it while it runs. It writes to
        // the local list by reference, so the recognizer must not parse again once that list is
        // gone.
        r->OnParseError = [&reasons](const QString& reason) { reasons << reason; };
        r->ParseFull(QString::fromUtf16(c.Subject), false);
        TVerseRangeList expected;
        for (const TRef& ref : c.Ranges)
            expected.push_back(CanonBible::Range(Canon(), ref.B1, ref.C1, ref.V1, ref.B2, ref.C2, ref.V2));
        EXPECT_EQ(CanonBible::Describe(Canon(), r->GetAllParsedVerseRanges()),
                  CanonBible::Describe(Canon(), expected))
            << c.Name;
        // All messages are joined before the comparison, so a second message for one text, or a
        // message for a silent case, fails the row as well.
        EXPECT_EQ(reasons.join(QLatin1Char('|')), QString::fromUtf8(c.Reason)) << c.Name;
    }
}

TEST(VerseLinkRegex, ConstructorOptions)
{
    // The entries are full book strings and ignore letter case: "IS" removes "Is", while "jo"
    // leaves "John" alone. In the row that uses them only "John 1:1" at 15 to 22 is left.
    TStringList exclusions;
    exclusions.Add(QStringLiteral("jo"));
    exclusions.Add(QStringLiteral("IS"));
    const TConfig bookOnly = With(kText, [](TConfig& c) { c.BookOnly = true; });
    struct OptionCase
    {
        const char* Name;
        TConfig Config;
        // The name in this inner case stays empty, since the row has a name of its own.
        Case Text;
    };
    // Most options appear with the same text on and off, so that a row fails if an option stops
    // having any effect. In "Romans is" the first node ends at 7, with the blank, and "is" becomes
    // a node for Isaiah: with books alone, ordinary words turn into references. The span of books
    // alone needs two options together, BookOnly and Spans.
    const OptionCase cases[] = {
        {"book alone, on", bookOnly, {"", u"Romans", {{1, 6, "Romans", {WholeBook(Rom)}}}}},
        {"book alone, off", kText, {"", u"Romans", {}}},
        // A book alone takes the blanks after it (the chapter part after them is what is optional).
        {"book alone before text",
         bookOnly,
         {"", u"Romans is", {{1, 7, "Romans ", {WholeBook(Rom)}}, {8, 9, "is", {WholeBook(Isa)}}}}},
        {"books alone joined across a delimiter",
         bookOnly,
         {"", u"Romans; Genesis", {{1, 15, "Romans; Genesis", {WholeBook(Rom), WholeBook(Gen)}}}}},
        {"without exclusions",
         kText,
         {"", u"Jo 1:1, Is 5", {{1, 12, "Jo 1:1, Is 5", {V(John, 1, 1), Ch(Isa, 5)}}}}},
        {"with exclusions",
         With(kText, [&](TConfig& c) { c.Exclusions = &exclusions; }),
         {"", u"Jo 1:1, Is 5, John 1:1", {{15, 22, "John 1:1", {V(John, 1, 1)}}}}},
        {"single letters, on",
         With(kText, [](TConfig& c) { c.SingleChar = true; }),
         {"", u"J 3:16", {{1, 6, "J 3:16", {V(John, 3, 16)}}}}},
        {"single letters, off", kText, {"", u"J 3:16", {}}},
        {"'.' does not join when strict",
         With(kText, [](TConfig& c) { c.Loose = false; }),
         {"",
          u"John 3:16. Rom 5:8",
          {{1, 9, "John 3:16", {V(John, 3, 16)}}, {12, 18, "Rom 5:8", {V(Rom, 5, 8)}}}}},
        {"',' after the book, on",
         With(kText, [](TConfig& c) { c.Comma = true; }),
         {"", u"John, 3:16", {{1, 10, "John, 3:16", {V(John, 3, 16)}}}}},
        {"',' after the book, off", kText, {"", u"John, 3:16", {}}},
        {"Roman chapters, off", With(kText, [](TConfig& c) { c.Roman = false; }), {"", u"John iii. 16", {}}},
        {"book span",
         With(kText, [](TConfig& c) { c.Spans = true; }),
         {"", u"Gen 50 - Exo 2", {{1, 14, "Gen 50 - Exo 2", {{Gen, 50, 1, Exo, 2, 255}}}}}},
        {"span of books alone",
         With(bookOnly, [](TConfig& c) { c.Spans = true; }),
         {"", u"Genesis - Exodus", {{1, 16, "Genesis - Exodus", {{Gen, 1, 1, Exo, 255, 255}}}}}},
        {"'--' is no span",
         With(kText, [](TConfig& c) { c.Spans = true; }),
         {"", u"Gen 50 -- Exo 2", {{1, 6, "Gen 50", {Ch(Gen, 50)}}, {11, 15, "Exo 2", {Ch(Exo, 2)}}}}},
    };
    for (const OptionCase& c : cases) {
        // Check names a failure by the empty name of the inner case, so the trace is what tells
        // which option failed.
        SCOPED_TRACE(c.Name);
        const auto r = Make(Canon(), c.Config);
        Check(*r, {c.Text});
    }
}

TEST(VerseLinkRegex, BookTableOrderDecidesSharedAbbreviations)
{
    const auto r = Make(Canon(), With(kText, [](TConfig& c) { c.SingleChar = true; }));
    const TStringList& table = r->BookAbbreviationList();
    struct BookCase
    {
        const char* Text;
        // 0 can stand for a missing string because books are numbered from 1.
        int Book; ///< 0: not in the table
    };
    // Here the table is asked directly, without a pattern. The longer string decides: "ph", "phi"
    // and "phil" are Philippians, "phile" is Philemon. A lone "i" is Isaiah, but "i jo" is 1 John.
    // "song of" is an entry and "song " is not, since no entry ends in a blank. Books without a
    // name in TBook are given as plain numbers.
    const BookCase cases[] = {
        {"jo", John},      {"jon", Jonah}, {"joh", John},   {"ju", Jude},      {"jud", Jude},   {"judg", 7},
        {"ph", Phil},      {"phi", Phil},  {"phil", Phil},  {"phile", Phm},    {"phm", Phm},    {"isa", Isa},
        {"is", Isa},       {"i", Isa},     {"j", John},     {"a", 44},         {"m", 40},       {"1jn", Jn1},
        {"i jo", Jn1},     {"ijo", Jn1},   {"1st jo", Jn1}, {"first jo", Jn1}, {"iii.jo", Jn3}, {"ca", Song},
        {"song of", Song}, {"1 sa", 9},    {"1sa", 9},      {"1s", 9},         {"song ", 0},    {"", 0},
    };
    for (const BookCase& c : cases) {
        // IndexOf gives a negative index when the string is not in the table; the object stored
        // beside an entry is its book number.
        const int index = table.IndexOf(QString::fromUtf8(c.Text));
        EXPECT_EQ(index < 0 ? 0 : table.Objects(index).toInt(), c.Book) << c.Text;
    }
    // These properties hold for every entry and not just for the rows above: lower case, no blanks
    // at the ends, never empty.
    for (int i = 0; i < table.Count(); ++i) {
        EXPECT_EQ(table[i], table[i].toLower());
        EXPECT_EQ(table[i], table[i].trimmed());
        EXPECT_FALSE(table[i].isEmpty());
    }
}

/// The book alternation as first written: groups of a head and its tails in table order, the tails
/// tried longest first and the head alone last.
QString PlainAlternation(const QStringList& entries)
{
    // Walks the entries once, keeping an open group of one head and its tails. From "jo", "joh",
    // "john" it builds "(?:jo)(?:hn|h|)".
    QString out;
    QString head;
    QStringList tails;
    // Writes out the open group, if there is one. The empty alternative at the end of the tails
    // lets the head match alone, but only after every tail has failed.
    auto close = [&] {
        if (head.isEmpty())
            return;
        if (!out.isEmpty())
            out += QLatin1Char('|');
        out += QStringLiteral("(?:") + head + QLatin1Char(')');
        if (!tails.isEmpty())
            out += QStringLiteral("(?:") + tails.join(QLatin1Char('|')) + QStringLiteral("|)");
    };
    for (const QString& e : entries) {
        // An entry is compared with the current head only, so table order matters: one that shares
        // the beginning but stands after another head starts a group of its own. Prepending puts
        // later entries first, which tries the longer tail first when the table lists the shorter
        // one before it.
        if (!head.isEmpty() && e.startsWith(head, Qt::CaseInsensitive)) {
            tails.prepend(e.mid(head.size()));
            continue;
        }
        close();
        head = e;
        tails.clear();
    }
    // The loop closes a group only when the next head arrives, so the last group has to be closed
    // here.
    close();
    // Escaping can wait until the end because the group syntax added above has no dot and no space
    // in it. Only these two characters are treated, so the entries passed in must hold no other
    // pattern characters. A space becomes " +", so that a name matches over any run of blanks.
    return out.replace(QLatin1Char('.'), QStringLiteral("\\."))
        .replace(QLatin1Char(' '), QStringLiteral(" +"));
}

/// Every match of `regex` in `text` as "start-end:group 1", one per line.
QString AllMatches(const TRegex& regex, const QString& text)
{
    // Each line also holds group 2, so two patterns agree only if they find the same places and
    // fill both groups alike.
    QStringList out;
    for (const TRegexMatch& m : regex.MatchAll(text))
        out << QStringLiteral("%1-%2:%3:%4")
                   .arg(m.CapturedStart())
                   .arg(m.CapturedEnd())
                   .arg(m.Captured(1), m.Captured(2));
    return out.join(QLatin1Char('\n'));
}

/// Text made of book strings with the characters that decide where a name ends.
QString BookStringSoup(const TStringList& table, unsigned seed, int words)
{
    // What follows a book string decides whether it counts as a name: the "x" continues the word
    // and must prevent a match, whereas digits, blanks and punctuation end it.
    static const char* const after[] = {" 3",    ". 1", ",2", "_4",  "x", " ",
                                        "  iv.", "3",   ".",  " of", "-", ";"};
    // The standard fixes the numbers this generator gives for a seed, so a failing seed gives the
    // same text again when the table is the same.
    std::mt19937 random(seed);
    QString text;
    for (int i = 0; i < words; ++i) {
        // About one string in three is cut at a random place, from nothing up to its full length,
        // which gives beginnings that may or may not be entries themselves. About one in four is
        // put in capitals to try the caseless matching.
        QString word = table[int(random() % unsigned(table.Count()))];
        if (random() % 3 == 0)
            word = word.left(int(random() % unsigned(word.size() + 1)));
        if (random() % 4 == 0)
            word = word.toUpper();
        text += word + QLatin1String(after[random() % std::size(after)]) + QLatin1Char(' ');
    }
    return text;
}

// The compiled book alternation is factored by shared prefixes to stay within the engine's size
// limit and to fail fast; it must match exactly what the plain grouped alternation matches.
TEST(VerseLinkRegex, FactoredBookAlternationMatchesThePlainOne)
{
    // Single letters give the table its shortest entries, which are the beginnings of many others
    // and so the hardest to factor rightly. The comma option belongs with the "[,._]?" written
    // into the plain pattern below; change the two together.
    const auto r = Make(Canon(), With(kText, [](TConfig& c) {
                            c.SingleChar = true;
                            c.Comma = true;
                        }));
    const TStringList& table = r->BookAbbreviationList();
    const TRegex factored(r->BookRegex(), TRegex::roCaseless | TRegex::roNoUtf);
    // The plain form needs the same frame as the compiled one: a word boundary, the name as group
    // 1, an optional mark, and no letter after it. Matching is caseless, so "[a-z]" keeps out
    // capitals too.
    const TRegex plain(QStringLiteral("\\b(") + PlainAlternation(table.ToQStringList()) +
                           QStringLiteral(")[,._]?(?![a-z])"),
                       TRegex::roCaseless | TRegex::roNoUtf);
    // An invalid pattern would make the comparison meaningless, so the test ends here with the
    // engine's message.
    ASSERT_TRUE(factored.IsValid()) << factored.ErrorMessage().toStdString();
    ASSERT_TRUE(plain.IsValid()) << plain.ErrorMessage().toStdString();
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const QString text = BookStringSoup(table, seed, 3000);
        const QString matches = AllMatches(factored, text);
        EXPECT_EQ(matches, AllMatches(plain, text)) << "seed " << seed;
        // Two empty results would be equal as well. Asking for more than a thousand line breaks
        // makes sure that the text really gives the patterns something to match.
        EXPECT_GT(matches.count(QLatin1Char('\n')), 1000);
    }
}

// The chapter-and-verse pattern calls the numbered-book group instead of repeating it in each of its
// 100 elements; on a Bible small enough for the repeated form to compile, both match alike.
TEST(VerseLinkRegex, NumberedBookGroupMatchesTheRepeatedForm)
{
    QTemporaryDir dir;
    TBibleModuleSource source;
    // Two books with five chapters of nine verses each keep the table short. One is numbered and
    // one is not, so the text below can move between both kinds.
    source.LongBookNames = {QStringLiteral("1 John"), QStringLiteral("Jude")};
    source.ShortBookNames = {QStringLiteral("1Jo"), QStringLiteral("Jud")};
    for (int b = 1; b <= 2; ++b)
        for (int c = 1; c <= 5; ++c)
            for (int v = 1; v <= 9; ++v)
                source.Verses.push_back(TBibleVerseSource{b, c, v, QString(), false});
    const TQVBibleModule bible(BibleFixture::WriteBible(dir.path(), source));
    const auto r = Make(bible, kText);

    QStringList numbered;
    // Collects the entries that start with the digit or the Roman numeral, the forms in which the
    // text below writes the numbered book. Reading the first character relies on no entry being
    // empty.
    for (const QString& e : r->BookAbbreviationList())
        if (e[0] == u'1' || e[0] == u'i')
            numbered << e;
    // Replaces each call of the group by its written-out alternatives, in the same frame of
    // boundary, optional mark and no letter after. The replacement works on a copy, since the
    // recognizer's own pattern is needed again for the second form.
    const QString repeated = QString(r->BookChaptersVersesRegex())
                                 .replace(QStringLiteral("(?&NumberedBook)"),
                                          QStringLiteral("\\b(?:") + PlainAlternation(numbered) +
                                              QStringLiteral(")[._]?(?![a-z])"));
    // A DEFINE group never matches where it stands; it only gives the calls something to refer to,
    // and without it the pattern would not compile. Added at the end, it leaves the numbers of the
    // groups before it as they are, which matters because AllMatches compares groups 1 and 2.
    const QString called = r->BookChaptersVersesRegex() + QStringLiteral("(?(DEFINE)(?<NumberedBook>") +
                           r->NumberedBookRegex() + QStringLiteral("))");
    const TRegex a(repeated, TRegex::roCaseless | TRegex::roNoUtf);
    const TRegex b(called, TRegex::roCaseless | TRegex::roNoUtf);
    ASSERT_TRUE(a.IsValid()) << a.ErrorMessage().toStdString();
    ASSERT_TRUE(b.IsValid()) << b.ErrorMessage().toStdString();
    // Mixes numbered and plain books with lists, ranges, Roman chapters and chapter words. The
    // numbered book often comes straight after a number, where the pattern must choose between
    // another verse and a new book.
    const QString text = QStringLiteral(
        "Jude 3, 1 John 2:3; Jude 1-2, i john 4 and 5, Jude 2 i.jo 3 Jude iii. iv: Jude 3:4, 1st Jo 5, Jude "
        "1, 2, 3, 4, 5 1jo 2 Jude 5 ijohn 1 Jude ch. 2 v. 3 & 4; ijo. 5 Jude 1; i jo5");
    EXPECT_EQ(AllMatches(a, text), AllMatches(b, text));
    EXPECT_FALSE(AllMatches(b, text).isEmpty());
}

TEST(VerseLinkRegex, ABibleWithFewerBooksCoversTheBooksItHas)
{
    // Genesis, Exodus, Jude and Revelation as books 1 to 4; no numbered books at all.
    QTemporaryDir dir;
    // The folder is declared before the Bible and so is destroyed after it; the file is there for
    // as long as the Bible may read it.
    const TQVBibleModule small(BibleFixture::WriteBible(dir.path(), BibleFixture::SmallBibleSource()));
    for (const bool singleChar : {false, true}) {
        const auto r = Make(small, With(kText, [&](TConfig& c) { c.SingleChar = singleChar; }));
        // The numbers are those of this Bible, so Jude is 3. The built-in aliases belong to the
        // canon's numbers 66 and 41, and since the Bible has no such books they are left out. "Rv"
        // therefore gives nothing, although Revelation is here as book 4.
        Check(*r, {
                      {"first book", u"Gen 1:1", {{1, 7, "Gen 1:1", {V(1, 1, 1)}}}},
                      {"long name", u"Exodus 3:1", {{1, 10, "Exodus 3:1", {V(2, 3, 1)}}}},
                      {"one-chapter book numbered 3", u"Jude 2", {{1, 6, "Jude 2", {V(3, 1, 2)}}}},
                      {"two letters", u"Re 1:2", {{1, 6, "Re 1:2", {V(4, 1, 2)}}}},
                      {"alias of book 66", u"Rv 1:1", {}},
                      {"alias of book 41", u"Mk 1:1", {}},
                  });
        // An entry with a number outside 1 to 4 would lead a match to a book that this Bible does
        // not have. Walking the whole table also covers the aliases that no row names.
        for (int i = 0; i < r->BookAbbreviationList().Count(); ++i) {
            const int book = r->BookAbbreviationList().Objects(i).toInt();
            EXPECT_TRUE(book >= 1 && book <= 4) << r->BookAbbreviationList()[i].toStdString();
        }
    }
}

// Book names come from the module file: pattern characters in them are literal, white space runs
// count as one space, and an empty name adds nothing (an empty book string would make every number a
// reference).
TEST(VerseLinkRegex, BookNamesFromTheModuleStayLiteral)
{
    QTemporaryDir dir;
    TBibleModuleSource source;
    // Read as a pattern, "(Gen)*" would match "Gen" or even nothing at all, and "[x]" would match
    // a plain "x". The last book has no long name, to show that its short name works alone.
    source.LongBookNames = {QStringLiteral("(Gen)*"), QStringLiteral("A  B"),
                            QStringLiteral("Jo.hn"),  QString::fromUtf16(u"\u00C9sa\u00EFe"),
                            QStringLiteral("1 [x]"),  QString()};
    source.ShortBookNames = {QStringLiteral("G+"),           QStringLiteral("Ab"), QStringLiteral("J|"),
                             QString::fromUtf16(u"\u00C9s"), QStringLiteral("1x"), QStringLiteral("Lst")};
    for (int b = 1; b <= 6; ++b)
        for (int v = 1; v <= 2; ++v)
            source.Verses.push_back(TBibleVerseSource{b, 1, v, QString(), false});
    const TQVBibleModule bible(BibleFixture::WriteBible(dir.path(), source));
    const auto r = Make(bible, With(kText, [](TConfig& c) { c.SingleChar = true; }));
    // In the first row "Gen 1:2" must give nothing, since no book is called "Gen", and the real
    // name begins at 10, after the "x". In the second the two blanks count in the positions, 1 to
    // 8, but not in the text.
    Check(*r,
          {
              {"metacharacters are literal", u"Gen 1:2 x(Gen)* 1:2", {{10, 19, "(Gen)* 1:2", {V(1, 1, 2)}}}},
              {"two spaces read as one", u"A  B 1:2", {{1, 8, "A B 1:2", {V(2, 1, 2)}}}},
              {"a dot inside a name", u"Jo.hn 1:2", {{1, 9, "Jo.hn 1:2", {V(3, 1, 2)}}}},
              {"letters outside ASCII never match", u"\u00C9sa\u00EFe 1:2", {}},
              {"brackets in a numbered name", u"1 [x] 1:2", {{1, 9, "1 [x] 1:2", {V(5, 1, 2)}}}},
              {"a book without a long name keeps its short name",
               u"Lst 1:2",
               {{1, 7, "Lst 1:2", {V(6, 1, 2)}}}},
              {"no empty book string", u"1:2", {}},
          });
    // simplified() also collapses inner runs of blanks, so this holds for "A  B", whose entry must
    // have a single space.
    for (const QString& entry : r->BookAbbreviationList())
        EXPECT_EQ(entry, entry.trimmed().simplified());
}

TEST(VerseLinkRegex, ReducedRecognizer)
{
    const auto r = TVerseLinkRegex::CreateMin(Canon());
    // The rows show where this recognizer differs from the one built with kText. Verse words are
    // unknown to it, so "John 3 v. 16" stops after the chapter and reads as the whole of John 3, a
    // wider range and not a failure.
    Check(*r,
          {
              {"numbered book", u"1 Cor 13:4", {{1, 10, "1 Cor 13:4", {V(Cor1, 13, 4)}}}},
              {"verse list", u"John 3:16, 18", {{1, 13, "John 3:16, 18", {V(John, 3, 16), V(John, 3, 18)}}}},
              {"no verse words: the chapter alone", u"John 3 v. 16", {{1, 6, "John 3", {Ch(John, 3)}}}},
              {"no Roman chapters", u"John iii. 16", {}},
              {"no books alone", u"Romans", {}},
              {"no ',' after the book", u"John, 3:16", {}},
              {"alias sol", u"Sol 2:1", {{1, 7, "Sol 2:1", {V(Song, 2, 1)}}}},
              {"no alias jnh", u"Jnh 1:1", {}},
              {"no '.' between joined references",
               u"John 3:16. Rom 5:8",
               {{1, 9, "John 3:16", {V(John, 3, 16)}}, {12, 18, "Rom 5:8", {V(Rom, 5, 8)}}}},
          });
    // Its HTML filter leaves vrl tags' text.
    Check(*r, {{"vrl text", u"<vrl>John 3:16</vrl>", {{6, 14, "John 3:16", {V(John, 3, 16)}}}}}, false, true);
}

TEST(VerseLinkRegex, NodeAccessors)
{
    const auto r = Make(Canon(), kText);
    // The text gives two nodes: ";" joins the two Jude references, while "and" does not join a
    // reference to another book. Jude has one chapter, so 3-5 and 4 are verses.
    ASSERT_EQ(r->ParseFull(QStringLiteral("Jude 3-5; Jude 4 and Gen 1:1"), false), 2);
    const int j3 = Canon().GetVerseNum(Jude, 1, 3);
    const int g1 = Canon().GetVerseNum(Gen, 1, 1);
    EXPECT_EQ(r->VerseRangesFound(), 3);
    // The list follows the text and keeps duplicates: Jude 3, 4, 5, then 4 again, then Genesis
    // 1:1. A caller that needs each verse once has to remove the repeats.
    EXPECT_EQ(r->GetParsedVerseList(),
              (TVerseList{std::uint16_t(j3), std::uint16_t(j3 + 1), std::uint16_t(j3 + 2),
                          std::uint16_t(j3 + 1), std::uint16_t(g1)}));
    EXPECT_EQ(r->GetParsedVerseListForNode(1), TVerseList{std::uint16_t(g1)});
    // Ranges of different references are not merged, even where one lies inside the other, so Jude
    // 4 stays beside Jude 3-5.
    EXPECT_EQ(r->GetAllParsedVerseRanges(), (TVerseRangeList{{j3, j3 + 2}, {j3 + 1, j3 + 1}, {g1, g1}}));
    EXPECT_EQ(r->GetParseNode(1).ParsedText, QStringLiteral("Gen 1:1"));
    // Node indexes start at 0, so with two nodes 2 is the first one past the end. An index outside
    // the list throws, here as for the negative one below.
    EXPECT_THROW(r->GetParseNode(2), Exception);
    EXPECT_THROW(r->GetParsedVerseListForNode(-1), Exception);
    r->Clear();
    EXPECT_EQ(r->ParseNodeCount(), 0);
    EXPECT_TRUE(r->GetParsedVerseList().empty());
}

TEST(VerseLinkRegex, SingleByteSubjectKeepsTheLength)
{
    // One character comes out for each UTF-16 unit, so positions in the result hold for the
    // original. The accented letter gives one "~", the surrogate pair two and the control
    // character one; the real "~" stays, which makes five in a row. The second argument, used
    // below, chooses another filler.
    EXPECT_EQ(ToSingleByteSubject(QString::fromUtf16(u"a\u00E9\U0001F600\u007F~ z")),
              QStringLiteral("a~~~~~ z"));
    EXPECT_EQ(ToSingleByteSubject(QString::fromUtf16(u"\u00E9x"), QLatin1Char('?')), QStringLiteral("?x"));
    EXPECT_EQ(ToSingleByteSubject(QString()), QString());
}

TEST(VerseLinkRegex, UnitWrappers)
{
    const int j316 = Canon().GetVerseNum(John, 3, 16);
    const int r58 = Canon().GetVerseNum(Rom, 5, 8);
    // The last argument turns on the HTML filter: with it, the next call loses John 3:16 because
    // it is the text of an anchor.
    EXPECT_EQ(FindVerseRangesInText(Canon(), QStringLiteral("See John 3:16 and Rom. 5:8."), false),
              (TVerseRangeList{{j316, j316}, {r58, r58}}));
    EXPECT_EQ(FindVerseRangesInText(Canon(), QStringLiteral("<a href=\"x\">John 3:16</a> Rom 5:8"), true),
              (TVerseRangeList{{r58, r58}}));
    EXPECT_TRUE(FindVerseRangesInText(Canon(), QStringLiteral("Romans"), false).empty());
    // Blanks before the reference are skipped here, unlike in ParseVerseReference, and words after
    // it are ignored. A word before it is too much: "see John 3:16" gives nothing.
    EXPECT_EQ(ParseLeadingVerseReference(Canon(), QStringLiteral("  John 3:16 is love ")),
              (TVerseRangeList{{j316, j316}}));
    EXPECT_TRUE(ParseLeadingVerseReference(Canon(), QStringLiteral("see John 3:16")).empty());
    EXPECT_TRUE(ParseLeadingVerseReference(Canon(), QString()).empty());
}

TEST(VerseLinkRegex, VerseLinkAnchors)
{
    struct AnchorCase
    {
        const char* Html;
        // The module may be missing; its place then stays empty and two bars stand side by side,
        // as in "bible||John3.16|John 3:16".
        const char* Groups; ///< kind|module|target|text, "" when the anchor does not match
    };
    // The accepted rows vary what may vary: letter case, quotes or none, blanks around "=", the
    // scheme present or not, "+" or "|" before the module, "/" or "\" before the target, further
    // attributes. A "book" link and a web address with "bible" in its path must not match.
    const AnchorCase cases[] = {
        {R"(<a href="orrindel://bible/John3.16">John 3:16</a>)", "bible||John3.16|John 3:16"},
        {R"(<A HREF='bible+KJV/Rom5.8'>see</A>)", "bible|KJV|Rom5.8|see"},
        {R"(<a  href = verselist|WEB\Gen1.1-3>list</a>)", "verselist|WEB|Gen1.1-3|list"},
        {R"(<a href="orrindel:///bible/Jude5" class="x">Jude 5</a>)", "bible||Jude5|Jude 5"},
        {R"(<a href="orrindel://book/Intro">Intro</a>)", ""},
        {R"(<a href="http://example.org/bible/x">web</a>)", ""},
    };
    for (const AnchorCase& c : cases) {
        TRegexMatch m;
        const QString html = QString::fromUtf8(c.Html);
        const bool found = VerseLinkAnchorRegex().Match(html, m);
        // A match always has the three bars, even with empty groups, so it cannot be mistaken for
        // the empty string that stands for no match.
        const QString groups =
            found ? QStringList{m.Captured(1), m.Captured(2), m.Captured(3), m.Captured(4)}.join(
                        QLatin1Char('|'))
                  : QString();
        EXPECT_EQ(groups, QString::fromUtf8(c.Groups)) << c.Html;
    }
}

} // namespace
