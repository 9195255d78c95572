#pragma once

#include <QString>

/// A blank or control character as the class library's Trim removes it: every character up to and
/// including the blank.
constexpr bool IsTrimBlank(char16_t c)
{
    return c <= u' ';
}

/// `text` without leading and trailing blanks and control characters (every character up to and
/// including the blank), as the class library's Trim removes them.
inline QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsTrimBlank(text[first].unicode()))
        ++first;
    while (last > first && IsTrimBlank(text[last - 1].unicode()))
        --last;
    return text.mid(first, last - first);
}
