#include "platform/widgets/BrowserView.h"

#include "platform/widgets/BrowserBridge.h"
#include "platform/widgets/BrowserPage.h"
#include "platform/widgets/BrowserPageScript.h"
#include "platform/widgets/BrowserPageServer.h"
#include "platform/widgets/BrowserRequestFilter.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QUrlQuery>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

#include <signal.h>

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

TBrowserView::TBrowserView(QWidget* parent) : QWebEngineView(parent)
{
    static int nextViewId = 1;
    FViewId = nextViewId++;
    FBaseFolder = QCoreApplication::applicationDirPath();
    TBrowserPageServer::Instance();

    FChannel = new QWebChannel(this);
    FBridge = new TBrowserBridge(this);
    FChannel->registerObject(QStringLiteral("qvview"), FBridge);
    setPage(NewPage());
    // Until the engine painted its first page its area is black: a cover in the page's background
    // colour stands over it until then.
    FCover = new QWidget(this);
    FCover->setAttribute(Qt::WA_TransparentForMouseEvents);
    FCover->setAutoFillBackground(true);
    SetBackgroundColor(Qt::white); // as the pages' style sheets have it unless the user chose another
    setAcceptDrops(false);
    connect(this, &QWebEngineView::printFinished, this, &TBrowserView::FinishPrint);
}

QWebEnginePage* TBrowserView::NewPage()
{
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
    page->setWebChannel(FChannel, QWebEngineScript::ApplicationWorld);

    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        const bool finished = info.status() != QWebEngineLoadingInfo::LoadStartedStatus;
        OnLoadingChanged(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus, finished);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && !FEndingRenderer)
                    // Not inside the engine's notification: the load starts a new renderer.
                    QMetaObject::invokeMethod(this, &TBrowserView::ReloadAfterRendererEnd, Qt::QueuedConnection);
            });
    connect(page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString& filePath, bool succeeded) {
                if (succeeded && filePath == FPdfFile)
                    QFile::setPermissions(filePath, FPdfPermissions);
                FPdfFile.clear();
                FinishPrint(succeeded);
            });
    return page;
}

TBrowserView::~TBrowserView()
{
    TBrowserPageServer::Instance().Withdraw(FViewId);
}

void TBrowserView::SetHtml(const QString& html, bool holdLayout)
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
    url.setQuery(QStringLiteral("v=%1&p=%2").arg(FViewId).arg(FSerial) +
                 (holdLayout ? QStringLiteral("&hold=1") : QString()));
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

bool TBrowserView::EndRenderer(int timeoutMs)
{
    const qint64 pid = page()->renderProcessPid();
    if (pid <= 0)
        return false;
    bool ended = false;
    QEventLoop loop;
    const auto onEnd = connect(page(), &QWebEnginePage::renderProcessTerminated, &loop, [&ended, &loop] {
        ended = true;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    FEndingRenderer = true;
    // The renderer does not answer, so it cannot be asked to end: it is killed.
    if (::kill(static_cast<pid_t>(pid), SIGKILL) == 0) {
        timeout.start(timeoutMs);
        loop.exec();
    }
    FEndingRenderer = false;
    disconnect(onEnd);
    // The engine gives a page whose renderer ended a new one that no longer takes the keys sent to
    // the view: the view gets a new page instead, as it had at its start, with the same look.
    QWebEnginePage* old = page();
    QWebEnginePage* fresh = NewPage();
    fresh->setBackgroundColor(old->backgroundColor());
    fresh->setZoomFactor(old->zoomFactor());
    fresh->settings()->setAttribute(QWebEngineSettings::ShowScrollBars,
                                    old->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
    setPage(fresh);
    delete old;
    FPageUrl.clear();
    FQueue.clear();
    FState = TBrowserState();
    FLoadFinished = false;
    FScriptComplete = false;
    Q_EMIT PageReplaced();
    return ended;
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
    if (!finished || FState.Loaded)
        return;
    if (url != FPageUrl) {
        // Pages handed over while one loads make one loading for the engine, reported under the
        // address of the page that began it, and no report comes under the current page's: the
        // successful end counts for the current page too. The page is complete only once its own
        // script reported its document loaded (the report names the page).
        if (succeeded && IsEarlierPageOfOurs(url)) {
            FLoadFinished = true;
            MaybeComplete();
        }
        return;
    }
    FLoadFinished = true;
    if (!succeeded)
        FScriptComplete = true; // nothing more will come from this page: complete with what we have
    MaybeComplete();
}

bool TBrowserView::IsEarlierPageOfOurs(const QUrl& url) const
{
    if (url.scheme() != FPageUrl.scheme() || url.host() != FPageUrl.host() || url.path() != FPageUrl.path())
        return false;
    const QUrlQuery query(url);
    bool ok = false;
    const int serial = query.queryItemValue(QStringLiteral("p")).toInt(&ok);
    return ok && serial < FSerial && query.queryItemValue(QStringLiteral("v")) == QString::number(FViewId);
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
