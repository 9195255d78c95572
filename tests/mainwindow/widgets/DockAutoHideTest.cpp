// The auto-hide strips and the slide-out frame on the offscreen platform: a main window with a menu
// bar, a status bar and three plain docks (no central widget).
#include "mainwindow/widgets/docking/DockAutoHide.h"

#include "mainwindow/widgets/docking/DockAutoHideButton.h"
#include "mainwindow/widgets/docking/DockAutoHideFrame.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <ostream>

namespace {

/// A window with the Bible dock on the left, the commentaries on the right and the results at the
/// bottom, a menu bar and a status bar; the window's own line edit stands for focus outside docks.
struct AutoHideWindow
{
    // Index i means the same panel in both arrays: 0 is left, 1 is right, 2 is bottom, and the
    // cases rely on these numbers. The docks are in the window before the auto-hide object is
    // created on it.
    AutoHideWindow()
    {
        Window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        Window.menuBar()->addMenu(QStringLiteral("&View"));
        Window.statusBar()->showMessage(QStringLiteral("Ready"));
        Window.setDockNestingEnabled(true);
        const struct
        {
            const char* Title;
            Qt::DockWidgetArea Area;
        } docks[] = {{"Bibles", Qt::LeftDockWidgetArea},
                     {"Commentaries", Qt::RightDockWidgetArea},
                     {"Search Results", Qt::BottomDockWidgetArea}};
        for (int i = 0; i < 3; ++i) {
            auto* dock = new QDockWidget(QString::fromLatin1(docks[i].Title), &Window);
            // The object name is needed twice: Button() builds its search name from it, and
            // QMainWindow::saveState identifies docks by it.
            dock->setObjectName(dock->windowTitle());
            auto* text = new QTextEdit(dock);
            text->setPlainText(QStringLiteral("In the beginning was the Word, and the Word was with God."));
            dock->setWidget(text);
            Window.addDockWidget(docks[i].Area, dock);
            Docks[i] = dock;
            Contents[i] = text;
        }
        Window.resize(800, 600);
        AutoHide = new TDockAutoHide(Window);
    }

    // Brings the window into the state the geometry checks start from. It returns false when the
    // window is not exposed in time, so callers assert on it before they measure anything.
    bool Show()
    {
        Window.show();
        if (!QTest::qWaitForWindowExposed(&Window))
            return false;
        Window.activateWindow();
        // A widget reports hasFocus() only inside the active window, so the focus cases depend on
        // this.
        QApplication::setActiveWindow(&Window);
        // The pointer of an earlier case could rest where a strip button appears and slide it out.
        QCursor::setPos(Window.mapToGlobal(QPoint(Window.width() / 2, 5)));
        Settle();
        // Sizes are kept only once the window has laid its docks out; without a central widget they
        // must add up to the room there is.
        const int width = Docks[0]->width() + Docks[1]->width();
        const int height = Docks[0]->height() + Docks[2]->height();
        // The second width is the remainder and not 55 percent, so integer division loses no
        // pixel: with 790 to share, the docks get 355 and 435. The right dock thus starts out
        // wider than the left one.
        Window.resizeDocks({Docks[0], Docks[1]}, {width * 45 / 100, width - width * 45 / 100},
                           Qt::Horizontal);
        Window.resizeDocks({Docks[0], Docks[2]}, {height - 150, 150}, Qt::Vertical);
        Settle();
        return true;
    }

