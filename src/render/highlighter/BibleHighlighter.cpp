/*
 * Keeps word highlights in nested maps, from version to verse to word index, and carries them
 * between rendered HTML, user selections and a data file. MarkupVerseHTML wraps each word in a
 * span whose id holds verse, version and index; the HTML of a selection brings those ids back, and
 * ParseSelectedWords turns them into map keys for the methods that set, clear or measure. The word
 * index ties both directions together, so it holds only as long as VerseWords numbers the same
 * text the same way. Loading replaces the whole map, and writing encodes it in full.
 */
#include "render/highlighter/BibleHighlighter.h"

#include "modules/common/TryFileAccessRoutines.h"
#include "modules/settings/QVProperties.h"
#include "modules/words/QVParseWords.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileKind.h"
#include "render/highlighter/HighlighterFile.h"

#include <QFile>

#include <limits>

namespace {

// The pattern in the constructor spells out the same prefix, so both must change together;
// otherwise selections yield no words.
const QString kSpanIdPrefix = QStringLiteral("qv_vw_");

/// One word of a verse's HTML: [Start, End) in UTF-16 code units.
struct TWordSpan
{
    qsizetype Start;
    qsizetype End;
};

/// The words of one verse's HTML as MarkupVerseHTML numbers them: tags are no words, and text from
/// a "{" to the next "}" is no word (blanked in a copy, so that positions stay those of `html`).
std::vector<TWordSpan> VerseWords(const QString& html)
{
    QString copy = html;
    for (qsizetype open = copy.indexOf(QLatin1Char('{')); open >= 0;) {
        const qsizetype close = copy.indexOf(QLatin1Char('}'), open);
        // A "{" without a closing "}" hides nothing: the text after it still counts as words.
        if (close < 0)
            break;
        for (qsizetype i = open; i <= close; ++i)
            copy[i] = QLatin1Char(' ');
        open = copy.indexOf(QLatin1Char('{'), close + 1);
    }
    QStringList words;
    TQVParsedStringLocations locations;
    SplitTextIntoWords(copy, WordSeparators, words, locations, true, false);
    std::vector<TWordSpan> spans;
    spans.reserve(std::size_t(words.size()));
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Locations count from 1 and spans from 0: a five-letter word at location 1 becomes [0,
        // 5).
        const qsizetype start = locations[std::size_t(i)] - 1;
        spans.push_back(TWordSpan{start, start + words[i].size()});
    }
    return spans;
}

// The enum value is the index into the table, so the words must stay in the order of
// TBHBorderStyle. A value above hbstOutset gives an empty word instead of reading past the end.
const char* BorderStyleWord(TBHBorderStyle style)
{
    static const char* const kWords[] = {"none",   "dotted", "dashed", "solid", "double",
                                         "groove", "ridge",  "inset",  "outset"};
    return style <= hbstOutset ? kWords[style] : "";
}

} // namespace

// The three groups are verse, version and word index: "qv_vw_23145_KJV_4" gives 23145, "KJV" and
// 4. The pattern has to follow the ids that MarkupVerseHTML writes.
TBibleHighlighter::TBibleHighlighter(const QString& FriendlyName)
    : FFriendlyName(FriendlyName), SelTextParse(QStringLiteral("qv_vw_(\\d{1,5})_(\\S{1,10})_(\\d{1,5})"),
                                                TRegex::roCaseless | TRegex::roMultiline | TRegex::roNoUtf)
{
}

TBibleHighlighter::~TBibleHighlighter() = default;

void TBibleHighlighter::Clear()
{
    // Only the highlights go; the friendly name stays.
    FVersionHighlighters.clear();
}

void TBibleHighlighter::ClearHighlighting(const QString& Version)
{
    FVersionHighlighters.erase(Version);
}

void TBibleHighlighter::ClearHighlighting(const QString& Version, int VerseNum)
{
    ClearHighlighting(Version, VerseNum, VerseNum);
}

void TBibleHighlighter::ClearHighlighting(const QString& Version, int VerseNumFirst, int VerseNumLast)
{
    // A reversed range must stop here: with verses marked between the two numbers, the lower bound
    // would lie behind the upper one and erase would get an invalid range.
    if (VerseNumLast < VerseNumFirst)
        return;
    const auto version = FVersionHighlighters.find(Version);
    if (version == FVersionHighlighters.end())
        return;
    TBHVerseHighlights& verses = version->second;
    // Both ends are included: lower_bound finds the first verse not below VerseNumFirst,
    // upper_bound the first one beyond VerseNumLast.
    verses.erase(verses.lower_bound(VerseNumFirst), verses.upper_bound(VerseNumLast));
    // ContainsMarkup(Version) and MarkupExists test only for the presence of a version entry, so
    // one without verses must not stay behind.
    if (verses.empty())
        FVersionHighlighters.erase(version);
}

