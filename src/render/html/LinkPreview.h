#pragma once

// Hover previews: the small HTML fragments that a view's hint shows for the link under the mouse
// (verses, a commentary note, a book entry, a Strong's definition, an image name, a search). All
// headless; they read the modules through MainModules and the settings through Properties, and never
// raise for a missing module or entry.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

class TQVBibleModule;

/// The Bible of verse previews for links that name none: the last loaded Bible whose short title is
/// "PopUpVerseTextVersion" exactly, else (and when that setting is empty) the main Bible panel's
/// Bible. Null without a main window or a Bible.
TQVBibleModule* GetPopUpVerseTextBible();

/// Shortens a preview: at most 1700 characters, then its first 10 non-empty lines, then at most 700
/// characters, trimmed; " <b>[...]</b>" marks a text that lost something.
void TrimPreviewText(QString& Text);

/// For a Bible with italics, bracketed words as "ItalicsMode" shows them: 0 italic, 1 bracketed,
/// other values plain.
void ApplyBracketItalics(QString& Text, const TQVBibleModule& Bible);

/// The range (at least 5 verses of its chapter around it, the range's own verses in bold; the first
/// 5 verses of a range across chapters) under its reference. The range is put in order and within
/// the Bible first; empty for a Bible without verses.
QString BuildVerseContextPreview(const TVerseRange& Range, const TQVBibleModule& Bible);

/// The context preview of a passage link's value: a decimal verse number, or two joined by "-".
/// Empty when the value is not such a number: a hint then shows nothing.
QString BuildVerseSpanTextPreview(const QString& SpanText, const TQVBibleModule& Bible);

/// The verses of `Ranges` (at most 16 of one range, the first of each long range of several) under
/// their references, at most about 2000 characters; "Error: No verses defined." without ranges.
QString BuildVersePreview(const TVerseRangeList& Ranges, const TQVBibleModule& Bible);

/// The note of the commentary whose short title is `CommentaryShortTitle` on verse `VerseNum`
/// (absolute, KJV numbering), or the invitation to write one; "Error" without that commentary.
QString BuildCommentPreview(int VerseNum, const QString& CommentaryShortTitle);

/// The preview of a program link: the parse error of a link that does not parse, `Link` itself for
/// a kind without a preview.
QString BuildLinkPreview(const QString& Link);
