/*
 * Turns a list of absolute verse numbers into the HTML of one Bible page, either a table with
 * margin notes or running paragraphs. BuildVersePage makes a TVersePageBuilder, whose constructor
 * settles the modes and colours; Build then walks the requested window of the list and asks Row
 * for each verse. Row gets the text of the main Bible and, in compare mode, of the second one
 * through VerseText, which passes one string through a fixed series of rewrites while footnotes
 * collect in the row's margin text. Footnote letters and search-hit numbers belong to the builder
 * and run on across rows and columns.
 */
#include "render/html/VersePage.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/words/QVParseWords.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/CopyMarkers.h"
#include "render/html/FormatNumbers.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"

#include <algorithm>

namespace {

const QString kPageCrLf2 = QStringLiteral("\r\n\r\n");
const QString kNoSelect = QStringLiteral("Iqvnoselect");
// Stands in for the id of a search hit until MarkHits numbers it. It contains braces, which
// Footnotes reads as the start of a note, so every hole has to be filled before Footnotes runs.
const QString kKeyIdHole = QStringLiteral("{{KEYHILIGHTIDINSERT}}");
/// Verses below this absolute number are in the Old Testament.
constexpr int kFirstNewTestamentVerse = 23146;
/// Characters of the number that follows a Strong's marker.
constexpr int kStrongsDigits = 5;

/// The number written in exactly `text` (an optional sign, then decimal digits only).
bool ParseStrongsNumber(QStringView text, int& value)
{
    // The fixed width means the sign takes the place of a digit: "00430" gives 430 and "-0430"
    // gives -430. Five digits cannot overflow an int. On failure `value` keeps what it had.
    if (text.size() != kStrongsDigits)
        return false;
    qsizetype i = 0;
    const bool negative = text[0] == u'-';
    if (text[0] == u'-' || text[0] == u'+')
        i = 1;
    if (i == text.size())
        return false;
    int n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        n = n * 10 + (text[i].unicode() - u'0');
    }
    value = negative ? -n : n;
    return true;
}

/// Letters "a".."z" over the whole page, then "a" again.
class TFootnoteLetters
{
public:
    QString Next()
    {
        // Starting from -1, the first call gives index 0, "a"; after "z" (25), 26 % 26 is 0 and
        // "a" comes again.
        FIndex = (FIndex + 1) % 26;
        return QString(QChar(u'a' + FIndex));
    }

private:
    int FIndex = -1;
};

