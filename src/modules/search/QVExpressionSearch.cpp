#include "modules/search/QVExpressionSearch.h"

#include "modules/words/QVParseWords.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr QChar kPhraseQuote = QLatin1Char('"');

/// The operators from the weakest to the strongest binding.
constexpr std::array<char16_t, 4> kOperatorsByBinding{u'^', u'|', u'&', u'!'};

bool StartsWithOperator(const QString& token)
{
    return !token.isEmpty() && OperatorChars.Contains(token[0]);
}

bool IsOperatorToken(const QString& token, char16_t op)
{
    return token.size() == 1 && token[0] == QChar(op);
}

/// Evaluates one expression for one search: the lookup, the range and the default joining stay
/// the same through the recursion; the key record changes under a negation.
class TExpressionEvaluator
{
public:
    TExpressionEvaluator(TExpressionTermLookup& terms, bool defaultOR, int first, int last)
        : FTerms(terms), FDefaultOR(defaultOR), FFirst(first), FLast(last)
    {
    }

    std::optional<TBooleanArray> Evaluate(const QString& expression, TQVSearchKeysData& keys)
    {
        if (expression.isEmpty())
            return std::nullopt;
        if (expression.front() == kPhraseQuote && expression.back() == kPhraseQuote)
            return EvaluateTerm(expression.mid(1, std::max<qsizetype>(expression.size() - 2, 0)), keys);

        const TStringList tokens = TokenizeSearchExpression(expression, OperatorChars);
        if (tokens.IsEmpty())
            return EmptySet();
        if (tokens.Count() == 1)
            return StartsWithOperator(tokens[0]) ? EmptySet() : EvaluateTerm(tokens[0], keys);

        for (char16_t op : kOperatorsByBinding) {
            std::vector<QString> operands;
            if (!SplitAtOperator(tokens, op, operands))
                continue;
            return op == u'!' ? EvaluateNegation(operands, keys) : EvaluateChain(op, operands, keys);
        }

        // Terms side by side.
        TBooleanArray result = Evaluate(tokens[0], keys).value_or(EmptySet());
        for (int i = 1; i < tokens.Count(); ++i) {
            const TBooleanArray next = Evaluate(tokens[i], keys).value_or(EmptySet());
            if (FDefaultOR)
                result.OrMask(&next);
            else
                result.AndMask(&next);
        }
        return result;
    }

private:
    TBooleanArray EmptySet() const { return TBooleanArray(FTerms.SetCount()); }

    /// One word or phrase term: a new search node, filled by the lookup.
    TBooleanArray EvaluateTerm(const QString& text, TQVSearchKeysData& keys)
    {
        AddSearchNode(keys);
        std::optional<TBooleanArray> set =
            FTerms.EvaluatePhrase(text, keys.SearchNodes.back(), FFirst, FLast);
        return set ? std::move(*set) : EmptySet();
    }

    /// Splits the top-level tokens at every `op`: the operands between, each joined into one text
    /// with a blank before every token (an operand without tokens is empty). False without `op`.
    static bool SplitAtOperator(const TStringList& tokens, char16_t op, std::vector<QString>& operands)
    {
        operands.assign(1, QString());
        bool found = false;
        for (const QString& token : tokens) {
            if (IsOperatorToken(token, op)) {
                found = true;
                operands.emplace_back();
            } else {
                operands.back() += QLatin1Char(' ') + token;
            }
        }
        return found;
    }

    /// a ^ b ^ c, a | b | c, a & b & c: the operators are associative, so the chain is folded from
    /// the left (the grouping from the right gives the same set and the same node order). An operand
    /// without tokens leaves the others' result.
    std::optional<TBooleanArray> EvaluateChain(char16_t op, const std::vector<QString>& operands,
                                               TQVSearchKeysData& keys)
    {
        std::optional<TBooleanArray> result;
        for (const QString& operand : operands) {
            std::optional<TBooleanArray> set = Evaluate(operand, keys);
            if (!set)
                continue;
            if (!result) {
                result = std::move(set);
            } else if (op == u'^') {
                result->XorMask(&*set);
            } else if (op == u'|') {
                result->OrMask(&*set);
            } else {
                result->AndMask(&*set);
            }
        }
        return result;
    }

