/*
 * Builds the Devotional and Bookmarks menus and carries out their commands on the main window's
 * panels. The bookmarks and titles are read from and written to the shared `Properties`, so a
 * change made here is a change to the settings at once. CreateMenus comes first: it makes the
 * actions that UpdateActions later captions and enables, and each command that alters a slot or
 * title ends by calling UpdateActions. Slots are 0 to 9, but the menus and the titles dialog list
 * them as 1 to 9 and then 0. Modules are remembered by short title and looked up again at each
 * use, because they may be opened and closed in between.
 */
#include "mainwindow/widgets/commands/MainBookmarks.h"

#include "mainwindow/state/BookmarkTexts.h"
#include "mainwindow/widgets/commands/BookmarkDialogs.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/models/PanelMenuTexts.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

/// Help topics of the dialogs.
constexpr int kBookmarkHelpContext = 1460;
constexpr int kDevotionHelpContext = 1440;
/// The devotional commentary.
const QString kDevotionalCommentary = QStringLiteral("SME");

/// Slot of the n-th item: bookmarks 1 .. 9 first, then 10 (slot 0).
constexpr int SlotOfItem(int Item)
{
    // Item 0 gives slot 1, item 8 gives slot 9, and item 9 gives (9 + 1) % 10 = 0, the order of
    // the digit keys on a keyboard.
    return (Item + 1) % 10;
}

// True when the focus is on `Widget` itself or on something inside it; isAncestorOf does not count
// the widget as its own ancestor, hence the separate comparison. A null widget, or no focus at
// all, gives false, so callers may pass a panel that does not exist.
bool HasFocusWithin(const QWidget* Widget)
{
    const QWidget* focus = QApplication::focusWidget();
    return Widget && focus && (focus == Widget || Widget->isAncestorOf(focus));
}

} // namespace

TMainBookmarks::TMainBookmarks(TMain& Owner) : QObject(&Owner), FOwner(Owner) {}

// Defined here, where the dialog classes are complete: the header only forward-declares them, and
// the unique_ptr members need the full types to delete them.
TMainBookmarks::~TMainBookmarks() = default;

