#include "platform/widgets/BrowserView.h"

#include "platform/AtomicFileWriter.h"

#include "platform/widgets/BrowserFindDialog.h"

#include <QBuffer>
#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageRanges>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

const QString TBrowserView::kPageScheme = QStringLiteral("qvpage");

namespace {

const QString kPageHost = QStringLiteral("local");

/// Runs before main(): the engine wants its URL schemes registered and its shared graphics
/// contexts requested before the application object exists.
void PrepareBrowserEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QWebEngineUrlScheme scheme(TBrowserView::kPageScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local: pages may show image files of the machine; nothing else is fetched (TBrowserRequestFilter).
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(PrepareBrowserEngine)

/// Outside any namespace, as Q_INIT_RESOURCE requires: the page script lives in a static library.
static void InitBrowserResources()
{
    Q_INIT_RESOURCE(browserview);
}

namespace {

/// Serves the pages handed to the views (from memory, any size) and the image files they show.
/// One instance for the profile; lives as long as the process.
class TBrowserPageServer : public QWebEngineUrlSchemeHandler
{
public:
    static TBrowserPageServer& Instance()
    {
        static TBrowserPageServer* server = [] {
            auto* s = new TBrowserPageServer();
            QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(TBrowserView::kPageScheme.toLatin1(),
                                                                         s);
            return s;
        }();
        return *server;
    }

    void Publish(int viewId, int serial, const QByteArray& page)
    {
        FPages.insert(viewId, TPage{serial, page});
    }
    void Withdraw(int viewId) { FPages.remove(viewId); }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const QUrlQuery query(url);
        if (query.hasQueryItem(QStringLiteral("p"))) {
            const auto it = FPages.constFind(query.queryItemValue(QStringLiteral("v")).toInt());
            if (it == FPages.constEnd() || it->Serial != query.queryItemValue(QStringLiteral("p")).toInt()) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound); // a page that has been replaced
                return;
            }
            auto* buffer = new QBuffer(job);
            buffer->setData(it->Bytes);
            job->reply(QByteArrayLiteral("text/html"), buffer);
            return;
        }
        ServeImage(job, url.path(QUrl::FullyDecoded));
    }

private:
    struct TPage
    {
        int Serial = 0;
        QByteArray Bytes; ///< UTF-8 with byte-order mark
    };

    static void ServeImage(QWebEngineUrlRequestJob* job, const QString& path)
    {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        if (!type.name().startsWith(QLatin1String("image/"))) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto* file = new QFile(path, job);
        if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(type.name().toLatin1(), file);
    }

    QHash<int, TPage> FPages;
};

/// Keeps the pages offline: our own scheme, inline data and local image files only.
class TBrowserRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        const bool allowed = scheme == TBrowserView::kPageScheme || scheme == QLatin1String("data") ||
                             (scheme == QLatin1String("file") &&
                              info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage);
        if (!allowed)
            info.block(true);
    }
};

/// The page of the view: refuses every navigation but the loads the view starts, every new window
/// and every prompt of page content.
class TBrowserPage : public QWebEnginePage
{
public:
    TBrowserPage(TBrowserView* view) : QWebEnginePage(QWebEngineProfile::defaultProfile(), view), FView(view)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return isMainFrame && type == NavigationTypeTyped && url == FView->CurrentPageUrl();
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (level == ErrorMessageLevel) // only our own script runs: its errors are ours
            qWarning("Page script: %s (%s:%d)", qUtf8Printable(message), qUtf8Printable(source), line);
    }

private:
    TBrowserView* FView;
};

QString JsString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString JsStringArray(const QStringList& texts)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

