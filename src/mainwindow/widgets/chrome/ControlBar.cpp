/*
 * Extends a menu bar with rows of draggable bands below the menus. The band widgets themselves
 * hold the arrangement: BandPlaces reads their positions, PackToolbarBands works out rows from
 * them, and ApplyPlaces writes the result back. Dragging, showing, hiding, scaling and loading all
 * end in PackBands. Each pass finishes in PlaceBandArea, which refits the area and, when the rows'
 * total height changed, has the surrounding layout measure the bar again.
 */
#include "mainwindow/widgets/chrome/ControlBar.h"

#include "platform/SettingsStore.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

namespace {

/// A band's height inside its 34-pixel row, in design pixels.
constexpr int kBandHeight = 30;
// The 4 pixels beyond the band height are the gap between rows.
constexpr int kRowHeight = 34;

/// The settings keys of one band: left, top (some named "Right" since the first version wrote them so)
/// and visibility.
struct TBandKeys
{
    // Indexes FBands, so the order of the table need not follow the enum.
    TControlBandId Id;
    const char* Left;
    const char* Top;
    const char* Visible;
};
/// In the order the positions are read back.
constexpr TBandKeys kBandKeys[] = {
    {cbGoToVerse, "gtvLeft", "gtvTop", "gtvVisible"}, {cbQuickBibleSearch, "qbsLeft", "qbsTop", "qbsVisible"},
    {cbLayout, "tblLeft", "tblRight", "tblVisible"},  {cbSearch, "tbsLeft", "tbsRight", "tbsVisible"},
    {cbCopy, "tbcLeft", "tbcRight", "tbcVisible"},
};

} // namespace

// --- TControlBand

TControlBand::TControlBand(QWidget* Content, int DesignWidth, QWidget* parent)
    : QFrame(parent), FContent(Content), FDesignWidth(DesignWidth)
{
    auto* layout = new QHBoxLayout(this);
    // The left margin keeps the content off the grip, so presses there reach the band itself.
    layout->setContentsMargins(GripWidth(), 0, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(Content);
    setAcceptDrops(true);
    setFixedHeight(kBandHeight);
}

// The style's handle extent plus one pixel on either side: an extent of 8 gives a grip of 10,
// painted from x = 1.
int TControlBand::GripWidth() const
{
    return style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, this) + 2;
}

// The design width is a minimum; content that needs more wins, so 200 designed and 230 hinted
// gives 230.
int TControlBand::BandWidth() const
{
    return std::max(FDesignWidth, layout()->sizeHint().width());
}

void TControlBand::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(1, 2, GripWidth() - 2, height() - 4);
    // A handle counts as horizontal when its toolbar is, which makes the style draw it upright.
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
}

void TControlBand::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().x() < GripWidth()) {
        // Kept in band coordinates; a negative x in FDragStart means no drag is running.
        FDragStart = event->position().toPoint();
        setCursor(Qt::SizeAllCursor);
        // Lifts the band over its neighbours while it is dragged across them.
        raise();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TControlBand::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragStart.x() < 0) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Subtracting the grab point keeps the same spot of the grip under the pointer. The top may go
    // down to the area's full height, below the last row, so that a drop can open a new row. The
    // inner max keeps the clamp range valid when the band is wider than the area.
    QPoint topLeft = mapToParent(event->position().toPoint() - FDragStart);
    if (const QWidget* area = parentWidget())
        topLeft = QPoint(std::clamp(topLeft.x(), 0, std::max(0, area->width() - width())),
                         std::clamp(topLeft.y(), 0, area->height()));
    move(topLeft);
}

void TControlBand::mouseReleaseEvent(QMouseEvent* event)
{
    if (FDragStart.x() < 0) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    // Ends the drag before the callback, which may move this band again.
    FDragStart = QPoint(-1, -1);
    unsetCursor();
    if (OnDragged)
        OnDragged(pos());
}

