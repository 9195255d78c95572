/*
 * Turns HTML into the plain text a reader would see, with smaller helpers for the same kind of
 * text. The main walk goes through the markup once, gathers decoded characters in a pending string
 * and hands them to a collector at each tag, so that text and line-break demands arrive in
 * document order. The collector holds back collapsible white space and required breaks until later
 * output needs them, which is how runs merge and trailing ones vanish. Character references, in
 * markup or in plain strings, go through one decoder that looks names up by bisection in a sorted
 * table. The element replacement and the transcription decoding stand apart from this path and
 * work by plain string search.
 */
#include "render/html/HtmlText.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// One row of the reference table: the name without its "&" and ";", and the single code point it
// gives. Case matters, so "Dagger" and "dagger" are different rows.
struct TEntity
{
    std::u16string_view Name;
    char32_t Code;
};

/// The named character references of HTML 4, sorted by name (ordinal) for bisection.
constexpr TEntity kEntities[] = {
    {u"AElig", 0x00C6},   {u"Aacute", 0x00C1},   {u"Acirc", 0x00C2},   {u"Agrave", 0x00C0},
    {u"Alpha", 0x0391},   {u"Aring", 0x00C5},    {u"Atilde", 0x00C3},  {u"Auml", 0x00C4},
    {u"Beta", 0x0392},    {u"Ccedil", 0x00C7},   {u"Chi", 0x03A7},     {u"Dagger", 0x2021},
    {u"Delta", 0x0394},   {u"ETH", 0x00D0},      {u"Eacute", 0x00C9},  {u"Ecirc", 0x00CA},
    {u"Egrave", 0x00C8},  {u"Epsilon", 0x0395},  {u"Eta", 0x0397},     {u"Euml", 0x00CB},
    {u"Gamma", 0x0393},   {u"Iacute", 0x00CD},   {u"Icirc", 0x00CE},   {u"Igrave", 0x00CC},
    {u"Iota", 0x0399},    {u"Iuml", 0x00CF},     {u"Kappa", 0x039A},   {u"Lambda", 0x039B},
    {u"Mu", 0x039C},      {u"Ntilde", 0x00D1},   {u"Nu", 0x039D},      {u"OElig", 0x0152},
    {u"Oacute", 0x00D3},  {u"Ocirc", 0x00D4},    {u"Ograve", 0x00D2},  {u"Omega", 0x03A9},
    {u"Omicron", 0x039F}, {u"Oslash", 0x00D8},   {u"Otilde", 0x00D5},  {u"Ouml", 0x00D6},
    {u"Phi", 0x03A6},     {u"Pi", 0x03A0},       {u"Prime", 0x2033},   {u"Psi", 0x03A8},
    {u"Rho", 0x03A1},     {u"Scaron", 0x0160},   {u"Sigma", 0x03A3},   {u"THORN", 0x00DE},
    {u"Tau", 0x03A4},     {u"Theta", 0x0398},    {u"Uacute", 0x00DA},  {u"Ucirc", 0x00DB},
    {u"Ugrave", 0x00D9},  {u"Upsilon", 0x03A5},  {u"Uuml", 0x00DC},    {u"Xi", 0x039E},
    {u"Yacute", 0x00DD},  {u"Yuml", 0x0178},     {u"Zeta", 0x0396},    {u"aacute", 0x00E1},
    {u"acirc", 0x00E2},   {u"acute", 0x00B4},    {u"aelig", 0x00E6},   {u"agrave", 0x00E0},
    {u"alefsym", 0x2135}, {u"alpha", 0x03B1},    {u"amp", 0x0026},     {u"and", 0x2227},
    {u"ang", 0x2220},     {u"aring", 0x00E5},    {u"asymp", 0x2248},   {u"atilde", 0x00E3},
    {u"auml", 0x00E4},    {u"bdquo", 0x201E},    {u"beta", 0x03B2},    {u"brvbar", 0x00A6},
    {u"bull", 0x2022},    {u"cap", 0x2229},      {u"ccedil", 0x00E7},  {u"cedil", 0x00B8},
    {u"cent", 0x00A2},    {u"chi", 0x03C7},      {u"circ", 0x02C6},    {u"clubs", 0x2663},
    {u"cong", 0x2245},    {u"copy", 0x00A9},     {u"crarr", 0x21B5},   {u"cup", 0x222A},
    {u"curren", 0x00A4},  {u"dArr", 0x21D3},     {u"dagger", 0x2020},  {u"darr", 0x2193},
    {u"deg", 0x00B0},     {u"delta", 0x03B4},    {u"diams", 0x2666},   {u"divide", 0x00F7},
    {u"eacute", 0x00E9},  {u"ecirc", 0x00EA},    {u"egrave", 0x00E8},  {u"empty", 0x2205},
    {u"emsp", 0x2003},    {u"ensp", 0x2002},     {u"epsilon", 0x03B5}, {u"equiv", 0x2261},
    {u"eta", 0x03B7},     {u"eth", 0x00F0},      {u"euml", 0x00EB},    {u"euro", 0x20AC},
    {u"exist", 0x2203},   {u"fnof", 0x0192},     {u"forall", 0x2200},  {u"frac12", 0x00BD},
    {u"frac14", 0x00BC},  {u"frac34", 0x00BE},   {u"frasl", 0x2044},   {u"gamma", 0x03B3},
    {u"ge", 0x2265},      {u"gt", 0x003E},       {u"hArr", 0x21D4},    {u"harr", 0x2194},
    {u"hearts", 0x2665},  {u"hellip", 0x2026},   {u"iacute", 0x00ED},  {u"icirc", 0x00EE},
    {u"iexcl", 0x00A1},   {u"igrave", 0x00EC},   {u"image", 0x2111},   {u"infin", 0x221E},
    {u"int", 0x222B},     {u"iota", 0x03B9},     {u"iquest", 0x00BF},  {u"isin", 0x2208},
    {u"iuml", 0x00EF},    {u"kappa", 0x03BA},    {u"lArr", 0x21D0},    {u"lambda", 0x03BB},
    {u"lang", 0x2329},    {u"laquo", 0x00AB},    {u"larr", 0x2190},    {u"lceil", 0x2308},
    {u"ldquo", 0x201C},   {u"le", 0x2264},       {u"lfloor", 0x230A},  {u"lowast", 0x2217},
    {u"loz", 0x25CA},     {u"lrm", 0x200E},      {u"lsaquo", 0x2039},  {u"lsquo", 0x2018},
    {u"lt", 0x003C},      {u"macr", 0x00AF},     {u"mdash", 0x2014},   {u"micro", 0x00B5},
    {u"middot", 0x00B7},  {u"minus", 0x2212},    {u"mu", 0x03BC},      {u"nabla", 0x2207},
    {u"nbsp", 0x00A0},    {u"ndash", 0x2013},    {u"ne", 0x2260},      {u"ni", 0x220B},
    {u"not", 0x00AC},     {u"notin", 0x2209},    {u"nsub", 0x2284},    {u"ntilde", 0x00F1},
    {u"nu", 0x03BD},      {u"oacute", 0x00F3},   {u"ocirc", 0x00F4},   {u"oelig", 0x0153},
    {u"ograve", 0x00F2},  {u"oline", 0x203E},    {u"omega", 0x03C9},   {u"omicron", 0x03BF},
    {u"oplus", 0x2295},   {u"or", 0x2228},       {u"ordf", 0x00AA},    {u"ordm", 0x00BA},
    {u"oslash", 0x00F8},  {u"otilde", 0x00F5},   {u"otimes", 0x2297},  {u"ouml", 0x00F6},
    {u"para", 0x00B6},    {u"part", 0x2202},     {u"permil", 0x2030},  {u"perp", 0x22A5},
    {u"phi", 0x03C6},     {u"pi", 0x03C0},       {u"piv", 0x03D6},     {u"plusmn", 0x00B1},
    {u"pound", 0x00A3},   {u"prime", 0x2032},    {u"prod", 0x220F},    {u"prop", 0x221D},
    {u"psi", 0x03C8},     {u"quot", 0x0022},     {u"rArr", 0x21D2},    {u"radic", 0x221A},
    {u"rang", 0x232A},    {u"raquo", 0x00BB},    {u"rarr", 0x2192},    {u"rceil", 0x2309},
    {u"rdquo", 0x201D},   {u"real", 0x211C},     {u"reg", 0x00AE},     {u"rfloor", 0x230B},
    {u"rho", 0x03C1},     {u"rlm", 0x200F},      {u"rsaquo", 0x203A},  {u"rsquo", 0x2019},
    {u"sbquo", 0x201A},   {u"scaron", 0x0161},   {u"sdot", 0x22C5},    {u"sect", 0x00A7},
    {u"shy", 0x00AD},     {u"sigma", 0x03C3},    {u"sigmaf", 0x03C2},  {u"sim", 0x223C},
    {u"spades", 0x2660},  {u"sub", 0x2282},      {u"sube", 0x2286},    {u"sum", 0x2211},
    {u"sup", 0x2283},     {u"sup1", 0x00B9},     {u"sup2", 0x00B2},    {u"sup3", 0x00B3},
    {u"supe", 0x2287},    {u"szlig", 0x00DF},    {u"tau", 0x03C4},     {u"there4", 0x2234},
    {u"theta", 0x03B8},   {u"thetasym", 0x03D1}, {u"thinsp", 0x2009},  {u"thorn", 0x00FE},
    {u"tilde", 0x02DC},   {u"times", 0x00D7},    {u"trade", 0x2122},   {u"uArr", 0x21D1},
    {u"uacute", 0x00FA},  {u"uarr", 0x2191},     {u"ucirc", 0x00FB},   {u"ugrave", 0x00F9},
    {u"uml", 0x00A8},     {u"upsih", 0x03D2},    {u"upsilon", 0x03C5}, {u"uuml", 0x00FC},
    {u"weierp", 0x2118},  {u"xi", 0x03BE},       {u"yacute", 0x00FD},  {u"yen", 0x00A5},
    {u"yuml", 0x00FF},    {u"zeta", 0x03B6},     {u"zwj", 0x200D},     {u"zwnj", 0x200C},
};

