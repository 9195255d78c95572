// TFrameResourceView: the verse links of the shown page and the browser's find dialog.
#include "render/widgets/FrameResourceView.h"

#include "platform/Exception.h"
#include "platform/widgets/BrowserView.h"
#include "render/html/MainServices.h"
#include "render/html/ViewVerseLinks.h"

#include <utility>

bool TFrameResourceView::HasVerseLinks() const
{
    // No loaded page and no bitmap both count as having no links.
    if (!FLoaded || !VersesLinkedBitmap)
        return false;
    const int last = VersesLinkedBitmap->Count() - 1;
    // A result above `last` means that no verse is marked. With 10 entries `last` is 9, so 0 to 9
    // is a hit and 10 is none.
    return VersesLinkedBitmap->NextMember(0, last) <= last;
}

TVerseList TFrameResourceView::VerseLinkListChrono() const
{
    if (!FLoaded)
        return {};
    // Checked after FLoaded, so an unloaded view returns an empty list whatever its type.
    if (FResourceTextType == rttBible || FResourceTextType == rttVerseList)
        throw Exception(QStringLiteral("Invalid function for Bible view"));
    TVerseList verses;
    BooleanArrayToVerseList(VersesLinkedBitmap.get(), verses);
    return verses;
}

TVerseList TFrameResourceView::GetVerseLinkListNonChrono(bool UseBreaks) const
{
    // Works from the page source instead of the bitmap; without Main the Bible passed is null.
    return VerseLinksInPage(FCurrentSource, Main ? Main->KJVBible() : nullptr, UseBreaks);
}

void TFrameResourceView::SetVersesLinkedBitmap(std::unique_ptr<TBooleanArray> bitmap)
{
    // Takes ownership and destroys the bitmap held before; null leaves the view without links.
    VersesLinkedBitmap = std::move(bitmap);
}

void TFrameResourceView::FindDialog()
{
    EmbeddedWB1->ShowFindDialog();
}
