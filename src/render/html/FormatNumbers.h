#pragma once

#include <QString>

/// Numbers go into formats as text, so that every format is filled in one pass and no text from a
/// module is ever read as a placeholder.
inline QString N(int value)
{
    return QString::number(value);
}