void TBibleHighlighter::ClearHighlightingFromSelection(const QString& RawSelText)
{
    TBHSelectedWordInfoArray words;
    ParseSelectedWords(RawSelText, words);
    for (const TBHSelectedWordInfo& word : words) {
        // Looked up with find, not with [], so that clearing an unmarked word creates no empty
        // entries.
        const auto version = FVersionHighlighters.find(word.Version);
        if (version == FVersionHighlighters.end())
            continue;
        const auto verse = version->second.find(word.VerseNum);
        if (verse == version->second.end())
            continue;
        verse->second.erase(word.WordIndex);
        // Empty levels are removed from the inside out. SetHighlightingFromSelection differs here,
        // as it leaves the emptied verse in place.
        if (verse->second.empty())
            version->second.erase(verse);
        if (version->second.empty())
            FVersionHighlighters.erase(version);
    }
}

void TBibleHighlighter::SetHighlightingFromSelection(const QString& RawSelText,
                                                     const TBHHighlightProperties& HighlightProps,
                                                     TBHReplacements Replacements)
{
    const bool emptyProps = PropertiesEmpty(&HighlightProps);
    TBHSelectedWordInfoArray words;
    ParseSelectedWords(RawSelText, words);
    for (const TBHSelectedWordInfo& word : words) {
        // The verse (and version) entry stays even when its last word goes: see the header.
        TBHWordHighlights& verseWords = FVersionHighlighters[word.Version][word.VerseNum];
        const auto existing = verseWords.find(word.WordIndex);
        // A word without a highlight takes all of HighlightProps, whatever Replacements asks for;
        // an existing highlight is overwritten whole only with hbReplaceAll. Empty properties
        // erase the word, so no blank highlight is stored.
        if (Replacements.Contains(hbReplaceAll) || existing == verseWords.end()) {
            if (emptyProps)
                verseWords.erase(word.WordIndex);
            else
                verseWords[word.WordIndex] = HighlightProps;
            continue;
        }
        // Merged in a copy: only the fields named in Replacements are taken over, the others keep
        // their old values. If nothing remains set after the merge, the word is erased like one
        // given empty properties.
        TBHHighlightProperties props = existing->second;
        if (Replacements.Contains(hbReplaceBackColor))
            props.BackColorRGB = HighlightProps.BackColorRGB;
        if (Replacements.Contains(hbReplaceTextColor))
            props.TextColorRGB = HighlightProps.TextColorRGB;
        if (Replacements.Contains(hbReplaceBorderColor))
            props.BorderColorRGB = HighlightProps.BorderColorRGB;
        if (Replacements.Contains(hbReplaceBorderSides))
            props.BorderSides = HighlightProps.BorderSides;
        if (Replacements.Contains(hbReplaceBorderStyle))
            props.BorderStyle = HighlightProps.BorderStyle;
        if (PropertiesEmpty(&props))
            verseWords.erase(existing);
        else
            existing->second = props;
    }
}

bool TBibleHighlighter::ContainsMarkup(const QString& Version) const
{
    return FVersionHighlighters.count(Version) != 0;
}

bool TBibleHighlighter::ContainsMarkup(const QString& Version, int VerseNum) const
{
    return ContainsMarkup(Version, TVerseRange{VerseNum, VerseNum});
}

bool TBibleHighlighter::ContainsMarkup(const QString& Version, TVerseRange VerseRange) const
{
    if (VerseRange.Last < VerseRange.First)
        return false;
    const auto version = FVersionHighlighters.find(Version);
    if (version == FVersionHighlighters.end())
        return false;
    // The first marked verse at or after First decides. With verses 5 and 20 marked, the range 6
    // to 10 lands on 20, which is past Last, so the answer is false. A verse entry whose words are
    // all gone still counts as marked.
    const auto verse = version->second.lower_bound(VerseRange.First);
    return verse != version->second.end() && verse->first <= VerseRange.Last;
}

bool TBibleHighlighter::MarkupExists() const
{
    return !FVersionHighlighters.empty();
}

