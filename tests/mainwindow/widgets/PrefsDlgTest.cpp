// The preferences dialog over a main window on the default library (the cases skip without it): the
// commands that open it on their page, what OK and Apply change in the panels and the settings file,
// and that opening it and Cancel never change a setting, also over hand-edited values out of range.
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/docking/DockAutoHide.h"
#include "mainwindow/widgets/docking/DockingManager.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/prefs/AboutDlg.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/prefs/PrefsBehaviourPages.h"
#include "mainwindow/widgets/prefs/PrefsDlg.h"
#include "mainwindow/widgets/prefs/PrefsPanelProps.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/SearchResultsTreeFrame.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PrefsDlg : public TMainWindowFixture
{
protected:
    void Start()
    {
        StartShownOverLibrary();
        if (FMain)
            Settle();
    }
    /// Runs `Command` and lets `Step` act on the dialog it opens; the step must close it.
    void WithDialog(QAction* Command, const std::function<void(TDlgPrefs&)>& Step)
    {
        ASSERT_TRUE(Command);
        ASSERT_TRUE(Command->isEnabled());
        TModalDriver driver;
        driver.Then([&Step](QWidget* w) {
            auto* dialog = qobject_cast<TDlgPrefs*>(w);
            if (!dialog) {
                ADD_FAILURE() << "not the preferences dialog: " << w->metaObject()->className();
                w->close();
                return;
            }
            Step(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        Command->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('|')).toStdString();
        Settle();
    }
    QAction* Prefs() const { return FMain->PrefsCommands().ActionPrefs; }
    /// Closes the window (which saves the settings) and returns the settings file.
    QByteArray CloseAndReadSettings()
    {
        EXPECT_TRUE(FMain->close());
        FMain.reset();
        QFile file(UserSettingsFileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    /// The settings file without the main window's place, which the offscreen platform chooses anew at
    /// every start.
    static QByteArray WithoutWindowPlace(QByteArray Settings)
    {
        const qsizetype start = Settings.indexOf("[MainForm]\n");
        if (start >= 0) {
            const qsizetype end = Settings.indexOf("\n[", start);
            Settings.remove(start, end < 0 ? Settings.size() - start : end + 1 - start);
        }
        return Settings;
    }
    static int BibleIndex(TMain& Main, const QString& ShortTitle)
    {
        for (std::size_t i = 0; i < Main.Bibles().size(); ++i)
            if (Main.Bibles()[i]->ShortTitle() == ShortTitle)
                return int(i);
        return -1;
    }
    static QTreeWidgetItem* ModuleItem(QTreeWidget* Tree, const QString& ShortTitle)
    {
        const QList<QTreeWidgetItem*> items =
            Tree->findItems(ShortTitle, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
};

// Each command opens the dialog on its page; the panels' commands are no longer pending. Every page
// keeps a screenshot.
TEST_F(PrefsDlg, EachCommandOpensItsPage)
{
    Start();
    ASSERT_TRUE(FMain);
    struct Case
    {
        QAction* Command;
        TPrefsPage Page;
    };
    const Case cases[] = {
        {FMain->ActionTabsConfigure, TPrefsPage::VisibleLibraryTabs},
        {FMain->ActionConfigureBibleMarginLinks, TPrefsPage::BibleMarginLinks},
        {FMain->ActionConfigureVerseWidgets, TPrefsPage::VerseWidgets},
        // "Preferences..." keeps the page last shown.
        {Prefs(), TPrefsPage::VerseWidgets},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.Command->isEnabled()) << c.Command->text().toStdString();
        int page = -1;
        WithDialog(c.Command, [&page](TDlgPrefs& dialog) {
            page = dialog.ActivePage();
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Orrindel Preferences"));
        });
        EXPECT_EQ(page, int(c.Page)) << c.Command->text().toStdString();
    }
    WithDialog(Prefs(), [](TDlgPrefs& dialog) {
        dialog.resize(920, 660);
        for (int page = 0; page < kPrefsPageCount; ++page) {
            dialog.SetActivePage(page);
            EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("prefs-page-%1").arg(page)));
        }
    });
}

// OK copies the changed controls into the settings and every panel shows them: the Bible panel and its
// clone render in the new size without the copy widget, WEB's tab goes, the tab font follows; after the
// window closes the settings file holds the values.
TEST_F(PrefsDlg, OkReachesThePanelsAndTheSettingsFile)
{
    Start();
    ASSERT_TRUE(FMain);
    ASSERT_TRUE(WaitFor([this] {
        return FMain->FrameBible()->FrameResourceView1->DocumentSource().contains(
            QStringLiteral("href=\"qvwidgetcopy:"));
    }));
    FMain->ActionCloneBiblePanel->trigger();
    Settle();
    ASSERT_EQ(FMain->ClonePanels.size(), 1);
    const int web = BibleIndex(*FMain, QStringLiteral("WEB"));
    ASSERT_GE(web, 0);
    ASSERT_TRUE(FMain->FrameBible()->RzTabStrip->TabVisible(web));
    // The window paints again at its idle turn (docking the clone switched its painting off), and what
    // that turn changed is laid out.
    TIdleDispatcher::Instance().RunIdle();
    Settle();
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("prefs-bible-before"));

    WithDialog(Prefs(), [](TDlgPrefs& dialog) {
        dialog.FCDefaultTextSize->setCurrentText(QStringLiteral("16"));
        dialog.CheckBoxWidgetCopy->setChecked(false);
        dialog.DLrzTabsFontSize->setCurrentText(QStringLiteral("12"));
        dialog.RadioGroupTabShape->button(3)->click();
        QTreeWidgetItem* item = ModuleItem(dialog.RzCheckListTabs, QStringLiteral("WEB"));
        ASSERT_TRUE(item);
        item->setCheckState(0, Qt::Unchecked);
        // The KJV's tab always shows: its item cannot be unticked.
        QTreeWidgetItem* kjv = ModuleItem(dialog.RzCheckListTabs, QStringLiteral("KJV"));
        ASSERT_TRUE(kjv);
        EXPECT_FALSE(kjv->flags() & Qt::ItemIsUserCheckable);
        dialog.BehaviourPages().LOReuseVerseLists->setChecked(true);
        dialog.BehaviourPages().CBscBTCTRL->setCurrentIndex(dialog.BehaviourPages().CBscBTCTRL->findData(6));
        EXPECT_TRUE(dialog.BehaviourPages().CBscBTbook->isEnabled());
        dialog.OKBtn->click();
    });

    EXPECT_EQ(Properties.DefaultFont.MainSize, 16);
    EXPECT_TRUE(Properties.ReuseVerseLists);
    EXPECT_EQ(Properties.BibleHoverClickAction, 6);
    EXPECT_FALSE(FMain->FrameBible()->RzTabStrip->TabVisible(web));
    EXPECT_EQ(FMain->FrameBible()->RzTabStrip->font().pointSize(), 12);
    EXPECT_EQ(FMain->FrameBible()->RzTabStrip->TabShape(), TModuleTabShape::RoundCorners);
    auto* clone = FMain->ClonePanels.first()->findChild<TFrameBibleView*>();
    ASSERT_TRUE(clone);
    for (TFrameBibleView* bible : {FMain->FrameBible(), clone}) {
        EXPECT_EQ(bible->ActiveViewProperties().MainSize, 16);
        EXPECT_TRUE(WaitFor([bible] {
            const QString page = bible->FrameResourceView1->DocumentSource();
            return !page.isEmpty() && !page.contains(QStringLiteral("href=\"qvwidgetcopy:"));
        }));
    }
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("prefs-bible-after"));

    CloseAndReadSettings();
    const TSettingsStore settings(UserSettingsFileName());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Default Font"), QStringLiteral("MainSize"), 0), 16);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Tab Appearance"), QStringLiteral("RzTabsFontSize"), 0),
              12);
    EXPECT_FALSE(settings.ReadBool(QStringLiteral("Bible Text"), QStringLiteral("VerseWidgetCopy"), true));
    EXPECT_TRUE(settings.ReadString(QStringLiteral("Misc"), QStringLiteral("HiddenTabs"), QString())
                    .contains(QStringLiteral("WEB")));
}

