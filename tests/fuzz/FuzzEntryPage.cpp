// libFuzzer target: any module text shown as a book or commentary entry. The page builder must finish
// or raise its own error (an unreadable reference tag), never crash or write outside its verse set;
// the marks it numbers must be the ids the page holds. Over the canon test Bible, which has fewer
// verses than the standard numbering, so items past its end are exercised too.
//
// The first input byte chooses the marked span (0: none) and LinkMultipleVerses (bit 7); the rest
// is the entry text in UTF-8.
#include "fixtures/CanonBible.h"
#include "modules/settings/QVProperties.h"
#include "render/html/EntryPage.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const TQVBibleModule& bible = CanonBible::Module();
    TQVProperties props;
    props.LinkMultipleVerses = (data[0] & 0x80) != 0;
    const int low = (data[0] & 0x7F) * 97; // 0, or a verse somewhere in the Bible
    TEntryPageRequest request;
    request.Text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    request.Title = QStringLiteral("T");
    request.HiLightVerseLow = low;
    request.HiLightVerseHi = low + 40;
    TEntryPageContext context;
    context.KJVBible = &bible;
    try {
        const TEntryPage page = BuildEntryPage(request, context, props);
        Require(page.Links.VersesLinkedBitmap &&
                page.Links.VersesLinkedBitmap->Count() == bible.NumberOfVerses());
        Require(page.KeyCount == 0 || page.ScrollIDOnIdle == QStringLiteral("skey0"));
        for (int k = 0; k < page.KeyCount; ++k)
            Require(page.Html.contains(QStringLiteral("id=\"skey%1\"").arg(k)));
    } catch (const EEntryPageError&) {
    }
    return 0;
}
