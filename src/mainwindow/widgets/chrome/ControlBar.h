#pragma once

// The main window's menu bar with the control bar's toolbar bands below its menus. The bands wrap onto
// rows to the window's width and stay out of the docking stream because they live in the window's
// menu bar: QMainWindow keeps a menu widget that is a QMenuBar (menuBar() returns it instead of making
// a new one), so menus added later land in the same bar.

#include "mainwindow/state/ToolbarRows.h"

#include <QFrame>
#include <QMenuBar>

#include <array>
#include <functional>

class QMenu;
class TSettingsStore;

/// The five bands in their fixed order.
enum TControlBandId
{
    cbGoToVerse,
    cbQuickBibleSearch,
    cbCopy,
    cbSearch,
    cbLayout,
    cbCount
};

/// One band: a grip to drag it by and its content. Accepts dropped text when `OnTextDropped` is set.
class TControlBand : public QFrame
{
    Q_OBJECT

public:
    /// `DesignWidth` is the band's least width; it grows to what its content needs.
    TControlBand(QWidget* Content, int DesignWidth, QWidget* parent = nullptr);
    QWidget* Content() const { return FContent; }
    /// The band's width in the rows: its design width or what the grip and content need.
    int BandWidth() const;
    /// The least width, grown with the band by the touch scale-up.
    void SetDesignWidth(int DesignWidth) { FDesignWidth = DesignWidth; }
    int DesignWidth() const { return FDesignWidth; }
    /// Text dropped on the band (plain text only) and the drop point in the band's coordinates.
    std::function<void(const QString& Text, const QPoint& Point)> OnTextDropped;
    /// The user let go of the band after dragging it by its grip to `TopLeft` (in the bar's band area).
    std::function<void(const QPoint& TopLeft)> OnDragged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int GripWidth() const;
    QWidget* FContent;
    int FDesignWidth;
    /// Where the drag by the grip started, in the band's coordinates; x < 0 while not dragging.
    QPoint FDragStart{-1, -1};
};

/// The menu bar of the main window with the five bands below the menus (`ControlBar1`): rows of 34
/// pixels (grown by the touch scale-up), each band at offsets `ControlBarAdjustLeft` and
/// `ControlBarAdjustBorder` within its row. The bar's height is the menus' height plus the rows the visible
/// bands take.
class TControlBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit TControlBar(QWidget* parent = nullptr);

    /// Puts `Content` into band `Id` (named `Name`); the band starts at the end of the first row.
    TControlBand* SetBand(TControlBandId Id, const QString& Name, QWidget* Content, int DesignWidth);
    TControlBand* Band(TControlBandId Id) const { return FBands[std::size_t(Id)]; }

    /// Places the bands anew to the bar's width (see PackToolbarBands): with `Wrap` in their current
    /// order of rows and places, keeping visibility (and, with `KeepPlaces`, their exact places when
    /// the rows stay as they are); without it in the fixed order, all shown.
    void PackBands(bool Wrap, bool KeepPlaces = true);
    bool BandVisible(TControlBandId Id) const;
    /// Shows or hides a band; the others close up.
    void SetBandVisible(TControlBandId Id, bool Visible);
    /// Each band's visibility, place and width, in the fixed order.
    std::vector<TToolbarBand> BandPlaces() const;
    /// The height the bands take below the menus.
    int BandsHeight() const;
    /// The rows' measures: the offsets of a band within its row and the row height.
    const TToolbarMetrics& Metrics() const { return FMetrics; }
    /// A band's height within its row.
    int BandHeight() const { return FBandHeight; }
    /// After the window's touch scale-up grew the bands: the band height, the row height and the
    /// bands' design widths and the offsets within a row grow by the same scale (`Scale` maps design
    /// pixels to the screen's), and the bands are placed anew in the fixed order. Without a scale-up
    /// nothing changes. Called once.
    void FitRowsToBands(const std::function<int(int)>& Scale);

    /// Writes the fifteen band keys (left, top, visibility of each band) into `Section` of `Store`.
    void SavePositions(TSettingsStore& Store, const QString& Section) const;
    /// Reads them back; a missing value keeps the band's current one. False, and nothing changes, when
    /// the section does not exist.
    bool LoadPositions(const TSettingsStore& Store, const QString& Section);

    /// The bar's pop-up menu (right button): filled by the owner.
    QMenu* PopupMenuControlBar = nullptr;
    /// The bar's width changed (the window was sized).
    std::function<void()> OnWidthChanged;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int Width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The height of the menus' row(s).
    int MenuHeight() const;
    /// Moves the band area below the menus and sizes it; asks the window for a new height when the
    /// bands' height changed.
    void PlaceBandArea();
    void ApplyPlaces(const std::vector<TToolbarBand>& Places);

    QWidget* FBandArea;
    std::array<TControlBand*, cbCount> FBands{};
    TToolbarMetrics FMetrics;
    int FBandHeight;
    int FLastWidth = -1;
    int FLastBandsHeight = -1;
};
