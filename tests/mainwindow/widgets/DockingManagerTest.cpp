// The docking layer over a 1000 x 600 main window on the offscreen platform: docking in each region,
// the refused split beside a tab group, moving edges, floating, tab groups and what "showing" means,
// hide events, the lock against caption drags, maximise and restore, active control and the stream.
#include "mainwindow/widgets/DockingManager.h"

#include "mainwindow/widgets/DockAutoHide.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;

/// A main window of 1000 x 600 pixels whose whole client area is the docking site, with named
/// panels "A" to "E" (keys "{A}" ... "{E}"), each holding an edit that can take the focus.
class DockingFixture
{
public:
    DockingFixture()
    {
        Window = std::make_unique<QMainWindow>();
        Window->resize(kWidth, kHeight);
        Manager = new TDockingManager(*Window);
        for (const char* name : {"A", "B", "C", "D", "E"})
            Add(QString::fromLatin1(name));
    }

    TDockPanel* Add(const QString& Name)
    {
        TDockPanel* panel = Manager->AddPanel(QStringLiteral("{%1}").arg(Name), Name);
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(new QLineEdit(Name));
        panel->setWidget(content);
        return panel;
    }

    TDockPanel* P(const char* Name) const
    {
        return Manager->FindPanel(QStringLiteral("{%1}").arg(QLatin1String(Name)));
    }

    /// Shows the window and waits until it is exposed (mouse and focus need that).
    void Show()
    {
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    /// Bible on the left, books and dictionaries right of it with commentaries below, results as a
    /// tab beside the Bible: four panels and a tab group.
    void FourPanelsAndTabs()
    {
        Manager->SetMainItem(P("A"));
        ASSERT_TRUE(Manager->DockPanel(P("B"), P("A"), TDockRegion::Right));
        ASSERT_TRUE(Manager->DockPanel(P("C"), P("B"), TDockRegion::Bottom));
        ASSERT_TRUE(Manager->DockPanel(P("D"), P("A"), TDockRegion::Inside));
    }

    std::unique_ptr<QMainWindow> Window;
    TDockingManager* Manager = nullptr; // child of Window
};

/// True when `Inner` lies inside the site (what Qt's lost panels do not: it moves them off it).
bool InSite(const QRect& Inner)
{
    return !Inner.isNull() && QRect(0, 0, kWidth, kHeight).contains(Inner);
}

// --- regions

struct RegionCase
{
    const char* Name;
    TDockRegion Region;
};

class DockRegionTest : public ::testing::TestWithParam<RegionCase>
{
};

TEST_P(DockRegionTest, SplitsTheTargetsPlaceOnItsSideAboutEqually)
{
    DockingFixture f;
    const TDockRegion region = GetParam().Region;
    f.Manager->SetMainItem(f.P("A"));
    ASSERT_EQ(f.Manager->PanelRect(f.P("A")), QRect(0, 0, kWidth, kHeight));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("B"), f.P("A"), region));

    const QRect a = f.Manager->PanelRect(f.P("A"));
    const QRect b = f.Manager->PanelRect(f.P("B"));
    const int sep = f.Manager->SplitterSize();
    const QRect& first = region == TDockRegion::Left || region == TDockRegion::Top ? b : a;
    const QRect& second = region == TDockRegion::Left || region == TDockRegion::Top ? a : b;
    if (region == TDockRegion::Left || region == TDockRegion::Right) {
        EXPECT_EQ(first.left(), 0);
        EXPECT_EQ(second.left(), first.right() + 1 + sep);
        EXPECT_EQ(second.right(), kWidth - 1);
        EXPECT_LE(std::abs(first.width() - second.width()), 1);
        EXPECT_EQ(a.height(), kHeight);
        EXPECT_EQ(b.height(), kHeight);
    } else {
        EXPECT_EQ(first.top(), 0);
        EXPECT_EQ(second.top(), first.bottom() + 1 + sep);
        EXPECT_EQ(second.bottom(), kHeight - 1);
        EXPECT_LE(std::abs(first.height() - second.height()), 1);
        EXPECT_EQ(a.width(), kWidth);
        EXPECT_EQ(b.width(), kWidth);
    }
    EXPECT_EQ(f.Manager->TabGroup(f.P("B")), QList<TDockPanel*>{f.P("B")});
    EXPECT_TRUE(f.Manager->IsShowing(f.P("A")));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("B")));
}

