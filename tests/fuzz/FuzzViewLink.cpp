// libFuzzer target: any href a page can carry, as the view reads it on a click or a hover. Reading
// must give a checked action or a malformed one, never a crash: verses, list indexes and Strong's
// numbers lie in their ranges, and the hint builder copes with whatever the reader let through.
//
// The input is read as UTF-8. The canon test Bible is the view's Bible; there are no commentaries
// or books, so every module index is out of range.
#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"
#include "render/html/ViewLinkActions.h"

#include <QString>

#include <algorithm>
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
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    auto* bible = const_cast<TQVBibleModule*>(&CanonBible::Module());
    static const TQVCommentaryModuleArray noCommentaries;
    static const TQVDictionaryModuleArray noBooks;

    // The first byte picks the page: Bible text, a verse list of up to 63 entries, or neither.
    TViewLinkPage page;
    if (size > 0) {
        page.VerseText = (data[0] & 1) != 0;
        page.VerseList = page.VerseText && (data[0] & 2) != 0;
        page.VerseListLength = page.VerseList ? (data[0] >> 2) : 0;
    }

    const TViewLinkAction action = ParseViewLink(text, page);
    if (action.Kind == TViewLinkKind::vlkPassage || action.Kind == TViewLinkKind::vlkBookRefs)
        Require(action.Number >= 1 && action.Number <= 31102);
    if (action.Kind == TViewLinkKind::vlkCommentaryNote || action.Kind == TViewLinkKind::vlkEditCommentary)
        Require(action.Number >= 0 && action.Number <= 31101 && action.Index >= 0);
    if (action.Kind == TViewLinkKind::vlkPageNav)
        Require(action.Number >= 0 && action.Number <= std::max(0, page.VerseListLength - 1));

    TViewLinkHintContext context;
    context.Page = page;
    context.Bible = bible;
    context.CommentsArray = &noCommentaries;
    context.DictsArray = &noBooks;
    context.EditCommentaries = &noCommentaries;
    context.VersePreviewBible = bible;
    (void)BuildViewLinkHint(action, context);
    return 0;
}
