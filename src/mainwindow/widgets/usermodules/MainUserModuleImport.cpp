/*
 * Opens old note sets and module files, proposes names for them and runs their conversion into new
 * user modules. An open hands back an owning pointer, or null when there is nothing to convert, so
 * callers test the pointer first. They keep that object alive, pass it back by reference with the
 * chosen names, and read the outcome from the bool and `Result`. Both conversions take their
 * settings from one `Target`, and exceptions raised while converting pass through to the caller.
 */
#include "mainwindow/widgets/usermodules/MainUserModuleImport.h"

#include "editor/import/QV3xNoteSet.h"
#include "editor/import/QV4xModuleFile.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/resource/BuildProgress.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>

TMainUserModuleImport::TMainUserModuleImport(TMain& Owner, TShowMessage ShowMessage)
    : FOwner(Owner), FShowMessage(std::move(ShowMessage))
{
    // Calling an empty `std::function` throws, so the default is put in here and the other methods
    // use `FShowMessage` without testing it.
    if (!FShowMessage)
        FShowMessage = [this](const QString& Text) {
            // File names and module titles from outside are quoted: never read as markup.
            QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text,
                            QMessageBox::Ok, &FOwner);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        };
}

std::unique_ptr<TQV3xNoteSetModule> TMainUserModuleImport::OpenNoteSet3x(const QString& NMIFileName)
{
    try {
        return std::make_unique<TQV3xNoteSetModule>(NMIFileName);
    } catch (const Exception& e) {
        FShowMessage(QStringLiteral("Unable to open note set: ") + e.Message());
        return nullptr;
    }
}

void TMainUserModuleImport::ProposeNoteSetNames3x(const QString& NMIFileName, QString& Title,
                                                  QString& Abbreviation) const
{
    ProposeNoteSetNames(NoteSetOldName(NMIFileName), FOwner.Library().AllNames(), Title, Abbreviation);
}

TUserModuleImportTarget TMainUserModuleImport::Target(const QString& Title, const QString& Abbreviation,
                                                      int Version) const
{
    TUserModuleImportTarget target;
    target.Title = Title;
    target.Abbreviation = Abbreviation;
    target.ModuleNote = ImportedModuleNote(Version, QDateTime::currentDateTime());
    target.Folder = FOwner.UserFolder();
    target.Bible = FOwner.KJVBible();
    target.Progress = FormImportProgress;
    return target;
}

bool TMainUserModuleImport::ImportNoteSet3x(const TQV3xNoteSetModule& NoteSet, const QString& Title,
                                            const QString& Abbreviation, TUserModuleImportResult& Result)
{
    // The leading `::` picks the free function; without it the name would find this method, which
    // hides the free one.
    return ::ImportNoteSet3x(NoteSet, Target(Title, Abbreviation, 3), Result);
}

std::unique_ptr<TQV4xModuleFile> TMainUserModuleImport::OpenUserModule4x(const QString& FileName)
{
    // `right(4)` takes the dot as well, so `Notes.QVK` gives `.qvk`. The flag only picks the
    // wording of the failure message.
    const bool book = FileName.right(4).toLower() == QLatin1String(".qvk");
    std::unique_ptr<TQV4xModuleFile> module;
    try {
        module = TQV4xModuleFile::Open(FileName);
    } catch (const Exception& e) {
        FShowMessage((book ? QStringLiteral("Unable to open book module: ")
                           : QStringLiteral("Unable to open commentary module: ")) +
                     e.Message());
        return nullptr;
    }
    // A null module passes on to the caller without a message. Returning null for a read-only one
    // also destroys the object just opened.
    if (module && module->IsReadOnly()) {
        FShowMessage(NotUserModuleMessage(module->ShortTitle()));
        return nullptr;
    }
    return module;
}

void TMainUserModuleImport::ProposeUserModuleNames4x(const TQV4xModuleFile& Module, QString& Title,
                                                     QString& Abbreviation)
{
    Title = FitUtf8Bytes(Module.Title(), kModuleTitleBytes);
    Abbreviation = FitUtf8Bytes(Module.ShortTitle(), kModuleAbbreviationBytes);
}

bool TMainUserModuleImport::ImportUserModule4x(const TQV4xModuleFile& Module, const QString& Title,
                                               const QString& Abbreviation, TUserModuleImportResult& Result)
{
    if (!::ImportUserModule4x(Module, Target(Title, Abbreviation, 4), Result))
        return false;
    // The notice is looked at only after a successful build.
    if (!Result.Notice.isEmpty())
        FShowMessage(Result.Notice);
    return true;
}