    /// Lets the window's layout and the frame's placing run.
    static void Settle()
    {
        // Several rounds, so that work posted during one round gets its turn in the next. This
        // does not wait for time to pass, so cases that animate use qWaitFor instead.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QToolBar* Strip(const char* edge) const
    {
        // Null when no strip of that name has been created; the names in use are Left, Right, Top
        // and Bottom.
        return Window.findChild<QToolBar*>(QStringLiteral("AutoHideStrip") + QLatin1String(edge));
    }
    QList<TDockAutoHideButton*> Buttons(const char* edge) const
    {
        QToolBar* strip = Strip(edge);
        // A missing strip counts as one without buttons, so callers can check the size without
        // testing for null first.
        return strip ? strip->findChildren<TDockAutoHideButton*>() : QList<TDockAutoHideButton*>{};
    }
    TDockAutoHideButton* Button(QDockWidget* dock) const
    {
        // Found through the dock's object name, not its title, so the lookup still works after a
        // case changes the title.
        return Window.findChild<TDockAutoHideButton*>(QStringLiteral("AutoHideButton_") + dock->objectName());
    }
    TDockAutoHideFrame* Frame() const { return Window.findChild<TDockAutoHideFrame*>(); }
    // The timers are reached as named children of the auto-hide object, which lets a case shorten
    // their intervals.
    QTimer* Timer(const char* name) const { return AutoHide->findChild<QTimer*>(QLatin1String(name)); }

    /// The docking site: below the menu bar, above the status bar, between the visible toolbars.
    QRect Site() const
    {
        // Starts from the whole window and cuts off each side in turn. QRect's bottom() and
        // right() are the last pixels inside, hence the steps of one: a menu bar at y 0 that is 22
        // high has bottom 21, and the site starts at 22.
        QRect site = Window.rect();
        site.setTop(Window.menuBar()->geometry().bottom() + 1);
        site.setBottom(Window.statusBar()->geometry().top() - 1);
        // The strips are toolbars too, so a visible strip shrinks the site like any other bar.
        // Each bar sets its side outright, so the result is meant for windows with one visible
        // toolbar per edge.
        for (QToolBar* bar : Window.findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            switch (Window.toolBarArea(bar)) {
            case Qt::LeftToolBarArea:
                site.setLeft(bar->geometry().right() + 1);
                break;
            case Qt::RightToolBarArea:
                site.setRight(bar->geometry().left() - 1);
                break;
            case Qt::TopToolBarArea:
                site.setTop(bar->geometry().bottom() + 1);
                break;
            case Qt::BottomToolBarArea:
                site.setBottom(bar->geometry().top() - 1);
                break;
            default:
                break;
            }
        }
        return site;
    }

    QMainWindow Window;
    QDockWidget* Docks[3] = {};
    // Kept apart from the docks because a dock's widget() is null while its content is slid out;
    // these pointers still find it then.
    QTextEdit* Contents[3] = {};
    TDockAutoHide* AutoHide = nullptr;
};

// Compares the four sides one by one, so with a tolerance of 2 each side may be off by 2 pixels
// and the width or height by up to 4.
bool NearRect(const QRect& a, const QRect& b, int tolerance)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance &&
           std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// --- strips and buttons

TEST(DockAutoHideStrip, AddHidesTheDockAndPutsItsButtonOnTheStrip)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QDockWidget* dock = w.Docks[1];
    // Has to be read before Add, which hands the right dock's room to this one.
    const int leftDockRightBefore = w.Docks[0]->geometry().right();

    w.AutoHide->Add(dock, Qt::RightDockWidgetArea);
    AutoHideWindow::Settle();

    EXPECT_TRUE(dock->isHidden());
    EXPECT_TRUE(w.AutoHide->Contains(dock));
    EXPECT_EQ(w.AutoHide->Edge(dock), Qt::RightDockWidgetArea);
    // A dock that was not added reports no edge.
    EXPECT_EQ(w.AutoHide->Edge(w.Docks[0]), Qt::NoDockWidgetArea);
    EXPECT_EQ(w.AutoHide->Docks(), QList<QDockWidget*>{dock});
    EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);

    QToolBar* strip = w.Strip("Right");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(w.Window.toolBarArea(strip), Qt::RightToolBarArea);
    EXPECT_EQ(strip->geometry().right(), w.Window.rect().right());
    // The strip takes its room from the site, not from the menu bar or the status bar.
    EXPECT_GT(strip->geometry().top(), w.Window.menuBar()->geometry().bottom());
    EXPECT_LT(strip->geometry().bottom(), w.Window.statusBar()->geometry().top());
    // The bottom dock reaches to the window's right side until now, so it has to give way to the
    // strip as well.
    EXPECT_LT(w.Docks[2]->geometry().right(), strip->geometry().left());
    // The dock's room goes to the others.
    EXPECT_GT(w.Docks[0]->geometry().right(), leftDockRightBefore + 100);

    const QList<TDockAutoHideButton*> buttons = w.Buttons("Right");
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Commentaries"));
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("Commentaries"));
    EXPECT_EQ(buttons[0]->Orientation(), Qt::Vertical);
    EXPECT_GT(buttons[0]->height(), buttons[0]->width());
    EXPECT_EQ(buttons[0]->ShownCaption(), QStringLiteral("Commentaries"));
    // Strips of the other edges are not shown while empty.
    for (const char* edge : {"Left", "Top", "Bottom"})
        EXPECT_TRUE(!w.Strip(edge) || !w.Strip(edge)->isVisible()) << edge;
    // QMainWindow lists the toggle actions of its toolbars in its context menu; hiding this one
    // keeps the user from switching the strip off there.
    EXPECT_FALSE(strip->toggleViewAction()->isVisible());
}

