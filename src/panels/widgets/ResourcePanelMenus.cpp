/*
 * Builds the actions, right-click menu and tab menu that a resource panel shares with its sibling,
 * and keeps captions and enabled states in step with the panel. The constructor makes the shared
 * actions; a derived class then arranges them with BuildRightClickMenu, BuildTabMenu and
 * SetToolBarItems, adding items of its own, and a menu has to be built before it can pop up. A
 * right click decodes the link into FLinkedRefs, and the copy and audio commands read that stored
 * result later, when the user picks an item. What differs between panels comes through virtual
 * hooks such as CurrentModule and TabModules, while work beyond the panel goes to global services.
 */
#include "panels/widgets/ResourcePanelMenus.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/SafeClipboardText.h"
#include "panels/models/PanelMenuTexts.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/TextPanel.h"
#include "panels/widgets/UserEntryPromptBoxes.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/html/DialogServices.h"
#include "render/html/EditorServices.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/html/StudyTools.h"
#include "render/widgets/VerseClipboard.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

/// Chapter audio can play a single verse: available, with verse timing.
bool VerseAudioAvailable()
{
    // The pointer test has to come first: the two queries are skipped when no StudyTools service
    // exists.
    return StudyTools && StudyTools->IsAudioAvailable() && StudyTools->HasAudioVerseTiming();
}

// Makes a plain item without hint, image or shortcut. `owner` becomes its parent and deletes it;
// the callers here pass the menus object, so these items go when it goes.
QAction* NewItem(QObject* owner, const char* name, const QString& caption)
{
    auto* item = new QAction(caption, owner);
    item->setObjectName(QLatin1String(name));
    return item;
}

} // namespace

// Passing the panel to QObject makes it the parent, so the panel deletes this object and must
// outlive it. The menus are not built here because they need the derived class's own actions,
// which do not exist yet.
TResourcePanelMenus::TResourcePanelMenus(TFrameTextPanel* Panel, TQVVirtualComboEdit* Picker,
                                         const TResourcePanelTexts& Texts)
    : QObject(Panel), FPanel(Panel), FPicker(Picker), FPrompts(std::make_unique<TUserEntryPromptBoxes>(Panel))
{
    // Runs while the derived part is still unconstructed, so it must not call the pure virtual
    // hooks. It merely connects lambdas that reach them later, when an action is triggered.
    CreateSharedActions(Texts);
}

TResourcePanelMenus::~TResourcePanelMenus() = default;

// Takes ownership and destroys the previous object at once, so a reference obtained earlier from
// Prompts() must not be kept across this call. Prompts() dereferences the pointer, hence null must
// not be passed.
void TResourcePanelMenus::SetPrompts(std::unique_ptr<TUserEntryPrompts> Prompts)
{
    FPrompts = std::move(Prompts);
}

