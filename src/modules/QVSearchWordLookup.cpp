#include "modules/QVSearchWordLookup.h"

#include "modules/QVParseWords.h"
#include "modules/QVStemmer.h"
#include "platform/Exception.h"

#include <algorithm>

namespace {

const QString kAnyWord = QStringLiteral("*");
constexpr QChar kStar = QLatin1Char('*');

/// How a search word is compared with the entries of an index.
enum class TWordComparison
{
    Exact,
    BeginsWith,
    EndsWith,
    Contains,
    Pattern,
};

char16_t AsciiLower(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + ('a' - 'A')) : c;
}

bool SameIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode()))
            return false;
    return true;
}

/// True when a "*" stands strictly inside the word (neither first nor last character).
bool HasInnerStar(const QString& word)
{
    for (qsizetype i = 1; i + 1 < word.size(); ++i)
        if (word[i] == kStar)
            return true;
    return false;
}

/// Chooses the comparison from the word's wildcards and removes the leading and trailing stars that
/// only select it.
TWordComparison TakeComparison(QString& word, bool subString)
{
    if (word.contains(QLatin1Char('?')) || HasInnerStar(word))
        return subString ? TWordComparison::Contains : TWordComparison::Pattern;
    const bool leading = word.startsWith(kStar);
    const bool trailing = word.endsWith(kStar);
    TWordComparison comparison = TWordComparison::Exact;
    if (leading && trailing) {
        word = word.size() > 2 ? word.mid(1, word.size() - 2) : QString();
        comparison = TWordComparison::Contains;
    } else if (leading) {
        word.remove(0, 1);
        comparison = TWordComparison::EndsWith;
    } else if (trailing) {
        word.chop(1);
        comparison = TWordComparison::BeginsWith;
    }
    return subString ? TWordComparison::Contains : comparison;
}

bool Compare(TWordComparison comparison, const QString& entry, const QString& word)
{
    switch (comparison) {
    case TWordComparison::Exact:
        return entry == word;
    case TWordComparison::BeginsWith:
        return entry.startsWith(word);
    case TWordComparison::EndsWith:
        return entry.endsWith(word);
    case TWordComparison::Contains:
        return entry.contains(word);
    case TWordComparison::Pattern:
        return WildcardMatch(entry, word);
    }
    return false;
}

} // namespace

TBooleanArray MatchWordInIndex(const TSearchWordSource& source, TSearchWordIndex index, const QString& word,
                               TQVSearchKeyMatchingWords& position, int first, int last,
                               TQVBibleSearchOptions options)
{
    const TStringList* list = source.IndexWordList(index);
    if (!list)
        throw Exception(QStringLiteral("IndexList nil (%1, %2)").arg(source.Title(), word));

    TBooleanArray set(source.NumberOfVerses());
    first = std::max(first, 1);
    last = std::min(last, set.Count());

    const bool fuzzy = options.Contains(bsoFuzzy) || word.contains(QLatin1Char('~'));
    const bool stem = options.Contains(bsoStemming) || word.contains(QLatin1Char('='));
    const bool caseSensitive = options.Contains(bsoCaseSensitive) || word.contains(QLatin1Char('_'));
    const bool consonants = options.Contains(bsoHebConsonantSearch);
    QString w = word;
    w.remove(QLatin1Char('~')).remove(QLatin1Char('=')).remove(QLatin1Char('_'));
    if (w.isEmpty())
        return set;

    if (word == kAnyWord) {
        for (int v = first; v <= last; ++v)
            set.SetItemValue(v - 1, true);
        AddMatchingWord(position, kAnyWord);
        return set;
    }

    const TWordComparison comparison = TakeComparison(w, options.Contains(bsoSubString));
    const QString scorerWord = w;
    if (!caseSensitive)
        w = w.toLower();
    const QString stemmed = stem ? StemWord(w) : QString();
    if (consonants)
        w = StripHebrewPoints(w);

    int record = 0;
    for (const QString& stored : *list) {
        if (stored.isEmpty())
            continue; // an empty entry has no index record
        const int entryRecord = record++;
        QString entry = caseSensitive ? stored : stored.toLower();
        if (consonants)
            entry = StripHebrewPoints(entry);

        bool match = Compare(comparison, entry, w);
        if (!match && stem && !stemmed.isEmpty() && !entry.isEmpty() && stemmed[0] == entry[0])
            match = SameIgnoringAsciiCase(stemmed, entry) || StemWord(entry) == stemmed;
        if (!match && fuzzy)
            match = source.IsCloseWord(scorerWord, entry, !caseSensitive);
        if (match) {
            source.AddIndexVerses(set, index, entryRecord, first, last);
            AddMatchingWord(position, stored);
        }
    }
    return set;
}

TBooleanArray LookupSearchWord(const TSearchWordSource& source, const QString& word,
                               TQVBibleSearchOptions options, TQVSearchKeyMatchingWords& position, int first,
                               int last)
{
    if (source.StrongsAvailable() && IsStrongsNumberKey(word))
        return MatchWordInIndex(source, TSearchWordIndex::swiStrongs, word, position, first, last, {});
    TBooleanArray set =
        MatchWordInIndex(source, TSearchWordIndex::swiWords, word, position, first, last, options);
    if (source.HasFootnotes() && options.Contains(bsoIncludeFootnotes) &&
        source.IndexWordList(TSearchWordIndex::swiFootnotes)) {
        const TBooleanArray footnotes =
            MatchWordInIndex(source, TSearchWordIndex::swiFootnotes, word, position, first, last, options);
        set.OrMask(&footnotes);
    }
    return set;
}
