// Closing the main window and starting it again over the same settings brings the user back to where
// they were; the two exit commands.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "fixtures/FakeEditor.h"
#include "fixtures/FakeMainWindows.h"
#include "fixtures/FakeStudyTools.h"
#include "fixtures/FileSizeLimit.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/links/MainToolWindows.h"
#include "mainwindow/widgets/window/MainShutdown.h"
#include "mainwindow/widgets/window/TerminationSignals.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/ModuleServices.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormBigSearch.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QPointer>

#include <csignal>

namespace {

class MainShutdown : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        Start();
    }
    void Start() { StartShownMain(QSize(1200, 800)); }
    /// Runs the event loop (idle turns included) until `Done` holds or `TimeoutMs` passed.
    static bool WaitFor(const std::function<bool()>& Done, int TimeoutMs = 30000)
    {
        return WaitUntil(Done, TimeoutMs);
    }
    /// The three text panels have their pages complete and have done what was parked for them.
    bool PagesSettled()
    {
        if (!WaitFor([this] {
                return FMain->FrameBible()->FrameResourceView1->DocumentReady() &&
                       FMain->FrameDict()->FrameResourceView1->DocumentReady() &&
                       FMain->FrameComment()->FrameResourceView1->DocumentReady();
            })) {
            ADD_FAILURE() << "pages not complete: Bible "
                          << FMain->FrameBible()->FrameResourceView1->DocumentReady() << " book "
                          << FMain->FrameDict()->FrameResourceView1->DocumentReady() << " commentary "
                          << FMain->FrameComment()->FrameResourceView1->DocumentReady();
            return false;
        }
        // What was parked for a page runs on the idle turns after it completed, and its commands to
        // the page are answered before a later state refresh.
        for (int turn = 0; turn < 3; ++turn) {
            TIdleDispatcher::Instance().RunIdle();
            for (TFrameTextPanel* panel : {static_cast<TFrameTextPanel*>(FMain->FrameBible()),
                                           static_cast<TFrameTextPanel*>(FMain->FrameDict()),
                                           static_cast<TFrameTextPanel*>(FMain->FrameComment())})
                if (!PageRoundTrip(*panel->FrameResourceView1->Browser()))
                    return false;
        }
        return true;
    }
    /// Closes the window as the user would, frees it and starts a new one over the same settings.
    void Restart()
    {
        ASSERT_TRUE(FMain->close());
        FMain.reset();
        Settle();
        Start();
    }

};

} // namespace

TEST_F(MainShutdown, RestartComesBackToTheChapterTheEntriesAndTheMargin)
{
    TQVBibleModule* kjv = FMain->KJVBible();
    const int verse = kjv->GetVerseNum(43, 3, 16);
    // The panel remembers its active verse (a verse link makes it active without scrolling).
    FMain->FrameBible()->SetVerseNoScroll(verse);
    FMain->FrameBible()->SetHideMargin(true);
    ASSERT_FALSE(FMain->Dictionaries().empty());
    TQVDictionaryModule* book = FMain->Dictionaries().front();
    FMain->FrameDict()->SetDictAndEntry(book, 5, 0, 0);
    ASSERT_FALSE(FMain->Commentaries().empty());
    FMain->FrameComment()->LoadModuleAndEntryByVerse(0, verse - 1, true, 0, 0);
    const int commentaryEntry = FMain->FrameComment()->Entry();
    Settle();

    Restart();
    // The chapter comes back; which of its verses is active afterwards is the start-up's restore
    // of the scroll position.
    int bookNum = 0, chapter = 0, v = 0;
    kjv = FMain->KJVBible();
    kjv->GetReference(FMain->FrameBible()->Verse(), bookNum, chapter, v);
    EXPECT_EQ(bookNum, 43);
    EXPECT_EQ(chapter, 3);
    EXPECT_TRUE(FMain->FrameBible()->HideMargin());
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary(), FMain->Dictionaries().front());
    EXPECT_EQ(FMain->FrameDict()->Entry(), 5);
    EXPECT_EQ(FMain->FrameComment()->Entry(), commentaryEntry);
}

TEST_F(MainShutdown, TheEditorCanKeepTheWindowOpen)
{
    const int before = FMain->FrameBible()->Verse();
    FMain->SetFrameBibleVerse(FMain->KJVBible()->GetVerseNum(1, 1, 1));
    TFakeEditor editor; // a visible editor whose close query refuses
    editor.FAllowClose = false;
    EXPECT_FALSE(FMain->close());
    EXPECT_TRUE(FMain->isVisible());
    EXPECT_NE(Properties.LastBibleVerse, FMain->KJVBible()->GetVerseNum(1, 1, 1)) << before;
    editor.FAllowClose = true;
}