// Builds everything once, then fills in the captions. The bookmark actions are made with empty
// texts, because UpdateActions derives them from the slots and titles.
void TMainBookmarks::CreateMenus(QAction* DevotionalBefore, QAction* BookmarksBefore)
{
    QMenuBar* bar = FOwner.menuBar();
    const auto make = [this](const QString& Name, const QString& Caption, const QKeySequence& Shortcut = {}) {
        auto* action = new QAction(Caption, &FOwner);
        action->setObjectName(Name);
        action->setShortcut(Shortcut);
        // Adding the action to the main window ties its shortcut to that window, independently of
        // the menu that shows it.
        FOwner.addAction(action);
        return action;
    };

    DevotionalMenu = new QMenu(QStringLiteral("&Devotional"), bar);
    DevotionalMenu->setObjectName(QStringLiteral("DevotionalMenu"));
    bar->insertMenu(DevotionalBefore, DevotionalMenu);
    ActionMornDevotion = make(QStringLiteral("ActionMornDevotion"), QStringLiteral("This Morning's Devotion"));
    ActionEveDevotion = make(QStringLiteral("ActionEveDevotion"), QStringLiteral("This Evening's Devotion"));
    ActionPickDevotion = make(QStringLiteral("ActionPickDevotion"), QStringLiteral("Select a Day/Time..."));
    connect(ActionMornDevotion, &QAction::triggered, this, [this] { TodaysDevotion(true); });
    connect(ActionEveDevotion, &QAction::triggered, this, [this] { TodaysDevotion(false); });
    connect(ActionPickDevotion, &QAction::triggered, this, &TMainBookmarks::PickDevotion);
    DevotionalMenu->addActions({ActionMornDevotion, ActionEveDevotion, ActionPickDevotion});

    BookmarksMenu = new QMenu(QStringLiteral("Book&marks"), bar);
    BookmarksMenu->setObjectName(QStringLiteral("BookmarksMenu"));
    bar->insertMenu(BookmarksBefore, BookmarksMenu);
    QMenu* setMenu = new QMenu(QStringLiteral("Set Bookmark"), BookmarksMenu);
    setMenu->setObjectName(QStringLiteral("SetBookmarkMenu"));
    QMenu* clearMenu = new QMenu(QStringLiteral("Clear Bookmark"), BookmarksMenu);
    clearMenu->setObjectName(QStringLiteral("ClearBookmarkMenu"));
    for (int item = 0; item < 10; ++item) {
        const int slot = SlotOfItem(item);
        // The digit keys have consecutive codes, so slot 1 gives Key_1 and slot 0 gives Key_0:
        // Ctrl+digit goes to the bookmark and Ctrl+Shift+digit sets it.
        const auto digit = Qt::Key(Qt::Key_0 + slot);
        QAction* go = make(QStringLiteral("ActionGoBookmark%1").arg(slot), QString(), QKeySequence(Qt::CTRL | digit));
        QAction* set = make(QStringLiteral("ActionSetBookmark%1").arg(slot), QString(),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | digit));
        QAction* clear = make(QStringLiteral("ActionClearBookmark%1").arg(slot), QString());
        // The slot is captured by value, since the lambda runs long after this pass of the loop
        // has ended.
        connect(go, &QAction::triggered, this, [this, slot] { GoBookmark(slot); });
        connect(set, &QAction::triggered, this, [this, slot] { SetBookmark(slot); });
        connect(clear, &QAction::triggered, this, [this, slot] { ClearBookmark(slot); });
        // Stored by slot and not by menu position, so the arrays share their index with
        // `Properties.Bookmarks`, while the menus below are filled in item order.
        ActionGoBookmark[std::size_t(slot)] = go;
        ActionSetBookmark[std::size_t(slot)] = set;
        ActionClearBookmark[std::size_t(slot)] = clear;
        BookmarksMenu->addAction(go);
        setMenu->addAction(set);
        clearMenu->addAction(clear);
    }
    ActionClearAllBookmarks = make(QStringLiteral("ActionClearAllBookmarks"), QStringLiteral("Clear &All Bookmarks"));
    ActionSetTitles = make(QStringLiteral("ActionSetTitles"), QStringLiteral("Bookmark Titles..."));
    connect(ActionClearAllBookmarks, &QAction::triggered, this, &TMainBookmarks::ClearAllBookmarks);
    connect(ActionSetTitles, &QAction::triggered, this, &TMainBookmarks::SetTitles);
    BookmarksMenu->addSeparator();
    BookmarksMenu->addMenu(setMenu);
    BookmarksMenu->addMenu(clearMenu);
    // Comes after the loop so that the clear-all command stands below the ten single ones.
    clearMenu->addSeparator();
    clearMenu->addAction(ActionClearAllBookmarks);
    BookmarksMenu->addSeparator();
    BookmarksMenu->addAction(ActionSetTitles);

    // Modules may come and go while the menus are closed, so captions and enabled states are
    // worked out again each time one of them is about to open.
    for (QMenu* menu : {BookmarksMenu, setMenu, clearMenu, DevotionalMenu})
        connect(menu, &QMenu::aboutToShow, this, &TMainBookmarks::UpdateActions);
    UpdateActions();
}

void TMainBookmarks::AddProverbItem(QAction* Proverb)
{
    // `TodaysProverb2` doubles as the mark that the item was added: a second call does nothing,
    // and so does a call before CreateMenus.
    if (!DevotionalMenu || !Proverb || TodaysProverb2)
        return;
    DevotionalMenu->addSeparator();
    TodaysProverb2 = Proverb;
    DevotionalMenu->addAction(Proverb);
}

QString TMainBookmarks::Title(int Slot) const
{
    // The title list may be shorter than the number of slots; a slot beyond its end simply has no
    // title.
    return Slot < Properties.BookmarkTitles.Count() ? Properties.BookmarkTitles[Slot] : QString();
}

int TMainBookmarks::CommentaryIndex(const QString& ShortTitle) const
{
    // The index returned is a position in the owner's current list, good only until that list
    // changes, so callers fetch it just before use. Null entries are skipped.
    const auto& commentaries = FOwner.Commentaries();
    for (std::size_t i = 0; i < commentaries.size(); ++i)
        if (commentaries[i] && commentaries[i]->ShortTitle() == ShortTitle)
            return int(i);
    return -1;
}