TEST(DockAutoHideStrip, ButtonFollowsTheDocksTitleAndShortensLongOnes)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    w.AutoHide->Add(w.Docks[2], Qt::BottomDockWidgetArea);
    AutoHideWindow::Settle();
    TDockAutoHideButton* button = w.Button(w.Docks[2]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Orientation(), Qt::Horizontal);

    const QString longTitle =
        QStringLiteral("Search Results: every verse that speaks of the Word in the Gospels");
    // The title changes after Add, so the button has to follow the dock and cannot rely on the
    // caption it started with. The tooltip keeps the full text while the drawn caption ends in an
    // ellipsis.
    w.Docks[2]->setWindowTitle(longTitle);
    AutoHideWindow::Settle();
    EXPECT_EQ(button->toolTip(), longTitle);
    EXPECT_TRUE(button->ShownCaption().endsWith(QChar(0x2026))) << button->ShownCaption().toStdString();
    EXPECT_LT(button->ShownCaption().size(), longTitle.size());
}

TEST(DockAutoHideStrip, TwoDocksShareOneStripAndTheOtherButtonSwapsThem)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    w.AutoHide->Add(w.Docks[1], Qt::RightDockWidgetArea);
    w.AutoHide->Add(w.Docks[2], Qt::RightDockWidgetArea);
    AutoHideWindow::Settle();

    const QList<TDockAutoHideButton*> buttons = w.Buttons("Right");
    ASSERT_EQ(buttons.size(), 2);
    TDockAutoHideButton* first = w.Button(w.Docks[1]);
    TDockAutoHideButton* second = w.Button(w.Docks[2]);
    ASSERT_TRUE(first && second);
    // Stacked in the order added, without overlapping.
    EXPECT_LT(first->geometry().bottom(), second->geometry().top());
    EXPECT_EQ((QList<QDockWidget*>{w.Docks[1], w.Docks[2]}), w.AutoHide->Docks());
    // Short captions are drawn whole.
    EXPECT_EQ(second->ShownCaption(), QStringLiteral("Search Results"));
    SaveScreenshot(w.Window, QStringLiteral("autohide_strip_two_buttons"));

    // With false as the second argument the frame takes its full size at once, so the state can be
    // checked without waiting.
    w.AutoHide->SlideOut(w.Docks[1], false);
    EXPECT_TRUE(first->isChecked());
    QTest::mouseClick(second, Qt::LeftButton);
    // The click slides the first back at once and the second out.
    EXPECT_EQ(w.Docks[1]->widget(), w.Contents[1]);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    // The frame shows one content at a time, so the first dock must have its widget back before
    // the second one's is moved in.
    EXPECT_EQ(w.Frame()->Content(), w.Contents[2]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.AutoHide->SlidOutDock() == w.Docks[2]; }));

    // Removing the dock that is not slid out must leave the other one out and the strip in place,
    // since a button remains on it.
    w.AutoHide->Remove(w.Docks[1]);
    AutoHideWindow::Settle();
    EXPECT_EQ(w.Buttons("Right").size(), 1);
    EXPECT_TRUE(w.Strip("Right")->isVisible());
    EXPECT_EQ(w.AutoHide->SlidOutDock(), w.Docks[2]);
}

TEST(DockAutoHideStrip, TopStripLiesBetweenTheWindowsToolbarsAndTheSite)
{
    AutoHideWindow w;
    QToolBar* tools = w.Window.addToolBar(QStringLiteral("Main"));
    tools->setObjectName(QStringLiteral("Main"));
    tools->addAction(QStringLiteral("Back"));
    auto* top = new QDockWidget(QStringLiteral("Verse Guide"), &w.Window);
    top->setObjectName(top->windowTitle());
    top->setWidget(new QTextEdit(top));
    w.Window.addDockWidget(Qt::TopDockWidgetArea, top);
    ASSERT_TRUE(w.Show());
    // The docked height, read before Add hides the dock. It comes back below as the height of the
    // slid-out frame.
    const int height = top->height();

    w.AutoHide->Add(top, Qt::TopDockWidgetArea);
    AutoHideWindow::Settle();
    QToolBar* strip = w.Strip("Top");
    ASSERT_TRUE(strip && strip->isVisible());
    // On a line of its own below the window's toolbar, at full width.
    EXPECT_EQ(strip->geometry().top(), tools->geometry().bottom() + 1);
    EXPECT_EQ(strip->geometry().left(), 0);
    EXPECT_EQ(strip->width(), w.Window.width());
    EXPECT_LT(strip->geometry().bottom(), w.Docks[0]->geometry().top());

    w.AutoHide->SlideOut(top, false);
    const QRect frame = w.Frame()->geometry();
    // Neither side has a visible strip or toolbar, so the frame spans the whole window width and
    // starts on the pixel row right after the strip.
    EXPECT_EQ(frame, QRect(0, strip->geometry().bottom() + 1, w.Window.width(), height));
}

