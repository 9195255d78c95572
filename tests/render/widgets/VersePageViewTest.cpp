// Verse pages in the HTML view over the default library: what lies under a point, the active-verse
// and audio colours, the marking of character-string hits, paging and keeping a verse list in step,
// and the verse widgets with their links. Each test case starts the engine once, so related checks
// share a case.
#include "fixtures/FakeStudyTools.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/KJVViewTest.h"
#include "render/widgets/ViewStylesUI.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

/// The CSS form the engine reports for a colour setting ("rgb(r, g, b)").
QString CssRgb(TColor color)
{
    const std::uint32_t rgb = ResolveColorRgb(color, &PaletteSystemColorRgb);
    return QStringLiteral("rgb(%1, %2, %3)").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
}

/// The background colour the page has on the element with that id ("" none, "missing" no element).
QString BackgroundOf(TFrameResourceView& view, const QString& id)
{
    return Eval(view, QStringLiteral("(function (e) { return e ? e.style.backgroundColor : 'missing'; })"
                                     "(document.getElementById('%1'))")
                          .arg(id))
        .toString();
}

/// Waits until the page's text of `script` (a JavaScript expression) reads `expected`; the page script
/// runs its commands in order, so a later query sees the effect of earlier commands.
::testing::AssertionResult PageReads(TFrameResourceView& view, const QString& script,
                                     const QVariant& expected)
{
    QVariant value;
    const bool ok = WaitUntil(
        [&] {
            value = Eval(view, script);
            return value == expected;
        },
        10000);
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(script) << " reads " << qPrintable(value.toString())
                                         << ", not " << qPrintable(expected.toString());
}

/// A yellow background, as the Bible panel highlights a word.
TBHHighlightProperties YellowBackground()
{
    TBHHighlightProperties props;
    props.BackColorRGB = 0x00FFFF;
    return props;
}

/// Moves the mouse over the browser to a client point, as the windowing system would, and waits for
/// the page script's report of it.
void MoveMouse(TFrameResourceView& view, const QPoint& point)
{
    QWidget* input = view.Browser()->focusProxy();
    ASSERT_NE(input, nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(point), input->mapToGlobal(QPointF(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &move);
    ASSERT_TRUE(WaitUntil([&] { return view.Browser()->State().LastHit.IsAt(point); }, 10000));
}

using VersePageView = KJVViewTest;

TEST_F(VersePageView, VerseUnderAReportedPoint)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    const TVerseList list = Verses(kPsalms, 23, 1, 6);
    EXPECT_EQ(view.LoadVerses(list, true), 6);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    // A word span of the user's highlights, as the highlighter marks words.
    Eval(view,
         QStringLiteral("var t = document.querySelector('.Wqvvli3 .Bqvbcvcontenthl');"
                        "t.innerHTML = '<span id=\"qv_vw_1_KJV_2\"><b>marked</b></span> ' + t.innerHTML;"));

    struct Case
    {
        const char* Where;  ///< JavaScript expression of the element the mouse rests on
        int ListIndex;      ///< the entry there (VerseListIndexAtPoint; VerseAtPoint is its verse)
        bool TagCell;       ///< VerseTagCellAtPoint names the entry's verse tag
        bool HighlightSpan; ///< WordAtPosIsHighlightSpan
    } const cases[] = {
        {"document.querySelector('.Wqvvli2 .Bqvbcvcontenthl')", 2, false, false},
        {"document.querySelector('.Wqvvli0 .Cqvbcvtag')", 0, true, false},
        {"document.querySelector('#qv_vw_1_KJV_2 b')", 3, false, true},
    };
    for (const Case& c : cases) {
        const QString where = QString::fromLatin1(c.Where);
        const int verse = list[c.ListIndex];
        SCOPED_TRACE(where.toStdString());
        const QPoint point = PointIn(view, where);
        MoveMouse(view, point);
        const QPoint document = view.ClientToDocument(point);
        EXPECT_EQ(view.VerseAtPoint(document), verse);
        EXPECT_EQ(view.VerseListIndexAtPoint(document), c.ListIndex);
        EXPECT_EQ(view.VerseTagCellAtPoint(document),
                  c.TagCell ? QStringLiteral("Xqvbidvt%1").arg(verse) : QString());
        EXPECT_EQ(view.WordAtPosIsHighlightSpan(view.Browser()->mapToGlobal(point)), c.HighlightSpan);
        EXPECT_EQ(view.HotVerse(), verse); // the mouse-move handler tracks the verse under the mouse
    }

    // A point where nothing was reported answers none.
    const QPoint elsewhere = PointIn(view, QStringLiteral("document.querySelector('.Wqvvli0')"));
    EXPECT_EQ(view.VerseAtPoint(elsewhere + QPoint(0, 40)), -1);
    EXPECT_EQ(view.VerseListIndexAtPoint(elsewhere + QPoint(0, 40)), -1);

    // The context menu asked with the mouse names the verse and entry under it.
    int menuVerse = 0;
    int menuIndex = 0;
    view.SetOnBibleTextRightClickEvent(
        [&](const QString&, const QString&, const QString&, const QString&, int verse, int index, int, int) {
            menuVerse = verse;
            menuIndex = index;
        });
    const QPoint point =
        PointIn(view, QStringLiteral("document.querySelector('.Wqvvli1 .Bqvbcvcontenthl')"), 0.5, 0.2);
    QWidget* input = view.Browser()->focusProxy();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), input->mapToGlobal(QPointF(point)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), input->mapToGlobal(QPointF(point)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &release);
    // The engine asks for the menu itself after the right button's release (a menu event sent from
    // here would be swallowed by the engine's view).
    ASSERT_TRUE(WaitUntil([&] { return menuVerse != 0; }, 10000));
    EXPECT_TRUE(view.Browser()->State().ContextHit.IsAt(point));
    EXPECT_EQ(menuVerse, list[1]);
    EXPECT_EQ(menuIndex, 1);
}

