#include "mainwindow/state/ModuleLibrary.h"

#include "modules/bible/QVBibleModule.h"

// Scanning and ordering are filled in by the module-scan work; until then the library stays empty.

TModuleLibrary::TModuleLibrary() = default;
TModuleLibrary::~TModuleLibrary() = default;

void TModuleLibrary::LoadBibles(const QString&) {}
void TModuleLibrary::LoadDictionaries(const QString&) {}
void TModuleLibrary::LoadCommentaries(const QString&) {}
TQVBibleModule* TModuleLibrary::FindKJVBible() { return FKJVBible; }
void TModuleLibrary::OrderBibles() {}
void TModuleLibrary::OrderDictionaries() {}
void TModuleLibrary::OrderCommentaries() {}
void TModuleLibrary::ApplyTabAndLinkFlags(const TStringList&, const TStringList&) {}
const void* TModuleLibrary::ModuleOf(const TStringList& List, int Index)
{
    return List.Objects(Index).value<const void*>();
}
int TModuleLibrary::ModuleNum(const void*) const { return -1; }
