/*
 * Shows a tree of picture files beside the chosen picture, which can be zoomed, copied, printed or
 * sent to the editor as a link. SetImageTree takes over the scanned nodes and builds tree items, a
 * link index and menu entries that all point into them, so they have to be dropped together. A
 * change of the current tree item loads the picture, whether it comes from a click, a menu entry
 * or SelectImage. Zoom requests end in ApplyScale, which sets the view and brings slider and label
 * into line. FPixmapItem is null while no picture is shown, and the commands and zoom controls
 * depend on that.
 */
#include "editor/widgets/ImageViewForm.h"

#include "modules/settings/QVProperties.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "platform/widgets/ShowInFront.h"
#include "platform/widgets/TrySetFocus.h"
#include "render/html/DialogServices.h"
#include "render/html/EditorServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGestureEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScroller>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QString kCaptionSuffix = QStringLiteral(" - Orrindel Image Viewer");
// Built from kCaptionSuffix, so it has to stay below it: objects of one source file are
// initialised in order.
const QString kNoImageCaption = QStringLiteral("No image selected") + kCaptionSuffix;
const QString kPanelText = QStringLiteral("Click an image title in the list.");
const QString kKeyImageResample = QStringLiteral("ImageResample");
/// How long the zoom rests before the picture is drawn smoothly.
constexpr int kResampleDelayMs = 500;
/// The resolution the zoom arithmetic assumes (Qt's device-independent pixels).
constexpr double kScreenDpi = 96;

/// A tree item of one node, sorted by its text without regard to case.
class TImageTreeItem final : public QTreeWidgetItem
{
public:
    // Keeps a reference to the node, not a copy, so the node has to outlive the item.
    explicit TImageTreeItem(const TImageNode& Node) : Node(Node) { setText(0, Node.DisplayName); }
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        // QTreeWidget calls this when it sorts; column 0 is the one that is filled.
        return text(0).compare(Other.text(0), Qt::CaseInsensitive) < 0;
    }
    const TImageNode& Node;
};

// The cast holds because AddTreeNodes fills the tree with TImageTreeItem objects alone; an item of
// another class would break it. Gives null for no item.
const TImageNode* NodeOf(const QTreeWidgetItem* Item)
{
    return Item ? &static_cast<const TImageTreeItem*>(Item)->Node : nullptr;
}

} // namespace

// The controls come first, as the actions go onto the toolbar, and ShowNoImage last, as it updates
// both. Setting the check box here does not write the preference back, because HighQualityClick
// hangs on `clicked`, which setChecked does not emit.
TImageViewForm::TImageViewForm(QWidget* parent)
    : TToolWindow(parent, QStringLiteral("ImageViewForm"), kNoImageCaption, QStringLiteral("ImageViewForm"))
{
    CreateControls();
    CreateActions();
    CheckBoxHighQuality->setChecked(Properties.ImageResample);
    resize(760, 540);
    ShowNoImage(kPanelText);
}

// Removes the tree items and menu actions while FTree still exists. Left to Qt, the child widgets
// would go after the form's own members.
TImageViewForm::~TImageViewForm()
{
    Clear();
}

