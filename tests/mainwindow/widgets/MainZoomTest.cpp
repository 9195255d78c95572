// The one zoom of all views over the real main window on the default library: the View menu's Zoom
// items, their keys and the status bar's zoom button, the percentage kept across a restart, and the
// font-size keys.

#include "MainWindowFixture.h"
#include "WaitFor.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/chrome/MainZoom.h"
#include "mainwindow/widgets/docking/DockingManager.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "render/widgets/FrameResourceView.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Drives the zoom of a really started main window by key presses, menu items and the status bar's
// button, and checks that the stored percentage, the views and the button's caption follow. A case
// first calls the start helper and then tests HasFatalFailure, because a failed assertion in a
// helper returns from that helper alone. Starting percentages are usually set through the window's
// zoom object and waited for, since the pages take them up later than the setting. The setting
// lives in the global Properties, which the fixture puts back after the case.
class MainZoom : public TMainWindowFixture
{
protected:
    void Start()
    {
        LinkLibrary();
        // An assertion that fails in LinkLibrary leaves the program folder half filled, so the
        // window is not started over it.
        if (!HasFatalFailure())
            StartShownMain(QSize(1200, 800));
    }
    TMainZoom& Zoom() const { return FMain->Zoom(); }
    // Sends the key to the window itself, not to the widget with the focus, so this checks the
    // window's shortcuts. The window is made active first because Qt matches window shortcuts in
    // the active window; Settle then runs what the command queued before the caller reads results.
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers)
    {
        QApplication::setActiveWindow(FMain.get());
        QTest::keyClick(FMain.get(), Key, Modifiers);
        Settle();
    }
    /// The views whose pages have loaded, once the Bible panel's has.
    QList<TFrameResourceView*> LoadedViews() const
    {
        // Waits for the first view only; views still loading after that are left out of the
        // result. A timeout is reported but does not stop the function, which returns a value and
        // so cannot use ASSERT; callers check for an empty list instead.
        EXPECT_TRUE(WaitFor([&] { return !Zoom().CollectResourceViews().isEmpty() &&
                                         Zoom().CollectResourceViews().first()->Loaded(); }));
        QList<TFrameResourceView*> views;
        for (TFrameResourceView* view : Zoom().CollectResourceViews())
            if (view->Loaded())
                views << view;
        return views;
    }
    // Searches the menu's own actions by object name, without going into submenus. The result is
    // null when no action has the name, so callers assert on it before triggering.
    QAction* Item(QMenu* Menu, const QString& Name) const
    {
        for (QAction* action : Menu->actions())
            if (action->objectName() == Name)
                return action;
        return nullptr;
    }
    /// The View menu's checks as the menu opens: the checked percentage item (empty: none) and the
    /// submenu's caption.
    std::pair<QString, QString> ChecksAsTheViewMenuOpens() const
    {
        // Emitting the signal runs the refresh that belongs to opening the menu, without showing
        // it.
        Q_EMIT FMain->ViewMenu->aboutToShow();
        QString checked;
        // Texts of checked items are joined, so two ticks at once would give a string such as
        // "125%150%" and fail the comparison.
        for (QAction* action : Zoom().ZoomViewMenuItem->actions())
            if (action->isChecked())
                checked += action->text();
        return {checked, Zoom().ZoomViewMenuItem->title()};
    }
};