// Actions made through `make` get the panel as owner, the items from NewItem get this object.
// Wording in which the two panels differ is taken from `Texts`; the rest is fixed here.
void TResourcePanelMenus::CreateSharedActions(const TResourcePanelTexts& Texts)
{
    TFrameTextPanel* panel = FPanel;
    const auto make = [panel](const TPanelActionDef& def) { return NewPanelAction(panel, def); };
    ActionCopySelected =
        make({"ActionCopySelected", "Copy Selected Text", "Copy selected text to the clipboard", -1,
              QKeySequence(Qt::CTRL | Qt::Key_C), false});
    ActionSearchSelected = make({"ActionSearchSelected",
                                 "Search Bible for Selected Text",
                                 "Search Bible for selected text",
                                 -1,
                                 {},
                                 false});
    ActionCopyAll = make({"ActionCopyAll", "Copy All", Texts.CopyAllHint, -1, {}, false});
    ActionLoadVerseList =
        make({"ActionLoadVerseList", "Load all Referenced Verses", Texts.LoadVerseListHint, -1, {}, false});
    ActionShowAuthorDetail = make({"ActionShowAuthorDetail", Texts.AuthorDetailCaption, "", -1, {}, false});
    ActionQuickSearch = make({"ActionQuickSearch",
                              Texts.QuickSearchCaption,
                              Texts.QuickSearchHint,
                              Texts.QuickSearchImage,
                              {},
                              false});
    ActionAppendSelection =
        make({"ActionAppendSelection", "Append Selected Text", "Append selected text to clipboard", -1,
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), false});
    ActionFindInText = make({"ActionFindInText", "Find in displayed text...", "", -1, {}, false});
    // UpdateActions enables this action only while the picker has the focus. A disabled action
    // does not react to its shortcut, so elsewhere in the panel Escape stays free for other
    // handlers.
    ActionESC = make({"ActionESC", "ActionESC", "", -1, QKeySequence(Qt::Key_Escape), false});
    ActionClone = make({"ActionClone", "Clone Panel", "", -1, {}, false});
    for (int tag = 0; tag < int(ActionSetBookmark.size()); ++tag) {
        // The byte array must live until `make` returns, because the definition points into its
        // buffer. For tag 3 both name and caption become "ActionSetBookmark3"; the caption is a
        // placeholder until UpdateBookmarkActions writes the real one.
        const QByteArray name = "ActionSetBookmark" + QByteArray::number(tag);
        QAction* action = make({name.constData(), name.constData(), "", -1, {}, false});
        action->setData(tag);
        // The tag is captured by value, since the loop variable is gone by the time the action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, tag] { SetBookmark(tag); });
        ActionSetBookmark[std::size_t(tag)] = action;
    }

    connect(ActionCopySelected, &QAction::triggered, this, [this] { CopySelected(); });
    connect(ActionCopyAll, &QAction::triggered, this, [this] { CopyAll(); });
    // The module is asked for at the click, so the command follows whatever the panel shows then
    // and does nothing when it shows none.
    connect(ActionShowAuthorDetail, &QAction::triggered, this, [this] {
        if (MainDialogs && CurrentModule())
            MainDialogs->ShowResourceAuthorDetail(CurrentModule());
    });
    connect(ActionQuickSearch, &QAction::triggered, this, [this] {
        if (MainLookups && CurrentModule())
            MainLookups->ExecuteSimpleResourceSearch(QString(), CurrentModule(), true);
    });
    connect(ActionAppendSelection, &QAction::triggered, this, [this] { AppendSelection(); });
    connect(ActionSearchSelected, &QAction::triggered, this, [this] {
        if (MainLookups)
            MainLookups->ExecuteBibleSearch(FPanel->SelectedText(), QString(), true, nullptr);
    });
    connect(ActionLoadVerseList, &QAction::triggered, this, [this] {
        if (MainNavigation)
            MainNavigation->LoadReferenceVerseList(
                FPanel->FrameResourceView1->GetVerseLinkListNonChrono(false), QStringLiteral("References"),
                MainModules->CurrentBible());
    });
    // The view is looked up through the panel at the click, so it need not exist yet when the
    // actions are made.
    connect(ActionFindInText, &QAction::triggered, this,
            [this] { FPanel->FrameResourceView1->FindDialog(); });
    connect(ActionESC, &QAction::triggered, this, [this] { Picker()->HandleKillFocus(); });
    connect(ActionClone, &QAction::triggered, this, [this] {
        if (MainNavigation)
            MainNavigation->SpawnClonePanel(FPanel, true);
    });

    PUCopyLinkedVerse = NewItem(this, "PUCopyLinkedVerse", QStringLiteral("Copy Verse(s) from this Link"));
    connect(PUCopyLinkedVerse, &QAction::triggered, this, [this] { CopyLinkedVerse(); });
    PUTopicText = NewItem(this, "PUTopicText", QStringLiteral("Topic Guide for Selected Text"));
    connect(PUTopicText, &QAction::triggered, this, [this] { TopicText(); });
    // The linked passages, in columns: a submenu whose one item is the grid.
    auto* goBible = new QMenu(QStringLiteral("Go to Bible Passage"), FPanel);
    goBible->setObjectName(QStringLiteral("PUGoBibleMenu"));
    // This is the submenu's own action, so hiding it in PrepareRightClickMenu takes the whole "Go
    // to Bible Passage" submenu out of the right-click menu.
    PUGoBible = goBible->menuAction();
    PUGoBible->setObjectName(QStringLiteral("PUGoBible"));
    GoBibleMenu = new TGridPopupMenu(FPanel);
    GoBibleMenu->setObjectName(QStringLiteral("GoBibleMenu"));
    GoBibleMenu->EmbedIn(goBible);
    PUPlayVerseLinkAudio =
        NewItem(this, "PUPlayVerseLinkAudio", QStringLiteral("Play Audio for Linked Verse"));
    connect(PUPlayVerseLinkAudio, &QAction::triggered, this, [this] { PlayVerseLinkAudio(); });
    Printthiswindow1 = NewItem(this, "Printthiswindow1", QStringLiteral("Print this window"));
    connect(Printthiswindow1, &QAction::triggered, this, [this] {
        if (MainDialogs)
            MainDialogs->DoPrint(FPanel->FrameResourceView1->DocumentSource());
    });
    PUSendLinkToEditor = NewItem(this, "PUSendLinkToEditor", QLatin1String(Texts.SendLinkCaption));
    connect(PUSendLinkToEditor, &QAction::triggered, this, [this] { SendLinkToEditor(); });
    CopyHTMLSource1 = NewItem(this, "CopyHTMLSource1", QStringLiteral("Copy HTML Source"));
    // A hidden action still keeps its place in the menu built later, and appears there as soon as
    // it is set visible.
    CopyHTMLSource1->setVisible(false);
    connect(CopyHTMLSource1, &QAction::triggered, this, [this] { CopyHTMLSource(); });
}

