#include "modules/search/QVSearchWordLookup.h"

#include "modules/common/SearchStop.h"
#include "modules/words/QVParseWords.h"
#include "modules/words/QVStemmer.h"
#include "platform/Exception.h"

#include <algorithm>

namespace {

const QString kAnyWordKey = QStringLiteral("*");
/// Entries of an index compared between two looks at the search's stop.
constexpr int kEntriesPerStopCheck = 1024;
constexpr QChar kWildcardStar = QLatin1Char('*');

/// How a search word is compared with the entries of an index.
enum class TWordComparison
{
    Exact,
    BeginsWith,
    EndsWith,
    Contains,
    Pattern,
};

char16_t AsciiLowerInQVSearchWordLookup(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + ('a' - 'A')) : c;
}

bool SameIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLowerInQVSearchWordLookup(a[i].unicode()) != AsciiLowerInQVSearchWordLookup(b[i].unicode()))
            return false;
    return true;
}

/// 1 when `entry` lower-cased equals `lowerWord`, 0 when it does not, -1 when that takes the Unicode
/// tables (a character outside ASCII comes before any difference).
int EqualsAsAsciiLowerCase(const QString& entry, const QString& lowerWord)
{
    // Lower-casing never shortens a text, so a longer entry can never equal the word.
    if (entry.size() > lowerWord.size())
        return 0;
    // While the characters are ASCII, lower-cased positions are the entry's own: the first
    // difference decides.
    for (qsizetype i = 0; i < entry.size(); ++i) {
        const char16_t c = entry[i].unicode();
        if (c >= 0x80)
            return -1;
        if (AsciiLowerInQVSearchWordLookup(c) != lowerWord[i].unicode())
            return 0;
    }
    return entry.size() == lowerWord.size() ? 1 : 0;
}

/// True when a "*" stands strictly inside the word (neither first nor last character).
bool HasInnerStar(const QString& word)
{
    for (qsizetype i = 1; i + 1 < word.size(); ++i)
        if (word[i] == kWildcardStar)
            return true;
    return false;
}

/// Chooses the comparison from the word's wildcards and removes the leading and trailing stars that
/// only select it.
TWordComparison TakeComparison(QString& word, bool subString)
{
    if (word.contains(QLatin1Char('?')) || HasInnerStar(word))
        return subString ? TWordComparison::Contains : TWordComparison::Pattern;
    const bool leading = word.startsWith(kWildcardStar);
    const bool trailing = word.endsWith(kWildcardStar);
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
    // An expression may hold hundreds of words, and a fuzzy word scores every entry of the list.
    const std::atomic<bool>* stop = CurrentSearchStop();
    CheckSearchStop(stop);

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

    if (word == kAnyWordKey) {
        for (int v = first; v <= last; ++v)
            set.SetItemValue(v - 1, true);
        AddMatchingWord(position, kAnyWordKey);
        return set;
    }

    const TWordComparison comparison = TakeComparison(w, options.Contains(bsoSubString));
    const QString scorerWord = w;
    if (!caseSensitive)
        w = SearchLowerCase(w);
    // The common case, an exact word compared without case, is decided without lower-casing copies
    // of the (mostly ASCII) entries.
    const bool exactIgnoringCase =
        comparison == TWordComparison::Exact && !caseSensitive && !stem && !fuzzy && !consonants;
    const QString stemmed = stem ? StemWord(w) : QString();
    if (consonants)
        w = StripHebrewPoints(w);

    // The entries an exact word may equal without case, in list order, when the source can tell
    // them without comparing every entry.
    if (exactIgnoringCase)
        if (const std::optional<std::vector<int>> entries = source.EntriesIgnoringAsciiCase(index, w)) {
            for (const int at : *entries) {
                const QString& stored = (*list)[at];
                if (stored.isEmpty())
                    continue;
                const int same = EqualsAsAsciiLowerCase(stored, w);
                if (same == 1 || (same < 0 && SearchLowerCase(stored) == w)) {
                    source.AddIndexVerses(set, index, source.RecordOfEntry(index, at), first, last);
                    AddMatchingWord(position, stored);
                }
            }
            return set;
        }

    int record = 0;
    int sinceStopCheck = 0;
    for (const QString& stored : *list) {
        if (++sinceStopCheck == kEntriesPerStopCheck) {
            sinceStopCheck = 0;
            CheckSearchStop(stop);
        }
        if (stored.isEmpty())
            continue; // an empty entry has no index record
        const int entryRecord = record++;
        if (exactIgnoringCase) {
            const int same = EqualsAsAsciiLowerCase(stored, w);
            if (same == 0)
                continue;
            if (same == 1) {
                source.AddIndexVerses(set, index, entryRecord, first, last);
                AddMatchingWord(position, stored);
                continue;
            }
        }
        QString entry = caseSensitive ? stored : SearchLowerCase(stored);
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

QString SearchLowerCase(const QString& text)
{
    qsizetype firstUpper = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.toLower();
        if (firstUpper < 0 && c >= u'A' && c <= u'Z')
            firstUpper = i;
    }
    if (firstUpper < 0)
        return text;
    QString lower = text;
    QChar* chars = lower.data();
    for (qsizetype i = firstUpper; i < lower.size(); ++i)
        chars[i] = QChar(AsciiLowerInQVSearchWordLookup(chars[i].unicode()));
    return lower;
}

QStringList SplitSearchTermIntoWords(const QString& text, const TCharSet& separators)
{
    QStringList words;
    qsizetype segmentStart = 0;
    const auto addWordsBefore = [&](qsizetype end) {
        QStringList segmentWords;
        TQVParsedStringLocations locations;
        SplitTextIntoWords(text.mid(segmentStart, end - segmentStart), separators, segmentWords, locations,
                           false, false);
        words += segmentWords;
    };
    const auto separatorAt = [&](qsizetype i) {
        return i < 0 || i >= text.size() || IsWordSeparator(text[i], separators, true);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != kWildcardStar || !separatorAt(i - 1) || !separatorAt(i + 1))
            continue;
        // The segments end at separators, so splitting them apart splits no word.
        addWordsBefore(i);
        words += kAnyWordKey;
        segmentStart = i + 1;
    }
    addWordsBefore(text.size());
    return words;
}