TEST_F(MainShutdown, ExitWithoutSavingLayoutErasesTheToolbarBandsButKeepsTheVerse)
{
    FMain->Prefs().WriteInteger(QStringLiteral("ControlBar2"), QStringLiteral("Bands"), 3);
    const int verse = FMain->KJVBible()->GetVerseNum(19, 23, 1);
    FMain->SetFrameBibleVerse(verse);
    QAction* exitNoSave = FMain->findChild<QAction*>(QStringLiteral("ActionExitNoLayoutSave"));
    ASSERT_NE(exitNoSave, nullptr);
    EXPECT_EQ(exitNoSave->text(), QStringLiteral("Exit without saving layout"));
    EXPECT_EQ(exitNoSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+F4")));
    exitNoSave->trigger();
    EXPECT_FALSE(FMain->isVisible());
    FMain.reset();
    Settle();
    Start();
    EXPECT_FALSE(FMain->Prefs().SectionExists(QStringLiteral("ControlBar2")));
    EXPECT_EQ(FMain->FrameBible()->Verse(), verse);
}

// Restarting twice catches a verse that survives one restart only: a page still loading reported its
// chapter's first verse, which the next close then remembered.
TEST_F(MainShutdown, CloseAndRestartTwiceKeepTheBibleVerseScrollPositionsAndHiddenTabs)
{
    TQVBibleModule* web = Bible(QStringLiteral("WEB"));
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(PagesSettled());
    FMain->FrameBible()->SetCurrentBible(web);
    const int verse = FMain->KJVBible()->GetVerseNum(19, 119, 105);
    const int chapterStart = FMain->KJVBible()->GetVerseNum(19, 119, 1);
    FMain->FrameBible()->SetVerse(verse);
    ASSERT_FALSE(FMain->Dictionaries().empty());
    ASSERT_FALSE(FMain->Commentaries().empty());
    FMain->FrameDict()->SetDictAndEntry(FMain->Dictionaries().back(), 3, 0, 0);
    FMain->FrameComment()->LoadModuleAndEntryByVerse(0, verse - 1, true, 0, 0);
    // A hidden tab of each kind (the KJV's tab is always shown).
    web->SetShowTab(false);
    FMain->Dictionaries().front()->SetShowTab(false);
    ASSERT_TRUE(PagesSettled());
    // 120 px up from the verse at the top: the verse stays in view, so a start keeps the position.
    FMain->FrameBible()->SetScrollPosition(FMain->FrameBible()->ScrollPosition() - 120);
    ASSERT_TRUE(PagesSettled());
    const int bibleScroll = FMain->FrameBible()->ScrollPosition();
    const int bookEntry = FMain->FrameDict()->Entry();
    const int commentaryEntry = FMain->FrameComment()->Entry();
    const QString bookTitle = FMain->Dictionaries().back()->ShortTitle();
    ASSERT_GT(bibleScroll, 0);
    EXPECT_EQ(FMain->FrameBible()->Verse(), verse);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Restart();
        ASSERT_NE(FMain, nullptr);
        TFrameBibleView* bible = FMain->FrameBible();
        // Asked before the page is complete, as a quick close would.
        EXPECT_EQ(bible->Verse(), verse);
        ASSERT_TRUE(PagesSettled());
        EXPECT_EQ(bible->CurrentBible(), Bible(QStringLiteral("WEB")));
        EXPECT_EQ(bible->Verse(), verse) << "not the chapter's first verse " << chapterStart;
        EXPECT_EQ(bible->ScrollPosition(), bibleScroll);
        ASSERT_NE(FMain->CurrentDictionary(), nullptr);
        EXPECT_EQ(FMain->CurrentDictionary()->ShortTitle(), bookTitle);
        EXPECT_EQ(FMain->FrameDict()->Entry(), bookEntry);
        EXPECT_EQ(FMain->FrameComment()->Entry(), commentaryEntry);
        EXPECT_FALSE(Bible(QStringLiteral("WEB"))->ShowTab());
        EXPECT_FALSE(FMain->Dictionaries().front()->ShowTab());
        EXPECT_TRUE(FMain->KJVBible()->ShowTab());
    }
}

// The system's request to end (SIGTERM) takes the normal close path: what the user was reading is in
// the settings file afterwards.
TEST_F(MainShutdown, SigtermClosesTheWindowAndSavesTheSettings)
{
    TTerminationSignals termination;
    ASSERT_TRUE(termination.Installed());
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, FMain.get(), &QWidget::close);
    const int verse = FMain->KJVBible()->GetVerseNum(45, 8, 28);
    FMain->SetFrameBibleVerse(verse);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(WaitFor([this] { return !FMain->isVisible(); }, 10000));
    const TSettingsStore settings(UserSettingsFileName());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Bible Text"), QStringLiteral("LastBibleVerse"), 0), verse);
}