TEST_F(VersePageView, ActiveAndAudioVerseColours)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    const TVerseList chapter = Verses(kJohn, 3, 1, 36);
    const int v5 = chapter[4];
    const int v6 = chapter[5];
    const QString active = CssRgb(Properties.ActiveBibleVerseBGColor);
    const QString audio = CssRgb(Properties.HilightAudioVerseColor);
    const QString id5 = QStringLiteral("Zqvbidvctnr%1").arg(v5);
    const QString id6 = QStringLiteral("Zqvbidvctnr%1").arg(v6);

    // Audio moving from verse 5 to verse 6 while verse 5 is the active verse: verse 5 gets the active
    // colour back when the active verse is coloured, else it is cleared.
    struct Case
    {
        bool HighlightActiveVerse;
        const char* Verse5After;
    } const cases[] = {{true, "active"}, {false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.HighlightActiveVerse);
        view.SetHighlightActiveVerse(c.HighlightActiveVerse);
        view.LoadVerses(chapter, false);
        ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        if (c.HighlightActiveVerse) {
            view.HighlightPrimaryVerse(v6);
            EXPECT_TRUE(PageReads(
                view, QStringLiteral("document.getElementById('%1').style.backgroundColor").arg(id6),
                active));
        }
        view.SetActiveVerse(v5); // colours verse 5 and takes the colour from verse 6
        view.HighlightVerseAudio(v5, false);
        EXPECT_TRUE(PageReads(
            view, QStringLiteral("document.getElementById('%1').style.backgroundColor").arg(id5), audio));
        EXPECT_EQ(BackgroundOf(view, id6), QString());
        view.HighlightVerseAudio(v6, false);
        EXPECT_TRUE(PageReads(
            view, QStringLiteral("document.getElementById('%1').style.backgroundColor").arg(id6), audio));
        EXPECT_EQ(BackgroundOf(view, id5),
                  QLatin1String(c.Verse5After) == QLatin1String("active") ? active : QString());
        view.ClearActiveHighlighting();
        EXPECT_TRUE(PageReads(
            view, QStringLiteral("document.getElementById('%1').style.backgroundColor").arg(id6), QString()));
        EXPECT_EQ(BackgroundOf(view, id5), QString());
    }

    // A verse list holding John 3:16 twice (indexes 4 and 9): the audio colour goes to the entry asked
    // for, the active colour to the verse's first row; the entry that is also the active verse's row
    // gets the active colour back when the audio moves on.
    TVerseList twice = Verses(kJohn, 3, 12, 20);
    const int j316 = V(kJohn, 3, 16);
    twice.push_back(static_cast<std::uint16_t>(j316));
    view.SetHighlightActiveVerse(true);
    view.LoadVerses(twice, true);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    const auto rowColour = [&](int index) {
        return QStringLiteral("document.querySelector('.Wqvvli%1').style.backgroundColor").arg(index);
    };
    view.HighlightSecondaryListItem(9);
    EXPECT_TRUE(PageReads(view, rowColour(9), audio));
    EXPECT_EQ(Eval(view, rowColour(4)).toString(), QString());
    view.HighlightPrimaryVerse(j316);
    EXPECT_TRUE(PageReads(view, rowColour(4), active));
    EXPECT_EQ(Eval(view, rowColour(9)).toString(), audio);
    view.HighlightVerseAudioInList(4, false);
    EXPECT_TRUE(PageReads(view, rowColour(4), audio));
    EXPECT_EQ(Eval(view, rowColour(9)).toString(), QString());
    view.HighlightVerseAudioInList(5, false);
    EXPECT_TRUE(PageReads(view, rowColour(5), audio));
    EXPECT_EQ(Eval(view, rowColour(4)).toString(), active);
    view.LoadVerses(chapter, false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));

    // A verse that is not on the page colours nothing.
    view.HighlightPrimaryVerse(V(kGenesis, 1, 1));
    EXPECT_EQ(Eval(view, QStringLiteral("Array.from(document.querySelectorAll('tr'))"
                                        ".filter(function (r) { return r.style.backgroundColor; }).length"))
                  .toInt(),
              0);

    // Audio follow: a verse below the view's upper half is brought to the middle; the verse above it,
    // now in the upper half, leaves the page where it is; one above the view brings the page back up.
    view.SetPosition(0);
    ASSERT_TRUE(WaitUntil([&] { return view.Position() == 0; }));
    const int v20 = chapter[19];
    view.SetHighlightActiveVerse(true);
    view.HighlightPrimaryVerse(v20);
    const QString middleOf20 =
        QStringLiteral("(function (r) { return Math.round(r.top + r.height / 2); })"
                       "(document.getElementById('Zqvbidvctnr%1').getBoundingClientRect())"
                       " - Math.trunc(window.innerHeight / 2)")
            .arg(v20);
    view.HighlightVerseAudio(v20, true);
    ASSERT_TRUE(WaitUntil([&] {
        return view.Position() > 0 && std::abs(Eval(view, middleOf20).toInt()) <= 2;
    })) << view.Position()
        << " " << Eval(view, middleOf20).toInt();
    const int settled = view.Position();
    view.HighlightVerseAudio(chapter[18], true);
    EXPECT_TRUE(PageReads(
        view,
        QStringLiteral("document.getElementById('Zqvbidvctnr%1').style.backgroundColor").arg(chapter[18]),
        audio));
    EXPECT_EQ(BackgroundOf(view, QStringLiteral("Zqvbidvctnr%1").arg(v20)), active);
    // The page has said where the verse stands (its answer comes before a later state refresh); a
    // scroll that started then has ended (the view's 25 ms scroll steps stopped), and the position
    // reported after it is the one the page had.
    ASSERT_TRUE(PageRoundTrip(*view.Browser()));
    const auto scrolling = [&view] {
        const QList<QTimer*> timers = view.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
        return std::any_of(timers.begin(), timers.end(),
                           [](const QTimer* t) { return t->interval() == 25 && t->isActive(); });
    };
    ASSERT_TRUE(WaitUntil([&] { return !scrolling(); }));
    ASSERT_TRUE(PageRoundTrip(*view.Browser()));
    EXPECT_EQ(view.Position(), settled);
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-verse-colours")));
    view.HighlightVerseAudio(chapter[1], true);
    EXPECT_TRUE(WaitUntil([&] { return view.Position() < settled; })) << view.Position();
}

