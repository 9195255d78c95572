/*
 * Converts between bytes and UTF-16 one unit at a time through a single table, which decoding
 * indexes and encoding searches, so the two directions cannot drift apart.
 */
#include "platform/Windows1252.h"

#include <array>

namespace {

/// Code points of bytes 0x80..0x9F.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

char16_t DecodeByte(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? kHighTable[b - 0x80] : char16_t(b);
}

int EncodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The index found gives the byte back: U+20AC stands at index 0 and becomes 0x80, U+0178 at
    // index 31 becomes 0x9F.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString DecodeWindows1252(const char* data, qsizetype length)
{
    QString result(length, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = DecodeByte(static_cast<unsigned char>(data[i]));
    return result;
}

QByteArray EncodeWindows1252(const QString& text, char replacement)
{
    // One byte for each UTF-16 unit, so a character outside the basic plane, stored as two
    // surrogates, becomes two replacements.
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = EncodeChar(text[i].unicode());
        result[i] = b < 0 ? replacement : static_cast<char>(b);
    }
    return result;
}
