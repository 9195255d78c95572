// The Bookmarks menu's captions and the verse of a day's devotional reading.
#include "mainwindow/state/BookmarkTexts.h"
#include "mainwindow/state/DevotionLinks.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

// Builds a bookmark in use for the tables below. The Type decides how its contents read in the
// expected captions: 0 shows the title alone, while 1 and 2 put the module name before it, as in
// "MHCC: Joh 3:16".
TBookmark Mark(int Type, const char* Module, const char* Title)
{
    TBookmark bookmark;
    bookmark.ModuleType = Type;
    bookmark.ModuleName = QString::fromLatin1(Module);
    // Type 2 carries -1 here and the other types a fixed 5. Neither number turns up in an expected
    // text, so the captions have to come from the names and titles.
    bookmark.Entry = Type == 2 ? -1 : 5;
    bookmark.EntryTitle = QString::fromLatin1(Title);
    return bookmark;
}

TEST(BookmarkTexts, CaptionsShowTheSlotNumberTitleAndContents)
{
    // One row holds a slot, its bookmark and the user's title for the slot, then the four texts
    // expected from them. An empty title drops the parentheses after the number.
    struct Case
    {
        int slot;
        TBookmark bookmark;
        const char* title;
        const char* go;
        const char* set;
        const char* clear;
        // Plain text without mnemonics: slot 0 gives "10", not "1&0", and "A&B" keeps its single
        // ampersand. The user's title is not passed in, so slot 9 titled "Love" still gives "9
        // (MHCC: Joh 3:16)".
        const char* rowKey;
    };
    // Slots count from 0, but slot 0 is shown as 10 with the mnemonic on its last digit, hence
    // "1&0"; slots 1 to 9 show their own number.
    const Case cases[] = {
        {0, TBookmark(), "", "1&0: Not in use", "Set BookMark 1&0...", "Clear BookMark 1&0", "10 (Not in use)"},
        {3, Mark(0, "KJV", "John 3:16"), "", "&3: John 3:16", "Set BookMark &3...", "Clear BookMark &3",
         "3 (John 3:16)"},
        {9, Mark(1, "MHCC", "Joh 3:16"), "Love", "&9 (Love): MHCC: Joh 3:16", "Set BookMark &9 (Love)...",
         "Clear BookMark &9 (Love)", "9 (MHCC: Joh 3:16)"},
        // The user's texts are shown as written: "&" never becomes a mnemonic.
        {2, Mark(2, "A&B", "Salt & light"), "Me & you", "&2 (Me && you): A&&B: Salt && light",
         "Set BookMark &2 (Me && you)...", "Clear BookMark &2 (Me && you)", "2 (A&B: Salt & light)"},
        {1, TBookmark(), "Later", "&1 (Later): Not in use", "Set BookMark &1 (Later)...", "Clear BookMark &1 (Later)",
         "1 (Not in use)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        const QString title = QString::fromLatin1(c.title);
        EXPECT_EQ(GoBookmarkCaption(c.slot, c.bookmark, title), QLatin1String(c.go));
        // Setting and clearing take no bookmark, so these captions depend on slot and title alone
        // and read the same whether the slot is in use or not.
        EXPECT_EQ(SetBookmarkCaption(c.slot, title), QLatin1String(c.set));
        EXPECT_EQ(ClearBookmarkCaption(c.slot, title), QLatin1String(c.clear));
        EXPECT_EQ(BookmarkTitleRowKey(c.slot, c.bookmark), QLatin1String(c.rowKey));
    }
    // The dialog texts follow the same numbering, slot 0 being #10, but carry no mnemonic mark.
    EXPECT_EQ(BookmarkDialogSlotText(0), QStringLiteral("Set Bookmark #10"));
    EXPECT_EQ(BookmarkDialogSlotText(4), QStringLiteral("Set Bookmark #4"));
    EXPECT_EQ(BookmarkDialogCurrentText(TBookmark()), QStringLiteral("Currently not in use."));
    EXPECT_EQ(BookmarkDialogCurrentText(Mark(0, "KJV", "John 3:16")), QStringLiteral("Currently John 3:16"));
    EXPECT_EQ(BookmarkDialogCurrentText(Mark(1, "MHCC", "Joh 3:16")), QStringLiteral("Currently MHCC: Joh 3:16"));
}

TEST(BookmarkTexts, DevotionVerseIsTheFirstWellFormedLineAtOrAfterTheDay)
{
    // The lines stand in ascending key order, month/day/AM or PM. The last field is a hexadecimal
    // verse number in either letter case, so "00A1" is 161; "zz" and "01G0" are the malformed
    // ones.
    const TStringList links = DevotionLinksFromBytes(QByteArrayLiteral("01/01/AM/0001\r\n"
                                                                       "01/01/PM/0002\r\n"
                                                                       "02/28/AM/00a0\r\n"
                                                                       "02/28/PM/00A1\r\n"
                                                                       "03/01/AM/0100\r\n"
                                                                       "03/01/PM/zz\r\n"
                                                                       "03/02/AM/01G0\r\n"
                                                                       "03/02/PM/0102\r\n"
                                                                       "12/30/PM/7000\r\n"));
    struct Case
    {
        int month;
        int day;
        bool morning;
        // Empty means that no reading was found, which keeps that result apart from any verse
        // number.
        std::optional<int> verse;
    };
    // For 3/1 in the evening the search starts at "zz", passes over it and "01G0" on the next
    // morning, and ends at 0102.
    const Case cases[] = {
        {1, 1, true, 1},
        {1, 1, false, 2},
        {2, 28, false, 0xA1},
        {2, 29, true, 0x100},  // no line for the day: the next day's
        {3, 1, false, 0x102},  // malformed lines are passed over
        {12, 30, false, 0x7000},
        {12, 31, true, std::nullopt}, // after the last line: nothing, never past the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DevotionKey(c.month, c.day, c.morning).toStdString());
        EXPECT_EQ(DevotionVerse(links, DevotionKey(c.month, c.day, c.morning)), c.verse);
    }
    // Month and day are padded to two digits, so comparing keys as text gives calendar order, with
    // AM before PM on the same day.
    EXPECT_EQ(DevotionKey(3, 7, false), QStringLiteral("03/07/PM"));
    EXPECT_EQ(DevotionVerse(DevotionLinksFromBytes(QByteArray()), DevotionKey(1, 1, true)), std::nullopt);
}

TEST(BookmarkTexts, DevotionDaysAreTheDaysOfTheMonthsReadings)
{
    // January and November only: a look-up that compared the month's second digit alone would give
    // January the days of November.
    const TStringList links = DevotionLinksFromBytes(QByteArrayLiteral("01/01/AM/0001\r\n"
                                                                       "01/01/PM/0002\r\n"
                                                                       "01/03/PM/0003\r\n"
                                                                       "01/04/xx/0004\r\n"
                                                                       "11/07/AM/0005\r\n"
                                                                       "11/07/PM/0006\r\n"
                                                                       "11/30/AM/0007\r\n"));
    // The expected days are ascending and without repeats: 1 January has both a morning and an
    // evening line but is listed once.
    struct Case
    {
        int month;
        QList<int> days;
    };
    const Case cases[] = {
        {1, {1, 3}},   // a day with one reading counts; a malformed line does not
        {2, {}},       // none between January and November
        {10, {}},      // the next line after October's place is November's
        {11, {7, 30}}, // November's days
        {12, {}},      // after the file's last line
    };
    for (const Case& c : cases)
        EXPECT_EQ(DevotionDays(links, c.month), c.days) << c.month;
    EXPECT_TRUE(DevotionDays(DevotionLinksFromBytes(QByteArray()), 1).isEmpty());
}

} // namespace
