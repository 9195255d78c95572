#pragma once

// The Boolean search-expression evaluator shared by the searches of Bible modules and of books and
// commentaries. It knows the grammar (words side by side, quoted phrases, groups, the operators
// ^ | & !) and combines sets; what a single term matches is asked of a TExpressionTermLookup.

#include "modules/common/BooleanArray.h"
#include "modules/search/QVSearchKeys.h"
#include "platform/Exception.h"

#include <QString>

#include <optional>

/// What the expression evaluator needs of the searched module: the size of its sets, what number
/// their bit 0 stands for, and the evaluation of one word or phrase term.
class TExpressionTermLookup
{
public:
    virtual ~TExpressionTermLookup() = default;

    /// Number of bits of every set (the module's verse or entry count).
    virtual int SetCount() const = 0;
    /// The number that bit 0 stands for: 1 for verse numbers, 0 for entry indexes. Ranges given to
    /// the evaluator are in these numbers.
    virtual int FirstNumber() const = 0;
    /// Evaluates one term (a word or a phrase; double quotes in it are separators) within
    /// first..last, adding one match position per word to `node`. Nothing when the term holds no
    /// word; otherwise a set of SetCount() bits.
    virtual std::optional<TBooleanArray> EvaluatePhrase(const QString& text, TQVSearchKeyNode& node,
                                                        int first, int last) = 0;
};

/// Raised for a search expression beyond the limits below; the message says which limit and how far.
ORRINDEL_DECLARE_EXCEPTION(ESearchExpressionError, Exception)

/// The longest search expression, in characters: a search link or a pasted text may hold any amount,
/// and every level of the expression reads its part again.
inline constexpr int kMaxSearchExpressionLength = 2000;
/// The deepest nesting of groups "( )" in a search expression.
inline constexpr int kMaxSearchExpressionDepth = 32;

/// Raises ESearchExpressionError when `expression` is longer than kMaxSearchExpressionLength or
/// nests its groups deeper than kMaxSearchExpressionDepth (counted as the tokenizer reads groups:
/// parentheses inside a quoted phrase at the top level do not count). Within the limits an
/// expression is read a bounded number of times, so its evaluation is linear in its length.
void CheckSearchExpressionLimits(const QString& expression);

/// Evaluates a Boolean search expression within first..last and returns the matching set; nothing
/// only for an empty expression. The operator binding, weakest first, is "^", "|", "&", "!"; a chain
/// of one operator groups from the right (a ! b ! c is a and not (b and not c)). Terms side by side
/// combine by AND, or by OR with `defaultOR`. Every term evaluated outside a negation adds one search
/// node to `keys`, in evaluation order; negated terms are evaluated into a private record and so are
/// never marked as hits. A malformed expression is repaired by the tokenizer; an expression beyond
/// the limits raises ESearchExpressionError (CheckSearchExpressionLimits) before anything is
/// evaluated; otherwise only the term lookup may raise.
std::optional<TBooleanArray> EvaluateSearchExpression(TExpressionTermLookup& terms, const QString& expression,
                                                      bool defaultOR, TQVSearchKeysData& keys, int first,
                                                      int last);
