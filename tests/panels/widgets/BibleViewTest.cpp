// The Bible panel over the default library: showing chapters, navigation and history, module tabs,
// switching Bibles, the display toggles, the compare version, clones, modules that go away, Today's
// Proverb and the panel's commands while the entry editor is active. Each test case starts the
// browser engine once, so related checks share a case.
#include "panels/widgets/BibleView.h"

#include "fixtures/BibleFixture.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/FakeEditor.h"
#include "fixtures/NavesFixture.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/ModuleTabControl.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/TextPanelFixture.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/ExceptionMessage.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

namespace {

class BiblePanel : public TextPanelTest<TFrameBibleView, DefaultLibraryWithNavesTest>
{
protected:
    void SetUp() override
    {
        TextPanelTest::SetUp();
        if (IsSkipped())
            return;
        if (FNaves)
            FMain->FDictionaries.push_back(FNaves.get());
        ShowPanel(900, 620, [this](QWidget* window) {
            TFrameBibleView* panel = MakePanel(window);
            FMain->FFrameBible = panel;
            return panel;
        });
    }

    /// A panel set up as the main window sets up its Bible panel, on the KJV.
    TFrameBibleView* MakePanel(QWidget* parent = nullptr)
    {
        auto* panel = new TFrameBibleView(parent ? parent : FWindow.get());
        panel->SetLexicons(FHebLex.get(), FGrkLex.get());
        panel->SetStrongsData(FStrongs.get());
        panel->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries,
                          Properties.BibleViewProperties, true);
        panel->SetCurrentBible(FKJV.get());
        return panel;
    }

    /// A number the page's script computes (a count of elements, for example).
    int PageCount(const QString& selector, TFrameBibleView* panel = nullptr)
    {
        return Eval(View(panel), QStringLiteral("document.querySelectorAll('%1').length").arg(selector))
            .toInt();
    }

    /// The text of the page's first verse tag ("John 3:1").
    QString FirstVerseTag(TFrameBibleView* panel = nullptr)
    {
        return Eval(View(panel), QStringLiteral("document.querySelector('[id^=Xqvbidvt]').textContent"))
            .toString();
    }

    /// The text the page shows in the row of `verse` (both columns in compare mode); empty when the
    /// page has no such row.
    QString RowText(int verse, TFrameBibleView* panel = nullptr)
    {
        return Eval(View(panel), QStringLiteral("(function (e) { return e ? e.textContent : ''; })"
                                                "(document.getElementById('Zqvbidvctnr%1'))")
                                     .arg(verse))
            .toString();
    }

    int CallCount(const QString& prefix) const
    {
        int n = 0;
        for (const QString& call : FMain->Calls)
            n += call.startsWith(prefix);
        return n;
    }
};

TEST_F(BiblePanel, ShowsAChapterWithItsToolbarAndTabs)
{
    FPanel->SetVerse(V(kJohn, 3, 1));
    Ready();
    EXPECT_EQ(FirstVerseTag(), QStringLiteral("John 3:1"));
    EXPECT_EQ(FPanel->ComboBoxBook->currentText(), QStringLiteral("John"));
    EXPECT_EQ(FPanel->ComboBoxChapter->currentText(), QStringLiteral("3"));
    EXPECT_EQ(FPanel->VerseList().size(), 36u);
    EXPECT_EQ(FPanel->CurrentVerseRange(), (TVerseRange{V(kJohn, 3, 1), V(kJohn, 3, 36)}));
    // Every toolbar button shows an icon of the theme.
    for (QToolBar* bar : {FPanel->ToolBar4, FPanel->RzPanel2})
        for (QAction* action : bar->actions())
            if (!action->isSeparator() && action->isVisible() && !qobject_cast<QWidgetAction*>(action)) {
                EXPECT_FALSE(action->icon().isNull()) << qPrintable(action->objectName());
            }
    EXPECT_FALSE(FPanel->ActionBack->icon().isNull());
    EXPECT_TRUE(Shot(QStringLiteral("bible-panel-john3")));
}

