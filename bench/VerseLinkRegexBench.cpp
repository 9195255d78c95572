// Recognition throughput of the scripture reference recognizer, in UTF-16 characters per second
// (the "chars/s" counter; divide by a million for the figure the recognizer is held to).
//
// - Synthetic: the canon test Bible's names and about 4 million characters of English-like text
//   made of common words with a reference every few hundred characters. Always runs.
// - Library: the default library's KJV names over every verse of its WEB Bible joined (or of the
//   KJV when there is no WEB). Set ORRINDEL_BENCH_MODULES to the folder holding KJV.qv5bible (and
//   WEB.qv5bible), for example build/bin/Modules; without it these benchmarks are skipped.
//
// Each is measured with FindVerseRangesInText (which builds its recognizer per call, as the program
// does) and with the shared recognizer of ParseVerseReference, which parses the same text once built.
//
// - HTML filter: FilterOutHTML over 10,000 and 100,000 anchors, once all left open and once all
//   closed; its time should grow in step with the number of anchors.
#include "fixtures/CanonBible.h"
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr qsizetype kSyntheticLength = 4'000'000;

QString SyntheticText()
{
    static const char* const words[] = {
        "the",   "and",     "of",    "to",        "that", "in",     "he",    "shall",  "unto",   "for",
        "i",     "his",     "a",     "lord",      "they", "be",     "is",    "him",    "not",    "them",
        "it",    "with",    "all",   "thou",      "thy",  "was",    "god",   "which",  "my",     "me",
        "said",  "but",     "ye",    "their",     "have", "will",   "thee",  "from",   "as",     "are",
        "when",  "this",    "out",   "were",      "upon", "man",    "by",    "you",    "israel", "king",
        "son",   "up",      "there", "people",    "came", "had",    "house", "into",   "on",     "her",
        "come",  "one",     "we",    "children",  "s",    "before", "your",  "also",   "day",    "land",
        "men",   "let",     "go",    "no",        "hath", "then",   "us",    "if",     "saith",  "every",
        "went",  "even",    "hand",  "jerusalem", "made", "do",     "our",   "things", "like",   "whom",
        "earth", "because", "name",  "what",      "an",   "so",     "heart", "behold", "things"};
    static const char* const references[] = {
        "John 3:16",   "Rom. 5:8",   "1 Cor 13:4-7; 14:1", "Gen 1, 3",       "Ps 23",   "Matt. 5:3-12",
        "Heb 11:1, 6", "Rev 21:1-4", "Isa 53:5",           "2 Tim. 3:16-17", "Jude 24", "John iii. 16"};
    std::mt19937 random(1611);
    QString text;
    text.reserve(kSyntheticLength + 64);
    int sinceReference = 0;
    while (text.size() < kSyntheticLength) {
        if (sinceReference > 400 + int(random() % 400)) {
            text += QLatin1String(references[random() % std::size(references)]);
            text += QStringLiteral("; ");
            sinceReference = 0;
            continue;
        }
        const QString word = QLatin1String(words[random() % std::size(words)]);
        text += sinceReference == 0 ? word.left(1).toUpper() + word.mid(1) : word;
        text += random() % 9 == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
        sinceReference += int(word.size()) + 1;
    }
    return text;
}

/// The default library's modules, opened once; null when ORRINDEL_BENCH_MODULES names no KJV.
struct TLibrary
{
    std::unique_ptr<TQVBibleModule> KJV;
    QString Text;

    TLibrary()
    {
        const QDir folder(qEnvironmentVariable("ORRINDEL_BENCH_MODULES"));
        if (qEnvironmentVariableIsEmpty("ORRINDEL_BENCH_MODULES") ||
            !QFileInfo::exists(folder.filePath(QStringLiteral("KJV.qv5bible"))))
            return;
        KJV = std::make_unique<TQVBibleModule>(folder.filePath(QStringLiteral("KJV.qv5bible")));
        std::unique_ptr<TQVBibleModule> web;
        if (QFileInfo::exists(folder.filePath(QStringLiteral("WEB.qv5bible"))))
            web = std::make_unique<TQVBibleModule>(folder.filePath(QStringLiteral("WEB.qv5bible")));
        const TQVBibleModule& source = web ? *web : *KJV;
        QStringList verses;
        for (int v = 1; v <= source.NumberOfVerses(); ++v)
            verses << source.GetVerseText(v, false, false, false, false, false, true);
        Text = verses.join(QLatin1Char(' '));
    }
};

