#include "mainwindow/widgets/commands/MainHelp.h"

#include "mainwindow/state/HelpTopics.h"
#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/commands/HelpWindow.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/MainHelpers.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/settings/QVProperties.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QUrl>

namespace {

QString HelpFileMissingText(const QString& File)
{
    return QStringLiteral("The help file \"%1\" could not be found.").arg(File);
}

/// Windows and main-window areas without a Help button of their own, by class, and the help context
/// F1 opens there. An area is found from the focused control outwards, so a panel inside the main
/// window wins over the window.
struct TAreaTopic
{
    const char* ClassName;
    int Context;
};
constexpr int kEditorHelpContext = 1480;
constexpr int kBibleSearchHelpContext = 1250;
constexpr int kLibrarySearchHelpContext = 1290;
constexpr int kAudioHelpContext = 1717;
constexpr TAreaTopic kAreaTopics[] = {
    // the main window's panels and bars (clone panels are the same classes)
    {"TFrameBibleView", kHelpContextBiblePanel},
    {"TFrameDictView", kHelpContextBooksPanel},
    {"TFrameCommentView", kHelpContextCommentariesPanel},
    {"TFrameVerseListView", kHelpContextVerseLists},
    {"TResultsTreeFrame", kHelpContextResultsPanels},
    {"TDlgResourceLink2", kHelpContextReferenceLinks},
    {"TControlBand", kHelpContextToolbars},
    // windows and dialogs
    {"THelpWindow", kHelpContextHelpWindow},
    {"TFormQuickStart", kWelcomeHelpContext},
    {"TFormCheckUpdateReminder", kHelpContextHelpMenu},
    {"TAboutDlg", kHelpContextHelpMenu},
    {"TFormInfoWindow", kHelpContextMainWindow},
    {"TFormResourceChooser", kHelpContextModuleChooser},
    {"TImageViewForm", kHelpContextImageViewer},
    {"TFormListMarkupVerses", kHelpContextUserMarkup},
    {"TFormTOC", kHelpContextLibraryContents},
    {"TFormBibleSearchResultDetails", kHelpContextSearchStatistics},
    {"TDlgWordList", kHelpContextWordList},
    {"TFormCustomRangesList", kHelpContextSearchRanges},
    {"TDlgSuggestSearch", kBibleSearchHelpContext},
    {"TFormBigProgress", kLibrarySearchHelpContext},
    {"TFormLinkAudio", kAudioHelpContext},
    {"TFormCustomLayoutManager", kHelpContextSaveLayout},
    {"TBookRangeDlg", kHelpContextCopyEntryRange},
    {"TFormImportProgress", kHelpContextModuleImport},
    // the entry editor and its dialogs
    {"TEditorForm", kEditorHelpContext},
    {"TFormFindReplaceDlg", kEditorHelpContext},
    {"TFormEntryLinkSelection", kEditorHelpContext},
    {"TFormInsertVerseRefs", kEditorHelpContext},
    {"TFormModuleSearchLink", kEditorHelpContext},
    {"TSpellCheckDialog", kEditorHelpContext},
    {"TSpellOptionsDialog", kEditorHelpContext},
    {"TFormVerseParseExclusionsSet", kEditorHelpContext},
};

/// The enabled, visible Help button of `Window`: a button box's help button, or a button captioned
/// "Help".
QAbstractButton* HelpButtonOf(const QWidget* Window)
{
    for (QAbstractButton* button : Window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(Window) || !button->isEnabled() || button->window() != Window)
            continue;
        auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
        if ((box && box->buttonRole(button) == QDialogButtonBox::HelpRole) ||
            QString(button->text()).remove(u'&') == QLatin1String("Help"))
            return button;
    }
    return nullptr;
}

bool IsHelpKey(const QKeyEvent& Key, bool& QuickStart)
{
    if (Key.key() != Qt::Key_F1)
        return false;
    const Qt::KeyboardModifiers modifiers = Key.modifiers() & ~Qt::KeypadModifier;
    QuickStart = modifiers == Qt::ControlModifier;
    return modifiers == Qt::NoModifier || QuickStart;
}

} // namespace

/// The application-wide part of the help: F1 and Ctrl+F1 in every window of the program (a modal
/// dialog blocks the main window's own shortcuts), and the help window leaving a modal dialog that
/// closes.
class THelpEvents : public QObject
{
public:
    explicit THelpEvents(TMainHelp& Help) : FHelp(Help) { qApp->installEventFilter(this); }
    ~THelpEvents() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            bool quickStart = false;
            if (!Watched->isWidgetType() || !IsHelpKey(*static_cast<QKeyEvent*>(Event), quickStart) ||
                QApplication::activePopupWidget())
                return false;
            // The key is ours wherever the focus is: no shortcut of a window takes it first.
            Event->accept();
            if (Event->type() == QEvent::KeyPress) {
                if (quickStart)
                    FHelp.ShowHelpContext(kWelcomeHelpContext);
                else
                    FHelp.ShowHelpFor(static_cast<QWidget*>(Watched));
            }
            return true;
        }
        case QEvent::Hide:
            // The dialog the help window belongs to closes (and may be deleted right after): the
            // window goes back to the main window at once, and to a dialog still open afterwards.
            if (FHelp.FWindow && Watched == FHelp.FWindow->parentWidget() && Watched != &FHelp.FOwner) {
                FHelp.ReparentHelpWindow(&FHelp.FOwner);
                QTimer::singleShot(0, this, [this] { FHelp.KeepHelpWindowUsable(); });
            }
            return false;
        default:
            return false;
        }
    }

