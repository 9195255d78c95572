#pragma once

// The searches of the entry picker over its string list (the entry titles of a book, the verse
// references of a commentary), without a window: the suggestions offered while the user types, the
// entry that typed text starts or names, the rows of the drop-down list and their bold parts, and the
// moves of the highlighted row. The lists may hold tens of thousands of entries; the drop-down shows
// at most kMaxDropDownItems of them.

#include <QString>

#include <vector>

class TStringList;

/// What the picker's drop-down shows.
enum class TQVvceDropDownListKind
{
    ddlkComplete,    ///< the whole string list
    ddlkSuggestions, ///< the suggestion list
};

/// Suggestions as indexes into the picker's string list, in display order.
using TSuggestList = std::vector<int>;

/// The drop-down list holds at most this many rows; typing and Enter still search the whole list.
inline constexpr int kMaxDropDownItems = 65535;

/// The built-in suggestion rule: `suggestions` := every entry that starts with `text`, then every other
/// entry that contains it, each in list order and each at most once (both comparisons ignore case).
/// `text` is the trimmed typed text. False, with `suggestions` emptied, for an empty text or list or
/// when nothing matches.
bool BuildBuiltInSuggestions(const TStringList& entries, const QString& text, TSuggestList& suggestions);

/// The first entry in list order that starts with `text`, ignoring case; -1 for an empty text, a
/// missing or empty list, or no match.
int FindFirstPrefixMatch(const TStringList* entries, const QString& text);
/// The first entry in list order equal to `text` ignoring case; -1 when there is none.
int FindFirstSameText(const TStringList* entries, const QString& text);

/// Rows of the drop-down for `kind`: the suggestion count or the list's count, at most
/// kMaxDropDownItems; 0 without a list.
int DropDownItemCount(TQVvceDropDownListKind kind, const TStringList* entries,
                      const TSuggestList& suggestions);
/// The string-list index shown in drop-down row `row`; -1 when the row or the entry it names is out
/// of range (a suggestion list made for a list since replaced, for instance).
int DropDownEntryIndex(TQVvceDropDownListKind kind, const TStringList* entries,
                       const TSuggestList& suggestions, int row);

/// One piece of a drop-down row as it is drawn: `Length` UTF-16 code units from `Start`.
struct TTextRun
{
    int Start;
    int Length;
    bool Bold;

    bool operator==(const TTextRun&) const = default;
};

/// The pieces of `entry` with every occurrence of `boldText` (ignoring case, left to right, not
/// overlapping) bold and the text between them plain. One plain run for an empty `boldText`; no runs
/// for an empty entry.
std::vector<TTextRun> BoldTextRuns(const QString& entry, const QString& boldText);

/// A keyboard move of the drop-down's highlighted row.
enum class TDropDownMove
{
    dmUp,
    dmDown,
    dmPageUp,
    dmPageDown,
};

/// The row highlighted after `move`, from row `row` (-1: none) of a list of `count` rows whose first
/// visible row is `topRow` and which shows `pageRows` rows. From no row, every move goes to the first
/// visible row. A move that would leave the list leaves `row` as it is.
int MovedDropDownRow(TDropDownMove move, int row, int topRow, int pageRows, int count);
