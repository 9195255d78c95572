// The HTML view's mouse, keyboard and wheel on the browser engine: hover-click links, the data of
// context menus, where a selection may start, Ctrl+wheel zoom, the routes of keys and the copy-verse
// menu in columns. Each test case starts the engine once, so related checks share a case.
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/html/ViewInputRules.h"
#include "render/links/QVLink.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/KJVViewTest.h"
#include "render/widgets/VerseClipboard.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QTest>

namespace {

/// The middle of the second character of the first occurrence of `text` in the element the
/// expression names (browser client pixels).
QPoint PointOnText(TFrameResourceView& view, const QString& element, const QString& text)
{
    const QVariantList xy =
        Eval(view,
             QStringLiteral("(function (root, text) {"
                            " var w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);"
                            " for (var n = w.nextNode(); n; n = w.nextNode()) {"
                            "  var i = n.data.indexOf(text); if (i < 0) continue;"
                            "  var k = Math.min(i + 1, i + text.length - 1);"
                            "  var r = document.createRange(); r.setStart(n, k); r.setEnd(n, k + 1);"
                            "  var b = r.getBoundingClientRect();"
                            "  return [Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)]; }"
                            " return null; })(%1, %2)")
                 .arg(element, QStringLiteral("'") + text + QStringLiteral("'")))
            .toList();
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-100, -100);
}

/// The text of the hover-click links in the page and the href of the first ("" none).
QStringList HoverLinks(TFrameResourceView& view)
{
    const QVariantList list =
        Eval(view, QStringLiteral("(function () { var a = document.querySelectorAll('a.Hqvhoverclick');"
                                  " if (!a.length) return ['', ''];"
                                  " var t = ''; for (var i = 0; i < a.length; i++) t += a[i].textContent;"
                                  " return [t, a[0].getAttribute('href')]; })()"))
            .toList();
    return list.size() == 2 ? QStringList{list[0].toString(), list[1].toString()} : QStringList{};
}

/// The page as HTML and as the list of its text nodes: a removal that joins the wrong nodes, or
/// none, changes the second.
QString PageShape(TFrameResourceView& view)
{
    return Eval(view, QStringLiteral("(function () { var w = document.createTreeWalker(document.body,"
                                     " NodeFilter.SHOW_TEXT); var t = [];"
                                     " for (var n = w.nextNode(); n; n = w.nextNode()) t.push(n.data);"
                                     " return document.body.innerHTML + '\\n--\\n' + t.join('|'); })()"))
        .toString();
}

/// Sends a mouse event to the engine's input widget at a client point.
void SendMouse(TFrameResourceView& view, QEvent::Type type, const QPoint& point, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* input = view.Browser()->focusProxy();
    ASSERT_NE(input, nullptr);
    QMouseEvent event(type, QPointF(point), input->mapToGlobal(QPointF(point)), button, buttons, modifiers);
    QCoreApplication::sendEvent(input, &event);
}

