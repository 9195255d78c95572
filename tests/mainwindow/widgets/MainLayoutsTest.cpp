// The preset layouts and the layout lock: first over a bare main window with the four main panels and
// the links panel (plain labels as content), then over the real main window started from the default
// library (target orrindel_default_library; those cases skip without it).

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/docking/DockAutoHide.h"
#include "mainwindow/widgets/docking/DockingManager.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/prefs/PrefsDlg.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/settings/CustomScale.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ResourceLink2Dialog.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/DlgWarnInfo.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

/// Where the middle of the separator beside `Edge` of `Rect` lies (site coordinates): half a
/// separator outside the panel's edge.
double SeparatorMiddle(const QRect& Rect, TDockEdge Edge, int Separator)
{
    // QRect::right() and bottom() name the last pixel inside the rectangle, so those two cases add
    // 1 to reach the real edge before going half a separator further. A panel at x 0 with width
    // 448 has right() 447; with a separator of 4 the middle lies at 447 + 1 + 2 = 450.
    switch (Edge) {
    case TDockEdge::Left:
        return Rect.left() - Separator / 2.0;
    case TDockEdge::Top:
        return Rect.top() - Separator / 2.0;
    case TDockEdge::Right:
        return Rect.right() + 1 + Separator / 2.0;
    case TDockEdge::Bottom:
        return Rect.bottom() + 1 + Separator / 2.0;
    }
    return 0;
}

/// One edge a preset puts at a place of the site.
struct TEdgeCheck
{
    TLayoutPanel Panel;
    TDockEdge Edge;
    // Measured in pixels from the site's left for Left and Right edges and from its top for Top
    // and Bottom edges. It names the middle of the separator, not the panel's own border.
    int SitePos;
};

/// Which panel lies beside which: `Near` is left of (or above) `Far`.
struct TOrderCheck
{
    TLayoutPanel Near;
    TLayoutPanel Far;
    // Horizontal compares the right side of Near with the left side of Far; Vertical compares the
    // bottom of Near with the top of Far.
    Qt::Orientation Across;
};

// One preset applied to a site of a given size, with the places its separators must take and the
// order its panels must lie in. ExpectPreset reads both lists, and an empty one leaves that part
// unchecked.
struct TPresetCase
{
    const char* name;
    int type;
    // The client area SetSite must produce before the preset is applied. The places in `edges`
    // hold for this size alone, so changing it means working them out again.
    QSize site;
    std::vector<TEdgeCheck> edges;
    std::vector<TOrderCheck> order;
};

using LP = TLayoutPanel;
using DE = TDockEdge;

const TPresetCase kPresetCases[] = {
    {"Classic",
     ltClassic,
     {1000, 600},
     {{LP::Results, DE::Right, 450},
      {LP::Bibles, DE::Left, 450},
      {LP::Books, DE::Top, 240},
      {LP::Commentaries, DE::Top, 360}},
     {{LP::Results, LP::Bibles, Qt::Horizontal},
      {LP::Results, LP::Books, Qt::Vertical},
      {LP::Bibles, LP::Commentaries, Qt::Vertical},
      {LP::Books, LP::Commentaries, Qt::Horizontal}}},
    // 450.45 rounds to 450.
    {"ClassicOddWidth", ltClassic, {1001, 600}, {{LP::Results, DE::Right, 450}}, {}},
    {"BibleLeft",
     ltBibleLeft,
     {1000, 600},
     {{LP::Books, DE::Left, 500}, {LP::Results, DE::Top, 408}, {LP::Commentaries, DE::Top, 300}},
     {{LP::Bibles, LP::Books, Qt::Horizontal},
      {LP::Bibles, LP::Results, Qt::Vertical},
      {LP::Books, LP::Commentaries, Qt::Vertical},
      {LP::Results, LP::Commentaries, Qt::Horizontal}}},
    {"BibleLeftRightTabbed",
     ltBibleLeftRightTabbed,
     {1000, 600},
     // Commentaries lies behind the books tab.
     {{LP::Results, DE::Left, 500}, {LP::Books, DE::Top, 240}},
     {{LP::Bibles, LP::Results, Qt::Horizontal}, {LP::Results, LP::Books, Qt::Vertical}}},
    {"BibleResultsCmtyBooks",
     ltBibleResultsCmtyBooks,
     {1000, 600},
     {{LP::Results, DE::Left, 500}, {LP::Books, DE::Top, 300}, {LP::Commentaries, DE::Top, 300}},
     {{LP::Bibles, LP::Results, Qt::Horizontal},
      {LP::Bibles, LP::Books, Qt::Vertical},
      {LP::Results, LP::Commentaries, Qt::Vertical},
      {LP::Books, LP::Commentaries, Qt::Horizontal}}},
};

/// Runs `Act` on the next modal dialog to open within `TimeoutMs` and records that one opened.
class TModalWatcher
{
public:
    // Create the watcher before the command that opens the dialog: a modal dialog runs its own
    // event loop inside that command, and this timer is what still gets a turn there. `Act` has to
    // close the dialog, or the command does not return to the test.
    explicit TModalWatcher(std::function<void(QWidget*)> Act, int TimeoutMs = 5000) : FAct(std::move(Act))
    {
        FTimer.setInterval(20);
        // The lambda captures `this` without a context object. The timer is a member, so the
        // connection ends when the watcher is destroyed.
        QObject::connect(&FTimer, &QTimer::timeout, [this, TimeoutMs] {
            // Counts ticks of 20, not measured time, so a busy event loop stretches the limit.
            // With 5000 the watcher gives up at tick 251, when the count reaches 5020.
            FWaited += 20;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopped before `FAct` runs: if that spins the event loop while the dialog is
                // still up, another tick would act on the same dialog a second time.
                FTimer.stop();
                Opened = true;
                FAct(modal);
            } else if (FWaited > TimeoutMs) {
                FTimer.stop();
            }
        });
        FTimer.start();
    }
    bool Opened = false;

private:
    std::function<void(QWidget*)> FAct;
    QTimer FTimer;
    int FWaited = 0;
};

