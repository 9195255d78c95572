#pragma once

// Tests and case mapping of ASCII characters alone, whatever the locale and Unicode's tables say of
// the other characters.

#include <QChar>
#include <QString>

/// '0' to '9'.
constexpr bool IsAsciiDecimalDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

/// '0' to '9', 'A' to 'F' and 'a' to 'f'.
constexpr bool IsAsciiHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

/// `c` with 'A' to 'Z' in lower case; every other character as it is.
constexpr char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

/// `text` with 'A' to 'Z' in lower case; every other character as it is.
inline QString AsciiLower(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower)
        c = QChar(AsciiLower(c.unicode()));
    return lower;
}