// "Set individual panel properties..." opens its sub-dialog over the preferences, which stay up and
// modal: OK there gives the Bible panel its own size and colour at once, and the preferences dialog
// then still runs its own loop (it used to hide, which ended that loop while it came back on screen).
TEST_F(PrefsDlg, IndividualPanelPropertiesOpenOverThePreferencesAndReachTheBiblePanel)
{
    Start();
    ASSERT_TRUE(FMain);
    ASSERT_TRUE(Properties.BibleViewProperties.UseDefaultFont);
    ASSERT_NE(Properties.BibleViewProperties.MainSize, 18);
    TDlgPrefs* prefs = nullptr;
    bool prefsUpDuring = false;
    bool boldLinkAfter = false;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        prefs = qobject_cast<TDlgPrefs*>(w);
        ASSERT_TRUE(prefs) << w->metaObject()->className();
        EXPECT_FALSE(prefs->RzURLLabelIndividualPanels->font().bold());
        // From the event loop, as the label's click comes: the sub-dialog's loop runs inside it.
        QTimer::singleShot(0, prefs, [prefs] {
            Q_EMIT prefs->RzURLLabelIndividualPanels->linkActivated(QStringLiteral("#"));
        });
    });
    driver.Then([&](QWidget* w) {
        auto* panels = qobject_cast<TDlgPrefs_PanelProps*>(w);
        ASSERT_TRUE(panels) << w->metaObject()->className();
        EXPECT_EQ(panels->windowTitle(), QStringLiteral("Set Individual Panel Fonts and Colors"));
        prefsUpDuring = prefs->isVisible();
        TDlgPrefs_PanelProps::TPanelControls& bible = panels->Panels[TDlgPrefs_PanelProps::pkBible];
        EXPECT_FALSE(bible.Size->isEnabled()) << "the Bible panel uses the defaults";
        bible.UseDefaults->click();
        ASSERT_TRUE(bible.Size->isEnabled());
        bible.Size->setCurrentText(QStringLiteral("18"));
        bible.Background->SetColor(0xE0FFFF); // light yellow, blue-green-red
        SaveScreenshot(*panels, QStringLiteral("prefs-individual-panels"));
        panels->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    driver.Then([&](QWidget* w) {
        ASSERT_EQ(w, prefs) << w->metaObject()->className();
        boldLinkAfter = prefs->RzURLLabelIndividualPanels->font().bold();
        prefs->CancelBtn->click();
    });
    Prefs()->trigger();
    EXPECT_TRUE(driver.AllStepsTaken()) << "the preferences were not modal after the sub-dialog";
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('|')).toStdString();
    Settle();
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefsUpDuring);
    EXPECT_TRUE(boldLinkAfter);
    EXPECT_FALSE(prefs->isVisible());
    // The sub-dialog's OK holds although the preferences were left with Cancel.
    EXPECT_FALSE(Properties.BibleViewProperties.UseDefaultFont);
    EXPECT_EQ(Properties.BibleViewProperties.MainSize, 18);
    EXPECT_EQ(Properties.BibleViewProperties.BackgroundColor, TColor(0xE0FFFF));
    EXPECT_EQ(FMain->FrameBible()->ActiveViewProperties().MainSize, 18);
    // The panel's page takes the size and the background.
    EXPECT_TRUE(WaitFor([this] {
        const QString page = FMain->FrameBible()->FrameResourceView1->DocumentSource();
        return page.contains(QStringLiteral("font-size: 18pt;")) &&
               page.contains(QStringLiteral("background-color: #ffffe0;"), Qt::CaseInsensitive);
    }));
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("prefs-individual-bible-panel"));
}

