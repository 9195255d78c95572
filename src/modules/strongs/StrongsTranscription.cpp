/*
 * Converts Greek and Hebrew words between Unicode and 7-bit codes, with the same tables serving
 * both directions. Writing first decomposes the text to form D, so that letters and marks are
 * coded separately; reading puts the marks behind their letter and composes to form C at the end.
 * In Greek the form of a sigma depends on what follows it, so the writer collects tokens forwards
 * and then joins them from the end, asking GreekWordGoesOn the same question the reader will ask.
 * Hebrew is a lookup per character, except that a shin and its dot share one code. No state is
 * kept between calls.
 */
#include "modules/strongs/StrongsTranscription.h"

#include <algorithm>
#include <vector>

namespace {

// ---- Greek ----------------------------------------------------------------------------------

/// Beta Code letters A..Z and the small Greek letter each stands for. S is σ here (its final and
/// lunate forms are settled apart); J, final sigma, is only read.
constexpr char16_t kGreekSmall[26] = {
    u'α', u'β', u'ξ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ς', u'κ', u'λ', u'μ',
    u'ν', u'ο', u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'ϝ', u'ω', u'χ', u'ψ', u'ζ',
};

constexpr char16_t kGreekFinalSigma = u'ς';
constexpr char16_t kGreekSigma = u'σ';
constexpr char16_t kGreekLunateSigma = u'ϲ';
constexpr char16_t kGreekCapitalLunateSigma = u'Ϲ';

// One combining mark: its code, its Unicode character and its place among the marks of a letter,
// which differs between writing and reading.
struct TGreekMark
{
    char Code;
    char16_t Mark;
    int WriteRank; ///< written breathing, accent, diaeresis, iota subscript, as the dictionaries do
    int ReadRank;  ///< read into Unicode's order, so that the letter composes: diaeresis before accent
};

// Diaeresis and accent have the same combining class, so normalization never swaps them and their
// order has to be right beforehand. ΐ is written "I/+" (acute 1, diaeresis 2); on reading, the
// diaeresis (1) goes before the acute (2), giving ι U+0308 U+0301, which composes back to ΐ.
constexpr TGreekMark kGreekMarks[] = {
    {')', u'\u0313', 0, 0}, {'(', u'\u0314', 0, 0}, {'/', u'\u0301', 1, 2}, {'\\', u'\u0300', 1, 2},
    {'=', u'\u0342', 1, 2}, {'+', u'\u0308', 2, 1}, {'|', u'\u0345', 3, 3}, {'?', u'\u0323', 4, 4},
};
constexpr char16_t kIotaSubscript = u'\u0345';

/// The letters written with "#" and a digit; small form, capital form.
struct TGreekNumeralLetter
{
    char Digit;
    char16_t Small;
    char16_t Capital;
};
constexpr TGreekNumeralLetter kGreekNumeralLetters[] = {
    {'1', u'ϟ', u'Ϟ'},
    {'2', u'ϛ', u'Ϛ'},
    {'3', u'ϙ', u'Ϙ'},
    {'5', u'ϡ', u'Ϡ'},
};
constexpr char16_t kGreekNumeralSign = u'ʹ';
constexpr char16_t kGreekAnoTeleia = u'·'; // U+00B7, which U+0387 normalizes to
constexpr char16_t kGreekApostrophe = u'’';
constexpr char16_t kGreekHyphen = u'‐';

// Finds a mark by its code character; null tells the caller that the character is a letter, a sign
// or something else.
const TGreekMark* GreekMarkByCode(QChar c)
{
    for (const TGreekMark& m : kGreekMarks)
        if (c == QLatin1Char(m.Code))
            return &m;
    return nullptr;
}

// Finds a mark by its Unicode character; null means it has no code, and GreekWordTo7bit then keeps
// the character as it is.
const TGreekMark* GreekMarkByChar(QChar c)
{
    for (const TGreekMark& m : kGreekMarks)
        if (c.unicode() == m.Mark)
            return &m;
    return nullptr;
}

/// The index 0..25 of an ASCII letter, either case; -1 otherwise.
int AsciiLetterIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    return -1;
}

