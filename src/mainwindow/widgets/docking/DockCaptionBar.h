#pragma once

// The caption bar of a docked panel: drawn in one of the two docking styles, with the gripper while
// the layout may be rearranged, the shortened caption text and the maximise, auto-hide and hide
// buttons at its right.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QDockWidget;
class QToolButton;

/// Width of a text in pixels, as the font in use measures it.
using TTextWidth = std::function<int(const QString&)>;

/// The longest start of `text` that fits `available` pixels: the text itself when it fits, else
/// characters dropped from its end and "..." appended; empty when not even "..." fits. `shortened`
/// (optional) tells whether characters were dropped or the result is empty.
QString ShortenCaptionText(const QString& text, int available, const TTextWidth& width,
                           bool* shortened = nullptr);

/// A dock's title as a caption shows it: the title keeps "&&" for a literal "&" (the dock tabs read
/// it as a mnemonic marker), so "&&" becomes "&" and a lone "&" is dropped.
QString DockCaptionDisplayText(const QString& title);

/// The caption drawing of the docking styles: `ThemedQV1` fills and grips from the current style and
/// palette, `NonThemedQV1` paints the toolbars' gradient.
enum class TDockCaptionStyle
{
    ThemedQV1,
    NonThemedQV1,
};

/// Where the caption text lies and what is drawn of it, in the bar's coordinates.
struct TDockCaptionText
{
    /// The text's area: from the text start to the end of the free room left of the buttons.
    QRect TextRect;
    /// The caption as drawn (possibly shortened).
    QString Text;
    /// True when the text start lies before the area's end and the caption was not shortened.
    bool FitText = false;
};

/// Title-bar widget of one `QDockWidget` (give it to `QDockWidget::setTitleBarWidget`). The caption
/// follows the dock's window title. The docking layer owns the decisions: it sets the style, the
/// lock, the focus look, the maximised look, whether auto-hide is offered and whether the panel may
/// be dragged, and acts on the buttons' signals.
class TDockCaptionBar : public QWidget
{
    Q_OBJECT

public:
    /// `dock` becomes the parent; the bar does not install itself as its title bar.
    explicit TDockCaptionBar(QDockWidget* dock);

    void SetCaptionStyle(TDockCaptionStyle style);
    TDockCaptionStyle CaptionStyle() const { return FStyle; }
    /// The docking style's sizes: caption text heights in pixels, plain and active (0: the height of
    /// the bar's font), and the smallest button glyph in pixels (the glyphs also grow with the font).
    void SetStyleMetrics(int FontHeight, int ActiveFontHeight, int GlyphSize);
    /// While unlocked the themed style draws the gripper before the text.
    void SetLocked(bool locked);
    bool Locked() const { return FLocked; }
    /// The dock holds the focus: the caption is drawn in the active (bold) font.
    void SetActive(bool active);
    bool Active() const { return FActive; }
    /// The maximise button shows the restore look while the panel is maximised.
    void SetMaximized(bool maximized);
    bool Maximized() const { return FMaximized; }
    /// The auto-hide button is shown only while auto-hide is offered.
    void SetAutoHideAllowed(bool allowed);
    bool AutoHideAllowed() const { return FAutoHideAllowed; }
    /// When false the bar keeps mouse presses and double-clicks from the dock, so it neither drags
    /// nor floats.
    void SetDragEnabled(bool enabled);
    bool DragEnabled() const { return FDragEnabled; }

    QString Caption() const;
    /// The text layout for the present size, font and state.
    TDockCaptionText CaptionText() const;
    /// True when the whole caption fits (see `TDockCaptionText::FitText`).
    bool FitText() const { return CaptionText().FitText; }
    /// True when the gripper is drawn.
    bool GripperShown() const;

    QToolButton* MaximizeButton() const { return FMaximizeButton; }
    QToolButton* AutoHideButton() const { return FAutoHideButton; }
    QToolButton* CloseButton() const { return FCloseButton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void MaximizeClicked();
    void AutoHideClicked();
    void CloseClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QFont CaptionFont() const { return CaptionFont(FActive); }
    QFont CaptionFont(bool active) const;
    /// Glyph size of the buttons in pixels: 14 at the default font, growing with the font.
    int GlyphSize() const;
    int ButtonSize() const { return GlyphSize() + 4; }
    void UpdateButtons();
    void LayoutButtons();
    /// Left edge of the leftmost visible button (the caption's right end when none is visible).
    int ButtonsLeft() const;
    void PaintBackground(QPainter& painter, const QRect& rect) const;
    /// Presses pass to the dock (which starts a drag) only when dragging is allowed.
    void FilterMouse(QMouseEvent* event);

    QPointer<QDockWidget> FDock;
    TDockCaptionStyle FStyle = TDockCaptionStyle::ThemedQV1;
    bool FLocked = true;
    bool FActive = false;
    bool FMaximized = false;
    bool FAutoHideAllowed = false;
    bool FDragEnabled = false;
    int FFontHeight = 0;
    int FActiveFontHeight = 0;
    int FMinimumGlyphSize;
    QToolButton* FMaximizeButton = nullptr;
    QToolButton* FAutoHideButton = nullptr;
    QToolButton* FCloseButton = nullptr;
    /// The buttons have the style's icons, the maximise button those for FIconsMaximized.
    bool FIconsSet = false;
    bool FIconsMaximized = false;
    /// What sizeHint measured, and the width minimumSizeHint gives; invalid until it measures again.
    mutable QSize FSizeHint;
    mutable int FMinimumWidth = 0;
};
