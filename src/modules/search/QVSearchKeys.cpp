#include "modules/search/QVSearchKeys.h"

#include "platform/Exception.h"

#include <algorithm>
#include <string_view>

namespace {

const QString kAnyWord = QStringLiteral("*");

std::u16string_view CodeUnits(QStringView s)
{
    return {reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())};
}

bool OrdinalLess(const QString& a, const QString& b)
{
    return CodeUnits(a) < CodeUnits(b);
}

bool InSortedList(const QStringList& list, QStringView word)
{
    const auto it = std::lower_bound(list.cbegin(), list.cend(), word, [](const QString& a, QStringView b) {
        return CodeUnits(a) < CodeUnits(b);
    });
    return it != list.cend() && *it == word;
}

/// WordInMatchingWords of a word seen through a view.
bool ViewInMatchingWords(const TQVSearchKeyMatchingWords& position, QStringView word)
{
    const QStringList& list = position.WordList;
    if (list.isEmpty())
        return false;
    if (InSortedList(list, word))
        return true;
    if (word.size() >= 3 && (word.endsWith(QLatin1String("'s")) || word.endsWith(QLatin1String("'S"))))
        return InSortedList(list, word.left(word.size() - 2));
    if (word.size() >= 2 && word.endsWith(QLatin1Char('\'')))
        return InSortedList(list, word.left(word.size() - 1));
    return false;
}

bool IsAnyWord(const TQVSearchKeyMatchingWords& position)
{
    return position.WordList.size() == 1 && position.WordList.front() == kAnyWord;
}

/// True when the sequence matches the words from index `start` on.
bool SequenceMatchesAt(const QStringList& words, qsizetype start,
                       const std::vector<TQVSearchKeyMatchingWords>& sequence)
{
    for (std::size_t d = 0; d < sequence.size(); ++d) {
        const qsizetype index = start + qsizetype(d);
        if (index < 0 || index >= words.size())
            return false;
        if (!IsAnyWord(sequence[d]) && !WordInMatchingWords(sequence[d], words[index]))
            return false;
    }
    return true;
}

/// True when the nearest brace before `pos` opens a footnote.
bool InsideFootnote(const QString& text, qsizetype pos)
{
    for (qsizetype i = std::min(pos, text.size() - 1); i >= 0; --i) {
        if (text[i] == QLatin1Char('{'))
            return true;
        if (text[i] == QLatin1Char('}'))
            return false;
    }
    return false;
}

/// `text` with `open` before and `close` after every run of marked characters.
QString InsertMarkup(const QString& text, const std::vector<bool>& marked, const QString& open,
                     const QString& close)
{
    QString result;
    result.reserve(text.size() + 16 * (open.size() + close.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool before = i > 0 && marked[std::size_t(i - 1)];
        if (marked[std::size_t(i)] && !before)
            result += open;
        else if (!marked[std::size_t(i)] && before)
            result += close;
        result += text[i];
    }
    if (!text.isEmpty() && marked.back())
        result += close;
    return result;
}

} // namespace

void AddMatchingWord(TQVSearchKeyMatchingWords& position, const QString& word)
{
    QStringList& list = position.WordList;
    const auto it = std::lower_bound(list.begin(), list.end(), word, OrdinalLess);
    if (it == list.end() || *it != word)
        list.insert(it, word);
}

bool WordInMatchingWords(const TQVSearchKeyMatchingWords& position, const QString& word)
{
    return ViewInMatchingWords(position, word);
}

int MatchingWordCount(const TQVSearchKeyMatchingWords& position)
{
    return int(position.WordList.size());
}

TQVSearchKeyMatchingWords& AddMatchPosition(TQVSearchKeyNode& node)
{
    return node.MatchSequence.emplace_back();
}

int MatchSequenceLength(const TQVSearchKeyNode& node)
{
    return int(node.MatchSequence.size());
}

TQVSearchKeyNode& AddSearchNode(TQVSearchKeysData& keys)
{
    return keys.SearchNodes.emplace_back();
}

void ClearSearchNodes(TQVSearchKeysData& keys)
{
    keys.SearchNodes.clear();
}

int SearchNodeCount(const TQVSearchKeysData& keys)
{
    return int(keys.SearchNodes.size());
}

