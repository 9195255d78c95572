/*
 * Fills the Help menu and opens what its items point to. The two help items end in
 * ShowHelpContext, which hands a local file to the shell; the four address items share
 * BindAddressAction, which takes a function instead of a fixed address, so the setting is read
 * anew at each check and each click. An empty string stands for "no address" throughout: it
 * disables the item and stops a click from opening anything. The public action pointers are null
 * until CreateActions fills them.
 */
#include "mainwindow/widgets/MainHelp.h"

#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/Main.h"
#include "mainwindow/widgets/MainHelpers.h"
#include "mainwindow/widgets/SplashScreen.h"
#include "modules/settings/QVProperties.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QUrl>

namespace {

QString HelpFileMissingText(const QString& File)
{
    return QStringLiteral("The help file \"%1\" could not be found.").arg(File);
}

} // namespace

QString SupportMailLink(const QString& Address, const QString& Version)
{
    // Trimmed twice, so blanks around the setting and blanks after the prefix both go. A setting
    // of just "mailto:" leaves nothing after mid(7), counts as blank and keeps the mail command
    // disabled.
    QString address = Address.trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7).trimmed();
    if (address.isEmpty())
        return QString();
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=Orrindel%20") + Version;
}

TMainHelp::TMainHelp(TMain& Owner) : FOwner(Owner), FShell(DefaultShellOpenShell()) {}

void TMainHelp::CreateActions(QMenu& HelpMenu)
{
    ActionOpenHelp =
        HelpMenu.addAction(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Open Help"));
    ActionOpenHelp->setObjectName(QStringLiteral("ActionOpenHelp"));
    ActionOpenHelp->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(ActionOpenHelp, &QAction::triggered, &FOwner, [this] { ShowHelpContext(0); });
    ActionQuickStart = HelpMenu.addAction(QIcon::fromTheme(QStringLiteral("help-hint")),
                                          QStringLiteral("Quick Start Guide"));
    ActionQuickStart->setObjectName(QStringLiteral("ActionQuickStart"));
    ActionQuickStart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    QObject::connect(ActionQuickStart, &QAction::triggered, &FOwner,
                     [this] { ShowHelpContext(kWelcomeHelpContext); });
    HelpMenu.addSeparator();

    struct TWebItem
    {
        // A reference to the member pointer, so that the assignment in the loop sets ActionQVWeb
        // and the others themselves.
        QAction*& Action;
        const char* Name;
        const char* Caption;
        const char* Icon;
        const QString& Key;
        bool Mail;
    };
    const TWebItem items[] = {
        {ActionQVWeb, "ActionQVWeb", "Go to the Orrindel Web Page", "globe", kKeyWebPageAddress, false},
        {ActionMakerWeb, "ActionMakerWeb", "Go to the Marrowby Software Web Page", "globe",
         kKeyMakerWebPageAddress, false},
        {ActionForum, "ActionForum", "Go to the Orrindel User Forum", "system-users", kKeyForumAddress,
         false},
        {Emailtechnicalsupport1, "Emailtechnicalsupport1", "Email Technical Support", "mail-message-new",
         kKeySupportMailAddress, true},
    };
    for (const TWebItem& item : items) {
        item.Action = HelpMenu.addAction(QIcon::fromTheme(QString::fromLatin1(item.Icon)),
                                         QString::fromLatin1(item.Caption));
        item.Action->setObjectName(QString::fromLatin1(item.Name));
        // The lambda outlives the local table, so it copies the key and the mail flag instead of
        // keeping a reference to the item.
        BindAddressAction(item.Action, HelpMenu, [this, key = item.Key, mail = item.Mail] {
            const QString address = AddressSetting(key);
            return mail ? SupportMailLink(address, ProgramVersionText()) : address;
        });
    }
    HelpMenu.addSeparator();
}

QString TMainHelp::HelpFile() const
{
    // No separator is added here, so AppPath() has to end with one.
    return FOwner.AppPath() + QString::fromLatin1(kHelpFileName);
}

void TMainHelp::ShowHelpContext(int HelpContext)
{
    (void)HelpContext;
    const QString file = HelpFile();
    // A folder of that name fails this test too and leads to the same message.
    if (!QFileInfo(file).isFile()) {
        if (FShell.ShowMessage)
            FShell.ShowMessage(HelpFileMissingText(file));
        return;
    }
    // Our own file in the program folder: opened without the question that links to files ask.
    OpenThroughShell(QUrl::fromLocalFile(file), FShell);
}

bool TMainHelp::OpenAddress(const QString& Address)
{
    return ShellOpen(Address, FShell);
}

void TMainHelp::BindAddressAction(QAction* Action, QMenu& Menu, std::function<QString()> Address)
{
    const auto update = [Action, Address] { Action->setEnabled(!Address().isEmpty()); };
    Action->setEnabled(false);
    // The zero timer fires once control is back in the event loop, after the code now running has
    // finished; until then the item stays disabled.
    QTimer::singleShot(0, Action, update);
    QObject::connect(&Menu, &QMenu::aboutToShow, Action, update);
    // Asks for the address again, since the setting may have changed after the last update. Action
    // is the context object here and above, so these connections end with it.
    QObject::connect(Action, &QAction::triggered, Action, [this, Address] {
        const QString address = Address();
        if (!address.isEmpty())
            OpenAddress(address);
    });
}

QString TMainHelp::AddressSetting(const QString& Key) const
{
    // A value of blanks alone is trimmed to empty and so counts as unset.
    return FOwner.Prefs().ReadString(kSectionUpdateCheck, Key, QString()).trimmed();
}
