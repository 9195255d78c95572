#pragma once

// The program's own link scheme ("orrindel://kind+Module/target#anchor" and the short forms
// "qvcmt:", "qvbook:", "qvimage:"), through which pages, search results, the command line and other
// program instances address verses, entries, images, searches and the topic guide.

#include "modules/common/QVModuleCommonTypes.h"
#include "render/html/ModuleServices.h"

#include <QString>

#include <variant>

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// The scheme with its slashes, the start of every link the program builds.
inline const QString kProgramLinkPrefix = QStringLiteral("orrindel://");

/// A module a link resolved to; not owned.
using TQVLinkTarget =
    std::variant<std::monostate, TQVBibleModule*, TQVDictionaryModule*, TQVCommentaryModule*>;

/// A parsed program link.
struct TQVLink
{
    /// The kind, trimmed and lower-cased; "qvcmt"/"commentary" become "cmty", "qvbook" "book",
    /// "qvimage" "image".
    QString Action;
    /// The module short title the link names, trimmed (for "search" without its range clause).
    QString Resource;
    /// The target; for "search" (and a book title holding "#") with the anchor appended.
    QString Entry;
    /// The text after "#", empty where it was folded into `Entry`.
    QString NamedAnchor;
    /// The link after trimming and DecodeLinkText.
    QString OriginalLink;
    /// The target's ranges (verse kinds and commentary links) and their verses, expanded.
    TVerseRangeList ParsedVerseRanges;
    TVerseList ParsedVerseList;
    /// The search range of a "search" link.
    TVerseRangeList BibleSearchRange;
    /// The resolved module; empty when none.
    TQVLinkTarget TargetModule;
    /// True when the link named its module (always for images).
    bool TargetSpecified = false;
    /// Index in MainModules->Commentaries() or MainModules->Dictionaries() for commentary and book links; -1
    /// otherwise.
    int ModuleNum = -1;
    /// Bible kinds: the first verse; commentary: first verse - 1; book: entry index; strongs:
    /// number - 1; -1 otherwise.
    int EntryNum = -1;
    /// Why parsing failed (also set for a Strong's link whose lexicon is not loaded).
    QString Error;

    bool HasTarget() const { return !std::holds_alternative<std::monostate>(TargetModule); }
    /// The target as a Bible, a commentary or a book (a commentary is also a book); null otherwise.
    TQVBibleModule* TargetBible() const;
    TQVCommentaryModule* TargetCommentary() const;
    TQVDictionaryModule* TargetDictionary() const;
};

/// `Text` safe to put into a link: '"' becomes "[q]", every other character below 127 outside
/// "-0-9a-zA-Z$&=?@_.+!*'(),:/#|][" becomes "%" and two upper-case hex digits; 127 and above pass.
QString EncodeLinkText(const QString& Text);
/// The inverse: "[q]" (any case) becomes '"', then "%" with two hex digits the character of that
/// code (0-255), read once left to right ('%2541' gives '%41'). Never fails.
QString DecodeLinkText(const QString& Text);

/// The link target text of `Ranges` in `Bible`: short readable references without spaces and with
/// "." for ":" ('John3.16-18').
QString VerseRangesLinkRefText(const TVerseRangeList& Ranges, const TQVBibleModule& Bible);

/// "orrindel://bible+KJV/John3.16-18" (WithModule) or "orrindel://bible/John3.16-18"; kind
/// "activeverselist" unless `BibleKind`. Not encoded: callers putting it into HTML encode it.
void BuildVerseLink(const TVerseRangeList& VerseRangeList, const TQVBibleModule& Bible, bool WithModule,
                    QString& Link, bool BibleKind);
void BuildSingleVerseLink(int Verse, const TQVBibleModule& Bible, bool WithModule, QString& Link,
                          bool BibleKind);

/// Most verses the verse list of one link may hold, in Bibles of the numbering it is read in. Links
/// the program builds name each verse once, so they stay within one Bible; hand-written lists that
/// overlap get room for every verse four times over. A link from outside cannot go further: 100,000
/// repetitions of "Ps;" alone would expand to a quarter of a billion entries (half a gigabyte).
constexpr int kMaxLinkVerseListBibles = 4;

/// True when the verses of `Ranges` (a range whose Last is below its First counting none) are at most
/// kMaxLinkVerseListBibles times `BibleVerses`.
bool LinkVerseListFits(const TVerseRangeList& Ranges, int BibleVerses);

/// True when a long-form or short-form program link occurs anywhere in `Text`.
bool IsProgramLink(const QString& Text);

/// Parses `LinkText` into `Link`, resolving its module through `Main`. Never raises: false with
/// `Link.Error` set when the link is malformed, names a missing module or an out-of-range number, or
/// names more verses than LinkVerseListFits allows.
/// User-interface thread only (the verse recognizers are shared).
bool ParseLink(TQVLink& Link, const QString& LinkText);

/// Builds the link-target and search-range recognizers for MainModules->KJVBible() when they do not exist
/// or were built for another Bible; frees them when there is no KJV.
void EnsureLinkVerseParsers();
