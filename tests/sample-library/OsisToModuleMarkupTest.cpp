/*
 * Checks how OSIS text of Bible verses turns into the module's verse markup and a paragraph flag.
 * The table cases each give one verse to a converter of their own, so they test rules that hold
 * within a verse. The later tests send several entries through one converter in reading order,
 * because an open quotation of Christ, a paragraph start and a chapter heading found in one entry
 * affect verses after it. There the order of the entries is part of the input, and introductions
 * shape the next verse without giving a verse themselves.
 */
#include "OsisToModuleMarkup.h"
#include "MarkupText.h"

#include <gtest/gtest.h>

namespace {

// ParagraphStart stands last with a default so that rows for verses that start no paragraph can
// leave it out.
struct TCase
{
    // Ends up in the test's name, so googletest needs it unique in the table and made of letters,
    // digits and underscores only.
    const char* Name;
    const char16_t* Osis;
    // Strong's numbers are padded to five digits and follow their word without a blank: H0430 on
    // God gives God^H00430.
    const char16_t* Expected; ///< "^H" / "^G" begin Strong's markers
    bool ParagraphStart = false;
};

// Entries shaped like those of the KJV and WEB SWORD modules.
const TCase kCases[] = {
    {"StrongsAfterWords",
     uR"(In the <w lemma="strong:H7225">beginning</w> <w lemma="strong:H0430">God</w> the <w lemma="strong:H0776">earth</w>.)",
     u"In the beginning^H07225 God^H00430 the earth^H00776."},
    {"GreekPhraseAndSeveralNumbers",
     uR"(<w lemma="strong:G4434">the poor</w> <w lemma="lemma.TR:theos strong:G3588 strong:G2316">God</w>)",
     u"the poor^G04434 God^G03588^G02316"},
    // A number that does not fit five digits or a token of another kind gives no marker.
    {"UnusableLemmas", uR"(<w lemma="strong:H123456">a</w> <w lemma="strong:X12 strong:H">b</w> <w>c</w>)",
     u"a b c"},
    {"EmptyWordElementAttachesToPrecedingWord", uR"(word<w lemma="strong:H0853"/> next)",
     u"word^H00853 next"},
    {"SuppliedWordsInBrackets",
     uR"(<w lemma="strong:H0428">These</w> <transChange type="added">are</transChange> the)",
     u"These^H00428 [are] the"},
    // The KJV prints "[but]" inside a supplied passage: brackets never nest.
    {"NoNestedBrackets",
     uR"(Father: <transChange type="added">[but] he <transChange type="added">that</transChange> also</transChange>.)",
     u"Father: [but he that also]."},
    {"OtherTransChangeIsPlainText", uR"(<transChange type="changed">went</transChange> up)", u"went up"},
    {"WordsOfChrist", uR"(He said, <q marker="" who="Jesus">Follow me.</q> And)",
     u"He said, +r/Follow me.-r/ And"},
    {"OtherQuotesArePlainText", uR"(<q who="Peter">Lord</q> <q>yes</q>)", u"Lord yes"},
    {"BlanksMoveOutsideMarks", uR"(<q who="Jesus">¶ <transChange type="added"> is </transChange> </q>it)",
     u"+r/[is]-r/ it", true},
    {"FootnoteWithoutItsLabel",
     uR"(the <divineName>LORD</divineName>.<note placement="foot"><reference type="annotateRef">119.1 </reference>undefiled: or, perfect</note> <l eID="x" level="1"/>)",
     u"the LORD.{undefiled: or, perfect}"},
    // WEB entries lose the blank after some footnotes; removing the footnote must not join words.
    {"WordAfterFootnoteKeptApart",
     uR"(God<note placement="foot"><reference type="annotateRef">1:1 </reference>note</note><w lemma="strong:H1254">created</w>)",
     u"God{note} created^H01254"},
    {"CrossReferenceNoteKeepsItsText",
     uR"(evaluated,<note type="crossReference"> <reference subType="x-origin" type="annotateRef">12:4 </reference> <reference>Exodus 30:12</reference> </note> and)",
     u"evaluated,{Exodus 30:12} and"},
    {"EmptyFootnoteLeaves",
     uR"(a<note placement="foot"><reference type="annotateRef">1:1 </reference></note> b)", u"a b"},
    {"PsalmTitleAsPreScript",
     uR"(<div type="x-milestone" subType="x-preverse" sID="pv1"/><title canonical="true" type="psalm">A <w lemma="strong:H4210">Psalm</w> of David.</title> <lg sID="g1"/> <div type="x-milestone" subType="x-preverse" eID="pv1"/>LORD, how)",
     u"<<A Psalm^H04210 of David.>> LORD, how"},
    {"SubscriptionWithNestedMarkup",
     uR"(Amen.  <div eID="g9" type="x-p"/> <chapter eID="Rom.16"/> <title>Written <transChange type="added">and sent</transChange> by Phebe<note placement="foot">n</note>.</title> <div eID="g8" type="book"/>)",
     u"Amen. <<Written [and sent] by Phebe{n}.>>"},
    {"NestedMarkupInWordsOfChrist",
     uR"(<q marker="" who="Jesus"><w lemma="strong:G3107">Blessed</w> <seg type="x-nested"><transChange type="added">are</transChange></seg> <w lemma="strong:G4434">the poor</w>.</q>)",
     u"+r/Blessed^G03107 [are] the poor^G04434.-r/"},
    // 1 Samuel 3:17: the divine name as bare text inside supplied words, printed in capitals.
    {"BareDivineNameInCapitals",
     uR"(the <w lemma="strong:H1697">thing</w> that <transChange type="added">the <seg type="x-nested"><divineName>Lord</divineName></seg></transChange> hath)",
     u"the thing^H01697 that [the LORD] hath"},
    // A divine name without its end tag (in a footnote) ends at its formatting remnant.
    {"DivineNameEndsAtItsRemnant",
     uR"(silence,<note placement="foot">make…: or, are the <divineName>Lord’s\+nd* remembrancers</note>)",
     u"silence,{make…: or, are the LORD's remembrancers}"},
    {"SpeakerLabelIsAHeading",
     uR"(<div type="x-milestone" subType="x-preverse" sID="pv1"/><speaker>Beloved</speaker> <lg sID="g1"/><div type="x-milestone" subType="x-preverse" eID="pv1"/>Let him kiss me. <speaker>Lover</speaker> Why)",
     u"<<Beloved>> Let him kiss me. <<Lover>> Why"},
    {"OtherTagsGoTheirTextStays",
     uR"(<seg type="keyword"><foreign>Selah</foreign></seg><lb type="x-p"/> <rdg>x</rdg>)", u"Selah x"},
    {"Entities", u"&amp; &lt;x&gt; &quot;q&quot; &apos; &#8217;s &#x41;&#66; &foo; &",
     u"& <x> \"q\" ' 's AB &foo; &"},
    {"TypographicApostropheBecomesAscii", u"Yahweh\u2019s \u2018house\u2019", u"Yahweh's \u2018house'"},
    {"LettersStay", u"C\u00e6sar \u00c6neas \u05d0 ALEPH", u"C\u00e6sar \u00c6neas \u05d0 ALEPH"},
    {"PilcrowLeavesAndStartsParagraph", u"\u00b6 These are", u"These are", true},
    {"ParagraphMilestone", uR"(<div sID="g13" type="x-p"/> <w lemma="strong:H0428">These</w>)",
     u"These^H00428", true},
    {"ParagraphEndIsNoStart", uR"(text. <div eID="g13" type="x-p"/>)", u"text."},
    // A paragraph that starts inside a verse is no start of that verse.
    {"ParagraphInsideVerseIgnored", u"face. \u00b6 Peace be to you.", u"face. Peace be to you."},
    {"FormattingRemnants", uR"(the \nd <w lemma="strong:H3068">LORD</w> and the \nd LORD\+nd*, so\nd*)",
     u"the LORD^H03068 and the LORD, so"},
    {"WhiteSpaceCollapsedAndTrimmed", u"  a \n\t b\u00a0 c  ", u"a b c"},
    // A control character in the text would forge a Strong's marker.
    {"ControlCharactersBecomeBlanks", u"a\u0002b\u000312345", u"a b 12345"},
    {"UnclosedElementsCloseAtVerseEnd", uR"(<q who="Jesus">Truly <transChange type="added">I say)",
     u"+r/Truly [I say]-r/"},
    {"StrayEndTagIgnored", u"a</w> b</note>", u"a b"},
    {"UnterminatedTagIsText", u"a < b", u"a < b"},
};

class OsisToModuleMarkupCases : public testing::TestWithParam<TCase>
{
};

TEST_P(OsisToModuleMarkupCases, ConvertsOneVerse)
{
    const TCase& c = GetParam();
    // A new converter for each case keeps state apart. UnclosedElementsCloseAtVerseEnd leaves a
    // quotation of Christ open, which could otherwise reach the next case.
    TOsisToModuleMarkup converter;
    const TConvertedVerse verse = converter.ConvertVerse(QString::fromUtf16(c.Osis));
    // Markup() puts the real marker characters in place of the readable ^H and ^G, so the table
    // needs no control characters in its expected texts.
    EXPECT_EQ(verse.Text, Markup(QString::fromUtf16(c.Expected)));
    EXPECT_EQ(verse.ParagraphStart, c.ParagraphStart);
}

INSTANTIATE_TEST_SUITE_P(Rules, OsisToModuleMarkupCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TCase>& info) {
                             // Names each case after its row instead of its index, for example
                             // Rules/OsisToModuleMarkupCases.ConvertsOneVerse/Entities, so a
                             // failure or a test filter points to the row.
                             return std::string(info.param.Name);
                         });

