#pragma once

class QWidget;

/// Shows the top-level window `Window` (restored when it is minimised), raises it above the others and
/// makes it the active window.
void ShowInFront(QWidget* Window);
