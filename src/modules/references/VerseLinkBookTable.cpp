#include "modules/references/VerseLinkBookTable.h"

#include "modules/bible/BibleVerseNumbering.h"
#include "platform/Regex.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kFirstNewTestamentBook = 40;

/// A pattern that never matches: the alternation of an empty table. An empty alternation would
/// match the empty string and make every number a reference.
const QString kNeverMatches = QStringLiteral("(?!)");

/// One name variant of a numbered book: `Prefix` followed by the name's rest from its second (R2)
/// or third (R3) character, added with all prefixes from `MinLength`.
struct TNumberedVariant
{
    const char* Prefix;
    bool FromThird;
    int MinLength;
};

using TVariantList = std::initializer_list<TNumberedVariant>;

const TVariantList& NumberedVariants(QChar digit, bool minimal)
{
    static const TVariantList full1 = {{"1st", false, 6}, {"1st", true, 5}, {"first", false, 8},
                                       {"i", false, 4},   {"i.", false, 5}, {"i", true, 3},
                                       {"i.", true, 4}};
    static const TVariantList full2 = {{"2nd", false, 6}, {"2nd", true, 5},  {"second", false, 9},
                                       {"ii", false, 5},  {"ii.", false, 6}, {"ii", true, 4},
                                       {"ii.", true, 5}};
    static const TVariantList full3 = {{"3rd", false, 6}, {"3rd", true, 5},   {"third", false, 8},
                                       {"iii", false, 6}, {"iii.", false, 7}, {"iii", true, 5},
                                       {"iii.", true, 6}};
    static const TVariantList min1 = {{"1st", false, 6}, {"i", false, 4}, {"i.", false, 5}, {"i.", true, 4}};
    static const TVariantList min2 = {
        {"2nd", false, 6}, {"ii", false, 5}, {"ii.", false, 6}, {"ii.", true, 5}};
    static const TVariantList min3 = {
        {"3rd", false, 6}, {"iii", false, 6}, {"iii.", false, 7}, {"iii.", true, 6}};
    if (digit == QLatin1Char('1'))
        return minimal ? min1 : full1;
    if (digit == QLatin1Char('2'))
        return minimal ? min2 : full2;
    return minimal ? min3 : full3;
}

struct TAlias
{
    const char* Text;
    int Book;
};

/// The aliases in the order they are added; the prefixes of "canticles" and "solomon" come between
/// the two lists.
constexpr TAlias kAliasesBeforeSong[] = {
    {"dt", 5}, {"1kgs", 11}, {"1 kgs", 11}, {"2kgs", 12}, {"2 kgs", 12}, {"jdg", 7}, {"rth", 8}, {"pss", 19},
};
constexpr TAlias kAliasesAfterSong[] = {
    {"sos", 22}, {"song of songs", 22}, {"is", 23},   {"jnh", 32}, {"mtt", 40},  {"mk", 41},  {"lk", 42},
    {"jn", 43},  {"tts", 56},           {"phlm", 57}, {"1jn", 62}, {"1 jn", 62}, {"2jn", 63}, {"2 jn", 63},
    {"3jn", 64}, {"3 jn", 64},          {"jde", 65},  {"rv", 66},
};
constexpr TAlias kAliasesMin[] = {
    {"dt", 5},   {"1kgs", 11}, {"1 kgs", 11}, {"2kgs", 12}, {"2 kgs", 12}, {"jdg", 7},
    {"rth", 8},  {"pss", 19},  {"sos", 22},   {"sol", 22},  {"is", 23},    {"mtt", 40},
    {"mk", 41},  {"lk", 42},   {"jn", 43},    {"phlm", 57}, {"1jn", 62},   {"1 jn", 62},
    {"2jn", 63}, {"2 jn", 63}, {"3jn", 64},   {"3 jn", 64}, {"rv", 66},
};
constexpr int kSongOfSolomon = 22;

bool IsBookDigit(QChar c)
{
    return c == QLatin1Char('1') || c == QLatin1Char('2') || c == QLatin1Char('3');
}

/// One book-name character as pattern text: a space stands for one or more spaces, every other
/// character for itself.
QString PatternChar(QChar c)
{
    if (c == QLatin1Char(' '))
        return QStringLiteral(" +");
    return TRegex::Escape(QString(c));
}

QString PatternLiteral(QStringView text)
{
    QString out;
    for (const QChar c : text)
        out += PatternChar(c);
    return out;
}

/// The alternation of `items[lo..hi)`, tried in that order, where every item shares its first
/// `depth` characters with the others. Neighbouring items that share a leading character are
/// factored into one branch ("gen(?:esis|esi|es|e|)"); as every part is a literal and each space of
/// a name is followed by a non-space, the factored alternation matches exactly what the plain one
/// does, in the same order of preference, while compiling small and failing fast.
QString FactorAlternation(const std::vector<QString>& items, std::size_t lo, std::size_t hi, qsizetype depth)
{
    QString out;
    std::size_t i = lo;
    while (i < hi) {
        if (i > lo)
            out += QLatin1Char('|');
        const QString& item = items[i];
        if (item.size() <= depth) { // the shared prefix alone
            ++i;
            continue;
        }
        const QChar c = item[depth];
        std::size_t j = i + 1;
        while (j < hi && items[j].size() > depth && items[j][depth] == c)
            ++j;
        if (j - i == 1) {
            out += PatternLiteral(QStringView(item).mid(depth));
        } else {
            qsizetype common = 1;
            for (;;) {
                const qsizetype at = depth + common;
                bool shared = item.size() > at;
                for (std::size_t k = i + 1; shared && k < j; ++k)
                    shared = items[k].size() > at && items[k][at] == item[at];
                if (!shared)
                    break;
                ++common;
            }
            out += PatternLiteral(QStringView(item).mid(depth, common)) + QStringLiteral("(?:") +
                   FactorAlternation(items, i, j, depth + common) + QLatin1Char(')');
        }
        i = j;
    }
    return out;
}

} // namespace