/// Beta Code letter of a small or capital Greek letter (sigma forms included), or 0.
char GreekLetterCode(char16_t small)
{
    // The table holds only σ under S, so the other two small forms are matched here. The caller
    // adds the digit that tells a lunate sigma apart.
    if (small == kGreekFinalSigma || small == kGreekLunateSigma)
        return 'S';
    for (int i = 0; i < 26; ++i)
        if (kGreekSmall[i] == small && i != 'J' - 'A')
            return char('A' + i);
    return 0;
}

/// Sorts the marks of one letter by `rank`.
void SortGreekMarks(std::vector<const TGreekMark*>& marks, int TGreekMark::*rank)
{
    // Stable, so marks of equal rank, such as two accents on one letter, keep the order they came
    // in.
    std::stable_sort(marks.begin(), marks.end(),
                     [rank](const TGreekMark* a, const TGreekMark* b) { return a->*rank < b->*rank; });
}

/// True when the text from `p` on (just after a Beta Code S) continues the word: past any marks
/// comes a letter, "*" or "-".
bool GreekWordGoesOn(const QString& text, qsizetype p)
{
    // Marks right after an S belong to the sigma itself, so they say nothing about the word going
    // on: "S)A" goes on, while "S)" and "S" before a space do not. Signs such as "#", ":" or "'"
    // also count as the end of the word.
    while (p < text.size() && GreekMarkByCode(text[p]))
        ++p;
    return p < text.size() &&
           (AsciiLetterIndex(text[p]) >= 0 || text[p] == QLatin1Char('*') || text[p] == QLatin1Char('-'));
}

/// One written letter or sign; small sigmas are settled once what follows is known.
struct TGreekToken
{
    QString Text;
    char16_t Sigma = 0; ///< σ or ς for a small sigma, written as "S" (and a digit) before Text
};

} // namespace

