#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVBibleSearch.h"
#include "platform/StringList.h"

#include <QString>

/// What a results panel shows: a verse list, or the result of a Bible search with the search
/// description it came from, and what loading it computed (the rows to render, the hit counts, the
/// status text). Headless, so that the counting and the texts are tested without a window; the
/// panel (TFrameVerseListView) renders it and a search report reads it.
///
/// Verse numbers are absolute; kVerseListSeparator entries stand for no verse. Lists are copied in,
/// so a caller's list may change after Load.
class TVerseListContent
{
public:
    TVerseListContent();

    /// Loads `VL` with its description and search (all-zero for a plain list; the search is copied
    /// whole). A proximity search (search keys, a proximity distance and paired ranges) shows one
    /// row per paired range; otherwise the rows are `VL`. Unless the search has counted already
    /// (MatchCount above 0), the hits of its keys are counted in every verse of `VL`
    /// (CountVerseListMatches) and the copy keeps the counts. Raises what reading a verse raises;
    /// the content is then unchanged.
    void Load(const TVerseList& VL, const QString& Description, const TQVBibleSearchDataStruct& SearchData);

    /// The rows rendered (LVerseList): the list, or in proximity mode the first verse of each range.
    const TVerseList& VerseList() const { return LVerseList; }
    /// In proximity mode one entry per row: the last verse of its range, 0 for a one-verse range;
    /// empty otherwise.
    const TVerseList& ProxRangeList() const { return LProxRangeList; }
    /// The list as handed in (LoadedVerses): what copy, export and print use.
    const TVerseList& AllVerses() const { return LAllVerses; }
    /// Matched words and phrases with their counts (ints) as objects; sorted without duplicates,
    /// case-sensitive exactly for a case-sensitive search. Empty when the search had counted.
    const TStringList& MatchedStringsDetails() const { return LMatchedStringsDetails; }
    /// The search description with the counts of this list.
    const TQVBibleSearchDataStruct& SearchData() const { return LSearchData; }
    /// The description (LoadedDesc), shown in the panel's status bar.
    const QString& Description() const { return LDesc; }

    bool ProximityMode() const { return FProximityMode; }
    /// Entries of the list that are verses (separators not counted).
    int VerseCount() const { return FVerseCount; }
    /// Matches in the list: counted, or the search's own count.
    int MatchTotal() const { return FMatchTotal; }
    /// The status text of the counts: "%d verse range(s) matched." in proximity mode, "%d
    /// verse(s)." when the list has fewer matches than verses (a plain list), else "%d match(es) in
    /// %d verse(s).".
    QString CountStatusText() const;
    /// True for a search result (the search text is not empty): the report and the result map apply.
    bool SearchInfoAvailable() const { return !LSearchData.Text.isEmpty(); }

private:
    TVerseList LVerseList;
    TVerseList LProxRangeList;
    TVerseList LAllVerses;
    TStringList LMatchedStringsDetails;
    TQVBibleSearchDataStruct LSearchData;
    QString LDesc;
    bool FProximityMode = false;
    int FVerseCount = 0;
    int FMatchTotal = 0;
};