bool IsNumberedBookString(const QString& entry)
{
    return !entry.isEmpty() && (IsBookDigit(entry[0]) || entry[0] == QLatin1Char('i'));
}

QString BookAlternation(const std::vector<QString>& entries)
{
    std::vector<QString> ordered;
    ordered.reserve(entries.size());
    std::size_t groupStart = 0;
    for (std::size_t i = 1; i <= entries.size(); ++i) {
        if (i < entries.size() && entries[i].startsWith(entries[groupStart], Qt::CaseInsensitive))
            continue;
        // The group closes: longer tails first, then the head, i.e. the group in reverse.
        for (std::size_t k = i; k > groupStart; --k)
            ordered.push_back(entries[k - 1]);
        groupStart = i;
    }
    if (ordered.empty())
        return kNeverMatches;
    return FactorAlternation(ordered, 0, ordered.size(), 0);
}

TStringList BuildBookStrings(const TBibleVerseNumbering& bible, const TBookTableOptions& options)
{
    TStringList table;
    table.SetSorted(true);
    table.SetCaseSensitive(false);
    table.SetDuplicates(TDuplicates::dupIgnore);

    // Only the books the module has: a Bible with fewer books has shorter name lists.
    const int books = bible.NumberOfBooks();
    const int shortNames = std::min(books, bible.ShortBookList().Count());
    const int longNames = std::min({books, bible.LongBookList().Count(), kCanonBooks});

    auto add = [&table](const QString& s, int book) {
        const QString entry = s.trimmed();
        if (!entry.isEmpty()) // an empty string would make the alternation match nothing at all
            table.AddObject(entry, book);
    };
    auto addPrefixes = [&add](const QString& s, int from, int book) {
        from = std::min<int>(from, int(s.size()));
        for (int length = int(s.size()); length >= from; --length)
            add(s.left(length), book);
    };
    // Names are compared lower-cased with single spaces, as references are read.
    auto longName = [&bible](int book) { return bible.LongBookList()[book - 1].toLower().simplified(); };
    // New Testament books first, so that they win the abbreviations they share with older books.
    std::vector<int> order;
    for (int book = kFirstNewTestamentBook; book <= longNames; ++book)
        order.push_back(book);
    for (int book = 1; book < kFirstNewTestamentBook && book <= longNames; ++book)
        order.push_back(book);

    for (int book = 1; book <= shortNames; ++book)
        add(bible.ShortBookList()[book - 1].toLower().simplified(), book);

    for (const int book : order) {
        QString name = longName(book);
        if (name.size() >= 2 && IsBookDigit(name[0]) && name[1] == QLatin1Char(' ')) {
            addPrefixes(name, 4, book);
            const QString rest2 = name.mid(1);
            const QString rest3 = name.mid(2);
            for (const TNumberedVariant& v : NumberedVariants(name[0], options.Minimal))
                addPrefixes(QLatin1String(v.Prefix) + (v.FromThird ? rest3 : rest2), v.MinLength, book);
            name.remove(1, 1);
        }
        addPrefixes(name, IsBookDigit(name.isEmpty() ? QChar() : name[0]) ? 2 : 3, book);
    }

    auto addAliases = [&](const auto& aliases) {
        for (const TAlias& alias : aliases)
            if (alias.Book <= books) // a module with fewer books lacks the books they name
                add(QLatin1String(alias.Text), alias.Book);
    };
    if (options.Minimal) {
        addAliases(kAliasesMin);
    } else {
        addAliases(kAliasesBeforeSong);
        if (kSongOfSolomon <= books) {
            addPrefixes(QStringLiteral("canticles"), 2, kSongOfSolomon);
            addPrefixes(QStringLiteral("solomon"), 3, kSongOfSolomon);
        }
        addAliases(kAliasesAfterSong);
    }

    for (const int book : order) {
        const QString name = longName(book);
        if (!name.isEmpty() && !name[0].isDigit())
            add(name.left(2), book);
    }
    if (options.AllowSingleCharBookNames && !options.Minimal) {
        for (const int book : order) {
            const QString name = longName(book);
            if (!name.isEmpty() && !name[0].isDigit())
                add(name.left(1), book);
        }
    }

    if (options.AbbreviationExclusions && !options.Minimal) {
        for (const QString& excluded : *options.AbbreviationExclusions) {
            const int index = table.IndexOf(excluded);
            if (index >= 0)
                table.Delete(index);
        }
    }
    return table;
}