TEST_F(BiblePanel, TouchScaleUpEnlargesTheToolbars)
{
    const int icon = FPanel->ToolBar4->iconSize().height();
    const qreal font = FPanel->ComboBoxBook->font().pointSizeF();
    ScaleUpControls = true;
    ApplyTouchScaleAdjustment();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    TFrameBibleView* touch = MakePanel(&window);
    layout->addWidget(touch);
    ScaleUpControls = false; // what follows in this program sees the normal sizes again
    DesignPixelsPerInch = kDesignPixelsPerInch;

    EXPECT_GT(touch->ToolBar4->iconSize().height(), icon);
    EXPECT_GT(touch->RzPanel2->iconSize().height(), icon);
    EXPECT_GT(touch->ComboBoxBook->font().pointSizeF(), font);
    window.resize(900, 500);
    window.show();
    touch->SetVerse(V(kPsalms, 23, 1));
    Ready(touch);
    WaitForEnginePaint(window);
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("bible-panel-touch")));
}

/// One step of the navigation table: what is done, and what shows then.
struct TStep
{
    const char* Name;
    std::function<void(TFrameBibleView&)> Act;
    const char* Tag;          ///< the first verse tag of the page
    int Book, Chapter, Verse; ///< the verse the panel then stands on
    bool Rendered;            ///< the chapter was rendered anew (not only scrolled)
    QStringList Back, Forward;
};

