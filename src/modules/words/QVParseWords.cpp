/*
 * Breaks text into words and search expressions into tokens, and matches words against patterns.
 * The word-splitting functions share ForEachWord, which walks the text once and hands each word to
 * a callback as a view; they differ in whether they copy the words and in counting positions from
 * 0 or 1. TokenizeSearchExpression runs SplitExpression again while the result is a single
 * bracketed group, then drops surplus operators. The stop word list is loaded on first use and
 * shared from then on.
 */
#include "modules/words/QVParseWords.h"

#include "platform/AsciiChars.h"
#include "platform/Windows1252.h"

#include <QFile>

#include <mutex>

namespace {

constexpr QChar kApostrophe = QLatin1Char('\'');
constexpr QChar kDash = QLatin1Char('-');
constexpr QChar kTagOpen = QLatin1Char('<');
constexpr QChar kTagClose = QLatin1Char('>');
constexpr QChar kBlank = QLatin1Char(' ');
constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kStar = QLatin1Char('*');
constexpr QChar kQuestionMark = QLatin1Char('?');

/// Unicode punctuation, white space or separator from code 128 on, or the zero-width space.
bool IsExtendedSeparator(QChar c)
{
    // ASCII characters are left to the caller's separator set, which alone decides about them.
    if (c.unicode() < 128)
        return false;
    // The zero-width space is a format character in Unicode, so neither isPunct nor isSpace would
    // report it.
    if (c.unicode() == 0x200B || c.isPunct() || c.isSpace())
        return true;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

/// True when some character of `word` is a Unicode letter or decimal digit (code points, so that
/// letters outside the basic plane count too). ASCII, most of every text, skips the Unicode tables.
bool HasLetterOrDigit(QStringView word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        char32_t cp = word[i].unicode();
        if (cp < 128) {
            // Setting bit 0x20 folds upper case onto lower case, as 0x41 'A' becomes 0x61 'a'. The
            // neighbours '@' and '[' land on 0x60 and 0x7B, just outside the letters.
            if ((cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z'))
                return true;
            continue;
        }
        // A surrogate without its partner is tested as it stands and counts as neither letter nor
        // digit.
        if (QChar::isHighSurrogate(cp) && i + 1 < word.size() && word[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(word[i], word[i + 1]);
            ++i;
        }
        if (QChar::isLetter(cp) || QChar::isDigit(cp))
            return true;
    }
    return false;
}

bool IsStrongsNumberKeyView(QStringView word);

/// The tokenizer shared by all word lists: calls `add` with each word (a view into `text`, which it
/// sets to `source`) and its 0-based start. "--" is a dash between words and reads as two blanks; the
/// pairs of a longer run of dashes are taken from its start, so that an odd last dash stays.
template <class Add>
void ForEachWord(const QString& source, const TCharSet& separators, bool htmlMode, bool skipStrongsKeys,
                 QString& text, Add add)
{
    // The views given to `add` point into this string, so they are valid only while the caller
    // keeps it unchanged.
    text = source;
    if (source.isEmpty())
        return;
    // Only a set without the blank needs the pairs replaced; with it they are separators in place.
    const bool dashPairsSeparate = separators.Contains(kBlank);
    // Two characters replace two, so positions found in `text` also hold for `source`. A run of
    // three dashes becomes two blanks and one dash.
    if (!dashPairsSeparate && text.contains(QLatin1String("--")))
        text.replace(QStringLiteral("--"), QStringLiteral("  "));

    qsizetype pos = 0;
    qsizetype end = text.size();
    if (htmlMode) {
        // Case-insensitive search instead of lower-casing, which may change the text's length.
        const qsizetype body = text.indexOf(QLatin1String("<body>"), 0, Qt::CaseInsensitive);
        // Without a plain opening body tag, the whole text is scanned and its tags are skipped one
        // by one.
        if (body >= 0) {
            pos = body + 6;
            const qsizetype bodyEnd = text.indexOf(QLatin1String("</body>"), pos, Qt::CaseInsensitive);
            if (bodyEnd >= 0)
                end = bodyEnd;
        }
    }

    // Taken after the replacement above, which may move the string's buffer.
    const QChar* chars = text.constData();
    // The run of dashes that holds the last dash looked at; positions are looked at in ascending
    // order, so each run is measured once.
    qsizetype runFirst = 0;
    qsizetype runEnd = 0;
    auto pairedDash = [&](qsizetype at) {
        if (at >= runEnd) {
            runFirst = at;
            while (runFirst > 0 && chars[runFirst - 1] == kDash)
                --runFirst;
            runEnd = at + 1;
            while (runEnd < text.size() && chars[runEnd] == kDash)
                ++runEnd;
        }
        // Integer division rounds the run down to an even length: in a run of three, offsets 0 and
        // 1 are paired and 2 is not; in a run of one, the limit is 0 and the dash stays in the
        // word.
        return at - runFirst < (runEnd - runFirst) / 2 * 2;
    };
    auto separatorAt = [&](qsizetype at) __attribute__((always_inline))
    {
        const QChar c = chars[at];
        // Tested before the set, so an apostrophe does not split a word even when the caller's set
        // contains it.
        if (c == kApostrophe)
            return false;
        // ASCII first, without a call per character: this loop is most of every phrase check.
        if (c.unicode() < 128) {
            if (separators.Contains(c))
                return true;
            return c == kDash && dashPairsSeparate && pairedDash(at);
        }
        return separators.Contains(c) || IsExtendedSeparator(c);
    };

    auto skipSeparators = [&] {
        while (pos < end) {
            // A tag is left for the main loop, which skips it as a whole; its name and attributes
            // would otherwise be read as words.
            if (htmlMode && chars[pos] == kTagOpen)
                break;
            // An apostrophe belongs to a word only inside or at its end.
            if (chars[pos] != kApostrophe && !separatorAt(pos))
                break;
            ++pos;
        }
    };

    skipSeparators();
    while (pos < end) {
        if (htmlMode && chars[pos] == kTagOpen) {
            const qsizetype close = text.indexOf(kTagClose, pos);
            // A tag that is not closed before the end of the body ends the scan.
            pos = (close < 0 || close >= end) ? end : close + 1;
            skipSeparators();
            continue;
        }
        const qsizetype start = pos;
        // The marker is stepped over first because the loop below stops at one. This guarantees
        // progress, and a marker in the middle of a run ends one word and begins the next.
        if (IsStrongsMarker(chars[pos]))
            ++pos;
        while (pos < end) {
            const QChar c = chars[pos];
            if (IsStrongsMarker(c) || (htmlMode && c == kTagOpen))
                break;
            if (separatorAt(pos))
                break;
            ++pos;
        }
        const QStringView word = QStringView(text).mid(start, pos - start);
        // Leftovers such as a single dash hold no letter or digit and are dropped. Since leading
        // apostrophes were skipped, 'tis is reported as tis, while dogs' keeps its last character.
        if (!word.isEmpty() && HasLetterOrDigit(word) && (!skipStrongsKeys || !IsStrongsNumberKeyView(word)))
            add(word, start);
        skipSeparators();
    }
}

bool StartsWithOperatorInQVParseWords(const QString& token, const TCharSet& operators)
{
    return !token.isEmpty() && operators.Contains(token[0]);
}

/// One pass of the expression tokenizer (steps 1-6): top-level tokens, empty ones removed.
QStringList SplitExpression(const QString& expression, const TCharSet& operators)
{
    // A group in round brackets is collected whole, inner brackets included, so that a (b (c))
    // gives the tokens a and (b (c)). `depth` counts the open brackets, and a quoted phrase keeps
    // its blanks and its quotes.
    QStringList tokens;
    QString current;
    int depth = 0;
    bool inQuotes = false;
    auto endToken = [&] {
        if (!current.isEmpty())
            tokens.append(current);
        current.clear();
    };

    for (const QChar c : expression) {
        if (!inQuotes && c == QLatin1Char('(')) {
            if (depth == 0) {
                endToken();
                current = c;
            } else {
                current += c;
            }
            ++depth;
        } else if (!inQuotes && c == QLatin1Char(')')) {
            if (depth == 0) {
                endToken(); // unmatched: dropped
            } else {
                current += c;
                if (--depth == 0)
                    endToken();
            }
        } else if (depth > 0) {
            current += c;
        } else if (c == kQuote) {
            if (!inQuotes) {
                endToken();
                current = c;
                inQuotes = true;
            } else {
                current += c;
                inQuotes = false;
                endToken();
            }
        } else if (inQuotes) {
            current += c;
        } else if (c == kBlank) {
            endToken();
        } else if (operators.Contains(c)) {
            endToken();
            // An operator outside groups and quotes is a token of its own even without blanks
            // around it: with & in the set, a&b gives a, & and b.
            tokens.append(QString(c));
        } else {
            current += c;
        }
    }
    // Missing closing brackets are supplied, one for each open level: (a (b ends with depth 2 and
    // becomes (a (b)). TokenizeSearchExpression relies on this when it cuts off a group's last
    // character.
    if (depth > 0)
        current += QString(depth, QLatin1Char(')'));
    if (inQuotes)
        current += kQuote;
    endToken();

    tokens.removeIf([](const QString& t) {
        return t == QLatin1String("()") || t == QLatin1String("\"\"") || t.trimmed().isEmpty();
    });
    return tokens;
}

} // namespace

// Returns the part before a possessive ending, as a view into `word`: dog's gives dog and dogs'
// gives dogs. The view is empty when there is no such ending or nothing would remain before it, as
// with 's alone.
QStringView PossessiveStem(QStringView word)
{
    if (word.size() >= 3 && word[word.size() - 2] == kApostrophe &&
        (word.back() == QLatin1Char('s') || word.back() == QLatin1Char('S')))
        return word.left(word.size() - 2);
    if (word.size() >= 2 && word.back() == kApostrophe)
        return word.left(word.size() - 1);
    return QStringView();
}

bool IsWordSeparator(QChar c, const TCharSet& separators, bool extended)
{
    return separators.Contains(c) || (extended && IsExtendedSeparator(c));
}

void SplitTextIntoWords(const QString& text, const TCharSet& separators, QStringList& words,
                        TQVParsedStringLocations& locations, bool htmlMode, bool skipStrongsKeys)
{
    words.clear();
    locations.clear();
    QString storage;
    ForEachWord(text, separators, htmlMode, skipStrongsKeys, storage, [&](QStringView word, qsizetype start) {
        words.append(word.toString());
        // Positions here count from 1, so a word at the very start of the text gets 1. The words
        // are copied because `storage` ends with this function.
        locations.push_back(std::int32_t(start + 1));
    });
}

void SplitTextIntoWordViews(const QString& text, const TCharSet& separators, bool htmlMode,
                            bool skipStrongsKeys, QString& storage, std::vector<QStringView>& words,
                            std::vector<qsizetype>& starts)
{
    // The views refer to `storage`, so the caller must neither change nor destroy it while using
    // `words`. The starts count from 0, unlike the locations of the other overloads.
    words.clear();
    starts.clear();
    ForEachWord(text, separators, htmlMode, skipStrongsKeys, storage, [&](QStringView word, qsizetype start) {
        words.push_back(word);
        starts.push_back(start);
    });
}

void SplitTextIntoWords(const QString& text, const TCharSet& separators, TStringList& words,
                        TQVParsedStringLocations& locations, bool htmlMode, bool skipStrongsKeys)
{
    words.Clear();
    // Sorting is switched off before words are added, so that entry i of `words` keeps belonging
    // to entry i of `locations`.
    words.SetSorted(false);
    words.SetCaseSensitive(true);
    locations.clear();
    QString storage;
    ForEachWord(text, separators, htmlMode, skipStrongsKeys, storage, [&](QStringView word, qsizetype start) {
        words.Add(word.toString());
        locations.push_back(std::int32_t(start + 1));
    });
}

QString ReplacePunctuationWithSpaces(const QString& text)
{
    static constexpr TCharSet kBreaks = WordSeparators + PunctuationChars + OperatorChars + WildcardChars;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != kApostrophe && (kBreaks.Contains(c) || IsExtendedSeparator(c))) {
            // A run of breaks yields one blank and breaks at the start yield none, so "a, b"
            // becomes "a b". Apostrophes are kept.
            if (!result.isEmpty() && !result.endsWith(kBlank))
                result += kBlank;
        } else {
            result += c;
        }
    }
    while (result.endsWith(kBlank))
        result.chop(1);
    return result;
}

QString StripHebrewPoints(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // The range also holds the Hebrew letters, which the isLetter test keeps; U+05D0 stays
        // while the vowel point U+05B0 goes.
        if (c.unicode() >= 0x0591 && c.unicode() <= 0x05F4 && !c.isLetter())
            continue;
        result += c;
    }
    return result;
}

