#pragma once

// The related-verses search without its window: the words of a passage with the number of verses of
// the Bible that hold each, the request built from the ticked words, its run with the passage's own
// verses filtered out, and the status lines that tell the user what the request would find.

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVBibleSearch.h"

#include <QString>
#include <QStringList>

#include <vector>

class TQVBibleModule;

/// One distinct word of a passage and the number of verses of the whole Bible that hold it.
struct TRelatedWord
{
    QString Word;
    int VerseCount = 0;
};

/// The distinct lower-cased words of `Ranges` in `Bible`, in ordinal order, each with its verse count
/// over the whole Bible (any letter case).
std::vector<TRelatedWord> RelatedVerseWords(const TQVBibleModule& Bible, const TVerseRangeList& Ranges);

/// The order in which the word list shows `Words` (indexes into it): with `SortFreq` the smaller
/// verse count first and equal counts in ordinal order, else alphabetical (the words' own order).
std::vector<int> RelatedWordOrder(const std::vector<TRelatedWord>& Words, bool SortFreq);

/// The search text of the ticked words, in order: each word is one term of the expression. The
/// expression's own characters (& | ^ ! ( ) " ~ = _ * ?) never act as operators or term modifiers:
/// they become blanks, a word left in several pieces becomes a quoted phrase, and a word left with
/// nothing is dropped.
QString RelatedVersesSearchText(const QStringList& TickedWords);

/// The options of the request: ANY is default-OR, ALL is not; word forms add stemming.
struct TRelatedVersesOptions
{
    bool All = false;
    bool Stemming = false;
    /// Remove the passage's own verses from what is found.
    bool FilterPassage = true;
};

/// What a run of the request gave.
struct TRelatedVersesRun
{
    TQVBibleSearchDataStruct Data;
    TVerseList Results;
    /// At least one verse was found before the passage's verses were removed.
    bool UnfilteredMatch = false;
};

/// Builds the request of `TickedWords` over the whole of `Bible` (an expression search) and runs it;
/// with `Filter` and the filter option, verses inside `Passage` are removed.
TRelatedVersesRun RunRelatedVersesSearch(const TQVBibleModule& Bible, const QStringList& TickedWords,
                                         const TRelatedVersesOptions& Options, const TVerseRangeList& Passage,
                                         bool Filter);

/// What the status describes.
struct TRelatedVersesStatusInput
{
    /// No passage is set.
    bool NoPassage = false;
    /// The passage's readable form (short book names), its range count and its Bible's short title.
    QString PassageText;
    int RangeCount = 0;
    QString BibleShortTitle;
    int WordCount = 0;
    int TickedCount = 0;
    bool FilterPassage = true;
};

/// The status lines, and whether "Do Search" is enabled. `Run` is the filtered run of the ticked
/// words (ignored when none is ticked).
struct TRelatedVersesStatus
{
    QStringList Lines;
    bool CanSearch = false;
};
TRelatedVersesStatus RelatedVersesStatus(const TRelatedVersesStatusInput& Input, const TRelatedVersesRun& Run);
