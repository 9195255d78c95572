// The docked panels' caption bar and the splitter width between docks, on the offscreen platform:
// the plain style's paint on pixels, the gripper and text start, the shortened caption, the buttons,
// dragging allowed or kept back, and the separator width in its three cases.
#include "mainwindow/widgets/docking/DockCaptionBar.h"

#include "mainwindow/widgets/docking/DockSeparatorStyle.h"
#include "mainwindow/widgets/window/MainHelpers.h"
#include "modules/settings/CustomScale.h"
#include "panels/widgets/AudioMeterPaint.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

/// Every character 10 pixels wide: the shortening rule becomes exact arithmetic.
int TenPerCharacter(const QString& text)
{
    // size() counts UTF-16 units, so a character outside the basic plane measures 20 pixels here,
    // not 10.
    return 10 * static_cast<int>(text.size());
}

// One row of the shortening table. Name becomes the test's name suffix, so it has to be unique and
// made of letters, digits or underscores.
struct ShortenCase
{
    const char* Name;
    QString Text;
    int Available;
    QString Expected;
    bool Shortened;
};

class ShortenCaptionTextTest : public ::testing::TestWithParam<ShortenCase>
{
};

TEST_P(ShortenCaptionTextTest, DropsCharactersAndAppendsThreeDots)
{
    const ShortenCase& c = GetParam();
    // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
    // fails on the second check.
    bool shortened = !c.Shortened;
    EXPECT_EQ(ShortenCaptionText(c.Text, c.Available, TenPerCharacter, &shortened), c.Expected);
    EXPECT_EQ(shortened, c.Shortened);
}

// The middle character takes two UTF-16 units, so the whole string is 8 units or 80 pixels. With
// 60 available the dots leave 30, which would cut after the first half of the pair; the result has
// to step back to "ab".
const QString kSurrogates = QStringLiteral("ab") + QString::fromUcs4(U"\U0001D400") + QStringLiteral("cdef");

// The dots cost 30 pixels. "Bibles" needs 60, so 59 leaves 29 for letters and two of them fit:
// "Bi..." is 50 wide. "Commentaries" in 85 leaves 55, which holds five letters. Below 30 the
// result is empty but still counts as shortened, while an empty caption in no room counts as
// fitting.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenCaptionTextTest,
    ::testing::Values(
        ShortenCase{"FitsExactly", QStringLiteral("Bibles"), 60, QStringLiteral("Bibles"), false},
        ShortenCase{"OnePixelShort", QStringLiteral("Bibles"), 59, QStringLiteral("Bi..."), true},
        // Off-by-one in the search would give "Bi..." or overflow the area.
        ShortenCase{"LongestPrefixThatFits", QStringLiteral("Commentaries"), 85, QStringLiteral("Comme..."),
                    true},
        ShortenCase{"OnlyTheDots", QStringLiteral("Bibles"), 30, QStringLiteral("..."), true},
        ShortenCase{"NotEvenTheDots", QStringLiteral("Bibles"), 29, QString(), true},
        // A character outside the basic plane is dropped whole, never half.
        ShortenCase{"KeepsSurrogatePairsWhole", kSurrogates, 60, QStringLiteral("ab..."), true},
        ShortenCase{"EmptyCaption", QString(), 0, QString(), false}),
    [](const auto& info) { return std::string(info.param.Name); });

/// A main window with two docks side by side, each with a caption bar; no central widget, so the
/// docks meet at one separator.
struct CaptionedDocks
{
    // Without a style the window keeps the application's. A style passed in stays the caller's,
    // because setStyle takes no ownership, so it has to outlive this object.
    explicit CaptionedDocks(QStyle* style = nullptr)
    {
        if (style)
            Window.setStyle(style);
        Window.setDockNestingEnabled(true);
        for (int i = 0; i < 2; ++i) {
            auto* dock =
                new QDockWidget(i == 0 ? QStringLiteral("Bibles") : QStringLiteral("Commentaries"), &Window);
            dock->setObjectName(dock->windowTitle());
            auto* text = new QTextEdit(dock);
            text->setPlainText(QStringLiteral("In the beginning was the Word."));
            dock->setWidget(text);
            Bars[i] = new TDockCaptionBar(dock);
            // Qt lays the bar out as the dock's title bar in place of its own; without this the
            // bar would get no place at the top of the dock.
            dock->setTitleBarWidget(Bars[i]);
            Docks[i] = dock;
        }
        // The first dock has to be in an area before it can be split. The horizontal split then
        // puts the second dock to its right, an order the separator test counts on when it
        // measures the gap.
        Window.addDockWidget(Qt::LeftDockWidgetArea, Docks[0]);
        Window.splitDockWidget(Docks[0], Docks[1], Qt::Horizontal);
        Window.resize(640, 300);
    }

