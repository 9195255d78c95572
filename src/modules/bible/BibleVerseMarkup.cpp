#include "modules/bible/BibleVerseMarkup.h"

#include "modules/bible/BibleModuleFormat.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool IsStrongsMark(QChar c)
{
    return c.unicode() == kHebrewStrongsMark || c.unicode() == kGreekStrongsMark;
}

bool IsDecimalDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

/// End (exclusive) of the marker that starts at `start`: its digits, at most five of them.
qsizetype MarkerEnd(const QString& text, qsizetype start, int* number = nullptr)
{
    qsizetype end = start + 1;
    int value = 0;
    while (end < text.size() && end < start + kStrongsMarkerLength && IsDecimalDigit(text[end]))
        value = value * 10 + (text[end++].unicode() - '0');
    if (number)
        *number = value;
    return end;
}

qsizetype FindStrongsMark(const QString& text, qsizetype from)
{
    const QChar* data = text.constData();
    for (qsizetype i = from; i < text.size(); ++i)
        if (IsStrongsMark(data[i]))
            return i;
    return -1;
}

/// Position of the first `needle` in `text` at or after `from`, -1 when none. A plain loop: verse
/// texts are short, and this beats the general string search for them several times over.
qsizetype Find(const QString& text, qsizetype from, std::u16string_view needle)
{
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype last = text.size() - qsizetype(needle.size());
    for (qsizetype i = std::max<qsizetype>(from, 0); i <= last; ++i)
        if (data[i] == needle[0] && std::u16string_view(data + i, needle.size()) == needle)
            return i;
    return -1;
}

/// Deletes every non-overlapping `needle`, left to right, in one pass over the text.
void RemoveAll(QString& text, std::u16string_view needle)
{
    qsizetype found = Find(text, 0, needle);
    if (found < 0)
        return;
    QChar* data = text.data();
    qsizetype write = found;
    qsizetype read = found + qsizetype(needle.size());
    while (true) {
        found = Find(text, read, needle);
        const qsizetype end = found < 0 ? text.size() : found;
        std::memmove(data + write, data + read, std::size_t(end - read) * sizeof(QChar));
        write += end - read;
        if (found < 0)
            break;
        read = found + qsizetype(needle.size());
    }
    text.truncate(write);
}

/// Rebuilds `text` with every marker replaced by what `replacement` gives for it.
template <class F> void RewriteStrongsMarkers(QString& text, F replacement)
{
    qsizetype mark = FindStrongsMark(text, 0);
    if (mark < 0)
        return;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    while (mark >= 0) {
        result.append(QStringView(text).mid(copied, mark - copied));
        int number = 0;
        const qsizetype end = MarkerEnd(text, mark, &number);
        replacement(result, text[mark].unicode() == kHebrewStrongsMark, number);
        copied = end;
        mark = FindStrongsMark(text, end);
    }
    result.append(QStringView(text).mid(copied));
    text = std::move(result);
}

/// Deletes from each `open` through the next `close` inclusive; with `toEndWhenUnclosed` an open
/// without a close deletes to the end, otherwise it ends the pass. The search restarts just before
/// each deletion point, since the text on both sides of it may now form a new `open`.
void DeletePairs(QString& text, std::u16string_view open, std::u16string_view close, bool toEndWhenUnclosed)
{
    const qsizetype openSize = qsizetype(open.size());
    qsizetype p = Find(text, 0, open);
    while (p >= 0) {
        const qsizetype q = Find(text, p + openSize, close);
        if (q < 0) {
            if (toEndWhenUnclosed)
                text.truncate(p);
            return;
        }
        text.remove(p, q + qsizetype(close.size()) - p);
        p = Find(text, p - openSize + 1, open);
    }
}

} // namespace

TVerseMarkupKinds FindVerseMarkupKinds(const QString& text)
{
    TVerseMarkupKinds kinds;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '<':
            kinds.PScripts = true;
            break;
        case '/':
            kinds.RedLetter = true;
            break;
        case kHebrewStrongsMark:
        case kGreekStrongsMark:
            kinds.Strongs = true;
            break;
        case '{':
            kinds.Footnotes = true;
            break;
        default:
            break;
        }
    }
    return kinds;
}

