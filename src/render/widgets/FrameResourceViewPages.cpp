/*
 * Builds the pages the view shows and moves through long verse lists. Each loader resets the state
 * of the old page, hands a request to a page builder, keeps what the builder reports and passes
 * the HTML to SetSource. NextPrev.First holds the place in a verse list: the paging methods set it
 * and then call RebuildVersePage, which runs LoadVerses again on the kept lists. Scrolling that
 * needs the finished page is left in Requests.
 */
#include "render/widgets/FrameResourceView.h"

#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/ModuleServices.h"
#include "render/html/StudyTools.h"
#include "render/html/VerseListPaging.h"
#include "render/html/VerseWidgets.h"
#include "render/widgets/ViewStylesUI.h"

#include <QComboBox>

// An owner's handler replaces the paging entirely. Otherwise the selector moves back one entry,
// and PageSelectorChange is called by hand because setCurrentIndex does not emit activated.
void TFrameResourceView::DoBackMessage()
{
    if (FOnBrowseBack) {
        FOnBrowseBack(this);
        return;
    }
    if (FPageSelector && FPageSelector->currentIndex() > 0) {
        FPageSelector->setCurrentIndex(FPageSelector->currentIndex() - 1);
        PageSelectorChange();
        FocusViewer();
    }
}

void TFrameResourceView::DoForwardMessage()
{
    if (FOnBrowseForward) {
        FOnBrowseForward(this);
        return;
    }
    // With three pages (indexes 0 to 2) only 0 and 1 can move forward. An index of -1, no choice
    // made, is refused too.
    if (FPageSelector && FPageSelector->currentIndex() >= 0 &&
        FPageSelector->currentIndex() < FPageSelector->count() - 1) {
        FPageSelector->setCurrentIndex(FPageSelector->currentIndex() + 1);
        PageSelectorChange();
        FocusViewer();
    }
}

// --- verse-list paging

void TFrameResourceView::SetPageSelector(QComboBox* selector)
{
    // Without this the old selector would go on paging this view, and setting the same selector
    // twice would rebuild the page twice for one choice.
    if (FPageSelector)
        disconnect(FPageSelector, nullptr, this, nullptr);
    FPageSelector = selector;
    // The activated signal comes from a user's choice only, so refilling the selector in
    // LoadVerses does not lead back here. With currentIndexChanged each rebuild would start
    // another.
    if (selector)
        connect(selector, &QComboBox::activated, this, [this] { PageSelectorChange(); });
}

void TFrameResourceView::PageSelectorChange()
{
    if (!FPageSelector || FPageSelector->currentIndex() < 0)
        return;
    // Entry 0 starts at list index 0, entry 2 at twice the page size. This must be set before
    // RebuildVersePage, as LoadVerses reads the start from NextPrev.First.
    NextPrev.First = FPageSelector->currentIndex() * kVerseListPageSize;
    DoShouldStopAudio();
    RebuildVersePage();
}

void TFrameResourceView::DoShouldStopAudio()
{
    if (EventShouldStopAudio)
        EventShouldStopAudio(this);
}

// --- verse pages

TVersePageContext TFrameResourceView::VersePageContext() const
{
    // A snapshot of the view's present settings. LoadVerses must have set Page.FHasAudioLinks and
    // FFavoriteCommentaries before it asks for this, or the verse widgets would be built from the
    // values of the previous page.
    TVersePageContext c;
    c.Bible = FBible;
    c.CompareBible = FCompareBible;
    c.ViewProps = FBibleViewProps;
    c.HideMargin = HideMargin;
    c.ShowLinkToPrevVerse = ShowLinkToPrevVerse;
    c.ShowLinkToNextVerse = ShowLinkToNextVerse;
    c.StylesB = FStylesB;
    c.CommentsArray = CommentsArray;
    c.DictsArray = DictsArray;
    c.StrongsData = StrongsData;
    c.ResolveSystemColor = &PaletteSystemColorRgb;
    TVerseWidgetContext widgets;
    widgets.FavoriteCommentaries = FFavoriteCommentaries;
    widgets.HasAudioLinks = Page.FHasAudioLinks;
    if (MainModules) {
        c.EditCommentaries = MainModules->EditCommentaries();
        c.KJVBible = MainModules->KJVBible();
        c.KJVSLBible = MainModules->KJVSLBible();
        c.UserHighlighter = MainModules->UserHighlighter();
        // The lambda keeps the bare map pointer, so the context must not outlive the map.
        // LoadVerses uses it within one BuildVersePage call.
        if (const TParagraphMap* map = MainModules->PMap())
            c.ParagraphStarts = [map](int verse) { return ParagraphStarts(map, verse); };
        widgets.KJVBible = MainModules->KJVBible();
    }
    // Captured by value: the local widgets is gone once this method returns, while the callback
    // runs later in the page builder.
    c.VerseWidgets = [widgets](bool asListIndex, int listIndex, int verse) {
        return BuildVerseWidgets(widgets, asListIndex, listIndex, verse);
    };
    return c;
}