    // Callers assert on the result, since button visibility, mouse events and final dock positions
    // depend on a shown window. It returns false if the window is not exposed before Qt's timeout.
    bool Show()
    {
        Window.show();
        return QTest::qWaitForWindowExposed(&Window);
    }

    QMainWindow Window;
    // Both docks are children of Window and are deleted with it; these pointers own nothing.
    QDockWidget* Docks[2] = {};
    TDockCaptionBar* Bars[2] = {};
};

/// A lone caption bar in the plain style over a fixed button face.
struct PlainBar
{
    // The members are built before this body runs, so the bar already exists when the title is set
    // and has to pick it up from the dock.
    PlainBar()
    {
        Dock.setWindowTitle(QStringLiteral("Bibles"));
        // Starts from the bar's own palette and replaces one role, so the expected colours follow
        // from Face and not from the platform's theme.
        QPalette palette = Bar->palette();
        palette.setColor(QPalette::Button, Face);
        Bar->setPalette(palette);
        Bar->SetCaptionStyle(TDockCaptionStyle::NonThemedQV1);
        Bar->resize(300, 24);
    }

    QColor Face{200, 180, 160};
    // Has to stay declared before Bar, whose initialiser takes its address: members are built in
    // order of declaration.
    QDockWidget Dock;
    TDockCaptionBar* Bar = new TDockCaptionBar(&Dock);
};

