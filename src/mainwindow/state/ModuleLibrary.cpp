#include "mainwindow/state/ModuleLibrary.h"

#include "mainwindow/state/UserModuleNames.h"
#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "platform/FileKind.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kKJV = QStringLiteral("KJV");
const QString kKJVSL = QStringLiteral("KJVSL");
const QString kStrongsTitleSuffix = QStringLiteral(" with Strong's Links");
const QString kStrongsShortSuffix = QStringLiteral("SL");

const QString kHebLexId = QStringLiteral("StrHeb");
const QString kGrkLexId = QStringLiteral("StrGrk");
const QString kWebAJId = QStringLiteral("W-AJ");
const QString kWebKZId = QStringLiteral("W-KZ");

/// The two extensions of one module type, version 6 first (the order of the scan).
struct TModulePatterns
{
    QString Version6;
    QString Version5;
};

const TModulePatterns kBiblePatterns{QStringLiteral(".qv6bible"), QStringLiteral(".qv5bible")};
const TModulePatterns kBookPatterns{QStringLiteral(".qv6book"), QStringLiteral(".qv5book")};
const TModulePatterns kCommentaryPatterns{QStringLiteral(".qv6cmty"), QStringLiteral(".qv5cmty")};

/// The files of `Folder` (hidden ones included) whose names end in `Extension` (letter case
/// ignored), in the order of the program's comparator with the exact spelling breaking ties, so
/// that the scan's result does not depend on the order in which the file system lists the folder.
/// Everything under such a name is listed (folders, pipes, devices, links that lead nowhere too), so
/// that what cannot be a module is named among the files left out (ModuleFileRefusal).
/// An absent or unreadable folder lists nothing.
QStringList ListModuleFiles(const QDir& Folder, const QString& Extension)
{
    QStringList names;
    const QStringList entries =
        Folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : entries)
        if (name.endsWith(Extension, Qt::CaseInsensitive))
            names.append(name);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = CompareStrings(a, b);
        return order != 0 ? order < 0 : CompareStrings(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

/// Why the module file `FileName` is not opened, or empty: only regular files (or links to them) are
/// opened, as a pipe would hold the start and a device never ends; module offsets are 32-bit.
QString ModuleFileRefusal(const QString& FileName)
{
    return RegularFileRefusal(FileName, qint64(0xFFFFFFFF));
}

/// Whether the file `Name` is not to be opened: its name, or its base name with the version-6
/// extension, is a module opened already (names compared without case by the list).
bool SkipModuleFile(const TStringList& AllModuleFileNames, const QString& Name,
                    const QString& Version6Extension)
{
    if (AllModuleFileNames.IndexOf(Name) >= 0)
        return true;
    const QString baseName = Name.left(Name.lastIndexOf(QLatin1Char('.')));
    return AllModuleFileNames.IndexOf(baseName + Version6Extension) >= 0;
}

QVariant ModuleObject(const void* Module)
{
    return QVariant::fromValue(Module);
}

template <typename TModule> void SortByLoweredShortTitle(std::vector<TModule*>& Modules)
{
    std::stable_sort(Modules.begin(), Modules.end(), [](const TModule* a, const TModule* b) {
        return CompareStrings(LowerAsciiLetters(a->ShortTitle()), LowerAsciiLetters(b->ShortTitle()),
                              Qt::CaseSensitive) < 0;
    });
}

/// A sorted, case-insensitive copy of a settings list of short titles, for look-ups that ignore
/// case whatever the list's own mode.
TStringList CaseInsensitiveLookup(const TStringList& List)
{
    TStringList lookup;
    lookup.SetCaseSensitive(false);
    lookup.SetSorted(true);
    for (const QString& s : List)
        lookup.Add(s);
    return lookup;
}

/// Tab and link flags of books or commentaries; when no tab is left shown, the first one is.
template <typename TModule>
void ApplyResourceFlags(const std::vector<TModule*>& Modules, const TStringList& HiddenTabs,
                        const TStringList& ExcludeFromLinking)
{
    bool anyTabShown = false;
    for (TModule* module : Modules) {
        module->SetLink(ExcludeFromLinking.IndexOf(module->ShortTitle()) < 0);
        module->SetShowTab(HiddenTabs.IndexOf(module->ShortTitle()) < 0);
        anyTabShown = anyTabShown || module->ShowTab();
    }
    if (!anyTabShown && !Modules.empty())
        Modules.front()->SetShowTab(true);
}

template <typename TModule> int IndexOfModule(const std::vector<TModule*>& Modules, const void* Module)
{
    for (std::size_t i = 0; i < Modules.size(); ++i)
        if (static_cast<const void*>(Modules[i]) == Module)
            return int(i);
    return -1;
}

/// Moves the element at `From` to `To` (To <= From), shifting the ones between up by one.
template <typename T> void MoveDown(std::vector<T>& Items, std::size_t From, std::size_t To)
{
    std::rotate(Items.begin() + std::ptrdiff_t(To), Items.begin() + std::ptrdiff_t(From),
                Items.begin() + std::ptrdiff_t(From) + 1);
}

} // namespace

