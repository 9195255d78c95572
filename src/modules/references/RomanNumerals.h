#pragma once

#include <QString>

/// The Roman numeral of `Value` in upper case ("IV", "CCLV"); empty for 0 and below.
QString IntToRoman(int Value);

/// The value (1..255) of `Text` when Text, in any letter case, is the numeral IntToRoman writes for
/// that value; 0 for anything else ("IIII", "IC", "CCLVI", empty text). The reference recognizer
/// reads Roman chapter numbers with it.
int RomanToInt(const QString& Text);