/// True when each channel differs by at most `tolerance`.
bool NearColour(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Describe(const QColor& c)
{
    return c.name().toStdString();
}

TEST(DockCaptionPaint, PlainStyleIsTheToolbarGradientFramedInTheDarkenedFace)
{
    PlainBar plain;
    // grab() paints the widget into a pixmap without the window being shown.
    const QImage image = plain.Bar->grab().toImage();
    const int h = image.height();
    // The rows below are counted in image pixels. A screen scale other than 1 would give a taller
    // image and put every sample in the wrong place, so the test stops here.
    ASSERT_EQ(h, 24);
    const QColor start = ToolbarGradientStartColor(plain.Face);
    const QColor stop = ToolbarGradientStopColor(plain.Face);
    // With equal end colours a flat fill would pass the gradient check as well.
    ASSERT_NE(start, stop);
    // Left of the text start (5): only background. The gradient runs from row 0 to the last row.
    for (int y : {1, h / 2, h - 2}) {
        // The share of the way down: rows 1, 12 and 22 of 24 give 1/23, 12/23 and 22/23, about
        // 0.04, 0.52 and 0.96. Rows 0 and 23 are left out because the frame covers them.
        const double t = y / double(h - 1);
        const QColor expected = QColor::fromRgbF(start.redF() + t * (stop.redF() - start.redF()),
                                                 start.greenF() + t * (stop.greenF() - start.greenF()),
                                                 start.blueF() + t * (stop.blueF() - start.blueF()));
        // Column 2 lies inside the frame, which is at column 0, and before the text.
        const QColor seen = image.pixelColor(2, y);
        EXPECT_TRUE(NearColour(seen, expected, 4))
            << "row " << y << ": " << Describe(seen) << " vs " << Describe(expected);
    }
    // The frame, on all four sides.
    const QColor outline = LightnessSteps(plain.Face, -25);
    // One point on each side: left, right, top and bottom. The frame is a single flat colour, so
    // it is compared exactly, without the tolerance the gradient gets.
    for (QPoint p : {QPoint(0, h / 2), QPoint(image.width() - 1, h / 2), QPoint(2, 0), QPoint(2, h - 1)})
        EXPECT_EQ(image.pixelColor(p).rgb(), outline.rgb()) << p.x() << "," << p.y();
}

TEST(DockCaptionPaint, PlainStyleFollowsThePaletteButtonFace)
{
    PlainBar plain;
    const QImage before = plain.Bar->grab().toImage();
    QPalette palette = plain.Bar->palette();
    palette.setColor(QPalette::Button, QColor(90, 120, 200));
    plain.Bar->setPalette(palette);
    const QImage after = plain.Bar->grab().toImage();
    // Pixel (0, 10) is on the left frame line, and (2, 1) below is in the gradient: both parts of
    // the paint have to take the new colour.
    EXPECT_EQ(after.pixelColor(0, 10).rgb(), LightnessSteps(QColor(90, 120, 200), -25).rgb());
    EXPECT_NE(before.pixelColor(2, 1), after.pixelColor(2, 1));
}

// One combination of style and lock, with the gripper and the text's left edge expected from it.
struct GripperCase
{
    const char* Name;
    TDockCaptionStyle Style;
    bool Locked;
    bool Gripper;
    int TextStart;
};

class DockCaptionGripperTest : public ::testing::TestWithParam<GripperCase>
{
};

TEST_P(DockCaptionGripperTest, OnlyThemedAndUnlockedDrawsTheGripper)
{
    const GripperCase& c = GetParam();
    QDockWidget dock(QStringLiteral("Bibles"));
    auto* bar = new TDockCaptionBar(&dock);
    bar->resize(300, 24);
    bar->SetCaptionStyle(c.Style);
    bar->SetLocked(c.Locked);
    EXPECT_EQ(bar->GripperShown(), c.Gripper);
    EXPECT_EQ(bar->CaptionText().TextRect.left(), c.TextStart);

    // On pixels: the gripper's box differs from the same bar locked (which never has a gripper).
    const QImage image = bar->grab().toImage();
    // Locking the same bar keeps its size, style and caption, so the two pictures can differ only
    // through the lock. In the rows that are already locked this changes nothing and the pictures
    // have to match.
    bar->SetLocked(true);
    const QImage locked = bar->grab().toImage();
    bool differs = false;
    // One differing pixel in columns 3 to 8 and rows 4 to 19 is enough.
    for (int x = 3; x < 9; ++x)
        for (int y = 4; y < 20; ++y)
            differs = differs || image.pixel(x, y) != locked.pixel(x, y);
    EXPECT_EQ(differs, c.Gripper);
}

// Only the themed, unlocked bar makes room for the gripper: its text starts at 12, while the other
// three start at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockCaptionGripperTest,
    ::testing::Values(GripperCase{"ThemedUnlocked", TDockCaptionStyle::ThemedQV1, false, true, 12},
                      GripperCase{"ThemedLocked", TDockCaptionStyle::ThemedQV1, true, false, 5},
                      GripperCase{"PlainUnlocked", TDockCaptionStyle::NonThemedQV1, false, false, 5},
                      GripperCase{"PlainLocked", TDockCaptionStyle::NonThemedQV1, true, false, 5}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DockCaptionText, ShortensToTheRoomLeftOfTheButtonsAndReportsFitText)
{
    QDockWidget dock(QStringLiteral("Books and Dictionaries of the whole library"));
    auto* bar = new TDockCaptionBar(&dock);
    bar->resize(600, 24);
    TDockCaptionText text = bar->CaptionText();
    EXPECT_TRUE(text.FitText);
    EXPECT_EQ(text.Text, dock.windowTitle());

    bar->resize(150, 24);
    text = bar->CaptionText();
    EXPECT_FALSE(text.FitText);
    EXPECT_TRUE(text.Text.endsWith(QStringLiteral("..."))) << text.Text.toStdString();
    // Without the three dots, what is left has to be an unchanged beginning of the title.
    EXPECT_TRUE(dock.windowTitle().startsWith(text.Text.chopped(3)));
    // The bar is not active, so its regular font is the one the caption is measured with.
    EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(text.Text), text.TextRect.width());
    EXPECT_FALSE(bar->FitText());

    // No room at all: nothing drawn, FitText false.
    bar->resize(40, 24);
    // At 40 pixels the buttons leave less than the dots need, the same outcome as the
    // "NotEvenTheDots" case above.
    text = bar->CaptionText();
    EXPECT_FALSE(text.FitText);
    EXPECT_TRUE(text.Text.isEmpty());
}

