/*
 * Turns the view's commands into calls on the page script's `qvview` object and hands them to
 * RunScript, which holds them until the page is complete. Commands that return a value remember
 * the page serial and a guarded pointer to the view, because the answer comes later, when the page
 * may have been replaced or the view destroyed. RefreshState also writes its answer into the state
 * mirror. Copying the selection and opening the find dialog bypass RunScript and act at once.
 */
#include "platform/widgets/BrowserView.h"

#include "platform/widgets/BrowserFindDialog.h"
#include "platform/widgets/BrowserPageScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <utility>

void TBrowserView::RunScript(const QString& script, std::function<void(const QVariant&)> done)
{
    // `script` and `done` are captured by value because the command may run long after the
    // caller's arguments are gone.
    RunWhenComplete([this, script, done = std::move(done)] {
        // The script must run in ApplicationWorld: `qvview` lives there, and another JavaScript
        // world of the same page would not see it.
        if (done)
            page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
        else
            page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    });
}

void TBrowserView::ScrollTo(int y)
{
    RunScript(QStringLiteral("qvview.scrollTo(%1)").arg(y));
}

void TBrowserView::ScrollBy(int dx, int dy)
{
    RunScript(QStringLiteral("qvview.scrollBy(%1,%2)").arg(dx).arg(dy));
}

void TBrowserView::ScrollIdToTop(const QString& id)
{
    RunScript(QStringLiteral("qvview.scrollIdToTop(%1)").arg(JsString(id)));
}

void TBrowserView::ScrollIdToMiddle(const QString& id)
{
    RunScript(QStringLiteral("qvview.scrollIdToMiddle(%1)").arg(JsString(id)));
}

void TBrowserView::ScrollToNamedAnchor(const QStringList& names)
{
    RunScript(QStringLiteral("qvview.scrollToNamedAnchor(%1)").arg(JsStringArray(names)));
}

void TBrowserView::FindFirst(const QString& text, const QString& cssColor)
{
    // Both strings go into one arg() call, which replaces the markers in a single pass. With
    // chained calls a search for "5%2" would have its "%2" replaced by the colour.
    RunScript(QStringLiteral("qvview.findFirst(%1,%2)").arg(JsString(text), JsString(cssColor)));
}

void TBrowserView::SetElementBackground(const QString& element, const QString& cssColor)
{
    RunScript(QStringLiteral("qvview.paint(%1,%2)").arg(JsString(element), JsString(cssColor)));
}

void TBrowserView::RestoreElementBackground(const QString& element, const QString& other,
                                            const QString& cssColor)
{
    RunScript(QStringLiteral("qvview.restore(%1,%2,%3)")
                  .arg(JsString(element), JsString(other), JsString(cssColor)));
}

void TBrowserView::ElementFollowTarget(const QString& element, std::function<void(int)> done)
{
    // Taken when the command is given, not when it runs: a call made on page 4 and answered after
    // page 5 was handed over compares 4 with 5 and counts as stale.
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this); // the page calls back empty as it is destroyed
    RunScript(QStringLiteral("qvview.followTarget(%1)").arg(JsString(element)),
              [self, serial, done = std::move(done)](const QVariant& result) {
                  bool ok = false;
                  const int target = result.toInt(&ok);
                  // `self` is tested before its serial is read. `done` gets -1 even when the view
                  // is already gone, so it must not rely on the view.
                  done(self && serial == self->FSerial && ok ? target : -1);
              });
}

void TBrowserView::ClassTexts(const QString& className, std::function<void(const QStringList&)> done)
{
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this);
    RunScript(QStringLiteral("qvview.classTexts(%1)").arg(JsString(className)),
              [self, serial, done = std::move(done)](const QVariant& result) {
                  // A stale answer is dropped silently, so a caller must not wait for `done`. It
                  // must not be empty either: calling an empty std::function throws.
                  if (self && serial == self->FSerial)
                      done(result.toStringList());
              });
}

