/*
 * Lays out Bible verses, commentary entries and book entries as HTML or plain text. Verses go from
 * FormatVerseRanges to FormatVerseSpan, which has PrepareVerseText convert the markup inside each
 * verse and then adds references, numbers and breaks by the export style. BuildVerseCopyTexts
 * takes that path for plain text and, if wanted, again for HTML, and may shorten each result. The
 * two range builders at the end join FormatModuleText results under entry headings instead and put
 * a title on top. Colours, the paragraph map and the Strong's words come from shared globals, not
 * from the arguments.
 */
#include "render/html/VerseFormat.h"

#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "render/html/ExportProcs.h"
#include "render/html/ModuleServices.h"
#include "render/links/LinkConversion.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kBr = QStringLiteral("<br>");

/// Styles 0, 2, 4, 6, 8 name books with their long names, the odd styles with their short names.
bool UsesLongNames(int style)
{
    return style % 2 == 0;
}

QString Anchor(const QString& href, const QString& text)
{
    // Both values are filled in by one arg call, so a percent sequence inside the link or the text
    // is not taken for a placeholder.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(href, text);
}

QString Bold(const QString& text)
{
    return QStringLiteral("<b>%1</b>").arg(text);
}

/// Removes trailing characters up to and including the space.
void TrimRight(QString& text)
{
    qsizetype end = text.size();
    // Control characters count as blanks here, so the CR LF pairs and spaces that the layouts
    // leave at the end go as well.
    while (end > 0 && text.at(end - 1).unicode() <= ' ')
        --end;
    text.truncate(end);
}

/// The span reference of styles 0..3, 8, 9.
QString SpanReference(int first, int last, const TQVBibleModule& bible, bool longNames)
{
    // Both ends are resolved so that the reference repeats only what differs: John 3:16 for one
    // verse, John 3:16-18 within a chapter, John 3:16-4:2 within a book, and both book names
    // otherwise.
    int bookF, chapF, verseF, bookL, chapL, verseL;
    bible.GetReference(first, bookF, chapF, verseF);
    bible.GetReference(last, bookL, chapL, verseL);
    const QString nameF = bible.BookName(bookF, longNames);
    if (first == last)
        return QStringLiteral("%1 %2:%3").arg(nameF).arg(chapF).arg(verseF);
    if (bookF == bookL && chapF == chapL)
        return QStringLiteral("%1 %2:%3-%4").arg(nameF).arg(chapF).arg(verseF).arg(verseL);
    if (bookF == bookL)
        return QStringLiteral("%1 %2:%3-%4:%5").arg(nameF).arg(chapF).arg(verseF).arg(chapL).arg(verseL);
    return QStringLiteral("%1 %2:%3 - %4 %5:%6")
        .arg(nameF)
        .arg(chapF)
        .arg(verseF)
        .arg(bible.BookName(bookL, longNames))
        .arg(chapL)
        .arg(verseL);
}

/// Replaces every Strong's marker (code 2 Hebrew, code 3 Greek, then up to five digits) of a verse
/// of a Bible that shows Strong's numbers: in HTML by the Unicode word in the Strong's colour
/// (Hebrew in the Hebrew face), in plain text by " <transliteration>". Markers are only removed
/// while no Strong's data is loaded.
void ReplaceStrongsMarks(QString& text, bool html, const QString& strongsColor)
{
    const TQVStrongsDataModule* data = SharedStrongsData;
    QString out;
    // The extra half is only capacity for words longer than their markers; the string still grows
    // if it needs more.
    out.reserve(text.size() + text.size() / 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text.at(i).unicode();
        if (c != 2 && c != 3) {
            out += text.at(i++);
            continue;
        }
        const bool hebrew = c == 2;
        qsizetype j = i + 1;
        int number = 0;
        // The bound i + 6 allows five digits after the code, so a sixth stays in the text and the
        // number cannot overflow. The test against 128 is needed because isDigit also accepts
        // digits of other scripts, for which subtracting '0' gives no digit value. Code 3 followed
        // by "26" gives 26; a code without digits gives 0.
        while (j < n && j < i + 6 && text.at(j).isDigit() && text.at(j).unicode() < 128) {
            number = number * 10 + (text.at(j).unicode() - '0');
            ++j;
        }
        // The position moves past the marker before the data check, so a marker is dropped, and
        // the loop advances, even without Strong's data.
        i = j;
        if (!data)
            continue;
        if (html) {
            const QString word =
                HTMLEncodeText(hebrew ? data->HebrewWordU(number) : data->GreekWordU(number));
            if (hebrew)
                out +=
                    QStringLiteral(" <font face=\"Ezra SIL\" color=\"%1\">%2</font>").arg(strongsColor, word);
            else
                out += QStringLiteral(" <font color=\"%1\">%2</font>").arg(strongsColor, word);
        } else {
            // The transliteration goes in unescaped, as this branch writes plain text; the HTML
            // branch escapes its word.
            out += QStringLiteral(" <%1>").arg(hebrew ? data->HebrewTranslit(number)
                                                      : data->GreekTranslit(number));
        }
    }
    text = out;
}