// ---------------------------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------------------------

void TResourcePanelMenus::SetToolBarItems(QAction* GuideAction, const std::vector<QAction*>& EditItems)
{
    // Just remembers the items. Call it before AddToolBarItems, which would otherwise work with
    // the initial null guide action and an empty edit list.
    FToolBarGuide = GuideAction;
    FToolBarEditItems = EditItems;
}

void TResourcePanelMenus::AddToolBarItems(QToolBar* ToolBar)
{
    // Appends to what the toolbar already holds; the leading separator sets these items apart from
    // the buttons before them.
    ToolBar->addSeparator();
    ToolBar->addActions({FToolBarGuide, ActionQuickSearch});
    ToolBar->addSeparator();
    ToolBar->addActions(QList<QAction*>(FToolBarEditItems.begin(), FToolBarEditItems.end()));
}

void TResourcePanelMenus::BuildRightClickMenu(QAction* TopicAction, const std::vector<QAction*>& MoreGuides,
                                              const std::vector<QAction*>& EditItems, bool PrintBeforeFind)
{
    // Meant to run once per panel: a second call would make another QMenu and redirect
    // PopupRightClick to it. The menu shows the same QAction objects as the toolbar, so a state
    // set in UpdateActions appears in both places.
    PopupRightClick = new QMenu(FPanel);
    PopupRightClick->setObjectName(QStringLiteral("PopupRightClick"));
    QMenu* menu = PopupRightClick;
    menu->addActions({ActionCopySelected, ActionAppendSelection, PUCopyLinkedVerse, ActionCopyAll});
    menu->addSeparator();
    menu->addActions({ActionSearchSelected, PUTopicText});
    menu->addSeparator();
    menu->addActions({ActionLoadVerseList, PUGoBible, TopicAction});
    for (QAction* item : MoreGuides)
        menu->addAction(item);
    menu->addSeparator();
    PUSetBookmark = menu->addMenu(QStringLiteral("Set Bookmark"));
    PUSetBookmark->setObjectName(QStringLiteral("PUSetBookmark"));
    // Bookmarks 1 to 9 come first and 0 last, like the digits on a keyboard row. This affects the
    // display order alone; the tag remains the array index.
    for (int tag = 1; tag <= 9; ++tag)
        PUSetBookmark->addAction(ActionSetBookmark[std::size_t(tag)]);
    PUSetBookmark->addAction(ActionSetBookmark[0]);
    menu->addSeparator();
    menu->addAction(PUPlayVerseLinkAudio);
    menu->addSeparator();
    // The flag swaps these two items and nothing else; the clone item follows them in either case.
    if (PrintBeforeFind)
        menu->addActions({Printthiswindow1, ActionFindInText});
    else
        menu->addActions({ActionFindInText, Printthiswindow1});
    menu->addAction(ActionClone);
    menu->addSeparator();
    for (QAction* item : EditItems)
        menu->addAction(item);
    menu->addActions({PUSendLinkToEditor, CopyHTMLSource1});
    menu->addSeparator();
    menu->addAction(ActionShowAuthorDetail);
}

