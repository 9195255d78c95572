/*
 * Writes verse ranges as hexadecimal link lists and reads such lists back for the verse index.
 * Reading is strict about digits but lenient about size: a malformed number raises, while a range
 * that is too long or runs past the last verse shrinks to its first verse or is dropped.
 */
#include "modules/resource/VerseLinkLists.h"

#include <QStringList>

#include <cstdint>

namespace {

QString Hex(std::int64_t value)
{
    return QString::number(value, 16).toUpper();
}

/// The value of a hexadecimal number of 1 to 8 digits (a 32-bit value, as the list's numbers are);
/// raises for anything else.
std::int64_t HexValue(const QString& digits, const QString& item)
{
    bool ok = digits.size() >= 1 && digits.size() <= 8;
    // Checked by hand because toLongLong in base 16 would also accept a sign or a "0x" prefix.
    for (QChar c : digits)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        throw EVerseLinkListError(QStringLiteral("'%1' is not a valid verse link list item.").arg(item));
    return digits.toLongLong(nullptr, 16);
}

} // namespace

QString VerseRangesToLinkList(const TVerseRangeList& Ranges)
{
    QString list;
    for (const TVerseRange& range : Ranges) {
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += Hex(range.First);
        if (range.First < range.Last)
            list += QLatin1Char('+') + Hex(std::int64_t(range.Last) - range.First);
    }
    return list;
}

TVerseRangeList VerseIndexRangesOfLinkList(const QString& List)
{
    TVerseRangeList ranges;
    if (List.isEmpty())
        return ranges;
    for (const QString& item : List.split(QLatin1Char(','))) {
        const qsizetype plus = item.indexOf(QLatin1Char('+'));
        const std::int64_t first = HexValue(plus < 0 ? item : item.left(plus), item);
        std::int64_t last = first;
        if (plus >= 0) {
            // In '1+00023' only "0002" is read, which gives verses 1 to 3.
            last = first + HexValue(item.mid(plus + 1, 4), item);
            if (last > kStandardVerseCount)
                last = first;
        }
        // '1+4B' spans 75 further verses and stays whole; '1+4C' spans 76 and becomes verse 1.
        if (last - first > kMaxIndexedRangeSpan)
            last = first;
        if (first >= 1 && last <= kStandardVerseCount && last >= first)
            ranges.push_back(TVerseRange{std::int32_t(first), std::int32_t(last)});
    }
    return ranges;
}