// Opening the dialog never changes a setting: with the values as the program writes them and with
// hand-edited ones out of every range (sizes, colours, codes, widget indexes, modules that are gone),
// Cancel after changes and OK without changes leave the settings file byte for byte as a run without
// the dialog leaves it.
TEST_F(PrefsDlg, OpeningNeverChangesASetting)
{
    if (!HaveDefaultLibrary())
        GTEST_SKIP();
    LinkLibrary();
    struct Case
    {
        const char* Name;
        bool HandEdited;
        bool Ok;
    };
    const Case cases[] = {
        {"cancel after changes", false, false},
        {"ok without changes", false, true},
        {"hand-edited, cancel after changes", true, false},
        {"hand-edited, ok without changes", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(UserSettingsFileName());
        if (c.HandEdited) {
            TSettingsStore store(UserSettingsFileName());
            store.WriteInteger(QStringLiteral("Default Font"), QStringLiteral("MainSize"), 99);
            store.WriteInteger(QStringLiteral("Default Font"), QStringLiteral("TextColor"), 0x7F123456);
            store.WriteInteger(QStringLiteral("Tab Appearance"), QStringLiteral("RzTabsFontSize"), -3);
            store.WriteInteger(QStringLiteral("Tab Appearance"), QStringLiteral("RzTabsStyle"), 17);
            store.WriteInteger(QStringLiteral("Bible Text"), QStringLiteral("MarginFontPct"), 73);
            store.WriteInteger(QStringLiteral("Bible Text"), QStringLiteral("VerseWidgetSize"), 9);
            store.WriteInteger(QStringLiteral("Peekwell"), QStringLiteral("BibleHoverClickAction"), 42);
            store.WriteInteger(QStringLiteral("Sync"), QStringLiteral("DblClickBibleWordAction"), -1);
            store.WriteInteger(QStringLiteral("Update Check"), QStringLiteral("UpdateReminderInterval"), 500);
            store.WriteString(QStringLiteral("Peekwell"), QStringLiteral("BibleHoverClickSearchForceModule"),
                              QStringLiteral("GONE"));
            store.WriteString(QStringLiteral("Peekwell"), QStringLiteral("BibleHoverClickLookupBook"),
                              QStringLiteral("GONE"));
            store.WriteString(QStringLiteral("Misc"), QStringLiteral("PopUpVerseTextVersion"),
                              QStringLiteral("GONE"));
            store.WriteString(QStringLiteral("VerseList Text"), QStringLiteral("VerseListCompareVersion"),
                              QStringLiteral("GONE"));
            store.WriteInteger(QStringLiteral("FavModWidget1"), QStringLiteral("WidgetIndex"), 77);
            store.WriteString(QStringLiteral("FavModWidget1"), QStringLiteral("ModuleAbbr"),
                              QStringLiteral("GONE"));
        }
        StartShownMain(QSize(1200, 800));
        ASSERT_TRUE(FMain);
        const QByteArray without = CloseAndReadSettings();
        EXPECT_TRUE(without.contains("[MainForm]"));
        const TQVProperties loaded = Properties;

        StartShownMain(QSize(1200, 800));
        ASSERT_TRUE(FMain);
        EXPECT_TRUE(Properties == loaded);
        WithDialog(Prefs(), [&c](TDlgPrefs& dialog) {
            if (c.Ok) {
                dialog.OKBtn->click();
                return;
            }
            dialog.FCDefaultTextSize->setCurrentIndex(3);
            dialog.FCDefaultTextColor->SetColor(0x123456);
            dialog.CheckBoxWidgetSync->toggle();
            dialog.RadioGroupItalics->button(2)->click();
            dialog.RzCheckListTabs->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
            dialog.BehaviourPages().CheckBoxPeekwellForceBibleModule->toggle();
            dialog.BehaviourPages().RzSpinEditCheckUpdateInterval->setValue(8);
            dialog.CancelBtn->click();
        });
        EXPECT_TRUE(Properties == loaded);
        EXPECT_EQ(WithoutWindowPlace(CloseAndReadSettings()), WithoutWindowPlace(without));
    }
}

// The forced Peekwell Bible: one that is gone stays stored unless the user clears the box; a present
// one is chosen from the list.
TEST_F(PrefsDlg, ForcedBibleIsKeptUnlessTheUserChangesIt)
{
    Start();
    ASSERT_TRUE(FMain);
    struct Case
    {
        const char* Stored;
        std::function<void(TPrefsBehaviourPages&)> Change;
        const char* Expected;
    };
    const Case cases[] = {
        {"GONE", [](TPrefsBehaviourPages&) {}, "GONE"},
        {"GONE", [](TPrefsBehaviourPages& p) { p.CheckBoxPeekwellForceBibleModule->setChecked(false); }, ""},
        {"GONE",
         [](TPrefsBehaviourPages& p) { p.CBscForceBibleModule->setCurrentText(QStringLiteral("WEB")); },
         "WEB"},
        {"",
         [](TPrefsBehaviourPages& p) {
             p.CheckBoxPeekwellForceBibleModule->setChecked(true);
             p.CBscForceBibleModule->setCurrentText(QStringLiteral("KJV"));
         },
         "KJV"},
    };
    for (const Case& c : cases) {
        Properties.BibleHoverClickSearchForceModule = QString::fromUtf8(c.Stored);
        WithDialog(Prefs(), [&c](TDlgPrefs& dialog) {
            TPrefsBehaviourPages& pages = dialog.BehaviourPages();
            EXPECT_EQ(pages.CheckBoxPeekwellForceBibleModule->isChecked(), *c.Stored != 0);
            c.Change(pages);
            dialog.OKBtn->click();
        });
        EXPECT_EQ(Properties.BibleHoverClickSearchForceModule, QString::fromUtf8(c.Expected)) << c.Stored;
    }
}

// OK with a new default font size while an auto-hidden panel is slid out from its strip: every panel
// shows its page in the new size, the slid-out one too, whose content lives in the slide-out frame
// meanwhile (the panels were searched among their own children, which missed it). Each main panel takes
// its turn as the slid-out one.
TEST_F(PrefsDlg, OkReachesAPanelSlidOutFromItsAutoHideStrip)
{
    Start();
    if (HasFatalFailure())
        return;
    Properties.WarnLayoutCustom = false;
    Properties.AllowAutoHide = true;
    FMain->findChild<QAction*>(QStringLiteral("ActionLayoutCustom"))->trigger();
    TDockingManager& docking = FMain->Docking();
    ASSERT_TRUE(docking.AutoHideEnabled());
    struct Case
    {
        TDockPanel* Panel;
        QWidget* Frame;
        int Size;
    };
    const Case cases[] = {
        {FMain->aqDockingControlCommentaries, FMain->FrameComment(), 14},
        {FMain->aqDockingControlBooks, FMain->FrameDict(), 15},
        {FMain->aqDockingControlBibles, FMain->FrameBible(), 16},
    };
    const QList<QPair<const char*, TFrameResourceView*>> views = {
        {"Bible", FMain->FrameBible()->FrameResourceView1},
        {"book", FMain->FrameDict()->FrameResourceView1},
        {"commentary", FMain->FrameComment()->FrameResourceView1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Panel->Caption().toStdString());
        c.Panel->AutoHideAction()->trigger();
        ASSERT_TRUE(docking.IsAutoHidden(c.Panel));
        docking.AutoHide().SlideOut(c.Panel, false);
        // The pointer rests on the slid-out content, which keeps it out while the dialog is open.
        QCursor::setPos(c.Frame->mapToGlobal(c.Frame->rect().center()));
        Settle();
        ASSERT_EQ(docking.AutoHide().SlidOutDock(), c.Panel);
        WithDialog(Prefs(), [&c](TDlgPrefs& dialog) {
            dialog.FCDefaultTextSize->setCurrentText(QString::number(c.Size));
            dialog.OKBtn->click();
        });
        EXPECT_EQ(docking.AutoHide().SlidOutDock(), c.Panel);
        const QString size = QStringLiteral("font-size: %1pt;").arg(c.Size);
        for (const auto& [name, view] : views)
            EXPECT_TRUE(WaitFor([view = view, &size] { return view->DocumentSource().contains(size); }))
                << "the " << name << " panel's page is not in the new size";
        if (&c == &cases[0]) {
            WaitForEnginePaint(*FMain);
            SaveScreenshot(*FMain, QStringLiteral("prefs-slid-out-commentary"));
        }
        c.Panel->AutoHideAction()->trigger();
        ASSERT_FALSE(docking.IsAutoHidden(c.Panel));
    }
}

// Apply refreshes only what changed: a second Apply with nothing changed sets no mark; the verse
// hyperlinking style reloads the book panels alone; the start-up verse refreshes nothing.
TEST_F(PrefsDlg, ApplySetsOnlyTheMarksOfWhatChanged)
{
    Start();
    ASSERT_TRUE(FMain);
    WithDialog(Prefs(), [](TDlgPrefs& dialog) {
        dialog.RGVerseLinking->button(0)->click();
        dialog.ButtonApply->click();
        EXPECT_FALSE(dialog.LastMarks().BibleDisplays);
        EXPECT_TRUE(dialog.LastMarks().ResourcePanels);
        dialog.ButtonApply->click();
        EXPECT_FALSE(dialog.LastMarks().ResourcePanels);
        dialog.RGStartup->button(1)->click();
        dialog.ButtonApply->click();
        EXPECT_FALSE(dialog.LastMarks().BibleDisplays);
        EXPECT_FALSE(dialog.LastMarks().ResourcePanels);
        dialog.RadioGroupItalics->button(1)->click();
        dialog.OKBtn->click();
        EXPECT_TRUE(dialog.LastMarks().BibleDisplays);
    });
    EXPECT_TRUE(Properties.LinkMultipleVerses);
    EXPECT_EQ(Properties.StartupVerse, 1);
    EXPECT_EQ(Properties.BibleViewProperties.ItalicsMode, 1);
    EXPECT_EQ(Properties.VerseListViewProperties.ItalicsMode, 1);
}

// Tabs that View > Show All Tabs showed stay shown when OK applies a tab appearance (a tab font, the
// pen icon): a panel shows only its selected tabs again when a tab of its own kind was ticked or
// unticked, and then only that panel.
TEST_F(PrefsDlg, ShownTabsStayUnlessATabOfTheirKindIsTickedOrUnticked)
{
    Start();
    ASSERT_TRUE(FMain);
    const int web = BibleIndex(*FMain, QStringLiteral("WEB"));
    ASSERT_GE(web, 0);
    const auto bookIndex = [this](const QString& ShortTitle) {
        const auto& books = FMain->Dictionaries();
        for (std::size_t i = 0; i < books.size(); ++i)
            if (books[i]->ShortTitle() == ShortTitle)
                return int(i);
        return -1;
    };
    const int naves = bookIndex(QStringLiteral("Naves"));
    const int strGrk = bookIndex(QStringLiteral("StrGrk"));
    ASSERT_GE(naves, 0);
    ASSERT_GE(strGrk, 0);
    TModuleTabStrip* bibleTabs = FMain->FrameBible()->RzTabStrip;
    TModuleTabStrip* bookTabs = FMain->FrameDict()->RzTabStrip;
    struct Case
    {
        const char* Name;
        std::function<void(TDlgPrefs&)> Change;
        bool BibleTabsShown;
        bool BookTabsShown;
    };
    const Case cases[] = {
        {"a tab font size", [](TDlgPrefs& d) { d.DLrzTabsFontSize->setCurrentText(QStringLiteral("13")); },
         true, true},
        {"the pen icon", [](TDlgPrefs& d) { d.CheckBoxUserModuleIcon->click(); }, true, true},
        {"the tab shape", [](TDlgPrefs& d) { d.RadioGroupTabShape->button(2)->click(); }, true, true},
        {"a book's tab unticked",
         [](TDlgPrefs& d) {
             QTreeWidgetItem* item = ModuleItem(d.RzCheckListTabs, QStringLiteral("StrGrk"));
             ASSERT_TRUE(item);
             item->setCheckState(0, Qt::Unchecked);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // WEB and Naves are not among the selected tabs; Show All Tabs shows them.
        FMain->Bibles()[std::size_t(web)]->SetShowTab(false);
        FMain->Dictionaries()[std::size_t(naves)]->SetShowTab(false);
        FMain->Dictionaries()[std::size_t(strGrk)]->SetShowTab(true);
        // The commands are enabled by the idle turn, as the menu shows them.
        TIdleDispatcher::Instance().RunIdle();
        FMain->Panels().ActionTabsShowFavs->trigger();
        ASSERT_FALSE(bibleTabs->TabVisible(web));
        ASSERT_FALSE(bookTabs->TabVisible(naves));
        TIdleDispatcher::Instance().RunIdle();
        FMain->Panels().ActionTabsShowAll->trigger();
        ASSERT_TRUE(bibleTabs->TabVisible(web));
        ASSERT_TRUE(bookTabs->TabVisible(naves));

        WithDialog(Prefs(), [&c](TDlgPrefs& dialog) {
            c.Change(dialog);
            dialog.OKBtn->click();
        });
        EXPECT_EQ(bibleTabs->TabVisible(web), c.BibleTabsShown);
        EXPECT_EQ(bookTabs->TabVisible(naves), c.BookTabsShown);
        EXPECT_EQ(bookTabs->TabVisible(strGrk), c.BookTabsShown);
    }
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("prefs-tabs-shown-after-ok"));
}

// Help > About Orrindel shows the program's version; without an update-check address (the default) the
// update command is disabled and the About box shows no update link; with one it offers the page.
TEST_F(PrefsDlg, AboutAndTheUpdateCheckFollowTheAddress)
{
    if (!HaveDefaultLibrary())
        GTEST_SKIP();
    LinkLibrary();
    struct Case
    {
        const char* Address;
        bool Offered;
    };
    const Case cases[] = {{"", false}, {"https://updates.example.org", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        QFile::remove(UserSettingsFileName());
        if (*c.Address) {
            TSettingsStore store(UserSettingsFileName());
            store.WriteString(QStringLiteral("Update Check"), kKeyUpdateCheckAddress,
                              QString::fromUtf8(c.Address));
        }
        StartShownMain(QSize(1200, 800));
        ASSERT_TRUE(FMain);
        TMainPrefs& commands = FMain->PrefsCommands();
        ASSERT_TRUE(FMain->HelpMenu);
        EXPECT_TRUE(FMain->HelpMenu->actions().contains(commands.ActionAbout));
        EXPECT_EQ(commands.ActionCheckUpdates->isEnabled(), c.Offered);
        EXPECT_EQ(commands.GetCheckUpdateURL().startsWith(QString::fromUtf8(c.Address) +
                                                          QStringLiteral("/updatecheck6.php?")),
                  c.Offered);
        TModalDriver driver;
        QString version;
        bool link = false;
        driver.Then([&](QWidget* w) {
            auto* about = qobject_cast<TAboutDlg*>(w);
            if (!about) {
                ADD_FAILURE() << w->metaObject()->className();
                w->close();
                return;
            }
            version = about->FrameSplashLogo1->LabelVersion->text();
            link = about->LabelCheckUpdates->isVisibleTo(about);
            EXPECT_EQ(about->windowTitle(), QStringLiteral("About Orrindel"));
            SaveScreenshot(*about, QStringLiteral("mainwindow-about"));
            about->reject();
        });
        commands.ActionAbout->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_EQ(version, QStringLiteral("Program Version ") + ProgramVersionText());
        EXPECT_EQ(link, c.Offered);
        ASSERT_TRUE(FMain->close());
        FMain.reset();
    }
}

} // namespace

// A colour set back to "Default" (the system's) gives the trees of results and guides the application's
// colour again: resolved against the tree's own palette it kept the colour chosen before.
TEST_F(PrefsDlg, VerseListColoursBackToDefaultReachTheGuideTree)
{
    Start();
    if (HasFatalFailure())
        return;
    const int verse = FMain->KJVBible()->GetVerseNum(43, 3, 16);
    FMain->LoadVerseGuide(verse, verse, QStringLiteral("Verse Guide"), false);
    Settle();
    QTreeView* tree = nullptr;
    for (TDockPanel* panel : FMain->ResultsPanels)
        if (auto* guide = dynamic_cast<TFrameSearchResultsTree*>(FMain->FindVerseGuideTree(panel)))
            tree = guide->Tree();
    ASSERT_NE(tree, nullptr);
    const QPalette system = QApplication::palette(tree);
    struct Case
    {
        const char* What;
        TColor Background;
        TColor Text;
        QColor Base;
        QColor Ink;
    };
    const Case cases[] = {
        {"dark blue", 0x800000, 0xFFFFFF, QColor(0, 0, 0x80), QColor(Qt::white)},
        {"back to Default", clWindow, clWindowText, system.color(QPalette::Base),
         system.color(QPalette::Text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Properties.VerseListViewProperties.BackgroundColor = c.Background;
        Properties.VerseListViewProperties.TextColor = c.Text;
        FMain->UpdateBibleTextDisplays(false);
        Settle();
        EXPECT_EQ(tree->palette().color(QPalette::Base), c.Base);
        EXPECT_EQ(tree->palette().color(QPalette::Text), c.Ink);
    }
}

// Every page fits the dialog at its first size: none is wider or taller than the room the dialog gives
// it (the Sync Options page was wider, its book list cut off).
TEST_F(PrefsDlg, EveryPageFitsTheDialogAtItsFirstSize)
{
    Start();
    if (HasFatalFailure())
        return;
    WithDialog(Prefs(), [](TDlgPrefs& dialog) {
        auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("PageControl"));
        ASSERT_NE(pages, nullptr);
        for (int i = 0; i < pages->count(); ++i) {
            auto* area = qobject_cast<QScrollArea*>(pages->widget(i));
            ASSERT_NE(area, nullptr);
            QWidget* page = area->widget();
            SCOPED_TRACE(page->objectName().toStdString());
            dialog.SetActivePage(i);
            QCoreApplication::processEvents();
            const QSize room = area->maximumViewportSize();
            // A screen narrower than the dialog's first width (920) narrows it to the screen: the
            // page's room at that first width is what it has now and what the dialog lost.
            const int narrowed = std::max(0, 920 - dialog.width());
            EXPECT_LE(page->sizeHint().width(), room.width() + narrowed);
            EXPECT_LE(page->minimumSizeHint().height(), room.height());
            if (page->objectName() == QStringLiteral("Sync Options"))
                SaveScreenshot(dialog, QStringLiteral("prefs-sync-options-fits"));
        }
    });
}
