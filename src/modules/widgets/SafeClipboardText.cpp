/*
 * Runs clipboard access as attempts under RetryOperation: each lambda makes one try and returns
 * whether it succeeded. Writes go through PutOnClipboard, which takes over the data object, and
 * reads fetch the clipboard's data afresh on each try.
 */
#include "modules/widgets/SafeClipboardText.h"

#include "modules/settings/HtmlClipboardFormat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* Clipboard()
{
    // The cast gives null without an application object or with a console one, where asking for
    // the clipboard is not possible.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

/// Hands `data` to the clipboard; true when the clipboard now holds it (another program may take
/// the clipboard back at once, or the platform may refuse it).
bool PutOnClipboard(QMimeData* data)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard) {
        // The data has no other owner yet, so this path must free it; callers may not touch it
        // after the call.
        delete data;
        return false;
    }
    clipboard->setMimeData(data); // the clipboard owns the data from here on
    return clipboard->mimeData() == data;
}

} // namespace

bool SetClipboardHtmlAndText(const QString& text, const QByteArray& htmlDocument)
{
    auto* data = new QMimeData;
    data->setHtml(QString::fromUtf8(htmlDocument));
    data->setText(text);
    return PutOnClipboard(data);
}

void SafeSetClipboardText(const QString& text, const TRetryPolicy& policy)
{
    RetryOperation(policy, [&] {
        // Each try needs a new object, since the previous one was handed over or deleted.
        auto* data = new QMimeData;
        data->setText(text);
        return PutOnClipboard(data);
    });
}

void SafeSetClipboardHtml(const QString& text, const QString& fragment, const TRetryPolicy& policy)
{
    // The document is the same for every try, so it is built once outside the loop.
    const QByteArray document = BuildHtmlClipboardDocument(fragment);
    RetryOperation(policy, [&] { return SetClipboardHtmlAndText(text, document); });
}

void SafeGetClipboardText(QString& text, const TRetryPolicy& policy)
{
    RetryOperation(policy, [&] {
        QClipboard* clipboard = Clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        // Only missing data counts as a failed try. Data without text succeeds and sets the
        // caller's string to empty.
        if (!data)
            return false;
        text = data->text();
        return true;
    });
}

bool SafeClipboardHasText(const TRetryPolicy& policy)
{
    bool hasText = false;
    RetryOperation(policy, [&] {
        QClipboard* clipboard = Clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        if (!data)
            return false;
        hasText = data->hasText();
        // Finding no text is a valid answer and ends the tries, even though the result is false.
        return true;
    });
    return hasText;
}