/// Everything one call decides before writing verses, shared by the steps below.
class TVersePageBuilder
{
public:
    // Keeps references to the request, context and properties, so they must outlive the builder.
    // The view settings are copied into `View`, because the constructor may switch footnotes on
    // for this page without changing the caller's settings.
    TVersePageBuilder(const TVersePageRequest& request, const TVersePageContext& context,
                      const TQVProperties& props)
        : R(request), C(context), P(props), View(context.ViewProps)
    {
        Bible = C.Bible;
        Compare = C.CompareBible;
        HasNodes = SearchNodeCount(R.SearchKeyData) > 0;
        const auto& ss = R.SearchKeyData.SearchProperties.StringSearch;
        StringSearch = !ss.CharacterString.isEmpty() || !ss.RegEx.isEmpty();
        // The three options below count only with a string search; left set beside an empty search
        // string and expression they have no effect.
        KeepBrackets = StringSearch && ss.KeepBrackets;
        StripScripts = StringSearch && ss.StripPScripts;
        RedWordsOnly = StringSearch && ss.RedWordsOnly;
        if (HasNodes) {
            // A search for Strong's numbers needs the markers in the text even when the Bible does
            // not display them. StrongsKeys makes RawVerseText fetch them and VerseText take them
            // out again after matching.
            TStringList keys;
            CollectStrongsNumberKeys(R.SearchKeyData, keys);
            StrongsKeys = keys.Count() > 0;
        }
        // A search that covers footnotes may find its hit in a note, so the notes are turned on
        // for the page. Build reports the setting it used in page.ShowFootnotes.
        if (HasNodes && R.SearchKeyData.SearchProperties.IncludeFootnotes && Bible && Bible->HasFootnotes())
            View.ShowFootnotes = true;
        // Paragraph mode has no table, hence neither a margin nor a compare column. A compare
        // Bible that is the main Bible itself is ignored too.
        MarginShown = !C.HideMargin && !View.ParaMode;
        CompareMode = !View.ParaMode && Compare && Compare != Bible;
        KjvPair = IsKJVStrongsPair(Bible, Compare, C.KJVBible, C.KJVSLBible);

        FootnoteHex = Hex(View.FootnotesColor);
        StrongsHex = Hex(View.StrongsLinkColor);
        CommentHex = Hex(View.CommentLinkColor);
        DictHex = Hex(View.DictLinkColor);
        KeyHex = Hex(P.KeyHilightColor);
        TextHex = Hex(View.TextColor);

        const QString red = WebColor(Rgb(P.ShowRedLettersColor));
        RedOpen = P.ShowRedLettersBold ? QStringLiteral("<font color=\"%1\"><b>").arg(red)
                                       : QStringLiteral("<font color=\"%1\">").arg(red);
        RedClose = P.ShowRedLettersBold ? QStringLiteral("</b></font>") : QStringLiteral("</font>");
        // When only red words are searched, the content span goes around each red passage instead
        // of the whole verse. VerseText leaves out its own outer span in that case, so the two
        // places must change together.
        if (RedWordsOnly) {
            RedOpen = QStringLiteral("<span class=\"Bqvbcvcontenthl\">") + RedOpen;
            RedClose += QStringLiteral("</span>");
        }
    }

    TVersePage Build()
    {
        TVersePage page;
        page.ShowFootnotes = View.ShowFootnotes;
        // Without a Bible the page stays empty apart from its footnote setting.
        if (!Bible)
            return page;
        const TVerseList& list = R.VerseList;
        const bool bibleText = !R.AsVerseList;
        const int count = static_cast<int>(list.size());
        // The window is clamped to the list, and a negative Last means up to the end. With 10
        // entries, First -2 and Last 50 give 0..9; an empty list gives last = -1, so the loop
        // below does not run.
        const int first = std::max(0, R.First);
        const int last = R.Last < 0 ? count - 1 : std::min(R.Last, count - 1);

        QString& html = page.Html;
        html += C.StylesB;
        if (!(View.ParaMode && bibleText))
            html += QStringLiteral("<style type=\"text/css\"> body {margin: 0px}</style>");
        // Paragraph mode has one direction for the whole body, taken from the first verse of the
        // list. In the table each cell decides for its own verse, see TextCell.
        if (View.ParaMode && count > 0 && Bible->DisplayVerseRTL(list.front()))
            html += QStringLiteral("<style type=\"text/css\"> body {direction:rtl}</style>");
        // The previous and next links go by the ends of the whole list, not of the window. The
        // tests keep the target inside the Bible: verse 1 has nothing before it, and the last
        // verse nothing after it.
        if (C.ShowLinkToPrevVerse && count > 0 && list.front() > 1)
            html += QStringLiteral("%1<span class=\"%2\"><div align=\"right\" class=\"qvsmallerfont\" "
                                   "style=\"margin:0px;padding:10px\"><a href=\"lp:%3\">Previous "
                                   "Chapter</a></div></span>")
                        .arg(kPageCrLf2, kNoSelect, N(list.front() - 1));
        if (!View.ParaMode)
            html += QStringLiteral("<table>");
        // Goes ahead of the style blocks already written, and the same navigation text is added
        // once more at the end of the page.
        html.prepend(R.PageNavigation);
        html += kPageCrLf2;

        bool separatorCame = false;
        for (int i = first; i <= last; ++i) {
            const int v = list[i];
            // A separator makes no row of its own; it only makes the next verse's row draw a line
            // on top. Several in a row therefore give one line, one at the end of the window gives
            // none, and VerseCount leaves them out.
            if (v == kVerseListSeparator) {
                separatorCame = true;
                continue;
            }
            html += Row(i, v, separatorCame);
            separatorCame = false;
            ++page.VerseCount;
        }

        if (!View.ParaMode)
            html += kPageCrLf2 + QStringLiteral("</table>");
        if (C.ShowLinkToNextVerse && count > 0 && list.back() < Bible->NumberOfVerses())
            html += QStringLiteral("%1<span class=\"%2\"><div align=\"right\" class=\"qvsmallerfont\" "
                                   "style=\"margin:0px;padding:10px\"><a href=\"lp:%3\">Next "
                                   "Chapter</a></div></span>")
                        .arg(kPageCrLf2, kNoSelect, N(list.back() + 1));
        html += R.PageNavigation;
        page.KeyCount = KeyCount;
        page.First = first;
        page.Last = last;
        return page;
    }

private:
    std::uint32_t Rgb(TColor color) const { return ResolveColorRgb(color, C.ResolveSystemColor); }
    /// Six hexadecimal digits without "#", as tags carry colours.
    QString Hex(TColor color) const { return WebColor(Rgb(color)).mid(1); }

