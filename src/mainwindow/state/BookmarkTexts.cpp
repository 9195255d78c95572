/*
 * Builds the captions and dialog texts for bookmark slots, and looks up devotional verses and days
 * in a sorted list of lines. The bookmark texts take their wording from ModuleType; those for
 * menus pass titles through MenuLiteral, while the dialog ones use them as they are. The
 * devotional lookups share one line form, a date with AM or PM and four hexadecimal digits: they
 * jump to a starting line with Find, then walk forward past lines of another form.
 */
#include "mainwindow/state/BookmarkTexts.h"

#include "panels/models/PanelMenuTexts.h"
#include "platform/StringList.h"

namespace {

/// Characters 10 to 13 (1-based) of a devotional line hold the verse.
constexpr int kVerseStart = 9;
constexpr int kVerseDigits = 4;
constexpr int kKeyLength = 8;

QString TitlePart(const QString& Title)
{
    return Title.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(MenuLiteral(Title));
}

/// "MM/DD/AM/" or "MM/DD/PM/" followed by four hexadecimal digits.
bool WellFormedDevotionLine(const QString& Line)
{
    // At least 13 characters (9 + 4) must be there before the fixed positions below are read.
    // Whether the last four are hexadecimal is left to the conversion in DevotionVerse.
    if (Line.size() < kVerseStart + kVerseDigits)
        return false;
    for (int i : {0, 1, 3, 4})
        if (!Line[i].isDigit())
            return false;
    if (Line[2] != u'/' || Line[5] != u'/' || Line[8] != u'/')
        return false;
    const QString half = Line.mid(6, 2).toUpper();
    return half == QLatin1String("AM") || half == QLatin1String("PM");
}

} // namespace

QString BookmarkPlainNumber(int Slot)
{
    return QString::number(Slot == 0 ? 10 : Slot);
}

QString SetBookmarkCaption(int Slot, const QString& Title)
{
    // One arg call with both values fills the places in a single pass, so a "%1" inside a title is
    // not filled in turn.
    return QStringLiteral("Set BookMark %1%2...").arg(BookmarkNumberText(Slot), TitlePart(Title));
}

QString ClearBookmarkCaption(int Slot, const QString& Title)
{
    return QStringLiteral("Clear BookMark %1%2").arg(BookmarkNumberText(Slot), TitlePart(Title));
}

QString GoBookmarkCaption(int Slot, const TBookmark& Bookmark, const QString& Title)
{
    const QString head = BookmarkNumberText(Slot) + TitlePart(Title);
    // Type 0 shows the entry's title alone, 1 and 2 put the module's name before it, and other
    // values read as an empty slot.
    switch (Bookmark.ModuleType) {
    case 0:
        return QStringLiteral("%1: %2").arg(head, MenuLiteral(Bookmark.EntryTitle));
    case 1:
    case 2:
        return QStringLiteral("%1: %2: %3").arg(head, MenuLiteral(Bookmark.ModuleName), MenuLiteral(Bookmark.EntryTitle));
    default:
        return head + QStringLiteral(": Not in use");
    }
}

QString BookmarkDialogSlotText(int Slot)
{
    return QStringLiteral("Set Bookmark #%1").arg(BookmarkPlainNumber(Slot));
}

QString BookmarkDialogCurrentText(const TBookmark& Bookmark)
{
    switch (Bookmark.ModuleType) {
    case 0:
        return QStringLiteral("Currently ") + Bookmark.EntryTitle;
    case 1:
    case 2:
        return QStringLiteral("Currently %1: %2").arg(Bookmark.ModuleName, Bookmark.EntryTitle);
    default:
        return QStringLiteral("Currently not in use.");
    }
}

QString BookmarkTitleRowKey(int Slot, const TBookmark& Bookmark)
{
    const QString number = BookmarkPlainNumber(Slot);
    switch (Bookmark.ModuleType) {
    case 0:
        return QStringLiteral("%1 (%2)").arg(number, Bookmark.EntryTitle);
    case 1:
    case 2:
        return QStringLiteral("%1 (%2: %3)").arg(number, Bookmark.ModuleName, Bookmark.EntryTitle);
    default:
        return number + QStringLiteral(" (Not in use)");
    }
}

QString DevotionKey(int Month, int Day, bool Morning)
{
    // March 7 in the morning gives "03/07/AM"; the zero padding makes text order follow the
    // calendar.
    return QStringLiteral("%1/%2/%3")
        .arg(Month, 2, 10, QLatin1Char('0'))
        .arg(Day, 2, 10, QLatin1Char('0'))
        .arg(Morning ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<int> DevotionVerse(const TStringList& Links, const QString& Key)
{
    int index = 0;
    // No verse of the same key sorts before "/0000", so index lands on the key's first line, or
    // where that line would stand.
    Links.Find(Key.left(kKeyLength) + QStringLiteral("/0000"), index);
    for (; index >= 0 && index < Links.Count(); ++index) {
        const QString line = Links[index];
        if (!WellFormedDevotionLine(line))
            continue;
        bool ok = false;
        // "001F" gives verse 31; when the digits do not convert, the next line is tried.
        const int verse = line.mid(kVerseStart, kVerseDigits).toInt(&ok, 16);
        if (ok)
            return verse;
    }
    return std::nullopt;
}

QList<int> DevotionDays(const TStringList& Links, int Month)
{
    QList<int> days;
    const QString month = QStringLiteral("%1").arg(Month, 2, 10, QLatin1Char('0'));
    int index = 0;
    // Day 00 sorts before the real days, so the walk begins at the month's first line.
    Links.Find(month + QStringLiteral("/00/00/0000"), index);
    // The whole month is compared, not only its second digit: a file without the months between
    // would otherwise lend January the days of November.
    for (; index >= 0 && index < Links.Count() && Links[index].startsWith(month); ++index) {
        const QString line = Links[index];
        if (!WellFormedDevotionLine(line))
            continue;
        const int day = line.mid(3, 2).toInt();
        // The sorted list brings days in ascending order, so comparing with the last one is
        // enough: lines for "03/07/AM" and "03/07/PM" give 7 once.
        if (day >= 1 && day <= 31 && (days.isEmpty() || days.last() < day))
            days << day;
    }
    return days;
}
