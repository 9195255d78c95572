/*
 * Provides the main window's commands for finding text, copy formatting, the table of contents
 * tool, module information and user highlighting. The find command does no searching itself: at
 * idle time UpdateActions looks in the active panel for that panel's own find action and keeps it
 * in `FLentFind`, and the command then triggers it. The information commands build a page of text
 * and pass it to one shared window. The highlighting command changes the setting in `Properties`
 * and passes it on to the Bible panels.
 */
#include "mainwindow/widgets/commands/MainCommands.h"

#include "mainwindow/state/ModuleInfoTexts.h"
#include "mainwindow/widgets/commands/FormInfoWindow.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/FormTOC.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "tools/widgets/DLGVerseFormat.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

// %1 takes the panel kind, giving for instance "Find in focused panel text (Commentary)...", or
// "N/A" when no panel can be searched.
const QString kFindCaption = QStringLiteral("Find in focused panel text (%1)...");
// The object name under which a panel's find action is looked up. The main window's own command
// bears the same name, but the lookup starts at the panel's frame and so does not reach it.
const char* const kPanelFindName = "ActionFindInText";

/// The panel kind `Frame` (a text-panel frame) names in the find caption; empty for none.
QString FindPanelKind(const QWidget* Frame)
{
    if (qobject_cast<const TFrameCommentView*>(Frame))
        return QStringLiteral("Commentary");
    if (qobject_cast<const TFrameVerseListView*>(Frame))
        return QStringLiteral("Verse List");
    if (qobject_cast<const TFrameDictView*>(Frame))
        return QStringLiteral("Book");
    if (qobject_cast<const TFrameBibleView*>(Frame))
        return QStringLiteral("Bible");
    return QString();
}

} // namespace

TMainCommands::TMainCommands(TMain& Owner) : QObject(&Owner), FOwner(Owner) {}

TMainCommands::~TMainCommands() = default;

void TMainCommands::CreateActions(QMenu& EditMenu, QMenu& ToolsMenu)
{
    // The handler is passed as a member pointer and called on this object when the action is
    // triggered. An empty key sequence means no shortcut.
    const auto make = [this](const char* Name, const QString& Caption, const char* Icon,
                             const QKeySequence& Key, void (TMainCommands::*Handler)()) {
        auto* action = new QAction(QIcon::fromTheme(QLatin1String(Icon)), Caption, &FOwner);
        action->setObjectName(QLatin1String(Name));
        action->setShortcut(Key);
        connect(action, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        return action;
    };
    ActionFindInText = make("ActionFindInText", QStringLiteral("Find..."), "edit-find",
                            QKeySequence(Qt::CTRL | Qt::Key_F), &TMainCommands::ActionFindInTextExecute);
    ActionConfigureFormat =
        make("ActionConfigureFormat", QStringLiteral("Configure Copy/Export Formatting"),
             "preferences-desktop-font", {}, &TMainCommands::ActionConfigureFormatExecute);
    ActionTOC = make("ActionTOC", QStringLiteral("Library Table of Contents Tool..."), "view-list-tree",
                     QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_T), &TMainCommands::ActionTOCExecute);
    ActionShowInstalledModules =
        make("ActionShowInstalledModules", QStringLiteral("Installed Modules"), "dialog-information", {},
             &TMainCommands::ActionShowInstalledModulesExecute);
    ActionToggleHighlightingEnabled =
        make("ActionToggleHighlightingEnabled", QStringLiteral("Allow User Highlighting and Underlining"),
             "format-text-underline", {}, &TMainCommands::ActionToggleHighlightingEnabledExecute);
    // The check mark is set from the stored setting by UpdateActions. setChecked does not emit
    // triggered, so that update cannot run the handler and flip the setting back.
    ActionToggleHighlightingEnabled->setCheckable(true);

    EditMenu.addSeparator();
    EditMenu.addAction(ActionFindInText);
    EditMenu.addAction(ActionConfigureFormat);
    ToolsMenu.addSeparator();
    ToolsMenu.addAction(ActionTOC);
    ToolsMenu.addAction(ActionShowInstalledModules);

    // The active panel can change without any command here being used, so the find caption and its
    // target are renewed at idle time.
    TIdleDispatcher::Instance().Add(this, [this](bool&) { UpdateActions(); });
}

