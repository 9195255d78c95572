#pragma once

#include "editor/images/ImageList.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class QAction;
class QMenu;
class QThread;
class TImageViewForm;
class TMain;

/// The main window's image viewer: made at start-up as a window of the main window, its Images menu
/// ("Open Image Viewer" and the picture folders) and the scan of the picture folder, which runs on a
/// worker so that a large folder never holds the start-up. Owned by the main window; user-interface
/// thread only.
class TMainImages : public QObject
{
    Q_OBJECT

public:
    explicit TMainImages(TMain& Owner);
    /// Stops a scan that still runs and waits for it.
    ~TMainImages() override;

    /// Makes the viewer and `ActionImageViewer` ("Open Image Viewer"), the first item of `ImagesMenu`,
    /// under which the viewer adds the folders.
    void CreateActions(QMenu& ImagesMenu);
    /// Starts the scan of `ImagePath` (LoadImageList). Until it has come in, and afterwards when it
    /// found no picture, every item of the Images menu is disabled.
    void LoadImageList(const QString& ImagePath);
    /// Shows the picture or folder of link name `ImageLink` (see TImageViewForm::SelectImage); a scan
    /// still running is waited for first.
    bool SelectImage(const QString& ImageLink);
    /// Takes the scan's result into the viewer once it has come in; nothing when none is pending.
    void FinishScan();
    /// A scan is running or its result has not been taken yet.
    bool Scanning() const { return FScanThread != nullptr; }

    TImageViewForm& Viewer() const;
    QAction* ActionImageViewer = nullptr;

private:
    void EnableMenu();

    TMain& FOwner;
    QPointer<TImageViewForm> FViewer;
    QPointer<QMenu> FImagesMenu;
    std::unique_ptr<QThread> FScanThread;
    std::atomic_bool FCancel{false};
    TImageTree FScanned;
};
