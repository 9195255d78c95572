// Panels that float in a saved layout, over the main window started from the default library: the
// layout loaded at the next start and chosen from the menu puts them back as windows of their own that
// paint (loading switches the main window's painting off meanwhile), kept above the main window as a
// panel floated during the run is, and that dock back at a usable size.

#include "LayoutFilesFixture.h"
#include "WaitFor.h"
#include "mainwindow/widgets/docking/DockingManager.h"
#include "panels/widgets/CommentView.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

/// Notes the paint events a widget gets.
class TPaintWatch : public QObject
{
public:
    explicit TPaintWatch(QWidget& Widget) { Widget.installEventFilter(this); }
    bool Painted = false;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

/// Asks `Window` to paint and waits until it has: a window whose painting is off gets no paint event,
/// and its area on the screen stays as it was (black for a new one).
bool PaintsWhenAsked(QWidget& Window)
{
    TPaintWatch watch(Window);
    Window.update();
    return WaitFor([&watch] { return watch.Painted; }, 10000);
}

/// What the screen shows of `Window`, kept in the screens folder: the window's own picture would be
/// drawn for the asking whether or not the window paints.
void SaveScreenPicture(QWidget& Window, const QString& Name)
{
#ifdef ORRINDEL_SCREENS_DIR
    const QString folder = QStringLiteral(ORRINDEL_SCREENS_DIR);
    if (QScreen* screen = Window.screen(); screen && QDir().mkpath(folder))
        screen->grabWindow(Window.winId()).save(QDir(folder).filePath(Name + QStringLiteral(".png")));
#else
    (void)Window;
    (void)Name;
#endif
}

} // namespace

// The commentaries float at the lower right when the window closes: the next start shows them there,
// painted; a custom layout saved so and chosen from the menu after a preset does the same.
TEST_F(MainLayoutFiles, APanelFloatingInALayoutPaintsAfterTheStartAndAfterTheMenu)
{
    Unlock();
    TDockPanel* commentaries = FMain->aqDockingControlCommentaries;
    const QRect screen = FMain->screen()->availableGeometry();
    const QRect place(screen.right() - 360, screen.bottom() - 300, 340, 280);
    Docking().FloatPanel(commentaries, place);
    Settle();
    ASSERT_TRUE(Docking().IsFloating(commentaries));

    Restart();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    commentaries = FMain->aqDockingControlCommentaries;
    ASSERT_TRUE(Docking().IsFloating(commentaries));
    ASSERT_TRUE(commentaries->isVisible());
    EXPECT_TRUE(PaintsWhenAsked(*commentaries)) << "after the start";
    SaveScreenPicture(*commentaries, QStringLiteral("layout_floating_panel_after_start"));

    SaveCustomLayoutAs(QStringLiteral("Floating"));
    FMain->ActionSetLayoutClassic->trigger();
    Settle();
    TIdleDispatcher::Instance().RunIdle();
    ASSERT_FALSE(Docking().IsFloating(commentaries));
    CustomEntry(FMain->SetLayoutMenu, QStringLiteral("Floating"))->trigger();
    Settle();
    ASSERT_TRUE(Docking().IsFloating(commentaries));
    ASSERT_TRUE(commentaries->isVisible());
    EXPECT_TRUE(PaintsWhenAsked(*commentaries)) << "after the menu";
    SaveScreenPicture(*commentaries, QStringLiteral("layout_floating_panel_after_menu"));
}

// A panel floated during the run is a tool window whose transient parent is the main window, put on the
// screen after it: the window manager keeps it above the main window. The layout loaded at the next
// start, before the main window shows, floats it the same way, at the place it was left, and puts it on
// the screen only once the main window is there (it came first, and the window manager stacked the main
// window over it, at every start).
TEST_F(MainLayoutFiles, APanelFloatingAfterTheStartIsKeptAboveTheMainWindowAsDuringTheRun)
{
    Unlock();
    TDockPanel* commentaries = FMain->aqDockingControlCommentaries;
    const QRect screen = FMain->screen()->availableGeometry();
    Docking().FloatPanel(commentaries, QRect(screen.left() + 40, screen.top() + 60, 340, 280));
    Settle();
    ASSERT_TRUE(commentaries->windowHandle());
    EXPECT_EQ(commentaries->windowHandle()->transientParent(), FMain->windowHandle()) << "during the run";
    const Qt::WindowFlags flags = commentaries->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    const QRect place = commentaries->geometry();

    // The next start, as Restart does it, looked at before the main window shows.
    ASSERT_TRUE(FMain->close());
    FMain.reset();
    Settle();
    ResetStartupFlags();
    TMainStartupEnvironment environment;
    environment.ResultsTreeFactory = []() -> TResultsTreeFrame* { return new TLayoutGuideTree(); };
    StartMain(environment);
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    commentaries = FMain->aqDockingControlCommentaries;
    ASSERT_TRUE(Docking().IsFloating(commentaries));
    EXPECT_FALSE(commentaries->windowHandle() && commentaries->windowHandle()->isVisible())
        << "on the screen before the main window";
    FMain->show();
    Settle();
    ASSERT_TRUE(commentaries->windowHandle());
    EXPECT_EQ(commentaries->windowHandle()->transientParent(), FMain->windowHandle()) << "after the start";
    EXPECT_EQ(commentaries->windowFlags(), flags);
    EXPECT_TRUE(commentaries->windowHandle()->isVisible());
    EXPECT_EQ(commentaries->geometry(), place);
}

