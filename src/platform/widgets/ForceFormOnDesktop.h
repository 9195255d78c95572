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

/// Fits the dialog or floating panel `Form` inside the available area of its screen (the one it
/// overlaps most): shrunk when larger (never below its minimum size), then moved inside
/// (FitWindowInArea). A maximised or full-screen window stays.
void KeepFormOnScreen(QWidget* Form);

/// Installs, once per application, the watch that keeps every dialog and floating panel inside its
/// screen's available area: as it shows, when it changes size, and when a drag of a floating panel
/// ends. A dialog shown for the first time is also widened, within the screen, so its caption fits.
/// Main windows and pop-ups are left alone.
void InstallKeepWindowsOnScreen();