// Without acceptance here Qt sends no drop, so a band with no OnTextDropped refuses text although
// drops are enabled for all bands.
void TControlBand::dragEnterEvent(QDragEnterEvent* event)
{
    if (OnTextDropped && event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TControlBand::dropEvent(QDropEvent* event)
{
    if (!OnTextDropped || !event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    OnTextDropped(event->mimeData()->text(), event->position().toPoint());
}

// --- TControlBar

TControlBar::TControlBar(QWidget* parent)
    : QMenuBar(parent), FBandArea(new QWidget(this)), FBandHeight(kBandHeight)
{
    setObjectName(QStringLiteral("ControlBar1"));
    FBandArea->setObjectName(QStringLiteral("ControlBarBands"));
    PopupMenuControlBar = new QMenu(this);
    PopupMenuControlBar->setObjectName(QStringLiteral("PopupMenuControlBar"));
}

TControlBand* TControlBar::SetBand(TControlBandId Id, const QString& Name, QWidget* Content, int DesignWidth)
{
    auto* band = new TControlBand(Content, DesignWidth, FBandArea);
    band->setObjectName(Name);
    band->OnDragged = [this, band](const QPoint& TopLeft) {
        // The band goes into the row its middle was let go in (a new last row at most).
        const int rows = BandsHeight() / FMetrics.RowHeight;
        // With 34-pixel rows, a 30-pixel band let go at y = 60 has its middle at 75 and lands in
        // row 2, counted from 0, if there are at least two rows already.
        const int row = std::clamp((TopLeft.y() + band->height() / 2) / FMetrics.RowHeight, 0, rows);
        band->move(TopLeft.x(), row * FMetrics.RowHeight + FMetrics.AdjustBorder);
        PackBands(true);
    };
    // The new band is built first, so content reused from the old one has already been reparented
    // and is not deleted with it.
    delete FBands[std::size_t(Id)];
    FBands[std::size_t(Id)] = band;
    // A new child counts as hidden until shown, and PackBands would then take the band as
    // invisible.
    band->show();
    PackBands(false);
    return band;
}

// One entry per slot, in FBands order. It asks isHidden() because isVisible() is also false for
// every band while the window is not shown.
std::vector<TToolbarBand> TControlBar::BandPlaces() const
{
    std::vector<TToolbarBand> places;
    for (const TControlBand* band : FBands)
        if (band)
            places.push_back({!band->isHidden(), band->x(), band->y(), band->BandWidth()});
        else
            places.push_back({false, 0, 0, 0});
    return places;
}

void TControlBar::ApplyPlaces(const std::vector<TToolbarBand>& Places)
{
    for (std::size_t i = 0; i < FBands.size(); ++i) {
        TControlBand* band = FBands[i];
        if (!band)
            continue;
        band->setGeometry(Places[i].Left, Places[i].Top, Places[i].Width, FBandHeight);
        band->setVisible(Places[i].Visible);
    }
    // Comes last because the area's height is worked out from the positions just set.
    PlaceBandArea();
}

void TControlBar::PackBands(bool Wrap, bool KeepPlaces)
{
    std::vector<TToolbarBand> places = BandPlaces();
    // Unset bands stay out of the rows.
    for (std::size_t i = 0; i < FBands.size(); ++i)
        if (!FBands[i])
            places[i].Visible = false;
    std::vector<TToolbarBand> packed = PackToolbarBands(places, width(), Wrap, KeepPlaces, FMetrics);
    for (std::size_t i = 0; i < FBands.size(); ++i)
        if (!FBands[i])
            packed[i].Visible = false;
    ApplyPlaces(packed);
}

// Meant to run once: the heights start from the constants, but offsets and design widths are
// scaled from their present values and would grow again. Nothing happens without the cbGoToVerse
// band or when the scale leaves 30 unchanged. A scale of 1.5 gives bands of 45 in rows of 51.
void TControlBar::FitRowsToBands(const std::function<int(int)>& Scale)
{
    const TControlBand* first = FBands[cbGoToVerse];
    if (!first || !Scale || Scale(kBandHeight) == kBandHeight)
        return;
    FBandHeight = Scale(kBandHeight);
    FMetrics.RowHeight = Scale(kRowHeight);
    // Where the scale-up moved the first band as it grew: the offsets within a row.
    FMetrics.AdjustLeft = Scale(FMetrics.AdjustLeft);
    FMetrics.AdjustBorder = Scale(FMetrics.AdjustBorder);
    for (TControlBand* band : FBands)
        if (band) {
            band->SetDesignWidth(Scale(band->DesignWidth()));
            // The constructor fixed the height at 30, which would otherwise limit the geometry set
            // while packing.
            band->setFixedHeight(FBandHeight);
        }
    PackBands(false);
}

bool TControlBar::BandVisible(TControlBandId Id) const
{
    const TControlBand* band = FBands[std::size_t(Id)];
    return band && !band->isHidden();
}

void TControlBar::SetBandVisible(TControlBandId Id, bool Visible)
{
    if (TControlBand* band = FBands[std::size_t(Id)]) {
        band->setVisible(Visible);
        // The other bands close up (or make room) in their order.
        PackBands(true, false);
    }
}

int TControlBar::BandsHeight() const
{
    return ToolbarBandsHeight(BandPlaces(), FMetrics);
}

// Unset bands write nothing, so their entries already in the store stay as they are.
void TControlBar::SavePositions(TSettingsStore& Store, const QString& Section) const
{
    for (const TBandKeys& keys : kBandKeys) {
        const TControlBand* band = FBands[std::size_t(keys.Id)];
        if (!band)
            continue;
        Store.WriteInteger(Section, QLatin1String(keys.Left), band->x());
        Store.WriteInteger(Section, QLatin1String(keys.Top), band->y());
        Store.WriteBool(Section, QLatin1String(keys.Visible), !band->isHidden());
    }
}

// Returns false and leaves the bands alone when the section does not exist.
bool TControlBar::LoadPositions(const TSettingsStore& Store, const QString& Section)
{
    if (!Store.SectionExists(Section))
        return false;
    std::vector<TToolbarBand> places = BandPlaces();
    for (const TBandKeys& keys : kBandKeys) {
        TToolbarBand& place = places[std::size_t(keys.Id)];
        // Places outside the bar (a damaged or foreign file) are pulled back to its first row.
        place.Left = std::clamp(Store.ReadInteger(Section, QLatin1String(keys.Left), place.Left), 0, 10000);
        // Negative tops become 0, and large ones come down to cbCount rows.
        place.Top = std::clamp(Store.ReadInteger(Section, QLatin1String(keys.Top), place.Top), 0,
                               cbCount * FMetrics.RowHeight);
        place.Visible = Store.ReadBool(Section, QLatin1String(keys.Visible), true);
    }
    // PackBands reads positions from the widgets, so the loaded ones must be applied first.
    ApplyPlaces(places);
    // Stored for another width: the bands wrap to this one (kept as they are when the rows agree).
    PackBands(true);
    return true;
}

int TControlBar::MenuHeight() const
{
    // Calls the base class explicitly, as the override below adds the bands' height.
    return QMenuBar::sizeHint().height();
}

QSize TControlBar::sizeHint() const
{
    const QSize menus = QMenuBar::sizeHint();
    return QSize(menus.width(), menus.height() + BandsHeight());
}

QSize TControlBar::minimumSizeHint() const
{
    const QSize menus = QMenuBar::minimumSizeHint();
    return QSize(menus.width(), menus.height() + BandsHeight());
}

// Width affects only the menus; the bands count with the rows they occupy now.
int TControlBar::heightForWidth(int Width) const
{
    return QMenuBar::heightForWidth(Width) + BandsHeight();
}

void TControlBar::PlaceBandArea()
{
    const int bandsHeight = BandsHeight();
    FBandArea->setGeometry(0, MenuHeight(), width(), bandsHeight);
    // The menus' overflow button stays with the menus instead of spanning the bands.
    if (auto* extension =
            findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"), Qt::FindDirectChildrenOnly);
        extension && extension->height() > MenuHeight())
        extension->setGeometry(extension->x(), 0, extension->width(), MenuHeight());
    // updateGeometry() can lead to another resize and back here, so it is called only when the
    // height really changed.
    if (bandsHeight != FLastBandsHeight) {
        FLastBandsHeight = bandsHeight;
        updateGeometry();
    }
}

void TControlBar::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the menus and their overflow button first; PlaceBandArea then
    // corrects that button.
    QMenuBar::resizeEvent(event);
    PlaceBandArea();
    // New rows change only the bar's height, and such a resize must not start another packing.
    if (width() == FLastWidth)
        return;
    FLastWidth = width();
    // Until the window shows, the bands simply follow its width; after that the owner decides when.
    if (!isVisible())
        PackBands(true);
    else if (OnWidthChanged)
        OnWidthChanged();
}

void TControlBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (PopupMenuControlBar && !PopupMenuControlBar->isEmpty())
        PopupMenuControlBar->popup(event->globalPos());
    // Accepted even when no menu opens, so the event does not travel on to the parent.
    event->accept();
}
