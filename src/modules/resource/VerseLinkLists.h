#pragma once

// Verse-link lists: the short text of hexadecimal verse numbers that reference tags
// ("<vrl:" list ">" text "</vrl>") and verse anchors (href "vr:" or "vrl:" list) carry in entry
// HTML. Items are joined by ","; an item is the first verse of a range in upper-case hexadecimal
// without leading zeros, followed, for a range of more than one verse, by "+" and the number of
// further verses in the same form. '6619+2,6029' is verses 26137 to 26139 and verse 24617.
//
// Readers differ on items that are empty, not hexadecimal or out of range: the module builder's
// reading (which decides the verse index) is here; the display's reading belongs to the link
// conversions and follows rules of its own.

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/Exception.h"

#include <QString>

/// The start of a reference tag (its verse-link list follows, then ">") and its end tag.
inline const QString kVrlOpen = QStringLiteral("<vrl:");
inline const QString kVrlClose = QStringLiteral("</vrl>");

/// Raised by the builder's reading of a verse-link list for an item that is not a number.
ORRINDEL_DECLARE_EXCEPTION(EVerseLinkListError, Exception)

/// The verse-link list of `Ranges`, one item per range in their order; a range whose `Last` is not
/// above its `First` gives an item without "+". An empty list gives the empty text.
QString VerseRangesToLinkList(const TVerseRangeList& Ranges);

/// Most further verses of a range that the verse index takes whole; a longer range (a whole book
/// cited in passing) indexes its first verse only.
inline constexpr int kMaxIndexedRangeSpan = 75;

/// The ranges that the module builder indexes for the verse-link list `List` (the text between
/// "<vrl:" and ">"). Each item gives first := the hexadecimal value before "+" (or of the whole
/// item); with "+", last := first + the value of up to 4 hexadecimal characters after it, but
/// first itself when that passes verse 31102; without, last := first. A span of more than 75
/// further verses shrinks to its first verse. Items outside 1..31102 give no range, and an empty
/// list gives none. Raises
/// EVerseLinkListError for an item whose number is empty or not hexadecimal (a list that starts
/// with a comma, "5+", "XYZ").
TVerseRangeList VerseIndexRangesOfLinkList(const QString& List);
