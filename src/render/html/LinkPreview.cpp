/*
 * Builds the short HTML texts that preview the target of a link: verses, commentary and book
 * entries, Strong's definitions, images and searches. A link is parsed once and its action decides
 * which builder runs; verse text comes from the Bible that the link names or from the one set for
 * pop-ups. Verse ranges are put in order and clamped to the Bible before verses are read, and
 * module entries are cut to a preview length before their header is added. A short range within
 * one chapter may be passed on to the context preview, which adds the neighbouring verses.
 * Failures come back as text to show, or as an empty string, and the modules and display settings
 * are read from shared globals.
 */
#include "render/html/LinkPreview.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "render/html/ExportProcs.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/StrongsDefinition.h"
#include "render/html/ViewStyles.h"
#include "render/links/QVLink.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString kShortenedMark = QStringLiteral(" <b>[...]</b>");
/// The point sizes a preview's small text may have (the settings' range of font sizes).
constexpr int kMinPreviewFontSize = 6;
constexpr int kMaxPreviewFontSize = 72;

/// Raised by 75 on the 0..255 scale: how much lighter the context verses around a preview's own
/// verses are than the hint's text.
constexpr int kContextLightnessRise = 75;

/// `color` with its HSL lightness raised by kContextLightnessRise (at most full), as "#RRGGBB".
QString LightenedHtmlColor(TColor color)
{
    return WebColor(LightenRgb(ColorToRgbValue(color), kContextLightnessRise));
}

/// A verse's text for previews: no Strong's numbers, footnotes or red-letter marks, trimmed.
QString PreviewVerseText(const TQVBibleModule& bible, int verse)
{
    // The marks "<<", ">>", "[" and "]" may still be in the result; both verse builders deal with
    // them afterwards, each in its own way.
    return TrimControlAndSpace(bible.GetVerseText(verse, false, false, false, false, false, false));
}

/// The range in order and within 1..NumberOfVerses of `bible`.
TVerseRange OrderedRange(TVerseRange range, const TQVBibleModule& bible)
{
    // The swap must come before the clamping, so that 5..-3 becomes 1..5. A range wholly past the
    // end comes out with First above Last, 150..160 in a Bible of 100 verses as 150..100, and
    // BuildVersePreview tests for that.
    if (range.First > range.Last)
        std::swap(range.First, range.Last);
    range.First = std::max(range.First, 1);
    range.Last = std::min(range.Last, bible.NumberOfVerses());
    return range;
}

/// The header of a commentary or book preview and the entry's plain text shortened.
QString EntryPreview(const QString& title, const QString& subject, const QString& entryText,
                     const TQVDictionaryModule& module)
{
    QString text = FormatModuleText(entryText, &module, nullptr, true, false);
    // Trimmed before the header is put in front, so that the title does not count toward the
    // length limits.
    TrimPreviewText(text);
    // Title and subject are filled in by one call and the entry text is joined on, so a "%1" in
    // any of them is not taken for a placeholder.
    return QStringLiteral("<b>%1:<br>%2</b> (preview)<hr><br>").arg(title, subject) +
           TrimControlAndSpace(text);
}

// The verse's name as the KJV module writes it, or an empty string when that module is not there.
// The number is clamped before the cast to 16 bits, so 70000 becomes 65535 instead of wrapping
// round to 4464.
QString KJVVerseRef(int verse)
{
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    return kjv ? kjv->ReadableVerseRef(std::uint16_t(std::clamp(verse, 0, 0xFFFF)), true) : QString();
}

/// The file name of an image path without folder and extension; "/" and "\" both separate folders.
QString ImageName(const QString& path)
{
    QString name = path;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Without a separator lastIndexOf gives -1, and the whole name is kept from position 0.
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    // Only the last dot counts: "maps/judea.old.png" gives "judea.old".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

} // namespace

