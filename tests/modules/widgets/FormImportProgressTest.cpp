/*
 * Checks a small progress window: its fixed look, the range and position of its bar, when it lets
 * pending events run, and how it blocks the other windows. Bounds are set before the position is
 * moved, since they decide where the bar starts. Showing through the TBuildProgress interface
 * disables the main window and hiding enables it again.
 */
#include "modules/widgets/FormImportProgress.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(BuildProgressForm, LayoutAndMeterBounds)
{
    TFormImportProgress form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Build Progress"));
    EXPECT_EQ(form.size(), QSize(234, 96));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Please Wait..."));
    EXPECT_TRUE(form.Label2->font().bold());
    EXPECT_EQ(form.PBar->minimum(), 1);
    EXPECT_EQ(form.PBar->value(), 1);

    form.SetMeterBounds(5, 5); // an empty span still gets a maximum above the minimum
    EXPECT_EQ(form.PBar->minimum(), 5);
    EXPECT_EQ(form.PBar->maximum(), 6);
    EXPECT_EQ(form.PBar->value(), 5);
    form.SetMeterBounds(0, 9);
    EXPECT_EQ(form.PBar->maximum(), 9);
    form.MeterPosInc();
    // New bounds put the bar back at its minimum: it stood at 5, went to 0 with the range 0 to 9,
    // and one step makes it 1.
    EXPECT_EQ(form.PBar->value(), 1);

    form.UpdatePass(QStringLiteral("Reindexing..."));
    form.UpdateMeterPosAndProgCaption(4, QStringLiteral("Genesis"));
    EXPECT_EQ(form.LabelPass->text(), QStringLiteral("Reindexing..."));
    EXPECT_EQ(form.LabelProg->text(), QStringLiteral("Genesis"));
    EXPECT_EQ(form.PBar->value(), 4);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(form, QStringLiteral("build-progress")));
    form.UpdateProg(QString());
    EXPECT_EQ(form.LabelProg->text(), QString());
}

TEST(BuildProgressForm, ProcessesMessagesOnlyWhenTheMeterMoves)
{
    TFormImportProgress form;
    form.SetMeterBounds(0, 10);
    // Moves the bar to 3 beforehand, so that the next call with 3 is no movement.
    form.UpdateMeterPos(3);
    bool delivered = false;
    // A zero timer fires only when events are processed, so the flag tells whether an update ran
    // the event loop.
    QTimer::singleShot(0, &form, [&] { delivered = true; });
    form.UpdateMeterPos(3);
    EXPECT_FALSE(delivered);
    form.UpdateMeterPos(4);
    EXPECT_TRUE(delivered);
}

TEST(BuildProgressForm, DisablesOtherWindowsWhileShown)
{
    QMainWindow main;
    main.show();
    QWidget alreadyDisabled;
    alreadyDisabled.setEnabled(false);
    alreadyDisabled.show();
    // The form is a child of the main window but a window itself, so it must stay enabled while
    // its parent is disabled.
    TFormImportProgress form(&main);
    TBuildProgress& progress = form;
    // The second round shows that hiding leaves a state from which the form can be shown again.
    for (int round = 0; round < 2; ++round) {
        progress.ShowProgress();
        EXPECT_FALSE(main.isEnabled());
        EXPECT_TRUE(form.isEnabled());
        progress.HideProgress();
        EXPECT_TRUE(main.isEnabled()) << round;
        EXPECT_FALSE(alreadyDisabled.isEnabled()); // not ours to enable
    }
}

} // namespace
