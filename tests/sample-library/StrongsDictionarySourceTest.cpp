// The headwords of the SWORD Strong's dictionaries and the Strong's data contents built from them.

#include "StrongsDictionarySource.h"

#include <gtest/gtest.h>

namespace {

TEST(StrongsDictionarySource, HeadwordsOfRawEntries)
{
    struct Case
    {
        const char16_t* Raw;
        TStrongsHeadword Expected;
    } cases[] = {
        // Greek: the Unicode word, then Beta Code (not taken), transliteration, pronunciation.
        {u"<entryFree n=\"00026\">     <orth>\u1f00\u03b3\u03ac\u03c0\u03b7</orth> <orth type=\"writing\">"
         u"A)GA/PH</orth>   <orth rend=\"bold\" type=\"trans\">ag\u00e1p\u0113</orth>    <pron "
         u"rend=\"italic\">ag-ah'-pay</pron><lb/> <def>love</def> </entryFree>",
         {u"\u1f00\u03b3\u03ac\u03c0\u03b7"_qs, u"ag\u00e1p\u0113"_qs, u"ag-ah'-pay"_qs}},
        // Hebrew: inner tags go, white space collapses, entities are decoded.
        {u"<entryFree n=\"2201\"> \t\t<orth>\u05d6\u05e2\u05e7\u05d4    \u05d6\u05e2\u05e7</orth><lb/> "
         u"\t\t<orth rend=\"bold\" type=\"trans\">za\u201baq  z<hi rend=\"super\">e</hi>\u201b\u00e2q\u00e2h"
         u"</orth> \t\t<pron rend=\"italic\">{zah'-ak} zeh-aw-kaw&apos;</pron><lb/></entryFree>",
         {u"\u05d6\u05e2\u05e7\u05d4 \u05d6\u05e2\u05e7"_qs, u"za\u201baq ze\u201b\u00e2q\u00e2h"_qs,
          u"{zah'-ak} zeh-aw-kaw'"_qs}},
        // A number the dictionary does not use.
        {u"<entryFree n=\"02717\">   <def>Not Used </def> </entryFree>", {}},
    };
    for (const Case& c : cases) {
        const TStrongsHeadword head = ParseStrongsEntry(QString::fromUtf16(c.Raw));
        EXPECT_EQ(head.Word, c.Expected.Word);
        EXPECT_EQ(head.Transliteration, c.Expected.Transliteration);
        EXPECT_EQ(head.Pronunciation, c.Expected.Pronunciation);
    }
}

TEST(StrongsDictionarySource, ListsHoldOneLinePerNumberUpToTheHighest)
{
    const std::map<int, TStrongsHeadword> greek{
        {1, {u"\u1f0c\u03bb\u03c6\u03b1"_qs, u"Alpha"_qs, u"al'-fah"_qs}},
        {3, {u"\u03bb\u03cc\u03b3\u03bf\u03c2"_qs, u"l\u00f3gos"_qs, u"log'-os"_qs}},
        {4, {}}, // marked as not used, yet the highest number
    };
    const std::map<int, TStrongsHeadword> hebrew{
        {2, {u"\u05e8\u05d0\u05e9\u05c1\u05d9\u05ea"_qs, u"r\u00ea'sh\u00eeyth"_qs, u"ray-sheeth'"_qs}},
    };
    const TStrongsDataContent content = BuildStrongsData(greek, hebrew);
    EXPECT_EQ(content.MaxGreekNumber, 4);
    EXPECT_EQ(content.MaxHebrewNumber, 2);
    for (int list = 0; list < kStrongsListCount; ++list)
        EXPECT_EQ(content.Lists[std::size_t(list)].size(), IsGreekStrongsList(list) ? 4 : 2) << list;
    EXPECT_EQ(content.Lists[slGreekWordsU],
              (QStringList{u"\u1f0c\u03bb\u03c6\u03b1"_qs, {}, u"\u03bb\u03cc\u03b3\u03bf\u03c2"_qs, {}}));
    EXPECT_EQ(content.Lists[slGreekWords7bit], (QStringList{u"*)/ALFA"_qs, {}, u"LO/GOS"_qs, {}}));
    EXPECT_EQ(content.Lists[slGreekTranslit][2], u"l\u00f3gos"_qs);
    EXPECT_EQ(content.Lists[slGreekPron][0], u"al'-fah"_qs);
    EXPECT_EQ(content.Lists[slHebrewWordsU], (QStringList{{}, hebrew.at(2).Word}));
    EXPECT_EQ(content.Lists[slHebrewWordsU_NoPoints][1], u"\u05e8\u05d0\u05e9\u05d9\u05ea"_qs);
    EXPECT_EQ(content.Lists[slHebrewWords7bit][1], u"r)$yt"_qs);
    EXPECT_EQ(content.Lists[slHebrewTransit][1], u"r\u00ea'sh\u00eeyth"_qs);
    EXPECT_EQ(content.Lists[slHebrewPron][0], QString());
    // What the data file writer accepts, the reader reads back: an empty last line included.
    EXPECT_NO_THROW(BuildStrongsDataFile(content));
}

} // namespace
