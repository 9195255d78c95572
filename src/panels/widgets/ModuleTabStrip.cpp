/*
 * Lays out and paints a strip of module tabs, in several rows or in one scrolling row with a menu
 * button, and lets mouse, keys and menu choose the current one. FTabs holds the data. Rects()
 * caches the geometry for one width, and FLayoutWidth = -1 marks that cache as stale. Setters that
 * can change sizes go through Relayout, the others just repaint. Choices by mouse, key or menu
 * pass through SetTabIndex, where OnChanging can refuse them and Changed announces them.
 */
#include "panels/widgets/ModuleTabStrip.h"

#include "panels/models/ModuleTabs.h"
#include "platform/widgets/QVHTMLHintWindow.h"

#include <algorithm>

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>

namespace {

/// Pixels: space left and right of the tabs, around a caption, between icon and caption.
constexpr int kMargin = 2;
constexpr int kModuleTabStripPadding = 8;
constexpr int kIconGap = 4;
/// Rows overlap by this many pixels; the bottom line of the strip is 1 pixel.
constexpr int kRowOverlap = 2;
constexpr int kCornerRadius = 4;
constexpr int kModuleTabStripIconSize = 16;

/// A slanted side leans by this share of the tab's height.
constexpr int kSlantDivisor = 3;

/// The outline of a tab in `r` (open at the bottom) for `shape`, the sides leaning by `slant`.
QPainterPath TabOutline(const QRectF& r, TModuleTabShape shape, qreal slant)
{
    QPainterPath path;
    // Runs from the bottom left over the top to the bottom right and is not closed, so stroking it
    // leaves the foot of the tab without a line. Filling closes it implicitly.
    path.moveTo(r.bottomLeft());
    switch (shape) {
    case TModuleTabShape::SingleSlant:
        path.lineTo(r.topLeft());
        path.lineTo(r.right() - slant, r.top());
        break;
    case TModuleTabShape::DoubleSlant:
        path.lineTo(r.left() + slant, r.top());
        path.lineTo(r.right() - slant, r.top());
        break;
    case TModuleTabShape::CutCorner:
        path.lineTo(r.left(), r.top() + kCornerRadius);
        path.lineTo(r.left() + kCornerRadius, r.top());
        path.lineTo(r.right() - kCornerRadius, r.top());
        path.lineTo(r.right(), r.top() + kCornerRadius);
        break;
    case TModuleTabShape::RoundCorners:
        path.lineTo(r.left(), r.top() + kCornerRadius);
        // The corner itself is the control point of the curve, which rounds it off.
        path.quadTo(r.topLeft(), QPointF(r.left() + kCornerRadius, r.top()));
        path.lineTo(r.right() - kCornerRadius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + kCornerRadius));
        break;
    }
    path.lineTo(r.bottomRight());
    return path;
}

} // namespace

// Any number other than 1, 2 or 3, including 0 and negative ones, gives SingleSlant.
TModuleTabShape TabShapeFromSetting(int style)
{
    switch (style) {
    case 1:
        return TModuleTabShape::DoubleSlant;
    case 2:
        return TModuleTabShape::CutCorner;
    case 3:
        return TModuleTabShape::RoundCorners;
    default:
        return TModuleTabShape::SingleSlant;
    }
}

TModuleTabStrip::TModuleTabStrip(QWidget* parent) : QWidget(parent)
{
    // Move events without a pressed button are needed to keep FHotIndex up to date.
    setMouseTracking(true);
    // The strip is reached with the Tab key, while a click on a tab leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);

    FMenuButton = new QToolButton(this);
    FMenuButton->setObjectName(QStringLiteral("TabMenuButton"));
    FMenuButton->setArrowType(Qt::DownArrow);
    FMenuButton->setAutoRaise(true);
    FMenuButton->setFocusPolicy(Qt::NoFocus);
    FMenuButton->setToolTip(tr("All tabs"));
    FMenuButton->hide();
    connect(FMenuButton, &QToolButton::clicked, this, &TModuleTabStrip::ShowTabMenu);
}

// Drops the current tab without asking OnChanging or emitting Changed, so the owner has to deal
// with the empty strip itself.
void TModuleTabStrip::Clear()
{
    FTabs.clear();
    FTabIndex = -1;
    FHotIndex = -1;
    Relayout();
}

