// The entry editor when the program is asked to end (SIGTERM) while it holds unsaved text, over the
// real main window and the user commentary of the editor's cases (they skip without the default
// library): the text typed in the design page or in the code view, with the close query or the
// spelling check open, is saved without asking and every window closes; a save that fails, or a
// design page that stops answering, closes them all the same, and the text is kept in a recovery file
// named on standard error (in the session's runtime folder when the recovery folder takes none).

#include "EditorFormFixture.h"
#include "ModalDriver.h"
#include "editor/html/EditorSpelling.h"
#include "editor/html/EntryRecovery.h"
#include "editor/widgets/EditorForm.h"
#include "editor/widgets/EditorPageCopy.h"
#include "editor/widgets/SpellCheckDialog.h"
#include "mainwindow/widgets/window/TerminationSignals.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/settings/QVProperties.h"
#include "platform/Exception.h"
#include "platform/StartupFolders.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QSignalBlocker>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

/// The window open on top of the editor when the request comes.
enum class TOpenOnTop
{
    Nothing,
    CloseQuery,
    SpellingCheck, ///< F7's dialog: it works on the page, which the close saves and empties under it
};

/// How the save under the termination request goes.
enum class TSaveEnd
{
    Stored,
    Fails,       ///< the disk is full when the module is written
    /// So, and a file has the recovery folder's name: the session's runtime folder takes the text.
    FailsAndNoRecoveryFolder,
    PageStopped, ///< the design page stops answering after the typing: the save gets no text
};

struct TTerminationCase
{
    const char* Name;
    bool Code; ///< typed in the code view (else in the design page)
    TOpenOnTop Open;
    TSaveEnd Save;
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

/// The session's runtime folder (XDG_RUNTIME_DIR) a temporary folder while it lives.
struct TRuntimeFolder
{
    QTemporaryDir Folder;
    bool HadOld = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QByteArray Old = qgetenv("XDG_RUNTIME_DIR");
    TRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folder.path())); }
    ~TRuntimeFolder()
    {
        if (HadOld)
            qputenv("XDG_RUNTIME_DIR", Old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
};

class EditorTermination_ : public EditorForm_, public ::testing::WithParamInterface<TTerminationCase>
{
};

// SIGTERM (twice) while the editor holds unsaved text: nobody is there to answer the close query, so
// the text is saved without asking and both windows close; a save that fails closes all the same, its
// message on standard error. The program waited on the close query (and, when the query was open
// already, closed the main window and kept the editor and its text unsaved). A dialog of the editor's
// own stays open while the editor saves and closes under it, and is dismissed after. The text of a
// failed save, or the design page's text at the last pause in typing when the page stopped answering,
// goes to a recovery file named on standard error (the typed text was lost with the editor's close).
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
    if (c.Save == TSaveEnd::Fails || c.Save == TSaveEnd::FailsAndNoRecoveryFolder)
        SetModuleSaveStepHook([](TModuleSaveStep step) {
            if (step == TModuleSaveStep::mssTempWritten)
                throw Exception(QStringLiteral("No space left on device"));
        });
    if (c.Save == TSaveEnd::PageStopped) {
        // The copy of the page taken at the pause after the typing holds the typed words.
        EXPECT_TRUE(WaitUntil([&] { return editor->PageCopy().contains(QStringLiteral("ended")); }, 30000));
        editor->DesignView()->SetWaitTimeout(500);
        editor->DesignView()->RunScript(QStringLiteral("for (;;) {}"));
    }
    const QString recoveryFolder = RecoveryFolder(SettingsFolder);
    ASSERT_FALSE(recoveryFolder.isEmpty());
    std::optional<TRuntimeFolder> runtime;
    if (c.Save == TSaveEnd::FailsAndNoRecoveryFolder) {
        runtime.emplace();
        QFile blocker(QDir::cleanPath(recoveryFolder));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ::testing::internal::CaptureStderr();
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
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('\n')).toStdString();
    const QStringList kept = QDir(recoveryFolder).entryList({QStringLiteral("*.html")}, QDir::Files);
    if (c.Save == TSaveEnd::Stored) {
        EXPECT_TRUE(Stored(verse).contains(QStringLiteral("ended"))) << Stored(verse).toStdString();
        EXPECT_EQ(kept, QStringList());
        return;
    }
    EXPECT_EQ(Stored(verse), before);
    // The typed text is kept in a file named after the module and the verse, which standard error
    // names, and the next start tells of; without the recovery folder, in the session's runtime folder.
    QString file;
    if (runtime) {
        EXPECT_TRUE(said.contains(QStringLiteral("Cannot make the folder ") + recoveryFolder))
            << said.toStdString();
        file = runtime->Folder.path() + QStringLiteral("/Orrindel Recovered/MyN - John 3_16.html");
    } else {
        ASSERT_EQ(kept, QStringList{QStringLiteral("MyN - John 3_16.html")}) << said.toStdString();
        file = recoveryFolder + kept[0];
    }
    EXPECT_TRUE(said.contains(RecoveryWrittenText(file))) << said.toStdString();
    QFile recovered(file);
    ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(recovered.readAll());
    EXPECT_TRUE(text.contains(c.Code ? QStringLiteral("<p>ended</p>") : QStringLiteral("Thsi ended")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(kNoteText)) << text.toStdString();
    if (runtime)
        return;
    const QList<TRecoveredEntry> told = ScanRecoveryFolder(recoveryFolder).Unannounced;
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].Module, QStringLiteral("MyN"));
    EXPECT_EQ(told[0].Entry, QStringLiteral("John 3:16"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTermination_,
    ::testing::Values(TTerminationCase{"Design", false, TOpenOnTop::Nothing, TSaveEnd::Stored},
                      TTerminationCase{"Code", true, TOpenOnTop::Nothing, TSaveEnd::Stored},
                      TTerminationCase{"QueryOpen", false, TOpenOnTop::CloseQuery, TSaveEnd::Stored},
                      TTerminationCase{"SpellingOpen", false, TOpenOnTop::SpellingCheck, TSaveEnd::Stored},
                      TTerminationCase{"SaveFails", false, TOpenOnTop::Nothing, TSaveEnd::Fails},
                      TTerminationCase{"CodeSaveFails", true, TOpenOnTop::Nothing, TSaveEnd::Fails},
                      TTerminationCase{"QueryOpenSaveFails", false, TOpenOnTop::CloseQuery, TSaveEnd::Fails},
                      TTerminationCase{"SaveFailsWithoutRecoveryFolder", false, TOpenOnTop::Nothing,
                                       TSaveEnd::FailsAndNoRecoveryFolder},
                      TTerminationCase{"PageStopsAnswering", false, TOpenOnTop::Nothing, TSaveEnd::PageStopped}),
    [](const ::testing::TestParamInfo<TTerminationCase>& info) { return info.param.Name; });

} // namespace

