/*
 * Turns verse numbers and list indexes into element references and has the browser paint or clear
 * those elements. The page state remembers which element carries the active-verse colour and which
 * the audio colour, so each move first takes the colour off the old element and then paints the
 * new one. Marking search hits takes two round trips: the page reports its entry texts, the hits
 * are found here, and the page is told which ranges to wrap. PageReplaced must run when the page
 * changes, or the remembered names would describe elements that are gone.
 */
#include "render/widgets/ViewVerseColors.h"

#include "modules/settings/QVProperties.h"
#include "platform/widgets/BrowserView.h"
#include "render/html/HitMarking.h"
#include "render/html/VersePage.h"
#include "render/html/ViewPageState.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewStylesUI.h"

#include <QGuiApplication>

#include <memory>

namespace {

/// The text part of each verse-list entry: where character-string and pattern hits are marked.
const QString kEntryTextClass = QStringLiteral("Bqvbcvcontenthl");

/// The web colour of a colour setting (system colours resolved from the palette).
QString SettingColor(TColor color)
{
    return WebColor(ResolveColorRgb(color, &PaletteSystemColorRgb));
}

} // namespace

TViewVerseColors::TViewVerseColors(TViewPageState& page, TBrowserView& browser, const TVLNextPrev& nextPrev)
    : Page(page), Browser(&browser), NextPrev(nextPrev)
{
}

QString TViewVerseColors::VerseContainerElement(int verse) const
{
    if (verse < 1 || !Page.FLoaded || !Browser->IsLoaded() || !Page.BibleTextShown())
        return QString();
    const TVerseList& list = Page.FBibleTextVerseList;
    // Both ends are held inside the list, since the page window may reach past it. An empty list
    // makes last -1 at most, so the loop does not run.
    const int last = std::min(NextPrev.Last, static_cast<int>(list.size()) - 1);
    for (int i = std::max(0, NextPrev.First); i <= last; ++i) {
        if (list[i] == verse)
            return kVerseContainerPrefix + QString::number(verse);
    }
    return QString();
}

QString TViewVerseColors::VerseListItemElement(int listIndex) const
{
    if (listIndex < 0 || !Page.FLoaded || !Browser->IsLoaded() || !Page.BibleTextShown())
        return QString();
    const TVerseList& list = Page.FBibleTextVerseList;
    // The separator test comes last because it reads the list: by then the index is known to be 0
    // or more and below the size.
    if (listIndex < NextPrev.First || listIndex > NextPrev.Last ||
        listIndex >= static_cast<int>(list.size()) || list[listIndex] == kVerseListSeparator)
        return QString();
    return QStringLiteral(".Wqvvli") + QString::number(listIndex);
}

void TViewVerseColors::HighlightPrimaryVerse(int verse)
{
    const QString element = VerseContainerElement(verse);
    const QString old = Page.FHighlightedVerseContainerElement;
    // Clearing and painting are both skipped when the verse stays in the same container, so a
    // repeated call sends nothing to the page. Going from verse 5 to 6 clears the container of 5
    // and paints that of 6; verse 0 gives an empty element and only clears.
    if (!old.isEmpty() && old != element)
        Browser->SetElementBackground(old, QString());
    if (!element.isEmpty() && element != old)
        Browser->SetElementBackground(element, SettingColor(Properties.ActiveBibleVerseBGColor));
    Page.FHighlightedVerseContainerElement = element;
    // Holds 0 when the page has no container for the verse, even if a valid verse was asked for.
    Page.FLastHighlightedPrimaryVerse = element.isEmpty() ? 0 : verse;
}

// Shared by the verse and the list-entry form. The caller works out `changed` from the number it
// remembered last, and stores the new number only after this call; stored earlier, the comparison
// would find no change and the old colour would stay.
void TViewVerseColors::MoveAudioColor(const QString& element, bool changed, bool highlightActiveVerse)
{
    const QString old = Page.FHighlightedVerseSecondaryContainerElement;
    if (!old.isEmpty() && changed) {
        // A list entry and a verse container may be one element: the page compares them.
        const QString active = Page.FHighlightedVerseContainerElement;
        if (highlightActiveVerse && !active.isEmpty())
            Browser->RestoreElementBackground(old, active, SettingColor(Properties.ActiveBibleVerseBGColor));
        else
            Browser->SetElementBackground(old, QString());
    }
    if (!element.isEmpty() && element != old)
        Browser->SetElementBackground(element, SettingColor(Properties.HilightAudioVerseColor));
    Page.FHighlightedVerseSecondaryContainerElement = element;
}