TBrowserHit HitFromMap(const QVariantMap& m)
{
    TBrowserHit hit;
    hit.ClientPos = QPoint(m.value(QStringLiteral("x")).toInt(), m.value(QStringLiteral("y")).toInt());
    hit.Button = m.value(QStringLiteral("button")).toInt();
    if (m.value(QStringLiteral("ctrl")).toBool())
        hit.Modifiers |= Qt::ControlModifier;
    if (m.value(QStringLiteral("shift")).toBool())
        hit.Modifiers |= Qt::ShiftModifier;
    if (m.value(QStringLiteral("alt")).toBool())
        hit.Modifiers |= Qt::AltModifier;
    hit.ElementId = m.value(QStringLiteral("id")).toString();
    hit.LinkHref = m.value(QStringLiteral("href")).toString();
    hit.Verse = m.value(QStringLiteral("verse"), -1).toInt();
    hit.VerseTag = m.value(QStringLiteral("verseTag"), -1).toInt();
    hit.VerseListIndex = m.value(QStringLiteral("listIndex"), -1).toInt();
    hit.VerseTagCell = m.value(QStringLiteral("verseTagCell")).toString();
    hit.InHighlightSpan = m.value(QStringLiteral("highlightSpan")).toBool();
    hit.Selectable = m.value(QStringLiteral("selectable"), true).toBool();
    hit.Word = m.value(QStringLiteral("word")).toString();
    hit.WheelDelta = m.value(QStringLiteral("wheelDelta")).toInt();
    return hit;
}

/// qwebchannel.js from the web channel's resources followed by our page script.
const QString& PageScriptSource()
{
    static const QString source = [] {
        InitBrowserResources();
        QString text;
        for (const char* name : {":/qtwebchannel/qwebchannel.js", ":/orrindel/viewscript.js"}) {
            QFile file(QString::fromLatin1(name));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("Missing resource %s", name); // a build fault: the view cannot work without it
            text += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        }
        return text;
    }();
    return source;
}

} // namespace

/// The web channel object "qvview": our page script's reports arrive here. Each report names the
/// page serial it was made on; reports of a replaced page are dropped.
class TBrowserBridge : public QObject
{
    Q_OBJECT

public:
    explicit TBrowserBridge(TBrowserView* view) : QObject(view), FView(view) {}

public Q_SLOTS:
    void documentComplete(int serial, const QVariantMap& view, const QVariantMap& selection)
    {
        if (serial != FView->FSerial)
            return;
        FView->ApplyViewState(view);
        FView->ApplySelectionState(selection);
        FView->FScriptComplete = true;
        FView->MaybeComplete();
    }
    void painted(int serial)
    {
        if (serial == FView->FSerial)
            FView->Uncover();
    }
    void linkClick(int serial, const QString& href, const QVariantMap& hit)
    {
        if (Current(serial))
            Q_EMIT FView->LinkClicked(href, Remember(hit));
    }
    void linkHover(int serial, const QString& href)
    {
        if (!Current(serial))
            return;
        FView->FState.LinkUnderMouse = href;
        Q_EMIT FView->LinkHovered(href);
    }
    void dblClick(int serial, const QVariantMap& hit)
    {
        if (Current(serial))
            Q_EMIT FView->DoubleClicked(Remember(hit));
    }
    void mouse(int serial, const QString& kind, const QVariantMap& hit)
    {
        if (!Current(serial))
            return;
        const TBrowserHit& h = Remember(hit);
        if (kind == QLatin1String("context")) {
            FView->FState.ContextHit = h;
            const QVariant selection = hit.value(QStringLiteral("selection"));
            if (selection.isValid()) {
                FView->ApplySelectionState(selection.toMap());
                Q_EMIT FView->SelectionChanged();
            }
            FView->EmitPendingContextMenu();
        }
        else if (kind == QLatin1String("down"))
            Q_EMIT FView->MouseDown(h);
        else if (kind == QLatin1String("up"))
            Q_EMIT FView->MouseUp(h);
        else
            Q_EMIT FView->MouseMoved(h);
    }
    void wheel(int serial, const QVariantMap& hit)
    {
        if (Current(serial))
            Q_EMIT FView->Wheel(HitFromMap(hit));
    }
    void selectStart(int serial, const QVariantMap& hit)
    {
        if (Current(serial))
            Q_EMIT FView->SelectStart(HitFromMap(hit));
    }
    void selection(int serial, const QVariantMap& selection)
    {
        if (!Current(serial))
            return;
        FView->ApplySelectionState(selection);
        Q_EMIT FView->SelectionChanged();
    }
    void scroll(int serial, const QVariantMap& view)
    {
        if (!Current(serial))
            return;
        FView->ApplyViewState(view);
        Q_EMIT FView->ScrollChanged(FView->FState.ScrollY);
    }

private:
    bool Current(int serial) const { return serial == FView->FSerial && FView->FState.Loaded; }
    const TBrowserHit& Remember(const QVariantMap& hit)
    {
        FView->FState.LastHit = HitFromMap(hit);
        return FView->FState.LastHit;
    }

