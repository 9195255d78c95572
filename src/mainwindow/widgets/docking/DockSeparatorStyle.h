#pragma once

// The width of the splitters between docked panels.

#include <QProxyStyle>

/// Proxy style that gives the separators between docks (`PM_DockWidgetSeparatorExtent`) the docking
/// styles' splitter width; every other metric and drawing comes from the base style. Set it on the
/// main window (or the application); the main window owns it.
class TDockSeparatorStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// `base` (owned by this style from now on) or, when null, the application's default style. The
    /// extent starts at the width `SetDockSplitterSize` gives now.
    explicit TDockSeparatorStyle(QStyle* base = nullptr);

    /// Separator width in device-independent pixels, at least 1.
    int SeparatorExtent() const { return FExtent; }
    /// Changes the width and re-lays out every main window drawn with this style.
    void SetSeparatorExtent(int extent);
    /// `SetSeparatorExtent` with the width `SetDockSplitterSize` gives now: 32 with touch-size
    /// splitters, else 7 scaled on screens denser than 96 pixels per inch, else 4. Called after the
    /// touch-size preference changes.
    void ApplyDockSplitterSize();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    int FExtent = 4;
};
