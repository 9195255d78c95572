#include "render/html/ViewIdleRequests.h"

#include <utility>

namespace {

/// The parked value, leaving `none` in its place.
template <class T> T Take(T& field, T none)
{
    return std::exchange(field, std::move(none));
}

} // namespace

void TViewIdleRequests::RunPageRequests(const TViewPageRequestActions& actions)
{
    if (FSetScrollPosOnIdle != -1)
        actions.SetPosition(Take(FSetScrollPosOnIdle, -1));
    if (!FFindFirstOnIdle.isEmpty())
        actions.FindFirst(Take(FFindFirstOnIdle, QString()));
    if (!FScrollIDOnIdle.isEmpty())
        actions.ScrollToID(Take(FScrollIDOnIdle, QString()));
    if (!FScrollAnchorOnIdle.isEmpty())
        actions.PositionToNamedAnchor(Take(FScrollAnchorOnIdle, QString()));
    if (FScrollVerseOnIdle != -1)
        actions.ScrollToVerse(Take(FScrollVerseOnIdle, -1));
    if (FSetActiveVerseOnIdle != -1)
        actions.SetActiveVerse(Take(FSetActiveVerseOnIdle, -1));
    if (FSetTopVerseOnIdle != -1)
        actions.SetTopVerse(Take(FSetTopVerseOnIdle, -1));
}

bool TViewIdleRequests::PageRequestsParked() const
{
    return FSetScrollPosOnIdle != -1 || !FFindFirstOnIdle.isEmpty() || !FScrollIDOnIdle.isEmpty() ||
           !FScrollAnchorOnIdle.isEmpty() || FScrollVerseOnIdle != -1 || FSetActiveVerseOnIdle != -1 ||
           FSetTopVerseOnIdle != -1;
}

void TViewIdleRequests::RunMouseRequests(const TViewMouseRequestActions& actions)
{
    if (FProcessVerseTagDoubleClickOnIdle > 0)
        actions.VerseTagDoubleClicked(Take(FProcessVerseTagDoubleClickOnIdle, 0));
    if (!FProcessHoverClickOnIdle.isEmpty()) {
        const QString text = Take(FProcessHoverClickOnIdle, QString());
        const bool alt = Take(FProcessHoverClickOnIdleAlt, false);
        actions.HoverClicked(text, alt);
    }
    if (!FProcessWordDoubleClickOnIdle.isEmpty())
        actions.WordDoubleClicked(Take(FProcessWordDoubleClickOnIdle, QString()));
}
