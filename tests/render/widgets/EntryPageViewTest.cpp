// Entry pages in the HTML view over the default library: a commentary entry and a topic with their
// reference links, marks and title block as the engine shows them, generic text, and a page that
// cannot be built. Each test case starts the engine once, so related checks share a case.
#include "fixtures/NavesFixture.h"
#include "render/html/EntryPage.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

class EntryPageView : public DefaultLibraryWithNavesTest
{
protected:
    static QString Text(TFrameResourceView& view, const QString& expression)
    {
        return Eval(view, expression).toString();
    }

};

TEST_F(EntryPageView, EntriesShowTheirTitleLinksAndMarks)
{
    ASSERT_TRUE(FNaves);
    TViewWindow window(2);
    TFrameResourceView& comment = window.View(0);
    TFrameResourceView& topic = window.View(1);
    for (TFrameResourceView* view : {&comment, &topic})
        view->SetViewProperties(TPropertiesResourceView());

    // The comment covering John 3:16, with the references to that verse marked.
    const int j316 = V(kJohn, 3, 16);
    int entry = j316 - 1;
    while (entry > 0 && !FCommentary->EntryExists(entry))
        --entry;
    const QString verseLink = u"<a href=\"orrindel://bible/John3.16\">John 3:16</a>"_qs;
    comment.LoadResourceText(FCommentary->GetEntryText(entry),
                             EntryPageTitle(FCommentary->Title(), verseLink),
                             {FCommentary->ShortTitle(), u"John 3:16"_qs}, entry + 1, j316, QString());
    // A topic, its title escaped by the caller.
    const int love = FNaves->EntryTitles().IndexOf(u"LOVE"_qs);
    ASSERT_GE(love, 0);
    topic.LoadResourceText(FNaves->GetEntryText(love), EntryPageTitle(FNaves->Title(), u"LOVE"_qs),
                           {FNaves->ShortTitle(), u"LOVE"_qs}, V(kExodus, 20, 6), V(kExodus, 20, 6),
                           QString());
    ASSERT_TRUE(WaitUntil([&] { return comment.DocumentReady() && topic.DocumentReady(); }));

    EXPECT_EQ(comment.ResourceTextType(), rttBookCmty);
    EXPECT_EQ(Text(comment, u"document.querySelector('#Iqvpaneltitle a').getAttribute('href')"_qs),
              u"orrindel://bible/John3.16"_qs);
    EXPECT_EQ(Text(comment, u"document.getElementById('Iqvpaneltitle').innerText"_qs),
              FCommentary->Title() + u"\nJohn 3:16"_qs);
    // The first mark is a reference link's text and the view keeps the page's verse links.
    EXPECT_EQ(Text(comment, u"document.getElementById('skey0').parentNode.tagName"_qs), u"A"_qs);
    EXPECT_TRUE(comment.HasVerseLinks());
    const TVerseList linked = comment.VerseLinkListChrono();
    EXPECT_NE(std::find(linked.begin(), linked.end(), j316), linked.end());

    const QString firstLink = Text(topic, u"document.querySelector('p a[href^=\"orrindel://bible/\"], "
                                          u"body > a[href^=\"orrindel://bible/\"]').getAttribute('href')"_qs);
    EXPECT_TRUE(firstLink.startsWith(u"orrindel://bible/"_qs)) << qPrintable(firstLink);
    EXPECT_EQ(Text(topic, u"document.getElementById('skey0').innerText"_qs), u"Exo 20:6"_qs);
    EXPECT_EQ(topic.Title(), EntryPageTitle(FNaves->Title(), u"LOVE"_qs));

    WaitForEnginePaint(*comment.window());
    EXPECT_TRUE(SaveScreenshot(*comment.window(), QStringLiteral("entry-pages")));
}

TEST_F(EntryPageView, GenericTextAndUnreadableEntries)
{
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    view.LoadResourceText(u"<p><vrl:6619>x</vrl></p>"_qs, u"T"_qs, {}, 0, 0, QString());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    ASSERT_TRUE(view.HasVerseLinks());

    // A tag that cannot be read: a clear message, the cursor back, and an empty page.
    try {
        view.LoadResourceText(u"<p>a <vrl:66Q9>x</vrl></p>"_qs, u"T"_qs, {u"MHCC"_qs, u"John 3:16"_qs}, 0, 0,
                              QString());
        ADD_FAILURE() << "no error";
    } catch (const EEntryPageError& e) {
        EXPECT_EQ(e.Message(), u"The verse links of entry \"John 3:16\" of MHCC cannot be read: '$66Q9' is "
                               u"not a valid integer value."_qs);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(Text(view, u"document.body.innerText.trim()"_qs), QString());
    EXPECT_FALSE(view.HasVerseLinks());

    view.LoadGenericText(u"<h3>Report</h3><p>Nothing <a href=\"orrindel://bible/John3.16\">here</a>.</p>"_qs);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(view.ResourceTextType(), rttGeneric);
    EXPECT_EQ(Text(view, u"document.body.innerText"_qs), u"Report\n\nNothing here."_qs);
    EXPECT_EQ(Text(view, u"document.getElementById('Iqvpaneltitle') === null ? 'none' : 'title'"_qs),
              u"none"_qs);
    EXPECT_FALSE(view.HasVerseLinks());
    EXPECT_TRUE(view.Title().isEmpty());
}

} // namespace