/// Colours and switches that stay the same for every verse of one call.
struct TSpanContext
{
    // Bible and Format are references to the caller's objects, so a context must not outlive the
    // call that builds it.
    const TQVBibleModule& Bible;
    const TPropertiesFormatting& Format;
    bool HTML;
    bool AsLink;
    QString FootnoteOpen; ///< "<font color=RRGGBB>{"
    QString StrongsColor; ///< RRGGBB
    QString SpecialFont;  ///< empty unless the Bible uses a special font
    // Null while there are no main modules.
    const TParagraphMap* PMap;
};

/// The verse's text prepared as the format asks (steps before the layout).
QString PrepareVerseText(const TSpanContext& ctx, int verse)
{
    // Markers are converted in a fixed order: Strong's numbers first, then size marks, brackets
    // and footnote braces, and last the wrapping font and the paragraph mark. Text inserted by an
    // early step passes through the later replacements.
    const TQVBibleModule& bible = ctx.Bible;
    const bool strongs = bible.ShowStrongs();
    QString text = TrimControlAndSpace(
        bible.GetVerseText(verse, strongs, ctx.Format.IncludeFootnotes, false, false, false, false));
    // The same flag asked GetVerseText for the Strong's numbers, so the markers are looked for
    // just when they were requested.
    if (strongs)
        ReplaceStrongsMarks(text, ctx.HTML, ctx.StrongsColor);
    if (ctx.HTML) {
        text.replace(QLatin1String(">>"), QLatin1String("</font>"));
        text.replace(QLatin1String("<<"), QLatin1String("<font size=-1>"));
        // Brackets mark the italic words of such a Bible. The two settings give four results:
        // "[<i>word</i>]", "<i>word</i>", "word", and "[word]", which needs no change and so has
        // no branch. For a Bible without italics the brackets stay whatever the settings are.
        if (bible.HasItalics()) {
            const bool italic = ctx.Format.ItalicFormatting;
            const bool brackets = ctx.Format.IncludeBrackets;
            if (italic && brackets) {
                text.replace(QLatin1Char('['), QLatin1String("[<i>"));
                text.replace(QLatin1Char(']'), QLatin1String("</i>]"));
            } else if (italic) {
                text.replace(QLatin1Char('['), QLatin1String("<i>"));
                text.replace(QLatin1Char(']'), QLatin1String("</i>"));
            } else if (!brackets) {
                text.remove(QLatin1Char('['));
                text.remove(QLatin1Char(']'));
            }
        }
        if (text.contains(QLatin1Char('{'))) {
            // FootnoteOpen ends in a brace and the closing replacement starts with one, so the
            // reader still sees the braces, inside the coloured text.
            text.replace(QLatin1Char('{'), ctx.FootnoteOpen);
            text.replace(QLatin1Char('}'), QLatin1String("}</font>"));
        }
        if (!ctx.SpecialFont.isEmpty())
            text = QStringLiteral("<font face=\"%1\" size=+1>%2</font>").arg(ctx.SpecialFont, text);
    } else {
        // Unlike the HTML branch, this one does not ask whether the Bible has italics: brackets go
        // whenever the format leaves them out.
        if (!ctx.Format.IncludeBrackets) {
            text.remove(QLatin1Char('['));
            text.remove(QLatin1Char(']'));
        }
        text.remove(QLatin1String("<<"));
        text.remove(QLatin1String(">>"));
    }
    // Added after the font wrapping, so the mark stands outside the special font.
    if (ctx.Format.IncludeParaMarks && ParagraphStarts(ctx.PMap, verse))
        text = QStringLiteral("¶ ") + text;
    return text;
}

} // namespace

