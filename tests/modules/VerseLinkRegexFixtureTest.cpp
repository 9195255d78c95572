// The canon test Bible (see fixtures/CanonBible.h).
#include "fixtures/CanonBible.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace CanonBible {

namespace {

// One row of the table below. A book's number is its position there counted from 1, so the order
// of the rows must not change.
struct TCanonBook
{
    const char* LongName;
    const char* ShortName;
    int Chapters;
};

// clang-format off
constexpr TCanonBook kBooks[] = {
    {"Genesis", "Gen", 50}, {"Exodus", "Exo", 40}, {"Leviticus", "Lev", 27}, {"Numbers", "Num", 36},
    {"Deuteronomy", "Deu", 34}, {"Joshua", "Jos", 24}, {"Judges", "Jdg", 21}, {"Ruth", "Rut", 4},
    {"1 Samuel", "1Sa", 31}, {"2 Samuel", "2Sa", 24}, {"1 Kings", "1Ki", 22}, {"2 Kings", "2Ki", 25},
    {"1 Chronicles", "1Ch", 29}, {"2 Chronicles", "2Ch", 36}, {"Ezra", "Ezr", 10}, {"Nehemiah", "Neh", 13},
    {"Esther", "Est", 10}, {"Job", "Job", 42}, {"Psalms", "Psa", 150}, {"Proverbs", "Pro", 31},
    {"Ecclesiastes", "Ecc", 12}, {"Song of Solomon", "Son", 8}, {"Isaiah", "Isa", 66}, {"Jeremiah", "Jer", 52},
    {"Lamentations", "Lam", 5}, {"Ezekiel", "Eze", 48}, {"Daniel", "Dan", 12}, {"Hosea", "Hos", 14},
    {"Joel", "Joe", 3}, {"Amos", "Amo", 9}, {"Obadiah", "Oba", 1}, {"Jonah", "Jon", 4},
    {"Micah", "Mic", 7}, {"Nahum", "Nah", 3}, {"Habakkuk", "Hab", 3}, {"Zephaniah", "Zep", 3},
    {"Haggai", "Hag", 2}, {"Zechariah", "Zec", 14}, {"Malachi", "Mal", 4}, {"Matthew", "Mat", 28},
    {"Mark", "Mar", 16}, {"Luke", "Luk", 24}, {"John", "Joh", 21}, {"Acts", "Act", 28},
    {"Romans", "Rom", 16}, {"1 Corinthians", "1Co", 16}, {"2 Corinthians", "2Co", 13}, {"Galatians", "Gal", 6},
    {"Ephesians", "Eph", 6}, {"Philippians", "Phi", 4}, {"Colossians", "Col", 4}, {"1 Thessalonians", "1Th", 5},
    {"2 Thessalonians", "2Th", 3}, {"1 Timothy", "1Ti", 6}, {"2 Timothy", "2Ti", 4}, {"Titus", "Tit", 3},
    {"Philemon", "Phm", 1}, {"Hebrews", "Heb", 13}, {"James", "Jam", 5}, {"1 Peter", "1Pe", 5},
    {"2 Peter", "2Pe", 3}, {"1 John", "1Jo", 5}, {"2 John", "2Jo", 1}, {"3 John", "3Jo", 1},
    {"Jude", "Jud", 1}, {"Revelation", "Rev", 22},
};
// clang-format on

int VersesOfChapter(int book, int chapter)
{
    // The counts are simplified: a chapter has 30 verses unless listed here, so Genesis 1:31 does
    // not exist in this Bible. The cases are the one-chapter books Obadiah (31), Philemon (57), 2
    // John (63), 3 John (64) and Jude (65), plus John (43), whose chapter 3 has 36 verses.
    switch (book) {
    case 31:
        return 21;
    case 43:
        return chapter == 3 ? 36 : 30;
    case 57:
        return 25;
    case 63:
        return 13;
    case 64:
        return 14;
    case 65:
        return 25;
    default:
        return 30;
    }
}

} // namespace

TBibleModuleSource Source(int books)
{
    TBibleModuleSource s;
    s.Title = QStringLiteral("Canon Test Bible");
    s.ShortTitle = QStringLiteral("CTB");
    // A count above the table's size is cut to the whole table, and zero or less gives a Bible
    // without books.
    for (int b = 1; b <= books && b <= int(std::size(kBooks)); ++b) {
        const TCanonBook& book = kBooks[b - 1];
        s.LongBookNames << QLatin1String(book.LongName);
        s.ShortBookNames << QLatin1String(book.ShortName);
        // Verses are added in reading order with empty text, as only the numbering matters here.
        // Genesis takes 50 times 30, or 1500 places, so Exodus 1:1 is number 1501 in the list.
        for (int c = 1; c <= book.Chapters; ++c)
            for (int v = 1; v <= VersesOfChapter(b, c); ++v)
                s.Verses.push_back(TBibleVerseSource{b, c, v, QString(), false});
    }
    return s;
}

const TQVBibleModule& Module()
{
    struct TOpened
    {
        // Declared before `Bible` so that it is destroyed after it: the module is closed before
        // its folder is removed.
        QTemporaryDir Dir;
        std::unique_ptr<TQVBibleModule> Bible;
        TOpened()
        {
            const QString path = QDir(Dir.path()).filePath(QStringLiteral("Canon.qv6bible"));
            WriteBibleModule(path, Source(66));
            Bible = std::make_unique<TQVBibleModule>(path);
        }
    };
    // Built on the first call and then shared, so the 66 books are written once per test run. The
    // returned reference stays valid until static objects are destroyed at exit.
    static const TOpened opened;
    return *opened.Bible;
}

TVerseRange Range(const TBibleVerseNumbering& bible, int b1, int c1, int v1, int b2, int c2, int v2)
{
    // The ends are taken as given; nothing here checks that the first comes before the last.
    return {bible.GetVerseNum(b1, c1, v1), bible.GetVerseNum(b2, c2, v2)};
}

QString Describe(const TBibleVerseNumbering& bible, const TVerseRangeList& ranges)
{
    // Turns a verse number back into book, chapter and verse, the reverse of what Range does.
    auto verse = [&bible](int v) {
        int b = 0, c = 0, n = 0;
        bible.GetReference(v, b, c, n);
        return QStringLiteral("%1:%2:%3").arg(b).arg(c).arg(n);
    };
    // John 3:16-18 reads "43:3:16-43:3:18". A single verse still shows both ends, and an empty
    // list gives an empty string.
    QStringList parts;
    for (const TVerseRange& r : ranges)
        parts << verse(r.First) + QLatin1Char('-') + verse(r.Last);
    return parts.join(QStringLiteral("; "));
}

} // namespace CanonBible
