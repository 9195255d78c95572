// The docking layer over a 1000 x 600 main window on the offscreen platform: docking in each region,
// splits beside a tab group and beside a group of places, moving edges, floating, tab groups and what
// "showing" means, hide events, the lock against caption drags, maximise and restore, active control
// and the stream.
#include "mainwindow/widgets/docking/DockingManager.h"

#include "DockGeometry.h"

#include "mainwindow/widgets/docking/DockAutoHide.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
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

// Many panels docked as tabs at once end as docking them one by one does: in their order, the last
// in front, in the same place; the target itself and unknown panels are passed over. Hiding them all
// at once leaves none in the arrangement, and showing one puts it back in the group.
TEST(DockingManager, PanelsDockedInsideAtOnceEndAsDockedOneByOne)
{
    DockingFixture one;
    DockingFixture all;
    for (DockingFixture* f : {&one, &all}) {
        f->Manager->SetMainItem(f->P("A"));
        ASSERT_TRUE(f->Manager->DockPanel(f->P("B"), f->P("A"), TDockRegion::Right));
    }
    for (const char* name : {"C", "D", "E"})
        ASSERT_TRUE(one.Manager->DockPanel(one.P(name), one.P("B"), TDockRegion::Inside));
    ASSERT_TRUE(
        all.Manager->DockPanelsInside({all.P("C"), nullptr, all.P("B"), all.P("D"), all.P("E")}, all.P("B")));
    // A target that is not docked takes nothing.
    TDockPanel* hidden = all.Add(QStringLiteral("F"));
    EXPECT_FALSE(all.Manager->DockPanelsInside({all.P("A")}, hidden));
    EXPECT_TRUE(all.Manager->IsShowing(all.P("A")));

    const auto names = [](const QList<TDockPanel*>& Panels) {
        QStringList list;
        for (TDockPanel* p : Panels)
            list << p->Caption();
        return list;
    };
    EXPECT_EQ(names(all.Manager->TabGroup(all.P("B"))), names(one.Manager->TabGroup(one.P("B"))));
    EXPECT_EQ(names(all.Manager->TabGroup(all.P("B"))), (QStringList{"B", "C", "D", "E"}));
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(all.Manager->IsShowing(all.P(name)), one.Manager->IsShowing(one.P(name)));
        EXPECT_EQ(all.Manager->PanelRect(all.P(name)), one.Manager->PanelRect(one.P(name)));
    }
    EXPECT_TRUE(all.Manager->IsShowing(all.P("E")));

    all.Manager->HideAllPanels();
    for (TDockPanel* panel : all.Manager->Controls())
        EXPECT_FALSE(all.Manager->IsInArrangement(panel)) << panel->Caption().toStdString();
    all.Manager->ShowPanel(all.P("D"));
    all.Manager->ShowPanel(all.P("C"));
    EXPECT_EQ(names(all.Manager->TabGroup(all.P("C"))), (QStringList{"C", "D"}));
    EXPECT_TRUE(all.Manager->IsShowing(all.P("C")));
}

// Which tab is in front is asked on every idle turn; answering must not lay the window out (a layout
// pass moves and resizes every panel and runs their handlers from inside the idle turn).
TEST(DockingManager, IsShowingNamesTheFrontTabWithoutALayoutPass)
{
    DockingFixture f;
    f.FourPanelsAndTabs(); // D in front of A, B right of them, C below B
    // A change that waits for the next layout pass: B and C would get other widths then.
    f.Window->resizeDocks({f.P("B")}, {kWidth / 4}, Qt::Horizontal);
    const auto geometries = [&f] {
        std::vector<QRect> rects;
        for (TDockPanel* panel : f.Manager->Controls())
            rects.push_back(panel->geometry());
        return rects;
    };
    const std::vector<QRect> before = geometries();

    EXPECT_TRUE(f.Manager->IsShowing(f.P("D")));
    EXPECT_FALSE(f.Manager->IsShowing(f.P("A")));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("B")));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("C")));
    EXPECT_FALSE(f.Manager->IsShowing(f.P("E")));
    EXPECT_EQ(geometries(), before) << "asking laid the window out";
    f.Window->layout()->activate();
    EXPECT_NE(geometries(), before) << "no layout pass was pending: the case shows nothing";

    // The front tab changes by the user's click on the tab bar, by bringing a panel back and by hiding
    // the front one; the answers follow at once.
    QTabBar* bar = f.Window->findChild<QTabBar*>();
    for (QTabBar* candidate : f.Window->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        if (!candidate->isHidden() && candidate->count() == 2)
            bar = candidate;
    ASSERT_TRUE(bar);
    bar->setCurrentIndex(bar->currentIndex() == 0 ? 1 : 0);
    EXPECT_TRUE(f.Manager->IsShowing(f.P("A")));
    EXPECT_FALSE(f.Manager->IsShowing(f.P("D")));
    f.Manager->ShowPanel(f.P("D"));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("D")));
    EXPECT_FALSE(f.Manager->IsShowing(f.P("A")));
    f.Manager->HidePanel(f.P("D"));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("A")));
    f.Manager->ShowPanel(f.P("D"));
    f.Manager->FloatPanel(f.P("D"), QRect(100, 100, 300, 200));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("A")));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("D")));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("D"), f.P("A"), TDockRegion::Inside));
    f.Manager->FreePanel(f.P("D"));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("A")));
}

struct TabbedSplitCase
{
    const char* Name;
    TDockRegion Region;
    /// The other tabs of the target are hidden: Qt still keeps the target in a tab container.
    bool OthersHidden;
};

class TabbedSplitTest : public ::testing::TestWithParam<TabbedSplitCase>
{
};

