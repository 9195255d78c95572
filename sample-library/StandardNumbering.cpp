/*
 * Turns book, chapter and verse, or an OSIS reference, into absolute verse numbers, using running
 * verse totals taken once from SWORD's KJV versification. The constructor fills the table and
 * raises when the counts differ from the expected ones; after that, lookups answer input outside
 * the numbering with 0 or -1. OsisRefToVerseRanges splits a reference into range ends and resolves
 * each one through the single object that StandardNumbering hands out.
 */
#include "StandardNumbering.h"

#include <versificationmgr.h>

TStandardNumbering::TStandardNumbering()
{
    const sword::VersificationMgr::System* system =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV");
    if (!system || system->getBookCount() != kKJVBookCount)
        throw ESwordSourceError(u"The SWORD library has no KJV versification of 66 books."_qs);
    int before = 0;
    for (int book = 0; book < kKJVBookCount; ++book) {
        const sword::VersificationMgr::Book* info = system->getBook(book);
        FOsisNames.push_back(QString::fromLatin1(info->getOSISName()));
        std::vector<int>& starts = FChapterStarts[std::size_t(book)];
        for (int chapter = 1; chapter <= info->getChapterMax(); ++chapter) {
            // The total is stored before this chapter is added: Genesis 1 has 31 verses, so its
            // entry is 0 and that of Genesis 2 is 31.
            starts.push_back(before);
            before += info->getVerseMax(chapter);
        }
        // This closing total lets VerseMax subtract for the last chapter too, and is why
        // ChapterMax is the list's size less one.
        starts.push_back(before);
    }
    if (before != kStandardVerseCount)
        throw ESwordSourceError(
            u"The SWORD library's KJV versification has %1 verses, not %2."_qs.arg(before).arg(
                kStandardVerseCount));
}

int TStandardNumbering::Verse(int book, int chapter, int verse) const
{
    // VerseMax is 0 for a bad book or chapter, so this test also guards both indexings below.
    if (verse < 1 || verse > VerseMax(book, chapter))
        return 0;
    return FChapterStarts[std::size_t(book)][std::size_t(chapter - 1)] + verse;
}

int TStandardNumbering::BookOf(QStringView osisName) const
{
    for (int book = 0; book < kKJVBookCount; ++book)
        if (FOsisNames[book] == osisName)
            return book;
    return -1;
}

int TStandardNumbering::ChapterMax(int book) const
{
    return book < 0 || book >= kKJVBookCount ? 0 : int(FChapterStarts[std::size_t(book)].size()) - 1;
}

int TStandardNumbering::VerseMax(int book, int chapter) const
{
    if (chapter < 1 || chapter > ChapterMax(book))
        return 0;
    const std::vector<int>& starts = FChapterStarts[std::size_t(book)];
    return starts[std::size_t(chapter)] - starts[std::size_t(chapter - 1)];
}

const TStandardNumbering& StandardNumbering()
{
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static const TStandardNumbering numbering;
    return numbering;
}

namespace {

/// One end of an OSIS range ("Exod.6.16", "Exod.6", "Exod"): its first verse (`last` false) or
/// its last (`last` true); 0 when unreadable.
int OsisVerse(QStringView ref, bool last)
{
    const QList<QStringView> parts = ref.split(u'.');
    const TStandardNumbering& n = StandardNumbering();
    const int book = n.BookOf(parts[0]);
    if (book < 0 || parts.size() > 3)
        return 0;
    bool ok = true;
    // A missing part widens towards its end of the range: "Exod" starts at 1:1 as `from` and ends
    // at the last verse of the last chapter as `to`.
    const int chapter = parts.size() > 1 ? parts[1].toInt(&ok) : (last ? n.ChapterMax(book) : 1);
    if (!ok)
        return 0;
    const int verse = parts.size() > 2 ? parts[2].toInt(&ok) : (last ? n.VerseMax(book, chapter) : 1);
    return ok ? n.Verse(book, chapter, verse) : 0;
}

} // namespace

TVerseRangeList OsisRefToVerseRanges(QStringView osisRef)
{
    TVerseRangeList ranges;
    for (QStringView item : osisRef.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype dash = item.indexOf(u'-');
        const QStringView from = dash < 0 ? item : item.left(dash);
        const QStringView to = dash < 0 ? item : item.mid(dash + 1);
        const int first = OsisVerse(from, false);
        const int last = OsisVerse(to, true);
        // One unreadable or reversed item discards the ranges already collected, so callers never
        // get part of a reference.
        if (first < 1 || last < first)
            return {};
        ranges.push_back({first, last});
    }
    return ranges;
}
