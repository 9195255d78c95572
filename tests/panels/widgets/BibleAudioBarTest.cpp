// The Bible panel's audio bar over the default library, driven by the simulated player of the fake
// study tools (every verse of a chapter lasts four seconds): a chapter stepped through, two panels,
// playing through chapters, seeking on the meter and the play widgets in the text. Each test case
// starts the browser engine once, so related checks share a case.
#include "panels/widgets/BibleAudioBar.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/FakeStudyTools.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/models/BibleNavigation.h"
#include "panels/widgets/BibleView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/ViewStyles.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewStylesUI.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kRevelationBook = 66;
constexpr std::int64_t kMsPerVerse = 4000;

class BibleAudioBar : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        ApplyProgramIconTheme();
        Properties = DefaultProperties(CurrentPropertiesEnvironment());
        FTools = std::make_unique<TFakeStudyTools>();
        FTools->SimulateChapters(
            [](int verse) {
                int book = 0, chapter = 0, v = 0;
                FKJV->GetReference(verse, book, chapter, v);
                const TVerseRange range = ChapterRangeOfVerse(*FKJV, verse);
                return TFakeStudyTools::TChapter{book, chapter, range.First, range.Last - range.First + 1};
            },
            true, kMsPerVerse);
        FWindow = std::make_unique<QWidget>();
        new QHBoxLayout(FWindow.get());
        FWindow->layout()->setContentsMargins(0, 0, 0, 0);
        FPanel = AddPanel(QStringLiteral("FrameBible"));
        FMain->FFrameBible = FPanel;
        FWindow->resize(760, 560);
        FWindow->show();
        FWindow->activateWindow();
        QApplication::setActiveWindow(FWindow.get());
    }
    void TearDown() override
    {
        FWindow.reset();
        FTools.reset();
        DefaultLibraryTest::TearDown();
    }

    /// A panel on the KJV, side by side with the others in the window.
    TFrameBibleView* AddPanel(const QString& name)
    {
        auto* panel = new TFrameBibleView(FWindow.get());
        panel->setObjectName(name);
        panel->SetLexicons(FHebLex.get(), FGrkLex.get());
        panel->SetStrongsData(FStrongs.get());
        panel->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries,
                          Properties.BibleViewProperties, true);
        panel->SetCurrentBible(FKJV.get());
        FWindow->layout()->addWidget(panel);
        return panel;
    }

    /// Shows `verse` in the panel and waits until its page is complete and the idle work ran.
    void Show(TFrameBibleView* panel, int verse)
    {
        panel->SetVerse(verse);
        ASSERT_TRUE(WaitUntil([&] { return panel->FrameResourceView1->DocumentReady(); }));
        ASSERT_TRUE(WaitUntil([&] { return TIdleDispatcher::Instance().RunIdle(); }, 5000));
    }
    /// One idle turn: every panel polls the player.
    static void Poll() { TIdleDispatcher::Instance().RunIdle(); }

    static QString Labels(TFrameBibleView* panel)
    {
        const TBibleAudioBar& bar = *panel->ToolBarAudio;
        return bar.LabelAPosLeft->text() + QLatin1Char(' ') + bar.LabelAPosRight->text();
    }
    static QColor LabelColor(TFrameBibleView* panel)
    {
        return panel->ToolBarAudio->LabelAPosLeft->palette().color(QPalette::WindowText);
    }

    /// Waits until the verse container of `verse` has the audio colour (or, `marked` false, has not).
    ::testing::AssertionResult Marked(TFrameBibleView* panel, int verse, bool marked = true)
    {
        const std::uint32_t rgb = ResolveColorRgb(Properties.HilightAudioVerseColor, &PaletteSystemColorRgb);
        const QString audio =
            QStringLiteral("rgb(%1, %2, %3)").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
        const QString script =
            QStringLiteral("(function (e) { return e ? e.style.backgroundColor : 'missing'; })"
                           "(document.getElementById('Zqvbidvctnr%1'))")
                .arg(verse);
        QString value;
        const bool ok = WaitUntil(
            [&] {
                value = Eval(*panel->FrameResourceView1, script).toString();
                return (value == audio) == marked;
            },
            10000);
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "verse " << verse << " reads " << qPrintable(value);
    }

    QString LastCall() const { return FTools->Calls.isEmpty() ? QString() : FTools->Calls.back(); }

    std::unique_ptr<TFakeStudyTools> FTools;
    std::unique_ptr<QWidget> FWindow;
    TFrameBibleView* FPanel = nullptr;
};

