#pragma once

// Matthew Henry's Concise Commentary, installed as the SWORD commentary "MHCC" (OSIS markup), as
// the entries of the library's commentary. The commentary speaks on passages: each comment covers
// the verses from its first to the verse before the next comment of the chapter, and is keyed by
// its first verse. Its entry HTML begins with the passage as a reference tag, so that the module's
// verse index finds the comment from every verse of the passage; scripture references in the text
// become reference tags as well.

#include "platform/StringList.h"

#include <QString>

#include <vector>

inline constexpr char kMhccSwordModule[] = "MHCC";

/// One comment of the commentary and the verses it covers, in the standard numbering.
struct TMhccPassage
{
    int Book = 0; ///< 0..65
    int Chapter = 0;
    int FirstVerse = 0;
    int LastVerse = 0;
    /// The OSIS text: the book's and the chapter's introductions that precede the comment (for the
    /// first comment of a chapter), then the comment.
    QString Osis;
};

/// The entry HTML of a comment's OSIS text on chapter `chapter` of book `book` (0..65): paragraphs,
/// bold text, outline tables, titles as headings (book, chapter, outline); references
/// ("<reference osisRef=...>") as reference tags ("<vrl:list>text</vrl>", text only when the
/// reference cannot be read), and the verse numbers of the chapter that the text marks as "#(18)"
/// or "#(7-8)" as reference tags to those verses.
QString MhccEntryHtml(const QString& osis, int book, int chapter);

/// The entry HTML of a passage: a heading naming its verses ("Genesis 1:1-2") as a reference tag to
/// all of them, then MhccEntryHtml.
QString MhccPassageHtml(const TMhccPassage& passage);

/// Every comment of the SWORD module "MHCC" in verse order. The module's data files have the older
/// compressed-commentary layout whatever its configuration says; they are read as such. Raises
/// ESwordSourceError when the module is not installed, not in the standard numbering, or empty.
std::vector<TMhccPassage> ReadMhccPassages();

/// Entries for the module builder: each passage titled with the reference of its first verse
/// ("Genesis 1:1"), its object the entry HTML (MhccPassageHtml).
TStringList MhccEntries(const std::vector<TMhccPassage>& passages);
