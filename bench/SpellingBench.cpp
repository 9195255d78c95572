// The editor's spell checker on the system's en_US dictionary with the KJV's words: building the
// checker (dictionary, KJV words, empty custom dictionary), the first spelling pass over 15,000
// characters of a new checker (the live check after an entry opens) and a later pass over the same
// text (the live check after every pause), medians of 10 runs. The text is Genesis from the KJV as
// plain text with a typing error in about every 30th word. And the checker's load with a custom
// dictionary of 1,000,000 distinct words (8,000,000 bytes, near its 8 MB cap), with the KJV's words
// when the KJV is there: the load must end within a second (median of 5 runs).
//
// The KJV is read from ORRINDEL_KJV, else from the build's library; without it only the custom
// dictionary's load is measured, and without the dictionary nothing is.
#include "RunBenchmarks.h"
#include "editor/html/EditorSpelling.h"
#include "modules/bible/QVBibleModule.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct TSpellCase
{
    std::unique_ptr<TQVBibleModule> Bible;
    QStringList Words;
    QString Text;
};
TSpellCase Case;

/// Genesis from verse 1 on as plain text, `length` characters, every 30th word with two letters swapped.
QString BuildText(const TQVBibleModule& bible, int length)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text;
    for (int verse = 1; text.size() < length; ++verse)
        text += bible.GetVerseText(verse, false, false, false, false, false, true).remove(tags) + QLatin1Char(' ');
    text.truncate(length);
    int word = 0;
    for (qsizetype i = 1; i + 3 < text.size(); ++i)
        if (text[i - 1] == QLatin1Char(' ') && text[i].isLower() && text[i + 1].isLower() && text[i + 2].isLower() &&
            ++word % 30 == 0)
            std::swap(text[i + 1], text[i + 2]);
    return text;
}

std::unique_ptr<TSpellChecker> NewChecker()
{
    return std::make_unique<TSpellChecker>(FindDictionary(), Case.Words, QString());
}

void BuildChecker(benchmark::State& state)
{
    for (auto _ : state) {
        auto checker = std::make_unique<TSpellChecker>(FindDictionary(), BibleSpellingWords(*Case.Bible), QString());
        benchmark::DoNotOptimize(checker.get());
    }
}

void FirstPass(benchmark::State& state)
{
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto checker = NewChecker();
        state.ResumeTiming();
        found = checker->Check(Case.Text, TSpellOptions()).size();
    }
    state.counters["found"] = double(found);
}

void LaterPass(benchmark::State& state)
{
    auto checker = NewChecker();
    checker->Check(Case.Text, TSpellOptions());
    for (auto _ : state)
        benchmark::DoNotOptimize(checker->Check(Case.Text, TSpellOptions()));
}

/// A custom dictionary of `count` distinct words of seven letters, one a line.
QByteArray CustomDictionaryText(int count)
{
    QByteArray text;
    text.reserve(qsizetype(count) * 8);
    for (int i = 0; i < count; ++i) {
        char word[8];
        for (int n = i, k = 6; k >= 0; --k, n /= 26)
            word[k] = char('a' + n % 26);
        word[7] = '\n';
        text.append(word, 8);
    }
    return text;
}

void LoadLargeCustomDictionary(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("CustomDict.adu"));
    {
        QFile out(file);
        if (!dir.isValid() || !out.open(QIODevice::WriteOnly) ||
            out.write(CustomDictionaryText(int(state.range(0)))) != state.range(0) * 8) {
            state.SkipWithError("cannot write the custom dictionary");
            return;
        }
    }
    qsizetype words = 0;
    for (auto _ : state) {
        auto checker = std::make_unique<TSpellChecker>(FindDictionary(), Case.Words, file);
        words = checker->CustomWords().size();
        state.PauseTiming();
        checker.reset(); // the dictionary's release is not the load
        state.ResumeTiming();
    }
    state.counters["words"] = double(words);
}

} // namespace

int main(int argc, char** argv)
{
    QString path = qEnvironmentVariable("ORRINDEL_KJV");
    if (path.isEmpty())
        path = QStringLiteral(ORRINDEL_DEFAULT_KJV);
    if (!FindDictionary()) {
        std::printf("No en_US dictionary: nothing measured.\n");
        return RunBenchmarks(argc, argv);
    }
    benchmark::RegisterBenchmark("Spelling/Load a custom dictionary of 1000000 words",
                                 &LoadLargeCustomDictionary)
        ->Arg(1000000)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
    if (!QFileInfo::exists(path)) {
        std::printf("No KJV module at %s: only the custom dictionary's load is measured.\n",
                    qPrintable(path));
        return RunBenchmarks(argc, argv);
    }
    Case.Bible = std::make_unique<TQVBibleModule>(path);
    Case.Words = BibleSpellingWords(*Case.Bible);
    Case.Text = BuildText(*Case.Bible, kLiveSpellLimit);

    for (auto [name, function] : {std::pair{"Spelling/Build checker with KJV words", &BuildChecker},
                                  std::pair{"Spelling/First pass over 15000 characters", &FirstPass},
                                  std::pair{"Spelling/Later pass over 15000 characters", &LaterPass}})
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(1)
            ->Repetitions(10)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    return RunBenchmarks(argc, argv);
}
