#include "modules/strongs/StrongsTranscription.h"

#include <gtest/gtest.h>

namespace {

struct TCase
{
    const char* Unicode;
    const char* Transcription;
};

QString Nfc(const char* s)
{
    return QString::fromUtf8(s).normalized(QString::NormalizationForm_C);
}

// Each pair both ways: the word is written as the transcription and read back as itself.
const TCase kGreekCases[] = {
    {"ἀγάπη", "A)GA/PH"},
    {"Ἀαρών", "*)AARW/N"},
    {"Ἄγαρ", "*)/AGAR"},             // a capital's marks stand before its letter
    {"ἀγαθοποιΐα", "A)GAQOPOII/+A"}, // accent before diaeresis
    {"ἀγγεῖον", "A)GGEI=ON"},
    {"ᾄδω", "A)/|DW"},  // iota subscript last
    {"ᾨδή", "*)W|DH/"}, // a capital's iota subscript after its letter
    {"εἰ δὲ μή(γε)", "EI) DE\\ MH/[1GE]1"},
    {"ὅς ἐσθίω", "O(/S E)SQI/W"}, // final and medial sigma by position
    {"δυσ‐", "DUS-"},             // a hyphen continues the word
    {"σ", "S1"},                  // medial sigma where position says final
    {"ςα", "S2A"},                // final sigma where position says medial
    {"ϲ Σαῦλος", "S3 *SAU=LOS"},
    {"χξϛ", "XC#2"},
    {"ʹ·’", "#:'"},
};

TEST(StrongsTranscription, GreekBetaCodeBothWays)
{
    for (const TCase& c : kGreekCases) {
        EXPECT_EQ(GreekWordTo7bit(QString::fromUtf8(c.Unicode)), QString::fromUtf8(c.Transcription))
            << c.Unicode;
        EXPECT_EQ(GreekWord7bitToUnicode(QString::fromUtf8(c.Transcription)), Nfc(c.Unicode))
            << c.Transcription;
    }
}

TEST(StrongsTranscription, GreekReadsOtherSpellings)
{
    const TCase cases[] = {
        {"ἀγαθοποιΐα", "A)GAQOPOII+/A"}, // marks in another order
        {"ἀγάπη", "a)ga/ph"},            // lower-case Beta Code
        {"λόγος", "LO/GOJ"},             // J for final sigma
        {"Σ", "*S2"},                    // capitals have no final form
        {"\u0301", "/"},                 // a mark without a letter
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GreekWord7bitToUnicode(QString::fromUtf8(c.Transcription)), Nfc(c.Unicode))
            << c.Transcription;
}

const TCase kHebrewCases[] = {
    {"רֵאשִׁית", "rE)$iyt"},                     // shin dot goes with its letter, before the vowel
    {"ראשׁית", "r)$yt"},   {"שָׁלוֹם", "$AlwoM"}, // final mem
    {"כָּל־", "kA.l-"},                         // points in canonical order: qamats, then dagesh
    {"שׂ ש שּׁ", "& # $."},  {"אֱלֹהִים", ")1lohiyM"},  {"חׇכְמָה", "xQk:mAh"},
    {"ךןףץ", "KNPC"},     {"ב\u0591", "b\u0591"}, // cantillation passes through
};

TEST(StrongsTranscription, HebrewBothWays)
{
    for (const TCase& c : kHebrewCases) {
        EXPECT_EQ(HebrewWordTo7bit(QString::fromUtf8(c.Unicode)), QString::fromUtf8(c.Transcription))
            << c.Unicode;
        EXPECT_EQ(HebrewWord7bitToUnicode(QString::fromUtf8(c.Transcription)), Nfc(c.Unicode))
            << c.Transcription;
    }
}

} // namespace