    /// a ! b ! c is a and not (b and not c): every operand after the first is evaluated into a
    /// discarded key record, then the chain is folded from the right. A missing left operand leaves
    /// the inverted right one; a missing last operand excludes nothing.
    std::optional<TBooleanArray> EvaluateNegation(const std::vector<QString>& operands,
                                                  TQVSearchKeysData& keys)
    {
        std::vector<std::optional<TBooleanArray>> sets;
        sets.reserve(operands.size());
        sets.push_back(Evaluate(operands[0], keys));
        // One discarded record serves every negation of the expression (it is large: it holds the
        // per-verse counts).
        if (!FNegated)
            FNegated.emplace();
        for (std::size_t i = 1; i < operands.size(); ++i) {
            sets.push_back(Evaluate(operands[i], *FNegated));
            ClearSearchNodes(*FNegated);
        }

        TBooleanArray excluded = sets.back() ? std::move(*sets.back()) : EmptySet();
        for (std::size_t i = sets.size() - 1; i-- > 0;) {
            excluded.FlipAll();
            if (sets[i]) {
                sets[i]->AndMask(&excluded);
                excluded = std::move(*sets[i]);
            }
            ClearOutsideRange(excluded);
        }
        return excluded;
    }

    /// Clears every bit that stands for a number outside first..last.
    void ClearOutsideRange(TBooleanArray& set) const
    {
        const int firstBit = std::clamp(FFirst - FTerms.FirstNumber(), 0, set.Count());
        const int lastBit = std::clamp(FLast - FTerms.FirstNumber(), -1, set.Count() - 1);
        for (int i = 0; i < firstBit; ++i)
            set.SetItemValue(i, false);
        for (int i = std::max(lastBit + 1, 0); i < set.Count(); ++i)
            set.SetItemValue(i, false);
    }

    TExpressionTermLookup& FTerms;
    std::optional<TQVSearchKeysData> FNegated;
    const bool FDefaultOR;
    const int FFirst;
    const int FLast;
};

} // namespace

void CheckSearchExpressionLimits(const QString& expression)
{
    if (expression.size() > kMaxSearchExpressionLength)
        throw ESearchExpressionError(
            QStringLiteral("The search expression is too long: it has %1 characters, and at most %2 can be "
                           "searched.")
                .arg(expression.size())
                .arg(kMaxSearchExpressionLength));
    // Groups as the tokenizer reads them: quotes open a phrase only outside every group.
    int depth = 0;
    int deepest = 0;
    bool inQuotes = false;
    for (const QChar c : expression) {
        if (!inQuotes && c == QLatin1Char('(')) {
            deepest = std::max(deepest, ++depth);
        } else if (!inQuotes && c == QLatin1Char(')')) {
            depth = std::max(depth - 1, 0);
        } else if (depth == 0 && c == kPhraseQuote) {
            inQuotes = !inQuotes;
        }
    }
    if (deepest > kMaxSearchExpressionDepth)
        throw ESearchExpressionError(
            QStringLiteral("The search expression nests its groups too deeply: %1 levels of parentheses, and "
                           "at most %2 can be searched.")
                .arg(deepest)
                .arg(kMaxSearchExpressionDepth));
}

std::optional<TBooleanArray> EvaluateSearchExpression(TExpressionTermLookup& terms, const QString& expression,
                                                      bool defaultOR, TQVSearchKeysData& keys, int first,
                                                      int last)
{
    CheckSearchExpressionLimits(expression);
    return TExpressionEvaluator(terms, defaultOR, first, last).Evaluate(expression, keys);
}
