/*
 * Builds the user module menus and carries out the commands that create, rename and delete user
 * modules. `CreateActions` has to run before `UpdateMenus`, which fills the submenus from the
 * current module lists. A click arrives as an index into one of those lists, and `UserModuleAt`
 * turns it into a writable module or null. Creating and renaming get their names from `AskNames`,
 * which has them checked against `NameContext`. After a change the library's lists are brought up
 * to date first, because the tabs and menus are rebuilt from them.
 */
#include "mainwindow/widgets/usermodules/MainUserModules.h"

#include "mainwindow/state/MainFileHelpers.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/layouts/CustomLayoutManager.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/usermodules/ImportNameDlg.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ModuleMenuItems.h"
#include "panels/widgets/PanelChrome.h"
#include "platform/Exception.h"
#include "render/html/EditorServices.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

constexpr int kNameDialogHelpContext = 1470;

// Returns an empty string on success and the system's reason on failure, which `DeleteUserModule`
// puts in its warning. Direct removal is tried only when the recycle bin did not take the file.
QString DefaultDeleteModuleFile(const QString& FileName)
{
    if (DeleteFileToRecycleBin(FileName))
        return {};
    // No trash on this file system: the file goes outright, a link as itself (never its target).
    QFile file(FileName);
    if (file.remove())
        return {};
    return file.errorString();
}

/// The books, or the commentaries, of `Owner` as a list of books; made anew at each call.
std::function<std::vector<TQVDictionaryModule*>()> ModuleListOf(const TMain& Owner, bool Commentaries)
{
    // `Owner` is held by reference and its lists are read at call time, so a click after a reload
    // works on the current modules, not on those present when the menu was filled. The
    // commentaries are copied into base class pointers so that both kinds come back as one type.
    return [&Owner, Commentaries] {
        if (!Commentaries)
            return Owner.Dictionaries();
        return std::vector<TQVDictionaryModule*>(Owner.Commentaries().begin(), Owner.Commentaries().end());
    };
}

/// A caption of a per-module item: module names show as they are, on one line.
QString ModuleCaption(const QString& Format, const TQVDictionaryModule& Module)
{
    // The format `Delete %1 (%2)` with short title `MN` and title `My Notes` gives `Delete MN (My
    // Notes)`. Both names go into a single `arg` call, so a `%2` inside the short title is not
    // taken for a placeholder.
    return Format.arg(MenuText(Module.ShortTitle()), MenuText(Module.Title()));
}

} // namespace

// Deleting a file and choosing one are held as callable members, so the commands run them without
// naming the recycle bin or the file dialog. `getOpenFileName` returns an empty name on cancel,
// which the import commands take as the end.
TMainUserModules::TMainUserModules(TMain& Owner)
    : DeleteModuleFile(DefaultDeleteModuleFile),
      ChooseImportFile([&Owner](const QString& Caption, const QString& Filter) {
          return QFileDialog::getOpenFileName(&Owner, Caption, QString(), Filter);
      }),
      FOwner(Owner)
{
}

TMainUserModules::~TMainUserModules() = default;

