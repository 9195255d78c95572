#pragma once

// The reference pattern search: verses chosen by the shape of their references (every Nth verse,
// the Nth verse of each book or chapter, a chapter and verse in every book, last verses, random
// verses) within one scope range of a Bible.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <functional>
#include <optional>

class TBibleVerseNumbering;
class TQVBibleModule;

/// The ten patterns, in the order the dialog lists them.
enum class TReferencePattern
{
    NthVerse,
    EveryNthVerse,
    NthVerseOfBook,
    EveryNthVerseOfBook,
    NthVerseOfChapter,
    EveryNthVerseOfChapter,
    ChapterVerseOfBook,
    LastVerseOfChapter,
    LastVerseOfBook,
    RandomVerses,
};

/// The fixed scopes, in the standard numbering.
inline constexpr TVerseRange kScopeEntireBible{1, kStandardVerseCount};
inline constexpr TVerseRange kScopeOldTestament{1, kFirstNewTestamentVerse - 1};
inline constexpr TVerseRange kScopeNewTestament{kFirstNewTestamentVerse, kStandardVerseCount};

/// The English ordinal ending of `N` by its last decimal digit alone ("st", "nd", "rd", "th"; so 11
/// gives "st"); empty for a negative `N`.
QString NumericalSuffix(int N);

/// `Scope` within `Bible`'s verses: a fixed scope of the standard numbering over a Bible with fewer
/// verses ends at its last verse. An empty range {0, -1} when no verse of it is in the Bible.
TVerseRange ClampScope(const TBibleVerseNumbering& Bible, TVerseRange Scope);

/// Book `Book` of `Bible` as a scope: its first verse through its last.
TVerseRange BookScope(const TBibleVerseNumbering& Bible, int Book);

/// The scope button's caption: "Entire Bible", "Old Testament", "New Testament" for the fixed
/// scopes, else `ScopeText`.
QString ReferencePatternScopeCaption(TVerseRange Scope, const QString& ScopeText);

/// What a pattern takes: N (every pattern with a number), the verse of ChapterVerseOfBook (whose
/// chapter is N), and for RandomVerses a source of random positions 0..Bound-1.
struct TReferencePatternRequest
{
    TReferencePattern Pattern = TReferencePattern::NthVerse;
    int N = 1;
    int Verse = 1;
    std::function<int(int Bound)> Random;
};

/// The verses of `Request` in `Scope` (already clamped) of `Bible`, ascending. Loops over books use
/// the Bible's own books. Numbers below 1 find nothing. RandomVerses gives nothing when the scope has
/// fewer than N verses (see RandomScopeTooSmall).
TVerseList FindReferencePattern(const TBibleVerseNumbering& Bible, TVerseRange Scope,
                                const TReferencePatternRequest& Request);

/// The verse count of `Scope` is below N: the random pattern cannot be filled.
bool RandomScopeTooSmall(TVerseRange Scope, int N);

/// The result description of a pattern over the scope text.
QString ReferencePatternDescription(const TReferencePatternRequest& Request, const QString& ScopeText);

/// The scope a typed text names in `Bible`: the first range the custom-scope recognizer finds (book
/// names alone and book spans allowed, chapters and verses past the end read as the nearest verse),
/// clamped to the Bible; nothing when the text names no reference.
std::optional<TVerseRange> ParseCustomScope(const TQVBibleModule& Bible, const QString& Text);
