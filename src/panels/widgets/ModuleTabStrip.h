#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

/// One tab of a module tab strip.
struct TModuleTab
{
    QString Caption;
    /// Rich-text hint as RichHint gives it (HintText.h); empty for none.
    QString Hint;
    bool Visible = true;
    /// The colour the tab's background shades to; invalid: the palette's light colour.
    QColor Color;
    QIcon Icon;
};

/// The module tabs of the Bible, commentary and book panels: one tab per module of the main window's
/// list, laid out in as many rows as the width needs, each tab shaded from the strip's colour to its
/// own colour (the current tab to the active colour) and its caption bold while current; hidden tabs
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

    /// The colour the current tab shades to; invalid: the palette's button colour.
    QColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(const QColor& color);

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
};