// After a start with a floating panel, a double-click on its caption docks it back with room for its
// text, as it does during the run: the layout loaded at the start knows no docked size for it, and it
// came back as its caption, tab row and tool bar over a text view of no height.
TEST_F(MainLayoutFiles, APanelFloatingAfterTheStartDocksBackByADoubleClickAtAUsableSize)
{
    Unlock();
    TDockPanel* commentaries = FMain->aqDockingControlCommentaries;
    const QRect screen = FMain->screen()->availableGeometry();
    const auto floatAndDockBack = [&] {
        TDockCaptionBar* caption = commentaries->CaptionBar();
        QTest::mouseDClick(caption, Qt::LeftButton, Qt::NoModifier,
                           QPoint(caption->width() / 3, caption->height() / 2));
        Settle();
    };
    Docking().FloatPanel(commentaries, QRect(screen.left() + 40, screen.top() + 60, 340, 280));
    Settle();
    ASSERT_TRUE(Docking().IsFloating(commentaries));
    floatAndDockBack();
    ASSERT_TRUE(Docking().IsDocked(commentaries));
    const int heightDuringRun = FMain->FrameComment()->FrameResourceView1->height();
    EXPECT_GE(heightDuringRun, 100) << "during the run";
    Docking().FloatPanel(commentaries, QRect(screen.left() + 40, screen.top() + 60, 340, 280));
    Settle();

    Restart();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    commentaries = FMain->aqDockingControlCommentaries;
    ASSERT_TRUE(Docking().IsFloating(commentaries));
    floatAndDockBack();
    ASSERT_TRUE(Docking().IsDocked(commentaries));
    TIdleDispatcher::Instance().RunIdle();
    Settle();
    const QWidget* view = FMain->FrameComment()->FrameResourceView1;
    EXPECT_GE(view->height(), 100) << "after the start; during the run it had " << heightDuringRun;
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("layout_floating_panel_docked_back"));
}

// A window manager that frames a panel's new window may move it without Qt hearing of it: the layout
// saved at the exit keeps the place the window system has for the window, not Qt's, and the next start
// puts the panel there (it came back at 0,0, over the menu bar). The window system here is a stand-in
// that tells the place such a window manager gave the window. Offscreen, where the window system tells
// nothing, the place the layout has stays as it is at the exit after that.
TEST_F(MainLayoutFiles, APanelFloatingIsSavedWhereTheWindowSystemHasIt)
{
    Unlock();
    TDockPanel* books = FMain->aqDockingControlBooks;
    const QRect screen = FMain->screen()->availableGeometry();
    const QRect floated(screen.left(), screen.top(), 340, 280);
    Docking().FloatPanel(books, floated);
    Settle();
    ASSERT_TRUE(Docking().IsFloating(books));
    ASSERT_EQ(books->geometry(), floated);
    const QPoint moved(screen.right() - 400, screen.bottom() - 320);
    int asked = 0;
    Docking().ReadWindowPlace = [&](const QWidget& Window) -> std::optional<QPoint> {
        ++asked;
        if (&Window == books)
            return moved;
        return std::nullopt;
    };

    Restart();
    EXPECT_EQ(asked, 1) << "only the floating panel's window is asked for";
    books = FMain->aqDockingControlBooks;
    ASSERT_TRUE(Docking().IsFloating(books));
    EXPECT_EQ(books->geometry(), QRect(moved, floated.size()));

    Restart();
    books = FMain->aqDockingControlBooks;
    ASSERT_TRUE(Docking().IsFloating(books));
    EXPECT_EQ(books->geometry(), QRect(moved, floated.size()));
}
