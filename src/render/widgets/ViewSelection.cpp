/*
 * Passes each request about a view's selection on to its browser and keeps no state of its own.
 * The reads ask Exists first, so without a selection they give an empty string; the commands go
 * straight through.
 */
#include "render/widgets/ViewSelection.h"

#include "platform/widgets/BrowserView.h"
#include "render/html/CopyMarkers.h"
#include "render/html/ExportProcs.h"

bool TViewSelection::Exists() const
{
    return FBrowser.SelectionExists();
}

QString TViewSelection::SelectedText(bool asHTML, bool bibleText) const
{
    if (!Exists())
        return QString();
    if (!bibleText)
        return asHTML ? FBrowser.SelectedHtml() : FBrowser.SelectedText();
    QString html = FBrowser.SelectedHtml();
    // The plain text is made from the reduced HTML, not from the engine's own text, which would
    // still hold what the markers take out.
    ApplyCopyMarkers(html);
    return asHTML ? html : PlainTextFromHTML(html);
}

QString TViewSelection::SpanExpand()
{
    if (!Exists())
        return QString();
    const QString html = FBrowser.SelectedHtml().trimmed();
    if (html.isEmpty() || (html.startsWith(QLatin1Char('<')) && html.endsWith(QLatin1Char('>'))))
        return html;
    FBrowser.ExpandSelectionToWords();
    return FBrowser.State().SelectedWordsHtml;
}

void TViewSelection::SelectAll()
{
    FBrowser.SelectAll();
}

void TViewSelection::SelectNone()
{
    FBrowser.SelectNone();
}

void TViewSelection::SelectWordAt(const QPoint& documentPos)
{
    FBrowser.SelectWordAt(documentPos);
}

void TViewSelection::SelectElementText(const QString& id)
{
    FBrowser.SelectElementText(id);
}
