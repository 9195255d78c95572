// The HTML view on the browser engine: page cycle, deferred work, the state mirror, link clicks,
// module scripts, focus requests and large pages. Each test case starts the engine once, so related
// checks share a case.
#include "render/widgets/FrameResourceView.h"

#include "fixtures/FakeMainServices.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserFindDialog.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/ViewLinkHandler.h"
#include "render/widgets/ViewStylesUI.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/ExceptionMessage.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace {

/// A verse page: links, module scripts, and `verses` verse containers of some height each. As on
/// the program's verse pages the body has no margin, so the top-left corner lies in a verse.
QString VersePage(int verses)
{
    QString html = QStringLiteral(
        "<style type=\"text/css\"> body {margin: 0px}</style><script>document.title = 'ran';</script>"
        "<p><a id='plain' href='bible/John 3:16  x'>plain</a> <a id='about' href='about:blank#top'>top</a> "
        "<a id='map' href='VerseListResultMap'>map</a></p>"
        "<p id='inline' onclick=\"this.textContent = 'ran'\">still</p>"
        "<img src='missing.png' onerror=\"document.title = 'ran'\">"
        "<p>The word <span id='word'> grace </span> here.</p>");
    for (int v = 1; v <= verses; ++v)
        html += QStringLiteral("<div id='Zqvbidvctnr%1' style='height: 40px'><span id='Xqvbidvt%1' "
                               "class='Cqvbcvtag'>%1</span> Text of verse %1.</div>")
                    .arg(v);
    return html;
}

/// A book page with two findable words, tall enough to scroll.
QString BookPage()
{
    QString html = QStringLiteral("<p>First comes alpha.</p>");
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p style='height: 40px'>Paragraph %1.</p>").arg(i);
    return html + QStringLiteral("<p>Last comes omega.</p>");
}

/// A note page of the commentary panel's kind (the view's style sheet, then paragraphs of words and
/// links) long enough to be held until parsed; `odd` comes well below the first screen.
QString LongNotePage(const QString& odd)
{
    const TPropertiesResourceView look;
    QString html = QStringLiteral("<head>") +
                   BuildViewStyleSheet(look.BackgroundColor, look.TextColor, look.LinkColor, look.MainSize,
                                       look.MainFont, false) +
                   QStringLiteral("</head><p>The first paragraph.</p>");
    const QString paragraph = QStringLiteral("<p>Read <a href='bible/Gen 1:1'><b>Gen</b> 1:1</a> with the "
                                             "<span class='qvsmallerfont'>other</span> words around it.</p>\n");
    for (int i = 0; html.size() < TFrameResourceView::kLongPageLength; ++i)
        html += i == 300 ? odd : paragraph;
    return html + QStringLiteral("<p id='last'>The last paragraph.</p>");
}

