/*
 * Builds a Bible panel's right-click menu, refits it to each click and carries out its commands.
 * CreateActions has to run before CreateMenus, which puts those actions in the menu between its
 * own items. A right click passes through OnViewRightClick to Prepare, which computes a model from
 * the click and the panel's state, stores it in FModel and applies it to the items. The handlers
 * run later and take their verse or entry from the item tags or FModel, and the module from the
 * panel. The clicked word is shared through the panel's ClickedWordBuf.
 */
#include "panels/widgets/BibleContextMenu.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/SafeClipboardText.h"
#include "panels/widgets/BibleAudioBar.h"
#include "panels/widgets/BibleMarkupMenu.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/VerseMenuCommands.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/html/DialogServices.h"
#include "render/html/LookupServices.h"
#include "render/html/NavigationServices.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/VerseClipboard.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>

TBibleContextMenu::TBibleContextMenu(TFrameBibleView& panel) : TVerseContextMenu(panel), Panel(panel)
{
    // Installed in the constructor so that PrintThisWindow can report a problem from the start;
    // assigning another function replaces the message box.
    ShowMessage = [this](const QString& text) {
        QMessageBox::information(&Panel, QApplication::applicationDisplayName(), text);
    };
}

void TBibleContextMenu::CreateActions()
{
    TFrameBibleView& p = Panel;
    ActionCopySelection =
        NewPanelAction(&p, {"ActionCopySelection", "Copy Selected Text", "Copy selected text to clipboard",
                            -1, QKeySequence(Qt::CTRL | Qt::Key_C), false});
    ActionAppendSelection = NewPanelAction(&p, {"ActionAppendSelection", "Append Selected Text",
                                                "Append selected text to clipboard", -1,
                                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), false});
    ActionCopyAllVerses = NewPanelAction(&p, {"ActionCopyAllVerses", "Copy All Verses As Displayed",
                                              "Copy all verses from Bible view to the clipboard", -1,
                                              QKeySequence(Qt::Key_F8), false});
    ActionSearchSelected = NewPanelAction(&p, {"ActionSearchSelected",
                                               "Search Bible for Selected Text",
                                               "Search Bible for selected text",
                                               -1,
                                               {},
                                               false});
    ActionFindInText =
        NewPanelAction(&p, {"ActionFindInText", "Find in displayed text...", "", -1, {}, false});
    ActionShowAuthorDetail =
        NewPanelAction(&p, {"ActionShowAuthorDetail", "Module Information...", "", -1, {}, false});

    // Wraps a handler so that ActionsSuspended is asked at the moment of triggering. The actions
    // have shortcuts, so they can fire without the menu being open, and the enabled state alone
    // would not stop them while the panel has its actions suspended.
    const auto guarded = [this](QAction* action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this, [this, handler] {
            if (!Panel.ActionsSuspended())
                handler();
        });
    };
    // The pointer is copied into the handlers below, so the panel's view must exist before this
    // method runs and must stay the same object afterwards.
    TFrameResourceView* view = p.FrameResourceView1;
    // The selection is tested again here because the enabled state is only as recent as the last
    // UpdateActions.
    guarded(ActionCopySelection, [view] {
        if (view->SelectionExists())
            view->SmartBibleCopy(Properties.ForcePlainTextCopy1, false, false);
    });
    // Appending passes true as the first argument whatever ForcePlainTextCopy1 says, whereas a
    // plain copy follows that setting.
    guarded(ActionAppendSelection, [view] {
        if (view->SelectionExists())
            view->SmartBibleCopy(true, true, false);
    });
    guarded(ActionCopyAllVerses, [view] { view->SmartBibleCopy(false, false, true); });
    guarded(ActionSearchSelected, [view] {
        if (MainLookups && view->SelectionExists())
            MainLookups->ExecuteBibleSearch(view->SelText(), QString(), true, nullptr);
    });
    guarded(ActionFindInText, [view] { view->FindDialog(); });
    // The module is asked for when the action fires, so the dialog shows the one the panel has
    // then; without a main window service or a module nothing happens.
    guarded(ActionShowAuthorDetail, [this] {
        if (MainDialogs)
            if (TQVBibleModule* bible = Panel.CurrentBible())
                MainDialogs->ShowBibleAuthorDetail(bible);
    });

    // The callback receives only the slot; the verse to bookmark comes from the menu model last
    // prepared.
    ActionSetBookmark = NewBookmarkActions(&p, [this](int slot) {
        if (!Panel.ActionsSuspended())
            SetBookmark(slot);
    });
}