// The main window's actions are picked up during this call, so MainDialogs has to be set
// beforehand for them to appear in the menu.
void TResourcePanelMenus::BuildTabMenu(const QString& AllTabsCaption, TMainAction ChooseAction)
{
    PopupMenuTabs = new QMenu(FPanel);
    PopupMenuTabs->setObjectName(QStringLiteral("PopupMenuTabs"));
    PopupMenuItemModuleInfo = PopupMenuTabs->addAction(QStringLiteral("Module Information..."));
    PopupMenuItemModuleInfo->setObjectName(QStringLiteral("PopupMenuItemModuleInfo"));
    connect(PopupMenuItemModuleInfo, &QAction::triggered, this, [this] {
        // List and index are read at the click. PrepareTabMenu stored the index when the menu
        // opened, so it is checked against the list as it is now, which may have become shorter.
        const std::vector<TQVDictionaryModule*> modules = TabModules();
        const int index = PopupMenuItemModuleInfo->data().toInt();
        if (MainDialogs && index >= 0 && index < int(modules.size()))
            MainDialogs->ShowResourceAuthorDetail(modules[std::size_t(index)]);
    });
    PopupMenuTabs->addSeparator();
    PopupSubmenuAllTabs = PopupMenuTabs->addMenu(AllTabsCaption);
    PopupSubmenuAllTabs->setObjectName(QStringLiteral("PopupSubmenuAllTabs"));
    // The cast yields null when the main window returns nothing or something other than a QAction,
    // and the item is then left out. Adding an existing action to a menu does not transfer
    // ownership, so it still belongs to its maker.
    if (MainDialogs)
        if (auto* tabs = qobject_cast<QAction*>(MainDialogs->MainAction(TMainAction::maTabsConfigure)))
            PopupMenuTabs->addAction(tabs);
    PopupMenuTabs->addSeparator();
    if (MainDialogs)
        if (auto* choose = qobject_cast<QAction*>(MainDialogs->MainAction(ChooseAction)))
            PopupMenuTabs->addAction(choose);
}

void TResourcePanelMenus::PrepareRightClickMenu(const QString& URL)
{
    // Everything tied to the previous link is reset before the new one is read. If ReadLinkedRefs
    // raises its error, FLinkedRefs is left empty, the grid cleared, copying disabled and the
    // submenu hidden, so no command can act on the old link.
    FLinkedRefs = TLinkedRefs();
    GoBibleMenu->Clear();
    PUCopyLinkedVerse->setEnabled(false);
    PUGoBible->setVisible(false);
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    const TQVBibleModule* bible = MainModules ? MainModules->CurrentBible() : nullptr;
    // The link is read against the KJV module, with the verse count of the current Bible, or of
    // the KJV when no Bible is current. Without a KJV module the references stay empty and the
    // link commands stay off.
    if (kjv)
        FLinkedRefs = ReadLinkedRefs(URL, *kjv, bible ? bible->NumberOfVerses() : kjv->NumberOfVerses());
    PUCopyLinkedVerse->setEnabled(FLinkedRefs.CopyLinkedVerseEnabled);
    PUGoBible->setVisible(FLinkedRefs.GoBibleVisible);
    for (const TGoBibleItem& item : FLinkedRefs.GoBibleItems) {
        auto* action = new QAction(MenuText(item.Caption), GoBibleMenu);
        // Copied because `item` refers into FLinkedRefs, which the next preparation replaces; the
        // lambda must not depend on it.
        const int verse = item.Verse;
        connect(action, &QAction::triggered, this, [this, verse] { GoBible(verse); });
        // A column break on the very first item is dropped, otherwise the grid would be asked to
        // start with an empty column.
        GoBibleMenu->AddItem(action, item.NewColumn && !GoBibleMenu->Items().isEmpty());
    }

    // Three outcomes: with audio and a linked verse the item names the passage and is enabled;
    // with audio but no linked verse it stays visible, disabled, under a general caption; without
    // audio it is hidden.
    const bool audio = VerseAudioAvailable();
    if (!FLinkedRefs.LinkedRefsList.empty() && audio && kjv) {
        // A link can hold several ranges, but the caption names the first one, the same range that
        // PlayVerseLinkAudio plays.
        const TVerseRange& first = FLinkedRefs.LinkedRefsList.front();
        PUPlayVerseLinkAudio->setText(MenuText(QStringLiteral("Play Audio for ") +
                                               kjv->ReadableVerseRefs(first.First, first.Last, false)));
        PUPlayVerseLinkAudio->setEnabled(true);
        PUPlayVerseLinkAudio->setVisible(true);
    } else {
        PUPlayVerseLinkAudio->setText(QStringLiteral("Play Audio for Verse from this Link"));
        PUPlayVerseLinkAudio->setEnabled(false);
        PUPlayVerseLinkAudio->setVisible(audio);
    }
    // Enabled only while an editor form exists and is in editing state, as the link is inserted
    // there.
    PUSendLinkToEditor->setEnabled(EditorForm && EditorForm->Editing());
    PUTopicText->setEnabled(FPanel->CanCopy());
    UpdateActions();
}

