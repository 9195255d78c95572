/*
 * Keeps a recoverable copy of the design page by asking its script for the markup without waiting
 * and joining the pieces of the answer. Reset drops the old document and sends a first request,
 * Take sends one when the change count or the page has moved, and Ask's callback ends in Receive.
 * The page serial ties a request to its document, so an answer for a page since replaced is
 * dropped. Text gives the loaded text until a changed copy has come, then the serialized markup.
 */
#include "editor/widgets/EditorPageCopy.h"

#include "editor/html/EditorMarkup.h"
#include "editor/html/EditorSerializer.h"
#include "editor/widgets/EditorDesignView.h"

#include <QPointer>
#include <QVariantMap>

QString StaleCopyText(const QDateTime& Time)
{
    return QStringLiteral(
               "The design editor did not hand over its text: the text kept is the text as it was at %1; "
               "what was typed or changed after that is lost.")
        .arg(Time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEditorPageCopy::TEditorPageCopy(TEditorDesignView& Page, QObject* Parent) : QObject(Parent), FPage(Page) {}

void TEditorPageCopy::Reset(const QString& Loaded)
{
    Clear();
    FLoaded = Loaded;
    // Set before Ask, which then finds its serial equal and sends change count -1 and base 0.
    FSerial = FPage.PageSerial();
    FTaken = QDateTime::currentDateTimeUtc();
    // Run once the page has loaded: the pieces of the whole document, so that the copies at the pauses
    // hand over only what changed.
    Ask();
}

void TEditorPageCopy::Clear()
{
    FOrder.clear();
    FPieces.clear();
    FMarkup.clear();
    FMarkupMade = true;
    FChanges = -1;
    FBase = 0;
    FSerial = -1;
    FTaken = QDateTime();
    FLoaded.reset();
    FAsking = -1;
}

void TEditorPageCopy::Take()
{
    if (FPage.PageSerial() == FSerial && FPage.States().Changes == FChanges)
        return; // nothing new
    Ask();
}

void TEditorPageCopy::Ask()
{
    const int serial = FPage.PageSerial();
    // A page that has not answered the last request gets no other: they would pile up behind it.
    if (FPage.Lost() || FAsking == serial)
        return;
    FAsking = serial;
    const bool same = serial == FSerial;
    // Taken before the request goes out: input during the wait is then later than the copy, and
    // Text reports it as stale.
    const QDateTime asked = QDateTime::currentDateTimeUtc();
    const QPointer<TEditorPageCopy> self(this);
    // Count and base are sent only for the document they belong to: copy 7 held at 12 changes asks
    // with 12 and 7, a page of another serial with -1 and -1.
    FPage.RunScript(QStringLiteral("window.qveditor ? qveditor.copy(%1, %2, %3) : null")
                        .arg(FMaxLength)
                        .arg(same ? FChanges : -1)
                        .arg(same ? FBase : -1),
                    [self, serial, asked](const QVariant& answer) {
                        if (self && self->FAsking == serial) // else a new document came since
                            self->Receive(answer, serial, asked);
                    });
}

void TEditorPageCopy::Receive(const QVariant& Answer, int Serial, const QDateTime& Asked)
{
    // Cleared before the early returns, or no further request would go to this page.
    FAsking = -1;
    if (Serial != FPage.PageSerial() || FPage.Lost())
        return;
    const QVariantMap copy = Answer.toMap();
    // Nothing: no change since the copy held, or a markup over the limit.
    if (!copy.contains(QStringLiteral("copy")))
        return;
    const QVariantList order = copy.value(QStringLiteral("order")).toList();
    const QVariantMap fresh = copy.value(QStringLiteral("pieces")).toMap();
    // Built aside, so that a missing piece leaves the copy held whole. With order 1, "<hr>", 3, a
    // fresh piece 3 and held pieces 1 and 2, the result holds 1 and 3, and 2 is dropped.
    QHash<int, QString> pieces;
    pieces.reserve(order.size());
    for (const QVariant& item : order) {
        if (item.typeId() == QMetaType::QString)
            continue;
        const int run = item.toInt();
        if (const auto it = fresh.constFind(QString::number(run)); it != fresh.cend())
            pieces.insert(run, it->toString());
        else if (const auto held = FPieces.constFind(run); held != FPieces.cend())
            pieces.insert(run, *held);
        else {
            FBase = -1; // a piece never handed over here: the copy held stays, the next is a whole one
            return;
        }
    }
    FOrder = order;
    FPieces = std::move(pieces);
    FMarkup.clear();
    FMarkupMade = false;
    FChanges = copy.value(QStringLiteral("changes")).toInt();
    FBase = copy.value(QStringLiteral("copy")).toInt();
    FSerial = Serial;
    FTaken = Asked;
}

const QString& TEditorPageCopy::Markup() const
{
    if (!FMarkupMade) {
        FMarkupMade = true;
        qsizetype length = 0;
        for (const QVariant& item : FOrder)
            length += item.typeId() == QMetaType::QString ? item.toString().size()
                                                          : FPieces.value(item.toInt()).size();
        FMarkup.reserve(length);
        for (const QVariant& item : FOrder)
            FMarkup += item.typeId() == QMetaType::QString ? item.toString() : FPieces.value(item.toInt());
    }
    return FMarkup;
}

std::optional<TKeptText> TEditorPageCopy::Text(bool WholeDocument) const
{
    TKeptText kept;
    int changes = 0;
    if (FChanges > 0 || !FLoaded) {
        // This call also fills FMarkup, which the serialization below reads directly.
        if (Markup().isEmpty())
            return std::nullopt;
        kept.Text = SerializeEditorDocument(EditorMarkupDocument(FMarkup), WholeDocument);
        changes = FChanges;
    } else {
        kept.Text = *FLoaded;
    }
    kept.Time = FTaken;
    // With the loaded text the page's count is compared with 0. The input time catches keys the
    // page has not yet reported as a change.
    kept.Stale =
        FPage.States().Changes > changes || (FPage.LastInput().isValid() && FPage.LastInput() > FTaken);
    return kept;
}
