/*
 * Builds the menus that depend on the open modules and keeps them in step. CreateMenus runs once
 * and stores the menu pointers; while these are null, UpdateMenus and BibleMenuClick do nothing.
 * The per-module lists are not updated when a module opens or closes: they are emptied and
 * refilled from the main window's module vectors each time their menu is about to show. A click
 * finds its module's place in the vector as it is then and passes that index to the main window.
 */
#include "mainwindow/widgets/commands/MainModuleMenus.h"

#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ModuleMenuItems.h"
#include "panels/widgets/PanelChrome.h"
#include "render/highlighter/BibleHighlighter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// `Parent` owns the menu through Qt's parent link, so nobody deletes it by hand.
QMenu* NewMenu(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* menu = new QMenu(Caption, Parent);
    menu->setObjectName(QLatin1String(Name));
    return menu;
}

/// Fills `Menu` with one checkable item per module of `Modules()`, `Current` checked, each calling
/// `Click` with the index its module has at the click.
template <class TModules, class TClick>
void FillModuleList(QMenu& Menu, TModules Modules, const void* Current, TClick Click)
{
    // Deletes the items of the previous opening; without it each opening would add the whole list
    // again.
    Menu.clear();
    for (const auto* module : Modules()) {
        QAction* item = Menu.addAction(ModuleMenuText(module->ShortTitle(), module->Title()));
        item->setCheckable(true);
        // Compared by address, so a null `Current` (the panel shows nothing) leaves every item
        // unchecked.
        item->setChecked(module == Current);
        ConnectModuleItem(item, module, Modules, Click);
    }
}

} // namespace

TMainModuleMenus::TMainModuleMenus(TMain& Owner) : QObject(&Owner), FOwner(Owner) {}

// The actions are the same objects the panels, searches and user-module commands hold, not copies.
// Disabling one through these menus therefore also disables it wherever else it is shown, along
// with its shortcut.
void TMainModuleMenus::CreateMenus(QAction* Before, QAction* Toggle)
{
    QMenuBar* bar = FOwner.menuBar();
    TMainSearch& search = FOwner.Search();
    TMainPanels& panels = FOwner.Panels();
    TMainUserModules& user = FOwner.UserModules();

    DictionaryMenu = NewMenu(bar, "DictionaryMenu", QStringLiteral("Boo&k"));
    DictionaryMenu->addAction(panels.ActionViewDict);
    DictionaryMenu->addAction(search.ActionSearchDictionary);
    DictionaryMenu->addAction(user.ActionCopyBookRange);
    DictionaryMenu->addSeparator();
    AllBooksMenu = DictionaryMenu->addMenu(QStringLiteral("All Books and Dictionaries"));
    AllBooksMenu->setObjectName(QStringLiteral("AllBooksMenu"));
    DictionaryMenu->addAction(FOwner.ActionChooseBook);
    connect(AllBooksMenu, &QMenu::aboutToShow, this, &TMainModuleMenus::FillBookList);

    CommentaryMenu = NewMenu(bar, "CommentaryMenu", QStringLiteral("&Commentary"));
    CommentaryMenu->addAction(panels.ActionViewComment);
    CommentaryMenu->addAction(search.ActionSearchCommentary);
    CommentaryMenu->addAction(user.ActionCopyCommentRange);
    CommentaryMenu->addSeparator();
    AllCommentariesMenu = CommentaryMenu->addMenu(QStringLiteral("All Commentaries"));
    AllCommentariesMenu->setObjectName(QStringLiteral("AllCommentariesMenu"));
    CommentaryMenu->addAction(FOwner.ActionChooseCommentary);
    connect(AllCommentariesMenu, &QMenu::aboutToShow, this, &TMainModuleMenus::FillCommentaryList);

    // Both go in front of the same action, so the order of the calls is the order on the bar: Book
    // first, then Commentary between Book and `Before`.
    bar->insertMenu(Before, DictionaryMenu);
    bar->insertMenu(Before, CommentaryMenu);

    // The Bible panel's display toggles, its compare menu (built when the Bible menu opens) and the
    // user highlighting.
    QMenu* bible = FOwner.BibleMenu;
    TFrameBibleView* frame = FOwner.FrameBible();
    bible->addSeparator();
    bible->addActions({frame->ActionShowMargin, frame->ActionToggleFootnotes,
                       frame->ActionToggleCommentaryLinks, frame->ActionToggleDictionaryLinks,
                       frame->ActionToggleParaMode});
    bible->addSeparator();
    // This is the Bible panel's own popup shown as a submenu; PreparePUCompareVersion refills it,
    // and this class only keeps the pointer.
    CompareVersionMenu = frame->PUCompareVersion;
    bible->addMenu(CompareVersionMenu);
    bible->addSeparator();
    ToggleHighlighting = Toggle;
    // `Toggle` may be null; the Bible menu then has no switch, and BibleMenuClick skips its check
    // mark.
    if (ToggleHighlighting)
        bible->addAction(ToggleHighlighting);
    ShowVerseswithHighlighting1 =
        bible->addMenu(QStringLiteral("Show Verses with User Highlighting or Underlining..."));
    ShowVerseswithHighlighting1->setObjectName(QStringLiteral("ShowVerseswithHighlighting1"));
    connect(bible, &QMenu::aboutToShow, this, &TMainModuleMenus::BibleMenuClick);
    // Run once right away, so that the submenus have their items and enabled state before the
    // first opening.
    BibleMenuClick();
}