/// A bare main window with the docking layer, the four main panels and the links panel.
class MainLayouts : public ::testing::Test
{
protected:
    // Builds the fixture from the outside in: globals reset, window, docking manager, panels, then
    // TMainLayouts with its hooks. The hooks read the fixture's members when they are called, so a
    // test can change FHasBooks or add to FClones after this has run.
    void SetUp() override
    {
        // Properties and UseTouchSizeSplitters are globals that the tests write to. The copies go
        // back in TearDown, so one test's lock, warning or splitter setting does not reach the
        // next.
        FSavedProperties = Properties;
        FSavedTouch = UseTouchSizeSplitters;
        Properties = TQVProperties();
        UseTouchSizeSplitters = false;
        FWindow = std::make_unique<QMainWindow>();
        FDocking = std::make_unique<TDockingManager>(*FWindow);
        FPanels.Bibles = AddPanel("{B1}", "Bibles");
        FPanels.Books = AddPanel("{B2}", "Books and Dictionaries");
        FPanels.Commentaries = AddPanel("{B3}", "Commentaries");
        FPanels.Results = AddPanel("{B4}", "Search Results");
        FPanels.BookRefLinks = AddPanel("{B5}", "Book Reference Links");
        FLayouts = new TMainLayouts(*FDocking, FPanels);
        // Shows the results panel before docking into it, so that the tab group the panel is to
        // join is there on the site.
        FLayouts->DockInResultsArea = [this](TDockPanel* Control) {
            FDocking->ShowPanel(FPanels.Results);
            FDocking->DockPanel(Control, FPanels.Results, TDockRegion::Inside);
        };
        // Membership in FHoldsResults is what marks a panel as holding results; AddExtraPanel puts
        // it there. A panel in neither list gets no such treatment from these hooks.
        FLayouts->HoldsResults = [this](TDockPanel* Control) { return FHoldsResults.contains(Control); };
        FLayouts->ClonePanels = [this] { return FClones; };
        FLayouts->HasBooks = [this] { return FHasBooks; };
        FLayouts->HasCommentaries = [] { return true; };
        // Keeps the flag that the OnHideEx handlers from AddExtraPanel look at. While it is true,
        // hiding such a panel leaves the action as it came instead of turning it into Destroy.
        FLayouts->SetIgnorePanelHideDestroy = [this](bool Ignore) { FIgnoreHideDestroy = Ignore; };
        SetSite({1000, 600});
        FWindow->show();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // globals are put back even when the window does not appear.
        ASSERT_TRUE(WaitUntil([this] { return FWindow->isVisible(); }));
    }
    void TearDown() override
    {
        // The manager was built on a reference to the window, so it has to go while the window
        // still exists.
        FDocking.reset();
        FWindow.reset();
        Properties = FSavedProperties;
        UseTouchSizeSplitters = FSavedTouch;
    }

    TDockPanel* AddPanel(const char* Key, const char* Caption)
    {
        TDockPanel* panel = FDocking->AddPanel(QLatin1String(Key), QLatin1String(Caption));
        panel->setWidget(new QLabel(QLatin1String(Caption)));
        // The same minimum that FixedPanelsAndTheFirstStartsPreset expects of the real window's
        // four main panels, so the presets work here under similar limits.
        panel->SetMinimumPanelSize({66, 50});
        panel->SetPreferredSize({400, 400});
        return panel;
    }

    /// A panel holding results (it comes back with every preset), or a clone panel, floating.
    TDockPanel* AddExtraPanel(const char* Key, bool Clone)
    {
        TDockPanel* panel = AddPanel(Key, Clone ? "Clone" : "Verse List");
        if (Clone)
            FClones << panel;
        else
            FHoldsResults << panel;
        // Hiding one of these panels destroys it unless FIgnoreHideDestroy is set at that moment.
        // This is what makes the tests notice a preset that hides panels without raising the flag
        // first: the panel would be gone from Controls().
        panel->OnHideEx = [this](TDockPanel*, TDockHideAction& Action) {
            if (!FIgnoreHideDestroy)
                Action = TDockHideAction::Destroy;
        };
        return panel;
    }

    /// Sizes the window so that the site's client area is `Site`.
    void SetSite(const QSize& Site)
    {
        // The first resize is a guess, since the window may need room for more than the site. The
        // difference is then added: if 1000 by 600 leaves a site of 1000 by 580, the second resize
        // makes the window 20 higher.
        FWindow->resize(Site);
        // The resize has to be worked through before SiteRect is read, or the correction below
        // would be taken from the old site.
        QApplication::processEvents();
        const QRect site = FDocking->SiteRect();
        FWindow->resize(FWindow->size() + (Site - site.size()));
        QApplication::processEvents();
    }

    TDockPanel* Panel(TLayoutPanel Which) const { return FPanels.Panel(Which); }

    // Checks the separators' places first, then the order of the panels. Its ASSERTs leave this
    // function and not the calling test, so a loop over cases goes on to the next preset after a
    // failure.
    void ExpectPreset(const TPresetCase& Case)
    {
        SCOPED_TRACE(Case.name);
        // The expected places are pixels for this one size. With a site of another size the checks
        // below would fail for reasons that have nothing to do with the preset.
        ASSERT_EQ(FDocking->SiteRect().size(), Case.site);
        const int separator = FDocking->SplitterSize();
        for (const TEdgeCheck& e : Case.edges) {
            TDockPanel* panel = Panel(e.Panel);
            SCOPED_TRACE(panel->Caption().toStdString());
            ASSERT_TRUE(FDocking->IsDocked(panel));
            const QRect rect = FDocking->PanelRect(panel);
            // SeparatorMiddle gives a number for a null rectangle too, so that case is ruled out
            // before the edge is compared.
            ASSERT_FALSE(rect.isNull());
            // One separator width of slack takes up rounding and the half separator. With a
            // separator of 4, an edge expected at 450 passes from 446 to 454.
            EXPECT_LE(std::abs(SeparatorMiddle(rect, e.Edge, separator) - e.SitePos), separator)
                << "edge " << int(e.Edge) << " of " << rect.x() << "," << rect.y() << " " << rect.width()
                << "x" << rect.height();
        }
        for (const TOrderCheck& o : Case.order) {
            // right() and bottom() are the last pixels inside, so the strict comparison accepts
            // panels that touch (449 against 450) and fails as soon as they share a pixel column
            // or row.
            const QRect near = FDocking->PanelRect(Panel(o.Near));
            const QRect far = FDocking->PanelRect(Panel(o.Far));
            if (o.Across == Qt::Horizontal)
                EXPECT_LT(near.right(), far.left()) << Panel(o.Near)->Caption().toStdString() << " left of "
                                                    << Panel(o.Far)->Caption().toStdString();
            else
                EXPECT_LT(near.bottom(), far.top()) << Panel(o.Near)->Caption().toStdString() << " above "
                                                    << Panel(o.Far)->Caption().toStdString();
        }
    }

    /// Every main panel's rectangle, to compare two applications of a preset.
    std::map<QString, QRect> Rects() const
    {
        // A panel that is not showing goes in with a null rectangle instead of being left out. Two
        // maps therefore differ when a panel vanishes or appears between two applications, not
        // just when one moves.
        std::map<QString, QRect> rects;
        for (TDockPanel* panel : {FPanels.Bibles, FPanels.Books, FPanels.Commentaries, FPanels.Results})
            rects[panel->Caption()] = FDocking->IsShowing(panel) ? FDocking->PanelRect(panel) : QRect();
        return rects;
    }

    // Declared before FDocking, so that member destruction too would take the manager down before
    // its window.
    std::unique_ptr<QMainWindow> FWindow;
    std::unique_ptr<TDockingManager> FDocking;
    TMainLayouts* FLayouts = nullptr;
    TMainLayoutPanels FPanels;
    QList<TDockPanel*> FHoldsResults;
    QList<TDockPanel*> FClones;
    bool FHasBooks = true;
    // True while a hide must not destroy the extra panels. A preset sets it through
    // SetIgnorePanelHideDestroy, and tests set it directly around a hide of their own.
    bool FIgnoreHideDestroy = false;
    TQVProperties FSavedProperties;
    bool FSavedTouch = false;
};

} // namespace