TEST_F(BiblePanel, NavigationAndHistory)
{
    const auto chooseBook = [](TFrameBibleView& p, int book) {
        p.ComboBoxBook->setCurrentIndex(book - 1);
        Q_EMIT p.ComboBoxBook->activated(book - 1);
    };
    const auto chooseChapter = [](TFrameBibleView& p, int chapter) {
        p.ComboBoxChapter->setCurrentIndex(chapter - 1);
        Q_EMIT p.ComboBoxChapter->activated(chapter - 1);
    };
    const QString john316 = QStringLiteral("John 3:16"), john320 = QStringLiteral("John 3:20");
    const QString gen1 = QStringLiteral("Genesis 1"), gen3 = QStringLiteral("Genesis 3"),
                  gen4 = QStringLiteral("Genesis 4");
    const TStep steps[] = {
        {"FirstVerse",
         [](TFrameBibleView& p) { p.SetVerse(V(kJohn, 3, 16)); },
         "John 3:1",
         kJohn,
         3,
         16,
         true,
         {},
         {}},
        {"SameChapterOnlyScrolls",
         [](TFrameBibleView& p) { p.SetVerse(V(kJohn, 3, 20)); },
         "John 3:1",
         kJohn,
         3,
         20,
         false,
         {john316},
         {}},
        {"BookSelector",
         [&](TFrameBibleView& p) { chooseBook(p, kGenesis); },
         "Gen 1:1",
         kGenesis,
         1,
         1,
         true,
         {john320, john316},
         {}},
        {"ChapterSelector",
         [&](TFrameBibleView& p) { chooseChapter(p, 3); },
         "Gen 3:1",
         kGenesis,
         3,
         1,
         true,
         {gen1, john320, john316},
         {}},
        {"NextChapter",
         [](TFrameBibleView& p) { p.ActionNextChapter->trigger(); },
         "Gen 4:1",
         kGenesis,
         4,
         1,
         true,
         {gen3, gen1, john320, john316},
         {}},
        {"PrevChapter",
         [](TFrameBibleView& p) { p.ActionPrevChapter->trigger(); },
         "Gen 3:1",
         kGenesis,
         3,
         1,
         true,
         {gen4, gen3, gen1, john320, john316},
         {}},
        {"BackTwoSteps",
         [](TFrameBibleView& p) { p.HistoryBack(1); },
         "Gen 3:1",
         kGenesis,
         3,
         1,
         false,
         {gen1, john320, john316},
         {gen4, gen3}},
        {"Forward",
         [](TFrameBibleView& p) { p.ActionForward->trigger(); },
         "Gen 4:1",
         kGenesis,
         4,
         1,
         true,
         {gen3, gen1, john320, john316},
         {gen3}},
        {"Back",
         [](TFrameBibleView& p) { p.ActionBack->trigger(); },
         "Gen 3:1",
         kGenesis,
         3,
         1,
         true,
         {gen1, john320, john316},
         {gen4, gen3}},
        // A reload keeps the verse and empties the forward list.
        {"Reload",
         [](TFrameBibleView& p) { p.Reload(false); },
         "Gen 3:1",
         kGenesis,
         3,
         1,
         true,
         {gen1, john320, john316},
         {}},
        // The view's own verse links render anew, quietly, and make the verse the top verse.
        {"Quietly",
         [](TFrameBibleView& p) { p.SetVerseQuietly(V(kGenesis, 3, 8)); },
         "Gen 3:1",
         kGenesis,
         3,
         8,
         true,
         {gen3, gen1, john320, john316},
         {}},
        {"SwitchToTheWeb",
         [](TFrameBibleView& p) { p.SetCurrentBible(FWEB.get()); },
         "Gen 3:1",
         kGenesis,
         3,
         8,
         true,
         {gen3, gen1, john320, john316},
         {}},
        {"PrevChapterOfTheFirst",
         [](TFrameBibleView& p) { p.SetVerse(1), p.PrevChapter(); },
         "Gen 1:1",
         kGenesis,
         1,
         1,
         true,
         {QStringLiteral("Genesis 3:8"), gen3, gen1, john320, john316},
         {}},
        {"NextChapterOfTheLast",
         [](TFrameBibleView& p) { p.SetVerse(kStandardVerseCount), p.NextChapter(); },
         "Rev 22:1",
         66,
         22,
         21,
         true,
         {gen1, QStringLiteral("Genesis 3:8"), gen3, gen1, john320, john316},
         {}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        const int shown = CallCount(QStringLiteral("ShowBibleView"));
        step.Act(*FPanel);
        EXPECT_EQ(!View().Loaded(), step.Rendered);
        Ready();
        EXPECT_EQ(FirstVerseTag(), QString::fromLatin1(step.Tag));
        EXPECT_EQ(FPanel->Verse(), V(step.Book, step.Chapter, step.Verse));
        EXPECT_EQ(FPanel->ComboBoxBook->currentText(), FKJV->BookName(step.Book, true));
        EXPECT_EQ(FPanel->ComboBoxChapter->currentText(), QString::number(step.Chapter));
        EXPECT_EQ(HistoryCaptions(true), step.Back);
        EXPECT_EQ(HistoryCaptions(false), step.Forward);
        EXPECT_EQ(FPanel->ActionBack->isEnabled(), !step.Back.isEmpty());
        EXPECT_EQ(FPanel->ActionForward->isEnabled(), !step.Forward.isEmpty());
        // Only the quiet form leaves the docking layout alone.
        EXPECT_EQ(CallCount(QStringLiteral("ShowBibleView")) > shown, std::string(step.Name) != "Quietly");
    }
    // The go-to-verse text names the verse with the KJV's short book name.
    EXPECT_EQ(FMain->Calls.filter(QStringLiteral("SetEditQuickJumpText")).last(),
              QStringLiteral("SetEditQuickJumpText Rev 22:21"));
}

TEST_F(BiblePanel, SwitchingBiblesKeepsTheVerse)
{
    // The same verse and top verse in the other Bible.
    FPanel->SetVerse(V(kJohn, 3, 16));
    Ready();
    FPanel->SetTopVerse(V(kJohn, 3, 10));
    ASSERT_TRUE(WaitUntil([&] { return FPanel->TopVerse() == V(kJohn, 3, 10); }));
    FPanel->RzTabStrip->SetTabIndex(1);
    Ready();
    EXPECT_EQ(FPanel->CurrentBible(), FWEB.get());
    EXPECT_EQ(View().Bible(), FWEB.get());
    EXPECT_EQ(FPanel->Verse(), V(kJohn, 3, 16));
    EXPECT_TRUE(WaitUntil([&] { return FPanel->TopVerse() == V(kJohn, 3, 10); }));
    EXPECT_TRUE(RowText(V(kJohn, 3, 16)).contains(QStringLiteral("that whoever believes in him")));

    // A verse the WEB has no text for: its chapter shows, the verse stays the one asked for.
    FPanel->RzTabStrip->SetTabIndex(0);
    FPanel->SetVerse(V(45, 16, 26));
    Ready();
    FPanel->RzTabStrip->SetTabIndex(1);
    Ready();
    EXPECT_EQ(FPanel->Verse(), V(45, 16, 26));
    EXPECT_EQ(FirstVerseTag(), QStringLiteral("Rom 16:1"));
    EXPECT_EQ(PageCount(QStringLiteral("#Zqvbidvctnr%1").arg(V(45, 16, 26))), 1);

    // A Bible of fewer verses than the verse shown: its last chapter shows.
    QTemporaryDir dir;
    TQVBibleModule small(BibleFixture::WriteBible(dir.path(), BibleFixture::SmallBibleSource()));
    FMain->FBibles.push_back(&small);
    FPanel->ModulesChanged();
    ASSERT_EQ(FPanel->RzTabStrip->Count(), 3);
    EXPECT_EQ(FPanel->CurrentBible(), FWEB.get()); // the tabs were rebuilt around the current Bible
    FPanel->SetCurrentBible(&small);
    Ready();
    EXPECT_EQ(FPanel->Verse(), BibleFixture::kVerseCount);
    EXPECT_EQ(FPanel->ComboBoxBook->currentText(), QStringLiteral("Revelation"));
    EXPECT_EQ(FPanel->ComboBoxChapter->currentText(), QStringLiteral("2"));
    FMain->FBibles.pop_back();
    FPanel->ModulesChanged();
    EXPECT_EQ(FPanel->RzTabStrip->Count(), 2);
}

TEST_F(BiblePanel, ModuleTabs)
{
    // Order, captions and hints come from the main window's list; ShowTab hides a tab.
    FWEB->SetShowTab(false);
    FPanel->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries,
                       Properties.BibleViewProperties, true);
    FWEB->SetShowTab(true);
    TModuleTabStrip& tabs = *FPanel->RzTabStrip;
    ASSERT_EQ(tabs.Count(), 2);
    EXPECT_EQ(tabs.Tab(0).Caption, FKJV->ShortTitle());
    EXPECT_EQ(tabs.Tab(1).Caption, FWEB->ShortTitle());
    EXPECT_TRUE(tabs.Tab(1).Hint.contains(FWEB->Title()));
    EXPECT_FALSE(tabs.TabVisible(1));
    EXPECT_EQ(tabs.Tab(0).Color, ColorToQColor(Properties.RzTabsInactiveColor, FPanel->palette()));
    EXPECT_EQ(tabs.ActiveColor(), ColorToQColor(Properties.RzTabsActiveColor, FPanel->palette()));

    FPanel->SetCurrentBible(FKJV.get());
    FPanel->NextTab(); // no other visible tab
    EXPECT_EQ(tabs.TabIndex(), 0);
    FPanel->ShowAllTabs();
    EXPECT_TRUE(tabs.TabVisible(1));
    FPanel->NextTab();
    EXPECT_EQ(tabs.TabIndex(), 1);
    FPanel->NextTab();
    EXPECT_EQ(tabs.TabIndex(), 0);
    FWEB->SetShowTab(false);
    FPanel->ShowFavoriteTabs();
    EXPECT_FALSE(tabs.TabVisible(1));
    FWEB->SetShowTab(true);
    // Selecting a module whose tab is hidden shows the tab.
    FPanel->SetCurrentBible(FWEB.get());
    EXPECT_TRUE(tabs.TabVisible(1));
    EXPECT_EQ(tabs.TabIndex(), 1);

    // While the right button is down on the strip, the tab does not change; its release over a tab
    // prepares the tab menu for that tab.
    const QPointF at = tabs.TabRect(0).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tabs.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&tabs, &press);
    EXPECT_FALSE(tabs.SetTabIndex(0));
    QMouseEvent release(QEvent::MouseButtonRelease, at, tabs.mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&tabs, &release);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_TRUE(FPanel->PopupMenuTab->isVisible());
    FPanel->PopupMenuTab->close();
    EXPECT_EQ(FPanel->PopupMenuItemModuleinformation->text(), FKJV->ShortTitle() + " Module Information...");
    EXPECT_EQ(FPanel->CompareVersionTabMenuItem->text(),
              "Show " + FKJV->ShortTitle() + " as Compare Version");
    EXPECT_TRUE(FPanel->CompareVersionTabMenuItem->isEnabled());
    QStringList all;
    for (const QAction* item : FPanel->PopupSubmenuAllTabs->actions())
        all << item->text() + (item->isChecked() ? "*" : "");
    EXPECT_EQ(all, QStringList({"[" + FKJV->ShortTitle() + "] " + FKJV->Title(),
                                "[" + FWEB->ShortTitle() + "] " + FWEB->Title() + "*"}));
    FPanel->PopupSubmenuAllTabs->actions().at(0)->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("BibleMenuItemClick 0"));
    FPanel->PopupMenuItemModuleinformation->trigger();
    EXPECT_EQ(FMain->Calls.last(), QStringLiteral("ShowBibleAuthorDetail"));

    // In a narrow panel the toggles go to a second toolbar row and the tabs to several rows.
    FWindow->resize(330, 420);
    QApplication::processEvents();
    EXPECT_GT(FPanel->RzPanel2->geometry().top(), FPanel->ToolBar4->geometry().top());
    FPanel->SetVerse(V(kPsalms, 23, 1));
    Ready();
    EXPECT_TRUE(Shot(QStringLiteral("bible-panel-narrow")));
    FWindow->resize(900, 620);
    QApplication::processEvents();
    EXPECT_EQ(FPanel->RzPanel2->geometry().top(), FPanel->ToolBar4->geometry().top());
}

