// Bible reader costs on a synthetic module of the standard size (31102 verses, 66 books, a word index
// of some 13,000 word forms, Strong's markers, footnotes, words of Christ and pre-scripts), written
// once by the module writer into a temporary folder:
// - opening a module not titled "KJV": header, book tables and the small header fields only;
// - opening the same module titled "KJV", which also builds its vocabulary at open;
// - GetVerseText of every verse with all markup removed.
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/QVBibleModule.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

// Measures opening a Bible module and reading its verses, on text made up here so that no library
// is needed. Word indices become pseudo-words, these become marked-up verses and a word index, and
// the module writer saves the result twice, differing only in short title and file name. The first
// case to ask for the modules pays for writing them, before its timed loop starts. Later cases
// share the same files read-only.
constexpr int kBooks = 66;
constexpr int kVocabulary = 12800;
constexpr int kWordsPerVerse = 24;

/// A distinct lower-case pseudo-word for every index.
QString SyntheticWord(int index)
{
    static const char* const syllables[] = {"ba",  "ke",  "lo",   "mi",  "nu",  "ra",  "se",
                                            "ti",  "vo",  "za",   "dor", "eth", "gan", "hul",
                                            "jor", "kem", "lith", "mar", "nes", "pha"};
    QString word;
    do {
        word += QLatin1String(syllables[index % 20]);
        index /= 20;
    } while (index > 0);
    return word;
}

// The generator is local and its seed fixed, so both calls yield the same verses and words,
// whatever the title.
TBibleModuleSource SyntheticBible(const QString& shortTitle)
{
    TBibleModuleSource s;
    s.Title = QStringLiteral("Synthetic Standard-Size Bible");
    s.ShortTitle = shortTitle;
    for (int b = 1; b <= kBooks; ++b) {
        s.LongBookNames << QStringLiteral("Book %1").arg(b);
        s.ShortBookNames << QStringLiteral("B%1").arg(b);
    }
    s.StrongsAvailable = true;
    s.RedLetter = true;
    s.HasItalics = true;
    s.HasFootnotes = true;

    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::map<QString, std::vector<std::uint16_t>> index;
    const QChar hebrew(char16_t(2));
    const QChar greek(char16_t(3));
    int verseNumber = 0;
    for (int b = 1; b <= kBooks; ++b) {
        // The remainder goes to the first books, one verse each: 31102 over 66 gives 472 verses to
        // books 1 to 16 and 471 to the others.
        const int versesOfBook = kStandardVerseCount / kBooks + (b <= kStandardVerseCount % kBooks ? 1 : 0);
        for (int i = 0; i < versesOfBook; ++i) {
            ++verseNumber;
            const bool newTestament = verseNumber >= kFirstNewTestamentVerse;
            QString text;
            if (verseNumber % 50 == 0)
                text += QStringLiteral("<<To the chief musician.>> ");
            const bool red = newTestament && verseNumber % 10 == 0;
            if (red)
                text += QStringLiteral("+r/");
            for (int w = 0; w < kWordsPerVerse; ++w) {
                // Cubed uniform numbers give a few very common words and a long tail, as in real text.
                const double r = unit(random);
                QString word = SyntheticWord(int(kVocabulary * r * r * r));
                // Capitalized before it is indexed, so a verse's first word gets an index entry
                // apart from its lower-case form.
                if (w == 0)
                    word[0] = word[0].toUpper();
                std::vector<std::uint16_t>& verses = index[word];
                // Verse numbers only rise, so comparing with the last entry is enough to list a
                // verse once when it repeats a word.
                if (verses.empty() || verses.back() != verseNumber)
                    verses.push_back(std::uint16_t(verseNumber));
                if (w > 0)
                    text += QLatin1Char(' ');
                if (w == 5 && s.HasItalics)
                    text += QLatin1Char('[') + word + QLatin1Char(']');
                else
                    text += word;
                // Every second word carries a marker: one control character for the testament,
                // then five digits. Word 1 of verse 1 gets 1 + 97 + 1 = 99, written "00099".
                if (w % 2 == 1)
                    text +=
                        (newTestament ? greek : hebrew) +
                        QStringLiteral("%1").arg(1 + w * 97 + verseNumber % 5000, 5, 10, QLatin1Char('0'));
                if (w == 12 && verseNumber % 8 == 0)
                    text += QStringLiteral(" {Or, a note on this word}");
            }
            text += red ? QStringLiteral(".-r/") : QStringLiteral(".");
            // Chapters hold 26 verses, the last of a book fewer: i = 27 is chapter 2, verse 2.
            s.Verses.push_back({b, 1 + i / 26, 1 + i % 26, text, true});
        }
    }
    for (auto& [word, verses] : index)
        s.Words.push_back({word, verses});
    return s;
}

struct TModules
{
    // Owns the folder and deletes it with both files when destroyed, so it must outlive every
    // module opened from them.
    QTemporaryDir Dir;
    QString Plain;
    QString Reference;

    TModules()
    {
        Plain = QDir(Dir.path()).filePath(QStringLiteral("Synthetic.qv6bible"));
        Reference = QDir(Dir.path()).filePath(QStringLiteral("KJV.qv6bible"));
        WriteBibleModule(Plain, SyntheticBible(QStringLiteral("SYN")));
        WriteBibleModule(Reference, SyntheticBible(QStringLiteral("KJV")));
    }
};

const TModules& Modules()
{
    static const TModules modules;
    return modules;
}

void BM_OpenBible(benchmark::State& state)
{
    const QString path = Modules().Plain;
    for (auto _ : state) {
        // Made and destroyed in each iteration, so the time includes closing.
        TQVBibleModule module(path);
        benchmark::DoNotOptimize(module.NumberOfVerses());
    }
}
BENCHMARK(BM_OpenBible)->Unit(benchmark::kMicrosecond);

void BM_OpenKJVWithVocabulary(benchmark::State& state)
{
    const QString path = Modules().Reference;
    for (auto _ : state) {
        TQVBibleModule module(path);
        // Asking for the list inside the loop counts its cost even if opening has not finished it.
        benchmark::DoNotOptimize(module.WordList());
    }
    TQVBibleModule module(path);
    state.counters["words"] = double(module.WordList()->Count());
}
BENCHMARK(BM_OpenKJVWithVocabulary)->Unit(benchmark::kMillisecond);

void BM_GetVerseTextAllMarkupRemoved(benchmark::State& state)
{
    const TQVBibleModule module(Modules().Plain);
    std::int64_t characters = 0;
    for (auto _ : state) {
        for (int v = 1; v <= module.NumberOfVerses(); ++v) {
            const QString text = module.GetVerseText(v, false, false, false, false, false, true);
            characters += text.size();
        }
    }
    state.counters["verses"] = module.NumberOfVerses();
    // The sum runs over all iterations, hence the division by their number as well as by the
    // verses.
    state.counters["chars/verse"] = double(characters) / double(state.iterations()) / module.NumberOfVerses();
}
BENCHMARK(BM_GetVerseTextAllMarkupRemoved)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