// --- the presets

TEST_F(MainLayouts, EachPresetPlacesThePanelsAtItsFractionsOfTheSite)
{
    // The cases share one window, so from the second on a preset starts from the arrangement the
    // previous one left, not from an empty site.
    for (const TPresetCase& c : kPresetCases) {
        // Sized before the preset is applied, because the preset takes its fractions from the site
        // as it is at that moment.
        SetSite(c.site);
        FLayouts->ApplyLayoutType(c.type);
        ExpectPreset(c);
        EXPECT_EQ(Properties.LastSetLayout6, c.type);
    }
}

TEST_F(MainLayouts, RightTabbedPutsBooksAsTheFrontTabBesideCommentaries)
{
    FLayouts->ApplyLayoutType(ltBibleLeftRightTabbed);
    // The lists are compared in order: Commentaries is the first tab and Books the second, and yet
    // Books is the one showing.
    EXPECT_EQ(FDocking->TabGroup(FPanels.Books), (QList<TDockPanel*>{FPanels.Commentaries, FPanels.Books}));
    EXPECT_TRUE(FDocking->IsShowing(FPanels.Books));
    // The Bible takes the whole height of the site.
    EXPECT_EQ(FDocking->PanelRect(FPanels.Bibles).height(), FDocking->SiteRect().height());
}

TEST_F(MainLayouts, PresetGivesTheSameGeometryAgainAfterMovesAndOtherPresets)
{
    for (const TPresetCase& c : kPresetCases) {
        // Leaves out the odd-width case, which repeats Classic. What remains is one case for each
        // of the four presets.
        if (c.site != QSize(1000, 600))
            continue;
        SCOPED_TRACE(c.name);
        SetSite(c.site);
        FLayouts->ApplyLayoutType(c.type);
        // The rectangles after the first application are the reference for this round. The later
        // comparisons are exact, without the slack ExpectPreset allows, so drift of a single pixel
        // fails.
        const std::map<QString, QRect> first = Rects();
        FLayouts->ApplyLayoutType(c.type);
        EXPECT_EQ(Rects(), first) << "applied twice";

        // The user moved a separator and docked a panel elsewhere.
        FDocking->SetLocked(false);
        // This and the docking below take the arrangement away from the preset: Bibles' right edge
        // goes to 200 and Commentaries joins the results tabs. The lock was lifted on the manager
        // alone; Properties.LayoutLocked is not touched here.
        FDocking->SetPanelEdge(FPanels.Bibles, TDockEdge::Right, 200);
        FDocking->DockPanel(FPanels.Commentaries, FPanels.Results, TDockRegion::Inside);
        FLayouts->ApplyLayoutType(c.type);
        EXPECT_EQ(Rects(), first) << "after moving panels";

        // Runs through the four types, c.type among them. What counts is that the application
        // after the loop gives the first geometry whatever came before.
        for (int other : {ltClassic, ltBibleLeft, ltBibleLeftRightTabbed, ltBibleResultsCmtyBooks})
            FLayouts->ApplyLayoutType(other);
        FLayouts->ApplyLayoutType(c.type);
        EXPECT_EQ(Rects(), first) << "after the other presets";
    }
}

TEST_F(MainLayouts, UnknownTypeDocksNoPresetButStoresIt)
{
    // A known preset first, so that the panels are on the site and the checks show that type 9
    // takes them off again.
    FLayouts->ApplyLayoutType(ltBibleLeft);
    FLayouts->ApplyLayoutType(9);
    for (TDockPanel* panel : {FPanels.Bibles, FPanels.Books, FPanels.Commentaries, FPanels.Results})
        EXPECT_FALSE(FDocking->IsInArrangement(panel)) << panel->Caption().toStdString();
    // The number is stored although no preset knows it, so whoever reads the setting at a start
    // has to cope with it; the "Unknown" case of MainWindowStoredLayout covers that side.
    EXPECT_EQ(Properties.LastSetLayout6, 9);
}

TEST_F(MainLayouts, PresetBringsHiddenResultsAndClonesBackAsResultsTabs)
{
    TDockPanel* verseList = AddExtraPanel("{V1}", false);
    TDockPanel* tree = AddExtraPanel("{V2}", false);
    TDockPanel* clone = AddExtraPanel("{C1}", true);
    FLayouts->ApplyLayoutType(ltBibleLeft);
    // Hidden (the verse list) and floating (the clone) before the next preset.
    FIgnoreHideDestroy = true;
    // The flag is up for this one call. Without it OnHideEx would answer Destroy, and `verseList`
    // would point to a panel that no longer exists.
    FDocking->HidePanel(verseList);
    // Lowered again, so the loop below shows that ApplyLayoutType raises it for itself while it
    // hides the panels.
    FIgnoreHideDestroy = false;
    FDocking->FloatPanel(clone, QRect(50, 50, 300, 300));

    // The first round starts with the verse list hidden and the clone floating, the second with
    // the extra panels already docked as results tabs.
    for (int type : {ltClassic, ltBibleLeftRightTabbed}) {
        SCOPED_TRACE(type);
        FLayouts->ApplyLayoutType(type);
        // Hiding every panel neither destroyed the results panels nor the clone.
        ASSERT_TRUE(FDocking->Controls().contains(verseList));
        ASSERT_TRUE(FDocking->Controls().contains(clone));
        const QList<TDockPanel*> group = FDocking->TabGroup(FPanels.Results);
        EXPECT_TRUE(group.contains(verseList));
        EXPECT_TRUE(group.contains(tree));
        EXPECT_TRUE(group.contains(clone));
        // ApplyLayoutType has to lower the flag when it is done. Left up, a later hide by the user
        // would keep panels that should be destroyed.
        EXPECT_FALSE(FIgnoreHideDestroy);
    }
}

TEST_F(MainLayouts, PresetWithoutBooksLeavesTheBooksPanelHidden)
{
    FHasBooks = false;
    FLayouts->ApplyLayoutType(ltBibleLeft);
    // IsInArrangement asks more than IsShowing would: a panel behind another tab is not showing,
    // yet it is part of the arrangement, and that would be wrong here.
    EXPECT_FALSE(FDocking->IsInArrangement(FPanels.Books));
    EXPECT_TRUE(FDocking->IsShowing(FPanels.Commentaries));
    EXPECT_TRUE(FDocking->IsShowing(FPanels.Bibles));
}