// Does not select the new tab: after Clear the current index stays -1 until SetTabIndex is called.
// The returned index is the tab's position, as tabs are appended.
int TModuleTabStrip::AddTab(const TModuleTab& tab)
{
    FTabs.push_back(tab);
    Relayout();
    return Count() - 1;
}

// Accepts -1 for "no current tab". Returns false for an index out of range or a refusal by
// OnChanging, and true without any signal when the tab is already current. Visibility is not
// tested, so a hidden tab can become current.
bool TModuleTabStrip::SetTabIndex(int index)
{
    if (index < -1 || index >= Count())
        return false;
    if (index == FTabIndex)
        return true;
    if (OnChanging && !OnChanging(index))
        return false;
    // Stored before Changed is emitted, so that slots reading the index see the new tab.
    FTabIndex = index;
    if (FSingleLine)
        FLayoutWidth = -1; // the row may have to scroll to the new tab
    update();
    Q_EMIT Changed(index);
    return true;
}

bool TModuleTabStrip::TabVisible(int index) const
{
    return index >= 0 && index < Count() && FTabs[std::size_t(index)].Visible;
}

// Hiding the current tab leaves it current, and no signal is sent.
void TModuleTabStrip::SetTabVisible(int index, bool visible)
{
    if (index < 0 || index >= Count() || FTabs[std::size_t(index)].Visible == visible)
        return;
    FTabs[std::size_t(index)].Visible = visible;
    Relayout();
}

void TModuleTabStrip::SetTabColor(int index, const QColor& color)
{
    if (index < 0 || index >= Count())
        return;
    FTabs[std::size_t(index)].Color = color;
    // Colour does not affect a tab's size, so the cached rectangles stay valid.
    update();
}

void TModuleTabStrip::SetTabIcon(int index, const QIcon& icon)
{
    if (index < 0 || index >= Count())
        return;
    FTabs[std::size_t(index)].Icon = icon;
    // Going from no icon to one, or back, changes the tab's width.
    Relayout();
}

void TModuleTabStrip::SetTabCaption(int index, const QString& caption)
{
    if (index < 0 || index >= Count())
        return;
    FTabs[std::size_t(index)].Caption = caption;
    Relayout();
}

void TModuleTabStrip::SetTabHint(int index, const QString& hint)
{
    if (index >= 0 && index < Count())
        FTabs[std::size_t(index)].Hint = hint;
}

void TModuleTabStrip::SelectNextVisibleTab()
{
    std::vector<bool> visible;
    for (const TModuleTab& tab : FTabs)
        visible.push_back(tab.Visible);
    const int next = NextVisibleTab(visible, FTabIndex);
    // An unchanged index means there is nothing to switch to.
    if (next != FTabIndex)
        SetTabIndex(next);
}

void TModuleTabStrip::ShowAllTabs()
{
    if (FTabs.empty())
        return;
    for (TModuleTab& tab : FTabs)
        tab.Visible = true;
    Relayout();
}

void TModuleTabStrip::ShowFavoriteTabs(const std::vector<bool>& showTabFlags)
{
    if (FTabs.empty())
        return;
    std::vector<bool> flags = showTabFlags;
    // Tabs without a flag count as not chosen, and surplus flags are cut off. The result is read
    // by tab index below, so it needs an element for each tab.
    flags.resize(FTabs.size(), false);
    const std::vector<bool> visible = FavoriteTabVisibility(flags);
    for (std::size_t i = 0; i < FTabs.size(); ++i)
        FTabs[i].Visible = visible[i];
    Relayout();
}

void TModuleTabStrip::SetActiveColor(const QColor& color)
{
    FActiveColor = color;
    update();
}

void TModuleTabStrip::SetTabShape(TModuleTabShape shape)
{
    if (shape == FShape)
        return;
    FShape = shape;
    Relayout(); // slanted sides widen the tabs
}

void TModuleTabStrip::SetAlignTabs(bool align)
{
    if (align == FAlignTabs)
        return;
    FAlignTabs = align;
    Relayout();
}

void TModuleTabStrip::SetSingleLine(bool singleLine)
{
    if (singleLine == FSingleLine)
        return;
    FSingleLine = singleLine;
    // The old scroll position is dropped; layout moves it on again if the current tab needs it.
    FFirstTab = 0;
    Relayout();
}

