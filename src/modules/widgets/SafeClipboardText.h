#pragma once

#include "modules/common/TryFileAccessRoutines.h"

#include <QByteArray>
#include <QString>

/// Clipboard writes retry while another program holds the clipboard: 10 tries, 500 ms apart.
inline TRetryPolicy ClipboardRetryPolicy()
{
    return TRetryPolicy{10, std::chrono::milliseconds(500), {}};
}

/// Asking whether the clipboard holds text: 2 tries, 500 ms apart.
inline TRetryPolicy ClipboardQueryRetryPolicy()
{
    return TRetryPolicy{2, std::chrono::milliseconds(500), {}};
}

/// Puts Unicode text on the clipboard, retrying. After the last failed try the text is simply not
/// there; nothing is reported.
void SafeSetClipboardText(const QString& text, const TRetryPolicy& policy = ClipboardRetryPolicy());
/// Puts an HTML fragment (in the document of BuildHtmlClipboardDocument) and its plain-text twin on
/// the clipboard in one transaction, retrying; nothing is reported when every try fails.
void SafeSetClipboardHtml(const QString& text, const QString& fragment,
                          const TRetryPolicy& policy = ClipboardRetryPolicy());
/// Reads the clipboard's text, retrying; `text` is left unchanged when every try fails.
void SafeGetClipboardText(QString& text, const TRetryPolicy& policy = ClipboardRetryPolicy());
/// True when the clipboard offers text; false when every try fails.
bool SafeClipboardHasText(const TRetryPolicy& policy = ClipboardQueryRetryPolicy());
/// One clipboard transaction with both formats: "text/html" (the UTF-8 HTML document; the platform
/// adds what its own HTML clipboard format needs) and "text/plain". False when the clipboard did
/// not take the data.
bool SetClipboardHtmlAndText(const QString& text, const QByteArray& htmlDocument);
