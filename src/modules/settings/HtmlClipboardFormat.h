#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>

/// Raised by FormatHtmlClipboardData for a document without both fragment comments.
ORRINDEL_DECLARE_EXCEPTION(EHtmlClipboardError, Exception)

/// The HTML document put on the clipboard for an HTML fragment, in UTF-8:
/// "<html><body><!--StartFragment--> " + fragment + " <!--EndFragment--></body></html>".
QByteArray BuildHtmlClipboardDocument(const QString& fragment);

/// The clipboard's "HTML Format" data (version 1.0) around a UTF-8 document that holds both
/// "<!--StartFragment-->" and "<!--EndFragment-->": five header lines whose ten-digit byte offsets
/// give where the HTML and the fragment start and end, the document, one blank and a terminating
/// zero byte. The fragment is taken to start one byte after its comment (past the blank that
/// BuildHtmlClipboardDocument puts there). Raises EHtmlClipboardError "Undefined start or end
/// position in HTML copy" when either comment is missing.
QByteArray FormatHtmlClipboardData(const QByteArray& document);
