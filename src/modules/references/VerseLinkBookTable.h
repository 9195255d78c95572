#pragma once

#include "platform/StringList.h"

#include <QString>

#include <vector>

class TBibleVerseNumbering;

/// What the book-string table of a reference recognizer holds besides names, aliases and two-letter
/// forms.
struct TBookTableOptions
{
    /// The reduced table: fewer numbered-book variants and aliases, no single letters, no exclusions.
    bool Minimal = false;
    /// The first letter of each long name (unless a digit) is a book string too.
    bool AllowSingleCharBookNames = false;
    /// Strings removed from the table when built (case-insensitive); may be null.
    const TStringList* AbbreviationExclusions = nullptr;
};

/// The book strings that a reference recognizer knows for `bible`: lower case, sorted case-
/// insensitively without duplicates, each with its book number as the object. Built from the short
/// names, the long names of the canon's books with their prefixes and numbered-book variants
/// ('1 samuel', '1st sam', 'i. samuel', '1sam'), fixed aliases and two-letter forms, New Testament
/// books first, so that they win the abbreviations they share with older books (the first addition
/// of a string wins). Only books the module has are named.
TStringList BuildBookStrings(const TBibleVerseNumbering& bible, const TBookTableOptions& options);

/// True for a book string that begins with "1", "2", "3" or "i": the numbered-book alternation.
bool IsNumberedBookString(const QString& entry);

/// The alternation (pattern text, without enclosing group) of `entries`, which are in table order:
/// groups of a head and the entries that begin with it, each group's entries tried longest first and
/// the head alone last, factored by shared prefixes. Dots and other pattern characters are literal;
/// a space stands for one or more spaces. An empty list gives a pattern that never matches.
QString BookAlternation(const std::vector<QString>& entries);