TEST_F(VersePageView, CharacterStringHitsAreMarkedInEveryCapitalization)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    // Psalm 8:1 holds both LORD and Lord; Gen 18:27 the Lord; John 1:1 none.
    const TVerseList list = {static_cast<std::uint16_t>(V(kPsalms, 8, 1)),
                             static_cast<std::uint16_t>(V(kGenesis, 18, 27)),
                             static_cast<std::uint16_t>(V(kJohn, 1, 1))};
    TQVSearchKeysData keys;
    keys.SearchProperties.StringSearch.CharacterString = QStringLiteral("lord"); // stored lower case
    view.LoadVerses(list, {}, true, keys);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    // Every occurrence in the entries' text parts, counted by the page itself.
    const int expected =
        Eval(view, QStringLiteral("Array.from(document.querySelectorAll('.Bqvbcvcontenthl'))"
                                  ".map(function (e) { return (e.textContent.match(/lord/gi) || [])"
                                  ".length; }).reduce(function (a, b) { return a + b; }, 0)"))
            .toInt();
    EXPECT_GE(expected, 3);
    // The text of each marked hit: a hit split over several text nodes has several spans of one number.
    const QString hitTexts = QStringLiteral(
        "(function () { var hits = {}; document.querySelectorAll('[data-qvhit]').forEach(function (e) {"
        " var n = e.getAttribute('data-qvhit'); hits[n] = (hits[n] || '') + e.textContent; });"
        " return Object.keys(hits).map(function (n) { return hits[n]; }); })()");
    const QStringList marked = Eval(view, hitTexts).toStringList();
    EXPECT_EQ(marked.size(), expected) << qPrintable(marked.join(QLatin1Char('|')));
    EXPECT_TRUE(marked.contains(QStringLiteral("LORD"))) << qPrintable(marked.join(QLatin1Char('|')));
    EXPECT_TRUE(marked.contains(QStringLiteral("Lord"))) << qPrintable(marked.join(QLatin1Char('|')));
    for (const QString& text : marked)
        EXPECT_EQ(text.toLower(), QStringLiteral("lord"));
    // Marked bold on the key-highlight colour; the entry without the word has no mark.
    EXPECT_EQ(
        Eval(view, QStringLiteral("(function (e) { return [e.style.backgroundColor, e.style.fontWeight]; })"
                                  "(document.querySelector('[data-qvhit]'))"))
            .toStringList(),
        QStringList({CssRgb(Properties.KeyHilightColor), QStringLiteral("bold")}));
    EXPECT_EQ(Eval(view, QStringLiteral("document.querySelectorAll('.Wqvvli2 [data-qvhit]').length")).toInt(),
              0);
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-verse-list-hits")));

    // A pattern matching the whole entry text marks the entry as one piece, across the style span of
    // a word the user highlighted, which splits its text.
    FMain->UserHighlighter()->SetHighlightingFromSelection(
        QStringLiteral("<span id=\"qv_vw_%1_KJV_2\">x</span>").arg(list[2]), YellowBackground(),
        {hbReplaceAll});
    keys.SearchProperties.StringSearch.CharacterString.clear();
    keys.SearchProperties.StringSearch.RegEx = QStringLiteral("^.*$");
    view.LoadVerses({list[2]}, {}, true, keys);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    const QString entryText =
        Eval(view, QStringLiteral("document.querySelector('.Bqvbcvcontenthl').textContent")).toString();
    EXPECT_EQ(Eval(view, hitTexts).toStringList(), QStringList({entryText}));
    EXPECT_EQ(Eval(view, QStringLiteral(
                             "document.querySelectorAll('.Bqvbcvcontenthl span[style]:not([data-qvhit])')"
                             ".length"))
                  .toInt(),
              1);
}