    // Without a callback no verse starts a paragraph.
    bool ParagraphStarts(int v) const { return C.ParagraphStarts && C.ParagraphStarts(v); }

    /// Steps 1 to 4 of a verse's text in `b`: the text with Strong's markers spaced, small-font
    /// scripts and user highlights.
    QString RawVerseText(const TQVBibleModule& b, int v) const
    {
        // Strong's markers are fetched for display or for matching, and footnotes only when there
        // is a margin to move them to. Otherwise the notes would be requested with no step to take
        // their braces out of the text. The blank at the end keeps this text apart from a second
        // verse that VerseText may append.
        QString t = b.GetVerseText(v, b.ShowStrongs() || StrongsKeys, View.ShowFootnotes && MarginShown,
                                   P.ShowRedLettersRed, false, false, StripScripts) +
                    u' ';
        if (b.ShowStrongs()) {
            QString spaced;
            spaced.reserve(t.size() + 16);
            for (QChar c : t) {
                if (IsStrongsMarker(c))
                    spaced += u' ';
                spaced += c;
            }
            t = spaced;
        }
        t.replace(QLatin1String(">>"), QLatin1String("</font>"));
        t.replace(QLatin1String("<<"), QLatin1String("<font class=\"qvsmallerfont\">"));
        if (View.ShowUserHighlights && C.UserHighlighter)
            C.UserHighlighter->MarkupVerseHTML(t, v, b.ShortTitle());
        return t;
    }

    // Wraps each search hit in a highlighting element and gives it an id. All hits first get the
    // same opening tag with a hole in it, since the matcher takes one fixed text; the loop then
    // fills the holes in text order with skey0, skey1 and so on. KeyCount is not reset between
    // verses or columns, so ids stay unique on the page and run up to KeyCount - 1.
    void MarkHits(const TQVBibleModule& b, QString& t)
    {
        const QString open = QStringLiteral("<strong style=\"background-color:#%1;color:#%2;\" id=\"%3\">")
                                 .arg(KeyHex, TextHex, kKeyIdHole);
        const bool ignoreStrongs = !(b.StrongsAvailable() && StrongsKeys);
        const bool skipFootnotes =
            !R.SearchKeyData.SearchProperties.IncludeFootnotes && Bible->HasFootnotes();
        // A hit on a Strong's number marks the words it numbers with it: the number alone may be
        // hidden, and the word is what the reader looks for.
        MarkSearchMatchesInText(t, WordSeparators, R.SearchKeyData, !ignoreStrongs, nullptr, skipFootnotes,
                                true, ignoreStrongs, open, QStringLiteral("</strong>"));
        for (qsizetype at = t.indexOf(kKeyIdHole); at >= 0; at = t.indexOf(kKeyIdHole, at)) {
            const QString id = QStringLiteral("skey") + QString::number(KeyCount++);
            t.replace(at, kKeyIdHole.size(), id);
            at += id.size();
        }
    }