void TResourcePanelMenus::RightClicked(const QString& URL, int X, int Y)
{
    // Preparation comes first, so an error raised by a malformed link leaves before the menu is
    // shown. popup() returns at once; the chosen command runs later and relies on FLinkedRefs as
    // prepared here.
    PrepareRightClickMenu(URL);
    PopupRightClick->popup(QPoint(X, Y));
}

void TResourcePanelMenus::PrepareTabMenu(int Index)
{
    const std::vector<TQVDictionaryModule*> modules = TabModules();
    PopupMenuItemModuleInfo->setEnabled(!modules.empty());
    // The index travels in the item's data to the click handler. An index outside the strip gives
    // an empty caption below, but is still stored and is rejected by the handler's own range
    // check.
    PopupMenuItemModuleInfo->setData(Index);
    const TModuleTabStrip* tabs = FPanel->RzTabStrip;
    const QString caption = Index >= 0 && Index < tabs->Count() ? tabs->Tab(Index).Caption : QString();
    PopupMenuItemModuleInfo->setText(MenuText(caption + QStringLiteral(" Module Information...")));

    // Clearing deletes the items this menu owns together with their connections, so entries from
    // the previous opening cannot fire.
    PopupSubmenuAllTabs->clear();
    // Tab i stands for module i, and the loop ends at the shorter of the two lists: 5 tabs with 4
    // modules give 4 items.
    for (int i = 0; i < tabs->Count() && i < int(modules.size()); ++i) {
        const TQVDictionaryModule* module = modules[std::size_t(i)];
        QAction* item = PopupSubmenuAllTabs->addAction(
            MenuText(AllTabsItemCaption(module->ShortTitle(), module->Title())));
        item->setCheckable(true);
        item->setChecked(i == tabs->TabIndex());
        connect(item, &QAction::triggered, this, [this, i] { AllTabsItemClick(i); });
    }
}

void TResourcePanelMenus::TabMouseReleased(int Index, Qt::MouseButton Button, const QPoint& GlobalPos)
{
    // Releases of other buttons and releases beside the tabs, reported with a negative index, open
    // nothing.
    if (Button != Qt::RightButton || Index < 0)
        return;
    PrepareTabMenu(Index);
    PopupMenuTabs->popup(GlobalPos);
}

// ---------------------------------------------------------------------------------------------
// Update handlers
// ---------------------------------------------------------------------------------------------

void TResourcePanelMenus::UpdateActions()
{
    // One query of the selection decides copy, search and append together, so these three cannot
    // disagree.
    const bool selection = FPanel->CanCopy();
    ActionCopySelected->setEnabled(selection);
    ActionSearchSelected->setEnabled(selection);
    ActionAppendSelection->setEnabled(selection);
    ActionLoadVerseList->setEnabled(FPanel->FrameResourceView1->HasVerseLinks());
    const TQVDictionaryModule* module = CurrentModule();
    ActionShowAuthorDetail->setEnabled(module != nullptr);
    // Without a module the caption keeps its last text, which does no harm as the action is
    // disabled just above.
    if (module)
        ActionShowAuthorDetail->setText(MenuText(module->ShortTitle()) +
                                        QStringLiteral(" module information..."));
    ActionQuickSearch->setEnabled(module != nullptr);
    ActionESC->setEnabled(Picker()->hasFocus());
    // A clone cannot be cloned again, so the item vanishes there. Elsewhere it is shown, and the
    // CloneEnabled hook decides whether it can be used.
    ActionClone->setVisible(!FPanel->IsClonedFrame());
    ActionClone->setEnabled(!FPanel->IsClonedFrame() && CloneEnabled());
    UpdateBookmarkActions();
    // A pure virtual hook, so UpdateActions must not be called from this class's constructor.
    UpdateOwnActions();
}