// Qt loses both panels when it splits inside a tab container; the layer goes beside the whole group.
TEST_P(TabbedSplitTest, GoesBesideTheWholeTabGroupWhichStaysTabbed)
{
    DockingFixture f;
    const TabbedSplitCase& c = GetParam();
    f.Manager->SetMainItem(f.P("A"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("B"), f.P("A"), TDockRegion::Right));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("C"), f.P("B"), TDockRegion::Inside));
    if (c.OthersHidden)
        f.Manager->HidePanel(f.P("C"));
    const QRect a = f.Manager->PanelRect(f.P("A"));

    ASSERT_TRUE(f.Manager->DockPanel(f.P("D"), f.P("B"), c.Region));
    f.Manager->ShowPanel(f.P("C"));
    const QRect d = f.Manager->PanelRect(f.P("D"));
    const QRect group = f.Manager->PanelRect(f.P("C"));
    EXPECT_TRUE(InSite(d));
    EXPECT_TRUE(InSite(group));
    EXPECT_EQ(f.Manager->TabGroup(f.P("B")), (QList<TDockPanel*>{f.P("B"), f.P("C")}));
    ExpectBeside(d, group, c.Region);
    EXPECT_EQ(f.Manager->PanelRect(f.P("A")), a);
    if (!c.OthersHidden) {
        // The front tab stays in front.
        f.Manager->HidePanel(f.P("D"));
        EXPECT_TRUE(f.Manager->IsShowing(f.P("C")));
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, TabbedSplitTest,
                         ::testing::Values(TabbedSplitCase{"Left", TDockRegion::Left, false},
                                           TabbedSplitCase{"Top", TDockRegion::Top, false},
                                           TabbedSplitCase{"Right", TDockRegion::Right, false},
                                           TabbedSplitCase{"Bottom", TDockRegion::Bottom, false},
                                           TabbedSplitCase{"RightOfLoneTab", TDockRegion::Right, true},
                                           TabbedSplitCase{"BelowLoneTab", TDockRegion::Bottom, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct GroupCase
{
    const char* Name;
    TDockRegion Region;
    /// The upper place of the group is a tab group (B with E behind it).
    bool UpperTabbed;
    /// Only the group is docked: it fills the site.
    bool GroupIsSite;
};

class GroupSplitTest : public ::testing::TestWithParam<GroupCase>
{
};

// A is left of a group of B over C; D goes beside the group C sits in, which keeps B over C.
TEST_P(GroupSplitTest, GoesBesideTheSplitHoldingTheTarget)
{
    DockingFixture f;
    const GroupCase& c = GetParam();
    f.Manager->SetMainItem(f.P("B"));
    if (!c.GroupIsSite) {
        ASSERT_TRUE(f.Manager->DockPanel(f.P("A"), f.P("B"), TDockRegion::Left));
    }
    ASSERT_TRUE(f.Manager->DockPanel(f.P("C"), f.P("B"), TDockRegion::Bottom));
    if (c.UpperTabbed) {
        ASSERT_TRUE(f.Manager->DockPanel(f.P("E"), f.P("B"), TDockRegion::Inside));
        f.Manager->ShowPanel(f.P("B"));
    }
    const QRect a = f.Manager->PanelRect(f.P("A"));
    const QRect groupBefore = f.Manager->PanelRect(f.P("B")).united(f.Manager->PanelRect(f.P("C")));

    ASSERT_TRUE(f.Manager->DockPanelBesideGroup(f.P("D"), f.P("C"), c.Region));
    const QRect b = f.Manager->PanelRect(f.P("B"));
    const QRect cr = f.Manager->PanelRect(f.P("C"));
    const QRect d = f.Manager->PanelRect(f.P("D"));
    for (const QRect& r : {b, cr, d})
        EXPECT_TRUE(InSite(r));
    // The group keeps B over C, sharing one column.
    EXPECT_LT(b.bottom(), cr.top());
    EXPECT_EQ(b.left(), cr.left());
    EXPECT_EQ(b.right(), cr.right());
    ExpectBeside(d, b.united(cr), c.Region);
    // Together they take the group's place; A keeps its own.
    EXPECT_EQ(b.united(cr).united(d), groupBefore);
    EXPECT_EQ(f.Manager->PanelRect(f.P("A")), a);
    if (c.UpperTabbed) {
        EXPECT_EQ(f.Manager->TabGroup(f.P("B")), (QList<TDockPanel*>{f.P("B"), f.P("E")}));
        EXPECT_TRUE(f.Manager->IsShowing(f.P("B")));
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, GroupSplitTest,
                         ::testing::Values(GroupCase{"Left", TDockRegion::Left, false, false},
                                           GroupCase{"Top", TDockRegion::Top, false, false},
                                           GroupCase{"Right", TDockRegion::Right, false, false},
                                           GroupCase{"Bottom", TDockRegion::Bottom, false, false},
                                           GroupCase{"RightWithTabs", TDockRegion::Right, true, false},
                                           GroupCase{"TopWithTabs", TDockRegion::Top, true, false},
                                           GroupCase{"RightOfTheWholeSite", TDockRegion::Right, false, true},
                                           GroupCase{"LeftOfTheWholeSite", TDockRegion::Left, true, true}),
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

// --- registration and the site

TEST(DockingManager, AddPanelRegistersAHiddenPanelWithAKey)
{
    QMainWindow window;
    window.resize(kWidth, kHeight);
    TDockingManager manager(window);
    std::vector<TDockPanel*> registered;
    manager.OnRegister = [&registered](TDockPanel* Panel) { registered.push_back(Panel); };
    TDockPanel* named = manager.AddPanel(QStringLiteral("{45E9F45F-FB1B-455C-8CD8-8C0548606545}"),
                                         QStringLiteral("Search Results"));
    TDockPanel* unnamed = manager.AddPanel(QString(), QStringLiteral("Cloned Panel"));
    EXPECT_EQ(registered, (std::vector<TDockPanel*>{named, unnamed}));
    EXPECT_EQ(manager.Controls(), (QList<TDockPanel*>{named, unnamed}));
    EXPECT_EQ(named->Caption(), QStringLiteral("Search Results"));
    EXPECT_EQ(named->CaptionBar(), named->titleBarWidget());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"))
                    .match(unnamed->Key())
                    .hasMatch())
        << unnamed->Key().toStdString();
    EXPECT_EQ(manager.FindPanel(unnamed->Key()), unnamed);
    EXPECT_FALSE(manager.IsInArrangement(named));
    EXPECT_FALSE(manager.IsShowing(named));
    EXPECT_TRUE(manager.TabGroup(named).isEmpty());
    auto* content = new QLabel;
    named->setWidget(content);
    EXPECT_EQ(TDockingManager::PanelOf(content), named);
    EXPECT_EQ(TDockingManager::PanelOf(&window), nullptr);
}

TEST(DockingManager, SiteIsTheAreaBetweenTheBars)
{
    DockingFixture f;
    f.Window->setMenuBar(new QMenuBar);
    f.Window->menuBar()->addMenu(QStringLiteral("&View"));
    auto* top = new QToolBar;
    top->addAction(QStringLiteral("Go"));
    f.Window->addToolBar(Qt::TopToolBarArea, top);
    auto* left = new QToolBar;
    left->addAction(QStringLiteral("Up"));
    f.Window->addToolBar(Qt::LeftToolBarArea, left);
    f.Window->statusBar()->showMessage(QStringLiteral("Ready"));
    f.Manager->SetMainItem(f.P("A"));

    const QRect site = f.Manager->SiteRect();
    EXPECT_GT(site.top(), f.Window->menuBar()->geometry().bottom());
    EXPECT_GT(site.left(), 0);
    EXPECT_LT(site.bottom(), f.Window->statusBar()->geometry().top());
    EXPECT_EQ(site.right(), kWidth - 1);
    // The main item fills the site exactly; site coordinates start at its corner.
    EXPECT_EQ(f.P("A")->geometry(), site);
    EXPECT_EQ(f.Manager->PanelRect(f.P("A")), QRect(QPoint(0, 0), site.size()));
}

TEST(DockingManager, SplitterSizeIsTheSeparatorWidth)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("B"), f.P("A"), TDockRegion::Right));
    for (int size : {4, 10, 32}) {
        f.Manager->SetSplitterSize(size);
        EXPECT_EQ(f.Manager->SplitterSize(), size);
        EXPECT_EQ(f.Manager->PanelRect(f.P("B")).left() - f.Manager->PanelRect(f.P("A")).right() - 1, size);
    }
}

TEST(DockingManager, WindowOutlivesItsManager)
{
    QMainWindow window;
    window.resize(kWidth, kHeight);
    auto manager = std::make_unique<TDockingManager>(window);
    TDockPanel* panel = manager->AddPanel(QStringLiteral("{A}"), QStringLiteral("A"));
    manager->SetMainItem(panel);
    EXPECT_NE(window.style(), QApplication::style());
    manager.reset();
    // The window went back to the application's style and still lays out its dock.
    EXPECT_EQ(window.style(), QApplication::style());
    window.layout()->activate();
    EXPECT_EQ(panel->geometry(), QRect(0, 0, kWidth, kHeight));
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

// --- lock and actions

/// What the user does on a panel's caption bar with the plain left button.
enum class CaptionGesture
{
    Drag,
    DoubleClick,
};

struct LockCase
{
    const char* Name;
    CaptionGesture Gesture;
    bool Locked;
    /// Whether the panel ends floating (a double-click floats an unlocked panel).
    bool Floats;
    /// Whether the panel stays where it was docked.
    bool StaysInPlace;
};

class LockTest : public ::testing::TestWithParam<LockCase>
{
};

TEST_P(LockTest, KeepsCaptionDragsAndDoubleClicksFromUndockingWhileLocked)
{
    const LockCase& c = GetParam();
    DockingFixture f;
    f.Show();
    f.FourPanelsAndTabs();
    f.Manager->SetLocked(c.Locked);
    TDockPanel* panel = f.P("B");
    const QRect before = f.Manager->PanelRect(panel);
    TDockCaptionBar* caption = panel->CaptionBar();
    const QPoint grip(caption->width() / 3, caption->height() / 2);
    if (c.Gesture == CaptionGesture::DoubleClick) {
        QTest::mouseDClick(caption, Qt::LeftButton, Qt::NoModifier, grip);
    } else {
        QTest::mousePress(caption, Qt::LeftButton, Qt::NoModifier, grip);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(caption, grip + QPoint(-40 * step, 30 * step));
        QTest::mouseRelease(caption, Qt::LeftButton, Qt::NoModifier, grip + QPoint(-400, 300));
    }
    EXPECT_EQ(panel->isFloating(), c.Floats);
    if (c.StaysInPlace) {
        EXPECT_EQ(f.Manager->PanelRect(panel), before);
    }
    EXPECT_EQ(panel->features().testFlag(QDockWidget::DockWidgetMovable), !c.Locked);
    EXPECT_EQ(caption->Locked(), c.Locked);
    EXPECT_EQ(caption->DragEnabled(), !c.Locked);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, LockTest,
    ::testing::Values(LockCase{"LockedDrag", CaptionGesture::Drag, true, false, true},
                      LockCase{"LockedDoubleClick", CaptionGesture::DoubleClick, true, false, true},
                      // The controls: the same gestures undock it when unlocked; dragging needs no
                      // modifier key.
                      LockCase{"UnlockedDrag", CaptionGesture::Drag, false, true, false},
                      LockCase{"UnlockedDoubleClick", CaptionGesture::DoubleClick, false, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DockingManager, SeparatorsStillResizeWhileLocked)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetLocked(true);
    f.Manager->SetPanelEdge(f.P("B"), TDockEdge::Left, 300);
    EXPECT_LE(std::abs(f.Manager->PanelRect(f.P("B")).left() - 300), f.Manager->SplitterSize());

    // The user drags the separator between the Bible column and B with the mouse.
    f.Show();
    const int left = f.Manager->PanelRect(f.P("B")).left();
    const QPoint grip(left - f.Manager->SplitterSize() / 2 - 1, 100);
    QTest::mousePress(f.Window.get(), Qt::LeftButton, Qt::NoModifier, grip);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(f.Window.get(), grip + QPoint(10 * step, 0));
    QCoreApplication::processEvents();
    QTest::mouseRelease(f.Window.get(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(100, 0));
    EXPECT_EQ(f.Manager->PanelRect(f.P("B")).left(), left + 100);
}

struct UndockCase
{
    const char* Name;
    bool Locked;
    bool Maximized;
    bool AutoHidden;
    /// What `OnUpdateActions` makes of it (null: left alone).
    int Override; // -1 none, 0 disable, 1 enable
    bool Expected;
};

class UndockActionTest : public ::testing::TestWithParam<UndockCase>
{
};

TEST_P(UndockActionTest, FollowsLockMaximiseAutoHideAndTheOwner)
{
    const UndockCase& c = GetParam();
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetLocked(false);
    f.Manager->SetAutoHideEnabled(true);
    f.Manager->OnUpdateActions = [&c](TDockPanel*, TDockPanelActions& Actions) {
        if (c.Override >= 0)
            Actions.UndockEnabled = c.Override == 1;
    };
    TDockPanel* panel = f.P("C");
    if (c.AutoHidden)
        f.Manager->SetAutoHide(panel, true);
    if (c.Maximized)
        f.Manager->MaximizePanel(f.P("A"));
    f.Manager->SetLocked(c.Locked);
    EXPECT_EQ(panel->UndockAction()->isEnabled(), c.Expected);
    EXPECT_EQ(panel->CaptionBar()->DragEnabled(), c.Expected);
    EXPECT_EQ(panel->features().testFlag(QDockWidget::DockWidgetMovable), c.Expected);
    EXPECT_EQ(panel->features().testFlag(QDockWidget::DockWidgetFloatable), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(States, UndockActionTest,
                         ::testing::Values(UndockCase{"Unlocked", false, false, false, -1, true},
                                           UndockCase{"Locked", true, false, false, -1, false},
                                           UndockCase{"SomePanelMaximized", false, true, false, -1, false},
                                           UndockCase{"AutoHidden", false, false, true, -1, false},
                                           UndockCase{"OwnerDisables", false, false, false, 0, false},
                                           // The layer's rule comes first; the owner may still enable.
                                           UndockCase{"OwnerEnablesWhileLocked", true, false, false, 1,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DockingManager, FloatingPanelThatMayNotDockGetsNoDockArea)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    f.Manager->SetLocked(false);
    bool mayDock = false;
    f.Manager->OnCanDock = [&mayDock](TDockPanel*) { return mayDock; };
    f.Manager->FloatPanel(f.P("B"), QRect(100, 100, 200, 200));
    EXPECT_EQ(f.P("B")->allowedAreas(), Qt::NoDockWidgetArea);
    EXPECT_FALSE(f.P("B")->features().testFlag(QDockWidget::DockWidgetFloatable));
    EXPECT_TRUE(f.Manager->IsFloating(f.P("B")));
    mayDock = true;
    f.Manager->UpdateDocking();
    EXPECT_EQ(f.P("B")->allowedAreas(), Qt::AllDockWidgetAreas);
    // Locked, nothing docks by the user's hand.
    f.Manager->SetLocked(true);
    EXPECT_EQ(f.P("B")->allowedAreas(), Qt::NoDockWidgetArea);
}

TEST(DockingManager, UndockActionFloatsThePanelWhereItIs)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetLocked(false);
    const QSize size = f.P("C")->size();
    f.P("C")->UndockAction()->trigger();
    EXPECT_TRUE(f.Manager->IsFloating(f.P("C")));
    EXPECT_EQ(f.P("C")->size(), size);
    EXPECT_FALSE(f.P("C")->UndockAction()->isEnabled());
}

// --- maximise

TEST(DockingManager, MaximiseAndRestoreGiveTheSameArrangement)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->FloatPanel(f.P("E"), QRect(50, 60, 200, 180));
    f.Manager->SetPanelEdge(f.P("B"), TDockEdge::Left, 420);
    const QByteArray before = f.Manager->SaveToStream();
    std::vector<QRect> rects;
    for (TDockPanel* panel : f.Manager->Controls())
        rects.push_back(f.Manager->PanelRect(panel));
    int hideEvents = 0;
    for (TDockPanel* panel : f.Manager->Controls())
        panel->OnHideEx = [&hideEvents](TDockPanel*, TDockHideAction&) { ++hideEvents; };

    f.Manager->MaximizePanel(f.P("C"));
    EXPECT_EQ(f.Manager->MaximizedPanel(), f.P("C"));
    EXPECT_EQ(f.Manager->PanelRect(f.P("C")), QRect(0, 0, kWidth, kHeight));
    EXPECT_TRUE(f.P("C")->CaptionBar()->Maximized());
    for (const char* other : {"A", "B", "D", "E"}) {
        EXPECT_FALSE(f.Manager->IsShowing(f.P(other))) << other;
        EXPECT_TRUE(f.Manager->IsInArrangement(f.P(other))) << other;
    }
    // Saved while maximised: the arrangement to come back to, and the maximised panel.
    QByteArray maximized = f.Manager->SaveToStream();

    // Another panel replaces the maximised one; the kept arrangement stays.
    f.Manager->MaximizePanel(f.P("A"));
    EXPECT_FALSE(f.P("C")->CaptionBar()->Maximized());
    EXPECT_EQ(f.Manager->PanelRect(f.P("A")), QRect(0, 0, kWidth, kHeight));
    EXPECT_FALSE(f.Manager->IsShowing(f.P("C")));

    f.Manager->RestoreMaximized();
    EXPECT_EQ(f.Manager->MaximizedPanel(), nullptr);
    EXPECT_FALSE(f.P("A")->CaptionBar()->Maximized());
    EXPECT_EQ(f.Manager->SaveToStream(), before);
    std::vector<QRect> after;
    for (TDockPanel* panel : f.Manager->Controls())
        after.push_back(f.Manager->PanelRect(panel));
    EXPECT_EQ(after, rects);
    EXPECT_TRUE(f.Manager->IsFloating(f.P("E")));
    EXPECT_EQ(hideEvents, 0);

    // The stream saved while maximised maximises again and restores to the same arrangement.
    ASSERT_TRUE(f.Manager->LoadFromStream(maximized));
    EXPECT_EQ(f.Manager->MaximizedPanel(), f.P("C"));
    EXPECT_EQ(f.Manager->SaveToStream(), maximized);
    f.Manager->RestoreMaximized();
    EXPECT_EQ(f.Manager->SaveToStream(), before);
}

TEST(DockingManager, DiscardMaximizedKeepsTheSiteAndGivesTheButtonBack)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->MaximizePanel(f.P("B"));
    f.Manager->DiscardMaximized();
    EXPECT_EQ(f.Manager->MaximizedPanel(), nullptr);
    EXPECT_FALSE(f.P("B")->CaptionBar()->Maximized());
    EXPECT_EQ(f.Manager->PanelRect(f.P("B")), QRect(0, 0, kWidth, kHeight));
    EXPECT_FALSE(f.Manager->IsInArrangement(f.P("A")));
    // Nothing is kept to come back to.
    f.Manager->RestoreMaximized();
    EXPECT_FALSE(f.Manager->IsInArrangement(f.P("A")));
}

TEST(DockingManager, CustomButtonAsksTheOwner)
{
    DockingFixture f;
    f.Manager->SetMainItem(f.P("A"));
    QSignalSpy clicked(f.Manager, &TDockingManager::CustomButtonClicked);
    f.P("A")->CaptionBar()->MaximizeButton()->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<TDockPanel*>(), f.P("A"));
    EXPECT_EQ(f.Manager->MaximizedPanel(), nullptr);
}

// --- auto-hide

TEST(DockingManager, AutoHideOnlyWhileEnabledAndThePinTakesItBack)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetAutoHide(f.P("C"), true);
    EXPECT_FALSE(f.Manager->IsAutoHidden(f.P("C")));
    EXPECT_FALSE(f.P("C")->CaptionBar()->AutoHideAllowed());

    f.Manager->SetAutoHideEnabled(true);
    EXPECT_TRUE(f.P("C")->CaptionBar()->AutoHideAllowed());
    f.P("C")->CaptionBar()->AutoHideButton()->click();
    EXPECT_TRUE(f.Manager->IsAutoHidden(f.P("C")));
    EXPECT_TRUE(f.P("C")->AutoHideAction()->isChecked());
    EXPECT_NE(f.Manager->AutoHideEdge(f.P("C")), Qt::NoDockWidgetArea);
    EXPECT_TRUE(f.Manager->IsInArrangement(f.P("C")));
    EXPECT_FALSE(f.Manager->IsDocked(f.P("C")));

    Q_EMIT f.Manager->AutoHide().PinClicked(f.P("C"));
    EXPECT_FALSE(f.Manager->IsAutoHidden(f.P("C")));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("C")));
}

