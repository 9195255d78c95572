// Word highlighter costs: saving and loading a data file of 20,000 highlighted words in 5 Bibles
// (the save with its flush of the file and of the folder, in a temporary folder of the system's
// temporary folder), each the median of 20 single runs; and the markup of every verse of Psalm 119
// with 200 highlighted words, as the verse page asks for it.
//
// The psalm is read from the KJV module named by ORRINDEL_KJV, else from the build's library;
// without it that case says so and measures nothing.
#include "RunBenchmarks.h"
#include "modules/bible/QVBibleModule.h"
#include "render/highlighter/BibleHighlighter.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString kBibles[] = {QStringLiteral("KJV"), QStringLiteral("WEB"), QStringLiteral("ASV"),
                           QStringLiteral("YLT"), QStringLiteral("ΚΟΙΝΗ")};
constexpr int kWordsPerBible = 4000;

/// 5 Bibles of 4,000 words each: 8 words in each of 500 verses spread over the whole Bible,
/// alternating two highlights, applied through selections as the Bible panel does.
void FillHighlighter(TBibleHighlighter& highlighter)
{
    TBHHighlightProperties back;
    back.BackColorRGB = 0x00FFFF;
    TBHHighlightProperties underline;
    underline.BorderColorRGB = 0x0000FF;
    underline.BorderSides = hbsBottom;
    underline.BorderStyle = hbstSolid;
    for (const QString& bible : kBibles) {
        QString even;
        QString odd;
        for (int i = 0; i < kWordsPerBible; ++i) {
            const int verse = 1 + (i / 8) * 61;
            QString& selection = (i % 2 == 0) ? even : odd;
            selection +=
                QStringLiteral("<span id=\"qv_vw_%1_%2_%3\">w</span> ").arg(verse).arg(bible).arg(i % 8 * 3);
        }
        highlighter.SetHighlightingFromSelection(even, back, {hbReplaceAll});
        highlighter.SetHighlightingFromSelection(odd, underline, {hbReplaceAll});
    }
}

struct TFileCase
{
    QTemporaryDir Dir;
    QString Path = QDir(Dir.path()).filePath(QStringLiteral("Highlighting.qv6hilite"));
    TBibleHighlighter Highlighter{QStringLiteral("Default Highlighter")};

    TFileCase()
    {
        FillHighlighter(Highlighter);
        Highlighter.SetFileName(Path);
        Highlighter.WriteToFile();
    }
};

void SaveHighlighterFile(benchmark::State& state)
{
    TFileCase file;
    for (auto _ : state)
        file.Highlighter.WriteToFile();
    state.counters["bytes"] = double(QFileInfo(file.Path).size());
}

void LoadHighlighterFile(benchmark::State& state)
{
    TFileCase file;
    TBibleHighlighter reader(QString{});
    for (auto _ : state)
        reader.LoadFromFile(file.Path);
    std::size_t words = 0;
    for (const auto& [bible, verses] : reader.VersionHighlighters())
        for (const auto& [verse, wordsOfVerse] : verses)
            words += wordsOfVerse.size();
    state.counters["words"] = double(words);
}

void MarkupPsalm119(benchmark::State& state, const TQVBibleModule* bible)
{
    const int first = bible->GetVerseNum(19, 119, 1);
    const int last = bible->GetVerseNum(19, 119, 255);
    std::vector<QString> verses;
    for (int v = first; v <= last; ++v)
        verses.push_back(bible->GetVerseText(v, false, false, false, false, false, true));

    // 200 words: a run of 5 neighbouring words in each of 40 verses, alternating two colours.
    TBibleHighlighter highlighter(QStringLiteral("bench"));
    for (int k = 0; k < 40; ++k) {
        QString selection;
        const int verse = first + k * 4;
        for (int w = 2; w < 7; ++w)
            selection += QStringLiteral("<span id=\"qv_vw_%1_KJV_%2\">w</span> ").arg(verse).arg(w);
        TBHHighlightProperties props;
        props.BackColorRGB = (k % 2) ? 0x00FFFF : 0x80FF80;
        highlighter.SetHighlightingFromSelection(selection, props, {hbReplaceAll});
    }

    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int v = first; v <= last; ++v) {
            QString html = verses[std::size_t(v - first)];
            highlighter.MarkupVerseHTML(html, v, QStringLiteral("KJV"));
            bytes += std::size_t(html.size());
            benchmark::DoNotOptimize(html.constData());
        }
    }
    state.counters["verses"] = double(last - first + 1);
    state.counters["chars"] = double(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Highlighter/Save 20000 words in 5 Bibles", &SaveHighlighterFile)
        ->Iterations(1)
        ->Repetitions(20)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Highlighter/Load 20000 words in 5 Bibles", &LoadHighlighterFile)
        ->Iterations(1)
        ->Repetitions(20)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);

    QString path = qEnvironmentVariable("ORRINDEL_KJV");
    if (path.isEmpty())
        path = QStringLiteral(ORRINDEL_DEFAULT_KJV);
    std::unique_ptr<TQVBibleModule> bible;
    if (QFileInfo::exists(path)) {
        bible = std::make_unique<TQVBibleModule>(path);
        benchmark::RegisterBenchmark(
            "Highlighter/MarkupVerseHTML Psalm 119, 200 words",
            [&bible](benchmark::State& state) { MarkupPsalm119(state, bible.get()); })
            ->Unit(benchmark::kMicrosecond);
    } else {
        std::printf("No KJV module at %s: set ORRINDEL_KJV to a KJV.qv5bible; Psalm 119 not measured.\n",
                    qPrintable(path));
    }

    return RunBenchmarks(argc, argv);
}
