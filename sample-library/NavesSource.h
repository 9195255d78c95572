#pragma once

// Nave's Topical Bible, installed as the SWORD dictionary "Nave" (TEI markup), as the entries of
// the library's topical book: scripture references become reference tags ("<vrl:...>") in the
// standard numbering, which the module builder indexes by verse, and references to other topics
// become program links to the book.

#include "modules/QVModuleCommonTypes.h"
#include "platform/StringList.h"

#include <QString>

/// The verse ranges of an OSIS reference ("Exod.6.16-Exod.6.20", "1Chr.24", "Gen") in the
/// standard numbering (66 books, 31102 verses); empty when a book is unknown or a chapter or verse
/// lies outside the book.
TVerseRangeList OsisRefToVerseRanges(QStringView osisRef);

/// The entry HTML of one raw topic: line breaks, lists, scripture references as
/// "<vrl:list>text</vrl>" (text only when the reference cannot be read), topic references as links
/// to the entry in the book `bookShortTitle` ("orrindel://book+Naves/GOD").
QString NavesEntryHtml(const QString& raw, const QString& bookShortTitle);

/// Every topic of the SWORD module "Nave" (title = key, object = entry HTML). Raises
/// ESwordSourceError when it is not installed or empty.
TStringList ReadNavesTopics(const QString& bookShortTitle);