TEST_F(MainLayouts, PresetTakesPanelsOutOfAutoHideAndKeepsTheLock)
{
    struct Case
    {
        const char* name;
        bool locked;
        bool allowAutoHide;
        // Holds the result of "allowed and not locked": true for the second case alone, since the
        // first is locked and the third does not allow auto-hide.
        bool autoHideAfter;
    };
    const Case cases[] = {
        {"locked", true, true, false},
        {"unlocked, auto-hide allowed", false, true, true},
        {"unlocked, auto-hide not allowed", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round first restores the same starting point. Auto-hide has to be allowed and the
        // layout unlocked, and ApplyLockAndAutoHide has to carry both settings to the manager,
        // before the books panel can be put on auto-hide.
        FLayouts->ApplyLayoutType(ltBibleLeft);
        Properties.AllowAutoHide = true;
        Properties.LayoutLocked = false;
        FLayouts->ApplyLockAndAutoHide();
        FDocking->SetAutoHide(FPanels.Books, true);
        ASSERT_TRUE(FDocking->IsAutoHidden(FPanels.Books));

        // ApplyLockAndAutoHide is deliberately not called after these two changes, so the preset
        // itself has to bring the manager into line with the settings.
        Properties.LayoutLocked = c.locked;
        Properties.AllowAutoHide = c.allowAutoHide;
        FLayouts->ApplyLayoutType(ltBibleLeft);
        EXPECT_FALSE(FDocking->IsAutoHidden(FPanels.Books));
        EXPECT_TRUE(FDocking->IsShowing(FPanels.Books));
        EXPECT_EQ(Properties.LayoutLocked, c.locked);
        EXPECT_EQ(FDocking->Locked(), c.locked);
        EXPECT_EQ(FDocking->AutoHideEnabled(), c.autoHideAfter);
    }
}

TEST_F(MainLayouts, PresetDropsTheMaximisedPanel)
{
    FLayouts->ApplyLayoutType(ltBibleLeft);
    const std::map<QString, QRect> preset = Rects();
    FDocking->MaximizePanel(FPanels.Books);
    ASSERT_EQ(FDocking->MaximizedPanel(), FPanels.Books);
    // The caption keeps a maximised state of its own beside the manager's. The preset has to clear
    // both, which is why both are looked at again below.
    ASSERT_TRUE(FPanels.Books->CaptionBar()->Maximized());

    FLayouts->ApplyLayoutType(ltBibleLeft);
    EXPECT_EQ(FDocking->MaximizedPanel(), nullptr);
    EXPECT_FALSE(FPanels.Books->CaptionBar()->Maximized());
    EXPECT_EQ(Rects(), preset);
}

TEST_F(MainLayouts, PresetDeletesTheLastLayoutFile)
{
    // An empty file is enough, since the test asks about its existence and not its content. It
    // lies in a temporary folder, which is removed with the test.
    QTemporaryDir folder;
    FLayouts->LastLayoutFile = folder.filePath(QStringLiteral("LastLayout6"));
    QFile file(FLayouts->LastLayoutFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Closed before the preset runs, as some platforms refuse to delete a file that is still open.
    file.close();
    FLayouts->ApplyLayoutType(ltClassic);
    EXPECT_FALSE(QFileInfo::exists(FLayouts->LastLayoutFile));
}

TEST_F(MainLayouts, PresetActionsApplyTheirTypeAndShowWhichIsInForce)
{
    struct Case
    {
        QAction* action;
        int type;
        const char* caption;
    };
    const Case cases[] = {
        {FLayouts->ActionSetLayoutClassic, ltClassic, "Orrindel Classic"},
        {FLayouts->ActionSetLayoutBibleLeft, ltBibleLeft, "Bible on Left"},
        {FLayouts->ActionSetLayoutBibleLeft_RightTabbed, ltBibleLeftRightTabbed,
         "Bible on Left; Results on Right; Books and Commentaries below Results"},
        {FLayouts->ActionSetLayoutlsBibleResultsCmtyBooks, ltBibleResultsCmtyBooks,
         "Bible on Left; Results on Right; Books below Bible; Commentaries below Results"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.action->text(), QLatin1String(c.caption));
        c.action->trigger();
        EXPECT_EQ(Properties.LastSetLayout6, c.type);
        // Looks at the four check marks after each trigger, so an action that stays checked when
        // another preset takes over fails as well.
        for (const Case& other : cases)
            EXPECT_EQ(other.action->isChecked(), other.type == c.type);
    }
}

// --- the lock and its warning

TEST_F(MainLayouts, CancellingTheWarningKeepsTheLayoutLocked)
{
    // SetUp changed the settings but told the manager nothing about the lock. This carries the
    // default, locked, over to it, so the checks at the end compare with a known state.
    FLayouts->ApplyLockAndAutoHide();
    TModalWatcher watcher([](QWidget* modal) {
        auto* form = qobject_cast<TFormWarnInfo*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Layout customization"));
        EXPECT_EQ(form->HelpContext(), 1650);
        EXPECT_TRUE(form->HTMLabel()->text().startsWith(
            QStringLiteral("Enabling layout customization is an advanced feature")));
        EXPECT_TRUE(form->HTMLabel()->text().contains(QStringLiteral("<b>Restore Layout</b>")));
        EXPECT_FALSE(form->CheckBoxNoShowAgain()->isChecked());
        form->ButtonCancel()->click();
    });
    // trigger() comes back after the form has closed, so the watcher above has to be running
    // already and its click on Cancel is what lets the test go on.
    FLayouts->ActionLayoutCustom->trigger();
    EXPECT_TRUE(watcher.Opened);
    EXPECT_TRUE(Properties.LayoutLocked);
    EXPECT_TRUE(FDocking->Locked());
    EXPECT_TRUE(Properties.WarnLayoutCustom);
    // A checkable action flips its own mark when it is triggered. After a cancel the mark has to
    // be put back, or the menu would show the layout as unlocked.
    EXPECT_FALSE(FLayouts->ActionLayoutCustom->isChecked());
}

TEST_F(MainLayouts, OkWithTheBoxTickedUnlocksAndTheWarningDoesNotComeAgain)
{
    TModalWatcher first([](QWidget* modal) {
        auto* form = qobject_cast<TFormWarnInfo*>(modal);
        ASSERT_NE(form, nullptr);
        form->CheckBoxNoShowAgain()->setChecked(true);
        form->ButtonOK()->click();
    });
    FLayouts->ActionLayoutCustom->trigger();
    ASSERT_TRUE(first.Opened);
    // The box works through this setting: once it is false, unlocking goes ahead without the form,
    // as the loop below tries out.
    EXPECT_FALSE(Properties.WarnLayoutCustom);
    EXPECT_FALSE(Properties.LayoutLocked);
    EXPECT_FALSE(FDocking->Locked());
    EXPECT_TRUE(FLayouts->ActionLayoutCustom->isChecked());

    // Locking and unlocking again: no form.
    for (bool lockedAfter : {true, false}) {
        // Closes whatever opens, so that an unexpected form makes the test fail instead of hanging
        // it. The loop starts from the unlocked state, so the first trigger locks and the second
        // unlocks.
        TModalWatcher none([](QWidget* modal) { modal->close(); }, 300);
        FLayouts->ActionLayoutCustom->trigger();
        // A form would open from the command or the work it posts.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The active modal widget is asked for as well, because the watcher looks once in 20 ms
        // and may not have had a tick yet.
        EXPECT_FALSE(none.Opened || QApplication::activeModalWidget());
        EXPECT_EQ(Properties.LayoutLocked, lockedAfter);
        EXPECT_EQ(FDocking->Locked(), lockedAfter);
    }
}

TEST_F(MainLayouts, LockSwitchesAutoHideWhenItIsAllowed)
{
    // With the warning off, LayoutCustomExecute switches the lock straight away, without a form
    // that the test would have to answer.
    Properties.WarnLayoutCustom = false;
    Properties.AllowAutoHide = true;
    // The layout is locked by default, so auto-hide stays off here although it is allowed.
    FLayouts->ApplyLockAndAutoHide();
    EXPECT_FALSE(FDocking->AutoHideEnabled());
    FLayouts->LayoutCustomExecute(); // unlock
    EXPECT_FALSE(Properties.LayoutLocked);
    EXPECT_TRUE(FDocking->AutoHideEnabled());
    FLayouts->LayoutCustomExecute(); // lock
    EXPECT_TRUE(Properties.LayoutLocked);
    EXPECT_FALSE(FDocking->AutoHideEnabled());

    // Changed while the layout is locked, so the next unlock has to read the setting afresh.
    // Unlocking alone must not turn auto-hide on.
    Properties.AllowAutoHide = false;
    FLayouts->LayoutCustomExecute(); // unlock
    EXPECT_FALSE(FDocking->AutoHideEnabled());
}

TEST_F(MainLayouts, LockedSiteRefusesTheLinksPanelAndClonesAndPanelsCannotUndock)
{
    TDockPanel* clone = AddExtraPanel("{C1}", true);
    FLayouts->ApplyLayoutType(ltBibleLeft);
    // The fixture sets no such handler itself. It has to be there before the loop calls it, so a
    // missing one ends the test here.
    ASSERT_TRUE(FDocking->OnCanDock);
    struct Case
    {
        TDockPanel* panel;
        // The answer expected while the layout is locked; unlocked, the three panels may dock.
        // Books stays allowed under the lock, and the links panel and the clone do not.
        bool whileLocked;
    };
    const Case cases[] = {{FPanels.BookRefLinks, false}, {clone, false}, {FPanels.Books, true}};
    for (bool locked : {true, false}) {
        Properties.LayoutLocked = locked;
        FLayouts->ApplyLockAndAutoHide();
        for (const Case& c : cases)
            EXPECT_EQ(FDocking->OnCanDock(c.panel), locked ? c.whileLocked : true)
                << c.panel->Caption().toStdString() << (locked ? " locked" : " unlocked");
        EXPECT_EQ(FPanels.Books->UndockAction()->isEnabled(), !locked);
    }
}

// --- caption buttons and the caption menu

TEST_F(MainLayouts, CustomCaptionButtonMaximisesAndRestores)
{
    FLayouts->ApplyLayoutType(ltBibleLeft);
    const std::map<QString, QRect> preset = Rects();
    // These panels were added before TMainLayouts was made in SetUp, and `later` is added after
    // it, so the button is checked for both orders.
    for (TDockPanel* panel : FDocking->Controls())
        EXPECT_EQ(panel->CustomAction()->toolTip(), QStringLiteral("Maximize/Restore"));
    // A panel made later is registered too.
    TDockPanel* later = AddPanel("{L1}", "Later");
    EXPECT_EQ(later->CustomAction()->toolTip(), QStringLiteral("Maximize/Restore"));

    FPanels.Books->CustomAction()->trigger();
    EXPECT_EQ(FDocking->MaximizedPanel(), FPanels.Books);
    // The same action works as a switch: on the maximised panel it restores, and the panels'
    // rectangles have to come back exactly as the preset had them.
    FPanels.Books->CustomAction()->trigger();
    EXPECT_EQ(FDocking->MaximizedPanel(), nullptr);
    EXPECT_EQ(Rects(), preset);
}

TEST_F(MainLayouts, RightClickOnACaptionOpensNoMenu)
{
    FLayouts->ApplyLayoutType(ltBibleLeft);
    TDockCaptionBar* bar = FPanels.Bibles->CaptionBar();
    ASSERT_NE(bar, nullptr);
    bool popup = false;
    QTimer closer;
    closer.setInterval(20);
    // A menu opened with a loop of its own would hold up sendEvent below. The timer gets a turn in
    // that loop, notes the menu and closes it, so a fault shows as a failed check and not as a
    // hang.
    QObject::connect(&closer, &QTimer::timeout, [&popup] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            popup = true;
            menu->close();
        }
    });
    closer.start();
    const QPoint pos(bar->width() / 3, bar->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, bar->mapToGlobal(pos));
    QApplication::sendEvent(bar, &event);
    QCoreApplication::processEvents();
    // A menu shown without blocking can still be open between two ticks of the timer, so it is
    // looked for once more after the events have run.
    if (QWidget* menu = QApplication::activePopupWidget()) {
        popup = true;
        menu->close();
    }
    EXPECT_FALSE(popup);
}