void TImageViewForm::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(ToolBar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    TreeView = new QTreeWidget(splitter);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setMinimumWidth(100);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setUniformRowHeights(true);
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Current) { TreeViewChange(Current); });

    // Two pages: the label with a hint or an error, and the view with the picture.
    PanelImage = new QStackedWidget(splitter);
    LabelPanel = new QLabel(PanelImage);
    LabelPanel->setObjectName(QStringLiteral("LabelPanel"));
    LabelPanel->setAlignment(Qt::AlignCenter);
    LabelPanel->setWordWrap(true);
    LabelPanel->setTextFormat(Qt::PlainText);
    PanelImage->addWidget(LabelPanel);
    FScene = new QGraphicsScene(this);
    ImageBox = new QGraphicsView(FScene, PanelImage);
    ImageBox->setObjectName(QStringLiteral("ImageBox"));
    ImageBox->setBackgroundBrush(Qt::white);
    ImageBox->setAlignment(Qt::AlignCenter);
    ImageBox->setDragMode(QGraphicsView::ScrollHandDrag);
    // Zooming keeps the point under the mouse in place.
    ImageBox->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    ImageBox->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Wheel, gesture, resize and context menu events arrive at the viewport rather than at the
    // view, so the filter has to sit there.
    ImageBox->viewport()->installEventFilter(this);
    ImageBox->viewport()->grabGesture(Qt::PinchGesture);
    // One finger pans, with inertia.
    QScroller::grabGesture(ImageBox->viewport(), QScroller::TouchGesture);
    PanelImage->addWidget(ImageBox);
    splitter->addWidget(TreeView);
    splitter->addWidget(PanelImage);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 540});
    layout->addWidget(splitter, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    LabelZoom = new QLabel(StatusBar);
    LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    // Reserves the width of a three-digit zoom so that the check box beside it does not move as
    // the number changes.
    LabelZoom->setMinimumWidth(LabelZoom->fontMetrics().horizontalAdvance(QStringLiteral("Zoom: 300%")) + 8);
    CheckBoxHighQuality = new QCheckBox(QStringLiteral("High quality resize"), StatusBar);
    CheckBoxHighQuality->setObjectName(QStringLiteral("CheckBoxHighQuality"));
    connect(CheckBoxHighQuality, &QCheckBox::clicked, this, &TImageViewForm::HighQualityClick);
    TrackBarZoom = new QSlider(Qt::Horizontal, StatusBar);
    TrackBarZoom->setObjectName(QStringLiteral("TrackBarZoom"));
    TrackBarZoom->setRange(kImageMinScale, kImageMaxScale);
    TrackBarZoom->setPageStep(10);
    TrackBarZoom->setTickInterval(50);
    TrackBarZoom->setTickPosition(QSlider::TicksBelow);
    // Set before the connection below; otherwise it could run SetScale, which needs actions that
    // do not exist yet.
    TrackBarZoom->setValue(100);
    TrackBarZoom->setMinimumWidth(200);
    // FUpdatingScale tells a value set by UpdateZoomControls from one moved by the user, the wheel
    // or the keyboard.
    connect(TrackBarZoom, &QSlider::valueChanged, this, [this](int Value) {
        if (!FUpdatingScale)
            SetScale(Value);
    });
    StatusBar->addWidget(LabelZoom);
    StatusBar->addWidget(CheckBoxHighQuality);
    StatusBar->addPermanentWidget(TrackBarZoom);
    layout->addWidget(StatusBar);

    FResampleTimer = new QTimer(this);
    // Each start() begins the wait anew, so a run of zoom steps leads to one smooth drawing after
    // the last of them.
    FResampleTimer->setSingleShot(true);
    FResampleTimer->setInterval(kResampleDelayMs);
    connect(FResampleTimer, &QTimer::timeout, this, [this] { SetSmooth(CheckBoxHighQuality->isChecked()); });
}

