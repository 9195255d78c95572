#pragma once

// The text-panel frames inside docking panels, as the main window's commands look for them: the
// frame of the active panel, the HTML view under a screen point, what the focused panel can copy,
// and re-rendering every Bible text after the settings or the modules changed.

#include "modules/resource/QVDictionaryModule.h"

#include <QPoint>
#include <QString>

class QWidget;
class TDockingManager;
class TFrameBibleView;
class TFrameResourceView;

/// The first of `Control`'s descendants, depth-first in child order, that is a Bible, verse-list,
/// commentary or book panel, a results tree or an HTML view; null for a null control or when none.
QWidget* FindPanelFrame(QWidget* Control);
/// The HTML view at `ScreenPoint`: the widget there or its nearest parent that is one; null when none.
TFrameResourceView* ResourceViewAtPoint(const QPoint& ScreenPoint);

/// Whether `Frame` (a result of `FindPanelFrame`) has something to copy. A bare HTML view and a
/// results tree count only when `ExcludeViewsAndTrees` is false.
bool PanelFrameCanCopy(QWidget* Frame, bool ExcludeViewsAndTrees);
/// The trimmed selected text of `Frame` when `PanelFrameCanCopy(Frame, false)`; else empty.
QString PanelFrameSelectedText(QWidget* Frame);

/// Every Bible and verse-list frame in the panels of `Docking`, wherever each panel is (`TDockPanel::
/// Content`), takes the commentary and book lists anew and renders again (Bible frames keeping their
/// scroll position with `SaveScrollPos`); results trees take the fonts again. `MainBible` also takes the
/// "HighlightBiblePanelActiveVerse" setting.
void UpdateTextDisplays(const TDockingManager& Docking, TFrameBibleView* MainBible, bool SaveScrollPos,
                        const TQVCommentaryModuleArray& Commentaries,
                        const TQVDictionaryModuleArray& Dictionaries);