void TBibleContextMenu::CreateMenus()
{
    // Besides CreateActions, this needs the markup menu's action, PanelConfiguration1 and
    // PUCompareVersion to exist already, since their pointers are used without a check. The order
    // of the calls is the order of the items on screen.
    TFrameBibleView& p = Panel;
    QMenu* m = CreatePopupRightClick();

    m->addAction(ActionCopySelection);
    m->addAction(ActionAppendSelection);
    PUCopyVerse =
        AddItem("PUCopyVerse", "Copy Verse", "Copy this verse to the clipboard with formatting preferences");
    // The verses after the clicked one, in columns: a submenu whose one item is the grid.
    QMenu* copyFrom = AddSubmenuItem("PUCopyFromMenu", "Copy From Verse");
    // The submenu's own action serves as the item, so ApplyModel can set its state like any other;
    // its tag later gives the first verse to copy.
    PUCopyFrom = copyFrom->menuAction();
    PUCopyFrom->setObjectName(QStringLiteral("PUCopyFrom"));
    PUCopyFrom->setStatusTip(QStringLiteral("Copy verses to the clipboard with formatting preferences"));
    m->addAction(ActionCopyAllVerses);
    PUSendLinkToEditor = AddItem("PUSendLinkToEditor", "Send Verse Link to Editor",
                                 "Send a link to this verse to the user entry editor (if open)");
    m->addAction(p.FMarkupMenu->ActionApplyHighlight);
    m->addSeparator();
    PURelatedVerseSearch = AddItem("PURelatedVerseSearch", "Find Related Verses...",
                                   "Find other verses with words from this verse.");
    m->addAction(ActionSearchSelected);
    PUTopicText =
        AddItem("PUTopicText", "Topic Guide for Selected Text", "Open the Topic Guide for the selected text");
    PUSearchStrongsH = AddItem("PUSearchStrongsH", "Strongs Hebrew", "");
    PUSearchStrongsG = AddItem("PUSearchStrongsG", "Strongs Greek", "");
    PUEngStrIndexer =
        AddItem("PUEngStrIndexer", "ESI", "Open the clicked word in the English-Strongs Indexer");
    PUWebstersLookup = AddItem("PUWebstersLookup", "Webster Lookup",
                               "Open the clicked word in the Webster's 1828 Dictionary in the Book view.");
    m->addSeparator();
    m->addMenu(p.PanelConfiguration1);
    m->addMenu(p.PUCompareVersion);
    m->addSeparator();
    PUSetBookmark = AddSubmenuItem("PUSetBookmark", "Set Bookmark");
    AddBookmarkItems(PUSetBookmark, ActionSetBookmark);
    m->addSeparator();
    PUTopicVerse =
        AddItem("PUTopicVerse", "Verse Guide for this verse", "Open the Verse Guide for the verse.");
    PUGoComment = AddItem("PUGoComment", "Go Comment", "");
    PUCommentaries = AddSubmenuItem("PUCommentaries", "Commentaries");
    PUDictionaries = AddSubmenuItem("PUDictionaries", "Books");
    m->addSeparator();
    PUPlayVerse = AddItem("PUPlayVerse", "Play Verse Audio", "");
    PUPlayVerseContinuous = AddItem("PUPlayVerseContinuous", "Play Chapter Starting From Verse", "");
    // The chapter item belongs to the audio bar, so it is included only if the bar and its action
    // were made before this point.
    if (p.ToolBarAudio && p.ToolBarAudio->ActionPlayChapter)
        m->addAction(p.ToolBarAudio->ActionPlayChapter); // PlayChapterAudio1
    m->addSeparator();
    Printthiswindow1 = AddItem("Printthiswindow1", "Print this window", "");
    m->addAction(ActionFindInText); // Findindisplayedtext1
    ClonePanel1 =
        AddItem("ClonePanel1", "Clone Panel", "Create a copy of this panel's content in a new panel");
    CopyHTMLSource1 = AddItem("CopyHTMLSource1", "Copy HTML Source", "");
    CopyHTMLSource1->setVisible(false);
    m->addSeparator();
    m->addAction(ActionShowAuthorDetail); // ModuleInformation1

    // The grid is created once and embedded in the submenu; ApplyModel only changes its content.
    PUCopyFromItems = new TGridPopupMenu(&p);
    PUCopyFromItems->setObjectName(QStringLiteral("PUCopyFromItems"));
    PUCopyFromItems->EmbedIn(copyFrom);

    // The prepared items' actions; V is each item's Tag.
    ConnectVerseItems();
    // A single verse is copied as a span whose first and last verse are the same. A tag of zero or
    // less means there is no verse, and nothing is copied.
    connect(PUCopyVerse, &QAction::triggered, this, [this] {
        if (TQVBibleModule* bible = Panel.CurrentBible(); bible && TagOf(PUCopyVerse) > 0)
            CopyVerseSpanToClipboard(TagOf(PUCopyVerse), TagOf(PUCopyVerse), *bible);
    });
    connect(PUWebstersLookup, &QAction::triggered, this, [this] { WebsterLookup(); });
    // The tag is read when the item is chosen, so it is the verse PreparePlayVerseItems stored for
    // the latest click.
    connect(PUPlayVerse, &QAction::triggered, this, [this] {
        if (Panel.ToolBarAudio)
            Panel.ToolBarAudio->PlayVerse(TagOf(PUPlayVerse));
    });
    connect(PUPlayVerseContinuous, &QAction::triggered, this, [this] {
        if (Panel.ToolBarAudio)
            Panel.ToolBarAudio->PlayVerseContinuous(TagOf(PUPlayVerseContinuous));
    });
    connect(Printthiswindow1, &QAction::triggered, this, [this] { PrintThisWindow(); });
    connect(ClonePanel1, &QAction::triggered, this, [this] {
        if (MainNavigation)
            MainNavigation->SpawnClonePanel(&Panel, true);
    });
    connect(CopyHTMLSource1, &QAction::triggered, this,
            [this] { SafeSetClipboardText(Panel.FrameResourceView1->DocumentSource()); });
}

