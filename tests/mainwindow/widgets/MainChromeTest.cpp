// The main window's chrome over a program folder made from the default library (target
// orrindel_default_library; the cases skip without it): the toolbar bands in the menu bar, wrapped to
// the window's width, shown, hidden and reset from the View menu and kept in the settings; the
// go-to-verse and quick search edits typed into as a user would, with their messages and the
// "Word not found" dialog answered as they open; drops on the bands; the status pane's hints.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "fixtures/FakeMainWindows.h"
#include "mainwindow/widgets/chrome/ControlBar.h"
#include "mainwindow/widgets/chrome/MainChrome.h"
#include "mainwindow/widgets/commands/BookmarkDialogs.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/prefs/AboutDlg.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/CustomScale.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/MRUComboBox.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormEnglishStrongs.h"
#include "tools/widgets/FormSearchBible2Dlg.h"
#include "tools/widgets/SuggestWordSearch.h"
#include "tools/widgets/TopicGuideForm.h"
#include "tools/widgets/WordListDlg.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

/// What is posted runs, then an idle turn, twice, as when the event loop is about to block.
void IdleTurns()
{
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        TIdleDispatcher::Instance().RunIdle();
    }
}

class MainChrome : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        TMainStartupEnvironment environment;
        environment.ResultsTreeFactory = []() -> TResultsTreeFrame* { return new TFakeResultsTreeBase(); };
        StartMain(environment);
        if (!FMain)
            return;
        FMain->resize(1400, 900);
        FMain->show();
        Settle();
        FMain->FrameBible()->SetCurrentBible(Bible(QStringLiteral("KJV")));
    }

    TControlBar& Bar() const { return *FMain->ControlBar1; }
    int V(int book, int chapter, int verse) const
    {
        return FMain->KJVBible()->GetVerseNum(book, chapter, verse);
    }
    QAction* Action(const char* Name) const { return FMain->findChild<QAction*>(QLatin1String(Name)); }
    /// Types `Text` into `Edit` after clearing it and presses Enter.
    static void TypeAndEnter(QLineEdit* Edit, const QString& Text)
    {
        Edit->clear();
        QTest::keyClicks(Edit, Text);
        QTest::keyClick(Edit, Qt::Key_Return);
    }
    std::vector<int> Tops() const
    {
        std::vector<int> tops;
        for (const TToolbarBand& band : Bar().BandPlaces())
            tops.push_back(band.Top);
        return tops;
    }
};

} // namespace

