/*
 * Finds the Strong's numbers that stand behind one English word in the KJV and lays them out as
 * HTML. EnglishStrongsVerses gets the verses, ScanEnglishStrongs drops those outside the wanted
 * testament and passes each remaining text in lower case to ScanEnglishStrongsVerse, which files
 * the phrase around the word under the number of the marker that follows it. The scan object
 * carries these results to EnglishStrongsReport, which only reads them. The report needs no Bible,
 * and works without word data or lexicons, leaving texts blank or showing a notice.
 */
#include "tools/strongsindex/EnglishStrongsIndex.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "platform/Regex.h"
#include "platform/StringList.h"
#include "render/html/StrongsDefinition.h"

#include <QStringList>

namespace {

// Used both to read a marker and to pad a key, so both keep the same width.
constexpr int kMarkerDigits = 5;

bool IsAsciiLetter(QChar c)
{
    // ASCII only: digits, spaces, punctuation and accented letters all count as the end of a word.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool IsMarker(QChar c)
{
    return c.unicode() == kHebrewStrongsMark || c.unicode() == kGreekStrongsMark;
}

/// The text without its bracketed (italic) words and without "<<" and ">>".
QString WithoutItalicsAndQuotes(QString Text)
{
    // After a removal the rest of the text moves up to `open`, so the search resumes there. A "["
    // without its "]" loses only itself, and the words after it stay.
    for (qsizetype open = Text.indexOf(QLatin1Char('[')); open >= 0; open = Text.indexOf(QLatin1Char('['), open)) {
        const qsizetype close = Text.indexOf(QLatin1Char(']'), open);
        Text.remove(open, close < 0 ? 1 : close - open + 1);
    }
    Text.remove(QStringLiteral("<<"));
    Text.remove(QStringLiteral(">>"));
    return Text;
}

/// The number of the marker at `At`: its five digits, or -1 when they are not all there.
int MarkerNumber(const QString& Text, qsizetype At)
{
    // The last digit stands at At + 5 and must lie inside the text: a marker at 26 needs a size of
    // at least 32.
    if (At + kMarkerDigits >= Text.size())
        return -1;
    int number = 0;
    for (int i = 1; i <= kMarkerDigits; ++i) {
        const QChar c = Text[At + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

QString NoDefinitionNotice(bool Hebrew)
{
    return Hebrew ? QStringLiteral("[No definition: the Hebrew lexicon is not installed.]")
                  : QStringLiteral("[No definition: the Greek lexicon is not installed.]");
}

QString Definition(const TQVDictionaryModule* Lexicon, int Number, bool Hebrew)
{
    // A missing lexicon gives a visible notice, while a number outside an installed lexicon gives
    // an empty definition.
    if (!Lexicon)
        return NoDefinitionNotice(Hebrew);
    if (Number < 1 || Number > int(Lexicon->EntryCount()))
        return {};
    // The lexicons' short definitions keep line breaks and links to other numbers: the report shows
    // their words only.
    static const TRegex kLeftTags(QStringLiteral("<br\\s*/?>|</?a\\b[^>]*>"), TRegex::roCaseless);
    // Entries count from 0, so number 1 is entry 0. Each tag becomes a space, or the words on both
    // sides of a line break would run together; simplified() then folds the extra spaces. Escaping
    // comes last, so that the tag pattern sees real angle brackets.
    const QString plain =
        kLeftTags.Replace(StrongsDefinitionPlainText(Lexicon->GetEntryText(Number - 1)), QStringLiteral(" "));
    return plain.simplified().toHtmlEscaped();
}

/// The reference tag of a phrase's verses: each verse once, at most kMaxEnglishStrongsVerseLinks,
/// " ..." after a cut list.
QString VerseLinkList(const std::vector<int>& Verses)
{
    // Verses are written in hexadecimal, each with a comma, and the last comma is then turned into
    // ">": 1, 1, 26 gives "<vrl:1,1A> </vrl>". This needs at least one verse, which the scan
    // ensures by making a phrase only when it adds a verse.
    QString list = QStringLiteral("<vrl:");
    int written = 0;
    int previous = -1;
    bool cut = false;
    for (const int verse : Verses) {
        // Only neighbours are compared, so equal verses must stand together. The test comes before
        // the limit, so that a repeat of the 19th verse does not mark the list as cut.
        if (verse == previous)
            continue;
        if (written == kMaxEnglishStrongsVerseLinks) {
            cut = true;
            break;
        }
        list += QString::number(verse, 16).toUpper() + QLatin1Char(',');
        previous = verse;
        ++written;
    }
    list.back() = QLatin1Char('>');
    list += QStringLiteral(" </vrl>");
    if (cut)
        list += QStringLiteral(" ...");
    return list;
}

} // namespace

bool TPhraseLess::operator()(const QString& a, const QString& b) const
{
    return CompareStrings(a, b) < 0;
}

TVerseList EnglishStrongsVerses(const TQVBibleModule& KJV, const QString& Word)
{
    TQVSearchKeysData keys;
    return TQVBibleSearch(KJV).GetVersesWithWord(Word, {}, keys);
}

void ScanEnglishStrongsVerse(const QString& VerseText, const QString& Word, int Verse, TEnglishStrongsScan& Scan)
{
    // An empty word would match at every position.
    if (Word.isEmpty())
        return;
    const QString t = WithoutItalicsAndQuotes(VerseText);
    const qsizetype length = Word.size();
    qsizetype h = t.indexOf(Word);
    while (h >= 0) {
        const qsizetype after = h + length;
        // Only whole words count: "love" inside "loved" or "beloved" is passed over.
        if ((h > 0 && IsAsciiLetter(t[h - 1])) || (after < t.size() && IsAsciiLetter(t[after]))) {
            h = t.indexOf(Word, after);
            continue;
        }
        // The phrase begins after the marker before the word (or at the text's start), at a letter.
        qsizetype p = h - 1;
        while (p >= 0 && !IsMarker(t[p]))
            --p;
        // Skips the earlier marker and its digits, without running past the end. With M for a
        // marker, "in the beginningM07225 godM00430" and the word "god": the marker at 16 puts p
        // at 22, and the next loop moves it to the "g" at 23.
        p = p < 0 ? 0 : std::min(p + 1 + kMarkerDigits, t.size());
        while (p < t.size() && !IsAsciiLetter(t[p]))
            ++p;
        // The Greek mark is looked for only when no Hebrew mark follows.
        qsizetype m = t.indexOf(QChar(kHebrewStrongsMark), p);
        if (m < 0)
            m = t.indexOf(QChar(kGreekStrongsMark), p);
        if (m < 0)
            return; // no number follows: nothing more from this verse
        const int number = MarkerNumber(t, m);
        // Walks back over spaces and punctuation, so the phrase ends at a letter.
        qsizetype q = m - 1;
        while (q >= p && !IsAsciiLetter(t[q]))
            --q;
        if (number >= 0 && q >= p) {
            // The leading digit keeps equal Hebrew and Greek numbers apart, and the padding makes
            // text order the same as number order: Hebrew 430 becomes "000430".
            const QString key = QLatin1Char(t[m].unicode() == kHebrewStrongsMark ? '0' : '1') +
                                QStringLiteral("%1").arg(number, kMarkerDigits, 10, QLatin1Char('0'));
            Scan.Keys[key][t.mid(p, q - p + 1).toUpper()].push_back(Verse);
        }
        // Goes on behind this marker, so a word standing twice before one marker is counted once.
        h = t.indexOf(Word, m + 1);
    }
}

TEnglishStrongsScan ScanEnglishStrongs(const TQVBibleModule& KJV, const QString& Word, const TVerseList& Verses,
                                       int Books)
{
    TEnglishStrongsScan scan;
    for (const int v : Verses) {
        // Tested before each verse, so one verse can carry the total past the limit: 49 numbers
        // plus 3 new ones gives 52, and the scan stops at the next verse. Truncated is set only
        // when the list still has a verse left.
        if (int(scan.Keys.size()) > kMaxEnglishStrongsKeys - 1) {
            scan.Truncated = true;
            break;
        }
        if ((Books == esbOldTestament && v > kLastOldTestamentVerse) ||
            (Books == esbNewTestament && v <= kLastOldTestamentVerse))
            continue;
        if (v < 1 || v > KJV.NumberOfVerses())
            continue;
        // Lower-casing lets the lower-case Word match capitals in the verse.
        const QString text = KJV.GetVerseText(v, true, false, false, false, false, false).toLower();
        ScanEnglishStrongsVerse(text, Word, v, scan);
    }
    return scan;
}

QString EnglishStrongsReport(const TEnglishStrongsScan& Scan, int Books, const TQVStrongsDataModule* Data,
                             const TQVDictionaryModule* HebLex, const TQVDictionaryModule* GrkLex)
{
    QStringList lines;
    lines << QStringLiteral("<ul>");
    for (const auto& [key, phrases] : Scan.Keys) {
        // Undoes the key: "000430" gives 430 and Hebrew.
        const int n = key.mid(1).toInt();
        const bool hebrew = key.startsWith(QLatin1Char('0'));
        // Counts occurrences, not verses: a verse holding the phrase twice adds two here but is
        // linked once.
        std::size_t total = 0;
        for (const auto& [phrase, verses] : phrases)
            total += verses.size();
        const auto text = [&](QString (TQVStrongsDataModule::*Lookup)(int) const) {
            return Data ? (Data->*Lookup)(n).toHtmlEscaped() : QString();
        };
        QString heading;
        QString definition;
        if (hebrew) {
            // n fills %1, the call with four strings fills %2 to %5, and total takes %6.
            heading = QStringLiteral("<b>H%1</b> <span class=\"%2\">%3</span> %4 <i>%5</i> (%6)")
                          .arg(n)
                          .arg(QStringLiteral("qvunicodehebrew"), text(&TQVStrongsDataModule::HebrewWordU),
                               text(&TQVStrongsDataModule::HebrewTranslit), text(&TQVStrongsDataModule::HebrewPron))
                          .arg(total);
            definition = Definition(HebLex, n, true);
        } else {
            heading = QStringLiteral("<b>G%1 <span class=\"%2\">%3</span></b> %4 <i>%5</i> (%6)")
                          .arg(n)
                          .arg(QStringLiteral("qvunicodegreek"), text(&TQVStrongsDataModule::GreekWordU),
                               text(&TQVStrongsDataModule::GreekTranslit), text(&TQVStrongsDataModule::GreekPron))
                          .arg(total);
            definition = Definition(GrkLex, n, false);
        }
        // Both texts go in with one call, so a percent sign in the heading is not taken for a
        // place to fill.
        lines << QStringLiteral("<p><li>%1<br>%2<font size=-1><ul>").arg(heading, definition);
        for (const auto& [phrase, verses] : phrases)
            lines << QStringLiteral("<li>%1 (%2)<br>%3</li>")
                         .arg(phrase.toHtmlEscaped())
                         .arg(verses.size())
                         .arg(VerseLinkList(verses));
        lines << QStringLiteral("</ul></font></li></p>");
    }
    lines << QStringLiteral("</ul>");
    // The advice to choose one Testament is given only when both were searched.
    if (Scan.Truncated)
        lines.prepend(Books == esbBoth
                          ? QStringLiteral("<br><b>Results truncated. Try a less common word or limit your "
                                           "search to one Testament.</b><br>")
                          : QStringLiteral("<br><b>Results truncated. Try a less common word.</b><br>"));
    if (Scan.Keys.empty())
        lines << (Books == esbOldTestament   ? QStringLiteral("<b>No results found in the Old Testament.</b>")
                  : Books == esbNewTestament ? QStringLiteral("<b>No results found in the New Testament.</b>")
                                             : QStringLiteral("<b>No results found.</b>"));
    return lines.join(QStringLiteral("\r\n"));
}
