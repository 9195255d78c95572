/*
 * Fills the menus that act on a verse and carries out their commands. The fill functions turn
 * prepared item states or the module lists into actions, and each click hands the caller's
 * callback the index, tag or book address captured when the menu was filled. Modules can change
 * between filling and clicking, so the command functions test their input against MainModules
 * again before they call the editor, lookup or navigation services. Verses arrive numbered from 1.
 * The bookmark functions share one array of ten actions, indexed by slot, and work on Properties.
 */
#include "panels/widgets/VerseMenuCommands.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/models/ModuleRefs.h"
#include "panels/models/PanelMenuTexts.h"
#include "panels/widgets/PanelChrome.h"
#include "render/html/EditorServices.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"

#include <QAction>
#include <QMenu>

QAction* AddMenuItem(QMenu* menu, QObject* owner, const char* name, const char* caption, const char* hint)
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    action->setStatusTip(QString::fromUtf8(hint));
    // addAction made the menu the parent. With `owner` as parent the action survives a clear() of
    // the menu, which deletes only actions the menu owns.
    action->setParent(owner);
    return action;
}

QMenu* AddSubmenu(QMenu* menu, QWidget* parent, const char* name, const char* caption)
{
    auto* submenu = new QMenu(QString::fromUtf8(caption), parent);
    submenu->setObjectName(QLatin1String(name));
    // addMenu does not take ownership; `parent` deletes the submenu.
    menu->addMenu(submenu);
    return submenu;
}

// Does not apply `state.Checked`, so a checkable action keeps its mark.
void ApplyMenuItem(QAction* action, const TMenuItemState& state)
{
    action->setText(state.Caption);
    action->setVisible(state.Visible);
    action->setEnabled(state.Enabled);
    action->setData(state.Tag);
}

namespace {

/// Empties `menu` and takes title and enabled state from `state`.
void ResetSubmenu(QMenu* menu, const TMenuItemState& state)
{
    // Deletes the items of the previous fill together with their connections, so a refill does not
    // pile up entries.
    menu->clear();
    menu->setTitle(state.Caption);
    menu->setEnabled(state.Enabled);
}

} // namespace

// `onClick` gets the item's Tag, not its position in `items`: with tags 0 and 3, the second item
// calls onClick(3).
void FillCommentarySubmenu(QMenu* menu, const TMenuItemState& state, const std::vector<TMenuItemState>& items,
                           QObject* context, std::function<void(int Index)> onClick)
{
    ResetSubmenu(menu, state);
    for (const TMenuItemState& item : items) {
        QAction* action = menu->addAction(item.Caption);
        action->setCheckable(true);
        action->setChecked(item.Checked);
        action->setData(item.Tag);
        const int index = item.Tag;
        QObject::connect(action, &QAction::triggered, context, [onClick, index] { onClick(index); });
    }
}

// Resolves each Tag to the book's address now, because an index could point to another book once
// the list changes. A Tag outside the list still yields an item, which calls `onClick` with null.
void FillBookSubmenu(QMenu* menu, const TMenuItemState& state, const std::vector<TMenuItemState>& items,
                     QObject* context, std::function<void(const void* Book)> onClick)
{
    ResetSubmenu(menu, state);
    for (const TMenuItemState& item : items) {
        QAction* action = menu->addAction(item.Caption);
        action->setData(item.Tag);
        const void* book =
            MainModules && item.Tag >= 0 && item.Tag < static_cast<int>(MainModules->Dictionaries().size())
                ? static_cast<const void*>(MainModules->Dictionaries()[std::size_t(item.Tag)])
                : nullptr;
        QObject::connect(action, &QAction::triggered, context, [onClick, book] { onClick(book); });
    }
}

void SendVerseLinkToEditor(int V)
{
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    // The range test must precede the 16-bit cast, which would turn 65537 into verse 1.
    if (EditorForm && kjv && V >= 1 && V <= kjv->NumberOfVerses())
        EditorForm->InsertResourceLink(
            QStringLiteral("#%1# ").arg(kjv->ReadableVerseRef(std::uint16_t(V), false)));
}

void OpenVerseGuide(int V)
{
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    if (kjv && V >= 1 && V <= kjv->NumberOfVerses())
        MainLookups->LoadVerseGuide(
            V, V, QStringLiteral("Verse Guide: ") + kjv->ReadableVerseRef(std::uint16_t(V), false), false);
}

// The query is the letter with the unpadded number, so "G" and 25 give "G25". The search is
// requested even when there is no KJVSL Bible to name.
void SearchBibleForStrongs(const QString& Letter, int Number)
{
    if (!MainModules)
        return;
    const TQVBibleModule* kjvsl = MainModules->KJVSLBible();
    MainLookups->ExecuteBibleSearch(Letter + QString::number(Number), kjvsl ? kjvsl->ShortTitle() : QString(),
                                    true, nullptr);
}

