#pragma once

// The markup of Bible verse text and the passes that remove or convert it. Every pass works on the
// decoded text of one verse and is safe on any input (unclosed pairs, markers cut short).

#include <QString>

#include <QStringList>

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

/// Calls `found` with every Strong's marker of `text` in text order: whether it is Hebrew, and its
/// number (the up to five digits after the marker's control character; 0 when none follow).
void ForEachStrongsMarker(const QString& text, const std::function<void(bool hebrew, int number)>& found);

/// The text of every footnote of `text` in text order, without its braces: what follows each "{" up
/// to the next "}", or to the end of the text when no "}" follows (the parts RemoveFootnotes deletes).
QStringList FootnoteTexts(const QString& text);

/// The markup a module's header declares its verse text to carry. Markup the header does not declare
/// is text: no pass touches it.
struct TDeclaredVerseMarkup
{
    bool StrongsAvailable = false;
    bool RedLetter = false;
    bool HasFootnotes = false;
};

/// Which markup a reader of verse text wants kept or converted; everything else is removed.
struct TVerseTextChoice
{
    bool WantStrongsMarkers = false;   ///< keep the raw 6-character Strong's markers
    bool WantFootnotes = false;        ///< keep "{...}" footnotes
    bool WantRedletterMarkers = false; ///< keep "+r/" and "-r/"
    bool StrongsAsNums = false;        ///< Strong's markers become " H7225", " G26"
    bool StrongsAsWords = false;       ///< Strong's markers become a blank and the word `lookup` gives
    bool StripPScripts = false;        ///< delete pre- and post-scripts with their text

    bool operator==(const TVerseTextChoice&) const = default;
};

/// Turns the decoded text of one verse into what the reader asked for, in this order: pre- and
/// post-scripts stripped, red-letter markers removed, Strong's markers removed (when neither kept nor
/// converted), footnotes removed, Strong's markers converted, blanks trimmed at both ends. The Bible
/// reader serves verse text through it, and the module writer indexes the words of what it gives,
/// so that the indexes hold exactly the words that searches find in the text.
void FormatVerseText(QString& text, const TDeclaredVerseMarkup& declared, const TVerseTextChoice& choice,
                     const TStrongsWordLookup& lookup);

/// The words of Christ of a text that still carries its red-letter markers: the piece after each
/// "+r/" up to the next "-r/", each preceded by a blank, the whole trimmed. An opening marker without
/// a closing one ends the scan, and what was gathered so far is returned untrimmed.
QString ExtractRedLetterText(const QString& text);

/// Removes trailing, then leading characters of code 32 and below.
void TrimBlanks(QString& text);