/// Converts entries in order; an entry starting with "intro:" or "heading:" is an introduction
/// (without or with its headings kept) and gives no verse.
std::vector<TConvertedVerse> ConvertSequence(std::initializer_list<const char16_t*> entries)
{
    TOsisToModuleMarkup converter;
    std::vector<TConvertedVerse> verses;
    for (const char16_t* entry : entries) {
        const QString text = QString::fromUtf16(entry);
        // The prefixes are notation of these tests and must not reach the converter: mid(6) cuts
        // off "intro:" and mid(8) "heading:". A changed prefix needs its length changed too.
        if (text.startsWith(u"intro:"))
            converter.ReadIntroduction(text.mid(6), false);
        else if (text.startsWith(u"heading:"))
            converter.ReadIntroduction(text.mid(8), true);
        else
            verses.push_back(converter.ConvertVerse(text));
    }
    // Holds verses only, so indexes count verses and not entries: five entries with one
    // introduction give four verses.
    return verses;
}

// The quotation opens with sID q1 in the first verse and ends with eID q1 two verses later. Each
// verse must still be complete in itself, so the red-letter mark closes at a verse's end and opens
// again at the start of the next.
TEST(OsisToModuleMarkup, MilestoneQuoteOfChristSpansVerses)
{
    const auto verses = ConvertSequence({
        uR"(He saith, <q who="Jesus" sID="q1"/>Follow me,)",
        uR"(<q sID="q2"/>and I will make you<q eID="q2"/> fishers.)",
        u"intro:<chapter sID=\"Matt.5\"/>",
        uR"(Of men.<q eID="q1"/> And they)",
        u"Straightway.",
    });
    // ASSERT rather than EXPECT, because the checks below index the list and would run past its
    // end if a verse were missing.
    ASSERT_EQ(verses.size(), 4u);
    EXPECT_EQ(verses[0].Text, u"He saith, +r/Follow me,-r/"_qs);
    EXPECT_EQ(verses[1].Text,
              u"+r/and I will make you fishers.-r/"_qs); // an inner quote of no one in particular
    // The chapter introduction in between does not end the quotation. The mark closes where q1
    // ends, before the verse's last words.
    EXPECT_EQ(verses[2].Text, u"+r/Of men.-r/ And they"_qs);
    EXPECT_EQ(verses[3].Text, u"Straightway."_qs);
}