// Latin letters only, unlike QChar::isLetter, because a tag name must start with one: "<3" or "<é"
// stays text.
bool IsAsciiAlpha(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

/// Value of an ASCII digit in base 10 or 16, -1 for anything else.
int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    // A letter is valued as a hexadecimal digit first and then rejected by the base: 'b' gives 11,
    // which passes for base 16 and becomes -1 for base 10.
    return v < base ? v : -1;
}

// Appends `code` as UTF-16: one unit up to U+FFFF, a surrogate pair above it. U+1F600 becomes D83D
// DE00.
void AppendCodePoint(QString& out, char32_t code)
{
    // Zero, surrogates and values beyond Unicode become the replacement character, as browsers do.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    if (code >= 0x10000) {
        out += QChar::highSurrogate(code);
        out += QChar::lowSurrogate(code);
    } else {
        out += QChar(char16_t(code));
    }
}

/// Decodes the reference starting at `text[pos]` == '&'. On success appends the character(s),
/// advances `pos` past the reference and returns true.
bool DecodeReference(const QString& text, qsizetype& pos, QString& out)
{
    const qsizetype n = text.size();
    // `p` runs ahead while `pos` stays put, so that a failure further down leaves the caller at
    // the "&", which it then copies as plain text.
    qsizetype p = pos + 1;
    if (p < n && text[p] == QLatin1Char('#')) {
        ++p;
        const bool hex = p < n && (text[p] == QLatin1Char('x') || text[p] == QLatin1Char('X'));
        if (hex)
            ++p;
        const qsizetype start = p;
        char32_t code = 0;
        while (p < n) {
            const int digit = DigitValue(text[p], hex ? 16 : 10);
            if (digit < 0)
                break;
            // Capped one above the last code point, so that a long run of digits cannot overflow:
            // the largest step, 0x110000 * 16 + 15, is far below 2^32. Once reached, the cap holds
            // through further non-zero or zero digits, and AppendCodePoint turns it into the
            // replacement character.
            code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
            ++p;
        }
        // No digit followed, as in "&#;" or "&#x;", so nothing is consumed.
        if (p == start)
            return false;
        // The semicolon is optional after a number, "&#65 b" gives "A b", whereas a name below
        // must have one.
        if (p < n && text[p] == QLatin1Char(';'))
            ++p;
        AppendCodePoint(out, code);
        pos = p;
        return true;
    }
    const qsizetype start = p;
    // The longest name in the table has 8 characters ("thetasym"), so the limit of ten loses no
    // match and keeps the scan short after a lone "&".
    while (p < n && p - start < 10 && (IsAsciiAlpha(text[p]) || text[p].isDigit()))
        ++p;
    if (p == start || p >= n || text[p] != QLatin1Char(';'))
        return false;
    // The name is compared inside the buffer of `text`, without a copy; the view is used up before
    // anything is appended to `out`.
    const std::u16string_view name(reinterpret_cast<const char16_t*>(text.utf16()) + start,
                                   std::size_t(p - start));
    // The comparison is ordinal, with capitals before small letters, and must agree with the order
    // of the table: a row added out of place could be missed by the bisection.
    const auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                                     [](const TEntity& e, std::u16string_view key) { return e.Name < key; });
    // The bisection gives the first row that is not less than the name, which for an unknown name
    // is a neighbour or the end, hence the test for equality.
    if (it == std::end(kEntities) || it->Name != name)
        return false;
    AppendCodePoint(out, it->Code);
    pos = p + 1;
    return true;
}

