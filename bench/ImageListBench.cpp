// The image viewer's LoadImageList over a picture folder of 5,000 pictures in 200 folders (goal:
// 300 ms): the scan alone, as the start-up runs it on a worker, and the scan with the tree and the
// Images menu built, as a reload does on the user-interface thread. The picture files are empty: the
// list reads names only.

#include "BenchEnvironment.h"
#include "RunBenchmarks.h"
#include "editor/images/ImageList.h"
#include "editor/widgets/ImageViewForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFolders = 200;
constexpr int kPicturesPerFolder = 25;

QString ImageFolder;

/// 200 folders (each in one of 10 groups) of 25 pictures, PNG and JPEG.
bool MakePictureFolder(const QString& Root)
{
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = QStringLiteral("%1/Group %2/Folder %3/").arg(Root).arg(f % 10).arg(f);
        if (!QDir().mkpath(folder))
            return false;
        for (int p = 0; p < kPicturesPerFolder; ++p) {
            QFile file(folder + QStringLiteral("Picture %1.%2")
                                    .arg(p)
                                    .arg(p % 3 ? QStringLiteral("png") : QStringLiteral("jpg")));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
    }
    return true;
}

void ScanFolder(benchmark::State& state)
{
    int pictures = 0;
    for (auto _ : state)
        pictures = ScanImageFolder(ImageFolder).TotalRealImages;
    state.counters["pictures"] = pictures;
}

void LoadImageList(benchmark::State& state)
{
    TImageViewForm viewer;
    QMenu menu;
    viewer.ImagesMenu = &menu;
    for (auto _ : state)
        viewer.LoadImageList(ImageFolder);
    state.counters["pictures"] = viewer.ImageCount();
    state.counters["menu_items"] = double(viewer.ImagesMenuItems.size());
}

BENCHMARK(ScanFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadImageList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir home;
    ImageFolder = home.filePath(QStringLiteral("Images"));
    if (!home.isValid() || !MakePictureFolder(ImageFolder)) {
        std::printf("Could not write the picture folder in %s\n", qPrintable(home.path()));
        return 1;
    }
    return RunBenchmarks(argc, argv);
}
