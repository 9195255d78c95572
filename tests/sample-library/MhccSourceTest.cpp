// Matthew Henry's comments as entries of the library's commentary.

#include "MhccSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the conversion of the commentary's source markup into HTML on literal samples, then the
// passages read from the real source. A passage carries its book, chapter, verse range and raw
// markup; MhccPassageHtml puts a linked heading before the converted markup, and MhccEntries turns
// passages into titled entries. Books count from 0 here, chapters and verses from 1. The expected
// `vrl` links hold the running number of the first verse in hexadecimal and, after a plus sign,
// how many further verses follow, also in hexadecimal.
constexpr int kGenesis = 0;
constexpr int kLeviticus = 2;
constexpr int kDeuteronomy = 4;
constexpr int kPsalms = 18;
constexpr int kObadiah = 30;
constexpr int kJohn = 42;

TEST(MhccSource, EntryHtmlOfRawComments)
{
    // Book and Chapter are inputs of the conversion because a reference such as `ver. #(5)` in the
    // text names only the verse.
    struct Case
    {
        const char* Name;
        int Book;
        int Chapter;
        // The samples need not be balanced. One begins with the end of a paragraph opened in an
        // earlier comment, which must leave no stray tag, and some never close their last
        // paragraph, which the HTML must do. A paragraph start while another is open closes that
        // one first.
        const char16_t* Osis;
        // In the psalm, verse 5 is 3A3A and verse 29 is 3A52, hexadecimal 18 or 24 verses later;
        // `+2` extends the link to verse 31. A reference that cannot be resolved, such as verse 36
        // or the book Tobit, stays as plain text without a link. Paragraphs with nothing in them
        // disappear.
        const char16_t* Html;
    } cases[] = {
        {"heading, paragraph and a reference (Deuteronomy 25:4)", kDeuteronomy, 25,
         u"<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv578\"/><div sID=\"gen2561\" "
         u"type=\"x-p\"/> "
         u"<div type=\"x-milestone\" subType=\"x-preverse\" eID=\"pv578\"/><hi type=\"bold\">Verse 4</hi> "
         u"<div "
         u"eID=\"gen2561\" type=\"x-p\"/> <div sID=\"gen2562\" type=\"introduction\"/> <div sID=\"gen2563\" "
         u"type=\"x-p\"/> This is a charge to husbandmen. It teaches us to make much of the animals that "
         u"serve "
         u"us. But we must learn, not only to be just, but kind to all who are employed for the good of our "
         u"better part, our souls, <reference osisRef=\"1Cor.9.9\">1Co 9:9</reference>.  <div "
         u"eID=\"gen2563\" "
         u"type=\"x-p\"/> <div eID=\"gen2562\" type=\"introduction\"/>",
         u"<p><b>Verse 4</b></p> <p>This is a charge to husbandmen. It teaches us to make much of the "
         u"animals "
         u"that serve us. But we must learn, not only to be just, but kind to all who are employed for the "
         u"good "
         u"of our better part, our souls, <vrl:6F86>1Co 9:9</vrl>.</p>"},
        {"verses of the chapter marked by number (Psalm 68:29)", kPsalms, 68,
         u"<div sID=\"gen6775\" type=\"x-p\"/> Others will submit willingly, ver. #(29-31). And ver. #(5); "
         u"not "
         u"ver. #(36), which the psalm lacks. <div eID=\"gen6775\" type=\"x-p\"/>",
         u"<p>Others will submit willingly, ver. <vrl:3A52+2>29-31</vrl>. And ver. <vrl:3A3A>5</vrl>; not "
         u"ver. "
         u"#(36), which the psalm lacks.</p>"},
        {"book title, chapter, outline and a range (Genesis 1:1)", kGenesis, 1,
         u"<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv1\"/><title "
         u"type=\"x-ms\">Genesis</title> "
         u"<div sID=\"gen3\" type=\"introduction\"/> <div sID=\"gen4\" type=\"x-p\"/> Genesis is a name "
         u"taken "
         u"from the Greek. <div eID=\"gen4\" type=\"x-p\"/> <div eID=\"gen3\" type=\"introduction\"/> <title "
         u"type=\"x-s2\">Chapter 1</title> <div sID=\"gen5\" type=\"x-p\"/> <div eID=\"gen5\" type=\"x-p\"/> "
         u"<div "
         u"sID=\"gen6\" type=\"introduction\"/> <title type=\"x-IS\">Chapter Outline</title> <div "
         u"sID=\"gen7\" "
         u"type=\"x-p\"/> <div eID=\"gen7\" type=\"x-p\"/> <div eID=\"gen6\" type=\"introduction\"/> <table> "
         u"<row><cell>God creates heaven and earth.</cell><cell>(1-2)</cell></row> </table> <div "
         u"sID=\"gen8\" "
         u"type=\"x-p\"/> Creatures, <reference osisRef=\"Josh.21.43-Josh.21.45\">Jos 21:43-45</reference>, "
         u"<reference osisRef=\"Tob.1.1\">Tob 1:1</reference>.",
         u"<h3>Genesis</h3> <p>Genesis is a name taken from the Greek.</p> <h4>Chapter 1</h4> <h5>Chapter "
         u"Outline</h5> <table> <tr><td>God creates heaven and earth.</td><td>(1-2)</td></tr> </table> "
         u"<p>Creatures, <vrl:1919+2>Jos 21:43-45</vrl>, Tob 1:1.</p>"},
        {"a comment that ends the paragraph of the one before (Leviticus 19:0)", kLeviticus, 19,
         u"<chapter n=\"19\" osisID=\"Lev.19\" sID=\"Lev.19\"/> <div eID=\"gen1637\" type=\"x-p\"/> <div "
         u"eID=\"gen1636\" type=\"introduction\"/> <title type=\"x-s2\">Chapter 19</title> <div "
         u"sID=\"gen1640\" "
         u"type=\"x-p\"/> It is required that Israel be a holy people, ver. #(2). <div sID=\"gen1641\" "
         u"type=\"x-p\"/> Children are to be obedient. <chapter eID=\"Lev.19\"/>",
         u"<h4>Chapter 19</h4> <p>It is required that Israel be a holy people, ver. <vrl:CD4>2</vrl>.</p><p>"
         u"Children are to be obedient.</p>"},
    };
    // Both sides are compared as std::string, which GoogleTest prints as readable text when they
    // differ.
    for (const Case& c : cases)
        EXPECT_EQ(MhccEntryHtml(QString::fromUtf16(c.Osis), c.Book, c.Chapter).toStdString(),
                  QString::fromUtf16(c.Html).toStdString())
            << c.Name;
}