QString FormatVerseSpan(int FirstVerse, int LastVerse, const TQVBibleModule& Bible,
                        const TPropertiesFormatting& Format, bool HTML, bool AsLink)
{
    const int style = Format.VerseExportStyle;
    const bool longNames = UsesLongNames(style);
    // Links and bold tags exist only in HTML.
    AsLink = AsLink && HTML;
    // A linked reference is never bold; AsLink has to be reduced to HTML output first, or a link
    // request for plain text would count here.
    const bool bold = HTML && Format.BoldTags && !AsLink;
    const QString shortTitle = Bible.ShortTitle();

    QString reference;
    // These styles name the whole span once, before or after the text. Styles 4 to 7 build a
    // reference for each verse in the loop instead.
    const bool spanReference = (style >= 0 && style <= 3) || style == 8 || style == 9;
    if (spanReference) {
        reference = SpanReference(FirstVerse, LastVerse, Bible, longNames);
        if (AsLink)
            reference = Anchor(BuildEncodedBibleLink(FirstVerse, LastVerse, Bible, false), reference);
    }

    QString result;
    // Styles 2 and 3 also have a span reference, but it is added after the loop.
    if (style == 0 || style == 1 || style == 8 || style == 9) {
        QString start = Format.IncludeVersionTag ? QStringLiteral("%1 (%2)  ").arg(reference, shortTitle)
                                                 : reference + QStringLiteral("  ");
        result = bold ? Bold(start) : start;
    }

    // Colours, font name and paragraph map are looked up once here and reused for each verse. The
    // colours come from the global view properties, not from Format.
    const TSpanContext ctx{
        Bible,
        Format,
        HTML,
        AsLink,
        QStringLiteral("<font color=%1>{").arg(ColorToHtmlHex(Properties.BibleViewProperties.FootnotesColor)),
        ColorToHtmlHex(Properties.BibleViewProperties.StrongsLinkColor),
        Bible.UsesSpecialFont() ? Bible.SpecialFontName() : QString(),
        MainModules ? MainModules->PMap() : nullptr};

    int prevBook = 0, prevChapter = 0;
    for (int verse = FirstVerse; verse <= LastVerse; ++verse) {
        const QString text = PrepareVerseText(ctx, verse);
        int book, chapter, verseNo;
        Bible.GetReference(verse, book, chapter, verseNo);
        // Links lead to the single verse, unlike the span link above, which covers the first to
        // the last verse.
        const auto verseLink = [&](const QString& label) {
            return AsLink ? Anchor(BuildEncodedBibleLink(verse, verse, Bible, false), label) : label;
        };
        switch (style) {
        case 0:
        case 1:
        case 2:
        case 3:
            result += text + QLatin1Char(' ');
            break;
        case 8:
        case 9:
            // The opening reference already names the first verse, so numbers start with the
            // second: a span 3:16-18 shows its reference, the text of 16, then 17 and 18 each
            // before their own text.
            if (verse == FirstVerse) {
                result += QLatin1Char(' ') + text + QLatin1Char(' ');
            } else {
                QString number = verseLink(QString::number(verseNo));
                if (bold)
                    number = Bold(number);
                result += QLatin1Char(' ') + number + QLatin1Char(' ') + text + QLatin1Char(' ');
            }
            break;
        case 6:
        case 7: {
            // Every verse carries its full reference and, if asked for, the version tag.
            QString ref = verseLink(
                QStringLiteral("%1 %2:%3").arg(Bible.BookName(book, longNames)).arg(chapter).arg(verseNo));
            if (Format.IncludeVersionTag)
                ref += QStringLiteral(" (%1)").arg(shortTitle);
            // Bold output separates verses by a break in front of each, the other form by a line
            // end after each. The break before the first verse is removed after the loop.
            if (bold)
                result += kBr + Bold(ref) + QLatin1Char(' ') + text;
            else
                result += ref + QLatin1Char(' ') + text + kCrLf;
            break;
        }
        case 4:
        case 5: {
            QString ref;
            // The full reference appears at the first verse and wherever the chapter or book
            // changes; verses between show their number alone. A span from 3:35 to 4:2 in a
            // chapter of 36 verses gives the full 3:35, 36, the full 4:1, then 2.
            if (verse != FirstVerse && book == prevBook && chapter == prevChapter) {
                ref = verseLink(QString::number(verseNo));
            } else {
                ref = verseLink(QStringLiteral("%1 %2:%3")
                                    .arg(Bible.BookName(book, longNames))
                                    .arg(chapter)
                                    .arg(verseNo));
                // The version tag goes with full references only, and outside the link.
                if (Format.IncludeVersionTag)
                    ref = QStringLiteral("%1 (%2)").arg(ref, shortTitle);
            }
            if (bold)
                result += kBr + Bold(ref) + QLatin1Char(' ') + text;
            else
                result += ref + QLatin1Char(' ') + text + kCrLf2;
            break;
        }
        // A style outside 0 to 9 gives the verse texts alone, with no reference at all.
        default:
            result += text + QLatin1Char(' ');
            break;
        }
        // Kept for every style, though only styles 4 and 5 read them.
        prevBook = book;
        prevChapter = chapter;
    }

    // The version title stands inside the same parentheses as the reference, and the loop has
    // already left a space before them.
    if (style == 2 || style == 3) {
        const QString tail = Format.IncludeVersionTag ? QStringLiteral("(%1 %2)").arg(reference, shortTitle)
                                                      : QStringLiteral("(%1)").arg(reference);
        result += bold ? Bold(tail) : tail;
    }
    if (HTML && result.startsWith(kBr))
        result.remove(0, kBr.size());
    TrimRight(result);
    return result;
}