void TViewVerseColors::HighlightSecondaryVerse(int verse, bool highlightActiveVerse)
{
    MoveAudioColor(VerseContainerElement(verse), verse != Page.FLastHighlightedSecondaryVerse,
                   highlightActiveVerse);
    Page.FLastHighlightedSecondaryVerse = verse;
}

void TViewVerseColors::HighlightSecondaryListItem(int listIndex, bool highlightActiveVerse)
{
    MoveAudioColor(VerseListItemElement(listIndex),
                   listIndex != Page.FLastHighlightedSecondaryVerseAsListItem, highlightActiveVerse);
    Page.FLastHighlightedSecondaryVerseAsListItem = listIndex;
}

void TViewVerseColors::FollowAudioElement(std::function<void(int target)> scroll)
{
    const QString element = Page.FHighlightedVerseSecondaryContainerElement;
    if (element.isEmpty())
        return;
    // The answer comes later, when the view may be closed. The guarded pointer is null by then,
    // and `scroll` is not called. A negative target is dropped too.
    const QPointer<TBrowserView> browser = Browser;
    Browser->ElementFollowTarget(element, [browser, scroll = std::move(scroll)](int target) {
        if (browser && target >= 0)
            scroll(target);
    });
}

void TViewVerseColors::PageReplaced()
{
    // Answers for the old page return without touching the flag, so a mark still under way would
    // hold Pending for good if it were not reset here.
    FPending = false;
    // The elements went with their page, so only the names are dropped. With an old name left in
    // place, the same verse on the new page would look painted already and get no colour.
    Page.FHighlightedVerseContainerElement.clear();
    Page.FHighlightedVerseSecondaryContainerElement.clear();
    Page.ResetVerseHighlights();
}

void TViewVerseColors::MarkStringMatches(const TQVSearchKeysData& keys)
{
    // Shared with the callback, which needs the marker after this method has returned.
    auto marker = std::make_shared<THitMarker>(keys);
    if (!marker->Active())
        return;
    FPending = true;
    const QString color = SettingColor(Properties.KeyHilightColor);
    const QPointer<TBrowserView> browser = Browser;
    const int serial = Browser->PageSerial();
    // Callbacks come only for the same page (the browser drops them for a replaced one) and while the
    // browser, and so its view and this object, exist.
    Browser->ClassTexts(kEntryTextClass, [this, browser, marker, color, serial](const QStringList& texts) {
        if (!browser || browser->PageSerial() != serial)
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        std::vector<std::pair<int, std::vector<std::pair<int, int>>>> hits;
        for (int i = 0; i < texts.size(); ++i) {
            // An entry without a result and one without hits are both left out; the index i stored
            // with the others tells the page which entry the ranges belong to.
            const std::optional<std::vector<THitRange>> ranges = marker->Ranges(texts[i]);
            if (!ranges || ranges->empty())
                continue;
            std::vector<std::pair<int, int>> pairs;
            for (const THitRange& range : *ranges)
                pairs.emplace_back(range.Start, range.Length);
            hits.emplace_back(i, std::move(pairs));
        }
        QGuiApplication::restoreOverrideCursor();
        // No second request is sent in this case, so no later callback would end the pending
        // state.
        if (hits.empty()) {
            FPending = false;
            return;
        }
        browser->MarkClassTextRanges(kEntryTextClass, static_cast<int>(texts.size()), hits, color,
                                     [this, browser, serial](int) {
                                         // The serial is compared again, so that a late answer for
                                         // an old page cannot end the pending state of a newer
                                         // one.
                                         if (browser && browser->PageSerial() == serial)
                                             FPending = false;
                                     });
    });
}
