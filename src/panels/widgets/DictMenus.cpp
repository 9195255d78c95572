/*
 * Supplies the menus, toolbar buttons and commands of the book and dictionary panel, on top of the
 * shared resource-panel menus. The commands keep no copy of the selection: they ask the panel for
 * its current book and entry each time they run, and a missing book or a negative entry means
 * there is nothing to act on. UpdateOwnActions turns that same state into enabled flags and
 * captions. Commands that change a book check permission again, let a helper do the prompting and
 * saving, and go on to refresh the displays only when the helper reports a save.
 */
#include "panels/widgets/DictMenus.h"

#include "modules/settings/QVProperties.h"
#include "panels/models/PanelMenuTexts.h"
#include "panels/models/UserEntryCommands.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/PanelChrome.h"
#include "render/html/EditingServices.h"
#include "render/html/EditorServices.h"
#include "render/html/MainServiceTypes.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/html/StudyTools.h"

#include <QAction>

#include <algorithm>

namespace {

// The values are matched by position, so their order must follow the fields of
// TResourcePanelTexts; swapping two strings would still compile and put the wrong text on a
// command.
const TResourcePanelTexts kDictTexts{
    "Copy all text from Book view",   "Load all verses referenced in the entry into the Verse List",
    "Module information...",          "Quick search this book",
    "Quick search this book (F3)",    7,
    "Send Book Entry Link to Editor",
};

} // namespace

// The base constructor takes the panel's picker, so the panel must have created vComboEdit before
// it creates this object. FView and the actions are set only after the base constructor has
// finished, which is why the menus are built in this body.
TDictMenus::TDictMenus(TFrameDictView* Panel)
    : TResourcePanelMenus(Panel, Panel->vComboEdit, kDictTexts), FView(Panel)
{
    ActionTopicGuideDct = NewPanelAction(Panel, {"ActionTopicGuideDct",
                                                 "Topic Guide for topic",
                                                 "Open topic and verse guide for this entry",
                                                 3,
                                                 {},
                                                 false});
    ActionNewEntry =
        NewPanelAction(Panel, {"ActionNewEntry", "Add New Entry...", "Add New Entry", 4, {}, false});
    ActionEditEntry =
        NewPanelAction(Panel, {"ActionEditEntry", "Edit Entry", "Edit This Entry", 5, {}, false});
    ActionDeleteEntry =
        NewPanelAction(Panel, {"ActionDeleteEntry", "Delete Entry", "Delete This Entry", 6, {}, false});
    ActionRenameEntry = NewPanelAction(Panel, {"ActionRenameEntry",
                                               "Rename this entry title...",
                                               "Rename the title of active entry (user books only)",
                                               -1,
                                               {},
                                               false});
    ableofContentsTool1 = new QAction(QStringLiteral("Table of Contents Tool..."), this);
    ableofContentsTool1->setObjectName(QStringLiteral("ableofContentsTool1"));
    // The lambdas read the panel when triggered, not now, so they follow later changes of book or
    // entry. With this object as context, Qt drops the connections when it is destroyed.
    connect(ActionTopicGuideDct, &QAction::triggered, this, [this] {
        if (StudyTools && FView->Entry() >= 0)
            StudyTools->TopicGuideLookup(FView->EntryTitle());
    });
    connect(ActionNewEntry, &QAction::triggered, this, [this] { NewEntry(); });
    connect(ActionEditEntry, &QAction::triggered, this, [this] { EditEntry(); });
    connect(ActionDeleteEntry, &QAction::triggered, this, [this] { DeleteEntry(); });
    connect(ActionRenameEntry, &QAction::triggered, this, [this] { RenameEntry(); });
    connect(ableofContentsTool1, &QAction::triggered, this, [this] {
        if (MainNavigation)
            MainNavigation->ShowTOCEntry(FView->CurrentDictionary(), FView->Entry());
    });

    // The actions must exist by this point because their pointers are handed over here. The
    // right-click menu and the toolbar get the same topic guide action, so setting its state once
    // serves both.
    BuildRightClickMenu(ActionTopicGuideDct, {ableofContentsTool1}, {ActionRenameEntry}, false);
    BuildTabMenu(QStringLiteral("All Books and Dictionaries"), TMainAction::maChooseBook);
    SetToolBarItems(ActionTopicGuideDct, {ActionEditEntry, ActionNewEntry, ActionDeleteEntry});
}

TQVDictionaryModule* TDictMenus::CurrentModule() const
{
    return FView->CurrentDictionary();
}

std::vector<TQVDictionaryModule*> TDictMenus::TabModules() const
{
    return MainModules ? MainModules->Dictionaries() : std::vector<TQVDictionaryModule*>();
}

void TDictMenus::AllTabsItemClick(int Index)
{
    if (MainNavigation)
        MainNavigation->DictionaryMenuItemClick(Index);
}

// Stores the shown entry in bookmark slot Tag, identified by book short title and entry title
// rather than by index. Without a book or an entry nothing is written.
void TDictMenus::SetBookmark(int Tag)
{
    const TQVDictionaryModule* book = FView->CurrentDictionary();
    // Tag is range-checked while still signed: -1 cast to std::size_t would become a huge index.
    if (!book || FView->Entry() < 0 || Tag < 0 || Tag >= kBookmarkCount)
        return;
    // A reference into the settings, so the assignment below changes the stored bookmark directly;
    // its old value is passed in to build the new one.
    TBookmark& bookmark = Properties.Bookmarks[std::size_t(Tag)];
    bookmark = BookBookmark(bookmark, book->ShortTitle(), FView->EntryTitle());
}