bool IsStrongsNumberKey(QStringView word)
{
    return IsStrongsNumberKeyView(word);
}

namespace {

bool IsStrongsNumberKeyView(QStringView word)
{
    // A key is a G, an H or a marker followed by decimal digits, or by a dollar sign and
    // hexadecimal digits. G25 and H$1F qualify; Gad does not, and a letter alone fails by its
    // length.
    if (word.size() < 2)
        return false;
    const char16_t first = word[0].unicode();
    if (first != 'G' && first != 'H' && first != 'g' && first != 'h' && !IsStrongsMarker(word[0]))
        return false;
    if (word[1] == QLatin1Char('$')) {
        for (qsizetype i = 2; i < word.size(); ++i)
            if (!IsAsciiHexDigit(word[i]))
                return false;
        return true;
    }
    for (qsizetype i = 1; i < word.size(); ++i)
        if (!IsAsciiDecimalDigit(word[i]))
            return false;
    return true;
}

} // namespace

TStringList TokenizeSearchExpression(const QString& expression, const TCharSet& operators)
{
    QStringList tokens = SplitExpression(expression, operators);
    // A lone group is unwrapped and read again, as often as it takes (iteratively, so that deeply
    // nested input cannot exhaust the stack).
    while (tokens.size() == 1 && tokens[0].startsWith(QLatin1Char('(')))
        tokens = SplitExpression(tokens[0].mid(1, tokens[0].size() - 2), operators);

    // Of several operators in a row, only the first is kept. The index stays put after a removal,
    // so the next token is compared with the same predecessor.
    for (qsizetype i = 1; i < tokens.size();) {
        if (StartsWithOperatorInQVParseWords(tokens[i - 1], operators) &&
            StartsWithOperatorInQVParseWords(tokens[i], operators))
            tokens.removeAt(i);
        else
            ++i;
    }
    // An expression that is nothing but an operator gives an empty list.
    if (tokens.size() == 1 && StartsWithOperatorInQVParseWords(tokens[0], operators))
        tokens.clear();

    TStringList result;
    for (const QString& t : tokens)
        result.Add(t);
    return result;
}

