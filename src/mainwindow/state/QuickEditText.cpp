/*
 * Turns typed and dropped text into verses, search texts and hint lines, keeping no state between
 * calls. ParseGoToVerseText trims its text and tries the forms in a fixed order: "#n", then
 * references with letters, then bare numbers counted from the current verse. Each form that yields
 * a number ends in VerseOrUnrecognized, the one place where a gvVerse result is built and its
 * range checked. Failures carry the trimmed text, not the normalized one, into the message. The
 * functions after it are independent string rules.
 */
#include "mainwindow/state/QuickEditText.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/words/QVParseWords.h"

#include <QRegularExpression>

#include <cstdlib>
#include <limits>

namespace {

/// Characters of the verse part of "c:v" that are read, as many as a verse number can need.
constexpr int kQuickEditTextVerseDigits = 4;

/// `Text` as an integer, -1 when it is none (blanks around it are allowed, as is a sign).
qint64 IntegerOrMinusOne(const QString& Text)
{
    bool ok = false;
    // `ok` is false for an empty text, for stray characters and for a number beyond 64 bits, so
    // these all come out as -1.
    const qint64 value = Text.trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

/// The number the digits at the start of `Text` make; -1 when it starts with no digit.
int LeadingNumber(const QString& Text)
{
    int digits = 0;
    // Compared with '0' to '9' directly, because QChar's own digit test would also accept the
    // digits of other scripts.
    while (digits < Text.size() && Text.at(digits) >= u'0' && Text.at(digits) <= u'9')
        ++digits;
    // "16-1" gives 16. The caller passes at most four characters, so toInt cannot overflow here.
    return digits == 0 ? -1 : Text.left(digits).toInt();
}

TGoToVerseResult Unrecognized(const QString& Trimmed)
{
    TGoToVerseResult result;
    result.Outcome = TGoToVerseOutcome::gvUnrecognized;
    result.Message = UnrecognizedReferenceMessage(Trimmed);
    return result;
}

TGoToVerseResult VerseOrUnrecognized(int Verse, TVerseRangeList Ranges, const TBibleVerseNumbering& KJV,
                                     const QString& Trimmed)
{
    // Chapter 0 of the first book (or a parser that gives nothing the KJV numbers) names no verse.
    if (Verse < 1 || Verse > KJV.NumberOfVerses())
        return Unrecognized(Trimmed);
    TGoToVerseResult result;
    result.Outcome = TGoToVerseOutcome::gvVerse;
    result.Verse = Verse;
    // An empty list stands for a single verse: Verse 5 with no ranges becomes the one range 5..5.
    // A list that is given is passed on whole, even when it holds several ranges.
    result.Ranges = Ranges.empty() ? TVerseRangeList{TVerseRange{Verse, Verse}} : std::move(Ranges);
    return result;
}

} // namespace

QString GlobalVerseNumberMessage()
{
    return QStringLiteral("Valid global verse numbers are 1 to 31102.");
}

QString UnrecognizedReferenceMessage(const QString& Text)
{
    return QStringLiteral(
               "Sorry, \"%1\" is not a recognized verse or passage reference.\n\nSpecify a book with the "
               "first two or three letters of the book name.\nFor books with numbers, use a digit like "
               "this: 2Ti 3:16 (for Second Timothy 3:16).\n\nFor your convenience, you may use a period "
               "instead of a colon.\n\nHere are some examples of valid verse references:\nGe 1.1 (for "
               "Genesis, chapter 1, verse 1)\n2Ti 3.16-17 (for Second Timothy, chapter 3, verses 16 and "
               "17)\nRo 1 (for Romans, chapter 1)\n\nYou can use the Book and Chapter pull-down menus in "
               "the Bible panel as well.")
        .arg(Text);
}

TGoToVerseResult ParseGoToVerseText(const QString& Text, const TQVBibleModule* CurrentBible,
                                    const TBibleVerseNumbering& KJV, int CurrentVerse)
{
    const QString trimmed = Text.trimmed();
    if (trimmed.isEmpty())
        return {};

    // Built once, at the first call. The anchors demand that nothing but digits follows the "#";
    // other texts with a "#" fall through to the forms below.
    static const QRegularExpression globalNumber(QStringLiteral("^#(\\d+)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = globalNumber.match(trimmed); m.hasMatch()) {
        bool ok = false;
        // A number too large for int clears `ok` and gets the same message as "#0" or one past the
        // last verse.
        const int n = m.captured(1).toInt(&ok);
        if (!ok || n < 1 || n > KJV.NumberOfVerses()) {
            TGoToVerseResult result;
            result.Outcome = TGoToVerseOutcome::gvGlobalNumber;
            result.Message = GlobalVerseNumberMessage();
            return result;
        }
        return VerseOrUnrecognized(n, {}, KJV, trimmed);
    }

    QString normalized = trimmed;
    // Joins "John 3: 16" to "John 3:16" before parsing.
    normalized.replace(QStringLiteral(": "), QStringLiteral(":"));
    // Each pass halves a run of blanks, rounding up, so two passes bring up to four blanks down to
    // one (4, 2, 1) while five still leave two.
    for (int pass = 0; pass < 2; ++pass)
        normalized.replace(QStringLiteral("  "), QStringLiteral(" "));

    if (TextMayBeReference(trimmed)) {
        int endPos = 0;
        TVerseRangeList ranges;
        ParseVerseReference(normalized, CurrentBible, endPos, ranges);
        if (ranges.empty())
            return Unrecognized(trimmed);
        // Copied out before the list is moved: the order in which arguments are evaluated is
        // unspecified, so reading front() inside the call could meet an emptied list.
        const int verse = ranges.front().First;
        return VerseOrUnrecognized(verse, std::move(ranges), KJV, trimmed);
    }

    // Numbers only: chapter and verse of the current book, or a verse of the current chapter.
    int book = 0;
    int chapter = 0;
    int verseOfChapter = 0;
    // Only the book and chapter are used below; the verse within the chapter is fetched because
    // the call returns all three.
    KJV.GetReference(CurrentVerse, book, chapter, verseOfChapter);
    // A colon takes precedence and a period is looked for only without one, so "3:16.5" splits
    // after the 3.
    int p = normalized.indexOf(u':');
    if (p < 0)
        p = normalized.indexOf(u'.');
    if (p >= 0) {
        // Nothing before the separator, as in ":5", reads as -1 and is refused like a negative
        // chapter. The upper bound keeps the cast to int below exact.
        const qint64 typedChapter = IntegerOrMinusOne(normalized.left(p));
        if (typedChapter < 0 || typedChapter > std::numeric_limits<int>::max())
            return Unrecognized(trimmed);
        // For "3:16-17" the four characters are "16-1", giving 16; for "3:" there are none, giving
        // -1 and so verse 1.
        const int typedVerse = LeadingNumber(normalized.mid(p + 1, kQuickEditTextVerseDigits));
        return VerseOrUnrecognized(KJV.GetVerseNum(book, int(typedChapter), typedVerse < 0 ? 1 : typedVerse),
                                   {}, KJV, trimmed);
    }
    qint64 typedVerse = IntegerOrMinusOne(normalized);
    if (typedVerse == -1)
        return Unrecognized(trimmed);
    // Drops the sign, so "-5" means verse 5 of the current chapter.
    typedVerse = std::llabs(typedVerse);
    if (typedVerse > std::numeric_limits<int>::max())
        return Unrecognized(trimmed);
    return VerseOrUnrecognized(KJV.GetVerseNum(book, chapter, int(typedVerse)), {}, KJV, trimmed);
}

bool QuickSearchOffersCloseWords(const QString& Text)
{
    // One character from any of the three sets is enough to refuse. An empty text has none and
    // gives true.
    for (const QChar c : Text)
        if (OperatorChars.Contains(c) || WordSeparators.Contains(c) || WildcardChars.Contains(c))
            return false;
    return true;
}

QString SuggestionsSearchText(const QString& Selected)
{
    QString text = Selected;
    // "faith hope" becomes "faith|hope".
    text.replace(u' ', u'|');
    return text;
}

QString GoToVerseDropText(const TQVBibleModule& KJV, const QString& Dropped)
{
    // The scan limit applies to the search only; without a reference the whole text is trimmed and
    // then cut.
    const TVerseRangeList ranges = FindVerseRangesInText(KJV, Dropped.left(kMaxDropScanLength), false);
    const QString text = ranges.empty()
                             ? Dropped.trimmed()
                             : KJV.ReadableVerseRefs(ranges.front().First, ranges.front().Last, false);
    return text.left(kQuickEditDropLength);
}

QString QuickSearchDropText(const QString& Dropped)
{
    // Trimmed first, so leading blanks do not use up the permitted length.
    return Dropped.trimmed().left(kQuickEditDropLength);
}

QString SearchButtonsDropText(const QString& Dropped)
{
    // Cut first, so leading blanks count towards the limit and the result may be shorter than it.
    return Dropped.left(kSearchButtonsDropLength).trimmed();
}

QString StatusHintText(const QString& Hint)
{
    // With "\r\n" line ends the cut leaves the "\r" at the end, and trimming removes it.
    int end = Hint.indexOf(u'\n');
    if (end < 0)
        end = Hint.indexOf(u'\r');
    const QString line = (end < 0 ? Hint : Hint.left(end)).trimmed();
    // Only the first line is tested for "<", as nothing after it is shown.
    return line.contains(u'<') ? QString() : line;
}