TEST_F(MainZoom, StepsFromTheKeysMenusAndStatusButtonReachEveryView)
{
    Start();
    if (HasFatalFailure())
        return;
    const QList<TFrameResourceView*> views = LoadedViews();
    ASSERT_FALSE(views.isEmpty());
    ASSERT_TRUE(Zoom().RzToolButtonGlobalZoom->isVisible());

    auto key = [this](Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
        // Captures by value because the returned closure runs from the table long after this
        // factory has returned; references to its parameters would dangle.
        return [=, this] { Press(Key, Modifiers); };
    };
    auto menuItem = [this](const char* Name) {
        return [=, this] {
            QAction* item = Item(Zoom().ZoomViewMenuItem, QString::fromLatin1(Name));
            // A failed assertion leaves just this closure; the row's own expectations still run
            // and report the percentage that did not change.
            ASSERT_TRUE(item) << Name;
            item->trigger();
        };
    };
    auto popupItem = [this](const char* Name) {
        return [=, this] {
            QAction* item = Item(Zoom().StatusPopupMenuZoom, QString::fromLatin1(Name));
            ASSERT_TRUE(item) << Name;
            item->trigger();
        };
    };
    auto statusButton = [this] { Zoom().RzToolButtonGlobalZoom->click(); };

    struct Case
    {
        const char* What;
        int Start;
        std::function<void()> Drive;
        int Expected;
    };
    // Steps go to the next multiple of 25 and stop at 25 and 400: 390 goes up to 400, 40 goes down
    // to 25. The status button runs through 100, 125 and 150 and back to 100, and a value outside
    // that round, such as 90, also goes to 100.
    const Case cases[] = {
        {"Ctrl+= from 390", 390, key(Qt::Key_Equal, Qt::ControlModifier), 400},
        {"Ctrl+= at 400", 400, key(Qt::Key_Equal, Qt::ControlModifier), 400},
        {"Ctrl+Num + from 100", 100, key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier), 125},
        {"Ctrl+- from 40", 40, key(Qt::Key_Minus, Qt::ControlModifier), 25},
        {"Ctrl+- at 25", 25, key(Qt::Key_Minus, Qt::ControlModifier), 25},
        {"Ctrl+Num - from 200", 200, key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier), 175},
        {"Ctrl+Alt+0 from 250", 250, key(Qt::Key_0, Qt::ControlModifier | Qt::AltModifier), 100},
        {"menu Zoom In", 150, menuItem("ActionZoomIn"), 175},
        {"menu 200%", 100, menuItem("ZoomP200"), 200},
        {"pop-up 50%", 100, popupItem("ZoomP50"), 50},
        {"pop-up 100%", 75, popupItem("ActionZoomResetAll"), 100},
        {"status button at 90", 90, statusButton, 100},
        {"status button at 150", 150, statusButton, 100},
        {"status button at 125", 125, statusButton, 150},
        {"status button at 100", 100, statusButton, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Views apply every percentage; make them agree first so the status button cycles.
        Zoom().SetGlobalZoomPct(c.Start);
        ASSERT_TRUE(WaitFor([&] { return Zoom().GetAllVisiblePanelZoomsEqual(); }));
        c.Drive();
        // Read without a further wait: the setting, the views' given percentage and the caption
        // must be right when the command returns. Only the width a page really shows may lag
        // behind.
        EXPECT_EQ(Properties.GlobalZoomPct, c.Expected);
        for (TFrameResourceView* view : views)
            EXPECT_EQ(view->ZoomPct(), c.Expected);
        EXPECT_EQ(Zoom().RzToolButtonGlobalZoom->text(), QStringLiteral("%1%").arg(c.Expected));
    }

    // The submenu names a percentage only while the visible views agree on it, so their agreement
    // is awaited before the caption is read.
    Zoom().SetGlobalZoomPct(150);
    ASSERT_TRUE(WaitFor([&] { return Zoom().GetAllVisiblePanelZoomsEqual(); }));
    EXPECT_EQ(ChecksAsTheViewMenuOpens(), std::make_pair(QStringLiteral("150%"), QStringLiteral("Zoom (150%)")));
    Zoom().SetGlobalZoomPct(175);
    // 175 can be reached by stepping but ticks no item, so the earlier tick on 150% has to be gone
    // as well.
    EXPECT_EQ(ChecksAsTheViewMenuOpens().first, QString());
    EXPECT_TRUE(SaveScreenshot(*FMain->statusBar(), QStringLiteral("mainwindow-zoom-status")));
}

