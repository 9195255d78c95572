// The selection of the HTML view: widening to whole words (SelectionSpanExpand), the selection
// commands, no-select mode, and the copies of Bible text that follow the page's copy markers. Each
// test case starts the engine once, so related checks share a case.
#include "fixtures/DefaultLibraryFixture.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace {

/// Lines of copied text, however the plain-text conversion ends them.
const QRegularExpression kLineBreak(QStringLiteral("\r?\n"));

/// Selects characters `start`..`end` of the page, counted over the text of the element with id
/// `root` (all its text nodes in order), as a user's drag would.
void SelectText(TFrameResourceView& view, const QString& root, int start, int end)
{
    Eval(view, QStringLiteral("(function (root, start, end) {"
                              "  var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);"
                              "  var range = document.createRange(); var at = 0; var startSet = false;"
                              "  for (var n = walker.nextNode(); n; n = walker.nextNode()) {"
                              "    var len = n.data.length;"
                              "    if (!startSet && start <= at + len) { range.setStart(n, start - at);"
                              "      startSet = true; }"
                              "    if (end <= at + len) { range.setEnd(n, end - at); break; }"
                              "    at += len; }"
                              "  getSelection().removeAllRanges(); getSelection().addRange(range);"
                              "})(document.getElementById('%1'), %2, %3)")
                   .arg(root)
                   .arg(start)
                   .arg(end));
}

