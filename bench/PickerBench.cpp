// The entry picker's suggestions while typing, over the default library's books (target: under 5 ms
// each):
// - Suggestions/Naves_a: the built-in suggestions for "a" over the 5,322 titles of the topical book;
// - Suggestions/Hebrew_1: the same for "1" over the 8,674 titles of the Hebrew lexicon;
// - TypeToList/...: (with the window layer) one letter typed into a picker holding those titles, until
//   the drop-down shows its suggestions drawn on the offscreen platform.
//
// The books are read from the build's library folder (ORRINDEL_LIBRARY overrides it); without them the
// program says so and measures nothing.
#include "RunBenchmarks.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/models/EntrySuggestions.h"

#ifdef ORRINDEL_BENCH_WIDGETS
#include "panels/widgets/VirtualComboDropDown.h"
#include "panels/widgets/VirtualComboEdit.h"

#include <QApplication>
#include <QKeyEvent>
#else
#include <QCoreApplication>
#endif

#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct TBook
{
    const char* Name;
    const char* File;
    const char* Typed;
    std::unique_ptr<TQVDictionaryModule> Module;
};

TBook gBooks[] = {
    {"Naves_a", "Naves.qv5book", "a", nullptr},
    {"Hebrew_1", "StrHeb.qv5book", "1", nullptr},
};

void Suggestions(benchmark::State& state, const TBook& book)
{
    const TStringList& titles = book.Module->EntryTitles();
    const QString text = QString::fromLatin1(book.Typed);
    TSuggestList suggestions;
    for (auto _ : state) {
        BuildBuiltInSuggestions(titles, text, suggestions);
        benchmark::DoNotOptimize(suggestions.data());
    }
    state.counters["titles"] = titles.Count();
    state.counters["suggestions"] = double(suggestions.size());
}

#ifdef ORRINDEL_BENCH_WIDGETS
void TypeToList(benchmark::State& state, const TBook& book)
{
    QWidget window;
    auto* picker = new TQVVirtualComboEdit(&window);
    picker->setGeometry(10, 10, 300, picker->sizeHint().height());
    picker->SetAllowSuggestions(true);
    picker->SetBoldSuggestionMatches(true);
    picker->SetListBoxHeight(225);
    picker->SetStringList(&book.Module->EntryTitles());
    window.resize(320, 300);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    picker->setFocus();
    const QChar letter = QLatin1Char(book.Typed[0]);
    for (auto _ : state) {
        state.PauseTiming();
        picker->SetItemIndex(-1); // empties the text and closes the list
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, letter.toUpper().unicode(), Qt::NoModifier, QString(letter));
        QApplication::sendEvent(picker, &press);
        picker->DropDownForm()->repaint(); // drawn now, not on a later turn of the event loop
    }
    state.counters["rows"] = double(picker->SuggestList().size());
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef ORRINDEL_BENCH_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QString folder = qEnvironmentVariable("ORRINDEL_LIBRARY");
    if (folder.isEmpty())
        folder = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY);
    for (TBook& book : gBooks) {
        const QString path = folder + QStringLiteral("/Modules/") + QString::fromLatin1(book.File);
        if (!QFileInfo::exists(path)) {
            std::printf("no %s: build the target orrindel_default_library\n", qPrintable(path));
            return 0;
        }
        book.Module = std::make_unique<TQVDictionaryModule>(path);
    }
    for (const TBook& book : gBooks) {
        benchmark::RegisterBenchmark((std::string("Suggestions/") + book.Name).c_str(),
                                     [&book](benchmark::State& state) { Suggestions(state, book); })
            ->Unit(benchmark::kMillisecond);
#ifdef ORRINDEL_BENCH_WIDGETS
        benchmark::RegisterBenchmark((std::string("TypeToList/") + book.Name).c_str(),
                                     [&book](benchmark::State& state) { TypeToList(state, book); })
            ->Unit(benchmark::kMillisecond);
#endif
    }
    return RunBenchmarks(argc, argv);
}