TQVBibleModule* TBibleContextMenu::MenuBible() const
{
    // Asked of the panel on each call instead of being kept, so the shared verse items follow a
    // change of module.
    return Panel.CurrentBible();
}

TFrameResourceView* TBibleContextMenu::MenuView() const
{
    return Panel.FrameResourceView1;
}

const QString& TBibleContextMenu::MenuClickedWord() const
{
    return Panel.ClickedWordBuf;
}

void TBibleContextMenu::UpdateActions()
{
    TFrameResourceView* view = Panel.FrameResourceView1;
    const bool selection = view->SelectionExists();
    ActionCopySelection->setEnabled(selection);
    ActionAppendSelection->setEnabled(selection);
    ActionSearchSelected->setEnabled(selection);
    // Without a module the item is disabled but keeps its previous caption.
    if (const TQVBibleModule* bible = Panel.CurrentBible()) {
        ActionShowAuthorDetail->setText(MenuText(bible->ShortTitle()) +
                                        QStringLiteral(" module information..."));
        ActionShowAuthorDetail->setEnabled(true);
    } else {
        ActionShowAuthorDetail->setEnabled(false);
    }
    UpdateBookmarkActions(ActionSetBookmark);
}

void TBibleContextMenu::ClonedFrameSet()
{
    // Needs CreateMenus to have run, because ClonePanel1 is null until then. Only the shortcut is
    // taken from the copy action; its menu item stays.
    ActionCopyAllVerses->setShortcut(QKeySequence());
    ClonePanel1->setVisible(false);
    Panel.PUCompareVersion->menuAction()->setVisible(false);
}

void TBibleContextMenu::OnViewRightClick(const QString& URL, const QString& ClickedWord,
                                         const QString& SelectedText, int ClickedVerse, int X, int Y)
{
    // Any word selection has to be requested before WhenSelectionCurrent, so that the menu is
    // prepared with that word already selected.
    TFrameResourceView* view = Panel.FrameResourceView1;
    // A marked-up word clicked without a selection is selected, so that the markup commands act on it.
    if (Panel.FViewProperties.ShowUserHighlights && !ClickedWord.isEmpty() && !view->SelectionExists() &&
        view->WordAtPosIsHighlightSpan(QPoint(X, Y)))
        view->SelectWordAtPos(X, Y);
    // The menu is built from the selection the click leaves, once the page has made it.
    view->WhenSelectionCurrent([this, URL, ClickedWord, SelectedText, ClickedVerse, X, Y] {
        TBibleRightClick click;
        click.URL = URL;
        click.ClickedWord = ClickedWord;
        // SelectedText dates from the click and lacks a word selected just above, so the view is
        // asked as well.
        click.HasSelection = !SelectedText.isEmpty() || Panel.FrameResourceView1->SelectionExists();
        click.ClickedVerse = ClickedVerse;
        Prepare(click, X, Y);
        PopupRightClick->popup(QPoint(X, Y));
    });
}