/// A display toggle and what it changes on the page: the number of elements matching a selector
/// before and after it is switched.
struct TToggleCase
{
    const char* Name;
    QAction* TFrameBibleView::*Action;
    const char* Selector;
    bool ShownBefore; ///< elements match before the toggle (and none after), or the other way round
};

TEST_F(BiblePanel, DisplayTogglesChangeThePage)
{
    FMain->FEditCommentaries = {FCommentary.get()};
    FPanel->SetCurrentBible(FWEB.get()); // footnotes in John 3
    FPanel->SetVerse(V(kJohn, 3, 16));
    Ready();
    const TToggleCase cases[] = {
        {"CommentaryLinks", &TFrameBibleView::ActionToggleCommentaryLinks, "a[href*=\"cmty+\"]", true},
        {"BookLinks", &TFrameBibleView::ActionToggleDictionaryLinks, "a[href^=\"ld:\"]", true},
        {"EditLinks", &TFrameBibleView::ActionToggleEditLinks, "a[href^=\"ec:\"]", true},
        {"Footnotes", &TFrameBibleView::ActionToggleFootnotes, "sup", false},
        {"Margin", &TFrameBibleView::ActionShowMargin, "td.Eqvtblvsmargin a", true},
        {"ParagraphMode", &TFrameBibleView::ActionToggleParaMode, "span.Dqvbcvtagpara", false},
    };
    for (const TToggleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QAction* action = FPanel->*c.Action;
        FPanel->ActionListUpdate();
        ASSERT_TRUE(action->isEnabled());
        EXPECT_EQ(action->isChecked(), c.ShownBefore);
        EXPECT_EQ(PageCount(c.Selector) > 0, c.ShownBefore);
        action->trigger();
        Ready();
        EXPECT_EQ(action->isChecked(), !c.ShownBefore);
        EXPECT_EQ(PageCount(c.Selector) > 0, !c.ShownBefore);
        EXPECT_EQ(FPanel->Verse(), V(kJohn, 3, 16)); // a reload keeps the verse
        if (std::string(c.Name) == "Footnotes") {
            EXPECT_TRUE(Shot(QStringLiteral("bible-panel-footnotes")));
        }
        action->trigger();
        Ready();
        EXPECT_EQ(PageCount(c.Selector) > 0, c.ShownBefore);
    }

    // Paragraph mode hides the margin; a margin item brings it back and leaves paragraph mode.
    FPanel->ActionToggleParaMode->trigger();
    Ready();
    EXPECT_EQ(PageCount(QStringLiteral("a[href*=\"cmty+\"]")), 0);
    FPanel->ActionToggleCommentaryLinks->trigger();
    Ready();
    EXPECT_FALSE(FPanel->ActiveViewProperties().ParaMode);
    EXPECT_GT(PageCount(QStringLiteral("a[href*=\"cmty+\"]")), 0);

    // A global setting changes; the panel keeps its own choices over the reload.
    FPanel->ActionToggleFootnotes->trigger();
    Ready();
    Properties.BibleViewProperties.ItalicsMode = 2;
    Properties.BibleViewProperties.ShowFootnotes = false;
    FPanel->Reload(true);
    Ready();
    EXPECT_EQ(FPanel->ActiveViewProperties().ItalicsMode, 2);
    EXPECT_TRUE(FPanel->ActiveViewProperties().ShowFootnotes);
    EXPECT_GT(PageCount(QStringLiteral("sup")), 0);
}

