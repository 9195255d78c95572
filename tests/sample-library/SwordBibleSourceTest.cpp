// Facts of the public-domain SWORD Bibles that scripts/setup installs, read and converted.

#include "SwordBibleSource.h"
#include "MarkupText.h"
#include "StandardVerses.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr const char16_t* kKJVModule = u"engKJV2006eb";
constexpr const char16_t* kWEBModule = u"engWEB2015eb";

using namespace StandardVerses;

// Absolute verse numbers start at 1 and the list at 0: John 3:16, number 26137, is at index 26136.
// The reference points into bible, which must outlive it.
const TSourceVerse& VerseAt(const TSwordBible& bible, int verse)
{
    return bible.Verses.at(std::size_t(verse - 1));
}

// Strips Strong's markers for checks of wording alone. A marker is one control character, 2 or 3,
// and exactly five digits, so digits of the text itself after a marker would stay.
QString WithoutStrongs(QString text)
{
    static const QRegularExpression marker(u"[\\x02\\x03][0-9]{5}"_qs);
    return text.remove(marker);
}

/// Reads each module once for all tests of the suite (about a second each).
class SwordBibleSource : public testing::Test
{
protected:
    // The module is read at the first call and the same object is returned from then on, so it
    // does not matter which test runs first. Should reading throw, the static stays uninitialised
    // and the next call tries again.
    static const TSwordBible& KJV()
    {
        static const TSwordBible bible = ReadSwordBible(QString::fromUtf16(kKJVModule));
        return bible;
    }
    static const TSwordBible& WEB()
    {
        static const TSwordBible bible = ReadSwordBible(QString::fromUtf16(kWEBModule));
        return bible;
    }
};

TEST_F(SwordBibleSource, KJVHasTheStandardNumbering)
{
    const TSwordBible& kjv = KJV();
    // The numbering is positional, so a wrong count would make the lookups below meaningless; the
    // test stops here then.
    ASSERT_EQ(kjv.Verses.size(), std::size_t(kStandardVerseCount));
    EXPECT_EQ(kjv.AppendedVerses, 0);
    EXPECT_EQ(kjv.DroppedVerses, 0);
    const auto at = [&](int verse) {
        const TSourceVerse& v = VerseAt(kjv, verse);
        return std::tuple(v.Book, v.Chapter, v.Verse);
    };
    // Book counts from 1 here, so Matthew is 40, while the list of KJVLongBookNames() has it at
    // index 39.
    EXPECT_EQ(at(kGenesis1_1), std::tuple(1, 1, 1));
    // Genesis 1 has 31 verses, so 2:4 is number 31 + 4 = 35.
    EXPECT_EQ(at(kGenesis2_4), std::tuple(1, 2, 4));
    EXPECT_EQ(at(kPsalm3_1), std::tuple(19, 3, 1));
    EXPECT_EQ(at(kPsalm119_1), std::tuple(19, 119, 1));
    EXPECT_EQ(at(kMatthew1_1), std::tuple(40, 1, 1));
    EXPECT_EQ(at(kJohn3_16), std::tuple(43, 3, 16));
    EXPECT_EQ(at(kRomans16_27), std::tuple(45, 16, 27));
    EXPECT_EQ(at(kStandardVerseCount), std::tuple(66, 22, 21));
    for (const TSourceVerse& verse : kjv.Verses) {
        ASSERT_FALSE(verse.Text.isEmpty()) << verse.Book << ' ' << verse.Chapter << ':' << verse.Verse;
        // What the conversion must leave out of every verse.
        for (const char16_t* left : {u"\u00b6", u"\u2019", u"\\", u"  ", u"<w", u"</", u"&amp;"})
            ASSERT_FALSE(verse.Text.contains(QString::fromUtf16(left)))
                << verse.Book << ' ' << verse.Chapter << ':' << verse.Verse;
    }
}

TEST_F(SwordBibleSource, KJVVerseTexts)
{
    const TSwordBible& kjv = KJV();
    EXPECT_EQ(VerseAt(kjv, kGenesis1_1).Text,
              Markup(u"In the beginning^H07225 God^H00430 created^H01254 the heaven^H08064 and^H00853 the "
                     u"earth^H00776."_qs));
    EXPECT_TRUE(VerseAt(kjv, kGenesis2_4)
                    .Text.startsWith(Markup(u"These^H00428 [are] the generations^H08435 of"_qs)));
    // Its Hebrew "\nd" formatting remnants are gone.
    EXPECT_TRUE(VerseAt(kjv, kExodus6_3).Text.contains(Markup(u"by my name^H08034 JEHOVAH^H03068 was"_qs)));

    const QString john3_16 = VerseAt(kjv, kJohn3_16).Text;
    EXPECT_TRUE(john3_16.startsWith(Markup(u"+r/For^G01063 God^G02316 so^G03779 loved^G00025"_qs)));
    EXPECT_TRUE(john3_16.endsWith(Markup(u"everlasting^G00166 life^G02222.-r/"_qs)));
    // With the start and end checked above, a single opening mark shows that the red-letter
    // passage covers the verse without a break.
    EXPECT_EQ(john3_16.count(u"+r/"_qs), 1);
    EXPECT_EQ(VerseAt(kjv, kMatthew5_3).Text,
              Markup(u"+r/Blessed^G03107 [are] the poor^G04434 in spirit^G04151: for^G03754 theirs^G00846 "
                     u"is^G02076 the kingdom^G00932 of heaven^G03772.-r/"_qs));

    // The psalm's title belongs to its first verse: it stands as a pre-script before the verse
    // text and keeps its own Strong's numbers.
    EXPECT_EQ(VerseAt(kjv, kPsalm3_1).Text,
              Markup(u"<<A Psalm^H04210 of David^H01732, when he fled^H01272 from^H06440 Absalom^H00053 his "
                     u"son^H01121.>> LORD^H03068, how are they increased^H07231 that trouble^H06862 me! "
                     u"many^H07227 [are] they that rise up^H06965 against me."_qs));
    // Its heading stands in the chapter's introduction.
    EXPECT_EQ(WithoutStrongs(VerseAt(kjv, kPsalm119_1).Text),
              u"<<\u05d0 ALEPH.>> Blessed [are] the undefiled in the way, who walk in the law of the LORD."
              u"{undefiled: or, perfect, or, sincere}"_qs);
    // The subscription comes after the letter's last words, so here the same << >> marks form a
    // post-script.
    EXPECT_TRUE(
        WithoutStrongs(VerseAt(kjv, kRomans16_27).Text)
            .endsWith(u"Amen. <<Written to the Romans from Corinthus, [and sent] by Phebe servant of the "
                      u"church at Cenchrea.>>"_qs));
}

