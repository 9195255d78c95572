#pragma once

#include "modules/common/BooleanArray.h"
#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <memory>

/// What a view shows. "Bible text" means rttBible or rttVerseList.
enum TResourceTextType
{
    rttBookCmty,
    rttBible,
    rttVerseList,
    rttGeneric
};

/// What an HTML view knows of the page it shows: the source handed over and whether the browser
/// has it complete, the kind of text, the verse links and search-key hits the page builders
/// recorded, the verses shown, and the verse state the view's verse operations keep (hovered,
/// active and highlighted verse). The view owns one and resets it in parts along the page cycle.
struct TViewPageState
{
    // --- the page
    QString FCurrentSource; ///< the HTML of the current page, as handed over
    bool FLoaded = false;   ///< the current page is in the browser and complete
    TResourceTextType FResourceTextType = rttGeneric;
    QString FTitle; ///< panel title of the shown text
    bool FHasAudioLinks = false;

    // --- verse links and search-key hits, set by the page builders
    /// Verses linked from the shown book or commentary text: bit n-1 = verse n; null when none.
    std::unique_ptr<TBooleanArray> VersesLinkedBitmap;
    bool BeenLinked = false;  ///< reference links already made for the shown text
    int LastScrolledKey = -1; ///< search-key hit last scrolled to; -1 none
    int KeyCount = 0;         ///< marked search-key hits in the page (element ids "skey" + number)

    // --- the verses shown (Bible text)
    TVerseList FBibleTextVerseList;
    /// For proximity results the last verse of each entry's range (0 where the entry is one verse).
    TVerseList FBibleTextProxRangeList;
    bool LAsVerseList = false;

    // --- verse under the mouse, active verse and verse highlights (-1 or 0 as given: none)
    int FLastHoverVerse = -1;
    int FLastActiveVerse = -1;
    int FLastActiveVerseListIndex = -1;
    int FLastHighlightedPrimaryVerse = 0;
    int FLastHighlightedSecondaryVerse = 0;
    int FLastHighlightedSecondaryVerseAsListItem = -1;
    QString FHighlightedVerseContainerElement;          ///< id of the element with the active-verse colour
    QString FHighlightedVerseSecondaryContainerElement; ///< id of the element with the audio colour

    bool BibleTextShown() const { return FResourceTextType == rttBible || FResourceTextType == rttVerseList; }
    /// The verse under the mouse, else the active verse.
    int HotVerse() const { return FLastHoverVerse != -1 ? FLastHoverVerse : FLastActiveVerse; }
    bool HasHighlights() const { return KeyCount > 0; }
    /// -1 unless Bible text is shown; else `verseAtTopLeft` (the verse container the document has
    /// at the view's top-left corner, -1 when none or not loaded), else the active verse.
    int TopVerse(int verseAtTopLeft) const;
    /// Loaded, and at least one verse is linked from the shown text.
    bool HasVerseLinks() const;
    /// The verses linked from the shown book or commentary text, ascending; empty while not
    /// loaded. Raises Exception "Invalid function for Bible view" for Bible text: the caller asked
    /// the wrong view.
    TVerseList VerseLinkListChrono() const;

    /// Forgets the verse highlights of the document being replaced: the browser gets a new one.
    void ResetVerseHighlights();
    /// Forgets the hovered and active verse and the highlighted elements: the view is cleared.
    void ClearVerses();
};
