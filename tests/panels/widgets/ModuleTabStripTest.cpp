// The module tab strip: tabs in rows, hidden tabs, refusing a change, the tab under a point and the
// tabs' own colours.
#include "panels/widgets/ModuleTabStrip.h"

#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Checks the module tab strip by measuring where it puts its tabs, sending it mouse and key events
// and reading pixels from its picture. Tab builds the tabs, and Click sends a full press and
// release to the middle of a tab's rectangle. A tab keeps its index while it is hidden or scrolled
// away, when TabRect gives an empty rectangle, so the tests tell shown tabs from the others by
// that. Changes of tab are followed through the OnChanging question, which can refuse, and the
// Changed signal that reports after it.
TModuleTab Tab(const char* caption, bool visible = true, QColor color = QColor())
{
    TModuleTab tab;
    tab.Caption = QString::fromLatin1(caption);
    tab.Visible = visible;
    tab.Color = color;
    return tab;
}

void Click(TModuleTabStrip& strip, int index, Qt::MouseButton button)
{
    // The rectangle is in the strip's own coordinates, so it serves as the local position and is
    // mapped for the global one. The tab must be shown, as a hidden one has an empty rectangle.
    const QPointF at = strip.TabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, strip.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&strip, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, strip.mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&strip, &release);
}

TEST(ModuleTabStrip, TabsWrapIntoRowsAndHiddenTabsTakeNoRoom)
{
    TModuleTabStrip strip;
    for (const char* caption : {"KJV", "WEB", "ASV", "YLT", "DARBY", "BBE", "WEBSTER", "RV"})
        strip.AddTab(Tab(caption));
    strip.resize(1000, 40);
    strip.show();
    EXPECT_EQ(strip.RowCount(), 1);
    EXPECT_EQ(strip.height(), strip.heightForWidth(1000));

    strip.resize(160, 40);
    EXPECT_GE(strip.RowCount(), 3);
    EXPECT_EQ(strip.height(), strip.heightForWidth(160)); // the strip asks for the rows it needs
    for (int i = 0; i < strip.Count(); ++i) {
        const QRect r = strip.TabRect(i);
        EXPECT_LE(r.right(), 160) << i;
        EXPECT_EQ(strip.TabAt(r.center()), i);
    }

    strip.resize(1000, 40);
    // Taken before a tab is hidden, to compare with the place of the same tab afterwards. Index 2
    // stays ASV, because hiding WEB does not renumber the tabs.
    const QRect third = strip.TabRect(2);
    strip.SetTabVisible(1, false);
    EXPECT_TRUE(strip.TabRect(1).isEmpty());
    // QRect::right() is the last pixel inside the rectangle, so a neighbour without a gap starts
    // at right() + 1.
    EXPECT_EQ(strip.TabRect(2).left(), strip.TabRect(0).right() + 1); // moved into the gap
    EXPECT_LT(strip.TabRect(2).left(), third.left());
    EXPECT_EQ(strip.TabAt({-5, -5}), -1);
}

TEST(ModuleTabStrip, ChangesAskFirstAndReportOnce)
{
    TModuleTabStrip strip;
    for (const char* caption : {"KJV", "WEB", "ASV"})
        strip.AddTab(Tab(caption));
    strip.resize(400, 40);
    std::vector<int> changed;
    QObject::connect(&strip, &TModuleTabStrip::Changed, [&](int index) { changed.push_back(index); });
    bool allow = true;
    std::vector<int> asked;
    strip.OnChanging = [&](int index) {
        asked.push_back(index);
        return allow;
    };

    EXPECT_TRUE(strip.SetTabIndex(1));
    EXPECT_TRUE(strip.SetTabIndex(1)); // the current tab again: no question, no report
    Click(strip, 2, Qt::LeftButton);
    Click(strip, 0, Qt::RightButton); // a right click never selects
    allow = false;
    EXPECT_FALSE(strip.SetTabIndex(0));
    Click(strip, 0, Qt::LeftButton);
    EXPECT_FALSE(strip.SetTabIndex(7));

    EXPECT_EQ(strip.TabIndex(), 2);
    // The four questions come from SetTabIndex(1), the left click on 2, and the refused
    // SetTabIndex(0) and left click on 0. The repeated 1, the right click and the index 7 outside
    // the strip ask nothing. The two refusals are missing from the reports below.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));

    // The keyboard steps over hidden tabs.
    allow = true;
    // Needs allow to be true again, or the strip would stay on 2 and the key step would prove
    // nothing. From 0, with 1 hidden, Right lands on 2.
    strip.SetTabIndex(0);
    strip.SetTabVisible(1, false);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&strip, &right);
    EXPECT_EQ(strip.TabIndex(), 2);
}

