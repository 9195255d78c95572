#pragma once

#include <QString>

/// How alike two words are: Jaro's string comparator with Winkler's prefix and Lynch's long-string
/// adjustments and credit for similar characters (the strcmp95 comparator of the U.S. Census
/// Bureau), with one change: transpositions count adjacent swapped pairs (see `Match`).
///
/// Fuzzy search terms keep a module word whose score reaches the Bible's minimum sharpness (0.94 by
/// default); close-word suggestions keep words scoring above 0.825.
///
/// A scorer holds the state of one comparison (the two words, the options and the last score) and
/// is used by one thread at a time: whoever runs a scoring pass owns a scorer for that pass. This
/// costs nothing, because the character-weight matrix is one shared constant and `Match` works on
/// fixed buffers on the stack.
class TWordSimilarity
{
public:
    /// Only the first kMaxLength characters of each word are compared.
    static constexpr int kMaxLength = 60;
    /// The weight matrix covers character codes 0..kMatrixSize-1 (up to "Z").
    static constexpr int kMatrixSize = 91;

    TWordSimilarity() = default;

    const QString& String1() const { return FString1; }
    void SetString1(const QString& s) { FString1 = s; }
    const QString& String2() const { return FString2; }
    void SetString2(const QString& s) { FString2 = s; }
    /// Apply the long-string adjustment (default true).
    bool LongString() const { return FLongString; }
    void SetLongString(bool value) { FLongString = value; }
    /// Words may hold digits (default true): a digit then earns no common-prefix credit and a
    /// digit after the common prefix blocks the long-string adjustment. When false, digits count
    /// like letters there. The program never changes it.
    bool NumInData() const { return FNumInData; }
    void SetNumInData(bool value) { FNumInData = value; }
    /// Compare with ASCII letters upper-cased (default true). Similar-character credit needs upper
    /// case: lower-case letters lie outside the weight matrix.
    bool ConvertUpper() const { return FConvertUpper; }
    void SetConvertUpper(bool value) { FConvertUpper = value; }
    /// The result of the last `Match`.
    long double Score() const { return FScore; }

    /// Compares `String1` with `String2`, stores the result in `Score` and returns it: 0 when the
    /// words are unrelated (or one is empty or all blanks), 1 for equal words.
    long double Match();

    /// The matrix weight of a pair of character codes: 3 for the 36 similar pairs of strcmp95 in
    /// both orders, 4 for I-Y and C-K (both orders), 0 for every other pair and outside 0..90.
    static int AdjustmentWeight(char16_t c1, char16_t c2);

private:
    QString FString1;
    QString FString2;
    bool FLongString = true;
    bool FNumInData = true;
    bool FConvertUpper = true;
    long double FScore = 0;
};