TEST_F(VersePageView, WordIdsOfTheUserHighlightsComeBackFromTheText)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    TBibleHighlighter& highlighter = *FMain->UserHighlighter();
    const TVerseList list = Verses(kGenesis, 1, 1, 3);
    // "beginning", word 2 of Genesis 1:1, on yellow.
    highlighter.SetHighlightingFromSelection(
        QStringLiteral("<span id=\"qv_vw_%1_KJV_2\">x</span>").arg(list[0]), YellowBackground(),
        {hbReplaceAll});
    view.LoadVerses(list, false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    // The words are no elements of the document: one per word makes the layout slow.
    EXPECT_EQ(Eval(view, QStringLiteral("document.querySelectorAll('[id^=qv_vw_]').length")).toInt(), 0);
    EXPECT_EQ(Eval(view, QStringLiteral("document.querySelectorAll('.Bqvbcvcontenthl span[style]').length"))
                  .toInt(),
              1);
    Eval(view,
         QStringLiteral(
             "window.qvtest = {"
             // Text node and offset of character `at` of the first `text` in the element's text.
             " point: function (selector, text, at) {"
             "  var e = document.querySelector(selector);"
             "  var target = e.textContent.indexOf(text) + at;"
             "  var walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);"
             "  for (var n = walker.nextNode(), pos = 0; n; pos += n.data.length, n = walker.nextNode())"
             "   if (target < pos + n.data.length) return {node: n, offset: target - pos}; },"
             // The middle of `length` characters from character `at` of the first `text`.
             " center: function (selector, text, at, length) {"
             "  var p = this.point(selector, text, at || 0); var r = document.createRange();"
             "  r.setStart(p.node, p.offset); r.setEnd(p.node, p.offset + (length || text.length));"
             "  var b = r.getBoundingClientRect();"
             "  return [Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)]; } };"));
    const QString verse1 = QStringLiteral("'#Zqvbidvctnr%1 .Bqvbcvcontenthl'").arg(list[0]);
    const QString verse2 = QStringLiteral("'#Zqvbidvctnr%1 .Bqvbcvcontenthl'").arg(list[1]);

    // A selection from inside "the" of verse 1 (word 1) to inside "earth" of verse 2 (word 2) names
    // those words and every word between, across the highlight's style span; the holders' copies of
    // every word of the verses stay out of it.
    Eval(view,
         QStringLiteral("(function () { var a = qvtest.point(%1, 'the', 1), b = qvtest.point(%2, 'earth', 2);"
                        " getSelection().setBaseAndExtent(a.node, a.offset, b.node, b.offset); })()")
             .arg(verse1, verse2));
    ASSERT_TRUE(WaitUntil([&] {
        return view.Browser()->SelectedText().endsWith(QStringLiteral("And the ea"));
    })) << qPrintable(view.Browser()->SelectedText());
    const QString html = view.Browser()->SelectedHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("data-qvwords"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("<span id=\"qv_vw_%1_KJV_1\">he</span>").arg(list[0])))
        << qPrintable(html);
    TBHSelectedWordInfoArray words;
    highlighter.ParseSelectedWords(html, words);
    TBHSelectedWordInfoArray expected;
    for (int index = 1; index <= 9; ++index) // In the beginning God created the heaven and the earth.
        expected.push_back({QStringLiteral("KJV"), list[0], index});
    for (int index = 0; index <= 2; ++index)
        expected.push_back({QStringLiteral("KJV"), list[1], index});
    EXPECT_EQ(words, expected) << qPrintable(html);

    // What lies under the mouse: a word's id, also inside the highlight; nothing on the blank
    // between two words or on the verse tag.
    struct Case
    {
        const char* Name;
        QString Where; ///< the script of the point
        QString Id;    ///< ElementIdAt
        bool HighlightSpan;
    } const cases[] = {
        {"word", QStringLiteral("qvtest.center(%1, 'God')").arg(verse1),
         QStringLiteral("qv_vw_%1_KJV_3").arg(list[0]), true},
        {"highlighted word", QStringLiteral("qvtest.center(%1, 'beginning')").arg(verse1),
         QStringLiteral("qv_vw_%1_KJV_2").arg(list[0]), true},
        {"blank", QStringLiteral("qvtest.center(%1, 'God created', 3, 1)").arg(verse1), QString(), false},
        {"verse tag", QStringLiteral("qvtest.center('#Xqvbidvt%1', 'Gen')").arg(list[0]), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QVariantList xy = Eval(view, c.Where).toList();
        ASSERT_EQ(xy.size(), 2);
        const QPoint point(xy[0].toInt(), xy[1].toInt());
        MoveMouse(view, point);
        EXPECT_EQ(view.Browser()->ElementIdAt(point), c.Id);
        EXPECT_EQ(view.WordAtPosIsHighlightSpan(view.Browser()->mapToGlobal(point)), c.HighlightSpan);
    }
}