void TModuleTabStrip::SetFixedTabHeight(int height)
{
    // Zero, and any negative height, means that the height follows the font and icon size.
    height = std::max(height, 0);
    if (height == FFixedTabHeight)
        return;
    FFixedTabHeight = height;
    Relayout();
}

void TModuleTabStrip::ShowTabMenu()
{
    QMenu menu(this);
    for (int i = 0; i < Count(); ++i) {
        const TModuleTab& tab = FTabs[std::size_t(i)];
        if (!tab.Visible)
            continue;
        // A single "&" would mark a shortcut letter and vanish from the text, so "Q&A" is passed
        // as "Q&&A".
        QAction* action = menu.addAction(tab.Icon, QString(tab.Caption).replace(u'&', QStringLiteral("&&")));
        action->setCheckable(true);
        action->setChecked(i == FTabIndex);
        // The index is captured by value. exec() blocks and the menu is destroyed on return, so
        // the connections do not outlive the call.
        connect(action, &QAction::triggered, this, [this, i] { SetTabIndex(i); });
    }
    menu.exec(FMenuButton->mapToGlobal(QPoint(0, FMenuButton->height())));
}

// Returns the cached rectangles, one for each tab, and computes them again if the width or the
// number of tabs differs. Hidden tabs keep an empty rectangle. The reference shows new values
// after the next layout, so don't hold on to it across changes.
const std::vector<QRect>& TModuleTabStrip::Rects() const
{
    // A widget not shown yet gets no resize event: the width is checked here.
    if (FLayoutWidth != width() || FRects.size() != FTabs.size()) {
        FRects = Layout(width(), &FRowCount);
        FLayoutWidth = width();
    }
    return FRects;
}

int TModuleTabStrip::RowCount() const
{
    // Called for its side effect: a stale cache is renewed and FRowCount with it.
    Rects();
    return FRowCount;
}

int TModuleTabStrip::TabAt(const QPoint& pos) const
{
    // Rows overlap: a later row is drawn over an earlier one, so it wins.
    for (int i = Count() - 1; i >= 0; --i)
        if (Rects()[std::size_t(i)].contains(pos))
            return i;
    return -1;
}

QRect TModuleTabStrip::TabRect(int index) const
{
    if (index < 0 || index >= Count())
        return QRect();
    return Rects()[std::size_t(index)];
}

QFont TModuleTabStrip::CaptionFont(bool current) const
{
    QFont f = font();
    f.setBold(current);
    return f;
}

int TModuleTabStrip::TabHeight() const
{
    if (FFixedTabHeight > 0)
        return FFixedTabHeight;
    // With a bold font 16 pixels high this is max(16, 16) + 8 = 24; with one of 19 pixels it is
    // 27.
    return std::max(QFontMetrics(CaptionFont(true)).height(), kModuleTabStripIconSize) + 8;
}

int TModuleTabStrip::Slant() const
{
    switch (FShape) {
    case TModuleTabShape::SingleSlant:
    case TModuleTabShape::DoubleSlant:
        // A tab 24 pixels high leans by 8.
        return TabHeight() / kSlantDivisor;
    default:
        return 0;
    }
}

int TModuleTabStrip::TabWidth(const TModuleTab& tab) const
{
    // Measured bold, so that the rows do not move when the current tab changes.
    int width = QFontMetrics(CaptionFont(true)).horizontalAdvance(tab.Caption) + 2 * kModuleTabStripPadding;
    if (!tab.Icon.isNull())
        width += kModuleTabStripIconSize + kIconGap;
    // A caption of 50 pixels with an icon takes 50 + 16 + 16 + 4 = 86. With a slant of 8 that
    // makes 94 for SingleSlant and 102 for DoubleSlant, which leans on both sides.
    return width + (FShape == TModuleTabShape::DoubleSlant ? 2 : 1) * Slant();
}

