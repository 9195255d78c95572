/*
 * Gives the commentary panel its own commands on top of the shared ones of the base class: opening
 * the verse guide, editing and clearing a comment, setting a bookmark and making an editor link.
 * The constructor makes the actions first and then hands them to the base class's menu and toolbar
 * builders. Commands ask FView for the module and the entry when they run, so neither is cached
 * here. Entries count from 0 and verses from 1: entry 0 is verse 1, and a negative entry means
 * that none is shown.
 */
#include "panels/widgets/CommentMenus.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/models/PanelMenuTexts.h"
#include "panels/models/UserEntryCommands.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/PanelChrome.h"
#include "render/html/EditingServices.h"
#include "render/html/EditorServices.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"

#include <QAction>

namespace {

const TResourcePanelTexts kCommentTexts{
    "Copy all text in Comentary View",
    "Load all referenced verses into the Verse List",
    "Module Information...",
    "Quick Search This Commentary",
    "Quick search this commentary (F4)",
    10,
    "Send Commentary Link to Editor",
};

} // namespace

TCommentMenus::TCommentMenus(TFrameCommentView* Panel)
    : TResourcePanelMenus(Panel, Panel->vComboEdit, kCommentTexts), FView(Panel)
{
    ActionTopicGuideCmt = NewPanelAction(
        Panel,
        {"ActionTopicGuideCmt", "Open Verse Guide for verse", "Open Verse Guide for verse", 5, {}, false});
    ActionEditComment = NewPanelAction(Panel, {"ActionEditComment",
                                               "Edit Commentary",
                                               "Edit this commentary on this verse (user modules only)",
                                               6,
                                               {},
                                               false});
    ActionClearComment = NewPanelAction(
        Panel,
        {"ActionClearComment", "Clear Commentary Entry", "Clear this user commentary entry", 8, {}, false});
    connect(ActionTopicGuideCmt, &QAction::triggered, this, [this] {
        // The KJV module supplies the readable reference for the guide's title, so without it the
        // command does nothing.
        const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
        if (!kjv)
            return;
        // The guide gets a range of 1-based verse numbers, here a single verse: entry 41 gives 42
        // to 42.
        const int verse = FView->Entry() + 1;
        MainLookups->LoadVerseGuide(verse, verse,
                                    QStringLiteral("Verse Guide: ") +
                                        kjv->ReadableVerseRef(static_cast<std::uint16_t>(verse), false),
                                    false);
    });
    connect(ActionEditComment, &QAction::triggered, this, [this] { EditComment(); });
    connect(ActionClearComment, &QAction::triggered, this, [this] { ClearComment(); });

    BuildRightClickMenu(ActionTopicGuideCmt, {}, {ActionEditComment}, true);
    BuildTabMenu(QStringLiteral("All Commentaries"), TMainAction::maChooseCommentary);
    SetToolBarItems(ActionTopicGuideCmt, {ActionEditComment, ActionClearComment});
    PopupMenuItemModuleInfo->setObjectName(QStringLiteral("PopupMenuItemShowAuthorDetails"));
}

TQVCommentaryModule* TCommentMenus::Commentary() const
{
    return FView->CurrentCommentary();
}

// Returns the commentary through its dictionary base class, the type the shared menus work with.
TQVDictionaryModule* TCommentMenus::CurrentModule() const
{
    return Commentary();
}

// Keeps the order of Commentaries(), so a position in the result is also an index there. Empty
// without a module service.
std::vector<TQVDictionaryModule*> TCommentMenus::TabModules() const
{
    if (!MainModules)
        return {};
    return {MainModules->Commentaries().begin(), MainModules->Commentaries().end()};
}

void TCommentMenus::AllTabsItemClick(int Index)
{
    if (MainNavigation)
        MainNavigation->CommentaryMenuItemClick(Index);
}

// Rewrites slot `Tag`, from 0 to kBookmarkCount - 1, in the shared Properties. Nothing changes
// unless a commentary, the KJV and a shown entry are all present. The entry is passed on 0-based,
// while the caption is made for entry + 1.
void TCommentMenus::SetBookmark(int Tag)
{
    const TQVCommentaryModule* commentary = Commentary();
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    if (!commentary || !kjv || FView->Entry() < 0 || Tag < 0 || Tag >= kBookmarkCount)
        return;
    TBookmark& bookmark = Properties.Bookmarks[std::size_t(Tag)];
    bookmark = CommentaryBookmark(bookmark, commentary->ShortTitle(), FView->Entry(),
                                  ShortVerseCaption(*kjv, FView->Entry() + 1));
}

// An empty string means there is no link to give: no commentary, no KJV module or no entry shown.
QString TCommentMenus::EditorLink() const
{
    const TQVCommentaryModule* commentary = Commentary();
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    if (!commentary || !kjv || FView->Entry() < 0)
        return QString();
    return CommentaryEditorLink(commentary->ShortTitle(), FView->Entry(), *kjv);
}

void TCommentMenus::UpdateOwnActions()
{
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    if (kjv) {
        // Before a verse is shown the reference of verse 0 reads "Verse index out of range.".
        const QString reference =
            kjv->ReadableVerseRef(static_cast<std::uint16_t>(std::max(0, FView->Entry() + 1)), false);
        ActionTopicGuideCmt->setText(MenuText(QStringLiteral("Verse Guide for %1").arg(reference)));
        ActionTopicGuideCmt->setToolTip(QStringLiteral("Open Verse Guide for %1").arg(reference));
    }
    // EditComment and ClearComment repeat these same tests, so an action's state and what its
    // command accepts follow one rule.
    ActionEditComment->setEnabled(CanEditComment(Commentary(), FView->Entry()));
    ActionClearComment->setEnabled(CanClearComment(Commentary(), FView->Entry()));
}

void TCommentMenus::EditComment()
{
    TQVCommentaryModule* commentary = Commentary();
    // Tested again at the click, because the action's state dates from the last update and the
    // module or the entry may have changed since.
    if (!CanEditComment(commentary, FView->Entry()) || !MainEditing)
        return;
    // The order matters: EditorForm is read after InitUserEditor has succeeded, as that call may
    // be what makes the form available.
    if (MainEditing->InitUserEditor() && EditorForm)
        EditorForm->StartEditor(commentary, FView->Entry());
}

void TCommentMenus::ClearComment()
{
    TQVCommentaryModule* commentary = Commentary();
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    if (!CanClearComment(commentary, FView->Entry()) || !kjv)
        return;
    const TEntryCommandOutcome outcome = ClearCommentaryEntry(*commentary, FView->Entry(), *kjv, Prompts());
    // Any other result means that no change was saved, so the panels, the contents and the Bible
    // texts need no refresh.
    if (outcome.Result != TEntryCommandResult::ecrSaved)
        return;
    // Every commentary panel showing this commentary (this one too) reloads: the verse now reads as
    // having no comment.
    MainEditing->ReloadCmtyAndDictPanels(commentary);
    MainEditing->InvalidateTOC();
    MainEditing->UpdateBibleTextDisplays(false);
}