// The verses come out in ascending order, as the map keeps them, and include verses left without
// words by SetHighlightingFromSelection.
void TBibleHighlighter::GetMarkedVerses(std::vector<int>& List, const QString& Version) const
{
    List.clear();
    const auto version = FVersionHighlighters.find(Version);
    if (version == FVersionHighlighters.end())
        return;
    List.reserve(version->second.size());
    for (const auto& [verse, words] : version->second)
        List.push_back(verse);
}

// The pointer leads into the map itself, so it must not be kept across a clear or a load. Null
// means there is no entry; an entry may also be an empty map, so callers need to check for both.
const TBHWordHighlights* TBibleHighlighter::GetHilighterData(const QString& Version, int VerseNum) const
{
    const auto version = FVersionHighlighters.find(Version);
    if (version == FVersionHighlighters.end())
        return nullptr;
    const auto verse = version->second.find(VerseNum);
    return verse == version->second.end() ? nullptr : &verse->second;
}

TVerseRange TBibleHighlighter::GetSelectionVerseRange(const QString& RawSelText) const
{
    TBHSelectedWordInfoArray words;
    ParseSelectedWords(RawSelText, words);
    // Verses start at 1, so 0 to 0 cannot be mistaken for a real range.
    if (words.empty())
        return TVerseRange{0, 0};
    TVerseRange range{words.front().VerseNum, words.front().VerseNum};
    // Takes the lowest and highest verse over all versions in the selection; verses between them
    // need not be selected themselves.
    for (const TBHSelectedWordInfo& word : words) {
        range.First = std::min(range.First, word.VerseNum);
        range.Last = std::max(range.Last, word.VerseNum);
    }
    return range;
}

void TBibleHighlighter::ParseSelectedWords(const QString& RawSelText, TBHSelectedWordInfoArray& Words) const
{
    Words.clear();
    // The pattern counts bytes of UTF-8 (a title of at most 10 bytes), so it runs over the UTF-8
    // bytes widened one to one into code units; a captured title is narrowed back and decoded. The
    // title is delimited by "_", which no byte of a multi-byte character equals, so it is always
    // whole UTF-8.
    const QString bytes = QString::fromLatin1(RawSelText.toUtf8());
    for (const TRegexMatch& match : SelTextParse.MatchAll(bytes)) {
        // At most five digits reach toInt, so it cannot overflow. A number such as 99999 does
        // match the pattern and is left to the range check below.
        const int verse = match.Captured(1).toInt();
        const int index = match.Captured(3).toInt();
        // The data file keeps a verse of 1..31102 and a 16-bit word index; nothing else is a word
        // of a rendered Bible page.
        if (verse < 1 || verse > kStandardVerseCount || index > std::numeric_limits<std::uint16_t>::max())
            continue;
        Words.push_back(TBHSelectedWordInfo{QString::fromUtf8(match.Captured(2).toLatin1()), verse, index});
    }
}

bool TBibleHighlighter::PropertiesEmpty(const TBHHighlightProperties* PtrHighlightProps) const
{
    return SameProperties(FEmptyHighlightProps, PtrHighlightProps);
}

bool TBibleHighlighter::SameProperties(const TBHHighlightProperties* PtrHighlightProps1,
                                       const TBHHighlightProperties* PtrHighlightProps2)
{
    return *PtrHighlightProps1 == *PtrHighlightProps2;
}

bool TBibleHighlighter::SameProperties(const TBHHighlightProperties& HighlightProps1,
                                       const TBHHighlightProperties* PtrHighlightProps2)
{
    return HighlightProps1 == *PtrHighlightProps2;
}

QString TBibleHighlighter::HighlightPropertiesToCSS(const TBHHighlightProperties& Props)
{
    const QString style = QLatin1String(BorderStyleWord(Props.BorderStyle));
    QString css;
    // A background of -1 means none, so no colour is written for it.
    if (Props.BackColorRGB != -1)
        css += QStringLiteral("background-color:#%1;").arg(ColorToHtmlHex(Props.BackColorRGB));
    const QString border = QStringLiteral("#") + ColorToHtmlHex(Props.BorderColorRGB);
    // A solid bottom border gives "border-bottom:2px solid #" and the colour's hex digits.
    if (Props.BorderSides == hbsBottom)
        css += QStringLiteral("border-bottom:%1px %2 %3;").arg(2).arg(style, border);
    else if (Props.BorderSides == hbsAll)
        css += QStringLiteral("border:%1px %2 %3;").arg(2).arg(style, border);
    if (Props.BorderSides != hbsNone)
        css += QStringLiteral("line-height:1.75;");
    // Padding goes only with a background or border, so properties that set neither give an empty
    // string.
    if (!css.isEmpty())
        css += QStringLiteral("padding-left:0.15em;padding-right:0.15em;");
    return css;
}