// Fills rows from left to right in tab order and starts a new one when the next tab would pass the
// right margin. The result has one rectangle for each tab, empty for hidden ones, so that indexes
// match FTabs. The row count goes to `rows` unless that is null.
std::vector<QRect> TModuleTabStrip::Layout(int width, int* rows) const
{
    if (FSingleLine) {
        std::vector<QRect> rects = SingleLineLayout(width);
        if (rows)
            *rows = std::any_of(FTabs.begin(), FTabs.end(), [](const TModuleTab& t) { return t.Visible; })
                        ? 1
                        : 0;
        return rects;
    }
    std::vector<QRect> rects(FTabs.size());
    const int height = TabHeight();
    const int right = std::max(width - kMargin, kMargin + 1);
    std::vector<std::vector<std::size_t>> rowTabs;
    int x = kMargin;
    for (std::size_t i = 0; i < FTabs.size(); ++i) {
        if (!FTabs[i].Visible)
            continue;
        const int w = TabWidth(FTabs[i]);
        // A tab wider than the strip is still placed, on a row of its own, rather than dropped.
        if (rowTabs.empty() || (!rowTabs.back().empty() && x + w > right)) {
            rowTabs.emplace_back();
            x = kMargin;
        }
        // Because of the overlap, rows of 24 pixels start at 0, 22, 44 and so on.
        rects[i] = QRect(x, int(rowTabs.size() - 1) * (height - kRowOverlap), w, height);
        rowTabs.back().push_back(i);
        x += w;
    }
    // A single row keeps its natural widths.
    if (FAlignTabs && rowTabs.size() > 1) {
        // Every row is widened to the strip's width, the room shared out among its tabs.
        for (const std::vector<std::size_t>& row : rowTabs) {
            const int used = rects[row.back()].right() + 1 - kMargin;
            const int spare = std::max(right - kMargin - used, 0);
            int left = kMargin;
            for (std::size_t k = 0; k < row.size(); ++k) {
                QRect& r = rects[row[k]];
                // The difference of two rounded-down shares hands out the whole rest without
                // losing a pixel: 10 spare pixels over three tabs give 3, 3 and 4.
                const int extra = spare * int(k + 1) / int(row.size()) - spare * int(k) / int(row.size());
                r = QRect(left, r.top(), r.width() + extra, r.height());
                left = r.right() + 1;
            }
        }
    }
    if (rows)
        *rows = int(rowTabs.size());
    return rects;
}

// Places one row starting at a scroll position, which it moves only as far as needed to show the
// current tab and to avoid wasted room at the end. Tabs scrolled out on either side get an empty
// rectangle, so TabAt cannot hit them.
std::vector<QRect> TModuleTabStrip::SingleLineLayout(int width) const
{
    std::vector<QRect> rects(FTabs.size());
    const int height = TabHeight();
    const int right = std::max(width - kMargin - height, kMargin + 1); // the menu button's room
    // A width of 0 marks a hidden tab in all the loops below.
    std::vector<int> widths(FTabs.size(), 0);
    for (std::size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i].Visible)
            widths[i] = TabWidth(FTabs[i]);
    // Gives the index of the last tab that fits when the row starts at `first`. The first visible
    // tab counts even if it is too wide, so the row is not left blank. With no visible tab from
    // there on, the result is first - 1.
    const auto lastFitting = [&](int first) {
        int x = kMargin;
        int last = first - 1;
        for (int i = first; i < Count(); ++i) {
            if (!widths[std::size_t(i)])
                continue;
            if (x + widths[std::size_t(i)] > right && last >= first)
                break;
            x += widths[std::size_t(i)];
            last = i;
        }
        return last;
    };
    // The remembered position may lie past the end after tabs were cleared. The inner std::max
    // keeps the range valid for an empty strip.
    int first = std::clamp(FFirstTab, 0, std::max(Count() - 1, 0));
    if (TabVisible(FTabIndex)) {
        if (FTabIndex < first)
            first = FTabIndex;
        // With tabs of 100 pixels and `right` at 250, two fit. For tab 3 to be current, `first`
        // goes from 0 to 2, where tabs 2 and 3 are shown.
        while (first < FTabIndex && lastFitting(first) < FTabIndex)
            ++first;
    }
    // Scrolled further than needed: show as many tabs as fit before the first.
    int lastVisible = Count() - 1;
    // Hidden tabs at the end must not count, or the test below could not be met and the row would
    // stay scrolled.
    while (lastVisible >= 0 && !widths[std::size_t(lastVisible)])
        --lastVisible;
    // Steps back only while the last visible tab still fits, so the current tab cannot be pushed
    // out on the right.
    while (first > 0 && lastFitting(first - 1) >= lastVisible)
        --first;
    // Remembered as the starting point of the next layout, so the row does not jump when it is
    // computed again.
    FFirstTab = first;
    int x = kMargin;
    const int last = lastFitting(first);
    for (int i = first; i <= last; ++i) {
        if (!widths[std::size_t(i)])
            continue;
        rects[std::size_t(i)] = QRect(x, 0, widths[std::size_t(i)], height);
        x += widths[std::size_t(i)];
    }
    return rects;
}

