#include "NavesSource.h"

#include "SwordBibleSource.h"
#include "TeiToHtml.h"
#include "modules/VerseLinkLists.h"
#include "render/QVLink.h"

#include <QVariant>

#include <swmgr.h>
#include <swmodule.h>
#include <versificationmgr.h>

#include <array>
#include <vector>

namespace {

/// The standard numbering from SWORD's KJV versification (66 books, 31102 verses).
class TStandardNumbering
{
public:
    TStandardNumbering()
        : FSystem(sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV"))
    {
        if (!FSystem || FSystem->getBookCount() < kKJVBookCount)
            throw ESwordSourceError(u"SWORD lacks the KJV versification."_qs);
        int before = 0;
        for (int book = 0; book < kKJVBookCount; ++book) {
            std::vector<int>& starts = FChapterStarts[std::size_t(book)];
            for (int c = 1; c <= ChapterMax(book); ++c) {
                starts.push_back(before);
                before += VerseMax(book, c);
            }
        }
    }

    /// The absolute verse of (book index 0-based, chapter, verse); 0 outside.
    int Verse(int book, int chapter, int verse) const
    {
        if (book < 0 || book >= kKJVBookCount || chapter < 1 || chapter > ChapterMax(book) || verse < 1 ||
            verse > VerseMax(book, chapter))
            return 0;
        return FChapterStarts[std::size_t(book)][std::size_t(chapter - 1)] + verse;
    }
    /// The book index (0-based) of an OSIS book name, negative when unknown.
    int BookOf(const QString& osisName) const
    {
        // SWORD counts books from 1 and answers -1 for an unknown name.
        const int number = FSystem->getBookNumberByOSISName(osisName.toLatin1().constData());
        return number > 0 ? number - 1 : -1;
    }
    int ChapterMax(int book) const { return FSystem->getBook(book)->getChapterMax(); }
    int VerseMax(int book, int chapter) const { return FSystem->getBook(book)->getVerseMax(chapter); }

private:
    const sword::VersificationMgr::System* FSystem;
    /// Per book and chapter: the absolute verse before the chapter's first.
    std::array<std::vector<int>, kKJVBookCount> FChapterStarts;
};

const TStandardNumbering& Numbering()
{
    static const TStandardNumbering numbering;
    return numbering;
}

/// One end of an OSIS range ("Exod.6.16", "Exod.6", "Exod"): its first verse (`last` false) or
/// its last (`last` true); 0 when unreadable.
int OsisVerse(QStringView ref, bool last)
{
    const QList<QStringView> parts = ref.split(u'.');
    const TStandardNumbering& n = Numbering();
    const int book = n.BookOf(parts[0].toString());
    if (book < 0 || book >= kKJVBookCount || parts.size() > 3)
        return 0;
    bool ok = true;
    const int chapter = parts.size() > 1 ? parts[1].toInt(&ok) : (last ? n.ChapterMax(book) : 1);
    if (!ok || chapter < 1 || chapter > n.ChapterMax(book))
        return 0;
    const int verse = parts.size() > 2 ? parts[2].toInt(&ok) : (last ? n.VerseMax(book, chapter) : 1);
    return ok ? n.Verse(book, chapter, verse) : 0;
}

TTeiElementHtml ElementHtml(QStringView name, QStringView attributes, const QString& bookShortTitle)
{
    if (name == u"list")
        return {u"<ul>"_qs, u"</ul>"_qs};
    if (name == u"item")
        return {u"<li>"_qs, u"</li>"_qs};
    if (name == u"ref") {
        const TVerseRangeList ranges = OsisRefToVerseRanges(TeiAttribute(attributes, u"osisRef"));
        if (!ranges.empty())
            return {u"<vrl:%1>"_qs.arg(VerseRangesToLinkList(ranges)), u"</vrl>"_qs};
        const QString target = TeiAttribute(attributes, u"target");
        if (target.startsWith(u"Nave:"))
            return {
                u"<a href=\"orrindel://book+%1/%2\">"_qs.arg(bookShortTitle, EncodeLinkText(target.mid(5))),
                u"</a>"_qs};
    }
    return {};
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
        if (first < 1 || last < first)
            return {};
        ranges.push_back({first, last});
    }
    return ranges;
}

QString NavesEntryHtml(const QString& raw, const QString& bookShortTitle)
{
    return TeiToHtml(raw, [&](QStringView name, QStringView attributes) {
        return ElementHtml(name, attributes, bookShortTitle);
    });
}

TStringList ReadNavesTopics(const QString& bookShortTitle)
{
    sword::SWMgr manager;
    sword::SWModule* module = manager.getModule("Nave");
    if (!module)
        throw ESwordSourceError(u"The SWORD module Nave is not installed."_qs);
    TStringList topics;
    for (module->setPosition(sword::TOP); !module->popError(); module->increment())
        topics.AddObject(QString::fromUtf8(module->getKeyText()),
                         NavesEntryHtml(QString::fromUtf8(module->getRawEntry()), bookShortTitle));
    if (topics.Count() == 0)
        throw ESwordSourceError(u"The SWORD module Nave has no entries."_qs);
    return topics;
}
