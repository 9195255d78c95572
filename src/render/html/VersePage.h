#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/settings/QVProperties.h"
#include "render/html/ViewStyles.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class TBibleHighlighter;
class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;
class TQVStrongsDataModule;

/// The entry of a verse list that stands for no verse: the page draws a thin rule above the next row.
inline constexpr std::uint16_t kVerseListSeparator = 65535;

/// The id prefix of the element that holds each verse on a page (prefix + absolute verse number).
inline const QString kVerseContainerPrefix = QStringLiteral("Zqvbidvctnr");

/// True when a paragraph begins at absolute verse `verse` (the paragraph map); callers pass 1..31102.
using TParagraphStarts = std::function<bool(int verse)>;
/// The widget block of the verse at list index `listIndex` (absolute verse `verse`): empty, or one
/// block the page excludes from copying. `asListIndex` is true on verse-list pages.
using TVerseWidgetBuilder = std::function<QString(bool asListIndex, int listIndex, int verse)>;

/// What a verse page shows: the list and its window, the hits to mark. Lists are the caller's.
struct TVersePageRequest
{
    /// Absolute verse numbers in display order; kVerseListSeparator entries are separators.
    TVerseList VerseList;
    /// Empty, or one entry per VerseList entry: 0 for a single verse, else the last verse of the
    /// range that starts at the entry's verse.
    TVerseList ProxRangeList;
    /// False for Bible text (a chapter), true for a verse list or search result.
    bool AsVerseList = false;
    /// The search whose hits are marked; no search nodes means no marking.
    TQVSearchKeysData SearchKeyData;
    /// The page window: list indexes First..Last (inclusive) are written. Last -1 means the list's end.
    int First = 0;
    int Last = -1;
    /// The page-navigation block put before and after the page (empty without paging).
    QString PageNavigation;
};

/// The view and main-window state a verse page is built from. Modules are not owned and must
/// outlive the call; null pointers mean "none".
struct TVersePageContext
{
    const TQVBibleModule* Bible = nullptr;
    const TQVBibleModule* CompareBible = nullptr;
    /// The view's copy of the display settings.
    TPropertiesBibleView ViewProps;
    bool HideMargin = false;
    /// Links to the previous and next chapter at the page's start and end.
    bool ShowLinkToPrevVerse = false;
    bool ShowLinkToNextVerse = false;
    /// The style block every page begins with (BuildViewStyleSheet with Bible styles).
    QString StylesB;
    /// Commentaries and books whose margin links the page offers, in tab order.
    std::vector<TQVCommentaryModule*> CommentsArray;
    std::vector<TQVDictionaryModule*> DictsArray;
    /// The user-editable commentaries (edit links).
    std::vector<TQVCommentaryModule*> EditCommentaries;
    /// The KJV and the KJV with Strong's numbers: their pair shows the compare column's footnotes
    /// neither lettered nor marked.
    const TQVBibleModule* KJVBible = nullptr;
    const TQVBibleModule* KJVSLBible = nullptr;
    /// Strong's words for `StrongsNumberAsWord`; without it numbers are shown as "H"/"G" numbers.
    const TQVStrongsDataModule* StrongsData = nullptr;
    /// The user's word highlights, marked with `ShowUserHighlights`.
    const TBibleHighlighter* UserHighlighter = nullptr;
    /// The paragraph map; without it no verse starts a paragraph.
    TParagraphStarts ParagraphStarts;
    /// The verse widgets; without it no widgets are written.
    TVerseWidgetBuilder VerseWidgets;
    /// The values of system colours (the ui layer resolves them from the palette).
    TSystemColorResolver ResolveSystemColor;
};

/// The built page and the view state that building it decides.
struct TVersePage
{
    QString Html;
    /// Verses written (separators not counted).
    int VerseCount = 0;
    /// Hits marked, numbered "skey0" .. in page order.
    int KeyCount = 0;
    /// The view's ShowFootnotes after the call: a search that includes footnotes switches it on.
    bool ShowFootnotes = false;
    /// The list window actually written (clamped to the list).
    int First = 0;
    int Last = -1;
};

/// The three favourite-commentary widget slots: slot k is the last commentary of `commentaries`
/// whose short title equals, case-sensitively, the `ModuleAbbr` of enabled widget k; null otherwise.
std::array<TQVCommentaryModule*, kFavoriteModuleWidgetCount>
FavoriteCommentarySlots(const std::vector<TQVCommentaryModule*>& commentaries, const TQVProperties& props);

/// True when one of `a`, `b` is `kjv` and the other `kjvsl` (both non-null).
bool IsKJVStrongsPair(const TQVBibleModule* a, const TQVBibleModule* b, const TQVBibleModule* kjv,
                      const TQVBibleModule* kjvsl);

/// The HTML of a chapter or verse-list page, as one string (`LoadVerses` of the view). Reads the
/// red-letter, key-highlight, bold-link and Strong's-word settings of `props`. Without a Bible the
/// page is empty and no verse is counted; an empty list gives a page with its head and end only.
/// Raises what the module readers raise (a verse outside the Bible, a damaged module).
TVersePage BuildVersePage(const TVersePageRequest& request, const TVersePageContext& context,
                          const TQVProperties& props = Properties);