// A paragraph start waits in the converter until a verse takes it. Milestone g3 stands in the
// book's introduction and passes through the chapter's introduction to verses[0]; g4 follows the
// last word of verses[1] and goes to verses[2].
TEST(OsisToModuleMarkup, ParagraphStartsCarryToTheNextVerse)
{
    const auto verses = ConvertSequence({
        u"intro:<div sID=\"g3\" type=\"x-p\"/> <title type=\"main\">Genesis</title>",
        u"heading:<chapter sID=\"Gen.1\"/>",
        u"In the beginning.",
        u"And the earth. <div eID=\"g3\" type=\"x-p\"/> <div sID=\"g4\" type=\"x-p\"/>",
        u"And God said.",
        u"And it was so.",
    });
    ASSERT_EQ(verses.size(), 4u);
    EXPECT_TRUE(verses[0].ParagraphStart);  // from the book's introduction
    EXPECT_FALSE(verses[1].ParagraphStart); // its paragraph starts after its last word...
    EXPECT_TRUE(verses[2].ParagraphStart);  // ...so with the next verse
    // The verse before used the start up; it must not be reported twice.
    EXPECT_FALSE(verses[3].ParagraphStart);
    EXPECT_EQ(verses[0].Text, u"In the beginning."_qs); // the book's title is no verse text
}

// A heading waits for the next verse in the same way as a paragraph start, but only if the
// introduction was read with its headings kept.
TEST(OsisToModuleMarkup, ChapterHeadingsBecomeThePreScriptOfTheNextVerse)
{
    // Preface is an untyped title like the ALEPH heading and is dropped because its introduction
    // is read without headings. Psalm 119 is dropped although headings are kept there, being of
    // type main.
    const auto verses = ConvertSequence({
        u"intro:<title type=\"main\">The Book of Psalms</title> <title>Preface</title>",
        uR"(heading:<chapter sID="Ps.119"/> <title type="main">Psalm 119</title> <title><foreign>א ALEPH.</foreign></title> <lg sID="g1"/>)",
        uR"(<w lemma="strong:H0835">Blessed</w> are)",
        u"Blessed are they",
    });
    ASSERT_EQ(verses.size(), 2u);
    EXPECT_EQ(verses[0].Text, Markup(u"<<\u05d0 ALEPH.>> Blessed^H00835 are"_qs));
    EXPECT_EQ(verses[1].Text, u"Blessed are they"_qs);
}

} // namespace
