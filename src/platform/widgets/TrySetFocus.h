#pragma once

class QWidget;

/// Gives `Control` the keyboard focus when it can take it (it and its parents visible and enabled);
/// returns whether it could. False for null.
bool TrySetFocus(QWidget* Control);
