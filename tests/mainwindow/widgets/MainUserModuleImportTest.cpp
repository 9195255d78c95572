// Importing earlier versions' user modules through the real main window over the default library:
// the messages of files that cannot be opened, the name proposals against the installed modules, and
// a note set converted with the program's progress form into the user folder, where the module scan
// finds the new commentary with its note and link.
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "editor/import/QV3xNoteSet.h"
#include "editor/import/QV4xModuleFile.h"
#include "fixtures/OldUserModuleFixture.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/usermodules/ImportNameDlg.h"
#include "mainwindow/widgets/usermodules/MainUserModuleImport.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "render/links/LinkConversion.h"
#include "support/Screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

using namespace OldUserModuleFixture;

class MainUserModuleImport : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        StartMain();
    }
    TMainUserModuleImport Importer()
    {
        return TMainUserModuleImport(*FMain, [this](const QString& text) { FShown << text; });
    }
    QString HomeFile(const QString& name) const { return QDir(FHome.path()).filePath(name); }

    QStringList FShown;
};

TEST_F(MainUserModuleImport, FilesThatCannotBeOpenedAreReportedAndProposalsAvoidInstalledNames)
{
    TMainUserModuleImport importer = Importer();
    EXPECT_EQ(importer.OpenNoteSet3x(HomeFile(QStringLiteral("none.NMI"))), nullptr);
    WriteFile(HomeFile(QStringLiteral("x.qvc")), "short");
    EXPECT_EQ(importer.OpenUserModule4x(HomeFile(QStringLiteral("x.qvc"))), nullptr);
    TModule4x readOnly;
    readOnly.ReadOnly = true;
    WriteFile(HomeFile(QStringLiteral("y.QVK")), ModuleBytes4x(readOnly));
    EXPECT_EQ(importer.OpenUserModule4x(HomeFile(QStringLiteral("y.QVK"))), nullptr);
    EXPECT_EQ(importer.OpenUserModule4x(HomeFile(QStringLiteral("y.txt"))), nullptr);
    EXPECT_EQ(FShown, (QStringList{
                          QStringLiteral("Unable to open note set: ") + HomeFile(QStringLiteral("none.NMI")) +
                              QStringLiteral(" not found"),
                          QStringLiteral("Unable to open commentary module: ") +
                              DamagedImportFileMessage(HomeFile(QStringLiteral("x.qvc")),
                                                       QStringLiteral("the file is shorter than its header")),
                          QStringLiteral("ON is not a user module. Only user modules can be converted."),
                      }));

    QString title, abbreviation;
    importer.ProposeNoteSetNames3x(QStringLiteral("/old/KJV.NMI"), title, abbreviation);
    EXPECT_EQ(title, QString());
    EXPECT_EQ(abbreviation, QStringLiteral("K"));
    // Old titles are ANSI: 50 accented letters would take 100 bytes of the new header's 60.
    TModule4x accented;
    accented.Title = QByteArray(50, char(0xE9));
    accented.ShortTitle = QByteArray(10, char(0xE9));
    WriteFile(HomeFile(QStringLiteral("z.qvk")), ModuleBytes4x(accented));
    const auto module = importer.OpenUserModule4x(HomeFile(QStringLiteral("z.qvk")));
    ASSERT_TRUE(module);
    TMainUserModuleImport::ProposeUserModuleNames4x(*module, title, abbreviation);
    EXPECT_EQ(title, QString(30, QChar(0xE9)));
    EXPECT_EQ(abbreviation, QString(5, QChar(0xE9)));
}

TEST_F(MainUserModuleImport, ANoteSetBecomesACommentaryInTheUserFolder)
{
    const int john316 = FMain->KJVBible()->GetVerseNum(43, 3, 16);
    const QString nmi = WriteNoteSet(FHome.path(), QStringLiteral("Old Study"),
                                     NoteSetBytes({{john316, "God so loved; see #Gen 1:1, and more"}}));
    TMainUserModuleImport importer = Importer();
    const auto noteSet = importer.OpenNoteSet3x(nmi);
    ASSERT_TRUE(noteSet);
    QString title, abbreviation;
    importer.ProposeNoteSetNames3x(nmi, title, abbreviation);
    EXPECT_EQ(title, QStringLiteral("Old Study"));
    EXPECT_EQ(abbreviation, QStringLiteral("OS"));

    // The progress form shows while the notes convert.
    QString pass;
    auto* form = dynamic_cast<QWidget*>(FormImportProgress);
    ASSERT_NE(form, nullptr);
    QTimer peek;
    QObject::connect(&peek, &QTimer::timeout, [&] {
        if (!form->isVisible() || !pass.isEmpty())
            return;
        pass = form->findChild<QLabel*>(QStringLiteral("LabelPass"))->text();
        SaveScreenshot(*form, QStringLiteral("mainwindow_import_note_set_progress"));
    });
    peek.start(0);
    TUserModuleImportResult result;
    ASSERT_TRUE(importer.ImportNoteSet3x(*noteSet, title, abbreviation, result));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(pass.isEmpty());
    EXPECT_EQ(result.FileName, QDir(FMain->UserFolder()).filePath(QStringLiteral("OS.qv5cmty")));

    // The module scan of the user folder finds it with the note and its link.
    FMain->Library().LoadCommentaries(FMain->UserFolder());
    TQVCommentaryModule* found = nullptr;
    for (TQVCommentaryModule* c : FMain->Library().Commentaries())
        if (c->ShortTitle() == QStringLiteral("OS"))
            found = c;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Title(), QStringLiteral("Old Study"));
    EXPECT_FALSE(found->IsReadOnly());
    EXPECT_EQ(found->GetEntryText(john316 - 1), QStringLiteral("God so loved; see ") +
                                                    BuildVrlTag({{1, 1}}, *FMain->KJVBible()) +
                                                    QStringLiteral(", and more<br>\r\n"));
    EXPECT_TRUE(FShown.isEmpty());
}

} // namespace

