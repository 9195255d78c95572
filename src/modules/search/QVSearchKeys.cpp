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
    return it != list.cend() && CodeUnits(*it) == CodeUnits(word);
}

/// WordInMatchingWords of a word seen through a view.
bool ViewInMatchingWords(const TQVSearchKeyMatchingWords& position, QStringView word)
{
    const QStringList& list = position.WordList;
    if (list.isEmpty())
        return false;
    if (InSortedList(list, word))
        return true;
    const QStringView stem = PossessiveStem(word);
    return !stem.isNull() && InSortedList(list, stem);
}

bool IsAnyWord(const TQVSearchKeyMatchingWords& position)
{
    return position.WordList.size() == 1 && position.WordList.front() == kAnyWord;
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

namespace {

/// The words of a text as views, each with its start and the length it covers in the text.
struct TTextWords
{
    QString Storage;
    std::vector<QStringView> Words;
    std::vector<qsizetype> Starts;
    std::vector<qsizetype> Lengths;
    /// "H"/"G" and the number of each Strong's marker, which its view then shows.
    std::vector<QString> Renamed;
};

/// Splits `text` into `w`; Strong's markers become "H"/"G" and their number unless
/// `ignoreStrongsKeys`, and keep the length of the marker in the text.
void SplitForMatching(const QString& text, const TCharSet& separators, bool htmlMode, bool ignoreStrongsKeys,
                      TTextWords& w)
{
    w.Renamed.clear();
    SplitTextIntoWordViews(text, separators, htmlMode, ignoreStrongsKeys, w.Storage, w.Words, w.Starts);
    w.Lengths.resize(w.Words.size());
    std::size_t markers = 0;
    for (std::size_t i = 0; i < w.Words.size(); ++i) {
        w.Lengths[i] = w.Words[i].size();
        if (!ignoreStrongsKeys && StrongsMarkerChars.Contains(w.Words[i][0]))
            ++markers;
    }
    if (markers == 0)
        return;
    // Reserved first, so that the views into the renamed words stay valid.
    w.Renamed.reserve(markers);
    for (std::size_t i = 0; i < w.Words.size(); ++i) {
        const QStringView word = w.Words[i];
        if (!StrongsMarkerChars.Contains(word[0]))
            continue;
        const QStringView digits = word.mid(1, kStrongsMarkerLength - 1);
        bool ok = false;
        const int number = digits.toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(digits));
        w.Lengths[i] = std::min(word.size(), qsizetype(kStrongsMarkerLength));
        w.Renamed.push_back((word[0].unicode() == kHebrewStrongsMark ? QStringLiteral("H") : QStringLiteral("G")) +
                            QString::number(number));
        w.Words[i] = w.Renamed.back();
    }
}

bool SequenceMatchesAt(const std::vector<QStringView>& words, std::size_t start,
                       const std::vector<TQVSearchKeyMatchingWords>& sequence)
{
    if (start + sequence.size() > words.size())
        return false;
    for (std::size_t d = 0; d < sequence.size(); ++d)
        if (!IsAnyWord(sequence[d]) && !ViewInMatchingWords(sequence[d], words[start + d]))
            return false;
    return true;
}

/// Adds `phrase` to a match list and `count` to its object.
void AddMatchCount(TStringList& list, const QString& phrase, int count)
{
    const int item = list.Add(phrase);
    list.SetObjects(item, list.Objects(item).toInt() + count);
}

/// The words first..last joined by one blank into `phrase`, lower-cased unless `caseSensitive`.
void MakePhrase(QString& phrase, const std::vector<QStringView>& words, std::size_t first, std::size_t last,
                bool caseSensitive)
{
    phrase.resize(0);
    for (std::size_t k = first; k <= last; ++k) {
        if (k > first)
            phrase += QLatin1Char(' ');
        phrase += words[k];
    }
    if (caseSensitive)
        return;
    // ASCII letters are lowered in place; from the first other character on, Unicode's rules decide.
    for (QChar& c : phrase) {
        if (c.unicode() >= 128) {
            phrase = std::move(phrase).toLower();
            return;
        }
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
}

/// Finds every match of the keys' terms in the words of `text` and returns their number; each
/// match not skipped as a footnote marks its characters in `marked` (when given) and is passed to
/// `record` as its first and last word.
template <class Record>
int FindMatches(const QString& text, const TTextWords& w, const TQVSearchKeysData& keys, bool extendOverStrongs,
                bool skipFootnotes, std::vector<bool>* marked, Record record)
{
    const std::vector<QStringView>& words = w.Words;
    int count = 0;
    for (const TQVSearchKeyNode& node : keys.SearchNodes) {
        const std::vector<TQVSearchKeyMatchingWords>& sequence = node.MatchSequence;
        if (sequence.empty() || sequence.front().WordList.isEmpty() || sequence.size() > words.size())
            continue;
        const std::size_t length = sequence.size();
        // From the end backwards, so that overlapping matches count as they always have.
        for (std::ptrdiff_t s = std::ptrdiff_t(words.size() - length); s >= 0;) {
            if (!SequenceMatchesAt(words, std::size_t(s), sequence)) {
                --s;
                continue;
            }
            const std::size_t at = std::size_t(s);
            if (!skipFootnotes || !InsideFootnote(text, w.Starts[at])) {
                std::size_t first = at;
                if (extendOverStrongs && IsStrongsNumberKey(words[at]))
                    while (first > 0 && !IsStrongsNumberKey(words[first - 1]))
                        --first;
                const std::size_t last = at + length - 1;
                if (marked) {
                    const qsizetype from = w.Starts[first];
                    const qsizetype to = w.Starts[last] + w.Lengths[last];
                    std::fill(marked->begin() + from, marked->begin() + to, true);
                }
                record(first, last);
            }
            ++count;
            s -= std::ptrdiff_t(length);
        }
    }
    return count;
}

} // namespace

bool TextContainsMatchSequence(const QString& text, const TCharSet& separators,
                               const std::vector<TQVSearchKeyMatchingWords>& sequence, bool htmlMode,
                               bool skipStrongsKeys)
{
    if (sequence.empty() || text.isEmpty())
        return false;
    // Phrase checks read thousands of verses: their words are compared in place, never copied.
    QString storage;
    std::vector<QStringView> words;
    std::vector<qsizetype> starts;
    SplitTextIntoWordViews(text, separators, htmlMode, skipStrongsKeys, storage, words, starts);
    for (std::size_t start = 0; start + sequence.size() <= words.size(); ++start)
        if (SequenceMatchesAt(words, start, sequence))
            return true;
    return false;
}

TMatchSequenceOverWords::TMatchSequenceOverWords(const TVerseWordTable& table,
                                                 const std::vector<TQVSearchKeyMatchingWords>& sequence)
{
    const TWordIdMap& vocabulary = table.Vocabulary();
    const std::size_t words64 = std::size_t(vocabulary.Count()) / 64 + 1;
    for (const TQVSearchKeyMatchingWords& position : sequence) {
        FAnyWord.push_back(IsAnyWord(position));
        std::vector<std::uint64_t>& bits = FAccepted.emplace_back();
        if (FAnyWord.back())
            continue;
        bits.assign(words64, 0);
        const auto accept = [&](int id) { bits[std::size_t(id) >> 6] |= std::uint64_t(1) << (id & 63); };
        // A verse word matches when it is in the list, or when its stem without a possessive ending
        // is (ViewInMatchingWords): every stem has a number of the vocabulary, so a listed word that
        // has none is no verse word's stem either.
        for (const QString& listed : position.WordList) {
            const int id = vocabulary.Find(listed);
            if (id < 0)
                continue;
            accept(id);
            for (const std::int32_t form : table.PossessiveForms(id))
                accept(form);
        }
    }
}

int MarkSearchMatchesInText(QString& text, const TCharSet& separators, const TQVSearchKeysData& keys,
                            bool extendOverStrongs, TStringList* matchList, bool skipFootnotes, bool htmlMode,
                            bool ignoreStrongsKeys, const QString& openMarkup, const QString& closeMarkup)
{
    if (keys.SearchNodes.empty())
        return 0;
    TTextWords w;
    SplitForMatching(text, separators, htmlMode, ignoreStrongsKeys, w);
    const bool markup = !openMarkup.isEmpty() || !closeMarkup.isEmpty();
    std::vector<bool> marked(markup ? std::size_t(text.size()) : 0, false);
    QString phrase;
    const int count = FindMatches(text, w, keys, extendOverStrongs, skipFootnotes, markup ? &marked : nullptr,
                                  [&](std::size_t first, std::size_t last) {
                                      if (!matchList)
                                          return;
                                      MakePhrase(phrase, w.Words, first, last, matchList->CaseSensitive());
                                      AddMatchCount(*matchList, phrase, 1);
                                  });
    if (markup)
        text = InsertMarkup(text, marked, openMarkup, closeMarkup);
    return count;
}

int CountSearchMatchesInText(const QString& text, const TCharSet& separators, const TQVSearchKeysData& keys,
                             bool extendOverStrongs, TMatchTally* tally, bool skipFootnotes,
                             bool ignoreStrongsKeys)
{
    if (keys.SearchNodes.empty())
        return 0;
    // Counting runs over thousands of verses on each thread: the buffers are kept between calls.
    thread_local TTextWords w;
    thread_local QString phrase;
    SplitForMatching(text, separators, false, ignoreStrongsKeys, w);
    const int count = FindMatches(text, w, keys, extendOverStrongs, skipFootnotes, nullptr,
                                  [&](std::size_t first, std::size_t last) {
                                      if (!tally)
                                          return;
                                      MakePhrase(phrase, w.Words, first, last, tally->CaseSensitive);
                                      ++tally->Counts[phrase];
                                  });
    return count;
}

void TMatchTally::Merge(const TMatchTally& other)
{
    for (auto it = other.Counts.cbegin(); it != other.Counts.cend(); ++it)
        Counts[it.key()] += it.value();
}

void TMatchTally::AddTo(TStringList& list) const
{
    for (auto it = Counts.cbegin(); it != Counts.cend(); ++it)
        AddMatchCount(list, it.key(), it.value());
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
