#pragma once

// Conversion of the user modules of earlier program versions into user-editable modules of the
// current format: 3.x note sets (TQV3xNoteSetModule) become commentaries, 4.x commentaries and books
// (TQV4xModuleFile) become commentaries and books. The readers check everything they read; here
// the old markup becomes current markup ("#" references and embedded verse-link blocks become
// reference tags), the names are proposed, and the new module is built in the user folder.
//
// No window: the caller asks for the names and shows the progress form it passes in. Runs on the
// user-interface thread (the reference parser and the progress form are used there); the progress
// form keeps the program painting, and `Cancel` stops a conversion before anything is written.

#include "modules/common/QVModuleCommonTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>

class TBuildProgress;
class TQV3xNoteSetModule;
class TQV4xModuleFile;
class TQVBibleModule;
class TReferenceParser;
class TStringList;

/// Bytes of UTF-8 that a module header stores of a title and of an abbreviation (which also names
/// the module's file).
inline constexpr int kModuleTitleBytes = 60;
inline constexpr int kModuleAbbreviationBytes = 10;

/// Where and how one import builds its module.
struct TUserModuleImportTarget
{
    QString Title;
    QString Abbreviation;
    /// The new module's note ("User module converted from ... on ...": ImportedModuleNote).
    QString ModuleNote;
    /// The user folder, which receives the module file.
    QString Folder;
    /// The KJV: readable references of entry titles and reference tags. Required.
    const TQVBibleModule* Bible = nullptr;
    /// The progress form, shown while the import runs; null for none.
    TBuildProgress* Progress = nullptr;
    /// Set (from any thread) to stop the import; checked between entries, before the build.
    const std::atomic<bool>* Cancel = nullptr;
};

struct TUserModuleImportResult
{
    /// The module file built; empty when the import was cancelled.
    QString FileName;
    /// What the user should know beyond success (entries left out), empty when nothing.
    QString Notice;
};

/// The value of one base-205 number: value := value * 205 + (b - 48) for every byte b in order, in
/// unsigned 32-bit arithmetic that wraps around, read as a signed 32-bit number.
std::int32_t DecodeBase205Number(const char* Digits, qsizetype Length);
inline std::int32_t DecodeBase205Number(const QByteArray& S)
{
    return DecodeBase205Number(S.constData(), S.size());
}

/// ANSI entry text `Text` decoded, with every embedded verse-link block (byte 5, a comma-separated
/// list of base-205 items "n" or "n+c", byte 8) replaced by the reference tag of its verses in
/// `Bible`. An item whose first verse is outside 1 ... 31102 is dropped; an "n+c" whose end passes
/// 31102 (or falls before n) stands for verse n alone. A byte 5 without byte 8 after it is dropped.
QString ConvertEmbeddedVerseLinks4x(const QByteArray& Text, const TQVBibleModule& Bible);

/// One line of a 3.x note converted: "&", "<" and ">" escaped (in that order, so that a note's own
/// "&lt;" stays text), and every "#" immediately followed by a reference that `Parser` reads replaced
/// by the reference's tag; a comma, period or semicolon with a blank read with a reference at the
/// line's end of it are given back to the text. Other "#" stay.
QString ConvertNoteLine3x(const QString& Line, const TQVBibleModule& Bible, TReferenceParser& Parser);

/// The old name of a note set: the index file's name without folder and last four characters.
QString NoteSetOldName(const QString& NMIFileName);
/// The proposed title and abbreviation of a note set named `OldName`: the name itself, and its first
/// character with every character after a space, cut to 7 characters; each empty when `AllNames`
/// (every installed module's titles and abbreviations) holds it. Both fit the header's bytes.
void ProposeNoteSetNames(const QString& OldName, const TStringList& AllNames, QString& Title,
                         QString& Abbreviation);
/// `Text` cut at a character boundary to at most `MaxBytes` bytes of UTF-8.
QString FitUtf8Bytes(const QString& Text, int MaxBytes);

/// "User module converted from Orrindel " + `Version` + " on " + `Now` in the user's short date and
/// long time format + ".".
QString ImportedModuleNote(int Version, const QDateTime& Now);
/// The refusal of a read-only 4.x module.
QString NotUserModuleMessage(const QString& ShortTitle);

/// Converts every note of `NoteSet` and builds the commentary of `Target` in its folder. Returns
/// false, building nothing, when cancelled. Raises Exception for a title or abbreviation too long
/// for the header, an abbreviation that names an existing file in the folder (in any letter case;
/// it is never replaced), text beyond kImportTextCap, ECreateError ChangedFileMessage for a note set
/// changed by another program during the import, and what the build raises; nothing is left in the
/// folder then.
bool ImportNoteSet3x(const TQV3xNoteSetModule& NoteSet, const TUserModuleImportTarget& Target,
                     TUserModuleImportResult& Result);

/// The same for a 4.x commentary or book: a commentary keeps its first 31102 entries (one per verse)
/// and says so in the result's notice when it had more; a book keeps every entry, sorted by title.
/// Raises ECreateError with NotUserModuleMessage for a read-only module, the damaged-file error for an
/// entry that cannot be read, and ChangedFileMessage for a file changed during the import.
bool ImportUserModule4x(const TQV4xModuleFile& Module, const TUserModuleImportTarget& Target,
                        TUserModuleImportResult& Result);
