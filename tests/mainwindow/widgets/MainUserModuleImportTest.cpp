// Importing earlier versions' user modules through the real main window over the default library:
// the messages of files that cannot be opened, the name proposals against the installed modules, and
// a note set converted with the program's progress form into the user folder, where the module scan
// finds the new commentary with its note and link.
#include "mainwindow/widgets/MainUserModuleImport.h"
#include "MainWindowFixture.h"
#include "editor/import/QV3xNoteSet.h"
#include "editor/import/QV4xModuleFile.h"
#include "fixtures/OldUserModuleFixture.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/links/LinkConversion.h"
#include "support/Screenshot.h"

#include <QLabel>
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
