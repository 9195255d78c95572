/*
 * Connects the menu commands to one preferences dialog, which DlgPrefs creates on demand and
 * ActionPrefsExecute opens on the wanted page.
 */
#include "mainwindow/widgets/MainPrefs.h"

#include "mainwindow/widgets/Main.h"
#include "mainwindow/widgets/PrefsDlg.h"

#include <QAction>
#include <QMenu>

TMainPrefs::TMainPrefs(TMain& Owner) : FOwner(Owner) {}

TMainPrefs::~TMainPrefs()
{
    // The dialog is also a child of the main window, which may have deleted it already. The
    // QPointer is null then, and deleting null does nothing.
    delete FDlgPrefs.data();
}

void TMainPrefs::CreateActions(QMenu& FileMenu)
{
    ActionPrefs = new QAction(QIcon::fromTheme(QStringLiteral("configure")), QStringLiteral("Preferences..."), &FOwner);
    ActionPrefs->setObjectName(QStringLiteral("ActionPrefs"));
    ActionPrefs->setMenuRole(QAction::PreferencesRole);
    FileMenu.addAction(ActionPrefs);
    QObject::connect(ActionPrefs, &QAction::triggered, &FOwner, [this] { ActionPrefsExecute(); });
    const std::pair<QAction*, TPrefsPage> pages[] = {
        {FOwner.ActionTabsConfigure, TPrefsPage::VisibleLibraryTabs},
        {FOwner.ActionConfigureBibleMarginLinks, TPrefsPage::BibleMarginLinks},
        {FOwner.ActionConfigureVerseWidgets, TPrefsPage::VerseWidgets},
    };
    // The owner's actions must exist before this runs, because a null one is skipped and stays
    // unconnected.
    for (const auto& [action, page] : pages)
        if (action)
            QObject::connect(action, &QAction::triggered, &FOwner, [this, page = page] { ActionPrefsExecute(int(page)); });
}

TDlgPrefs& TMainPrefs::DlgPrefs()
{
    if (!FDlgPrefs)
        FDlgPrefs = new TDlgPrefs(FOwner);
    return *FDlgPrefs;
}

void TMainPrefs::ActionPrefsExecute(int Page)
{
    DlgPrefs().Execute(Page);
}