// How far a tag sets apart the text on its two sides. HtmlToInnerText turns the value into a
// number of required line breaks.
enum class TBlockKind
{
    Inline,
    Block,     ///< one line break before and after
    Paragraph, ///< two line breaks before and after
};

// `tag` must be in lower case, as the names in the set are. An element missing from the set counts
// as inline and does not split the text; td and th are missing because the caller deals with cells
// before it asks here.
TBlockKind KindOf(const QString& tag)
{
    static const QSet<QString> blocks = {
        QStringLiteral("address"),    QStringLiteral("article"),  QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("body"),     QStringLiteral("caption"),
        QStringLiteral("center"),     QStringLiteral("dd"),       QStringLiteral("details"),
        QStringLiteral("dialog"),     QStringLiteral("dir"),      QStringLiteral("div"),
        QStringLiteral("dl"),         QStringLiteral("dt"),       QStringLiteral("fieldset"),
        QStringLiteral("figcaption"), QStringLiteral("figure"),   QStringLiteral("footer"),
        QStringLiteral("form"),       QStringLiteral("h1"),       QStringLiteral("h2"),
        QStringLiteral("h3"),         QStringLiteral("h4"),       QStringLiteral("h5"),
        QStringLiteral("h6"),         QStringLiteral("header"),   QStringLiteral("hgroup"),
        QStringLiteral("hr"),         QStringLiteral("html"),     QStringLiteral("legend"),
        QStringLiteral("li"),         QStringLiteral("listing"),  QStringLiteral("main"),
        QStringLiteral("menu"),       QStringLiteral("nav"),      QStringLiteral("ol"),
        QStringLiteral("pre"),        QStringLiteral("section"),  QStringLiteral("summary"),
        QStringLiteral("table"),      QStringLiteral("tbody"),    QStringLiteral("tfoot"),
        QStringLiteral("thead"),      QStringLiteral("tr"),       QStringLiteral("ul"),
        QStringLiteral("xmp"),        QStringLiteral("plaintext")};
    if (tag == QLatin1String("p"))
        return TBlockKind::Paragraph;
    return blocks.contains(tag) ? TBlockKind::Block : TBlockKind::Inline;
}

