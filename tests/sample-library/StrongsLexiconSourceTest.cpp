// The entries of the Strong's lexicon books made from the SWORD dictionaries.

#include "StrongsLexiconSource.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

TEST(StrongsLexiconSource, EntryHtmlOfRawEntries)
{
    struct Case
    {
        const char16_t* Raw;
        const char16_t* Html;
    } cases[] = {
        // Hebrew: word, transliteration, pronunciation, definition with emphasis and a cross
        // reference that becomes a program link; tabs and runs of blanks collapse.
        {u"<entryFree n=\"7225\"> \t\t<orth>\u05e8\u05d0\u05e9\u05c1\u05d9\u05ea</orth><lb/> \t\t<orth "
         u"rend=\"bold\" type=\"trans\">r\u00ea'sh\u00eeyth</orth> \t\t<pron rend=\"italic\">ray-sheeth'"
         u"</pron><lb/> \t\t<def>From the same as <ref target=\"StrongsHebrew:7218\">H7218</ref>; the "
         u"<hi rend=\"italic\">{first}</hi> - {beginning}.</def> \t</entryFree>",
         u"<b>\u05e8\u05d0\u05e9\u05c1\u05d9\u05ea</b> <br> <i>r\u00ea'sh\u00eeyth</i> (ray-sheeth') <br> "
         u"<p>From the same as <a href=\"orrindel://strongs/h7218\">H7218</a>; the <i>{first}</i> - "
         u"{beginning}.</p>"},
        // Greek: the Beta Code form is left out with its content; a superscript and a Greek link.
        {u"<entryFree n=\"00026\"> <orth>\u1f00\u03b3\u03ac\u03c0\u03b7</orth> <orth type=\"writing\">"
         u"A)GA/PH</orth> <orth rend=\"bold\" type=\"trans\">ag<hi rend=\"super\">e</hi></orth> <def><orig>"
         u"from <ref target=\"StrongsGreek:00025\">G25</ref>;</orig><lb/> love &amp; "
         u"charity</def></entryFree>",
         u"<b>\u1f00\u03b3\u03ac\u03c0\u03b7</b> <i>ag<sup>e</sup></i> <p>from <a "
         u"href=\"orrindel://strongs/g25\">G25</a>;<br> love &amp; charity</p>"},
        // A reference that is no Strong's number keeps its text only.
        {u"<def>see <ref osisRef=\"Gen.1.1\">Ge 1:1</ref></def>", u"<p>see Ge 1:1</p>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrongsEntryHtml(QString::fromUtf16(c.Raw)), QString::fromUtf16(c.Html));
}

TEST(StrongsLexiconSource, EveryNumberHasAnEntryTitledByNumber)
{
    const std::map<int, QString> entries = {
        {1, u"<p>one</p>"_qs}, {3, u"<p>three</p>"_qs}, {12, u"<p>twelve</p>"_qs}};
    const TStringList list = StrongsLexiconEntries(entries);
    ASSERT_EQ(list.Count(), 12);
    EXPECT_EQ(list[0], u"0001"_qs);
    EXPECT_EQ(list[11], u"0012"_qs);
    EXPECT_EQ(list.Objects(2).toString(), u"<p>three</p>"_qs);
    EXPECT_EQ(list.Objects(1).toString(), QString::fromUtf16(kMissingStrongsEntryHtml));
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(CompareStrings(list[i - 1], list[i]), 0) << "title order is number order";
}

} // namespace
