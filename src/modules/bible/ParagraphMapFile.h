#pragma once

// Reading the paragraph map "pmap.dat" (TParagraphMap): one byte per verse of the standard
// versification, byte n - 1 for absolute verse n (Genesis 1:1 to Revelation 22:21), non-zero where a
// paragraph begins.

#include "modules/common/QVModuleCommonTypes.h"

#include <QByteArray>
#include <QString>

/// Name of the paragraph map in the program folder.
inline const QString kParagraphMapFileName = QStringLiteral("pmap.dat");

/// The map in `data`. Raises Exception "The paragraph map %s is %d bytes long instead of 31102."
/// for any other size (the file comes from outside: another size means it is no paragraph map);
/// `fileName` only names it in the message.
TParagraphMap ParagraphMapFromBytes(const QString& fileName, const QByteArray& data);
/// Reads `fileName` whole, with the same check. Raises Exception "Cannot read the paragraph map
/// %s: <reason>." when it is no regular file or cannot be opened (ReadRegularFile).
TParagraphMap ReadParagraphMap(const QString& fileName);

/// True when `map` marks a paragraph start at absolute verse `verse`; false without a map and for
/// verses outside 1..kStandardVerseCount.
inline bool ParagraphStarts(const TParagraphMap* map, int verse)
{
    return map && verse >= 1 && verse <= kStandardVerseCount && (*map)[std::size_t(verse - 1)];
}