void StripPScripts(QString& text)
{
    DeletePairs(text, u"<<", u">>", false);
}

void RemoveRedLetterMarkers(QString& text)
{
    RemoveAll(text, u"+r/");
    RemoveAll(text, u"-r/");
}

void RemoveStrongsMarkers(QString& text)
{
    RewriteStrongsMarkers(text, [](QString&, bool, int) {});
}

void RemoveFootnotes(QString& text)
{
    DeletePairs(text, u"{", u"}", true);
}

void ReplaceStrongsMarkers(QString& text, bool asNumbers, const TStrongsWordLookup& lookup)
{
    RewriteStrongsMarkers(text, [&](QString& out, bool hebrew, int number) {
        if (asNumbers) {
            out += hebrew ? QLatin1StringView(" H") : QLatin1StringView(" G");
            out += QString::number(number);
        } else if (lookup) {
            if (const std::optional<QString> word = lookup(hebrew, number)) {
                out += QLatin1Char(' ');
                out += *word;
            }
        }
    });
}

void ForEachStrongsMarker(const QString& text, const std::function<void(bool hebrew, int number)>& found)
{
    for (qsizetype mark = FindStrongsMark(text, 0); mark >= 0;) {
        int number = 0;
        const qsizetype end = MarkerEnd(text, mark, &number);
        found(text[mark].unicode() == kHebrewStrongsMark, number);
        mark = FindStrongsMark(text, end);
    }
}

QStringList FootnoteTexts(const QString& text)
{
    QStringList notes;
    for (qsizetype open = Find(text, 0, u"{"); open >= 0;) {
        const qsizetype close = Find(text, open + 1, u"}");
        if (close < 0) {
            notes.append(text.mid(open + 1));
            break;
        }
        notes.append(text.mid(open + 1, close - open - 1));
        open = Find(text, close + 1, u"{");
    }
    return notes;
}

void FormatVerseText(QString& text, const TDeclaredVerseMarkup& declared, const TVerseTextChoice& choice,
                     const TStrongsWordLookup& lookup)
{
    // Passes for markup the text cannot hold are skipped; deletions never create markup of a kind
    // that was absent, so one scan up front answers for all steps.
    const TVerseMarkupKinds present = FindVerseMarkupKinds(text);
    const bool convertStrongs = choice.StrongsAsNums || choice.StrongsAsWords;
    if (choice.StripPScripts && present.PScripts)
        StripPScripts(text);
    if (!choice.WantRedletterMarkers && declared.RedLetter && present.RedLetter)
        RemoveRedLetterMarkers(text);
    if (!choice.WantStrongsMarkers && !convertStrongs && declared.StrongsAvailable && present.Strongs)
        RemoveStrongsMarkers(text);
    if (!choice.WantFootnotes && declared.HasFootnotes && present.Footnotes)
        RemoveFootnotes(text);
    if (declared.StrongsAvailable && convertStrongs && present.Strongs)
        ReplaceStrongsMarkers(text, choice.StrongsAsNums, lookup);
    TrimBlanks(text);
}

QString ExtractRedLetterText(const QString& text)
{
    const std::u16string_view open = u"+r/";
    const std::u16string_view close = u"-r/";
    QString result;
    qsizetype p = Find(text, 0, open);
    while (p >= 0) {
        const qsizetype start = p + qsizetype(open.size());
        const qsizetype q = Find(text, start, close);
        if (q < 0)
            return result;
        result += QLatin1Char(' ');
        result.append(QStringView(text).mid(start, q - start));
        p = Find(text, q + qsizetype(close.size()), open);
    }
    TrimBlanks(result);
    return result;
}

void TrimBlanks(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= ' ')
        --end;
    qsizetype start = 0;
    while (start < end && text[start].unicode() <= ' ')
        ++start;
    if (start > 0 || end < text.size())
        text = text.mid(start, end - start);
}