QString FormatVerseRanges(const TVerseRangeList& Ranges, const TQVBibleModule& Bible,
                          const TPropertiesFormatting& Format, bool HTML, bool AsLinks)
{
    QString result;
    for (std::size_t i = 0; i < Ranges.size(); ++i) {
        QString part = FormatVerseSpan(Ranges[i].First, Ranges[i].Last, Bible, Format, HTML, AsLinks);
        if (HTML && part.startsWith(kBr))
            part.remove(0, kBr.size());
        result += part;
        // The visible gap goes between ranges only, not after the last. With links the ranges are
        // parted by line ends alone.
        if (HTML && !AsLinks && i + 1 < Ranges.size())
            result += QStringLiteral("<br><br>");
        result += kCrLf2;
    }
    // Removes the line ends added after the last range.
    TrimRight(result);
    return result;
}

// Shortens a text to at most MaxLength UTF-16 units without splitting a surrogate pair and, in
// HTML, without ending inside a tag. Text that already fits comes back unchanged.
QString CutCopyText(const QString& Text, int MaxLength, bool HTML)
{
    if (Text.size() <= MaxLength)
        return Text;
    qsizetype cut = std::max(MaxLength, 0);
    // A high surrogate just before the cut would lose its low half.
    if (cut > 0 && Text.at(cut - 1).isHighSurrogate())
        --cut;
    if (HTML) {
        // Finds the last tag opened before the cut and backs up to its start if it closes at or
        // after the cut. "ab<b>cd" cut at 4 has its tag closing at index 4, so "ab" remains; cut
        // at 5 keeps "ab<b>".
        const qsizetype open = Text.lastIndexOf(QLatin1Char('<'), cut - 1);
        if (open >= 0 && Text.indexOf(QLatin1Char('>'), open) >= cut)
            cut = open;
    }
    return Text.left(cut);
}

TVerseCopyTexts BuildVerseCopyTexts(const TVerseRangeList& Ranges, const TQVBibleModule& Bible,
                                    const TPropertiesFormatting& Format)
{
    // One matching short title in kUncutCopyBibles lifts the limit for both forms.
    bool cut = true;
    for (const QString& title : kUncutCopyBibles)
        if (Bible.ShortTitle() == title)
            cut = false;
    TVerseCopyTexts texts;
    texts.PlainOnly = Format.PlainTextClipboard;
    texts.Plain = FormatVerseRanges(Ranges, Bible, Format, false, false);
    // The limit applies to the finished text, references included, and to each form separately, so
    // the two may end at different verses.
    if (cut)
        texts.Plain = CutCopyText(texts.Plain, kVerseCopyLimit, false);
    // With PlainOnly set, Html keeps its initial value, so callers have to look at the flag first.
    if (!texts.PlainOnly) {
        texts.Html = FormatVerseRanges(Ranges, Bible, Format, true, false);
        if (cut)
            texts.Html = CutCopyText(texts.Html, kVerseCopyLimit, true);
    }
    return texts;
}

