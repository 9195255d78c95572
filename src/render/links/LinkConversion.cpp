/*
 * Turns the link notations stored inside module texts into links the program can follow, and
 * converts between link lists, verse ranges, verse lists and readable references. The rewriting
 * functions hand a pattern and a callback to one replace helper, which rebuilds the text in a
 * single pass and lets the callback refuse a match. Hexadecimal link lists are read in one place
 * and checked there against the KJV, so the anchor conversions and the expansion to single verses
 * share the same limits. The KJV is looked up anew on each use; only the compiled patterns are
 * kept between calls.
 */
#include "render/links/LinkConversion.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/VerseLinkLists.h"
#include "platform/Regex.h"
#include "render/html/ModuleServices.h"
#include "render/links/QVLink.h"

#include <functional>
#include <optional>

namespace {

// Gives null when there is no module set; callers must also expect null for a missing KJV.
const TQVBibleModule* Kjv()
{
    return MainModules != nullptr ? MainModules->KJVBible() : nullptr;
}

// Group 1 is the whole target, group 2 the kind, group 3 the link list and group 4 the anchor
// text. The match runs through the closing tag, so a caller can swap the target alone or replace
// the whole anchor.
const TRegex& VerseAnchorRegex()
{
    static const TRegex r(
        QStringLiteral("<a +href=[\"']?(((?:vr)l?):([^'\"'>\\r\\n]+))[\"']?(?:[^>]*)>(.*?)</a>"),
        TRegex::roCaseless);
    return r;
}

using TCompute = std::function<std::optional<QString>(const TRegexMatch&)>;

/// Replaces, left to right, each match of `regex` in `text` by what `compute` gives (nullopt keeps
/// it); the search resumes after each match, so nothing is converted twice. Returns the end (0-based,
/// in the new text) of the last replacement, -1 when there was none.
qsizetype ReplaceMatches(const TRegex& regex, QString& text, const TCompute& compute)
{
    QString out;
    qsizetype pos = 0;
    qsizetype last = -1;
    TRegexMatch m;
    // An empty match is still possible at the very end of the text, hence "<=".
    while (pos <= text.size() && regex.Match(text, m, pos)) {
        out += QStringView(text).mid(pos, m.CapturedStart(0) - pos);
        if (const std::optional<QString> replacement = compute(m)) {
            out += *replacement;
            last = out.size();
        } else {
            out += m.Captured(0);
        }
        pos = m.CapturedEnd(0);
        // An empty match does not move `pos`, so one character is copied and stepped over;
        // otherwise the loop would find the same match again without end.
        if (m.CapturedLength(0) == 0) {
            if (pos < text.size())
                out += text.at(pos);
            ++pos;
        }
    }
    if (pos < text.size())
        out += QStringView(text).mid(pos);
    text = out;
    return last;
}

/// The whole match with group `group` replaced by `value`.
QString WithGroup(const TRegexMatch& m, int group, const QString& value)
{
    const QString whole = m.Captured(0);
    // Group positions count from the start of the searched text, so the start of the match is
    // subtracted. With a match at 100 and its group at 109, the cut in `whole` is at 9.
    const qsizetype start = m.CapturedStart(group) - m.CapturedStart(0);
    return whole.left(start) + value + whole.mid(start + m.CapturedLength(group));
}

// At most seven digits are taken, which keeps the result within an int (FFFFFFF is 268435455). On
// failure `value` may hold a partial number: "1G" returns false and leaves 1.
bool ParseHex(QStringView text, int& value)
{
    if (text.isEmpty() || text.size() > 7)
        return false;
    value = 0;
    for (const QChar c : text) {
        const int digit = c >= u'0' && c <= u'9'   ? c.unicode() - u'0'
                          : c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                          : c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                                   : -1;
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    return true;
}

/// The Strong's-link form of a "g:26" href: the href value (group 1) becomes "orrindel://strongs/g26".
std::optional<QString> StrongsHref(const TRegexMatch& m)
{
    // Groups 2 and 3 are the letter and the digits; both patterns used with this callback must
    // keep that layout.
    return WithGroup(m, 1, kProgramLinkPrefix + QStringLiteral("strongs/") + m.Captured(2) + m.Captured(3));
}

} // namespace

// For "6619+2,6029" the first item is 0x6619 = 26137 and two further verses, so 26137 to 26139;
// the second is 0x6029 = 24617 alone.
TVerseRangeList LinkListToVerseRanges(const QString& Text)
{
    TVerseRangeList ranges;
    const TQVBibleModule* kjv = Kjv();
    if (kjv == nullptr)
        return ranges;
    QStringList parts = Text.split(QLatin1Char(','));
    // Splitting an empty text gives one empty item, which is dropped here too, so an empty list
    // reads as no ranges.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (const QString& part : parts) {
        const qsizetype plus = part.indexOf(QLatin1Char('+'));
        TVerseRange range;
        if (!ParseHex(QStringView(part).left(plus < 0 ? part.size() : plus), range.First))
            return {};
        range.Last = range.First;
        if (plus >= 0) {
            int count = 0;
            // Only the first four characters after "+" are read. The count is thus at most 65535,
            // and adding it to a seven-digit first verse cannot overflow.
            if (!ParseHex(QStringView(part).mid(plus + 1, 4), count))
                return {};
            range.Last = range.First + count;
            if (range.Last > kjv->NumberOfVerses())
                range.Last = range.First;
        }
        // A first verse the KJV lacks cannot be shown: the list is unreadable.
        if (range.First < 1 || range.First > kjv->NumberOfVerses())
            return {};
        ranges.push_back(range);
    }
    return ranges;
}