namespace {

/// The User menu's "Import Orrindel 3.x Note Set": the information box, the file, the names, and the
/// new commentary shown in the commentary panel with the success message.
TEST_F(MainUserModuleImport, TheUserMenuImportsANoteSetAndShowsTheNewCommentary)
{
    const int john316 = FMain->KJVBible()->GetVerseNum(43, 3, 16);
    const QString nmi = WriteNoteSet(FHome.path(), QStringLiteral("Menu Study"), NoteSetBytes({{john316, "A note"}}));
    TMainUserModules& commands = FMain->UserModules();
    QStringList asked;
    commands.ChooseImportFile = [&](const QString& Caption, const QString& Filter) {
        asked << Caption << Filter;
        return nmi;
    };
    FMain->FrameBible()->SetVerse(john316);
    TModalDriver driver;
    driver.Then([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }); // the information box
    QString label;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TImportNameDlg*>(w);
        ASSERT_TRUE(dialog);
        label = dialog->LabelOldName->text();
        EXPECT_EQ(dialog->EditNewAbbreviation->text(), QStringLiteral("MS"));
        dialog->accept();
    });
    driver.ThenMessage();
    commands.ActionImport3x->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_EQ(asked.value(0), QStringLiteral("Import Orrindel 3.x Note Set"));
    EXPECT_EQ(label, QStringLiteral("Old Title: Menu Study"));
    EXPECT_TRUE(driver.Messages.value(0).startsWith(QStringLiteral("Conversion successful.")));
    TQVCommentaryModule* shown = FMain->FrameComment()->CurrentCommentary();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ShortTitle(), QStringLiteral("MS"));
    EXPECT_EQ(FMain->FrameComment()->Entry(), john316 - 1);

    // Cancelling the file choice ends the command with nothing more asked.
    commands.ChooseImportFile = [](const QString&, const QString&) { return QString(); };
    driver.Then([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    commands.ActionImport4x->trigger();
    EXPECT_TRUE(driver.AllStepsTaken());
    EXPECT_TRUE(driver.Unexpected.isEmpty());
}

// A note set cut short by another program after it was opened (here while the names are asked) was
// imported without the notes past the cut and announced as a success. The command names the file as
// changed and builds nothing.
TEST_F(MainUserModuleImport, ANoteSetCutShortDuringTheImportIsNamedAndBuildsNothing)
{
    std::map<int, QByteArray> notes;
    for (int v = 1; v <= 200; ++v)
        notes[v] = "A note on verse " + QByteArray::number(v) + QByteArray(100, 'x');
    const QString nmi = WriteNoteSet(FHome.path(), QStringLiteral("Cut Study"), NoteSetBytes(notes));
    const QString nmd = HomeFile(QStringLiteral("Cut Study.NMD"));
    ASSERT_GT(QFileInfo(nmd).size(), 8192);
    TMainUserModules& commands = FMain->UserModules();
    commands.ChooseImportFile = [&](const QString&, const QString&) { return nmi; };
    const QStringList before = QDir(FMain->UserFolder()).entryList(QDir::Files);
    TModalDriver driver;
    driver.Then([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }); // the information box
    driver.Then([&](QWidget* w) {
        EXPECT_TRUE(QFile::resize(nmd, 4096));
        qobject_cast<QDialog*>(w)->accept();
    });
    driver.ThenMessage();
    commands.ActionImport3x->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_EQ(driver.Messages, QStringList{ChangedFileMessage(nmd)});
    EXPECT_EQ(QDir(FMain->UserFolder()).entryList(QDir::Files), before);
}

} // namespace