TEST_F(MainZoom, StatusButtonMakesDisagreeingViewsEqual)
{
    Start();
    if (HasFatalFailure())
        return;
    const QList<TFrameResourceView*> views = LoadedViews();
    ASSERT_FALSE(views.isEmpty());
    Zoom().SetGlobalZoomPct(100);
    ASSERT_TRUE(WaitFor([&] { return Zoom().GetAllVisiblePanelZoomsEqual(); }));

    // Changes one view alone and leaves the global percentage at 100, which is how the views come
    // to disagree.
    views.first()->SetZoomPct(200);
    // With a single visible view there is nothing to disagree with, so the wait runs out after 5
    // seconds and the case is skipped instead of failing.
    if (!WaitFor([&] { return !Zoom().GetAllVisiblePanelZoomsEqual(); }, 5000))
        GTEST_SKIP() << "only one view shows a page here";
    EXPECT_EQ(ChecksAsTheViewMenuOpens(), std::make_pair(QString(), QStringLiteral("Zoom")));
    // Refreshed by a direct call so that the check does not depend on when an idle turn comes.
    Zoom().UpdateStatusButton();
    // The icon's name is compared through a property because QIcon objects offer no equality test.
    EXPECT_EQ(Zoom().ActionZoomStatusButton->property("zoomIcon").toString(), QStringLiteral("zoom-fit-best"));
    EXPECT_TRUE(SaveScreenshot(*FMain, QStringLiteral("mainwindow-zoom-unequal")));

    // The click gives the current percentage to every view again instead of stepping it.
    Zoom().RzToolButtonGlobalZoom->click();
    // A step from 100 would have given 125, so an unchanged 100 shows that the click took the
    // equalizing path.
    EXPECT_EQ(Properties.GlobalZoomPct, 100);
    EXPECT_EQ(views.first()->ZoomPct(), 100);
    EXPECT_TRUE(WaitFor([&] { return Zoom().GetAllVisiblePanelZoomsEqual(); }));
}

// The status button has its icon before the first idle turn: the status bar does not grow under the
// panels once the window is shown (it grew by the icon's extra height, 2 px, at the first idle turn).
TEST_F(MainZoom, TheStatusBarKeepsItsHeightThroughTheFirstIdleTurn)
{
    Start();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Zoom().RzToolButtonGlobalZoom->isVisible());
    EXPECT_FALSE(Zoom().ActionZoomStatusButton->icon().isNull());
    const int before = FMain->statusBar()->height();
    // The idle turn is run by hand so that it surely falls between the two measurements; Settle
    // then lets a changed layout take effect before the height is read again.
    TIdleDispatcher::Instance().RunIdle();
    Settle();
    EXPECT_EQ(FMain->statusBar()->height(), before);
}