TEST_F(BibleAudioBar, SteppingThroughAChapter)
{
    const TVerseList john3 = ChapterVerseList(*FKJV, kJohn, 3); // 36 verses: 2:24
    Show(FPanel, V(kJohn, 3, 1));
    TBibleAudioBar& bar = *FPanel->ToolBarAudio;
    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(FPanel->FrameResourceView1->HasAudioLinks()) << "play widgets with verse timing";
    EXPECT_FALSE(bar.ActionAudioStop->isEnabled());
    EXPECT_FALSE(bar.ActionAudioStepFwd->isEnabled());

    // Play with nothing playing: the chapter on show from its start.
    bar.ActionAudioPlayPause->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("PlayChapterAudioOfVerse %1 FrameBible").arg(john3.front()));
    Poll();
    EXPECT_EQ(Labels(FPanel), QStringLiteral("+0:00 -2:24"));
    EXPECT_EQ(LabelColor(FPanel), QColor(Qt::black));
    EXPECT_TRUE(bar.ActionAudioStop->isEnabled());
    EXPECT_TRUE(bar.ActionAudioStepFwd->isEnabled());
    EXPECT_TRUE(bar.TimerAudio->isActive());
    EXPECT_EQ(bar.ActionAudioPlayPause->icon().name(), ThemeIconName(TDesignImageList::ilAudio, 4));
    EXPECT_EQ(bar.LastAudioMeterProgress(), 0);
    EXPECT_TRUE(Marked(FPanel, john3[0]));

    // The position moves: labels, meter and mark follow.
    FTools->Advance(9 * kMsPerVerse + 500); // in verse 10
    Poll();
    EXPECT_EQ(Labels(FPanel), QStringLiteral("+0:36 -1:48"));
    EXPECT_EQ(bar.LastAudioMeterProgress(), bar.RzPanelAudioMeter->width() * 36500 / 144000);
    EXPECT_TRUE(Marked(FPanel, john3[9]));
    EXPECT_TRUE(Marked(FPanel, john3[0], false));
    // Continuous play follows the verse being read down the page.
    EXPECT_TRUE(WaitUntil([&] { return FPanel->TopVerse() > john3[3]; }, 10000)) << FPanel->TopVerse();
    WaitForEnginePaint(*FWindow);
    EXPECT_TRUE(SaveScreenshot(*FWindow, QStringLiteral("bible-audio-bar-playing")));

    // Pause: the position holds; Play resumes.
    bar.ActionAudioPlayPause->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("PauseAudio"));
    EXPECT_EQ(bar.ActionAudioPlayPause->icon().name(), ThemeIconName(TDesignImageList::ilAudio, 5));
    EXPECT_FALSE(bar.TimerAudio->isActive());
    FTools->Advance(kMsPerVerse);
    EXPECT_EQ(FTools->SimVerse(), 10);
    bar.ActionAudioPlayPause->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("PlayOrResumeAudio"));
    EXPECT_TRUE(FTools->IsAudioPlaying());

    // Step back and forward by a verse; the mark moves with them.
    bar.ActionAudioStepBack->trigger();
    EXPECT_EQ(FTools->SimVerse(), 9);
    Poll();
    EXPECT_TRUE(Marked(FPanel, john3[8]));
    bar.ActionAudioStepFwd->trigger();
    bar.ActionAudioStepFwd->trigger();
    EXPECT_EQ(FTools->SimVerse(), 11);
    Poll();
    EXPECT_TRUE(Marked(FPanel, john3[10]));
    EXPECT_TRUE(Marked(FPanel, john3[8], false));

    // Stop: the user's stop, the mark goes, nothing more to stop or step.
    bar.ActionAudioStop->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudio"));
    EXPECT_TRUE(FTools->GetAudioPlayState().StoppedByUser);
    Poll();
    EXPECT_TRUE(Marked(FPanel, john3[10], false));
    EXPECT_FALSE(bar.ActionAudioStop->isEnabled());
    EXPECT_FALSE(bar.ActionAudioStepBack->isEnabled());
    EXPECT_FALSE(bar.TimerAudio->isActive());
    EXPECT_EQ(Labels(FPanel), QStringLiteral("+0:00 -2:24")) << "a stopped file shows position 0";

    // Without verse timing the step images change and nothing is marked.
    FTools->FHasVerseTiming = false;
    bar.ActionAudioPlayPause->trigger();
    Poll();
    EXPECT_EQ(bar.ActionAudioStepBack->icon().name(), ThemeIconName(TDesignImageList::ilAudio, 0));
    EXPECT_EQ(bar.ActionAudioStepFwd->icon().name(), ThemeIconName(TDesignImageList::ilAudio, 2));
    FTools->Advance(3 * kMsPerVerse);
    Poll();
    EXPECT_TRUE(Marked(FPanel, john3[3], false));
    // The page drops its play widgets once the recording has no timing.
    EXPECT_TRUE(WaitUntil([&] { return !FPanel->FrameResourceView1->HasAudioLinks(); }));
}

