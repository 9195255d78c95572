/*
 * Lays toolbar bands out left to right, starting a new row when the width runs out, and derives
 * the bar's height from the resulting tops. Packing works on a copy, so the former places stay
 * available for deciding whether the new layout is needed at all.
 */
#include "mainwindow/state/ToolbarRows.h"

#include <algorithm>
#include <numeric>

std::vector<TToolbarBand> PackToolbarBands(const std::vector<TToolbarBand>& Bands, int ClientWidth, bool Wrap,
                                           bool KeepPlaces, const TToolbarMetrics& Metrics)
{
    std::vector<int> order(Bands.size());
    std::iota(order.begin(), order.end(), 0);
    // Only indexes are sorted, so the result keeps the caller's order; hidden bands go last and
    // cannot push visible ones along.
    if (Wrap)
        std::stable_sort(order.begin(), order.end(), [&Bands](int a, int b) {
            const TToolbarBand& x = Bands[std::size_t(a)];
            const TToolbarBand& y = Bands[std::size_t(b)];
            if (x.Visible != y.Visible)
                return x.Visible;
            if (x.Top != y.Top)
                return x.Top < y.Top;
            return x.Left < y.Left;
        });

    std::vector<TToolbarBand> packed = Bands;
    int x = 0;
    int y = 0;
    for (const int i : order) {
        TToolbarBand& band = packed[std::size_t(i)];
        const int advance = Metrics.AdjustLeft + band.Width + Metrics.AdjustBorder;
        // Two bands 100 and 80 wide advance by 113 and 93; at width 200 the second wraps to left
        // 11, top 36. Testing x keeps an overwide first band from leaving an empty row.
        if (x > 0 && ClientWidth < x + advance) {
            x = 0;
            y += Metrics.RowHeight;
        }
        band.Left = x + Metrics.AdjustLeft;
        band.Top = y + Metrics.AdjustBorder;
        if (!Wrap)
            band.Visible = true;
        x += advance;
    }

    if (Wrap && KeepPlaces) {
        bool moved = false;
        for (std::size_t i = 0; i < Bands.size(); ++i)
            moved = moved || (Bands[i].Visible && packed[i].Top != Bands[i].Top);
        // Wrapping that changes no row leaves the bands exactly where the user put them.
        if (!moved && ToolbarBandsHeight(packed, Metrics) == ToolbarBandsHeight(Bands, Metrics))
            return Bands;
    }
    return packed;
}

int ToolbarBandsHeight(const std::vector<TToolbarBand>& Bands, const TToolbarMetrics& Metrics)
{
    int rows = 0;
    // Top 36 gives (36 - 2) / 34 + 1 = 2 rows, so 68 pixels.
    for (const TToolbarBand& band : Bands)
        if (band.Visible)
            rows = std::max(rows, (std::max(band.Top - Metrics.AdjustBorder, 0)) / Metrics.RowHeight + 1);
    return rows * Metrics.RowHeight;
}