INSTANTIATE_TEST_SUITE_P(Regions, DockRegionTest,
                         ::testing::Values(RegionCase{"Left", TDockRegion::Left},
                                           RegionCase{"Top", TDockRegion::Top},
                                           RegionCase{"Right", TDockRegion::Right},
                                           RegionCase{"Bottom", TDockRegion::Bottom}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DockingManager, InsideAddsTheLastTabAndBringsItToTheFront)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("B"), f.P("A"), TDockRegion::Inside));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("C"), f.P("A"), TDockRegion::Inside));

    const QList<TDockPanel*> group{f.P("A"), f.P("B"), f.P("C")};
    EXPECT_EQ(f.Manager->TabGroup(f.P("A")), group);
    EXPECT_EQ(f.Manager->TabGroup(f.P("B")), group);
    EXPECT_TRUE(f.Manager->IsTabbed(f.P("C")));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("C")));
    EXPECT_FALSE(f.Manager->IsShowing(f.P("A")));
    EXPECT_FALSE(f.Manager->IsShowing(f.P("B")));
    EXPECT_TRUE(f.Manager->IsInArrangement(f.P("A")));
    // The front tab fills the site above the tab bar; the ones behind have no rectangle.
    const QRect front = f.Manager->PanelRect(f.P("C"));
    EXPECT_EQ(front.topLeft(), QPoint(0, 0));
    EXPECT_EQ(front.width(), kWidth);
    EXPECT_LT(front.height(), kHeight);
    EXPECT_TRUE(f.Manager->PanelRect(f.P("A")).isNull());

    // A hidden tab leaves the group; showing it again brings it to the front.
    f.Manager->HidePanel(f.P("B"));
    EXPECT_EQ(f.Manager->TabGroup(f.P("A")), (QList<TDockPanel*>{f.P("A"), f.P("C")}));
    f.Manager->ShowPanel(f.P("B"));
    EXPECT_EQ(f.Manager->TabGroup(f.P("A")), group);
    EXPECT_TRUE(f.Manager->IsShowing(f.P("B")));
}

struct RefusalCase
{
    const char* Name;
    TDockRegion Region;
    /// The other tabs of the target are hidden: Qt still keeps the target in a tab container.
    bool OthersHidden;
};

class TabbedSplitTest : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(TabbedSplitTest, IsRefusedAndKeepsBothPanelsInTheWindow)
{
    DockingFixture f;
    const RefusalCase& c = GetParam();
    f.Manager->SetMainItem(f.P("A"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("B"), f.P("A"), TDockRegion::Right));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("C"), f.P("B"), TDockRegion::Inside));
    if (c.OthersHidden)
        f.Manager->HidePanel(f.P("C"));
    const QByteArray before = f.Manager->SaveToStream();

    EXPECT_FALSE(f.Manager->DockPanel(f.P("D"), f.P("B"), c.Region));
    EXPECT_FALSE(f.Manager->IsInArrangement(f.P("D")));
    EXPECT_EQ(f.Manager->SaveToStream(), before);
    EXPECT_TRUE(InSite(f.Manager->PanelRect(f.P(c.OthersHidden ? "B" : "C"))));
    if (!c.OthersHidden) {
        f.Manager->ShowPanel(f.P("B"));
        EXPECT_TRUE(InSite(f.Manager->PanelRect(f.P("B"))));
    }
    EXPECT_TRUE(InSite(f.Manager->PanelRect(f.P("A"))));
    // Tabbing beside it is still possible.
    EXPECT_TRUE(f.Manager->DockPanel(f.P("D"), f.P("B"), TDockRegion::Inside));
    EXPECT_TRUE(InSite(f.Manager->PanelRect(f.P("D"))));
}

