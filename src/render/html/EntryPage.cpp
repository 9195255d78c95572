#include "render/html/EntryPage.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/strongs/StrongsTranscription.h"
#include "modules/words/QVParseWords.h"
#include "render/html/ExportProcs.h"
#include "render/html/HtmlText.h"
#include "render/html/ImageSources.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"

#include <algorithm>
#include <vector>

namespace {

const QString kLinkScheme = QStringLiteral("orrindel://");

/// Installed faces of Greek and Hebrew words (the 7-bit fonts of old libraries do not exist here).
const QString kGreekFace = QStringLiteral("DejaVu Sans");
const QString kEntryHebrewFace = QStringLiteral("Ezra SIL");

/// The verses a reference may name: the standard numbering's, and no more than the KJV has.
int MaxLinkVerse(const TQVBibleModule& KJV)
{
    return std::min(kEntryLinkMaxVerse, KJV.NumberOfVerses());
}

/// The value of a hexadecimal number as the module wrote it; raises the standard conversion message
/// for anything else (an empty text too).
int HexNumber(const QString& text)
{
    bool ok = false;
    const int value = text.isEmpty() ? 0 : text.toInt(&ok, 16);
    // toInt also reads a sign and "0x"; neither is a verse number a module writes.
    if (!ok || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ||
        text.contains(QLatin1Char('x'), Qt::CaseInsensitive))
        throw EEntryPageError(QStringLiteral("'$%1' is not a valid integer value").arg(text));
    return value;
}

/// The mark of a reference that touches the highlighted span: its text in the key colour, bold,
/// with the id that becomes "skey" + number when the page is finished.
QString MarkOpen(const TQVProperties& props)
{
    return QStringLiteral("<span style=\"background-color:#%1;font-weight:bold\" id=\"%2\">")
        .arg(ColorToHtmlHex(props.KeyHilightColor), kHilightVerseLinkInsert);
}

/// Inserts `what` after the first `marker` (any case) of `text`; false when there is none.
bool InsertAfter(QString& text, QLatin1String marker, const QString& what)
{
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    text.insert(at + marker.size(), what);
    return true;
}

/// Replaces every reference tag of `text` by the links of its link list (the tag's own text is not
/// kept). A tag without its end tag, or whose ">" lies beyond it, ends the scan; the rest stays.
void ReplaceReferenceTags(QString& text, int Low, int High, const TQVBibleModule* KJV, TEntryLinks& links,
                          const TQVProperties& props)
{
    static const QLatin1String kOpen("<vrl:");
    static const QLatin1String kClose("</vrl>");
    // Built in one pass: an entry may hold hundreds of thousands of tags.
    QString out;
    qsizetype done = 0;
    qsizetype pos = text.indexOf(kOpen);
    while (pos >= 0) {
        const qsizetype close = text.indexOf(kClose, pos + kOpen.size());
        const qsizetype gt = text.indexOf(QLatin1Char('>'), pos);
        if (close < 0 || gt < 0 || gt > close)
            break;
        if (done == 0)
            out.reserve(text.size());
        out += QStringView(text).mid(done, pos - done);
        const QString list = text.mid(pos + kOpen.size(), gt - pos - kOpen.size());
        if (!KJV) // no verse numbering to read the list against: the tag's text stays, unlinked
            out += QStringView(text).mid(gt + 1, close - gt - 1);
        else if (!list.isEmpty())
            out += MakeRefLinks(list, Low, High, *KJV, links, props);
        done = close + kClose.size();
        pos = text.indexOf(kOpen, done);
    }
    if (done == 0)
        return;
    out += QStringView(text).mid(done);
    text = std::move(out);
}

/// `text` with `insert(i)` placed after the i-th occurrence of `marker` (i from 0), in one pass.
template <class Insert> void InsertAfterEach(QString& text, const QString& marker, Insert insert)
{
    qsizetype at = text.indexOf(marker);
    if (at < 0)
        return;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype done = 0;
    for (int i = 0; at >= 0; ++i) {
        at += marker.size();
        out += QStringView(text).mid(done, at - done);
        out += insert(i);
        done = at;
        at = text.indexOf(marker, at);
    }
    out += QStringView(text).mid(done);
    text = std::move(out);
}

/// Numbers the open markup of every search hit: "id="skeyN">" closes each, in page order.
int NumberSearchHits(QString& text, const QString& openMarkup, int keyCount)
{
    int hits = 0;
    InsertAfterEach(text, openMarkup, [&](int i) {
        hits = i + 1;
        return QStringLiteral("id=\"skey%1\">").arg(keyCount + i);
    });
    return keyCount + hits;
}

/// The text of the origin for messages: "entry "X" of Y".
QString DescribeOrigin(const TEntryOrigin& origin, const QString& title)
{
    const QString module = origin.Module.trimmed();
    QString entry = origin.Entry.trimmed();
    if (module.isEmpty() && entry.isEmpty())
        entry = HtmlToInnerText(title).simplified();
    if (module.isEmpty())
        return QStringLiteral("entry \"%1\"").arg(entry);
    if (entry.isEmpty())
        return QStringLiteral("an entry of %1").arg(module);
    return QStringLiteral("entry \"%1\" of %2").arg(entry, module);
}

} // namespace

