// The commentary panel over the default library's commentary and a small user commentary made by
// our own builder: showing entries with their title, sub-title and reference links, following the
// verse, the history, the tabs and their colours, the picker and stepping, clones and commentaries
// that go away. Each test case starts the browser engine once, so related checks share a case.
#include "panels/widgets/CommentView.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/FakeStudyTools.h"
#include "fixtures/ResourceFixture.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/ModuleTabControl.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/TextPanelFixture.h"
#include "panels/widgets/VirtualComboDropDown.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/ExceptionMessage.h"
#include "support/Screenshot.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <ostream>

namespace {

constexpr int kLastBook = 66;

/// Where SaveScreenshot keeps the picture `name`; empty when the screens folder is not set.
QString ScreenshotPath(const QString& name)
{
#ifdef ORRINDEL_SCREENS_DIR
    const QString folder = QStringLiteral(ORRINDEL_SCREENS_DIR);
    if (QDir().mkpath(folder))
        return QDir(folder).filePath(name + QStringLiteral(".png"));
#endif
    (void)name;
    return QString();
}

class CommentaryPanel : public TextPanelTest<TFrameCommentView>
{
protected:
    void SetUp() override
    {
        TextPanelTest::SetUp();
        if (IsSkipped())
            return;
        InitReferenceParser(FKJV.get());
        ASSERT_TRUE(FDir.isValid());
        // A user-editable commentary whose title holds the characters HTML reserves.
        FMine = BuildMine(QStringLiteral("Notes <on> Psalms & more"));
        FMain->FCommentaries = {FCommentary.get(), FMine.get()};

        ShowPanel(760, 560, [this](QWidget* window) {
            auto* panel = new TFrameCommentView(window);
            FMain->FFrameComment = panel;
            panel->Initialize(FMain->FCommentaries);
            return panel;
        });
    }
    void TearDown() override
    {
        FWindow.reset();
        FMine.reset();
        TextPanelTest::TearDown();
    }

    /// A user commentary on Gen 1:2, Ps 23:1, Ps 23:4 and Rev 22:20.
    std::unique_ptr<TQVCommentaryModule> BuildMine(const QString& title,
                                                   const QString& shortTitle = QStringLiteral("Mine"))
    {
        const TStringList entries = ResourceFixture::Entries(
            {{QStringLiteral("Gen 1:2"), QStringLiteral("<p>Formless and void.</p>")},
             {QStringLiteral("Ps 23:1"),
              QStringLiteral("<p>The shepherd, see <vrl:6619+2>John 3:16-18</vrl>.</p>")},
             {QStringLiteral("Ps 23:4"), QStringLiteral("<p>The valley.</p>")},
             {QStringLiteral("Rev 22:20"), QStringLiteral("<p>Come.</p>")}});
        const QString folder = FDir.filePath(QString::number(++FBuilt));
        QDir().mkpath(folder);
        return std::make_unique<TQVCommentaryModule>(
            BuildResourceModule(true, entries, title, shortTitle, QStringLiteral("USER"), QString(), true,
                                kHashSeedUserModule, folder, FKJV.get(), nullptr, 5));
    }

    /// 0-based verse (commentary entry) of book, chapter, verse.
    static int E(int book, int chapter, int verse) { return V(book, chapter, verse) - 1; }

    /// The text of the page's title block, or of its whole body.
    QString TitleText(TFrameCommentView* panel = nullptr)
    {
        return Eval(View(panel), QStringLiteral("document.getElementById('Iqvpaneltitle').innerText"))
            .toString();
    }
    QString BodyText(TFrameCommentView* panel = nullptr)
    {
        return Eval(View(panel), QStringLiteral("document.body.innerText")).toString();
    }
    /// The hrefs of the page's links, in page order.
    QStringList Links(TFrameCommentView* panel = nullptr)
    {
        return Eval(View(panel),
                    QStringLiteral("Array.from(document.links).map(a => a.getAttribute('href'))"))
            .toStringList();
    }

