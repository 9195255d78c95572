/*
 * Finds text frames in the widget trees of docking panels, asks them for their copy state and
 * selection, and renders them again. Frames are recognised by run-time type through
 * `qobject_cast`, so callers can pass plain `QWidget` pointers. The copy functions take one frame
 * and hand the question to its own class, while the refresh starts from the content of each
 * docking panel and walks down. No state is kept here between calls.
 */
#include "mainwindow/widgets/layouts/PanelFrames.h"

#include "mainwindow/widgets/docking/DockingManager.h"

#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/VerseListView.h"
#include "render/widgets/FrameResourceView.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// The set of types at which `FindPanelFrame` stops; a type left out is searched through like a
// plain container.
bool IsPanelFrame(QObject* Object)
{
    return qobject_cast<TFrameBibleView*>(Object) || qobject_cast<TFrameVerseListView*>(Object) ||
           qobject_cast<TResultsTreeFrame*>(Object) || qobject_cast<TFrameCommentView*>(Object) ||
           qobject_cast<TFrameDictView*>(Object) || qobject_cast<TFrameResourceView*>(Object);
}

} // namespace

QWidget* FindPanelFrame(QWidget* Control)
{
    if (!Control)
        return nullptr;
    // `Control` itself is not tested, only what lies below it. Each branch is finished before the
    // next sibling is looked at: with a plain child holding a results tree, followed by a Bible
    // frame, the tree is returned although it sits deeper.
    for (QObject* child : Control->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // `children()` also lists objects that are not widgets, such as layouts and actions.
        if (!widget)
            continue;
        if (IsPanelFrame(widget))
            return widget;
        if (QWidget* found = FindPanelFrame(widget))
            return found;
    }
    return nullptr;
}

TFrameResourceView* ResourceViewAtPoint(const QPoint& ScreenPoint)
{
    // `widgetAt` gives the innermost widget, which may be a part inside the view, hence the climb
    // through the parents. It gives null where the application has no widget, and the loop then
    // does not run.
    for (QWidget* widget = QApplication::widgetAt(ScreenPoint); widget; widget = widget->parentWidget())
        if (auto* view = qobject_cast<TFrameResourceView*>(widget))
            return view;
    return nullptr;
}

bool PanelFrameCanCopy(QWidget* Frame, bool ExcludeViewsAndTrees)
{
    if (!Frame)
        return false;
    if (auto* bible = qobject_cast<TFrameBibleView*>(Frame))
        return bible->CanCopy();
    // An excluded view answers false here at once, whatever is selected in it.
    if (auto* view = qobject_cast<TFrameResourceView*>(Frame))
        return !ExcludeViewsAndTrees && view->SelectionExists();
    if (auto* tree = qobject_cast<TResultsTreeFrame*>(Frame))
        return !ExcludeViewsAndTrees && tree->CanCopy();
    if (auto* commentary = qobject_cast<TFrameCommentView*>(Frame))
        return commentary->CanCopy();
    if (auto* list = qobject_cast<TFrameVerseListView*>(Frame))
        return list->CanCopy();
    if (auto* book = qobject_cast<TFrameDictView*>(Frame))
        return book->CanCopy();
    return false;
}

QString PanelFrameSelectedText(QWidget* Frame)
{
    // Passing false lets HTML views and results trees through, so the branches for them below can
    // be reached.
    if (!PanelFrameCanCopy(Frame, false))
        return QString();
    QString text;
    if (auto* bible = qobject_cast<TFrameBibleView*>(Frame))
        text = bible->SelectedText();
    else if (auto* view = qobject_cast<TFrameResourceView*>(Frame))
        text = view->SelText();
    else if (auto* tree = qobject_cast<TResultsTreeFrame*>(Frame))
        text = tree->SelectedText();
    else if (auto* commentary = qobject_cast<TFrameCommentView*>(Frame))
        text = commentary->SelectedText();
    else if (auto* list = qobject_cast<TFrameVerseListView*>(Frame))
        text = list->SelectedText();
    else if (auto* book = qobject_cast<TFrameDictView*>(Frame))
        text = book->SelectedText();
    // A selection of nothing but white space comes back empty, even though `PanelFrameCanCopy`
    // said true.
    return text.trimmed();
}

namespace {

/// `UpdateTextDisplays` for `Widget` and, unless it is one of the frames, its descendants.
void UpdateTextDisplay(QWidget* Widget, TFrameBibleView* MainBible, bool SaveScrollPos,
                       const TQVCommentaryModuleArray& Commentaries,
                       const TQVDictionaryModuleArray& Dictionaries)
{
    if (auto* list = qobject_cast<TFrameVerseListView*>(Widget)) {
        // The module lists go in before the reload, so that the rendering starts with them already
        // set.
        list->ReInitilializeCmtDct(Commentaries, Dictionaries);
        list->Reload();
    } else if (auto* bible = qobject_cast<TFrameBibleView*>(Widget)) {
        bible->ReInitilializeCmtDct(Commentaries, Dictionaries);
        // Other Bible frames keep the highlight setting they have.
        if (bible == MainBible)
            bible->SetHighlightActiveVerse(Properties.HighlightBiblePanelActiveVerse);
        bible->Reload(SaveScrollPos);
    } else if (auto* tree = qobject_cast<TResultsTreeFrame*>(Widget)) {
        tree->UpdateFonts();
    } else {
        // A reload may add or free children (menus, views): walk a copy, skipping what went meanwhile.
        QList<QPointer<QWidget>> children;
        for (QObject* child : Widget->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                children << widget;
        // Each `QPointer` turns null when its widget is destroyed, so a child freed by a sibling's
        // reload is passed over.
        for (const QPointer<QWidget>& child : children)
            if (child)
                UpdateTextDisplay(child, MainBible, SaveScrollPos, Commentaries, Dictionaries);
    }
}

} // namespace

void UpdateTextDisplays(const TDockingManager& Docking, TFrameBibleView* MainBible, bool SaveScrollPos,
                        const TQVCommentaryModuleArray& Commentaries,
                        const TQVDictionaryModuleArray& Dictionaries)
{
    // The contents are gathered from the panels before the first reload, so the loop below depends
    // neither on the panel list nor on a content widget staying alive.
    QList<QPointer<QWidget>> contents;
    for (TDockPanel* panel : Docking.Controls())
        if (QWidget* content = panel->Content())
            contents << content;
    for (const QPointer<QWidget>& content : contents)
        if (content)
            UpdateTextDisplay(content, MainBible, SaveScrollPos, Commentaries, Dictionaries);
}
