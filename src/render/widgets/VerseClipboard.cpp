#include "render/widgets/VerseClipboard.h"

#include "modules/settings/QVProperties.h"
#include "modules/widgets/SafeClipboardText.h"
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