// --- the stream

TEST(DockingManager, StreamRoundTripKeepsPlacesAndAutoHiddenPanels)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetPanelEdge(f.P("C"), TDockEdge::Top, 250);
    f.Manager->SetAutoHideEnabled(true);
    f.Manager->SetAutoHide(f.P("C"), true);
    ASSERT_TRUE(f.Manager->IsAutoHidden(f.P("C")));
    const Qt::DockWidgetArea edge = f.Manager->AutoHideEdge(f.P("C"));
    const QByteArray stream = f.Manager->SaveToStream();
    std::vector<QRect> rects;
    for (const char* name : {"A", "B", "D"})
        rects.push_back(f.Manager->PanelRect(f.P(name)));
    f.Manager->SetAutoHide(f.P("C"), false);
    const QRect c = f.Manager->PanelRect(f.P("C"));

    // A new window with the same panels, arranged otherwise.
    DockingFixture g;
    g.Manager->SetMainItem(g.P("E"));
    ASSERT_TRUE(g.Manager->DockPanel(g.P("A"), g.P("E"), TDockRegion::Bottom));
    ASSERT_TRUE(g.Manager->LoadFromStream(stream));
    EXPECT_TRUE(g.Manager->IsAutoHidden(g.P("C")));
    EXPECT_EQ(g.Manager->AutoHideEdge(g.P("C")), edge);
    EXPECT_FALSE(g.Manager->IsInArrangement(g.P("E")));
    std::vector<QRect> loaded;
    for (const char* name : {"A", "B", "D"})
        loaded.push_back(g.Manager->PanelRect(g.P(name)));
    EXPECT_EQ(loaded, rects);
    EXPECT_EQ(g.Manager->TabGroup(g.P("A")), (QList<TDockPanel*>{g.P("A"), g.P("D")}));
    EXPECT_EQ(g.Manager->SaveToStream(), stream);
    g.Manager->SetAutoHide(g.P("C"), false);
    EXPECT_EQ(g.Manager->PanelRect(g.P("C")), c);
}

