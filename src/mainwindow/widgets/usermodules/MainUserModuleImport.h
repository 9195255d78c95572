#pragma once

// The main window's part of importing earlier versions' user modules: opening the old files with the
// messages the user sees when that fails, the name proposals from the installed modules, and the
// conversion run with the program's progress form, KJV and user folder. The commands that ask for
// the file and the names, refresh the module lists and show the new module call these in turn.

#include "editor/import/UserModuleImport.h"

#include <QString>

#include <functional>
#include <memory>

class TMain;
class TQV3xNoteSetModule;
class TQV4xModuleFile;

class TMainUserModuleImport
{
public:
    /// Shows a message (plain text) and returns when the user has read it.
    using TShowMessage = std::function<void(const QString& Text)>;

    /// `Owner` outlives this object; `ShowMessage` defaults to an information box over it.
    explicit TMainUserModuleImport(TMain& Owner, TShowMessage ShowMessage = {});

    /// Opens the note set whose index file is `NMIFileName`; null after showing "Unable to open note
    /// set: " and the reason when it cannot be opened.
    std::unique_ptr<TQV3xNoteSetModule> OpenNoteSet3x(const QString& NMIFileName);
    /// The proposed title and abbreviation of the note set, against every installed module's names.
    void ProposeNoteSetNames3x(const QString& NMIFileName, QString& Title, QString& Abbreviation) const;
    /// Converts the note set into the commentary `Title` (`Abbreviation`) in the user folder, with the
    /// progress form showing. True with the new file in `Result`; raises what the build raises.
    bool ImportNoteSet3x(const TQV3xNoteSetModule& NoteSet, const QString& Title, const QString& Abbreviation,
                         TUserModuleImportResult& Result);

    /// Opens the 4.x commentary or book `FileName`; null, showing nothing, for another extension, and
    /// after showing "Unable to open commentary module: " or "Unable to open book module: " and the
    /// reason, or the refusal of a read-only module.
    std::unique_ptr<TQV4xModuleFile> OpenUserModule4x(const QString& FileName);
    /// The names the name dialog starts with: the module's title and short title, each cut to what a
    /// module header holds in UTF-8 (an old title of 50 accented letters takes 100 bytes).
    static void ProposeUserModuleNames4x(const TQV4xModuleFile& Module, QString& Title,
                                         QString& Abbreviation);
    /// Converts the module as ImportNoteSet3x does; a notice about entries left out is shown after
    /// the build.
    bool ImportUserModule4x(const TQV4xModuleFile& Module, const QString& Title, const QString& Abbreviation,
                            TUserModuleImportResult& Result);

private:
    TUserModuleImportTarget Target(const QString& Title, const QString& Abbreviation, int Version) const;

    TMain& FOwner;
    TShowMessage FShowMessage;
};
