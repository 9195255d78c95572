#pragma once

#include "render/html/DialogServices.h"
#include "render/html/EditingServices.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"

/// What the HTML view and the panels need of the main window, all its roles in one: the main window
/// implements it and tests install a fake. Panels and views call the role they need through its own
/// pointer (`MainModules`, `MainNavigation`, `MainLookups`, `MainEditing`, `MainDialogs`).
class TMainServices : public TModuleServices,
                      public TNavigationServices,
                      public TLookupServices,
                      public TEditingServices,
                      public TDialogServices
{
};

/// Sets every role pointer to `Services` (null clears them): the main window when it is created and
/// destroyed, and the test fakes.
inline void SetMainServices(TMainServices* Services)
{
    MainModules = Services;
    MainNavigation = Services;
    MainLookups = Services;
    MainEditing = Services;
    MainDialogs = Services;
}
