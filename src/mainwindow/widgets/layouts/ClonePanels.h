#pragma once

// Clone panels: a copy of the Bible, book or commentary panel's content in a docking panel of its
// own, floating or docked with the results.

#include "mainwindow/widgets/docking/DockingManager.h"

#include <QRect>
#include <QString>

class QMenu;
class QWidget;
class TMain;
class TQVDictionaryModule;

/// Where a clone of a panel floats: 20 pixels right of and below the screen point of the source's
/// (left, top) taken in its own client coordinates, the source's size capped at 600 x 500.
QRect CloneFloatingRect(const QWidget& SourceFrame);

/// The clone panels' bookkeeping for `TMain`, which keeps the list `ClonePanels` and the clone
/// actions and forwards its operations here. Clone panels are made and freed through the owner's
/// docking manager. User-interface thread only.
class TClonePanels
{
public:
    /// `Owner` outlives this object and has its docking manager before any operation runs.
    explicit TClonePanels(TMain& Owner);

    /// The clone actions and "Close All Clone Panels" (Ctrl+Shift+F9) in the View menu, stored as the
    /// owner's actions; their enabled states follow on idle (`UpdateActions`).
    void CreateActions(QMenu& ViewMenu);
    void UpdateActions();

    /// A new clone panel ("Cloned Panel" until the copy names it) holding a copy of `SourceFrame` (a
    /// Bible, commentary or book panel), docked with the results or floating as "DockClonePanels"
    /// says, and shown. Returns the new frame; null, with an empty panel made, for any other source.
    QWidget* SpawnClonePanel(QWidget* SourceFrame, bool LoadContent);
    /// Frees every clone panel.
    void CloseClonePanels();
    /// Frees every clone panel whose commentary or book frame shows `Module`.
    void CloseClonePanelsWithModule(const TQVDictionaryModule* Module);
    /// Shows and focuses `ClonePanels[Tag]`; nothing for an index outside the list.
    void ClonePanelMenuClick(int Tag);
    /// A clone panel is hidden: it is freed (unless `FIgnorePanelHideDestroy`).
    void ClonePanelHideEx(TDockPanel* Panel, TDockHideAction& Action);

private:
    TDockingManager& Docking() const;
    /// Makes the copy of `SourceFrame` inside `Holder`; sets `Caption`. Null for other sources.
    QWidget* CloneFrame(QWidget* SourceFrame, QWidget* Holder, bool LoadContent, QString& Caption);

    TMain& FOwner;
};