/// Waits until the view's mirror holds a selection whose text is `text`.
::testing::AssertionResult MirrorSelects(TFrameResourceView& view, const QString& text)
{
    if (WaitUntil([&] { return view.SelectionExists() && view.Browser()->SelectedText() == text; }, 10000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the selection reads \"" << qPrintable(view.Browser()->SelectedText()) << "\", not \""
           << qPrintable(text) << '"';
}

TEST(ViewSelection, SpanExpandWidensToWholeWordsAtOnceAndThenInThePage)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    view.SetSource(QStringLiteral("<p id='plain'>The grace of God</p><p id='split'>gr<b>ac</b>e abounds</p>"
                                  "<p id='two'><i>first words</i> and <i>second words</i></p>"));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(view.SelectionSpanExpand(), QString()); // nothing selected

    struct Case
    {
        const char* Name;
        const char* Root;
        int Start;
        int End;
        const char* Selected; ///< the text selected first
        const char* Expanded; ///< SelectionSpanExpand's answer
        const char* Widened;  ///< the text selected afterwards
    } const cases[] = {
        {"inside a word", "plain", 5, 7, "ra", "grace", "grace"},
        {"across words", "plain", 6, 14, "ace of G", "grace of God", "grace of God"},
        {"at the ends of words", "plain", 4, 9, "grace", "grace", "grace"},
        {"between words", "plain", 9, 13, " of ", " of ", " of "},
        {"from a word's last letter", "plain", 8, 12, "e of", "grace of", "grace of"},
        // A word that markup splits into several text nodes is still one word.
        {"word split by markup", "split", 1, 3, "ra", "gr<b>ac</b>e", "grace"},
        // HTML that begins and ends with a tag is answered as it is, and the selection stays.
        {"tags at both ends", "two", 2, 19, "rst words and sec", "<i>rst words</i> and <i>sec</i>",
         "rst words and sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SelectText(view, QString::fromLatin1(c.Root), c.Start, c.End);
        ASSERT_TRUE(MirrorSelects(view, QString::fromUtf8(c.Selected)));
        EXPECT_EQ(view.SelectionSpanExpand(), QString::fromUtf8(c.Expanded));
        EXPECT_TRUE(MirrorSelects(view, QString::fromUtf8(c.Widened)));
    }

    // The word under a screen point; select all; select none.
    view.SetResourceTextType(rttBookCmty);
    const QVariantList xy = Eval(view, QStringLiteral("(function () { var r = document.createRange();"
                                                      " var t = document.getElementById('split').lastChild;"
                                                      " r.setStart(t, 3); r.setEnd(t, 6);"
                                                      " var b = r.getBoundingClientRect();"
                                                      " return [Math.round(b.left + b.width / 2),"
                                                      " Math.round(b.top + b.height / 2)]; })()"))
                                .toList();
    ASSERT_EQ(xy.size(), 2);
    const QPoint screen = view.Browser()->mapToGlobal(QPoint(xy[0].toInt(), xy[1].toInt()));
    view.SelectWordAtPos(screen.x(), screen.y());
    EXPECT_TRUE(MirrorSelects(view, QStringLiteral("abounds")));
    EXPECT_EQ(view.SelText(), QStringLiteral("abounds"));
    view.SelectAll();
    EXPECT_TRUE(WaitUntil([&] { return view.SelText().contains(QStringLiteral("second words")); }));
    EXPECT_TRUE(view.SelText().startsWith(QStringLiteral("The grace of God")));
    WaitForEnginePaint(*view.window());
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-select-all")));
    view.SelectNone();
    EXPECT_TRUE(WaitUntil([&] { return !view.SelectionExists(); }));
    EXPECT_EQ(view.SelText(), QString());
}

TEST(ViewSelection, NoSelectModeHoldsForEveryLaterPage)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    view.SetNoSelectMode();
    for (const char* text : {"first page", "second page"}) {
        view.SetSource(QStringLiteral("<p id='p'>%1</p>").arg(QLatin1String(text)));
        ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        EXPECT_TRUE(WaitUntil([&] {
            return Eval(view, QStringLiteral("(function (s) { return s.userSelect || s.webkitUserSelect; })"
                                             "(getComputedStyle(document.getElementById('p')))"))
                       .toString() == QLatin1String("none");
        })) << text;
    }
}

class ViewBibleCopy : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        FMain->FEditCommentaries.clear();
        Properties.VerseWidgetCopy = true; // widgets on: their text must never reach a copy
    }

    /// Genesis 1 in a view of the window.
    TFrameResourceView& Genesis1(TViewWindow& window)
    {
        TFrameResourceView& view = window.View(0);
        view.SetViewProperties(TPropertiesBibleView());
        view.SetBible(FKJV.get());
        TVerseList verses;
        for (int v = 1; v <= 31; ++v)
            verses.push_back(static_cast<std::uint16_t>(V(1, 1, v)));
        view.LoadVerses(verses, false);
        EXPECT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        return view;
    }

    /// Selects the range that the script statements `start` and `end` set on `range`; in them
    /// `row(v)` is the table row of verse v of the chapter and `textWith(e, s)` the text node of
    /// element e that holds s.
    void SelectRows(TFrameResourceView& view, const QString& start, const QString& end)
    {
        Eval(view, QStringLiteral(
                       "(function () {"
                       "  var base = %1;"
                       "  function row(v) { return document.getElementById('Yqvbidvttd' + (base + v - 1))"
                       "                    .parentElement; }"
                       "  function textWith(e, s) { var w = document.createTreeWalker(e,"
                       "    NodeFilter.SHOW_TEXT, {acceptNode: function (n) {"
                       "      return n.data.indexOf(s) >= 0 ? NodeFilter.FILTER_ACCEPT"
                       "                                    : NodeFilter.FILTER_SKIP; }});"
                       "    return w.nextNode(); }"
                       "  var range = document.createRange(); %2; %3;"
                       "  getSelection().removeAllRanges(); getSelection().addRange(range);"
                       "})()")
                       .arg(V(1, 1, 1))
                       .arg(start, end));
    }

    static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(ViewBibleCopy, CopiesKeepTheMarkedTextOnly)
{
    TViewWindow window(1);
    TFrameResourceView& view = Genesis1(window);
    const QString verse1 = QStringLiteral("In the beginning God created the heaven and the earth.");

    // Whole rows 1 and 2 (tag, widgets, text, margin): the references and texts, one line each.
    SelectRows(view, QStringLiteral("range.setStartBefore(row(1).firstElementChild)"),
               QStringLiteral("range.setEndAfter(row(2).lastElementChild)"));
    ASSERT_TRUE(WaitUntil([&] { return view.SelectionExists(); }));
    QGuiApplication::clipboard()->clear();
    view.SmartBibleCopy(true, false, false);
    const QStringList lines = ClipboardText().split(kLineBreak);
    ASSERT_EQ(lines.size(), 2) << qPrintable(ClipboardText());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Gen 1:1 ")) && lines[0].endsWith(verse1))
        << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Gen 1:2 And the earth was without form")))
        << qPrintable(lines[1]);
    EXPECT_EQ(view.SelText(), ClipboardText()); // the same rules read the selection

    // As HTML and text together: the reference stays bold, the table structure goes.
    view.SmartBibleCopy(false, false, false);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->html().contains(QStringLiteral("<b>Gen 1:1</b>"))) << qPrintable(data->html());
    EXPECT_FALSE(data->html().contains(QStringLiteral("<td"), Qt::CaseInsensitive));
    EXPECT_FALSE(data->html().contains(QStringLiteral("Fqvtrversewidgets")));
    EXPECT_EQ(data->text().split(kLineBreak), lines);

    // From the middle of a verse's text into the margin of its row: that part of the text only.
    SelectRows(view,
               QStringLiteral("var t = textWith(row(1).children[1], 'beginning');"
                              " range.setStart(t, t.data.indexOf('beginning'))"),
               QStringLiteral("range.setEndAfter(row(1).lastElementChild)"));
    ASSERT_TRUE(
        WaitUntil([&] { return view.Browser()->SelectedText().startsWith(QStringLiteral("beginning")); }));
    view.SmartBibleCopy(true, false, false);
    EXPECT_EQ(ClipboardText(), verse1.mid(7));

    // Appended to the clipboard's text, after a line break, as plain text.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view.SmartBibleCopy(false, true, false);
    EXPECT_EQ(ClipboardText(), QStringLiteral("before\r\n") + verse1.mid(7));

    // The whole page: every verse and nothing of the navigation or the next-chapter link.
    view.SmartBibleCopy(true, false, true);
    const QStringList all = ClipboardText().split(kLineBreak);
    ASSERT_EQ(all.size(), 31) << qPrintable(ClipboardText());
    EXPECT_EQ(all.first(), lines[0]);
    EXPECT_TRUE(all.last().startsWith(QStringLiteral("Gen 1:31 And God saw every thing")))
        << qPrintable(all.last());

    // A verse tag selected by the double-click handler.
    view.SelectVerseTagText(V(1, 1, 3));
    EXPECT_TRUE(WaitUntil([&] { return view.SelText() == QLatin1String("Gen 1:3"); }))
        << qPrintable(view.SelText());
    WaitForEnginePaint(*view.window());
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-verse-tag-selected")));

    // Nothing is copied without a selection, nor outside Bible text.
    view.SelectNone();
    ASSERT_TRUE(WaitUntil([&] { return !view.SelectionExists(); }));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    view.SmartBibleCopy(true, false, false);
    EXPECT_EQ(ClipboardText(), QStringLiteral("kept"));
    view.SetResourceTextType(rttBookCmty);
    view.SmartBibleCopy(true, false, true);
    EXPECT_EQ(ClipboardText(), QStringLiteral("kept"));
}

} // namespace
