// The module tab strip: tabs in rows, hidden tabs, refusing a change, the tab under a point and the
// tabs' own colours.
#include "panels/widgets/ModuleTabStrip.h"

#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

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
    const QRect third = strip.TabRect(2);
    strip.SetTabVisible(1, false);
    EXPECT_TRUE(strip.TabRect(1).isEmpty());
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
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));

    // The keyboard steps over hidden tabs.
    allow = true;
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
    strip->SetActiveColor(QColor(220, 220, 220));
    strip->SetTabIndex(0);
    strip->setGeometry(0, 0, 420, strip->heightForWidth(420));
    window.show();

    const QImage image = strip->grab().toImage();
    // Near the bottom of a tab its colour shows (the shade runs from the strip's colour at the top).
    for (int i : {1, 2}) {
        const QRect r = strip->TabRect(i);
        const QColor painted = image.pixelColor(r.center().x(), r.bottom() - 2);
        const QColor wanted = strip->Tab(i).Color;
        EXPECT_NEAR(painted.red(), wanted.red(), 40) << i;
        EXPECT_NEAR(painted.green(), wanted.green(), 40) << i;
        EXPECT_NEAR(painted.blue(), wanted.blue(), 40) << i;
    }
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("module-tab-strip")));
}

} // namespace
