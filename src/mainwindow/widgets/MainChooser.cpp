/*
 * Puts the module chooser behind five commands: each handler passes ShowChooser the member
 * function that selects its categories, and one shared window is prepared and run. Enabled states
 * come by two routes: the book and commentary actions are recomputed on idle turns, the user
 * module action when UpdateMenus is called. CreateActions connects to three actions of the owner,
 * so those must exist before it runs.
 */
#include "mainwindow/widgets/MainChooser.h"

#include "editor/widgets/ResourceChooser.h"
#include "mainwindow/widgets/Main.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/IdleDispatcher.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

TMainChooser::TMainChooser(TMain& Owner) : FOwner(Owner) {}

TMainChooser::~TMainChooser()
{
    // The main window may already have deleted its child; the QPointer is then null and the delete
    // does nothing.
    delete FForm.data();
}

void TMainChooser::CreateActions(QMenu& ToolsMenu, QMenu& UserMenu)
{
    ActionResourceChooser = ToolsMenu.addAction(QIcon::fromTheme(QStringLiteral("view-list-tree")),
                                                QStringLiteral("Select Library Module..."));
    ActionResourceChooser->setObjectName(QStringLiteral("ActionResourceChooser"));
    ActionResourceChooser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(ActionResourceChooser, &QAction::triggered, this, [this] { ActionResourceChooserExecute(); });

    UserMenu.addSeparator();
    ActionChooseUserModule = UserMenu.addAction(QStringLiteral("Select User Module..."));
    ActionChooseUserModule->setObjectName(QStringLiteral("ActionChooseUserModule"));
    // Stays disabled until UpdateMenus finds a module that is not read-only.
    ActionChooseUserModule->setEnabled(false);
    connect(ActionChooseUserModule, &QAction::triggered, this, [this] { ActionChooseUserModuleExecute(); });

    connect(FOwner.ActionChooseBible, &QAction::triggered, this, [this] { ActionChooseBibleExecute(); });
    connect(FOwner.ActionChooseBook, &QAction::triggered, this, [this] { ActionChooseBookExecute(); });
    connect(FOwner.ActionChooseCommentary, &QAction::triggered, this,
            [this] { ActionChooseCommentaryExecute(); });
    TIdleDispatcher::Instance().Add(this, [this](bool&) { UpdateActions(); });
}

TFormResourceChooser* TMainChooser::FormResourceChooser()
{
    // FForm turns null by itself when the window is destroyed, so a later call builds a new one
    // instead of returning a dangling pointer.
    if (!FForm)
        FForm = new TFormResourceChooser(FOwner);
    return FForm;
}

void TMainChooser::ShowChooser(void (TFormResourceChooser::*Prepare)())
{
    // The categories are set before exec(), which does not return until the window closes.
    TFormResourceChooser* form = FormResourceChooser();
    (form->*Prepare)();
    form->exec();
}

void TMainChooser::ActionResourceChooserExecute()
{
    ShowChooser(&TFormResourceChooser::ShowAllCategories);
}

void TMainChooser::ActionChooseBibleExecute()
{
    ShowChooser(&TFormResourceChooser::ShowOnlyBibles);
}

void TMainChooser::ActionChooseBookExecute()
{
    ShowChooser(&TFormResourceChooser::ShowOnlyBooks);
}

void TMainChooser::ActionChooseCommentaryExecute()
{
    ShowChooser(&TFormResourceChooser::ShowOnlyCommentaries);
}

void TMainChooser::ActionChooseUserModuleExecute()
{
    ShowChooser(&TFormResourceChooser::ShowOnlyUserModules);
}

void TMainChooser::UpdateActions()
{
    FOwner.ActionChooseBook->setEnabled(!FOwner.Dictionaries().empty());
    FOwner.ActionChooseCommentary->setEnabled(!FOwner.Commentaries().empty());
}

void TMainChooser::UpdateMenus()
{
    // Null until CreateActions has run, so an earlier call skips this part. With both lists empty,
    // any_of gives false twice and the command is disabled.
    if (ActionChooseUserModule) {
        const auto user = [](const auto* module) { return !module->IsReadOnly(); };
        ActionChooseUserModule->setEnabled(
            std::any_of(FOwner.Dictionaries().begin(), FOwner.Dictionaries().end(), user) ||
            std::any_of(FOwner.Commentaries().begin(), FOwner.Commentaries().end(), user));
    }
    if (FForm && FForm->isVisible())
        FForm->Initialize();
}
