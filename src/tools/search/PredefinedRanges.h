#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TQVBibleModule;
class TVerseLinkRegex;

/// Turns reference text into verse ranges (none when it holds no reference).
using TSearchRangeParser = std::function<TVerseRangeList(const QString& Text)>;
/// Writes verse ranges as reference text.
using TSearchRangeWriter = std::function<QString(const TVerseRangeList& Ranges)>;

/// The recognizer of typed and pre-defined search ranges over `KJV`: book names alone are whole
/// books, no abbreviation exclusions, no one-letter book names, no loose joining, "," may follow a
/// book name, Roman chapters; chapters and verses beyond the book are kept (read as the nearest verse),
/// bare numbers after a reference are not whole chapters, and "book - book" spans are joined.
/// `KJV` must outlive it.
std::unique_ptr<TVerseLinkRegex> NewSearchRangeParser(const TQVBibleModule& KJV);
/// Every range `Parser` finds in a text, complete references with their continuations, no HTML
/// filtering. `Parser` must outlive the result.
TSearchRangeParser SearchRangeParserOf(TVerseLinkRegex& Parser);
/// `Bible`'s short readable form of ranges, whole books as book names ("Ge-De; Mt"). `Bible` must
/// outlive the result.
TSearchRangeWriter SearchRangeWriterOf(const TQVBibleModule& Bible);

/// One line of the pre-defined search ranges: "[Caption] reference text", the caption optional.
struct TPredefinedRangeLine
{
    /// The first text in square brackets, trimmed; empty without one.
    QString Caption;
    /// The line without any bracketed text, trimmed.
    QString Text;
    /// What the parser found in Text; empty when it found nothing.
    TVerseRangeList Ranges;
};

/// Reads one pre-defined line: the caption is the first bracketed text, every bracketed text is
/// removed from the rest, and the rest goes through `Parse`.
TPredefinedRangeLine ReadPredefinedRangeLine(const QString& Line, const TSearchRangeParser& Parse);

/// The longest reference text a menu item shows before it is cut and "..." added.
inline constexpr int kPredefinedRangeTextMenuLength = 40;
/// The longest menu item caption.
inline constexpr int kPredefinedRangeMenuLength = 80;

/// The menu item caption of a line: its text cut to 40 characters with "..." when longer, as
/// "Caption (text)" when the line has a caption, the whole cut to 80 characters.
QString PredefinedRangeMenuCaption(const TPredefinedRangeLine& Line);

/// The lines to store after the user edited them: blank lines and lines with neither caption nor
/// text are dropped; a line that gives ranges has its text replaced by `Write` of them; the result
/// is "[Caption] text", or the text alone without a caption. Lines without ranges keep their text.
QStringList RebuildPredefinedRangeLines(const QStringList& Edited, const TSearchRangeParser& Parse,
                                        const TSearchRangeWriter& Write);