// --- splitters and styles

TEST_F(MainLayouts, TouchSizeSplittersSwitchTheSplitterWidth)
{
    // Brings the manager's splitter width into line with UseTouchSizeSplitters, which SetUp turned
    // off: 4 for the normal size, 32 for the touch size.
    FLayouts->SetAqSplitterSizes();
    EXPECT_EQ(FDocking->SplitterSize(), 4);
    FLayouts->ActionUseBigSplitters->trigger();
    EXPECT_TRUE(UseTouchSizeSplitters);
    EXPECT_EQ(FDocking->SplitterSize(), 32);
    EXPECT_TRUE(FLayouts->ActionUseBigSplitters->isChecked());
    FLayouts->ActionUseBigSplitters->trigger();
    EXPECT_FALSE(UseTouchSizeSplitters);
    EXPECT_EQ(FDocking->SplitterSize(), 4);
    // The offscreen platform reports no touch screen.
    EXPECT_FALSE(FLayouts->ActionUseBigSplitters->isVisible());
}

TEST(MainLayoutStyle, VisualThemesAreOffOnlyInThePlainStyle)
{
    struct Case
    {
        const char* style;
        bool themed;
    };
    for (const Case& c : {Case{"Windows", false}, Case{"Fusion", true}}) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(QLatin1String(c.style)));
        // The factory returns null for a style this Qt does not have, and the style is
        // dereferenced right below.
        ASSERT_NE(style, nullptr) << c.style;
        EXPECT_EQ(VisualThemesEnabled(*style), c.themed) << c.style;
    }
}

// --- the real main window

namespace {

// Runs the real main window on the default library. Start links the library and starts the window
// without showing it; StartShown adds size, place and the end of the splash;
// StartWithBooksAutoHidden goes on from there to a pinned books panel.
class MainWindowLayouts : public TMainWindowFixture
{
protected:
    /// The program folder gets the default library's files, except those in `Except`.
    void Start(const QStringList& Except = {})
    {
        // The library has to be in the program folder before StartMain, which starts the window
        // from what is there.
        LinkLibrary(Except);
        StartMain();
    }

