#include "panels/widgets/VerseListContextMenu.h"

#include "modules/bible/QVBibleModule.h"
#include "panels/models/VerseListExport.h"
#include "panels/widgets/VerseListAudioBar.h"
#include "panels/widgets/VerseListView.h"
#include "panels/widgets/VerseMenuCommands.h"
#include "render/html/EditorServices.h"
#include "render/html/MainServices.h"
#include "render/html/StudyTools.h"
#include "render/links/LinkConversion.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/VerseClipboard.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

TVerseListContextMenu::TVerseListContextMenu(TFrameVerseListView& panel) : QObject(&panel), Panel(panel)
{
    ActionSetBookmark = NewBookmarkActions(&panel, [this](int slot) {
        if (SetBibleBookmark(slot, Panel.Bible(), FModel.PUSetBookmark.Tag))
            UpdateActions();
    });
    for (QAction* action : ActionSetBookmark)
        action->setProperty("category", QStringLiteral("Bookmark"));
    CreateMenu();
    UpdateActions();
}

int TVerseListContextMenu::TagOf(const QAction* item)
{
    return item->data().toInt();
}

void TVerseListContextMenu::CreateMenu()
{
    TFrameVerseListView& p = Panel;
    PopupRightClick = new QMenu(&p);
    PopupRightClick->setObjectName(QStringLiteral("PopupRightClick"));
    QMenu* m = PopupRightClick;
    const auto item = [this, m](const char* name, const char* caption, const char* hint) {
        return AddMenuItem(m, this, name, caption, hint);
    };
    const auto submenu = [&p, m](const char* name, const char* caption) {
        return AddSubmenu(m, &p, name, caption);
    };

    m->addAction(p.ActionCopySelection);   // CopySelectedText1
    m->addAction(p.ActionAppendSelection); // AppendSelectedText1
    PUCopyVerse = item("PUCopyVerse", "Copy Verse", "");
    m->addAction(p.ActionCopyAll);  // CopyAllVerses1
    m->addAction(p.ActionCopyRefs); // CopyAllReferences1
    PUSendLinkToEditor = item("PUSendLinkToEditor", "Send Verse Link To Editor", "");
    m->addSeparator();
    PURelatedVerseSearch =
        item("PURelatedVerseSearch", "Related Verse Search", "Find other verses with words from this verse.");
    FindRelatedVersesforEntireVerseList1 =
        item("FindRelatedVersesforEntireVerseList1", "Find Related Verses for Entire Verse List...", "");
    m->addAction(p.ActionSearchSelected); // SearchBibleforSelectedText1
    PUTopicText = item("PUTopicText", "Topic Guide for Selected Text", "");
    PUSearchStrongsG = item("PUSearchStrongsG", "Strongs Greek", "");
    PUSearchStrongsH = item("PUSearchStrongsH", "Strongs Hebrew", "");
    PUEngStrIndexer = item("PUEngStrIndexer", "ESI", "");
    m->addSeparator();
    PUVersion = submenu("PUVersion", "Version");
    PUCompareVersion = submenu("PUCompareVersion", "Compare Version");
    m->addSeparator();
    PUSetBookmark = submenu("PUSetBookmark", "Set Bookmark");
    AddBookmarkItems(PUSetBookmark, ActionSetBookmark);
    m->addSeparator();
    PUTopicVerse = item("PUTopicVerse", "Verse Guide for verse", "Open the Verse Guide for this verse");
    PUGoComment = item("PUGoComment", "Go to comment", "");
    PUCommentaries = submenu("PUCommentaries", "Commentaries");
    PUDictionaries = submenu("PUDictionaries", "Books");
    m->addSeparator();
    PUPlayVerseAudio = item("PUPlayVerseAudio", "Play audio for verse", "");
    PUPlayVerseAudio->setVisible(false);
    m->addSeparator();
    Printthiswindow1 = item("Printthiswindow1", "Print this window", "");
    m->addAction(p.ActionFindInText); // Findindisplayedtext1
    m->addSeparator();
    m->addAction(p.ActionSearchInfo);       // DisplaySearchInfoandStats1
    m->addAction(p.ActionShowAuthorDetail); // Moduleinformation1

    connect(PUCopyVerse, &QAction::triggered, this, [this] { CopyEntry(); });
    connect(PUSendLinkToEditor, &QAction::triggered, this,
            [this] { SendVerseLinkToEditor(TagOf(PUSendLinkToEditor)); });
    connect(PURelatedVerseSearch, &QAction::triggered, this, [this] {
        const int V = TagOf(PURelatedVerseSearch);
        if (Main && V > 0)
            Main->ExecuteRelatedVerseSearch(Panel.Bible(), V, V);
    });
    connect(FindRelatedVersesforEntireVerseList1, &QAction::triggered, this,
            [this] { RelatedVersesOfList(); });
    connect(PUTopicText, &QAction::triggered, this, [this] {
        if (StudyTools)
            StudyTools->TopicGuideLookup(Panel.View()->SelText());
    });
    connect(PUSearchStrongsG, &QAction::triggered, this,
            [this] { SearchBibleForStrongs(QStringLiteral("G"), TagOf(PUSearchStrongsG)); });
    connect(PUSearchStrongsH, &QAction::triggered, this,
            [this] { SearchBibleForStrongs(QStringLiteral("H"), TagOf(PUSearchStrongsH)); });
    connect(PUEngStrIndexer, &QAction::triggered, this, [this] {
        if (StudyTools && !FClickedWordBuf.isEmpty())
            StudyTools->EnglishStrongsIndex(FClickedWordBuf.toLower());
    });
    connect(PUTopicVerse, &QAction::triggered, this, [this] { OpenVerseGuide(TagOf(PUTopicVerse)); });
    connect(PUGoComment, &QAction::triggered, this, [this] {
        if (Main && TagOf(PUGoComment) > 0)
            Main->LoadCommentaryEntryByVerse(TagOf(PUGoComment) - 1);
    });
    connect(PUPlayVerseAudio, &QAction::triggered, this, [this] { PlayEntryItem(); });
    connect(Printthiswindow1, &QAction::triggered, this, [this] { Panel.View()->Print(); });
}

