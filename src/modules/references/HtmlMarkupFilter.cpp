#include "modules/references/HtmlMarkupFilter.h"

#include "platform/AsciiChars.h"

#include <QLatin1String>
#include <QStringView>

namespace {

/// True when `needle` (ASCII, lower case) starts at `i` of `text`, letters in either case.
bool IsAt(QStringView text, qsizetype i, QLatin1String needle)
{
    if (needle.size() > text.size() - i)
        return false;
    for (qsizetype k = 0; k < needle.size(); ++k)
        if (AsciiLower(text[i + k].unicode()) != char16_t(needle[k].unicode()))
            return false;
    return true;
}

/// The next position at or after a given one where `IsAt` holds, for positions that never decrease
/// from one call to the next. The last answer is kept: while the asked position has not passed it,
/// it still is the answer, and a new search starts no earlier than the asked position. All calls
/// together therefore read the text about once, where searching afresh for every tag left open
/// would read the rest of the text once per tag.
template <class TIsAt> class TForwardSearch
{
public:
    TForwardSearch(qsizetype size, TIsAt isAt) : FSize(size), FIsAt(isAt) {}

    /// The first position at or after `from` where the piece starts; `from` or more, and the text
    /// size or more when there is none.
    qsizetype From(qsizetype from)
    {
        if (from <= FFound)
            return FFound;
        FFound = from;
        while (FFound < FSize && !FIsAt(FFound))
            ++FFound;
        return FFound;
    }

private:
    qsizetype FSize;
    TIsAt FIsAt;
    qsizetype FFound = -1;
};

} // namespace

void BlankHtmlMarkup(QString& Text, bool VrlTags)
{
    // Read from the text as given: a piece is blanked only behind the scan, which reads nothing
    // before the end of the last piece.
    const QString source = Text;
    const QStringView s(source);
    const qsizetype n = s.size();
    auto lowerAt = [s, n](qsizetype i) { return i < n ? AsciiLower(s[i].unicode()) : char16_t(0); };
    auto search = [s](QLatin1String needle) {
        return TForwardSearch(s.size(), [s, needle](qsizetype i) { return IsAt(s, i, needle); });
    };
    // One search for each place a position is asked from, each asked at positions that never
    // decrease as the scan moves on.
    auto anchorTagEnd = search(QLatin1String(">"));
    auto anchorHref = search(QLatin1String("href"));
    auto anchorClose = search(QLatin1String("</a>"));
    auto headClose = search(QLatin1String("</head>"));
    auto vrlTagEnd = search(QLatin1String(">"));
    auto vrlClose = search(QLatin1String("</vrl>"));
    auto tagEnd = TForwardSearch(n, [s](qsizetype i) { return s[i] == u'<' || s[i] == u'>'; });

    // The end (exclusive) of the piece that starts with the "<" at `p`; 0 when none does.
    auto pieceEnd = [&](qsizetype p) -> qsizetype {
        if (lowerAt(p + 1) == u'a') {
            // The tag ends at the first ">" after "<a" (its attributes hold none), with "href" before it.
            const qsizetype close = anchorTagEnd.From(p + 2);
            if (close < n && anchorHref.From(p + 2) + 4 <= close) {
                const qsizetype end = anchorClose.From(close + 1);
                if (end < n)
                    return end + 4;
            }
        }
        if (IsAt(s, p, QLatin1String("<head>"))) {
            const qsizetype end = headClose.From(p + 6);
            if (end < n)
                return end + 7;
        }
        if (VrlTags && IsAt(s, p, QLatin1String("<vrl"))) {
            const qsizetype close = vrlTagEnd.From(p + 4);
            if (close < n) {
                const qsizetype end = vrlClose.From(close + 1);
                if (end < n)
                    return end + 6;
            }
        }
        qsizetype name = p + 1;
        if (lowerAt(name) == u'!' || lowerAt(name) == u'/')
            ++name;
        const char16_t first = lowerAt(name);
        if (first == u'-' || (first >= u'a' && first <= u'z')) {
            const qsizetype end = tagEnd.From(name + 1);
            if (end < n && s[end] == u'>')
                return end + 1;
        }
        return 0;
    };

    QChar* out = nullptr;
    for (qsizetype p = 0; p < n;) {
        const qsizetype end = s[p] == u'<' ? pieceEnd(p) : 0;
        if (end == 0) {
            ++p;
            continue;
        }
        if (out == nullptr)
            out = Text.data();
        for (qsizetype i = p + 1; i < end - 1; ++i)
            out[i] = QLatin1Char(' ');
        p = end;
    }
}
