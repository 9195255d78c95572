#pragma once

#include <QString>

/// The English stem of `word` (Porter's algorithm, extended with the archaic verb endings "est",
/// "edst" and "eth" and with "ingly"). ASCII letters are lower-cased first; the stem is computed on
/// the word's code page 1252 form, so a character outside that code page comes back as "?".
QString StemWord(const QString& word);
