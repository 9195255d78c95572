/*
 * Turns a link's text into the verse ranges and menu items for a right click. Program links are
 * parsed by ParseLink and their ranges taken over, while "vr" and "vrl" lists are split and
 * checked here item by item. Any other link returns the default state with everything switched
 * off. Malformed hexadecimal in a list raises out of ReadLinkedRefs, so the caller then gets no
 * partial result.
 */
#include "panels/models/LinkedRefs.h"

#include "modules/bible/QVBibleModule.h"
#include "panels/models/PanelMenuTexts.h"
#include "platform/Exception.h"
#include "render/links/QVLink.h"

namespace {

/// Hexadecimal digits of a verse number; more cannot name a verse of any Bible.
constexpr int kMaxVerseDigits = 7;
/// Hexadecimal digits read of a count after "+".
constexpr int kMaxCountDigits = 4;

/// The value of the hexadecimal `digits`; raises the conversion error for anything else (an empty
/// text too). Values of more digits than `maxDigits` read as -1 (no verse).
int ReadHex(QStringView digits, int maxDigits)
{
    // The digits are checked by hand because toInt would also accept a sign, surrounding blanks or
    // a "0x" prefix.
    bool hex = !digits.isEmpty();
    for (const QChar c : digits)
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!hex)
        throw Exception(QStringLiteral("'$%1' is not a valid integer value.").arg(digits));
    // Seven digits give at most 268435455, so adding a count of up to 65535 still fits an int.
    return digits.size() > maxDigits ? -1 : digits.toInt(nullptr, 16);
}

void AddGoBibleItem(TLinkedRefs& refs, int verse, const QString& caption)
{
    // Tested before the item is added, so a column starts when the list holds 0, 25 or 50 items.
    const bool newColumn = refs.GoBibleItems.size() % kGoBibleColumnItems == 0;
    refs.GoBibleItems.push_back({verse, caption, newColumn});
}

} // namespace

TLinkedRefs ReadLinkedRefs(const QString& URL, const TQVBibleModule& KJV, int BibleVerses)
{
    TLinkedRefs refs;
    if (IsProgramLink(URL)) {
        TQVLink link;
        if (!ParseLink(link, URL))
            return refs;
        if (link.Action != QStringLiteral("bible") && link.Action != QStringLiteral("verselist"))
            return refs;
        refs.CopyLinkedVerseEnabled = true;
        refs.LinkedRefsList = link.ParsedVerseRanges;
        if (link.Action == QStringLiteral("verselist")) {
            refs.GoBibleVisible = true;
            for (const TVerseRange& range : link.ParsedVerseRanges)
                AddGoBibleItem(refs, range.First, KJV.ReadableVerseRefs(range.First, range.Last, true));
        }
        return refs;
    }

    // Without a colon the scheme stays empty and the link counts as no verse link.
    const qsizetype colon = URL.indexOf(QLatin1Char(':'));
    const QString scheme = colon < 0 ? QString() : URL.left(colon);
    const QString value = colon < 0 ? QString() : URL.mid(colon + 1);
    const bool vr = scheme == QStringLiteral("vr");
    const bool vrl = scheme == QStringLiteral("vrl");
    refs.CopyLinkedVerseEnabled = vr || vrl;
    if (!vr && !vrl)
        return refs;
    refs.GoBibleVisible = vrl;
    const QStringList items = value.split(QLatin1Char(','));
    TVerseRange last{0, 0};
    bool any = false;
    // The limit counts items read, so those left out below use it up too.
    for (int i = 0; i < items.size() && i < kMaxLinkedRefItems; ++i) {
        const QString& item = items[i];
        const qsizetype plus = item.indexOf(QLatin1Char('+'));
        TVerseRange range;
        range.First = ReadHex(QStringView(item).left(plus < 0 ? item.size() : plus), kMaxVerseDigits);
        range.Last = range.First;
        if (plus >= 0) {
            // Digits after the fourth are cut off, not refused. "1F+2" reads as verses 31 to 33
            // when the Bible has that many.
            const int count = ReadHex(QStringView(item).mid(plus + 1, kMaxCountDigits), kMaxCountDigits);
            if (range.First + count <= BibleVerses)
                range.Last = range.First + count;
        }
        // A verse the Bible lacks can be neither copied nor gone to.
        if (range.First < 1 || range.First > BibleVerses)
            continue;
        // Set only after the range check, so an invalid last item leaves the previous valid one
        // for "vr".
        last = range;
        any = true;
        if (vrl) {
            refs.LinkedRefsList.push_back(range);
            AddGoBibleItem(refs, range.First, ShortVerseCaption(KJV, range.First));
        }
    }
    // Without a valid item `last` is still 0..0, which must not reach the list.
    if (vr && any)
        refs.LinkedRefsList.push_back(last);
    return refs;
}
