/*
 * Reads the text of a program link into its kind, resource, entry and anchor and resolves these to
 * a loaded module and an entry or verses; it also builds and encodes such links. ParseLink decodes
 * the text, matches it against a short and a long form, and passes the link to the parser for its
 * kind, which fills in the target or an error message. Verse references go through two recognizers
 * that are kept between calls and bound to the current KJV. They must be brought up to date before
 * a verse is read, which ParseLink does itself.
 */
#include "render/links/QVLink.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/AsciiChars.h"
#include "platform/Regex.h"
#include "render/html/ModuleServices.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace {

const TRegex& LongFormRegex()
{
    static const TRegex r(
        QStringLiteral("(?i)(?:orrindel:|^)/*(bible|activeverselist|verselist|strongs|book|cmty|"
                       "commentary|image|search|tvg)[|+]?([^/\\s]*)[/]([^#\\r\\n]+)#?(.*)"));
    return r;
}

// Has the same four groups as the long form, so ParseLink reads both alike. The resource counts
// only when a "|" follows it: "qvbook:Name|Aaron" has the resource "Name", "qvbook:Aaron" has
// none.
const TRegex& ShortFormRegex()
{
    static const TRegex r(
        QStringLiteral("(?i)\\b(qvcmt|qvbook|qvimage):([^|\\s]*(?=\\|))?\\|?([^#\\r\\n]+)#?(.*)"));
    return r;
}

// Finds a range written inside the resource part, as in "KJV[r=John]", where group 1 is "John".
const TRegex& SearchRangeRegex()
{
    static const TRegex r(QStringLiteral("\\[r=([^]]+)\\]"), TRegex::roCaseless);
    return r;
}

/// The two recognizers and the Bible they were built for (they keep a reference to it).
struct TLinkVerseParsers
{
    const TQVBibleModule* Bible = nullptr;
    std::unique_ptr<TVerseLinkRegex> Target;
    std::unique_ptr<TVerseLinkRegex> SearchRange;
};

// One shared set, created empty on first use. The recognizers stay null until
// EnsureLinkVerseParsers finds a KJV, so readers must test them.
TLinkVerseParsers& LinkVerseParsers()
{
    static TLinkVerseParsers parsers;
    return parsers;
}

// The characters that give a link its structure (":", "/", "+", "|", "#") count as safe, so a
// complete link can be encoded in one go. "%" does not, so that a literal one is written as "%25"
// and decodes back.
bool IsLinkSafe(char16_t c)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return true;
    return QStringView(u"-$&=?@_.+!*'(),:/#|][").contains(QChar(c));
}

/// Fills the link's verse fields from `Entry` with the link-target recognizer; false when it
/// finds no reference or when its references expand to more verses than a link may name.
bool ParseLinkVerses(TQVLink& Link)
{
    TVerseLinkRegex* parser = LinkVerseParsers().Target.get();
    if (parser == nullptr || parser->ParseFull(Link.Entry, false) == 0)
        return false;
    // The size is checked on the ranges, before the list of single verses is fetched, and the
    // link's fields are set only once it fits. After success the list is not empty, so callers may
    // use front().
    TVerseRangeList ranges = parser->GetAllParsedVerseRanges();
    if (!LinkVerseListFits(ranges, parser->Bible().NumberOfVerses()))
        return false;
    Link.ParsedVerseRanges = std::move(ranges);
    Link.ParsedVerseList = parser->GetParsedVerseList();
    return !Link.ParsedVerseList.empty();
}

/// The last module of `Modules` whose short title is `Resource` (case-insensitive) with its index,
/// or, without a `Resource`, `Current` and its index; null when there is none.
template <class T>
T* ChooseModule(const std::vector<T*>& Modules, const QString& Resource, T* Current, int& Index)
{
    T* found = nullptr;
    Index = -1;
    for (int i = 0; i < int(Modules.size()); ++i) {
        T* m = Modules[size_t(i)];
        if (m == nullptr)
            continue;
        // A search by title runs on after a hit, so of two modules titled "A" and "a" the later
        // one wins; the search for the current module stops at the first hit.
        if (Resource.isEmpty() ? m == Current : m->ShortTitle().compare(Resource, Qt::CaseInsensitive) == 0) {
            found = m;
            Index = i;
            if (Resource.isEmpty())
                break;
        }
    }
    // Index stays -1 in this case, so a caller must not take a found module as proof of a valid
    // index.
    if (found == nullptr && Resource.isEmpty() && Current != nullptr)
        found = Current; // a current module missing from the list still is the target
    return found;
}