    /// Starts the main window at `Size` (and at `At`, when given), shows it and waits until its
    /// first idle turns have freed the splash window.
    void StartShown(QSize Size, std::optional<QPoint> At = std::nullopt)
    {
        Start();
        // Size and place are set before the window shows, so it comes up with them instead of
        // changing after its first layout.
        FMain->resize(Size);
        if (At)
            FMain->move(*At);
        FMain->show();
        // A failed ASSERT leaves this helper alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, without which they would go on with a window that is not ready.
        ASSERT_TRUE(WaitUntil([this] {
            TIdleDispatcher::Instance().RunIdle();
            return FMain->Splash() == nullptr;
        }));
    }

    /// Starts the main window shown at 1200 by 800, unlocks the layout with auto-hide allowed and
    /// pins "Books and Dictionaries" to its edge.
    void StartWithBooksAutoHidden()
    {
        ASSERT_NO_FATAL_FAILURE(StartShown(QSize(1200, 800)));
        TDockingManager& docking = FMain->Docking();
        TDockPanel* books = FMain->aqDockingControlBooks;
        // The warning form would block the trigger below, and nothing here would answer it.
        // AllowAutoHide is set before the unlock too, because it is the unlock that switches
        // auto-hide on in the manager.
        Properties.WarnLayoutCustom = false;
        Properties.AllowAutoHide = true;
        FMain->ActionLayoutCustom->trigger(); // unlock: auto-hide is enabled
        ASSERT_TRUE(docking.AutoHideEnabled());
        books->AutoHideAction()->trigger(); // the caption's pin
        ASSERT_TRUE(docking.IsAutoHidden(books));
    }
};

double EdgeOf(TDockingManager& Docking, TDockPanel* Panel, TDockEdge Edge)
{
    return SeparatorMiddle(Docking.PanelRect(Panel), Edge, Docking.SplitterSize());
}

} // namespace