INSTANTIATE_TEST_SUITE_P(Regions, TabbedSplitTest,
                         ::testing::Values(RefusalCase{"Left", TDockRegion::Left, false},
                                           RefusalCase{"Top", TDockRegion::Top, false},
                                           RefusalCase{"Right", TDockRegion::Right, false},
                                           RefusalCase{"Bottom", TDockRegion::Bottom, false},
                                           RefusalCase{"RightOfLoneTab", TDockRegion::Right, true},
                                           RefusalCase{"BelowLoneTab", TDockRegion::Bottom, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DockingManager, RefusesTargetsThatAreNotDockedAndThePanelItself)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    EXPECT_FALSE(f.Manager->DockPanel(f.P("A"), f.P("A"), TDockRegion::Right));
    EXPECT_FALSE(f.Manager->DockPanel(f.P("B"), f.P("C"), TDockRegion::Right)); // never placed
    f.Manager->FloatPanel(f.P("C"), QRect(100, 100, 300, 200));
    EXPECT_FALSE(f.Manager->DockPanel(f.P("B"), f.P("C"), TDockRegion::Inside)); // floating
    EXPECT_FALSE(f.Manager->IsInArrangement(f.P("B")));
}

TEST(DockingManager, SetMainItemLeavesOnlyThatPanelDockedWithoutHideEvents)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    int hideEvents = 0;
    for (TDockPanel* panel : f.Manager->Controls())
        panel->OnHideEx = [&hideEvents](TDockPanel*, TDockHideAction&) { ++hideEvents; };
    f.Manager->SetMainItem(f.P("C"));
    EXPECT_EQ(f.Manager->PanelRect(f.P("C")), QRect(0, 0, kWidth, kHeight));
    for (const char* other : {"A", "B", "D"})
        EXPECT_FALSE(f.Manager->IsInArrangement(f.P(other))) << other;
    EXPECT_EQ(hideEvents, 0);
}

// --- edges

/// One step of a preset: dock `Panel` at `Region` of `Target`, then move its `Edge` to `Fraction` of
/// the site's width (left/right) or height (top/bottom).
struct PresetStep
{
    const char* Panel;
    const char* Target;
    TDockRegion Region;
    TDockEdge Edge;
    double Fraction;
};

struct PresetCase
{
    const char* Name;
    int Width;
    std::vector<PresetStep> Steps;
};

class PanelEdgeTest : public ::testing::TestWithParam<PresetCase>
{
};

/// The position of one edge of a rectangle in site coordinates (the first pixel after it for the
/// right and bottom edges).
int EdgeOf(const QRect& R, TDockEdge Edge)
{
    switch (Edge) {
    case TDockEdge::Left:
        return R.left();
    case TDockEdge::Right:
        return R.right() + 1;
    case TDockEdge::Top:
        return R.top();
    case TDockEdge::Bottom:
        return R.bottom() + 1;
    }
    return -1;
}

TEST_P(PanelEdgeTest, PutsTheEdgeWithinASeparatorOfTheFraction)
{
    const PresetCase& c = GetParam();
    DockingFixture f;
    f.Window->resize(c.Width, kHeight);
    f.Manager->SetMainItem(f.P("A"));
    const int sep = f.Manager->SplitterSize();
    for (const PresetStep& step : c.Steps) {
        ASSERT_TRUE(f.Manager->DockPanel(f.P(step.Panel), f.P(step.Target), step.Region)) << step.Panel;
        const bool across = step.Edge == TDockEdge::Left || step.Edge == TDockEdge::Right;
        const int wanted = int(std::lround(step.Fraction * (across ? c.Width : kHeight)));
        f.Manager->SetPanelEdge(f.P(step.Panel), step.Edge, wanted);
        EXPECT_LE(std::abs(EdgeOf(f.Manager->PanelRect(f.P(step.Panel)), step.Edge) - wanted), sep)
            << step.Panel << " edge at " << EdgeOf(f.Manager->PanelRect(f.P(step.Panel)), step.Edge)
            << ", wanted " << wanted;
    }
    // Every panel still fills its share of the site: nothing off it, nothing overlapping.
    const QList<TDockPanel*> panels = f.Manager->Controls();
    for (TDockPanel* panel : panels) {
        const QRect r = f.Manager->PanelRect(panel);
        if (r.isNull())
            continue;
        EXPECT_TRUE(QRect(0, 0, c.Width, kHeight).contains(r)) << panel->Caption().toStdString();
        for (TDockPanel* other : panels) {
            if (other != panel && !f.Manager->PanelRect(other).isNull()) {
                EXPECT_FALSE(r.intersects(f.Manager->PanelRect(other)));
            }
        }
    }
}