// Works in two passes over the same verse: first the style spans around highlighted runs, then an
// id span around each word. The id spans therefore end up inside the style spans, and a run can be
// styled without being cut at each word.
void TBibleHighlighter::MarkupVerseHTML(QString& HTML, int VerseNum, const QString& Version) const
{
    // The version goes into the id attribute unescaped, where a quote or ">" would break the tag.
    // Such a verse is left entirely unchanged, without highlights too.
    if (Version.contains(QLatin1Char('>')) || Version.contains(QLatin1Char('"')))
        return;

    // Runs of neighbouring highlighted words with the same highlight share one style span, which
    // so also covers the blanks and punctuation between them.
    const TBHWordHighlights* highlights = GetHilighterData(Version, VerseNum);
    if (highlights && !highlights->empty()) {
        const std::vector<TWordSpan> words = VerseWords(HTML);
        const int count = int(words.size());
        QString out;
        out.reserve(HTML.size() + 64);
        qsizetype copied = 0;
        // Looks up each word number in the map, so stored indexes beyond the verse's last word
        // have no effect.
        for (int first = 0; first < count;) {
            const auto props = highlights->find(first);
            if (props == highlights->end()) {
                ++first;
                continue;
            }
            int last = first;
            // Extends the run while the next word carries an equal highlight. If words 3, 4 and 5
            // are alike and 6 differs, last stops at 5, one span covers all three, and the search
            // resumes at 6.
            for (; last + 1 < count; ++last) {
                const auto next = highlights->find(last + 1);
                if (next == highlights->end() || !(next->second == props->second))
                    break;
            }
            out += QStringView(HTML).mid(copied, words[std::size_t(first)].Start - copied);
            out += QStringLiteral("<span style=\"") + HighlightPropertiesToCSS(props->second) +
                   QStringLiteral("\">");
            out += QStringView(HTML).mid(words[std::size_t(first)].Start,
                                         words[std::size_t(last)].End - words[std::size_t(first)].Start);
            out += QStringLiteral("</span>");
            // HTML before this position is already in the output; the next copy starts here, so
            // the text between runs is kept exactly once.
            copied = words[std::size_t(last)].End;
            first = last + 1;
        }
        out += QStringView(HTML).mid(copied);
        HTML = std::move(out);
    }

    // Every word gets a span whose id names it; a selection's HTML carries these ids back.
    const std::vector<TWordSpan> words = VerseWords(HTML);
    const QString idStart = QStringLiteral("<span id=\"") + kSpanIdPrefix + QString::number(VerseNum) +
                            QLatin1Char('_') + Version + QLatin1Char('_');
    QString out;
    out.reserve(HTML.size() + qsizetype(words.size()) * (idStart.size() + 16));
    qsizetype copied = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        out += QStringView(HTML).mid(copied, words[i].Start - copied);
        out += idStart;
        out += QString::number(i);
        out += QStringLiteral("\">");
        out += QStringView(HTML).mid(words[i].Start, words[i].End - words[i].Start);
        out += QStringLiteral("</span>");
        copied = words[i].End;
    }
    // Adds what follows the last word, or the whole text when the verse has no words.
    out += QStringView(HTML).mid(copied);
    HTML = std::move(out);
}

const QString TBibleHighlighter::kWordSpanHolderAttribute = QStringLiteral("data-qvwords");