QString EntryPageTitle(const QString& moduleTitle, const QString& lineHtml)
{
    return HTMLEncodeText(moduleTitle) + QStringLiteral("<br>") + lineHtml;
}

QString BuildGenericPage(const QString& text, const QString& stylesR)
{
    return stylesR + text;
}

QString MakeRefLinks(const QString& s, int Low, int High, const TQVBibleModule& KJV, TEntryLinks& links,
                     const TQVProperties& props)
{
    QStringList items = s.split(QLatin1Char(','));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    const int maxVerse = MaxLinkVerse(KJV);
    if (!links.VersesLinkedBitmap)
        links.VersesLinkedBitmap = std::make_unique<TBooleanArray>(KJV.NumberOfVerses());
    TBooleanArray& linked = *links.VersesLinkedBitmap;

    QString result;
    TVerseRangeList ranges; // the items used, for the one link of LinkMultipleVerses
    int prevBook = -1;
    int prevChapter = -1;
    for (const QString& item : std::as_const(items)) {
        const qsizetype plus = item.indexOf(QLatin1Char('+'));
        const int F = HexNumber(plus < 0 ? item : item.left(plus));
        int L = plus < 0 ? F : F + HexNumber(item.mid(plus + 1, 4));
        if (L > kEntryLinkMaxVerse)
            L = F;
        if (F < 1 || F > maxVerse || L > maxVerse)
            continue;

        int b1 = 0, c1 = 0, v1 = 0, b2 = 0, c2 = 0, v2 = 0;
        KJV.GetReference(F, b1, c1, v1);
        KJV.GetReference(L, b2, c2, v2);
        const QString book1 = KJV.BookName(b1, false);
        const bool wholeChapters = v1 == 1 && v2 == KJV.GetVerseData(KJV.GetVerseNum(b2, c2, 255))->Verse &&
                                   KJV.GetMaxChapter(b1) > 1 && KJV.GetMaxChapter(b2) > 1;
        QString X;
        if (wholeChapters) {
            if (!result.isEmpty())
                result += QStringLiteral("; ");
            if (b1 != prevBook)
                X = QStringLiteral("<b>%1</b> ").arg(book1);
            X += QString::number(c1);
            if (b2 != b1) // chapters of two books: the last one named with its book
                X += QStringLiteral("-%1 %2").arg(KJV.BookName(b2, false)).arg(c2);
            else if (c2 != c1)
                X += QStringLiteral("-%1").arg(c2);
            prevBook = b2;
            prevChapter = -1; // the next item of the book starts with its chapter
        } else {
            if (b1 != prevBook) {
                if (!result.isEmpty())
                    result += QStringLiteral("; ");
                X = QStringLiteral("<b>%1</b> %2:%3").arg(book1).arg(c1).arg(v1);
            } else if (c1 == prevChapter) {
                result += QLatin1Char(',');
                X = QString::number(v1);
            } else {
                result += QStringLiteral("; ");
                X = QStringLiteral("%1:%2").arg(c1).arg(v1);
            }
            if (L != F) {
                if (b2 != b1)
                    X += QStringLiteral("-%1 %2:%3").arg(KJV.BookName(b2, false)).arg(c2).arg(v2);
                else if (c2 != c1)
                    X += QStringLiteral("-%1:%2").arg(c2).arg(v2);
                else
                    X += QStringLiteral("-%1").arg(v2);
            }
            // The next item continues from where this one ends.
            prevBook = b2;
            prevChapter = c2;
        }

        for (int v = F; v <= L; ++v)
            linked.SetItemValue(v - 1, true);

        if (Low != 0 && High <= kEntryLinkMaxVerse &&
            ((Low >= F && Low <= L) || (High >= F && High <= L) || (F >= Low && F <= High) ||
             (L >= Low && L <= High))) {
            X.remove(QLatin1String("<b>"));
            X.remove(QLatin1String("</b>"));
            X = MarkOpen(props) + X + QStringLiteral("</span>");
            links.BeenLinked = true;
        }

        if (props.LinkMultipleVerses) {
            result += X;
            ranges.push_back({F, L});
        } else {
            result += QStringLiteral("<a href=\"%1bible/%2\">%3</a>")
                          .arg(kLinkScheme, VerseSpanLinkRefText(F, L, KJV), X);
        }
    }
    if (props.LinkMultipleVerses && !ranges.empty())
        result = QStringLiteral("<a href=\"%1verselist/%2\">%3</a>")
                     .arg(kLinkScheme, VerseRangesLinkRefText(ranges, KJV), result);
    return result;
}

