// The search report window with results panels over the default library: showing a real search's
// report with its headings, scrolling to a heading, the links of the report (a book of the map moves
// the panel, a verse link takes the view's usual way), and which panel the one window serves as
// panels take it over, close it or go away. Each test case starts the engine once.
#include "panels/widgets/DlgBibleSearchResultDetails.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/search/SearchBibleModule.h"
#include "panels/models/SearchReport.h"
#include "panels/widgets/VerseListView.h"
#include "platform/widgets/BrowserView.h"
#include "render/links/QVLink.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewLinkHandler.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kMatthew = 40;

class SearchReportWindow : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        FPanel = NewPanel();
    }
    void TearDown() override
    {
        FOther.reset();
        FPanel.reset();
        FreeFormBibleSearchResultDetails();
        DefaultLibraryTest::TearDown();
    }

    std::unique_ptr<TFrameVerseListView> NewPanel()
    {
        auto panel = std::make_unique<TFrameVerseListView>();
        panel->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries);
        panel->SetActiveProperties(Properties.VerseListViewProperties);
        panel->SetBible(FKJV.get());
        panel->resize(560, 420);
        panel->show();
        return panel;
    }

    /// Loads the KJV search for `text` into `panel`; returns its list.
    TVerseList LoadSearch(TFrameVerseListView& panel, const QString& text)
    {
        TQVBibleSearchDataStruct search;
        search.Bible = FKJV.get();
        search.Text = text;
        TVerseList verses;
        SearchBibleModule(search, verses);
        panel.LoadVerseList(verses, QStringLiteral("KJV Search: ") + text, search);
        return verses;
    }

    static ::testing::AssertionResult Shown(TFrameResourceView& view)
    {
        if (WaitUntil([&] { return view.DocumentReady(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the page did not load";
    }

    /// Distance in pixels of the element `id` from the top of the view's visible area.
    static int TopOf(TFrameResourceView& view, const QString& id)
    {
        return int(std::lround(
            Eval(view, QStringLiteral("document.getElementById('%1').getBoundingClientRect().top").arg(id))
                .toDouble()));
    }

    /// Clicks the first link of the page whose href is `href`, as the user would.
    static bool ClickLink(TFrameResourceView& view, const QString& href)
    {
        return Eval(view, QStringLiteral("(function (a) { if (!a) return false; a.click(); return true; })"
                                         "(document.querySelector('a[href=\"%1\"]'))")
                              .arg(href))
            .toBool();
    }

    std::unique_ptr<TFrameVerseListView> FPanel;
    std::unique_ptr<TFrameVerseListView> FOther;
};

TEST_F(SearchReportWindow, ShowsTheReportWithItsHeadingsAndScrollsToAHeading)
{
    LoadSearch(*FPanel, QStringLiteral("love"));
    FPanel->UpdateActions();
    ASSERT_TRUE(FPanel->ActionSearchInfo->isEnabled());
    EXPECT_FALSE(FPanel->View()->HighlightActiveVerse());
    FPanel->ActionSearchInfo->trigger();

    TFormBibleSearchResultDetails* dialog = FormBibleSearchResultDetails();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(FPanel->GetAttachedInfoDialog(), dialog);
    EXPECT_TRUE(FPanel->View()->HighlightActiveVerse()) << "switched on while the window shows the report";
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Bible Search Result Information and Statistics"));
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog->LabelSearchInfoCaption()->text(), QStringLiteral("KJV Search: love"));
    ASSERT_EQ(dialog->ListBox1()->count(), 6);
    EXPECT_EQ(dialog->ListBox1()->item(1)->text(), QStringLiteral("Search Result Locations by Book"));
    EXPECT_EQ(dialog->ListBox1()->item(5)->text(),
              QStringLiteral("Match Frequency Relative to Book Word Count"));
    EXPECT_EQ(dialog->focusWidget(), dialog->ListBox1()) << "no anchor: the list takes the focus";
    ASSERT_TRUE(Shown(*dialog->View()));
    EXPECT_TRUE(Eval(*dialog->View(), QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(QStringLiteral("Total matching verses:")));
    EXPECT_EQ(FPanel->SearchInfoSource(), FPanel->SearchInfoSource()) << "cached";
    EXPECT_TRUE(SaveScreenshot(*dialog, QStringLiteral("DlgBibleSearchResultDetails_love")));

    // A click on a heading scrolls the report to it.
    dialog->ListBox1()->setCurrentRow(4);
    dialog->ListBox1Click();
    EXPECT_TRUE(
        WaitUntil([&] { return std::abs(TopOf(*dialog->View(), QStringLiteral("srihid4"))) <= 1; }, 10000))
        << TopOf(*dialog->View(), QStringLiteral("srihid4"));
    SaveScreenshot(*dialog, QStringLiteral("DlgBibleSearchResultDetails_match_frequency"));
    // So does a move of the selected line by the keys.
    dialog->ListBox1()->setFocus();
    QTest::keyClick(dialog->ListBox1(), Qt::Key_Up);
    EXPECT_TRUE(
        WaitUntil([&] { return std::abs(TopOf(*dialog->View(), QStringLiteral("srihid3"))) <= 1; }, 10000))
        << TopOf(*dialog->View(), QStringLiteral("srihid3"));

    // Showing the report again only brings the window forward: it stays where it was scrolled.
    FPanel->DisplaySearchInfo(true);
    EXPECT_EQ(FPanel->GetAttachedInfoDialog(), dialog);
    EXPECT_LE(std::abs(TopOf(*dialog->View(), QStringLiteral("srihid3"))), 1);

    // Close hides the window, lets the panel go and switches its active-verse highlight off again.
    dialog->ButtonDone()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(FPanel->GetAttachedInfoDialog(), nullptr);
    EXPECT_FALSE(FPanel->View()->HighlightActiveVerse());

    // The "Result Map" link under the verses, hovered and clicked as the page has it, opens the
    // report at the locations map (once the emptied window has loaded its blank page, as it has long
    // before a user clicks again).
    ASSERT_TRUE(WaitUntil([&] { return FPanel->View()->DocumentReady(); }));
    ASSERT_TRUE(Shown(*dialog->View()));
    const QString mapLink =
        Eval(*FPanel->View(),
             QStringLiteral("(function (a) { return a ? a.getAttribute('href') : ''; })"
                            "(Array.from(document.querySelectorAll('a')).find("
                            "function (a) { return a.textContent == 'Result\\u00a0Map'; }))"))
            .toString();
    ASSERT_FALSE(mapLink.isEmpty()) << "the page has no Result Map link";
    Q_EMIT FPanel->View()->Browser()->LinkHovered(mapLink);
    EXPECT_FALSE(FPanel->View()->LinkHandler().Hint().isEmpty()) << "hovering the link shows its hint";
    Q_EMIT FPanel->View()->Browser()->LinkHovered(QString());
    ASSERT_TRUE(ClickLink(*FPanel->View(), mapLink));
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }, 10000)) << qPrintable(mapLink);
    ASSERT_TRUE(Shown(*dialog->View()));
    EXPECT_TRUE(
        WaitUntil([&] { return std::abs(TopOf(*dialog->View(), QStringLiteral("srihid1"))) <= 1; }, 10000))
        << TopOf(*dialog->View(), QStringLiteral("srihid1"));

    // A plain list has no report.
    dialog->close();
    FPanel->LoadVerseList({1, 2}, QStringLiteral("References"));
    FPanel->UpdateActions();
    EXPECT_FALSE(FPanel->ActionSearchInfo->isEnabled());
    EXPECT_TRUE(FPanel->SearchInfoSource().isEmpty());
    FPanel->DisplaySearchInfo(false);
    EXPECT_FALSE(dialog->isVisible());
}

