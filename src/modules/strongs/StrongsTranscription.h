#pragma once

#include <QString>

/// The 7-bit transcriptions of Greek and Hebrew words in the Strong's data file and in Greek and
/// Hebrew word tags of module text. They are written from Unicode when a library is built and
/// turned back into Unicode for display (there are no 7-bit Greek or Hebrew fonts to show them).
///
/// Both directions work on whole words or phrases. For text made only of the characters in the
/// tables below, `...7bitToUnicode(...To7bit(s))` gives `s` in normalization form C. A character
/// outside the tables passes through both directions unchanged (the result is then not 7-bit);
/// ASCII characters that the tables use as codes (letters, marks, and digits after a code that
/// takes one) cannot be carried and come back as what they code.
///
/// Greek: Beta Code (upper-case letters; a "*" before a letter makes a capital, with the capital's
/// breathing and accent between the "*" and the letter; marks follow a small letter).
///
/// | letters | A α, B β, G γ, D δ, E ε, Z ζ, H η, Q θ, I ι, K κ, L λ, M μ, N ν, C ξ, O ο, P π, R ρ, |
/// |         | S σ/ς, T τ, U υ, F φ, X χ, Y ψ, W ω, V ϝ (digamma)                                   |
/// | sigma   | S is ς at the end of a word (not followed by a letter, "*" or "-"), else σ; S1 σ,    |
/// |         | S2 ς, S3 ϲ (lunate) whatever follows; J ς (read only)                               |
/// | marks   | ) smooth breathing U+0313, ( rough breathing U+0314, / acute U+0301, \ grave U+0300,  |
/// |         | = circumflex U+0342, + diaeresis U+0308, | iota subscript U+0345, ? dot below U+0323  |
/// | signs   | # numeral sign ʹ, #1 ϟ (koppa), #2 ϛ (stigma), #3 ϙ (archaic koppa), #5 ϡ (sampi)     |
/// | punct.  | : ano teleia ·, ' apostrophe ’, - hyphen ‐ (U+2010), [1 (, ]1 ), [ [, ] ]            |
///
/// Lower-case ASCII letters are read like upper-case ones. Marks are written breathing, accent,
/// diaeresis, iota subscript (the order of the Strong's dictionaries' own Beta Code); any order is
/// read.
///
/// Hebrew: one ASCII character per letter or point; final letter forms have codes of their own.
///
/// | letters | ) א, b ב, g ג, d ד, h ה, w ו, z ז, x ח, + ט, y י, k כ, K ך, l ל, m מ, M ם, n נ, N ן, |
/// |         | s ס, ( ע, p פ, P ף, c צ, C ץ, q ק, r ר, # ש (no dot), $ שׁ (shin), & שׂ (sin), t ת      |
/// | vowels  | : sheva, 1 hataf segol, 2 hataf patah, 3 hataf qamats, i hiriq, E tsere, e segol,     |
/// |         | a patah, A qamats, Q qamats qatan, o holam, O holam haser for vav, u qubuts            |
/// | points  | . dagesh or mappiq, _ meteg, ~ rafe                                                    |
/// | punct.  | - maqaf, | paseq, ; sof pasuq, ' geresh, " gershayim                                    |
///
/// Cantillation marks are not in the table and pass through.
QString GreekWordTo7bit(const QString& unicode);
QString GreekWord7bitToUnicode(const QString& transcription);
QString HebrewWordTo7bit(const QString& unicode);
QString HebrewWord7bitToUnicode(const QString& transcription);
