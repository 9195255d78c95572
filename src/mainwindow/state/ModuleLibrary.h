#pragma once

#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TQVBibleModule;

/// The module library of the running program: every Bible, book and commentary opened from the
/// module folders at start-up, with the name lists and special modules the rest of the program looks
/// modules up in. It owns the module objects; the arrays hand out plain pointers that stay valid
/// until the module is removed or the library destroyed.
///
/// Scanning: each Load... call scans one folder (with or without a trailing "/") for one module
/// type, the version-6 extension before the version-5 one, and appends what opens; a file that
/// cannot be opened is skipped and named with the reason in `LeftOutModules` (a commentary under a
/// book's extension is skipped without a word). Extensions match
/// without regard to case, and each folder's files are taken in the order of `CompareStrings`, so the result
/// never depends on the file system. A file is skipped when a module of the same file name, or a version-6
/// module of the same base name, was opened before it. A Bible carrying Strong's numbers is opened a second
/// time as its Strong's twin (short title + "SL", title + " with Strong's Links", showing the numbers), right
/// after it and in no name list. The caller orders each type after its scans.
///
/// Name lists are sorted and case-insensitive with duplicates ignored (the first module scanned
/// with a name keeps it); each item's object is the module (`ModuleOf`).
/// User-interface thread only.
class TModuleLibrary
{
public:
    TModuleLibrary();
    ~TModuleLibrary();
    TModuleLibrary(const TModuleLibrary&) = delete;
    TModuleLibrary& operator=(const TModuleLibrary&) = delete;

    // --- scanning (start-up)
    void LoadBibles(const QString& Path);
    void LoadDictionaries(const QString& Path);
    void LoadCommentaries(const QString& Path);
    /// The module files the scans could not open, each "file: reason" (or the reader's message when it
    /// names the file already), in scan order; see LeftOutModulesText.
    const QStringList& LeftOutModules() const { return FLeftOutModules; }
    /// KJVBible := the first Bible in scan order whose short title is exactly "KJV" (call before
    /// OrderBibles); null when there is none.
    TQVBibleModule* FindKJVBible();
    /// Sorts the Bibles by short title (UTF-16 code units, case-sensitive, stable) and brings
    /// `KJVBible` to index 0 and, with more than two Bibles, `KJVSLBible` to index 1. Before
    /// FindKJVBible (or without a twin) the first Bible titled "KJV" ("KJVSL") moves instead.
    void OrderBibles();
    /// Sorts the books by short title with A to Z lowered (stable) and finds HebLex, GrkLex, WebAJ
    /// and WebKZ by internal id (exact; the last book carrying an id wins). May be called again
    /// after the books changed.
    void OrderDictionaries();
    /// Sorts the commentaries like the books and collects EditCommentaries anew (the ones not
    /// read-only, in array order).
    void OrderCommentaries();
    /// The per-module ShowTab and Link flags from the settings lists "HiddenTabs" and
    /// "ExcludeFromLinking" (short titles, case ignored whatever the lists' own mode). `KJVBible`
    /// always shows its tab; when no book (commentary) is left showing its tab, the first one does.
    void ApplyTabAndLinkFlags(const TStringList& HiddenTabs, const TStringList& ExcludeFromLinking);
    /// Only the Link flags of the books and commentaries, as ApplyTabAndLinkFlags sets them (after user
    /// modules were added; the tabs keep what the user chose).
    void ApplyLinkFlags(const TStringList& ExcludeFromLinking);

    // --- the arrays (the modules are owned by the library)
    const std::vector<TQVBibleModule*>& Bibles() const { return FBibles; }
    const TQVDictionaryModuleArray& Dictionaries() const { return FDictionaries; }
    const TQVCommentaryModuleArray& Commentaries() const { return FCommentaries; }
    const TQVCommentaryModuleArray& EditCommentaries() const { return FEditCommentaries; }

