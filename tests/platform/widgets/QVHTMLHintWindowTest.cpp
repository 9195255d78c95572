// The program's hint window: an HTML preview that stays while only Shift, Ctrl or Alt is pressed and
// goes with any other key.
#include "platform/widgets/QVHTMLHintWindow.h"

#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

#include <initializer_list>
#include <vector>

namespace {

/// Runs the event loop for `Milliseconds` (a hint hides after a short delay).
void Spin(int Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

/// The shown hint's window; null when none shows.
QWidget* ShownHint()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

/// Shows `view` as the active window. A window that becomes active closes any hint: it does so
/// before the first one.
void ShowActive(QWidget& view)
{
    view.resize(300, 200);
    view.show();
    QApplication::setActiveWindow(&view);
    Spin(100);
}

TEST(QVHTMLHintWindow, StaysWhileOnlyModifiersArePressed)
{
    QWidget view;
    ShowActive(view);
    const QString preview =
        QStringLiteral("<b>John 3:16</b> For God so loved the world, that he gave his only begotten Son");

    struct Case
    {
        const char* Keys;
        std::vector<Qt::Key> Pressed;
        bool Stays;
    };
    const Case cases[] = {
        {"Ctrl", {Qt::Key_Control}, true},
        {"Shift", {Qt::Key_Shift}, true},
        {"Alt", {Qt::Key_Alt}, true},
        // A modified click of a link under the hint: both held.
        {"Ctrl+Alt", {Qt::Key_Control, Qt::Key_Alt}, true},
        {"A", {Qt::Key_A}, false},
        {"Esc", {Qt::Key_Escape}, false},
        {"Ctrl+C", {Qt::Key_Control, Qt::Key_C}, false},
    };
    bool saved = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        TQVHTMLHintWindow::ShowHint(view.mapToGlobal(QPoint(20, 20)), preview, &view);
        Spin(50);
        ASSERT_NE(ShownHint(), nullptr);
        if (!saved)
            saved = SaveScreenshot(*ShownHint(), QStringLiteral("platform-html-hint"));
        for (Qt::Key key : c.Pressed)
            QTest::keyPress(&view, key);
        for (auto it = c.Pressed.rbegin(); it != c.Pressed.rend(); ++it)
            QTest::keyRelease(&view, *it);
        // Longer than the tool tip's fade-out.
        Spin(600);
        EXPECT_EQ(ShownHint() != nullptr, c.Stays);
        TQVHTMLHintWindow::HideHint();
        Spin(600);
    }
}

/// A hint asked for again while it shows stays, though a hide was under way: a link hovered anew
/// hides the hint and shows the same one at once, and the pointer leaving a widget starts a hide.
TEST(QVHTMLHintWindow, ShownAgainWithTheSameTextStays)
{
    QWidget view;
    ShowActive(view);
    const QString preview = QStringLiteral("<b>John 3:16</b> For God so loved the world");

    struct Case
    {
        const char* Before;
        void (*StartHide)(QWidget& view);
    };
    const Case cases[] = {
        {"HideHint", [](QWidget&) { TQVHTMLHintWindow::HideHint(); }},
        {"Leave", [](QWidget& view) {
             QEvent leave(QEvent::Leave);
             QCoreApplication::sendEvent(&view, &leave);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        TQVHTMLHintWindow::ShowHint(view.mapToGlobal(QPoint(20, 20)), preview, &view);
        Spin(50);
        ASSERT_NE(ShownHint(), nullptr);
        c.StartHide(view);
        TQVHTMLHintWindow::ShowHint(view.mapToGlobal(QPoint(20, 20)), preview, &view);
        // Longer than the tool tip's fade-out.
        Spin(600);
        ASSERT_NE(ShownHint(), nullptr);
        EXPECT_EQ(QToolTip::text(), TQVHTMLHintWindow::HintText(preview));
        SaveScreenshot(*ShownHint(), QStringLiteral("platform-html-hint-shown-again"));
        TQVHTMLHintWindow::HideHint();
        Spin(600);
    }
}

} // namespace
