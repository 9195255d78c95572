#pragma once

#include <QRect>

#include <vector>

class QWidget;

/// The rectangles of all screens, in virtual desktop coordinates (the desktop is their union).
std::vector<QRect> DesktopMonitors();

/// Pulls the top-level window `Form` back onto the visible desktop (FitWindowOnDesktop over
/// DesktopMonitors): moved, never resized; a maximised or full-screen window stays. Dialogs call it
/// before they show; the main window after it restored its placement.
void ForceFormOnDesktop(QWidget* Form);

/// Centres the top-level window `Form` over the window of its parent (none: where it is), then
/// ForceFormOnDesktop. Dialogs that fit their size to their content call it as they show.
void CenterFormOnOwner(QWidget* Form);