void TResourcePanelMenus::UpdateBookmarkActions()
{
    // Setting a bookmark needs an entry chosen in the picker; a negative index means none is.
    const bool selected = Picker()->ItemIndex() >= 0;
    for (int tag = 0; tag < int(ActionSetBookmark.size()); ++tag) {
        // The title list may be shorter than the ten bookmarks. With 4 titles, tags 0 to 3 use
        // theirs and tags 4 to 9 get an empty one.
        const QString title =
            tag < Properties.BookmarkTitles.Count() ? Properties.BookmarkTitles[tag] : QString();
        QAction* action = ActionSetBookmark[std::size_t(tag)];
        action->setText(BookmarkCaption(tag, Properties.Bookmarks[std::size_t(tag)], title));
        action->setEnabled(selected);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------------------------

void TResourcePanelMenus::CopySelected()
{
    // With the plain-text option the selection goes to the clipboard as bare text; otherwise the
    // view copies it in its own way.
    if (Properties.ForcePlainTextCopy1)
        SafeSetClipboardText(FPanel->SelectedText());
    else
        FPanel->FrameResourceView1->CopyToClipboard();
}

void TResourcePanelMenus::CopyAll()
{
    TFrameResourceView* view = FPanel->FrameResourceView1;
    // The selection must be in place before CopySelected, which is reused so that the plain-text
    // option applies here too. Afterwards nothing is selected; an earlier selection is not
    // restored.
    view->SelectAll();
    CopySelected();
    view->SelectNone();
}

void TResourcePanelMenus::AppendSelection()
{
    QString text;
    SafeGetClipboardText(text);
    // The old clipboard text and the selection are joined by a line break and written back as
    // plain text: "A" on the clipboard and "B" selected give "A", CR LF, "B".
    SafeSetClipboardText(text + QStringLiteral("\r\n") + FPanel->SelectedText());
}

void TResourcePanelMenus::CopyLinkedVerse()
{
    // The ranges date from the last right click, while the Bible is the one current at this
    // moment, so its text is what gets copied.
    const TQVBibleModule* bible = MainModules ? MainModules->CurrentBible() : nullptr;
    if (!FLinkedRefs.LinkedRefsList.empty() && bible)
        CopyVerseRangesToClipboard(FLinkedRefs.LinkedRefsList, *bible);
}

void TResourcePanelMenus::PlayVerseLinkAudio()
{
    // Checked again because audio may have become unavailable since the menu was prepared, and
    // front() below needs a non-empty list.
    if (!VerseAudioAvailable() || FLinkedRefs.LinkedRefsList.empty())
        return;
    const TVerseRange& first = FLinkedRefs.LinkedRefsList.front();
    // The panel is the player view: it stops this playback when it shows another entry.
    StudyTools->PlayVerseAudio(first.First, false, FPanel, false, first.Last, -1, false);
}

void TResourcePanelMenus::TopicText()
{
    if (StudyTools)
        StudyTools->TopicGuideLookup(FPanel->SelectedText());
}

void TResourcePanelMenus::SendLinkToEditor()
{
    // The panel's hook returns an empty link when there is no entry to point to, and then nothing
    // is inserted.
    const QString link = EditorLink();
    if (EditorForm && !link.isEmpty())
        EditorForm->InsertResourceLink(link);
}

void TResourcePanelMenus::CopyHTMLSource()
{
    SafeSetClipboardText(FPanel->FrameResourceView1->DocumentSource());
}

// `Verse` is the number captured when the grid item was made, so the jump does not depend on
// FLinkedRefs still holding that link.
void TResourcePanelMenus::GoBible(int Verse)
{
    if (MainNavigation)
        MainNavigation->SetFrameBibleVerse(Verse);
}