    /// Removes Strong's markers fetched only for matching; a bare marker that leaves an element
    /// empty becomes "_", so a hit on it stays visible.
    static void RemoveStrongsMarkers(QString& t)
    {
        for (qsizetype i = 0; i < t.size();) {
            if (!IsStrongsMarker(t[i])) {
                ++i;
                continue;
            }
            // The marker goes together with the five characters after it, fewer at the end of the
            // text. `i` stays where it is after a removal, so a marker that follows directly is
            // handled on the next turn.
            const qsizetype end = std::min<qsizetype>(t.size(), i + 1 + kStrongsDigits);
            const bool openBefore = i == 0 || t[i - 1] == u'>';
            const bool closeAfter = end >= t.size() || t[end] == u'<';
            t.remove(i, end - i);
            // A hit that encloses nothing but a marker and its number would become an empty
            // element; it now holds "_". Stepping past the inserted character moves on to the
            // closing tag.
            if (openBefore && closeAfter)
                t.insert(i++, u'_');
        }
    }

    /// Replaces each marker and its number by a link to the Strong's entry.
    void LinkStrongsNumbers(QString& t) const
    {
        for (qsizetype i = 0; i < t.size() - 1;) {
            if (!IsStrongsMarker(t[i])) {
                ++i;
                continue;
            }
            int n = 0;
            if (!ParseStrongsNumber(
                    QStringView(t).mid(i + 1, std::min<qsizetype>(kStrongsDigits, t.size() - i - 1)), n)) {
                // Without a valid number behind it only the marker is dropped; the characters
                // after it stay as ordinary text.
                t.remove(i, 1);
                continue;
            }
            // Words can be shown only if the Strong's data is there; otherwise the link falls back
            // to the number, such as H430 or G25.
            const bool asWord = P.StrongsNumberAsWord && C.StrongsData;
            QString link;
            if (t[i] == kHebrewStrongsMark) {
                // Hebrew numbers lose their sign, so "-0430" and "00430" both link to
                // strongs/h430. Greek numbers keep theirs.
                const int m = std::abs(n);
                if (P.StrongsNumberAsWord)
                    link = QStringLiteral(
                               "<a href=\"%1strongs/h%2\" class=\"%3\"><font color=\"%4\">%5</font></a>")
                               .arg(kProgramLinkPrefix, N(m), QStringLiteral("qvunicodehebrew"), StrongsHex,
                                    asWord ? C.StrongsData->HebrewWordU(m) : QStringLiteral("H") + N(m));
                else
                    link = QStringLiteral("<a href=\"%1strongs/h%2\"><font color=\"%3\">H%4</font></a>")
                               .arg(kProgramLinkPrefix, N(m), StrongsHex, N(m));
            } else {
                link = QStringLiteral("<a href=\"%1strongs/g%2\"><font color=\"%3\">%4</font></a>")
                           .arg(kProgramLinkPrefix, N(n), StrongsHex,
                                asWord ? C.StrongsData->GreekWordU(n) : QStringLiteral("G") + N(n));
            }
            // Replaces six characters, the marker and its five-character number, and goes on
            // behind the link, so the link's own text is not scanned.
            t.replace(i, 1 + kStrongsDigits, link);
            i += link.size();
        }
    }

