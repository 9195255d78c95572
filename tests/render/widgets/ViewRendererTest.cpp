// The views' renderer processes: each view has a renderer of its own, and a renderer that crashes or
// is killed must not leave its view blank: the view loads its page again by itself, and the other views
// are not touched.
#include "fixtures/FakeMainServices.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QWebEnginePage>

#include <csignal>

TEST(ViewRenderer, AViewReloadsItsPageAfterItsRendererEnds)
{
    TFakeMainServices main;
    TViewWindow window(2);
    const QString texts[] = {QStringLiteral("First page"), QStringLiteral("Second page")};
    window.UseResourceProperties();
    for (int i = 0; i < 2; ++i)
        window.View(i).SetSource(QStringLiteral("<p>%1</p>").arg(texts[i]));
    ASSERT_TRUE(WaitUntil([&] { return window.View(0).DocumentReady() && window.View(1).DocumentReady(); }));
    TBrowserView* crashed = window.View(0).Browser();
    TBrowserView* other = window.View(1).Browser();
    const qint64 renderer = crashed->page()->renderProcessPid();
    const qint64 otherRenderer = other->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    ASSERT_NE(otherRenderer, renderer) << "each view has its own renderer";

    ::kill(pid_t(renderer), SIGKILL);
    // The view comes back on a new renderer with its page, ready for commands.
    EXPECT_TRUE(WaitUntil([&] {
        const qint64 now = crashed->page()->renderProcessPid();
        return now > 0 && now != renderer && crashed->IsLoaded();
    }));
    EXPECT_EQ(Eval(window.View(0), QStringLiteral("document.body.innerText.trim()")).toString(), texts[0]);
    EXPECT_EQ(other->page()->renderProcessPid(), otherRenderer);
    EXPECT_EQ(Eval(window.View(1), QStringLiteral("document.body.innerText.trim()")).toString(), texts[1]);
}