TModuleLibrary::TModuleLibrary()
{
    for (TStringList* list : {&FAllModuleFileNames, &FBibleNames, &FDictionaryNames, &FDictShortNames,
                              &FCommentaryNames, &FCommentShortNames, &FAllNames}) {
        list->SetCaseSensitive(false);
        list->SetDuplicates(TDuplicates::dupIgnore);
        list->SetSorted(true);
    }
}

// The name lists and arrays hold plain pointers into the owned modules; the modules go last.
TModuleLibrary::~TModuleLibrary() = default;

void TModuleLibrary::LoadBibles(const QString& Path)
{
    const QDir folder(Path);
    for (const QString& extension : {kBiblePatterns.Version6, kBiblePatterns.Version5}) {
        for (const QString& name : ListModuleFiles(folder, extension)) {
            if (SkipModuleFile(FAllModuleFileNames, name, kBiblePatterns.Version6))
                continue;
            const QString fileName = folder.filePath(name);
            if (const QString why = ModuleFileRefusal(fileName); !why.isEmpty()) {
                LeaveOut(fileName, why);
                continue;
            }
            std::unique_ptr<TQVBibleModule> bible;
            try {
                bible = std::make_unique<TQVBibleModule>(fileName);
            } catch (const Exception& e) {
                LeaveOut(fileName, e.Message());
                continue;
            }
            TQVBibleModule* plain = bible.get();
            FOwnedBibles.push_back(std::move(bible));
            FBibles.push_back(plain);
            FAllModuleFileNames.AddObject(name, ModuleObject(plain));
            FBibleNames.AddObject(plain->ShortTitle(), ModuleObject(plain));
            FAllNames.AddObject(plain->ShortTitle(), ModuleObject(plain));
            FAllNames.AddObject(plain->Title(), ModuleObject(plain));

            if (!plain->StrongsAvailable())
                continue;
            // The Strong's twin: the same file opened again, showing the numbers, in no name list. It
            // shares the vocabulary and kept verse texts of its Bible.
            std::unique_ptr<TQVBibleModule> twin;
            try {
                twin = std::make_unique<TQVBibleModule>(fileName, plain);
            } catch (const Exception&) {
                continue; // only the twin is lost
            }
            twin->SetShowStrongs(true);
            twin->SetTitle(twin->Title() + kStrongsTitleSuffix);
            twin->SetShortTitle(twin->ShortTitle() + kStrongsShortSuffix);
            if (!FKJVSLBible && twin->ShortTitle() == kKJVSL)
                FKJVSLBible = twin.get();
            FBibles.push_back(twin.get());
            FOwnedBibles.push_back(std::move(twin));
        }
    }
}

void TModuleLibrary::LoadDictionaries(const QString& Path)
{
    const QDir folder(Path);
    for (const QString& extension : {kBookPatterns.Version6, kBookPatterns.Version5}) {
        for (const QString& name : ListModuleFiles(folder, extension)) {
            if (SkipModuleFile(FAllModuleFileNames, name, kBookPatterns.Version6))
                continue;
            if (const QString why = ModuleFileRefusal(folder.filePath(name)); !why.isEmpty()) {
                LeaveOut(folder.filePath(name), why);
                continue;
            }
            std::unique_ptr<TQVDictionaryModule> book;
            try {
                book = std::make_unique<TQVDictionaryModule>(folder.filePath(name));
            } catch (const Exception& e) {
                LeaveOut(folder.filePath(name), e.Message());
                continue;
            }
            // A commentary under a book's name is no book: its links would name it as a
            // commentary, which the commentaries do not hold, and a rename would give it a
            // commentary's extension. The commentary reader refuses the opposite case itself.
            if (book->IsCommentary())
                continue;
            TQVDictionaryModule* module = book.get();
            FOwnedDictionaries.push_back(std::move(book));
            FDictionaries.push_back(module);
            AddResourceNames(name, module, ModuleObject(module), FDictionaryNames, FDictShortNames);
        }
    }
}

