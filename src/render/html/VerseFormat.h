#pragma once

// The one verse formatter behind copying, exporting and printing verses, and the text of commentary
// notes and book entries over ranges. Headless: everything returns strings; the clipboard commands
// that put the results on the clipboard live with the widgets (render/widgets/VerseClipboard.h).

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/settings/QVProperties.h"

#include <QString>

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// Copies of verses from any Bible but these (short titles, compared exactly) are cut to
/// kVerseCopyLimit characters.
inline const QString kUncutCopyBibles[] = {QStringLiteral("KJV"), QStringLiteral("KJVSL")};
inline constexpr int kVerseCopyLimit = 40000;

/// Verses `FirstVerse` to `LastVerse` (absolute numbers of `Bible`, 1..NumberOfVerses; none when
/// Last < First) with their reference in the layout `Format.VerseExportStyle` (0..9; another value
/// gives the verses with no reference), as plain text or, with `HTML`, as an HTML fragment; with
/// `AsLink` (HTML) references are program-link anchors. Reads the footnote and Strong's colours of
/// Properties.BibleViewProperties, the Strong's words of SharedStrongsData and the paragraph map of
/// Main. Raises only what GetVerseText raises for a verse outside the Bible.
QString FormatVerseSpan(int FirstVerse, int LastVerse, const TQVBibleModule& Bible,
                        const TPropertiesFormatting& Format, bool HTML, bool AsLink);

/// Every range formatted with FormatVerseSpan, joined: "<br><br>" between parts in HTML without
/// links, CR LF CR LF after every part, trailing white space removed.
QString FormatVerseRanges(const TVerseRangeList& Ranges, const TQVBibleModule& Bible,
                          const TPropertiesFormatting& Format, bool HTML, bool AsLinks);

/// `Text` cut to at most `MaxLength` UTF-16 code units without splitting a surrogate pair (one less
/// then) and, with `HTML`, without splitting a tag (the cut moves back before the tag's "<").
QString CutCopyText(const QString& Text, int MaxLength, bool HTML);

/// What a verse copy puts on the clipboard: the plain text, and the HTML fragment unless the format
/// asks for plain text only (`PlainOnly`, `Html` empty then). Both are cut to kVerseCopyLimit for
/// Bibles not named in kUncutCopyBibles.
struct TVerseCopyTexts
{
    QString Plain;
    QString Html;
    bool PlainOnly = false;
};
/// The clipboard texts of `Ranges` of `Bible` in `Format`, without links.
TVerseCopyTexts BuildVerseCopyTexts(const TVerseRangeList& Ranges, const TQVBibleModule& Bible,
                                    const TPropertiesFormatting& Format);
/// The ranges of a verse list as CopyVerseListToClipboard copies them: one range per verse, verses
/// 0 and above Bible's NumberOfVerses left out.
TVerseRangeList VerseListCopyRanges(const TVerseList& VerseList, const TQVBibleModule& Bible);

/// The commentary's notes on every verse of `Ranges` that has one, each under its reference (long
/// names of `Bible`), as plain text or HTML, headed by the commentary's title and short title; empty
/// when no verse has a note. With `MaxLength` 0 or more, no note is added once the text is longer
/// than `MaxLength`.
QString BuildCommentRangeText(const TVerseRangeList& Ranges, const TQVBibleModule& Bible,
                              const TQVCommentaryModule& Commentary, bool PlainText, int MaxLength);

/// Entries `FirstEntry` to `LastEntry` of `Book`, each under its title, as for
/// BuildCommentRangeText. Callers pass entries of the book (GetEntryText raises for others).
QString BuildBookEntryRangeText(int FirstEntry, int LastEntry, const TQVBibleModule& Bible,
                                const TQVDictionaryModule& Book, bool PlainText, int MaxLength);
