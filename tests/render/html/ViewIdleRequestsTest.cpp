// The work an HTML view parks for its idle handler: the fixed order in which a complete page's
// requests are performed, one value per kind, and the mouse actions passed on a turn later.
#include "render/html/ViewIdleRequests.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

/// Actions that log each call as "Name value".
TViewPageRequestActions LoggingPageActions(QStringList& log)
{
    const auto logged = [&log](const char* name) {
        return
            [&log, name](auto value) { log << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(value); };
    };
    return {
        .SetPosition = logged("SetPosition"),
        .FindFirst = logged("FindFirst"),
        .ScrollToID = logged("ScrollToID"),
        .PositionToNamedAnchor = logged("PositionToNamedAnchor"),
        .ScrollToVerse = logged("ScrollToVerse"),
        .SetActiveVerse = logged("SetActiveVerse"),
        .SetTopVerse = logged("SetTopVerse"),
    };
}

TEST(ViewIdleRequests, PageRequestsRunInTheFixedOrderAndOnce)
{
    TViewIdleRequests requests;
    // Parked in the opposite order, and the position twice: the later request replaces the first.
    requests.FSetTopVerseOnIdle = 7;
    requests.FSetActiveVerseOnIdle = 6;
    requests.FScrollVerseOnIdle = 5;
    requests.FScrollAnchorOnIdle = QStringLiteral("anchor");
    requests.FScrollIDOnIdle = QStringLiteral("middle");
    requests.FFindFirstOnIdle = QStringLiteral("grace");
    requests.FSetScrollPosOnIdle = 100;
    requests.FSetScrollPosOnIdle = 400;

    QStringList log;
    requests.RunPageRequests(LoggingPageActions(log));
    EXPECT_EQ(log, QStringList({"SetPosition 400", "FindFirst grace", "ScrollToID middle",
                                "PositionToNamedAnchor anchor", "ScrollToVerse 5", "SetActiveVerse 6",
                                "SetTopVerse 7"}));

    // Each request was cleared: a second turn performs nothing.
    log.clear();
    requests.RunPageRequests(LoggingPageActions(log));
    EXPECT_TRUE(log.isEmpty()) << qPrintable(log.join(QLatin1Char(';')));
}

TEST(ViewIdleRequests, EachPageRequestReachesItsOwnAction)
{
    // A request mixed up with another field, or a "none" value taken for a request, shows here.
    struct Case
    {
        const char* Name;
        void (*Park)(TViewIdleRequests&);
        const char* Expected;
    } const cases[] = {
        {"position 0 is a position", [](TViewIdleRequests& r) { r.FSetScrollPosOnIdle = 0; },
         "SetPosition 0"},
        {"find", [](TViewIdleRequests& r) { r.FFindFirstOnIdle = QStringLiteral("x"); }, "FindFirst x"},
        {"id to the middle", [](TViewIdleRequests& r) { r.FScrollIDOnIdle = QStringLiteral("i"); },
         "ScrollToID i"},
        {"anchor", [](TViewIdleRequests& r) { r.FScrollAnchorOnIdle = QStringLiteral("a"); },
         "PositionToNamedAnchor a"},
        {"verse to the top", [](TViewIdleRequests& r) { r.FScrollVerseOnIdle = 3; }, "ScrollToVerse 3"},
        {"active verse", [](TViewIdleRequests& r) { r.FSetActiveVerseOnIdle = 4; }, "SetActiveVerse 4"},
        {"top verse", [](TViewIdleRequests& r) { r.FSetTopVerseOnIdle = 8; }, "SetTopVerse 8"},
        // Performed later in the turn by the view itself, never among the page requests.
        {"id to the top", [](TViewIdleRequests& r) { r.FScrollIDToTopOnIdle = QStringLiteral("t"); }, ""},
    };
    for (const Case& c : cases) {
        TViewIdleRequests requests;
        EXPECT_FALSE(requests.PageRequestsParked()) << c.Name;
        c.Park(requests);
        // A view counts as ready only when nothing of RunPageRequests is still parked.
        EXPECT_EQ(requests.PageRequestsParked(), *c.Expected != '\0') << c.Name;
        QStringList log;
        requests.RunPageRequests(LoggingPageActions(log));
        EXPECT_EQ(log.join(QLatin1Char(';')), QLatin1String(c.Expected)) << c.Name;
        EXPECT_FALSE(requests.PageRequestsParked()) << c.Name;
    }
}

TEST(ViewIdleRequests, AnActionStillSeesTheRequestsAfterIt)
{
    // The verse scroll leaves the page where it is when a top verse is parked too; it can only tell
    // while that request is still parked, and its own is already cleared (it may park anew).
    TViewIdleRequests requests;
    requests.FScrollVerseOnIdle = 5;
    requests.FSetTopVerseOnIdle = 9;
    int verseSeen = 0;
    int topSeen = 0;
    int topRun = 0;
    QStringList others;
    TViewPageRequestActions actions = LoggingPageActions(others);
    actions.ScrollToVerse = [&](int) {
        verseSeen = requests.FScrollVerseOnIdle;
        topSeen = requests.FSetTopVerseOnIdle;
    };
    actions.SetTopVerse = [&](int verse) { topRun = verse; };
    requests.RunPageRequests(actions);
    EXPECT_EQ(verseSeen, -1);
    EXPECT_EQ(topSeen, 9);
    EXPECT_EQ(topRun, 9);
}

TEST(ViewIdleRequests, MouseActionsArePassedOnInOrderWithTheirAltState)
{
    TViewIdleRequests requests;
    requests.FProcessWordDoubleClickOnIdle = QStringLiteral("grace");
    requests.FProcessHoverClickOnIdle = QStringLiteral("G25");
    requests.FProcessHoverClickOnIdleAlt = true;
    requests.FProcessVerseTagDoubleClickOnIdle = 7;

    QStringList log;
    const TViewMouseRequestActions actions{
        .VerseTagDoubleClicked = [&](int verse) { log << QStringLiteral("verse %1").arg(verse); },
        .HoverClicked = [&](const QString& text,
                            bool alt) { log << QStringLiteral("hover %1 %2").arg(text).arg(alt); },
        .WordDoubleClicked = [&](const QString& word) { log << QStringLiteral("word %1").arg(word); },
    };
    requests.RunMouseRequests(actions);
    EXPECT_EQ(log, QStringList({"verse 7", "hover G25 1", "word grace"}));

    // Cleared, the Alt state with its click: the next hover click without Alt reports none.
    log.clear();
    requests.RunMouseRequests(actions);
    EXPECT_TRUE(log.isEmpty());
    requests.FProcessHoverClickOnIdle = QStringLiteral("H430");
    requests.RunMouseRequests(actions);
    EXPECT_EQ(log, QStringList({"hover H430 0"}));
}

} // namespace
