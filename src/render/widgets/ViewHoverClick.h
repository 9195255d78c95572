#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class TBrowserView;

/// What lies under the mouse for a hover-click link, as the page script found it.
struct TViewHoverTarget
{
    int Verse = -1; ///< a verse number (its element's id "Xqvbidvt" + verse); -1 for a text
    QString Text;   ///< the word, or the short selection holding the point; empty for a verse
};

/// The hover-click link of the HTML view: while Ctrl is held over a word, a short selection or a
/// verse number, that text becomes a temporary link in the page (A elements of class "Hqvhoverclick")
/// until the mouse leaves it, Ctrl is released or the link is clicked. The page script finds the text
/// and inserts and removes the link; removal leaves the document as it was. This object keeps what is
/// shown and talks to the page; the view (TFrameResourceView) decides when a link is wanted and
/// what it points to.
///
/// The page answers asynchronously: requests made while one is under way are merged into the latest
/// point, and a removal cancels every answer still on its way. A link belongs to the page it was
/// made on: a new page has none.
class TViewHoverClick : public QObject
{
public:
    /// `browser` outlives this object (both are children of the view).
    TViewHoverClick(TBrowserView& browser, QObject* parent);

    /// The link of a target; empty when none can be made (no link is then inserted).
    std::function<QString(const TViewHoverTarget& target)> LinkFor;
    /// A link was inserted: its href and the hover text (empty for a verse number).
    std::function<void(const QString& link, const QString& text)> OnInserted;
    /// The point lies on the link already shown.
    std::function<void()> OnInside;
    /// The link shown was taken out because the point left it.
    std::function<void()> OnRemoved;

    /// Shows the link for what lies under `documentPos` (CSS pixels of the visible area): keeps the
    /// one shown when the point lies on it, else replaces it.
    void Update(const QPoint& documentPos);
    /// Takes the link shown out of the page; true when there was one.
    bool Clear();
    bool HasRange() const;
    QString Text() const { return HasRange() ? FText : QString(); }
    /// True while an answer of the page is awaited.
    bool Pending() const { return FBusy; }

private:
    void Ask(const QPoint& documentPos);
    void Answered(int generation, const QVariantMap& answer);
    void Insert(int generation, int token, const TViewHoverTarget& target);
    void Done(int generation);

    TBrowserView& FBrowser;
    bool FBusy = false;
    std::optional<QPoint> FNext; ///< the latest point asked for while the page was busy
    /// Numbers each request; a removal raises it too. Only the answers of the latest request count.
    int FAsk = 0;
    int FAskSerial = -1; ///< the page the latest request went to
    bool FHas = false;
    int FSerial = -1; ///< the page the link was inserted in
    QString FText;
};
