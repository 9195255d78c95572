#pragma once

// What the go-to-verse and quick Bible search edits of the main window make of their text: the verse a
// typed reference, verse number or absolute verse number names, whether a quick search that found
// nothing may offer close words, and the text that a drop puts into an edit. No window is needed: the
// main window shows the messages and moves its panels with the results.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>
#include <QStringList>

class TBibleVerseNumbering;
class TQVBibleModule;

/// Most characters each edit holds (typed or set); drops on both bands are cut to the quick search's
/// length, drops on the search buttons to kSearchButtonsDropLength.
inline constexpr int kQuickJumpMaxLength = 25;
inline constexpr int kQuickBibleSearchMaxLength = 50;
inline constexpr int kQuickEditDropLength = 50;
inline constexpr int kSearchButtonsDropLength = 100;
/// Close words offered when a quick search for one word found nothing.
inline constexpr int kQuickSearchCloseWords = 10;

/// The message of an absolute verse number ("#n") outside the KJV's numbering.
QString GlobalVerseNumberMessage();
/// The message of a go-to-verse text that names no verse; `Text` is the trimmed text as typed.
QString UnrecognizedReferenceMessage(const QString& Text);

enum class TGoToVerseOutcome
{
    gvEmpty,        ///< nothing typed: the key is left to the edit
    gvGlobalNumber, ///< "#n" outside 1..the KJV's verse count: GlobalVerseNumberMessage
    gvUnrecognized, ///< no verse: UnrecognizedReferenceMessage
    gvVerse,        ///< go to `Verse` with `Ranges`
};

struct TGoToVerseResult
{
    TGoToVerseOutcome Outcome = TGoToVerseOutcome::gvEmpty;
    /// The ranges to go to; one range Verse..Verse when the text named a single verse.
    TVerseRangeList Ranges;
    /// The verse to show, 1..the KJV's verse count.
    int Verse = 0;
    /// The message to show for gvGlobalNumber and gvUnrecognized.
    QString Message;
};

/// The go-to-verse edit's Enter. `Text` is the edit's text; `CurrentBible` reads typed references (the
/// shared reference parser, which the caller has set up); `KJV` gives the numbering of the verse
/// numbers and of the chapter:verse forms, which count from `CurrentVerse` (the Bible panel's verse).
/// The forms:
/// - "#n": the absolute verse n;
/// - text with an ASCII letter: a reference ("Joh 3:16", "Ro 8:28-39", "John 3: 16");
/// - "c:v" or "c.v": verse v of chapter c of the current book, verse 1 when v is missing ("3:");
///   only the digits that begin v count, so "3:16-17" goes to 3:16;
/// - "v" or "-v": verse v of the current chapter.
/// Chapters and verses past the end give the nearest verse before them (`GetVerseNum`); a text that
/// gives no verse at all (chapter 0 of the first book) is unrecognized.
TGoToVerseResult ParseGoToVerseText(const QString& Text, const TQVBibleModule* CurrentBible,
                                    const TBibleVerseNumbering& KJV, int CurrentVerse);

/// True when a quick search for `Text` that found nothing may offer close words: no character is a
/// Boolean operator, a word delimiter of the search (the blank and the double quote among them) or a
/// wildcard, so the text is one plain word.
bool QuickSearchOffersCloseWords(const QString& Text);
/// The search text of the words chosen in the suggestion dialog (joined by blanks): every blank
/// becomes "|", so the words are searched as alternatives.
QString SuggestionsSearchText(const QString& Selected);

/// The go-to-verse edit's text for text dropped on its band: the first reference in `Dropped` as the
/// KJV writes it, else the trimmed text; cut to kQuickEditDropLength. Only the first
/// kMaxDropScanLength characters are searched for a reference, so a huge drop answers at once.
inline constexpr int kMaxDropScanLength = 4096;
QString GoToVerseDropText(const TQVBibleModule& KJV, const QString& Dropped);
/// The quick search edit's text for text dropped on its band: trimmed, cut to kQuickEditDropLength.
QString QuickSearchDropText(const QString& Dropped);
/// The search text of a drop on the search buttons: the first kSearchButtonsDropLength characters,
/// trimmed.
QString SearchButtonsDropText(const QString& Dropped);

/// The status pane's text for the application's hint `Hint`: its first line (cut at the first line
/// feed, else at the first carriage return), trimmed; empty for an HTML hint (one holding "<").
QString StatusHintText(const QString& Hint);
