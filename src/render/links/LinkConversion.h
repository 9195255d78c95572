#pragma once

// Display-side reading of module-internal links: entry-number links ("cen:"), bare Strong's numbers
// ("g:", "h:"), Strong's searches ("stgsrch:"), short program links and verse anchors ("vr:",
// "vrl:") become program links before an entry is shown. Also the display's reading of verse link
// lists (which differs from the module builder's, see modules/VerseLinkLists.h), the reference-tag
// and link-target builders and the verse-list conversions. All read verse numbering from the KJV
// (MainModules->KJVBible()); without one, lists read as empty and nothing is converted that needs it.
// User-interface thread only.

#include "modules/common/QVModuleCommonTypes.h"
#include "render/html/ModuleServices.h"

#include <QString>

class TQVBibleModule;
class TQVDictionaryModule;

/// The ranges of the verse link list `Text` ('6619+2,6029'): items split at ","; an item is a hex
/// verse, or a hex verse "+" up to 4 hex digits of further verses; a range whose end passes the
/// KJV's last verse becomes its first verse alone. Any item that is not hexadecimal (an empty item
/// inside the list too) empties the whole result; a trailing empty item is dropped.
TVerseRangeList LinkListToVerseRanges(const QString& Text);
/// Appends every verse of LinkListToVerseRanges(`Text`) to `VerseList`, in order; nothing when they
/// are more than a link may name in the KJV's numbering (LinkVerseListFits).
void LinkListToVerseList(const QString& Text, TVerseList& VerseList);

/// "<vrl:" link list ">" short readable references "</vrl>".
QString BuildVrlTag(const TVerseRangeList& Ranges, const TQVBibleModule& Bible);

/// Link target texts ('John3.16', 'John3.16-18'): short readable references without spaces and
/// with "." for ":". VerseRangesLinkRefText (the list form) is declared with the link scheme.
QString VerseLinkRefText(int VerseNum, const TQVBibleModule& Bible);
QString VerseSpanLinkRefText(int FirstVerse, int LastVerse, const TQVBibleModule& Bible);

/// The encoded "orrindel://bible+ShortTitle/target" (WithModule) or "orrindel://bible/target".
QString BuildEncodedBibleLink(int FirstVerse, int LastVerse, const TQVBibleModule& Bible, bool WithModule);

/// Rewrites the module-internal links of an entry of `Module` (a book or a commentary) into program
/// links. Anchors whose target cannot be read (an entry number out of range, an unreadable link
/// list) stay as they were; Strong's search links stay inert while no Strong's KJV is loaded.
void ConvertModuleLinks(QString& HTML, const TQVDictionaryModule& Module);

/// Gives every program-link href the full "orrindel://" prefix and turns "g:26"/"h:157" hrefs into
/// Strong's links (for the entry editor).
void NormalizeLinkHrefs(QString& HTML);

/// Replaces verse anchors (and, unless `AnchorsOnly`, verse program-link anchors) whose target reads
/// as verses by "#" readable references "#". Returns the 1-based position just after the last
/// replacement, -1 when nothing was replaced.
int VerseAnchorsToRefText(QString& HTML, bool AnchorsOnly);

/// Consecutive verses of `VerseList` joined into ranges within a chapter (or, with
/// `AcrossChapters`, within a book); `Ranges` is left as it was for an empty list.
void VerseListToRanges(const TVerseList& VerseList, bool AcrossChapters, TVerseRangeList& Ranges);
/// Short readable references of VerseListToRanges(`VerseList`, within chapters) in `Bible`.
QString VerseListToRefText(const TVerseList& VerseList, const TQVBibleModule& Bible);
