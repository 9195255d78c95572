/*
 * Builds the HTML pages that list one module's search hits, 100 to a page, and reads back the
 * links that page through them. For each hit of the page a heading link is made, then the text is
 * fetched, its matches are framed with marker characters, a window around the first match is cut
 * out, and that window is escaped and coloured. Hit entries are 0-based, and for Bibles and
 * commentaries they stand for absolute verses counted from 1. A module that fails to deliver a hit
 * costs only that hit or its snippet, not the page.
 */
#include "tools/search/SearchResultsPage.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/words/QVParseWords.h"
#include "render/html/ExportProcs.h"
#include "render/links/QVLink.h"

#include <algorithm>

namespace {

// Single control characters stand for the highlight until the text is cut and escaped. Real tags
// put in earlier could be cut in half, and would be escaped into visible text.
constexpr QChar kHitOpen(1);
constexpr QChar kHitClose(2);

const QString kObsolete =
    QStringLiteral("<p><b>These search results are obsolete due to user module changes.</b></p>");

// Quotes are left alone, so this suits text between tags; attribute values here go through
// toHtmlEscaped instead.
QString EscapeHtml(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + 16);
    for (const QChar c : Text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

/// Book short name, chapter and verse of absolute verse `Verse` in the numbering of `Numbering`.
struct TRef
{
    QString Book;
    int Chapter = 0;
    int Verse = 0;
    QString Readable() const { return QStringLiteral("%1 %2:%3").arg(Book).arg(Chapter).arg(Verse); }
};

TRef RefOf(const TQVBibleModule& Numbering, int Verse)
{
    TRef ref;
    int book = 0;
    Numbering.GetReference(Verse, book, ref.Chapter, ref.Verse);
    const TStringList& names = Numbering.ShortBookList();
    // Book numbers count from 1. A number outside the list leaves the name empty, while chapter
    // and verse keep what GetReference gave.
    if (book >= 1 && book <= names.Count())
        ref.Book = names[book - 1];
    return ref;
}

// Null for a commentary without a KJV module, so callers must test the result.
const TQVBibleModule* Numbering(const TResultsPageSource& Source)
{
    return Source.KJV ? Source.KJV : Source.Bible;
}

/// The label of hit entry `Entry` in the page selector and the hit headings.
QString EntryLabel(const TResultsPageSource& Source, int Entry)
{
    // Entry 0 is absolute verse 1, hence the added one.
    if (Source.Bible || Source.Commentary) {
        const TQVBibleModule* numbering = Numbering(Source);
        return numbering ? RefOf(*numbering, Entry + 1).Readable() : QString();
    }
    const TStringList& titles = Source.Resource->EntryTitles();
    return Entry >= 0 && Entry < titles.Count() ? titles[Entry] : QString();
}

QString HitSnippet(const TResultsPageSource& Source, int Entry, const QString& HitColorHex);

/// The heading link and snippet of one hit.
QString HitHtml(const TResultsPageSource& Source, int Entry, const QString& HitColorHex)
{
    QString heading;
    if (Source.Bible || Source.Commentary) {
        const TQVBibleModule* numbering = Numbering(Source);
        const TRef ref = numbering ? RefOf(*numbering, Entry + 1) : TRef();
        const QString kind = Source.Bible ? QStringLiteral("bible") : QStringLiteral("cmty");
        const QString shortTitle = Source.Bible ? Source.Bible->ShortTitle() : Source.Resource->ShortTitle();
        // Book and chapter are joined without a separator in the link: "1 John", chapter 3, verse
        // 16 ends in 1John3.16.
        QString bookInLink = ref.Book;
        bookInLink.remove(u' ');
        heading = QStringLiteral("<p><a href=\"orrindel://%1+%2/%3%4.%5\">%6</a>")
                      .arg(kind, EncodeLinkText(shortTitle), EncodeLinkText(bookInLink))
                      .arg(ref.Chapter)
                      .arg(ref.Verse)
                      .arg(EscapeHtml(ref.Readable()));
    } else {
        const QString title = EntryLabel(Source, Entry);
        const QString link = QStringLiteral("orrindel://book+%1/%2")
                                 .arg(EncodeLinkText(Source.Resource->ShortTitle()), EncodeLinkText(title));
        // The link stands inside a quoted attribute, so its quotes must be escaped as well.
        heading = QStringLiteral("<p><a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), EscapeHtml(title));
    }
    // Only the snippet is guarded here, so the heading link survives a failure. An exception from
    // the heading itself reaches ResultsPageHtml, which replaces the whole hit.
    try {
        return heading + QStringLiteral("<br>") + HitSnippet(Source, Entry, HitColorHex);
    } catch (...) {
        // The module changed since the search (a user module edited or being rebuilt).
        return heading + QStringLiteral("<br>") + kObsolete;
    }
}

/// The snippet of one hit; raises when the module cannot give its text.
QString HitSnippet(const TResultsPageSource& Source, int Entry, const QString& HitColorHex)
{
    QString text;
    if (Source.Bible) {
        text = Source.Bible->GetVerseText(Entry + 1, false, true, false, false, false, false);
        // Done before the matches are marked and the window is cut, so the brackets take up none
        // of the snippet's context.
        if (Source.Bible->HasItalics()) {
            text.remove(u'[');
            text.remove(u']');
        }
    } else {
        text = FormatModuleText(Source.Resource->GetEntryText(Entry), Source.Resource, Source.KJV, true, false);
    }
    // Without keys nothing is marked, and the snippet is simply the beginning of the text.
    if (Source.Keys)
        MarkSearchMatchesInText(text, Source.Bible ? WordSeparators : PunctuationChars, *Source.Keys, false,
                                nullptr, false, false, false, QString(kHitOpen), QString(kHitClose));
    QString snippet = SnippetHtml(CutSnippetWindow(text), HitColorHex);
    if (Source.Bible && Source.Bible->UsesSpecialFont())
        snippet = QStringLiteral("<font face=\"%1\">%2</font>").arg(Source.Bible->SpecialFontName().toHtmlEscaped(),
                                                                    snippet);
    return snippet;
}

} // namespace

// Works with 1-based positions, where 0 means no marker was found. In a text of 200 characters
// with the markers at indexes 80 and 86, f is 81 and g is 87, so the window runs from 31 to 137
// and is cut on both sides. Without markers it runs from 1 to 50, or to the end of a shorter text.
TSnippetWindow CutSnippetWindow(const QString& Marked)
{
    const int length = int(Marked.size());
    // 1-based positions, as the window is defined.
    const int f = int(Marked.indexOf(kHitOpen)) + 1;
    // The search begins at the opening marker, or at the start of the text when there is none.
    const int g = int(Marked.indexOf(kHitClose, std::max(f - 1, 0))) + 1;
    int start = std::max(f - kSnippetContext, 1);
    int end = std::min(g + kSnippetContext, length);
    // Never split a surrogate pair at either edge.
    if (start > 1 && Marked.at(start - 1).isLowSurrogate())
        --start;
    if (end >= 1 && end < length && Marked.at(end - 1).isHighSurrogate())
        ++end;
    TSnippetWindow window;
    window.Text = end >= start ? Marked.mid(start - 1, end - start + 1) : QString();
    window.CutFront = start > 1;
    window.CutBack = end < length;
    // The window ended inside a later hit. Closing it here keeps the span tags balanced in
    // SnippetHtml.
    if (window.Text.lastIndexOf(kHitOpen) > window.Text.lastIndexOf(kHitClose))
        window.Text += kHitClose;
    return window;
}

QString SnippetHtml(const TSnippetWindow& Window, const QString& HitColorHex)
{
    const QString open =
        QStringLiteral("<span style=\"background-color:#%1;font-weight:bold\">").arg(HitColorHex.toHtmlEscaped());
    // Escaping comes first and lets the marker characters through; the tags that replace them must
    // not be escaped.
    QString html = EscapeHtml(Window.Text);
    html.replace(kHitOpen, open);
    html.replace(kHitClose, QStringLiteral("</span>"));
    if (Window.CutFront)
        html.prepend(QStringLiteral("..."));
    if (Window.CutBack)
        html += QStringLiteral("...");
    return html;
}

QString ResultsStatusText(int StartIndex, int Last, int Hits, const QString& ModuleTitle)
{
    const QString title = EscapeHtml(ModuleTitle);
    const int lastIndex = Hits - 1;
    QString s;
    if (StartIndex > 0 || Last != lastIndex) {
        // The title is filled in last, so a percent sign with a digit in it is not taken for a
        // placeholder.
        s = QStringLiteral("Showing results %1 - %2 of %3 in %4.<br>").arg(StartIndex + 1).arg(Last + 1).arg(Hits).arg(title);
        if (StartIndex > 0)
            s += QStringLiteral("<a href=\"loadview:%1\">Previous 100</a> ").arg(StartIndex - kResultsPageSize);
        if (Last < lastIndex) {
            // Hits left after this page. With 250 hits and the page 100..199, 50 are left: the
            // links read "Previous 100" to index 0 and "Next 50" to index 200.
            const int left = lastIndex - Last;
            if (left < kResultsPageSize)
                s += QStringLiteral("<a href=\"loadview:%1\">Next %2</a>").arg(Last + 1).arg(left);
            else
                s += QStringLiteral("<a href=\"loadview:%1\">Next 100</a>").arg(Last + 1);
        }
    } else {
        s = QStringLiteral("Showing all %1 results in %2.").arg(Last + 1).arg(title);
    }
    return QStringLiteral("<font size=-1>") + s + QStringLiteral("</font>");
}

std::optional<int> LoadViewTarget(const QString& Link, int Hits)
{
    const qsizetype colon = Link.indexOf(u':');
    if (colon < 0 || Link.left(colon) != QStringLiteral("loadview"))
        return std::nullopt;
    bool ok = false;
    const int n = Link.mid(colon + 1).toInt(&ok);
    // The index need not be a multiple of the page size. Of 250 hits, 249 is accepted and 250 is
    // not.
    if (!ok || n < 0 || n >= Hits)
        return std::nullopt;
    return n;
}

QStringList ResultPageCaptions(const TResultsPageSource& Source, const std::vector<int>& Entries)
{
    QStringList captions;
    const int count = int(Entries.size());
    for (int i = 0; i < count; i += kResultsPageSize) {
        // The last block may be short: 250 entries give blocks beginning at 0, 100 and 200, the
        // last one captioned 201 - 250.
        const int c = std::min(i + kResultsPageSize - 1, count - 1);
        captions << QStringLiteral("%1 - %2 (%3 - %4)")
                        .arg(i + 1)
                        .arg(c + 1)
                        .arg(EntryLabel(Source, Entries[std::size_t(i)]), EntryLabel(Source, Entries[std::size_t(c)]));
    }
    return captions;
}

QString ResultsPageHtml(const TResultsPageSource& Source, const std::vector<int>& Entries, int StartIndex,
                        const QString& HitColorHex)
{
    const int count = int(Entries.size());
    // An empty string tells the caller there is no page to show: no hits, a start outside the
    // list, or no module.
    if (count == 0 || StartIndex < 0 || StartIndex >= count || (!Source.Bible && !Source.Resource))
        return {};
    const int last = std::min(StartIndex + kResultsPageSize - 1, count - 1);
    QString body;
    for (int i = StartIndex; i <= last; ++i) {
        // Caught for each hit, so one unreadable entry does not lose the others.
        try {
            body += HitHtml(Source, Entries[std::size_t(i)], HitColorHex);
        } catch (...) {
            body += kObsolete;
        }
    }
    const QString title = Source.Bible ? Source.Bible->Title() : Source.Resource->Title();
    const QString status = ResultsStatusText(StartIndex, last, count, title);
    return status + body + QStringLiteral("<p>") + status;
}
