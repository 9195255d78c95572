/*
 * Wraps an HTML fragment in a document and puts a header of byte offsets before it. The header is
 * first written with placeholders as wide as the final numbers, so offsets measured in the buffer
 * stay true once they are filled in.
 */
#include "modules/settings/HtmlClipboardFormat.h"

namespace {

const QByteArray kStartFragment = QByteArrayLiteral("<!--StartFragment-->");
const QByteArray kEndFragment = QByteArrayLiteral("<!--EndFragment-->");
const QByteArray kPlaceholder = QByteArrayLiteral("XXXXXXXXXX");

QByteArray TenDigits(qsizetype value)
{
    return QByteArray::number(value).rightJustified(10, '0');
}

} // namespace

QByteArray BuildHtmlClipboardDocument(const QString& fragment)
{
    return QByteArrayLiteral("<html><body>") + kStartFragment + ' ' + fragment.toUtf8() + ' ' + kEndFragment +
           QByteArrayLiteral("</body></html>");
}

QByteArray FormatHtmlClipboardData(const QByteArray& document)
{
    QByteArray data = QByteArrayLiteral("Version:1.0\r\nStartHTML:") + kPlaceholder +
                      "\r\nEndHTML:" + kPlaceholder + "\r\nStartFragment:" + kPlaceholder +
                      "\r\nEndFragment:" + kPlaceholder + "\r\n";
    // The header takes 105 bytes, so StartHTML is written as 0000000105.
    const qsizetype startHtml = data.size();
    data += document;
    const qsizetype endHtml = data.size();
    data += ' ';
    const qsizetype startFragment = data.indexOf(kStartFragment, startHtml);
    const qsizetype endFragment = data.indexOf(kEndFragment, startHtml);
    if (startFragment < 0 || endFragment < 0)
        throw EHtmlClipboardError(QStringLiteral("Undefined start or end position in HTML copy"));
    // Each pass fills the first placeholder left, so the values must follow the header's order.
    // Four passes use up the header's four, and the same text inside the document stays untouched.
    for (qsizetype value : {startHtml, endHtml, startFragment + kStartFragment.size() + 1, endFragment})
        data.replace(data.indexOf(kPlaceholder), kPlaceholder.size(), TenDigits(value));
    data += '\0';
    return data;
}