void TImageViewForm::CreateActions()
{
    // Creates one action in `Field`. An empty key, a null icon or a null handler leaves that part
    // out.
    auto make = [this](QAction*& Field, const char* Name, const QString& Caption, const QKeySequence& Key,
                       const char* Icon, void (TImageViewForm::*Handler)()) {
        Field = new QAction(Caption, this);
        Field->setObjectName(QLatin1String(Name));
        if (!Key.isEmpty())
            Field->setShortcut(Key);
        if (Icon)
            Field->setIcon(QIcon::fromTheme(QLatin1String(Icon)));
        // Adding the action to the form itself makes its shortcut work without a visible button or
        // an open menu.
        addAction(Field);
        if (Handler)
            connect(Field, &QAction::triggered, this, Handler);
    };
    make(ActionCopy, "ActionCopy", QStringLiteral("Copy Image to Clipboard"),
         QKeySequence(Qt::CTRL | Qt::Key_C), "edit-copy", &TImageViewForm::CopyImage);
    make(ActionPrintImage, "ActionPrintImage", QStringLiteral("Print Image"),
         QKeySequence(Qt::CTRL | Qt::Key_P), "document-print", &TImageViewForm::PrintImage);
    make(ActionSendLinkToEditor, "ActionSendLinkToEditor", QStringLiteral("Send Image Link to Editor"), {},
         "insert-link", &TImageViewForm::SendLinkToEditor);
    make(ActionClose, "ActionClose", QString(), QKeySequence(Qt::Key_Escape), nullptr, nullptr);
    // Connected apart from `make`, since QWidget::close returns bool and does not fit the
    // handler's type.
    connect(ActionClose, &QAction::triggered, this, &QWidget::close);
    ActionFitToWindow = new QAction(QStringLiteral("Smart Fit"), this);
    ActionFitToWindow->setObjectName(QStringLiteral("ActionFitToWindow"));
    ActionFitToWindow->setIcon(QIcon::fromTheme(QStringLiteral("zoom-fit-best")));
    ActionFitToWindow->setCheckable(true);
    ActionFitToWindow->setChecked(true);
    // Uses `triggered`, which setChecked does not emit, so SetScale and SetFitToWindow can set the
    // check mark without being called again.
    connect(ActionFitToWindow, &QAction::triggered, this, [this](bool Checked) { SetFitToWindow(Checked); });

    // The toolbar's buttons carry short captions of their own.
    QAction* copyButton = ToolBar->addAction(ActionCopy->icon(), QStringLiteral("Copy"));
    copyButton->setObjectName(QStringLiteral("ToolButtonCopy"));
    // The button has its own action, so a click is passed on to the real one and its enabled state
    // is copied back. Both start enabled, so they agree before the first change.
    connect(copyButton, &QAction::triggered, ActionCopy, &QAction::trigger);
    connect(ActionCopy, &QAction::enabledChanged, copyButton, &QAction::setEnabled);
    QAction* printButton = ToolBar->addAction(ActionPrintImage->icon(), QStringLiteral("Print"));
    printButton->setObjectName(QStringLiteral("ToolButtonPrint"));
    connect(printButton, &QAction::triggered, ActionPrintImage, &QAction::trigger);
    connect(ActionPrintImage, &QAction::enabledChanged, printButton, &QAction::setEnabled);

    PopupMenuImage = new QMenu(this);
    PopupMenuImage->setObjectName(QStringLiteral("PopupMenuImage"));
    PopupMenuImage->addAction(ActionFitToWindow);
    PopupMenuImage->addSeparator();
    PopupMenuImage->addAction(ActionCopy);
    PopupMenuImage->addAction(ActionPrintImage);
    PopupMenuImage->addSeparator();
    PopupMenuImage->addAction(ActionSendLinkToEditor);
    connect(PopupMenuImage, &QMenu::aboutToShow, this, &TImageViewForm::UpdateActions);
}

// --- the tree

void TImageViewForm::LoadImageList(const QString& ImagePath)
{
    // The scan is done before SetImageTree clears anything, so the old tree stays until the new
    // one is ready.
    SetImageTree(ScanImageFolder(ImagePath));
}

// Drops everything that points into FTree, then FTree itself. It leaves the picture and the panel
// alone; SetImageTree resets those right after.
void TImageViewForm::Clear()
{
    CurrentImageLink.clear();
    CurrentImageName.clear();
    CurrentImageFile.clear();
    {
        // Clearing the tree changes its current item, which would run TreeViewChange in the middle
        // of the teardown, even from the destructor.
        const QSignalBlocker blocker(TreeView);
        TreeView->clear();
    }
    // The index holds pointers to the items just deleted.
    ImageLinks.clear();
    // Deleting an action also takes it out of the menu. The tags held by the actions are indexes
    // into ImagesMenuNodes, so both lists are emptied together.
    qDeleteAll(ImagesMenuItems);
    ImagesMenuItems.clear();
    ImagesMenuNodes.clear();
    // Has to come after the tree is cleared, as the items refer to these nodes.
    FTree = {};
}

void TImageViewForm::SetImageTree(TImageTree Tree)
{
    Clear();
    ShowNoImage(kPanelText);
    // Moved into the member before any item is built, because the items keep references to the
    // nodes.
    FTree = std::move(Tree);
    if (FTree.Root) {
        QList<QTreeWidgetItem*> top;
        // With sorting off the items go in as they come; switching it on again sorts them once.
        TreeView->setSortingEnabled(false);
        AddTreeNodes(*FTree.Root, nullptr, top);
        TreeView->addTopLevelItems(top);
        // The hidden header still holds the sort column and order, which setSortingEnabled(true)
        // applies, so they are set first.
        TreeView->header()->setSortIndicator(0, Qt::AscendingOrder);
        TreeView->setSortingEnabled(true);
        if (!top.isEmpty())
            top.first()->setExpanded(true);
    }
    UpdateActions();
}