bool TMainBookmarks::BookOpen(const QString& ShortTitle) const
{
    for (const TQVDictionaryModule* book : FOwner.Dictionaries())
        if (book && book->ShortTitle() == ShortTitle)
            return true;
    return false;
}

void TMainBookmarks::UpdateActions()
{
    // Without the menus there are no actions to update, and the pointers in the arrays would still
    // be null.
    if (!BookmarksMenu)
        return;
    for (int slot = 0; slot < kBookmarkCount; ++slot) {
        const TBookmark& bookmark = Properties.Bookmarks[std::size_t(slot)];
        const QString title = Title(slot);
        QAction* go = ActionGoBookmark[std::size_t(slot)];
        go->setText(GoBookmarkCaption(slot, bookmark, title));
        // Type 0 is a Bible verse, which needs no particular module. Type 1 names a commentary and
        // type 2 a book, and both can be followed only while that module is open. Other values
        // disable the item.
        switch (bookmark.ModuleType) {
        case 0:
            go->setEnabled(true);
            break;
        case 1:
            go->setEnabled(CommentaryIndex(bookmark.ModuleName) >= 0);
            break;
        case 2:
            go->setEnabled(BookOpen(bookmark.ModuleName));
            break;
        default:
            go->setEnabled(false);
        }
        ActionSetBookmark[std::size_t(slot)]->setText(SetBookmarkCaption(slot, title));
        ActionClearBookmark[std::size_t(slot)]->setText(ClearBookmarkCaption(slot, title));
    }
    // The readings need the devotional links and the devotional commentary; both may come and go.
    const bool devotions = FOwner.DevotionLinks().Count() > 0 && CommentaryIndex(kDevotionalCommentary) >= 0;
    for (QAction* action : {ActionMornDevotion, ActionEveDevotion, ActionPickDevotion})
        action->setEnabled(devotions);
}

// Offers the places shown in the three panels and stores the chosen one in the slot. The choice
// numbers 0, 1 and 2 equal the stored module types. The Bible panel and the KJV are required, as
// verse captions come from the KJV; the other two panels may be absent.
void TMainBookmarks::SetBookmark(int Slot)
{
    if (Slot < 0 || Slot >= kBookmarkCount)
        return;
    TFrameBibleView* bible = FOwner.FrameBible();
    TFrameCommentView* comment = FOwner.FrameComment();
    TFrameDictView* dict = FOwner.FrameDict();
    const TQVBibleModule* kjv = FOwner.KJVBible();
    if (!bible || !kjv)
        return;
    if (!FBookmarkDialog) {
        FBookmarkDialog = std::make_unique<TDlgBookmark>(&FOwner);
        connect(FBookmarkDialog.get(), &TDlgBookmark::HelpRequested, this,
                [this] { FOwner.ShowHelpContext(kBookmarkHelpContext); });
    }
    TDlgBookmark& dialog = *FBookmarkDialog;
    TBookmark& bookmark = Properties.Bookmarks[std::size_t(Slot)];
    dialog.LabelSetNo->setText(BookmarkDialogSlotText(Slot));
    dialog.LabelCurrently->setText(BookmarkDialogCurrentText(bookmark));

    // Read once before the dialog opens, so the caption offered and the verse stored are the same.
    const int verse = bible->Verse();
    const TQVCommentaryModule* commentary = comment ? comment->CurrentCommentary() : nullptr;
    const TQVDictionaryModule* book = dict ? dict->CurrentDictionary() : nullptr;
    const bool entryShown = book && dict->Entry() >= 0;
    QStringList choices;
    choices << LongVerseCaption(*kjv, verse);
    // Commentary entries count from 0 and verses from 1, so entry 0 is captioned as verse 1.
    choices << (FOwner.Commentaries().empty() || !commentary
                    ? QStringLiteral("(no commentaries loaded)")
                    : QStringLiteral("%1: %2").arg(commentary->ShortTitle(), ShortVerseCaption(*kjv, comment->Entry() + 1)));
    // All three choices are filled in even when a panel has nothing to offer, because the dialog's
    // answer is read by position.
    if (FOwner.Dictionaries().empty() || !book)
        choices << QStringLiteral("(no dictionaries loaded)");
    else if (!entryShown)
        choices << QStringLiteral("(no dictionary entry selected)");
    else
        choices << QStringLiteral("%1: %2").arg(book->ShortTitle(), dict->EntryTitle());
    dialog.SetChoices(choices);
    // Preselects the panel the user was working in: the book panel gives 2, the commentary panel
    // 1, and anything else the Bible verse. It must be asked before exec, which moves the focus to
    // the dialog.
    dialog.SetItemIndex(HasFocusWithin(dict) ? 2 : HasFocusWithin(comment) ? 1 : 0);

    // Cancelling returns before `bookmark`, a reference into the settings, is written.
    if (dialog.exec() != QDialog::Accepted)
        return;
    switch (dialog.ItemIndex()) {
    case 0: {
        const TQVBibleModule* shown = bible->CurrentBible();
        bookmark.ModuleType = 0;
        // Records the short title of the Bible on show, or the KJV's when none is. GoBookmark uses
        // only the verse number for this type, so the verse opens in whichever Bible the panel
        // then has.
        bookmark.ModuleName = shown ? shown->ShortTitle() : kjv->ShortTitle();
        bookmark.Entry = verse;
        bookmark.EntryTitle = LongVerseCaption(*kjv, verse);
        break;
    }
    case 1:
        // Accepting a choice that has no entry behind it leaves the slot as it was.
        if (commentary && comment->Entry() >= 0)
            bookmark = CommentaryBookmark(bookmark, commentary->ShortTitle(), comment->Entry(),
                                          ShortVerseCaption(*kjv, comment->Entry() + 1));
        break;
    case 2:
        // `entryShown` also implies that `book` and `dict` are not null.
        if (entryShown)
            bookmark = BookBookmark(bookmark, book->ShortTitle(), dict->EntryTitle());
        break;
    default:
        break;
    }
    UpdateActions();
}

