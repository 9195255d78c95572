/*
 * Builds the results panel's right-click menu once and refits it to each click. A click is packed
 * into a TBibleRightClick, PrepareVerseListContextMenu turns it into FModel, and ApplyModel copies
 * that model onto the menu items before the popup opens. Handlers run later and read the tag
 * stored on their item, not the click, so Prepare has to run before an item is used. The panel's
 * own actions are added as they are and keep the state the panel gives them. The two version
 * submenus are refilled on each click, because the Bibles and the current choice may have changed.
 */
#include "panels/widgets/VerseListContextMenu.h"

#include "modules/bible/QVBibleModule.h"
#include "panels/models/VerseListExport.h"
#include "panels/widgets/VerseListAudioBar.h"
#include "panels/widgets/VerseListView.h"
#include "panels/widgets/VerseMenuCommands.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/StudyTools.h"
#include "render/links/LinkConversion.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/VerseClipboard.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

TVerseListContextMenu::TVerseListContextMenu(TFrameVerseListView& panel)
    : TVerseContextMenu(panel), Panel(panel)
{
    // The actions are made first because CreateMenu puts them into the bookmark submenu. The
    // handler reads the Bible and the tag when it is triggered, so it follows the last prepared
    // click, and the captions are refreshed only if the bookmark was set.
    ActionSetBookmark = NewBookmarkActions(&panel, [this](int slot) {
        if (SetBibleBookmark(slot, Panel.Bible(), FModel.PUSetBookmark.Tag))
            UpdateActions();
    });
    for (QAction* action : ActionSetBookmark)
        action->setProperty("category", QStringLiteral("Bookmark"));
    CreateMenu();
    UpdateActions();
}

TQVBibleModule* TVerseListContextMenu::MenuBible() const
{
    return Panel.Bible();
}

TFrameResourceView* TVerseListContextMenu::MenuView() const
{
    return Panel.View();
}

void TVerseListContextMenu::CreateMenu()
{
    TFrameVerseListView& p = Panel;
    QMenu* m = CreatePopupRightClick();

    m->addAction(p.ActionCopySelection);   // CopySelectedText1
    m->addAction(p.ActionAppendSelection); // AppendSelectedText1
    PUCopyVerse = AddItem("PUCopyVerse", "Copy Verse", "");
    m->addAction(p.ActionCopyAll);  // CopyAllVerses1
    m->addAction(p.ActionCopyRefs); // CopyAllReferences1
    PUSendLinkToEditor = AddItem("PUSendLinkToEditor", "Send Verse Link To Editor", "");
    m->addSeparator();
    PURelatedVerseSearch = AddItem("PURelatedVerseSearch", "Related Verse Search",
                                   "Find other verses with words from this verse.");
    FindRelatedVersesforEntireVerseList1 =
        AddItem("FindRelatedVersesforEntireVerseList1", "Find Related Verses for Entire Verse List...", "");
    m->addAction(p.ActionSearchSelected); // SearchBibleforSelectedText1
    PUTopicText = AddItem("PUTopicText", "Topic Guide for Selected Text", "");
    PUSearchStrongsG = AddItem("PUSearchStrongsG", "Strongs Greek", "");
    PUSearchStrongsH = AddItem("PUSearchStrongsH", "Strongs Hebrew", "");
    PUEngStrIndexer = AddItem("PUEngStrIndexer", "ESI", "");
    m->addSeparator();
    PUVersion = AddSubmenuItem("PUVersion", "Version");
    PUCompareVersion = AddSubmenuItem("PUCompareVersion", "Compare Version");
    m->addSeparator();
    PUSetBookmark = AddSubmenuItem("PUSetBookmark", "Set Bookmark");
    AddBookmarkItems(PUSetBookmark, ActionSetBookmark);
    m->addSeparator();
    PUTopicVerse = AddItem("PUTopicVerse", "Verse Guide for verse", "Open the Verse Guide for this verse");
    PUGoComment = AddItem("PUGoComment", "Go to comment", "");
    PUCommentaries = AddSubmenuItem("PUCommentaries", "Commentaries");
    PUDictionaries = AddSubmenuItem("PUDictionaries", "Books");
    m->addSeparator();
    PUPlayVerseAudio = AddItem("PUPlayVerseAudio", "Play audio for verse", "");
    // Hidden until Prepare applies a model, which decides from the entry and the verse timing
    // whether it is offered.
    PUPlayVerseAudio->setVisible(false);
    m->addSeparator();
    Printthiswindow1 = AddItem("Printthiswindow1", "Print this window", "");
    m->addAction(p.ActionFindInText); // Findindisplayedtext1
    m->addSeparator();
    m->addAction(p.ActionSearchInfo);       // DisplaySearchInfoandStats1
    m->addAction(p.ActionShowAuthorDetail); // Moduleinformation1

    // Called after the items exist, since a connection needs its QAction. The lines below connect
    // only the items this class handles itself.
    ConnectVerseItems();
    connect(PUCopyVerse, &QAction::triggered, this, [this] { CopyEntry(); });
    connect(FindRelatedVersesforEntireVerseList1, &QAction::triggered, this,
            [this] { RelatedVersesOfList(); });
    connect(PUPlayVerseAudio, &QAction::triggered, this, [this] { PlayEntryItem(); });
    connect(Printthiswindow1, &QAction::triggered, this, [this] { Panel.View()->Print(); });
}