TEST(DockAutoHideStrip, ButtonShowsTheDocksOwnIconOnly)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    w.Docks[1]->setWindowIcon(QIcon(red));
    // The two docks cover both orders: this one has its icon before it is added, the other gets
    // one while its button already exists.
    w.AutoHide->Add(w.Docks[1], Qt::RightDockWidgetArea);
    w.AutoHide->Add(w.Docks[2], Qt::RightDockWidgetArea);
    EXPECT_FALSE(w.Button(w.Docks[1])->icon().isNull());
    // Without an icon of its own a dock would report the application's.
    EXPECT_TRUE(w.Button(w.Docks[2])->icon().isNull());
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    w.Docks[2]->setWindowIcon(QIcon(blue));
    // Checked without letting events run, so the button has to take over the new icon as soon as
    // the dock changes it.
    EXPECT_FALSE(w.Button(w.Docks[2])->icon().isNull());
}

TEST(DockAutoHideStrip, RestoredWindowStateDoesNotShowAnEmptyStripOrHideAFullOne)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    // Two snapshots are taken, one before the strip exists and one while it is shown; each is
    // later restored when the strip is in the opposite state.
    const QByteArray plain = w.Window.saveState();
    w.AutoHide->Add(w.Docks[1], Qt::RightDockWidgetArea);
    AutoHideWindow::Settle();
    const QByteArray withStrip = w.Window.saveState();
    QToolBar* strip = w.Strip("Right");

    // A state saved before the strip existed leaves it alone; one saved with it shown is applied
    // after it was emptied.
    ASSERT_TRUE(w.Window.restoreState(plain));
    AutoHideWindow::Settle();
    EXPECT_TRUE(strip->isVisible());
    w.AutoHide->Remove(w.Docks[1]);
    // This state records the right strip as visible although its last button is gone. Restoring it
    // would bring back an empty bar unless the auto-hide code hides it again.
    ASSERT_TRUE(w.Window.restoreState(withStrip));
    AutoHideWindow::Settle();
    EXPECT_FALSE(strip->isVisible());
}

// --- nearest edge

struct NearestCase
{
    // Also used as the suffix of the test's name, so it must be unique within its suite and
    // consist of letters, digits or underscores.
    const char* Name;
    /// The dock's place in window coordinates (a floating dock).
    QRect Place;
    Qt::DockWidgetArea Expected;
};