TEST(ResourceViewBrowser, PageCycleDeferredWorkAndDocumentEvents)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    TIdleDispatcher& idle = TIdleDispatcher::Instance();

    view.SetViewProperties(TPropertiesBibleView());
    view.SetResourceTextType(rttBible);
    view.SetSource(VersePage(200));
    view.ScrollToVerse(50, true);
    view.SetActiveVerse(50);
    view.FocusViewer();

    // Turn 1: the page goes to the browser, nothing else.
    idle.RunIdle();
    EXPECT_FALSE(view.Loaded());
    EXPECT_TRUE(view.Browser()->IsBusy());
    EXPECT_FALSE(view.Browser()->updatesEnabled());

    // The document completes between turns: the view is loaded but stays frozen, requests wait.
    ASSERT_TRUE(PumpWithoutIdle([&] { return view.Loaded(); }));
    EXPECT_FALSE(view.DocumentReady());
    EXPECT_EQ(view.ActiveVerse(), -1);
    EXPECT_FALSE(view.ViewerFocused());

    // Turn 2: redraw comes back on, so the complete page is painted before anything else. The view
    // is not ready while its parked requests wait: a scroll asked for now would be undone by them.
    idle.RunIdle();
    EXPECT_TRUE(view.Browser()->updatesEnabled());
    EXPECT_FALSE(view.DocumentReady());
    EXPECT_EQ(view.ActiveVerse(), -1);
    EXPECT_FALSE(view.ViewerFocused());

    // Turn 3: verse to the top, active verse, focus.
    idle.RunIdle();
    EXPECT_TRUE(view.DocumentReady());
    EXPECT_EQ(view.ActiveVerse(), 50);
    EXPECT_TRUE(view.ViewerFocused());
    // The top verse comes from the document (the active verse would also be 50).
    EXPECT_TRUE(WaitUntil([&] { return view.Browser()->State().TopVerse == 50; }))
        << view.Browser()->State().TopVerse;
    EXPECT_EQ(view.TopVerse(), 50);
    EXPECT_GT(view.Position(), 0);

    // Links arrive with the href as written (spaces kept); "about:blank" is taken off the front.
    QStringList clicked;
    view.SetOnCustomLinkClick([&](QObject* sender, const QString& src, bool& done) {
        EXPECT_EQ(sender, &view);
        clicked << src;
        done = true;
    });
    struct LinkCase
    {
        const char* Id;
        const char* Expected;
    } const links[] = {{"plain", "bible/John 3:16  x"}, {"about", "#top"}, {"map", "VerseListResultMap"}};
    for (const LinkCase& link : links) {
        const qsizetype before = clicked.size();
        Eval(view, QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(link.Id)));
        ASSERT_TRUE(WaitUntil([&] { return clicked.size() > before; })) << link.Id;
        EXPECT_EQ(clicked.last(), QString::fromUtf8(link.Expected));
    }
    EXPECT_EQ(view.Browser()->url(), view.Browser()->CurrentPageUrl()); // the engine did not navigate
    EXPECT_TRUE(view.DocumentReady());

    // Module HTML never runs its scripts: not a script element, an onclick or an onerror attribute.
    const QVariantList after =
        Eval(view, QStringLiteral("document.getElementById('inline').click();"
                                  "[document.title, document.getElementById('inline').textContent]"))
            .toList();
    ASSERT_EQ(after.size(), 2);
    EXPECT_NE(after[0].toString(), QStringLiteral("ran"));
    EXPECT_EQ(after[1].toString(), QStringLiteral("still"));

    // Double clicks reach the main window on a later idle turn: a verse number, then a word.
    Eval(view, QStringLiteral("document.getElementById('Xqvbidvt7').dispatchEvent("
                              "new MouseEvent('dblclick', {bubbles: true}))"));
    EXPECT_TRUE(WaitUntil([&] {
        return main.Calls.contains(QStringLiteral("BibleVerseTagDoubleClicked 7 0"));
    })) << qPrintable(main.Calls.join(QLatin1Char(';')));
    EXPECT_EQ(view.ActiveVerse(), 7);
    Eval(view, QStringLiteral(
                   "var w = document.getElementById('word'); var r = document.createRange();"
                   "r.selectNodeContents(w); getSelection().removeAllRanges(); getSelection().addRange(r);"
                   "w.dispatchEvent(new MouseEvent('dblclick', {bubbles: true}))"));
    EXPECT_TRUE(WaitUntil([&] {
        return main.Calls.contains(QStringLiteral("BibleWordDoubleClicked grace"));
    })) << qPrintable(main.Calls.join(QLatin1Char(';')));
    EXPECT_TRUE(WaitUntil([&] { return view.SelectionExists(); }));
    EXPECT_EQ(view.Browser()->SelectedText().trimmed(), QStringLiteral("grace"));

    // Outside Bible text there is no top verse.
    view.SetResourceTextType(rttBookCmty);
    EXPECT_EQ(view.TopVerse(), -1);
}