void ShowCommentaryOnVerse(int Index, int V)
{
    // `Index` may date from an older list, hence the bounds test. The entry call counts verses
    // from 0, so verse 1 is passed as 0.
    if (MainModules && V > 0 && Index >= 0 && Index < static_cast<int>(MainModules->Commentaries().size()))
        MainNavigation->ShowCommentaryEntry(Index, V - 1);
}

void ShowBookReferencesToVerse(const void* Book, int V, TQVBibleModule* Bible)
{
    if (!MainModules || V < 1)
        return;
    // `Book` serves only as a key for finding the module in the current list and is not
    // dereferenced here.
    TQVDictionaryModule* book = LiveModule(MainModules->Dictionaries(), Book);
    if (!book)
        return; // the book went away since the menu was prepared
    const TEntryIndexArray entries = book->GetEntriesForVerse(V - 1);
    if (entries.empty())
        return;
    // A single entry opens directly; two or more are offered as a list. Both calls take the verse
    // counted from 1, unlike the lookup above.
    if (entries.size() < 2)
        MainNavigation->ShowDictionaryEntry(book, entries.front(), V, V);
    else
        MainNavigation->ShowResourceLinks(book, V, entries, Bible);
}

// Appends without clearing, so a caller that refills a menu must empty it first. A tag is the
// position in MainModules->Bibles(), and null entries are skipped but still counted: with a null
// at 1, the items carry 0 and 2. With `WithNone`, `IsChecked` must accept null.
void FillBibleMenu(QMenu* menu, bool WithNone,
                   const std::function<bool(const TQVBibleModule* Bible)>& IsChecked, QObject* context,
                   std::function<void(int Tag)> onClick)
{
    const auto add = [&](const QString& caption, int tag, bool checked) {
        QAction* item = menu->addAction(caption);
        item->setData(tag);
        item->setCheckable(true);
        item->setChecked(checked);
        // Captures copies, since the connection outlives this call and its parameters.
        QObject::connect(item, &QAction::triggered, context, [onClick, tag] { onClick(tag); });
    };
    if (WithNone)
        add(QStringLiteral("None"), -1, IsChecked(nullptr));
    if (!MainModules)
        return;
    const std::vector<TQVBibleModule*>& bibles = MainModules->Bibles();
    for (int i = 0; i < static_cast<int>(bibles.size()); ++i)
        if (const TQVBibleModule* bible = bibles[std::size_t(i)])
            add(ModuleMenuText(bible->ShortTitle(), bible->Title()), i, IsChecked(bible));
}

// The array index, the action's data and the digit in its name are all the slot, which the other
// bookmark functions rely on.
std::array<QAction*, 10> NewBookmarkActions(QWidget* owner, std::function<void(int Slot)> execute)
{
    std::array<QAction*, 10> actions{};
    for (int slot = 0; slot < 10; ++slot) {
        const QByteArray name = "ActionSetBookmark" + QByteArray::number(slot);
        QAction* action = NewPanelAction(owner, {name.constData(), name.constData(), "", -1, {}, false});
        action->setData(slot);
        QObject::connect(action, &QAction::triggered, owner, [execute, slot] { execute(slot); });
        actions[std::size_t(slot)] = action;
    }
    return actions;
}

void UpdateBookmarkActions(const std::array<QAction*, 10>& actions)
{
    for (int slot = 0; slot < 10; ++slot) {
        // The title list may hold fewer than ten entries; slots beyond its end get an empty title.
        const QString title =
            slot < Properties.BookmarkTitles.Count() ? Properties.BookmarkTitles.Strings(slot) : QString();
        actions[std::size_t(slot)]->setText(
            BookmarkCaption(slot, Properties.Bookmarks[std::size_t(slot)], title));
    }
}

// The menu does not take ownership of the actions, so the same array can serve several menus.
void AddBookmarkItems(QMenu* menu, const std::array<QAction*, 10>& actions)
{
    for (int slot = 1; slot <= 10; ++slot)
        menu->addAction(actions[std::size_t(slot % 10)]); // slot 0 last
}

// Returns false and leaves the slot untouched on bad input. Captions do not follow by themselves;
// UpdateBookmarkActions refreshes them.
bool SetBibleBookmark(int Slot, const TQVBibleModule* Bible, int V)
{
    if (!Bible || V < 1 || V > Bible->NumberOfVerses() || Slot < 0 || Slot >= 10)
        return false;
    TBookmark& slot = Properties.Bookmarks[std::size_t(Slot)];
    // The slot's old content is an input to its new value, so it must not be cleared beforehand.
    slot = BibleBookmark(*Bible, V, slot);
    return true;
}