/// Holds or releases Ctrl as the windowing system would report it, so that the keyboard's state
/// reads it too.
void SetCtrl(QWidget& window, bool down)
{
    if (down)
        QTest::keyPress(window.windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    else
        QTest::keyRelease(window.windowHandle(), Qt::Key_Control, Qt::NoModifier);
}

/// Lets the page's reports so far arrive (the page answers a state request after them) and the view
/// do on its idle turns what they ask, twice: for checks that nothing happens.
void Settle(TFrameResourceView& view)
{
    for (int i = 0; i < 2; ++i) {
        TIdleDispatcher::Instance().RunIdle();
        EXPECT_TRUE(PageRoundTrip(*view.Browser()));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

using ViewMouseInput = KJVViewTest;

TEST_F(ViewMouseInput, HoverClickLinksComeWithCtrlAndLeaveThePageAsItWas)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    QWidget& top = *view.window();
    view.SetOnHoverLinkClick([](QObject*, const QString&, bool) {});
    const TVerseList psalm = Verses(kPsalms, 23, 1, 6);
    view.LoadVerses(psalm, false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    Eval(view, QStringLiteral("var p = document.createElement('p'); p.className = 'Iqvnoselect';"
                              "p.id = 'quiet'; p.textContent = 'Quiet words here'; document.body.prepend(p);"
                              "var t = document.createElement('p'); t.id = 'Iqvpaneltitle';"
                              "t.textContent = 'Title words'; document.body.prepend(t);"));
    const QString shape = PageShape(view);
    const QString v1 = QStringLiteral("document.getElementById('Zqvbidvctnr%1')").arg(psalm[0]);
    QString verseLink;
    BuildSingleVerseLink(psalm[1], *FKJV, false, verseLink, false);

    struct Case
    {
        const char* Name;
        QString Element;
        const char* On;   ///< the text the mouse rests on
        const char* Text; ///< the hover-click link's text, "" none, null the element's text
        QString Link;
    } const cases[] = {
        // Only the word: not the semicolon that follows it.
        {"word before a semicolon", v1, "shepherd;", "shepherd", HoverClickLink(QStringLiteral("shepherd"))},
        {"verse number", QStringLiteral("document.getElementById('Xqvbidvt%1')").arg(psalm[1]), "2", nullptr,
         verseLink}, // the verse number's whole text, as the page shows it
        {"punctuation", v1, ";", "", QString()},
        {"never selected part", QStringLiteral("document.getElementById('quiet')"), "words", "", QString()},
        {"panel title", QStringLiteral("document.getElementById('Iqvpaneltitle')"), "words", "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPoint point = PointOnText(view, c.Element, QString::fromUtf8(c.On));
        QCursor::setPos(view.Browser()->mapToGlobal(point));
        SetCtrl(top, true);
        if (!c.Text || *c.Text) {
            const QString text = c.Text ? QString::fromUtf8(c.Text)
                                        : Eval(view, c.Element + QStringLiteral(".textContent")).toString();
            EXPECT_TRUE(WaitUntil([&] { return !HoverLinks(view).value(0).isEmpty(); }, 10000));
            EXPECT_EQ(HoverLinks(view).join(QLatin1Char(' ')).toStdString(),
                      (text + QLatin1Char(' ') + c.Link).toStdString());
        } else {
            Settle(view);
            EXPECT_EQ(HoverLinks(view).value(0), QString());
        }
        SetCtrl(top, false);
        EXPECT_TRUE(WaitUntil([&] { return HoverLinks(view).value(0).isEmpty(); }, 10000));
        EXPECT_EQ(PageShape(view), shape);
    }

    // A short selection holding the point becomes the link as a whole, across elements; a long one
    // leaves the word. Taking the link out keeps the selection.
    struct SelectionCase
    {
        const char* Name;
        const char* Select; ///< JavaScript: a range to select
        const char* Text;   ///< the link's text, "" the selection's
    } const selections[] = {
        {"short selection",
         "var r = document.createRange(); var w = document.createTreeWalker(%1,"
         " NodeFilter.SHOW_TEXT); for (var n = w.nextNode(); n; n = w.nextNode()) {"
         " var i = n.data.indexOf('shepherd'); if (i >= 0) { r.setStart(n, i);"
         " r.setEnd(n, Math.min(n.data.length, i + 20)); break; } } r",
         ""},
        {"long selection",
         "var r = document.createRange(); r.setStart(%1, 0);"
         " r.setEnd(document.getElementById('Zqvbidvctnr%2'), 1); r",
         "shepherd"},
    };
    const QPoint shepherd = PointOnText(view, v1, QStringLiteral("shepherd"));
    for (const SelectionCase& c : selections) {
        SCOPED_TRACE(c.Name);
        const QString selected =
            Eval(view, QStringLiteral("(function () { %1; getSelection().removeAllRanges();"
                                      " getSelection().addRange(r); return getSelection().toString(); })()")
                           .arg(QString::fromLatin1(c.Select)
                                    .replace(QLatin1String("%2"), QString::number(psalm[4]))
                                    .arg(v1)))
                .toString();
        ASSERT_FALSE(selected.isEmpty());
        QCursor::setPos(view.Browser()->mapToGlobal(shepherd));
        SetCtrl(top, true);
        EXPECT_TRUE(WaitUntil([&] { return !HoverLinks(view).value(0).isEmpty(); }, 10000));
        EXPECT_EQ(HoverLinks(view).value(0), *c.Text ? QString::fromUtf8(c.Text) : selected.trimmed());
        SetCtrl(top, false);
        EXPECT_TRUE(WaitUntil([&] { return HoverLinks(view).value(0).isEmpty(); }, 10000));
        EXPECT_EQ(Eval(view, QStringLiteral("getSelection().toString()")).toString().toStdString(),
                  selected.toStdString());
    }
    Eval(view, QStringLiteral("getSelection().removeAllRanges()"));
    EXPECT_EQ(PageShape(view), shape);

    // With Ctrl held, the link follows the mouse from word to word.
    SetCtrl(top, true);
    QCursor::setPos(view.Browser()->mapToGlobal(shepherd));
    EXPECT_TRUE(WaitUntil([&] { return HoverLinks(view).value(0) == QStringLiteral("shepherd"); }, 10000));
    const QPoint want = PointOnText(view, v1, QStringLiteral("want"));
    QCursor::setPos(view.Browser()->mapToGlobal(want));
    SendMouse(view, QEvent::MouseMove, want, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return HoverLinks(view).value(0) == QStringLiteral("want"); }, 10000))
        << qPrintable(HoverLinks(view).value(0));
    EXPECT_TRUE(SaveScreenshot(top, QStringLiteral("view-hover-click")));
    SetCtrl(top, false);
    EXPECT_TRUE(WaitUntil([&] { return HoverLinks(view).value(0).isEmpty(); }, 10000));
    EXPECT_EQ(PageShape(view), shape);
}

TEST_F(ViewMouseInput, DoubleClicksReachTheMainWindowWithTheVerseOrWord)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    const TVerseList psalm = Verses(kPsalms, 23, 1, 6);
    view.LoadVerses(psalm, false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    struct Case
    {
        const char* Name;
        QString Element;
        const char* On;
        QString Call; ///< what the main window hears on a later idle turn
        int ActiveVerse;
    } const cases[] = {
        {"verse number", QStringLiteral("document.getElementById('Xqvbidvt%1')").arg(psalm[2]), "3",
         QStringLiteral("BibleVerseTagDoubleClicked %1 0").arg(psalm[2]), psalm[2]},
        {"word", QStringLiteral("document.getElementById('Zqvbidvctnr%1')").arg(psalm[1]), "pastures",
         QStringLiteral("BibleWordDoubleClicked pastures"), psalm[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FMain->Calls.clear();
        const QPoint point = PointOnText(view, c.Element, QString::fromLatin1(c.On));
        // As the windowing system delivers a double click: press, release, double click, release.
        SendMouse(view, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        SendMouse(view, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(WaitUntil([&] { return FMain->Calls.contains(c.Call); }, 10000))
            << qPrintable(FMain->Calls.join(QLatin1Char(';')));
        EXPECT_EQ(view.ActiveVerse(), c.ActiveVerse);
    }
}

TEST_F(ViewMouseInput, ContextMenusNameTheVerseEntryAndWordUnderTheMouse)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    struct TMenu
    {
        int Calls = 0;
        QString Word;
        int Verse = 0;
        int Index = 0;
        bool HighlightSpan = false;
    } menu;
    view.SetOnBibleTextRightClickEvent([&](const QString&, const QString&, const QString& word,
                                           const QString&, int verse, int index, int x, int y) {
        ++menu.Calls;
        menu.Word = word;
        menu.Verse = verse;
        menu.Index = index;
        menu.HighlightSpan = view.WordAtPosIsHighlightSpan(QPoint(x, y));
    });
    const TVerseList list = Verses(kJohn, 3, 14, 18);
    struct Case
    {
        const char* Name;
        bool AsList;
        const char* Element; ///< JavaScript expression
        const char* On;
        const char* Word;
        int Entry; ///< the list entry (and so the verse) under the mouse
        bool HighlightSpan;
    } const cases[] = {
        // Each word of a verse text lies in a word span that the user's highlights use.
        {"verse of a chapter", false, "document.getElementById('Zqvbidvctnr%1')", "world", "world", 2, true},
        {"verse number", false, "document.getElementById('Xqvbidvt%1')", "16", "16", 2, false},
        {"entry of a verse list", true, "document.querySelector('.Wqvvli3')", "condemn", "condemn", 3, true},
        {"verse number of a list", true, "document.querySelector('.Wqvvli4 .Cqvbcvtag')", "18", "18", 4,
         false},
        {"word of a highlight", true, "document.getElementById('qv_vw_1_KJV_2')", "marked", "marked", 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        view.LoadVerses(list, c.AsList);
        ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        Eval(view,
             QStringLiteral("var t = document.querySelector('.Wqvvli1 .Bqvbcvcontenthl') ||"
                            " document.getElementById('Zqvbidvctnr%1');"
                            "t.insertAdjacentHTML('afterbegin', '<span id=\"qv_vw_1_KJV_2\">marked</span> ')")
                 .arg(list[1]));
        QString element = QString::fromLatin1(c.Element);
        if (element.contains(QLatin1String("%1")))
            element = element.arg(list[c.Entry]);
        const QPoint point = PointOnText(view, element, QString::fromLatin1(c.On));
        menu = TMenu();
        SendMouse(view, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
        SendMouse(view, QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
        ASSERT_TRUE(WaitUntil([&] { return menu.Calls > 0; }, 10000));
        EXPECT_EQ(menu.Word, QString::fromLatin1(c.Word));
        EXPECT_EQ(menu.Verse, list[c.Entry]);
        if (c.AsList) {
            EXPECT_EQ(menu.Index, c.Entry); // the entry under the mouse
        }
        EXPECT_EQ(menu.HighlightSpan, c.HighlightSpan);
    }

    // Book text: the word and the selection go to the resource menu.
    QString resourceWord;
    QString resourceSelection;
    view.SetOnResourceRightClick(
        [&](const QString&, const QString&, const QString& word, const QString& selected, int, int) {
            resourceWord = word;
            resourceSelection = selected;
        });
    view.LoadGenericText(QStringLiteral("<p id='p'>Blessed are the meek: for they shall inherit.</p>"));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    Eval(view,
         QStringLiteral("var r = document.createRange(); var n = document.getElementById('p').firstChild;"
                        "r.setStart(n, 0); r.setEnd(n, 7); getSelection().addRange(r)"));
    ASSERT_TRUE(WaitUntil([&] { return view.SelectionExists(); }));
    // The menu gets the selection the right click left, not the one before it: a click inside the
    // selection keeps it; one outside takes it away (the engine moves the caret there).
    const auto rightClick = [&](const QString& on) {
        resourceWord.clear();
        const QPoint point = PointOnText(view, QStringLiteral("document.getElementById('p')"), on);
        SendMouse(view, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
        SendMouse(view, QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
        return WaitUntil([&] { return !resourceWord.isEmpty(); }, 10000);
    };
    ASSERT_TRUE(rightClick(QStringLiteral("Blessed")));
    EXPECT_EQ(resourceWord, QStringLiteral("Blessed"));
    EXPECT_EQ(resourceSelection, QStringLiteral("Blessed"));
    ASSERT_TRUE(rightClick(QStringLiteral("meek")));
    EXPECT_EQ(resourceWord, QStringLiteral("meek"));
    const bool pageSelection = Eval(view, QStringLiteral("!getSelection().isCollapsed")).toBool();
    EXPECT_EQ(view.SelectionExists(), pageSelection);
    EXPECT_EQ(resourceSelection, pageSelection ? QStringLiteral("Blessed") : QString());
}

TEST_F(ViewMouseInput, SelectionNeverStartsInTheMarginOrWidgetsAndCtrlWheelZoomsBySteps)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    view.SetResourceTextType(rttBible);
    view.SetSource(
        QStringLiteral("<style>body {margin: 0} td {padding: 4px 20px; font-size: 20px}</style><table><tr>"
                       "<td class='Eqvtblvsmargin' id='margin'>1 margin words</td>"
                       "<td><div class='Fqvtrversewidgets' id='widgets'>widget words</div>"
                       "<span id='text'>In the beginning God created the heaven and the earth.</span>"
                       "<span class='Iqvnoselect' id='quiet'>quiet words</span></td></tr></table>"));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));

    // The page script cancels a selection's start there.
    struct Case
    {
        const char* Id;
        bool Allowed;
    } const cases[] = {{"margin", false}, {"widgets", false}, {"quiet", false}, {"text", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(view, QStringLiteral("document.getElementById('%1').firstChild.dispatchEvent("
                                            "new Event('selectstart', {bubbles: true, cancelable: true}))")
                                 .arg(QLatin1String(c.Id)))
                      .toBool(),
                  c.Allowed)
            << c.Id;
    }
    // A drag with the mouse from the margin into the text selects nothing; from the text it does.
    const auto drag = [&](const QString& fromId) {
        Eval(view, QStringLiteral("getSelection().removeAllRanges()"));
        const QPoint from = PointIn(view, QStringLiteral("document.getElementById('%1')").arg(fromId), 0.3);
        const QPoint to =
            PointOnText(view, QStringLiteral("document.getElementById('text')"), QStringLiteral("created"));
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 5; ++i)
            SendMouse(view, QEvent::MouseMove, from + (to - from) * i / 5, Qt::NoButton, Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        Settle(view);
        return Eval(view, QStringLiteral("getSelection().toString()")).toString();
    };
    EXPECT_EQ(drag(QStringLiteral("margin")), QString());
    EXPECT_FALSE(drag(QStringLiteral("text")).isEmpty());

    // Ctrl+wheel: notches zoom by 25 % each; a touchpad's small deltas add up to a notch before they
    // zoom, and never reset the zoom.
    const auto wheel = [&](int deltaY) {
        Eval(view, QStringLiteral(
                       "document.getElementById('text').dispatchEvent(new WheelEvent('wheel',"
                       " {deltaY: %1, wheelDeltaY: %2, ctrlKey: true, bubbles: true, cancelable: true}))")
                       .arg(deltaY)
                       .arg(-deltaY));
    };
    ASSERT_EQ(view.ZoomPct(), 100);
    for (int i = 0; i < 2; ++i)
        wheel(-40);
    Settle(view);
    EXPECT_EQ(view.ZoomPct(), 100);
    wheel(-40);
    EXPECT_TRUE(WaitUntil([&] { return view.ZoomPct() == 125; }, 5000)) << view.ZoomPct();
    wheel(-30);
    Settle(view);
    EXPECT_EQ(view.ZoomPct(), 125);
    wheel(240); // out by two notches: what was gathered the other way does not count
    EXPECT_TRUE(WaitUntil([&] { return view.ZoomPct() == 75; }, 5000)) << view.ZoomPct();
    // Without Ctrl the wheel scrolls and leaves the zoom.
    Eval(view, QStringLiteral("document.getElementById('text').dispatchEvent(new WheelEvent('wheel',"
                              " {deltaY: -240, bubbles: true, cancelable: true}))"));
    Settle(view);
    EXPECT_EQ(view.ZoomPct(), 75);
}

/// Records the key presses that reach a widget (or pass through it to its parents).
class TKeyRecorder : public QObject
{
public:
    QStringList Keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        if (key != 0 && key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
            Keys << QKeySequence(static_cast<QKeyEvent*>(event)->key() |
                                 static_cast<QKeyEvent*>(event)->modifiers())
                        .toString();
        return false;
    }
};

TEST_F(ViewMouseInput, NavigationKeysGoToTheEngineAndOthersToTheForm)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    QWidget& top = *view.window();
    int highlightKeys = 0;
    view.SetOnUserHighlightKeyPress([&](QObject*) { ++highlightKeys; });
    int copies = 0;
    auto* copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+C")), &top);
    QObject::connect(copy, &QShortcut::activated, [&] { ++copies; });
    TKeyRecorder recorder;
    top.installEventFilter(&recorder);

    view.LoadVerses(Verses(kPsalms, 119, 1, 176), false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    Eval(view, QStringLiteral(
                   "window.qvkeys = []; document.addEventListener('keydown',"
                   " function (e) { if (!/^(Control|Shift|Alt)$/.test(e.key)) qvkeys.push(e.key); }, true)"));
    QWidget* input = view.Browser()->focusProxy();
    input->setFocus();

    struct Case
    {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* PageKey; ///< the key as the page saw it, "" none
        const char* FormKey; ///< the key as the form saw it, "" none
        int Highlights;
        int Copies;
    } const cases[] = {
        {"page down", Qt::Key_PageDown, Qt::NoModifier, "PageDown", "", 0, 0},
        {"down", Qt::Key_Down, Qt::NoModifier, "ArrowDown", "", 0, 0},
        {"a letter", Qt::Key_X, Qt::NoModifier, "", "X", 0, 0},
        {"left", Qt::Key_Left, Qt::NoModifier, "", "Left", 0, 0},
        // The engine would copy by itself; the form's shortcut gets the key instead.
        {"ctrl-c", Qt::Key_C, Qt::ControlModifier, "", "", 0, 1},
        {"ctrl-h", Qt::Key_H, Qt::ControlModifier, "", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Eval(view, QStringLiteral("qvkeys = []"));
        recorder.Keys.clear();
        highlightKeys = 0;
        copies = 0;
        QTest::keyClick(input, static_cast<Qt::Key>(c.Key), c.Modifiers);
        if (*c.PageKey) {
            // The engine may hand a key it did not use back to the form: only the page is checked.
            EXPECT_TRUE(WaitUntil(
                [&] {
                    return Eval(view, QStringLiteral("qvkeys.join(',')")).toString() ==
                           QLatin1String(c.PageKey);
                },
                5000));
        } else {
            Settle(view);
            EXPECT_EQ(Eval(view, QStringLiteral("qvkeys.join(',')")).toString(), QString());
            EXPECT_EQ(recorder.Keys.join(QLatin1Char(',')), QString::fromLatin1(c.FormKey));
        }
        EXPECT_EQ(highlightKeys, c.Highlights);
        EXPECT_EQ(copies, c.Copies);
    }
    EXPECT_GT(view.Position(), 0); // page down and down scrolled the page
}

TEST_F(ViewMouseInput, CopyVerseMenuBreaksIntoColumnsAndWorksByKeyboard)
{
    TViewWindow window(1);
    TFrameResourceView& view = KJVView(window);
    const TVerseList chapter = Verses(kJohn, 3, 1, 36);
    view.LoadVerses(chapter, false);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    const int verse = chapter[2];
    // The copy widget's link, clicked with Shift.
    Eval(view, QStringLiteral("var a = document.createElement('a'); a.href = 'qvwidgetcopy:%1';"
                              "a.textContent = 'copy'; document.body.prepend(a);"
                              "a.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true,"
                              " shiftKey: true}))")
                   .arg(verse));
    TGridPopupMenu* menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (TGridPopupMenu* m : view.findChildren<TGridPopupMenu*>())
            if (m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    const QList<QAction*> items = menu->Items();
    ASSERT_EQ(items.size(), 1 + 33);
    EXPECT_EQ(items[0]->data().toInt(), verse);
    EXPECT_EQ(items[1]->text(), QStringLiteral("To v. 4"));
    EXPECT_EQ(items.back()->text(), QStringLiteral("To v. 36"));
    // A new column at each range item whose absolute verse plus 1 is a multiple of 20, never at the
    // first range item.
    const QList<int> columns = menu->ItemColumns();
    int breaks = 0;
    for (int i = 2; i < items.size(); ++i) {
        const int v = items[i]->data().toInt();
        const bool starts = columns[i] != columns[i - 1];
        EXPECT_EQ(starts, (v + 1) % 20 == 0) << qPrintable(items[i]->text());
        breaks += starts;
    }
    EXPECT_GT(breaks, 0);
    EXPECT_EQ(menu->ColumnCount(), breaks + 1);
    EXPECT_TRUE(SaveScreenshot(*menu, QStringLiteral("view-copy-verse-menu")));

    // Down to "To v. 4", Right to the item of that row in the next column, Enter copies to it.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Right);
    const int chosen = menu->CurrentIndex();
    ASSERT_GT(chosen, 1);
    EXPECT_EQ(columns[chosen], 1);
    const int last = items[chosen]->data().toInt();
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("born again"))) << qPrintable(copied);
    CopyVerseSpanToClipboard(verse, last, *FKJV); // the span from the verse to the item chosen
    EXPECT_EQ(copied, QGuiApplication::clipboard()->text());
}

} // namespace
