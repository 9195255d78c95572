/*
 * Answers questions about the page a view shows and resets parts of its verse state. Verse-link
 * answers need a completely loaded page.
 */
#include "render/html/ViewPageState.h"

#include "platform/Exception.h"

int TViewPageState::TopVerse(int verseAtTopLeft) const
{
    if (!BibleTextShown())
        return -1;
    return verseAtTopLeft != -1 ? verseAtTopLeft : FLastActiveVerse;
}

bool TViewPageState::HasVerseLinks() const
{
    if (!FLoaded || !VersesLinkedBitmap)
        return false;
    const int last = VersesLinkedBitmap->Count() - 1;
    return VersesLinkedBitmap->NextMember(0, last) <= last;
}

TVerseList TViewPageState::VerseLinkListChrono() const
{
    if (!FLoaded)
        return {};
    // Not reached while the page is still loading: the check above then gives an empty list, for
    // Bible text too.
    if (BibleTextShown())
        throw Exception(QStringLiteral("Invalid function for Bible view"));
    TVerseList verses;
    BooleanArrayToVerseList(VersesLinkedBitmap.get(), verses);
    return verses;
}

// Leaves the ids of the highlighted elements alone; ClearVerses empties those.
void TViewPageState::ResetVerseHighlights()
{
    FLastHighlightedPrimaryVerse = 0;
    FLastHighlightedSecondaryVerse = 0;
    FLastHighlightedSecondaryVerseAsListItem = -1;
}

void TViewPageState::ClearVerses()
{
    FHighlightedVerseContainerElement.clear();
    FHighlightedVerseSecondaryContainerElement.clear();
    FLastHoverVerse = -1;
    FLastActiveVerse = -1;
    FLastActiveVerseListIndex = -1;
}
