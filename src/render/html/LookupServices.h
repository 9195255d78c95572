#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "render/html/MainServiceTypes.h"

#include <QString>

class QObject;
class TQVBibleModule;
class TQVDictionaryModule;

/// The searches and look-ups the panels start in the main window: Bible and book searches, the
/// related-verse search, the verse guide and the hover look-ups.
///
/// The main window implements it and sets `MainLookups` with its other roles (`SetMainServices`); tests
/// install a fake. Calls come from the user-interface thread.
class TLookupServices
{
public:
    virtual ~TLookupServices() = default;

    /// The short summary of a word search in `Bible` that a hover over a search link shows after
    /// the search text (GetHoverClickBibleSearchPreview); `Immediately` asks for it without delay.
    /// Empty when there is nothing to add.
    virtual QString GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& Text,
                                                    bool Immediately) = 0;
    /// Performs the configured look-up of a Ctrl+hover-clicked text (HandleHoverClick); an empty text
    /// (after trimming) does nothing.
    virtual void HandleHoverClick(QObject* SourceFrame, const TPanelModule& SourceModule,
                                  const QString& ClickedText, bool Alternate) = 0;
    /// The hint describing that look-up (GetHoverClickHint); empty when there is none to show.
    virtual QString GetHoverClickHint(QObject* SourceFrame, const TPanelModule& SourceModule,
                                      const QString& ClickedText, bool Alternate) = 0;
    /// A Bible search for `SearchText`: with `Prompt` the search dialog opens with the text and the
    /// Bible named by `BibleAbbreviation` (a short title, any case; empty: the current Bible);
    /// without it the search runs at once over `SearchRanges` (null: the whole Bible) and shows its
    /// result in a results panel.
    virtual void ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                                    const TVerseRangeList* SearchRanges) = 0;
    /// Opens the related-verse search dialog for the absolute verses `StartVerse`..`EndVerse` of
    /// `BibleModule` (ExecuteRelatedVerseSearch).
    virtual void ExecuteRelatedVerseSearch(TQVBibleModule* BibleModule, int StartVerse, int EndVerse) = 0;
    /// The same dialog in its from-results mode, for the ranges `VRL` of a results panel's list
    /// (ExecuteRelatedVerseSearchFromResults).
    virtual void ExecuteRelatedVerseSearchFromResults(TQVBibleModule* BibleModule,
                                                      const TVerseRangeList& VRL) = 0;
    /// Searches `Module` for `SearchText`: with `Prompt` through the book-search dialog, else at once;
    /// the hits go to a results panel (ExecuteSimpleResourceSearch). Nothing without a module.
    virtual void ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                             bool Prompt) = 0;
    /// Creates (or reuses and re-captions with `Desc`) the verse-guide panel and fills it for the
    /// absolute verses `First`..`Last` (LoadVerseGuide); with `NoDock` it is not docked.
    virtual void LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock) = 0;
    /// Whether the main window's topic and verse guide action (ActionTopicGuide) is enabled.
    virtual bool TopicGuideEnabled() const = 0;
};

/// Set with the main window's other roles; null until the main window exists (and in tests without a fake).
inline TLookupServices* MainLookups = nullptr;