void TVerseListContextMenu::UpdateActions()
{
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
    click.HasSelection = !SelectedText.isEmpty() || Panel.View()->SelectionExists();
    click.ClickedVerse = ClickedVerse;
    Prepare(click, ClickedVerseListIndex);
    PopupRightClick->popup(QCursor::pos());
}

void TVerseListContextMenu::Prepare(const TBibleRightClick& Click, int ClickedVerseListIndex)
{
    FClickedWordBuf = Click.ClickedWord;
    TBibleMenuContext context;
    context.Bible = Panel.Bible();
    context.PanelVerse = Panel.View()->ActiveVerse();
    if (Main) {
        context.Commentaries = Main->Commentaries();
        context.Dictionaries = Main->Dictionaries();
        context.KJV = Main->KJVBible();
        context.TopicGuideEnabled = Main->TopicGuideEnabled();
    }
    context.EditorEditing = EditorForm && EditorForm->Editing();
    const TVerseListContent& list = Panel.Content();
    FModel =
        PrepareVerseListContextMenu(Click, ClickedVerseListIndex, context, list.VerseList(),
                                    list.ProxRangeList(), StudyTools && StudyTools->HasAudioVerseTiming());
    ApplyModel();
    FillVersionMenus();
    UpdateActions();
}

void TVerseListContextMenu::ApplyModel()
{
    const TVerseListContextMenuModel& m = FModel;
    ApplyMenuItem(PUSearchStrongsG, m.PUSearchStrongsG);
    ApplyMenuItem(PUSearchStrongsH, m.PUSearchStrongsH);
    ApplyMenuItem(PUGoComment, m.PUGoComment);
    ApplyMenuItem(PUSendLinkToEditor, m.PUSendLinkToEditor);
    ApplyMenuItem(PUTopicVerse, m.PUTopicVerse);
    ApplyMenuItem(PUTopicText, m.PUTopicText);
    ApplyMenuItem(PUCopyVerse, m.PUCopyVerse);
    ApplyMenuItem(PUEngStrIndexer, m.PUEngStrIndexer);
    ApplyMenuItem(PURelatedVerseSearch, m.PURelatedVerseSearch);
    ApplyMenuItem(PUPlayVerseAudio, m.PUPlayVerseAudio);
    ApplyMenuItem(PUSetBookmark->menuAction(), m.PUSetBookmark);
    PUSetBookmark->setTitle(m.PUSetBookmark.Caption);
    FillCommentarySubmenu(PUCommentaries, m.PUCommentaries, m.CommentaryItems, this,
                          [this](int index) { ShowCommentaryOnVerse(index, FModel.PUCommentaries.Tag); });
    FillBookSubmenu(PUDictionaries, m.PUDictionaries, m.BookItems, this, [this](const void* book) {
        ShowBookReferencesToVerse(book, FModel.PUDictionaries.Tag, Panel.Bible());
    });
}

void TVerseListContextMenu::FillVersionMenus()
{
    TFrameVerseListView& p = Panel;
    PUVersion->clear();
    FillBibleMenu(
        PUVersion, false, [&p](const TQVBibleModule* bible) { return bible && bible == p.Bible(); }, this,
        [&p](int tag) { p.OnVersionClick(tag); });

    PUCompareVersion->clear();
    const bool several = Main && Main->Bibles().size() > 1;
    PUCompareVersion->setEnabled(several);
    if (!several)
        return;
    const TQVBibleModule* compare = p.CompareBible();
    FillBibleMenu(
        PUCompareVersion, true, [compare](const TQVBibleModule* bible) { return bible == compare; }, this,
        [&p](int tag) { p.OnCompareVersionClick(tag); });
}

void TVerseListContextMenu::CopyEntry()
{
    const TVerseListContent& list = Panel.Content();
    const TVerseRange range = GetListEntryRange(list.VerseList(), list.ProxRangeList(), TagOf(PUCopyVerse));
    const TQVBibleModule* bible = Panel.Bible();
    if (bible && range.First > 0 && range.Last <= bible->NumberOfVerses())
        CopyVerseSpanToClipboard(range.First, range.Last, *bible);
}

void TVerseListContextMenu::RelatedVersesOfList()
{
    TQVBibleModule* bible = Panel.Bible();
    if (!Main || !bible)
        return;
    // Separators and verses the Bible does not number are no part of a range.
    const TVerseList verses = VersesOfBible(Panel.Content().AllVerses(), *bible);
    if (verses.empty())
        return;
    TVerseRangeList ranges;
    VerseListToRanges(verses, true, ranges);
    Main->ExecuteRelatedVerseSearchFromResults(bible, ranges);
}

void TVerseListContextMenu::PlayEntryItem()
{
    const int index = TagOf(PUPlayVerseAudio);
    if (!StudyTools || !StudyTools->IsAudioAvailable())
        return;
    if (index >= 0)
        Panel.View()->LoadPageForVerseListIndex(index);
    Panel.PlayEntryAudio(index, true); // an entry without a verse stops playback
}