// The Bible that previews read from when the link names none: the one whose short title is in the
// settings, else the current one. The result may be null, so callers must test it.
TQVBibleModule* GetPopUpVerseTextBible()
{
    if (!MainModules)
        return nullptr;
    TQVBibleModule* current = MainModules->CurrentBible();
    const QString& version = Properties.PopUpVerseTextVersion;
    if (version.isEmpty())
        return current;
    const auto& bibles = MainModules->Bibles();
    // Searched from the back, so that the last of several Bibles with the same short title is
    // taken.
    for (auto it = bibles.rbegin(); it != bibles.rend(); ++it)
        if (*it && (*it)->ShortTitle() == version)
            return *it;
    // The version in the settings is not among the loaded Bibles, so the current one stands in.
    return current;
}

// Cuts in three steps, to 1700 characters, then to ten non-empty lines, then to 700 characters,
// and adds the mark once if one of them took something away. Twelve short lines come out as ten
// lines and the mark.
void TrimPreviewText(QString& Text)
{
    bool shortened = false;
    // This first cut keeps the splitting below small however long the entry is. It leaves more
    // than the final 700 because empty lines are still to be dropped.
    if (Text.size() > 1700) {
        Text.truncate(1700);
        shortened = true;
    }
    const QStringList lines = Text.split(QLatin1Char('\n'));
    QStringList kept;
    int nonEmpty = 0;
    for (QString line : lines) {
        // Splitting at the line feed leaves the carriage return behind, and the join below would
        // add a second one.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (TrimControlAndSpace(line).isEmpty())
            continue;
        // Counting goes on after ten lines are kept, since the count is what later tells that
        // lines were left out.
        ++nonEmpty;
        if (kept.size() < 10)
            kept << line;
    }
    Text = kept.join(QStringLiteral("\r\n"));
    if (Text.size() > 700) {
        Text.truncate(700);
        shortened = true;
    } else if (nonEmpty > 10) {
        shortened = true;
    }
    // Trimmed before the mark is added, so that no white space from the cut stands in front of it.
    Text = TrimControlAndSpace(Text);
    if (shortened)
        Text += kShortenedMark;
}

// Square brackets in the verse text enclose italics. Mode 0 turns them into tags, mode 1 shows
// them as they are and other modes drop them; a Bible without italics keeps its brackets whatever
// the mode.
void ApplyBracketItalics(QString& Text, const TQVBibleModule& Bible)
{
    if (!Bible.HasItalics())
        return;
    switch (Properties.BibleViewProperties.ItalicsMode) {
    case 0:
        Text.replace(QLatin1Char('['), QLatin1String("<i>"));
        Text.replace(QLatin1Char(']'), QLatin1String("</i>"));
        break;
    case 1:
        break;
    default:
        Text.remove(QLatin1Char('['));
        Text.remove(QLatin1Char(']'));
    }
}