TEST(ResourceViewBrowser, PendingRequestsFocusZoomPagingAndLargePages)
{
    TFakeMainServices main;
    TViewWindow window(3);
    TFrameResourceView& a = window.View(0);
    TFrameResourceView& b = window.View(1);
    TFrameResourceView& c = window.View(2);
    window.UseResourceProperties();

    // Before the first page: the zoom in effect is the setting, and zooming does nothing.
    const int savedZoom = Properties.GlobalZoomPct;
    Properties.GlobalZoomPct = 150;
    EXPECT_EQ(c.GetRealZoomPct(), 150);
    c.AdjustZoom(1);
    EXPECT_EQ(c.ZoomPct(), 100);
    Properties.GlobalZoomPct = savedZoom;

    // Two scroll positions asked before the page is there: the later one is where the page stands.
    // Two views asked for the focus in one turn: the one asked last gets it (b shows a page already:
    // a view's browser shows once it has had one).
    b.SetSource(BookPage());
    ASSERT_TRUE(WaitUntil([&] { return b.DocumentReady(); }));
    a.SetSource(BookPage());
    a.SetPosition(100);
    a.SetPosition(400);
    a.FocusViewer();
    EXPECT_EQ(PendingFocusView(), &a);
    b.FocusViewer();
    EXPECT_EQ(PendingFocusView(), &b);
    ASSERT_TRUE(WaitUntil([&] { return a.DocumentReady() && a.Position() == 400; })) << a.Position();
    EXPECT_TRUE(b.ViewerFocused());
    EXPECT_FALSE(a.ViewerFocused());
    // The focus was given: no view waits any more.
    EXPECT_EQ(PendingFocusView(), nullptr);

    // Two finds asked for one page: only the later one marks its text.
    a.SetSource(BookPage());
    a.FindFirst(QStringLiteral("alpha"));
    a.FindFirst(QStringLiteral("OMEGA"));
    ASSERT_TRUE(WaitUntil([&] { return a.DocumentReady(); }));
    QString marks;
    for (int i = 0; i < 50 && marks.isEmpty(); ++i)
        marks = Eval(a, QStringLiteral("Array.from(document.querySelectorAll('[data-qvfind]'))"
                                       ".map(function (e) { return e.textContent; }).join('|')"))
                    .toString();
    EXPECT_EQ(marks, QStringLiteral("omega"));

    // Zoom on a loaded page: steps of 25, limits 25..400, and the zoom in effect follows.
    EXPECT_EQ(a.ZoomPct(), 100);
    a.AdjustZoom(1);
    EXPECT_EQ(a.ZoomPct(), 125);
    a.AdjustZoom(0);
    EXPECT_EQ(a.ZoomPct(), 100);
    a.SetZoomPct(500);
    EXPECT_EQ(a.ZoomPct(), 400);
    a.AdjustZoom(1);
    EXPECT_EQ(a.ZoomPct(), 400);
    a.SetZoomPct(10);
    EXPECT_EQ(a.ZoomPct(), 25);
    EXPECT_TRUE(WaitUntil([&] { return std::abs(a.GetRealZoomPct() - 25) <= 1; })) << a.GetRealZoomPct();

    // Back and forward step the page selector, and do nothing at either end.
    QComboBox selector;
    selector.addItems({QStringLiteral("1-100"), QStringLiteral("101-200"), QStringLiteral("201-250")});
    int stops = 0;
    c.SetPageSelector(&selector);
    c.SetOnShouldStopAudio([&](QObject*) { ++stops; });
    selector.setCurrentIndex(0);
    c.DoBackMessage();
    EXPECT_EQ(selector.currentIndex(), 0);
    EXPECT_EQ(stops, 0);
    c.DoForwardMessage();
    EXPECT_EQ(selector.currentIndex(), 1);
    EXPECT_EQ(c.NextPrev.First, 100);
    EXPECT_EQ(stops, 1);
    selector.setCurrentIndex(2);
    c.DoForwardMessage();
    EXPECT_EQ(selector.currentIndex(), 2);
    int backs = 0;
    c.SetOnBrowseBack([&](QObject*) { ++backs; });
    c.DoBackMessage(); // the owner's handler comes first
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(selector.currentIndex(), 2);

    // The back and forward mouse buttons and keys in the page come to the view, not to the engine.
    int aBacks = 0;
    int aForwards = 0;
    a.SetOnBrowseBack([&](QObject*) { ++aBacks; });
    a.SetOnBrowseForward([&](QObject*) { ++aForwards; });
    QWidget* input = a.Browser()->focusProxy();
    ASSERT_NE(input, nullptr);
    QMouseEvent backButton(QEvent::MouseButtonPress, QPointF(5, 5), input->mapToGlobal(QPointF(5, 5)),
                           Qt::BackButton, Qt::BackButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &backButton);
    QKeyEvent forwardKey(QEvent::KeyPress, Qt::Key_Forward, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &forwardKey);
    EXPECT_EQ(aBacks, 1);
    EXPECT_EQ(aForwards, 1);

    // Images resolve against the base folder (relative paths) and by absolute path.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("pic one.png"))));
    a.Browser()->SetBaseFolder(folder.path());
    a.SetSource(QStringLiteral("<img id='relative' src='pic one.png'><img id='absolute' src='%1'>")
                    .arg(folder.filePath(QStringLiteral("pic one.png"))));
    ASSERT_TRUE(WaitUntil([&] { return a.DocumentReady(); }));
    EXPECT_EQ(Eval(a, QStringLiteral("[document.getElementById('relative').naturalWidth,"
                                     " document.getElementById('absolute').naturalWidth]"))
                  .toList(),
              QVariantList({4, 4}));

    // A page of more than 2 MB is served and shown whole.
    QString large = QStringLiteral("<p id='start'>start</p>");
    const QString paragraph = QStringLiteral("<p>%1</p>").arg(QString(200, QLatin1Char('x')));
    while (large.size() < 2'500'000)
        large += paragraph;
    large += QStringLiteral("<p id='end'>end</p>");
    b.SetSource(large);
    ASSERT_TRUE(WaitUntil([&] { return b.DocumentReady(); }, 90000));
    EXPECT_GT(b.Browser()->State().ScrollHeight, 10000);
    EXPECT_GT(Eval(b, QStringLiteral("document.getElementById('end') ? document.body.innerHTML.length : 0"))
                  .toInt(),
              2'500'000);
    b.ScrollIDToTop(QStringLiteral("end"));
    EXPECT_TRUE(WaitUntil([&] { return b.Position() > 10000; })) << b.Position();
}

