#include "platform/widgets/GridPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace {

/// The letter after the single "&" of an item text, lower-cased; a null character without one.
QChar MnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return QChar();
}

/// Room taken by a dividing bar between two columns, in pixels.
constexpr int kBarWidth = 7;

} // namespace

TGridPopupMenu::TGridPopupMenu(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    setAttribute(Qt::WA_StyledBackground, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setForegroundRole(QPalette::ButtonText);
    setBackgroundRole(QPalette::Button);
}

void TGridPopupMenu::EmbedIn(QMenu* submenu)
{
    if (FHostAction || !submenu)
        return;
    FHostAction = new QWidgetAction(submenu);
    FHostAction->setDefaultWidget(this); // a plain child of the submenu from here on, no longer a popup
    submenu->addAction(FHostAction);
    submenu->installEventFilter(this);
    Layout();
}

bool TGridPopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (!FHostAction || watched != parentWidget())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Show) {
        // The submenu opened (on hover, the Right key or a click): its first item is current, as
        // in a menu opened with the keys, and the keys go to the grid.
        FCurrent = -1;
        SetCurrentIndex(NextEnabled(-1, 1));
        setFocus(Qt::PopupFocusReason);
    } else if (event->type() == QEvent::KeyPress) {
        // Keys that reach the submenu itself move in the grid first; what the grid leaves (Escape,
        // Left from the first column) the submenu does.
        auto* key = static_cast<QKeyEvent*>(event);
        key->accept();
        keyPressEvent(key);
        return key->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void TGridPopupMenu::AddItem(QAction* action, bool newColumn, bool bar)
{
    TItem item;
    item.Action = action;
    if (!FItems.isEmpty()) {
        const TItem& last = FItems.back();
        item.Column = newColumn ? last.Column + 1 : last.Column;
        item.Row = newColumn ? 0 : last.Row + 1;
        item.Bar = newColumn && bar;
    }
    FItems.push_back(item);
    Layout();
}

void TGridPopupMenu::Clear()
{
    for (const TItem& item : FItems) {
        if (item.Action && item.Action->parent() == this)
            item.Action->deleteLater();
    }
    FItems.clear();
    FCurrent = -1;
    Layout();
}

QList<QAction*> TGridPopupMenu::Items() const
{
    QList<QAction*> list;
    for (const TItem& item : FItems)
        list.push_back(item.Action);
    return list;
}

QList<int> TGridPopupMenu::ItemColumns() const
{
    QList<int> list;
    for (const TItem& item : FItems)
        list.push_back(item.Column);
    return list;
}

int TGridPopupMenu::ColumnCount() const
{
    return FItems.isEmpty() ? 0 : FItems.back().Column + 1;
}

bool TGridPopupMenu::ColumnHasBar(int column) const
{
    return std::any_of(FItems.begin(), FItems.end(),
                       [column](const TItem& item) { return item.Column == column && item.Bar; });
}

void TGridPopupMenu::SetCurrentIndex(int index)
{
    const int next = index >= 0 && index < FItems.size() ? index : -1;
    if (next == FCurrent)
        return;
    FCurrent = next;
    if (next >= 0 && FItems[next].Action && parentWidget())
        FItems[next].Action->showStatusText(parentWidget());
    update();
}

void TGridPopupMenu::Layout()
{
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    // Inside a submenu the submenu draws the frame and keeps the margins.
    FMargin = FHostAction ? 0
                          : style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this) +
                                style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    QList<int> widths;
    QList<QSize> sizes;
    int rowHeight = 0;
    for (const TItem& item : FItems) {
        option.text = item.Action ? item.Action->text() : QString();
        const QSize size =
            MeasureItem
                ? MeasureItem(item.Action)
                : style()->sizeFromContents(
                      QStyle::CT_MenuItem, &option,
                      QSize(fontMetrics().horizontalAdvance(option.text) + 8, fontMetrics().height()), this);
        sizes.push_back(size);
        while (widths.size() <= item.Column)
            widths.push_back(0);
        widths[item.Column] = std::max(widths[item.Column], size.width());
        rowHeight = std::max(rowHeight, size.height());
    }
    QList<int> left;
    int x = FMargin;
    for (int column = 0; column < widths.size(); ++column) {
        if (ColumnHasBar(column))
            x += kBarWidth;
        left.push_back(x);
        x += widths[column];
    }
    int bottom = FMargin;
    int y = FMargin;
    for (int i = 0; i < FItems.size(); ++i) {
        TItem& item = FItems[i];
        if (MeasureItem) {
            if (item.Row == 0)
                y = FMargin;
            item.Rect = QRect(left[item.Column], y, widths[item.Column], sizes[i].height());
            y += sizes[i].height();
        } else {
            item.Rect =
                QRect(left[item.Column], FMargin + item.Row * rowHeight, widths[item.Column], rowHeight);
        }
        bottom = std::max(bottom, item.Rect.bottom() + 1);
    }
    FSize = QSize(x + FMargin, bottom + FMargin);
    resize(FSize);
    if (FHostAction) {
        updateGeometry();
        // A changed item makes the submenu measure its items anew.
        FHostAction->setData(FHostAction->data().toInt() + 1);
    }
    update();
}

