// The "Result Map" link under a search's verses in the main window over the default library (target
// orrindel_default_library; the cases skip without it): a quick search typed into the tool band, the
// link clicked with the mouse in the results panel, and the search report window opened at its map of
// results by book, which stays at the top of the view once the window has come to rest.

#include "MainWindowFixture.h"
#include "panels/widgets/DlgBibleSearchResultDetails.h"
#include "panels/widgets/VerseListView.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class SearchReportMap : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        StartShownOverLibrary();
    }
    void TearDown() override
    {
        FreeFormBibleSearchResultDetails();
        TMainWindowFixture::TearDown();
    }

    /// Types `Text` into the quick Bible search and presses Enter, as a user would.
    void QuickSearch(const QString& Text)
    {
        auto* focus = FMain->findChild<QAction*>(QStringLiteral("ActionFocusQuickBibleSearch"));
        ASSERT_NE(focus, nullptr);
        focus->trigger();
        QLineEdit* edit = FMain->EditQuickBibleSearch;
        edit->clear();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    /// A left click at `Point` (client pixels of the view's browser) as the mouse gives it.
    static void Click(TFrameResourceView& View, const QPoint& Point)
    {
        QWidget* input = View.Browser()->focusProxy();
        ASSERT_NE(input, nullptr);
        const QPointF global = input->mapToGlobal(QPointF(Point));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(Point), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(input, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(Point), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(input, &release);
    }

    /// Where the view's mirrored scroll position should be for the element `Id` at the top: its top in
    /// the document, or as far as the page scrolls when it is too short for that.
    static int TopScrollFor(TFrameResourceView& View, const QString& Id)
    {
        const int top = int(std::lround(
            Eval(View, QStringLiteral("document.getElementById('%1').getBoundingClientRect().top + window.scrollY")
                           .arg(Id))
                .toDouble()));
        const TBrowserState& state = View.Browser()->State();
        return std::min(top, std::max(0, state.ScrollHeight - state.ViewportHeight));
    }
    /// The mirrored scroll position is at `Id`'s top, after the page reported what it has done so far.
    static bool AtTop(TFrameResourceView& View, const QString& Id)
    {
        if (!PageRoundTrip(*View.Browser()))
            return false;
        return std::abs(View.Browser()->State().ScrollY - TopScrollFor(View, Id)) <= 1;
    }
};

// The report opened from the link under the verses starts at the map of results by book (the second
// heading, "Search Result Locations by Book"), not at its first heading.
TEST_F(SearchReportMap, TheResultMapLinkOpensTheReportAtTheMap)
{
    QuickSearch(QStringLiteral("mercy seat"));
    TFrameVerseListView* panel = FMain->FrameVerseList();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return panel->View()->DocumentReady(); }));
    EXPECT_EQ(panel->Description(), QStringLiteral("KJV Search: mercy seat"));

    const QString link = QStringLiteral("Array.from(document.querySelectorAll('a')).find("
                                        "function (a) { return a.textContent == 'Result\\u00a0Map'; })");
    ASSERT_TRUE(Eval(*panel->View(), QStringLiteral("!!(%1)").arg(link)).toBool()) << "no Result Map link";
    Click(*panel->View(), PointIn(*panel->View(), link));

    TFormBibleSearchResultDetails* dialog = FormBibleSearchResultDetails();
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible() && dialog->View()->DocumentReady(); }));
    ASSERT_GE(dialog->ListBox1()->count(), 2);
    EXPECT_EQ(dialog->ListBox1()->item(1)->text(), QStringLiteral("Search Result Locations by Book"));
    const QString map = QStringLiteral("srihid1");
    EXPECT_TRUE(WaitUntil([&] { return AtTop(*dialog->View(), map); }, 10000))
        << "scrolled to " << dialog->View()->Browser()->State().ScrollY << ", the map's top "
        << TopScrollFor(*dialog->View(), map);
    // It stays there once the window and its page have come to rest.
    EXPECT_TRUE(WaitForEnginePaint(*dialog));
    EXPECT_TRUE(AtTop(*dialog->View(), map))
        << "scrolled to " << dialog->View()->Browser()->State().ScrollY << ", the map's top "
        << TopScrollFor(*dialog->View(), map);
    EXPECT_GT(dialog->View()->Browser()->State().ScrollY, 0) << "the map is not the report's start";
    EXPECT_TRUE(SaveScreenshot(*dialog, QStringLiteral("search-report-at-result-map")));
}

} // namespace