    /// Types `text` into the picker key by key, as a user does.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(FPanel->vComboEdit, &press);
        }
    }
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(FPanel->vComboEdit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(FPanel->vComboEdit, &release);
    }

    /// A picture of the window with the picker's drop-down (a window of its own) drawn where it shows,
    /// taken at once: running the event loop could close the drop-down.
    bool ShotWithDropDown(const QString& name)
    {
        const QString path = ScreenshotPath(name);
        QWidget* dropDown = FPanel->vComboEdit->DropDownForm();
        if (path.isEmpty() || !dropDown || !dropDown->isVisible())
            return false;
        QPixmap picture = FWindow->grab();
        QPainter painter(&picture);
        painter.drawPixmap(FWindow->mapFromGlobal(dropDown->mapToGlobal(QPoint(0, 0))), dropDown->grab());
        painter.end();
        return picture.save(path);
    }

    QColor Corresponding() const
    {
        return ColorToQColor(Properties.RzTabsCorrespondingColor, FPanel->palette());
    }
    QColor Inactive() const { return ColorToQColor(Properties.RzTabsInactiveColor, FPanel->palette()); }

    QTemporaryDir FDir;
    int FBuilt = 0;
    std::unique_ptr<TQVCommentaryModule> FMine;
};

TEST_F(CommentaryPanel, ShowsAnEntryWithItsTitleReferenceLinksPickerAndTabs)
{
    FPanel->LoadModuleAndEntryByVerse(0, E(kJohn, 3, 1), false, 0, 0);
    Ready();
    EXPECT_EQ(FPanel->CurrentCommentary(), FCommentary.get());
    EXPECT_EQ(FPanel->Entry(), E(kJohn, 3, 1));
    EXPECT_EQ(TitleText(), QStringLiteral("Matthew Henry's Concise Commentary\nJohn 3:1"));
    const QStringList links = Links();
    ASSERT_FALSE(links.isEmpty());
    EXPECT_EQ(links.first(), QStringLiteral("orrindel://bible/John3.1")); // the title's Bible link
    // The entry's reference tag became a link to John 3:1-21.
    EXPECT_TRUE(links.contains(QStringLiteral("orrindel://bible/John3.1-21"))) << qPrintable(links.join(' '));
    EXPECT_TRUE(BodyText().contains(QStringLiteral("Nicodemus")));
    EXPECT_EQ(FPanel->vComboEdit->EditText(), QStringLiteral("John 3:1"));
    EXPECT_EQ(FPanel->vComboEdit->ItemIndex(),
              FCommentary->EntryTitles().IndexOf(QStringLiteral("John 3:1")));
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("ShowCommentary")));

    // One tab per commentary; the user commentary's carries the pen and says it is editable; the tab of
    // the commentary with a comment on the verse has the corresponding colour.
    const TModuleTabStrip& tabs = *FPanel->RzTabStrip;
    ASSERT_EQ(tabs.Count(), 2);
    EXPECT_EQ(tabs.Tab(0).Caption, QStringLiteral("MHCC"));
    EXPECT_EQ(tabs.Tab(1).Caption, QStringLiteral("Mine"));
    EXPECT_TRUE(tabs.Tab(0).Icon.isNull());
    EXPECT_FALSE(tabs.Tab(1).Icon.isNull());
    EXPECT_TRUE(tabs.Tab(1).Hint.contains(QStringLiteral("(user editable)")));
    EXPECT_TRUE(tabs.Tab(1).Hint.contains(QStringLiteral("Notes &lt;on&gt;")));
    EXPECT_EQ(tabs.Tab(0).Color, Corresponding());
    EXPECT_EQ(tabs.Tab(1).Color, Inactive());
    EXPECT_FALSE(FPanel->ActionBack->icon().isNull());
    EXPECT_FALSE(FPanel->ActionForward->icon().isNull());
    EXPECT_TRUE(Shot(QStringLiteral("commentary-panel-john3")));

    // Without UserTabIcon the pen goes.
    Properties.UserTabIcon = false;
    FPanel->UpdateTabCorrespondence();
    EXPECT_TRUE(tabs.Tab(1).Icon.isNull());
    Properties.UserTabIcon = true;

    // A verse of the user commentary without comment: its title shows as text, not as markup; the
    // sub-title offers the edit link and the neighbours; the body says there is no text.
    FPanel->LoadModuleAndEntryByVerse(1, E(kPsalms, 23, 2), false, 0, 0);
    Ready();
    EXPECT_EQ(TitleText(), QStringLiteral("Notes <on> Psalms & more\nPsalms 23:2\nEdit this comment\n"
                                          "Preceding in this commentary: Cmt. on Psa 23:1\n"
                                          "Next in this commentary: Cmt. on Psa 23:4\n"));
    EXPECT_TRUE(Links().contains(QStringLiteral("editc:%1").arg(E(kPsalms, 23, 2))));
    EXPECT_TRUE(BodyText().contains(QStringLiteral("No Mine text for this verse.")));
    EXPECT_EQ(FPanel->vComboEdit->ItemIndex(), -1);
    EXPECT_EQ(FPanel->vComboEdit->EditText(), QStringLiteral("Psa 23:2"));
    EXPECT_TRUE(Shot(QStringLiteral("commentary-panel-user-without-comment")));

    // References touching the marked span are marked; -1 marks nothing.
    FPanel->LoadModuleAndEntryByVerse(1, E(kPsalms, 23, 1), false, V(kJohn, 3, 17), V(kJohn, 3, 17));
    Ready();
    EXPECT_EQ(Eval(View(), QStringLiteral("document.querySelectorAll('[id^=skey]').length")).toInt(), 1);
    FPanel->LoadModuleAndEntryByVerse(1, E(kPsalms, 23, 1), true, -1, -1);
    Ready();
    EXPECT_EQ(Eval(View(), QStringLiteral("document.querySelectorAll('[id^=skey]').length")).toInt(), 0);

    // Indexes from outside that name nothing show nothing.
    FPanel->LoadModuleAndEntryByVerse(2, E(kJohn, 3, 1), false, 0, 0);
    FPanel->LoadModuleAndEntryByVerse(0, kStandardVerseCount, false, 0, 0);
    FPanel->LoadEntryTextByNum(FMine->EntryTitles().Count());
    FPanel->LoadEntryTextByNum(-1);
    EXPECT_EQ(FPanel->CurrentCommentary(), FMine.get());
    EXPECT_EQ(FPanel->Entry(), E(kPsalms, 23, 1));
}