TEST_F(VersePageView, PagingThroughTheSelectorAndPageLinks)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    QComboBox selector;
    view.SetPageSelector(&selector);
    int stops = 0;
    view.SetOnShouldStopAudio([&](QObject*) { ++stops; });
    view.NextPrev.Show = true;
    // 101 entries: Genesis 1:1 .. 4:5 in order.
    TVerseList list;
    for (int v = 1; v <= 101; ++v)
        list.push_back(static_cast<std::uint16_t>(v));
    const auto navigation = [&] {
        return Eval(view,
                    QStringLiteral("document.querySelector('div.Iqvnoselect[align=center]').textContent"))
            .toString();
    };
    const auto rows = [&] {
        return Eval(view, QStringLiteral("document.querySelectorAll('tr').length")).toInt();
    };

    EXPECT_EQ(view.LoadVerses(list, true), 100);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(selector.count(), 2);
    EXPECT_EQ(selector.currentIndex(), 0);
    EXPECT_EQ(navigation(), QStringLiteral("Showing 1 to 100 of 101.\u00A0|\u00A0Next\u00A01\u00A0>"));
    EXPECT_EQ(rows(), 100);

    // The page link to the next page stops audio and shows entry 100 alone.
    Eval(view, QStringLiteral("document.querySelector('a[href=\"pn:100\"]').click()"));
    ASSERT_TRUE(WaitUntil([&] { return view.NextPrev.First == 100 && view.DocumentReady(); }));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(view.NextPrev.Last, 100);
    EXPECT_EQ(selector.currentIndex(), 1);
    EXPECT_EQ(navigation(), QStringLiteral("Showing 101 to 101 of 101. <\u00A0Previous\u00A0100"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(view.ActiveVerse(), 1); // the list's first entry, whatever the page

    // The selector back to the first page: audio stops again.
    selector.setCurrentIndex(0);
    Q_EMIT selector.activated(0);
    ASSERT_TRUE(WaitUntil([&] { return view.NextPrev.First == 0 && view.DocumentReady(); }));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(rows(), 100);

    // An index on the shown page changes nothing; one on the other page builds it without stopping
    // audio.
    view.LoadPageForVerseListIndex(99);
    EXPECT_TRUE(view.DocumentReady());
    view.LoadPageForVerseListIndex(100);
    ASSERT_TRUE(WaitUntil([&] { return view.NextPrev.First == 100 && view.DocumentReady(); }));
    EXPECT_EQ(stops, 2);

    // An empty list shows an empty page: no rows, no navigation, an empty selector, no active verse.
    EXPECT_EQ(view.LoadVerses(TVerseList(), true), 0);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(selector.count(), 0);
    EXPECT_EQ(view.ActiveVerse(), -1);
    EXPECT_EQ(view.ResourceTextType(), rttVerseList);

    // Without a Bible nothing is built, and the page shown stays loaded and drawn.
    view.SetBible(nullptr);
    EXPECT_EQ(view.LoadVerses(list, true), 0);
    EXPECT_TRUE(view.DocumentReady());
    EXPECT_TRUE(view.Browser()->updatesEnabled());
}

TEST_F(VersePageView, VerseListSyncTurnsToThePageOfTheVerse)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    view.NextPrev.Show = true;
    // 250 entries, every fourth verse of Genesis: verse 4k + 1 at index k.
    TVerseList list;
    for (int k = 0; k < 250; ++k)
        list.push_back(static_cast<std::uint16_t>(4 * k + 1));
    int stops = 0;
    view.SetOnShouldStopAudio([&](QObject*) { ++stops; });
    EXPECT_FALSE(view.VerseListSync(1)); // nothing loaded yet
    view.LoadVerses(list, true);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_FALSE(view.VerseListSync(2)); // not in the list

    const int verse = 4 * 180 + 1;
    EXPECT_TRUE(view.VerseListSync(verse));
    EXPECT_EQ(view.NextPrev.First, 100);
    ASSERT_TRUE(WaitUntil([&] {
        return view.DocumentReady() && view.NextPrev.Last == 199 && view.Position() > 0 &&
               view.Browser()->State().TopVerse == verse;
    })) << view.Position()
        << " " << view.Browser()->State().TopVerse;
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(view.ActiveVerse(), verse);

    // A verse on the shown page: scrolled to, no new page.
    EXPECT_TRUE(view.VerseListSync(4 * 120 + 1));
    EXPECT_TRUE(WaitUntil([&] { return view.Browser()->State().TopVerse == 4 * 120 + 1; }));
    EXPECT_EQ(view.NextPrev.First, 100);

    // Proximity results: the entry whose range holds the verse.
    TVerseList ranges(list.size(), 0);
    ranges[230] = static_cast<std::uint16_t>(list[230] + 3);
    view.LoadVerses(list, ranges, true, TQVSearchKeysData());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_TRUE(view.VerseListSync(list[230] + 2));
    EXPECT_EQ(view.NextPrev.First, 200);
}

