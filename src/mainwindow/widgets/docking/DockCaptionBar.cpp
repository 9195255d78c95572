#include "mainwindow/widgets/docking/DockCaptionBar.h"

#include "mainwindow/widgets/window/MainHelpers.h"
#include "panels/widgets/AudioMeterPaint.h"

#include <QDockWidget>
#include <QEvent>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

namespace {

/// How many lightness steps darker than the button face the plain style's outline is.
constexpr int kPlainOutlineDarker = 25;
/// Text start from the caption's left edge with and without the gripper.
constexpr int kTextStartWithGripper = 12;
constexpr int kTextStartPlain = 5;
/// The gripper's box, from the caption's left and top (and bottom) edges.
constexpr int kGripperLeft = 3;
constexpr int kGripperRight = 9;
constexpr int kGripperInset = 4;
/// Caption button glyphs at the default font's line height (pixels).
constexpr int kDesignGlyphSize = 14;
constexpr int kDesignLineHeight = 14;
/// Room between the buttons, right of the last one and above and below the text.
constexpr int kButtonSpacing = 1;
constexpr int kButtonMargin = 2;
constexpr int kDockCaptionBarVerticalPadding = 3;
/// Room kept between the caption text and the first button.
constexpr int kTextButtonGap = 3;

const QString kEllipsis = QStringLiteral("...");

QToolButton* MakeButton(QWidget* parent, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

/// The prefix length `n` adjusted so it does not split a surrogate pair.
qsizetype WholeCharacters(const QString& text, qsizetype n)
{
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n;
    return n;
}

} // namespace

QString ShortenCaptionText(const QString& text, int available, const TTextWidth& width, bool* shortened)
{
    if (width(text) <= available) {
        if (shortened)
            *shortened = false;
        return text;
    }
    if (shortened)
        *shortened = true;
    // The widths of prefix + "..." grow with the prefix: find the longest one that fits by halving.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    if (width(kEllipsis) > available)
        return {};
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (width(text.left(WholeCharacters(text, mid)) + kEllipsis) <= available)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(WholeCharacters(text, low)) + kEllipsis;
}

TDockCaptionBar::TDockCaptionBar(QDockWidget* dock)
    : QWidget(dock), FDock(dock), FMinimumGlyphSize(kDesignGlyphSize)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    FMaximizeButton = MakeButton(this, tr("Maximize/Restore"));
    FAutoHideButton = MakeButton(this, tr("Auto Hide"));
    FCloseButton = MakeButton(this, tr("Hide"));
    connect(FMaximizeButton, &QToolButton::clicked, this, &TDockCaptionBar::MaximizeClicked);
    connect(FAutoHideButton, &QToolButton::clicked, this, &TDockCaptionBar::AutoHideClicked);
    connect(FCloseButton, &QToolButton::clicked, this, &TDockCaptionBar::CloseClicked);
    if (dock)
        connect(dock, &QDockWidget::windowTitleChanged, this, [this] {
            FSizeHint = QSize();
            updateGeometry();
            update();
        });
    UpdateButtons();
}

void TDockCaptionBar::SetCaptionStyle(TDockCaptionStyle style)
{
    if (FStyle == style)
        return;
    FStyle = style;
    update();
}

void TDockCaptionBar::SetStyleMetrics(int FontHeight, int ActiveFontHeight, int GlyphSize)
{
    if (FFontHeight == FontHeight && FActiveFontHeight == ActiveFontHeight && FMinimumGlyphSize == GlyphSize)
        return;
    FFontHeight = FontHeight;
    FActiveFontHeight = ActiveFontHeight;
    FMinimumGlyphSize = GlyphSize;
    UpdateButtons();
    updateGeometry();
}

void TDockCaptionBar::SetLocked(bool locked)
{
    if (FLocked == locked)
        return;
    FLocked = locked;
    update();
}

void TDockCaptionBar::SetActive(bool active)
{
    if (FActive == active)
        return;
    FActive = active;
    FSizeHint = QSize();
    updateGeometry();
    update();
}

void TDockCaptionBar::SetMaximized(bool maximized)
{
    if (FMaximized == maximized)
        return;
    FMaximized = maximized;
    UpdateButtons();
}