// A long page is laid out only near the view, paragraph by paragraph, when its paragraphs look the
// same laid out each alone; then the whole page can still be selected, copied and searched. Whatever
// could show outside its paragraph or reach into another one keeps the page laid out whole.
TEST(ResourceViewBrowser, ALongPageIsLaidOutNearTheViewOnlyWhereThatLooksTheSame)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    window.UseResourceProperties();
    const struct
    {
        const char* Name;
        QString Odd;
        const char* Layout;
    } cases[] = {
        {"coloured, weighed, indented and centred text",
         QStringLiteral("<p style='margin-left: 2em; text-align: center'>Some <span style='color: red; "
                        "font-weight: bold'>red</span>, <i>slanted</i> and <u>underlined</u> words.</p>"),
         "auto"},
        {"an image", QStringLiteral("<p>An <img width='900' height='20'> image.</p>"), "visible"},
        {"a word wider than the view", QStringLiteral("<p>%1</p>").arg(QString(60, QLatin1Char('w'))), "visible"},
        {"a floating span", QStringLiteral("<p><span style='float: left'>left</span> text</p>"), "visible"},
        {"a hanging first line", QStringLiteral("<p style='text-indent: -3em'>Hanging.</p>"), "visible"},
        {"the note's own style sheet", QStringLiteral("<style>b {display: inline-block}</style><p><b>A</b></p>"),
         "visible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        view.SetSource(LongNotePage(c.Odd));
        ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }, 90000));
        EXPECT_FALSE(view.PageCovered());
        EXPECT_EQ(Eval(view, QStringLiteral("getComputedStyle(document.querySelectorAll('body > p')[1])"
                                            ".contentVisibility"))
                      .toString(),
                  QLatin1String(c.Layout));
    }

    // The word wider than the view still widens the page rather than being cut off at its paragraph.
    view.SetSource(LongNotePage(QStringLiteral("<p>%1</p>").arg(QString(300, QLatin1Char('w')))));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }, 90000));
    EXPECT_GT(Eval(view, QStringLiteral("document.documentElement.scrollWidth - window.innerWidth")).toInt(), 500);

    // Laid out near the view: the whole page is selected and copied, and found to its last paragraph.
    view.SetSource(LongNotePage(QStringLiteral("<p>A <b>bold</b> word.</p>")));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }, 90000));
    ASSERT_EQ(Eval(view, QStringLiteral("getComputedStyle(document.getElementById('last')).contentVisibility"))
                  .toString(),
              QLatin1String("auto"));
    EXPECT_TRUE(WaitForEnginePaint(*view.window()));
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-long-page-near-the-view")));
    view.SelectAll();
    ASSERT_TRUE(WaitUntil([&] { return view.Browser()->State().SelectionExists; }, 90000));
    const QString selected = view.Browser()->State().SelectedText;
    EXPECT_TRUE(selected.startsWith(QLatin1String("The first paragraph."))) << qPrintable(selected.left(40));
    EXPECT_TRUE(selected.endsWith(QLatin1String("The last paragraph."))) << qPrintable(selected.right(40));
    EXPECT_TRUE(selected.contains(QLatin1String("A bold word.")));
    EXPECT_GT(selected.size(), 300000);
    view.FocusViewer();
    ASSERT_TRUE(WaitUntil([&] { return view.ViewerFocused(); }));
    QApplication::clipboard()->clear();
    view.CopyToClipboard();
    ASSERT_TRUE(WaitUntil([] { return !QApplication::clipboard()->text().isEmpty(); }, 90000));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QLatin1String("The first paragraph."))) << qPrintable(copied.left(40));
    EXPECT_TRUE(copied.trimmed().endsWith(QLatin1String("The last paragraph."))) << qPrintable(copied.right(40));
    EXPECT_TRUE(view.FindFirst(QStringLiteral("last paragraph")));
    ASSERT_TRUE(WaitUntil([&] { return view.Position() > 10000; })) << view.Position();
    const QVariantList box = Eval(view, QStringLiteral("(function (r) { return [r.top, r.bottom, innerHeight]; })"
                                                       "(document.getElementById('last').getBoundingClientRect())"))
                                 .toList();
    ASSERT_EQ(box.size(), 3);
    EXPECT_GE(box[0].toDouble(), 0);
    EXPECT_LE(box[1].toDouble(), box[2].toDouble());
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-long-page-found-at-its-end")));
}

