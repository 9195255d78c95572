#pragma once

// The Strong's Greek and Hebrew dictionaries installed as SWORD modules, as the entries of the
// library's two lexicon books: entry n (0-based) is Strong's number n + 1, so that a Strong's
// link reaches its entry by number; the titles are the numbers zero-padded to four digits, so
// title order is number order.

#include "platform/StringList.h"

#include <QChar>
#include <QString>

#include <map>

/// The entry HTML of one raw entry of the SWORD Strong's dictionaries (TEI markup): the word, its
/// transliteration and pronunciation, then the definition; emphasis kept, line breaks as "<br>",
/// cross references to other numbers as program links ("orrindel://strongs/h7218"). The 7-bit
/// Beta Code form of Greek words is left out. Entities stay as written (they are valid HTML).
QString StrongsEntryHtml(const QString& raw);

/// The text of a number the dictionary has no entry for.
inline constexpr char16_t kMissingStrongsEntryHtml[] = u"<p>(No entry for this number.)</p>";

/// Entries for the module builder (titles with the entry HTML as objects): one per number from 1 to
/// the highest of `entries` (number -> entry HTML), the placeholder where `entries` has none.
TStringList StrongsLexiconEntries(const std::map<int, QString>& entries);

/// The raw entries of the SWORD dictionary `moduleName` ("StrongsGreek", "StrongsHebrew") as entry
/// HTML by number; the first of two entries with one number is kept, keys that are no number are
/// skipped. Raises EStrongsDictionaryError.
std::map<int, QString> ReadStrongsLexicon(const QString& moduleName);