// A disk that is full when the window closes: the settings file of the last close stays whole, and
// the user reads which file could not be written and why (it used to be left empty or cut short,
// with no word).
TEST_F(MainShutdown, FullDiskAtCloseKeepsTheSettingsFileAndSaysWhy)
{
    Restart();
    const QString fileName = UserSettingsFileName();
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    ASSERT_GT(old.size(), 2048);
    FMain->SetFrameBibleVerse(FMain->KJVBible()->GetVerseNum(45, 8, 28));
    FMessages.clear();
    {
        const TFileSizeLimit limit(2048);
        ASSERT_TRUE(FMain->close());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_TRUE(FMessages.contains(QStringLiteral("Cannot write %1: File too large").arg(fileName)))
        << FMessages.join(QLatin1Char('\n')).toStdString();
}

// SIGTERM while a message box is open used to wait until someone answered the box: the window closes
// the normal way at once, the box goes, and the settings are saved.
TEST_F(MainShutdown, SigtermWithAMessageOpenEndsAtOnce)
{
    TTerminationSignals termination;
    ASSERT_TRUE(termination.Installed());
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, FMain.get(),
                     [this] { CloseForTermination(*FMain); });
    const int verse = FMain->KJVBible()->GetVerseNum(19, 23, 1);
    FMain->SetFrameBibleVerse(verse);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orrindel"), QStringLiteral("Keep going?"),
                    QMessageBox::Yes | QMessageBox::No, FMain.get());
    // Once the box shows (its loop runs).
    QTimer::singleShot(0, [&] {
        SaveScreenshot(box, QStringLiteral("shutdown_sigterm_with_message_open"));
        std::raise(SIGTERM);
    });
    bool answered = false;
    QTimer::singleShot(20000, &box, [&] { // a hung case still ends
        answered = true;
        box.accept();
    });
    box.exec();
    EXPECT_FALSE(answered) << "the box went without an answer";
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(FMain->isVisible());
    const TSettingsStore settings(UserSettingsFileName());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Bible Text"), QStringLiteral("LastBibleVerse"), 0), verse);
}

// SIGTERM while the library search's "No entries found" message was open dismissed the message, and
// the search dialog came back at once, holding the program up for as long as nobody answered it: a
// dialog that opens after the window closed for the request is dismissed too.
TEST_F(MainShutdown, SigtermWhileTheLibrarySearchFindsNothingEndsAtOnce)
{
    TTerminationSignals termination;
    ASSERT_TRUE(termination.Installed());
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, FMain.get(),
                     [this] { CloseForTermination(*FMain); });
    QAction* search = FMain->Search().ActionBigSearch;
    TIdleDispatcher::Instance().RunIdle();
    ASSERT_TRUE(search->isEnabled());

    QStringList messages;
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* form = qobject_cast<TFormBigSearch*>(w);
        ASSERT_NE(form, nullptr) << w->metaObject()->className();
        form->RzMRUComboBox1->setCurrentText(QStringLiteral("zzqxjv"));
        form->ButtonSearch->click();
    });
    driver.Then([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            messages << box->text();
            SaveScreenshot(*box, QStringLiteral("shutdown_sigterm_with_no_entries_found"));
        }
        std::raise(SIGTERM);
    });
    // A dialog that comes back is answered by nobody: the driver notes it (and cancels it, so that
    // the case ends).
    search->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("No entries found"))) << messages[0].toStdString();
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_TRUE(driver.Unexpected.isEmpty())
        << "came back after the request to end: " << driver.Unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(FMain->isVisible());
}

// The chapter-audio player may name a panel as the one playing and numbers its verses with the KJV:
// it is freed before either goes.
TEST_F(MainShutdown, DestroyingTheWindowFreesTheAudioPlayerFirst)
{
    TFakeStudyTools tools;
    QPointer<TFrameBibleView> panel = FMain->FrameBible();
    bool panelThere = false;
    bool biblesThere = false;
    tools.OnFreeAudioPlayer = [&] {
        panelThere = !panel.isNull();
        biblesThere = MainModules && !MainModules->Bibles().empty();
    };
    ASSERT_TRUE(FMain->close());
    FMain.reset();
    EXPECT_EQ(tools.Calls.count(QStringLiteral("FreeAudioPlayer")), 1);
    EXPECT_TRUE(panelThere);
    EXPECT_TRUE(biblesThere);
}