/// Elements whose content is never rendered as text.
bool IsHiddenContainer(const QString& tag)
{
    // An opening script, style or title tag does not get this far: IsRawText claims it first, and
    // its content is skipped in one jump instead of being counted as depth.
    return tag == QLatin1String("head") || tag == QLatin1String("script") || tag == QLatin1String("style") ||
           tag == QLatin1String("template") || tag == QLatin1String("title") ||
           tag == QLatin1String("noscript");
}

// Elements whose content is read up to their end tag without looking for tags in it, so that a "<"
// inside a script opens nothing. Of these, only textarea and xmp yield text.
bool IsRawText(const QString& tag)
{
    return tag == QLatin1String("script") || tag == QLatin1String("style") ||
           tag == QLatin1String("textarea") || tag == QLatin1String("title") || tag == QLatin1String("xmp");
}

/// Collects rendered text: white space pending as one space, line breaks pending as a count that
/// collapses with neighbouring block boundaries (the larger count wins).
class TTextCollector
{
public:
    // Outside preformatted text, white space only sets a flag, and the next visible character
    // writes it as one blank: "a", line feed, two blanks, "b" gives "a b". Preformatted characters
    // are written as they come.
    void Text(QStringView text, bool preformatted)
    {
        for (const QChar c : text) {
            if (preformatted) {
                // Dropping the carriage return makes a CR LF pair come out as a single line feed.
                if (c == QLatin1Char('\r'))
                    continue;
                Flush();
                FOut += c;
                FSpace = false;
            } else if (IsHtmlSpace(c)) {
                FSpace = true;
            } else {
                // Breaks must go first: once they are written the text ends in a line feed, and
                // the test below then drops the pending blank, so that the new line does not start
                // with one.
                Flush();
                if (FSpace && !FOut.isEmpty() && !FOut.endsWith(QLatin1Char('\n')) &&
                    !FOut.endsWith(QLatin1Char('\t')))
                    FOut += QLatin1Char(' ');
                FSpace = false;
                FOut += c;
            }
        }
    }
    // Notes a block boundary without writing anything. Neighbouring boundaries share the larger
    // demand: "</p><div>" asks for 2 and then 1 and gets 2 breaks, not 3. White space before the
    // boundary is forgotten.
    void RequireBreaks(int count)
    {
        FBreaks = std::max(FBreaks, count);
        FSpace = false;
    }
    // Written at once instead of being noted, so that several <br> in a row add up where block
    // boundaries would merge.
    void LineBreak()
    {
        Flush();
        FOut += QLatin1Char('\n');
        FSpace = false;
    }
    // Pending breaks, such as those of a block closed in the previous cell, are written before the
    // tab. An empty cell keeps its tab too, so the columns stay in step.
    void Tab()
    {
        Flush();
        FOut += QLatin1Char('\t');
        FSpace = false;
    }
    // Breaks and a blank still pending at this point are not written, so block ends and white
    // space at the end of the document leave no trace.
    QString Result() { return FOut; }

private:
    // Settles the pending breaks just before new output. While nothing has been written they are
    // dropped, so that an opening block does not put empty lines at the start.
    void Flush()
    {
        if (FBreaks > 0 && !FOut.isEmpty()) {
            // Breaks already written (by <br>) count toward the requirement.
            int have = 0;
            for (qsizetype i = FOut.size() - 1; i >= 0 && FOut[i] == QLatin1Char('\n'); --i)
                ++have;
            // Only the missing breaks are added: after "a<br></p>" one of the two required line
            // feeds is there already, so one more is written.
            for (int i = have; i < FBreaks; ++i)
                FOut += QLatin1Char('\n');
        }
        FBreaks = 0;
    }