void TDockCaptionBar::SetAutoHideAllowed(bool allowed)
{
    if (FAutoHideAllowed == allowed)
        return;
    FAutoHideAllowed = allowed;
    UpdateButtons();
}

void TDockCaptionBar::SetDragEnabled(bool enabled)
{
    FDragEnabled = enabled;
}

QString DockCaptionDisplayText(const QString& title)
{
    QString text;
    text.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u'&') {
            if (i + 1 < title.size() && title[i + 1] == u'&')
                text += title[++i];
            continue;
        }
        text += title[i];
    }
    return text;
}

QString TDockCaptionBar::Caption() const
{
    return DockCaptionDisplayText(FDock ? FDock->windowTitle() : windowTitle());
}

bool TDockCaptionBar::GripperShown() const
{
    return FStyle == TDockCaptionStyle::ThemedQV1 && !FLocked;
}

QFont TDockCaptionBar::CaptionFont(bool active) const
{
    QFont f = font();
    if (const int height = active ? FActiveFontHeight : FFontHeight; height > 0)
        f.setPixelSize(height);
    if (active)
        f.setBold(true);
    return f;
}

int TDockCaptionBar::GlyphSize() const
{
    const int lineHeight = QFontMetrics(CaptionFont(false)).height();
    return std::max(FMinimumGlyphSize, lineHeight * kDesignGlyphSize / kDesignLineHeight);
}

TDockCaptionText TDockCaptionBar::CaptionText() const
{
    const QRect caption = rect();
    const int start = caption.left() + (GripperShown() ? kTextStartWithGripper : kTextStartPlain);
    const int maxTextWidth = ButtonsLeft() - kTextButtonGap - caption.left();
    const int end = caption.left() + std::min(caption.width(), maxTextWidth);
    TDockCaptionText result;
    result.TextRect = QRect(start, caption.top(), std::max(0, end - start), caption.height());
    if (start >= end)
        return result;
    const QFontMetrics metrics(CaptionFont());
    bool shortened = false;
    result.Text = ShortenCaptionText(
        Caption(), end - start, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); },
        &shortened);
    result.FitText = !shortened;
    return result;
}

void TDockCaptionBar::UpdateButtons()
{
    // The font, the glyphs or the buttons shown change the size the bar asks for.
    FSizeHint = QSize();
    // Looked up only when the style or the maximised look changed: a look-up reads image files, and a
    // layout that is loaded updates the buttons of every panel twice.
    if (!FIconsSet || FIconsMaximized != FMaximized) {
        QStyle* s = style();
        FMaximizeButton->setIcon(
            FMaximized ? QIcon::fromTheme(QStringLiteral("window-restore"),
                                          s->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, this))
                       : QIcon::fromTheme(QStringLiteral("window-maximize"),
                                          s->standardIcon(QStyle::SP_TitleBarMaxButton, nullptr, this)));
        if (!FIconsSet) {
            FAutoHideButton->setIcon(QIcon::fromTheme(
                QStringLiteral("window-pin"), s->standardIcon(QStyle::SP_TitleBarMinButton, nullptr, this)));
            FCloseButton->setIcon(
                QIcon::fromTheme(QStringLiteral("window-close"),
                                 s->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this)));
        }
        FIconsSet = true;
        FIconsMaximized = FMaximized;
    }
    FAutoHideButton->setVisible(FAutoHideAllowed);
    LayoutButtons();
    update();
}

void TDockCaptionBar::LayoutButtons()
{
    const int glyph = GlyphSize();
    const int size = ButtonSize();
    int right = width() - kButtonMargin;
    const int top = (height() - size) / 2;
    for (QToolButton* button : {FCloseButton, FAutoHideButton, FMaximizeButton}) {
        button->setIconSize(QSize(glyph, glyph));
        button->setFixedSize(size, size);
        if (button->isHidden())
            continue;
        right -= size;
        button->move(right, top);
        right -= kButtonSpacing;
    }
}

int TDockCaptionBar::ButtonsLeft() const
{
    // Worked out rather than read from the buttons: a hidden bar gets its resize event only when
    // shown, and the text layout is asked for before that.
    int left = width() - kButtonMargin + kButtonSpacing;
    for (QToolButton* button : {FCloseButton, FAutoHideButton, FMaximizeButton})
        if (!button->isHidden())
            left -= ButtonSize() + kButtonSpacing;
    return std::min(left, width());
}