TEST_F(MainChrome, BandsLiveInTheMenuBarAndWrapToTheWindow)
{
    // The window's menu bar is ours, also after menus added later (menuBar() would replace a widget
    // that is no QMenuBar, deleting the bands with it).
    QMenu* later = FMain->menuBar()->addMenu(QStringLiteral("Later"));
    EXPECT_EQ(FMain->menuBar(), FMain->ControlBar1);
    EXPECT_EQ(later->parent(), FMain->ControlBar1);
    for (const char* name : {"RzPanelGoToVerse", "RzPanelQuickBibleSearch", "RzPanelCopyToolbar",
                             "RzPanelSearchButtons", "RzPanelLayoutToolbar"})
        EXPECT_TRUE(Bar().findChild<TControlBand*>(QLatin1String(name))) << name;
    // The layout band's button restores the layout; its arrow drops down the layout tools, then the
    // presets, and a preset chosen there is applied.
    auto* layoutButton = Bar().findChild<QToolButton*>(QStringLiteral("RzToolButtonLayout"));
    ASSERT_NE(layoutButton, nullptr);
    EXPECT_TRUE(layoutButton->defaultAction()->isEnabled());
    EXPECT_EQ(layoutButton->defaultAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
    QAction* classic = FMain->ActionSetLayoutClassic;
    ASSERT_FALSE(classic->isChecked()) << "another preset is in force at the start";
    QStringList entries;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        for (QAction* entry : menu->actions())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        SaveScreenshot(*menu, QStringLiteral("mainwindow-layout-button-menu"));
        if (menu->actions().contains(classic)) {
            menu->setActiveAction(classic);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    poll.start(10);
    QTimer::singleShot(20000, layoutButton, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    layoutButton->showMenu();
    poll.stop();
    ASSERT_GE(entries.size(), 8) << qPrintable(entries.join(QLatin1Char('|')));
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Restore Layout"))) << qPrintable(entries[0]);
    EXPECT_EQ(entries.mid(1, 4), (QStringList{QStringLiteral("Enable Layout Customization"),
                                              QStringLiteral("Save Current Layout..."),
                                              QStringLiteral("Delete Custom Layout"), QStringLiteral("-")}))
        << qPrintable(entries.join(QLatin1Char('|')));
    EXPECT_TRUE(entries.contains(classic->text()));
    Settle();
    EXPECT_TRUE(classic->isChecked()) << "the preset chosen in the drop-down is in force";
    FMain->ActionTabsShowAll->trigger();

    // Wide: one row below the menus.
    EXPECT_EQ(Tops(), std::vector<int>(5, 2));
    IdleTurns();
    EXPECT_TRUE(SaveScreenshot(Bar(), QStringLiteral("mainwindow-bands-wide")));
    const int oneRowHeight = Bar().height();

    // Narrow: the bands wrap on the next idle turn and the bar grows by the new rows. (Sizes before the
    // first idle turn has placed the panels leave the bands alone.)
    IdleTurns();
    FMain->resize(FMain->minimumSizeHint().width(), 900);
    ASSERT_TRUE(WaitFor([&] { return Bar().BandsHeight() > 34 && Bar().height() > oneRowHeight; }));
    for (const TToolbarBand& band : Bar().BandPlaces())
        EXPECT_LE(band.Left + band.Width, Bar().width() + 11);
    EXPECT_TRUE(SaveScreenshot(Bar(), QStringLiteral("mainwindow-bands-narrow")));
    EXPECT_TRUE(SaveScreenshot(*FMain, QStringLiteral("mainwindow-bands-narrow-window")));

    // Wide again: back to one row.
    FMain->resize(1400, 900);
    ASSERT_TRUE(WaitFor([&] { return Tops() == std::vector<int>(5, 2); }));
}

TEST_F(MainChrome, ToolbarsMenuShowsHidesAndResetsTheBands)
{
    // View > Toolbars holds the reset and the five show actions, checked while their band shows.
    QMenu* toolbars = FMain->Chrome().ToolbarsMenu;
    ASSERT_TRUE(toolbars);
    EXPECT_TRUE(FMain->ViewMenu->actions().contains(toolbars->menuAction()));
    QStringList captions;
    for (QAction* a : toolbars->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Reset Toolbars", "", "Show Go To Verse Toolbar",
                                     "Show Quick Bible Search Toolbar", "Show Copy Toolbar",
                                     "Show Search Toolbar", "Show Layout and Tabs Toolbar"}));

    Action("ActionViewCopyButtons")->trigger();
    EXPECT_FALSE(Bar().BandVisible(cbCopy));
    // The search band closed up to where the copy band stood.
    const auto places = Bar().BandPlaces();
    EXPECT_EQ(places[cbSearch].Left,
              places[cbQuickBibleSearch].Left + places[cbQuickBibleSearch].Width + 2 + 11);
    Q_EMIT toolbars->aboutToShow();
    EXPECT_FALSE(Action("ActionViewCopyButtons")->isChecked());
    EXPECT_TRUE(Action("ActionViewSearchButtons")->isChecked());

    Action("ActionControlBarReset")->trigger();
    for (int id = 0; id < cbCount; ++id)
        EXPECT_TRUE(Bar().BandVisible(TControlBandId(id))) << id;
    EXPECT_EQ(Bar().PopupMenuControlBar->actions().size(), 7);
}

TEST_F(MainChrome, BandPositionsGoToTheSettingsAndBack)
{
    Action("ActionViewSearchButtons")->trigger();
    const auto saved = Bar().BandPlaces();
    QTemporaryDir folder;
    TSettingsStore store;
    store.Open(folder.filePath(QStringLiteral("settings")), TSettingsFileFormat::sffStore);
    Bar().SavePositions(store, QStringLiteral("ControlBar2"));
    EXPECT_FALSE(store.ReadBool(QStringLiteral("ControlBar2"), QStringLiteral("tbsVisible"), true));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("ControlBar2"), QStringLiteral("qbsLeft"), -1),
              saved[cbQuickBibleSearch].Left);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("ControlBar2"), QStringLiteral("tbcRight"), -1),
              saved[cbCopy].Top);

    Action("ActionControlBarReset")->trigger();
    EXPECT_TRUE(Bar().BandVisible(cbSearch));
    ASSERT_TRUE(Bar().LoadPositions(store, QStringLiteral("ControlBar2")));
    EXPECT_EQ(Bar().BandPlaces(), saved);
    // No section: nothing changes.
    EXPECT_FALSE(Bar().LoadPositions(store, QStringLiteral("NoSuchSection")));
    EXPECT_EQ(Bar().BandPlaces(), saved);
}