TEST_F(SwordBibleSource, KJVParagraphs)
{
    const TSwordBible& kjv = KJV();
    EXPECT_TRUE(VerseAt(kjv, kGenesis1_1).ParagraphStart); // marked in the book's introduction
    EXPECT_FALSE(VerseAt(kjv, kGenesis1_1 + 1).ParagraphStart);
    EXPECT_TRUE(VerseAt(kjv, kGenesis2_4).ParagraphStart); // a pilcrow and a paragraph element
    EXPECT_FALSE(VerseAt(kjv, kGenesis2_4 + 1).ParagraphStart);
    EXPECT_TRUE(VerseAt(kjv, kJohn1_1).ParagraphStart);
    EXPECT_TRUE(VerseAt(kjv, kJohn3_16).ParagraphStart);

    // One byte for each verse, at index verse number minus one: Genesis 2:4 is number 35 and byte
    // 34, and byte 35 belongs to 2:5.
    const QByteArray map = BuildParagraphMap(kjv.Verses);
    ASSERT_EQ(map.size(), kStandardVerseCount);
    const auto flagged = std::count_if(kjv.Verses.begin(), kjv.Verses.end(),
                                       [](const TSourceVerse& v) { return v.ParagraphStart; });
    // The bytes that are not zero must be as many as the flagged verses, so no flag is lost or
    // added in the map.
    EXPECT_EQ(map.size() - map.count('\0'), flagged);
    EXPECT_EQ(map[kGenesis2_4 - 1], 1);
    EXPECT_EQ(map[kGenesis2_4], 0);
}

TEST_F(SwordBibleSource, WEBInTheStandardNumbering)
{
    const TSwordBible& web = WEB();
    ASSERT_EQ(web.Verses.size(), std::size_t(kStandardVerseCount));
    // A verse that the module lacks keeps its place with an empty text; otherwise all later
    // numbers would shift. So 31102 - 2 = 31100 verses have text.
    const auto withText = std::count_if(web.Verses.begin(), web.Verses.end(),
                                        [](const TSourceVerse& v) { return !v.Text.isEmpty(); });
    EXPECT_EQ(withText, kStandardVerseCount - 2); // Romans 16:26-27 stand after Romans 14:23
    EXPECT_GT(web.DroppedVerses, 6000);           // the deuterocanonical books
    EXPECT_EQ(
        WithoutStrongs(VerseAt(web, kGenesis1_1).Text),
        u"In the beginning, God{The Hebrew word rendered \u201cGod\u201d is \u201c\u05d0\u05b1\u05dc\u05b9"
        u"\u05d4\u05b4\u0591\u05d9\u05dd\u201d (Elohim).} created the heavens and the earth."_qs);
    EXPECT_TRUE(
        WithoutStrongs(VerseAt(web, kJohn3_16).Text).startsWith(u"+r/For God so loved the world, "_qs));
}

TEST(SwordBibleSourceErrors, MissingModuleOrNoBible)
{
    // A missing module and one that holds no Bible text give the same exception type, so a caller
    // can catch both alike.
    EXPECT_THROW(ReadSwordBible(u"NoSuchModule"_qs), ESwordSourceError);
    EXPECT_THROW(ReadSwordBible(u"StrongsGreek"_qs), ESwordSourceError);
}

TEST(KJVLongBookNames, UsualEnglishFormsWithArabicNumerals)
{
    const QStringList& names = KJVLongBookNames();
    // The index is the book number minus one: 1 Samuel is book 9, at index 8. The size check
    // guards the lookups below.
    ASSERT_EQ(names.size(), kKJVBookCount);
    EXPECT_EQ(names[0], u"Genesis"_qs);
    EXPECT_EQ(names[8], u"1 Samuel"_qs);
    EXPECT_EQ(names[21], u"Song of Solomon"_qs);
    EXPECT_EQ(names[39], u"Matthew"_qs);
    EXPECT_EQ(names[63], u"3 John"_qs);
    EXPECT_EQ(names[65], u"Revelation"_qs);
}

} // namespace