TEST_F(CommentaryPanel, FollowsTheVerseAndKeepsAHistory)
{
    // The main window makes the panel follow the verse the user goes to.
    struct Step
    {
        int Verse;
        QString Picker;
        QStringList Back; ///< the back menu after the step
    };
    const QString j1 = QStringLiteral("MHCC - John 3:1"), j22 = QStringLiteral("MHCC - John 3:22");
    const Step steps[] = {
        {E(kJohn, 3, 1), QStringLiteral("John 3:1"), {}},
        {E(kJohn, 3, 22), QStringLiteral("John 3:22"), {j1}},
        // The same verse again: the item on show goes on the list once.
        {E(kJohn, 3, 22), QStringLiteral("John 3:22"), {j22, j1}},
        {E(kJohn, 3, 22), QStringLiteral("John 3:22"), {j22, j1}},
        // A verse without comment is left without a record.
        {E(kJohn, 3, 16), QStringLiteral("John 3:16"), {j22, j1}},
        {E(kJohn, 3, 1), QStringLiteral("John 3:1"), {j22, j1}},
    };
    for (const Step& step : steps) {
        FPanel->LoadEntryTextByVerse(step.Verse);
        EXPECT_EQ(FPanel->Entry(), step.Verse);
        EXPECT_EQ(FPanel->vComboEdit->EditText(), step.Picker);
        EXPECT_EQ(HistoryCaptions(true), step.Back) << qPrintable(step.Picker);
    }
    Ready();
    EXPECT_TRUE(BodyText().contains(QStringLiteral("Nicodemus")));

    // Seventeen commented verses shown one after another leave the fifteen most recent items.
    FPanel->Initialize(FMain->FCommentaries);
    const TVerseList& commented = [&] {
        static TVerseList verses;
        verses.clear();
        for (int v = V(kJohn, 1, 1); verses.size() < 17; ++v)
            if (FCommentary->EntryExists(v - 1))
                verses.push_back(std::uint16_t(v));
        return verses;
    }();
    for (const std::uint16_t v : commented)
        FPanel->LoadEntryTextByVerse(v - 1);
    const auto caption = [&](int i) {
        return QStringLiteral("MHCC - ") + FKJV->ReadableVerseRef(commented[std::size_t(i)], true);
    };
    QStringList expected;
    for (int i = 15; i >= 1; --i)
        expected << caption(i);
    EXPECT_EQ(HistoryCaptions(true), expected);
    FPanel->ActionListUpdate();
    EXPECT_TRUE(FPanel->ActionBack->isEnabled());
    EXPECT_FALSE(FPanel->ActionForward->isEnabled());

    // Back three steps through the menu: the skipped items and the entry left go forward, nearest
    // first; forward one step puts the order back.
    HistoryCaptions(true);
    FPanel->PopupBackList->actions().at(2)->trigger();
    EXPECT_EQ(FPanel->Entry(), commented[13] - 1);
    EXPECT_EQ(HistoryCaptions(false), (QStringList{caption(14), caption(15), caption(16)}));
    EXPECT_EQ(HistoryCaptions(true).first(), caption(12));
    FPanel->ActionListUpdate(); // as the idle turn does
    FPanel->ActionForward->trigger();
    EXPECT_EQ(FPanel->Entry(), commented[14] - 1);
    EXPECT_EQ(HistoryCaptions(true).mid(0, 2), (QStringList{caption(13), caption(12)}));
    EXPECT_EQ(HistoryCaptions(false), (QStringList{caption(15), caption(16)}));

    // A reload renders the entry again and changes no history.
    FPanel->Reload();
    EXPECT_EQ(FPanel->Entry(), commented[14] - 1);
    EXPECT_EQ(HistoryCaptions(false), (QStringList{caption(15), caption(16)}));
    EXPECT_EQ(FPanel->vComboEdit->ItemIndex(),
              FCommentary->EntryTitles().IndexOf(FKJV->ReadableVerseRef(commented[14], false)));
    FPanel->ActionListUpdate();
    FPanel->ActionBack->trigger();
    EXPECT_EQ(FPanel->Entry(), commented[13] - 1);
    Ready();
}