// Shows the button whenever the single row has a visible tab, even if all of them fit. Its side
// equals the tab height, which is the room SingleLineLayout keeps free on the right.
void TModuleTabStrip::PlaceMenuButton()
{
    const bool show =
        FSingleLine && std::any_of(FTabs.begin(), FTabs.end(), [](const TModuleTab& t) { return t.Visible; });
    if (show) {
        const int side = TabHeight();
        FMenuButton->setGeometry(width() - kMargin - side, 0, side, side);
    }
    FMenuButton->setVisible(show);
}

int TModuleTabStrip::heightForWidth(int width) const
{
    int rows = 0;
    Layout(width, &rows);
    if (rows == 0)
        return kMargin;
    // Two rows of 24 pixels need 2 * 22 + 2 + 1 = 47, one row 25. The final pixel is the strip's
    // bottom line.
    return rows * (TabHeight() - kRowOverlap) + kRowOverlap + 1;
}

// The width at which all visible tabs stand in one row: their widths plus both margins, which
// Layout accepts because a tab may end exactly at the right limit.
QSize TModuleTabStrip::sizeHint() const
{
    int width = 2 * kMargin;
    for (const TModuleTab& tab : FTabs)
        if (tab.Visible)
            width += TabWidth(tab);
    return {width, heightForWidth(width)};
}

QSize TModuleTabStrip::minimumSizeHint() const
{
    return {2 * kMargin + 40, heightForWidth(width())};
}

void TModuleTabStrip::Relayout()
{
    // The cache is marked stale first, since the repaint and any hit test that follow read it
    // through Rects().
    FLayoutWidth = -1;
    const int height = heightForWidth(width());
    // setFixedHeight can cause a resize event that calls Relayout again. The second pass finds
    // both values equal and stops there. The minimum is compared too, as the height alone may
    // match before it was ever fixed.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height); // the owner's layout gives the strip exactly the rows it needs
    PlaceMenuButton();
    updateGeometry();
    update();
}

void TModuleTabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TModuleTabStrip::changeEvent(QEvent* event)
{
    // The new font or style changes text measurements and with them widths, rows and the strip's
    // height.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Relayout();
}

bool TModuleTabStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = TabAt(help->pos());
        if (index >= 0 && !FTabs[std::size_t(index)].Hint.isEmpty())
            QToolTip::showText(help->globalPos(), FTabs[std::size_t(index)].Hint, this, TabRect(index),
                               TQVHTMLHintWindow::kHintDisplayTime);
        else
            QToolTip::hideText();
        // Handled even without a hint, so the event does not go on to the parent and bring up its
        // tooltip.
        return true;
    }
    return QWidget::event(event);
}

void TModuleTabStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor stripColor = pal.color(QPalette::Window);
    const QColor border = pal.color(QPalette::Mid);
    const int baseline = height() - 1;

    // The line the tabs stand on; the current tab opens it towards the page.
    p.setPen(QPen(border, 1));
    // The half pixel centres the one-pixel pen on a pixel row; with antialiasing on, the line
    // would otherwise blur over two.
    p.drawLine(QPointF(0, baseline + 0.5), QPointF(width(), baseline + 0.5));

    const int slant = Slant();
    // Only DoubleSlant leans on the left, so only there does the content have to move in on that
    // side.
    const int leftLean = FShape == TModuleTabShape::DoubleSlant ? slant : 0;
    const int inset = std::max(kCornerRadius, slant);
    const auto paintTab = [&](int i) {
        const TModuleTab& tab = FTabs[std::size_t(i)];
        const bool current = i == FTabIndex;
        QRectF r = Rects()[std::size_t(i)];
        r.adjust(0.5, 0.5, -0.5, 0);
        if (!current)
            r.adjust(0, 2, 0, 0); // the current tab stands out a little
        const QPainterPath path = TabOutline(r, FShape, slant);

        QColor own = current ? FActiveColor : tab.Color;
        // An unset colour is invalid and falls back to the palette.
        if (!own.isValid())
            own = current ? pal.color(QPalette::Button) : pal.color(QPalette::Light);
        // Shaded from the tab's own colour at the top to the strip's colour at the bottom.
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, own);
        gradient.setColorAt(1, stripColor);
        p.fillPath(path, gradient);
        if (i == FHotIndex && !current) {
            QColor hot = pal.color(QPalette::Highlight);
            hot.setAlpha(40);
            p.fillPath(path, hot);
        }
        p.setPen(QPen(border, 1));
        p.drawPath(path);
        if (current) {
            // Open the baseline under the current tab and mark it with the highlight colour on top.
            p.setPen(QPen(stripColor, 1));
            // Paints over the strip's bottom line in the background colour, so the tab seems to
            // run into the page.
            p.drawLine(QPointF(r.left() + 1, baseline + 0.5), QPointF(r.right() - 1, baseline + 0.5));
            p.setPen(QPen(pal.color(QPalette::Highlight), 2));
            p.drawLine(QPointF(r.left() + (leftLean ? inset : kCornerRadius), r.top() + 1),
                       QPointF(r.right() - inset, r.top() + 1));
        }

        // Keeps icon and caption clear of the slanted sides, matching the room that TabWidth adds
        // for them.
        QRect content = r.toAlignedRect().adjusted(kModuleTabStripPadding + leftLean, 0,
                                                   -kModuleTabStripPadding - slant, 0);
        if (!tab.Icon.isNull()) {
            const QRect iconRect(content.left(), content.center().y() - kModuleTabStripIconSize / 2 + 1,
                                 kModuleTabStripIconSize, kModuleTabStripIconSize);
            tab.Icon.paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            // The caption is centred in what the icon leaves free, not in the whole tab.
            content.setLeft(iconRect.right() + 1 + kIconGap);
        }
        p.setFont(CaptionFont(current));
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // Other tabs begin two pixels lower, so their caption moves down by one to stay centred.
        p.drawText(content.adjusted(0, current ? 0 : 1, 0, 0), Qt::AlignCenter | Qt::TextSingleLine,
                   tab.Caption);
    };

    for (int i = 0; i < Count(); ++i)
        if (FTabs[std::size_t(i)].Visible && i != FTabIndex)
            paintTab(i);
    // Painted last, so that the current tab lies over its neighbours and over an overlapping row.
    if (TabVisible(FTabIndex))
        paintTab(FTabIndex);
}

void TModuleTabStrip::mousePressEvent(QMouseEvent* event)
{
    const int index = TabAt(event->position().toPoint());
    // Sent before the selection changes and for any button, with -1 beside the tabs. A slot
    // therefore still finds the previous tab current, and SetTabIndex checks the index again
    // should the slot have removed tabs.
    Q_EMIT TabMousePressed(index, event->button(), event->globalPosition().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0)
        SetTabIndex(index);
    event->accept();
}

void TModuleTabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    // Reports the tab under the pointer at release, which need not be the one pressed, or -1
    // outside the tabs.
    Q_EMIT TabMouseReleased(TabAt(event->position().toPoint()), event->button(),
                            event->globalPosition().toPoint());
    event->accept();
}

void TModuleTabStrip::mouseMoveEvent(QMouseEvent* event)
{
    const int hot = TabAt(event->position().toPoint());
    // Repaints only when the pointer enters another tab, not on each move.
    if (hot != FHotIndex) {
        FHotIndex = hot;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TModuleTabStrip::leaveEvent(QEvent* event)
{
    // No further move event arrives once the pointer is outside, so the highlight is removed here.
    if (FHotIndex != -1) {
        FHotIndex = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void TModuleTabStrip::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (step == 0 || Count() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Skips hidden tabs and stops at the ends without wrapping. With no current tab, Right starts
    // at tab 0, while Left starts below 0 and finds nothing.
    for (int i = FTabIndex + step; i >= 0 && i < Count(); i += step) {
        if (FTabs[std::size_t(i)].Visible) {
            SetTabIndex(i);
            // Only the nearest visible tab is tried, even if OnChanging refuses it.
            break;
        }
    }
    // An arrow key counts as handled at the ends too, so it does not reach the parent.
    event->accept();
}
