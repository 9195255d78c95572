#include "modules/words/WordSimilarity.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

long double Score(const QString& s1, const QString& s2, bool convertUpper = true)
{
    TWordSimilarity scorer;
    scorer.SetString1(s1);
    scorer.SetString2(s2);
    scorer.SetConvertUpper(convertUpper);
    return scorer.Match();
}

TEST(WordSimilarity, WeightMatrixHoldsTheSimilarPairs)
{
    const char* const pairs[] = {"AE", "AI", "AO", "AU", "BV", "EI", "EO", "EU", "IO", "IU", "OU", "IY",
                                 "EY", "CG", "EF", "WU", "WV", "XK", "SZ", "XS", "QC", "UV", "MN", "LI",
                                 "QO", "PR", "IJ", "2Z", "5S", "8B", "1I", "1L", "0O", "0Q", "CK", "GJ"};
    for (const char* pair : pairs) {
        const char16_t a = pair[0];
        const char16_t b = pair[1];
        const bool closer = QStringLiteral("IY CK").contains(QString::fromLatin1(pair, 2));
        EXPECT_EQ(TWordSimilarity::AdjustmentWeight(a, b), closer ? 4 : 3) << pair;
        EXPECT_EQ(TWordSimilarity::AdjustmentWeight(b, a), closer ? 4 : 3) << pair;
    }
    int nonZero = 0;
    for (char16_t a = 0; a < 200; ++a)
        for (char16_t b = 0; b < 200; ++b)
            nonZero += TWordSimilarity::AdjustmentWeight(a, b) != 0;
    EXPECT_EQ(nonZero, 72); // 36 pairs in both orders and nothing else, lower case included
}

// Expected scores worked out by hand from the comparator's steps: C common characters, T adjacent
// swaps, S similar-character weight, n common-start characters.
struct TScoreCase
{
    const char* S1;
    const char* S2;
    bool ConvertUpper;
    long double Expected;
    const char* Why;
};

const TScoreCase kScoreCases[] = {
    // Around the close-word cut of 0.825 (suggestions compare lower case, ConvertUpper false).
    {"blesed", "believed", false, 4621.0L / 5600,
     "just above 0.825: C=5 T=1 (l-e swap) n=1; 271/360, +0.1(1-W), +(1-W)*3/14"},
    {"israel", "samuel", false, 52.0L / 63, "just above 0.825: C=4 T=0 n=0; 7/9 + (2/9)*3/14"},
    {"lord", "loved", false, 62.0L / 75,
     "above 0.825, short: C=3 n=2; 47/60 + 0.2(13/60), no long-string step"},
    {"blessing", "begining", false, 523.0L / 640, "below 0.825: C=5 n=1; 3/4 + 0.1/4 + (1-W)*3/16"},
    {"believed", "loved", false, 61.0L / 75, "below 0.825: C=4 n=0; 23/30 + (7/30)*3/15"},
    // Around the default minimum sharpness of 0.94.
    {"israel", "israelite", false, 127.0L / 135, "just above 0.94: C=6 n=4; 8/9 + 0.4/9, +(1-W)*1/9"},
    {"abraham", "abram", false, 33.0L / 35,
     "above 0.94: C=5 n=4; 19/21 + 0.4*2/21, n+1 = C blocks long strings"},
    {"samuel", "samual", false, 14.0L / 15, "below 0.94: C=5 n=4; 8/9 + 0.4/9"},
    {"heavens", "heavenly", false, 293.0L / 315, "below 0.94: C=6 n=4; 73/84 + 0.4*11/84, +(1-W)/9"},
    // I-Y weighs 4 and lifts SMYTH over 0.94 where SMETH (E-I, 3) stays below.
    {"SMITH", "SMYTH", true, 118.0L / 125, "C=4 S=4 n=2; 0.92 + 0.2*0.08 + 0.064/8"},
    {"SMITH", "SMETH", true, 701.0L / 750, "C=4 S=3 n=2; 68/75 + 0.2*7/75 + (1-W)/8"},
    {"smith", "smyth", false, 68.0L / 75, "lower case lies outside the matrix: S=0"},
    {"DWAYNE", "DUANE", true, 9857.0L / 11000, "C=4 S=3 (W-U) n=1"},
    {"MARTHA", "MARHTA", true, 233.0L / 240, "C=6 T=1 n=3; 17/18 + 0.3/18 + (1-W)*2/8"},
    // Swaps: the last pair of an even-length word is never counted; of an odd-length word it is.
    {"ABCD", "ABDC", true, 1.0L, "C=4 T=0"},
    {"ABCD", "ACBD", true, 37.0L / 40, "C=4 T=1 n=1; 11/12 + 0.1/12"},
    {"ABCDE", "ABCED", true, 173.0L / 180, "C=5 T=1 n=3; 14/15 + 0.3/15 + (1-W)/6"},
    // Digits earn no common start and block the long-string step.
    {"12345X", "12345Y", true, 8.0L / 9, "C=5 n=0"},
    {"abc", "abd", true, 37.0L / 45, "three letters: common start only"},
    {"CRATE", "TRACE", true, 11.0L / 15, "C=3 n=0, long-string step needs n+1 < C and 2C > minv+1"},
    {"abc", "bac", true, 2.0L / 9, "search range 0: C=1 T=1, W stays under 0.7"},
    {"ABC", "XYZ", true, 0.0L, "nothing in common"},
    {"love", "love", false, 1.0L, "equal words"},
    {"  love\t", "LOVE", true, 1.0L, "blanks trimmed, upper-cased"},
    {"", "love", true, 0.0L, "empty word"},
    {"love", "   ", true, 0.0L, "all blanks"},
};

