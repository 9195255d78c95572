#pragma once

#include "platform/widgets/BrowserView.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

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
        // Only our own script runs: its errors are ours. The engine's own notice that it noted the sizes
        // of a long page's paragraphs laid out near the view (content-visibility) over several frames
        // is none.
        if (level == ErrorMessageLevel && message != QLatin1String("ResizeObserver loop limit exceeded"))
            qWarning("Page script: %s (%s:%d)", qUtf8Printable(message), qUtf8Printable(source), line);
    }

private:
    TBrowserView* FView;
};
