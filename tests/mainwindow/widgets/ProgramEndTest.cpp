// The program's end once its main window closed: in the application's own loop, as the program runs
// it, the loop ends even with a worker running or windows left that would outlive the main window.

#include "mainwindow/widgets/window/ProgramEnd.h"

#include "modules/common/SearchStop.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormBigProgress.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

/// Ends the application's loop with this code when a case hangs.
constexpr int kProgramEndHung = 99;

/// Runs the application's loop, as the program does, until something ends it (a hung case after
/// 20 s, with kProgramEndHung); returns its code.
int RunProgramLoop()
{
    QTimer hung;
    hung.setSingleShot(true);
    QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(kProgramEndHung); });
    hung.start(20000);
    return QCoreApplication::exec();
}

/// The windows other than `Main` that show.
QStringList VisibleOtherWindows(const QWidget& Main)
{
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &Main && widget->isVisible())
            names << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->windowTitle();
    return names;
}

} // namespace

// The main window closes while a search runs under its modal progress window (a termination request
// while the library search starts): the search is asked to stop, and the loop ends once its worker has
// ended and its window closed. The application's own quit came while the worker ran, was refused by
// the progress window, and the program stayed in its loop with no window.
TEST(ProgramEnd, AWorkerEndsBeforeTheLoopDoes)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.show();
    TFormBigProgress progress(&main);
    bool workerRanAtQuit = false;
    TProgramEnd end(main, [&] {
        workerRanAtQuit = workerRanAtQuit || progress.SearchThread() != nullptr;
        QCoreApplication::exit(0);
    });
    bool finished = true;
    // The search starts in the loop; once its window shows, the main window closes.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            SaveScreenshot(progress, QStringLiteral("program_end_search_running"));
            ASSERT_TRUE(progress.SearchThread());
            ASSERT_TRUE(main.close());
            end.Finish();
        });
        // A search that ends only when asked to stop (it looks at its stop as an engine does).
        finished = progress.ExecuteModuleSearch(QStringLiteral("Slow"), [] {
            for (;;) {
                CheckSearchStop();
                QThread::msleep(1);
            }
        });
    });
    EXPECT_EQ(RunProgramLoop(), 0);
    EXPECT_FALSE(workerRanAtQuit);
    EXPECT_FALSE(progress.SearchThread());
    EXPECT_FALSE(finished);
    EXPECT_FALSE(progress.isVisible());
}

// Windows that would outlive the main window (a hint, a window without a parent as the entry editor's
// is, a tool window, a dialog that is not modal) close with it, and the loop ends at once when no
// worker runs. The main window's close alone left the window without a parent showing and the loop
// running.
TEST(ProgramEnd, EveryOtherWindowClosesAndTheLoopEnds)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(400, 300);
    main.show();
    QWidget lone;
    lone.setWindowTitle(QStringLiteral("No parent"));
    lone.show();
    QWidget tool(&main, Qt::Tool);
    tool.setWindowTitle(QStringLiteral("Tool"));
    tool.show();
    QDialog dialog(&main);
    dialog.setWindowTitle(QStringLiteral("Not modal"));
    dialog.show();
    int quits = 0;
    QStringList left;
    TProgramEnd end(main, [&] {
        ++quits;
        left = VisibleOtherWindows(main);
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, [&] {
        QToolTip::showText(main.mapToGlobal(QPoint(20, 20)), QStringLiteral("A preview"), &main);
        ASSERT_TRUE(QToolTip::isVisible());
        // Nothing while the window shows.
        end.Finish();
        ASSERT_EQ(quits, 0);
        ASSERT_TRUE(main.close());
        end.Finish();
    });
    EXPECT_EQ(RunProgramLoop(), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_FALSE(lone.isVisible());
    EXPECT_FALSE(tool.isVisible());
    EXPECT_FALSE(dialog.isVisible());
}

// A preview that shows after the main window closed (a hover the page reported before the close, a
// window opened by a handler still at work) does not hold the end: the windows are closed once, and
// the loop ends by itself, not when the last window goes. Here the close came while a loop inside the
// program's own ran (the editor's wait for its page); the preview and a window without a parent show
// meanwhile.
TEST(ProgramEnd, AWindowShownAfterTheCloseDoesNotHoldTheEnd)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(400, 300);
    main.show();
    QWidget late;
    late.setWindowTitle(QStringLiteral("Shown after the close"));
    int quits = 0;
    TProgramEnd end(main, [&] {
        ++quits;
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, [&] {
        QEventLoop inner;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(main.close());
            end.Finish();
            QToolTip::showText(QPoint(20, 20), QStringLiteral("A late preview"), &main);
            late.show();
            SaveScreenshot(late, QStringLiteral("program_end_late_window"));
            inner.quit();
        });
        inner.exec();
    });
    EXPECT_EQ(RunProgramLoop(), 0);
    EXPECT_EQ(quits, 1);
}