// Unlike ChooseModule, the first of several equal titles wins. Callers rule out an empty
// `Resource` beforehand, as it would match a module with an empty title.
template <class T> T* FirstByShortTitle(const std::vector<T*>& Modules, const QString& Resource)
{
    for (T* m : Modules)
        if (m != nullptr && m->ShortTitle().compare(Resource, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

QString Quoted(const QString& Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

bool ParseVerseKinds(TQVLink& Link)
{
    if (!ParseLinkVerses(Link)) {
        Link.Error = QStringLiteral("Could not recognize verse(s) in link:\n") + Link.Entry;
        return false;
    }
    // For these kinds EntryNum is the verse number itself, counted from 1; ParseCommentary stores
    // an entry index counted from 0.
    Link.EntryNum = Link.ParsedVerseList.front();
    TQVBibleModule* bible = nullptr;
    if (!Link.Resource.isEmpty()) {
        Link.TargetSpecified = true;
        bible = FirstByShortTitle(MainModules->Bibles(), Link.Resource);
    } else {
        bible = MainModules->CurrentBible();
    }
    if (bible == nullptr) {
        Link.Error =
            QStringLiteral("Requested Bible module ") + Quoted(Link.Resource) + QStringLiteral(" not found.");
        return false;
    }
    // The verses were read in the KJV's numbering; a Bible with fewer verses cannot show them.
    if (Link.EntryNum > bible->NumberOfVerses()) {
        Link.Error = QStringLiteral("Could not recognize verse(s) in link:\n") + Link.Entry;
        return false;
    }
    Link.TargetModule = bible;
    return true;
}

bool ParseStrongs(TQVLink& Link)
{
    const QString invalid = QStringLiteral("Invalid Strong's number ") + Link.Entry;
    const QChar kind = Link.Entry.isEmpty() ? QChar() : Link.Entry.at(0).toUpper();
    if (Link.Entry.size() < 2 || (kind != u'G' && kind != u'H')) {
        Link.Error = invalid;
        return false;
    }
    TQVDictionaryModule* lexicon = kind == u'G' ? MainModules->GrkLex() : MainModules->HebLex();
    if (lexicon == nullptr) {
        // A missing lexicon does not make the link unreadable: the result is true, with Error set
        // and no target module. Callers must therefore look at more than the return value.
        Link.Error = QStringLiteral("Requested Strong's lexicon not loaded.");
        return true;
    }
    // The letter chooses the target before the number is checked: a link with a bad number still
    // names the lexicon it addressed.
    Link.TargetModule = lexicon;
    bool ok = false;
    // Digits too large for an int clear `ok`, so they end in the same error as text that is no
    // number.
    const int n = Link.Entry.mid(1, 10).toInt(&ok);
    if (!ok || n < 1 || n > int(lexicon->EntryCount())) {
        Link.Error = invalid;
        return false;
    }
    // Strong's numbers count from 1 and entries from 0: "G26" is entry 25.
    Link.EntryNum = n - 1;
    return true;
}

bool ParseSearch(TQVLink& Link, const QString& Text)
{
    // The link patterns split at the first "#", but a search text may contain one, so both halves
    // are joined again.
    if (!Link.NamedAnchor.isEmpty()) {
        Link.Entry += QLatin1Char('#') + Link.NamedAnchor;
        Link.NamedAnchor.clear();
    }
    TRegexMatch m;
    // The range has to come out of the resource before the title lookup: "KJV[r=John]" must be
    // looked up as "KJV". A range that cannot be read is dropped without an error, and
    // BibleSearchRange stays empty.
    if (SearchRangeRegex().Match(Link.Resource, m)) {
        const QString range = m.Captured(1);
        Link.Resource =
            (Link.Resource.left(m.CapturedStart(0)) + Link.Resource.mid(m.CapturedEnd(0))).trimmed();
        if (TVerseLinkRegex* parser = LinkVerseParsers().SearchRange.get();
            parser != nullptr && parser->ParseFullAndPartial(range, false) > 0)
            Link.BibleSearchRange = parser->GetAllParsedVerseRanges();
    }
    if (Link.Resource.isEmpty()) {
        Link.Error = QStringLiteral("No library resource specified for search in link: \n") + Text;
        return false;
    }
    Link.TargetSpecified = true;
    // Titles are compared within one group after another, so a Bible takes precedence over a
    // dictionary of the same title, and a dictionary over a commentary.
    if (TQVBibleModule* b = FirstByShortTitle(MainModules->Bibles(), Link.Resource))
        Link.TargetModule = b;
    else if (TQVDictionaryModule* d = FirstByShortTitle(MainModules->Dictionaries(), Link.Resource))
        Link.TargetModule = d;
    else if (TQVCommentaryModule* c = FirstByShortTitle(MainModules->Commentaries(), Link.Resource))
        Link.TargetModule = c;
    else {
        Link.Error =
            QStringLiteral("Requested resource ") + Quoted(Link.Resource) + QStringLiteral(" not found.");
        return false;
    }
    return true;
}

bool ParseCommentary(TQVLink& Link)
{
    // "qvcmt" and "commentary" arrive here too; storing one name spares later code the variants.
    Link.Action = QStringLiteral("cmty");
    if (!ParseLinkVerses(Link)) {
        Link.Error = QStringLiteral("Could not recognize verse in link:\n") + Link.Entry;
        return false;
    }
    // Verse 1 belongs to entry 0. Only the first verse of the reference chooses the entry; the
    // others stay available in the parsed list.
    Link.EntryNum = Link.ParsedVerseList.front() - 1;
    if (MainModules->Commentaries().empty()) {
        Link.Error = QStringLiteral("No commentaries available.");
        return false;
    }
    Link.TargetSpecified = !Link.Resource.isEmpty();
    TQVCommentaryModule* c = ChooseModule(MainModules->Commentaries(), Link.Resource,
                                          MainModules->CurrentCommentary(), Link.ModuleNum);
    if (c == nullptr) {
        Link.Error =
            QStringLiteral("Requested commentary ") + Quoted(Link.Resource) + QStringLiteral(" not found.");
        return false;
    }
    // One entry per verse: a verse beyond the commentary's entries has no entry to show.
    if (Link.EntryNum < 0 || Link.EntryNum >= int(c->EntryCount())) {
        Link.Error = QStringLiteral("Could not recognize verse in link:\n") + Link.Entry;
        return false;
    }
    Link.TargetModule = c;
    return true;
}

bool ParseBook(TQVLink& Link)
{
    Link.Action = QStringLiteral("book");
    if (MainModules->Dictionaries().empty()) {
        Link.Error = QStringLiteral("No books available.");
        return false;
    }
    Link.TargetSpecified = !Link.Resource.isEmpty();
    TQVDictionaryModule* d = ChooseModule(MainModules->Dictionaries(), Link.Resource,
                                          MainModules->CurrentDictionary(), Link.ModuleNum);
    if (d == nullptr) {
        Link.Error =
            QStringLiteral("Requested book ") + Quoted(Link.Resource) + QStringLiteral(" not found.");
        return false;
    }
    // Set before the entry is looked up, so a link with an unknown entry still names the book it
    // addressed.
    Link.TargetModule = d;
    int index = -1;
    // The full text is tried first: for "A#b" an entry titled "A#b" wins and the anchor is
    // cleared. Otherwise "A" is looked up and "b" remains the anchor within that entry.
    if (!Link.NamedAnchor.isEmpty()) {
        // Titles may themselves hold "#".
        const QString withAnchor = Link.Entry + QLatin1Char('#') + Link.NamedAnchor;
        index = d->EntryTitles().IndexOf(withAnchor);
        if (index >= 0) {
            Link.Entry = withAnchor;
            Link.NamedAnchor.clear();
        }
    }
    if (index < 0)
        index = d->EntryTitles().IndexOf(Link.Entry);
    if (index < 0) {
        Link.Error =
            QStringLiteral("Entry %1 not found in book %2.").arg(Quoted(Link.Entry), Quoted(d->ShortTitle()));
        return false;
    }
    Link.EntryNum = index;
    return true;
}

} // namespace

// Null both when the link has no target and when its target is another type of module.
TQVBibleModule* TQVLink::TargetBible() const
{
    auto p = std::get_if<TQVBibleModule*>(&TargetModule);
    return p ? *p : nullptr;
}

TQVCommentaryModule* TQVLink::TargetCommentary() const
{
    auto p = std::get_if<TQVCommentaryModule*>(&TargetModule);
    return p ? *p : nullptr;
}

// A commentary is handed out as a dictionary as well, so code that only needs entries can treat
// both alike. Use TargetCommentary to tell them apart.
TQVDictionaryModule* TQVLink::TargetDictionary() const
{
    if (auto p = std::get_if<TQVDictionaryModule*>(&TargetModule))
        return *p;
    return TargetCommentary();
}

// Characters from 127 up are kept as they are; other unsafe ones become "%" and two upper-case hex
// digits, padded because the decoder expects exactly two: a space gives "%20", a tab "%09". The
// quote has its own form, "[q]".
QString EncodeLinkText(const QString& Text)
{
    QString result;
    result.reserve(Text.size());
    for (const QChar ch : Text) {
        const char16_t c = ch.unicode();
        if (c == u'"')
            result += QStringLiteral("[q]");
        else if (c >= 127 || IsLinkSafe(c))
            result += ch;
        else
            result += QStringLiteral("%%1").arg(int(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}

QString DecodeLinkText(const QString& Text)
{
    QString s = Text;
    // Done before the percent codes, so brackets that were themselves encoded stay text: "%5Bq%5D"
    // decodes to "[q]", not to a quote.
    s.replace(QStringLiteral("[q]"), QStringLiteral("\""), Qt::CaseInsensitive);
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'%' && i + 2 < s.size() && IsAsciiHexDigit(s.at(i + 1)) &&
            IsAsciiHexDigit(s.at(i + 2))) {
            // Each code gives one UTF-16 unit, so "%E9" is U+00E9; bytes are not combined as
            // UTF-8. Decoding happens once: "%2520" becomes "%20". A "%" without two hex digits
            // after it is kept.
            result += QChar(char16_t(s.mid(i + 1, 2).toUShort(nullptr, 16)));
            i += 2;
        } else {
            result += s.at(i);
        }
    }
    return result;
}

// "1 John 4:8" becomes "1John4.8".
QString VerseRangesLinkRefText(const TVerseRangeList& Ranges, const TQVBibleModule& Bible)
{
    QString t = Bible.ReadableVerseRefs(Ranges, false, false);
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(':'), QLatin1Char('.'));
    return t;
}

// The result is not encoded; pass it through EncodeLinkText before putting it into an href, as
// BuildEncodedBibleLink does.
void BuildVerseLink(const TVerseRangeList& VerseRangeList, const TQVBibleModule& Bible, bool WithModule,
                    QString& Link, bool BibleKind)
{
    const QString refs = VerseRangesLinkRefText(VerseRangeList, Bible);
    const QString kind = BibleKind ? QStringLiteral("bible") : QStringLiteral("activeverselist");
    if (WithModule)
        Link = kProgramLinkPrefix + kind + QLatin1Char('+') + Bible.ShortTitle() + QLatin1Char('/') + refs;
    else
        Link = kProgramLinkPrefix + kind + QLatin1Char('/') + refs;
}

void BuildSingleVerseLink(int Verse, const TQVBibleModule& Bible, bool WithModule, QString& Link,
                          bool BibleKind)
{
    BuildVerseLink(TVerseRangeList{{Verse, Verse}}, Bible, WithModule, Link, BibleKind);
}

// Overlapping ranges are counted each time and reversed ones not at all: 5-7, 6-6 and 9-8 make 4
// verses. A total equal to the limit still fits.
bool LinkVerseListFits(const TVerseRangeList& Ranges, int BibleVerses)
{
    // Calculated in 64 bits, because the lengths of several wide ranges could overflow an int.
    const std::int64_t limit = std::int64_t(kMaxLinkVerseListBibles) * BibleVerses;
    std::int64_t verses = 0;
    for (const TVerseRange& r : Ranges) {
        if (r.Last >= r.First)
            verses += std::int64_t(r.Last) - r.First + 1;
        if (verses > limit)
            return false;
    }
    return true;
}

// Tests the form only and does not decode the text first. A true result does not mean that
// ParseLink will find the module or the entry.
bool IsProgramLink(const QString& Text)
{
    return ShortFormRegex().Contains(Text) || LongFormRegex().Contains(Text);
}

void EnsureLinkVerseParsers()
{
    TLinkVerseParsers& p = LinkVerseParsers();
    const TQVBibleModule* kjv = MainModules != nullptr ? MainModules->KJVBible() : nullptr;
    // Nothing to do while the KJV is the same object. The test for Target makes a later call build
    // the recognizers if an earlier one was broken off after Bible was set.
    if (kjv == p.Bible && (kjv == nullptr || p.Target))
        return;
    // The old recognizers refer to the previous Bible, so they go even when no new KJV takes its
    // place.
    p.Target.reset();
    p.SearchRange.reset();
    p.Bible = kjv;
    if (kjv == nullptr)
        return;
    p.Target = std::make_unique<TVerseLinkRegex>(*kjv, true, nullptr, false, false, false, true);
    p.Target->OutOfRangeChapters = TParseErrorHandling::pehAllow;
    p.Target->OutOfRangeVerses = TParseErrorHandling::pehAllow;
    // Search ranges get a recognizer of their own because they are read more freely, with partial
    // matches, full chapters and spans over several books.
    p.SearchRange = std::make_unique<TVerseLinkRegex>(*kjv, true, nullptr, false, false, false, true);
    p.SearchRange->OutOfRangeChapters = TParseErrorHandling::pehAllow;
    p.SearchRange->OutOfRangeVerses = TParseErrorHandling::pehAllow;
    p.SearchRange->PartialFullChapters = TParseErrorHandling::pehAllow;
    p.SearchRange->AllowBookSpans = true;
}

bool ParseLink(TQVLink& Link, const QString& LinkText)
{
    // The decoded copy is made before `Link` is cleared, so `LinkText` may be one of the fields of
    // `Link`.
    const QString t = DecodeLinkText(LinkText.trimmed());
    Link = TQVLink();
    Link.OriginalLink = t;
    TRegexMatch m;
    if (!ShortFormRegex().Match(t, m) && !LongFormRegex().Match(t, m)) {
        Link.Error = QStringLiteral("Invalid link format.\n") + t;
        return false;
    }
    Link.Action = m.Captured(1).trimmed().toLower();
    Link.Resource = m.Captured(2).trimmed();
    Link.Entry = m.Captured(3);
    Link.NamedAnchor = m.Captured(4);

    // A reference, not a copy: assigning Link.Action changes `a` too. The branch below that does
    // so returns without testing `a` again.
    const QString& a = Link.Action;
    // Topic guide and image links are settled before the module check, since they need no loaded
    // module.
    if (a == u"tvg") {
        Link.Entry = Link.Entry.trimmed();
        if (Link.Entry.isEmpty()) {
            Link.Error = QStringLiteral("No topic or verse specified for Topic and Verse Guide.");
            return false;
        }
        return true;
    }
    if (a == u"qvimage" || a == u"image") {
        Link.Action = QStringLiteral("image");
        Link.TargetSpecified = true;
        return true;
    }
    if (MainModules == nullptr)
        return false; // no main window: no module to resolve against
    // Repeated for each link because the KJV may have been loaded, replaced or removed since the
    // last one.
    EnsureLinkVerseParsers();
    if (a == u"bible" || a == u"verselist" || a == u"activeverselist")
        return ParseVerseKinds(Link);
    if (a == u"strongs")
        return ParseStrongs(Link);
    if (a == u"search")
        return ParseSearch(Link, t);
    if (a == u"qvcmt" || a == u"cmty" || a == u"commentary")
        return ParseCommentary(Link);
    if (a == u"qvbook" || a == u"book")
        return ParseBook(Link);
    return false;
}