    QString FOut;
    // Line breaks due before the next output; 0 when none are.
    int FBreaks = 0;
    // White space was seen since the last character written and may still become one blank.
    bool FSpace = false;
};

} // namespace

// What has been decoded is not read again: "&amp;lt;" gives "&lt;" and not "<".
QString DecodeHtmlEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('&') && DecodeReference(text, i, out))
            continue;
        out += text[i++];
    }
    return out;
}

// Each branch of the loop handles one construct, moves `i` past it and goes on with the next.
// Characters gather in `text`, and a tag first sends them to the collector and then changes the
// state. An end of input inside a construct ends the walk with what has been gathered.
QString HtmlToInnerText(const QString& html)
{
    TTextCollector out;
    const qsizetype n = html.size();
    int hidden = 0;       // depth inside head/script/style/...
    int preformatted = 0; // depth inside pre/textarea/listing
    // True once the current row has had a cell, so that tabs stand between cells and not before
    // the first.
    bool cellInRow = false;
    QString text; // pending character data, decoded

    // Must run before a tag changes `hidden` or `preformatted`, because the text was gathered
    // under their old values. Text gathered inside a hidden element is thrown away.
    auto flushText = [&] {
        if (!text.isEmpty() && hidden == 0)
            out.Text(text, preformatted > 0);
        text.clear();
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('&')) {
            // A decoded character goes straight into `text` and is not looked at as markup, so
            // "&lt;b&gt;" comes out as the text "<b>".
            if (!DecodeReference(html, i, text))
                text += html[i++];
            continue;
        }
        if (c != QLatin1Char('<') || i + 1 >= n) {
            text += c;
            ++i;
            continue;
        }
        const QChar next = html[i + 1];
        // Tested before the general "<!" case because a comment may hold ">" and ends only at
        // "-->". The pending text is not flushed, so "a<!-- x -->b" stays one word.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const qsizetype end = html.indexOf(QLatin1Char('>'), i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const bool closing = next == QLatin1Char('/');
        const qsizetype nameStart = i + (closing ? 2 : 1);
        if (nameStart >= n || !IsAsciiAlpha(html[nameStart])) {
            text += c; // a lone "<" is text
            ++i;
            continue;
        }
        qsizetype p = nameStart;
        // The name also ends at "/", so that "<br/>" is read as "br".
        while (p < n && !IsHtmlSpace(html[p]) && html[p] != QLatin1Char('>') && html[p] != QLatin1Char('/'))
            ++p;
        const QString tag = html.mid(nameStart, p - nameStart).toLower();
        // Skip the attributes, minding quoted values that may hold ">".
        QChar quote;
        while (p < n && (html[p] != QLatin1Char('>') || !quote.isNull())) {
            if (quote.isNull() && (html[p] == QLatin1Char('"') || html[p] == QLatin1Char('\'')))
                quote = html[p];
            else if (html[p] == quote)
                quote = QChar();
            ++p;
        }
        // A tag without a closing ">", or with a quote that is never closed, takes the rest of the
        // input with it.
        i = p < n ? p + 1 : n;
        flushText();

        if (!closing && IsRawText(tag)) {
            // Content up to the matching end tag is text, never markup.
            const qsizetype end = html.indexOf(QLatin1String("</") + tag, i, Qt::CaseInsensitive);
            const qsizetype stop = end < 0 ? n : end;
            if (tag == QLatin1String("textarea") || tag == QLatin1String("xmp")) {
                // This content bypasses `text`, so the hidden test is made here. References are
                // decoded for textarea but not for xmp: "&lt;" becomes "<" in the first and stays
                // as written in the second.
                if (hidden == 0)
                    out.Text(tag == QLatin1String("xmp") ? html.mid(i, stop - i)
                                                         : DecodeHtmlEntities(html.mid(i, stop - i)),
                             true);
            }
            i = stop;
            // The end tag is consumed together with its ">", so the code below does not meet it as
            // a closing tag.
            if (end >= 0) {
                const qsizetype close = html.indexOf(QLatin1Char('>'), end);
                i = close < 0 ? n : close + 1;
            }
            continue;
        }
        if (IsHiddenContainer(tag)) {
            // The floor keeps a stray "</head>" from making the depth -1, from which the next
            // "<head>" would only reach 0 and show its content.
            hidden = std::max(0, hidden + (closing ? -1 : 1));
            continue;
        }
        if (hidden > 0)
            continue;
        // The closing form is not told apart, so "</br>" breaks the line too, as it does in
        // browsers.
        if (tag == QLatin1String("br")) {
            out.LineBreak();
            continue;
        }
        if (tag == QLatin1String("td") || tag == QLatin1String("th")) {
            // Only the opening tag acts, so cells whose end tags were left out are separated as
            // well.
            if (!closing) {
                if (cellInRow)
                    out.Tab();
                cellInRow = true;
            }
            continue;
        }
        // Forgets the cells at either end of a row, so that the next row starts without a tab. The
        // line break between rows comes from tr being a block, below.
        if (tag == QLatin1String("tr") || tag == QLatin1String("table"))
            cellInRow = false;
        if (tag == QLatin1String("pre") || tag == QLatin1String("listing"))
            preformatted = std::max(0, preformatted + (closing ? -1 : 1));
        // Opening and closing tags ask for the same breaks and the collector merges them:
        // "<div>a</div><div>b</div>" has one line feed between "a" and "b".
        switch (KindOf(tag)) {
        case TBlockKind::Inline:
            break;
        case TBlockKind::Block:
            out.RequireBreaks(1);
            break;
        case TBlockKind::Paragraph:
            out.RequireBreaks(2);
            break;
        }
        // A newline right after <pre> belongs to the markup, not to the text.
        if (!closing && tag == QLatin1String("pre") && i < n && html[i] == QLatin1Char('\n'))
            ++i;
    }
    // Characters after the last tag have not been handed over yet.
    flushText();
    return out.Result();
}