TEST_F(BiblePanel, CompareVersion)
{
    FPanel->SetVerse(V(kJohn, 3, 16));
    Ready();
    const QString webText = QStringLiteral("that whoever believes in him");
    ASSERT_FALSE(RowText(V(kJohn, 3, 16)).contains(webText));

    // The remembered version is not installed: the Bible is its own compare version, which shows no
    // second column, and the hint says so in bold.
    FPanel->ActionToggleCompare->trigger();
    Ready();
    EXPECT_EQ(FPanel->CurrentCompareBible(), FKJV.get());
    EXPECT_TRUE(FPanel->ActionToggleCompare->isChecked());
    EXPECT_TRUE(FPanel->ActionToggleCompare->toolTip().contains(
        QStringLiteral("<b>Only visible when compare version differs from selected version.</b>")));
    EXPECT_FALSE(RowText(V(kJohn, 3, 16)).contains(webText));

    // "Compare Version": None, then one item per Bible, its title in the item's text; the menu is
    // about as wide as its longest item (a title in the shortcut column made it twice as wide).
    FPanel->PreparePUCompareVersion();
    QMenu* menu = FPanel->PUCompareVersion;
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("None"));
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->text().contains(FKJV->Title()));
    EXPECT_FALSE(menu->actions()[1]->text().contains(QLatin1Char('\t')));
    int longest = 0;
    for (const QAction* item : menu->actions())
        longest = std::max(longest, menu->fontMetrics().horizontalAdvance(item->text()));
    menu->popup(FWindow->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }, 5000));
    EXPECT_LT(menu->width(), longest + 120);
    EXPECT_TRUE(SaveScreenshot(*menu, QStringLiteral("bible-panel-compare-menu")));
    menu->close();
    menu->actions()[2]->trigger();
    Ready();
    EXPECT_EQ(FPanel->CurrentCompareBible(), FWEB.get());
    EXPECT_EQ(FPanel->ActiveViewProperties().LastCompareVersion, FWEB->ShortTitle());
    EXPECT_TRUE(RowText(V(kJohn, 3, 16)).contains(webText));
    EXPECT_TRUE(Shot(QStringLiteral("bible-panel-compare")));

    // Paragraph mode hides the compare column; choosing a version leaves paragraph mode.
    FPanel->ActionToggleParaMode->trigger();
    Ready();
    EXPECT_FALSE(FPanel->ActionToggleCompare->isChecked());
    EXPECT_FALSE(RowText(V(kJohn, 3, 16)).contains(webText));
    FPanel->PreparePUCompareVersion();
    EXPECT_FALSE(FPanel->PUCompareVersion->isEnabled());
    FPanel->OnCompareVersionClick(1);
    Ready();
    EXPECT_FALSE(FPanel->ActiveViewProperties().ParaMode);
    EXPECT_TRUE(RowText(V(kJohn, 3, 16)).contains(webText));

    // The tab menu's item switches compare mode off for the Bible that is compared.
    FPanel->PrepareTabMenu(1);
    EXPECT_TRUE(FPanel->CompareVersionTabMenuItem->isChecked());
    FPanel->CompareVersionTabMenuItem->trigger();
    Ready();
    EXPECT_EQ(FPanel->CurrentCompareBible(), nullptr);
    EXPECT_FALSE(FPanel->ActiveViewProperties().ShowCompare);
    EXPECT_FALSE(RowText(V(kJohn, 3, 16)).contains(webText));

    // The compare button's own menu marks the remembered version.
    Q_EMIT FPanel->PopupMenuCompareVersion->aboutToShow();
    ASSERT_EQ(FPanel->PopupMenuCompareVersion->actions().size(), 2);
    EXPECT_TRUE(FPanel->PopupMenuCompareVersion->actions()[1]->isChecked());
    EXPECT_EQ(FPanel->PopupMenuCompareVersion->actions()[1]->text(),
              ModuleMenuText(FWEB->ShortTitle(), FWEB->Title()));

    // With one Bible there is nothing to compare with.
    FMain->FBibles = {FKJV.get()};
    FPanel->PrepareTabMenu(0);
    EXPECT_FALSE(FPanel->CompareVersionTabMenuItem->isEnabled());
    EXPECT_FALSE(FPanel->PopupMenuItemModuleinformation->isEnabled());
    FPanel->PreparePUCompareVersion();
    EXPECT_FALSE(FPanel->PUCompareVersion->isEnabled());
}

