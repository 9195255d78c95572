// Scrolling and zoom of the HTML view: verses, anchors and elements brought into view, smooth
// scrolling, following a fraction of the document or of a verse, and the zoom steps. Each test case
// starts the engine once, so related checks share a case.
#include "fixtures/DefaultLibraryFixture.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// `verses` verse containers 40 pixels high under a 100-pixel heading, two named anchors far down,
/// and no body margin (as on verse pages).
QString TallPage(int verses)
{
    QString html = QStringLiteral("<style>body {margin: 0px}</style><div style='height: 100px'>head</div>");
    for (int v = 1; v <= verses; ++v) {
        html += QStringLiteral("<div id='Zqvbidvctnr%1' style='height: 40px'>Verse %1.</div>").arg(v);
        if (v == 60)
            html += QStringLiteral("<a name='plain'>plain</a>");
        if (v == 120)
            html += QStringLiteral("<a name='#hash'>hash</a>");
    }
    return html;
}

/// The document top (CSS pixels) of the element with that id.
int TopOf(TFrameResourceView& view, const QString& id)
{
    return Eval(view, QStringLiteral("Math.round(document.getElementById('%1').getBoundingClientRect().top"
                                     " + window.scrollY)")
                          .arg(id))
        .toInt();
}

/// Lets the page run the commands given so far: a script's answer comes after them.
void RefreshScrollState(TFrameResourceView& view)
{
    Eval(view, QStringLiteral("0"));
    view.Browser()->RefreshState();
    Eval(view, QStringLiteral("0"));
}

TEST(ViewScrolling, AnchorsFractionsAndSmoothScrolling)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    view.SetSource(TallPage(200));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));

    // A named anchor, with or without "#": the name is looked up first, then "#" followed by it.
    struct AnchorCase
    {
        const char* Anchor;
        const char* Found; ///< the element's name
    } const anchors[] = {{"plain", "plain"}, {"#plain", "plain"}, {"hash", "#hash"}, {"#hash", "#hash"}};
    for (const AnchorCase& c : anchors) {
        view.SetPosition(0);
        view.PositionToNamedAnchor(QString::fromLatin1(c.Anchor));
        const int target = Eval(view, QStringLiteral("Math.round(document.getElementsByName('%1')[0]"
                                                     ".getBoundingClientRect().top + window.scrollY)")
                                          .arg(QLatin1String(c.Found)))
                               .toInt();
        EXPECT_TRUE(WaitUntil([&] { return view.Position() == target; }))
            << c.Anchor << ' ' << view.Position();
    }
    // A name that is not in the page leaves the view where it is.
    view.PositionToNamedAnchor(QStringLiteral("nowhere"));
    RefreshScrollState(view);
    EXPECT_EQ(view.Position(), Eval(view, QStringLiteral("Math.round(window.scrollY)")).toInt());

    // A fraction of the document to the middle of the view; the same position is applied once.
    view.SetPosition(0);
    RefreshScrollState(view);
    const int height = view.Browser()->State().ScrollHeight;
    ASSERT_GT(height, 8000);
    view.ScrollMidToPercent(0.5);
    const int middle = static_cast<int>(std::lround(height * 0.5)) - view.height() / 2;
    EXPECT_TRUE(WaitUntil([&] { return view.Position() == middle; })) << view.Position() << " " << middle;
    view.SetPosition(0);
    RefreshScrollState(view);
    view.ScrollMidToPercent(0.5);
    RefreshScrollState(view);
    EXPECT_EQ(view.Position(), 0);
    view.ScrollMidToPercent(0.6);
    EXPECT_TRUE(WaitUntil([&] { return view.Position() > middle; })) << view.Position();

    // A fraction of a verse to the middle of the view.
    const int verseTop = TopOf(view, QStringLiteral("Zqvbidvctnr50"));
    view.ScrollVerseMiddlePct(50, 0.25);
    EXPECT_TRUE(WaitUntil([&] { return view.Position() == verseTop + 10 - view.height() / 2; }))
        << view.Position();

    // An element to the middle, at once and smoothly.
    view.SetPosition(0);
    view.ScrollToID(QStringLiteral("Zqvbidvctnr100"));
    const int center = TopOf(view, QStringLiteral("Zqvbidvctnr100")) + 20 - (view.Browser()->height()) / 2;
    EXPECT_TRUE(WaitUntil([&] { return std::abs(view.Position() - center) <= 1; })) << view.Position();

    // Smooth scrolling eases to its target through positions in between, and arrives.
    view.SetPosition(0);
    RefreshScrollState(view);
    std::vector<int> seen;
    const auto connection =
        QObject::connect(view.Browser(), &TBrowserView::ScrollChanged, [&](int y) { seen.push_back(y); });
    view.SmoothScrollTo(3000);
    EXPECT_TRUE(WaitUntil([&] { return view.Position() == 3000; }, 5000)) << view.Position();
    QObject::disconnect(connection);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int y) { return y > 0 && y < 3000; }));
    WaitForEnginePaint(*view.window());
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-smooth-scrolled")));

    // Writing the position stops a smooth scroll under way.
    view.SmoothScrollTo(0);
    view.SetPosition(1000);
    QElapsedTimer timer;
    timer.start();
    WaitUntil([&] { return timer.hasExpired(700); }, 1000);
    RefreshScrollState(view);
    EXPECT_EQ(view.Position(), 1000);
}