TEST(ModuleTabStrip, TabsShadeToTheirOwnColours)
{
    QWidget window;
    window.resize(420, 60);
    auto* strip = new TModuleTabStrip(&window);
    strip->AddTab(Tab("KJV"));
    strip->AddTab(Tab("WEB", true, QColor(255, 255, 0)));
    strip->AddTab(Tab("MHCC", true, QColor(0, 160, 255)));
    strip->AddTab(Tab("Hidden", false, QColor(255, 0, 0)));
    // The current tab has a colour setting of its own, so tab 0 is made current and the measured
    // tabs 1 and 2 show their own colours.
    strip->SetActiveColor(QColor(220, 220, 220));
    strip->SetTabIndex(0);
    strip->setGeometry(0, 0, 420, strip->heightForWidth(420));
    window.show();

    const QImage image = strip->grab().toImage();
    // Near the top of a tab its colour shows; the shade runs down to the strip's colour.
    const QColor stripColor = strip->palette().color(QPalette::Window);
    // Sum of the differences of the three channels, from 0 to 765. Yellow (255, 255, 0) against
    // (220, 220, 220) gives 35 + 35 + 220 = 290.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (int i : {1, 2}) {
        const QRect r = strip->TabRect(i);
        const QColor top = image.pixelColor(r.center().x(), r.top() + 4); // below the outline
        const QColor bottom = image.pixelColor(r.center().x(), r.bottom() - 2);
        const QColor own = strip->Tab(i).Color;
        EXPECT_NEAR(top.red(), own.red(), 40) << i;
        EXPECT_NEAR(top.green(), own.green(), 40) << i;
        EXPECT_NEAR(top.blue(), own.blue(), 40) << i;
        // The shade need not reach the strip's colour at the bottom; it must be nearer to it than
        // to the tab's own colour.
        EXPECT_LT(distance(bottom, stripColor), distance(bottom, own)) << i;
    }
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("module-tab-strip")));
}

TEST(ModuleTabStrip, StoredStylesGiveTheirShapes)
{
    struct Case
    {
        int style;
        TModuleTabShape shape;
    };
    // Styles 0 to 3 have a shape each. The values 5 and -1 are outside that range and fall back to
    // the single slant.
    const Case cases[] = {{0, TModuleTabShape::SingleSlant},  {1, TModuleTabShape::DoubleSlant},
                          {2, TModuleTabShape::CutCorner},    {3, TModuleTabShape::RoundCorners},
                          {5, TModuleTabShape::SingleSlant},  {-1, TModuleTabShape::SingleSlant}};
    for (const Case& c : cases)
        EXPECT_EQ(TabShapeFromSetting(c.style), c.shape) << c.style;

    // Each shape drawn, for the eye.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (int style = 0; style < 4; ++style) {
        auto* strip = new TModuleTabStrip(&window);
        for (const char* caption : {"KJV", "WEB", "ASV"})
            strip->AddTab(Tab(caption, true, QColor(255, 255, 0)));
        strip->SetTabShape(TabShapeFromSetting(style));
        strip->SetTabIndex(1);
        layout->addWidget(strip);
        // Slanted sides take room of their own, so a caption is never drawn over an edge.
        if (style < 2) {
            // A strip with the same caption and width but round corners, as a measure: the slanted
            // tab must come out wider.
            TModuleTabStrip plain;
            plain.AddTab(Tab("KJV"));
            plain.SetTabShape(TModuleTabShape::RoundCorners);
            plain.resize(400, 40);
            strip->resize(400, 40);
            EXPECT_GT(strip->TabRect(0).width(), plain.TabRect(0).width()) << style;
        }
    }
    window.resize(320, 160);
    window.show();
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("module-tab-strip-shapes")));
}

