#include "modules/words/WordSimilarity.h"

#include "platform/AsciiChars.h"
#include "platform/TextTrim.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using TWeightMatrix =
    std::array<std::array<std::uint8_t, TWordSimilarity::kMatrixSize>, TWordSimilarity::kMatrixSize>;

/// The similar-character pairs of strcmp95, each standing for both orders.
constexpr char kSimilarPairs[36][2] = {
    {'A', 'E'}, {'A', 'I'}, {'A', 'O'}, {'A', 'U'}, {'B', 'V'}, {'E', 'I'}, {'E', 'O'}, {'E', 'U'},
    {'I', 'O'}, {'I', 'U'}, {'O', 'U'}, {'I', 'Y'}, {'E', 'Y'}, {'C', 'G'}, {'E', 'F'}, {'W', 'U'},
    {'W', 'V'}, {'X', 'K'}, {'S', 'Z'}, {'X', 'S'}, {'Q', 'C'}, {'U', 'V'}, {'M', 'N'}, {'L', 'I'},
    {'Q', 'O'}, {'P', 'R'}, {'I', 'J'}, {'2', 'Z'}, {'5', 'S'}, {'8', 'B'}, {'1', 'I'}, {'1', 'L'},
    {'0', 'O'}, {'0', 'Q'}, {'C', 'K'}, {'G', 'J'},
};

constexpr TWeightMatrix BuildWeightMatrix()
{
    TWeightMatrix m{};
    const auto set = [&m](char a, char b, std::uint8_t weight) {
        m[std::size_t(a)][std::size_t(b)] = weight;
        m[std::size_t(b)][std::size_t(a)] = weight;
    };
    for (const auto& pair : kSimilarPairs)
        set(pair[0], pair[1], 3);
    // Two pairs are closer than the rest.
    set('I', 'Y', 4);
    set('C', 'K', 4);
    return m;
}

/// Built at compile time and only read: shared by every scorer on every thread.
constexpr TWeightMatrix kWeights = BuildWeightMatrix();

/// Codes that index the weight matrix in the similar-character step.
bool InMatrix(char16_t c)
{
    return c >= 1 && c < TWordSimilarity::kMatrixSize;
}

bool AllBlank(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return IsTrimBlank(c.unicode()); });
}

/// Copies the first kMaxLength characters of `s` into `buffer`, trims blanks on both sides
/// (moving the word to the buffer's start) and upper-cases ASCII letters on request. Returns the
/// word's length.
int Prepare(const QString& s, bool convertUpper, char16_t* buffer)
{
    const int taken = int(std::min<qsizetype>(s.size(), TWordSimilarity::kMaxLength));
    int first = 0;
    int last = taken - 1;
    while (first <= last && IsTrimBlank(s[first].unicode()))
        ++first;
    while (last >= first && IsTrimBlank(s[last].unicode()))
        --last;
    const int length = last - first + 1;
    for (int i = 0; i < length; ++i) {
        char16_t c = s[first + i].unicode();
        if (convertUpper && c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        buffer[i] = c;
    }
    return length;
}

} // namespace

int TWordSimilarity::AdjustmentWeight(char16_t c1, char16_t c2)
{
    if (c1 >= kMatrixSize || c2 >= kMatrixSize)
        return 0;
    return kWeights[c1][c2];
}

long double TWordSimilarity::Match()
{
    FScore = 0;
    if (AllBlank(FString1) || AllBlank(FString2))
        return FScore;

    char16_t word1[kMaxLength];
    char16_t word2[kMaxLength];
    const int len1 = Prepare(FString1, FConvertUpper, word1);
    const int len2 = Prepare(FString2, FConvertUpper, word2);
    if (len1 == 0 || len2 == 0) // blanks in the first 60 characters only
        return FScore;
    const int minLength = std::min(len1, len2);
    const int maxLength = std::max(len1, len2);
    const int range = std::max(maxLength / 2 - 1, 0);

    // Flags: 0 free, 1 common character, 2 (second word only) used for similar-character credit.
    std::uint8_t flags1[kMaxLength] = {};
    std::uint8_t flags2[kMaxLength] = {};

    // Common characters: each character of the first word takes the first free equal character of
    // the second word within the search range.
    int common = 0;
    for (int i = 0; i < len1; ++i) {
        const int low = std::max(i - range, 0);
        const int high = std::min(i + range, len2 - 1);
        for (int j = low; j <= high; ++j) {
            if (flags2[j] == 0 && word2[j] == word1[i]) {
                flags2[j] = flags1[i] = 1;
                ++common;
                break;
            }
        }
    }
    if (common == 0)
        return FScore;

    // Transpositions: adjacent pairs swapped between the words, both padded with blanks to an even
    // length; the last position of that padded length never starts a pair.
    int transpositions = 0;
    const bool equal = len1 == len2 && std::equal(word1, word1 + len1, word2);
    if (!equal) {
        const int paddedLength = maxLength + (maxLength & 1);
        const auto at = [](const char16_t* word, int length, int p) { return p < length ? word[p] : u' '; };
        for (int p = 0; p + 2 < paddedLength; ++p) {
            const char16_t a0 = at(word1, len1, p);
            const char16_t a1 = at(word1, len1, p + 1);
            const char16_t b0 = at(word2, len2, p);
            const char16_t b1 = at(word2, len2, p + 1);
            if (a0 == b1 && a1 == b0 && a0 != b0)
                ++transpositions;
        }
    }

    // Similar characters among those left over: each free character of the first word credits the
    // first free character of the second word that the matrix weighs.
    int similar = 0;
    if (common < minLength) {
        for (int i = 0; i < len1; ++i) {
            if (flags1[i] != 0 || !InMatrix(word1[i]))
                continue;
            for (int j = 0; j < len2; ++j) {
                if (flags2[j] != 0 || !InMatrix(word2[j]))
                    continue;
                const int weight = kWeights[word1[i]][word2[j]];
                if (weight > 0) {
                    similar += weight;
                    flags2[j] = 2;
                    break;
                }
            }
        }
    }

    const long double credited = similar / 10.0L + common;
    long double w = credited / len1 + credited / len2 + (long double)(common - transpositions) / common;
    w = w / 3.0L;

    if (w > 0.7L) {
        // Common start: up to four equal leading characters that are not digits.
        const int prefixLimit = std::min(minLength, 4);
        int prefix = 0;
        while (prefix < prefixLimit && word1[prefix] == word2[prefix] &&
               !(FNumInData && IsAsciiDecimalDigit(word1[prefix])))
            ++prefix;
        if (prefix > 0)
            w = w + prefix * 0.1L * (1.0L - w);

        // Long strings: at least two more common characters after the common start, covering more
        // than half of the shorter word. prefix + 1 < common <= minLength keeps word1[prefix] inside.
        if (FLongString && minLength > 4 && prefix + 1 < common && 2 * common > minLength + 1 &&
            !(FNumInData && IsAsciiDecimalDigit(word1[prefix])))
            w = w +
                (1.0L - w) * (long double)(common - prefix - 1) / (long double)(len1 + len2 - 2 * prefix + 2);
    }
    FScore = w;
    return FScore;
}