// Within one chapter this shows the range inside a window of at least five verses, as far as the
// chapter has them, with the neighbours in a lighter colour. A range that crosses a chapter border
// is shown without neighbours and stops after five verses.
QString BuildVerseContextPreview(const TVerseRange& Range, const TQVBibleModule& Bible)
{
    if (Bible.NumberOfVerses() < 1)
        return QString();
    const TVerseRange range = OrderedRange(Range, Bible);
    QString result =
        QStringLiteral("<b>%1</b> (%2)<hr>")
            .arg(Bible.ReadableVerseRefs(TVerseRangeList{range}, true, false), Bible.ShortTitle());
    const auto verseText = [&](int verse) {
        QString text = PreviewVerseText(Bible, verse);
        text.remove(QLatin1String("<<"));
        text.remove(QLatin1String(">>"));
        ApplyBracketItalics(text, Bible);
        return text;
    };
    int book1, chapter1, v1, book2, chapter2, v2;
    Bible.GetReference(range.First, book1, chapter1, v1);
    Bible.GetReference(range.Last, book2, chapter2, v2);
    if (book1 == book2 && chapter1 == chapter2) {
        int lastBook, lastChapter, lastV;
        // The verse found for number 255 is taken as the last one of the chapter, and `lastV` is
        // its number there.
        Bible.GetReference(Bible.GetVerseNum(book1, chapter1, 255), lastBook, lastChapter, lastV);
        // Two verses before the range and two after a single verse: verse 10 gives 8 to 12, verse
        // 1 gives 1 to 5.
        int s = std::max(v1 - 2, 1);
        int e = std::max(s + 4, v2);
        // At the chapter's end the window moves back instead of shrinking: for verse 30 of 31 the
        // window 28 to 32 becomes 27 to 31. A chapter of four verses or fewer is shown from verse
        // 1.
        if (e > lastV) {
            e = lastV;
            s = lastV <= 4 ? 1 : lastV - 4;
        }
        // A long range uses up the window, so the verses before it go: 5 to 12 first gives 3 to 12
        // and then 8 to 12, and the minimum below brings the start back to 5.
        if (e - s > 4)
            s = e - 4;
        s = std::min(s, v1);
        const QString contextColor = LightenedHtmlColor(Properties.ToolTipTextColor);
        // The chapter's verses numbered s..e, each shown under the number its own record carries, so
        // that a number and its text always belong together (also where the numbering has a gap).
        for (int verse = Bible.GetVerseNum(book1, chapter1, s); verse <= Bible.NumberOfVerses(); ++verse) {
            int book, chapter, v;
            Bible.GetReference(verse, book, chapter, v);
            if (book != book1 || chapter != chapter1 || v > e)
                break;
            if (v < s)
                continue;
            // The range's own verses get a bold number, the others the lighter colour. The verse
            // text is the last argument filled in, so a "%1" inside it stays as it is.
            if (verse >= range.First && verse <= range.Last)
                result += QStringLiteral("<br>  <b>%1</b> %2").arg(v).arg(verseText(verse));
            else
                result += QStringLiteral("<br><font color=\"%1\">  %2 %3</font>")
                              .arg(contextColor)
                              .arg(v)
                              .arg(verseText(verse));
        }
    } else {
        // Five verses at most, and each is labelled with its chapter as well, because the verse
        // number alone would be ambiguous here.
        const int last = std::min(range.First + 4, range.Last);
        for (int verse = range.First; verse <= last; ++verse) {
            int book, chapter, v;
            Bible.GetReference(verse, book, chapter, v);
            result += QStringLiteral("<br>  <b>%1:%2</b> %3").arg(chapter).arg(v).arg(verseText(verse));
        }
    }
    return TrimControlAndSpace(result);
}

// Reads "12" or "12-15" as verse numbers counted through the whole Bible. Text that is not a
// number on either side of the dash gives an empty string; a reversed span is put in order by the
// builder it is passed to.
QString BuildVerseSpanTextPreview(const QString& SpanText, const TQVBibleModule& Bible)
{
    bool ok = false;
    const qsizetype dash = SpanText.indexOf(QLatin1Char('-'));
    const int first = (dash < 0 ? SpanText : SpanText.left(dash)).toInt(&ok);
    if (!ok)
        return QString();
    int last = first;
    if (dash >= 0) {
        // At most five characters after the dash are read, so "12-123456" ends at 12345 and is
        // then clamped to the Bible's last verse.
        last = SpanText.mid(dash + 1, 5).toInt(&ok);
        if (!ok)
            return QString();
    }
    return BuildVerseContextPreview({first, last}, Bible);
}