/// Failure messages name the case.
void PrintTo(const NearestCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DockAutoHideNearestEdge : public ::testing::TestWithParam<NearestCase>
{
};

TEST_P(DockAutoHideNearestEdge, IsTheWindowEdgeNearestTheDocksCentre)
{
    const NearestCase& c = GetParam();
    // A plain main window is enough here, because NearestEdge is static and needs no auto-hide
    // object.
    QMainWindow window;
    window.resize(800, 400);
    auto* dock = new QDockWidget(QStringLiteral("Floating"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A floating dock is a window of its own and is placed in screen coordinates, so the corner is
    // mapped out of the window's coordinates first; the size needs no mapping.
    dock->setGeometry(QRect(window.mapToGlobal(c.Place.topLeft()), c.Place.size()));
    // TieRightBottom has its centre at (700, 300), 100 from the right and 100 from the bottom, and
    // right wins. TieAllFour at (200, 200) is 200 from left, top and bottom but 600 from right,
    // and left wins. TieLeftRight at (400, 200) is nearer to top and bottom, so bottom wins over
    // top there.
    EXPECT_EQ(TDockAutoHide::NearestEdge(window, dock), c.Expected);
}

// Window 800 x 400: the centre (400, 200) is 400 from left and right and 200 from top and bottom.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockAutoHideNearestEdge,
    ::testing::Values(NearestCase{"Left", {10, 50, 100, 300}, Qt::LeftDockWidgetArea},
                      NearestCase{"Right", {690, 50, 100, 300}, Qt::RightDockWidgetArea},
                      NearestCase{"Top", {200, 0, 400, 60}, Qt::TopDockWidgetArea},
                      NearestCase{"Bottom", {200, 340, 400, 60}, Qt::BottomDockWidgetArea},
                      // Ties: left before right before bottom before top.
                      NearestCase{"TieLeftRight", {0, 0, 800, 400}, Qt::BottomDockWidgetArea},
                      NearestCase{"TieAllFour", {0, 0, 400, 400}, Qt::LeftDockWidgetArea},
                      NearestCase{"TieRightBottom", {600, 200, 200, 200}, Qt::RightDockWidgetArea},
                      NearestCase{"TieBottomTop", {300, 100, 200, 200}, Qt::BottomDockWidgetArea}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DockAutoHideNearestEdgeDocked, FindsTheSideOfEachDockedPanel)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    EXPECT_EQ(TDockAutoHide::NearestEdge(w.Window, w.Docks[0]), Qt::LeftDockWidgetArea);
    EXPECT_EQ(TDockAutoHide::NearestEdge(w.Window, w.Docks[1]), Qt::RightDockWidgetArea);
    EXPECT_EQ(TDockAutoHide::NearestEdge(w.Window, w.Docks[2]), Qt::BottomDockWidgetArea);
    auto* top = new QDockWidget(QStringLiteral("Top"), &w.Window);
    top->setWidget(new QTextEdit(top));
    w.Window.addDockWidget(Qt::TopDockWidgetArea, top);
    // With a height of 80 and the full window width, the centre lies 40 plus the menu bar's height
    // below the top but about 400 from either side, so the top is clearly nearest.
    w.Window.resizeDocks({top}, {80}, Qt::Vertical);
    AutoHideWindow::Settle();
    EXPECT_EQ(TDockAutoHide::NearestEdge(w.Window, top), Qt::TopDockWidgetArea);
}

// --- sliding out and in

struct SlideCase
{
    const char* Name;
    // Index into both Docks and Contents of the window.
    int Dock;
    Qt::DockWidgetArea Edge;
};

/// Failure messages name the case.
void PrintTo(const SlideCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DockAutoHideSlide : public ::testing::TestWithParam<SlideCase>
{
};

TEST_P(DockAutoHideSlide, ContentSlidesOutNextToTheStripAtTheDockedSizeAndBack)
{
    const SlideCase& c = GetParam();
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QDockWidget* dock = w.Docks[c.Dock];
    QWidget* content = w.Contents[c.Dock];
    // Taken while the dock is still laid out. The width is what counts on the left and right
    // edges, the height on the bottom edge; the other dimension comes from the site.
    const QSize docked = dock->size();
    w.AutoHide->Add(dock, c.Edge);
    AutoHideWindow::Settle();

    w.AutoHide->SlideOut(dock, false);
    EXPECT_EQ(w.AutoHide->SlidOutDock(), dock);
    TDockAutoHideFrame* frame = w.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // The frame is a direct child of the window and lies over the docks, so sliding out does not
    // push them aside.
    EXPECT_EQ(frame->parentWidget(), &w.Window);
    EXPECT_TRUE(frame->isAncestorOf(content));
    EXPECT_TRUE(content->isVisible());
    // The content is moved, not shared: while it is out it belongs to the frame and the dock is
    // left empty and hidden.
    EXPECT_EQ(dock->widget(), nullptr);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(frame->Caption(), dock->windowTitle());

    // Measured with the strip visible, so the strip's room is already taken off and the frame must
    // touch it without a gap.
    const QRect site = w.Site();
    const QRect g = frame->geometry();
    switch (c.Edge) {
    case Qt::LeftDockWidgetArea:
        EXPECT_EQ(g, QRect(site.left(), site.top(), docked.width(), site.height()));
        EXPECT_EQ(g.left() - 1, w.Strip("Left")->geometry().right());
        break;
    case Qt::RightDockWidgetArea:
        // The left side is found by counting back from the last pixel: with site.right() at 779
        // and a width of 435 the frame starts at 345 and ends at 345 + 435 - 1 = 779.
        EXPECT_EQ(g, QRect(site.right() - docked.width() + 1, site.top(), docked.width(), site.height()));
        EXPECT_EQ(g.right() + 1, w.Strip("Right")->geometry().left());
        break;
    case Qt::BottomDockWidgetArea:
        EXPECT_EQ(g, QRect(site.left(), site.bottom() - docked.height() + 1, site.width(), docked.height()));
        EXPECT_EQ(g.bottom() + 1, w.Strip("Bottom")->geometry().top());
        break;
    default:
        break;
    }
    // Over every other widget of the window.
    EXPECT_EQ(w.Window.children().last(), frame);

    w.AutoHide->SlideIn(false);
    EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(dock->widget(), content);
    EXPECT_EQ(content->parentWidget(), dock);
    // Sliding in returns the content to the dock but does not take the dock out of auto-hide, so
    // it stays hidden.
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(w.Button(dock)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Edges, DockAutoHideSlide,
                         ::testing::Values(SlideCase{"Left", 0, Qt::LeftDockWidgetArea},
                                           SlideCase{"Right", 1, Qt::RightDockWidgetArea},
                                           SlideCase{"Bottom", 2, Qt::BottomDockWidgetArea}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DockAutoHideSlideAnimated, GrowsFromTheStripAndShrinksBackIntoIt)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QDockWidget* dock = w.Docks[0];
    const int width = dock->width();
    w.AutoHide->Add(dock, Qt::LeftDockWidgetArea);
    AutoHideWindow::Settle();

    w.AutoHide->SlideOut(dock);
    TDockAutoHideFrame* frame = w.Frame();
    // Read before any events run, so the frame is still at the start of its animation and narrower
    // than the docked width.
    EXPECT_LT(frame->width(), width);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->width() == width; }, 2000));
    // The panel keeps its width while the frame grows: it slides rather than being squeezed.
    EXPECT_EQ(frame->Panel()->width(), width);
    EXPECT_EQ(frame->geometry().left(), w.Site().left());

    w.AutoHide->SlideIn();
    // The dock stops counting as slid out as soon as the way back begins, while the frame stays
    // visible until the animation ends. Code that needs the frame gone has to wait for that
    // separately.
    EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 2000));
    EXPECT_EQ(dock->widget(), w.Contents[0]);
}

