#pragma once

#include "mainwindow/widgets/chrome/StatusPopupMenu.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QStatusBar;
class QToolButton;
class TFrameResourceView;
class TMain;

/// One zoom percentage ("Misc"/"GlobalZoomPct") for every HTML view of the main window: the View
/// menu's "Zoom" submenu, its keys, and the status bar's zoom button with its pop-up menu. Also the
/// font-size commands, whose menu items show only where the views cannot zoom.
class TMainZoom : public QObject
{
public:
    explicit TMainZoom(TMain& Owner);

    /// Adds the "Zoom" submenu to `ViewMenu` and the zoom button at the left of `StatusBar`.
    void CreateControls(QMenu& ViewMenu, QStatusBar& StatusBar);

    /// Stores `Value` as the global percentage and gives it to every view (each view keeps it
    /// within its own limits).
    void SetGlobalZoomPct(int Value);
    /// Every resource view of the docking panels, then of the index window while it shows.
    QList<TFrameResourceView*> CollectResourceViews() const;
    /// Whether the views in showing panels (and the index window's) show the same zoom, within 4
    /// percentage points of the first one.
    bool GetAllVisiblePanelZoomsEqual() const;

    void ActionZoomInExecute();
    void ActionZoomOutExecute();
    /// All views equal: 100 below 100 or from 150 up, else 25 more; otherwise the percentage again.
    void ActionZoomStatusButtonExecute();
    /// The status button's caption and image.
    void UpdateStatusButton();
    /// Checks the percentage items when all views agree on the global percentage; names the
    /// submenu with that percentage.
    void UpdateChecks();

    /// Moves each panel text size (Bible, verse list, book, commentary) and the default size one
    /// point towards 20 (`Delta` 1) or 6 (`Delta` -1), re-rendering the panels whose size moved;
    /// the panels are not brought forward meanwhile.
    void StepFontSizes(int Delta);
    /// Enables the font-size commands while some panel size can still move their way.
    void UpdateFontActions();

    QAction* ActionZoomIn = nullptr;
    QAction* ActionZoomOut = nullptr;
    QAction* ActionZoomResetAll = nullptr;
    QAction* ActionZoomStatusButton = nullptr;
    QMenu* ZoomViewMenuItem = nullptr;
    /// Opens upwards above the status bar.
    TStatusPopupMenu* StatusPopupMenuZoom = nullptr;
    QToolButton* RzToolButtonGlobalZoom = nullptr;
    QAction* ActionFontPlus = nullptr;
    QAction* ActionFontMinus = nullptr;
    /// The View menu's items of the font-size commands.
    QAction* IncreaseFontSizes1 = nullptr;
    QAction* DecreaseFontSizes1 = nullptr;

private:
    /// The percentage items in menu order, with their percentages.
    struct TPercentItem
    {
        QAction* Action;
        int Percent;
    };

    void FillMenu(QMenu& Menu);
    /// Gives the status button the theme icon `Name` unless it has it already.
    void SetStatusButtonIcon(const QString& Name);

    TMain& FOwner;
    QList<TPercentItem> FPercentItems;
};