// The four presets, with A the Bible panel, B results, C commentaries, D books.
INSTANTIATE_TEST_SUITE_P(
    Presets, PanelEdgeTest,
    ::testing::Values(PresetCase{"Classic",
                                 1001,
                                 {{"B", "A", TDockRegion::Left, TDockEdge::Right, 0.45},
                                  {"C", "A", TDockRegion::Bottom, TDockEdge::Top, 0.6},
                                  {"D", "B", TDockRegion::Bottom, TDockEdge::Top, 0.4}}},
                      PresetCase{"BibleLeft",
                                 kWidth,
                                 {{"D", "A", TDockRegion::Right, TDockEdge::Left, 0.5},
                                  {"B", "A", TDockRegion::Bottom, TDockEdge::Top, 0.68},
                                  {"C", "D", TDockRegion::Bottom, TDockEdge::Top, 0.5}}},
                      PresetCase{"BibleLeftRightTabbed",
                                 kWidth,
                                 {{"B", "A", TDockRegion::Right, TDockEdge::Left, 0.5},
                                  {"C", "B", TDockRegion::Bottom, TDockEdge::Top, 0.4}}},
                      PresetCase{"ResultsCommentariesBooks",
                                 kWidth,
                                 {{"B", "A", TDockRegion::Right, TDockEdge::Left, 0.5},
                                  {"D", "A", TDockRegion::Bottom, TDockEdge::Top, 0.5},
                                  {"C", "B", TDockRegion::Bottom, TDockEdge::Top, 0.5}}},
                      // Moving edges far both ways: the neighbour gives or takes the room.
                      PresetCase{"FarEdges",
                                 kWidth,
                                 {{"B", "A", TDockRegion::Right, TDockEdge::Left, 0.2},
                                  {"C", "A", TDockRegion::Top, TDockEdge::Bottom, 0.8},
                                  {"D", "B", TDockRegion::Left, TDockEdge::Left, 0.25}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DockingManager, EdgeOnTheSiteBorderDoesNotMove)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("B"), f.P("A"), TDockRegion::Right));
    const QRect a = f.Manager->PanelRect(f.P("A"));
    const QRect b = f.Manager->PanelRect(f.P("B"));
    f.Manager->SetPanelEdge(f.P("A"), TDockEdge::Left, 300);
    f.Manager->SetPanelEdge(f.P("A"), TDockEdge::Top, 300);
    f.Manager->SetPanelEdge(f.P("B"), TDockEdge::Right, 700);
    EXPECT_EQ(f.Manager->PanelRect(f.P("A")), a);
    EXPECT_EQ(f.Manager->PanelRect(f.P("B")), b);
}

TEST(DockingManager, EdgeOfATabGroupCountsItsTabBar)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("B"), f.P("A"), TDockRegion::Bottom));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("C"), f.P("A"), TDockRegion::Inside));
    f.Manager->SetPanelEdge(f.P("B"), TDockEdge::Top, 400);
    EXPECT_LE(std::abs(f.Manager->PanelRect(f.P("B")).top() - 400), f.Manager->SplitterSize());
    // The tab bar sits between the front tab and the separator.
    EXPECT_LT(f.Manager->PanelRect(f.P("C")).bottom(), 400 - f.Manager->SplitterSize());
}

// --- floating

TEST(DockingManager, FloatingPanelIsAtLeast150SquareAndOnTheScreen)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    f.Manager->FloatPanel(f.P("B"), QRect(100, 120, 40, 30));
    EXPECT_TRUE(f.Manager->IsFloating(f.P("B")));
    EXPECT_FALSE(f.Manager->IsDocked(f.P("B")));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("B")));
    EXPECT_EQ(f.P("B")->geometry(), QRect(100, 120, 150, 150));
    EXPECT_TRUE(f.Manager->PanelRect(f.P("B")).isNull());

    const QRect screen = f.Window->screen()->availableGeometry();
    f.Manager->FloatPanel(f.P("C"), QRect(screen.right() + 500, screen.bottom() + 500, 300, 200));
    EXPECT_TRUE(screen.contains(f.P("C")->geometry()));
    EXPECT_EQ(f.P("C")->geometry().size(), QSize(300, 200));
}