TEST(ModuleTabStrip, AlignedRowsFillTheWidth)
{
    TModuleTabStrip strip;
    for (const char* caption : {"KJV", "WEB", "ASV", "YLT", "DARBY", "BBE", "WEBSTER", "RV"})
        strip.AddTab(Tab(caption));
    strip.SetAlignTabs(true);
    strip.resize(1000, 40);
    EXPECT_EQ(strip.RowCount(), 1);
    // Tab 7 is the last of the eight, so its right edge is the end of the single row.
    const int naturalRight = strip.TabRect(7).right();
    EXPECT_LT(naturalRight, 900); // one row keeps its natural widths

    strip.resize(170, 40);
    ASSERT_GE(strip.RowCount(), 2);
    // The last tab of every row ends at the same place, the strip's right margin.
    int rowEnd = -1;
    for (int i = 0; i < strip.Count(); ++i) {
        const QRect r = strip.TabRect(i);
        // A tab ends its row when the next one has another top. The test for the last index comes
        // first, so TabRect is not asked for a tab past the end. No tab is hidden here, so
        // neighbours by index are neighbours on screen.
        const bool lastInRow = i + 1 == strip.Count() || strip.TabRect(i + 1).top() != r.top();
        if (!lastInRow) {
            EXPECT_EQ(strip.TabRect(i + 1).left(), r.right() + 1) << i; // no gaps
            continue;
        }
        // -1 means no row has ended yet; the end of the first row becomes the measure for the
        // others.
        if (rowEnd < 0)
            rowEnd = r.right();
        EXPECT_EQ(r.right(), rowEnd) << i;
    }
    // The strip is 170 wide, so the rows reach to within about 10 pixels of its edge. Equal ends
    // alone would also hold for rows that were not stretched.
    EXPECT_GE(rowEnd, 160);
}

TEST(ModuleTabStrip, SingleLineScrollsToTheCurrentTabAndListsAllInItsMenu)
{
    TModuleTabStrip strip;
    for (const char* caption : {"KJV", "WEB", "ASV", "YLT", "DARBY", "BBE", "WEBSTER", "R&V"})
        strip.AddTab(Tab(caption));
    strip.SetTabVisible(2, false);
    strip.SetSingleLine(true);
    strip.SetFixedTabHeight(28);
    strip.resize(200, 40);
    strip.show();
    EXPECT_EQ(strip.RowCount(), 1);
    EXPECT_EQ(strip.height(), strip.heightForWidth(200));
    EXPECT_EQ(strip.TabRect(0).height(), 28);
    ASSERT_TRUE(strip.MenuButton()->isVisible());
    const int buttonLeft = strip.MenuButton()->geometry().left();
    // Collects the indexes of the tabs now on screen, in order. An empty rectangle means hidden or
    // scrolled out, so index 2 does not appear.
    const auto shown = [&] {
        std::vector<int> indexes;
        for (int i = 0; i < strip.Count(); ++i) {
            const QRect r = strip.TabRect(i);
            if (r.isEmpty())
                continue;
            EXPECT_LE(r.right(), buttonLeft) << i; // never under the menu button
            indexes.push_back(i);
        }
        return indexes;
    };
    EXPECT_EQ(shown().front(), 0);
    EXPECT_LT(shown().back(), 7);

    strip.SetTabIndex(7);
    // The strip scrolls far enough to show the current tab: going to 7 puts it last, and going
    // back to 1 puts that first.
    EXPECT_EQ(shown().back(), 7);
    EXPECT_GT(shown().front(), 0);
    strip.SetTabIndex(1);
    EXPECT_EQ(shown().front(), 1);

    // The menu lists the visible tabs ("&" kept literal) with the current one checked; a choice
    // selects its tab.
    QStringList captions;
    // Queued before the click, because the checks after click() expect the menu to have been read
    // by then: the timer has to fire while the menu is open.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            captions << action->text();
            if (action->isChecked()) {
                EXPECT_EQ(action->text(), QStringLiteral("WEB"));
            }
        }
        // The hidden tab 2 has no item, so from there on a menu position is one less than the
        // tab's index: position 5 is tab 6, WEBSTER.
        menu->actions().at(5)->trigger();
        menu->close();
    });
    strip.MenuButton()->click();
    EXPECT_EQ(captions, QStringList({"KJV", "WEB", "YLT", "DARBY", "BBE", "WEBSTER", "R&&V"}));
    EXPECT_EQ(strip.TabIndex(), 6);

    strip.SetSingleLine(false);
    EXPECT_FALSE(strip.MenuButton()->isVisible());
    EXPECT_GE(strip.RowCount(), 2);
}

} // namespace
