/*
 * Checks how the remembered comma-separated line is turned into the Bible, verse, commentary and
 * book to open at startup. The items count by position: 0 is the Bible, 1 and 2 the commentary and
 * its entry, 3 and 4 the book and its entry. A name that matches nothing leads to a fallback
 * module, and an entry outside the chosen module is replaced. Each test runs a table of cases
 * through one function and shares nothing with the others but the two list builders.
 */
#include "mainwindow/state/StartupResources.h"

#include <gtest/gtest.h>

namespace {

// Empty fields must survive as empty items, since the positions carry the meaning:
// "KJV,,,StrHeb,42,KJV" gives six items with StrHeb at index 3.
TStringList Items(const QString& commaText)
{
    TStringList list;
    list.SetCommaText(commaText);
    return list;
}

// The list ignores case while the modules are compared exactly, so a name can be found here and
// still match no module. Case is set before sorting so that the order follows it.
TStringList Names(std::initializer_list<QString> names)
{
    TStringList list(names);
    list.SetCaseSensitive(false);
    list.SetSorted(true);
    return list;
}

} // namespace

TEST(StartupResources, BibleComesFromItemZeroOnlyWithMoreThanFourItems)
{
    struct Case
    {
        const char* name;
        QString activeResources;
        int expected;
    };
    // WEB stands at 2 and 3, so taking the first match instead of the last would show. The KJV is
    // at 1, the default index passed below.
    const std::vector<QString> bibles = {"KJV", "KJVSL", "WEB", "WEB"};
    const Case cases[] = {
        {"empty list: the KJV", "", 1},
        {"four items are not enough", "WEB,MHCC,3,Naves", 1},
        {"item 0 empty: the KJV", "\"\",MHCC,3,Naves,7,KJV", 1},
        {"the last Bible of that title", "WEB,MHCC,3,Naves,7,KJV", 3},
        // Exact comparison: a title in another case matches nothing and falls back to the first.
        {"no exact match: the first", "web,MHCC,3,Naves,7,KJV", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseStartupBible(Items(c.activeResources), bibles, 1), c.expected);
    }
}

TEST(StartupResources, VerseOutsideTheBibleStartsOnVerseOneAtTheTop)
{
    struct Case
    {
        int lastVerse, docPos, verse, position;
    };
    // Valid verses run from 1 to 31102. Outside them the scroll position is dropped along with the
    // verse, as it belonged to the lost place: {31103, 5} becomes {1, 0}.
    const Case cases[] = {
        {26046, 120, 26046, 120}, {31102, 5, 31102, 5}, {31103, 5, 1, 0}, {0, 5, 1, 0}, {-4, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastVerse);
        const TStartupVerse start = ChooseStartupVerse(c.lastVerse, c.docPos, 31102);
        EXPECT_EQ(start.Verse, c.verse);
        EXPECT_EQ(start.ScrollPosition, c.position);
    }
}

TEST(StartupResources, BookEntryIsCheckedAgainstTheBook)
{
    struct Case
    {
        const char* name;
        QString activeResources;
        int module, entry;
        bool restored;
    };
    // The last number is the entry count, and entries start at 0, so 49 is the last one in StrHeb.
    // Entry 15 fits the second Naves with 20 entries but not the first with 10, which proves that
    // the check uses the book actually chosen.
    const std::vector<TStartupModule> books = {
        {"Naves", "", 10}, {"StrHeb", "StrHeb", 50}, {"Naves", "", 20}};
    const TStringList names = Names({"Naves", "StrHeb"});
    const Case cases[] = {
        {"remembered book and entry", "KJV,,,StrHeb,42,KJV", 1, 42, true},
        {"the last book of that title", "KJV,,,Naves,15,KJV", 2, 15, true},
        {"entry at the book's end: 0", "KJV,,,StrHeb,50,KJV", 1, 0, true},
        {"negative entry: 0", "KJV,,,StrHeb,-3,KJV", 1, 0, true},
        {"empty entry: 0", "KJV,,,StrHeb,,KJV", 1, 0, true},
        {"damaged entry: 0", "KJV,,,StrHeb,4x,KJV", 1, 0, true},
        {"name in another case: listed, but no exact match", "KJV,,,strheb,4,KJV", 0, 4, true},
        {"book no longer installed: the first", "KJV,,,Gone,4,KJV", 0, 0, false},
        {"no book remembered", "KJV,MHCC,3,,,KJV", 0, 0, false},
        {"too few items", "KJV,,,StrHeb", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For "strheb" the name list finds the title, the exact search then fails and gives book
        // 0, and entry 4 stays because it is below 10. "Gone" is not in the list at all, so its
        // entry is dropped and nothing counts as restored.
        const TStartupEntry start = ChooseStartupBook(Items(c.activeResources), names, books);
        EXPECT_EQ(start.Module, c.module);
        EXPECT_EQ(start.Entry, c.entry);
        EXPECT_EQ(start.Restored, c.restored);
    }
}

TEST(StartupResources, CommentaryFallsBackToTheDefaultAtTheCurrentVerse)
{
    struct Case
    {
        const char* name;
        std::vector<TStartupModule> commentaries;
        QString activeResources;
        int module, entry;
        bool restored;
    };
    const std::vector<TStartupModule> withDefault = {
        {"MHCC", "MHCC", 31102}, {"TSK", kDefaultCommentaryID, 31102}, {"Mine", "", 31102}};
    const std::vector<TStartupModule> withoutDefault = {{"MHCC", "MHCC", 31102}, {"Mine", "", 31102}};
    const Case cases[] = {
        {"remembered commentary and entry", withDefault, "KJV,Mine,700,,,KJV", 2, 700, true},
        {"entry out of range: the Bible's verse", withDefault, "KJV,Mine,31102,,,KJV", 2, 26045, true},
        {"negative entry: the Bible's verse", withDefault, "KJV,Mine,-1,,,KJV", 2, 26045, true},
        {"commentary gone: the default one", withDefault, "KJV,Gone,700,,,KJV", 1, 26045, false},
        {"first start: the default one", withDefault, "", 1, 26045, false},
        {"no default installed: the first", withoutDefault, "KJV,Gone,700,,,KJV", 0, 26045, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Verse 26046 counts from 1 and commentary entries from 0, so the fallback entry is 26045.
        // Restored depends on the commentary being found, not on its entry being usable.
        const TStartupEntry start = ChooseStartupCommentary(
            Items(c.activeResources), Names({"MHCC", "TSK", "Mine"}), c.commentaries, 26046);
        EXPECT_EQ(start.Module, c.module);
        EXPECT_EQ(start.Entry, c.entry);
        EXPECT_EQ(start.Restored, c.restored);
    }
}
