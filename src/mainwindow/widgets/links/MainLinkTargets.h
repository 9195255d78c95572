/*
 * Declares the adapter between the link dispatch and the main window. The dispatch calls the
 * abstract interface, and each override passes the step on to the TMain given at construction. The
 * adapter holds a reference and no other state, so it is cheap to create for a single link.
 */
#pragma once

#include "mainwindow/widgets/links/LinkDispatch.h"

// A forward declaration is enough because the class stores just a reference; the full type is
// needed where the methods are defined.
class TMain;

/// The link dispatch's steps carried out on the main window: its Bible, book and commentary panels,
/// the active verse list, the verse guide, the tool windows and the searches. Made for one dispatch;
/// `Owner` outlives it. User-interface thread only.
class TMainLinkTargets final : public TLinkDispatchTargets
{
public:
    // Binds the reference and calls nothing on the window.
    explicit TMainLinkTargets(TMain& Owner) : FOwner(Owner) {}

    // Returned as a plain QObject so that the dispatch can compare it with the frame a link was
    // clicked in, without knowing the view classes.
    QObject* FrameBible() const override;
    /// Nothing when `BiblePanel` is no Bible panel.
    void ShowVerseInBiblePanel(QObject* BiblePanel, const TQVSearchKeysData& HighLightData,
                               TQVBibleModule* Bible, int Verse) override;
    QObject* SpawnClonePanel(QObject* SourceFrame, bool LoadContent) override;
    void SetFrameBibleVerseNoScroll(int Verse) override;
    void SetFrameBibleVerse(int Verse) override;
    void BibleVerseTagDoubleClicked(int Verse, bool FromWidget) override;

    // False covers both a verse that is not listed and a missing list.
    bool ActiveVerseListSyncToVerse(int Verse) override;
    void ShowTopicGuideFor(const QString& Text) override;
    void LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock) override;
    void LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc,
                                TQVBibleModule* Bible) override;

    void DictSetHighlightData(const TQVSearchKeysData& HighLightData) override;
    void DictSetDictAndEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow,
                             int HiLightVerseHi) override;
    void DictFocusViewer() override;
    void DictPositionToNamedAnchor(const QString& Anchor) override;

    void CommentSetHighlightData(const TQVSearchKeysData& HighLightData) override;
    void CommentLoadModuleAndEntryByVerse(int MNum, int VerseIndex0, bool Force, int HighLightVerseLow,
                                          int HighLightVerseHi) override;
    void CommentFocusViewer() override;
    void CommentPositionToNamedAnchor(const QString& Anchor) override;

    void ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                            const TVerseRangeList* SearchRanges) override;
    void ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                     bool Prompt) override;
    bool SelectImage(const QString& Entry) override;

    void ShowMessage(const QString& Text) override;

    // Both counts are read from the main window at each call, so they follow modules being loaded
    // or removed.
    int CommentaryCount() const override;
    int DictionaryCount() const override;
    TQVBibleModule* KJVBible() const override;

private:
    // Not owned. Being a reference it cannot be rebound, which also rules out assigning one
    // adapter to another.
    TMain& FOwner;
};
