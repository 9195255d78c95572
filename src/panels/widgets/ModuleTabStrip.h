#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QToolButton;

/// One tab of a module tab strip.
struct TModuleTab
{
    QString Caption;
    /// Rich-text hint as RichHint gives it (HintText.h); empty for none.
    QString Hint;
    bool Visible = true;
    /// The colour the tab's background shades from at its top; invalid: the palette's light colour.
    QColor Color;
    QIcon Icon;
};

/// The outline of the tabs.
enum class TModuleTabShape
{
    SingleSlant,
    DoubleSlant,
    CutCorner,
    RoundCorners,
};

/// The shape a stored tab style stands for: 1 double slant, 2 cut corner, 3 round corners, anything
/// else single slant.
TModuleTabShape TabShapeFromSetting(int style);

/// The module tabs of the Bible, commentary and book panels: one tab per module of the main window's
/// list, laid out in as many rows as the width needs, each tab shaded from its own colour (the current
/// tab from the active colour) to the strip's colour and its caption bold while current; hidden tabs
/// take no room. Hovering shows the tab's hint and marks the tab; the strip draws no focus frame.
///
/// A tab change by a click, the keyboard or SetTabIndex first asks OnChanging (which may refuse it)
/// and then emits Changed. Mouse presses and releases over the strip are reported with the tab under
/// the mouse, so that an owner can open a menu for a tab.
class TModuleTabStrip : public QWidget
{
    Q_OBJECT

public:
    explicit TModuleTabStrip(QWidget* parent = nullptr);

    void Clear();
    /// Appends a tab and returns its index. The first tab added does not become current by itself.
    int AddTab(const TModuleTab& tab);
    int Count() const { return static_cast<int>(FTabs.size()); }
    const TModuleTab& Tab(int index) const { return FTabs.at(std::size_t(index)); }

    /// The current tab; -1 for none.
    int TabIndex() const { return FTabIndex; }
    /// Makes tab `index` current (-1: none) after OnChanging agreed; false when it refused or the
    /// index is out of range. Selecting the current tab again changes nothing and reports true.
    bool SetTabIndex(int index);

    bool TabVisible(int index) const;
    void SetTabVisible(int index, bool visible);
    void SetTabColor(int index, const QColor& color);
    void SetTabIcon(int index, const QIcon& icon);
    void SetTabCaption(int index, const QString& caption);
    void SetTabHint(int index, const QString& hint);

    /// Selects the first visible tab after the current one, wrapping; nothing when there is no other.
    void SelectNextVisibleTab();
    /// Shows every tab.
    void ShowAllTabs();
    /// Tab i shows exactly when `showTabFlags`[i] is set (flags beyond the list: hidden); when none is,
    /// the first tab shows.
    void ShowFavoriteTabs(const std::vector<bool>& showTabFlags);

    /// The colour the current tab shades from; invalid: the palette's button colour.
    QColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(const QColor& color);

    TModuleTabShape TabShape() const { return FShape; }
    void SetTabShape(TModuleTabShape shape);
    /// With several rows, the tabs of each row are widened to fill the strip's width.
    bool AlignTabs() const { return FAlignTabs; }
    void SetAlignTabs(bool align);
    /// One row of tabs, scrolled so that the current tab shows, with a menu button listing every
    /// visible tab; otherwise as many rows as the width needs.
    bool SingleLine() const { return FSingleLine; }
    void SetSingleLine(bool singleLine);
    /// The height of a tab in pixels; 0: from the font.
    int FixedTabHeight() const { return FFixedTabHeight; }
    void SetFixedTabHeight(int height);
    /// The single-line mode's menu button (hidden otherwise).
    QToolButton* MenuButton() const { return FMenuButton; }

    /// The visible tab at `pos` (widget coordinates), -1 for none.
    int TabAt(const QPoint& pos) const;
    /// Where tab `index` is drawn; empty for a hidden tab or an index out of range.
    QRect TabRect(int index) const;
    /// Number of rows the tabs take at the current width.
    int RowCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    /// Asked before the current tab changes, with the tab about to become current; false refuses.
    std::function<bool(int newIndex)> OnChanging;

Q_SIGNALS:
    /// The current tab changed (by a click, the keyboard or SetTabIndex).
    void Changed(int index);
    /// A mouse button went down over the strip; `index` is the tab under the mouse, -1 for none.
    void TabMousePressed(int index, Qt::MouseButton button, const QPoint& globalPos);
    /// A mouse button was released over the strip.
    void TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Places the visible tabs in rows for `width`; returns the rectangles (hidden tabs: empty) and the
    /// row count.
    std::vector<QRect> Layout(int width, int* rows) const;
    std::vector<QRect> SingleLineLayout(int width) const;
    /// Pixels a tab's sides lean by for the current shape and height.
    int Slant() const;
    void PlaceMenuButton();
    void ShowTabMenu();
    void Relayout();
    int TabHeight() const;
    int TabWidth(const TModuleTab& tab) const;
    QFont CaptionFont(bool current) const;

    std::vector<TModuleTab> FTabs;
    /// The rectangles of the tabs for the current width (FLayoutWidth), made when first asked for.
    const std::vector<QRect>& Rects() const;

    mutable std::vector<QRect> FRects;
    mutable int FRowCount = 0;
    mutable int FLayoutWidth = -1; ///< the width FRects was made for; -1: make them anew
    int FTabIndex = -1;
    int FHotIndex = -1;
    QColor FActiveColor;
    TModuleTabShape FShape = TModuleTabShape::SingleSlant;
    bool FAlignTabs = false;
    bool FSingleLine = false;
    int FFixedTabHeight = 0;
    /// Single-line mode: the first tab drawn; tabs before it are scrolled out of sight.
    mutable int FFirstTab = 0;
    QToolButton* FMenuButton = nullptr;
};