bool TextContainsMatchSequence(const QString& text, const TCharSet& separators,
                               const std::vector<TQVSearchKeyMatchingWords>& sequence, bool htmlMode,
                               bool skipStrongsKeys)
{
    if (sequence.empty() || text.isEmpty())
        return false;
    if (!htmlMode) {
        // Phrase checks read thousands of verses: their words are compared in place, never copied.
        QString storage;
        std::vector<QStringView> words;
        SplitTextIntoWordViews(text, separators, skipStrongsKeys, storage, words);
        const std::size_t length = sequence.size();
        for (std::size_t start = 0; start + length <= words.size(); ++start) {
            std::size_t d = 0;
            while (d < length &&
                   (IsAnyWord(sequence[d]) || ViewInMatchingWords(sequence[d], words[start + d])))
                ++d;
            if (d == length)
                return true;
        }
        return false;
    }
    QStringList words;
    TQVParsedStringLocations locations;
    SplitTextIntoWords(text, separators, words, locations, htmlMode, skipStrongsKeys);
    for (qsizetype i = words.size() - qsizetype(sequence.size()); i >= 0; --i)
        if (SequenceMatchesAt(words, i, sequence))
            return true;
    return false;
}

int MarkSearchMatchesInText(QString& text, const TCharSet& separators, const TQVSearchKeysData& keys,
                            bool extendOverStrongs, TStringList* matchList, bool skipFootnotes, bool htmlMode,
                            bool ignoreStrongsKeys, const QString& openMarkup, const QString& closeMarkup)
{
    if (keys.SearchNodes.empty())
        return 0;

    QStringList words;
    TQVParsedStringLocations locations;
    SplitTextIntoWords(text, separators, words, locations, htmlMode, ignoreStrongsKeys);
    // Text length of each word: a marker keeps its own length after it becomes "H"/"G" and a number.
    std::vector<qsizetype> lengths(std::size_t(words.size()));
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString& word = words[i];
        lengths[std::size_t(i)] = word.size();
        if (ignoreStrongsKeys || !StrongsMarkerChars.Contains(word[0]))
            continue;
        const QString digits = word.mid(1, kStrongsMarkerLength - 1);
        bool ok = false;
        const int number = digits.toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(digits));
        lengths[std::size_t(i)] = std::min(word.size(), qsizetype(kStrongsMarkerLength));
        word = (word[0].unicode() == kHebrewStrongsMark ? QStringLiteral("H") : QStringLiteral("G")) +
               QString::number(number);
    }

    std::vector<bool> marked(std::size_t(text.size()), false);
    int count = 0;
    for (const TQVSearchKeyNode& node : keys.SearchNodes) {
        const std::vector<TQVSearchKeyMatchingWords>& sequence = node.MatchSequence;
        if (sequence.empty() || sequence.front().WordList.isEmpty())
            continue;
        const qsizetype length = qsizetype(sequence.size());
        for (qsizetype s = words.size() - length; s >= 0;) {
            if (!SequenceMatchesAt(words, s, sequence)) {
                --s;
                continue;
            }
            const qsizetype matchStart = locations[std::size_t(s)] - 1;
            if (!skipFootnotes || !InsideFootnote(text, matchStart)) {
                qsizetype first = s;
                if (extendOverStrongs && IsStrongsNumberKey(words[s]))
                    while (first > 0 && !IsStrongsNumberKey(words[first - 1]))
                        --first;
                const qsizetype last = s + length - 1;
                const qsizetype from = locations[std::size_t(first)] - 1;
                const qsizetype to = locations[std::size_t(last)] - 1 + lengths[std::size_t(last)];
                std::fill(marked.begin() + from, marked.begin() + to, true);
                if (matchList) {
                    QString phrase = words.mid(first, last - first + 1).join(QLatin1Char(' '));
                    if (!matchList->CaseSensitive())
                        phrase = phrase.toLower();
                    const int item = matchList->Add(phrase);
                    matchList->SetObjects(item, matchList->Objects(item).toInt() + 1);
                }
            }
            ++count;
            s -= length;
        }
    }

    if (!openMarkup.isEmpty() || !closeMarkup.isEmpty())
        text = InsertMarkup(text, marked, openMarkup, closeMarkup);
    return count;
}

void CollectStrongsNumberKeys(const TQVSearchKeysData& keys, TStringList& list)
{
    list.Clear();
    list.SetSorted(true);
    list.SetCaseSensitive(false);
    list.SetDuplicates(TDuplicates::dupIgnore);
    for (const TQVSearchKeyNode& node : keys.SearchNodes)
        for (const TQVSearchKeyMatchingWords& position : node.MatchSequence)
            for (const QString& word : position.WordList)
                if (IsStrongsNumberKey(word))
                    list.Add(word);
}
