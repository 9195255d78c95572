#pragma once

// The hits of a search counted in the verses of a results list, so that the panel can show how many
// matches the list holds and the search report can list every matched word with its count. Reading
// and splitting the verse texts dominates the work, so long lists are counted in slices on several
// threads (modules/common/SlicedScan.h) with exactly the result of one scan in list order.

#include "modules/common/QVModuleCommonTypes.h"

class TStringList;
struct TQVBibleSearchDataStruct;

/// Counts the matches of the search keys of `Search` in every entry of `Verses` and returns their
/// total, which also becomes the search's MatchCount. The text is read from the searched Bible
/// (`Search.Bible`): with Strong's markers when that Bible has them and a key is a Strong's number
/// (the markers then count as Strong's-number words), with footnotes when the search included them,
/// and only the words of Christ for a words-of-Christ search of a Bible with red letters. Each
/// entry's count goes to the search's VerseMatchCounts at its verse; a verse listed twice counts
/// twice in the total.
///
/// Separators, verses outside the searched Bible (the list may come from a link) and verses beyond
/// the standard numbering's count table add nothing. Without search keys or without a Bible nothing
/// is counted and 0 is returned, leaving the search as it was.
///
/// Each matched word or phrase is added to `MatchedStrings` (the caller sets it sorted with
/// duplicates ignored, case-sensitive or not; phrases are lower-cased when it ignores case) and its
/// object, an int, grows by its number of matches.
///
/// Raises what reading a verse raises (a damaged module file); `Search` and `MatchedStrings` are
/// then left as they were.
int CountVerseListMatches(const TVerseList& Verses, TQVBibleSearchDataStruct& Search,
                          TStringList& MatchedStrings);

/// An empty list for the matched strings of `Search`: sorted, duplicates ignored, case-sensitive as
/// the search is.
TStringList NewMatchedStringsList(const TQVBibleSearchDataStruct& Search);

/// Counts the matches of `Search` in `Verses` before the verses are shown, where the counting may
/// take long (on the search's worker): unless the search counted its matches itself (MatchCount above
/// 0, as the character-string and pattern searches do), the counts go into the search as
/// CountVerseListMatches puts them and the matched strings into `Search.CountedMatchedStrings`, so
/// that the verse list shows them without counting again. Raises as CountVerseListMatches.
void CountVerseListMatchesAhead(const TVerseList& Verses, TQVBibleSearchDataStruct& Search);
