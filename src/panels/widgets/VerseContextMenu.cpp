/*
 * Builds the right-click menu pieces, connects the shared verse items to their commands and copies
 * a prepared model onto them. The menu must be created first, then the items, then the
 * connections; after that each preparation goes through VerseMenuContext and ApplyVerseItems. A
 * command reads its item's tag and the panel's Bible, view or word only when it is triggered, so
 * one connection serves every later preparation.
 */
#include "panels/widgets/VerseContextMenu.h"

#include "panels/widgets/VerseMenuCommands.h"
#include "render/html/EditorServices.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/html/StudyTools.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TVerseContextMenu::TVerseContextMenu(QWidget& panel) : QObject(&panel), FPanel(panel) {}

QMenu* TVerseContextMenu::CreatePopupRightClick()
{
    PopupRightClick = new QMenu(&FPanel);
    PopupRightClick->setObjectName(QStringLiteral("PopupRightClick"));
    return PopupRightClick;
}

QAction* TVerseContextMenu::AddItem(const char* name, const char* caption, const char* hint)
{
    return AddMenuItem(PopupRightClick, this, name, caption, hint);
}

QMenu* TVerseContextMenu::AddSubmenuItem(const char* name, const char* caption)
{
    return AddSubmenu(PopupRightClick, &FPanel, name, caption);
}

int TVerseContextMenu::TagOf(const QAction* item)
{
    // An action without data gives 0, which the related-verse and commentary commands take as no
    // verse.
    return item->data().toInt();
}

// Call this once, after the items exist: a second call would run each command twice per click.
// Having this object as context ends the connections when it is destroyed.
void TVerseContextMenu::ConnectVerseItems()
{
    connect(PUSendLinkToEditor, &QAction::triggered, this,
            [this] { SendVerseLinkToEditor(TagOf(PUSendLinkToEditor)); });
    connect(PURelatedVerseSearch, &QAction::triggered, this, [this] {
        const int V = TagOf(PURelatedVerseSearch);
        if (MainLookups && V > 0)
            MainLookups->ExecuteRelatedVerseSearch(MenuBible(), V, V);
    });
    connect(PUTopicText, &QAction::triggered, this, [this] {
        if (StudyTools)
            StudyTools->TopicGuideLookup(MenuView()->SelText());
    });
    connect(PUSearchStrongsG, &QAction::triggered, this,
            [this] { SearchBibleForStrongs(QStringLiteral("G"), TagOf(PUSearchStrongsG)); });
    connect(PUSearchStrongsH, &QAction::triggered, this,
            [this] { SearchBibleForStrongs(QStringLiteral("H"), TagOf(PUSearchStrongsH)); });
    connect(PUEngStrIndexer, &QAction::triggered, this, [this] {
        if (StudyTools && !MenuClickedWord().isEmpty())
            StudyTools->EnglishStrongsIndex(MenuClickedWord().toLower());
    });
    connect(PUTopicVerse, &QAction::triggered, this, [this] { OpenVerseGuide(TagOf(PUTopicVerse)); });
    connect(PUGoComment, &QAction::triggered, this, [this] {
        // The tag counts from 1 and the call takes one less: tag 5 loads entry 4, and tag 0 does
        // nothing.
        if (MainNavigation && TagOf(PUGoComment) > 0)
            MainNavigation->LoadCommentaryEntryByVerse(TagOf(PUGoComment) - 1);
    });
}

TBibleMenuContext TVerseContextMenu::VerseMenuContext(int PanelVerse) const
{
    TBibleMenuContext context;
    context.Bible = MenuBible();
    context.PanelVerse = PanelVerse;
    // Without the main window's modules these fields keep the defaults of TBibleMenuContext.
    if (MainModules) {
        context.Commentaries = MainModules->Commentaries();
        context.Dictionaries = MainModules->Dictionaries();
        context.KJV = MainModules->KJVBible();
        context.TopicGuideEnabled = MainLookups->TopicGuideEnabled();
    }
    context.EditorEditing = EditorForm && EditorForm->Editing();
    return context;
}

void TVerseContextMenu::ApplyVerseItems(const TVerseContextMenuModel& m)
{
    ApplyMenuItem(PUSearchStrongsG, m.PUSearchStrongsG);
    ApplyMenuItem(PUSearchStrongsH, m.PUSearchStrongsH);
    ApplyMenuItem(PUGoComment, m.PUGoComment);
    ApplyMenuItem(PUSendLinkToEditor, m.PUSendLinkToEditor);
    ApplyMenuItem(PUTopicVerse, m.PUTopicVerse);
    ApplyMenuItem(PUTopicText, m.PUTopicText);
    ApplyMenuItem(PUCopyVerse, m.PUCopyVerse);
    ApplyMenuItem(PUEngStrIndexer, m.PUEngStrIndexer);
    ApplyMenuItem(PURelatedVerseSearch, m.PURelatedVerseSearch);
    // A submenu's state is set through the action that stands for it in the parent menu.
    ApplyMenuItem(PUSetBookmark->menuAction(), m.PUSetBookmark);
    PUSetBookmark->setTitle(m.PUSetBookmark.Caption);
    // The handler asks VerseModel() for the tag when an item is chosen instead of capturing `m`, a
    // reference that may no longer be valid by then.
    FillCommentarySubmenu(PUCommentaries, m.PUCommentaries, m.CommentaryItems, this, [this](int index) {
        ShowCommentaryOnVerse(index, VerseModel().PUCommentaries.Tag);
    });
    // The book is handed back as an untyped pointer, and the Bible is the panel's at the time of
    // the choice.
    FillBookSubmenu(PUDictionaries, m.PUDictionaries, m.BookItems, this, [this](const void* book) {
        ShowBookReferencesToVerse(book, VerseModel().PUDictionaries.Tag, MenuBible());
    });
}