void TModuleLibrary::LoadCommentaries(const QString& Path)
{
    const QDir folder(Path);
    for (const QString& extension : {kCommentaryPatterns.Version6, kCommentaryPatterns.Version5}) {
        for (const QString& name : ListModuleFiles(folder, extension)) {
            if (SkipModuleFile(FAllModuleFileNames, name, kCommentaryPatterns.Version6))
                continue;
            if (const QString why = ModuleFileRefusal(folder.filePath(name)); !why.isEmpty()) {
                LeaveOut(folder.filePath(name), why);
                continue;
            }
            std::unique_ptr<TQVCommentaryModule> commentary;
            try {
                commentary = std::make_unique<TQVCommentaryModule>(folder.filePath(name));
            } catch (const Exception& e) {
                LeaveOut(folder.filePath(name), e.Message());
                continue;
            }
            TQVCommentaryModule* module = commentary.get();
            FOwnedDictionaries.push_back(std::move(commentary));
            FCommentaries.push_back(module);
            // The objects of the name lists are the module pointers as `ModuleNum` compares them:
            // a commentary as the commentary.
            AddResourceNames(name, module, ModuleObject(module), FCommentaryNames, FCommentShortNames);
        }
    }
}

void TModuleLibrary::LeaveOut(const QString& FileName, const QString& Error)
{
    const QString name = QDir::toNativeSeparators(FileName);
    FLeftOutModules << (Error.contains(FileName) || Error.contains(name)
                            ? Error
                            : name + QStringLiteral(": ") + Error);
}

QString LeftOutModulesText(const QStringList& LeftOutModules)
{
    return QStringLiteral("These module files could not be opened and are left out of the library:") +
           QStringLiteral("\n\n") + LeftOutModules.join(QLatin1Char('\n'));
}

TQVBibleModule* TModuleLibrary::FindKJVBible()
{
    FKJVBible = nullptr;
    for (TQVBibleModule* bible : FBibles)
        if (bible->ShortTitle() == kKJV) {
            FKJVBible = bible;
            break;
        }
    return FKJVBible;
}

void TModuleLibrary::OrderBibles()
{
    std::stable_sort(FBibles.begin(), FBibles.end(), [](const TQVBibleModule* a, const TQVBibleModule* b) {
        return CompareStrings(a->ShortTitle(), b->ShortTitle(), Qt::CaseSensitive) < 0;
    });
    // The KJV goes first and its twin second. When several Bibles carry one of these titles (a
    // version-5 KJV in the program's folder and a version-6 one in the user folder both open), the
    // ones that move are `KJVBible` and `KJVSLBible`, the first in scan order, so that index 0 is
    // the Bible the program starts from; the others keep their sorted places.
    const auto indexOf = [this](const TQVBibleModule* special, const QString& shortTitle) {
        const auto it = std::find(FBibles.begin(), FBibles.end(), special);
        if (special && it != FBibles.end())
            return std::size_t(it - FBibles.begin());
        // Without the special module (ordering before FindKJVBible), the first Bible with the title
        // in sorted order, which the stable sort keeps first in scan order.
        for (std::size_t i = 0; i < FBibles.size(); ++i)
            if (FBibles[i]->ShortTitle() == shortTitle)
                return i;
        return FBibles.size();
    };
    if (const std::size_t kjv = indexOf(FKJVBible, kKJV); kjv < FBibles.size())
        MoveDown(FBibles, kjv, 0);
    if (FBibles.size() > 2)
        if (const std::size_t twin = indexOf(FKJVSLBible, kKJVSL); twin >= 1 && twin < FBibles.size())
            MoveDown(FBibles, twin, 1);
}

void TModuleLibrary::OrderDictionaries()
{
    SortByLoweredShortTitle(FDictionaries);
    FHebLex = FGrkLex = FWebAJ = FWebKZ = nullptr;
    // Every match overwrites the one before: the last book carrying an id wins.
    for (TQVDictionaryModule* book : FDictionaries) {
        const QString id = book->InternalID();
        if (id == kHebLexId)
            FHebLex = book;
        else if (id == kGrkLexId)
            FGrkLex = book;
        else if (id == kWebAJId)
            FWebAJ = book;
        else if (id == kWebKZId)
            FWebKZ = book;
    }
}

