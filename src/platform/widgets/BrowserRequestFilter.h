/*
 * Checks each request's scheme and resource type and blocks what fits none of the permitted cases.
 */
#pragma once

#include "platform/widgets/BrowserView.h"

#include <QWebEngineUrlRequestInterceptor>

/// Keeps the pages offline: our own scheme, inline data and local image files only.
class TBrowserRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        // The type matters for "file" only: a local picture passes as an image, while the same
        // address requested as a script or frame is blocked.
        const bool allowed = scheme == TBrowserView::kPageScheme || scheme == QLatin1String("data") ||
                             (scheme == QLatin1String("file") &&
                              info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage);
        if (!allowed)
            info.block(true);
    }
};
