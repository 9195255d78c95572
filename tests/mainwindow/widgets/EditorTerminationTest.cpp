// The entry editor when the program is asked to end (SIGTERM) while it holds unsaved text, over the
// real main window and the user commentary of the editor's cases (they skip without the default
// library): the text typed in the design page or in the code view, or with the close query open, is
// saved without asking and both windows close; a save that fails closes them all the same.

#include "EditorFormFixture.h"
#include "ModalDriver.h"
#include "editor/widgets/EditorForm.h"
#include "mainwindow/widgets/window/TerminationSignals.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/settings/QVProperties.h"
#include "platform/Exception.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct TTerminationCase
{
    const char* Name;
    bool Code;       ///< typed in the code view (else in the design page)
    bool AskedFirst; ///< the close query is open when the request comes
    bool SaveFails;
};

void PrintTo(const TTerminationCase& c, std::ostream* out)
{
    *out << c.Name;
}

class EditorTermination_ : public EditorForm_, public ::testing::WithParamInterface<TTerminationCase>
{
};

// SIGTERM (twice) while the editor holds unsaved text: nobody is there to answer the close query, so
// the text is saved without asking and both windows close; a save that fails closes all the same, its
// message on standard error. The program waited on the close query (and, when the query was open
// already, closed the main window and kept the editor and its text unsaved).
TEST_P(EditorTermination_, SavesWithoutAskingAndCloses)
{
    const TTerminationCase& c = GetParam();
    Properties.WarnCodeEdit = false;
    const int verse = V(43, 3, 16);
    const QString before = Stored(verse);
    TEditorForm* editor = OpenComment(verse);
    ASSERT_TRUE(editor);
    if (c.Code) {
        editor->ActionCodeMode->trigger();
        ASSERT_TRUE(editor->CodeMode());
        editor->Memo()->moveCursor(QTextCursor::End);
        editor->Memo()->setFocus();
        QTest::keyClicks(editor->Memo(), QStringLiteral("<p>ended</p>"));
    } else {
        TypeAtEnd(editor, QStringLiteral(" ended"));
    }
    ASSERT_TRUE(editor->IsModified());
    if (c.SaveFails)
        SetModuleSaveStepHook([](TModuleSaveStep step) {
            if (step == TModuleSaveStep::mssTempWritten)
                throw Exception(QStringLiteral("No space left on device"));
        });
    TTerminationSignals termination;
    ASSERT_TRUE(termination.Installed());
    QObject::connect(&termination, &TTerminationSignals::TerminationRequested, FMain.get(),
                     [this] { CloseForTermination(*FMain); });
    TModalDriver driver;
    if (c.AskedFirst) {
        driver.Then([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr) << w->metaObject()->className();
            EXPECT_EQ(box->text(), QStringLiteral("Do you want to save your changes before closing?"));
            SaveScreenshot(*box, QStringLiteral("editor_close_query_at_sigterm"));
            std::raise(SIGTERM);
        });
        editor->ActionCancel->trigger();
    } else {
        std::raise(SIGTERM);
        std::raise(SIGTERM);
    }
    EXPECT_TRUE(WaitUntil([&] { return !editor->isVisible() && !FMain->isVisible(); }, 30000))
        << "editor " << editor->isVisible() << ", main window " << FMain->isVisible();
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('\n')).toStdString();
    if (c.SaveFails)
        EXPECT_EQ(Stored(verse), before);
    else
        EXPECT_TRUE(Stored(verse).contains(QStringLiteral("ended"))) << Stored(verse).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTermination_,
                         ::testing::Values(TTerminationCase{"Design", false, false, false},
                                           TTerminationCase{"Code", true, false, false},
                                           TTerminationCase{"QueryOpen", false, true, false},
                                           TTerminationCase{"SaveFails", false, false, true}),
                         [](const ::testing::TestParamInfo<TTerminationCase>& info) {
                             return info.param.Name;
                         });

} // namespace