void MarkHighlightedVerseLinks(QString& HTML, int Low, int High, const TQVBibleModule& KJV,
                               TEntryLinks& links, const TQVProperties& props)
{
    if (!links.VersesLinkedBitmap)
        links.VersesLinkedBitmap = std::make_unique<TBooleanArray>(KJV.NumberOfVerses());
    TBooleanArray& linked = *links.VersesLinkedBitmap;

    // Links in the title block are the panel's own: blanking it keeps every later position.
    const qsizetype titleEnd = HTML.indexOf(kPanelTitleEnd);
    // Only anchors are read: a text without one after the title block (a long note of reference
    // tags) is neither copied nor scanned.
    if (HTML.indexOf(QLatin1String("<a"), std::max<qsizetype>(titleEnd, 0), Qt::CaseInsensitive) < 0)
        return;
    QString subject = ToSingleByteSubject(HTML);
    if (titleEnd > 0)
        subject.replace(0, titleEnd, QString(titleEnd, QLatin1Char(' ')));

    std::vector<std::pair<qsizetype, qsizetype>> marked; // the anchor texts to mark: start, end
    for (const TRegexMatch& m : VerseLinkAnchorRegex().MatchAll(subject)) {
        if (!m.HasCaptured(3))
            continue;
        int endPos = 0;
        TVerseRangeList ranges;
        ParseVerseReference(HTML.mid(m.CapturedStart(3), m.CapturedLength(3)), &KJV, endPos, ranges);
        bool touches = false;
        for (const TVerseRange& range : ranges) {
            const int first = std::max(range.First, 1);
            const int last = std::min(range.Last, linked.Count());
            for (int v = first; v <= last; ++v) {
                linked.SetItemValue(v - 1, true);
                touches = touches || (Low != 0 && v >= Low && v <= High);
            }
        }
        if (touches && m.HasCaptured(4))
            marked.emplace_back(m.CapturedStart(4), m.CapturedEnd(4));
    }
    if (marked.empty())
        return;
    // In one pass: a long entry may link the verse hundreds of thousands of times.
    const QString open = MarkOpen(props);
    const QString close = QStringLiteral("</span>");
    QString out;
    out.reserve(HTML.size() + qsizetype(marked.size()) * (open.size() + close.size()));
    qsizetype done = 0;
    for (const auto& [start, end] : marked) {
        out += QStringView(HTML).mid(done, start - done);
        out += open;
        out += QStringView(HTML).mid(start, end - start);
        out += close;
        done = end;
    }
    out += QStringView(HTML).mid(done);
    HTML = std::move(out);
}

