#pragma once

#include <QPoint>
#include <QString>

class TBrowserView;

/// The selection of one HTML view: what the view's commands read from it and do to it. The engine's
/// native selection is used. Reads answer at once from the browser's state mirror, which follows
/// the page script's selection reports (it may lag the page by one report); commands run in the
/// page once it is complete, and the mirror follows with the next report.
class TViewSelection
{
public:
    /// `browser` is not owned and outlives this object.
    explicit TViewSelection(TBrowserView& browser) : FBrowser(browser) {}

    bool Exists() const;
    /// The selection (GetSelectedText): empty without one. Bible text (`bibleText`) is reduced by
    /// the copy markers and given as HTML with `asHTML`, else as plain text; other text is the
    /// engine's text of the selection, or its HTML with `asHTML`.
    QString SelectedText(bool asHTML, bool bibleText) const;
    /// The HTML of the selection widened to whole words (SelectionSpanExpand): empty without a
    /// selection; when the selection's HTML, trimmed, is text that is not wholly inside one tag
    /// pair (it does not both begin with "<" and end with ">"), the HTML of the selection whose ends
    /// are moved out of the words they lie in, and the page's selection is widened the same way;
    /// otherwise that trimmed HTML, and the selection stays.
    QString SpanExpand();

    void SelectAll();
    void SelectNone();
    /// Selects the word at a document point (CSS pixels of the visible area), when one lies there.
    void SelectWordAt(const QPoint& documentPos);
    /// Selects the text of the element with that id, when it exists.
    void SelectElementText(const QString& id);

private:
    TBrowserView& FBrowser;
};
