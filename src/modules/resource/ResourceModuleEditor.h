#pragma once

#include "modules/resource/ModuleFileSwap.h"

#include <QString>

class TQVBibleModule;
class TQVDictionaryModule;
class TStringList;

/// The editing operations of user-editable book and commentary modules, to which the editing
/// methods of TQVDictionaryModule delegate (they document each operation and its errors); this
/// class decides what the module's new file holds and has TModuleFileSwap put it in place.
///
/// Precondition of every operation, checked by the module's methods: the module is not being
/// updated, and (but for RenameModule) it is not read-only. One object serves one operation, on
/// the user-interface thread and never during a search; the module must outlive it.
class TResourceModuleEditor
{
public:
    /// Begins an edit of `Module` (the save's start, see TModuleFileSwap).
    explicit TResourceModuleEditor(TQVDictionaryModule& Module);

    bool CreateNewEntry(const QString& NewEntryTitle);
    bool DeleteEntry(int Entry);
    bool SaveEntry(const QString& Text, int Entry, const TQVBibleModule* Bible);
    bool RenameEntry(int Entry, const QString& NewTitle);
    bool RenameModule(const QString& Title, const QString& Abbreviation);
    bool RebuildModuleFile(const TStringList& Entries, const TQVBibleModule* Bible);

private:
    TQVDictionaryModule& FModule;
    TModuleFileSwap FSwap;
};