    TBrowserView* FView;
};

TBrowserView::TBrowserView(QWidget* parent) : QWebEngineView(parent)
{
    static int nextViewId = 1;
    FViewId = nextViewId++;
    FBaseFolder = QCoreApplication::applicationDirPath();
    TBrowserPageServer::Instance();

    auto* page = new TBrowserPage(this);
    static auto* filter = new TBrowserRequestFilter(QCoreApplication::instance());
    page->setUrlRequestInterceptor(filter);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);

    QWebEngineScript script;
    script.setName(QStringLiteral("orrindel-view"));
    script.setSourceCode(PageScriptSource());
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    FChannel = new QWebChannel(this);
    FBridge = new TBrowserBridge(this);
    FChannel->registerObject(QStringLiteral("qvview"), FBridge);
    page->setWebChannel(FChannel, QWebEngineScript::ApplicationWorld);

    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        const bool finished = info.status() != QWebEngineLoadingInfo::LoadStartedStatus;
        OnLoadingChanged(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus, finished);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    // Not inside the engine's notification: the load starts a new renderer.
                    QMetaObject::invokeMethod(this, &TBrowserView::ReloadAfterRendererEnd, Qt::QueuedConnection);
            });
    setPage(page);
    // Until the engine painted its first page its area is black: a cover in the page's background
    // colour stands over it until then.
    FCover = new QWidget(this);
    FCover->setAttribute(Qt::WA_TransparentForMouseEvents);
    FCover->setAutoFillBackground(true);
    SetBackgroundColor(Qt::white); // as the pages' style sheets have it unless the user chose another
    setAcceptDrops(false);
    connect(this, &QWebEngineView::printFinished, this, &TBrowserView::FinishPrint);
    connect(page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString& filePath, bool succeeded) {
                if (succeeded && filePath == FPdfFile)
                    QFile::setPermissions(filePath, FPdfPermissions);
                FPdfFile.clear();
                FinishPrint(succeeded);
            });
}

TBrowserView::~TBrowserView()
{
    TBrowserPageServer::Instance().Withdraw(FViewId);
}

void TBrowserView::SetHtml(const QString& html)
{
    ++FSerial;
    FQueue.clear();
    FPendingContextMenu.reset();
    BeginPageLoad();
    // A print that waited for the page replaced here will not run; one that runs reports by itself.
    if (FPrintDone && !FPrintStarted) {
        QMetaObject::invokeMethod(
            this, [done = std::exchange(FPrintDone, {})] { done(false); }, Qt::QueuedConnection);
    }
    // The byte-order mark fixes the encoding whatever the page declares.
    TBrowserPageServer::Instance().Publish(FViewId, FSerial,
                                           QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8());
    QUrl url;
    url.setScheme(kPageScheme);
    url.setHost(kPageHost);
    QString folder = QDir::fromNativeSeparators(FBaseFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!folder.startsWith(QLatin1Char('/')))
        folder.prepend(QLatin1Char('/'));
    url.setPath(folder);
    url.setQuery(QStringLiteral("v=%1&p=%2").arg(FViewId).arg(FSerial));
    FPageUrl = url;
    page()->load(url);
}

void TBrowserView::ReloadAfterRendererEnd()
{
    if (FPageUrl.isEmpty() || ++FRendererEnds > kMaxRendererRestarts)
        return;
    // The same page (the server still holds it under this serial) with a fresh mirror. Commands
    // queued for it stay: it has not completed yet, or they ran already and the queue is empty.
    BeginPageLoad();
    page()->load(FPageUrl);
}

void TBrowserView::BeginPageLoad()
{
    FState = TBrowserState();
    FState.Busy = true;
    FLoadFinished = false;
    FScriptComplete = false;
    if (!FTextSelectable)
        RunScript(QStringLiteral("qvview.setSelectable(false)"));
}

void TBrowserView::SetBaseFolder(const QString& folder)
{
    FBaseFolder = folder;
}