    /// Moves footnotes to the row's margin text `m` and leaves lettered markers in their place.
    void Footnotes(const TQVBibleModule& b, bool isCompare, QString& t, QString& m)
    {
        // In a KJV pair the compare column's notes are cut from the text but get no letter, marker
        // or margin entry, so the margin shows the notes of the main column only.
        const bool silent = isCompare && KjvPair;
        for (qsizetype open = t.indexOf(u'{'); open >= 0; open = t.indexOf(u'{', open)) {
            const qsizetype close = t.indexOf(u'}', open + 1);
            // An opening brace without a closing one ends the work; it and the rest of the text
            // stay as they are.
            if (close < 0)
                break;
            const QString note = t.mid(open + 1, close - open - 1);
            QString letter;
            if (!silent) {
                letter = Letters.Next();
                if (b.UsesSpecialFont())
                    m = QStringLiteral("%1<font color=\"#%2\"><b>%3.</b> <font face=\"%4\">%5</font><br>")
                            .arg(m, FootnoteHex, letter, b.SpecialFontName(), note);
                else
                    m = QStringLiteral("%1<font color=\"#%2\"><b>%3.</b> %4<br>")
                            .arg(m, FootnoteHex, letter, note);
            }
            // The note goes out with both braces. By now search hits and Strong's links are in
            // place, so a note takes its markup along to the margin.
            t.remove(open, close - open + 1);
            if (!StringSearch && !silent) {
                const QString marker = QStringLiteral("%1&#8203;<span class=\"%2\"><font "
                                                      "color=\"#%3\"><sup>%4</sup></font></span>&#8203;%5 ")
                                           .arg(kCopyOff, kNoSelect, FootnoteHex, letter, kCopyOn);
                t.insert(open, marker);
            }
            // Drops the blank in front of the note, so the letter sits directly on the word before
            // it. Where no marker is written, "word {note} next" would otherwise keep two blanks;
            // this way it becomes "word next".
            if (open > 0 && t[open - 1] == u' ') {
                t.remove(open - 1, 1);
                --open;
            }
        }
    }

    void Italics(QString& t) const
    {
        // Mode 0 turns bracketed words into italics, mode 2 removes the brackets, and another mode
        // leaves them in the text. KeepBrackets makes the brackets stay in modes 0 and 2 as well.
        if (View.ItalicsMode == 0) {
            if (KeyCount > 0) {
                // Where a span ends inside a bracket pair, the pair is closed before it and opened
                // again after it: "[a</span>b]" becomes "[a]</span>[b]". The replacements below
                // then end the italics ahead of the span's end tag.
                for (qsizetype open = t.indexOf(u'['); open >= 0; open = t.indexOf(u'[', open + 1)) {
                    const qsizetype close = t.indexOf(u']', open + 1);
                    if (close < 0)
                        break;
                    QString inside = t.mid(open, close - open);
                    inside.replace(QLatin1String("</span>"), QLatin1String("]</span>["));
                    t.replace(open, close - open, inside);
                }
            }
            if (KeepBrackets) {
                t.replace(QLatin1String("["), QLatin1String("[<I>"));
                t.replace(QLatin1String("]"), QLatin1String("</I>]"));
            } else {
                t.replace(QLatin1String("["), QLatin1String("<I>"));
                t.replace(QLatin1String("]"), QLatin1String("</I>"));
            }
        } else if (View.ItalicsMode == 2 && !KeepBrackets) {
            t.remove(u'[');
            t.remove(u']');
        }
    }

    /// The verse's finished text in `b` (the main or the compare Bible); footnotes go to `m`.
    QString VerseText(const TQVBibleModule& b, bool isCompare, int i, int v, QString& m)
    {
        QString t = RawVerseText(b, v);
        if (i < static_cast<int>(R.ProxRangeList.size())) {
            // For a proximity hit over several verses only the first and last are written. Verse
            // 100 with range end 103 gives the text of 100, "... " and the text of 103; with range
            // end 101 the dots are left out, as no verse is skipped.
            const int p = R.ProxRangeList[i];
            if (p != 0 && v < p) {
                if (p - v > 1)
                    t += QStringLiteral("... ");
                t += RawVerseText(b, p);
            }
        }
        if (P.ShowRedLettersRed && b.HasRedletters()) {
            t.replace(QLatin1String("+r/"), RedOpen);
            t.replace(QLatin1String("-r/"), RedClose);
        }
        if (HasNodes)
            MarkHits(b, t);
        // Each Bible goes by its own ShowStrongs, so one column may link its numbers while the
        // other drops them.
        if (StrongsKeys && !b.ShowStrongs())
            RemoveStrongsMarkers(t);
        if (b.ShowStrongs())
            LinkStrongsNumbers(t);
        if (b.HasFootnotes() && View.ShowFootnotes && MarginShown)
            Footnotes(b, isCompare, t, m);
        if (b.HasItalics())
            Italics(t);
        if (b.UsesSpecialFont())
            t = QStringLiteral("<font face=\"%1\">%2</font>").arg(b.SpecialFontName(), t);
        if (!RedWordsOnly)
            t = QStringLiteral("<span class=\"Bqvbcvcontenthl\">") +
                TBibleHighlighter::HoldWordSpans(t.trimmed()) + QStringLiteral("</span>");
        else
            t = TBibleHighlighter::HoldWordSpans(t);
        if (v < kFirstNewTestamentVerse && b.HebrewOldTestament())
            t = QStringLiteral("<span class=\"qvunicodehebrew\">") + t + QStringLiteral("</span>");
        if (View.ShowParaMarks && !View.ParaMode && ParagraphStarts(v))
            t = QStringLiteral("&para; ") + t;
        if (CompareMode)
            t += QStringLiteral(" <span style=\"white-space:nowrap\">(") + b.ShortTitle() +
                 QStringLiteral(")</span>");
        if (View.ParaMode)
            t = kCopyOn + QStringLiteral("&nbsp;") + t + u' ' + kCopyOff;
        else
            t = kCopyOn + t + kCopyBr + kCopyOff;
        return t;
    }