TEST_F(BibleAudioBar, TwoPanelsOnlyThePlayingOneShowsProgress)
{
    TFrameBibleView* clone = AddPanel(QStringLiteral("Clone"));
    clone->SetIsClonedFrame(true);
    Show(FPanel, V(kJohn, 3, 1));
    Show(clone, V(kPsalms, 23, 1));

    clone->ToolBarAudio->ActionAudioPlayPause->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("PlayChapterAudioOfVerse %1 Clone").arg(V(kPsalms, 23, 1)));
    FTools->Advance(2 * kMsPerVerse + 100);
    Poll();
    // The playing clone shows progress and may step.
    EXPECT_EQ(Labels(clone), QStringLiteral("+0:08 -0:16"));
    EXPECT_TRUE(clone->ToolBarAudio->ActionAudioStepBack->isEnabled());
    EXPECT_GT(clone->ToolBarAudio->LastAudioMeterProgress(), 0);
    EXPECT_TRUE(Marked(clone, V(kPsalms, 23, 3)));
    // The main panel: idle meter, grey-blue labels, no stepping, but Stop acts on what plays.
    TBibleAudioBar& main = *FPanel->ToolBarAudio;
    EXPECT_EQ(Labels(FPanel), QStringLiteral("+0:00 -0:00"));
    EXPECT_EQ(LabelColor(FPanel), QColor(155, 159, 175));
    EXPECT_EQ(main.LastAudioMeterProgress(), -1);
    EXPECT_FALSE(main.ActionAudioStepBack->isEnabled());
    EXPECT_FALSE(main.ActionAudioStepFwd->isEnabled());
    EXPECT_TRUE(main.ActionAudioStop->isEnabled());
    EXPECT_EQ(main.ActionAudioPlayPause->icon().name(), ThemeIconName(TDesignImageList::ilAudio, 5));
    WaitForEnginePaint(*FWindow);
    EXPECT_TRUE(SaveScreenshot(*FWindow, QStringLiteral("bible-audio-bar-two-panels")));
    // Play/Pause in the main panel does not pause the clone's playback: it plays its own chapter.
    main.ActionAudioPlayPause->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("PlayChapterAudioOfVerse %1 FrameBible").arg(V(kJohn, 3, 1)));
    Poll();
    EXPECT_EQ(Labels(clone), QStringLiteral("+0:00 -0:00"));
    EXPECT_TRUE(Marked(clone, V(kPsalms, 23, 3), false)) << "the clone's mark goes with its playback";
    main.ActionAudioStop->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudio"));

    // The playing panel hidden (its docking panel closed): its playback stops.
    clone->ToolBarAudio->ActionAudioPlayPause->trigger();
    Poll();
    clone->hide();
    Poll();
    EXPECT_EQ(LastCall(), QStringLiteral("StopAudioAndClear"));
    EXPECT_FALSE(FTools->IsAudioPlaying());
}

