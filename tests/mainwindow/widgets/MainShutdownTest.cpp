// Closing the main window and starting it again over the same settings brings the user back to where
// they were; the two exit commands.

#include "mainwindow/widgets/MainShutdown.h"
#include "mainwindow/widgets/MainToolWindows.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "MainWindowFixture.h"

#include <QAction>

namespace {

/// The entry editor's answer to the close query.
class TEditorAnswer : public TMainToolWindows
{
public:
    bool Allow = true;
    bool EditorCloseQuery() override { return Allow; }
};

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
    void Start()
    {
        StartupInProgress = true;
        StartupComplete = false;
        ExitWithoutSavingLayout = false;
        TMainStartupEnvironment environment;
        environment.ToolWindows = FEditor;
        StartMain(environment);
        if (!FMain)
            return;
        FMain->resize(1200, 800);
        FMain->show();
        Settle();
    }
    /// Closes the window as the user would, frees it and starts a new one over the same settings.
    void Restart()
    {
        ASSERT_TRUE(FMain->close());
        FMain.reset();
        Settle();
        Start();
    }

    std::shared_ptr<TEditorAnswer> FEditor = std::make_shared<TEditorAnswer>();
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
    FEditor->Allow = false;
    EXPECT_FALSE(FMain->close());
    EXPECT_TRUE(FMain->isVisible());
    EXPECT_NE(Properties.LastBibleVerse, FMain->KJVBible()->GetVerseNum(1, 1, 1)) << before;
    FEditor->Allow = true;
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