// Strips the word spans from the HTML and wraps the rest in one span, whose attribute keeps the
// full original in escaped form. The displayed text thus carries far fewer elements, while the
// word ids can still be recovered from the attribute. HTML without word spans is returned as it
// is, with no wrapper.
QString TBibleHighlighter::HoldWordSpans(const QString& HTML)
{
    const QString wordOpen = QStringLiteral("<span id=\"") + kSpanIdPrefix;
    if (!HTML.contains(wordOpen))
        return HTML;
    QString text;
    text.reserve(HTML.size());
    // The span elements open at each tag, innermost last: true for a word span, whose end tag goes
    // with it. Spans of other markup (highlight styles, the verse formatting) stay.
    std::vector<bool> spans;
    qsizetype copied = 0;
    qsizetype at = HTML.indexOf(u'<');
    while (at >= 0) {
        const QStringView rest = QStringView(HTML).mid(at);
        // Comments are stepped over whole, so that a span tag inside one does not upset the
        // pairing. An unclosed comment or tag ends the scan, and the remaining text is copied
        // unchanged.
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = HTML.indexOf(QLatin1String("-->"), at + 4);
            if (end < 0)
                break;
            at = HTML.indexOf(u'<', end + 3);
            continue;
        }
        const qsizetype close = HTML.indexOf(u'>', at);
        if (close < 0)
            break;
        const QStringView tag = QStringView(HTML).mid(at, close + 1 - at);
        bool drop = false;
        // Matches exactly the opening that MarkupVerseHTML writes; other spans fall to the next
        // test.
        if (tag.startsWith(wordOpen)) {
            spans.push_back(true);
            // The character after the name is checked so that a longer tag name beginning with
            // "span" is not counted as a span.
            drop = true;
        } else if (tag.size() > 5 && tag.left(5).compare(u"<span", Qt::CaseInsensitive) == 0 &&
                   (tag[5] == u'>' || tag[5] == u'/' || tag[5].isSpace())) {
            spans.push_back(false);
        } else if (tag.compare(u"</span>", Qt::CaseInsensitive) == 0 && !spans.empty()) {
            // An end tag shares the fate of its opening tag. For a word span inside a style span
            // the stack holds false, true: the first end tag pops true and is dropped, the second
            // pops false and stays. An end tag with nothing open is kept.
            drop = spans.back();
            spans.pop_back();
        }
        if (drop) {
            // Copies the text up to the dropped tag and resumes behind it; kept tags need no step
            // of their own, as they lie within the copied stretches.
            text += QStringView(HTML).mid(copied, at - copied);
            copied = close + 1;
        }
        at = HTML.indexOf(u'<', close + 1);
    }
    text += QStringView(HTML).mid(copied);
    // toHtmlEscaped also escapes double quotes, without which the attribute would end at the first
    // quote in the page.
    return QStringLiteral("<span ") + kWordSpanHolderAttribute + QStringLiteral("=\"") +
           HTML.toHtmlEscaped() + QStringLiteral("\">") + text + QStringLiteral("</span>");
}

void TBibleHighlighter::LoadFromFile(const QString& AFileName)
{
    // An empty argument falls back to FFileName; a name given here is used for this load only and
    // not remembered.
    const QString fileName = AFileName.isEmpty() ? FFileName : AFileName;
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("No file name specified"));
    const TRegularFileRead read = ReadRegularFile(fileName, kMaxHighlighterFileSize);
    if (!read)
        throw Exception(QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, read.Why));
    LoadFromBytes(read.Bytes, fileName);
}

void TBibleHighlighter::LoadFromBytes(const QByteArray& Bytes, const QString& AFileName)
{
    // Decoded into a local first, so an exception while decoding leaves the current name and
    // highlights untouched. Afterwards both are replaced, not merged.
    THighlighterFileContent content = DecodeHighlighterFile(
        TByteView(reinterpret_cast<const std::uint8_t*>(Bytes.constData()), std::uint64_t(Bytes.size())),
        AFileName);
    FFriendlyName = std::move(content.FriendlyName);
    FVersionHighlighters = std::move(content.Versions);
}

void TBibleHighlighter::WriteToFile()
{
    WriteToFile(FFileName);
}

void TBibleHighlighter::WriteToFile(const QString& AFileName)
{
    const QString fileName = AFileName.isEmpty() ? FFileName : AFileName;
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("No file name specified"));
    // Runs before the encoding, so changes the callback makes to the highlights still reach the
    // file. It also runs before the write can fail, so it does not mean that the save succeeded.
    if (FOnSave)
        FOnSave();
    TAtomicWriteOptions options;
    options.TempFileName = GetUniqueTempFileName;
    options.RenameFailedMessage = [](const QString& tempFileName, const QString& dataFileName,
                                     const QString& error) {
        // One arg call fills all the places at once, so a path that itself contains "%2" is not
        // substituted again.
        return QStringLiteral("Unable to move the new highlighter data file \"%1\" into place as \"%2\" "
                              "(%3); the new data is kept in \"%1\".")
            .arg(tempFileName, dataFileName, error);
    };
    WriteFileAtomically(fileName, EncodeHighlighterFile(FFriendlyName, FVersionHighlighters), options);
}