    /// Appends `links` (each followed by one blank) to the margin text, as one run after a blank.
    static void JoinLinks(QString& m, QString links)
    {
        if (links.isEmpty())
            return;
        links.chop(1);
        m += u' ' + links;
    }

    // Appends links to commentaries, dictionaries and edit commands for verse `v`. Module entries
    // are looked up from 0, hence v - 1. The "ld:" and "ec:" links carry a module's index in
    // DictsArray or EditCommentaries, so whoever resolves them needs the same arrays in the same
    // order. The KJV Bible is required because it words the reference in the commentary links.
    void MarginLinks(int v, QString& m) const
    {
        if (View.LinkCommentaries && !C.CommentsArray.empty() && C.KJVBible) {
            QString links;
            for (const TQVCommentaryModule* c : C.CommentsArray) {
                if (!c->Link() || !c->EntryExists(v - 1))
                    continue;
                const bool bold = P.BoldUserModuleLinks && !c->IsReadOnly();
                links +=
                    QStringLiteral("<a href=\"%1cmty+%2/%3\" class=\"%4\"><font color=\"%5\">%6</font></a> ")
                        .arg(kProgramLinkPrefix, c->ShortTitle(), VerseLinkRefText(v, *C.KJVBible), kNoSelect,
                             CommentHex,
                             bold ? QStringLiteral("<b>") + c->ShortTitle() + QStringLiteral("</b>")
                                  : c->ShortTitle());
            }
            JoinLinks(m, links);
        }
        if (View.LinkDictionaries && !C.DictsArray.empty()) {
            QString links;
            for (std::size_t j = 0; j < C.DictsArray.size(); ++j) {
                const TQVDictionaryModule* d = C.DictsArray[j];
                if (!d->Link() || !d->HasVerseIndexEntry(v - 1))
                    continue;
                const bool bold = P.BoldUserModuleLinks && !d->IsReadOnly();
                links += QStringLiteral("<a href=\"ld:%1,%2\" class=\"%3\"><font color=\"%4\">%5</font></a> ")
                             .arg(N(int(j)), N(v), kNoSelect, DictHex,
                                  bold ? QStringLiteral("<b>") + d->ShortTitle() + QStringLiteral("</b>")
                                       : d->ShortTitle());
            }
            JoinLinks(m, links);
        }
        if (View.ShowEditLinks && !C.EditCommentaries.empty()) {
            QString links;
            for (std::size_t j = 0; j < C.EditCommentaries.size(); ++j) {
                const TQVCommentaryModule* c = C.EditCommentaries[j];
                if (!c->Link())
                    continue;
                links += QStringLiteral(
                             "<a href=\"ec:%1,%2\" class=\"%3\"><font color=\"%4\">Edit&nbsp;%5</font></a> ")
                             .arg(N(int(j)), N(v - 1), kNoSelect, CommentHex, c->ShortTitle());
            }
            JoinLinks(m, links);
        }
    }