// A single range gets one line per verse, while several ranges each get a heading followed by
// running text. Both forms then pass the same limit of 2000 characters.
QString BuildVersePreview(const TVerseRangeList& Ranges, const TQVBibleModule& Bible)
{
    if (Ranges.empty())
        return QStringLiteral("Error: No verses defined.");
    TVerseRangeList ranges;
    for (const TVerseRange& range : Ranges)
        ranges.push_back(OrderedRange(range, Bible));
    // Smaller text and bracketed italics are applied to each verse text, not to the whole preview,
    // so that the " <b>[...]</b>" of a long range keeps its brackets.
    // A point size: rich text takes a font tag's size as one of its seven logical sizes, where 8 is
    // the largest. The tool tip's own size is kept within the sizes the settings allow.
    const int toolTipSize = std::clamp(Properties.ToolTipFontSize, kMinPreviewFontSize, kMaxPreviewFontSize);
    // One point below the tool tip's size but not under the minimum: 10 gives 9, and 6 stays 6.
    const QString smallOpen =
        QStringLiteral("<span style=\"font-size:%1pt\">").arg(std::max(toolTipSize - 1, kMinPreviewFontSize));
    const auto verseText = [&](int verse) {
        QString text = PreviewVerseText(Bible, verse);
        text.replace(QLatin1String("<<"), smallOpen);
        text.replace(QLatin1String(">>"), QLatin1String("</span>"));
        ApplyBracketItalics(text, Bible);
        return text;
    };
    bool shortened = false;
    QString result;
    if (ranges.size() == 1) {
        const TVerseRange range = ranges.front();
        if (range.First > range.Last)
            return QStringLiteral("Error: No verses defined.");
        int book1, chapter1, v1, book2, chapter2, v2;
        Bible.GetReference(range.First, book1, chapter1, v1);
        Bible.GetReference(range.Last, book2, chapter2, v2);
        const bool oneChapter = book1 == book2 && chapter1 == chapter2;
        // A difference below 4 means up to four verses. Five verses, such as 3 to 7, would fill
        // the context window by themselves, so there would be no neighbours to add.
        if (Properties.AlwaysUseContextPreview && oneChapter && v2 - v1 < 4)
            return BuildVerseContextPreview(range, Bible);
        result = QStringLiteral("<b>%1</b> (%2)<hr><br>")
                     .arg(Bible.ReadableVerseRefs(range.First, range.Last, true), Bible.ShortTitle());
        // Sixteen verses at most; when the range goes on, the mark is added at the very end.
        const int last = std::min(range.Last, range.First + 15);
        shortened = last < range.Last;
        for (int verse = range.First; verse <= last; ++verse) {
            if (verse > range.First)
                result += QStringLiteral("<br>");
            int book, chapter, v;
            Bible.GetReference(verse, book, chapter, v);
            const QString text = verseText(verse);
            if (oneChapter)
                result += QStringLiteral("  <b>%1</b> %2").arg(v).arg(text);
            else
                result += QStringLiteral("  <b>%1:%2</b> %3").arg(chapter).arg(v).arg(text);
        }
    } else {
        result = Bible.ShortTitle();
        for (const TVerseRange& range : ranges) {
            // A range that clamping has emptied is passed over; if that happens to all of them,
            // only the Bible's short title remains.
            if (range.First > range.Last)
                continue;
            result += QStringLiteral("<br><br><b>%1</b>")
                          .arg(Bible.ReadableVerseRefs(range.First, range.Last, false));
            // A range of eight verses or more is cut to its first verse with a mark of its own,
            // while seven verses are still shown whole.
            if (range.Last - range.First + 1 > 7) {
                result += QStringLiteral(" %1 <b>[...]</b>").arg(verseText(range.First));
            } else {
                for (int verse = range.First; verse <= range.Last; ++verse)
                    result += QLatin1Char(' ') + verseText(verse);
            }
        }
    }
    if (result.size() > 2000) {
        result.truncate(2000);
        const qsizetype space = result.lastIndexOf(QLatin1Char(' '));
        // The blank itself is kept, so that the loop below finds the character before it at size -
        // 2. Without a blank the position is -1 and nothing is kept.
        result.truncate(space + 1);
        // Back to a place where a word or a tag has just ended, so that neither is cut.
        while (result.size() >= 2) {
            const QChar before = result.at(result.size() - 2);
            if (before.isLetter() || before == QLatin1Char('>'))
                break;
            // For an end like "the end, " the comma does not pass the test; one step leaves "the
            // end,", where the "d" before the comma ends the loop.
            result.chop(1);
        }
        if (result.size() < 2)
            result.clear();
        shortened = true;
    }
    // Added after the cut, so that the mark itself is not shortened; the result may therefore be a
    // little longer than 2000 characters.
    if (shortened)
        result += QStringLiteral("<br><b>[...]</b>");
    return TrimControlAndSpace(result);
}