TEST_F(MainZoom, PercentageIsKeptAcrossRestartsWithinItsLimits)
{
    Start();
    if (HasFatalFailure())
        return;
    Press(Qt::Key_Equal, Qt::ControlModifier);
    Press(Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_EQ(Properties.GlobalZoomPct, 150);
    // The name is copied while the window exists, because the later rows write to this file after
    // the window is gone.
    const QString settingsFile = FMain->Prefs().FileName();
    // The window is closed and destroyed before the file is touched: the first row reads what this
    // run saved, and a window still open could write over the values the other rows store.
    ASSERT_TRUE(FMain->close());
    FMain.reset();

    struct Case
    {
        const char* What;
        int Stored; ///< 0: as the last run left it
        int Expected;
    };
    // The first row must stay first, since the later ones replace the saved 150. Stored values
    // outside 25 to 400 are brought to the nearer limit: 1000 becomes 400, and 5 and -40 become
    // 25.
    const Case cases[] = {
        {"as saved", 0, 150},
        {"too large", 1000, 400},
        {"too small", 5, 25},
        {"negative", -40, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Stored != 0) {
            // The store lives in this block alone, so it is gone before the window opens the same
            // file.
            TSettingsStore store;
            store.Open(settingsFile);
            store.WriteInteger(QStringLiteral("Misc"), QStringLiteral("GlobalZoomPct"), c.Stored);
        }
        // Properties outlives the window. Without this reset the 150 of the last run would still
        // be in memory, and the first row would pass even if nothing were read from the file.
        Properties.GlobalZoomPct = 100;
        StartShownMain(QSize(1200, 800));
        ASSERT_TRUE(FMain);
        EXPECT_EQ(Properties.GlobalZoomPct, c.Expected);
        const QString caption = QStringLiteral("%1%").arg(c.Expected);
        // The caption can follow the setting after a delay, so it is awaited, and the text last
        // seen is printed on a timeout.
        EXPECT_TRUE(WaitFor([&] { return Zoom().RzToolButtonGlobalZoom->text() == caption; }))
            << Zoom().RzToolButtonGlobalZoom->text().toStdString();
        // The views are collected anew in each round, as those of the earlier window were
        // destroyed with it.
        const QList<TFrameResourceView*> views = LoadedViews();
        ASSERT_FALSE(views.isEmpty());
        EXPECT_EQ(views.first()->ZoomPct(), c.Expected);
        ASSERT_TRUE(FMain->close());
        FMain.reset();
    }
}

TEST_F(MainZoom, FontSizeKeysStepThePanelSizesWithinTheirLimits)
{
    Start();
    if (HasFatalFailure())
        return;
    // The views zoom here, so the View menu leaves the font-size items out; their keys stay.
    EXPECT_FALSE(Zoom().IncreaseFontSizes1->isVisible());
    EXPECT_FALSE(Zoom().DecreaseFontSizes1->isVisible());

    struct Sizes
    {
        int Bible, VerseList, Book, Commentary, Default;
        bool operator==(const Sizes&) const = default;
    };
    auto current = [] {
        // The values are listed in the order of the fields of Sizes; the rows below rely on the
        // same order.
        return Sizes{Properties.BibleViewProperties.MainSize, Properties.VerseListViewProperties.MainSize,
                     Properties.BookViewProperties.MainSize, Properties.CommentaryViewProperties.MainSize,
                     Properties.DefaultFont.MainSize};
    };
    struct Case
    {
        const char* What;
        Sizes Before;
        Qt::Key Key;
        bool Enabled;
        Sizes After;
    };
    // Sizes move by one between 6 and 20, and those at the limit stay while the others move: 12
    // becomes 13 beside a Bible size of 20. The default font's size steps along but does not keep
    // the command enabled, so with the four panels at 20 a default of 11 stays 11.
    const Case cases[] = {
        {"Ctrl+] moves only what is below 20", {20, 20, 12, 20, 11}, Qt::Key_BracketRight, true, {20, 20, 13, 20, 12}},
        {"Ctrl+] with the default at 20", {11, 19, 20, 20, 20}, Qt::Key_BracketRight, true, {12, 20, 20, 20, 20}},
        {"Ctrl+] with every panel at 20", {20, 20, 20, 20, 11}, Qt::Key_BracketRight, false, {20, 20, 20, 20, 11}},
        {"Ctrl+[ moves only what is above 6", {6, 7, 6, 12, 6}, Qt::Key_BracketLeft, true, {6, 6, 6, 11, 6}},
        {"Ctrl+[ with every panel at 6", {6, 6, 6, 6, 11}, Qt::Key_BracketLeft, false, {6, 6, 6, 6, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Properties.BibleViewProperties.MainSize = c.Before.Bible;
        Properties.VerseListViewProperties.MainSize = c.Before.VerseList;
        Properties.BookViewProperties.MainSize = c.Before.Book;
        Properties.CommentaryViewProperties.MainSize = c.Before.Commentary;
        Properties.DefaultFont.MainSize = c.Before.Default;
        QAction* action = c.Key == Qt::Key_BracketRight ? Zoom().ActionFontPlus : Zoom().ActionFontMinus;
        // The enabled state follows the sizes with a delay. Without the wait the third row could
        // press the key while the action is still enabled from the second, and the default would
        // go from 11 to 12.
        EXPECT_TRUE(WaitFor([&] { return action->isEnabled() == c.Enabled; }));
        Press(c.Key, Qt::ControlModifier);
        EXPECT_EQ(current(), c.After);
        // The fixture clears this global once per case, so a command that left it set would carry
        // it into the next row.
        EXPECT_FALSE(SuppressPanelShow);
    }
}

} // namespace

// Ctrl+- and Ctrl++ typed while the Bible panel has the keyboard zoom (the view keeps "-" and "+"
// for the search hits only without Ctrl); the verse at the top of the panel stays there.
TEST_F(MainZoom, ZoomKeysInTheBiblePanelKeepTheTopVerseInView)
{
    Start();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(LoadedViews().isEmpty());
    TFrameBibleView* bible = FMain->FrameBible();
    TFrameResourceView* view = bible->FrameResourceView1;
    const int john316 = FMain->KJVBible()->GetVerseNum(43, 3, 16);
    Zoom().SetGlobalZoomPct(100);
    bible->SetVerse(john316);
    // The verse is selected and also put at the top; the wait below makes sure the page has done
    // so at 100% before the first key changes its layout.
    bible->SetTopVerse(john316);
    ASSERT_TRUE(WaitFor([&] { return view->Loaded() && bible->TopVerse() == john316; }));
    QApplication::setActiveWindow(FMain.get());
    // The viewer can take the keyboard only in an active window, hence the activation before it.
    bible->FocusViewer();
    ASSERT_TRUE(WaitFor([&] { return view->ViewerFocused(); }));

    struct Case
    {
        const char* What;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Expected;
    };
    // The rows form a chain, each starting from the percentage the one before left: 100, 75, 50,
    // 75, 100, 125. Their order cannot be changed without changing the expected values.
    const Case cases[] = {
        {"Ctrl+- zooms out", Qt::Key_Minus, Qt::ControlModifier, 75},
        {"Ctrl+- again", Qt::Key_Minus, Qt::ControlModifier, 50},
        {"Ctrl++ zooms in", Qt::Key_Plus, Qt::ControlModifier, 75},
        {"Ctrl+Num + zooms in", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 100},
        {"Ctrl++ to 125", Qt::Key_Plus, Qt::ControlModifier, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The key goes to the widget that has the keyboard, inside the view, so the view gets the
        // chance to take it for itself before the window's shortcut does. It is looked up anew for
        // each row.
        QWidget* input = QApplication::focusWidget();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(view->isAncestorOf(input));
        QTest::keyClick(input, c.Key, c.Modifiers);
        EXPECT_EQ(Properties.GlobalZoomPct, c.Expected);
        // The page reports its new width with the verse at the top put back in the same report.
        ASSERT_TRUE(WaitFor([&] { return std::abs(view->GetRealZoomPct() - c.Expected) <= 4; }))
            << view->GetRealZoomPct();
        Settle();
        EXPECT_EQ(bible->TopVerse(), john316);
    }
    EXPECT_TRUE(SaveScreenshot(*FMain, QStringLiteral("mainwindow-zoom-keys-keep-top-verse")));
}

// A verse guide hides its tree's right pane and the view in it: that view is laid out anew only when
// it shows again, so it reports the zoom last given, and the zoom items still tick the percentage.
TEST_F(MainZoom, AViewHiddenInAShowingPanelCountsWithTheZoomLastGiven)
{
    Start();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(LoadedViews().isEmpty());
    const int verse = FMain->KJVBible()->GetVerseNum(19, 23, 1);
    FMain->LoadVerseGuide(verse, verse, QStringLiteral("Verse Guide"), false);
    Settle();
    // Makes sure the situation exists at all: a loaded view that is hidden while its panel shows.
    // Without one, the loop below would check nothing and still pass.
    ASSERT_TRUE(WaitFor([&] {
        for (TFrameResourceView* view : Zoom().CollectResourceViews())
            if (const TDockPanel* panel = TDockingManager::PanelOf(view);
                panel && panel->isVisible() && !view->isVisible() && view->Loaded())
                return true;
        return false;
    })) << "no loaded view hidden in a showing panel";
    Zoom().SetGlobalZoomPct(125);
    ASSERT_TRUE(WaitFor([&] { return Zoom().GetAllVisiblePanelZoomsEqual(); }));
    for (TFrameResourceView* view : Zoom().CollectResourceViews()) {
        if (!view->isVisible() && view->Loaded()) {
            // Compared exactly, without the tolerance used for visible pages, because a hidden
            // view answers with the percentage it was given and not with a measured one.
            EXPECT_EQ(view->GetRealZoomPct(), 125);
        }
    }
    EXPECT_EQ(ChecksAsTheViewMenuOpens(),
              std::make_pair(QStringLiteral("125%"), QStringLiteral("Zoom (125%)")));
    // The status bar's pop-up has its own items and refreshes them on its own signal, so it is
    // checked apart from the View menu.
    Q_EMIT Zoom().StatusPopupMenuZoom->aboutToShow();
    QString ticked;
    for (QAction* action : Zoom().StatusPopupMenuZoom->actions())
        if (action->isChecked())
            ticked += action->text();
    EXPECT_EQ(ticked, QStringLiteral("125%"));
}