TEST_F(BiblePanel, CloneFollowsItsOwnModule)
{
    FPanel->SetVerse(V(kJohn, 3, 16));
    Ready();
    const int quickJumps = CallCount(QStringLiteral("SetEditQuickJumpText"));

    // Made as the main window makes a clone of the Bible panel.
    auto* clone = new TFrameBibleView(FWindow.get());
    clone->SetIsClonedFrame(true);
    clone->SetLexicons(FHebLex.get(), FGrkLex.get());
    clone->SetStrongsData(FStrongs.get());
    clone->SetHideMargin(FPanel->HideMargin());
    clone->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries,
                      FPanel->ActiveViewProperties(), false);
    clone->SetCurrentBible(FWEB.get());
    clone->SetCurrentCompareBible(FPanel->CurrentCompareBible());
    clone->SetVerse(FPanel->TopVerse());
    FWindow->layout()->addWidget(clone);
    Ready(clone);

    EXPECT_TRUE(clone->RzTabControl1->isHidden()); // the text alone
    EXPECT_FALSE(clone->ActionNextChapter->isEnabled());
    EXPECT_TRUE(View(clone).IsInClonedFrame());
    EXPECT_EQ(FMain->Calls.filter("SetDockingCaption").last(),
              QStringLiteral("SetDockingCaption WEB John 3"));
    EXPECT_EQ(CallCount(QStringLiteral("SetEditQuickJumpText")), quickJumps); // only the main panel writes it
    EXPECT_TRUE(RowText(V(kJohn, 3, 16), clone).contains(QStringLiteral("that whoever believes in him")));

    // The main panel moves on; the clone stays, and ignores the view's back and forward commands.
    FPanel->NextChapter();
    Ready();
    EXPECT_EQ(FirstVerseTag(), QStringLiteral("John 4:1"));
    EXPECT_EQ(FirstVerseTag(clone), QStringLiteral("John 3:1"));
    View(clone).OnBrowseForward()(nullptr);
    EXPECT_EQ(clone->VerseList().front(), V(kJohn, 3, 1));
    clone->SetVerse(V(kJohn, 1, 1));
    Ready(clone);
    EXPECT_EQ(FMain->Calls.filter("SetDockingCaption").last(),
              QStringLiteral("SetDockingCaption WEB John 1"));
    EXPECT_EQ(FPanel->CurrentBible(), FKJV.get());
    EXPECT_EQ(clone->History().BackList().size(), 1u);

    // With a compare version other than its own Bible, the caption names both.
    clone->SetCompareVersion(FKJV.get());
    Ready(clone);
    EXPECT_EQ(FMain->Calls.filter("SetDockingCaption").last(),
              QStringLiteral("SetDockingCaption WEB/KJV John 1"));

    EXPECT_EQ(MessageOf([&] { clone->SetIsClonedFrame(false); }), QStringLiteral("Can not un-clone a frame"));
    EXPECT_TRUE(clone->IsClonedFrame());
    EXPECT_TRUE(Shot(QStringLiteral("bible-panel-with-clone")));
}