TEST(ResourceViewBrowser, VerseLinksAndFindDialog)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());

    // The linked verses of a book page, ascending; none before the page is loaded.
    auto linked = std::make_unique<TBooleanArray>(kStandardVerseCount);
    linked->SetItemValue(99, true);
    linked->SetItemValue(0, true);
    linked->SetItemValue(kStandardVerseCount - 1, true);
    view.SetVersesLinkedBitmap(std::move(linked));
    view.SetSource(BookPage());
    view.SetResourceTextType(rttBookCmty);
    EXPECT_TRUE(view.VerseLinkListChrono().empty());
    EXPECT_FALSE(view.HasVerseLinks());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(view.VerseLinkListChrono(), (TVerseList{1, 100, std::uint16_t(kStandardVerseCount)}));
    EXPECT_TRUE(view.HasVerseLinks());
    view.SetResourceTextType(rttVerseList);
    EXPECT_EQ(MessageOf([&] { view.VerseLinkListChrono(); }), QStringLiteral("Invalid function for Bible view"));
    view.SetResourceTextType(rttBookCmty);
    view.SetVersesLinkedBitmap(nullptr);
    EXPECT_TRUE(view.VerseLinkListChrono().empty());
    EXPECT_FALSE(view.HasVerseLinks());

    // The browser's find dialog: steps through every occurrence, honours case, says when there is
    // none, and clears its marks when closed.
    view.FindDialog();
    TBrowserFindDialog* find = view.Browser()->FindDialogWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    auto findNext = [&](const QString& text, bool matchCase, bool backward) {
        find->SetFindText(text);
        find->SetMatchCase(matchCase);
        bool finished = false;
        const auto connection =
            QObject::connect(find, &TBrowserFindDialog::FindFinished, [&] { finished = true; });
        find->FindNext(backward);
        EXPECT_TRUE(WaitUntil([&] { return finished; })) << qPrintable(text);
        QObject::disconnect(connection);
        return std::make_pair(find->ActiveMatch(), find->Matches());
    };
    EXPECT_EQ(findNext(QStringLiteral("comes"), false, false), std::make_pair(1, 2));
    EXPECT_TRUE(SaveScreenshot(*find, QStringLiteral("browser-find-dialog")));
    EXPECT_TRUE(SaveScreenshot(*view.window(), QStringLiteral("view-book-page-with-find")));
    EXPECT_EQ(findNext(QStringLiteral("comes"), false, false), std::make_pair(2, 2));
    EXPECT_EQ(findNext(QStringLiteral("comes"), false, true), std::make_pair(1, 2));
    EXPECT_EQ(findNext(QStringLiteral("OMEGA"), false, false).second, 1);
    EXPECT_EQ(findNext(QStringLiteral("OMEGA"), true, false).second, 0);
    EXPECT_EQ(find->StatusText(), QStringLiteral("Phrase not found"));
    find->reject();
    EXPECT_FALSE(find->isVisible());
    view.FindDialog(); // shown again, the same window
    EXPECT_EQ(view.Browser()->FindDialogWindow(), find);
    EXPECT_TRUE(find->isVisible());
}