private:
    TMainHelp& FHelp;
};

THelpTarget HelpTargetFor(const QWidget* Focus, const QWidget* MainWindow)
{
    for (const QWidget* w = Focus; w; w = w->parentWidget()) {
        for (const TAreaTopic& area : kAreaTopics)
            if (w->inherits(area.ClassName))
                return THelpTarget{nullptr, area.Context};
        if (w->isWindow()) {
            if (w == MainWindow)
                return THelpTarget{nullptr, kHelpContextMainWindow};
            if (QAbstractButton* button = HelpButtonOf(w))
                return THelpTarget{button, 0};
            break;
        }
    }
    return THelpTarget{};
}

QString SupportMailLink(const QString& Address, const QString& Version)
{
    QString address = Address.trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7).trimmed();
    if (address.isEmpty())
        return QString();
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=Orrindel%20") + Version;
}

TMainHelp::TMainHelp(TMain& Owner)
    : FOwner(Owner), FShell(DefaultShellOpenShell()), FEvents(std::make_unique<THelpEvents>(*this))
{
}

TMainHelp::~TMainHelp()
{
    FEvents.reset();
    delete FWindow.data();
}

void TMainHelp::CreateActions(QMenu& HelpMenu)
{
    ActionOpenHelp =
        HelpMenu.addAction(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Open Help"));
    ActionOpenHelp->setObjectName(QStringLiteral("ActionOpenHelp"));
    // F1 itself reaches THelpEvents first, which opens the topic of the focused window or panel; the
    // shortcut shows the key in the menu.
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
        BindAddressAction(item.Action, HelpMenu, [this, key = item.Key, mail = item.Mail] {
            const QString address = AddressSetting(key);
            return mail ? SupportMailLink(address, ProgramVersionText()) : address;
        });
    }
    HelpMenu.addSeparator();
}

QString TMainHelp::HelpFolder() const
{
    return FOwner.AppPath() + QString::fromLatin1(kHelpFolderName) + u'/';
}

QString TMainHelp::HelpFile() const
{
    return HelpFolder() + QString::fromLatin1(kHelpContentsPage);
}

void TMainHelp::ShowHelpContext(int HelpContext)
{
    ShowHelpPage(HelpTopicPage(HelpContext));
}

void TMainHelp::ShowHelpPage(const QString& Page)
{
    // Without the contents page there is no help at all; a page of a topic is checked as well.
    for (const QString& file : {HelpFile(), HelpFolder() + HelpPageFile(Page)})
        if (!QFileInfo(file).isFile()) {
            if (FShell.ShowMessage)
                FShell.ShowMessage(HelpFileMissingText(file));
            return;
        }
    if (!FWindow) {
        FWindow = new THelpWindow(
            HelpFolder(), [this](const QUrl& Url) { OpenAddress(Url.toString(QUrl::FullyEncoded)); },
            &FOwner);
        // First shown beside the main window's centre, so that both can be read.
        const QRect owner = FOwner.frameGeometry();
        FWindow->move(owner.center() - QPoint(FWindow->width() / 2, FWindow->height() / 2) + QPoint(40, 40));
    }
    KeepHelpWindowUsable();
    FWindow->ShowPage(Page);
}

THelpWindow* TMainHelp::HelpWindow() const
{
    return FWindow;
}

void TMainHelp::ShowHelpFor(QWidget* Focus)
{
    const THelpTarget target = HelpTargetFor(Focus, &FOwner);
    if (target.HelpButton)
        target.HelpButton->click();
    else
        ShowHelpContext(target.Context);
}

void TMainHelp::KeepHelpWindowUsable()
{
    if (!FWindow)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    ReparentHelpWindow(
        modal && modal != FWindow && !FWindow->isAncestorOf(modal) ? modal : static_cast<QWidget*>(&FOwner));
}

void TMainHelp::ReparentHelpWindow(QWidget* Parent)
{
    if (!FWindow || FWindow->parentWidget() == Parent)
        return;
    const bool visible = FWindow->isVisible();
    const QRect geometry = FWindow->geometry();
    FWindow->setParent(Parent, FWindow->windowFlags() | Qt::Window);
    FWindow->setGeometry(geometry);
    if (visible)
        FWindow->show();
}

bool TMainHelp::OpenAddress(const QString& Address)
{
    return ShellOpen(Address, FShell);
}

void TMainHelp::BindAddressAction(QAction* Action, QMenu& Menu, std::function<QString()> Address)
{
    // An item that cannot work without an address is not offered at all while there is none.
    const auto update = [Action, Address] { Action->setVisible(!Address().isEmpty()); };
    Action->setVisible(false);
    QTimer::singleShot(0, Action, update);
    QObject::connect(&Menu, &QMenu::aboutToShow, Action, update);
    QObject::connect(Action, &QAction::triggered, Action, [this, Address] {
        const QString address = Address();
        if (!address.isEmpty())
            OpenAddress(address);
    });
}

QString TMainHelp::AddressSetting(const QString& Key) const
{
    return FOwner.Prefs().ReadString(kSectionUpdateCheck, Key, QString()).trimmed();
}