// Builds the item of `Node` and, by recursion, those below it. The item is appended to `Siblings`
// rather than attached here, so the caller can add a whole level in one call.
void TImageViewForm::AddTreeNodes(const TImageNode& Node, QTreeWidgetItem* Parent,
                                  QList<QTreeWidgetItem*>& Siblings)
{
    auto* item = new TImageTreeItem(Node);
    static const QIcon folderIcon = QIcon::fromTheme(QStringLiteral("folder"));
    static const QIcon pictureIcon = QIcon::fromTheme(QStringLiteral("image-x-generic"));
    item->setIcon(0, Node.IsFolder() ? folderIcon : pictureIcon);
    Siblings << item;
    const QString key = ImageLinkKey(Node.LinkName);
    // When several nodes give the same key, the one reached first keeps it. Folders are indexed
    // too, so a link can also select a folder.
    if (!ImageLinks.contains(key))
        ImageLinks.insert(key, item);
    // Pictures and empty folders end here and get no menu entry.
    if (Node.ChildNodes.empty())
        return;
    QList<QTreeWidgetItem*> children;
    children.reserve(int(Node.ChildNodes.size()));
    for (const auto& child : Node.ChildNodes)
        AddTreeNodes(*child, item, children);
    item->addChildren(children);
    // The root has no parent and so no menu entry.
    if (Parent && ImagesMenu) {
        // Folders get their items after those of their subfolders; "&" is no mnemonic here.
        // The items are the viewer's own, so they go with it whichever of menu and viewer goes first.
        auto* action = new QAction(QString(Node.DisplayName).replace(u'&', QStringLiteral("&&")), this);
        ImagesMenu->addAction(action);
        action->setIcon(QIcon::fromTheme(QStringLiteral("folder-pictures")));
        // Taken before the append, so it is the item's index: the first folder gets 0 and is found
        // as ImagesMenuNodes[0].
        const int tag = int(ImagesMenuNodes.size());
        ImagesMenuNodes << item;
        ImagesMenuItems << action;
        connect(action, &QAction::triggered, this, [this, tag] { ImagesMenuItemClick(tag); });
    }
}

void TImageViewForm::ImagesMenuItemClick(int Tag)
{
    if (Tag < 0 || Tag >= ImagesMenuNodes.size())
        return;
    QTreeWidgetItem* item = ImagesMenuNodes[Tag];
    // Closes what earlier clicks opened, so that just the way to this folder and its contents are
    // open afterwards.
    TreeView->collapseAll();
    TreeView->setCurrentItem(item);
    // expandRecursively opens the item and what lies below it, so the folders above have to be
    // opened here.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    TreeView->expandRecursively(TreeView->indexFromItem(item));
    TreeView->scrollToItem(item);
    ForceShow();
}

// Returns true when the link is in the index, even if the picture then fails to load. If its item
// is current already, no change is signalled and picture and zoom stay as they are.
bool TImageViewForm::SelectImage(const QString& ImageLink)
{
    if (FTree.TotalRealImages < 1)
        return false;
    // Gives null for a link that is not in the index.
    QTreeWidgetItem* item = ImageLinks.value(ImageLinkKey(ImageLink));
    if (!item)
        return false;
    TreeView->setCurrentItem(item);
    TreeView->scrollToItem(item);
    ForceShow();
    return true;
}

void TImageViewForm::ForceShow()
{
    ShowInFront(this);
    // With the focus in the tree the arrow keys step through the pictures.
    TrySetFocus(TreeView);
}

// --- showing a node

void TImageViewForm::ShowNoImage(const QString& Text)
{
    // A waiting timer belongs to the picture that is going away.
    FResampleTimer->stop();
    // FScene->clear() deletes the pixmap item, so the pointer is dropped first; the two updates
    // below read it.
    FPixmapItem = nullptr;
    FScene->clear();
    LabelPanel->setText(Text);
    PanelImage->setCurrentWidget(LabelPanel);
    UpdateZoomControls();
    UpdateActions();
}