TEST_F(MainChrome, GoToVerseEditMovesTheBiblePanelOrExplains)
{
    QLineEdit* edit = FMain->EditQuickJump;
    // Alt+G puts the focus into the edit with its text selected.
    edit->setText(QStringLiteral("Gen 1:1"));
    FMain->activateWindow();
    Action("ActionFocusQuickJump")->trigger();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Gen 1:1"));
    // The click that gives the edit the focus selects all its text; a later click only places the
    // cursor.
    FMain->EditQuickBibleSearch->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    EXPECT_TRUE(WaitFor([&] { return edit->selectedText() == QStringLiteral("Gen 1:1"); }, 2000));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    IdleTurns();
    EXPECT_EQ(edit->selectedText(), QString());

    struct Case
    {
        QString text;
        int verse;       ///< where the Bible panel goes; 0: a message and it stays
        QString message; ///< the start of the message
        bool pasted = false;
    };
    const QString unrecognized = QStringLiteral("Sorry, \"");
    const Case cases[] = {
        {"Joh 3:16", V(43, 3, 16), {}},
        {"1", V(43, 3, 1), {}},
        // Chapter and verse of the current book; only the verse's leading digits count.
        {"3:16-17", V(43, 3, 16), {}},
        {"999:1", V(43, 21, 25), {}},
        {"#26046", V(43, 1, 1), {}},
        {"#31103", 0, QStringLiteral("Valid global verse numbers are 1 to 31102.")},
        {"x:5", 0, unrecognized},
        // Pasted: the edit keeps its first 25 characters.
        {QString(100000, u'9'), 0, unrecognized, true},
        {QStringLiteral("\x01\x1b <b>"), 0, unrecognized, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const int before = FMain->FrameBible()->Verse();
        TModalDriver driver;
        if (c.verse == 0)
            driver.ThenMessage();
        if (c.pasted) {
            edit->setText(c.text);
            EXPECT_LE(edit->text().size(), 25);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            TypeAndEnter(edit, c.text);
        }
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(u'|').toStdString();
        if (c.verse != 0) {
            EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == c.verse; }));
        } else {
            ASSERT_EQ(driver.Messages.size(), 1);
            EXPECT_TRUE(driver.Messages.front().startsWith(c.message));
            EXPECT_EQ(FMain->FrameBible()->Verse(), before);
        }
        EXPECT_EQ(edit->selectedText(), edit->text());
    }

    // Text dropped on the band: the first reference in it.
    auto* band = Bar().Band(cbGoToVerse);
    QMimeData mime;
    mime.setText(QStringLiteral("As Romans 8:28 says, and John 3:16"));
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(band, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(band, &drop);
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == V(45, 8, 28); }));
}