TEST(DockAutoHideSlide, FrameStaysInsideTheSiteWhenTheWindowIsResized)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QDockWidget* dock = w.Docks[1];
    const int width = dock->width();
    w.AutoHide->Add(dock, Qt::RightDockWidgetArea);
    AutoHideWindow::Settle();
    w.AutoHide->SlideOut(dock, false);
    TDockAutoHideFrame* frame = w.Frame();

    // Narrower than the dock was, so the frame has to shrink to the site's width.
    w.Window.resize(200, 300);
    AutoHideWindow::Settle();
    QRect site = w.Site();
    EXPECT_TRUE(site.contains(frame->geometry())) << site.width();
    EXPECT_EQ(frame->width(), site.width());
    EXPECT_EQ(frame->height(), site.height());

    // The enlarged window shows that the cut width was temporary: the frame must still know the
    // docked width and not the smaller one it was last given.
    w.Window.resize(900, 650);
    AutoHideWindow::Settle();
    site = w.Site();
    // Back to the docked width, next to the strip that moved with the window's edge.
    EXPECT_EQ(frame->geometry(), QRect(site.right() - width + 1, site.top(), width, site.height()));
    SaveScreenshot(w.Window, QStringLiteral("autohide_frame_slid_out"));
}

TEST(DockAutoHideSlide, PinEmitsPinClickedWithTheDock)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    w.AutoHide->Add(w.Docks[2], Qt::BottomDockWidgetArea);
    w.AutoHide->SlideOut(w.Docks[2], false);
    // QSignalSpy stores arguments as QVariant, which needs the pointer type to be known to the
    // meta-type system.
    qRegisterMetaType<QDockWidget*>();
    QSignalSpy spy(w.AutoHide, &TDockAutoHide::PinClicked);
    QToolButton* pin = w.Frame()->PinButton();
    ASSERT_TRUE(pin->isVisible());
    EXPECT_FALSE(pin->icon().isNull());
    QTest::mouseClick(pin, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QDockWidget*>(), w.Docks[2]);
}

// --- taking a dock out of auto-hide

class DockAutoHideRemove : public ::testing::TestWithParam<bool>
{
};

