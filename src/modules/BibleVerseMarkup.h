#pragma once

// The markup of Bible verse text and the passes that remove or convert it. Every pass works on the
// decoded text of one verse and is safe on any input (unclosed pairs, markers cut short).

#include <QString>

#include <functional>
#include <optional>

/// Which kinds of markup a text may hold, from one scan for the characters each kind needs. A kind
/// reported absent is certainly absent, so its pass can be skipped.
struct TVerseMarkupKinds
{
    bool PScripts = false;  ///< a "<"
    bool RedLetter = false; ///< a "/"
    bool Strongs = false;   ///< a character of code 2 or 3
    bool Footnotes = false; ///< a "{"
};
TVerseMarkupKinds FindVerseMarkupKinds(const QString& text);

/// Deletes each "<<" through the next ">>" inclusive (pre- and post-scripts), searching again after
/// every deletion; a "<<" without a later ">>" ends the stripping.
void StripPScripts(QString& text);

/// Deletes every "+r/" and every "-r/" (words-of-Christ markers); the words stay.
void RemoveRedLetterMarkers(QString& text);

/// Deletes every Strong's marker: a character of code 2 (Hebrew) or 3 (Greek) and the up to five
/// decimal digits that follow it.
void RemoveStrongsMarkers(QString& text);

/// Deletes each "{" through the next "}" inclusive, or through the end of the text when no "}"
/// follows. The blanks around a footnote stay.
void RemoveFootnotes(QString& text);

/// Looks up the word of a Strong's number: `hebrew` tells the language. Returns nothing when no
/// Strong's data is loaded.
using TStrongsWordLookup = std::function<std::optional<QString>(bool hebrew, int number)>;

/// Replaces every Strong's marker: with `asNumbers` by " H" or " G" and the number in decimal
/// without leading zeros, else by a blank and the word `lookup` gives; when it gives nothing the
/// marker is only deleted.
void ReplaceStrongsMarkers(QString& text, bool asNumbers, const TStrongsWordLookup& lookup);

/// The words of Christ of a text that still carries its red-letter markers: the piece after each
/// "+r/" up to the next "-r/", each preceded by a blank, the whole trimmed. An opening marker without
/// a closing one ends the scan, and what was gathered so far is returned untrimmed.
QString ExtractRedLetterText(const QString& text);

/// Removes trailing, then leading characters of code 32 and below.
void TrimBlanks(QString& text);