// With "<<" and ">>" as marks, "a<<b>>c" finds the opening at 1 and the closing at 4, copies "a",
// appends the replacement for "b" and goes on at 6 with "c". The marks must not both be empty, or
// the position would not move on.
void ReplaceElements(QString& text, const QString& open, const QString& close,
                     const std::function<QString(const QString& content)>& replace)
{
    // Built in one pass: replacing in place would move the rest of the text for every element.
    QString out;
    // End of the last element replaced; what lies between it and the next opening is copied
    // unchanged.
    qsizetype done = 0;
    qsizetype pos = 0;
    while ((pos = text.indexOf(open, pos)) >= 0) {
        const qsizetype start = pos + open.size();
        const qsizetype end = text.indexOf(close, start);
        if (end < 0)
            break;
        out += QStringView(text).mid(done, pos - done);
        out += replace(text.mid(start, end - start));
        done = end + close.size();
        pos = done;
    }
    // Nothing was replaced, so `text` is left untouched.
    if (done == 0)
        return;
    out += QStringView(text).mid(done);
    text = std::move(out);
}

QString DecodeTranscribedWord(QString word)
{
    word.replace(QLatin1String("&lt;"), QLatin1String("<"));
    word.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand must come last: done first, it would turn "&amp;lt;" into "&lt;" and the next
    // step would make that "<".
    word.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return word;
}

bool IsHtmlSpace(QChar c)
{
    // Spelled out because QChar::isSpace also accepts the no-break space, which would then
    // collapse like an ordinary blank.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}