// --- information

TFormInfoWindow* TMainCommands::InfoForm()
{
    // One window, made on first use, serves the author details as well as the list of installed
    // modules.
    if (!FInfoForm)
        FInfoForm = new TFormInfoWindow(&FOwner);
    return FInfoForm;
}

void TMainCommands::ShowInfoWindow(const QString& HTMLInfo, const QString& InfoCaption,
                                   const QString& InfoSubCaption, const QString& ScrollToID)
{
    InfoForm()->ShowInfo(HTMLInfo, InfoCaption, InfoSubCaption, ScrollToID);
}

void TMainCommands::ShowBibleAuthorDetail(const TQVBibleModule* Bible)
{
    // Without a module there is nothing to describe, and the facts below are read through a
    // reference, so null must stop here.
    if (!Bible)
        return;
    const TModuleInfoPage page = ModuleInfoPage(BibleInfoFacts(*Bible));
    ShowInfoWindow(page.Body, page.Caption, page.SubCaption, QString());
}

void TMainCommands::ShowResourceAuthorDetail(const TQVDictionaryModule* Resource)
{
    if (!Resource)
        return;
    const TModuleInfoPage page = ModuleInfoPage(ResourceInfoFacts(*Resource));
    ShowInfoWindow(page.Body, page.Caption, page.SubCaption, QString());
}

void TMainCommands::ActionShowInstalledModulesExecute()
{
    ShowInfoWindow(InstalledModulesText(FOwner.Bibles(), FOwner.Dictionaries(), FOwner.Commentaries()),
                   QStringLiteral("Installed Modules"), QString(), QString());
}

// --- tools and settings

void TMainCommands::ActionTOCExecute()
{
    // No tool window means nothing to show. Otherwise it is raised and activated as well, which
    // brings forward a window that is already open behind others.
    TFormTOC* toc = FOwner.Forms().FormTOC();
    if (!toc)
        return;
    toc->show();
    toc->raise();
    toc->activateWindow();
}

void TMainCommands::ActionToggleHighlightingEnabledExecute()
{
    // A reference into the settings, so the next line changes the stored value itself. The setting
    // decides, not the check state that Qt has just toggled on the action.
    bool& shown = Properties.BibleViewProperties.ShowUserHighlights;
    shown = !shown;
    // Every Bible panel, clones included, takes the setting into its own display settings.
    for (TFrameBibleView* bible : FOwner.Docking().FindInPanels<TFrameBibleView>())
        bible->RefreshViewProperties();
    FOwner.UpdateBibleTextDisplays(false);
    // Sets the check mark from the new value now, without waiting for the next idle time.
    UpdateActions();
}

void TMainCommands::ActionConfigureFormatExecute()
{
    FOwner.Forms().DLGVerseFormat()->ExecuteAndStore();
}

// --- find

void TMainCommands::ActionFindInTextExecute()
{
    // Uses the action found by the last UpdateActions. With none the command is normally disabled,
    // and a direct call only beeps.
    if (FLentFind)
        FLentFind->trigger();
    else
        QApplication::beep();
}

// Finds the action to lend and sets the caption, the enabled state and the highlighting check mark
// to match.
void TMainCommands::UpdateActions()
{
    // The panels (and the docking site before them) come after the menus.
    if (!ActionFindInText || !FOwner.FrameBible())
        return;
    QWidget* frame = FOwner.ActivePanelFrame();
    const QString kind = FindPanelKind(frame);
    // A non-empty kind proves that `frame` is not null, so the search through its children is
    // allowed.
    FLentFind = kind.isEmpty() ? nullptr : frame->findChild<QAction*>(QLatin1String(kPanelFindName));
    // The caption names the kind only if an action was found: a known panel without one also reads
    // "N/A" and leaves the command disabled.
    ActionFindInText->setText(kFindCaption.arg(FLentFind ? kind : QStringLiteral("N/A")));
    ActionFindInText->setEnabled(FLentFind != nullptr);
    ActionToggleHighlightingEnabled->setChecked(Properties.BibleViewProperties.ShowUserHighlights);
}