QSize TGridPopupMenu::sizeHint() const
{
    return FSize;
}

void TGridPopupMenu::Popup(const QPoint& globalPos)
{
    if (FHostAction) {
        if (auto* submenu = qobject_cast<QMenu*>(parentWidget()))
            submenu->popup(globalPos);
        return;
    }
    Layout();
    ShowAt(globalPos);
}

void TGridPopupMenu::ShowAt(const QPoint& globalPos)
{
    FPressedInside = false;
    setAttribute(Qt::WA_NoMouseReplay, false);
    QPoint pos = globalPos;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        pos.setX(std::max(area.left(), std::min(pos.x(), area.right() - FSize.width() + 1)));
        pos.setY(std::max(area.top(), std::min(pos.y(), area.bottom() - FSize.height() + 1)));
    }
    // The menu's own rectangle there (a window system that draws a frame around it adds it outside).
    setGeometry(QRect(pos, FSize));
    FCurrent = -1;
    SetCurrentIndex(NextEnabled(-1, 1));
    show();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void TGridPopupMenu::PopupBeside(const QPoint& globalPos)
{
    if (FHostAction) {
        Popup(globalPos);
        return;
    }
    ensurePolished();
    Layout();
    // Clear of where a second click still makes a double click.
    const int gap = std::max(QGuiApplication::styleHints()->mouseDoubleClickDistance(), 0) + 1;
    QPoint pos = globalPos + QPoint(gap, gap);
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        if (pos.x() + FSize.width() - 1 > area.right())
            pos.setX(globalPos.x() - gap + 1 - FSize.width());
        if (pos.y() + FSize.height() - 1 > area.bottom())
            pos.setY(globalPos.y() - gap + 1 - FSize.height());
    }
    ShowAt(pos);
}

void TGridPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!FHostAction) {
        QStyleOption frame;
        frame.initFrom(this);
        frame.rect = rect();
        style()->drawPrimitive(QStyle::PE_PanelMenu, &frame, &painter, this);
        style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
    }
    for (int i = 0; i < FItems.size(); ++i) {
        const TItem& item = FItems[i];
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.rect = item.Rect;
        option.menuRect = rect();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = item.Action ? item.Action->text() : QString();
        option.checkType = item.Action && item.Action->isCheckable() ? QStyleOptionMenuItem::NonExclusive
                                                                     : QStyleOptionMenuItem::NotCheckable;
        option.checked = item.Action && item.Action->isChecked();
        option.maxIconWidth = 0;
        option.reservedShortcutWidth = 0;
        const bool enabled = item.Action && item.Action->isEnabled();
        if (DrawItem && DrawItem(painter, item.Action, item.Rect, i == FCurrent))
            continue;
        if (!enabled) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        if (i == FCurrent && enabled)
            option.state |= QStyle::State_Selected;
        option.state &= ~QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
    // Dividing bars: an etched line in the middle of the room left before their column.
    for (const TItem& item : FItems) {
        if (!item.Bar)
            continue;
        const int x = item.Rect.left() - (kBarWidth + 1) / 2;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(x, FMargin, x, height() - FMargin - 1);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(x + 1, FMargin, x + 1, height() - FMargin - 1);
    }
}

int TGridPopupMenu::NextEnabled(int from, int step) const
{
    const int count = static_cast<int>(FItems.size());
    for (int n = 1; n <= count; ++n) {
        const int i = ((from + step * n) % count + count) % count;
        if (FItems[i].Action && FItems[i].Action->isEnabled())
            return i;
    }
    return -1;
}

int TGridPopupMenu::ItemAtCell(int column, int row) const
{
    int best = -1;
    int first = -1;
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Column != column || !FItems[i].Action || !FItems[i].Action->isEnabled())
            continue;
        if (first < 0)
            first = i;
        if (FItems[i].Row <= row)
            best = i; // the row asked for, else the column's nearest enabled item above it
    }
    return best >= 0 ? best : first;
}