TEST_F(BibleAudioBar, PlayThroughChapters)
{
    Properties.PlayThroughChapters = true;
    Show(FPanel, V(kJohn, 3, 1));
    TBibleAudioBar& bar = *FPanel->ToolBarAudio;
    bar.ActionAudioPlayPause->trigger();
    Poll();
    // At the end of the chapter the next one is shown and played.
    FTools->Advance(36 * kMsPerVerse);
    Poll();
    EXPECT_EQ(LastCall(), QStringLiteral("PlayChapterAudioOfVerse %1 FrameBible").arg(V(kJohn, 4, 1)));
    EXPECT_EQ(FPanel->CurrentVerseRange().First, V(kJohn, 4, 1));
    EXPECT_TRUE(WaitUntil([&] { return FPanel->FrameResourceView1->DocumentReady(); }));
    Poll();
    EXPECT_TRUE(Marked(FPanel, V(kJohn, 4, 1)));
    EXPECT_EQ(FPanel->History().BackList().size(), 1u) << "the crossing is a verse change";

    // Step Back within the first five seconds: the previous chapter from its last verse (timing).
    FTools->Advance(3000);
    bar.ActionAudioStepBack->trigger();
    EXPECT_EQ(LastCall(), QStringLiteral("PlayVerseAudio %1 1 FrameBible 0 -1 -1 0").arg(V(kJohn, 3, 36)));
    EXPECT_EQ(FPanel->CurrentVerseRange().First, V(kJohn, 3, 1));
    // Later in the chapter it steps back one verse.
    ASSERT_TRUE(WaitUntil([&] { return FPanel->FrameResourceView1->DocumentReady(); }));
    bar.ActionAudioStepFwd->trigger(); // at the chapter's last verse: on to the next chapter
    EXPECT_EQ(LastCall(), QStringLiteral("PlayChapterAudioOfVerse %1 FrameBible").arg(V(kJohn, 4, 1)));
    FTools->Advance(20000);
    const int calls = int(FTools->Calls.size());
    bar.ActionAudioStepBack->trigger();
    EXPECT_EQ(FTools->Calls.size(), calls + 1) << qPrintable(LastCall());
    EXPECT_EQ(FTools->SimVerse(), 5);

    // At the end of Revelation nothing more plays, and the bar comes to rest.
    Show(FPanel, V(kRevelationBook, 22, 1));
    bar.ActionAudioPlayPause->trigger();
    Poll();
    FTools->Advance(21 * kMsPerVerse);
    const int before = int(FTools->Calls.size());
    Poll();
    Poll();
    EXPECT_EQ(FTools->Calls.mid(before), QStringList({QStringLiteral("EndAudioContinuousPlay")}));
    EXPECT_EQ(FPanel->CurrentVerseRange().First, V(kRevelationBook, 22, 1));
    EXPECT_EQ(bar.ActionAudioPlayPause->icon().name(), ThemeIconName(TDesignImageList::ilAudio, 5));
    EXPECT_FALSE(bar.TimerAudio->isActive());

    // Without playing through, the end of a chapter is only noted once.
    Properties.PlayThroughChapters = false;
    bar.ActionAudioPlayPause->trigger();
    FTools->Advance(21 * kMsPerVerse);
    const int end = int(FTools->Calls.size());
    Poll();
    Poll();
    EXPECT_EQ(FTools->Calls.mid(end), QStringList({QStringLiteral("EndAudioContinuousPlay")}));
}