void TVerseListContextMenu::UpdateActions()
{
    // Also run from the panel's idle handler, so captions follow bookmarks that were changed
    // elsewhere.
    UpdateBookmarkActions(ActionSetBookmark);
}

void TVerseListContextMenu::OnViewRightClick(const QString& URL, const QString& Target,
                                             const QString& ClickedWord, const QString& SelectedText,
                                             int ClickedVerse, int ClickedVerseListIndex, int X, int Y)
{
    (void)Target;
    (void)X; // the menu opens at the mouse cursor
    (void)Y;
    TBibleRightClick click;
    click.URL = URL;
    click.ClickedWord = ClickedWord;
    // A selection counts if the event delivered its text or if the view itself reports one.
    click.HasSelection = !SelectedText.isEmpty() || Panel.View()->SelectionExists();
    click.ClickedVerse = ClickedVerse;
    Prepare(click, ClickedVerseListIndex);
    PopupRightClick->popup(QCursor::pos());
}

void TVerseListContextMenu::Prepare(const TBibleRightClick& Click, int ClickedVerseListIndex)
{
    // Stored before the model is applied because MenuClickedWord hands out this buffer.
    FClickedWordBuf = Click.ClickedWord;
    const TBibleMenuContext context = VerseMenuContext(Panel.View()->ActiveVerse());
    const TVerseListContent& list = Panel.Content();
    // The whole model is replaced, so nothing from an earlier click remains. Audio is offered only
    // if a player exists and its recording has verse timing.
    FModel =
        PrepareVerseListContextMenu(Click, ClickedVerseListIndex, context, list.VerseList(),
                                    list.ProxRangeList(), StudyTools && StudyTools->HasAudioVerseTiming());
    ApplyModel();
    FillVersionMenus();
    UpdateActions();
}

void TVerseListContextMenu::ApplyModel()
{
    ApplyVerseItems(FModel);
    ApplyMenuItem(PUPlayVerseAudio, FModel.PUPlayVerseAudio);
}

void TVerseListContextMenu::FillVersionMenus()
{
    TFrameVerseListView& p = Panel;
    // Cleared first, otherwise each right click would add the Bibles once more.
    PUVersion->clear();
    FillBibleMenu(
        PUVersion, false, [&p](const TQVBibleModule* bible) { return bible && bible == p.Bible(); }, this,
        [&p](int tag) { p.OnVersionClick(tag); });

    PUCompareVersion->clear();
    // Comparing needs a second Bible: with one loaded, the submenu is disabled and stays empty.
    const bool several = MainModules && MainModules->Bibles().size() > 1;
    PUCompareVersion->setEnabled(several);
    if (!several)
        return;
    // Null when nothing is compared. The test below then matches a null Bible, while the test for
    // the version menu rejects null.
    const TQVBibleModule* compare = p.CompareBible();
    FillBibleMenu(
        PUCompareVersion, true, [compare](const TQVBibleModule* bible) { return bible == compare; }, this,
        [&p](int tag) { p.OnCompareVersionClick(tag); });
}

void TVerseListContextMenu::CopyEntry()
{
    const TVerseListContent& list = Panel.Content();
    // The tag is the list index set by the last Prepare. The range can span several verses if the
    // entry is a proximity match.
    const TVerseRange range = GetListEntryRange(list.VerseList(), list.ProxRangeList(), TagOf(PUCopyVerse));
    // A range that starts at 0 or below, or ends beyond the last verse of this Bible, is not
    // copied at all; it is not cut down to fit.
    const TQVBibleModule* bible = Panel.Bible();
    if (bible && range.First > 0 && range.Last <= bible->NumberOfVerses())
        CopyVerseSpanToClipboard(range.First, range.Last, *bible);
}

void TVerseListContextMenu::RelatedVersesOfList()
{
    TQVBibleModule* bible = Panel.Bible();
    if (!MainLookups || !bible)
        return;
    // Separators and verses the Bible does not number are no part of a range.
    const TVerseList verses = VersesOfBible(Panel.Content().AllVerses(), *bible);
    // The list may hold entries and still leave nothing after filtering, so the filtered list is
    // the one tested.
    if (verses.empty())
        return;
    // The search takes ranges, not single verses, so the list is converted first.
    TVerseRangeList ranges;
    VerseListToRanges(verses, true, ranges);
    MainLookups->ExecuteRelatedVerseSearchFromResults(bible, ranges);
}

void TVerseListContextMenu::PlayEntryItem()
{
    // Read from the item at the time of the click; a negative value means there is no list entry.
    const int index = TagOf(PUPlayVerseAudio);
    if (!StudyTools || !StudyTools->IsAudioAvailable())
        return;
    // The entry may lie on another page, so its page is loaded before playback starts. Passing
    // true below plays this entry alone, as a shift-click on its play widget does.
    if (index >= 0)
        Panel.View()->LoadPageForVerseListIndex(index);
    Panel.PlayEntryAudio(index, true); // an entry without a verse stops playback
}