void TBrowserView::SetBackgroundColor(const QColor& color)
{
    page()->setBackgroundColor(color);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
    setAutoFillBackground(true);
    FCover->setPalette(colors);
}

void TBrowserView::Uncover()
{
    FCover->hide();
}

QString TBrowserView::ElementIdAt(const QPoint& clientPos) const
{
    return FState.LastHit.IsAt(clientPos) ? FState.LastHit.ElementId : QString();
}

void TBrowserView::OnLoadingChanged(const QUrl& url, bool succeeded, bool finished)
{
    if (!finished || url != FPageUrl || FState.Loaded)
        return;
    FLoadFinished = true;
    if (!succeeded)
        FScriptComplete = true; // nothing more will come from this page: complete with what we have
    MaybeComplete();
}

void TBrowserView::MaybeComplete()
{
    if (FState.Loaded || !FLoadFinished || !FScriptComplete)
        return;
    FState.Loaded = true;
    FState.Busy = false;
    FRendererEnds = 0;
    if (!FCover->isHidden()) // should the page never report its paint
        QTimer::singleShot(kCoverFallbackMs, this, &TBrowserView::Uncover);
    // Commands may queue further commands or hand over a new page: run a snapshot.
    std::vector<std::function<void()>> queue;
    queue.swap(FQueue);
    const int serial = FSerial;
    for (auto& command : queue) {
        if (serial != FSerial)
            return;
        command();
    }
    Q_EMIT DocumentComplete();
}

void TBrowserView::RunWhenComplete(std::function<void()> command)
{
    if (FState.Loaded)
        command();
    else
        FQueue.push_back(std::move(command));
}

void TBrowserView::RunScript(const QString& script, std::function<void(const QVariant&)> done)
{
    RunWhenComplete([this, script, done = std::move(done)] {
        if (done)
            page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
        else
            page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    });
}

void TBrowserView::ScrollTo(int y)
{
    RunScript(QStringLiteral("qvview.scrollTo(%1)").arg(y));
}

void TBrowserView::ScrollBy(int dx, int dy)
{
    RunScript(QStringLiteral("qvview.scrollBy(%1,%2)").arg(dx).arg(dy));
}

void TBrowserView::ScrollIdToTop(const QString& id)
{
    RunScript(QStringLiteral("qvview.scrollIdToTop(%1)").arg(JsString(id)));
}

void TBrowserView::ScrollIdToMiddle(const QString& id)
{
    RunScript(QStringLiteral("qvview.scrollIdToMiddle(%1)").arg(JsString(id)));
}

void TBrowserView::ScrollToNamedAnchor(const QStringList& names)
{
    RunScript(QStringLiteral("qvview.scrollToNamedAnchor(%1)").arg(JsStringArray(names)));
}

void TBrowserView::FindFirst(const QString& text, const QString& cssColor)
{
    RunScript(QStringLiteral("qvview.findFirst(%1,%2)").arg(JsString(text), JsString(cssColor)));
}

void TBrowserView::SetElementBackground(const QString& element, const QString& cssColor)
{
    RunScript(QStringLiteral("qvview.paint(%1,%2)").arg(JsString(element), JsString(cssColor)));
}

void TBrowserView::RestoreElementBackground(const QString& element, const QString& other,
                                            const QString& cssColor)
{
    RunScript(QStringLiteral("qvview.restore(%1,%2,%3)")
                  .arg(JsString(element), JsString(other), JsString(cssColor)));
}

void TBrowserView::ElementFollowTarget(const QString& element, std::function<void(int)> done)
{
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this); // the page calls back empty as it is destroyed
    RunScript(QStringLiteral("qvview.followTarget(%1)").arg(JsString(element)),
              [self, serial, done = std::move(done)](const QVariant& result) {
                  bool ok = false;
                  const int target = result.toInt(&ok);
                  done(self && serial == self->FSerial && ok ? target : -1);
              });
}

void TBrowserView::ClassTexts(const QString& className, std::function<void(const QStringList&)> done)
{
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this);
    RunScript(QStringLiteral("qvview.classTexts(%1)").arg(JsString(className)),
              [self, serial, done = std::move(done)](const QVariant& result) {
                  if (self && serial == self->FSerial)
                      done(result.toStringList());
              });
}

