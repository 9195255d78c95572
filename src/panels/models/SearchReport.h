#pragma once

// The search report of a results panel: one HTML page with the search description, the breakdown of
// the matched words, phrases or strings, the fewest and most matches in a verse, a map of the results
// by book and four bar-graph tables of the results per book. Built headless from what the panel
// loaded; the report window shows it.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>
#include <QStringList>

class TStringList;
class TVerseListContent;
struct TQVBibleSearchDataStruct;

/// Prefix of the ids of the report's headings; heading n has the id "srihid" followed by n.
inline const QString kSearchReportHeadingIdPrefix = QStringLiteral("srihid");

/// Most rows of the word/phrase and matched-string tables.
inline constexpr int kSearchReportMaxBreakdownRows = 62;

struct TSearchReport
{
    /// The page; lines end with CR LF. Empty when there is nothing to report.
    QString Html;
    /// The headings in page order (InfoDialogHeadings): heading n has the id "srihid" + n.
    QStringList Headings;
    /// Number of the heading "Search Result Locations by Book" (ResultMapHeadingNo); -1 without one.
    int ResultMapHeadingNo = -1;
};

/// The report of a search result: `SearchData` is the search with its counts (MatchCount,
/// VerseMatchCounts for the standard verse numbers), `AllVerses` the list as loaded (LAllVerses) and
/// `MatchedStringsDetails` the matched words and phrases with their int counts as objects. Books,
/// names and references are those of the searched Bible (`SearchData.Bible`); the map lists books 1
/// to 66, a book past the Bible's book count as a book without results. Entries of the list that
/// are no verse of that Bible (separators, numbers past its last verse) count in no book.
///
/// Empty for a search without text or without a Bible. Reading a book's word count reads its verse
/// texts the first time (the Bible keeps the counts): raises what reading a damaged verse raises.
TSearchReport BuildSearchReport(const TQVBibleSearchDataStruct& SearchData, const TVerseList& AllVerses,
                                const TStringList& MatchedStringsDetails);
/// The report of what a results panel loaded.
TSearchReport BuildSearchReport(const TVerseListContent& Content);