TEntryPage BuildEntryPage(const TEntryPageRequest& request, const TEntryPageContext& context,
                          const TQVProperties& props)
{
    TEntryPage page;
    QString text = request.Text;
    const int Low = request.HiLightVerseLow;
    const int High = request.HiLightVerseHi;

    if (!InsertAfter(text, QLatin1String("<head>"), context.StylesR))
        text.prepend(QStringLiteral("<head>") + context.StylesR + QStringLiteral("</head>"));

    const QString border =
        WebColor(DarkenRgb(ResolveColorRgb(context.BackgroundColor, context.ResolveSystemColor), 50)).mid(1);
    QString block = QStringLiteral("<div id=\"Iqvpaneltitle\" style=\"border: 1px solid #%1;margin-bottom: "
                                   "3px;font-color: black;padding: 5px;\">")
                        .arg(border) +
                    QStringLiteral("<b>%1</b>").arg(request.Title);
    if (!request.SpecialSubTitle.isEmpty())
        block += QStringLiteral("<br><span class=\"qvsmallerfont\">%1</span>").arg(request.SpecialSubTitle);
    block = kPanelTitleStart + block + QStringLiteral("</div>") + kPanelTitleEnd;
    if (!InsertAfter(text, QLatin1String("<body>"), block) &&
        !InsertAfter(text, QLatin1String("</head>"), block))
        text.prepend(block);

    if (context.KJVBible) {
        page.Links.VersesLinkedBitmap = std::make_unique<TBooleanArray>(context.KJVBible->NumberOfVerses());
        MarkHighlightedVerseLinks(text, Low, High, *context.KJVBible, page.Links, props);
    }
    try {
        ReplaceReferenceTags(text, Low, High, context.KJVBible, page.Links, props);
    } catch (const EEntryPageError& e) {
        throw EEntryPageError(QStringLiteral("The verse links of %1 cannot be read: %2.")
                                  .arg(DescribeOrigin(request.Origin, request.Title), e.Message()));
    }

    // Greek and Hebrew word tags: the 7-bit words in Unicode, in an installed face.
    TranscribeWordTags(text, QStringLiteral("qvgreek"), GreekWord7bitToUnicode,
                       QStringLiteral("<font face=\"%1\">").arg(kGreekFace), QStringLiteral("</font>"));
    TranscribeWordTags(text, QStringLiteral("qvhebrew"), HebrewWord7bitToUnicode,
                       QStringLiteral("<font face=\"%1\">").arg(kEntryHebrewFace), QStringLiteral("</font>"));
    text.replace(QLatin1String("&#8209;"), QLatin1String("-"));
    RewriteImageSources(text, request.AssetFolder, context.ImageStoreDir);

    if (SearchNodeCount(request.SearchKeys) > 0) {
        const QString open = QStringLiteral("<span style=\"background-color:#%1;font-weight:bold\" ")
                                 .arg(ColorToHtmlHex(props.KeyHilightColor));
        // Marked references keep their colour but lose their ids first: every one would repeat the
        // placeholder, and their markup must not be taken for a hit's when hits are numbered.
        text.remove(QStringLiteral(" id=\"%1\"").arg(kHilightVerseLinkInsert));
        MarkSearchMatchesInText(text, WordSeparators, request.SearchKeys, false, nullptr, false, true, true,
                                open, QStringLiteral("</span>"));
        page.KeyCount = NumberSearchHits(text, open, 0);
    } else if (Low != 0) {
        // The placeholder gives way to "skey" + number, in page order, in one pass.
        const QString marker = kHilightVerseLinkInsert;
        QString out;
        qsizetype done = 0;
        for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, done)) {
            out += QStringView(text).mid(done, at - done);
            out += QStringLiteral("skey") + QString::number(page.KeyCount++);
            done = at + marker.size();
        }
        if (done > 0) {
            out += QStringView(text).mid(done);
            text = std::move(out);
        }
    }
    if (page.KeyCount > 0)
        page.ScrollIDOnIdle = QStringLiteral("skey0");
    page.Html = text;
    return page;
}
