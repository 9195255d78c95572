#pragma once

#include <QString>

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
