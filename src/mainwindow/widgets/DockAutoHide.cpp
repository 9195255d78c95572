/*
 * Keeps the auto-hidden docks and their edges in one list, in order of adding. Edge does the
 * lookup, Contains rests on it, and Add asks Contains first so that a dock is not listed twice.
 * The list holds guarded pointers, which turn null when a dock is deleted elsewhere.
 */
#include "mainwindow/widgets/DockAutoHide.h"

#include <QDockWidget>
#include <QMainWindow>

TDockAutoHide::TDockAutoHide(QMainWindow& Window)
    : QObject(&Window)
{
}

TDockAutoHide::~TDockAutoHide() = default;

void TDockAutoHide::Add(QDockWidget* Dock, Qt::DockWidgetArea Edge)
{
    if (!Dock || Contains(Dock))
        return;
    FDocks.append({Dock, Edge});
    Dock->hide();
}

void TDockAutoHide::Remove(QDockWidget* Dock)
{
    for (qsizetype i = 0; i < FDocks.size(); ++i) {
        if (FDocks[i].Dock == Dock) {
            // The entry goes before the dock is shown, so code reacting to the showing already
            // finds it out of auto-hide.
            FDocks.removeAt(i);
            if (Dock)
                Dock->show();
            return;
        }
    }
}

bool TDockAutoHide::Contains(const QDockWidget* Dock) const
{
    // Relies on Add being given a real edge.
    return Edge(Dock) != Qt::NoDockWidgetArea;
}

Qt::DockWidgetArea TDockAutoHide::Edge(const QDockWidget* Dock) const
{
    // Without the null test, a null Dock would match the entry of a deleted dock.
    for (const auto& entry : FDocks)
        if (Dock && entry.Dock == Dock)
            return entry.Edge;
    return Qt::NoDockWidgetArea;
}

QList<QDockWidget*> TDockAutoHide::Docks() const
{
    QList<QDockWidget*> result;
    for (const auto& entry : FDocks)
        if (entry.Dock)
            result.append(entry.Dock);
    return result;
}

void TDockAutoHide::SlideOut(QDockWidget* Dock, bool Animate)
{
    Q_UNUSED(Dock);
    Q_UNUSED(Animate);
}

void TDockAutoHide::SlideIn(bool Animate)
{
    Q_UNUSED(Animate);
}

QDockWidget* TDockAutoHide::SlidOutDock() const
{
    return nullptr;
}

Qt::DockWidgetArea TDockAutoHide::NearestEdge(const QMainWindow& Window, const QDockWidget* Dock)
{
    Q_UNUSED(Window);
    Q_UNUSED(Dock);
    return Qt::LeftDockWidgetArea;
}