// Follows the slot by its type. The module is looked up afresh even though UpdateActions may have
// disabled the item, since that state can be older than the last change to the open modules.
void TMainBookmarks::GoBookmark(int Slot)
{
    if (Slot < 0 || Slot >= kBookmarkCount)
        return;
    const TBookmark& bookmark = Properties.Bookmarks[std::size_t(Slot)];
    switch (bookmark.ModuleType) {
    case 0:
        if (FOwner.FrameBible())
            FOwner.FrameBible()->SetVerse(bookmark.Entry);
        break;
    case 1: {
        // Only the commentary the bookmark names: never another one in its place.
        const int index = CommentaryIndex(bookmark.ModuleName);
        if (index < 0 || !FOwner.FrameComment()) {
            FOwner.SetStatusText(QStringLiteral("The commentary \"%1\" of this bookmark is not open.")
                                     .arg(bookmark.ModuleName),
                                 false);
            break;
        }
        FOwner.ShowCommentary();
        FOwner.FrameComment()->LoadModuleAndEntryByVerse(index, bookmark.Entry, false, 0, 0);
        break;
    }
    case 2: {
        TFrameDictView* dict = FOwner.FrameDict();
        if (!BookOpen(bookmark.ModuleName) || !dict) {
            FOwner.SetStatusText(
                QStringLiteral("The book \"%1\" of this bookmark is not open.").arg(bookmark.ModuleName),
                false);
            break;
        }
        // The panel is switched to the named book first; only then does CurrentDictionary give the
        // list in which the entry is sought.
        FOwner.ShowDictionary();
        dict->SetDictByName(bookmark.ModuleName);
        if (const TQVDictionaryModule* book = dict->CurrentDictionary()) {
            // The entry is found by its title, not by a stored number. If the title is not in the
            // book, the book stays open and no entry is loaded.
            const int index = book->EntryTitles().IndexOf(bookmark.EntryTitle);
            if (index >= 0)
                dict->LoadEntryTextByNum(index, 0, 0);
        }
        break;
    }
    default:
        break;
    }
}