// A window left maximised starts hidden at its normal size, and its arrangement was saved at the
// maximised size. Qt would keep such a loaded state aside and put it back when the window manager
// maximises the window: the changes made since would be undone and the copy would reach the layout
// items they freed (the program crashed at start-up).
TEST(DockingManager, StreamLoadedIntoAHiddenMaximisedWindowTakesEffectAtOnce)
{
    constexpr QSize kMaximised(1800, 1200);
    DockingFixture saved;
    saved.Window->resize(kMaximised);
    saved.FourPanelsAndTabs();
    const QByteArray stream = saved.Manager->SaveToStream();

    DockingFixture f;
    const QRect normal(40, 30, kWidth, kHeight);
    f.Window->setGeometry(normal);
    f.Window->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(f.Manager->LoadFromStream(stream));
    EXPECT_EQ(f.Window->windowState(), Qt::WindowMaximized);
    EXPECT_EQ(f.Window->normalGeometry(), normal);
    // As the start-up goes on: a panel joins the arrangement and a panel made for the load is freed.
    ASSERT_TRUE(f.Manager->DockPanel(f.P("E"), f.P("B"), TDockRegion::Bottom));
    f.Manager->FreePanel(f.P("C"));

    // The window manager maximises the window.
    f.Window->resize(kMaximised);
    f.Window->layout()->activate();
    EXPECT_TRUE(f.Manager->IsDocked(f.P("E")));
    ExpectBeside(f.Manager->PanelRect(f.P("E")), f.Manager->PanelRect(f.P("B")), TDockRegion::Bottom);
    EXPECT_EQ(f.Manager->TabGroup(f.P("A")), (QList<TDockPanel*>{f.P("A"), f.P("D")}));
    const QRect site(QPoint(0, 0), kMaximised);
    for (const char* name : {"D", "B", "E"})
        EXPECT_TRUE(site.contains(f.Manager->PanelRect(f.P(name)))) << name;
    // The saved column widths came back.
    EXPECT_EQ(f.Manager->PanelRect(f.P("D")).width(), saved.Manager->PanelRect(saved.P("D")).width());
}

