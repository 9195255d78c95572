// Chapter audio costs: opening a chapter file and starting it in the media object (goal: 300 ms), and
// one linking run over a folder of 1,189 chapter files of the default library's KJV, links to one
// tiny WAV file (goal: 2 s), timing detection with the media back end included.

#include "RunBenchmarks.h"
#include "fixtures/ToneWav.h"
#include "modules/bible/QVBibleModule.h"
#include "tools/audio/AudioLinking.h"
#include "tools/widgets/MultimediaAudioMedia.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

QTemporaryDir* Folder = nullptr;
const TQVBibleModule* KJV = nullptr;

QString ChapterFolder()
{
    return Folder->filePath(QStringLiteral("Bible Audio"));
}

void OpenAndStartChapter(benchmark::State& state)
{
    TMultimediaAudioMedia media(true);
    const QString file = ChapterFolder() + QStringLiteral("/Psalms 119.wav");
    for (auto _ : state) {
        // From the request to the sound: the load ends in the event loop.
        QEventLoop loaded;
        media.Open(file, [&](const QString&) { loaded.quit(); });
        loaded.exec();
        media.SetRange(0, media.Length());
        media.Play();
        state.PauseTiming();
        media.Stop();
        media.Close();
        state.ResumeTiming();
    }
}

void LinkFolder(benchmark::State& state)
{
    std::size_t linked = 0;
    for (auto _ : state) {
        TMultimediaAudioMedia player(false);
        const TAudioLinkResult result = LinkAudioFiles(ChapterFolder(), *KJV, player, {}, {});
        linked = result.Files ? result.Files->size() : 0;
    }
    state.counters["chapters"] = double(linked);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = QStringLiteral(ORRINDEL_DEFAULT_KJV);
    if (!QFileInfo::exists(path)) {
        std::printf("No KJV module at %s: build the default library; nothing measured.\n", qPrintable(path));
        return 0;
    }
    const auto kjv = std::make_unique<TQVBibleModule>(path);
    KJV = kjv.get();
    QTemporaryDir folder;
    Folder = &folder;
    QDir().mkpath(ChapterFolder());
    QFile tone(ChapterFolder() + QStringLiteral("/tone.data"));
    if (!tone.open(QIODevice::WriteOnly) || tone.write(ToneWav(60000)) < 0)
        return 1;
    tone.close();
    for (int book = 1; book <= KJV->NumberOfBooks(); ++book)
        for (int chapter = 1; chapter <= KJV->GetMaxChapter(book); ++chapter)
            QFile::link(tone.fileName(),
                        ChapterFolder() + QStringLiteral("/%1 %2.wav").arg(KJV->BookName(book, true)).arg(chapter));

    benchmark::RegisterBenchmark("Audio/OpenAndStartChapter", OpenAndStartChapter)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Audio/LinkFolder1189", LinkFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
    return RunBenchmarks(argc, argv);
}