TEST_P(DockAutoHideRemove, ReturnsContentAndShowsTheDockAtItsOldPlace)
{
    // Runs once with the content back in its dock and once with it in the frame; in the second
    // case Remove has to return the content itself. Both must end in the same layout.
    const bool slidOut = GetParam();
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QRect before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = w.Docks[i]->geometry();

    w.AutoHide->Add(w.Docks[1], Qt::RightDockWidgetArea);
    AutoHideWindow::Settle();
    if (slidOut)
        w.AutoHide->SlideOut(w.Docks[1], false);
    // A QPointer turns null when its object is destroyed, so the later check tells a deleted
    // button from one merely taken off the strip.
    const QPointer<TDockAutoHideButton> button = w.Button(w.Docks[1]);
    // Without this a failed lookup would make the later null check pass for the wrong reason.
    ASSERT_FALSE(button.isNull());
    w.AutoHide->Remove(w.Docks[1]);
    AutoHideWindow::Settle();

    EXPECT_FALSE(w.AutoHide->Contains(w.Docks[1]));
    EXPECT_TRUE(w.AutoHide->Docks().isEmpty());
    EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);
    EXPECT_EQ(w.Docks[1]->widget(), w.Contents[1]);
    EXPECT_TRUE(w.Docks[1]->isVisible());
    EXPECT_TRUE(w.Contents[1]->isVisible());
    EXPECT_FALSE(w.Frame()->isVisible());
    EXPECT_FALSE(w.Strip("Right")->isVisible());
    EXPECT_TRUE(w.Buttons("Right").isEmpty());
    EXPECT_TRUE(button.isNull());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(NearRect(w.Docks[i]->geometry(), before[i], 2))
            << i << ": " << w.Docks[i]->geometry().x() << "," << w.Docks[i]->geometry().y() << " "
            << w.Docks[i]->geometry().width() << "x" << w.Docks[i]->geometry().height();

    // Nothing for a dock that is not auto-hidden.
    w.AutoHide->Remove(w.Docks[0]);
    EXPECT_TRUE(w.Docks[0]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(States, DockAutoHideRemove, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WhileSlidOut" : "WhileIn"; });

TEST(DockAutoHideRemove, DestroyedDockTakesItsButtonAndSlidOutContentAlong)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    w.AutoHide->Add(w.Docks[1], Qt::RightDockWidgetArea);
    w.AutoHide->SlideOut(w.Docks[1], false);
    // At this moment the content is a child of the frame, so destroying the dock would not delete
    // it through Qt's ownership. The auto-hide code has to do that, and the pointer shows whether
    // it did.
    QPointer<QWidget> content = w.Contents[1];
    // From here on the entries for this dock in Docks and Contents dangle and must not be used.
    delete w.Docks[1];
    AutoHideWindow::Settle();
    EXPECT_TRUE(w.AutoHide->Docks().isEmpty());
    EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);
    EXPECT_FALSE(w.Frame()->isVisible());
    EXPECT_TRUE(w.Buttons("Right").isEmpty());
    EXPECT_FALSE(w.Strip("Right")->isVisible());
    // The content belonged to the dock.
    EXPECT_TRUE(content.isNull());
}

// --- pointer, focus, hover, click and Escape

/// Where pointer and focus are when the leave check runs.
struct LeaveCase
{
    const char* Name;
    // The two pointer flags exclude each other. With neither set the pointer rests on the line
    // edit in the left dock, outside both frame and button.
    bool PointerOverFrame;
    bool PointerOverButton;
    bool FocusInFrame;
    bool PopupOpen;
    bool SlidesIn;
};

/// Failure messages name the case.
void PrintTo(const LeaveCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DockAutoHideLeave : public ::testing::TestWithParam<LeaveCase>
{
};

TEST_P(DockAutoHideLeave, SlidesInOnlyWhenPointerAndFocusHaveLeft)
{
    const LeaveCase& c = GetParam();
    AutoHideWindow w;
    // Takes the text edit's place in the left dock, to give pointer and focus somewhere to be
    // outside the frame. It must be in place before Show so that it is laid out with the window.
    auto* outside = new QLineEdit(w.Docks[0]);
    w.Docks[0]->setWidget(outside);
    ASSERT_TRUE(w.Show());
    outside->setFocus();
    QDockWidget* dock = w.Docks[1];
    w.AutoHide->Add(dock, Qt::RightDockWidgetArea);
    AutoHideWindow::Settle();
    w.AutoHide->SlideOut(dock, false);
    TDockAutoHideFrame* frame = w.Frame();

    if (c.PointerOverFrame)
        QCursor::setPos(frame->mapToGlobal(frame->rect().center()));
    else if (c.PointerOverButton)
        QCursor::setPos(w.Button(dock)->mapToGlobal(w.Button(dock)->rect().center()));
    else
        QCursor::setPos(outside->mapToGlobal(QPoint(5, 5)));
    if (c.FocusInFrame)
        w.Contents[1]->setFocus();
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    // The menu opens over the frame, but pointer and focus are not put into the frame, so the open
    // popup alone is the reason to stay out.
    if (c.PopupOpen)
        menu.popup(frame->mapToGlobal(QPoint(10, 10)));
    AutoHideWindow::Settle();

    QTimer* timer = w.Timer("AutoHideLeaveTimer");
    ASSERT_NE(timer, nullptr);
    // The check is driven by a repeating timer that must be running while a dock is out.
    ASSERT_TRUE(timer->isActive());
    // The spy is set up before the interval is shortened, so the first quick tick cannot be
    // missed. Once the wait returns, the leave check has had at least one chance to act.
    QSignalSpy ticks(timer, &QTimer::timeout);
    timer->setInterval(5);
    ASSERT_TRUE(ticks.wait(1000));
    if (c.SlidesIn) {
        // The decision shows at once, but the frame still has to run its animation; the content is
        // therefore looked for only after the frame has gone.
        EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 2000));
        EXPECT_EQ(dock->widget(), w.Contents[1]);
    } else {
        EXPECT_EQ(w.AutoHide->SlidOutDock(), dock);
        EXPECT_TRUE(frame->isVisible());
    }
    // An open popup would keep grabbing input and could disturb the cases that follow.
    menu.close();
}