TEST_F(BibleAudioBar, MeterSeeksOnlyOnThePlayedChapterAndPlayWidgetsAct)
{
    const TVerseList john3 = ChapterVerseList(*FKJV, kJohn, 3);
    Show(FPanel, V(kJohn, 3, 1));
    TBibleAudioBar& bar = *FPanel->ToolBarAudio;
    QWidget* meter = bar.RzPanelAudioMeter;
    const auto click = [&](int x) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 5), meter->mapToGlobal(QPointF(x, 5)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(meter, &press);
    };

    click(60); // nothing plays: nothing to seek
    EXPECT_TRUE(FTools->Calls.isEmpty()) << qPrintable(LastCall());
    bar.ActionAudioPlayPause->trigger();
    Poll();
    EXPECT_EQ(meter->cursor().shape(), Qt::PointingHandCursor);
    click(60); // any button
    EXPECT_EQ(LastCall(), QStringLiteral("SeekAudio %1").arg(60 * 144000 / 131));
    // 60 of the meter's 131 pixels: 65.95 s of 144 s.
    EXPECT_EQ(meter->width(), 131);
    EXPECT_EQ(Labels(FPanel), QStringLiteral("+1:05 -1:19"));

    // The panel moved to another chapter without stopping (as a crossing does): the meter is idle
    // and a click seeks nothing.
    FPanel->SetVerseQuietly(V(kJohn, 5, 1));
    ASSERT_TRUE(WaitUntil([&] { return FPanel->FrameResourceView1->DocumentReady(); }));
    FTools->Advance(1000); // the labels change with the progress (each second)
    Poll();
    EXPECT_EQ(Labels(FPanel), QStringLiteral("+0:00 -0:00"));
    EXPECT_EQ(bar.LastAudioMeterProgress(), -1);
    const int calls = int(FTools->Calls.size());
    click(100);
    EXPECT_EQ(FTools->Calls.size(), calls);

    // Play widgets: a click on that of the verse being read stops playback.
    bar.ActionAudioStop->trigger();
    Show(FPanel, V(kJohn, 3, 1));
    bar.ActionAudioPlayPause->trigger();
    FTools->Advance(15 * kMsPerVerse + 200); // reading verse 16
    Poll();
    TFrameResourceView& view = *FPanel->FrameResourceView1;
    ASSERT_TRUE(view.HasAudioLinks());
    Eval(view, QStringLiteral("document.querySelector('a[href=\"qvplayverse:%1\"]').click()").arg(john3[15]));
    ASSERT_TRUE(WaitUntil([&] { return LastCall() == QStringLiteral("StopAudioAndClear"); }))
        << qPrintable(LastCall());
    EXPECT_FALSE(FTools->IsAudioPlaying());

    // A click on another verse's widget plays from it on; a Shift-click plays that verse alone.
    Eval(view, QStringLiteral("document.querySelector('a[href=\"qvplayverse:%1\"]').click()").arg(john3[4]));
    ASSERT_TRUE(WaitUntil([&] { return LastCall().startsWith(QStringLiteral("PlayVerseAudio")); }));
    EXPECT_EQ(LastCall(), QStringLiteral("PlayVerseAudio %1 1 FrameBible 0 -1 -1 0").arg(john3[4]));
    EXPECT_TRUE(view.ForceSmoothScrollOnNextAudioHilight() || Marked(FPanel, john3[4]));
    view.OnBibleVersePlayAudioEvent()(john3[19], true);
    EXPECT_EQ(LastCall(), QStringLiteral("PlayVerseAudio %1 0 FrameBible 0 -1 -1 0").arg(john3[19]));
    Poll();
    EXPECT_TRUE(Marked(FPanel, john3[19]));
    FTools->Advance(kMsPerVerse); // the verse read: the player stops by itself
    Poll();
    EXPECT_FALSE(FTools->IsAudioPlaying());
    EXPECT_EQ(FPanel->CurrentVerseRange().First, john3.front()) << "one verse played: no crossing";
    // A verse number no Bible has (a bad link) plays nothing.
    const int calls2 = int(FTools->Calls.size());
    view.OnBibleVersePlayAudioEvent()(0, false);
    view.OnBibleVersePlayAudioEvent()(FKJV->NumberOfVerses() + 1, false);
    EXPECT_EQ(FTools->Calls.size(), calls2);

    // The right-click items: captions, visibility and tag.
    QAction verse, continuous;
    bar.PreparePlayVerseItems(&verse, &continuous, QStringLiteral("John 3:16"), john3[15]);
    EXPECT_EQ(verse.text(), QStringLiteral("Play Audio for John 3:16"));
    EXPECT_TRUE(verse.isVisible());
    EXPECT_EQ(continuous.data().toInt(), john3[15]);
    bar.PlayVerseContinuous(john3[15]);
    EXPECT_EQ(LastCall(), QStringLiteral("PlayVerseAudio %1 1 FrameBible 0 -1 -1 0").arg(john3[15]));
    FTools->FHasVerseTiming = false;
    bar.PreparePlayVerseItems(&verse, &continuous, QStringLiteral("John 3:16"), john3[15]);
    EXPECT_FALSE(verse.isVisible());
    EXPECT_EQ(continuous.text(), QStringLiteral("Play Audio from John 3:16 (Estimated) to End"));
}

TEST_F(BibleAudioBar, HiddenWithoutChapterAudio)
{
    FTools->FAudioAvailable = false;
    Show(FPanel, V(kJohn, 3, 1));
    EXPECT_FALSE(FPanel->ToolBarAudio->isVisible());
    EXPECT_FALSE(FPanel->ToolBarAudio->ActionPlayChapter->isEnabled());
    EXPECT_FALSE(FPanel->FrameResourceView1->HasAudioLinks());
    FPanel->DoPlayChapterAudio();
    EXPECT_TRUE(FTools->Calls.isEmpty());
    // Audio becomes available: the bar shows and the page gets its play widgets.
    FTools->FAudioAvailable = true;
    Poll();
    EXPECT_TRUE(FPanel->ToolBarAudio->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return FPanel->FrameResourceView1->HasAudioLinks(); }));

    // The play widgets switched off while the page shows them: the page is rendered anew on the next
    // idle turn, at the same scroll position.
    TFrameResourceView& view = *FPanel->FrameResourceView1;
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    FPanel->SetTopVerse(V(kJohn, 3, 12));
    ASSERT_TRUE(WaitUntil([&] { return FPanel->ScrollPosition() > 0; }));
    const int position = FPanel->ScrollPosition();
    Properties.IncludePlayButtonOnVerseBibleView = false;
    Poll();
    EXPECT_FALSE(view.HasAudioLinks());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_TRUE(WaitUntil([&] { return FPanel->ScrollPosition() == position; }, 5000))
        << FPanel->ScrollPosition() << " " << position;
}

} // namespace
