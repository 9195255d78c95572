// The Boolean expression evaluator over a fake term lookup: binding and grouping, default joining,
// missing operands, negation ranges and which terms reach the search keys.
#include "modules/search/QVExpressionSearch.h"
#include "NumberSpan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

/// Terms over numbers FirstNumber()..FirstNumber()+19: each word has a fixed set; a phrase is the
/// intersection of its words (no text check), an unknown word matches nothing.
class TFakeTerms : public TExpressionTermLookup
{
public:
    explicit TFakeTerms(int firstNumber = 1) : FFirstNumber(firstNumber) {}

    int SetCount() const override { return 20; }
    int FirstNumber() const override { return FFirstNumber; }
    std::optional<TBooleanArray> EvaluatePhrase(const QString& text, TQVSearchKeyNode& node, int first,
                                                int last) override
    {
        QString plain = text;
        plain.replace(QLatin1Char('"'), QLatin1Char(' '));
        const QStringList words = plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return std::nullopt;
        std::optional<TBooleanArray> result;
        for (const QString& word : words) {
            AddMatchingWord(AddMatchPosition(node), word);
            TBooleanArray set(SetCount());
            const auto it = kWords.find(word);
            if (it != kWords.end())
                for (int n : it->second)
                    if (n >= first && n <= last)
                        set.SetItemValue(n - FFirstNumber, true);
            if (result)
                result->AndMask(&set);
            else
                result = set;
        }
        return result;
    }

private:
    inline static const std::map<QString, std::set<int>> kWords = {
        {u"a"_qs, {1, 2, 3}}, {u"b"_qs, {2, 3, 4}}, {u"c"_qs, {3, 4, 5}},
        {u"love"_qs, {1, 2}}, {u"hate"_qs, {2, 3}}, {u"fear"_qs, {3, 4}},
    };
    const int FFirstNumber;
};

struct TResult
{
    std::optional<std::vector<int>> numbers; ///< nothing when the evaluator gave no set
    std::vector<QStringList> nodes;          ///< the words of each search node, in order
};

TResult Evaluate(const QString& expression, bool defaultOR = false, int first = 1, int last = 20,
                 int firstNumber = 1)
{
    TFakeTerms terms(firstNumber);
    TQVSearchKeysData keys;
    const std::optional<TBooleanArray> set =
        EvaluateSearchExpression(terms, expression, defaultOR, keys, first, last);
    TResult result;
    if (set) {
        result.numbers.emplace();
        for (int i = 0; i < set->Count(); ++i)
            if (set->GetItemValue(i))
                result.numbers->push_back(i + firstNumber);
    }
    for (const TQVSearchKeyNode& node : keys.SearchNodes) {
        QStringList words;
        for (const TQVSearchKeyMatchingWords& position : node.MatchSequence)
            words += position.WordList;
        result.nodes.push_back(words);
    }
    return result;
}