void LinkListToVerseList(const QString& Text, TVerseList& VerseList)
{
    const TVerseRangeList ranges = LinkListToVerseRanges(Text);
    // Non-empty ranges imply that a KJV was found, so its verse count may be read after that test.
    // The limit is checked before expanding because one short item can stand for thousands of
    // verses.
    if (ranges.empty() || !LinkVerseListFits(ranges, Kjv()->NumberOfVerses()))
        return;
    // Both ends lie between 1 and the KJV's verse count, which is what keeps the narrowing to 16
    // bits lossless as long as that count is below 65536.
    for (const TVerseRange& r : ranges)
        for (int v = r.First; v <= r.Last; ++v)
            VerseList.push_back(std::uint16_t(v));
}

QString BuildVrlTag(const TVerseRangeList& Ranges, const TQVBibleModule& Bible)
{
    return QStringLiteral("<vrl:%1>%2</vrl>")
        .arg(VerseRangesToLinkList(Ranges), Bible.ReadableVerseRefs(Ranges, false, false));
}

QString VerseLinkRefText(int VerseNum, const TQVBibleModule& Bible)
{
    return VerseRangesLinkRefText(TVerseRangeList{{VerseNum, VerseNum}}, Bible);
}

QString VerseSpanLinkRefText(int FirstVerse, int LastVerse, const TQVBibleModule& Bible)
{
    return VerseRangesLinkRefText(TVerseRangeList{{FirstVerse, LastVerse}}, Bible);
}

QString BuildEncodedBibleLink(int FirstVerse, int LastVerse, const TQVBibleModule& Bible, bool WithModule)
{
    QString link;
    // BuildVerseLink gives plain text. Encoding the finished link does not disturb its structure,
    // since EncodeLinkText passes ":", "/" and "+" through.
    BuildVerseLink(TVerseRangeList{{FirstVerse, LastVerse}}, Bible, WithModule, link, true);
    return EncodeLinkText(link);
}

