/*
 * Carries out the link dispatch's steps on the real main window by forwarding them to its panels,
 * tool windows, searches and environment. Most steps are a single call, and the decisions have
 * already been made by the dispatch. Two methods add logic of their own: showing a verse in a
 * Bible panel, where the highlight keys are set around the load, and syncing the active verse
 * list, where a missing list counts as a verse not found. No state is kept between calls apart
 * from the reference to the main window.
 */
#include "mainwindow/widgets/links/MainLinkTargets.h"

#include "mainwindow/widgets/links/MainToolWindows.h"
#include "mainwindow/widgets/links/VerseActions.h"
#include "mainwindow/widgets/window/Main.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/VerseListView.h"

QObject* TMainLinkTargets::FrameBible() const
{
    return FOwner.FrameBible();
}

void TMainLinkTargets::ShowVerseInBiblePanel(QObject* BiblePanel, const TQVSearchKeysData& HighLightData,
                                             TQVBibleModule* Bible, int Verse)
{
    // The cast gives null both for a null pointer and for an object of another class, so one test
    // covers a missing panel and a wrong one.
    auto* panel = qobject_cast<TFrameBibleView*>(BiblePanel);
    if (!panel)
        return;
    // Set before the Bible and the verse change, so that the page loaded below is built with the
    // marks.
    panel->KeyHighlightData = HighLightData;
    // A null Bible keeps the panel's current one, and an unchanged Bible is not set again.
    if (Bible && panel->CurrentBible() != Bible)
        panel->SetCurrentBible(Bible);
    // The marks belong to the page of this verse only; a throwing load must not leave them either.
    struct TClearMarks
    {
        // The destructor of this local guard resets the keys when the function is left, whether
        // SetVerse returns or throws.
        TFrameBibleView* Panel;
        ~TClearMarks() { Panel->KeyHighlightData = TQVSearchKeysData(); }
    } clear{panel};
    // Must stay after the guard is declared and inside its scope: the marks are still set during
    // this call and are cleared right after it.
    panel->SetVerse(Verse);
}

QObject* TMainLinkTargets::SpawnClonePanel(QObject* SourceFrame, bool LoadContent)
{
    return FOwner.SpawnClonePanel(SourceFrame, LoadContent);
}

void TMainLinkTargets::SetFrameBibleVerseNoScroll(int Verse)
{
    // The main Bible panel must exist when this is called; the pointer is used directly. The same
    // holds for SetFrameBibleVerse.
    FOwner.FrameBible()->SetVerseNoScroll(Verse);
}

void TMainLinkTargets::SetFrameBibleVerse(int Verse)
{
    FOwner.FrameBible()->SetVerse(Verse);
}

void TMainLinkTargets::BibleVerseTagDoubleClicked(int Verse, bool FromWidget)
{
    FOwner.BibleVerseTagDoubleClicked(Verse, FromWidget);
}

bool TMainLinkTargets::ActiveVerseListSyncToVerse(int Verse)
{
    TFrameVerseListView* list = FOwner.FrameVerseList();
    // With no list the result is false, which the dispatch answers by showing the verse in the
    // Bible panel.
    return list && list->SyncToVerse(Verse);
}

void TMainLinkTargets::ShowTopicGuideFor(const QString& Text)
{
    FOwner.ShowTopicGuideFor(Text);
}

void TMainLinkTargets::LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock)
{
    FOwner.LoadVerseGuide(First, Last, Desc, NoDock);
}

void TMainLinkTargets::LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc,
                                              TQVBibleModule* Bible)
{
    FOwner.LoadReferenceVerseList(Verses, Desc, Bible);
}

void TMainLinkTargets::DictSetHighlightData(const TQVSearchKeysData& HighLightData)
{
    // The keys stay in the book panel until the next call replaces them, so the caller has to pass
    // an empty record after its load.
    FOwner.FrameDict()->SetHighlightData(HighLightData);
}

void TMainLinkTargets::DictSetDictAndEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow,
                                           int HiLightVerseHi)
{
    FOwner.FrameDict()->SetDictAndEntry(Dict, EntryNum, HiLightVerseLow, HiLightVerseHi);
}

void TMainLinkTargets::DictFocusViewer()
{
    FOwner.FrameDict()->FocusViewer();
}

void TMainLinkTargets::DictPositionToNamedAnchor(const QString& Anchor)
{
    FOwner.FrameDict()->PositionToNamedAnchor(Anchor);
}

void TMainLinkTargets::CommentSetHighlightData(const TQVSearchKeysData& HighLightData)
{
    FOwner.FrameComment()->SetHighlightData(HighLightData);
}

void TMainLinkTargets::CommentLoadModuleAndEntryByVerse(int MNum, int VerseIndex0, bool Force,
                                                        int HighLightVerseLow, int HighLightVerseHi)
{
    // MNum is an index into the loaded commentaries and VerseIndex0 counts from 0; both are passed
    // on unchanged.
    FOwner.FrameComment()->LoadModuleAndEntryByVerse(MNum, VerseIndex0, Force, HighLightVerseLow,
                                                     HighLightVerseHi);
}

void TMainLinkTargets::CommentFocusViewer()
{
    FOwner.FrameComment()->FocusViewer();
}

void TMainLinkTargets::CommentPositionToNamedAnchor(const QString& Anchor)
{
    FOwner.FrameComment()->PositionToNamedAnchor(Anchor);
}

void TMainLinkTargets::ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation,
                                          bool Prompt, const TVerseRangeList* SearchRanges)
{
    // SearchRanges may be null and otherwise points into the link that the dispatch holds on its
    // stack, so the pointer must not be kept after the call.
    FOwner.ExecuteBibleSearch(SearchText, BibleAbbreviation, Prompt, SearchRanges);
}

void TMainLinkTargets::ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                                   bool Prompt)
{
    FOwner.ExecuteSimpleResourceSearch(SearchText, Module, Prompt);
}

bool TMainLinkTargets::SelectImage(const QString& Entry)
{
    // Goes through ToolWindows(), so tool windows supplied by the startup environment are used
    // here as well.
    return FOwner.ToolWindows().SelectImage(Entry);
}

void TMainLinkTargets::ShowMessage(const QString& Text)
{
    FOwner.FEnvironment.ShowMessage(Text);
}

int TMainLinkTargets::CommentaryCount() const
{
    // The container size is unsigned; the interface counts in int, and the dispatch just tests for
    // more than zero.
    return int(FOwner.Commentaries().size());
}

int TMainLinkTargets::DictionaryCount() const
{
    return int(FOwner.Dictionaries().size());
}

TQVBibleModule* TMainLinkTargets::KJVBible() const
{
    return FOwner.KJVBible();
}
