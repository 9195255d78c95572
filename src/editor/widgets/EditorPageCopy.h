#pragma once

#include "modules/resource/ResourceModuleFormat.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

class TEditorDesignView;

/// Text the editor keeps for a recovery file, and the moment the editor held it (UTC).
struct TKeptText
{
    QString Text;
    QDateTime Time;
    /// The page may have changed after that moment: what came after it is not in the text.
    bool Stale = false;
};

/// The line told on standard error when the text kept is a copy of the page that may be older than its
/// last changes: it names the moment of the copy (`Time`, told in local time).
QString StaleCopyText(const QDateTime& Time);

/// The copy of the design page's document that the entry editor keeps while the page answers, so
/// that a page that stops answering leaves the text as it was at the last pause in typing.
///
/// The copy is the document's markup as the engine writes it (EditorMarkup.h), asked for without
/// waiting, one request at a time: once when the page has loaded, then at each pause after the page
/// reported changes. The page hands it over piece by piece (the editor script's `qveditor.copy`): runs
/// of nodes, each handed over once and kept here, so that a pause costs the page what changed since the
/// last copy, not the whole document. One copy is kept: a new one replaces it, and the pieces it no
/// longer uses go. A document whose markup is longer than `MaxLength()` UTF-16 units is not copied:
/// the copy held stays, older than the page. The copy is written out as entry text only when it is
/// needed. User-interface thread only.
class TEditorPageCopy : public QObject
{
public:
    explicit TEditorPageCopy(TEditorDesignView& Page, QObject* Parent = nullptr);

    /// The page was loaded with the entry text `Loaded` (as the editor holds it): the copy is that text
    /// until the page changes, and the page is asked for its first copy.
    void Reset(const QString& Loaded);
    /// No document: nothing is kept.
    void Clear();
    /// Asks the page for a copy when it reported changes since the copy held (not waited for).
    void Take();

    /// The markup of the page's last copy; empty when it handed none over since it was loaded.
    const QString& Markup() const;
    /// The page's change count when it wrote the copy; -1 without one.
    int Changes() const { return FChanges; }
    /// The text of the copy, written out as Save writes the page's document (`WholeDocument`: the
    /// entry is a whole document), with the moment the page held it: when the copy was asked for, or
    /// while the page reported no change, when it was loaded (the text is then the one loaded).
    /// Nothing without either. Stale when the page reported a later change, or keys or commands went
    /// to it after that moment.
    std::optional<TKeptText> Text(bool WholeDocument) const;

    /// The longest markup copied, in UTF-16 units: what an entry holds at most.
    static constexpr qint64 kMaxLength = qint64(kResourceEntryTextCap);
    qint64 MaxLength() const { return FMaxLength; }
    void SetMaxLength(qint64 Units) { FMaxLength = Units; }

private:
    void Ask();
    /// Takes in the page's answer to a request made at `Asked`.
    void Receive(const QVariant& Answer, int Serial, const QDateTime& Asked);

    TEditorDesignView& FPage;
    /// The copy's pieces in order: the number of a run (its markup in FPieces), or markup itself.
    QVariantList FOrder;
    QHash<int, QString> FPieces;
    /// FOrder put together, made when asked for.
    mutable QString FMarkup;
    mutable bool FMarkupMade = true;
    int FChanges = -1;
    /// The page's number of the copy held (the `base` of the next request); -1 after an answer that
    /// could not be put together: the next copy is then a whole one.
    int FBase = 0;
    /// The page serial (TBrowserView::PageSerial) of the document copied or loaded; -1 without one.
    int FSerial = -1;
    QDateTime FTaken;
    std::optional<QString> FLoaded;
    /// A request is on its way to the page of this serial (-1: none).
    int FAsking = -1;
    qint64 FMaxLength = kMaxLength;
};
