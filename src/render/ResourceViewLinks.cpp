// TFrameResourceView: the verse links of the shown page and the browser's find dialog.
#include "render/ResourceView.h"

#include "platform/BrowserView.h"
#include "platform/Exception.h"
#include "render/MainServices.h"
#include "render/ViewVerseLinks.h"

#include <algorithm>

bool TFrameResourceView::HasVerseLinks() const
{
    if (!FLoaded || !VersesLinkedBitmap)
        return false;
    const TBLongWordArray& words = VersesLinkedBitmap->Bits();
    const int count = VersesLinkedBitmap->Count();
    // The bitmap packs 32 flags into each word; the size check keeps the loop inside the array
    // even if Count() claims more.
    for (int word = 0; word * 32 < count && word < static_cast<int>(words.size()); ++word) {
        // The last word may be partly used: with 40 flags, word 1 gets bits = 8 and mask 0xFF, so
        // stray bits past the count report no link. A full word takes the constant, since shifting
        // a 32-bit value by 32 is undefined.
        const int bits = std::min(32, count - word * 32);
        const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        if (words[word] & mask)
            return true;
    }
    return false;
}

TVerseList TFrameResourceView::VerseLinkListChrono() const
{
    if (!FLoaded)
        return {};
    // Tested after FLoaded, so an unloaded view returns an empty list even for these types.
    if (FResourceTextType == rttBible || FResourceTextType == rttVerseList)
        throw Exception(QStringLiteral("Invalid function for Bible view"));
    TVerseList verses;
    BooleanArrayToVerseList(VersesLinkedBitmap.get(), verses);
    return verses;
}

TVerseList TFrameResourceView::GetVerseLinkListNonChrono(bool UseBreaks) const
{
    return VerseLinksInPage(FCurrentSource, Main ? Main->KJVBible() : nullptr, UseBreaks);
}

void TFrameResourceView::SetVersesLinkedBitmap(std::unique_ptr<TBooleanArray> bitmap)
{
    // Takes ownership and destroys the previous bitmap.
    VersesLinkedBitmap = std::move(bitmap);
}

void TFrameResourceView::FindDialog()
{
    EmbeddedWB1->ShowFindDialog();
}
