/*
 * Turns verses or page HTML into clipboard content. The span and list forms build a range list and
 * end in CopyVerseRangesToClipboard, where the formatter's result decides between plain text alone
 * and HTML with plain text.
 */
#include "render/widgets/VerseClipboard.h"

#include "modules/settings/QVProperties.h"
#include "modules/widgets/SafeClipboardText.h"
#include "render/html/CopyMarkers.h"
#include "render/html/ExportProcs.h"
#include "render/html/VerseFormat.h"

void CopyVerseRangesToClipboard(const TVerseRangeList& Ranges, const TQVBibleModule& Bible)
{
    const TVerseCopyTexts texts = BuildVerseCopyTexts(Ranges, Bible, Properties.ExportFormatProperties);
    if (texts.PlainOnly)
        SafeSetClipboardText(texts.Plain);
    else
        SafeSetClipboardHtml(texts.Plain, texts.Html);
}

void CopyVerseSpanToClipboard(int FirstVerse, int LastVerse, const TQVBibleModule& Bible)
{
    CopyVerseRangesToClipboard(TVerseRangeList{{FirstVerse, LastVerse}}, Bible);
}

void CopyVerseListToClipboard(const TVerseList& VerseList, const TQVBibleModule& Bible)
{
    const TVerseRangeList ranges = VerseListCopyRanges(VerseList, Bible);
    if (!ranges.empty())
        CopyVerseRangesToClipboard(ranges, Bible);
}

void CopyMarkedHtmlToClipboard(QString Html, bool PlainText, bool Append)
{
    // Comes before the plain text is derived, so that both forms leave out the same parts.
    ApplyCopyMarkers(Html);
    QString text = PlainTextFromHTML(Html);
    if (Append) {
        QString before;
        SafeGetClipboardText(before);
        text = before + QStringLiteral("\r\n") + text;
    }
    // Appending forces plain text, since the earlier content was read as text only and has no HTML
    // to join.
    if (PlainText || Append)
        SafeSetClipboardText(text);
    else
        SafeSetClipboardHtml(text, Html);
}
