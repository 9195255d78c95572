// A module file cut short by another program while the main window has it open: one user action that
// meets it tells the file once, though idle work that reads the same file fails again on every turn;
// the program goes on, and each later action that meets the file tells it again.

#include "MainWindowFixture.h"

#include "modules/common/MappedFile.h"
#include "panels/widgets/DictView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/OrrindelApplication.h"
#include "support/QStringPrinter.h"

#include <QFile>

#include <unistd.h>

namespace {

class CutModule : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A copy of the KJV of the window's own: the build's library is never cut.
        LinkLibrary({QStringLiteral("Modules/KJV.qv5bible")});
        FKjv = FProgram + QStringLiteral("Modules/KJV.qv5bible");
        ASSERT_TRUE(QFile::copy(LibraryFolder() + QStringLiteral("Modules/KJV.qv5bible"), FKjv));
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

    QString FKjv;
    QStringList FBoxes;
};

TEST_F(CutModule, OneActionTellsTheCutFileOnceAndEachLaterActionAgain)
{
    ASSERT_EQ(::truncate(QFile::encodeName(FKjv).constData(), 64 * 1024), 0);
    const QString told = ChangedFileMessage(FKjv);

    // The link fails, and so does the commentary panel's update on every idle turn after it.
    HandOver(QStringLiteral("orrindel://bible/Rev22.21"));
    EXPECT_EQ(FBoxes, QStringList{told});

    // A link that needs no KJV works and tells nothing.
    HandOver(QStringLiteral("orrindel://strongs/G26"));
    EXPECT_EQ(FBoxes, QStringList{told});
    EXPECT_EQ(FMain->FrameDict()->CurrentDictionary()->ShortTitle(), QStringLiteral("StrGrk"));

    // The next action that meets the file tells it again, once.
    HandOver(QStringLiteral("orrindel://bible/Jude1.25"));
    EXPECT_EQ(FBoxes, (QStringList{told, told}));
}

} // namespace