// --- hide events and freeing

TEST(DockingManager, HideEventRunsForOurHidesButNotForTabsGoingBack)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    std::vector<QString> hidden;
    for (TDockPanel* panel : f.Manager->Controls())
        panel->OnHideEx = [&hidden](TDockPanel* p, TDockHideAction&) { hidden.push_back(p->Key()); };
    QSignalSpy hiddenSignals(f.Manager, &TDockingManager::PanelHidden);

    f.Manager->ShowPanel(f.P("A")); // D goes behind A
    ASSERT_FALSE(f.Manager->IsShowing(f.P("D")));
    f.Manager->MaximizePanel(f.P("B"));
    f.Manager->RestoreMaximized();
    EXPECT_TRUE(hidden.empty());
    EXPECT_EQ(hiddenSignals.count(), 0);

    f.Manager->HidePanel(f.P("A"));
    f.P("C")->CloseAction()->trigger();
    f.P("B")->CaptionBar()->CloseButton()->click();
    EXPECT_EQ(hidden, (std::vector<QString>{"{A}", "{C}", "{B}"}));
    EXPECT_EQ(hiddenSignals.count(), 3);
    EXPECT_FALSE(f.Manager->IsInArrangement(f.P("C")));
}

TEST(DockingManager, OnCloseReplacesTheDefaultHide)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    TDockPanel* closed = nullptr;
    f.P("A")->OnClose = [&closed](TDockPanel* p) { closed = p; };
    f.P("A")->CaptionBar()->CloseButton()->click();
    EXPECT_EQ(closed, f.P("A"));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("A")));
}

TEST(DockingManager, DestroyFromTheHideEventFreesThePanel)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    TDockPanel* panel = f.P("D");
    const QPointer<TDockPanel> guard(panel);
    panel->OnHideEx = [](TDockPanel*, TDockHideAction& Action) { Action = TDockHideAction::Destroy; };
    f.Manager->HidePanel(panel);
    EXPECT_FALSE(f.Manager->Controls().contains(panel));
    EXPECT_EQ(f.Manager->FindPanel(QStringLiteral("{D}")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // The rest of the arrangement is untouched and a new panel with the same key can come.
    EXPECT_TRUE(f.Manager->IsShowing(f.P("A")));
    EXPECT_NE(f.Add(QStringLiteral("D")), nullptr);
}

TEST(DockingManager, ShowPanelPutsAPanelBackWhereItWasOrBesideTheLastDocked)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    const QRect c = f.Manager->PanelRect(f.P("C"));
    f.Manager->HidePanel(f.P("C"));
    EXPECT_TRUE(f.Manager->PanelRect(f.P("C")).isNull());
    f.Manager->ShowPanel(f.P("C"));
    EXPECT_EQ(f.Manager->PanelRect(f.P("C")), c);

    // Never placed: beside the panel docked last, here a tab (D), so as a further tab.
    QSignalSpy shown(f.Manager, &TDockingManager::PanelShown);
    f.Manager->ShowPanel(f.P("E"));
    EXPECT_EQ(f.Manager->TabGroup(f.P("E")), (QList<TDockPanel*>{f.P("A"), f.P("D"), f.P("E")}));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("E")));
    EXPECT_EQ(shown.count(), 1);

    // Docked last beside another: to its right.
    f.Manager->HidePanel(f.P("E"));
    f.Manager->FreePanel(f.P("E"));
    TDockPanel* e = f.Add(QStringLiteral("E"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("D"), f.P("C"), TDockRegion::Bottom));
    f.Manager->ShowPanel(e);
    const QRect d = f.Manager->PanelRect(f.P("D"));
    EXPECT_EQ(f.Manager->PanelRect(e).left(), d.right() + 1 + f.Manager->SplitterSize());
    EXPECT_EQ(f.Manager->PanelRect(e).top(), d.top());
    EXPECT_EQ(shown.count(), 2);
}

} // namespace