TEST_F(MainWindowLayouts, FixedPanelsAndTheFirstStartsPreset)
{
    Start();
    TDockingManager& docking = FMain->Docking();
    struct Case
    {
        TDockPanel* panel;
        const char* caption;
        const char* key;
        QSize minimum;
    };
    const Case cases[] = {
        {FMain->aqDockingControlBibles, "Bibles", "{FA785B4B-FDE5-495B-B5BE-19CBF493F28E}", {66, 50}},
        {FMain->aqDockingControlBooks,
         "Books and Dictionaries",
         "{78FB6111-B2C7-4A31-8B36-944358952C14}",
         {66, 50}},
        {FMain->aqDockingControlCommentaries,
         "Commentaries",
         "{BC743B44-C253-4D37-A4F7-6C3C0BBD1459}",
         {66, 50}},
        {FMain->aqDockingControlResults,
         "Search Results",
         "{45E9F45F-FB1B-455C-8CD8-8C0548606545}",
         {66, 50}},
        // The reference-links panel it hosts gives it its caption and preferred size.
        {FMain->aqDockingControlBookRefLinks,
         "Reference Links",
         "{EFA60A99-7D6B-4F00-954C-3B88720E55D4}",
         {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.panel, nullptr);
        EXPECT_EQ(c.panel->Caption(), QLatin1String(c.caption));
        EXPECT_EQ(c.panel->Key(), QLatin1String(c.key));
        EXPECT_EQ(docking.FindPanel(QLatin1String(c.key)), c.panel);
        EXPECT_GE(c.panel->minimumWidth(), c.minimum.width());
        EXPECT_EQ(c.panel->CustomAction()->toolTip(), QStringLiteral("Maximize/Restore"));
    }
    EXPECT_EQ(FMain->aqDockingControlBibles->PreferredSize().height(), 400);
    EXPECT_EQ(FMain->aqDockingControlBookRefLinks->PreferredSize(), TDlgResourceLink2::PreferredSize());
    EXPECT_FALSE(docking.IsInArrangement(FMain->aqDockingControlBookRefLinks));
    // A first start has one results panel, the fixed one. Verse lists and the like join the
    // results area later.
    EXPECT_EQ(FMain->ResultsPanels, QList<TDockPanel*>{FMain->aqDockingControlResults});
    EXPECT_EQ(docking.CaptionStyle(), TDockCaptionStyle::ThemedQV1);
    EXPECT_EQ(docking.SplitterSize(), 4);
    EXPECT_TRUE(docking.Locked());
    EXPECT_FALSE(docking.AutoHideEnabled());
    EXPECT_FALSE(FMain->PreWinXP);

    // A first start applies "Bible on Left".
    EXPECT_EQ(Properties.LastSetLayout6, ltBibleLeft);
    // Start gives the window no size, so the expected places are worked out from the site as it is
    // instead of being written as pixels.
    const QRect site = docking.SiteRect();
    const int separator = docking.SplitterSize();
    EXPECT_LE(std::abs(EdgeOf(docking, FMain->aqDockingControlBooks, TDockEdge::Left) -
                       std::lround(0.5 * site.width())),
              separator);
    // The same fraction as BibleLeft in kPresetCases: 0.68 of a site 600 high is 408. The
    // separator beside the results panel's top has to lie within one separator width of it.
    EXPECT_LE(std::abs(EdgeOf(docking, FMain->aqDockingControlResults, TDockEdge::Top) -
                       std::lround(0.68 * site.height())),
              separator);
    EXPECT_TRUE(FMain->ActionSetLayoutBibleLeft->isChecked());

    // The View menu: the presets offered, then the lock and the splitters.
    QStringList presets;
    // Separators are skipped, so the comparison covers the entries' texts and their order but not
    // how they are grouped.
    for (const QAction* action : FMain->SetLayoutMenu->actions())
        if (!action->isSeparator())
            presets << action->text();
    // The menu offers three of the four presets. The one with Books below the Bible is missing
    // here on purpose: ApplyLayoutType still takes its type, as other tests do, but the user
    // cannot choose it from this menu.
    EXPECT_EQ(presets,
              (QStringList{"Bible on Left", "Orrindel Classic",
                           "Bible on Left; Results on Right; Books and Commentaries below Results"}));
    EXPECT_TRUE(FMain->ViewMenu->actions().contains(FMain->ActionLayoutCustom));
    EXPECT_TRUE(FMain->ViewMenu->actions().contains(FMain->ActionUseBigSplitters));
    EXPECT_TRUE(FMain->ViewMenu->actions().contains(FMain->ActionTabsShowAll));
}

struct TStoredTypeCase
{
    const char* name;
    // The number written to the settings before the start, as a previous run would have left it.
    int stored;
    // The preset the start has to end with, which is also what must then stand in LastSetLayout6.
    int applied;
};

class MainWindowStoredLayout : public MainWindowLayouts, public ::testing::WithParamInterface<TStoredTypeCase>
{
};

TEST_P(MainWindowStoredLayout, StartAppliesTheStoredPresetOrBibleOnLeft)
{
    {
        // The setting as the previous run stored it, without a last-layout file.
        TSettingsStore store(UserSettingsFileName());
        // The store is flushed and goes out of scope before Start, so the main window reads the
        // setting from the file and no second store is open beside it.
        store.WriteInteger(kSectionLayout, QStringLiteral("LastSetLayout6"), GetParam().stored);
        store.Flush();
    }
    Start();
    EXPECT_EQ(Properties.LastSetLayout6, GetParam().applied);
    // Classic puts the results panel left of the Bibles; Bible on Left puts it below them.
    TDockingManager& docking = FMain->Docking();
    const QRect bibles = docking.PanelRect(FMain->aqDockingControlBibles);
    const QRect results = docking.PanelRect(FMain->aqDockingControlResults);
    // The cases apply either Classic or Bible on Left, so the else branch stands for the latter. A
    // case with another preset would need a check of its own.
    if (GetParam().applied == ltClassic)
        EXPECT_LT(results.right(), bibles.left());
    else
        EXPECT_LT(bibles.bottom(), results.top());
}

INSTANTIATE_TEST_SUITE_P(Start, MainWindowStoredLayout,
                         ::testing::Values(TStoredTypeCase{"Classic", ltClassic, ltClassic},
                                           // Custom layouts are not stored yet.
                                           TStoredTypeCase{"Custom", ltCustom, ltBibleLeft},
                                           // A type no preset knows would leave the site empty.
                                           TStoredTypeCase{"Unknown", 9, ltBibleLeft}),
                         [](const ::testing::TestParamInfo<TStoredTypeCase>& info) {
                             // gtest appends this to the test's name, so the case names have to be
                             // unique and made of letters and digits without spaces.
                             return std::string(info.param.name);
                         });

TEST_F(MainWindowLayouts, WithoutBookModulesTheBooksPanelStaysHidden)
{
    Start({QStringLiteral("Modules/Naves.qv5book"), QStringLiteral("Modules/StrGrk.qv5book"),
           QStringLiteral("Modules/StrHeb.qv5book")});
    // The test proves something only if the three modules left out are the library's whole stock
    // of books. A book module added to the default library stops it here and has to go into the
    // list above.
    ASSERT_TRUE(FMain->Dictionaries().empty());
    for (int type : {ltBibleLeft, ltClassic, ltBibleLeftRightTabbed, ltBibleResultsCmtyBooks}) {
        SCOPED_TRACE(type);
        FMain->ApplyLayoutType(type);
        EXPECT_FALSE(FMain->Docking().IsInArrangement(FMain->aqDockingControlBooks));
        EXPECT_TRUE(FMain->Docking().IsShowing(FMain->aqDockingControlCommentaries));
    }
}

TEST_F(MainWindowLayouts, HiddenVerseListComesBackAsAResultsTab)
{
    Start();
    TDockingManager& docking = FMain->Docking();
    TDockPanel* panel = docking.AddPanel(QString(), QStringLiteral("Verse List"));
    auto* list = new TFrameVerseListView();
    panel->setWidget(list);
    // The panel was made straight through the docking manager, so the main window can know it as a
    // verse list only by the widget it holds. If that failed, the preset would have no reason to
    // bring it back.
    ASSERT_EQ(FMain->FindVerseList(panel), list);
    // Not in the arrangement, as a hidden results panel is.
    FMain->ApplyLayoutType(ltClassic);
    EXPECT_TRUE(docking.TabGroup(FMain->aqDockingControlResults).contains(panel));
    EXPECT_EQ(Properties.LastSetLayout6, ltClassic);
}

TEST_F(MainWindowLayouts, ScreenshotsOfTheFourPresets)
{
    ASSERT_NO_FATAL_FAILURE(StartShown(QSize(1200, 800)));
    // The three frames have different types, so they are cast to their common base to fit one
    // list. Their texts have to be loaded first, or the pictures could show empty panels.
    for (TFrameTextPanel* panel : {static_cast<TFrameTextPanel*>(FMain->FrameBible()),
                                   static_cast<TFrameTextPanel*>(FMain->FrameDict()),
                                   static_cast<TFrameTextPanel*>(FMain->FrameComment())})
        EXPECT_TRUE(WaitUntil([panel] { return panel->FrameResourceView1->DocumentReady(); }));
    struct Shot
    {
        int type;
        const char* name;
    };
    for (const Shot& s : {Shot{ltClassic, "preset-classic"}, Shot{ltBibleLeft, "preset-bible-left"},
                          Shot{ltBibleLeftRightTabbed, "preset-right-tabbed"},
                          Shot{ltBibleResultsCmtyBooks, "preset-bible-results-cmty-books"}}) {
        FMain->ApplyLayoutType(s.type);
        // The site is rebuilt unseen; the next idle turn paints it again.
        EXPECT_TRUE(WaitUntil([&] { return FMain->updatesEnabled(); })) << s.name;
        SaveScreenshot(*FMain, QLatin1String(s.name));
    }
}

// With auto-hide on and "Books and Dictionaries" pinned to the side, what shows the panel slides it
// out from its strip and it stays auto-hidden: a Strong's number clicked in the Bible panel once docked
// it beside the Bible panel for good, and Preferences > OK after a font-size change did the same.
TEST_F(MainWindowLayouts, AutoHiddenBooksStayAutoHiddenWhenAStrongsNumberOrThePreferencesShowThem)
{
    ASSERT_NO_FATAL_FAILURE(StartWithBooksAutoHidden());
    TDockingManager& docking = FMain->Docking();
    TDockPanel* books = FMain->aqDockingControlBooks;
    // Remembered to compare with after both parts: a panel that was docked and then pinned again
    // could end up at another edge and still count as auto-hidden.
    const Qt::DockWidgetArea edge = docking.AutoHideEdge(books);

    TFrameResourceView* bibleView = FMain->FrameBible()->FrameResourceView1;
    ASSERT_TRUE(WaitUntil([bibleView] { return bibleView->DocumentReady(); }));
    // Emits the browser's signal directly in place of a mouse click. The link carries the number
    // 26, and the entry expected below is title 25 because the list counts from 0.
    Q_EMIT bibleView->Browser()->LinkClicked(QStringLiteral("g:26"), TBrowserHit());
    Settle();
    EXPECT_TRUE(docking.IsAutoHidden(books));
    EXPECT_EQ(docking.AutoHideEdge(books), edge);
    // Being slid out must not count as being docked. This is what tells the wanted state from a
    // panel put back beside the Bible for good.
    EXPECT_FALSE(docking.IsDocked(books));
    // Slid out, showing the entry.
    EXPECT_EQ(docking.AutoHide().SlidOutDock(), books);
    const TQVDictionaryModule* lexicon = FMain->FrameDict()->CurrentDictionary();
    ASSERT_NE(lexicon, nullptr);
    EXPECT_EQ(FMain->FrameDict()->EntryTitle(), lexicon->EntryTitles()[25]);
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("autohidden-books-strongs"));
    // Slid back before the second part, so that the preferences start with the panel in its strip
    // and not already in view.
    docking.AutoHide().SlideIn(false);
    EXPECT_TRUE(docking.IsAutoHidden(books));

    // The step is set up before the action is triggered, because the dialog blocks there until the
    // step has clicked OK.
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TDlgPrefs*>(w);
        ASSERT_TRUE(dialog) << w->metaObject()->className();
        dialog->FCDefaultTextSize->setCurrentText(QStringLiteral("16"));
        dialog->OKBtn->click();
    });
    FMain->PrefsCommands().ActionPrefs->trigger();
    EXPECT_TRUE(driver.AllStepsTaken());
    Settle();
    EXPECT_EQ(Properties.DefaultFont.MainSize, 16);
    // The work that OK starts may go on after the dialog has closed. Waiting for the dictionary's
    // text and for the events gives it time to dock the panel wrongly before the checks look.
    EXPECT_TRUE(WaitUntil([this] { return FMain->FrameDict()->FrameResourceView1->DocumentReady(); }));
    Settle();
    EXPECT_TRUE(docking.IsAutoHidden(books));
    EXPECT_EQ(docking.AutoHideEdge(books), edge);
    EXPECT_FALSE(docking.IsDocked(books));
}