void TModuleLibrary::OrderCommentaries()
{
    SortByLoweredShortTitle(FCommentaries);
    FEditCommentaries.clear();
    for (TQVCommentaryModule* commentary : FCommentaries)
        if (!commentary->IsReadOnly())
            FEditCommentaries.push_back(commentary);
}

void TModuleLibrary::ApplyTabAndLinkFlags(const TStringList& HiddenTabs,
                                          const TStringList& ExcludeFromLinking)
{
    const TStringList hidden = CaseInsensitiveLookup(HiddenTabs);
    const TStringList excluded = CaseInsensitiveLookup(ExcludeFromLinking);
    for (TQVBibleModule* bible : FBibles)
        bible->SetShowTab(bible == FKJVBible || hidden.IndexOf(bible->ShortTitle()) < 0);
    ApplyResourceFlags(FDictionaries, hidden, excluded);
    ApplyResourceFlags(FCommentaries, hidden, excluded);
}

void TModuleLibrary::ApplyLinkFlags(const TStringList& ExcludeFromLinking)
{
    const TStringList excluded = CaseInsensitiveLookup(ExcludeFromLinking);
    for (TQVDictionaryModule* book : FDictionaries)
        book->SetLink(excluded.IndexOf(book->ShortTitle()) < 0);
    for (TQVCommentaryModule* commentary : FCommentaries)
        commentary->SetLink(excluded.IndexOf(commentary->ShortTitle()) < 0);
}

const void* TModuleLibrary::ModuleOf(const TStringList& List, int Index)
{
    return List.Objects(Index).value<const void*>();
}

int TModuleLibrary::ModuleNum(const void* Module) const
{
    if (const int bible = IndexOfModule(FBibles, Module); bible >= 0)
        return bible;
    if (const int commentary = IndexOfModule(FCommentaries, Module); commentary >= 0)
        return commentary;
    return IndexOfModule(FDictionaries, Module);
}

void TModuleLibrary::AddResourceNames(const QString& FileName, const TQVDictionaryModule* Module,
                                      const QVariant& Object, TStringList& Titles, TStringList& ShortTitles)
{
    FAllModuleFileNames.AddObject(FileName, Object);
    Titles.AddObject(Module->Title(), Object);
    ShortTitles.AddObject(Module->ShortTitle(), Object);
    FAllNames.AddObject(Module->ShortTitle(), Object);
    FAllNames.AddObject(Module->Title(), Object);
}

void TModuleLibrary::RemoveNames(const void* Identity)
{
    for (TStringList* list : {&FAllModuleFileNames, &FBibleNames, &FDictionaryNames, &FDictShortNames,
                              &FCommentaryNames, &FCommentShortNames, &FAllNames})
        for (int i = list->Count() - 1; i >= 0; --i)
            if (ModuleOf(*list, i) == Identity)
                list->Delete(i);
}

bool TModuleLibrary::RemoveModule(TQVDictionaryModule* Module)
{
    const auto owned = std::find_if(FOwnedDictionaries.begin(), FOwnedDictionaries.end(),
                                    [Module](const auto& m) { return m.get() == Module; });
    if (!Module || owned == FOwnedDictionaries.end())
        return false;
    if (auto* commentary = dynamic_cast<TQVCommentaryModule*>(Module)) {
        std::erase(FCommentaries, commentary);
        std::erase(FEditCommentaries, commentary);
        RemoveNames(commentary);
    } else {
        std::erase(FDictionaries, Module);
        RemoveNames(Module);
        for (TQVDictionaryModule** special : {&FHebLex, &FGrkLex, &FWebAJ, &FWebKZ})
            if (*special == Module)
                *special = nullptr;
    }
    Module->CloseModuleFile();
    FRemovedModules.push_back(std::move(*owned));
    FOwnedDictionaries.erase(owned);
    return true;
}

void TModuleLibrary::ModuleRenamed(TQVDictionaryModule* Module)
{
    const QString fileName = QFileInfo(Module->FileName()).fileName();
    if (auto* commentary = dynamic_cast<TQVCommentaryModule*>(Module)) {
        if (IndexOfModule(FCommentaries, commentary) < 0)
            return;
        RemoveNames(commentary);
        AddResourceNames(fileName, commentary, ModuleObject(commentary), FCommentaryNames, FCommentShortNames);
        OrderCommentaries();
    } else {
        if (IndexOfModule(FDictionaries, Module) < 0)
            return;
        RemoveNames(Module);
        AddResourceNames(fileName, Module, ModuleObject(Module), FDictionaryNames, FDictShortNames);
        OrderDictionaries();
    }
}
