// libFuzzer target: any text given as a program link (clicked, typed, sent by another instance) and
// any entry HTML given to the link conversions. Parsing must give a link or an error text, never a
// crash; an entry number or verse read from a link must lie inside the module it addresses, and its
// verse list must stay bounded; decoding must undo encoding.
//
// The input is read as UTF-8. The canon test Bible is the KJV and the current Bible; there are no
// commentaries, books or lexicons.
#include "fixtures/CanonBible.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"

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
    static TFakeMainServices* fake = [] {
        auto* f = new TFakeMainServices;
        auto* bible = const_cast<TQVBibleModule*>(&CanonBible::Module());
        f->FBibles = {bible};
        f->FKJVBible = bible;
        f->FKJVSLBible = bible;
        f->FCurrentBible = bible;
        return f;
    }();
    (void)fake;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const int verses = CanonBible::Module().NumberOfVerses();

    TQVLink link;
    if (ParseLink(link, text) && link.TargetBible() != nullptr)
        Require(link.EntryNum >= 1 && link.EntryNum <= verses);
    for (const TVerseRange& r : link.ParsedVerseRanges)
        Require(r.First >= 1 && r.Last <= verses);
    // However many references a link repeats, its verse list stays bounded.
    const std::size_t mostVerses = std::size_t(kMaxLinkVerseListBibles) * std::size_t(verses);
    Require(link.ParsedVerseList.size() <= mostVerses);
    if (!text.contains(QLatin1String("[q]"), Qt::CaseInsensitive))
        Require(DecodeLinkText(EncodeLinkText(text)) == text);
    (void)IsProgramLink(text);

    for (const TVerseRange& r : LinkListToVerseRanges(text))
        Require(r.First >= 1 && r.First <= verses && r.Last <= verses);
    TVerseList listed;
    LinkListToVerseList(text, listed);
    Require(listed.size() <= mostVerses);
    QString html = text;
    NormalizeLinkHrefs(html);
    html = text;
    (void)VerseAnchorsToRefText(html, false);
    return 0;
}