// Resting the mouse on an auto-hidden panel's button slides it out without the keyboard: Esc typed
// where the keyboard is leaves it out, and it slides back once the mouse leaves it. A click on the
// button puts the keyboard in the panel; Esc typed in its text then slides it back.
TEST_F(MainWindowLayouts, AutoHiddenPanelTakesTheKeyboardOnlyFromAClickAndThenEscSlidesItBack)
{
    ASSERT_NO_FATAL_FAILURE(StartWithBooksAutoHidden());
    TDockingManager& docking = FMain->Docking();
    TDockPanel* books = FMain->aqDockingControlBooks;
    // The strip's button is found by its object name, made of a fixed prefix and the panel's own
    // object name. Renaming either one breaks this lookup.
    auto* button = FMain->findChild<QToolButton*>(QStringLiteral("AutoHideButton_") + books->objectName());
    ASSERT_NE(button, nullptr);
    FMain->activateWindow();
    // QApplication::focusWidget() is null while the application has no active window, so the
    // window is made active before the keyboard is followed.
    QApplication::setActiveWindow(FMain.get());
    TFrameResourceView* bibleView = FMain->FrameBible()->FrameResourceView1;
    TFrameResourceView* bookView = FMain->FrameDict()->FrameResourceView1;
    ASSERT_TRUE(WaitUntil([bibleView] { return bibleView->DocumentReady(); }));
    // Puts the keyboard in a known place. The hover part checks that it stays there, and the last
    // check that it comes back there.
    bibleView->setFocus();
    Settle();
    const auto slidOut = [&docking] { return docking.AutoHide().SlidOutDock(); };

    // Moves the cursor itself instead of sending the button an event, as the sliding depends on
    // where the mouse rests and later on its having left.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    ASSERT_TRUE(WaitUntil([&] { return slidOut() == books; }));
    Settle();
    // Has to hold before Esc is typed: with the keyboard in the slid-out panel, the key would test
    // the other half of the behaviour.
    ASSERT_EQ(QApplication::focusWidget(), bibleView);
    QTest::keyClick(bibleView, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(slidOut(), books);
    // Below the frame, which slides down from the top edge over the Bible panel.
    QCursor::setPos(bibleView->mapToGlobal(QPoint(20, bibleView->height() - 20)));
    EXPECT_TRUE(WaitUntil([&] { return slidOut() == nullptr; }));

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return slidOut() == books; }));
    // The focus may lie in any widget inside the dictionary frame, so the test asks for the
    // frame's descendants and not for one certain widget.
    EXPECT_TRUE(FMain->FrameDict()->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(WaitUntil([bookView] { return bookView->DocumentReady(); }));
    bookView->setFocus(); // a click in its text
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("autohidden-books-slid-out-with-the-keyboard"));
    // Sent to whichever widget has the keyboard, since setFocus on the view may hand it on to a
    // widget inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return slidOut() == nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), bibleView) << "the keyboard goes back where it was";
}

// A panel dragged by its caption and dropped near the screen's right edge once floated partly off the
// screen (638 x 713 at 1322,408 on a 1600 x 1000 screen): as the drag ends it is pulled inside.
TEST_F(MainWindowLayouts, PanelDroppedNearTheScreensEdgeFloatsInsideTheScreen)
{
    // A small window in the corner leaves the place of the drop free: that lies at 82 percent of
    // the width, so right of the window on a screen wider than about 610 pixels. Over the main
    // window the drop could dock the panel instead.
    ASSERT_NO_FATAL_FAILURE(StartShown(QSize(500, 400), QPoint(0, 0)));
    TDockingManager& docking = FMain->Docking();
    TDockPanel* books = FMain->aqDockingControlBooks;
    Properties.WarnLayoutCustom = false;
    FMain->ActionLayoutCustom->trigger(); // unlock: panels can be dragged
    books->UndockAction()->trigger();
    ASSERT_TRUE(docking.IsFloating(books));
    const QRect area = books->screen()->availableGeometry();
    // The size is chosen so that the drop must overrun. On 1600 by 1000 the panel is 640 by 710
    // and its corner goes to 1312,410, so it would reach 1952 across and 1120 down, beyond the
    // screen both ways.
    books->resize(area.width() * 40 / 100, area.height() * 71 / 100);
    Settle();
    ASSERT_TRUE(area.contains(books->frameGeometry()));

    // Dragged by the caption until its corner lies where the user dropped it.
    QWidget* caption = books->CaptionBar();
    // Kept in screen coordinates because the caption moves with the panel. The steps below map it
    // back into the caption anew, as a local point would shift under the drag.
    const QPoint grip = caption->mapToGlobal(QPoint(caption->width() / 2, caption->height() / 2));
    const QPoint target(area.x() + area.width() * 82 / 100, area.y() + area.height() * 41 / 100);
    // Taken from the frame's corner and not the client area's, so that the window with its frame
    // ends up with its corner on the target.
    const QPoint delta = target - books->frameGeometry().topLeft();
    QTest::mousePress(caption, Qt::LeftButton, Qt::NoModifier, caption->mapFromGlobal(grip));
    // Several small moves, as a hand makes them. The multiplication comes before the division, so
    // the eighth step lands on the full distance.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(caption, caption->mapFromGlobal(grip + delta * step / 8));
    // Read before the button is released, since the release is what pulls the panel back inside.
    // The check on it further down makes sure the drag really went beyond the edge.
    const QRect dropped = books->frameGeometry();
    QTest::mouseRelease(caption, Qt::LeftButton, Qt::NoModifier, caption->mapFromGlobal(grip + delta));
    Settle();
    // The drag took it beyond the edge (the fault needs that), and the drop left it floating.
    ASSERT_FALSE(area.contains(dropped)) << dropped.x() << "," << dropped.y();
    EXPECT_TRUE(docking.IsFloating(books));
    // The frame's new place may reach Qt some time after the release, so the check waits for it up
    // to 5 seconds instead of looking once.
    EXPECT_TRUE(WaitFor([&] { return area.contains(books->frameGeometry()); }, 5000))
        << books->frameGeometry().width() << " x " << books->frameGeometry().height() << " at "
        << books->frameGeometry().x() << "," << books->frameGeometry().y();
    SaveScreenshot(*books, QStringLiteral("floating-panel-inside-screen"));
}