QString GreekWordTo7bit(const QString& unicode)
{
    // Form D splits ά into α and U+0301, so the tables need only bare letters and single marks.
    const QString text = unicode.normalized(QString::NormalizationForm_D);
    std::vector<TGreekToken> tokens;
    qsizetype p = 0;
    while (p < text.size()) {
        const QChar c = text[p++];
        std::vector<const TGreekMark*> marks;
        QString otherMarks;
        // Gathers everything attached to this letter. A mark without a code, such as a macron, is
        // kept apart and written unchanged after the coded ones.
        while (p < text.size() && text[p].combiningClass() != 0) {
            if (const TGreekMark* m = GreekMarkByChar(text[p]))
                marks.push_back(m);
            else
                otherMarks += text[p];
            ++p;
        }
        SortGreekMarks(marks, &TGreekMark::WriteRank);
        QString markCodes;
        bool iotaSubscript = false;
        // The iota subscript is separated because with a capital the other marks go before the
        // letter while the iota stays behind it: ᾌ becomes "*)/A|", whereas small ᾄ becomes
        // "A)/|".
        for (const TGreekMark* m : marks) {
            if (m->Mark == kIotaSubscript)
                iotaSubscript = true;
            else
                markCodes += QLatin1Char(m->Code);
        }
        const QString trailing = (iotaSubscript ? QStringLiteral("|") : QString()) + otherMarks;

        TGreekToken token;
        const char16_t u = c.unicode();
        const QChar lower = c.toLower();
        const bool capital = lower != c;
        const char letter = GreekLetterCode(lower.unicode());
        const auto numeral =
            std::find_if(std::begin(kGreekNumeralLetters), std::end(kGreekNumeralLetters),
                         [u](const TGreekNumeralLetter& n) { return n.Small == u || n.Capital == u; });
        if (letter != 0) {
            QString code{QLatin1Char(letter)};
            // The digit 3 makes the lunate form explicit, so the reader does not choose a form by
            // position.
            if (lower == kGreekLunateSigma || u == kGreekCapitalLunateSigma)
                code += QLatin1Char('3');
            if (capital) {
                token.Text = QLatin1Char('*') + markCodes + code + trailing;
            } else if (u == kGreekSigma || u == kGreekFinalSigma) {
                token.Sigma = u;
                token.Text = markCodes + trailing; // after the S, which is written when settled
            } else {
                token.Text = code + markCodes + trailing;
            }
        } else if (numeral != std::end(kGreekNumeralLetters)) {
            token.Text = (u == numeral->Capital ? QStringLiteral("*") : QString()) + markCodes +
                         QLatin1Char('#') + QLatin1Char(numeral->Digit) + trailing;
        } else {
            // Round brackets need codes of their own because "(" and ")" alone are breathings. An
            // ASCII hyphen and U+2010 share the code "-", so both read back as U+2010. Whatever
            // has no code is written as it stands.
            QString sign;
            if (u == kGreekNumeralSign)
                sign = QStringLiteral("#");
            else if (u == kGreekAnoTeleia || u == u'\u0387')
                sign = QStringLiteral(":");
            else if (u == kGreekApostrophe)
                sign = QStringLiteral("'");
            else if (u == kGreekHyphen || u == u'-')
                sign = QStringLiteral("-");
            else if (u == u'(')
                sign = QStringLiteral("[1");
            else if (u == u')')
                sign = QStringLiteral("]1");
            else
                sign = c;
            token.Text = sign + markCodes + trailing;
        }
        tokens.push_back(token);
    }

    // Written from the end, so that each sigma sees what follows it: a plain S is read by
    // position, and S1/S2 are written where that reading would be wrong.
    QString out;
    // The index is unsigned, so it is tested before it is decremented; the body then runs from the
    // last token down to 0.
    for (std::size_t i = tokens.size(); i-- > 0;) {
        const TGreekToken& token = tokens[i];
        if (token.Sigma == 0) {
            out.prepend(token.Text);
            continue;
        }
        const bool isFinal = token.Sigma == kGreekFinalSigma;
        // The sigma's own marks plus the output so far are exactly what the reader will find after
        // the S. Final ς in λόγος has nothing behind it, reads as final and stays a plain "S" in
        // "LO/GOS". A σ standing alone would also read as final, so it becomes "S1"; a ς followed
        // by a letter becomes "S2".
        const bool readFinal = !GreekWordGoesOn(token.Text + out, 0);
        out.prepend(token.Text);
        if (readFinal != isFinal)
            out.prepend(QLatin1Char(isFinal ? '2' : '1'));
        out.prepend(QLatin1Char('S'));
    }
    return out;
}

