#pragma once

// Where the main window's toolbar bands stand: the bands sit in rows of the control bar, each at a
// left and top offset inside its row, and are packed again onto as many rows as the window's width
// needs. No window is needed; positions are in the control bar's pixels.

#include <vector>

/// One band's place and width as the control bar keeps them.
struct TToolbarBand
{
    bool Visible = true;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    friend bool operator==(const TToolbarBand&, const TToolbarBand&) = default;
};

/// The control bar's measures: a band's left and top offsets inside its row (the go-to-verse band's
/// place when the window is made) and the height of a row.
struct TToolbarMetrics
{
    int AdjustLeft = 11;
    int AdjustBorder = 2;
    int RowHeight = 34;
};

/// The bands of `Bands` packed onto rows `ClientWidth` wide, in the same order as given (the fixed
/// order of the bands). With `Wrap` the bands keep their order of rows and places (visible bands
/// first, then by top, then by left) and their visibility; a band goes to a new row when it would
/// pass the right edge, unless it is the first of its row. With `KeepPlaces`, when that changes no
/// visible band's row and not the height the visible bands take, every band keeps its former place
/// (wrapping after a resize); without it the bands close up (a band was shown or hidden). Without
/// `Wrap` the bands are placed in the fixed order and all of them are shown.
std::vector<TToolbarBand> PackToolbarBands(const std::vector<TToolbarBand>& Bands, int ClientWidth, bool Wrap,
                                           bool KeepPlaces = true, const TToolbarMetrics& Metrics = {});

/// The height the visible bands of `Bands` take: their number of rows times the row height; 0 when
/// none is visible.
int ToolbarBandsHeight(const std::vector<TToolbarBand>& Bands, const TToolbarMetrics& Metrics = {});