// A book in the locations map moves the panel to the book's first result and asks the main window
// to show it; the window stays open. A verse link of the report goes the view's usual way.
TEST_F(SearchReportWindow, MapLinksMoveThePanelAndVerseLinksOpenAsUsual)
{
    const TVerseList the = LoadSearch(*FPanel, QStringLiteral("the"));
    ASSERT_TRUE(Shown(*FPanel->View()));
    FPanel->DisplaySearchInfo(false);
    TFormBibleSearchResultDetails* dialog = FormBibleSearchResultDetails();
    ASSERT_TRUE(Shown(*dialog->View()));

    const auto firstOfMatthew = std::find_if(
        the.begin(), the.end(), [](std::uint16_t v) { return FKJV->GetBookOfVerse(v) == kMatthew; });
    ASSERT_NE(firstOfMatthew, the.end());
    const int index = int(firstOfMatthew - the.begin());
    QString link;
    BuildSingleVerseLink(*firstOfMatthew, *FKJV, true, link, false);
    FMain->Calls.clear();
    ASSERT_TRUE(ClickLink(*dialog->View(), link)) << qPrintable(link);
    EXPECT_TRUE(WaitUntil(
        [&] { return FMain->Calls.contains(QStringLiteral("ForceShowVerseList TFrameVerseListView")); },
        10000))
        << qPrintable(FMain->Calls.join(QLatin1Char('\n')));
    EXPECT_EQ(FPanel->View()->NextPrev.First, index / 100 * 100);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(FPanel->GetAttachedInfoDialog(), dialog);

    // "bible" links (the fewest and most matches) are the view's: the main window opens them.
    bool handled = false;
    dialog->CustomLinkClick(dialog->View(), QStringLiteral("orrindel://bible+KJV/Gen1.1"), handled);
    EXPECT_FALSE(handled);
    const QString verseLink =
        Eval(*dialog->View(), QStringLiteral("document.querySelector('a[href^=\"orrindel://bible+\"]')"
                                             ".getAttribute('href')"))
            .toString();
    ASSERT_FALSE(verseLink.isEmpty());
    FMain->Calls.clear();
    ASSERT_TRUE(ClickLink(*dialog->View(), verseLink));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return FMain->Calls.filter(QStringLiteral("LoadResourceLink ") + verseLink + QLatin1Char(' '))
                       .size() == 1;
        },
        10000))
        << qPrintable(FMain->Calls.join(QLatin1Char('\n')));
    EXPECT_FALSE(FMain->Calls.join(QLatin1Char('\n')).contains(QStringLiteral("ForceShowVerseList")));
}

