// The status bar's zoom menu over the real main window opens upwards, above the status bar.

#include "MainWindowFixture.h"
#include "WaitFor.h"
#include "mainwindow/widgets/chrome/MainZoom.h"
#include "support/Screenshot.h"

#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using StatusPopupMenu = TMainWindowFixture;

TEST_F(StatusPopupMenu, ZoomMenuOpensAboveTheStatusBar)
{
    StartShownOverLibrary();
    if (HasFatalFailure() || IsSkipped())
        return;
    Settle();
    QToolButton* button = FMain->Zoom().RzToolButtonGlobalZoom;
    ASSERT_TRUE(button && button->isVisible());
    // The idle turns give the button its caption, and the status bar its height.
    ASSERT_TRUE(WaitFor([button] { return !button->text().isEmpty(); }));
    Settle();
    QMenu* menu = FMain->Zoom().StatusPopupMenuZoom;
    QRect shown;
    int statusTop = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, menu, [&] {
        if (!menu->isVisible())
            return;
        shown = menu->geometry();
        // Where the status bar stands while the menu shows (the window may lay itself out again later).
        statusTop = FMain->statusBar()->mapToGlobal(QPoint(0, 0)).y();
        SaveScreenshot(*menu, QStringLiteral("mainwindow-status-zoom-menu"));
        menu->close();
    });
    poll.start(10);
    QTimer::singleShot(20000, menu, &QMenu::close);
    // The drop-down of the status button, as its arrow opens it.
    button->showMenu();
    poll.stop();

    ASSERT_FALSE(shown.isNull()) << "the menu did not open";
    EXPECT_EQ(shown.y() + shown.height(), statusTop) << "bottom edge against the status bar's top";
    EXPECT_GT(shown.height(), 100) << "the whole menu shows";
}

} // namespace