bool TGridPopupMenu::Mnemonic(const QString& text)
{
    if (text.isEmpty() || !text.at(0).isLetterOrNumber())
        return false;
    const QChar key = text.at(0).toLower();
    QList<int> matches;
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Action && FItems[i].Action->isEnabled() && MnemonicOf(FItems[i].Action->text()) == key)
            matches.push_back(i);
    }
    if (matches.isEmpty())
        return false;
    if (matches.size() == 1) {
        Trigger(matches.front());
        return true;
    }
    // Several items share the letter: move to the next of them.
    const auto next = std::find_if(matches.begin(), matches.end(), [this](int i) { return i > FCurrent; });
    SetCurrentIndex(next != matches.end() ? *next : matches.front());
    return true;
}

void TGridPopupMenu::keyPressEvent(QKeyEvent* event)
{
    const int count = static_cast<int>(FItems.size());
    if (event->key() == Qt::Key_Escape) {
        if (FHostAction)
            event->ignore(); // the submenu closes and the parent menu keeps the keys
        else
            close();
        return;
    }
    if (count == 0)
        return;
    const int current = FCurrent;
    switch (event->key()) {
    case Qt::Key_Up:
        SetCurrentIndex(NextEnabled(current < 0 ? 0 : current, -1));
        return;
    case Qt::Key_Down:
        SetCurrentIndex(NextEnabled(current < 0 ? count - 1 : current, 1));
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (current < 0) {
            SetCurrentIndex(NextEnabled(-1, 1));
            return;
        }
        // The next column that has an enabled item, wrapping round; inside a submenu Left from the
        // first column goes back to the parent menu.
        const int columns = ColumnCount();
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        if (FHostAction && step < 0 && FItems[current].Column == 0) {
            event->ignore();
            return;
        }
        for (int n = 1; n <= columns; ++n) {
            const int column = ((FItems[current].Column + step * n) % columns + columns) % columns;
            const int target = ItemAtCell(column, FItems[current].Row);
            if (target >= 0) {
                SetCurrentIndex(target);
                break;
            }
        }
        return;
    }
    case Qt::Key_Home:
        SetCurrentIndex(NextEnabled(-1, 1));
        return;
    case Qt::Key_End:
        SetCurrentIndex(NextEnabled(count, -1));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current >= 0)
            Trigger(current);
        return;
    default:
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && Mnemonic(event->text()))
            return;
        QWidget::keyPressEvent(event);
    }
}

int TGridPopupMenu::ItemAt(const QPoint& pos) const
{
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Rect.contains(pos))
            return i;
    }
    return -1;
}

void TGridPopupMenu::focusInEvent(QFocusEvent* event)
{
    if (FCurrent < 0)
        SetCurrentIndex(NextEnabled(-1, 1));
    QWidget::focusInEvent(event);
}

void TGridPopupMenu::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        FPressedInside = true;
        event->accept();
        return;
    }
    if (FHostAction) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press outside the popup closes it, as the base class does.
    if (FNoReplayFor &&
        FNoReplayFor->rect().contains(FNoReplayFor->mapFromGlobal(event->globalPosition().toPoint())))
        setAttribute(Qt::WA_NoMouseReplay);
    close();
}

void TGridPopupMenu::mouseMoveEvent(QMouseEvent* event)
{
    const int index = ItemAt(event->position().toPoint());
    if (index >= 0 && FItems[index].Action && FItems[index].Action->isEnabled())
        SetCurrentIndex(index);
}

void TGridPopupMenu::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool pressedInside = std::exchange(FPressedInside, false);
    // An item released on triggers, also at the end of a drag from the button that opened the menu.
    const int index = ItemAt(pos);
    if (index >= 0) {
        Trigger(index);
        return;
    }
    // Released elsewhere: the release of the click that opened the menu leaves it open; a press
    // in the menu dragged out of it closes it.
    if (!rect().contains(pos) && pressedInside && !FHostAction)
        close();
}

void TGridPopupMenu::leaveEvent(QEvent* event)
{
    SetCurrentIndex(-1);
    QWidget::leaveEvent(event);
}

void TGridPopupMenu::Trigger(int index)
{
    if (index < 0 || index >= FItems.size())
        return;
    QAction* action = FItems[index].Action;
    if (!action || !action->isEnabled())
        return;
    CloseMenus(); // first, as a menu does: the action may open another window
    action->trigger();
}

void TGridPopupMenu::CloseMenus()
{
    if (!FHostAction) {
        close();
        return;
    }
    // The submenu and the menus it opened from are the open popups, the innermost first.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            break; // it refused to close
    }
}