void TBrowserView::MarkClassTextRanges(
    const QString& className, int count,
    const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& hits, const QString& cssColor,
    std::function<void(int)> done)
{
    // Element 2 with ranges (0,4) and (10,3) becomes [[2,[[0,4],[10,3]]]], which is also a valid
    // JavaScript literal and so goes into the script unquoted.
    QJsonArray list;
    for (const auto& [element, ranges] : hits) {
        QJsonArray pairs;
        for (const auto& [start, length] : ranges)
            pairs.append(QJsonArray{start, length});
        list.append(QJsonArray{element, pairs});
    }
    const QString script =
        QStringLiteral("qvview.markHits(%1,%2,%3,%4)")
            .arg(JsString(className))
            .arg(count)
            .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)), JsString(cssColor));
    // The lambda below calls `done` unchecked, so an empty one must not reach it.
    if (!done) {
        RunScript(script);
        return;
    }
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this);
    RunScript(script, [self, serial, done = std::move(done)](const QVariant& result) {
        if (self && serial == self->FSerial)
            done(result.toInt());
    });
}

void TBrowserView::RefreshState(std::function<void()> done)
{
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this); // the page calls back empty as it is destroyed
    RunScript(QStringLiteral("qvview.state()"), [self, serial, done = std::move(done)](const QVariant& result) {
        // Without the serial test, a late answer from an earlier page would overwrite the mirror
        // of the current one.
        if (!self || serial != self->FSerial)
            return;
        const QVariantMap map = result.toMap();
        self->ApplyViewState(map.value(QStringLiteral("view")).toMap());
        self->ApplySelectionState(map.value(QStringLiteral("selection")).toMap());
        // Called last, so that it reads view and selection from the same answer.
        if (done)
            done();
    });
}

void TBrowserView::CopySelection()
{
    // Not queued: while the page is still loading, this runs ahead of a SelectAll called before
    // it.
    page()->triggerAction(QWebEnginePage::Copy);
}

void TBrowserView::SelectAll()
{
    RunScript(QStringLiteral("qvview.selectAll()"));
}

void TBrowserView::SelectNone()
{
    RunScript(QStringLiteral("qvview.selectNone()"));
}

void TBrowserView::SelectWordAt(const QPoint& clientPos)
{
    RunScript(QStringLiteral("qvview.selectWordAt(%1,%2)").arg(clientPos.x()).arg(clientPos.y()));
}

void TBrowserView::SelectElementText(const QString& id)
{
    RunScript(QStringLiteral("qvview.selectElementText(%1)").arg(JsString(id)));
}

void TBrowserView::ExpandSelectionToWords()
{
    RunScript(QStringLiteral("qvview.expandSelectionToWords()"));
}

void TBrowserView::SetTextSelectable(bool selectable)
{
    // The script reaches the current page only; the member keeps the choice for later pages.
    FTextSelectable = selectable;
    RunScript(QStringLiteral("qvview.setSelectable(%1)").arg(selectable ? "true" : "false"));
}

void TBrowserView::ElementBox(const QString& id, std::function<void(std::optional<QRect>)> done)
{
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this);
    RunScript(QStringLiteral("qvview.elementBox(%1)").arg(JsString(id)),
              [self, serial, done = std::move(done)](const QVariant& result) {
                  if (!self || serial != self->FSerial)
                      return;
                  const QVariantList box = result.toList();
                  // A result that is no list converts to an empty one and ends here too. [120,40]
                  // gives QRect(0,120,0,40): read y() and height() only, since with a width of 0
                  // isValid() is false.
                  if (box.size() != 2)
                      done(std::nullopt);
                  else
                      done(QRect(0, box[0].toInt(), 0, box[1].toInt()));
              });
}

void TBrowserView::ShowFindDialog()
{
    if (!FFindDialog)
        FFindDialog = new TBrowserFindDialog(this);
    // The text comes from the mirror, so a selection command sent just before may not show in it
    // yet.
    FFindDialog->Open(FState.SelectedText);
}