TEST_F(MainChrome, QuickSearchShowsVersesSuggestsWordsOrGoesToAReference)
{
    QLineEdit* edit = FMain->EditQuickBibleSearch;
    Action("ActionFocusQuickBibleSearch")->trigger();

    // Found: a verse list described by the Bible and the text.
    TypeAndEnter(edit, QStringLiteral("nicodemus"));
    ASSERT_TRUE(FMain->FrameVerseList());
    EXPECT_EQ(FMain->FrameVerseList()->Description(), QStringLiteral("KJV Search: nicodemus"));
    EXPECT_EQ(FMain->FrameVerseList()->LoadedVerses().size(), 5u);

    // A misspelt word: the close words are offered; the one chosen is searched.
    QString label;
    {
        TModalDriver driver;
        driver.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<TDlgSuggestSearch*>(w);
            ASSERT_TRUE(dialog);
            label = dialog->HTMLabel1->text();
            EXPECT_TRUE(SaveScreenshot(*dialog, QStringLiteral("mainwindow-suggest-search")));
            const auto items = dialog->ListBox1->findItems(QStringLiteral("nicodemus"), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            dialog->ListBox1->clearSelection();
            items.front()->setSelected(true);
            dialog->ButtonSearch->click();
        });
        TypeAndEnter(edit, QStringLiteral("nicodemas"));
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(
            label.startsWith(QStringLiteral("The word <b>nicodemas</b> was not found in the <b>KJV</b>.")));
        EXPECT_EQ(edit->text(), QStringLiteral("nicodemus"));
        EXPECT_EQ(FMain->FrameVerseList()->LoadedVerses().size(), 5u);
    }

    // Two words no verse holds: no suggestions, the message.
    TModalDriver nothing;
    nothing.ThenMessage();
    TypeAndEnter(edit, QStringLiteral("xylophone zither"));
    ASSERT_EQ(nothing.Messages.size(), 1);
    EXPECT_EQ(nothing.Messages.front(),
              QStringLiteral("Sorry, no matching verses found (KJV).\nYou can perform a more advanced search "
                             "with F2 (or the Search Bible function on the Search menu)."));

    // A reference no verse holds as text: the Bible panel goes there and the last search comes back.
    TypeAndEnter(edit, QStringLiteral("nicodemus"));
    TypeAndEnter(edit, QStringLiteral("Jn 3:16"));
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == V(43, 3, 16); }));
    EXPECT_EQ(edit->text(), QStringLiteral("nicodemus"));
}

TEST_F(MainChrome, StatusPaneShowsTheFirstPlainLineOfHints)
{
    struct Case
    {
        const char* tip;
        const char* shown;
    };
    const Case cases[] = {
        {"Search Bible", "Search Bible"},
        {"Go to Verse (type reference + Enter)\nSet focus with F6", "Go to Verse (type reference + Enter)"},
        {"<b>An HTML hint</b>", ""},
    };
    for (const Case& c : cases) {
        QStatusTipEvent tip(QString::fromLatin1(c.tip));
        QApplication::sendEvent(FMain.get(), &tip);
        EXPECT_EQ(FMain->RzStatusPaneText->text(), QString::fromLatin1(c.shown)) << c.tip;
    }
    // Text set by a command stays while other hints come and go; an empty hint clears it.
    FMain->SetStatusText(QStringLiteral("Searching..."), true);
    QStatusTipEvent other(QStringLiteral("Search Bible"));
    QApplication::sendEvent(FMain.get(), &other);
    EXPECT_EQ(FMain->RzStatusPaneText->text(), QStringLiteral("Searching..."));
    QStatusTipEvent empty(QString{});
    QApplication::sendEvent(FMain.get(), &empty);
    EXPECT_EQ(FMain->RzStatusPaneText->text(), QString());
}

// A program link under the mouse puts its address in the status pane; the address goes once the mouse
// is on no link, on a link of another kind, or out of the view (the pane kept it in the last two).
TEST_F(MainChrome, StatusPaneLosesALinkTheMouseHasLeft)
{
    TFrameResourceView* view = FMain->FrameBible()->FrameResourceView1;
    ASSERT_TRUE(WaitFor([view] { return view->DocumentReady(); }));
    const QString link = QStringLiteral("orrindel://bible/John3.16");
    const auto hover = [view](const QString& href) {
        Q_EMIT view->Browser()->LinkHovered(href);
        IdleTurns();
    };
    struct Case
    {
        const char* leaving;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"for text", [&] { hover(QString()); }},
        {"for a web link", [&] { hover(QStringLiteral("http://example.org/")); }},
        {"for a verse widget", [&] { hover(QStringLiteral("qvplayverse:%1").arg(V(43, 3, 16))); }},
        {"out of the view",
         [&] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(view, &leave);
             IdleTurns();
         }},
    };
    for (const Case& c : cases) {
        hover(link);
        EXPECT_EQ(FMain->RzStatusPaneText->text(), link) << c.leaving;
        c.leave();
        EXPECT_EQ(FMain->RzStatusPaneText->text(), QString()) << c.leaving;
    }
    QToolTip::hideText();
}