// A panel that the stream has hidden was placed by it: showing it in a new window puts it back where the
// stream has it (below B across its column; Qt shares the column out anew), not beside the panel docked
// last. A panel the stream does not name still goes there.
TEST(DockingManager, PanelsAStreamHasHiddenComeBackWhereTheStreamHasThem)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetPanelEdge(f.P("C"), TDockEdge::Top, 400);
    const QRect c = f.Manager->PanelRect(f.P("C"));
    f.Manager->HidePanel(f.P("C"));
    const QByteArray stream = f.Manager->SaveToStream();

    DockingFixture g;
    TDockPanel* unnamed = g.Add(QStringLiteral("F"));
    g.Manager->SetMainItem(g.P("E"));
    ASSERT_TRUE(g.Manager->LoadFromStream(stream));
    ASSERT_FALSE(g.Manager->IsInArrangement(g.P("C")));
    g.Manager->ShowPanel(g.P("C"));
    const QRect shown = g.Manager->PanelRect(g.P("C"));
    ExpectBeside(shown, g.Manager->PanelRect(g.P("B")), TDockRegion::Bottom);
    EXPECT_EQ(shown.left(), c.left());
    EXPECT_EQ(shown.right(), c.right());
    EXPECT_EQ(shown.bottom(), c.bottom());
    EXPECT_FALSE(g.Manager->IsTabbed(g.P("C")));
    // The panel made after the stream was written: beside the panel docked last, as before.
    g.Manager->ShowPanel(unnamed);
    EXPECT_TRUE(g.Manager->IsDocked(unnamed));
    EXPECT_TRUE(InSite(g.Manager->PanelRect(unnamed)));
}