void TBrowserView::MarkClassTextRanges(
    const QString& className, int count,
    const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& hits, const QString& cssColor,
    std::function<void(int)> done)
{
    QJsonArray list;
    for (const auto& [element, ranges] : hits) {
        QJsonArray pairs;
        for (const auto& [start, length] : ranges)
            pairs.append(QJsonArray{start, length});
        list.append(QJsonArray{element, pairs});
    }
    const QString script =
        QStringLiteral("qvview.markHits(%1,%2,%3,%4)")
            .arg(JsString(className))
            .arg(count)
            .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)), JsString(cssColor));
    if (!done) {
        RunScript(script);
        return;
    }
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this);
    RunScript(script, [self, serial, done = std::move(done)](const QVariant& result) {
        if (self && serial == self->FSerial)
            done(result.toInt());
    });
}

void TBrowserView::RefreshState(std::function<void()> done)
{
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this); // the page calls back empty as it is destroyed
    RunScript(QStringLiteral("qvview.state()"), [self, serial, done = std::move(done)](const QVariant& result) {
        if (!self || serial != self->FSerial)
            return;
        const QVariantMap map = result.toMap();
        self->ApplyViewState(map.value(QStringLiteral("view")).toMap());
        self->ApplySelectionState(map.value(QStringLiteral("selection")).toMap());
        if (done)
            done();
    });
}

void TBrowserView::CopySelection()
{
    page()->triggerAction(QWebEnginePage::Copy);
}

void TBrowserView::SelectAll()
{
    RunScript(QStringLiteral("qvview.selectAll()"));
}

void TBrowserView::SelectNone()
{
    RunScript(QStringLiteral("qvview.selectNone()"));
}

void TBrowserView::SelectWordAt(const QPoint& clientPos)
{
    RunScript(QStringLiteral("qvview.selectWordAt(%1,%2)").arg(clientPos.x()).arg(clientPos.y()));
}

void TBrowserView::SelectElementText(const QString& id)
{
    RunScript(QStringLiteral("qvview.selectElementText(%1)").arg(JsString(id)));
}

void TBrowserView::ExpandSelectionToWords()
{
    RunScript(QStringLiteral("qvview.expandSelectionToWords()"));
}

void TBrowserView::SetTextSelectable(bool selectable)
{
    FTextSelectable = selectable;
    RunScript(QStringLiteral("qvview.setSelectable(%1)").arg(selectable ? "true" : "false"));
}

void TBrowserView::ElementBox(const QString& id, std::function<void(std::optional<QRect>)> done)
{
    const int serial = FSerial;
    const QPointer<TBrowserView> self(this);
    RunScript(QStringLiteral("qvview.elementBox(%1)").arg(JsString(id)),
              [self, serial, done = std::move(done)](const QVariant& result) {
                  if (!self || serial != self->FSerial)
                      return;
                  const QVariantList box = result.toList();
                  if (box.size() != 2)
                      done(std::nullopt);
                  else
                      done(QRect(0, box[0].toInt(), 0, box[1].toInt()));
              });
}

void TBrowserView::PrintPage(QPrinter* printer, std::function<void(bool)> done)
{
    BeginPrint([this, printer] { print(printer); }, std::move(done));
}

void TBrowserView::PrintPageToPdf(const QString& filePath, const QPageLayout& layout,
                                  const QPageRanges& ranges, std::function<void(bool)> done)
{
    BeginPrint(
        [this, filePath, layout, ranges] {
            FPdfFile = filePath;
            FPdfPermissions =
                QFileInfo::exists(filePath) ? QFile::permissions(filePath) : UsualNewFilePermissions();
            page()->printToPdf(filePath, layout, ranges);
        },
        std::move(done));
}

void TBrowserView::BeginPrint(std::function<void()> start, std::function<void(bool)> done)
{
    if (FPrintDone) {
        done(false);
        return;
    }
    FPrintDone = std::move(done);
    FPrintStarted = false;
    RunWhenComplete([this, start = std::move(start)] {
        FPrintStarted = true;
        start();
    });
}

void TBrowserView::FinishPrint(bool succeeded)
{
    FPrintStarted = false;
    if (FPrintDone)
        std::exchange(FPrintDone, {})(succeeded);
}