TEST_F(BiblePanel, ClosedModuleLeavesThePanelOnAnother)
{
    auto web = std::make_unique<TQVBibleModule>(FWEB->FileName());
    FMain->FBibles = {FKJV.get(), web.get()};
    FPanel->ModulesChanged();
    FPanel->SetCurrentBible(web.get());
    FPanel->SetCompareVersion(FKJV.get());
    FPanel->SetVerse(V(kJohn, 3, 16));
    Ready();
    ASSERT_EQ(View().Bible(), web.get());

    // The main window closes the module and deletes it; the next idle turn moves the panel on.
    FMain->FBibles = {FKJV.get()};
    web.reset();
    ASSERT_TRUE(WaitUntil([&] { return FPanel->RzTabStrip->Count() == 1; }));
    EXPECT_EQ(FPanel->CurrentBible(), FKJV.get());
    EXPECT_EQ(View().Bible(), FKJV.get());
    Ready();
    EXPECT_EQ(FPanel->Verse(), V(kJohn, 3, 16));
    EXPECT_TRUE(RowText(V(kJohn, 3, 16)).contains(QStringLiteral("only begotten Son")));

    // The compare Bible goes the same way.
    auto kjv2 = std::make_unique<TQVBibleModule>(FKJV->FileName());
    kjv2->SetShortTitle(QStringLiteral("KJV2"));
    FMain->FBibles = {FKJV.get(), kjv2.get()};
    FPanel->ModulesChanged();
    FPanel->SetCompareVersion(kjv2.get());
    Ready();
    FMain->FBibles = {FKJV.get()};
    kjv2.reset();
    FPanel->ModulesChanged();
    EXPECT_EQ(FPanel->CurrentCompareBible(), nullptr);
    Ready();

    // No Bible at all: nothing shows and nothing breaks.
    FMain->FBibles.clear();
    FPanel->ModulesChanged();
    EXPECT_EQ(FPanel->CurrentBible(), nullptr);
    EXPECT_EQ(View().Bible(), nullptr);
    FPanel->SetVerse(V(kJohn, 3, 16));
    FPanel->NextChapter();
    FPanel->ShowTodaysProverb();
    EXPECT_TRUE(FPanel->VerseList().empty());
    Ready();
}

TEST_F(BiblePanel, TodaysProverbAndTheEntryEditor)
{
    FPanel->Today = [] { return QDate(2024, 1, 31); };
    FPanel->ActionProverb->trigger();
    Ready();
    EXPECT_EQ(FirstVerseTag(), QStringLiteral("Pro 31:1"));
    EXPECT_EQ(FMain->Calls.filter("SetEditQuickJumpText").last(),
              QStringLiteral("SetEditQuickJumpText Pro 31:1"));

    // While the entry editor is the active window the panel's commands do nothing.
    TFakeEditor editor;
    editor.FActive = true;
    FPanel->ActionListUpdate();
    EXPECT_TRUE(FPanel->ActionsSuspended());
    FPanel->ActionPrevChapter->trigger();
    FPanel->ActionShowMargin->trigger();
    EXPECT_TRUE(View().Loaded());
    EXPECT_FALSE(FPanel->HideMargin());
    editor.FActive = false;
    FPanel->ActionListUpdate();
    FPanel->ActionPrevChapter->trigger();
    Ready();
    EXPECT_EQ(FirstVerseTag(), QStringLiteral("Pro 30:1"));
}

} // namespace
