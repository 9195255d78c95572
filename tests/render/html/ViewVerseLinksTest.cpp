// The verses a page's verse links point to, as the verse-list commands of the book and commentary
// panels read them (read against the canon test Bible, as the program reads them against the KJV).
#include "render/html/ViewVerseLinks.h"
#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"

#include <gtest/gtest.h>

namespace {

class ViewVerseLinks : public ::testing::Test
{
protected:
    void SetUp() override { InitReferenceParser(&CanonBible::Module()); }
    void TearDown() override { InitReferenceParser(nullptr); }

    static int Verse(int book, int chapter, int verse)
    {
        return CanonBible::Module().GetVerseNum(book, chapter, verse);
    }
};

TEST_F(ViewVerseLinks, TextOrderDuplicatesBreaksAndTitle)
{
    const int john316 = Verse(43, 3, 16);
    const int gen11 = Verse(1, 1, 1);
    const QString page = QStringLiteral(
        "<a href=\"bible/Rom 1:1\">title link</a><!--QV_PANEL_TITLE_END-->"
        "<p>See <a href=\"orrindel:bible/John 3:16-17\">John 3:16f</a>, then "
        "<A HREF='verselist|KJV/Gen 1:1'>Genesis</A> \u00e9 <a href=\"bible/Nowhere 9:9\">bad</a> and again "
        "<a href=\"bible/John 3:16\">here</a>; <a href=\"strongs/G25\">not a verse</a>.</p>");
    const TVerseList plain = VerseLinksInPage(page, &CanonBible::Module(), false);
    EXPECT_EQ(plain, (TVerseList{std::uint16_t(john316), std::uint16_t(john316 + 1), std::uint16_t(gen11),
                                 std::uint16_t(john316)}));
    const TVerseList broken = VerseLinksInPage(page, &CanonBible::Module(), true);
    EXPECT_EQ(broken,
              (TVerseList{std::uint16_t(john316), std::uint16_t(john316 + 1), kVerseListGroupSeparator,
                          std::uint16_t(gen11), kVerseListGroupSeparator, std::uint16_t(john316)}));

    // Without the title marker the title's link counts too; a page without links gives nothing.
    QString noMarker = page;
    noMarker.remove(QStringLiteral("<!--QV_PANEL_TITLE_END-->"));
    EXPECT_EQ(VerseLinksInPage(noMarker, &CanonBible::Module(), false).front(), Verse(45, 1, 1));
    EXPECT_TRUE(VerseLinksInPage(QStringLiteral("<p>John 3:16</p>"), &CanonBible::Module(), true).empty());
}

} // namespace