// --- entry pages and generic text

void TFrameResourceView::LoadResourceText(const QString& Text, const QString& Title,
                                          const TEntryOrigin& Origin, int HiLightVerseLow, int HiLightVerseHi,
                                          const QString& AssetFolder)
{
    const TWaitCursor wait;
    FreezeRedraw();
    // From here on ScrollToID, ScrollToVerse and the like store their target in Requests instead
    // of moving the page that is being replaced.
    Page.FLoaded = false;
    FHasHoverClickRange = false;
    FCurrentHoverClickText.clear();
    Page.ClearVerses();
    Requests.FScrollIDOnIdle.clear();
    Page.FTitle = Title;
    Page.BeenLinked = false;
    // -1 means no search key has been visited. ScrollToKey does nothing while KeyCount is 0, so it
    // stays idle until the builder has counted the keys of the new page.
    Page.LastScrolledKey = -1;
    Page.KeyCount = 0;
    Page.VersesLinkedBitmap.reset();
    ClearViewer();
    FHilightVerseHi = HiLightVerseHi;
    FHilightVerseLo = HiLightVerseLow;

    TEntryPageRequest request;
    request.Text = Text;
    request.Title = Title;
    request.SpecialSubTitle = SpecialSubTitle;
    request.HiLightVerseLow = HiLightVerseLow;
    request.HiLightVerseHi = HiLightVerseHi;
    request.AssetFolder = AssetFolder;
    request.SearchKeys = ResultHighlightData;
    request.Origin = Origin;
    TEntryPageContext context;
    context.KJVBible = MainModules ? MainModules->KJVBible() : nullptr;
    context.StylesR = FStylesR;
    context.BackgroundColor = FBGColor;
    context.ResolveSystemColor = &PaletteSystemColorRgb;
    context.ImageStoreDir = QCoreApplication::applicationDirPath() + QStringLiteral("/Images");
    // A page that cannot be built leaves the empty page of ClearViewer, never half of this one.
    TEntryPage page = BuildEntryPage(request, context);

    // The results are taken over only after the builder has returned, so the reset values above
    // stand if it throws. The bitmap is moved out, which is why page is not const.
    Page.VersesLinkedBitmap = std::move(page.Links.VersesLinkedBitmap);
    Page.BeenLinked = page.Links.BeenLinked;
    Page.KeyCount = page.KeyCount;
    Requests.FScrollIDOnIdle = page.ScrollIDOnIdle;
    Page.FResourceTextType = rttBookCmty;
    SetSource(page.Html);
}

// For text without verses or search keys. KeyCount 0 and the type rttGeneric make ScrollToKey and
// VerseListSync do nothing on such a page.
void TFrameResourceView::LoadGenericText(const QString& Text)
{
    FreezeRedraw();
    FHasHoverClickRange = false;
    FCurrentHoverClickText.clear();
    Page.ClearVerses();
    Requests.FScrollIDOnIdle.clear();
    Page.FLoaded = false;
    Page.FTitle.clear();
    Page.BeenLinked = false;
    Page.LastScrolledKey = -1;
    Page.KeyCount = 0;
    ClearViewer();
    FHilightVerseHi = 0;
    FHilightVerseLo = 0;
    Page.VersesLinkedBitmap.reset();
    Page.FResourceTextType = rttGeneric;
    SetSource(BuildGenericPage(Text, FStylesR));
}

