// Formatting all of Psalms from the default library's KJV in the default layout as HTML, as a copy
// or an export of the whole book does. Target: under 30 ms (median).
#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "render/html/MainServices.h"
#include "render/html/VerseFormat.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// The main window's paragraph map, as the formatter reads it.
class TBenchMain : public TMainServices
{
public:
    void BibleVerseTagDoubleClicked(int, bool) override {}
    void BibleWordDoubleClicked(const QString&) override {}
    void ResourceWordDoubleClicked(const QString&) override {}
    void SetFrameBibleVerse(int) override {}
    const std::vector<TQVBibleModule*>& Bibles() const override { return FBibles; }
    const std::vector<TQVCommentaryModule*>& Commentaries() const override { return FCommentaries; }
    const std::vector<TQVDictionaryModule*>& Dictionaries() const override { return FDictionaries; }
    TQVBibleModule* KJVBible() const override { return FKJV; }
    TQVBibleModule* KJVSLBible() const override { return nullptr; }
    TQVDictionaryModule* HebLex() const override { return nullptr; }
    TQVDictionaryModule* GrkLex() const override { return nullptr; }
    TQVBibleModule* CurrentBible() const override { return FKJV; }
    TQVCommentaryModule* CurrentCommentary() const override { return nullptr; }
    TQVDictionaryModule* CurrentDictionary() const override { return nullptr; }
    const TParagraphMap* PMap() const override { return FPMap; }
    TBibleHighlighter* UserHighlighter() const override { return nullptr; }
    const std::vector<TQVCommentaryModule*>& EditCommentaries() const override { return FCommentaries; }

    TQVBibleModule* FKJV = nullptr;
    const TParagraphMap* FPMap = nullptr;
    std::vector<TQVBibleModule*> FBibles;
    std::vector<TQVCommentaryModule*> FCommentaries;
    std::vector<TQVDictionaryModule*> FDictionaries;
};

void BM_FormatPsalmsHtml(benchmark::State& state)
{
    const QString dir = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) + QLatin1Char('/');
    if (!QFileInfo::exists(dir + QStringLiteral("pmap.dat"))) {
        state.SkipWithError("no default library (build the target orrindel_default_library)");
        return;
    }
    TQVBibleModule kjv(dir + QStringLiteral("Modules/KJV.qv5bible"));
    const TParagraphMap pmap = ReadParagraphMap(dir + kParagraphMapFileName);
    TBenchMain main;
    main.FKJV = &kjv;
    main.FPMap = &pmap;
    Main = &main;
    constexpr int kPsalms = 19;
    const TVerseRangeList psalms = {
        {kjv.GetFirstVerseOfBook(kPsalms), kjv.GetFirstVerseOfBook(kPsalms + 1) - 1}};
    const TPropertiesFormatting format; // the default layout and options
    for (auto _ : state) {
        QString html = FormatVerseRanges(psalms, kjv, format, true, false);
        benchmark::DoNotOptimize(html);
    }
    Main = nullptr;
}
BENCHMARK(BM_FormatPsalmsHtml)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