// Runs on each change of the tree's current item, with null when there is none. The CurrentImage
// fields are emptied first, so a folder leaves nothing of the previous picture to copy or link.
void TImageViewForm::TreeViewChange(QTreeWidgetItem* Item)
{
    const TImageNode* node = NodeOf(Item);
    CurrentImageLink.clear();
    CurrentImageName.clear();
    CurrentImageFile.clear();
    if (!node || node->IsFolder()) {
        ShowNoImage(kPanelText);
        setWindowTitle(kNoImageCaption);
        return;
    }
    CurrentImageLink = ImageProgramLink(node->LinkName);
    CurrentImageName = node->DisplayName;
    CurrentImageFile = node->FileName;
    setWindowTitle(node->DisplayName + kCaptionSuffix);
    // Qt's allocation limit stays in force: a picture that would need more memory is refused.
    QImageReader reader(node->FileName);
    const QImage image = reader.read();
    if (image.isNull()) {
        // The title and file name of the failed picture stay, but UpdateActions keeps the commands
        // off because there is no pixmap item.
        ShowNoImage(QStringLiteral("Unable to load image. ") + reader.errorString());
        return;
    }
    // Deletes the previous pixmap item; FPixmapItem dangles until the next statement replaces it,
    // so nothing may use it in between.
    FScene->clear();
    FPixmapItem = FScene->addPixmap(QPixmap::fromImage(image));
    // A scene's automatic rectangle grows but does not shrink, so a small picture after a large
    // one would keep the large scroll area.
    FScene->setSceneRect(FPixmapItem->boundingRect());
    PanelImage->setCurrentWidget(ImageBox);
    FSmooth = false;
    SetSmooth(CheckBoxHighQuality->isChecked());
    // Each newly loaded picture starts fitted, even if the last one was zoomed by hand.
    SetFitToWindow(true);
    UpdateActions();
}

// Reads the file again for copying or printing. The result is null when the command is disabled,
// without a message, or when reading fails, with one; callers just stop on null.
QImage TImageViewForm::ReadShownImage(QAction* Command, const QString& ErrorPrefix)
{
    UpdateActions();
    if (!Command->isEnabled())
        return {};
    QImageReader reader(CurrentImageFile);
    QImage image = reader.read();
    if (image.isNull())
        Message(ErrorPrefix + reader.errorString());
    return image;
}

// --- zoom

void TImageViewForm::SetScale(int Percent)
{
    // A zoom chosen by hand ends fitting; otherwise the next resize of the window would undo it.
    FFitting = false;
    ActionFitToWindow->setChecked(false);
    // The slider has the same limits, so it can show whatever is stored here.
    FScale = std::clamp(Percent, kImageMinScale, kImageMaxScale);
    ApplyScale();
}

// Turning the fit off keeps the present scale; it just stops following the window.
void TImageViewForm::SetFitToWindow(bool Fit)
{
    FFitting = Fit;
    ActionFitToWindow->setChecked(Fit);
    if (Fit)
        FScale = FitScale();
    ApplyScale();
}

// The largest whole percentage at which the picture fits the view, held between kImageMinScale and
// 100, so small pictures are not enlarged. For an 800x400 picture in a 602x402 view the room is
// 600x400, the ratios are 0.75 and 1, and the smaller gives 75 before the clamp.
int TImageViewForm::FitScale() const
{
    if (!FPixmapItem)
        return 100;
    const QSizeF picture = FPixmapItem->boundingRect().size();
    // maximumViewportSize leaves scroll bars out of account, so the result does not depend on
    // whether they are showing now.
    const QSize room = ImageBox->maximumViewportSize() - QSize(2, 2);
    if (picture.isEmpty() || room.isEmpty())
        return 100;
    const double ratio = std::min(room.width() / picture.width(), room.height() / picture.height());
    // Rounded down, since rounding up could make the picture slightly larger than the room.
    return std::clamp(int(std::floor(ratio * 100)), kImageMinScale, 100);
}

