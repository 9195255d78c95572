#pragma once

#include <QIcon>
#include <QList>

class QAction;
class QFont;
class QToolBar;
class QWidget;

/// The height of `font` in pixels at the screen density our code sees (96 pixels per inch); 0 when
/// the font has no size.
int FontPixelHeight(const QFont& font);

/// Enlarges a form for touch use: when the touch scale-up is in force (ScaleUpControls, design
/// density below 96), its size, size limits and fonts (own fonts of its controls included) grow by
/// screen density / (screen density - 19), that is 96/77. Every form calls it when it is created.
void ApplyTouchScaleUp(QWidget* form);
/// When the screen's density exceeds the design density: with `recursive` first every child control
/// (recursively), then the control itself, scaled by screen / design density: its font (the root's
/// always, a child's when it has its own), its size limits, and its geometry when no layout places
/// it. Font combo boxes are never rescaled.
void ScaleControl(QWidget* control, bool recursive);
/// When the screen's density exceeds the design density: the toolbar's button (icon) size, every
/// child control (ScaleControl, recursive) and the toolbar's font scaled.
void ScaleToolBar(QToolBar* toolBar);

/// Icons by image index, as the toolbars and tool buttons of a form use them.
using TImageList = QList<QIcon>;

/// Binds a toolbar to its image lists: each of its actions takes its icon from `images` at the
/// action's image index (see SetActionImageIndex), with the disabled look from `disabledImages` when
/// given. The lists are owned by the form and must outlive the toolbar's use of them.
void SetToolbarImages(QToolBar* toolBar, const TImageList* images,
                      const TImageList* disabledImages = nullptr);
/// The image index of an action (-1: no image); the icon is set from the list of its toolbars.
void SetActionImageIndex(QAction* action, int imageIndex);
/// On every toolbar of the form, an image list (normal or disabled) that is `oldImages` becomes
/// `newImages` and the icons of its actions are set anew from it (the toolbar images change with
/// the touch scale-up).
void ReplaceToolbarImages(QWidget* form, const TImageList* oldImages, const TImageList* newImages);
