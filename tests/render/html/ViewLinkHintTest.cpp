#include "render/html/ViewLinkActions.h"

#include "fixtures/NavesFixture.h"
#include "render/html/LinkPreview.h"
#include "render/html/StrongsDefinition.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// The hints of links that read modules, over the default library: the books citing a verse, notes
// and edit links of commentaries, passages, Strong's numbers and verse link lists.

namespace {

class ViewLinkHintTest : public DefaultLibraryWithNavesTest
{
protected:
    QString Hint(const char* link, const TViewLinkPage& page = {true, false, 0})
    {
        TViewLinkHintContext c;
        c.Page = page;
        c.Bible = FKJV.get();
        c.CommentsArray = &FComments;
        c.DictsArray = &FDicts;
        c.EditCommentaries = &FComments;
        c.VersePreviewBible = FKJV.get();
        return BuildViewLinkHint(ParseViewLink(QString::fromUtf8(link), page), c);
    }

    TQVCommentaryModuleArray FComments{FCommentary.get()};
    TQVDictionaryModuleArray FDicts{FHebLex.get(), FNaves.get()};
};

TEST_F(ViewLinkHintTest, BookReferencesListTheEntriesCitingTheVerse)
{
    ASSERT_TRUE(FNaves);
    const int verse = V(kExodus, 20, 6);
    const TEntryIndexArray entries = FNaves->GetEntriesForVerse(verse - 1);
    ASSERT_GE(entries.size(), 2u);
    QString expected = u"<b>"_qs + FNaves->Title() + u"</b><br>references Exo 20:6 in:<ul>"_qs;
    for (const int e : entries)
        expected += u"<br><li>"_qs + FNaves->EntryTitles()[e].toHtmlEscaped();
    expected += u"</ul>"_qs;
    EXPECT_EQ(Hint(qPrintable(u"ld:1,%1"_qs.arg(verse))), expected);
    // A book index past the list as it is now shows nothing; so does a book link in a book page.
    EXPECT_EQ(Hint(qPrintable(u"ld:2,%1"_qs.arg(verse))), QString());
    EXPECT_EQ(Hint(qPrintable(u"ld:1,%1"_qs.arg(verse)), TViewLinkPage{}), QString());
}

TEST_F(ViewLinkHintTest, CommentaryNotesAndEditLinksNameTitleAndVerse)
{
    const int k = V(kJohn, 3, 16) - 1;
    EXPECT_EQ(Hint(qPrintable(u"lc:0,%1"_qs.arg(k))),
              u"<b>"_qs + FCommentary->Title() + u"</b><br>Comment on John 3:16."_qs);
    EXPECT_EQ(Hint(qPrintable(u"ec:0,%1"_qs.arg(k))),
              u"Edit "_qs + FCommentary->Title() + u" on John 3:16."_qs);
    EXPECT_EQ(Hint(qPrintable(u"lc:1,%1"_qs.arg(k))), QString());
}

TEST_F(ViewLinkHintTest, PreviewsOfPassagesStrongsAndVerseLists)
{
    const int verse = V(kJohn, 3, 16);
    EXPECT_EQ(Hint(qPrintable(u"lp:%1-%2"_qs.arg(verse).arg(verse + 2))),
              BuildVerseSpanTextPreview(u"%1-%2"_qs.arg(verse).arg(verse + 2), *FKJV));
    EXPECT_EQ(Hint("H:157", {}), BuildStrongsDefinitionHTML(u"h157"_qs));
    EXPECT_NE(Hint("g:26", {}).indexOf(u"26"_qs), -1);
    const QString hex = QString::number(verse, 16);
    EXPECT_EQ(Hint(qPrintable(u"vr:"_qs + hex), {}), BuildVersePreview({TVerseRange{verse, verse}}, *FKJV));
    EXPECT_EQ(Hint(qPrintable(u"qvwidgetcmty:%1,%2"_qs.arg(verse).arg(FCommentary->ShortTitle()))),
              BuildCommentPreview(verse, FCommentary->ShortTitle()));
}

TEST_F(ViewLinkHintTest, PassageLinksFromAChaptersFirstVerseShowThatVerse)
{
    // The links an entry page makes for John 3:1 and John 3:1-2 (one range, and a range list), and
    // a passage value, hinted with context previews (the default): the number 1 carries verse 1.
    const int first = V(kJohn, 3, 1);
    Properties.AlwaysUseContextPreview = true;
    const QString links[] = {
        u"orrindel://bible/"_qs + VerseSpanLinkRefText(first, first, *FKJV),
        u"orrindel://bible/"_qs + VerseSpanLinkRefText(first, first + 1, *FKJV),
        u"orrindel://verselist/"_qs + VerseRangesLinkRefText({{first, first}, {first + 1, first + 1}}, *FKJV),
        u"lp:%1"_qs.arg(first),
    };
    for (const QString& link : links) {
        const QString hint = Hint(qPrintable(link));
        EXPECT_NE(hint.indexOf(u"<b>1</b> There was a man of the Pharisees, named Nicodemus"_qs), -1)
            << link.toStdString() << ": " << hint.left(300).toStdString();
        EXPECT_EQ(hint.count(u"The same came to Jesus by night"_qs), 1) << link.toStdString();
    }
}

} // namespace
