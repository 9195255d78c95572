/*
 * Answers requests for the view's own URL scheme. A query with "p" asks for a page held in memory
 * under its view's number; any other address is taken as the path of an image file. Each view
 * publishes a page before loading its address and withdraws it when it is destroyed. Both kinds of
 * reply read from a device owned by the request's job.
 */
#pragma once

#include "platform/widgets/BrowserView.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

/// Serves the pages handed to the views (from memory, any size) and the image files they show.
/// One instance for the profile; lives as long as the process.
class TBrowserPageServer : public QWebEngineUrlSchemeHandler
{
public:
    static TBrowserPageServer& Instance()
    {
        // Built on the first call and installed with the default profile just once, however many
        // views ask for it.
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
        // Replaces the view's previous entry, so a view holds one page at a time. The entry stays
        // after it was served, which lets the same address be loaded again when the renderer has
        // ended.
        FPages.insert(viewId, TPage{serial, page});
    }
    void Withdraw(int viewId) { FPages.remove(viewId); }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const QUrlQuery query(url);
        // An image named relative to the page does not inherit the page's query, so it lacks "p"
        // and goes to ServeImage.
        if (query.hasQueryItem(QStringLiteral("p"))) {
            const auto it = FPages.constFind(query.queryItemValue(QStringLiteral("v")).toInt());
            // Once view 3 has published serial 8, a late request with v=3&p=7 fails here. A
            // missing "v" reads as 0, which no view uses, since their numbers start at 1.
            if (it == FPages.constEnd() || it->Serial != query.queryItemValue(QStringLiteral("p")).toInt()) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound); // a page that has been replaced
                return;
            }
            // The job as parent keeps the buffer alive while the engine reads it and deletes it
            // afterwards.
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
        // Judges by the file name's extension alone, without opening the file, so other types are
        // refused before the disk is read for them.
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