/// A stream like `SaveToStream` writes, from its parts.
QByteArray Envelope(quint32 Magic, quint32 Version, const QByteArray& State,
                    const QList<QPair<QString, qint32>>& AutoHidden, const QString& Maximized,
                    std::optional<qint32> Count = {}, const QRect& Place = QRect(0, 0, 100, 100),
                    const QList<QPair<QString, QRect>>& Hidden = {}, std::optional<qint32> HiddenCount = {})
{
    QByteArray result;
    QDataStream out(&result, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << Version << State << Count.value_or(qint32(AutoHidden.size()));
    for (const auto& [key, edge] : AutoHidden)
        out << key << edge << Place;
    out << Maximized;
    // Version 2 adds the places of the panels hidden from a place of their own.
    if (Version >= 2) {
        out << HiddenCount.value_or(qint32(Hidden.size()));
        for (const auto& [key, place] : Hidden)
            out << key << place << QSize(kWidth, kHeight);
    }
    return result;
}

constexpr quint32 kMagic = 0x4F444B31;

struct BadStreamCase
{
    const char* Name;
    std::function<QByteArray(const QByteArray& Good, const QByteArray& QtState)> Make;
};

class BadStreamTest : public ::testing::TestWithParam<BadStreamCase>
{
};

TEST_P(BadStreamTest, IsRefusedAndChangesNothing)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetAutoHideEnabled(true);
    f.Manager->SetAutoHide(f.P("C"), true);
    const QByteArray good = f.Manager->SaveToStream();
    const QByteArray qtState = f.Window->saveState();
    // Something else in place, so a partial load would show.
    f.Manager->SetAutoHide(f.P("C"), false);
    f.Manager->SetMainItem(f.P("B"));
    ASSERT_TRUE(f.Manager->DockPanel(f.P("E"), f.P("B"), TDockRegion::Top));
    f.Manager->MaximizePanel(f.P("E"));
    const QByteArray before = f.Manager->SaveToStream();

    EXPECT_FALSE(f.Manager->LoadFromStream(GetParam().Make(good, qtState)));
    EXPECT_EQ(f.Manager->SaveToStream(), before);
    EXPECT_EQ(f.Manager->MaximizedPanel(), f.P("E"));
    EXPECT_FALSE(f.Manager->IsAutoHidden(f.P("C")));
    // The good stream itself loads (the cases differ from it only where they say).
    EXPECT_TRUE(f.Manager->LoadFromStream(good));
    EXPECT_TRUE(f.Manager->IsAutoHidden(f.P("C")));
}

