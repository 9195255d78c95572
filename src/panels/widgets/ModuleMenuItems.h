#pragma once

// Menu items that stand for one module. An item holds its module, not the module's index: menus are
// built at one moment and clicked at another, and a user module created, renamed (re-sorted) or
// deleted in between moves every index after it. The module library never frees a module object while
// the program runs nor reuses its address, so the pointer stays a sound identity; at the click it is
// looked up in the list the handler indexes.

#include "render/html/DialogServices.h"

#include <QAction>
#include <QString>

#include <algorithm>
#include <utility>

/// The status text of an item whose module is no longer open.
inline QString ModuleNoLongerOpenText(const QString& ShortTitle)
{
    return QStringLiteral("The module \"%1\" is no longer open.").arg(ShortTitle);
}

/// Index of `Module` in `Modules` now; -1 when it is not there (any more).
template <class TList> int CurrentModuleIndex(const TList& Modules, const void* Module)
{
    const auto it = std::find_if(Modules.begin(), Modules.end(),
                                 [Module](const auto* m) { return static_cast<const void*>(m) == Module; });
    return it == Modules.end() ? -1 : int(it - Modules.begin());
}

/// Connects `Item` so that a click calls `Click` with the index `Module` has in `Modules()` at that
/// moment. A module that is no longer in the list is not replaced by whatever holds its old place:
/// the click only says so in the status bar.
template <class TModule, class TModules, class TClick>
void ConnectModuleItem(QAction* Item, const TModule* Module, TModules Modules, TClick Click)
{
    QObject::connect(
        Item, &QAction::triggered, Item,
        [Module, shortTitle = Module->ShortTitle(), Modules = std::move(Modules), Click = std::move(Click)] {
            const int index = CurrentModuleIndex(Modules(), Module);
            if (index >= 0)
                Click(index);
            else if (MainDialogs)
                MainDialogs->SetStatusText(ModuleNoLongerOpenText(shortTitle), false);
        });
}
