// The list of verses carrying user markup, over the default library's KJV and WEB with highlights
// made in a highlighter of the test's own (skips without the library).
#include "panels/models/MarkupVerseList.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "render/highlighter/BibleHighlighter.h"

#include <QStringList>

namespace {

class MarkupVerseList : public DefaultLibraryTest
{
protected:
    /// Highlights word `word` of absolute verse `verse` in `version` with a yellow background, as the
    /// Bible panel does from a selection.
    static void Highlight(TBibleHighlighter& highlighter, const QString& version, int verse, int word = 0)
    {
        TBHHighlightProperties props = highlighter.EmptyPropertiesRec();
        props.BackColorRGB = 0x00FFFF;
        highlighter.SetHighlightingFromSelection(
            QStringLiteral("<span id=\"qv_vw_%1_%2_%3\">word</span>").arg(verse).arg(version).arg(word),
            props, TBHReplacements{hbReplaceBackColor});
    }

    static QStringList Rows(const TMarkupVerseList& list)
    {
        QStringList rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.data(list.index(row)).toString();
        return rows;
    }
};

TEST_F(MarkupVerseList, ListsTheMarkedVersesOfOneBibleInVerseOrder)
{
    TBibleHighlighter highlighter(QStringLiteral("Test"));
    const QString kjv = FKJV->ShortTitle();
    const QString web = FWEB->ShortTitle();
    ASSERT_NE(kjv, web);
    // Made out of order, and two words in one verse: the list is ascending with each verse once.
    Highlight(highlighter, kjv, 31102);
    Highlight(highlighter, kjv, V(43, 3, 16));
    Highlight(highlighter, kjv, V(43, 3, 16), 4);
    Highlight(highlighter, kjv, 1);
    Highlight(highlighter, web, V(19, 23, 1));

    TMarkupVerseList list;
    list.SetBible(FKJV.get());
    list.Reload(highlighter);
    EXPECT_EQ(list.Verses(), (std::vector<int>{1, V(43, 3, 16), 31102}));
    EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("Genesis 1:1"), QStringLiteral("John 3:16"),
                                       QStringLiteral("Revelation 22:21")}));
    EXPECT_EQ(list.VerseAt(1), V(43, 3, 16));
    EXPECT_EQ(list.VerseAt(3), 0);
    EXPECT_EQ(list.VerseAt(-1), 0);

    // Another Bible text lists only its own markup.
    list.SetBible(FWEB.get());
    EXPECT_EQ(list.rowCount(), 0) << "a new Bible starts empty until reloaded";
    list.Reload(highlighter);
    EXPECT_EQ(Rows(list), QStringList{QStringLiteral("Psalms 23:1")});
}

TEST_F(MarkupVerseList, FollowsTheHighlighterOnlyWhenReloaded)
{
    TBibleHighlighter highlighter(QStringLiteral("Test"));
    const QString kjv = FKJV->ShortTitle();
    Highlight(highlighter, kjv, 10);
    Highlight(highlighter, kjv, 20);

    TMarkupVerseList list;
    list.Reload(highlighter);
    EXPECT_EQ(list.rowCount(), 0) << "no Bible, no rows";
    list.SetBible(FKJV.get());
    list.Reload(highlighter);
    ASSERT_EQ(list.rowCount(), 2);

    highlighter.ClearHighlighting(kjv, 10);
    Highlight(highlighter, kjv, 15);
    EXPECT_EQ(list.Verses(), (std::vector<int>{10, 20})) << "a copy, not a live view";
    list.Reload(highlighter);
    EXPECT_EQ(list.Verses(), (std::vector<int>{15, 20}));

    list.Clear();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.Bible(), FKJV.get());
}

} // namespace