using Q = QList<QPair<QString, qint32>>;

INSTANTIATE_TEST_SUITE_P(Streams, BadStreamTest,
                         ::testing::Values(BadStreamCase{"Empty",
                                                         [](const QByteArray&, const QByteArray&) {
                                                             return QByteArray();
                                                         }},
                                           BadStreamCase{"WrongMagic",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(0x4F444B32, 1, s, {}, {});
                                                         }},
                                           BadStreamCase{"NewerVersion",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 3, s, {}, {});
                                                         }},
                                           BadStreamCase{"VersionZero",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 0, s, {}, {});
                                                         }},
                                           BadStreamCase{"TruncatedInTheHeader",
                                                         [](const QByteArray& g, const QByteArray&) {
                                                             return g.left(6);
                                                         }},
                                           BadStreamCase{"TruncatedInQtState",
                                                         [](const QByteArray& g, const QByteArray&) {
                                                             return g.left(40);
                                                         }},
                                           BadStreamCase{"TruncatedInTheAutoHiddenList",
                                                         [](const QByteArray& g, const QByteArray&) {
                                                             return g.left(g.size() - 10);
                                                         }},
                                           BadStreamCase{"LastByteMissing",
                                                         [](const QByteArray& g, const QByteArray&) {
                                                             return g.left(g.size() - 1);
                                                         }},
                                           BadStreamCase{"TrailingBytes",
                                                         [](const QByteArray& g, const QByteArray&) {
                                                             return g + "x";
                                                         }},
                                           BadStreamCase{
                                               "QtStateGarbage",
                                               [](const QByteArray&, const QByteArray&) {
                                                   return Envelope(
                                                       kMagic, 1,
                                                       QByteArray("\xff\x00\x00\x00garbage in the state", 23),
                                                       {}, {});
                                               }},
                                           BadStreamCase{"QtStateCutShort",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 1, s.left(s.size() / 2),
                                                                             {}, {});
                                                         }},
                                           BadStreamCase{"QtStateEmpty",
                                                         [](const QByteArray&, const QByteArray&) {
                                                             return Envelope(kMagic, 1, {}, {}, {});
                                                         }},
                                           BadStreamCase{"EdgeNotAnEdge",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 1, s,
                                                                             Q{{QStringLiteral("{C}"), 3}},
                                                                             {});
                                                         }},
                                           BadStreamCase{"PlaceNotARectangle",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(
                                                                 kMagic, 1, s, Q{{QStringLiteral("{C}"), 1}},
                                                                 {}, {}, QRect(QPoint(10, 10), QPoint(4, 4)));
                                                         }},
                                           BadStreamCase{"EmptyKey",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 1, s, Q{{{}, 1}}, {});
                                                         }},
                                           BadStreamCase{"KeyTwice",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 1, s,
                                                                             Q{{QStringLiteral("{C}"), 1},
                                                                               {QStringLiteral("{C}"), 2}},
                                                                             {});
                                                         }},
                                           BadStreamCase{"MaximisedAndAutoHidden",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 1, s,
                                                                             Q{{QStringLiteral("{C}"), 1}},
                                                                             QStringLiteral("{C}"));
                                                         }},
                                           BadStreamCase{"NegativeCount",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 1, s, {}, {}, -1);
                                                         }},
                                           BadStreamCase{"CountBeyondTheData",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 1, s,
                                                                             Q{{QStringLiteral("{C}"), 1}},
                                                                             {}, 0x7fffffff);
                                                         }},
                                           BadStreamCase{"Version2WithoutTheHiddenList",
                                                         [](const QByteArray& g, const QByteArray&) {
                                                             return g.left(g.size() - 4);
                                                         }},
                                           BadStreamCase{"HiddenCountNegative",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 2, s, {}, {}, {}, {}, {}, -1);
                                                         }},
                                           BadStreamCase{"HiddenCountBeyondTheData",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 2, s, {}, {}, {}, {},
                                                                             {{QStringLiteral("{B}"), QRect(0, 0, 9, 9)}},
                                                                             0x7fffffff);
                                                         }},
                                           BadStreamCase{"HiddenPlaceNotARectangle",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 2, s, {}, {}, {}, {},
                                                                             {{QStringLiteral("{B}"), QRect()}});
                                                         }},
                                           BadStreamCase{"HiddenKeyEmpty",
                                                         [](const QByteArray&, const QByteArray& s) {
                                                             return Envelope(kMagic, 2, s, {}, {}, {}, {},
                                                                             {{QString(), QRect(0, 0, 9, 9)}});
                                                         }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A panel hidden from a place of its own and shown again stands where it stood, however often, also when
// the arrangement was saved while it was hidden and loaded into another window (Qt shares the column out
// anew at every show: the panel came back smaller each time). A stream of the first version, without
// the hidden places, still loads.
TEST(DockingManager, APanelShownAgainTakesThePlaceItWasHiddenFrom)
{
    DockingFixture f;
    f.FourPanelsAndTabs();
    f.Manager->SetPanelEdge(f.P("C"), TDockEdge::Top, 400);
    const QRect b = f.Manager->PanelRect(f.P("B"));
    const QRect c = f.Manager->PanelRect(f.P("C"));
    for (int round = 0; round < 3; ++round) {
        f.Manager->HidePanel(f.P("C"));
        f.Manager->ShowPanel(f.P("C"));
        EXPECT_EQ(f.Manager->PanelRect(f.P("C")), c) << round;
        EXPECT_EQ(f.Manager->PanelRect(f.P("B")), b) << round;
    }
    f.Manager->HidePanel(f.P("C"));
    const QByteArray stream = f.Manager->SaveToStream();
    const QByteArray qtState = f.Window->saveState();
    for (int round = 0; round < 3; ++round) {
        DockingFixture g;
        g.Manager->SetMainItem(g.P("E"));
        ASSERT_TRUE(g.Manager->LoadFromStream(stream));
        EXPECT_FALSE(g.Manager->IsShowing(g.P("C")));
        g.Manager->ShowPanel(g.P("C"));
        EXPECT_EQ(g.Manager->PanelRect(g.P("C")), c) << round;
        EXPECT_EQ(g.Manager->PanelRect(g.P("B")), b) << round;
    }

    // Shown again in a taller window: the edge moves in proportion.
    f.Manager->ShowPanel(f.P("C"));
    f.Manager->HidePanel(f.P("C"));
    f.Window->resize(kWidth, 2 * kHeight);
    f.Window->layout()->activate();
    f.Manager->ShowPanel(f.P("C"));
    EXPECT_NEAR(f.Manager->PanelRect(f.P("C")).top(), 2 * c.top(), 2);
    EXPECT_EQ(f.Manager->PanelRect(f.P("C")).bottom(), 2 * kHeight - 1);

    DockingFixture old;
    const QByteArray first = Envelope(0x4F444B31, 1, qtState, {}, {});
    ASSERT_TRUE(old.Manager->LoadFromStream(first));
    // C hidden, B has the whole column.
    EXPECT_EQ(old.Manager->PanelRect(old.P("B")).left(), b.left());
    EXPECT_EQ(old.Manager->PanelRect(old.P("B")).top(), b.top());
    EXPECT_FALSE(old.Manager->IsShowing(old.P("C")));
}

// --- active control

TEST(DockingManager, ActiveControlFollowsTheFocus)
{
    DockingFixture f;
    f.Show();
    f.FourPanelsAndTabs();
    QApplication::setActiveWindow(f.Window.get());
    QSignalSpy changed(f.Manager, &TDockingManager::ActiveControlChanged);

    f.P("C")->widget()->findChild<QLineEdit*>()->setFocus();
    EXPECT_EQ(f.Manager->ActiveControl(), f.P("C"));
    EXPECT_TRUE(f.P("C")->CaptionBar()->Active());
    f.P("B")->widget()->findChild<QLineEdit*>()->setFocus();
    EXPECT_EQ(f.Manager->ActiveControl(), f.P("B"));
    EXPECT_FALSE(f.P("C")->CaptionBar()->Active());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<TDockPanel*>(), f.P("B"));

    // Setting it shows the panel (D was behind A) and moves the focus into it.
    f.Manager->ShowPanel(f.P("A"));
    f.Manager->SetActiveControl(f.P("D"));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("D")));
    EXPECT_EQ(f.Manager->ActiveControl(), f.P("D"));
    EXPECT_EQ(TDockingManager::PanelOf(QApplication::focusWidget()), f.P("D"));

    // The content of an auto-hidden panel slid out over the site makes it the active control.
    f.Manager->SetLocked(false);
    f.Manager->SetAutoHideEnabled(true);
    f.Manager->SetAutoHide(f.P("C"), true);
    f.Manager->AutoHide().SlideOut(f.P("C"), false);
    QLineEdit* slidOut = nullptr;
    for (QLineEdit* edit : f.Window->findChildren<QLineEdit*>())
        if (edit->text() == QStringLiteral("C"))
            slidOut = edit;
    ASSERT_NE(slidOut, nullptr);
    ASSERT_FALSE(f.P("C")->isAncestorOf(slidOut));
    // Its panel is still found from it (the content lives in the slide-out frame meanwhile).
    EXPECT_EQ(TDockingManager::PanelOf(slidOut), f.P("C"));
    EXPECT_EQ(f.P("C")->Content(), f.P("C")->Find<QWidget>().value(0));
    EXPECT_TRUE(f.Manager->FindInPanels<QLineEdit>().contains(slidOut));
    slidOut->setFocus();
    EXPECT_EQ(f.Manager->ActiveControl(), f.P("C"));
    EXPECT_TRUE(f.Manager->IsShowing(f.P("C")));

    // A freed active panel leaves none (also when it was slid out).
    f.Manager->FreePanel(f.P("C"));
    EXPECT_EQ(f.Manager->ActiveControl(), nullptr);
    EXPECT_EQ(changed.last().at(0).value<TDockPanel*>(), nullptr);
}

// --- picture

TEST(DockingManager, ScreenshotOfFourPanelsAndATabGroupLocked)
{
    DockingFixture f;
    f.Show();
    f.FourPanelsAndTabs();
    f.Manager->SetLocked(true);
    f.Manager->SetPanelEdge(f.P("B"), TDockEdge::Left, 450);
    f.Manager->SetPanelEdge(f.P("C"), TDockEdge::Top, 320);
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*f.Window, QStringLiteral("docking_four_panels_locked")));
}

} // namespace