TEST(WordSimilarity, ScoresFollowTheComparatorSteps)
{
    for (const TScoreCase& c : kScoreCases) {
        const long double score = Score(QString::fromUtf8(c.S1), QString::fromUtf8(c.S2), c.ConvertUpper);
        EXPECT_NEAR(double(score), double(c.Expected), 1e-15) << c.S1 << " / " << c.S2 << ": " << c.Why;
    }
}

TEST(WordSimilarity, OptionsChangeTheirSteps)
{
    TWordSimilarity scorer;
    EXPECT_TRUE(scorer.LongString());
    EXPECT_TRUE(scorer.NumInData());
    EXPECT_TRUE(scorer.ConvertUpper());
    EXPECT_EQ(scorer.Score(), 0.0L);

    scorer.SetString1(QStringLiteral("MARTHA"));
    scorer.SetString2(QStringLiteral("MARHTA"));
    scorer.SetLongString(false);
    EXPECT_NEAR(double(scorer.Match()), double(173.0L / 180), 1e-15); // no (1-W)*2/8 step
    EXPECT_EQ(scorer.Score(), scorer.Match());

    scorer.SetLongString(true);
    scorer.SetString1(QStringLiteral("12345X"));
    scorer.SetString2(QStringLiteral("12345Y"));
    scorer.SetNumInData(false);
    EXPECT_NEAR(double(scorer.Match()), double(14.0L / 15), 1e-15); // digits count for the start: n=4

    // Upper-case input keeps its similar-character credit without conversion.
    scorer.SetNumInData(true);
    scorer.SetConvertUpper(false);
    scorer.SetString1(QStringLiteral("SMITH"));
    scorer.SetString2(QStringLiteral("SMYTH"));
    EXPECT_NEAR(double(scorer.Match()), double(118.0L / 125), 1e-15);
    scorer.SetString2(QStringLiteral("smyth"));
    EXPECT_LT(scorer.Match(), 0.5L);
}

TEST(WordSimilarity, OnlyTheFirstSixtyCharactersCount)
{
    const QString head(60, QLatin1Char('q'));
    EXPECT_EQ(Score(head + QStringLiteral("abc"), head + QStringLiteral("xyz")), 1.0L);
    // Blanks fill the first 60 characters: the trimmed word is empty.
    EXPECT_EQ(Score(QString(60, QLatin1Char(' ')) + QStringLiteral("abc"), QStringLiteral("abc")), 0.0L);
}

TEST(WordSimilarity, ScorersOnSeveralThreadsAgree)
{
    // Each thread owns its scorer; the shared weight matrix is only read.
    std::vector<long double> expected;
    for (const TScoreCase& c : kScoreCases)
        expected.push_back(Score(QString::fromUtf8(c.S1), QString::fromUtf8(c.S2), c.ConvertUpper));
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round)
                for (std::size_t i = 0; i < std::size(kScoreCases); ++i) {
                    const TScoreCase& c = kScoreCases[i];
                    if (Score(QString::fromUtf8(c.S1), QString::fromUtf8(c.S2), c.ConvertUpper) !=
                        expected[i])
                        ++mismatches[t];
                }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
