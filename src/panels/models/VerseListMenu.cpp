/*
 * Works out which verses a clicked results entry covers and builds the right-click menu around
 * that span. The shared preparation fills the model first, then the entry's range refines the
 * reference text, and the captions made from that text come last.
 */
#include "panels/models/VerseListMenu.h"

#include "modules/bible/QVBibleModule.h"
#include "panels/models/BibleAudioControls.h"
#include "render/html/VersePage.h"

#include <algorithm>

TVerseRange GetListEntryRange(const TVerseList& VerseList, const TVerseList& ProxRangeList, int ListIndex)
{
    if (ListIndex < 0 || std::size_t(ListIndex) >= VerseList.size())
        return {-1, -1};
    const int first = VerseList[std::size_t(ListIndex)];
    if (first == kVerseListSeparator)
        return {-1, -1};
    int last = first;
    // The proximity list may be shorter than the verse list, and its entry may be smaller than the
    // verse. With verse 100, an entry of 103 gives 100 to 103, while an entry of 0 gives 100 to
    // 100.
    if (std::size_t(ListIndex) < ProxRangeList.size())
        last = std::max(first, int(ProxRangeList[std::size_t(ListIndex)]));
    return {first, last};
}

TVerseListContextMenuModel PrepareVerseListContextMenu(const TBibleRightClick& Click,
                                                       int ClickedVerseListIndex,
                                                       const TBibleMenuContext& Context,
                                                       const TVerseList& VerseList,
                                                       const TVerseList& ProxRangeList, bool AudioVerseTiming)
{
    TVerseListContextMenuModel m;
    PrepareVerseContextMenu(m, Click, Context);
    m.Entry = GetListEntryRange(VerseList, ProxRangeList, ClickedVerseListIndex);
    // Set before the span is looked up, so the captions have a text when the entry is a separator,
    // lies outside the list or no Bible is given.
    m.RefSpan = m.R;
    // A span the Bible does not number (a list from another versification) falls back to the verse.
    if (const TQVBibleModule* bible = Context.Bible;
        bible && m.Entry.First > 0 && m.Entry.Last <= bible->NumberOfVerses())
        m.RefSpan = bible->ReadableVerseRefs(m.Entry.First, m.Entry.Last, false);
    const QString span = MenuLiteral(m.RefSpan);

    m.PUSendLinkToEditor.Caption = QStringLiteral("Send Verse Link To Editor");
    // Uses the single clicked verse, unlike the copy and audio captions, which name the whole
    // span.
    m.PUDictionaries.Caption = QStringLiteral("Books referencing ") + MenuLiteral(m.R);
    m.PUCopyVerse.Caption = QStringLiteral("Copy %1").arg(span);
    m.PUCopyVerse.Tag = ClickedVerseListIndex;
    m.PUPlayVerseAudio.Caption = PlayVerseAudioCaption(span);
    m.PUPlayVerseAudio.Visible = AudioVerseTiming;
    m.PUPlayVerseAudio.Tag = ClickedVerseListIndex;
    return m;
}
