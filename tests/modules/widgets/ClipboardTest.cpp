/*
 * Puts text and HTML on the application's clipboard and checks what can be read back, which
 * formats are left there and that no retry was needed. Calls to the Safe functions take a
 * CountedPolicy, whose wait callback raises a local counter instead of sleeping. The clipboard is
 * shared by the whole process, so each test first puts or clears its own content.
 */
#include "modules/widgets/SafeClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

/// Waits are only counted, so a failing clipboard cannot slow the test down.
TRetryPolicy CountedPolicy(int tries, int& waits)
{
    // The callback holds a reference to the caller's counter, so the policy must not outlive that
    // variable.
    return TRetryPolicy{tries, std::chrono::milliseconds(500),
                        [&waits](std::chrono::milliseconds) { ++waits; }};
}

TEST(Clipboard, TextRoundTrip)
{
    int waits = 0;
    SafeSetClipboardText(QStringLiteral("In the beginning ✓"), CountedPolicy(10, waits));
    // The starting value differs from the text put, so a read that leaves its argument untouched
    // fails the comparison.
    QString text = QStringLiteral("unchanged");
    SafeGetClipboardText(text, CountedPolicy(10, waits));
    EXPECT_EQ(text, QStringLiteral("In the beginning ✓"));
    EXPECT_TRUE(SafeClipboardHasText(CountedPolicy(2, waits)));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml()) << "plain text only";
    EXPECT_EQ(waits, 0);
}

TEST(Clipboard, HtmlGoesWithItsPlainTextTwin)
{
    int waits = 0;
    SafeSetClipboardHtml(QStringLiteral("Ge 1:1 In the beginning"),
                         QStringLiteral("<b>Ge 1:1</b> In the beginning"), CountedPolicy(10, waits));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("Ge 1:1 In the beginning"));
    // Compared character for character, including the blank after the start marker and the one
    // before the end marker.
    EXPECT_EQ(data->html(), QStringLiteral("<html><body><!--StartFragment--> <b>Ge 1:1</b> In the beginning "
                                           "<!--EndFragment--></body></html>"));
    EXPECT_EQ(waits, 0);

    // Text put afterwards replaces both formats.
    SafeSetClipboardText(QStringLiteral("plain"), CountedPolicy(10, waits));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
}

TEST(Clipboard, EmptyClipboardHasNoText)
{
    QGuiApplication::clipboard()->clear();
    int waits = 0;
    EXPECT_FALSE(SafeClipboardHasText(CountedPolicy(2, waits)));
}

} // namespace
