// The entry editor when the program is asked to end (SIGTERM) while it holds unsaved text, over the
// real main window and the user commentary of the editor's cases (they skip without the default
// library): the text typed in the design page or in the code view, with the close query or the
// spelling check open, is saved without asking and every window closes; a save that fails closes them
// all the same.

#include "EditorFormFixture.h"
#include "ModalDriver.h"
#include "editor/html/EditorSpelling.h"
#include "editor/widgets/EditorForm.h"
#include "editor/widgets/SpellCheckDialog.h"
#include "mainwindow/widgets/window/TerminationSignals.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/settings/QVProperties.h"
#include "platform/Exception.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

/// The window open on top of the editor when the request comes.
enum class TOpenOnTop
{
    Nothing,
    CloseQuery,
    SpellingCheck, ///< F7's dialog: it works on the page, which the close saves and empties under it
};

struct TTerminationCase
{
    const char* Name;
    bool Code; ///< typed in the code view (else in the design page)
    TOpenOnTop Open;
    bool SaveFails;
};

void PrintTo(const TTerminationCase& c, std::ostream* out)
{
    *out << c.Name;
}

/// Sends SIGTERM once a `TWindow` is on top of the editor, after checking what it shows (`Shown` reads
/// it) and keeping its picture.
template <class TWindow>
void RequestOver(TModalDriver& Driver, QString (TWindow::*Shown)() const, const QString& Expected,
                 const QString& Picture)
{
    Driver.Then([=](QWidget* w) {
        auto* window = qobject_cast<TWindow*>(w);
        ASSERT_NE(window, nullptr) << w->metaObject()->className();
        EXPECT_EQ((window->*Shown)(), Expected);
        SaveScreenshot(*window, Picture);
        std::raise(SIGTERM);
    });
}

class EditorTermination_ : public EditorForm_, public ::testing::WithParamInterface<TTerminationCase>
{
};

// SIGTERM (twice) while the editor holds unsaved text: nobody is there to answer the close query, so
// the text is saved without asking and both windows close; a save that fails closes all the same, its
// message on standard error. The program waited on the close query (and, when the query was open
// already, closed the main window and kept the editor and its text unsaved). A dialog of the editor's
// own stays open while the editor saves and closes under it, and is dismissed after.
TEST_P(EditorTermination_, SavesWithoutAskingAndCloses)
{
    const TTerminationCase& c = GetParam();
    if (c.Open == TOpenOnTop::SpellingCheck && !FindDictionary())
        GTEST_SKIP() << "no en_US dictionary (scripts/setup installs it)";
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
        TypeAtEnd(editor, QStringLiteral(" Thsi ended")); // a word for the spelling check to stop at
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
    switch (c.Open) {
    case TOpenOnTop::Nothing:
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        break;
    case TOpenOnTop::CloseQuery:
        RequestOver(driver, &QMessageBox::text,
                    QStringLiteral("Do you want to save your changes before closing?"),
                    QStringLiteral("editor_close_query_at_sigterm"));
        editor->ActionCancel->trigger();
        break;
    case TOpenOnTop::SpellingCheck:
        RequestOver(driver, &TSpellCheckDialog::CurrentWord, QStringLiteral("Thsi"),
                    QStringLiteral("editor_spelling_check_at_sigterm"));
        editor->ActionCheckSpelling->trigger(); // F7
        break;
    }
    EXPECT_TRUE(WaitUntil(
        [&] { return !editor->isVisible() && !FMain->isVisible() && !QApplication::activeModalWidget(); },
        30000))
        << "editor " << editor->isVisible() << ", main window " << FMain->isVisible() << ", a modal window "
        << (QApplication::activeModalWidget() != nullptr);
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('\n')).toStdString();
    if (c.SaveFails)
        EXPECT_EQ(Stored(verse), before);
    else
        EXPECT_TRUE(Stored(verse).contains(QStringLiteral("ended"))) << Stored(verse).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTermination_,
    ::testing::Values(TTerminationCase{"Design", false, TOpenOnTop::Nothing, false},
                      TTerminationCase{"Code", true, TOpenOnTop::Nothing, false},
                      TTerminationCase{"QueryOpen", false, TOpenOnTop::CloseQuery, false},
                      TTerminationCase{"SpellingOpen", false, TOpenOnTop::SpellingCheck, false},
                      TTerminationCase{"SaveFails", false, TOpenOnTop::Nothing, true}),
    [](const ::testing::TestParamInfo<TTerminationCase>& info) { return info.param.Name; });

} // namespace