QString GreekWord7bitToUnicode(const QString& transcription)
{
    // Each turn of the main loop reads one group: an optional "*" with its marks, then a letter or
    // sign, then the marks behind it. Marks from both places land in one vector and are output
    // after the letter, so "*)/A|" gives Α U+0313 U+0301 U+0345, which composes to ᾌ.
    const QString& t = transcription;
    QString out;
    qsizetype p = 0;
    // Collects the mark codes from p on.
    const auto takeMarks = [&](std::vector<const TGreekMark*>& marks) {
        while (p < t.size())
            if (const TGreekMark* m = GreekMarkByCode(t[p])) {
                marks.push_back(m);
                ++p;
            } else {
                break;
            }
    };
    const auto appendMarks = [&](std::vector<const TGreekMark*>& marks) {
        SortGreekMarks(marks, &TGreekMark::ReadRank);
        for (const TGreekMark* m : marks)
            out += QChar(m->Mark);
    };
    while (p < t.size()) {
        const QChar c = t[p];
        std::vector<const TGreekMark*> marks;
        const bool capital = c == QLatin1Char('*');
        if (capital) {
            ++p;
            takeMarks(marks);
        }
        // Reached only when the text ends after "*" and its marks. There is no letter to
        // capitalise, so the star is dropped and the marks are output on their own.
        if (p >= t.size()) {
            appendMarks(marks);
            break;
        }
        const QChar l = t[p];
        const int index = AsciiLetterIndex(l);
        if (index >= 0) {
            ++p;
            char16_t letter = kGreekSmall[index];
            // Only S gets here, since J already has ς in the table and is taken as it is. A digit
            // 1 to 3 decides the form and is consumed, for capitals too, so "*S3" gives Ϲ. Without
            // a digit a small sigma turns into ς where the word ends; a capital has no final form,
            // so its position is ignored.
            if (letter == kGreekSigma) {
                const QChar digit = p < t.size() ? t[p] : QChar();
                if (digit == QLatin1Char('1') || digit == QLatin1Char('2') || digit == QLatin1Char('3')) {
                    ++p;
                    letter = digit == QLatin1Char('1')
                                 ? kGreekSigma
                                 : (digit == QLatin1Char('2') ? kGreekFinalSigma : kGreekLunateSigma);
                } else if (!capital && !GreekWordGoesOn(t, p)) {
                    letter = kGreekFinalSigma;
                }
            }
            out += capital ? QChar(letter).toUpper() : QChar(letter);
        } else if (l == QLatin1Char('#')) {
            ++p;
            // At the end of the text the digit is a null character and matches no entry, so a lone
            // "#" becomes the numeral sign. In "#4" the 4 matches nothing either; it is not
            // consumed and comes out as an ordinary character on the next turn.
            const QChar digit = p < t.size() ? t[p] : QChar();
            const auto numeral =
                std::find_if(std::begin(kGreekNumeralLetters), std::end(kGreekNumeralLetters),
                             [digit](const TGreekNumeralLetter& n) { return digit == QLatin1Char(n.Digit); });
            if (numeral != std::end(kGreekNumeralLetters)) {
                ++p;
                out += QChar(capital ? numeral->Capital : numeral->Small);
            } else {
                out += QChar(kGreekNumeralSign);
            }
        } else if (l == QLatin1Char('[') || l == QLatin1Char(']')) {
            // The 1 is consumed only as part of a round bracket: "[1" gives "(", while "[" before
            // anything else stays a square bracket.
            ++p;
            const bool parenthesis = p < t.size() && t[p] == QLatin1Char('1');
            if (parenthesis)
                ++p;
            out += parenthesis ? (l == QLatin1Char('[') ? QLatin1Char('(') : QLatin1Char(')')) : l;
        } else if (GreekMarkByCode(l)) {
            // A mark without a letter: shown on its own.
        } else {
            ++p;
            if (l == QLatin1Char(':'))
                out += QChar(kGreekAnoTeleia);
            else if (l == QLatin1Char('\''))
                out += QChar(kGreekApostrophe);
            else if (l == QLatin1Char('-'))
                out += QChar(kGreekHyphen);
            else
                out += l;
        }
        // Marks after the letter join those taken after "*". For a mark without a letter, this
        // call is also what moves p forward; without it the loop would never end.
        takeMarks(marks);
        appendMarks(marks);
    }
    return out.normalized(QString::NormalizationForm_C);
}