TEST(MhccSource, PassageHtmlNamesAllItsVerses)
{
    const TMhccPassage passage{kJohn, 3, 1, 21, u"<div sID=\"a\" type=\"x-p\"/> Nicodemus."_qs};
    // Hexadecimal 14 is 20, so the link covers verse 1 and twenty more, which is John 3:1-21.
    EXPECT_EQ(MhccPassageHtml(passage).toStdString(),
              "<p><b><vrl:660A+14>John 3:1-21</vrl></b></p><p>Nicodemus.</p>");
    // A passage longer than the verse index takes whole is named in pieces: 1 Chronicles 6:1-81.
    const TMhccPassage chapter{12, 6, 1, 81, u"Levi."_qs};
    // The first piece starts at 28D8 and takes 4B, or 75, further verses, which makes 76. The
    // second starts right after it at 2924 with four further verses, which makes 5. Together they
    // are the 81 verses, under a single label.
    EXPECT_TRUE(MhccPassageHtml(chapter).startsWith(
        u"<p><b><vrl:28D8+4B,2924+4>1 Chronicles 6:1-81</vrl></b></p>"_qs))
        << MhccPassageHtml(chapter).toStdString();
    // A single verse gets neither a plus sign in the link nor a range in the label, and empty
    // markup adds nothing after the heading.
    const TMhccPassage one{kObadiah, 1, 21, 21, QString()};
    EXPECT_EQ(MhccPassageHtml(one).toStdString(), "<p><b><vrl:5804>Obadiah 1:21</vrl></b></p>");
}

/// Reads the module once for all tests of the suite (about a second).
class MhccPassages : public testing::Test
{
protected:
    static const std::vector<TMhccPassage>& Passages()
    {
        static const std::vector<TMhccPassage> passages = ReadMhccPassages();
        return passages;
    }
    // Finds the passage whose range includes the verse, not only one that begins there: John 3:16
    // gives the passage 3:1-21. The first match is enough because the ranges of a chapter do not
    // overlap, which the next test verifies. The reference points into the shared vector and stays
    // valid.
    static const TMhccPassage& At(int book, int chapter, int verse)
    {
        const auto& all = Passages();
        const auto it = std::find_if(all.begin(), all.end(), [&](const TMhccPassage& p) {
            return p.Book == book && p.Chapter == chapter && p.FirstVerse <= verse && verse <= p.LastVerse;
        });
        // Dereferencing the end iterator would be undefined behaviour. The exception fails the
        // calling test instead, which a function returning a reference could not do with an
        // ASSERT.
        if (it == all.end())
            throw std::runtime_error("no passage");
        return *it;
    }
};