TEST_F(CommentaryPanel, TabsKeepTheVerseAndShowWhichCommentariesHaveIt)
{
    // Ps 23:1 has a comment in both commentaries; Ps 23:4 only in the user's.
    FPanel->LoadModuleAndEntryByVerse(0, E(kPsalms, 23, 1), false, 0, 0);
    const TModuleTabStrip& tabs = *FPanel->RzTabStrip;
    EXPECT_EQ(tabs.Tab(0).Color, Corresponding());
    EXPECT_EQ(tabs.Tab(1).Color, Corresponding());

    // Switching commentaries keeps the verse and records the entry left once.
    FPanel->RzTabStrip->SetTabIndex(1);
    EXPECT_EQ(FPanel->CurrentCommentary(), FMine.get());
    EXPECT_EQ(FPanel->Entry(), E(kPsalms, 23, 1));
    EXPECT_EQ(HistoryCaptions(true), QStringList{QStringLiteral("MHCC - Psalms 23:1")});
    Ready();
    EXPECT_TRUE(BodyText().contains(QStringLiteral("The shepherd")));

    // Another commentary and verse at once: the entry left is recorded once, and the old verse is not
    // shown in the new commentary on the way.
    FPanel->LoadModuleAndEntryByVerse(0, E(kPsalms, 23, 4), false, 0, 0);
    EXPECT_EQ(HistoryCaptions(true),
              (QStringList{QStringLiteral("Mine - Psalms 23:1"), QStringLiteral("MHCC - Psalms 23:1")}));
    EXPECT_EQ(tabs.Tab(0).Color, Inactive());
    EXPECT_EQ(tabs.Tab(1).Color, Corresponding());
    Ready();
    EXPECT_TRUE(BodyText().contains(QStringLiteral("No MHCC text for this verse.")));

    // The next tab with a comment on the verse, wrapping; none other: the selection stays.
    FPanel->NextTab();
    EXPECT_EQ(tabs.TabIndex(), 1);
    FPanel->NextTab();
    EXPECT_EQ(tabs.TabIndex(), 1);

    // A right button held on the strip vetoes every tab change.
    const QPointF at = tabs.TabRect(0).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, FPanel->RzTabStrip->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(FPanel->RzTabStrip, &press);
    EXPECT_FALSE(FPanel->RzTabStrip->SetTabIndex(0));
    QMouseEvent release(QEvent::MouseButtonRelease, at, FPanel->RzTabStrip->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(FPanel->RzTabStrip, &release);
    EXPECT_EQ(tabs.TabIndex(), 1);

    // Favourite tabs: only those whose commentary has ShowTab, the first when none has.
    FCommentary->SetShowTab(false);
    FMine->SetShowTab(false);
    FPanel->ShowFavoriteTabs();
    EXPECT_TRUE(tabs.TabVisible(0));
    EXPECT_FALSE(tabs.TabVisible(1));
    FCommentary->SetShowTab(true);
    FMine->SetShowTab(true);
    FPanel->ShowAllTabs();
    EXPECT_TRUE(tabs.TabVisible(1));
    Ready();
}

TEST_F(CommentaryPanel, PickerSteppingAndTypedReferences)
{
    auto tools = std::make_unique<TFakeStudyTools>();
    FPanel->LoadModuleAndEntryByVerse(1, E(kGenesis, 1, 2), false, 0, 0);

    // Previous and next entry step between the commented verses, wrapping at the ends.
    struct Step
    {
        QToolButton* TFrameCommentView::*Button;
        int Expected;
    };
    const Step steps[] = {
        {&TFrameCommentView::RzSpinButtonUp, E(kLastBook, 22, 20)},
        {&TFrameCommentView::RzSpinButtonDown, E(kGenesis, 1, 2)},
        {&TFrameCommentView::RzSpinButtonDown, E(kPsalms, 23, 1)},
        {&TFrameCommentView::RzSpinButtonDown, E(kPsalms, 23, 4)},
        {&TFrameCommentView::RzSpinButtonUp, E(kPsalms, 23, 1)},
    };
    for (const Step& step : steps) {
        (FPanel->*step.Button)->click();
        EXPECT_EQ(FPanel->Entry(), step.Expected);
    }
    // The view's browser back command steps back too.
    View().OnBrowseBack()(nullptr);
    EXPECT_EQ(FPanel->Entry(), E(kGenesis, 1, 2));

    // Typing a chapter offers its commented verses although their titles start otherwise; Enter takes
    // the highlighted suggestion.
    Ready();
    WaitForEnginePaint(*FWindow);
    FPanel->vComboEdit->setFocus();
    FPanel->vComboEdit->selectAll();
    Type(QStringLiteral("Psalm 23"));
    ASSERT_TRUE(FPanel->vComboEdit->Dropped());
    EXPECT_EQ(FPanel->vComboEdit->GetListItemText(0), QStringLiteral("Psa 23:1"));
    EXPECT_EQ(FPanel->vComboEdit->GetListItemText(1), QStringLiteral("Psa 23:4"));
    EXPECT_EQ(FPanel->vComboEdit->GetListItemText(2), QString());
    EXPECT_TRUE(ShotWithDropDown(QStringLiteral("commentary-panel-picker-suggestions")));
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(FPanel->Entry(), E(kPsalms, 23, 4));
    EXPECT_EQ(FPanel->vComboEdit->ItemIndex(), 2);

    // A reference the commentary has no item for shows that verse; text that is no reference is
    // refused with a message and leaves the entry.
    FPanel->vComboEdit->selectAll();
    Type(QStringLiteral("Gen 1:1"));
    Key(Qt::Key_Return);
    EXPECT_EQ(FPanel->Entry(), 0);
    QString message;
    FPanel->vComboEdit->SetEditText(QStringLiteral("shepherd"));
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    Key(Qt::Key_Return);
    EXPECT_EQ(message, QStringLiteral("Unrecognized reference."));
    EXPECT_EQ(FPanel->Entry(), 0);

    // Text dropped on the picker: its first reference shows; none beeps and changes nothing.
    FPanel->vComboEdit->OnTextDropped(QStringLiteral("as in John 3:16 and 17"));
    EXPECT_EQ(FPanel->Entry(), E(kJohn, 3, 16));
    FPanel->vComboEdit->OnTextDropped(QStringLiteral("no reference here"));
    EXPECT_EQ(FPanel->Entry(), E(kJohn, 3, 16));

    // Audio this panel started stops when it shows another entry; another panel's does not.
    tools->FAudioAvailable = true;
    tools->FPlaying = true;
    tools->FPlayState.PlayerView = FPanel;
    FPanel->LoadEntryTextByVerse(E(kPsalms, 23, 1));
    EXPECT_EQ(tools->Calls.filter(QStringLiteral("StopAudioAndClear")).size(), 1);
    tools->FPlayState.PlayerView = FWindow.get();
    FPanel->LoadEntryTextByVerse(E(kPsalms, 23, 4));
    EXPECT_EQ(tools->Calls.filter(QStringLiteral("StopAudioAndClear")).size(), 1);
    Ready();
}

TEST_F(CommentaryPanel, ClonesAndCommentariesThatGoAway)
{
    // Made as the main window makes a clone of the commentary panel.
    auto* clone = new TFrameCommentView(FWindow.get());
    clone->SetIsClonedFrame(true);
    clone->SetIsClonedFrame(true); // again: harmless
    clone->Initialize(FMain->FCommentaries);
    clone->LoadModuleAndEntryByVerse(1, E(kPsalms, 23, 2), true, -1, -1);
    FWindow->layout()->addWidget(clone);
    Ready(clone);
    EXPECT_TRUE(clone->RzTabControl1->isHidden()); // the text alone
    EXPECT_TRUE(View(clone).IsInClonedFrame());
    // No neighbour links in a clone; the edit link stays.
    EXPECT_EQ(TitleText(clone), QStringLiteral("Notes <on> Psalms & more\nPsalms 23:2\nEdit this comment"));
    EXPECT_FALSE(
        FMain->Calls.contains(QStringLiteral("ShowCommentary"))); // only the main panel comes forward
    View(clone).OnBrowseForward()(nullptr);
    EXPECT_EQ(clone->Entry(), E(kPsalms, 23, 2));
    EXPECT_EQ(MessageOf([&] { clone->SetIsClonedFrame(false); }), QStringLiteral("Can not un-clone a frame"));
    FPanel->LoadModuleAndEntryByVerse(0, E(kPsalms, 23, 1), false, 0, 0);
    EXPECT_TRUE(Shot(QStringLiteral("commentary-panel-with-clone")));
    delete clone;

    // A second user commentary that the main window will delete.
    auto other = BuildMine(QStringLiteral("Other notes"), QStringLiteral("Other"));
    FMain->FCommentaries = {FCommentary.get(), FMine.get(), other.get()};
    FPanel->ReInitTabs(FMain->FCommentaries);
    EXPECT_EQ(FPanel->RzTabStrip->Count(), 3);
    FPanel->LoadModuleAndEntryByVerse(2, E(kPsalms, 23, 1), false, 0, 0);
    FPanel->LoadModuleAndEntryByVerse(0, E(kPsalms, 23, 1), false, 0, 0);
    FPanel->LoadModuleAndEntryByVerse(2, E(kPsalms, 23, 4), false, 0, 0);
    FPanel->LoadModuleAndEntryByVerse(1, E(kLastBook, 22, 20), false, 0, 0);
    const QString mhcc = QStringLiteral("MHCC - Psalms 23:1");
    EXPECT_EQ(HistoryCaptions(true), (QStringList{QStringLiteral("Other - Psalms 23:4"), mhcc,
                                                  QStringLiteral("Other - Psalms 23:1"), mhcc}));

    // The main window deletes it: its items leave the menu and Back skips them; the tabs follow.
    FMain->FCommentaries = {FCommentary.get(), FMine.get()};
    other.reset();
    EXPECT_EQ(HistoryCaptions(true), (QStringList{mhcc, mhcc}));
    EXPECT_EQ(FPanel->RzTabStrip->Count(), 2);
    FPanel->ActionListUpdate();
    FPanel->ActionBack->trigger();
    EXPECT_EQ(FPanel->CurrentCommentary(), FCommentary.get());
    EXPECT_EQ(FPanel->Entry(), E(kPsalms, 23, 1));
    EXPECT_EQ(HistoryCaptions(false), QStringList{QStringLiteral("Mine - Revelation 22:20")});
    Ready();

    // The commentary shown goes while shown: the panel moves to the one before it.
    FPanel->LoadModuleAndEntryByVerse(1, E(kPsalms, 23, 4), false, 0, 0);
    FMain->FCommentaries = {FCommentary.get()};
    ASSERT_TRUE(WaitUntil([&] { return FPanel->RzTabStrip->Count() == 1; }));
    EXPECT_EQ(FPanel->CurrentCommentary(), FCommentary.get());
    EXPECT_EQ(FPanel->Entry(), E(kPsalms, 23, 4));
    Ready();
    EXPECT_TRUE(BodyText().contains(QStringLiteral("No MHCC text for this verse.")));
}

} // namespace