void TBibleContextMenu::Prepare(const TBibleRightClick& Click, int X, int Y)
{
    (void)X; // the menu's items depend on what the click found, not on where it was
    (void)Y;
    TFrameBibleView& p = Panel;
    // Stored first because MenuClickedWord and WebsterLookup read the word from the panel, the
    // latter only once the item is chosen.
    p.ClickedWordBuf = Click.ClickedWord;
    // Runs before the context is filled, so that the Webster pointers copied below are those the
    // panel holds after the call.
    p.ModulesChanged();
    TBibleMenuContext context = VerseMenuContext(p.Verse());
    context.WebsterAJ = p.WebsterAJ;
    context.WebsterKZ = p.WebsterKZ;
    // The steps below depend on this assignment: the highlight range, the item states and the
    // verse for the audio items are all taken from FModel.
    FModel = PrepareBibleContextMenu(Click, context);
    p.VerseHighlightWorkRange = FModel.VerseHighlightWorkRange;
    ApplyModel();
    UpdateActions();
    p.PreparePUCompareVersion();
    if (p.ToolBarAudio)
        p.ToolBarAudio->PreparePlayVerseItems(PUPlayVerse, PUPlayVerseContinuous, FModel.R, FModel.V);
}

void TBibleContextMenu::ApplyModel()
{
    const TBibleContextMenuModel& m = FModel;
    ApplyVerseItems(m);
    ApplyMenuItem(PUCopyFrom, m.PUCopyFrom);
    ApplyMenuItem(PUWebstersLookup, m.PUWebstersLookup);

    // The number of following verses differs from click to click, so the entries are rebuilt each
    // time.
    PUCopyFromItems->Clear();
    for (const TMenuItemState& state : m.CopyFromItems) {
        auto* action = new QAction(state.Caption, PUCopyFromItems);
        const int last = state.Tag;
        // The last verse is fixed in the entry, while the first is read from the submenu's tag.
        // With a submenu tag of 5, the entry tagged 8 copies verses 5 to 8. The bounds are checked
        // against the current module on triggering: if that has only 7 verses, the entry does
        // nothing.
        connect(action, &QAction::triggered, this, [this, last] {
            TQVBibleModule* bible = Panel.CurrentBible();
            const int first = TagOf(PUCopyFrom);
            if (bible && first > 0 && last >= first && last <= bible->NumberOfVerses())
                CopyVerseSpanToClipboard(first, last, *bible);
        });
        action->setData(state.Tag);
        PUCopyFromItems->AddItem(action, state.NewColumn);
    }
}

void TBibleContextMenu::SetBookmark(int Slot)
{
    // The actions are refreshed only when the bookmark was really set.
    if (SetBibleBookmark(Slot, Panel.CurrentBible(), FModel.PUSetBookmark.Tag))
        UpdateActions();
}

void TBibleContextMenu::WebsterLookup()
{
    // The clicked word selects the volume: 0 gives WebsterAJ, 1 gives WebsterKZ, and any other
    // result leaves no dictionary, so nothing opens.
    const int volume = WebsterVolumeOf(Panel.ClickedWordBuf);
    TQVDictionaryModule* dict = volume == 0 ? Panel.WebsterAJ : (volume == 1 ? Panel.WebsterKZ : nullptr);
    const int entry = TagOf(PUWebstersLookup);
    // Entries count from zero, so a tag of 0 is valid here, unlike the verse tags. With 10 titles,
    // tags 0 to 9 are accepted.
    if (MainNavigation && dict && entry >= 0 && entry < dict->EntryTitles().Count())
        MainNavigation->ShowDictionaryEntry(dict, entry, 0, 0);
}

void TBibleContextMenu::PrintThisWindow()
{
    // Without the dialog service the printer check is skipped and printing goes ahead.
    if (MainDialogs && MainDialogs->NoPrinterInstalled()) {
        ShowMessage(QStringLiteral("No printers installed."));
        return;
    }
    Panel.FrameResourceView1->Print();
    // Empties the status text once Print has returned.
    if (MainDialogs)
        MainDialogs->SetStatusText(QString(), false);
}
