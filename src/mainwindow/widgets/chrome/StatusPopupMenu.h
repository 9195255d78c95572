#pragma once

// A pop-up menu that opens upwards over the status bar (TStatusPopupMenu).

#include <QMenu>
#include <QPointer>

/// A pop-up menu whose bottom edge stands at the top of `HeightAdjustComponent` (the status bar) when
/// that is set, however it is opened (a tool button's drop-down, `popup`, `exec`), so that it opens
/// upwards above the bar instead of over it, and keeps it there while the bar moves or changes its
/// height. Without room above, its top stays on the screen.
/// Without `HeightAdjustComponent` it opens as any menu does.
class TStatusPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TStatusPopupMenu(QWidget* parent = nullptr);

    QWidget* HeightAdjustComponent() const { return FHeightAdjustComponent; }
    void SetHeightAdjustComponent(QWidget* Component) { FHeightAdjustComponent = Component; }

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    /// Puts the bottom edge at the top of `HeightAdjustComponent` (a visible one).
    void AlignBottom();

    QPointer<QWidget> FHeightAdjustComponent;
};