// The one window serves one panel: another panel's report lets the first go; a panel that goes
// away while attached closes the window.
TEST_F(SearchReportWindow, AnotherPanelTakesTheWindowOverAndAGoingPanelClosesIt)
{
    LoadSearch(*FPanel, QStringLiteral("love"));
    FPanel->DisplaySearchInfo(false);
    TFormBibleSearchResultDetails* dialog = FormBibleSearchResultDetails();
    ASSERT_EQ(FPanel->GetAttachedInfoDialog(), dialog);

    FOther = NewPanel();
    FOther->View()->SetHighlightActiveVerse(true); // its own choice: kept when it detaches
    LoadSearch(*FOther, QStringLiteral("faith"));
    FOther->DisplaySearchInfo(false);
    EXPECT_EQ(FormBibleSearchResultDetails(), dialog) << "one window for the application";
    EXPECT_EQ(FPanel->GetAttachedInfoDialog(), nullptr);
    EXPECT_FALSE(FPanel->View()->HighlightActiveVerse());
    EXPECT_EQ(FOther->GetAttachedInfoDialog(), dialog);
    EXPECT_EQ(dialog->LabelSearchInfoCaption()->text(), QStringLiteral("KJV Search: faith"));
    ASSERT_TRUE(Shown(*dialog->View()));
    EXPECT_TRUE(Eval(*dialog->View(), QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(QStringLiteral("faith")));

    dialog->close();
    EXPECT_EQ(FOther->GetAttachedInfoDialog(), nullptr);
    EXPECT_TRUE(FOther->View()->HighlightActiveVerse());

    FOther->DisplaySearchInfo(false);
    ASSERT_TRUE(dialog->isVisible());
    FOther.reset();
    EXPECT_FALSE(dialog->isVisible());
    // The links of the hidden window call no panel: a late click finds nothing to call.
    bool handled = false;
    dialog->CustomLinkClick(dialog->View(), QStringLiteral("orrindel://activeverselist+KJV/Gen1.1"), handled);
    EXPECT_FALSE(handled);
}

} // namespace