TEST_F(VersePageView, WidgetsShowAsSymbolsAndTheirLinksAct)
{
    TFakeStudyTools tools;
    tools.FAudioAvailable = true;
    tools.FHasVerseTiming = true;
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    Properties.VerseWidgetSync = true;
    Properties.VerseWidgetCopy = true;
    Properties.VerseWidgetTVG = true;
    Properties.VerseWidgetRelated = true;
    Properties.FavoriteModuleWidgets[0] = TFavoriteModuleWidget{true, 3, FCommentary->ShortTitle()};
    view.SetCommentaryModules({FCommentary.get()});
    QStringList played;
    view.SetOnBibleVersePlayAudioEvent(
        [&](int index, bool shift) { played << QStringLiteral("%1 %2").arg(index).arg(shift); });
    const TVerseList psalm = Verses(kPsalms, 23, 1, 6);
    view.LoadVerses(psalm, false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_TRUE(view.HasAudioLinks());
    EXPECT_EQ(Eval(view, QStringLiteral("document.querySelectorAll('.Fqvtrversewidgets').length")).toInt(),
              6);

    // Each widget of a verse (sync, topic guide, related, copy, play, the favourite commentary) keeps
    // its code point as its text and is drawn as a symbol of some width.
    const QVariantList widgets =
        Eval(view, QStringLiteral("Array.from(document.querySelectorAll('.Fqvtrversewidgets'))[0]"
                                  ".querySelectorAll('a').length ? Array.from(document.querySelector("
                                  "'.Fqvtrversewidgets').querySelectorAll('a')).map(function (a) {"
                                  " return [a.getAttribute('href'), a.textContent,"
                                  " Math.round(a.getBoundingClientRect().width)]; }) : []"))
            .toList();
    ASSERT_EQ(widgets.size(), 6);
    for (const QVariant& w : widgets) {
        const QVariantList fields = w.toList();
        SCOPED_TRACE(fields.value(0).toString().toStdString());
        EXPECT_EQ(fields.value(1).toString().size(), 1);
        EXPECT_GT(fields.value(2).toInt(), 4);
    }
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-verse-widgets")));

    // Widget links: play (the verse on Bible text, Shift read), sync (the main window and the active
    // verse), copy (the verse on the clipboard).
    const int v3 = psalm[2];
    Eval(view, QStringLiteral("document.querySelector('a[href=\"qvplayverse:%1\"]').click()").arg(v3));
    ASSERT_TRUE(WaitUntil([&] { return !played.isEmpty(); }));
    EXPECT_EQ(played, QStringList({QStringLiteral("%1 0").arg(v3)}));
    EXPECT_TRUE(tools.Calls.isEmpty()) << qPrintable(tools.Calls.join(QLatin1Char(';'))); // the owner plays

    Eval(view, QStringLiteral("document.querySelector('a[href=\"qvwidgetsync:%1\"]').click()").arg(v3));
    ASSERT_TRUE(WaitUntil([&] {
        return FMain->Calls.contains(QStringLiteral("BibleVerseTagDoubleClicked %1 1").arg(v3));
    })) << qPrintable(FMain->Calls.join(QLatin1Char(';')));
    EXPECT_TRUE(WaitUntil([&] { return view.ActiveVerse() == v3; }));

    QGuiApplication::clipboard()->clear();
    Eval(view, QStringLiteral("document.querySelector('a[href=\"qvwidgetcopy:%1\"]').click()").arg(v3));
    EXPECT_TRUE(WaitUntil([&] {
        return QGuiApplication::clipboard()->text().contains(QStringLiteral("leadeth me in the paths"));
    })) << qPrintable(QGuiApplication::clipboard()->text());

    // Shift held at the click: the play event says so; the copy widget of Bible text offers the verse
    // and the spans from it to each later verse of its chapter, and copies the one chosen.
    const auto shiftClick = [&](const QString& href) {
        Eval(view, QStringLiteral("document.querySelector('a[href=\"%1\"]').dispatchEvent(new MouseEvent("
                                  "'click', {bubbles: true, cancelable: true, shiftKey: true}))")
                       .arg(href));
    };
    shiftClick(QStringLiteral("qvplayverse:%1").arg(v3));
    ASSERT_TRUE(WaitUntil([&] { return played.size() == 2; }));
    EXPECT_EQ(played.last(), QStringLiteral("%1 1").arg(v3));
    shiftClick(QStringLiteral("qvwidgetcopy:%1").arg(v3));
    TGridPopupMenu* menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (TGridPopupMenu* m : view.findChildren<TGridPopupMenu*>())
            if (m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    QStringList items;
    for (QAction* item : menu->Items())
        items << item->text();
    EXPECT_EQ(items, QStringList({QStringLiteral("Psa 23:3"), QStringLiteral("To v. 4"),
                                  QStringLiteral("To v. 5"), QStringLiteral("To v. 6")}));
    menu->Items().at(2)->trigger();
    menu->hide();
    EXPECT_TRUE(WaitUntil([&] {
        const QString text = QGuiApplication::clipboard()->text();
        return text.contains(QStringLiteral("restoreth my soul")) &&
               text.contains(QStringLiteral("valley")) && text.contains(QStringLiteral("table before me")) &&
               !text.contains(QStringLiteral("goodness"));
    })) << qPrintable(QGuiApplication::clipboard()->text());

    // Without verse timing there are no play widgets.
    tools.FHasVerseTiming = false;
    view.LoadVerses(psalm, false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_FALSE(view.HasAudioLinks());
    EXPECT_EQ(
        Eval(view, QStringLiteral("document.querySelectorAll('a[href^=\"qvplayverse:\"]').length")).toInt(),
        0);

    // The widgets stand beside the reference: a verse of one line stays one line high with them.
    const TVerseList wept = Verses(kJohn, 11, 35, 35);
    const auto rowHeight = [&] {
        view.LoadVerses(wept, false);
        EXPECT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        return Eval(view, QStringLiteral("document.getElementById('Zqvbidvctnr%1').getBoundingClientRect()"
                                         ".height")
                              .arg(wept[0]))
            .toDouble();
    };
    Properties.VerseWidgetTVG = false;
    Properties.VerseWidgetRelated = false;
    Properties.FavoriteModuleWidgets[0] = TFavoriteModuleWidget{};
    const double withWidgets = rowHeight();
    EXPECT_EQ(Eval(view, QStringLiteral("document.querySelectorAll('.Fqvtrversewidgets a').length")).toInt(), 2);
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-verse-widgets-one-line")));
    Properties.VerseWidgetSync = false;
    Properties.VerseWidgetCopy = false;
    const double withoutWidgets = rowHeight();
    EXPECT_GT(withoutWidgets, 0);
    EXPECT_LE(withWidgets, withoutWidgets + 2) << withWidgets << " against " << withoutWidgets;
}

} // namespace