    // --- special modules (null when absent)
    TQVBibleModule* KJVBible() const { return FKJVBible; }
    TQVBibleModule* KJVSLBible() const { return FKJVSLBible; }
    TQVDictionaryModule* HebLex() const { return FHebLex; }
    TQVDictionaryModule* GrkLex() const { return FGrkLex; }
    TQVDictionaryModule* WebAJ() const { return FWebAJ; }
    TQVDictionaryModule* WebKZ() const { return FWebKZ; }

    // --- name lists
    const TStringList& AllModuleFileNames() const { return FAllModuleFileNames; }
    const TStringList& BibleNames() const { return FBibleNames; }
    const TStringList& DictionaryNames() const { return FDictionaryNames; }
    const TStringList& DictShortNames() const { return FDictShortNames; }
    const TStringList& CommentaryNames() const { return FCommentaryNames; }
    const TStringList& CommentShortNames() const { return FCommentShortNames; }
    const TStringList& AllNames() const { return FAllNames; }
    /// The module an item of a name list stands for: the Bible, book or commentary pointer (a
    /// commentary as `TQVCommentaryModule*`), as `ModuleNum` compares it.
    static const void* ModuleOf(const TStringList& List, int Index);

    /// Index of `Module` in Bibles, else in Commentaries, else in Dictionaries (by identity); -1 when
    /// it is in none.
    int ModuleNum(const void* Module) const;

    // --- user modules changing under the running program
    /// Takes book or commentary `Module` out of its array, EditCommentaries and every name list
    /// (the entries whose object it is) and releases its file, so the file can be deleted. The
    /// emptied object stays allocated until the library goes: results and histories name modules by
    /// identity, and no module opened later may take its address. False, and nothing changed, when
    /// the library holds no such book or commentary. The caller holds the module-change lock.
    bool RemoveModule(TQVDictionaryModule* Module);
    /// `Module` (a book or commentary of the library) was renamed, or a rename of it failed: its
    /// entries in the name lists are replaced by the file name, title and short title it has now,
    /// and its array is sorted again (EditCommentaries rebuilt).
    void ModuleRenamed(TQVDictionaryModule* Module);

private:
    /// Enters a book or commentary opened from the file `FileName` (no folder) in
    /// AllModuleFileNames, its title in `Titles`, its short title in `ShortTitles` and both in
    /// AllNames, each with `Object`.
    void AddResourceNames(const QString& FileName, const TQVDictionaryModule* Module, const QVariant& Object,
                          TStringList& Titles, TStringList& ShortTitles);
    /// Drops every entry of the seven name lists whose object is `Identity`.
    void RemoveNames(const void* Identity);
    /// Notes the module file `FileName` that could not be opened, with the reader's `Error`.
    void LeaveOut(const QString& FileName, const QString& Error);

    std::vector<std::unique_ptr<TQVBibleModule>> FOwnedBibles;
    std::vector<std::unique_ptr<TQVDictionaryModule>> FOwnedDictionaries; ///< books and commentaries
    /// Removed modules, closed; kept so that their addresses are never reused while the program runs.
    std::vector<std::unique_ptr<TQVDictionaryModule>> FRemovedModules;

    // The arrays and name lists below hold plain pointers into the owned modules.

    std::vector<TQVBibleModule*> FBibles;
    TQVDictionaryModuleArray FDictionaries;
    TQVCommentaryModuleArray FCommentaries;
    TQVCommentaryModuleArray FEditCommentaries;

    TQVBibleModule* FKJVBible = nullptr;
    TQVBibleModule* FKJVSLBible = nullptr;
    TQVDictionaryModule* FHebLex = nullptr;
    TQVDictionaryModule* FGrkLex = nullptr;
    TQVDictionaryModule* FWebAJ = nullptr;
    TQVDictionaryModule* FWebKZ = nullptr;

    QStringList FLeftOutModules;
    TStringList FAllModuleFileNames;
    TStringList FBibleNames;
    TStringList FDictionaryNames;
    TStringList FDictShortNames;
    TStringList FCommentaryNames;
    TStringList FCommentShortNames;
    TStringList FAllNames;
};

/// The start-up's message naming the module files left out (`LeftOutModules`, not empty).
QString LeftOutModulesText(const QStringList& LeftOutModules);