TEST_F(MainChrome, SearchDialogsWordListAddsThePickedWord)
{
    // Search > Search Bible, the word-list button: a word typed and taken with Enter joins the search
    // text; the list shows the Bible of the dialog, named in its caption.
    QString caption;
    QString searchText;
    TModalDriver outer;
    outer.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TFormSearchBible2Dlg*>(w);
        ASSERT_TRUE(dialog);
        dialog->RzMRUComboBoxSearchString()->setEditText(QStringLiteral("born"));
        TModalDriver inner;
        inner.Then([&](QWidget* list) {
            auto* words = qobject_cast<TDlgWordList*>(list);
            ASSERT_TRUE(words);
            caption = words->windowTitle();
            QTest::keyClicks(words->EditWord, QStringLiteral("Nicodemus"));
            QTest::keyClick(words->EditWord, Qt::Key_Return);
        });
        dialog->ButtonWordList()->click();
        EXPECT_TRUE(inner.AllStepsTaken());
        searchText = dialog->RzMRUComboBoxSearchString()->currentText();
        dialog->reject();
    });
    FMain->Search().ActionSearchBible->trigger();
    EXPECT_TRUE(outer.AllStepsTaken());
    EXPECT_EQ(caption, QStringLiteral("KJV Word List"));
    EXPECT_EQ(searchText, QStringLiteral("born nicodemus"));
}

TEST_F(MainChrome, TouchScaledBandsFitTheirRowsAndShowLargeImages)
{
    // The window started again under the touch scale-up, narrow enough for the bands to wrap.
    struct TTouchScope
    {
        bool Saved = ScaleUpControls;
        TTouchScope()
        {
            ScaleUpControls = true;
            DesignPixelsPerInch = kDesignPixelsPerInch;
            ApplyTouchScaleAdjustment();
        }
        ~TTouchScope()
        {
            ScaleUpControls = Saved;
            DesignPixelsPerInch = kDesignPixelsPerInch;
        }
    };
    FMain.reset();
    std::unique_ptr<TTouchScope> touch = std::make_unique<TTouchScope>();
    StartShownMain(QSize(560, 700));
    ASSERT_TRUE(FMain);
    IdleTurns();
    const TControlBar& bar = Bar();
    const TToolbarMetrics& metrics = bar.Metrics();
    EXPECT_EQ(bar.BandHeight(), MulDiv(30, 96, 77));
    EXPECT_EQ(metrics.RowHeight, MulDiv(34, 96, 77));

    std::vector<QRect> bands;
    std::set<int> rows;
    for (int id = 0; id < cbCount; ++id) {
        const TControlBand* band = bar.Band(TControlBandId(id));
        ASSERT_NE(band, nullptr);
        SCOPED_TRACE(band->objectName().toStdString());
        ASSERT_TRUE(band->isVisible());
        const QRect place = band->geometry();
        // Inside its row, below the row's top offset, clear of the next row.
        const int row = (place.top() - metrics.AdjustBorder) / metrics.RowHeight;
        EXPECT_EQ(place.top(), row * metrics.RowHeight + metrics.AdjustBorder);
        EXPECT_LE(place.bottom(), (row + 1) * metrics.RowHeight - 1);
        EXPECT_EQ(place.height(), bar.BandHeight());
        EXPECT_TRUE(band->parentWidget()->rect().contains(place));
        // Its content is not cut.
        EXPECT_TRUE(band->rect().contains(band->Content()->geometry()))
            << band->Content()->geometry().height() << " in " << place.height();
        for (const QRect& other : bands)
            EXPECT_FALSE(other.intersects(place));
        bands.push_back(place);
        rows.insert(row);
    }
    EXPECT_GE(rows.size(), 2u);
    EXPECT_EQ(bar.BandsHeight(), int(rows.size()) * metrics.RowHeight);
    // The buttons grown past 37 pixels show the 32-pixel images.
    int large = 0;
    for (const TControlBandId id : {cbCopy, cbSearch, cbLayout})
        for (const QToolButton* button :
             bar.Band(id)->Content()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            EXPECT_GE(button->height(), 37) << button->objectName().toStdString();
            EXPECT_EQ(button->iconSize(), QSize(32, 32)) << button->objectName().toStdString();
            ++large;
        }
    EXPECT_EQ(large, 9);
    SaveScreenshot(*FMain, QStringLiteral("main-touch-bands"));

    // The dialogs and tool windows grow with the window: their fonts by 96/77.
    const double grown = QApplication::font().pointSizeF() * 96 / 77;
    std::vector<std::unique_ptr<QWidget>> forms = [&] {
        std::vector<std::unique_ptr<QWidget>> made;
        made.emplace_back(new TTopicGuideForm(FMain.get()));
        made.emplace_back(new TFormEnglishStrongs(FMain.get()));
        made.emplace_back(new TDlgWordList(FMain.get()));
        made.emplace_back(new TDlgSuggestSearch(FMain.get()));
        made.emplace_back(new TDlgBookmark(FMain.get()));
        made.emplace_back(new TDlgTitleBmarks(FMain.get()));
        made.emplace_back(new TDlgDevotionPick(FMain->DevotionLinks(), FMain.get()));
        made.emplace_back(new TAboutDlg(FMain.get()));
        return made;
    }();
    for (const auto& form : forms)
        EXPECT_NEAR(form->font().pointSizeF(), grown, 0.01) << form->metaObject()->className();
    forms.clear();
    FMain.reset();
    touch.reset();
}