// Within a chapter each passage must start right after the one before, and the first must start at
// verse 1, which rules out gaps and overlaps there. Verses missing at the end of a chapter, or a
// whole missing chapter, show only in the total at the end.
TEST_F(MhccPassages, EveryVerseBelongsToOneCommentInOrder)
{
    const std::vector<TMhccPassage>& passages = Passages();
    ASSERT_EQ(passages.size(), 4049u);
    int verses = 0;
    for (std::size_t i = 0; i < passages.size(); ++i) {
        const TMhccPassage& p = passages[i];
        ASSERT_LE(p.FirstVerse, p.LastVerse);
        // Both ends count, so verses 1 to 21 add 21.
        verses += p.LastVerse - p.FirstVerse + 1;
        // Genesis 1:1-2 must be followed by a passage from verse 3. When the book or chapter
        // changes, the count starts again at 1.
        if (i > 0 && passages[i - 1].Book == p.Book && passages[i - 1].Chapter == p.Chapter)
            ASSERT_EQ(passages[i - 1].LastVerse + 1, p.FirstVerse) << p.Book << " " << p.Chapter;
        else
            ASSERT_EQ(p.FirstVerse, 1) << p.Book << " " << p.Chapter;
    }
    EXPECT_EQ(verses, 31102);
}

TEST_F(MhccPassages, PassagesOfRealComments)
{
    struct Case
    {
        // The verse looked up, which may lie anywhere in the passage; First and Last are the
        // bounds expected of the passage found.
        int Book, Chapter, Verse;
        int First, Last;
        const char16_t* Text; ///< a part of the comment
    } cases[] = {
        {kGenesis, 1, 2, 1, 2, u"The first verse of the Bible gives us"}, // linked verses
        {kGenesis, 1, 3, 3, 5, u"light"},
        // The comment on verses 1-8 goes on about verses 9-21, which have no text of their own.
        {kJohn, 3, 16, 1, 21, u"God so loved the world"},
        // The whole comment on the chapter stands in its introduction.
        {kLeviticus, 19, 37, 1, 37, u"Children are to be obedient to their parents"},
        // The introduction of a book of one chapter comes before the first comment.
        {kObadiah, 1, 1, 1, 16, u"The first part denounces the destruction of Edom"},
        {kPsalms, 108, 13, 1, 13, u"We may usefully select passages from different psalms"},
    };
    for (const Case& c : cases) {
        const TMhccPassage& p = At(c.Book, c.Chapter, c.Verse);
        EXPECT_EQ(p.FirstVerse, c.First) << c.Book << " " << c.Chapter << ":" << c.Verse;
        EXPECT_EQ(p.LastVerse, c.Last) << c.Book << " " << c.Chapter << ":" << c.Verse;
        // Tested against the raw source markup, before any conversion, so a failure here lies in
        // reading and dividing the source.
        EXPECT_TRUE(p.Osis.contains(QString::fromUtf16(c.Text))) << p.Osis.left(300).toStdString();
    }
    // The book's title must be kept in the markup of its first passage, since the conversion makes
    // the heading from it.
    EXPECT_TRUE(At(kObadiah, 1, 1).Osis.contains(u"<title type=\"main\">Obadiah</title>"_qs));
}

TEST_F(MhccPassages, EntriesTitledByTheirFirstVerse)
{
    // Copies three passages, which is enough to check titles and contents without converting the
    // whole commentary.
    const std::vector<TMhccPassage> some(Passages().begin(), Passages().begin() + 3);
    TStringList entries = MhccEntries(some);
    ASSERT_EQ(entries.Count(), 3);
    EXPECT_EQ(entries[0], u"Genesis 1:1"_qs);
    // The second title is verse 3, not verse 2, because the first passage covers verses 1 and 2.
    EXPECT_EQ(entries[1], u"Genesis 1:3"_qs);
    // Each string in the list is the title, and the object attached at the same position holds the
    // finished HTML with its linked heading.
    EXPECT_EQ(entries.Objects(0).toString(), MhccPassageHtml(some[0]));
}

} // namespace
