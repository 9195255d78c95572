// Settings file costs, at 10,000 and 100,000 keys so that the growth shows (a store whose cost grows
// with the square of the key count takes ten times longer per key at the larger size).
//
// - Load: opening a settings file (read, decode, parse). Two shapes: every key in one section, as
//   long history or reference-set sections are; and ten keys a section, so that the section count
//   grows with the key count.
// - Save: writing every key into an empty store in one batch and producing the file text.
// - Lookup: reading back every key of a loaded store by a name spelt in another case.
//
// The files lie in the system's temporary folder.
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// Keys per section of the "sections" shape.
constexpr int kKeysPerSmallSection = 10;

QString SectionName(int key, int keysPerSection)
{
    return QStringLiteral("Section %1").arg(key / keysPerSection);
}

QString KeyName(int key)
{
    return QStringLiteral("Key%1").arg(key);
}

/// The file text of `keyCount` keys, `keysPerSection` a section, with values of typical lengths;
/// written directly, so that making it does not depend on the store being measured.
QByteArray SettingsText(int keyCount, int keysPerSection)
{
    QString text;
    for (int key = 0; key < keyCount; ++key) {
        if (key % keysPerSection == 0)
            text += QStringLiteral("\n[%1]\n").arg(SectionName(key, keysPerSection));
        text +=
            QStringLiteral("%1=value %2, \"quoted\", with a comma\n").arg(KeyName(key), QString::number(key));
    }
    return text.toUtf8();
}

/// A settings file written once per shape and size, kept for the life of the benchmark program.
QString SettingsFile(int keyCount, int keysPerSection)
{
    static QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("%1-%2.ini").arg(keyCount).arg(keysPerSection));
    if (!QFile::exists(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(SettingsText(keyCount, keysPerSection)) < 0)
            qFatal("cannot write %s", qPrintable(fileName));
    }
    return fileName;
}

void SetKeyCounters(benchmark::State& state, int keyCount)
{
    state.counters["keys/s"] =
        benchmark::Counter(double(keyCount), benchmark::Counter::kIsIterationInvariantRate);
}

void Load(benchmark::State& state)
{
    const int keyCount = int(state.range(0));
    const int keysPerSection = int(state.range(1));
    const QString fileName = SettingsFile(keyCount, keysPerSection);
    for (auto _ : state) {
        const TSettingsStore store(fileName);
        benchmark::DoNotOptimize(store.ReadSections().size());
    }
    SetKeyCounters(state, keyCount);
}

void Save(benchmark::State& state)
{
    const int keyCount = int(state.range(0));
    const int keysPerSection = int(state.range(1));
    for (auto _ : state) {
        TSettingsStore store;
        {
            TSettingsUpdate batch(store);
            for (int key = 0; key < keyCount; ++key)
                store.WriteInteger(SectionName(key, keysPerSection), KeyName(key), key);
            batch.Commit();
        }
        benchmark::DoNotOptimize(store.ToText().size());
    }
    SetKeyCounters(state, keyCount);
}

void Lookup(benchmark::State& state)
{
    const int keyCount = int(state.range(0));
    const int keysPerSection = int(state.range(1));
    const TSettingsStore store(SettingsFile(keyCount, keysPerSection));
    QStringList sections, keys;
    for (int key = 0; key < keyCount; ++key) {
        sections << SectionName(key, keysPerSection).toUpper();
        keys << KeyName(key).toLower();
    }
    for (auto _ : state) {
        qsizetype total = 0;
        for (int key = 0; key < keyCount; ++key)
            total += store.ReadString(sections[key], keys[key], QString()).size();
        benchmark::DoNotOptimize(total);
    }
    SetKeyCounters(state, keyCount);
}

void Shapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"keys", "perSection"});
    for (int keyCount : {10'000, 100'000}) {
        b->Args({keyCount, keyCount});
        b->Args({keyCount, kKeysPerSmallSection});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Load)->Apply(Shapes);
BENCHMARK(Save)->Apply(Shapes);
BENCHMARK(Lookup)->Apply(Shapes);

} // namespace

BENCHMARK_MAIN();
