#pragma once

#include <QString>

/// `text` without leading and trailing blanks and control characters (every character up to and
/// including the blank), as the class library's Trim removes them.
inline QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}