void TMainBookmarks::ClearBookmark(int Slot)
{
    if (Slot < 0 || Slot >= kBookmarkCount)
        return;
    TBookmark& bookmark = Properties.Bookmarks[std::size_t(Slot)];
    // The slot is reset to a default bookmark, except for its scroll point, which is carried over.
    // The slot's title is kept in a separate list and also survives.
    const int scrollPoint = bookmark.ScrollPoint;
    bookmark = TBookmark();
    bookmark.ScrollPoint = scrollPoint;
    UpdateActions();
}

void TMainBookmarks::ClearAllBookmarks()
{
    for (int slot = 0; slot < kBookmarkCount; ++slot)
        ClearBookmark(slot);
}

void TMainBookmarks::SetTitles()
{
    if (!FTitlesDialog) {
        FTitlesDialog = std::make_unique<TDlgTitleBmarks>(&FOwner);
        connect(FTitlesDialog.get(), &TDlgTitleBmarks::HelpRequested, this,
                [this] { FOwner.ShowHelpContext(kBookmarkHelpContext); });
    }
    TDlgTitleBmarks& dialog = *FTitlesDialog;
    for (int row = 0; row < kBookmarkCount; ++row) {
        // Row 0 of the dialog is slot 1 and row 9 is slot 0; the loop that stores the titles must
        // use the same mapping.
        const int slot = SlotOfItem(row);
        dialog.SetRow(row, BookmarkTitleRowKey(slot, Properties.Bookmarks[std::size_t(slot)]), Title(slot));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The list is padded with empty titles first, because SetStrings below writes by slot: row 0
    // already addresses index 1.
    while (Properties.BookmarkTitles.Count() < kBookmarkCount)
        Properties.BookmarkTitles.Add(QString());
    for (int row = 0; row < kBookmarkCount; ++row)
        Properties.BookmarkTitles.SetStrings(SlotOfItem(row), dialog.Title(row).trimmed());
    UpdateActions();
}

void TMainBookmarks::TodaysDevotion(bool Morning)
{
    // Taken once, so that month and day belong to the same date even around midnight.
    const QDate today = Today();
    ShowDevotion(today.month(), today.day(), Morning);
}

void TMainBookmarks::PickDevotion()
{
    if (!FDevotionDialog) {
        FDevotionDialog = std::make_unique<TDlgDevotionPick>(FOwner.DevotionLinks(), &FOwner);
        connect(FDevotionDialog.get(), &TDlgDevotionPick::HelpRequested, this,
                [this] { FOwner.ShowHelpContext(kDevotionHelpContext); });
        // Asks this object's `Today` at each call instead of copying it, so a function assigned
        // later also reaches the dialog.
        FDevotionDialog->Today = [this] { return Today(); };
    }
    if (FDevotionDialog->exec() == QDialog::Accepted && FDevotionDialog->Day() > 0)
        ShowDevotion(FDevotionDialog->Month(), FDevotionDialog->Day(), FDevotionDialog->IsAM());
}

void TMainBookmarks::ShowDevotion(int Month, int Day, bool Morning)
{
    // The same key serves twice: it finds the verse in the devotional links, and at the end it is
    // what Find looks for in the commentary.
    const QString key = DevotionKey(Month, Day, Morning);
    const std::optional<int> verse = DevotionVerse(FOwner.DevotionLinks(), key);
    const TQVBibleModule* kjv = FOwner.KJVBible();
    // A missing link and a verse outside 1 to the KJV's verse count are reported alike, and no
    // panel moves. Without the KJV the upper limit is not checked.
    if (!verse || *verse < 1 || (kjv && *verse > kjv->NumberOfVerses())) {
        FOwner.SetStatusText(QStringLiteral("No devotional reading is listed for %1.").arg(key), false);
        return;
    }
    if (FOwner.FrameBible())
        FOwner.FrameBible()->SetVerse(*verse);
    const int index = CommentaryIndex(kDevotionalCommentary);
    // The Bible panel has already moved by now; without the devotional commentary the reading ends
    // there.
    if (index < 0 || !FOwner.FrameComment())
        return;
    // The commentary counts from 0, so verse 1 is entry 0. The entry is loaded before Find, which
    // needs its text in the panel.
    FOwner.FrameComment()->LoadModuleAndEntryByVerse(index, *verse - 1, false, 0, 0);
    FOwner.FrameComment()->Find(key, false);
}
