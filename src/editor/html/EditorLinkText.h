#pragma once

// The links that the editor's link dialogs insert into an entry: program links to entries and
// searches, the search range written into a search link, and the "#...#" verse references. Pure
// functions over strings and the KJV's numbering; the dialogs and the editor window use them.

#include <QString>

#include <memory>

class TQVBibleModule;
class TVerseLinkRegex;

/// A link and the visible text of its element.
struct TEditorLink
{
    QString Link;
    QString Anchor;
};

/// The element "<a href="Link">Anchor</a>". In design mode (`Design`) the anchor is HTML text and the
/// link an attribute value, both escaped, so "<" and "&" arrive as typed; in code mode the element
/// is source as the user typed it.
QString LinkElement(const QString& Link, const QString& Anchor, bool Design);

/// A link to entry `Title` of the book or commentary `ShortTitle`; an empty `Anchor` (after trimming)
/// becomes "ShortTitle: Title".
TEditorLink EntryLink(bool Commentary, const QString& ShortTitle, const QString& Title, const QString& Anchor);
/// A link to entry `Title` of whatever book or commentary is current when it is followed; an empty
/// `Anchor` becomes the title, or "Cmt. on " + title for a commentary.
TEditorLink SoftEntryLink(bool Commentary, const QString& Title, const QString& Anchor);

/// The recognizer of a search link's range: book names alone and book spans taken, nothing refused
/// for being out of range.
std::unique_ptr<TVerseLinkRegex> CreateSearchRangeRegex(const TQVBibleModule& KJV);
/// The recognizer of the verse-reference dialog.
std::unique_ptr<TVerseLinkRegex> CreateVerseRefsRegex(const TQVBibleModule& KJV);

/// The range part of a search link for `Range`: "[r=gen-mal]", "[r=john3.16-18]"; empty when it names
/// no reference. `Parser` is a recognizer made by CreateSearchRangeRegex.
QString SearchRangeTag(TVerseLinkRegex& Parser, const QString& Range);
/// The link of a search for `Expression` (trimmed) in module `Name` over `RangeTag`; empty without an
/// expression or a module.
QString SearchLink(const QString& Name, const QString& RangeTag, const QString& Expression);

/// The references that `Parser` (made by CreateVerseRefsRegex) recognises in `Text`, written by the
/// KJV with long or short book names; empty when there are none.
QString ReadableVerseRefs(TVerseLinkRegex& Parser, const QString& Text, bool LongNames);
