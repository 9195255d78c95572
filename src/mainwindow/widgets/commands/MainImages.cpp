/*
 * Scans the picture folder on a worker thread and hands the finished tree to the viewer.
 * LoadImageList starts the worker, which writes FScanned; the user-interface thread touches that
 * member only while no worker runs, so it needs no lock. FinishScan is reached through the queued
 * finished signal, or earlier from SelectImage or the viewer command, which then wait for the
 * worker. While FScanThread is set, a result is still to be taken and the menu stays disabled.
 */
#include "mainwindow/widgets/commands/MainImages.h"

#include "editor/widgets/ImageViewForm.h"
#include "mainwindow/widgets/window/Main.h"

#include <QAction>
#include <QMenu>
#include <QThread>

TMainImages::TMainImages(TMain& Owner) : FOwner(Owner) {}

TMainImages::~TMainImages()
{
    if (FScanThread) {
        FCancel = true;
        FScanThread->wait();
    }
}

TImageViewForm& TMainImages::Viewer() const
{
    return *FViewer;
}

void TMainImages::CreateActions(QMenu& ImagesMenu)
{
    FImagesMenu = &ImagesMenu;
    FViewer = new TImageViewForm(&FOwner);
    FViewer->ImagesMenu = &ImagesMenu;
    ActionImageViewer = ImagesMenu.addAction(QIcon::fromTheme(QStringLiteral("view-preview")),
                                             QStringLiteral("Open Image Viewer"));
    ActionImageViewer->setObjectName(QStringLiteral("ActionImageViewer"));
    connect(ActionImageViewer, &QAction::triggered, this, [this] {
        FinishScan();
        FViewer->ForceShow();
    });
    ImagesMenu.addSeparator();
}

void TMainImages::LoadImageList(const QString& ImagePath)
{
    if (!FViewer)
        return;
    // The old worker must have ended before FCancel and FScanned are reset, since it uses both.
    if (FScanThread) {
        FCancel = true;
        FScanThread->wait();
        FScanThread.reset();
    }
    FCancel = false;
    FScanned = {};
    FScanThread.reset(
        QThread::create([this, ImagePath] { FScanned = ScanImageFolder(ImagePath, &FCancel); }));
    connect(FScanThread.get(), &QThread::finished, this, &TMainImages::FinishScan, Qt::QueuedConnection);
    FScanThread->start();
    EnableMenu();
}

void TMainImages::FinishScan()
{
    // The queued signal can arrive after a direct call has already taken the result.
    if (!FScanThread)
        return;
    FScanThread->wait();
    FScanThread.reset();
    if (FViewer)
        FViewer->SetImageTree(std::move(FScanned));
    FScanned = {};
    EnableMenu();
}

bool TMainImages::SelectImage(const QString& ImageLink)
{
    FinishScan();
    return FViewer && FViewer->SelectImage(ImageLink);
}

void TMainImages::EnableMenu()
{
    if (!FImagesMenu)
        return;
    const bool enabled = !FScanThread && FViewer && FViewer->ImageCount() > 0;
    for (QAction* action : FImagesMenu->actions())
        action->setEnabled(enabled);
}
