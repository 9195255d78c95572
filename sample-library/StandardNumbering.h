#pragma once

// The standard numbering of the library (SWORD's KJV versification: 66 books, 31102 verses) and
// OSIS references in it, shared by the readers of the SWORD modules.

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/Exception.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

/// Raised when a SWORD module cannot be read (not installed, not of the expected kind, unusable
/// numbering).
ORRINDEL_DECLARE_EXCEPTION(ESwordSourceError, Exception)

/// Books of the standard numbering; its verses are kStandardVerseCount.
inline constexpr int kKJVBookCount = 66;

/// Books, chapters and absolute verse numbers of the standard numbering. Books are counted from 0
/// here (0..65), chapters and verses from 1.
class TStandardNumbering
{
public:
    /// Raises ESwordSourceError when the SWORD library lacks the KJV versification of 66 books and
    /// 31102 verses.
    TStandardNumbering();

    /// The absolute verse (1..31102) of (book, chapter, verse); 0 outside the numbering.
    int Verse(int book, int chapter, int verse) const;
    /// The book of an OSIS book name ("Gen", "1John"), negative when unknown or outside the 66.
    int BookOf(QStringView osisName) const;
    int ChapterMax(int book) const;
    /// The verses of a chapter; 0 outside the book.
    int VerseMax(int book, int chapter) const;

private:
    QStringList FOsisNames;
    /// Per book: the absolute verse before each chapter's first, then the book's last verse.
    std::array<std::vector<int>, kKJVBookCount> FChapterStarts;
};

/// The numbering, built on first use (raises as the constructor).
const TStandardNumbering& StandardNumbering();

/// The verse ranges of an OSIS reference ("Exod.6.16-Exod.6.20", "1Chr.24", "Gen", several
/// separated by blanks) in the standard numbering; empty when a book is unknown or a chapter or
/// verse lies outside the book.
TVerseRangeList OsisRefToVerseRanges(QStringView osisRef);