namespace {

class EditorTerminationCopy_ : public EditorForm_
{
};

// SIGTERM while the design page does not answer, with words typed after its last copy: the text kept
// is that copy, written with the moment it was taken (it was written undated, as if it held the words
// typed since), and standard error says that what came after that moment is lost.
TEST_F(EditorTerminationCopy_, AnOlderCopyIsKeptWithItsMoment)
{
    const int verse = V(43, 3, 16);
    const QString before = Stored(verse);
    TEditorForm* editor = OpenComment(verse);
    ASSERT_TRUE(editor);
    TypeAtEnd(editor, QStringLiteral(" Copied words"));
    ASSERT_TRUE(WaitUntil([&] { return editor->PageCopy().contains(QStringLiteral("Copied words")); }, 30000));
    const std::optional<TKeptText> copy = editor->PageCopyKeeper()->Text(false);
    ASSERT_TRUE(copy.has_value());
    EXPECT_FALSE(copy->Stale);
    const QString recoveryFolder = RecoveryFolder(SettingsFolder);
    ::testing::internal::CaptureStderr();
    {
        const QSignalBlocker noPause(editor->TimerEdit); // the words typed next come into no copy
        TypeAtEnd(editor, QStringLiteral(" Lost words"));
        EXPECT_TRUE(WaitForEnginePaint(*editor));
        SaveScreenshot(*editor, QStringLiteral("editor_older_copy_at_sigterm"));
        editor->DesignView()->SetWaitTimeout(500);
        editor->DesignView()->RunScript(QStringLiteral("for (;;) {}"));
        TTerminationSignals termination;
        ASSERT_TRUE(termination.Installed());
        QObject::connect(&termination, &TTerminationSignals::TerminationRequested, FMain.get(),
                         [this] { CloseForTermination(*FMain); });
        std::raise(SIGTERM);
        EXPECT_TRUE(WaitUntil([&] { return !editor->isVisible() && !FMain->isVisible(); }, 30000));
    }
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(Stored(verse), before);
    const QStringList kept = QDir(recoveryFolder).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_EQ(kept, QStringList{QStringLiteral("MyN - John 3_16.html")}) << said.toStdString();
    const QString file = recoveryFolder + kept[0];
    EXPECT_EQ(ReadRecoveryHeader(file).Written, copy->Time.toUTC().toString(Qt::ISODateWithMs));
    QFile recovered(file);
    ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(recovered.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Copied words"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Lost words"))) << text.toStdString();
    EXPECT_TRUE(said.contains(StaleCopyText(copy->Time))) << said.toStdString();
}

} // namespace