TEST(DockCaptionText, ActiveCaptionIsBoldAndNeedsMoreRoom)
{
    QDockWidget dock(QStringLiteral("Commentaries"));
    auto* bar = new TDockCaptionBar(&dock);
    const QFontMetrics plain(bar->font());
    // Exactly the room the regular font needs: the bold font must shorten.
    bar->resize(400, 24);
    // What the buttons and margins take does not depend on the bar's width, so the text area grows
    // pixel for pixel with the bar. If the room were 340 and the caption needed 90, a bar of 400 +
    // 90 - 340 = 150 would leave exactly 90.
    const int room = bar->CaptionText().TextRect.width();
    bar->resize(400 + plain.horizontalAdvance(dock.windowTitle()) - room, 24);
    // Confirms that the sum above came out exactly; one spare pixel or more could let the bold
    // caption fit too and hide the difference.
    ASSERT_EQ(bar->CaptionText().TextRect.width(), plain.horizontalAdvance(dock.windowTitle()));
    EXPECT_TRUE(bar->FitText());
    bar->SetActive(true);
    EXPECT_FALSE(bar->FitText());
}

TEST(DockCaptionText, FollowsTheDocksWindowTitle)
{
    QDockWidget dock(QStringLiteral("Bibles"));
    auto* bar = new TDockCaptionBar(&dock);
    bar->resize(400, 24);
    dock.setWindowTitle(QStringLiteral("Search Results"));
    EXPECT_EQ(bar->Caption(), QStringLiteral("Search Results"));
    EXPECT_EQ(bar->CaptionText().Text, QStringLiteral("Search Results"));
    // Captions made from search texts keep "&&" for a literal "&", as the dock tabs need.
    dock.setWindowTitle(QStringLiteral("Search: faith && works &x"));
    // A doubled "&" shows as one, and a single "&" is dropped as a mnemonic mark, so "&&" becomes
    // "&" and "&x" becomes "x".
    EXPECT_EQ(bar->Caption(), QStringLiteral("Search: faith & works x"));
}

TEST(DockCaptionSize, TallEnoughForTheBoldFontAndTheButtons)
{
    QDockWidget dock(QStringLiteral("Bibles"));
    auto* bar = new TDockCaptionBar(&dock);
    QFont big = bar->font();
    big.setPixelSize(30);
    bar->setFont(big);
    bar->SetActive(true);
    QFont bold = big;
    bold.setBold(true);
    // An active caption is painted bold, so the bold font's height is the one to clear, with some
    // space to spare.
    EXPECT_GT(bar->sizeHint().height(), QFontMetrics(bold).height());
    EXPECT_GE(bar->MaximizeButton()->iconSize().height(), 14);
    EXPECT_GT(bar->sizeHint().height(), bar->MaximizeButton()->height());
    // The design font keeps 14-pixel glyphs.
    QFont small = big;
    small.setPixelSize(10);
    bar->setFont(small);
    EXPECT_EQ(bar->MaximizeButton()->iconSize(), QSize(14, 14));
}