TEST(ViewScrolling, ZoomStepsAndTheZoomInEffect)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    view.SetSource(TallPage(20));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));

    struct Case
    {
        const char* Name;
        int Delta; ///< AdjustZoom's argument, or
        int Set;   ///< SetZoomPct's when Delta is 99
        int Expected;
    } const cases[] = {
        {"one step in", 1, 0, 125},       {"another", 1, 0, 150},
        {"one step out", -1, 0, 125},     {"reset", 0, 0, 100},
        {"two steps out", -2, 0, 50},     {"below the least", 99, 10, 25},
        {"above the most", 99, 500, 400}, {"at the most", 1, 0, 400},
    };
    for (const Case& c : cases) {
        if (c.Delta == 99)
            view.SetZoomPct(c.Set);
        else
            view.AdjustZoom(c.Delta);
        EXPECT_EQ(view.ZoomPct(), c.Expected) << c.Name;
        // The zoom in effect, read back from the width of the document's visible area.
        EXPECT_TRUE(WaitUntil([&] { return std::abs(view.GetRealZoomPct() - c.Expected) <= 2; }, 10000))
            << c.Name << ": " << view.GetRealZoomPct();
    }
    view.SetZoomPct(150);
    EXPECT_TRUE(WaitUntil([&] { return std::abs(view.GetRealZoomPct() - 150) <= 2; }));
    WaitForEnginePaint(*view.window());
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-zoomed-150")));
    // A new page keeps the zoom setting, not the zoom of the page before.
    view.SetSource(TallPage(5));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(view.ZoomPct(), Properties.GlobalZoomPct);
}

TEST(ViewScrolling, SearchHitsOneAfterAnother)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    AddMatchingWord(AddMatchPosition(AddSearchNode(view.ResultHighlightData)), QStringLiteral("grace"));
    QString text;
    for (int i = 0; i < 5; ++i)
        text += QStringLiteral("<p style='height: 600px'>Paragraph %1 of grace.</p>").arg(i);
    view.LoadResourceText(text, QStringLiteral("Hits"), {QStringLiteral("T"), QStringLiteral("E")}, 0, 0,
                          QString());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    const auto selectedHit = [&] {
        return Eval(view,
                    QStringLiteral("(function () { var s = getSelection(); if (!s.rangeCount) return '';"
                                   " var n = s.getRangeAt(0).startContainer;"
                                   " return (n.nodeType === 3 ? n.parentElement : n).id; })()"))
            .toString();
    };
    // Right after the page load the first step up goes to the last hit, and down from there wraps.
    struct Step
    {
        TRscScrollKeyDirection Direction;
        const char* Hit;
    } const steps[] = {{skdUp, "skey4"}, {skdDown, "skey0"}, {skdDown, "skey1"}, {skdUp, "skey0"}};
    for (const Step& step : steps) {
        view.ScrollToKey(step.Direction);
        EXPECT_TRUE(WaitUntil([&] { return selectedHit() == QLatin1String(step.Hit); })) << step.Hit;
        EXPECT_TRUE(WaitUntil([&] { return view.SelText() == QLatin1String("grace"); })) << step.Hit;
        // The hit stands in the middle of the view (or as near as the document's ends allow).
        const int middle = std::max(0, TopOf(view, QLatin1String(step.Hit)) - view.Browser()->height() / 2);
        EXPECT_TRUE(WaitUntil([&] { return std::abs(view.Position() - middle) <= 12; }))
            << step.Hit << ' ' << view.Position() << ' ' << middle;
    }
}

class ViewVerseScrolling : public DefaultLibraryTest
{
};

TEST_F(ViewVerseScrolling, VersesGoToTheTop)
{
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesBibleView());
    view.SetBible(FKJV.get());
    TVerseList psalm;
    for (int v = 1; v <= 176; ++v)
        psalm.push_back(static_cast<std::uint16_t>(V(19, 119, v)));
    view.LoadVerses(psalm, false);
    // A verse asked for while a top verse is parked does not scroll: the top verse decides.
    view.SetTopVerse(V(19, 119, 100));
    view.ScrollToVerse(V(19, 119, 20), true);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady() && view.TopVerse() == V(19, 119, 100); }))
        << view.TopVerse();
    EXPECT_EQ(view.ActiveVerse(), V(19, 119, 20));

    // A verse to the top, and read back as the top verse.
    for (int verse : {50, 150, 7}) {
        view.ScrollToVerse(V(19, 119, verse), true);
        EXPECT_TRUE(WaitUntil([&] { return view.TopVerse() == V(19, 119, verse); }))
            << verse << ' ' << view.TopVerse();
    }
    WaitForEnginePaint(*view.window());
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-psalm-119-verse-7-at-top")));

    // The list's first verse scrolls to the very top, so that what stands above it stays in view.
    view.ScrollToVerse(V(19, 119, 1), true);
    EXPECT_TRUE(WaitUntil([&] { return view.Position() == 0; })) << view.Position();

    // An id to the top, on the next idle turn.
    view.ScrollIDToTop(QStringLiteral("Zqvbidvctnr") + QString::number(V(19, 119, 90)));
    EXPECT_TRUE(WaitUntil([&] { return view.TopVerse() == V(19, 119, 90); })) << view.TopVerse();
}

} // namespace
