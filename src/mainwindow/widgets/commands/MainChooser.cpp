/*
 * Connects five menu commands to one chooser window and acts as that window's link to the main
 * window. Each command names a preparing method of the chooser, and ShowChooser runs it before
 * showing the window modally. Enabled states come by two routes: an idle handler keeps the book
 * and commentary commands up to date, while UpdateMenus, to be called when the module lists
 * change, handles the user module command and refreshes an open chooser. The host methods at the
 * end forward to the main window and hold no state of their own.
 */
#include "mainwindow/widgets/commands/MainChooser.h"

#include "editor/widgets/ResourceChooser.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/IdleDispatcher.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

TMainChooser::TMainChooser(TMain& Owner) : FOwner(Owner) {}

TMainChooser::~TMainChooser()
{
    // The chooser is created for the main window, which may have destroyed it already; the
    // QPointer is then null, and deleting null does nothing.
    delete FForm.data();
}

// The panels' three chooser actions must exist before this call, because their pointers are used
// for the connections here.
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
    // Stays disabled until UpdateMenus finds a module that can be written to.
    ActionChooseUserModule->setEnabled(false);
    connect(ActionChooseUserModule, &QAction::triggered, this, [this] { ActionChooseUserModuleExecute(); });

    connect(FOwner.ActionChooseBible, &QAction::triggered, this, [this] { ActionChooseBibleExecute(); });
    connect(FOwner.ActionChooseBook, &QAction::triggered, this, [this] { ActionChooseBookExecute(); });
    connect(FOwner.ActionChooseCommentary, &QAction::triggered, this,
            [this] { ActionChooseCommentaryExecute(); });
    // Runs at idle time, so the two commands follow the module lists without being told of a
    // change.
    TIdleDispatcher::Instance().Add(this, [this](bool&) { UpdateActions(); });
}

TFormResourceChooser* TMainChooser::FormResourceChooser()
{
    // The QPointer turns null if the window is destroyed elsewhere, in which case the next call
    // makes a new one.
    if (!FForm)
        FForm = new TFormResourceChooser(FOwner, *this);
    return FForm;
}

// `Prepare` selects the categories and has to run before exec, which returns only when the window
// closes. The window is reused, so each command must set its own categories or it would show those
// of the last one.
void TMainChooser::ShowChooser(void (TFormResourceChooser::*Prepare)())
{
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
    if (ActionChooseUserModule) {
        // A user module is one that is not read-only. One such book or commentary is enough to
        // enable the command.
        const auto user = [](const auto* module) { return !module->IsReadOnly(); };
        ActionChooseUserModule->setEnabled(
            std::any_of(FOwner.Dictionaries().begin(), FOwner.Dictionaries().end(), user) ||
            std::any_of(FOwner.Commentaries().begin(), FOwner.Commentaries().end(), user));
    }
    // A hidden chooser is left alone; ShowChooser prepares it again before it next appears.
    if (FForm && FForm->isVisible())
        FForm->Initialize();
}

// --- the chooser's host

const std::vector<TQVBibleModule*>& TMainChooser::Bibles() const
{
    // This and the getters below ask the main window at each call, so the chooser gets the lists
    // and panels as they are at that moment.
    return FOwner.Bibles();
}

const std::vector<TQVDictionaryModule*>& TMainChooser::Dictionaries() const
{
    return FOwner.Dictionaries();
}

const std::vector<TQVCommentaryModule*>& TMainChooser::Commentaries() const
{
    return FOwner.Commentaries();
}

TQVBibleModule* TMainChooser::KJVBible() const
{
    return FOwner.KJVBible();
}

TFrameBibleView* TMainChooser::FrameBible() const
{
    return FOwner.FrameBible();
}

TFrameDictView* TMainChooser::FrameDict() const
{
    return FOwner.FrameDict();
}

TFrameCommentView* TMainChooser::FrameComment() const
{
    return FOwner.FrameComment();
}

void TMainChooser::ShowBibleAuthorDetail(TQVBibleModule* Bible)
{
    FOwner.ShowBibleAuthorDetail(Bible);
}

void TMainChooser::ShowResourceAuthorDetail(TQVDictionaryModule* Resource)
{
    FOwner.ShowResourceAuthorDetail(Resource);
}

int TMainChooser::ModuleNum(const void* Module) const
{
    return FOwner.Library().ModuleNum(Module);
}

QMenu* TMainChooser::RenameUserModuleMenu(bool Commentary) const
{
    // True picks the submenu for user commentaries, false the one for user books; the three
    // methods below choose in the same way.
    return Commentary ? FOwner.UserModules().RenameUserCommentary1 : FOwner.UserModules().RenameUserBook1;
}

QMenu* TMainChooser::DeleteUserModuleMenu(bool Commentary) const
{
    return Commentary ? FOwner.UserModules().DeleteUserCommentary1 : FOwner.UserModules().DeleteUserBook1;
}

QMenu* TMainChooser::PrintUserModuleMenu(bool Commentary) const
{
    return Commentary ? FOwner.UserModules().PrintEntireUserCommentary1
                      : FOwner.UserModules().PrintEntireUserBook1;
}

QMenu* TMainChooser::ExportUserModuleMenu(bool Commentary) const
{
    return Commentary ? FOwner.UserModules().ExportUserCommentary1 : FOwner.UserModules().ExportUserBook1;
}
