/*
 * Keeps a temporary link under the mouse by talking to the page script in two asynchronous steps:
 * hoverAt reports what lies at a point, then hoverInsert puts in the link that LinkFor supplies.
 * Update starts a request or, while one is under way on the same page, only remembers the point,
 * which Done picks up at the end. Request numbers and page serials decide which answers still
 * count.
 */
#include "render/widgets/ViewHoverClick.h"

#include "platform/widgets/BrowserView.h"

#include <QPointer>
#include <QVariantMap>

TViewHoverClick::TViewHoverClick(TBrowserView& browser, QObject* parent) : QObject(parent), FBrowser(browser)
{
}

bool TViewHoverClick::HasRange() const
{
    // A link recorded on an earlier page counts as gone without any reset, because the serial no
    // longer matches.
    return FHas && FSerial == FBrowser.PageSerial();
}

void TViewHoverClick::Update(const QPoint& documentPos)
{
    // An answer from a page that has been replaced never comes: the new page is asked at once.
    if (FBusy && FAskSerial == FBrowser.PageSerial()) {
        FNext = documentPos;
        return;
    }
    Ask(documentPos);
}

void TViewHoverClick::Ask(const QPoint& documentPos)
{
    FBusy = true;
    FAskSerial = FBrowser.PageSerial();
    const int generation = ++FAsk;
    // The answer may arrive after this object is destroyed; the guarded pointer is then null and
    // the answer is dropped.
    const QPointer<TViewHoverClick> self(this);
    FBrowser.RunScript(QStringLiteral("qvview.hoverAt(%1,%2)").arg(documentPos.x()).arg(documentPos.y()),
                       [self, generation](const QVariant& answer) {
                           if (self)
                               self->Answered(generation, answer.toMap());
                       });
}

void TViewHoverClick::Answered(int generation, const QVariantMap& answer)
{
    // Returns without Done: the busy flag and the waiting point now belong to a newer request or
    // were reset by Clear.
    if (generation != FAsk)
        return;
    const QString state = answer.value(QStringLiteral("state")).toString();
    if (answer.value(QStringLiteral("removed")).toBool() && HasRange()) {
        // Cleared before the callback, so that OnRemoved already sees HasRange as false.
        FHas = false;
        FText.clear();
        if (OnRemoved)
            OnRemoved();
    }
    if (state == QLatin1String("inside")) {
        if (OnInside)
            OnInside();
        Done(generation);
        return;
    }
    TViewHoverTarget target;
    if (state == QLatin1String("verse"))
        target.Verse = answer.value(QStringLiteral("verse")).toInt();
    else if (state == QLatin1String("text"))
        target.Text = answer.value(QStringLiteral("text")).toString();
    // Any other state leaves the verse at -1 and the text empty, which ends the request without a
    // link.
    if (target.Verse < 0 && target.Text.isEmpty()) {
        Done(generation);
        return;
    }
    Insert(generation, answer.value(QStringLiteral("token")).toInt(), target);
}

void TViewHoverClick::Insert(int generation, int token, const TViewHoverTarget& target)
{
    const QString link = LinkFor ? LinkFor(target) : QString();
    if (link.isEmpty()) {
        Done(generation);
        return;
    }
    const int serial = FBrowser.PageSerial();
    const QPointer<TViewHoverClick> self(this);
    // The link goes into the page as a string literal.
    QString quoted = link;
    // Backslashes must be doubled first: a'b becomes a\'b. In the reverse order the backslash
    // added for the quote would itself be doubled, and the quote would end the literal.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    quoted.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    // The link is filled in last, because a later arg() would take a sequence such as %20 inside
    // it for a placeholder.
    FBrowser.RunScript(QStringLiteral("qvview.hoverInsert(%1,'%2')").arg(token).arg(quoted),
                       [self, generation, serial, link, text = target.Text](const QVariant& made) {
                           if (!self)
                               return;
                           // The link is recorded only if the request is still the latest, the
                           // page is the same and the script reports success.
                           if (generation == self->FAsk && serial == self->FBrowser.PageSerial() &&
                               made.toBool()) {
                               self->FHas = true;
                               self->FSerial = serial;
                               self->FText = text;
                               if (self->OnInserted)
                                   self->OnInserted(link, text);
                           }
                           // Tested again because OnInserted may have called Clear, which makes
                           // this request stale.
                           if (generation == self->FAsk)
                               self->Done(generation);
                       });
}

void TViewHoverClick::Done(int generation)
{
    Q_UNUSED(generation);
    FBusy = false;
    if (FNext) {
        const QPoint next = *FNext;
        // Emptied before asking, so that the same point is not asked for again when that request
        // ends.
        FNext.reset();
        Ask(next);
    }
}

bool TViewHoverClick::Clear()
{
    // Raising the number makes the answers still on their way stale, so Clear itself has to reset
    // the busy flag.
    ++FAsk;
    FBusy = false;
    FNext.reset();
    // Read before FHas is reset, as it decides both the script call and the return value.
    const bool had = HasRange();
    FHas = false;
    FText.clear();
    if (had)
        FBrowser.RunScript(QStringLiteral("qvview.hoverRemove()"));
    return had;
}