QSize TDockCaptionBar::sizeHint() const
{
    // Kept until the caption, the font or the buttons change: the main window's layout asks every
    // dock's caption for it on each pass, and measuring the text each time made placing many
    // panels slow.
    if (FSizeHint.isValid())
        return FSizeHint;
    const QFontMetrics metrics(CaptionFont());
    const int button = ButtonSize();
    const int height = std::max(metrics.height(), button) + 2 * kDockCaptionBarVerticalPadding;
    int buttons = 0;
    for (QToolButton* b : {FCloseButton, FAutoHideButton, FMaximizeButton})
        if (!b->isHidden())
            buttons += button + kButtonSpacing;
    FSizeHint = {kTextStartWithGripper + metrics.horizontalAdvance(Caption()) + buttons + kButtonMargin,
                 height};
    FMinimumWidth = kTextStartWithGripper + 3 * (button + kButtonSpacing) + kButtonMargin;
    return FSizeHint;
}

QSize TDockCaptionBar::minimumSizeHint() const
{
    // Only the buttons need room across; the caption shortens.
    const QSize hint = sizeHint();
    return {FMinimumWidth, hint.height()};
}

void TDockCaptionBar::PaintBackground(QPainter& painter, const QRect& rect) const
{
    QColor pen;
    if (FStyle == TDockCaptionStyle::ThemedQV1) {
        // The fill reaches down over the dock's height so a themed gradient has the panel's scale;
        // the clipping keeps it inside the caption.
        QStyleOptionToolBar option;
        option.initFrom(this);
        option.rect = rect;
        if (FDock)
            option.rect.setBottom(std::max(rect.bottom(), FDock->height() - 1));
        option.state |= QStyle::State_Horizontal;
        option.toolBarArea = Qt::TopToolBarArea;
        option.positionOfLine = QStyleOptionToolBar::OnlyOne;
        option.positionWithinLine = QStyleOptionToolBar::OnlyOne;
        painter.fillRect(rect, palette().button());
        style()->drawControl(QStyle::CE_ToolBar, &option, &painter, this);
        pen = palette().color(QPalette::Dark);
    } else {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        const QColor face = palette().color(QPalette::Button);
        gradient.setColorAt(0, ToolbarGradientStartColor(face));
        gradient.setColorAt(1, ToolbarGradientStopColor(face));
        painter.fillRect(rect, gradient);
        pen = LightnessSteps(face, -kPlainOutlineDarker);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TDockCaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect caption = rect();
    painter.setClipRect(caption);
    PaintBackground(painter, caption);
    if (GripperShown()) {
        QStyleOption grip;
        grip.initFrom(this);
        grip.rect = QRect(QPoint(caption.left() + kGripperLeft, caption.top() + kGripperInset),
                          QPoint(caption.left() + kGripperRight - 1, caption.bottom() - kGripperInset));
        grip.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &grip, &painter, this);
    }
    const TDockCaptionText text = CaptionText();
    if (!text.Text.isEmpty()) {
        painter.setFont(CaptionFont());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(text.TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.Text);
    }
    painter.setClipping(false);
}

void TDockCaptionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void TDockCaptionBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::StyleChange:
        FIconsSet = false;
        UpdateButtons();
        updateGeometry();
        break;
    case QEvent::FontChange:
        UpdateButtons();
        updateGeometry();
        break;
    case QEvent::WindowTitleChange: // a bar of no dock shows its own title
        FSizeHint = QSize();
        updateGeometry();
        update();
        break;
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
}

void TDockCaptionBar::FilterMouse(QMouseEvent* event)
{
    // An ignored event travels on to the dock, whose title area starts the drag or the floating.
    if (FDragEnabled)
        event->ignore();
    else
        event->accept();
}

void TDockCaptionBar::mousePressEvent(QMouseEvent* event)
{
    FilterMouse(event);
}

void TDockCaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    FilterMouse(event);
}

void TDockCaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    FilterMouse(event);
}

void TDockCaptionBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    FilterMouse(event);
}