void TBrowserView::ShowFindDialog()
{
    if (!FFindDialog)
        FFindDialog = new TBrowserFindDialog(this);
    FFindDialog->Open(FState.SelectedText);
}

void TBrowserView::ApplyViewState(const QVariantMap& view)
{
    FState.ScrollX = view.value(QStringLiteral("x")).toInt();
    FState.ScrollY = view.value(QStringLiteral("y")).toInt();
    FState.ScrollHeight = view.value(QStringLiteral("height")).toInt();
    FState.ViewportWidth = view.value(QStringLiteral("viewportWidth")).toInt();
    FState.ViewportHeight = view.value(QStringLiteral("viewportHeight")).toInt();
    FState.TopVerse = view.value(QStringLiteral("topVerse"), -1).toInt();
}

void TBrowserView::ApplySelectionState(const QVariantMap& selection)
{
    FState.SelectionExists = selection.value(QStringLiteral("exists")).toBool();
    FState.SelectedText = selection.value(QStringLiteral("text")).toString();
    FState.SelectedHtml = selection.value(QStringLiteral("html")).toString();
    FState.SelectedWordsHtml = selection.value(QStringLiteral("wordsHtml")).toString();
}

void TBrowserView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        Q_EMIT ContextMenuRequested(event->globalPos(), true);
        return;
    }
    // The engine asks for the menu on its own path, the page script reports what lies under the
    // point on another: the owner reads the report, so the menu waits for it (briefly).
    const qreal zoom = zoomFactor() > 0 ? zoomFactor() : 1.0;
    const QPoint css = (QPointF(event->pos()) / zoom).toPoint();
    FPendingContextMenu = event->globalPos();
    if (FState.ContextHit.IsAt(css))
        EmitPendingContextMenu();
    else
        QTimer::singleShot(kContextReportWaitMs, this, [this] { EmitPendingContextMenu(); });
}

void TBrowserView::EmitPendingContextMenu()
{
    if (!FPendingContextMenu)
        return;
    const QPoint globalPos = *FPendingContextMenu;
    FPendingContextMenu.reset();
    Q_EMIT ContextMenuRequested(globalPos, false);
}

bool TBrowserView::event(QEvent* event)
{
    // The engine's render widget takes the input: watch it for the back and forward buttons.
    if (event->type() == QEvent::ChildAdded) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && FCover && child != FCover)
            child->installEventFilter(this);
    }
    const bool handled = QWebEngineView::event(event);
    // The cover stands over the render widget, which the engine adds and lays out itself.
    if (FCover && !FCover->isHidden() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::Resize)) {
        FCover->setGeometry(rect());
        FCover->raise();
    }
    return handled;
}

bool TBrowserView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton)
            break;
        if (event->type() == QEvent::MouseButtonPress && button == Qt::BackButton)
            Q_EMIT BackRequested();
        else if (event->type() == QEvent::MouseButtonPress)
            Q_EMIT ForwardRequested();
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Back) {
            Q_EMIT BackRequested();
            return true;
        }
        if (key == Qt::Key_Forward) {
            Q_EMIT ForwardRequested();
            return true;
        }
        if (RouteKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        if (RouteKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

/// The shortcut check comes before the press: the engine claims the keys it edits with (copy,
/// select all), so a key meant for the window is refused there, and one the owner takes is claimed
/// so that no shortcut of the window fires. A press or release for the window goes to the parent
/// widgets (the application propagates it upwards while it is ignored).
bool TBrowserView::RouteKey(QKeyEvent* event)
{
    if (!FKeyRouter)
        return false;
    const TBrowserKeyRoute route = FKeyRouter(*event);
    if (route == TBrowserKeyRoute::Engine)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->setAccepted(route == TBrowserKeyRoute::Owner);
        return true;
    }
    if (route == TBrowserKeyRoute::Owner) {
        if (event->type() == QEvent::KeyPress)
            Q_EMIT KeyPressed(*event);
        return true;
    }
    if (QWidget* parent = parentWidget()) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
        copy.ignore();
        QCoreApplication::sendEvent(parent, &copy);
    }
    return true;
}

#include "BrowserView.moc"
