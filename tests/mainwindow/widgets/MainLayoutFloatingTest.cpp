// Panels that float in a saved layout, over the main window started from the default library: the
// layout loaded at the next start and chosen from the menu puts them back as windows of their own that
// paint (loading switches the main window's painting off meanwhile).

#include "LayoutFilesFixture.h"
#include "WaitFor.h"
#include "mainwindow/widgets/docking/DockingManager.h"
#include "support/Screenshot.h"

#include <QGuiApplication>
#include <QScreen>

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