TEST(ExpressionSearch, BindingGroupingAndDefaultJoining)
{
    // a = {1,2,3}, b = {2,3,4}, c = {3,4,5}, love = {1,2}, hate = {2,3}, fear = {3,4}
    struct Case
    {
        QString expression;
        bool defaultOR;
        std::vector<int> expected;
    } cases[] = {
        {u"love | hate & fear"_qs, false, {1, 2, 3}}, // love OR (hate AND fear)
        {u"a | b ! c"_qs, false, {1, 2, 3}},          // "!" binds strongest: a OR (b AND NOT c)
        {u"a & b ^ c"_qs, false, {2, 4, 5}},          // "^" binds weakest: (a AND b) XOR c
        {u"a ^ b ^ c"_qs, false, {1, 3, 5}},
        {u"a ! b ! c"_qs, false, {1, 3}}, // a AND NOT (b AND NOT c), grouped from the right
        {u"a ! (b c)"_qs, false, {1, 2}},
        {u"a b"_qs, false, {2, 3}},
        {u"a b"_qs, true, {1, 2, 3, 4}},
        {u"a b c"_qs, false, {3}},
        {u"a b c"_qs, true, {1, 2, 3, 4, 5}},
        {u"a (b | c)"_qs, false, {2, 3}},
        {u"a (b | c)"_qs, true, {1, 2, 3, 4, 5}},
        {u"(a b"_qs, false, {2, 3}}, // an unclosed group is closed
        {u"\"a b\""_qs, false, {2, 3}},
        {u"\"a b\" | c"_qs, false, {2, 3, 4, 5}},
        {u"& a"_qs, false, {1, 2, 3}}, // a missing operand leaves the other
        {u"a &"_qs, false, {1, 2, 3}},
        {u"| a"_qs, false, {1, 2, 3}},
        {u"^ a"_qs, false, {1, 2, 3}},
        {u"a !"_qs, false, {1, 2, 3}},  // nothing to exclude
        {u"a & | b"_qs, false, {2, 3}}, // the doubled operator is dropped
        {u"&"_qs, false, {}},
        {u"()"_qs, false, {}},
        {u"\"\""_qs, false, {}},
        {u"unknown | a"_qs, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const TResult r = Evaluate(c.expression, c.defaultOR);
        ASSERT_TRUE(r.numbers) << c.expression.toStdString();
        EXPECT_EQ(*r.numbers, c.expected) << c.expression.toStdString() << " defaultOR " << c.defaultOR;
    }
    EXPECT_FALSE(Evaluate(QString()).numbers) << "an empty expression gives no set";
}

TEST(ExpressionSearch, NegationKeepsTheRangeAndStaysOutOfTheKeys)
{
    std::vector<int> notA = Span(4, 20);
    EXPECT_EQ(Evaluate(u"! a"_qs).numbers, notA);
    EXPECT_EQ(Evaluate(u"! a"_qs, false, 2, 10).numbers, Span(4, 10));
    EXPECT_EQ(Evaluate(u"! b ! c"_qs, false, 1, 6).numbers,
              (std::vector<int>{1, 3, 4, 5, 6})); // NOT (b AND NOT c)
    // Entry sets of books count from 0.
    EXPECT_EQ(Evaluate(u"! a"_qs, false, 0, 5, 0).numbers, (std::vector<int>{0, 4, 5}));

    struct Case
    {
        QString expression;
        std::vector<QStringList> nodes;
    } cases[] = {
        {u"love | hate & fear"_qs, {{u"love"_qs}, {u"hate"_qs}, {u"fear"_qs}}},
        {u"a | b ! c"_qs, {{u"a"_qs}, {u"b"_qs}}},
        {u"a ! b ! c"_qs, {{u"a"_qs}}},
        {u"! a"_qs, {}},
        {u"\"a b\" c"_qs, {{u"a"_qs, u"b"_qs}, {u"c"_qs}}},
        {u"(c (a | b))"_qs, {{u"c"_qs}, {u"a"_qs}, {u"b"_qs}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Evaluate(c.expression).nodes, c.nodes) << c.expression.toStdString();
}

TEST(ExpressionSearch, LongOperatorChainsAndDeepGroups)
{
    // A chain of one operator is folded, not recursed: the longest expression evaluates.
    QString chain = u"a"_qs;
    while (chain.size() + 12 <= kMaxSearchExpressionLength)
        chain += u" & b | c ! a"_qs;
    const TResult r = Evaluate(chain);
    ASSERT_TRUE(r.numbers);
    EXPECT_EQ(*r.numbers, (std::vector<int>{2, 3, 4, 5}));

    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + u"a b"_qs + QString(depth, QLatin1Char(')'));
    };
    EXPECT_EQ(Evaluate(nested(kMaxSearchExpressionDepth)).numbers, (std::vector<int>{2, 3}));
}

// A search link nested thousands deep froze the window for seconds and held hundreds of megabytes:
// expressions beyond the limits are refused at once with the search's own message.
TEST(ExpressionSearch, ExpressionsBeyondTheLimitsAreRefusedWithAMessage)
{
    struct Case
    {
        const char* Name;
        QString Expression;
        QString Message; ///< empty: evaluated
    };
    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + u"a"_qs + QString(depth, QLatin1Char(')'));
    };
    const Case cases[] = {
        {"deepest groups", nested(kMaxSearchExpressionDepth), {}},
        {"one level deeper", nested(kMaxSearchExpressionDepth + 1),
         u"The search expression nests its groups too deeply: 33 levels of parentheses, and at most 32 can "
         "be searched."_qs},
        {"a link's 16,000 levels", nested(16000).left(kMaxSearchExpressionLength),
         u"The search expression nests its groups too deeply: 2000 levels of parentheses, and at most 32 can "
         "be searched."_qs},
        // Unbalanced groups count as the tokenizer reads them, closing at the end.
        {"unclosed groups", QString(40, QLatin1Char('(')) + u"a"_qs,
         u"The search expression nests its groups too deeply: 40 levels of parentheses, and at most 32 can "
         "be searched."_qs},
        // Parentheses inside a phrase are text.
        {"parentheses in a phrase", u"\""_qs + QString(100, QLatin1Char('(')) + u"a\""_qs, {}},
        {"longest", QString(kMaxSearchExpressionLength, QLatin1Char('a')), {}},
        {"one character longer", QString(kMaxSearchExpressionLength + 1, QLatin1Char('a')),
         u"The search expression is too long: it has 2001 characters, and at most 2000 can be searched."_qs},
    };
    for (const Case& c : cases) {
        QString message;
        try {
            Evaluate(c.Expression);
        } catch (const ESearchExpressionError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, c.Message) << c.Name;
    }
}

} // namespace
