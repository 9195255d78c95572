#pragma once

#include <QString>

#include <functional>

/// HTML's white space: space, tab, line feed, carriage return and form feed (a no-break space is none).
bool IsHtmlSpace(QChar c);

/// The text a browser shows for an HTML document's body (its "inner text"), computed without a
/// browser: white space collapses outside preformatted text, block elements start new lines (two
/// around paragraphs), <br> breaks the line, table cells are separated by tabs and rows by line
/// breaks, entities are decoded, and the content of head, script, style and template elements is
/// left out. Leading and trailing line breaks are dropped. Never fails; malformed markup is read
/// the forgiving way browsers read it.
QString HtmlToInnerText(const QString& html);

/// `text` with character references (named, decimal and hexadecimal) replaced by their characters;
/// anything that is not a known reference stays as written.
QString DecodeHtmlEntities(const QString& text);

/// Replaces each element of `text` that starts with `open` and ends at the next `close` after it
/// (both included) by `replace` of the content between them; the replacement is not scanned again.
/// An `open` without a `close` after it, and everything after it, stays as written.
void ReplaceElements(QString& text, const QString& open, const QString& close,
                     const std::function<QString(const QString& content)>& replace);

/// A 7-bit transcribed word as module text holds it, with the entities a module may write for "&",
/// "<" and ">" read back ("&" is a Hebrew letter code in the transcription).
QString DecodeTranscribedWord(QString word);