void TImageViewForm::ApplyScale()
{
    // Replaces the former transform rather than adding to it: 150 gives a factor of 1.5 whatever
    // the zoom was before.
    ImageBox->setTransform(QTransform::fromScale(FScale / 100.0, FScale / 100.0));
    // Smooth drawing waits until the zoom rests.
    if (FPixmapItem && CheckBoxHighQuality->isChecked()) {
        // Fast drawing keeps a series of zoom steps fluent; the timer brings the smooth one back.
        SetSmooth(false);
        FResampleTimer->start();
    }
    UpdateZoomControls();
}

// The mode sits on the pixmap item, so it has to be set again for each new picture, as
// TreeViewChange does.
void TImageViewForm::SetSmooth(bool Smooth)
{
    FSmooth = Smooth;
    if (FPixmapItem)
        FPixmapItem->setTransformationMode(Smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    ImageBox->setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
}

bool TImageViewForm::SmoothNow() const
{
    return FPixmapItem && FSmooth;
}

void TImageViewForm::HighQualityClick(bool Checked)
{
    // Set before the store is tried, so the choice holds even when there is no store or writing
    // fails.
    Properties.ImageResample = Checked;
    if (MainDialogs)
        if (TSettingsStore* prefs = MainDialogs->RzRegIniFilePrefs())
            try {
                prefs->WriteBool(kSectionMisc, kKeyImageResample, Checked);
            } catch (const std::exception&) {
                // The choice holds for this run; the store reports its own write failures.
            }
    // A click takes effect at once instead of after the wait.
    FResampleTimer->stop();
    SetSmooth(Checked);
}

void TImageViewForm::UpdateZoomControls()
{
    const bool visible = FPixmapItem != nullptr;
    LabelZoom->setText(QStringLiteral("Zoom: %1%").arg(FScale));
    // setValue emits valueChanged, which would call SetScale and so switch Smart Fit off just
    // after a fit had set the scale.
    FUpdatingScale = true;
    TrackBarZoom->setValue(FScale);
    FUpdatingScale = false;
    LabelZoom->setEnabled(visible);
    TrackBarZoom->setEnabled(visible);
}

// --- commands

void TImageViewForm::UpdateActions()
{
    // A file name alone is not enough: it is also set when the picture could not be loaded.
    const bool shown = FPixmapItem != nullptr && !CurrentImageFile.isEmpty();
    ActionCopy->setEnabled(shown);
    ActionPrintImage->setEnabled(shown);
    // The editor's state changes without notice to this form, so this is worked out anew on show,
    // on activation, before the menu opens and before a command runs.
    ActionSendLinkToEditor->setEnabled(shown && EditorForm && EditorForm->Editing());
}

void TImageViewForm::CopyImage()
{
    const QImage image = ReadShownImage(ActionCopy, QStringLiteral("Unable to copy image. "));
    if (image.isNull())
        return;
    // Neither format has an alpha channel, so the copy carries no transparency.
    QApplication::clipboard()->setImage(image.convertToFormat(
        ImageCopiesAsMonochrome(image.size()) ? QImage::Format_Mono : QImage::Format_RGB888));
}

void TImageViewForm::PrintImage()
{
    const QImage image = ReadShownImage(ActionPrintImage, QString());
    if (image.isNull())
        return;
    // A printer from the `Printer` callback goes first; an unset callback or a null result leads
    // on to the default printer.
    if (QPrinter* given = Printer ? Printer() : nullptr) {
        PrintTo(*given, image);
        return;
    }
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        // Prints without asking. The dialog below appears just when the system has no default
        // printer, and there printing to a file is offered; cancelling prints nothing.
        QPrinter printer(defaultPrinter, QPrinter::HighResolution);
        PrintTo(printer, image);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer, image);
}

// The parameter hides the member of the same name, the callback that PrintImage asks.
void TImageViewForm::PrintTo(QPrinter& Printer, const QImage& Image)
{
    QPainter painter;
    if (!painter.begin(&Printer)) {
        Message(QStringLiteral("Unable to print image."));
        return;
    }
    // Just the size of the printable area is used: unless the printer is set to full page, the
    // painter's origin already lies at that area's corner, and adding the margins' offset would
    // shift the picture twice.
    const QRect page(QPoint(0, 0), Printer.pageLayout().paintRectPixels(Printer.resolution()).size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        ImagePrintRect(Image.size(), page, Printer.logicalDpiX(), Printer.logicalDpiY(), kScreenDpi), Image);
    painter.end();
}