INSTANTIATE_TEST_SUITE_P(Cases, DockAutoHideLeave,
                         ::testing::Values(LeaveCase{"PointerAndFocusOutside", false, false, false, false,
                                                     true},
                                           LeaveCase{"PointerOverFrame", true, false, false, false, false},
                                           LeaveCase{"PointerOverButton", false, true, false, false, false},
                                           LeaveCase{"FocusInFrame", false, false, true, false, false},
                                           LeaveCase{"PopupOpen", false, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DockAutoHidePointer, RestingOnTheButtonSlidesOutAfterTheDelayButPassingDoesNot)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QDockWidget* dock = w.Docks[1];
    w.AutoHide->Add(dock, Qt::RightDockWidgetArea);
    AutoHideWindow::Settle();
    TDockAutoHideButton* button = w.Button(dock);
    QTimer* hover = w.Timer("AutoHideHoverTimer");
    ASSERT_NE(hover, nullptr);
    // The lower bound keeps the first part sound: the pointer has to arrive and leave again well
    // before the delay is up.
    EXPECT_GE(hover->interval(), 200);

    // Passing over: the pointer leaves before the delay is up and the wait is called off.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    AutoHideWindow::Settle();
    EXPECT_TRUE(hover->isActive());
    QCursor::setPos(w.Contents[0]->mapToGlobal(QPoint(5, 5)));
    AutoHideWindow::Settle();
    EXPECT_FALSE(hover->isActive());
    EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);

    // Resting: it slides out without taking the focus.
    hover->setInterval(20);
    w.Contents[0]->setFocus();
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.AutoHide->SlidOutDock() == dock; }, 2000));
    // Hovering must leave the user's typing where it is; a click, in the next case, does move the
    // focus.
    EXPECT_TRUE(w.Contents[0]->hasFocus());
    QCursor::setPos(w.Contents[0]->mapToGlobal(QPoint(5, 5)));
}

TEST(DockAutoHidePointer, ClickSlidesOutWithTheFocusAndEscapeGivesItBack)
{
    AutoHideWindow w;
    ASSERT_TRUE(w.Show());
    QDockWidget* dock = w.Docks[2];
    w.AutoHide->Add(dock, Qt::BottomDockWidgetArea);
    AutoHideWindow::Settle();
    // Gives the left dock the focus first, as this is the widget that Escape must return it to.
    w.Contents[0]->setFocus();
    ASSERT_TRUE(w.Contents[0]->hasFocus());

    QTest::mouseClick(w.Button(dock), Qt::LeftButton);
    EXPECT_TRUE(w.Button(dock)->isChecked());
    // The focus is expected right after the click, without waiting for the frame to finish
    // growing.
    EXPECT_TRUE(w.Contents[2]->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.AutoHide->SlidOutDock() == dock; }, 2000));
    // A second click keeps it out.
    QTest::mouseClick(w.Button(dock), Qt::LeftButton);
    EXPECT_EQ(w.AutoHide->SlidOutDock(), dock);
    EXPECT_TRUE(w.Button(dock)->isChecked());

    // The key goes to the text edit inside the frame, as it would for a user typing there, so the
    // auto-hide code has to notice it from the content and not just on the frame.
    QTest::keyClick(w.Contents[2], Qt::Key_Escape);
    EXPECT_EQ(w.AutoHide->SlidOutDock(), nullptr);
    // The focus goes back as soon as the way in starts, before the frame has disappeared, so that
    // keys typed meanwhile do not end up in a closing panel.
    EXPECT_TRUE(w.Contents[0]->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Frame()->isVisible(); }, 2000));
    EXPECT_EQ(dock->widget(), w.Contents[2]);
}

} // namespace