TEST_F(MainChrome, TabShapeRowsAndTouchHeightReachEveryPanelsTabs)
{
    const bool scaleUp = ScaleUpControls;
    std::vector<TModuleTabStrip*> strips;
    for (QWidget* frame :
         {static_cast<QWidget*>(FMain->FrameBible()), static_cast<QWidget*>(FMain->FrameDict()),
          static_cast<QWidget*>(FMain->FrameComment())})
        for (TModuleTabStrip* strip : frame->findChildren<TModuleTabStrip*>())
            strips.push_back(strip);
    ASSERT_GE(strips.size(), 3u);

    Properties.RzTabsStyle = 2;
    Properties.RzTabsAlign = true;
    Properties.RzTabsSingleLine = true;
    Properties.RzTabsFontSize = 8;
    ScaleUpControls = true;
    FMain->SetResourceTabSettings();
    for (TModuleTabStrip* strip : strips) {
        EXPECT_EQ(strip->TabShape(), TModuleTabShape::CutCorner);
        EXPECT_TRUE(strip->AlignTabs());
        EXPECT_TRUE(strip->SingleLine());
        EXPECT_EQ(strip->FixedTabHeight(), 28);
    }
    IdleTurns();
    EXPECT_TRUE(SaveScreenshot(*FMain, QStringLiteral("main-tabs-single-line-touch")));

    // A font that makes the tabs taller than the touch height leaves the height to the font; off
    // the touch scale-up the height is always the font's.
    Properties.RzTabsFontSize = 40;
    FMain->SetResourceTabSettings();
    EXPECT_EQ(strips.front()->FixedTabHeight(), 0);
    Properties.RzTabsFontSize = 8;
    ScaleUpControls = false;
    Properties.RzTabsStyle = 0;
    Properties.RzTabsAlign = false;
    Properties.RzTabsSingleLine = false;
    FMain->SetResourceTabSettings();
    for (TModuleTabStrip* strip : strips) {
        EXPECT_EQ(strip->TabShape(), TModuleTabShape::SingleSlant);
        EXPECT_FALSE(strip->SingleLine());
        EXPECT_EQ(strip->FixedTabHeight(), 0);
    }
    ScaleUpControls = scaleUp;
}

TEST_F(MainChrome, TabAndToolTipSettingsApplyWithFontSizesKeptInRange)
{
    struct Case
    {
        int stored;
        int applied;
    };
    const Case cases[] = {{12, 12}, {500, 72}, {-3, 6}, {0, 6}};
    auto* strip = FMain->FrameBible()->findChild<TModuleTabStrip*>();
    ASSERT_TRUE(strip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Properties.ToolTipFontSize = c.stored;
        Properties.RzTabsFontSize = c.stored;
        Properties.RzTabsTextBold = c.stored > 100;
        FMain->SetToolTipFontsColors();
        FMain->SetResourceTabSettings();
        EXPECT_EQ(QToolTip::font().pointSize(), c.applied);
        EXPECT_EQ(strip->font().pointSize(), c.applied);
        EXPECT_EQ(strip->font().bold(), c.stored > 100);
    }
    Properties.ToolTipTextColor = 0x0000FF; // red in the stored blue-green-red order
    FMain->SetToolTipFontsColors();
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(255, 0, 0));
}