TVerseRangeList VerseListCopyRanges(const TVerseList& VerseList, const TQVBibleModule& Bible)
{
    TVerseRangeList ranges;
    // Zero and numbers past the Bible's last verse are skipped. The others keep their order and
    // duplicates, and neighbours are not merged, so each verse is laid out as a range of its own.
    for (const std::uint16_t verse : VerseList)
        if (verse != 0 && verse <= Bible.NumberOfVerses())
            ranges.push_back({verse, verse});
    return ranges;
}

namespace {

/// The title heading of a commentary or book range text.
QString RangeTextHeading(const QString& title, const QString& shortTitle, bool plainText)
{
    // Titles are escaped for HTML only; plain text takes them as they are.
    return plainText ? QStringLiteral("%1 (%2)%3").arg(title, shortTitle, kCrLf2)
                     : QStringLiteral("<p><b><i>%1 (%2)</i></b></p>")
                           .arg(HTMLEncodeText(title), HTMLEncodeText(shortTitle));
}

} // namespace

QString BuildCommentRangeText(const TVerseRangeList& Ranges, const TQVBibleModule& Bible,
                              const TQVCommentaryModule& Commentary, bool PlainText, int MaxLength)
{
    QString result;
    // Set once the limit is passed, to end the inner loop through its condition and the outer one
    // through the break.
    bool full = false;
    for (const TVerseRange& range : Ranges) {
        for (int verse = range.First; verse <= range.Last && !full; ++verse) {
            // Verse numbers start at 1 and commentary entries at 0, hence the subtraction. Verses
            // without an entry leave no heading.
            if (!Commentary.EntryExists(verse - 1))
                continue;
            const QString text =
                FormatModuleText(Commentary.GetEntryText(verse - 1), &Commentary, &Bible, PlainText, true);
            const QString ref = Bible.ReadableVerseRef(std::uint16_t(verse), true);
            if (PlainText)
                result += QStringLiteral("[[%1]]%2").arg(ref, kCrLf2) + text + kCrLf2;
            else
                result +=
                    QStringLiteral("<p><font size=+2><u><b>%1</b></u></font><p>").arg(HTMLEncodeText(ref)) +
                    text;
            // Checked after a whole entry is added, so no entry is cut and the result may exceed
            // MaxLength. A negative MaxLength means no limit.
            full = MaxLength >= 0 && result.size() > MaxLength;
        }
        if (full)
            break;
    }
    // The title is added last, so it does not count towards the limit, and a range without entries
    // gives an empty string instead of a lone title.
    if (!result.isEmpty())
        result = RangeTextHeading(Commentary.Title(), Commentary.ShortTitle(), PlainText) + result;
    return result;
}

QString BuildBookEntryRangeText(int FirstEntry, int LastEntry, const TQVBibleModule& Bible,
                                const TQVDictionaryModule& Book, bool PlainText, int MaxLength)
{
    QString result;
    // Both bounds are entry indexes and inclusive, used without the shift that verse numbers need;
    // a first entry above the last gives an empty result.
    for (int entry = FirstEntry; entry <= LastEntry; ++entry) {
        QString text = FormatModuleText(Book.GetEntryText(entry), &Book, &Bible, PlainText, true);
        // An empty entry still gets its heading and this notice, whereas the commentary builder
        // skips verses without an entry.
        if (text.isEmpty())
            text = QStringLiteral("No text for this entry.");
        // An entry past the end of the title list gets an empty heading.
        const QString title = entry < Book.EntryTitles().Count() ? Book.EntryTitles()[entry] : QString();
        if (PlainText)
            result += QStringLiteral("[[%1]]").arg(title) + kCrLf2 + text + kCrLf2;
        else
            result +=
                QStringLiteral("<p><font size=+2><u><b>%1</b></u></font><p>").arg(HTMLEncodeText(title)) +
                text;
        // As with commentaries, the entry that passes the limit is kept whole and is the last one.
        if (MaxLength >= 0 && result.size() > MaxLength)
            break;
    }
    if (!result.isEmpty())
        result = RangeTextHeading(Book.Title(), Book.ShortTitle(), PlainText) + result;
    return result;
}