void TMainUserModules::CreateActions(QMenu& UserMenu, QMenu& EditMenu)
{
    // Adds an item, stores it in its field and ties it to a handler given as a member function
    // pointer. The lambda drops the `checked` flag that `triggered` sends, since the handlers take
    // no arguments. With `this` as context, the connection ends when this object is destroyed.
    const auto action = [this](QMenu& Menu, QAction*& Field, const char* Name, const QString& Caption,
                               void (TMainUserModules::*Handler)()) {
        Field = Menu.addAction(Caption);
        Field->setObjectName(QLatin1String(Name));
        connect(Field, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
    };
    const auto submenu = [&UserMenu](QMenu*& Field, const char* Name, const QString& Caption) {
        Field = UserMenu.addMenu(Caption);
        Field->setObjectName(QLatin1String(Name));
        // The submenus start empty and disabled; `FillModuleMenus` enables them once there is a
        // module to list.
        Field->setEnabled(false);
    };
    action(UserMenu, ActionNewCommentary, "ActionNewCommentary",
           QStringLiteral("Create New User Commentary..."), &TMainUserModules::ActionNewCommentaryExecute);
    action(UserMenu, ActionNewBook, "ActionNewBook", QStringLiteral("Create New User Book..."),
           &TMainUserModules::ActionNewBookExecute);
    UserMenu.addSeparator();
    submenu(RenameUserCommentary1, "RenameUserCommentary1", QStringLiteral("Rename User Commentary"));
    submenu(RenameUserBook1, "RenameUserBook1", QStringLiteral("Rename User Book"));
    submenu(DeleteUserCommentary1, "DeleteUserCommentary1", QStringLiteral("Delete User Commentary"));
    submenu(DeleteUserBook1, "DeleteUserBook1", QStringLiteral("Delete User Book"));
    UserMenu.addSeparator();
    submenu(ExportUserCommentary1, "ExportUserCommentary1", QStringLiteral("Export User Commentary"));
    submenu(ExportUserBook1, "ExportUserBook1", QStringLiteral("Export User Book"));
    submenu(PrintEntireUserCommentary1, "PrintEntireUserCommentary1",
            QStringLiteral("Print Entire User Commentary"));
    submenu(PrintEntireUserBook1, "PrintEntireUserBook1", QStringLiteral("Print Entire User Book"));
    action(UserMenu, ActionPrintCommentary, "ActionPrintCommentary",
           QStringLiteral("Print Range of Comments..."), &TMainUserModules::ActionPrintCommentaryExecute);
    action(UserMenu, ActionPrintDict, "ActionPrintDict", QStringLiteral("Print Range of Book Entries..."),
           &TMainUserModules::ActionPrintDictExecute);
    action(UserMenu, ActionPrintCommentEntry, "ActionPrintCommentEntry",
           QStringLiteral("Print Commentary Panel Text..."),
           &TMainUserModules::ActionPrintCommentEntryExecute);
    action(UserMenu, ActionPrintBookEntry, "ActionPrintBookEntry", QStringLiteral("Print Book Panel Text..."),
           &TMainUserModules::ActionPrintBookEntryExecute);
    UserMenu.addSeparator();
    action(UserMenu, ActionImport3x, "ActionImport3x", QStringLiteral("Import Orrindel 3.x Note Set"),
           &TMainUserModules::ActionImport3xExecute);
    action(UserMenu, ActionImport4x, "ActionImport4x", QStringLiteral("Import Orrindel 4.x User Module"),
           &TMainUserModules::ActionImport4xExecute);

    EditMenu.addSeparator();
    action(EditMenu, ActionCopyCommentRange, "ActionCopyCommentRange",
           QStringLiteral("Copy Range of Comments..."), &TMainUserModules::ActionCopyCommentRangeExecute);
    action(EditMenu, ActionCopyBookRange, "ActionCopyBookRange",
           QStringLiteral("Copy a Range of Book Entries..."), &TMainUserModules::ActionCopyBookRangeExecute);
}

// --- the menus

void TMainUserModules::FillModuleMenus(bool Commentaries)
{
    // One row per submenu: the menu, the caption format and the handler, which receives the
    // module's list index. This lets a single loop fill the four menus of a kind.
    struct TItem
    {
        QMenu* Menu;
        const char* Format;
        std::function<void(int)> Click;
    };
    const std::vector<TItem> items =
        Commentaries
            ? std::vector<TItem>{{DeleteUserCommentary1, "Delete %1 (%2)",
                                  [this](int t) { DeleteUserCommentaryClick(t); }},
                                 {RenameUserCommentary1, "Rename %1 (%2)",
                                  [this](int t) { RenameUserCommentaryClick(t); }},
                                 {ExportUserCommentary1, "Export %1 (%2)",
                                  [this](int t) { ExportUserCommentaryClick(t); }},
                                 {PrintEntireUserCommentary1, "Print Complete %1 (%2)",
                                  [this](int t) { PrintUserCommentaryClick(t); }}}
            : std::vector<TItem>{
                  {DeleteUserBook1, "Delete %1 (%2)", [this](int t) { DeleteUserBookClick(t); }},
                  {RenameUserBook1, "Rename %1 (%2)", [this](int t) { RenameUserBookClick(t); }},
                  {ExportUserBook1, "Export %1 (%2)", [this](int t) { ExportUserBookClick(t); }},
                  {PrintEntireUserBook1, "Print Complete %1 (%2)", [this](int t) { PrintUserBookClick(t); }}};
    std::vector<TQVDictionaryModule*> modules;
    if (Commentaries)
        modules.assign(FOwner.Commentaries().begin(), FOwner.Commentaries().end());
    else
        modules = FOwner.Dictionaries();
    for (const TItem& item : items) {
        // Clearing deletes the actions the menu owns, and their connections with them, so no item
        // for a module that has since gone stays behind.
        item.Menu->clear();
        for (std::size_t i = 0; i < modules.size(); ++i) {
            // Read-only modules get no item but are still counted, so the stored number is the
            // place in the whole list. If the first of three modules is read-only, the items carry
            // 1 and 2, which is how `UserModuleAt` reads them.
            if (modules[i]->IsReadOnly())
                continue;
            QAction* entry = item.Menu->addAction(ModuleCaption(QLatin1String(item.Format), *modules[i]));
            entry->setData(int(i));
            // The module, not its place, is what the click acts on (see ModuleMenuItems.h).
            ConnectModuleItem(entry, modules[i], ModuleListOf(FOwner, Commentaries), item.Click);
        }
    }
    // The four menus were filled from the same modules with the same test, so the first one
    // answers for all of them.
    const bool any = !items.front().Menu->isEmpty();
    for (const TItem& item : items)
        item.Menu->setEnabled(any);
}

void TMainUserModules::UpdateMenus()
{
    // A null submenu means that `CreateActions` has not run yet; the fields used below would be
    // null as well.
    if (!DeleteUserCommentary1)
        return;
    FillModuleMenus(true);
    FillModuleMenus(false);
    ActionCopyCommentRange->setEnabled(!FOwner.Commentaries().empty());
    ActionCopyBookRange->setEnabled(!FOwner.Dictionaries().empty());
    // Printing needs a printer as well as a module, while the copy actions above depend on the
    // module lists alone.
    const bool printer = !FOwner.NoPrinterInstalled();
    ActionPrintCommentary->setEnabled(printer && !FOwner.Commentaries().empty());
    ActionPrintDict->setEnabled(printer && !FOwner.Dictionaries().empty());
    // These two copy the state of the range actions, so the range actions must be set first.
    ActionPrintCommentEntry->setEnabled(ActionPrintCommentary->isEnabled());
    ActionPrintBookEntry->setEnabled(ActionPrintDict->isEnabled());
}

void TMainUserModules::ActionPrintCommentEntryExecute()
{
    // With no commentary loaded there is no displayed text to print, and the command does nothing.
    if (!FOwner.Commentaries().empty())
        FOwner.FrameComment()->PrintDisplayedHTML();
}

void TMainUserModules::ActionPrintBookEntryExecute()
{
    if (!FOwner.Dictionaries().empty())
        FOwner.DoPrint(FOwner.FrameDict()->FrameResourceView1->DocumentSource());
}

// --- shared steps

void TMainUserModules::Message(const QString& Text, int Icon)
{
    // `Icon` arrives as a plain int and is cast back, so callers must pass one of the
    // `QMessageBox::Icon` values.
    ShowLayoutMessage(&FOwner, QMessageBox::Icon(Icon), Text, QMessageBox::Ok);
}

// Collects the titles and short titles of the Bibles, commentaries and books, and the entries of
// the user folder, for the check made on OK. The module in `Changing` and its file are left out,
// so a rename may keep the title and change just the abbreviation, or the reverse. With null
// nothing is left out.
TModuleNameContext TMainUserModules::NameContext(const TQVDictionaryModule* Changing) const
{
    TModuleNameContext context;
    for (const TQVBibleModule* bible : FOwner.Bibles())
        context.Taken.push_back({bible->Title(), bible->ShortTitle()});
    const auto addResource = [&context, Changing](const TQVDictionaryModule* module) {
        // Compared by address, not by name: another module with the same title still counts as
        // taken.
        if (module != Changing)
            context.Taken.push_back({module->Title(), module->ShortTitle()});
    };
    for (const TQVCommentaryModule* commentary : FOwner.Commentaries())
        addResource(commentary);
    for (const TQVDictionaryModule* book : FOwner.Dictionaries())
        addResource(book);
    // `entryList` returns names without a path, so the module's own path is cut down to its file
    // name before the comparison.
    const QString ownFile = Changing ? QFileInfo(Changing->FileName()).fileName() : QString();
    // Folders, hidden files and system entries are listed too, because each of them occupies a
    // name that a new module file could then not use.
    for (const QString& file :
         QDir(FOwner.UserFolder())
             .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (file != ownFile)
            context.UserFolderFiles << file;
    return context;
}

// `Title` and `Abbreviation` go both ways: they fill the edits and are overwritten only after OK.
// When the user cancels, the result is false and the caller's values are unchanged.
bool TMainUserModules::AskNames(const QString& Caption, const QString& Label,
                                const TQVDictionaryModule* Changing, QString& Title, QString& Abbreviation)
{
    TImportNameDlg dialog(&FOwner);
    dialog.setWindowTitle(Caption);
    dialog.SetHelpContext(kNameDialogHelpContext);
    dialog.LabelOldName->setText(Label);
    dialog.EditNewName->setText(Title);
    dialog.EditNewAbbreviation->setText(Abbreviation);
    dialog.NameChangingModule = Changing;
    dialog.NameContext = [this](const TQVDictionaryModule* module) { return NameContext(module); };
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // OK has already trimmed the edits and checked them, so the text can be taken as it stands.
    Title = dialog.EditNewName->text();
    Abbreviation = dialog.EditNewAbbreviation->text();
    return true;
}

bool TMainUserModules::EditorBusy(const QString& Text)
{
    // Renaming replaces a module's file and deleting removes it, so both commands ask here first
    // and stop while the editor is in use. True means that the user has already been told why.
    if (!EditorForm || !EditorForm->Editing())
        return false;
    Message(Text, QMessageBox::Information);
    return true;
}

// --- creating

void TMainUserModules::ActionNewCommentaryExecute()
{
    QString title, abbreviation;
    if (!AskNames(QStringLiteral("Create User Commentary"),
                  QStringLiteral("Specify commentary title and abbreviation."), nullptr, title, abbreviation))
        return;
    if (!CreateUserEditableCommentary(title, abbreviation, FOwner.UserFolder(), FOwner.KJVBible())) {
        Message(QStringLiteral("Error creating user commentary."), QMessageBox::Critical);
        return;
    }
    // Read before the reload, which rebuilds the panel's tabs, so that the new commentary opens at
    // the entry the user was on.
    const int entry = FOwner.FrameComment()->Entry();
    UpdateCommentariesAfterNew();
    const TQVCommentaryModuleArray& commentaries = FOwner.Commentaries();
    // The place is looked up after the reload, because the list is put in order again and the new
    // commentary need not be last. Without a match the first commentary is loaded.
    int index = 0;
    for (std::size_t i = 0; i < commentaries.size(); ++i)
        if (commentaries[i]->ShortTitle() == abbreviation)
            index = int(i);
    FOwner.FrameComment()->LoadModuleAndEntryByVerse(index, entry, true, 0, 0);
}

void TMainUserModules::ActionNewBookExecute()
{
    QString title, abbreviation;
    if (!AskNames(QStringLiteral("Create User Book"), QStringLiteral("Specify book title and abbreviation."),
                  nullptr, title, abbreviation))
        return;
    if (!CreateUserEditableBook(title, abbreviation, FOwner.UserFolder(), FOwner.KJVBible())) {
        Message(QStringLiteral("Error creating user book."), QMessageBox::Critical);
        return;
    }
    UpdateBooksAfterNew();
    const TQVDictionaryModuleArray& books = FOwner.Dictionaries();
    // `front()` on an empty list is undefined, so this test has to come before the first book is
    // taken as the fallback.
    if (books.empty())
        return;
    TQVDictionaryModule* book = books.front();
    for (TQVDictionaryModule* candidate : books)
        if (candidate->ShortTitle() == abbreviation)
            book = candidate;
    FOwner.FrameDict()->SetDictByClass(book);
    FOwner.ShowDictionary();
}

void TMainUserModules::UpdateBooksAfterNew()
{
    TModuleLibrary& library = FOwner.Library();
    // Must be read before the list is loaded again, as it tells whether the panel had books until
    // now. A panel that had some gets its tabs rebuilt; one that had none is initialized.
    const bool hadBooks = !library.Dictionaries().empty();
    library.LoadDictionaries(FOwner.UserFolder());
    library.OrderDictionaries();
    // Applied after loading, so that the exclusions in the settings reach the modules now in the
    // list.
    library.ApplyLinkFlags(Properties.ExcludeFromLinking);
    if (!library.Dictionaries().empty()) {
        if (hadBooks)
            FOwner.FrameDict()->ReInitTabs(library.Dictionaries());
        else
            FOwner.FrameDict()->Initialize(library.Dictionaries());
    }
    FOwner.UpdateMenus();
    FOwner.UpdateBibleTextDisplays(false);
    FOwner.InvalidateTOC();
}

// Takes the same steps in the same order as `UpdateBooksAfterNew`, with the favorite slots brought
// up to date in between. Both the create command and the imports come through here.
void TMainUserModules::UpdateCommentariesAfterNew()
{
    TModuleLibrary& library = FOwner.Library();
    const bool hadCommentaries = !library.Commentaries().empty();
    library.LoadCommentaries(FOwner.UserFolder());
    library.OrderCommentaries();
    library.ApplyLinkFlags(Properties.ExcludeFromLinking);
    if (!library.Commentaries().empty()) {
        if (hadCommentaries)
            FOwner.FrameComment()->ReInitTabs(library.Commentaries());
        else
            FOwner.FrameComment()->Initialize(library.Commentaries());
    }
    // Has to follow the load, since it reads the library's short names and the list of editable
    // commentaries.
    AddMostRecentUserCommentaryToFavoriteWidgets();
    FOwner.UpdateMenus();
    FOwner.UpdateBibleTextDisplays(false);
    FOwner.InvalidateTOC();
}

// Empties the slots whose commentary is no longer loaded, then puts the most recently built user
// commentary into the first empty slot. With slots A, X and B, where X is not loaded, X is cleared
// and the newest commentary takes the second place. When no slot is empty, it is not added.
void TMainUserModules::AddMostRecentUserCommentaryToFavoriteWidgets()
{
    const TStringList& shortNames = FOwner.Library().CommentShortNames();
    for (TFavoriteModuleWidget& widget : Properties.FavoriteModuleWidgets)
        if (shortNames.IndexOf(widget.ModuleAbbr) < 0)
            widget.ModuleAbbr.clear();
    const TQVCommentaryModule* latest = nullptr;
    TDateTime latestTime = 0;
    for (const TQVCommentaryModule* commentary : FOwner.EditCommentaries()) {
        const TDateTime built = commentary->BuildTime();
        // The first commentary is taken whatever its time. After that only a later time replaces
        // it, so of two equal times the earlier one in the list stays.
        if (!latest || built > latestTime) {
            latest = commentary;
            latestTime = built;
        }
    }
    if (!latest)
        return;
    // One commentary fills one slot: a commentary named by a slot already gets no second one.
    for (const TFavoriteModuleWidget& widget : Properties.FavoriteModuleWidgets)
        if (widget.ModuleAbbr.compare(latest->ShortTitle(), Qt::CaseInsensitive) == 0)
            return;
    for (TFavoriteModuleWidget& widget : Properties.FavoriteModuleWidgets)
        if (widget.ModuleAbbr.isEmpty()) {
            widget.ModuleAbbr = latest->ShortTitle();
            return;
        }
}

// --- renaming

TQVDictionaryModule* TMainUserModules::UserModuleAt(bool Commentary, int Tag) const
{
    // Stays null for a negative tag or one past the end of the list that `Commentary` selects.
    // Tags count from 0.
    TQVDictionaryModule* module = nullptr;
    if (Commentary && Tag >= 0 && Tag < int(FOwner.Commentaries().size()))
        module = FOwner.Commentaries()[std::size_t(Tag)];
    else if (!Commentary && Tag >= 0 && Tag < int(FOwner.Dictionaries().size()))
        module = FOwner.Dictionaries()[std::size_t(Tag)];
    // A read-only module gives null too, so the rename, delete, export and print handlers have one
    // null test to make for both cases.
    return module && !module->IsReadOnly() ? module : nullptr;
}

void TMainUserModules::RenameUserCommentaryClick(int Tag)
{
    if (TQVDictionaryModule* module = UserModuleAt(true, Tag))
        RenameUserModule(module, true);
}

void TMainUserModules::RenameUserBookClick(int Tag)
{
    if (TQVDictionaryModule* module = UserModuleAt(false, Tag))
        RenameUserModule(module, false);
}

void TMainUserModules::RenameUserModule(TQVDictionaryModule* Module, bool IsCommentary)
{
    if (EditorBusy(QStringLiteral("Please close the editor before renaming a user module.")))
        return;
    // Kept because `RenameModule` can change the module's short title, while the favorite slots
    // still hold the old one and are searched for it below.
    const QString oldShortTitle = Module->ShortTitle();
    QString title = Module->Title();
    QString abbreviation = Module->ShortTitle();
    // Passing `Module` keeps its present names from counting as taken by another module.
    if (!AskNames(IsCommentary ? QStringLiteral("Rename User Commentary")
                               : QStringLiteral("Rename User Book"),
                  QStringLiteral("%1 (%2)").arg(Module->Title(), Module->ShortTitle()), Module, title,
                  abbreviation))
        return;
    // A false return and an exception are treated alike: one message is shown, and the steps after
    // it run in both cases.
    bool renamed = false;
    try {
        // The module's file is replaced only once no library search reads it (the swap waits).
        renamed = Module->RenameModule(title, abbreviation);
    } catch (const Exception&) {
        renamed = false;
    }
    if (!renamed)
        Message(QStringLiteral("Renaming failed -- it may be necessary to restart Orrindel."),
                QMessageBox::Critical);
    // The lists take the names the module has now: the new ones, or after a failure the old ones.
    if (IsCommentary)
        for (TFavoriteModuleWidget& widget : Properties.FavoriteModuleWidgets)
            if (widget.ModuleAbbr.compare(oldShortTitle, Qt::CaseInsensitive) == 0)
                widget.ModuleAbbr = Module->ShortTitle();
    // The library is told before the tabs and menus are rebuilt, since they take their content
    // from its lists.
    FOwner.Library().ModuleRenamed(Module);
    if (IsCommentary)
        FOwner.FrameComment()->ReInitTabs(FOwner.Commentaries());
    else
        FOwner.FrameDict()->ReInitTabs(FOwner.Dictionaries());
    FOwner.UpdateMenus();
    FOwner.UpdateBibleTextDisplays(false);
    FOwner.InvalidateTOC();
}

// --- deleting

void TMainUserModules::DeleteUserCommentaryClick(int Tag)
{
    if (TQVDictionaryModule* module = UserModuleAt(true, Tag))
        DeleteUserModule(module, true);
}

void TMainUserModules::DeleteUserBookClick(int Tag)
{
    if (TQVDictionaryModule* module = UserModuleAt(false, Tag))
        DeleteUserModule(module, false);
}

// The order of steps matters. Clone panels and favorite slots let go of the module first, then it
// leaves the library, then the panels move to another module, and the file goes last. Answering
// anything but Yes leaves everything as it was.
void TMainUserModules::DeleteUserModule(TQVDictionaryModule* Module, bool IsCommentary)
{
    if (EditorBusy(QStringLiteral("Please close the editor before deleting a user module.")))
        return;
    if (ShowLayoutMessage(&FOwner, QMessageBox::Question,
                          QStringLiteral("Are you sure you wish to delete the entire user module %1 (%2)?")
                              .arg(Module->ShortTitle(), Module->Title()),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Done while `Module` is still in the library, so that no clone panel is left holding a module
    // that has been removed.
    FOwner.CloseClonePanelsWithModule(Module);
    if (IsCommentary)
        for (TFavoriteModuleWidget& widget : Properties.FavoriteModuleWidgets)
            if (widget.ModuleAbbr.compare(Module->ShortTitle(), Qt::CaseInsensitive) == 0)
                widget.ModuleAbbr.clear();
    // Copied now because `Module` must not be used once `RemoveModule` has run, and the name is
    // needed at the very end.
    const QString fileName = Module->FileName();
    {
        // A library search on its worker may be reading the module: its file is released after it.
        const TModuleChangeLock noSearch(ModuleSearchMutex());
        // The lock covers this one call and ends with the block, so searches are not held up while
        // the menus and panels are rebuilt.
        FOwner.Library().RemoveModule(Module);
    }
    FOwner.UpdateMenus();
    if (IsCommentary) {
        TFrameCommentView* panel = FOwner.FrameComment();
        // Read before the tabs are rebuilt, so that the first remaining commentary opens at the
        // same entry.
        const int entry = panel->Entry();
        panel->ReInitTabs(FOwner.Commentaries());
        if (!FOwner.Commentaries().empty()) {
            panel->LoadModuleAndEntryByVerse(0, entry, true, 0, 0);
        } else {
            // With no commentary left the panel is hidden and its viewer cleared, so the deleted
            // module's text does not remain in it.
            FOwner.Panels().HideCommentary();
            panel->ClearViewer();
        }
    } else {
        TFrameDictView* panel = FOwner.FrameDict();
        panel->ReInitTabs(FOwner.Dictionaries());
        if (!FOwner.Dictionaries().empty()) {
            // The first remaining book takes over; no entry is carried across, because entry
            // numbers of one book mean nothing in another.
            panel->SetDictByClass(FOwner.Dictionaries().front());
        } else {
            FOwner.Panels().HideDictionary();
            panel->ClearViewer();
        }
    }
    FOwner.UpdateBibleTextDisplays(false);
    FOwner.InvalidateTOC();
    // The file is deleted only after the library has let go of the module, as some systems refuse
    // to delete a file that is open. An empty reason means success. On failure the user gets a
    // warning, but the module has already left the lists.
    if (const QString reason = DeleteModuleFile(fileName); !reason.isEmpty())
        Message(QStringLiteral("The module file %1 could not be deleted: %2")
                    .arg(QDir::toNativeSeparators(fileName), reason),
                QMessageBox::Warning);
}
