/*
 * Puts the preferences, About and update-check commands into the menus and carries them out. Both
 * dialogs are made when first needed and then reused: the preferences through `DlgPrefs`, the
 * About box inside `ActionAboutExecute`. Addresses and the library version are read again for each
 * use, so the reused About box shows current values.
 */
#include "mainwindow/widgets/prefs/MainPrefs.h"

#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/commands/MainHelp.h"
#include "mainwindow/widgets/prefs/AboutDlg.h"
#include "mainwindow/widgets/prefs/PrefsDlg.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/SplashScreen.h"

#include "modules/settings/QVProperties.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

TMainPrefs::TMainPrefs(TMain& Owner) : FOwner(Owner) {}

TMainPrefs::~TMainPrefs()
{
    // A `QPointer` turns null when its dialog has already been destroyed, for instance along with
    // the window that is its parent, and deleting null does nothing. A plain pointer here could be
    // deleted twice.
    delete FDlgPrefs.data();
    delete FAboutBox.data();
}

void TMainPrefs::CreateActions(QMenu& FileMenu, QMenu& HelpMenu)
{
    ActionCheckUpdates = HelpMenu.addAction(QStringLiteral("Check for Updates"));
    ActionCheckUpdates->setObjectName(QStringLiteral("ActionCheckUpdates"));
    // The address is passed as a function rather than a value, so it can be read from the settings
    // when it is needed instead of being fixed while the menu is built.
    FOwner.Help().BindAddressAction(ActionCheckUpdates, HelpMenu, [this] { return GetCheckUpdateURL(); });
    HelpMenu.addSeparator();
    ActionAbout =
        HelpMenu.addAction(QIcon::fromTheme(QStringLiteral("help-about")), QStringLiteral("About Orrindel"));
    ActionAbout->setObjectName(QStringLiteral("ActionAbout"));
    // The role lets macOS move the command to the application menu, where its users expect it; the
    // same goes for the preferences below.
    ActionAbout->setMenuRole(QAction::AboutRole);
    QObject::connect(ActionAbout, &QAction::triggered, &FOwner, [this] { ActionAboutExecute(); });

    ActionPrefs =
        new QAction(QIcon::fromTheme(QStringLiteral("configure")), QStringLiteral("Preferences..."), &FOwner);
    ActionPrefs->setObjectName(QStringLiteral("ActionPrefs"));
    ActionPrefs->setMenuRole(QAction::PreferencesRole);
    FileMenu.addAction(ActionPrefs);
    QObject::connect(ActionPrefs, &QAction::triggered, &FOwner, [this] { ActionPrefsExecute(); });
    // The owner's three actions must have been created before this runs: the pointers are copied
    // here, and one that is still null is skipped and stays unconnected.
    const std::pair<QAction*, TPrefsPage> pages[] = {
        {FOwner.ActionTabsConfigure, TPrefsPage::VisibleLibraryTabs},
        {FOwner.ActionConfigureBibleMarginLinks, TPrefsPage::BibleMarginLinks},
        {FOwner.ActionConfigureVerseWidgets, TPrefsPage::VerseWidgets},
    };
    // `page = page` gives the lambda its own copy; C++17 does not allow a structured binding to be
    // captured by its plain name.
    for (const auto& [action, page] : pages)
        if (action)
            QObject::connect(action, &QAction::triggered, &FOwner,
                             [this, page = page] { ActionPrefsExecute(int(page)); });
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

QString TMainPrefs::GetCheckUpdateURL() const
{
    const TInstalledLibraryVersion& library = Properties.InstalledLibraryVersion;
    return CheckUpdateURL(FOwner.Prefs().ReadString(kSectionUpdateCheck, kKeyUpdateCheckAddress, QString()),
                          ProgramVersionText(), library.Major, library.Minor);
}

void TMainPrefs::OpenUpdateCheckPage()
{
    const QString url = GetCheckUpdateURL();
    if (!url.isEmpty())
        FOwner.Help().OpenAddress(url);
}

void TMainPrefs::ActionAboutExecute()
{
    if (!FAboutBox) {
        FAboutBox = new TAboutDlg(&FOwner);
        // The links are connected just once, when the box is made. Connecting them at each showing
        // would open an address as many times as the box had been shown.
        for (QLabel* link : {FAboutBox->LabelCheckUpdates, FAboutBox->FrameSplashLogo1->LabelWebSite,
                             FAboutBox->FrameSplashLogo1->LabelEMail})
            QObject::connect(link, &QLabel::linkActivated, &FOwner,
                             [this](const QString& Link) { FOwner.Help().OpenAddress(Link); });
    }
    const TInstalledLibraryVersion& library = Properties.InstalledLibraryVersion;
    const TMainHelp& help = FOwner.Help();
    FAboutBox->FormShow({GetCheckUpdateURL(), help.AddressSetting(kKeyMakerWebPageAddress),
                         help.AddressSetting(kKeySupportMailAddress)},
                        library.Major, library.Minor);
    FAboutBox->exec();
}

TAboutDlg* TMainPrefs::AboutBox() const
{
    return FAboutBox;
}