// The size the bar asks for follows its caption, its font, the bold active font and the buttons shown.
TEST(DockCaptionSize, FollowsTheCaptionTheFontAndTheButtons)
{
    QDockWidget dock(QStringLiteral("Bibles"));
    auto* bar = new TDockCaptionBar(&dock);
    // One change to the bar and whether its size hint has to grow in width and in height.
    struct Case
    {
        const char* Name;
        std::function<void()> Change;
        bool Wider;
        bool Taller;
    };
    // The changes pile up on one bar in this order and none is undone, so each is measured against
    // the state the one before it left.
    const Case cases[] = {
        {"a longer caption", [&] { dock.setWindowTitle(QStringLiteral("Books and Dictionaries")); }, true,
         false},
        {"the active font", [&] { bar->SetActive(true); }, true, false},
        {"the auto-hide button", [&] { bar->SetAutoHideAllowed(true); }, true, false},
        {"a larger font",
         [&] {
             QFont big = bar->font();
             big.setPixelSize(40);
             bar->setFont(big);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Taken anew for each case, so that only the change under test lies between the two hints.
        const QSize before = bar->sizeHint();
        c.Change();
        const QSize after = bar->sizeHint();
        // Compared with the expected flag, not just tested for growth: a false in the table also
        // fails if the size grows.
        EXPECT_EQ(after.width() > before.width(), c.Wider) << before.width() << " " << after.width();
        EXPECT_EQ(after.height() > before.height(), c.Taller) << before.height() << " " << after.height();
        EXPECT_EQ(bar->minimumSizeHint().height(), after.height());
    }
}

TEST(DockCaptionButtons, EachButtonEmitsItsSignal)
{
    CaptionedDocks w;
    TDockCaptionBar* bar = w.Bars[0];
    // The button is hidden until auto-hide is allowed, and the visibility check in the loop would
    // then stop the test.
    bar->SetAutoHideAllowed(true);
    ASSERT_TRUE(w.Show());
    QSignalSpy maximize(bar, &TDockCaptionBar::MaximizeClicked);
    QSignalSpy autoHide(bar, &TDockCaptionBar::AutoHideClicked);
    QSignalSpy close(bar, &TDockCaptionBar::CloseClicked);
    const std::pair<QToolButton*, QSignalSpy*> pairs[] = {
        {bar->MaximizeButton(), &maximize}, {bar->AutoHideButton(), &autoHide}, {bar->CloseButton(), &close}};
    for (auto [button, spy] : pairs) {
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Counted after all three clicks, so a button that also set off another's signal would show as
    // a 2.
    EXPECT_EQ(maximize.count(), 1);
    EXPECT_EQ(autoHide.count(), 1);
    EXPECT_EQ(close.count(), 1);
    // Closing is the layer's decision: the bar only asks.
    EXPECT_TRUE(w.Docks[0]->isVisible());
    EXPECT_EQ(bar->CloseButton()->toolTip(), QStringLiteral("Hide"));
}

TEST(DockCaptionButtons, AutoHideShownOnlyWhileAllowedAndMaximizeTogglesItsLook)
{
    CaptionedDocks w;
    TDockCaptionBar* bar = w.Bars[0];
    ASSERT_TRUE(w.Show());
    EXPECT_FALSE(bar->AutoHideButton()->isVisible());
    // Measured while the pin is hidden, to compare with the area left once it shows.
    const int textEnd = bar->CaptionText().TextRect.right();
    bar->SetAutoHideAllowed(true);
    EXPECT_TRUE(bar->AutoHideButton()->isVisible());
    // The shown pin takes room from the caption text.
    EXPECT_LT(bar->CaptionText().TextRect.right(), textEnd);
    // From left to right the buttons are maximise, auto-hide and close.
    EXPECT_LT(bar->MaximizeButton()->x(), bar->AutoHideButton()->x());
    // The text area ends a little before the leftmost button.
    EXPECT_LT(bar->CaptionText().TextRect.right() + 1, bar->MaximizeButton()->x());
    // right() is the last pixel inside the area, so together with the check above this allows 1 to
    // 4 free columns before the button.
    EXPECT_GE(bar->CaptionText().TextRect.right() + 5, bar->MaximizeButton()->x());
    EXPECT_LT(bar->AutoHideButton()->x(), bar->CloseButton()->x());

    // The cache key changes when the icon is replaced, which tells the two looks apart without
    // comparing pixels.
    const qint64 maximizeLook = bar->MaximizeButton()->icon().cacheKey();
    bar->SetMaximized(true);
    EXPECT_NE(bar->MaximizeButton()->icon().cacheKey(), maximizeLook);
    bar->SetMaximized(false);
    const QImage a = bar->MaximizeButton()->icon().pixmap(14).toImage();
    EXPECT_FALSE(a.isNull());
}

// One mouse gesture on the caption and whether the dock has to end up floating.
struct DragCase
{
    const char* Name;
    bool DragEnabled;
    bool DoubleClick;
    bool Floats;
};

class DockCaptionDragTest : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(DockCaptionDragTest, TheDockFloatsOnlyWhenDragIsEnabled)
{
    const DragCase& c = GetParam();
    CaptionedDocks w;
    TDockCaptionBar* bar = w.Bars[0];
    bar->SetDragEnabled(c.DragEnabled);
    ASSERT_TRUE(w.Show());
    // Left of the buttons, so the press reaches the bar itself.
    const QPoint start(30, bar->height() / 2);
    if (c.DoubleClick) {
        QTest::mouseDClick(bar, Qt::LeftButton, {}, start);
    } else {
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        // Eight moves of 10 pixels each way end at (80, 80), well past the distance Qt asks for
        // before a press becomes a drag.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(bar, start + QPoint(10 * step, 10 * step));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(80, 80));
    }
    QApplication::processEvents();
    EXPECT_EQ(w.Docks[0]->isFloating(), c.Floats);
}

// The disabled rows make the same gestures as the enabled ones, so a dock that stays put is held
// by the setting and not by a gesture that fell short.
INSTANTIATE_TEST_SUITE_P(Cases, DockCaptionDragTest,
                         ::testing::Values(DragCase{"DragDisabled", false, false, false},
                                           DragCase{"DragEnabled", true, false, true},
                                           DragCase{"DoubleClickDisabled", false, true, false},
                                           DragCase{"DoubleClickEnabled", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DockCaptionScreens, TwoDocksInBothStylesLockedAndUnlocked)
{
    struct Shot
    {
        const char* Name;
        TDockCaptionStyle Style;
        bool Locked;
    };
    const Shot shots[] = {{"dock_caption_themed_locked", TDockCaptionStyle::ThemedQV1, true},
                          {"dock_caption_themed_unlocked", TDockCaptionStyle::ThemedQV1, false},
                          {"dock_caption_plain_locked", TDockCaptionStyle::NonThemedQV1, true},
                          {"dock_caption_plain_unlocked", TDockCaptionStyle::NonThemedQV1, false}};
    for (const Shot& shot : shots) {
        // A new window for each picture, so no style, lock or button state carries over from the
        // last one.
        CaptionedDocks w;
        for (TDockCaptionBar* bar : w.Bars) {
            bar->SetCaptionStyle(shot.Style);
            bar->SetLocked(shot.Locked);
            bar->SetAutoHideAllowed(!shot.Locked);
            bar->SetDragEnabled(!shot.Locked);
        }
        w.Bars[0]->SetActive(true);
        w.Docks[1]->setWindowTitle(QStringLiteral("Commentaries: a title too long for the room it has"));
        // Two docks share 520 pixels, about 258 each, which is too little for the long title and
        // makes the second bar shorten it.
        w.Window.resize(520, 220);
        ASSERT_TRUE(w.Show());
        EXPECT_FALSE(w.Bars[1]->FitText());
        for (TDockCaptionBar* bar : w.Bars)
            EXPECT_GE(bar->height(), bar->sizeHint().height());
        SaveScreenshot(w.Window, QString::fromLatin1(shot.Name));
    }
}

/// Puts the splitter globals back after a case changes them.
struct SplitterGlobals
{
    ~SplitterGlobals()
    {
        UseTouchSizeSplitters = Touch;
        DesignPixelsPerInch = Design;
    }
    bool Touch = UseTouchSizeSplitters;
    int Design = DesignPixelsPerInch;
};

struct SeparatorCase
{
    const char* Name;
    bool Touch;
    int DesignDensity;
    int Extent;
};

class DockSeparatorStyleTest : public ::testing::TestWithParam<SeparatorCase>
{
};

TEST_P(DockSeparatorStyleTest, ExtentIsTheDockSplitterSize)
{
    const SeparatorCase& c = GetParam();
    // Has to come before the first assignment, or it would keep the changed values. Being declared
    // first it is also destroyed last, after the window and the style.
    SplitterGlobals restore;
    UseTouchSizeSplitters = false;
    DesignPixelsPerInch = kDesignPixelsPerInch;
    // Declared before the window that uses it, so the window is gone before the style is.
    TDockSeparatorStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    CaptionedDocks w(&style);
    ASSERT_TRUE(w.Show());
    // A known start of 4, so that 9 or 32 further down can only come from the change made at run
    // time.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetSeparatorExtent), 4);

    // Changed at run time, as the preferences do: the docks move apart by the new width.
    UseTouchSizeSplitters = c.Touch;
    DesignPixelsPerInch = c.DesignDensity;
    // Has to follow both assignments, since the new extent is worked out from them.
    style.ApplyDockSplitterSize();
    EXPECT_EQ(style.SeparatorExtent(), c.Extent);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetSeparatorExtent), c.Extent);
    QApplication::processEvents();
    // x plus width is the first column after the left dock, so the difference is the separator's
    // width itself: a dock at 0 that is 300 wide and a neighbour at 309 give 9.
    const int gap = w.Docks[1]->x() - (w.Docks[0]->x() + w.Docks[0]->width());
    EXPECT_EQ(gap, c.Extent);
    // Other metrics come from the base style.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ToolBarHandleExtent),
              style.baseStyle()->pixelMetric(QStyle::PM_ToolBarHandleExtent));
}

// The first row keeps the start values and has to stay at 4; the other two change one global each.
INSTANTIATE_TEST_SUITE_P(Cases, DockSeparatorStyleTest,
                         ::testing::Values(SeparatorCase{"Plain", false, 96, 4},
                                           // 7 * 96 / 77 = 8.73, rounded.
                                           SeparatorCase{"DenserScreen", false, 77, 9},
                                           SeparatorCase{"TouchSize", true, 96, 32}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