// Each kind of link gets its own pass over the same text. The patterns expect their notation
// directly after "href=", while converted targets begin with the program prefix, so a later pass
// does not take up the target an earlier one wrote.
void ConvertModuleLinks(QString& HTML, const TQVDictionaryModule& Module)
{
    // Every link converted here is an anchor: a text without one (a long note of reference tags) is
    // not scanned once per kind of link.
    if (!HTML.contains(QLatin1String("<a"), Qt::CaseInsensitive))
        return;
    const QString kind = Module.IsCommentary() ? QStringLiteral("cmty") : QStringLiteral("book");
    const TQVBibleModule* kjv = Kjv();

    static const TRegex entryNumberLinks(
        QStringLiteral("<a(?:[^>]*)href=\"?(cen:(\\$[a-fA-F0-9]+))\"?(?:[^>]*)>"), TRegex::roCaseless);
    static const TRegex strongsSearchLinks(
        QStringLiteral("<a(?:[^>]*)href=[\"']?(stgsrch:)[gh][0-9]+[\"']?(?:[^>]*)>"), TRegex::roCaseless);
    static const TRegex strongsLinks(
        QStringLiteral("<a(?:[^>]*)href=[\"']?(([gh]):([0-9]+))[\"']?(?:[^>]*)>"), TRegex::roCaseless);
    static const TRegex shortProgramLinks(
        QStringLiteral("<a(?:[^>]*)href=[\"']?(((?:qv)(?:cmt|book|image)):([^>|\\s]*(?=\\|))?\\|?"
                       "([^'\">\\r\\n]+))[\"']?(?:[^>]*)>"),
        TRegex::roCaseless);

    // Entry-number links.
    ReplaceMatches(entryNumberLinks, HTML, [&](const TRegexMatch& m) -> std::optional<QString> {
        // The "$" is cut off before reading: "cen:$1A" means entry 26, counted from 0. More than
        // seven digits, or a number past the last title, keeps the anchor as it is.
        int n = 0;
        if (!ParseHex(QStringView(m.Captured(2)).mid(1), n) || n >= Module.EntryTitles().Count())
            return std::nullopt;
        return WithGroup(m, 1,
                         kProgramLinkPrefix + EncodeLinkText(kind + QLatin1Char('+') + Module.ShortTitle() +
                                                             QLatin1Char('/') + Module.EntryTitles()[n]));
    });

    // Strong's searches need the Strong's KJV; without it they stay as written and lead nowhere.
    if (const TQVBibleModule* strongsBible = MainModules != nullptr ? MainModules->KJVSLBible() : nullptr)
        ReplaceMatches(strongsSearchLinks, HTML, [&](const TRegexMatch& m) -> std::optional<QString> {
            // Only "stgsrch:" is replaced, so the number behind it becomes the search text:
            // "stgsrch:g26" ends in "search+", the encoded short title and "/g26".
            return WithGroup(m, 1,
                             kProgramLinkPrefix + QStringLiteral("search+") +
                                 EncodeLinkText(strongsBible->ShortTitle()) + QLatin1Char('/'));
        });

    ReplaceMatches(strongsLinks, HTML, StrongsHref);

    // Short program links.
    ReplaceMatches(shortProgramLinks, HTML, [&](const TRegexMatch& m) -> std::optional<QString> {
        const QString shortKind = m.Captured(2).toLower();
        const QString module = m.Captured(3);
        // Decoded first because the finished link is encoded below; a "%20" left in place would
        // come out as "%2520".
        QString target = DecodeLinkText(m.Captured(4));
        QString linkKind;
        if (shortKind == u"qvcmt") {
            linkKind = QStringLiteral("cmty");
            // A commentary link opens at one verse, so "John 3:16-18" is reduced to "John3.16". A
            // target in which no verse is found goes into the link as written.
            if (kjv != nullptr) {
                int endPos = 0;
                TVerseRangeList ranges;
                ParseVerseReference(target, kjv, endPos, ranges);
                if (!ranges.empty())
                    target = VerseLinkRefText(ranges.front().First, *kjv);
            }
        } else {
            linkKind = shortKind == u"qvbook" ? QStringLiteral("book") : QStringLiteral("image");
        }
        // Without a "|" there is no module part; a book or commentary link then means the current
        // module.
        const QString link = module.isEmpty()
                                 ? linkKind + QLatin1Char('/') + target
                                 : linkKind + QLatin1Char('+') + module + QLatin1Char('/') + target;
        return WithGroup(m, 1, kProgramLinkPrefix + EncodeLinkText(link));
    });

    // Verse anchors.
    if (kjv != nullptr)
        ReplaceMatches(VerseAnchorRegex(), HTML, [&](const TRegexMatch& m) -> std::optional<QString> {
            // The hexadecimal list is spelled out as a reference: "vr:6619+2" becomes
            // "bible/John3.16-18", and "vrl:" with the same list goes to "verselist/".
            const TVerseRangeList ranges = LinkListToVerseRanges(m.Captured(3));
            if (ranges.empty())
                return std::nullopt;
            const QString k = m.Captured(2).compare(u"vrl", Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("verselist/")
                                  : QStringLiteral("bible/");
            return WithGroup(m, 1,
                             kProgramLinkPrefix + k + EncodeLinkText(VerseRangesLinkRefText(ranges, *kjv)));
        });
}

void NormalizeLinkHrefs(QString& HTML)
{
    static const TRegex programLinkHrefs(
        QStringLiteral("\\bhref *= *[\"']?((?:orrindel:)?(?:[/\\\\]*))?(bible|activeverselist|"
                       "verselist|strongs|book|cmty|commentary|image|search)\\b"),
        TRegex::roCaseless);
    static const TRegex strongsHrefs(
        QStringLiteral("<a(?:[^>]*)href *= *[\"']?(([gh]):([0-9]+))[\"']?(?:[^>]*)>"), TRegex::roCaseless);
    ReplaceMatches(programLinkHrefs, HTML, [](const TRegexMatch& m) -> std::optional<QString> {
        // A complete prefix stays, whatever its letter case. A partial one such as "orrindel:/" or
        // a lone "/" falls through and is replaced by the full prefix.
        if (m.Captured(1).compare(kProgramLinkPrefix, Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (!m.HasCaptured(1)) {
            const QString whole = m.Captured(0);
            const qsizetype at = m.CapturedStart(2) - m.CapturedStart(0);
            return whole.left(at) + kProgramLinkPrefix + whole.mid(at);
        }
        return WithGroup(m, 1, kProgramLinkPrefix);
    });
    ReplaceMatches(strongsHrefs, HTML, StrongsHref);
}

int VerseAnchorsToRefText(QString& HTML, bool AnchorsOnly)
{
    const TQVBibleModule* kjv = Kjv();
    if (kjv == nullptr)
        return -1;
    auto refText = [kjv](const TVerseRangeList& ranges) {
        return QStringLiteral("#%1#").arg(kjv->ReadableVerseRefs(ranges, false, false));
    };
    // The callback returns the new text for the whole match, so the tags and the anchor's own
    // wording disappear with the target.
    qsizetype last =
        ReplaceMatches(VerseAnchorRegex(), HTML, [&](const TRegexMatch& m) -> std::optional<QString> {
            const TVerseRangeList ranges = LinkListToVerseRanges(m.Captured(3));
            if (ranges.empty())
                return std::nullopt;
            return refText(ranges);
        });
    if (!AnchorsOnly) {
        const qsizetype second =
            ReplaceMatches(VerseLinkAnchorRegex(), HTML, [&](const TRegexMatch& m) -> std::optional<QString> {
                int endPos = 0;
                TVerseRangeList ranges;
                ParseVerseReference(DecodeLinkText(m.Captured(3)), kjv, endPos, ranges);
                if (ranges.empty())
                    return std::nullopt;
                return refText(ranges);
            });
        // Replacements in the second pass shift the text, so its own end position is used. If it
        // replaced nothing, the text is unchanged and the first position still holds.
        if (second >= 0)
            last = second;
    }
    // `last` counts from 0 and already points past the replacement; adding one makes it 1-based. A
    // replacement that ends after 11 characters gives 12.
    return last < 0 ? -1 : int(last) + 1;
}

// The list is taken in its given order, not sorted: 5,6,7,7,9 gives 5-7, 7-7 and 9-9, because a
// duplicate or a step back starts a new range.
void VerseListToRanges(const TVerseList& VerseList, bool AcrossChapters, TVerseRangeList& Ranges)
{
    if (VerseList.empty())
        return;
    const TQVBibleModule* kjv = Kjv();
    // Verse numbers run on across chapters and books, so neighbouring numbers alone do not show
    // that two verses belong together. Without a KJV there is nothing to ask, and adjacency alone
    // decides.
    auto sameSection = [&](int a, int b) {
        if (kjv == nullptr)
            return true;
        const PQVBibleVerseData da = kjv->GetVerseData(a);
        const PQVBibleVerseData db = kjv->GetVerseData(b);
        return da->Book == db->Book && (AcrossChapters || da->Chapter == db->Chapter);
    };
    Ranges = {{VerseList.front(), VerseList.front()}};
    for (size_t i = 1; i < VerseList.size(); ++i) {
        const int v = VerseList[i];
        TVerseRange& r = Ranges.back();
        if (v == r.Last + 1 && sameSection(r.Last, v))
            r.Last = v;
        else
            Ranges.push_back({v, v});
    }
}

QString VerseListToRefText(const TVerseList& VerseList, const TQVBibleModule& Bible)
{
    TVerseRangeList ranges;
    VerseListToRanges(VerseList, false, ranges);
    return Bible.ReadableVerseRefs(ranges, false, false);
}