    // Builds the verse label. Running Bible text gets just the verse number, a Bible table the
    // full reference, and a verse list a link to the verse, or to the range `v` to `p` when `p`
    // names another verse.
    QString VerseTag(int i, int v, int p) const
    {
        int book = 0, chapter = 0, verse = 0;
        Bible->GetReference(v, book, chapter, verse);
        const QString bookName = Bible->BookName(book, false);
        if (!R.AsVerseList && View.ParaMode)
            return QStringLiteral(
                       "<span id=\"Xqvbidvt%1\" class=\"Dqvbcvtagpara\"><!--supon-->%2<!--supoff--></span>")
                .arg(N(v), N(verse));
        const QString widgets = C.VerseWidgets ? C.VerseWidgets(R.AsVerseList, i, v) : QString();
        if (!R.AsVerseList)
            return QStringLiteral(
                       "<div class=\"GqvbcvtagDiv\"><span id=\"Xqvbidvt%1\" class=\"Cqvbcvtag\"><b>%2 "
                       "%3:%4</b></span></div>%5%6")
                .arg(N(v), bookName, N(chapter), N(verse), kCopySpc, widgets);
        if (p != 0 && p != v)
            return QStringLiteral("<div class=\"GqvbcvtagDiv\"><a href=\"lp:%1-%2\" id=\"Xqvbidvt%3\" "
                                  "class=\"Cqvbcvtag\"><b>%4</b></a></div>%5%6")
                .arg(N(v), N(p), N(v), Bible->ReadableVerseRefs(v, p, false), kCopySpc, widgets);
        return QStringLiteral("<div class=\"GqvbcvtagDiv\"><a href=\"lp:%1\" id=\"Xqvbidvt%2\" "
                              "class=\"Cqvbcvtag\"><b>%3 %4:%5</b></a></div>%6%7")
            .arg(N(v), N(v), bookName, N(chapter), N(verse), kCopySpc, widgets);
    }

    /// The cell opening of a text column: right-to-left when `b` says so for the verse.
    static QString TextCell(const QString& s, const TQVBibleModule* b, int v)
    {
        // `b` may be null, as the compare cell is written even without a compare Bible.
        return b && b->DisplayVerseRTL(v) ? QStringLiteral("<td style=\"%1direction:rtl\">").arg(s)
                                          : QStringLiteral("<td style=\"%1\">").arg(s);
    }