namespace {

// ---- Hebrew ---------------------------------------------------------------------------------

struct THebrewCode
{
    // Case matters here, unlike in Greek: k is כ and K is its final form ך, so the lookups compare
    // codes exactly.
    char Code;
    char16_t Char;
};

constexpr char16_t kShin = u'ש';
constexpr char16_t kShinDot = u'\u05C1';
constexpr char16_t kSinDot = u'\u05C2';

/// Every code but the two dotted shins, which stand for a letter and a point.
constexpr THebrewCode kHebrewCodes[] = {
    {')', u'א'},      {'b', u'ב'},       {'g', u'ג'},      {'d', u'ד'},      {'h', u'ה'},
    {'w', u'ו'},      {'z', u'ז'},       {'x', u'ח'},      {'+', u'ט'},      {'y', u'י'},
    {'k', u'כ'},      {'K', u'ך'},       {'l', u'ל'},      {'m', u'מ'},      {'M', u'ם'},
    {'n', u'נ'},      {'N', u'ן'},       {'s', u'ס'},      {'(', u'ע'},      {'p', u'פ'},
    {'P', u'ף'},      {'c', u'צ'},       {'C', u'ץ'},      {'q', u'ק'},      {'r', u'ר'},
    {'#', kShin},     {'t', u'ת'},       {':', u'\u05B0'}, {'1', u'\u05B1'}, {'2', u'\u05B2'},
    {'3', u'\u05B3'}, {'i', u'\u05B4'},  {'E', u'\u05B5'}, {'e', u'\u05B6'}, {'a', u'\u05B7'},
    {'A', u'\u05B8'}, {'o', u'\u05B9'},  {'O', u'\u05BA'}, {'u', u'\u05BB'}, {'.', u'\u05BC'},
    {'_', u'\u05BD'}, {'-', u'\u05BE'},  {'~', u'\u05BF'}, {'|', u'\u05C0'}, {';', u'\u05C3'},
    {'Q', u'\u05C7'}, {'\'', u'\u05F3'}, {'"', u'\u05F4'},
};

} // namespace

QString HebrewWordTo7bit(const QString& unicode)
{
    // Form D also splits ready-made characters such as U+FB2A into shin and dot. The copy is not
    // const because dots are removed from it below.
    QString text = unicode.normalized(QString::NormalizationForm_D);
    QString out;
    for (qsizetype p = 0; p < text.size(); ++p) {
        const char16_t u = text[p].unicode();
        if (u == kShin) {
            // The shin or sin dot, wherever it stands among the letter's points, goes with the letter.
            char code = '#';
            // Form D puts a dagesh before the shin dot, so the dot need not come directly after
            // the letter. For ש U+05BC U+05C1 the scan passes the dagesh, picks "$" and deletes
            // the dot, which would otherwise be output a second time; the next turn adds ".",
            // giving "$.". The deletion happens after p, so the loop position stays valid.
            for (qsizetype q = p + 1; q < text.size() && text[q].combiningClass() != 0; ++q) {
                if (text[q] == kShinDot || text[q] == kSinDot) {
                    code = text[q] == kShinDot ? '$' : '&';
                    text.remove(q, 1);
                    break;
                }
            }
            out += QLatin1Char(code);
            continue;
        }
        const auto it = std::find_if(std::begin(kHebrewCodes), std::end(kHebrewCodes),
                                     [u](const THebrewCode& h) { return h.Char == u; });
        out += it != std::end(kHebrewCodes) ? QChar(QLatin1Char(it->Code)) : text[p];
    }
    return out;
}

QString HebrewWord7bitToUnicode(const QString& transcription)
{
    QString out;
    for (const QChar c : transcription) {
        // One code yields two characters here. The dot is output before any vowel or dagesh that
        // follows, and the final normalization puts the points into canonical order.
        if (c == QLatin1Char('$') || c == QLatin1Char('&')) {
            out += QChar(kShin);
            out += QChar(c == QLatin1Char('$') ? kShinDot : kSinDot);
            continue;
        }
        const auto it = std::find_if(std::begin(kHebrewCodes), std::end(kHebrewCodes),
                                     [c](const THebrewCode& h) { return c == QLatin1Char(h.Code); });
        out += it != std::end(kHebrewCodes) ? QChar(it->Char) : c;
    }
    // Unicode excludes the ready-made pointed Hebrew letters from composition, so form C only
    // reorders the points here, and a dotted shin stays a letter plus a point.
    return out.normalized(QString::NormalizationForm_C);
}