TEST(ResourceViewBrowser, OtherViewsFirstPagesWaitForTheLeadsPage)
{
    TFakeMainServices main;
    TViewWindow window(3);
    window.UseResourceProperties();
    TFrameResourceView& lead = window.View(0);
    TFrameResourceView& other = window.View(1);
    TFrameResourceView& late = window.View(2);

    lead.SetSource(BookPage());
    other.SetSource(BookPage());
    HoldFirstLoadsFor(&lead, 60000);
    bool otherWentEarly = false;
    ASSERT_TRUE(WaitUntil([&] {
        otherWentEarly = otherWentEarly || (!other.SourcePending() && !lead.Loaded());
        return lead.Loaded();
    }));
    EXPECT_FALSE(otherWentEarly) << "the other page went to the browser before the lead's completed";
    EXPECT_TRUE(WaitUntil([&] { return other.Loaded(); })) << "the lead's page released the hold";

    // A lead whose page never comes holds the others only until the fallback.
    HoldFirstLoadsFor(&lead, 300);
    late.SetSource(BookPage());
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(WaitUntil([&] { return late.Loaded(); }));
    EXPECT_GE(held.elapsed(), 250);
}

TEST(ResourceViewBrowser, BackgroundFromTheStartAndNoLinkLeftInTheStatusLine)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    TPropertiesBibleView props;
    props.BackgroundColor = 0xE6F0FA; // not white: a pale colour of the user's
    view.SetViewProperties(props);
    const QColor background = ColorToQColor(props.BackgroundColor);

    // A view that has had no page keeps its browser hidden through idle turns (an engine without a
    // page paints black) and shows the page's background.
    TIdleDispatcher::Instance().RunIdle();
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_FALSE(view.Browser()->isVisible());
    const QImage blank = view.grab().toImage();
    EXPECT_EQ(blank.pixelColor(blank.rect().center()), background);

    // Before the browser shows its first page the view shows the page's background, not black or
    // the focus border's colour.
    view.SetSource(VersePage(3));
    view.FocusViewer();
    const QImage before = view.grab().toImage();
    EXPECT_EQ(before.pixelColor(before.rect().center()), background);
    EXPECT_EQ(view.Browser()->page()->backgroundColor(), background);
    // The browser shows once its first page is there, its area covered in that colour until the
    // engine painted the page.
    TIdleDispatcher::Instance().RunIdle(); // the page goes to the browser
    TIdleDispatcher::Instance().RunIdle();
    EXPECT_FALSE(view.Browser()->isVisible());
    EXPECT_FALSE(view.Browser()->FirstPagePainted());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_TRUE(view.Browser()->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return view.Browser()->FirstPagePainted(); }, 10000));

    // A program link under the mouse is in the status line; a new page takes it away, and its hint.
    const QString link = QStringLiteral("orrindel://bible/John3.16");
    Q_EMIT view.Browser()->LinkHovered(link);
    EXPECT_TRUE(main.Calls.contains(QStringLiteral("SetStatusText %1 1").arg(link)));
    EXPECT_FALSE(view.LinkHandler().Hint().isEmpty());
    main.Calls.clear();
    view.SetSource(BookPage());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    EXPECT_EQ(main.Calls.filter(QStringLiteral("SetStatusText")), QStringList{QStringLiteral("SetStatusText  0")});
    EXPECT_TRUE(view.LinkHandler().Hint().isEmpty());

    // The page changing under a still mouse: the link it was over goes, and so does the link text.
    view.SetSource(VersePage(3));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    QStringList hovered;
    QObject::connect(view.Browser(), &TBrowserView::LinkHovered, view.Browser(),
                     [&](const QString& href) { hovered << href; });
    const QVariantList xy =
        Eval(view, QStringLiteral("(function (r) { return [Math.round(r.left + r.width / 2),"
                                  " Math.round(r.top + r.height / 2)]; })"
                                  "(document.getElementById('map').getBoundingClientRect())"))
            .toList();
    ASSERT_EQ(xy.size(), 2);
    const QPoint onLink(xy[0].toInt(), xy[1].toInt());
    QWidget* input = view.Browser()->focusProxy();
    ASSERT_NE(input, nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(onLink), input->mapToGlobal(QPointF(onLink)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &move);
    ASSERT_TRUE(WaitUntil([&] { return hovered.contains(QStringLiteral("VerseListResultMap")); }, 10000));
    Eval(view, QStringLiteral("document.getElementById('map').replaceWith('no link')"));
    EXPECT_TRUE(WaitUntil([&] { return !hovered.isEmpty() && hovered.last().isEmpty(); }, 10000))
        << qPrintable(hovered.join(QLatin1Char(';')));
}

// A reply can reach a page after the page that asked was replaced (replies travel on the view's one
// transport): the new page finds no callback for it and drops it, and no script error is reported.
TEST(ResourceViewBrowser, AReplyMeantForAReplacedPageIsDropped)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetSource(BookPage());
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    // The transport hands the page the reply to a request numbered as none of this page's.
    EXPECT_EQ(Eval(view, QStringLiteral("(function () { try { qt.webChannelTransport.onmessage("
                                        "{data: JSON.stringify({type: 10, id: 987654, data: 'stale'})});"
                                        " return 'dropped'; } catch (e) { return 'threw: ' + e; } })()"))
                  .toString(),
              QStringLiteral("dropped"));
    // The page still talks to the view.
    view.SetPosition(200);
    EXPECT_TRUE(WaitUntil([&] { return view.Position() == 200; }));
}

} // namespace
