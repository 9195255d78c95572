#pragma once

// The safe save of an open user-editable module's file.
//
// A save never writes into the module file. A complete new file is written beside it (named by
// GetUniqueTempFileName: the folder and a GUID of 32 hexadecimal digits) and flushed to the disk;
// the old file gets a second name, its own name + "." + a GUID (a hard link: nothing is copied), so
// that a failure at any later step can put it back; the module releases its mapping; the new file
// takes the module's name in one atomic rename and the folder is flushed; the module reopens on the
// new file and the backup name goes. A crash at any moment therefore leaves the old module or the
// new one, complete, under the module's name. Every step is reported to the save-step hook
// (ResourceModuleWriter.h).
//
// What a crash leaves beside the module (the temporary file, the backup name, a rebuild's files) is
// removed by the next save of that module that succeeds, and when the program starts
// (RemoveModuleLeftovers).

#include <QString>

#include <chrono>

class TQVDictionaryModule;
struct TQVResourceInfo;
struct TResourceModuleContent;

/// Removes what killed saves left beside `Module` (TModuleFileSwap::RemoveLeftovers, as a save of it
/// beginning now would) when it is a user-editable module the user may write; nothing otherwise. The
/// program's start runs it for every book and commentary, so that leftovers go even if the module is
/// never saved again. User-interface thread, while no save of the module runs.
void RemoveModuleLeftovers(TQVDictionaryModule& Module);

/// Subfolder of a module's folder in which a rebuild builds the module's new file.
inline const QString kRebuildFolderName = QStringLiteral("{FB6D52DB-434B-4E65-A0D2-6870D5DB8C40}");

/// One save of an open user-editable module's file. Used on the user-interface thread, never
/// during a search; `Module` must outlive the object. Every operation sets the module's modifying
/// state while the module's mapping is released, and raises what the step that failed raises; on
/// any failure the module file on disk is the old one, which the module reads again, out of the
/// modifying state.
class TModuleFileSwap
{
public:
    /// Begins a save of `Module`'s file: notes the file's name, the module's abbreviation and the
    /// moment, which tells leftovers of earlier saves from files that saves running now may use.
    explicit TModuleFileSwap(TQVDictionaryModule& Module);

    /// Writes `Content` as a new file beside the module and swaps it in under the module's name.
    void Rewrite(const TResourceModuleContent& Content);
    /// Swaps a copy of the module file with `Header` in place of its own in under `TargetName` (in
    /// the module's folder; the module's own name or a free one, see SwapIn). The module file itself
    /// is never written.
    void RewriteHeader(const TQVResourceInfo& Header, const QString& TargetName);
    /// Puts the finished file `NewFile` (on the module's file system) in place: under the module's
    /// own name, keeping the backup name for the old file until the new one is open, or under
    /// another free name `TargetName`, which it never replaces, deleting the old file once the new
    /// one is open. Then removes the module's leftovers (RemoveLeftovers). On failure `NewFile` is
    /// gone, the old file is back under its name and open, and the exception passes on.
    void SwapIn(const QString& NewFile, const QString& TargetName);

    /// The folder beside the module in which a rebuild builds (kRebuildFolderName).
    const QString& RebuildFolder() const { return FRebuildFolder; }
    /// The file a rebuild builds in RebuildFolder: the abbreviation + ".qv5book" or ".qv5cmty".
    const QString& RebuiltFile() const { return FRebuiltFile; }

    /// How long before the save began a leftover must have been changed last to be removed: a file
    /// that a save running now (of another module, maybe in another process) still uses was changed
    /// since, and file time stamps may lag the system's clock (coarse stamps, file servers).
    static constexpr std::chrono::minutes kLeftoverMinimumAge{1};

    /// Removes, one try each and ignoring failures, what crashed saves of this module left: in the
    /// module's folder its backup names (the module file's name + "." + 32 upper-case hexadecimal
    /// digits), temporary files (32 such digits alone) and the probes of temporary-file checks
    /// (IsTempFileProbeName); in the rebuild folder temporary files and
    /// RebuiltFile. Only regular files (never links) whose names match exactly and that were last
    /// changed at least kLeftoverMinimumAge before the save began. The rebuild folder itself goes
    /// when that leaves it empty and it had not changed since that time either.
    void RemoveLeftovers() const;

private:
    /// A copy of the module file beside it with `Header` in place of its own, flushed to the disk
    /// and closed; returns its name. Nothing is left on failure.
    QString CopyWithHeader(const TQVResourceInfo& Header) const;

    TQVDictionaryModule& FModule;
    /// The module file when the save began (absolute).
    QString FFileName;
    QString FRebuildFolder;
    QString FRebuiltFile;
    std::chrono::system_clock::time_point FStarted;
};