// `VerseNum` counts from 1 while the commentary's entries count from 0, hence the - 1 below. The
// result is the trimmed entry, a note that there is no comment, or "Error" when no commentary has
// that short title.
QString BuildCommentPreview(int VerseNum, const QString& CommentaryShortTitle)
{
    if (!MainModules)
        return QStringLiteral("Error");
    const TQVCommentaryModule* commentary = nullptr;
    for (const TQVCommentaryModule* candidate : MainModules->Commentaries())
        if (candidate && candidate->ShortTitle() == CommentaryShortTitle) {
            commentary = candidate;
            break;
        }
    if (!commentary)
        return QStringLiteral("Error");
    const QString ref = KJVVerseRef(VerseNum);
    const QString title = commentary->Title();
    const bool userEditable = commentary->ModuleBuildType() == TModuleBuildType::mbtUserModule;
    if (commentary->EntryExists(VerseNum - 1)) {
        QString text =
            FormatModuleText(commentary->GetEntryText(VerseNum - 1), commentary, nullptr, true, false);
        TrimPreviewText(text);
        QString header = QStringLiteral("<b>%1:<br>%2</b> (preview)<hr><br>").arg(title, ref);
        // The editing hint goes before the header and only for user modules; it is added after
        // trimming and so does not use up the entry's length.
        if (userEditable)
            header = QStringLiteral("Shift+Click to edit.<br>") + header;
        return header + TrimControlAndSpace(text);
    }
    if (userEditable)
        return QStringLiteral(
                   "<b>%1:<br>%2</b><hr><br>No comment on this verse.<br>Click to create a comment.")
            .arg(title, ref);
    return QStringLiteral("<b>%1:<br>%2</b><hr><br>No comment on this verse.").arg(title, ref);
}

// Chooses the builder by the link's action. A link that cannot be parsed shows the parser's
// message, and an action not listed here shows the link itself.
QString BuildLinkPreview(const QString& Link)
{
    TQVLink link;
    if (!ParseLink(link, Link))
        return link.Error;
    const QString& action = link.Action;
    if (action == QLatin1String("tvg"))
        return QStringLiteral("Topic and Verse Guide:<br>%1").arg(link.Entry);
    if (action == QLatin1String("bible") || action == QLatin1String("verselist") ||
        action == QLatin1String("activeverselist")) {
        // The link's own Bible is used when it names one that can be found, otherwise the one
        // chosen for pop-up verse text.
        TQVBibleModule* bible =
            link.TargetSpecified && link.TargetBible() ? link.TargetBible() : GetPopUpVerseTextBible();
        return bible ? BuildVersePreview(link.ParsedVerseRanges, *bible) : QStringLiteral("Error");
    }
    if (action == QLatin1String("cmty")) {
        const TQVCommentaryModule* commentary = link.TargetCommentary();
        if (!commentary)
            return QStringLiteral("Error");
        // Entries count from 0 and verses from 1, so entry 0 is named as verse 1.
        return EntryPreview(commentary->Title(), KJVVerseRef(link.EntryNum + 1),
                            commentary->GetEntryText(link.EntryNum), *commentary);
    }
    if (action == QLatin1String("book")) {
        const TQVDictionaryModule* book = link.TargetDictionary();
        // Checked here because the number comes from the link and is used as an index for both
        // title and text.
        if (!book || link.EntryNum < 0 || link.EntryNum >= book->EntryCount())
            return QStringLiteral("Error");
        // The title list may be shorter than the number of entries; the entry is then shown with
        // an empty title.
        const QString title =
            link.EntryNum < book->EntryTitles().Count() ? book->EntryTitles()[link.EntryNum] : QString();
        return EntryPreview(book->Title(), title, book->GetEntryText(link.EntryNum), *book);
    }
    if (action == QLatin1String("strongs"))
        return BuildStrongsDefinitionHTML(link.Entry);
    if (action == QLatin1String("image"))
        return QStringLiteral("Image viewer:<br>%1").arg(ImageName(link.Entry));
    if (action == QLatin1String("search")) {
        QString result = QStringLiteral("Search %1:<br><b>%2</b>").arg(link.Resource, link.Entry);
        // With a Bible and no range, the lookup's preview of the search is added; with a range,
        // only the range is named. Without a Bible the heading stands alone.
        TQVBibleModule* bible = link.TargetBible();
        if (bible && link.BibleSearchRange.empty())
            result +=
                QLatin1Char(' ') + MainLookups->GetHoverClickBibleSearchPreview(bible, link.Entry, true);
        else if (bible)
            result +=
                QStringLiteral("<br>(%1)").arg(bible->ReadableVerseRefs(link.BibleSearchRange, true, true));
        return result;
    }
    return Link;
}