    // Builds the complete row or paragraph piece of list entry `i`. The main text comes before the
    // compare text because both draw on the same footnote letters and margin text. Margin links
    // follow, so they stand after the notes.
    QString Row(int i, int v, bool separatorCame)
    {
        const int p = i < static_cast<int>(R.ProxRangeList.size()) ? R.ProxRangeList[i] : 0;
        QString m;
        const QString t1 = VerseText(*Bible, false, i, v, m);
        const QString t2 = CompareMode ? VerseText(*Compare, true, i, v, m) : QString();
        if (MarginShown)
            MarginLinks(v, m);
        const QString vt = VerseTag(i, v, p);
        const QString emptyCopy = kCopyOn + kCopyOff;

        if (View.ParaMode) {
            QString row;
            if (ParagraphStarts(v))
                row =
                    QStringLiteral(
                        "%1<p><span id=\"Zqvbidvctnr%2\" class=\"Wqvvli%3\">&nbsp;&nbsp;&nbsp;%4%5%6 </span>")
                        .arg(kCopyOn, N(v), N(i), vt, kCopyOff, t1);
            else
                row = QStringLiteral("<span id=\"Zqvbidvctnr%1\" class=\"Wqvvli%2\">%3%4%5%6 </span>")
                          .arg(N(v), N(i), kCopyOn, vt, kCopyOff, t1);
            // A copy-on marker directly followed by copy-off encloses nothing, so the pair is
            // dropped.
            row.remove(emptyCopy);
            return row + kPageCrLf2;
        }

        QString s;
        // The border style goes into every cell of the row, which makes the line run across the
        // whole table.
        if (separatorCame)
            s = QStringLiteral("border-top:1px solid ") + WebColor(LightenRgb(Rgb(View.TextColor), 155)) +
                u';';
        const QString c1 = TextCell(s, Bible, v);
        const QString c2 = TextCell(s, Compare, v);
        // The texts go in through one arg() call, which does not scan inserted text again; with
        // chained calls a "%1" in a verse would be taken for a hole. The compare cell is written
        // even when empty, so each row has the same four columns, margin included.
        QString cells =
            QStringLiteral("<td id=\"Yqvbidvttd%1\" style=\"%2width:1%\">%3%4%5</td>%6%7</td>%8%9</td>")
                .arg(N(v), s, kCopyOn, vt, kCopyOff, c1, t1, c2, t2);
        cells.remove(emptyCopy);
        QString row;
        if (m.isEmpty())
            row =
                QStringLiteral("%1<tr id=\"Zqvbidvctnr%2\" class=\"Wqvvli%3\">%4<td class=\"Eqvtblvsmargin\" "
                               "style=\"%5\"></td></tr>")
                    .arg(kPageCrLf2, N(v), N(i), cells, s);
        else {
            int book = 0, chapter = 0, verse = 0;
            Bible->GetReference(v, book, chapter, verse);
            row =
                QStringLiteral("%1<tr id=\"Zqvbidvctnr%2\" class=\"Wqvvli%3\">%4<td class=\"Eqvtblvsmargin\" "
                               "style=\"%5\"><!--qvms--><b>%6.</b> %7<!--qvme--></td></tr>")
                    .arg(kPageCrLf2, N(v), N(i), cells, s, N(verse), m);
        }
        return row + kPageCrLf2;
    }

    // The builder serves one Build call: letters and hit numbers go on from where they stand and
    // are not reset.
    const TVersePageRequest& R;
    const TVersePageContext& C;
    const TQVProperties& P;
    TPropertiesBibleView View;
    const TQVBibleModule* Bible = nullptr;
    const TQVBibleModule* Compare = nullptr;
    bool HasNodes = false;
    bool StringSearch = false;
    bool KeepBrackets = false;
    bool StripScripts = false;
    bool RedWordsOnly = false;
    bool StrongsKeys = false;
    bool MarginShown = false;
    bool CompareMode = false;
    bool KjvPair = false;
    QString FootnoteHex, StrongsHex, CommentHex, DictHex, KeyHex, TextHex;
    QString RedOpen, RedClose;
    TFootnoteLetters Letters;
    int KeyCount = 0;
};

} // namespace

std::array<TQVCommentaryModule*, kFavoriteModuleWidgetCount>
FavoriteCommentarySlots(const std::vector<TQVCommentaryModule*>& commentaries, const TQVProperties& props)
{
    std::array<TQVCommentaryModule*, kFavoriteModuleWidgetCount> slots{};
    // A later commentary with the same short title replaces an earlier one, and one commentary can
    // fill several slots. Slots that are disabled or match nothing stay null.
    for (TQVCommentaryModule* c : commentaries)
        for (int k = 0; k < kFavoriteModuleWidgetCount; ++k) {
            const TFavoriteModuleWidget& w = props.FavoriteModuleWidgets[k];
            if (w.Enabled && w.ModuleAbbr == c->ShortTitle())
                slots[k] = c;
        }
    return slots;
}

bool IsKJVStrongsPair(const TQVBibleModule* a, const TQVBibleModule* b, const TQVBibleModule* kjv,
                      const TQVBibleModule* kjvsl)
{
    if (!a || !b || !kjv || !kjvsl)
        return false;
    // Compares module pointers, not titles, and accepts the two in either order.
    return (a == kjv && b == kjvsl) || (a == kjvsl && b == kjv);
}

TVersePage BuildVersePage(const TVersePageRequest& request, const TVersePageContext& context,
                          const TQVProperties& props)
{
    // A fresh builder per call starts footnote letters at "a" and hit ids at skey0 on every page.
    return TVersePageBuilder(request, context, props).Build();
}