/// An empty list shows an empty page in the Bible styles: no rows, no page navigation, an empty page
/// selector, and no active verse. Without a Bible the view state is reset as for a page, but the page
/// shown stays as it is, loaded and drawn: no new page would ever unfreeze it.
int TFrameResourceView::LoadVerses(const TVerseList& NewVerseList, const TVerseList& NewProxRangeList,
                                   bool AsVerseList, const TQVSearchKeysData& SearchKeyData)
{
    const TWaitCursor wait;
    if (FBible) {
        FreezeRedraw();
        Page.FLoaded = false;
        Page.FHighlightedVerseContainerElement.clear();
        Page.FHighlightedVerseSecondaryContainerElement.clear();
    }
    Page.FLastHoverVerse = -1;
    // The list {5, 9} makes 5 the active verse; -1 stands for none.
    Page.FLastActiveVerse = NewVerseList.empty() ? -1 : NewVerseList.front();
    Page.FLastActiveVerseListIndex = 0;
    Page.FLastHighlightedSecondaryVerse = 0;
    Page.FLastHighlightedSecondaryVerseAsListItem = -1;
    // The arguments may be the view's own kept lists and keys (a page change): copy before assigning.
    const TVerseList verseList = NewVerseList;
    const TVerseList proxRangeList = NewProxRangeList;
    ResultHighlightData = SearchKeyData;
    Page.LAsVerseList = AsVerseList;
    Requests.FScrollIDOnIdle.clear();
    Page.LastScrolledKey = -1;
    Page.KeyCount = 0;
    // Play buttons need all of this at once: no paragraph mode, a handler for the click, timing
    // data and the user's setting. StudyTools is tested before it is asked.
    Page.FHasAudioLinks = !FBibleViewProps.ParaMode && EventBibleVersePlayAudio && StudyTools &&
                          StudyTools->HasAudioVerseTiming() && Properties.IncludePlayButtonOnVerseBibleView;
    FFavoriteCommentaries = FavoriteCommentarySlots(CommentsArray, Properties);
    // Leaves before the kept lists are replaced, so they still belong to the page on view.
    if (!FBible)
        return 0;
    Page.FBibleTextVerseList = verseList;
    Page.FBibleTextProxRangeList = proxRangeList;

    const int length = static_cast<int>(verseList.size());
    const TVerseListPageWindow window = VerseListPageWindow(NextPrev.Show, NextPrev.First, length);
    // The limits are written back because VerseListSync and LoadPageForVerseListIndex compare list
    // indexes with them, Last included.
    NextPrev.First = window.First;
    NextPrev.Last = window.Last;
    if (FPageSelector) {
        FPageSelector->clear();
        if (length > 0) {
            FPageSelector->addItems(VerseListPageSelectorItems(verseList, NextPrev.Show, window, *FBible));
            // The division undoes the multiplication in PageSelectorChange: a start of twice the
            // page size selects entry 2. A list that is not paged has its selector on entry 0.
            FPageSelector->setCurrentIndex(NextPrev.Show ? NextPrev.First / kVerseListPageSize : 0);
        }
    }
    // Replaces the 0 set above, since the first row of this page is known only after the window
    // has been worked out.
    Page.FLastActiveVerseListIndex = NextPrev.First;

    TVersePageRequest request;
    request.VerseList = verseList;
    request.ProxRangeList = proxRangeList;
    request.AsVerseList = AsVerseList;
    request.SearchKeyData = ResultHighlightData;
    request.First = window.First;
    request.Last = window.Last;
    if (length > 0)
        request.PageNavigation = VerseListPageNavigation(NextPrev.Show, window, length,
                                                         static_cast<bool>(FOnVerseListResultMapClick));
    const TVersePage page = BuildVersePage(request, VersePageContext());
    // The builder has the last word on footnotes. Its answer is stored in the view's properties
    // and so goes into the context of the next page.
    FBibleViewProps.ShowFootnotes = page.ShowFootnotes;
    Page.KeyCount = page.KeyCount;
    Page.FResourceTextType = AsVerseList ? rttVerseList : rttBible;
    SetSource(page.Html);
    return page.VerseCount;
}

int TFrameResourceView::LoadVerses(const TVerseList& NewVerseList, bool AsVerseList)
{
    // Needed for the case without a Bible, where the full overload returns before it stores the
    // empty range list.
    Page.FBibleTextProxRangeList.clear();
    return LoadVerses(NewVerseList, TVerseList(), AsVerseList, TQVSearchKeysData());
}

void TFrameResourceView::RebuildVersePage()
{
    // Copies, because LoadVerses assigns these same members while it works from its arguments.
    const TVerseList verses = Page.FBibleTextVerseList;
    const TVerseList ranges = Page.FBibleTextProxRangeList;
    const TQVSearchKeysData keys = ResultHighlightData;
    LoadVerses(verses, ranges, Page.LAsVerseList, keys);
}

void TFrameResourceView::LoadPageForVerseListIndex(int ListIndex)
{
    // With First 40 and Last 59, index 45 is already on the page and nothing is rebuilt, while 60
    // loads another page.
    if (Page.FResourceTextType != rttVerseList || (ListIndex >= NextPrev.First && ListIndex <= NextPrev.Last))
        return;
    NextPrev.First = VerseListPageStart(ListIndex);
    RebuildVersePage();
}

// Brings the list entry that matches VerseNum into view, changing the page if necessary. False
// means that no verse list is loaded or that no entry fits.
bool TFrameResourceView::VerseListSync(int VerseNum)
{
    const TVerseList& list = Page.FBibleTextVerseList;
    if (!Page.FLoaded || Page.FResourceTextType != rttVerseList || list.empty())
        return false;
    const int a = VerseListSyncIndex(list, Page.FBibleTextProxRangeList, VerseNum);
    if (a < 0 || a >= static_cast<int>(list.size()))
        return false;
    // Set before a possible rebuild for two reasons: list refers to the kept list that LoadVerses
    // assigns anew, and LoadVerses clears the waiting element ID but not this request, so the
    // scroll survives the page change.
    Requests.FScrollVerseOnIdle = list[a];
    if (a < NextPrev.First || a > NextPrev.Last) {
        NextPrev.First = VerseListPageStart(a);
        RebuildVersePage();
    }
    return true;
}