void TImageViewForm::SendLinkToEditor()
{
    // The refreshed state also guards the pointer: the action is enabled only when EditorForm is
    // set and editing.
    UpdateActions();
    if (ActionSendLinkToEditor->isEnabled())
        EditorForm->InsertResourceLink(ImageEditorLinkHtml(CurrentImageLink, CurrentImageName));
}

// --- events

void TImageViewForm::showEvent(QShowEvent* event)
{
    const TPropertiesTreeviews& tree = Properties.TreeviewProperties;
    // A font that is not installed is passed over, so Qt does not put a substitute in its place. A
    // size of 0 or less keeps the default size.
    if (!tree.FontName.isEmpty() && QFontDatabase::families().contains(tree.FontName)) {
        QFont font(tree.FontName);
        if (tree.FontSize > 0)
            font.setPointSize(tree.FontSize);
        TreeView->setFont(font);
    }
    // -1 means that no pinch is under way; a start scale left from before the window was hidden
    // must not count.
    FTouchZoomStartScale = -1;
    TToolWindow::showEvent(event);
    ForceFormOnDesktop(this);
    UpdateActions();
}

void TImageViewForm::changeEvent(QEvent* event)
{
    // The user may have begun or finished editing an entry while another window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateActions();
    TToolWindow::changeEvent(event);
}

// Returning true ends the event here; false lets the view handle it as well.
bool TImageViewForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != ImageBox->viewport())
        return TToolWindow::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::Wheel: {
        // The wheel zooms; it never scrolls the picture.
        if (FPixmapItem)
            TrackBarZoom->setValue(TrackBarZoom->value() +
                                   ImageWheelStep(static_cast<QWheelEvent*>(Event)->angleDelta().y()));
        // Taken even without a picture.
        return true;
    }
    case QEvent::Gesture: {
        auto* pinch =
            static_cast<QPinchGesture*>(static_cast<QGestureEvent*>(Event)->gesture(Qt::PinchGesture));
        if (!pinch)
            return false;
        // totalScaleFactor counts from the start of the pinch, so the scale held then stays the
        // base for each update. Using the current FScale would multiply the zoom over and over.
        if (pinch->state() == Qt::GestureStarted)
            FTouchZoomStartScale = FScale;
        else if (pinch->state() == Qt::GestureUpdated && FTouchZoomStartScale >= 0 && FPixmapItem)
            SetScale(ImageGestureScale(FTouchZoomStartScale, 1.0, pinch->totalScaleFactor()));
        else if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
            FTouchZoomStartScale = -1;
        static_cast<QGestureEvent*>(Event)->accept(pinch);
        return true;
    }
    case QEvent::NativeGesture: {
        // A touchpad's pinch: the factors of its steps multiply from where it began.
        auto* gesture = static_cast<QNativeGestureEvent*>(Event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            FTouchZoomStartScale = FScale;
            FNativeZoomFactor = 1;
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture && FTouchZoomStartScale >= 0 &&
                   FPixmapItem) {
            // Each event brings a small change against the one before: two steps of 0.1 give 1.1 *
            // 1.1 = 1.21 from the start.
            FNativeZoomFactor *= 1 + gesture->value();
            SetScale(ImageGestureScale(FTouchZoomStartScale, 1.0, FNativeZoomFactor));
        } else if (gesture->gestureType() == Qt::EndNativeGesture) {
            FTouchZoomStartScale = -1;
        }
        return true;
    }
    case QEvent::Resize:
        // The fit waits until the resize is done, as a new transform may show or hide scroll bars
        // and resize the viewport again.
        if (FFitting && FPixmapItem)
            QTimer::singleShot(0, this, [this] {
                // Asked again because a zoom by hand may have come in between.
                if (FFitting)
                    SetFitToWindow(true);
            });
        return false;
    case QEvent::ContextMenu:
        UpdateActions();
        PopupMenuImage->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
        return true;
    default:
        return false;
    }
}
