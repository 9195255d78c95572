// A module file cut short by another program while the main window has it open: one user action that
// meets it tells the file once, though idle work that reads the same file fails again on every turn;
// the program goes on, and each later action that meets the file tells it again.

#include "MainWindowFixture.h"

#include "ModalDriver.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "modules/common/MappedFile.h"
#include "panels/widgets/DictView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/OrrindelApplication.h"
#include "support/QStringPrinter.h"

#include <QFile>

#include <unistd.h>

namespace {

/// A module of the default library, a link to one of its last entries and another of its late entries.
struct TCutCase
{
    const char* Name;
    const char* Module; ///< file under Modules/
    const char* Link;
    const char* LaterLink;
};

const TCutCase kCutCases[] = {
    {"Bible", "KJV.qv5bible", "orrindel://bible/Rev22.21", "orrindel://bible/Jude1.25"},
    {"Commentary", "MHCC.qv5cmty", "orrindel://cmty+MHCC/Rev22.21", "orrindel://cmty+MHCC/Jude1.25"},
    {"Book", "Naves.qv5book", "orrindel://book+Naves/ZUZIMS", "orrindel://book+Naves/ZOAR"},
};

class CutModule : public TMainWindowFixture, public ::testing::WithParamInterface<TCutCase>
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A copy of the module of the window's own: the build's library is never cut.
        const QString module = QStringLiteral("Modules/") + QLatin1String(GetParam().Module);
        LinkLibrary({module});
        FCut = FProgram + module;
        ASSERT_TRUE(QFile::copy(LibraryFolder() + module, FCut));
        StartMain();
        if (HasFatalFailure())
            return;
        FMain->resize(1200, 800);
        FMain->show();
        Settle();
        // The application object's two paths, with the boxes counted instead of shown.
        TIdleDispatcher::Instance().SetExceptionHandler(&TOrrindelApplication::HandleIdleException);
        TOrrindelApplication::SetExceptionHook([this](const std::exception& e) {
            FBoxes << TOrrindelApplication::ExceptionMessage(e);
            return true;
        });
    }
    void TearDown() override
    {
        TOrrindelApplication::SetExceptionHook(nullptr);
        TIdleDispatcher::Instance().SetExceptionHandler(nullptr);
        TMainWindowFixture::TearDown();
    }

    /// A link handed over by another start, as the instance channel runs it: what escapes reaches the
    /// application object as from its notify; then the idle turns that follow.
    void HandOver(const QString& Link)
    {
        try {
            FMain->LoadResourceLink(Link, false, true, nullptr);
        } catch (const std::exception& e) {
            TOrrindelApplication::HandleException(e);
        }
        for (int i = 0; i < 5; ++i) {
            TIdleDispatcher::Instance().RunIdle();
            Settle();
        }
    }

    QString FCut;
    QStringList FBoxes;
};

// With the KJV cut, the link failed and then the commentary panel's update (which names its entry with
// the KJV) failed on every idle turn after it, each time with a box of its own.
TEST_P(CutModule, OneActionTellsTheCutFileOnceAndEachLaterActionAgain)
{
    ASSERT_EQ(::truncate(QFile::encodeName(FCut).constData(), 64 * 1024), 0);
    const QString told = ChangedFileMessage(FCut);

    HandOver(QString::fromLatin1(GetParam().Link));
    EXPECT_EQ(FBoxes, QStringList{told});

    // A link that needs nothing of the cut file works and tells nothing.
    HandOver(QStringLiteral("orrindel://strongs/G26"));
    EXPECT_EQ(FBoxes, QStringList{told});
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary()->ShortTitle(), QStringLiteral("StrGrk"));

    // The next action that meets the file tells it again, once.
    HandOver(QString::fromLatin1(GetParam().LaterLink));
    EXPECT_EQ(FBoxes, (QStringList{told, told}));
}

using CutBible = CutModule;

// The full-library search (Alt+L) over the library with a cut Bible ends with one message that names
// the file, never with fewer hits and no word; the idle turns after it tell nothing more.
TEST_P(CutBible, LibrarySearchEndsWithOneMessageNamingTheFile)
{
    ASSERT_EQ(::truncate(QFile::encodeName(FCut).constData(), 64 * 1024), 0);
    TModalDriver driver;
    driver.ThenMessage().ThenMessage().ThenMessage();
    TOrrindelApplication::BeginUserAction();
    try {
        FMain->Search().ExecuteFullLibrarySearchNoPrompt(QStringLiteral("the"));
    } catch (const std::exception& e) {
        TOrrindelApplication::HandleException(e);
    }
    for (int i = 0; i < 5; ++i) {
        TIdleDispatcher::Instance().RunIdle();
        Settle();
    }
    const QStringList messages = driver.Messages + FBoxes;
    ASSERT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages[0].contains(ChangedFileMessage(FCut))) << messages[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modules, CutModule, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<TCutCase>& info) { return std::string(info.param.Name); });
INSTANTIATE_TEST_SUITE_P(Modules, CutBible, ::testing::Values(kCutCases[0]),
                         [](const ::testing::TestParamInfo<TCutCase>& info) { return std::string(info.param.Name); });

} // namespace