// Returns an empty string when there is no entry to link to.
QString TDictMenus::EditorLink() const
{
    const TQVDictionaryModule* book = FView->CurrentDictionary();
    if (!book || FView->Entry() < 0)
        return QString();
    return BookEditorLink(book->ShortTitle(), FView->EntryTitle());
}

bool TDictMenus::CloneEnabled() const
{
    return FView->Entry() != -1;
}

// Derives every state from the panel as it is now. The book can be null here, so CanAddBookEntry
// and CanChangeBookEntry must accept null.
void TDictMenus::UpdateOwnActions()
{
    const TQVDictionaryModule* book = FView->CurrentDictionary();
    const bool haveBooks = MainModules && !MainModules->Dictionaries().empty();
    if (!haveBooks || FView->Entry() == -1) {
        ActionTopicGuideDct->setEnabled(false);
    } else {
        const TTopicGuideTexts texts = TopicGuideTexts(FView->EntryTitle());
        ActionTopicGuideDct->setEnabled(true);
        ActionTopicGuideDct->setText(MenuText(texts.Caption));
        ActionTopicGuideDct->setToolTip(PlainHintText(texts.Hint));
    }
    ActionNewEntry->setEnabled(CanAddBookEntry(book));
    const bool change = CanChangeBookEntry(book, FView->Entry());
    ActionEditEntry->setEnabled(change);
    ActionDeleteEntry->setEnabled(change);
    if (!haveBooks || !book) {
        ActionRenameEntry->setEnabled(false);
        ActionRenameEntry->setText(QStringLiteral("Rename Entry Title..."));
    } else {
        ActionRenameEntry->setEnabled(change);
        // The caption names the entry only when it can be renamed: for an entry titled Grace, the
        // text given to MenuText is Rename Entry Title "Grace"...
        if (change)
            ActionRenameEntry->setText(
                MenuText(QStringLiteral("Rename Entry Title \"%1\"...").arg(FView->EntryTitle())));
    }
}

// Called once a new, renamed or deleted entry has been saved and the panel shows the result.
// EditEntry does not call it, as it only opens the editor.
void TDictMenus::BookChanged()
{
    MainEditing->InvalidateTOC();
    MainEditing->UpdateBibleTextDisplays(false);
}

void TDictMenus::NewEntry()
{
    TQVDictionaryModule* book = FView->CurrentDictionary();
    // Repeats the test behind the action's enabled flag, since the book may have changed after
    // that flag was last set. Past this line the book is dereferenced.
    if (!CanAddBookEntry(book))
        return;
    const TEntryCommandOutcome outcome = NewBookEntry(*book, Prompts());
    if (outcome.Result != TEntryCommandResult::ecrSaved)
        return;
    FView->ShowEntryAfterEdit(outcome.Entry);
    BookChanged();
}

void TDictMenus::RenameEntry()
{
    TQVDictionaryModule* book = FView->CurrentDictionary();
    if (!CanChangeBookEntry(book, FView->Entry()))
        return;
    const TEntryCommandOutcome outcome = RenameBookEntry(*book, FView->Entry(), Prompts());
    if (outcome.Result != TEntryCommandResult::ecrSaved)
        return;
    // Shows the index the helper returned, not the one held before, so the panel stays on the
    // entry even if the new title gives it another position.
    FView->ShowEntryAfterEdit(outcome.Entry);
    BookChanged();
}

void TDictMenus::EditEntry()
{
    TQVDictionaryModule* book = FView->CurrentDictionary();
    if (!CanChangeBookEntry(book, FView->Entry()))
        return;
    // The order matters: EditorForm is tested only after InitUserEditor has succeeded, and no
    // editor is started if either fails.
    if (MainEditing->InitUserEditor() && EditorForm)
        EditorForm->StartEditor(book, FView->Entry());
}

void TDictMenus::DeleteEntry()
{
    TQVDictionaryModule* book = FView->CurrentDictionary();
    if (!CanChangeBookEntry(book, FView->Entry()))
        return;
    const TEntryCommandOutcome outcome = DeleteBookEntry(*book, FView->Entry(), Prompts());
    if (outcome.Result != TEntryCommandResult::ecrSaved)
        return;
    // The other panels showing this book reload by title; this one shows the deleted entry's
    // neighbour itself.
    FView->SetIgnoreReload(true);
    // The flag must be cleared on both paths; if an exception left it set, this panel would go on
    // ignoring reloads. The exception is passed on to the caller.
    try {
        MainEditing->ReloadCmtyAndDictPanels(book);
    } catch (...) {
        FView->SetIgnoreReload(false);
        throw;
    }
    FView->SetIgnoreReload(false);
    // Taking the smaller of the two counts keeps the index valid for both entries and titles.
    const int count = std::min<int>(book->EntryCount(), book->EntryTitles().Count());
    // Stays at the returned index, or steps back when the end of the book was deleted. With five
    // entries and index 4 deleted, count is 4 and entry 3 is shown; deleting the only entry gives
    // count 0 and so -1, no entry.
    FView->ShowEntryAfterEdit(outcome.Entry < count ? outcome.Entry : count - 1);
    BookChanged();
}
