#pragma once

#include "editor/images/ImageList.h"
#include "tools/widgets/ToolWindow.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QMenu;
class QPrinter;
class QSlider;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

/// The image viewer: the pictures of the library's picture folder as a tree of folders and pictures,
/// the chosen picture zoomable (slider, wheel, pinch), copied, printed and sent to the entry editor as
/// a program link. Made once by the main window, which gives it its Images menu; its place is kept in
/// the settings under "ImageViewForm". User-interface thread only.
class TImageViewForm : public TToolWindow
{
    Q_OBJECT

public:
    explicit TImageViewForm(QWidget* parent = nullptr);
    ~TImageViewForm() override;

    /// Scans `ImagePath` and shows what it holds (SetImageTree); a missing folder empties the viewer.
    void LoadImageList(const QString& ImagePath);
    /// Rebuilds the tree, the link list and the Images menu's folder items from `Tree` (taken over).
    void SetImageTree(TImageTree Tree);
    /// Shows the picture or folder whose link name is `ImageLink` ("\" read as "/", A to Z in any case)
    /// and brings the window forward; false when no picture was found at all or the link is unknown.
    bool SelectImage(const QString& ImageLink);
    /// Shows the window (restored when minimised), forward, the focus in the tree.
    void ForceShow();

    /// The number of picture files found (ImageCount).
    int ImageCount() const { return FTree.TotalRealImages; }
    /// The program link, name and file of the picture shown; empty when none is shown.
    const QString& CurrentImage() const { return CurrentImageLink; }
    const QString& CurrentName() const { return CurrentImageName; }
    const QString& CurrentFile() const { return CurrentImageFile; }
    /// The zoom in percent.
    int Scale() const { return FScale; }
    /// Zooms to `Percent` (kept within the zoom range); fitting to the window ends.
    void SetScale(int Percent);
    /// Whether the picture is drawn smoothly now (high quality on, and no zoom change for a moment).
    bool SmoothNow() const;

    /// "Copy Image to Clipboard", "Print Image" and "Send Image Link to Editor".
    void CopyImage();
    void PrintImage();
    void SendLinkToEditor();
    /// Enables the actions for what is shown and whether the entry editor is editing.
    void UpdateActions();

    /// Where "Print Image" prints: when set and giving a printer, there without asking. Otherwise the
    /// system's default printer, or the print dialog (where a PDF file counts as a printer) when there
    /// is none.
    std::function<QPrinter*()> Printer;

    /// The menu under which the folders get items (the main window's Images menu); not owned.
    QMenu* ImagesMenu = nullptr;
    /// The folder items made in `ImagesMenu`, and the tree item of each.
    QList<QAction*> ImagesMenuItems;
    QList<QTreeWidgetItem*> ImagesMenuNodes;

    QTreeWidget* TreeView = nullptr;
    QStackedWidget* PanelImage = nullptr;
    /// "Click an image title in the list.", or why a picture could not be shown.
    QLabel* LabelPanel = nullptr;
    QGraphicsView* ImageBox = nullptr;
    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* LabelZoom = nullptr;
    QCheckBox* CheckBoxHighQuality = nullptr;
    QSlider* TrackBarZoom = nullptr;
    QMenu* PopupMenuImage = nullptr;
    QAction* ActionFitToWindow = nullptr;
    QAction* ActionCopy = nullptr;
    QAction* ActionPrintImage = nullptr;
    QAction* ActionSendLinkToEditor = nullptr;
    QAction* ActionClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void CreateActions();
    /// Empties the picture fields, the tree, the link list and the menu items.
    void Clear();
    void AddTreeNodes(const TImageNode& Node, QTreeWidgetItem* Parent, QList<QTreeWidgetItem*>& Siblings);
    void ImagesMenuItemClick(int Tag);
    /// Shows the node of `Item`: a folder empties the picture box, a picture is loaded and fitted.
    void TreeViewChange(QTreeWidgetItem* Item);
    /// Empties and hides the picture box; `Text` goes into the panel.
    void ShowNoImage(const QString& Text);
    /// The file shown, read again for `Command` (copy, print); null when the command is not enabled,
    /// or when the file cannot be read, which `ErrorPrefix` + the reason tells the user.
    QImage ReadShownImage(QAction* Command, const QString& ErrorPrefix);
    void ApplyScale();
    void SetFitToWindow(bool Fit);
    /// The scale at which the picture fits the picture box, never above 100 %.
    int FitScale() const;
    void SetSmooth(bool Smooth);
    void HighQualityClick(bool Checked);
    void UpdateZoomControls();
    void PrintTo(QPrinter& Printer, const QImage& Image);

    TImageTree FTree;
    /// Link keys (ImageLinkKey) to tree items; the first of two equal keys wins.
    QHash<QString, QTreeWidgetItem*> ImageLinks;
    QString CurrentImageLink;
    QString CurrentImageName;
    QString CurrentImageFile;
    QGraphicsScene* FScene = nullptr;
    QGraphicsPixmapItem* FPixmapItem = nullptr;
    QTimer* FResampleTimer = nullptr;
    int FScale = 100;
    bool FFitting = true;
    bool FSmooth = false;
    /// The slider is being moved to the scale: its handler does nothing.
    bool FUpdatingScale = false;
    /// The scale when the zoom gesture began; -1 while none runs.
    int FTouchZoomStartScale = -1;
    /// How far a touchpad's pinch has zoomed since it began.
    double FNativeZoomFactor = 1;
};
