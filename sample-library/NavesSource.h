#pragma once

// Nave's Topical Bible, installed as the SWORD dictionary "Nave" (TEI markup), as the entries of
// the library's topical book: scripture references become reference tags ("<vrl:...>") in the
// standard numbering, which the module builder indexes by verse, and references to other topics
// become program links to the book.

#include "platform/StringList.h"

#include <QString>

/// The entry HTML of one raw topic: line breaks, lists, scripture references as
/// "<vrl:list>text</vrl>" (text only when the reference cannot be read), topic references as links
/// to the entry in the book `bookShortTitle` ("orrindel://book+Naves/GOD").
QString NavesEntryHtml(const QString& raw, const QString& bookShortTitle);

/// Every topic of the SWORD module "Nave" (title = key, object = entry HTML). Raises
/// ESwordSourceError when it is not installed or empty.
TStringList ReadNavesTopics(const QString& bookShortTitle);