const TLibrary& Library()
{
    static const TLibrary library;
    return library;
}

void Report(benchmark::State& state, qsizetype characters, int ranges)
{
    state.counters["chars/s"] =
        benchmark::Counter(double(characters) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ranges"] = ranges;
    state.counters["chars"] = double(characters);
}

void FindInText(benchmark::State& state, const TQVBibleModule& bible, const QString& text)
{
    int ranges = 0;
    for (auto _ : state) {
        const TVerseRangeList found = FindVerseRangesInText(bible, text, false);
        ranges = int(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    Report(state, text.size(), ranges);
}

void ParseWithShared(benchmark::State& state, const TQVBibleModule& bible, const QString& text)
{
    InitReferenceParser(&bible);
    TVerseLinkRegex& shared = *SharedVerseLinkRegex();
    int ranges = 0;
    for (auto _ : state) {
        shared.ParseFull(text, false);
        ranges = shared.VerseRangesFound();
    }
    InitReferenceParser(nullptr);
    Report(state, text.size(), ranges);
}

void BM_Synthetic_FindVerseRangesInText(benchmark::State& state)
{
    static const QString text = SyntheticText();
    FindInText(state, CanonBible::Module(), text);
}

void BM_Synthetic_SharedRecognizer(benchmark::State& state)
{
    static const QString text = SyntheticText();
    ParseWithShared(state, CanonBible::Module(), text);
}

void BM_Library_FindVerseRangesInText(benchmark::State& state)
{
    if (!Library().KJV) {
        state.SkipWithError("ORRINDEL_BENCH_MODULES does not name a folder with KJV.qv5bible");
        return;
    }
    FindInText(state, *Library().KJV, Library().Text);
}

void BM_Library_SharedRecognizer(benchmark::State& state)
{
    if (!Library().KJV) {
        state.SkipWithError("ORRINDEL_BENCH_MODULES does not name a folder with KJV.qv5bible");
        return;
    }
    ParseWithShared(state, *Library().KJV, Library().Text);
}

/// `tags` anchors with a reference after each; `closed` ends each anchor, otherwise none is ended, so
/// the filter meets an anchor opener whose closing tag never comes at every step.
QString AnchorHtml(int tags, bool closed)
{
    const QString anchor = closed ? QStringLiteral("<a href=\"bible/John3.16\">John 3:16</a> Rom 5:8 ")
                                  : QStringLiteral("<a href=\"bible/John3.16\">John 3:16 Rom 5:8 ");
    QString html;
    html.reserve(anchor.size() * tags);
    for (int i = 0; i < tags; ++i)
        html += anchor;
    return html;
}

/// The HTML filter alone, on a fresh copy of the page each time.
void FilterHtml(benchmark::State& state, bool closed)
{
    const QString html = AnchorHtml(int(state.range(0)), closed);
    const TVerseLinkRegex recognizer(CanonBible::Module(), false, nullptr, false, true, false, true);
    for (auto _ : state) {
        QString text = html;
        recognizer.FilterOutHTML(text);
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, html.size(), 0);
}

void BM_FilterOutHTML_UnclosedAnchors(benchmark::State& state)
{
    FilterHtml(state, false);
}

void BM_FilterOutHTML_ClosedAnchors(benchmark::State& state)
{
    FilterHtml(state, true);
}

/// Building a recognizer: the cost FindVerseRangesInText pays on every call.
void BM_BuildRecognizer(benchmark::State& state)
{
    const TQVBibleModule& bible = CanonBible::Module();
    for (auto _ : state) {
        TVerseLinkRegex recognizer(bible, false, nullptr, false, true, false, true);
        benchmark::DoNotOptimize(&recognizer);
    }
}

} // namespace

BENCHMARK(BM_Synthetic_FindVerseRangesInText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Synthetic_SharedRecognizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Library_FindVerseRangesInText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Library_SharedRecognizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRecognizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOutHTML_UnclosedAnchors)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOutHTML_ClosedAnchors)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