bool SameWithWildcards(const QString& word, const QString& pattern)
{
    if (word.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // A question mark on either side stands for exactly one character, which is why the
        // lengths must agree first. Other characters are compared with regard to case.
        if (word[i] == kQuestionMark || pattern[i] == kQuestionMark)
            continue;
        if (word[i] != pattern[i])
            return false;
    }
    return true;
}

bool WildcardMatch(const QString& word, const QString& pattern)
{
    QString w = word;
    QString p = pattern;
    for (;;) {
        const qsizetype star = p.indexOf(kStar);
        if (star < 0)
            return SameWithWildcards(w, p);
        // The part before the star must match at the start of the word; a word shorter than that
        // part fails by its length.
        if (!SameWithWildcards(w.left(star), p.left(star)))
            return false;
        w.remove(0, star);
        p.remove(0, star + 1);
        const qsizetype nextStar = p.indexOf(kStar);
        const QString segment = nextStar < 0 ? p : p.left(nextStar);
        // Moves the word forward to where the text after the star first occurs, but leaves that
        // text in both strings, so the next pass compares it. For walking and wal*ing, king is cut
        // to ing, which then equals the remaining pattern.
        if (!segment.isEmpty()) {
            const qsizetype at = w.indexOf(segment);
            if (at < 0)
                return false;
            w.remove(0, at);
        }
        // Nothing follows the star, so it takes whatever is left of the word.
        if (p.isEmpty())
            return true;
    }
}

std::unique_ptr<TStringList> LoadStopWords(const QString& path)
{
    QFile file(path);
    // Null means the file could not be opened; a file without words gives an empty list instead.
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto list = std::make_unique<TStringList>();
    // Set before the lines are added, so that entries differing only in case are recognised as
    // duplicates and ignored.
    list->SetSorted(true);
    list->SetCaseSensitive(false);
    list->SetDuplicates(TDuplicates::dupIgnore);
    TStringList lines;
    lines.SetText(DecodeWindows1252(file.readAll()));
    for (const QString& line : lines)
        if (!line.isEmpty())
            list->Add(line);
    return list;
}

/// Registers the resources compiled into the core library; a static library's resources are not
/// registered before this runs. Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitCoreResources()
{
    Q_INIT_RESOURCE(core_resources);
}

const TStringList* StopWords()
{
    static std::once_flag once;
    static std::unique_ptr<TStringList> list;
    // Concurrent first callers wait until one of them has loaded the list. A failed load is not
    // repeated, so callers must be ready for null; the list stays owned here and must not be
    // freed.
    std::call_once(once, [] {
        InitCoreResources();
        list = LoadStopWords(QStringLiteral(":/STOPWORDS"));
    });
    return list.get();
}
