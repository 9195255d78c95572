#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QPainter;
class QWidgetAction;

/// A popup menu whose items stand in a grid of columns, for the long menus that break into columns
/// (QMenu has none). Items are actions, shown and triggered as in a menu: the text with its "&"
/// mnemonic, the check mark, the status tip while an item is current. A column break before an item
/// starts a new column with it.
///
/// Keys: the arrows move in the grid (Up and Down within a column, wrapping round the whole menu;
/// Left and Right to the item of the same row in the next column, or the nearest one above it), Home
/// and End,
/// Enter and Space trigger the current item, Escape closes, and a mnemonic letter triggers its item
/// (or moves among the items that share it). The look is the style's menu look.
///
/// The menu does not own its actions unless they are its children.
///
/// Made the content of a submenu (EmbedIn), it lives inside a QMenu, which gives it what a submenu
/// has: the arrow on its item in the parent menu, opening on hover and with the Right key, Left and
/// Escape back to the parent. Triggering an item there closes every open menu, as a menu item does.
class TGridPopupMenu : public QWidget
{
public:
    explicit TGridPopupMenu(QWidget* parent = nullptr);

    /// Makes this menu the one item of `submenu` (which takes ownership of it); from then on it
    /// shows only inside that submenu. Call once, before the submenu is first shown.
    void EmbedIn(QMenu* submenu);
    /// A press on `widget` (the button that opened the menu) that closes the menu is not passed on
    /// to it: a second click on the button closes the menu rather than opening it anew.
    void SetNoReplayWidget(QWidget* widget) { FNoReplayFor = widget; }

    /// Appends `action`; with `newColumn` it begins a new column, and with `bar` as well a dividing bar
    /// stands before that column.
    void AddItem(QAction* action, bool newColumn = false, bool bar = false);
    /// Takes every item out (actions that are children of the menu are deleted later).
    void Clear();
    QList<QAction*> Items() const;
    /// The column of each item, in item order.
    QList<int> ItemColumns() const;
    int ColumnCount() const;
    /// True when a dividing bar stands before `column`.
    bool ColumnHasBar(int column) const;
    /// The current item, -1 none.
    int CurrentIndex() const { return FCurrent; }
    void SetCurrentIndex(int index);
    /// Shows the menu with its top-left corner at `globalPos`, kept on the screen; the first enabled
    /// item is current.
    void Popup(const QPoint& globalPos);
    /// Shows the menu beside `globalPos` (a click's point), clear of the distance within which a
    /// second click makes a double click: right of it and below, or left of it or above where the
    /// screen has no room. The second click of a double click then falls outside the menu and picks
    /// nothing.
    void PopupBeside(const QPoint& globalPos);

    /// Owner-drawn items. MeasureItem gives an item's size; with it set, each column stacks its items
    /// at their own heights (without it every row is as high as the highest item). DrawItem paints
    /// an item in `rect` (`selected`: it is the current item); false leaves it to the style.
    std::function<QSize(const QAction* action)> MeasureItem;
    std::function<bool(QPainter& painter, const QAction* action, const QRect& rect, bool selected)> DrawItem;

protected:
    QSize sizeHint() const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct TItem
    {
        QAction* Action = nullptr;
        int Column = 0;
        int Row = 0;
        /// The first item of a column that a dividing bar precedes.
        bool Bar = false;
        QRect Rect;
    };

    void Layout();
    /// Shows the laid-out menu with its top-left corner at `globalPos`, kept on the screen.
    void ShowAt(const QPoint& globalPos);
    int ItemAt(const QPoint& pos) const;
    void Trigger(int index);
    /// The next enabled item from `from` in `step` order (wrapping), -1 none.
    int NextEnabled(int from, int step) const;
    int ItemAtCell(int column, int row) const;
    bool Mnemonic(const QString& text);
    /// Closes the menu; inside a submenu, every open menu.
    void CloseMenus();

    QList<TItem> FItems;
    int FCurrent = -1;
    int FMargin = 0;
    QSize FSize;
    /// Shown inside a submenu (EmbedIn): the submenu's item that shows it.
    QWidgetAction* FHostAction = nullptr;
    /// A mouse button went down inside the menu since it was shown: the release acts on it. The
    /// release of the press that opened the menu (on a button's arrow) does not close it.
    bool FPressedInside = false;
    QPointer<QWidget> FNoReplayFor;
};