void TMainModuleMenus::EnableMenu(QMenu& Menu, bool Enabled)
{
    // A submenu counts as an item through its menu action, so "All Books and Dictionaries" turns
    // grey with the rest.
    for (QAction* item : Menu.actions())
        if (!item->isSeparator())
            item->setEnabled(Enabled);
    Menu.menuAction()->setEnabled(Enabled);
}

void TMainModuleMenus::UpdateMenus()
{
    // May be called before CreateMenus has run; there is nothing to update then.
    if (!DictionaryMenu)
        return;
    // A module type that comes back enables everything again.
    const bool books = !FOwner.Dictionaries().empty();
    EnableMenu(*DictionaryMenu, books);
    // The panel is only hidden here. When books come back, this method enables the menu but does
    // not show the panel again.
    if (!books)
        FOwner.Panels().HideDictionary();
    const bool commentaries = !FOwner.Commentaries().empty();
    EnableMenu(*CommentaryMenu, commentaries);
    if (!commentaries)
        FOwner.Panels().HideCommentary();
}

void TMainModuleMenus::FillBookList()
{
    const TMain* owner = &FOwner;
    // The getter's return type is spelled out because a plain lambda would return a copy of the
    // vector at each call.
    FillModuleList(
        *AllBooksMenu,
        [owner]() -> const std::vector<TQVDictionaryModule*>& { return owner->Dictionaries(); },
        FOwner.FrameDict()->CurrentDictionary(),
        [this](int Index) { FOwner.DictionaryMenuItemClick(Index); });
}

void TMainModuleMenus::FillCommentaryList()
{
    const TMain* owner = &FOwner;
    FillModuleList(
        *AllCommentariesMenu,
        [owner]() -> const std::vector<TQVCommentaryModule*>& { return owner->Commentaries(); },
        FOwner.FrameComment()->CurrentCommentary(),
        [this](int Index) { FOwner.CommentaryMenuItemClick(Index); });
}

void TMainModuleMenus::BibleMenuClick()
{
    if (!CompareVersionMenu)
        return;
    // Enabled with two Bibles outside paragraph mode, with "None" and one item per Bible.
    FOwner.FrameBible()->PreparePUCompareVersion();

    QMenu& marked = *ShowVerseswithHighlighting1;
    marked.clear();
    // setChecked does not emit `triggered`, so bringing the check mark up to date does not run the
    // switch's command.
    if (ToggleHighlighting)
        ToggleHighlighting->setChecked(Properties.BibleViewProperties.ShowUserHighlights);
    const TBibleHighlighter* highlighter = FOwner.UserHighlighter();
    // The order matters: the null test of `highlighter` comes before its use, and the loop below
    // relies on it having passed.
    const bool any =
        Properties.BibleViewProperties.ShowUserHighlights && highlighter && highlighter->MarkupExists();
    marked.menuAction()->setEnabled(any);
    if (!any)
        return;
    const TMain* owner = &FOwner;
    for (const TQVBibleModule* bible : FOwner.Bibles()) {
        // Markup is looked up by short title, so a Bible without any gets no item.
        if (!highlighter->ContainsMarkup(bible->ShortTitle()))
            continue;
        QAction* item = marked.addAction(ModuleMenuText(bible->ShortTitle(), bible->Title()));
        ConnectModuleItem(
            item, bible, [owner]() -> const std::vector<TQVBibleModule*>& { return owner->Bibles(); },
            [this](int Index) { FOwner.ListMarkupVersesMenuClick(Index); });
    }
}
