/*
 * Exercises TStringList through its public calls: sorted insertion, duplicates, case rules,
 * attached objects, error messages, and the line, comma, delimited and name=value text forms. Each
 * test builds its own lists, so no state passes from one test to another. Where the whole content
 * matters, the list is converted through Items and compared at once, so a wrong order or an extra
 * item fails too. The parsing tests walk tables of CommaCase rows and print the row's name on
 * failure.
 */
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

QStringList Items(const TStringList& list)
{
    return list.ToQStringList();
}

TEST(StringList, SortedAddKeepsOrderAndAppliesDuplicatesPolicy)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "banana"})
        list.Add(QString::fromLatin1(s));
    EXPECT_EQ(Items(list), QStringList({"Apple", "banana", "fig", "pear"}));

    // Ignore: an equal item (case-insensitively) is not added; its index is returned.
    EXPECT_EQ(list.Add(QStringLiteral("FIG")), 2);
    EXPECT_EQ(list.Count(), 4);

    list.SetDuplicates(TDuplicates::dupError);
    try {
        list.Add(QStringLiteral("pear"));
        // Reached only when Add does not throw; FAIL then leaves the test at once.
        FAIL() << "duplicate accepted";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("String list does not allow duplicates"));
    }

    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add(QStringLiteral("Fig"));
    list.Add(QStringLiteral("fIg"));
    int index = -1;
    // The list is now Apple, banana, three spellings of fig at 2 to 4, then pear at 5.
    ASSERT_TRUE(list.Find(QStringLiteral("fig"), index));
    EXPECT_EQ(index, 2) << "Find must return the first of equal items when duplicates are accepted";
    EXPECT_EQ(list.IndexOf(QStringLiteral("FIG")), 2);
    // "cherry" falls after "banana" at 1 and before the first fig at 2.
    EXPECT_FALSE(list.Find(QStringLiteral("cherry"), index));
    EXPECT_EQ(index, 2) << "insertion point of a missing item";
}

TEST(StringList, CaseSensitivityDecidesOrderAndEquality)
{
    TStringList list{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a")};
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), 2);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), -1);
    list.SetSorted(true);
    // By character code, "B" (66) comes before "a" (97) and "b" (98).
    EXPECT_EQ(Items(list), QStringList({"B", "a", "b"})) << "case-sensitive order is ordinal";
    list.SetCaseSensitive(false);
    // Switching the case rule re-sorts a sorted list at once; "B" and "b" now compare equal and
    // keep their previous relative order.
    EXPECT_EQ(Items(list), QStringList({"a", "B", "b"})) << "re-sorted, equal items stay in order";
    EXPECT_EQ(CompareStrings(QStringLiteral("ÄBC"), QStringLiteral("äbc")), 0);
    EXPECT_LT(CompareStrings(QStringLiteral("abc"), QStringLiteral("abd")), 0);
}

TEST(StringList, ObjectsTravelWithTheirItems)
{
    TStringList list;
    list.AddObject(QStringLiteral("c"), 3);
    list.AddObject(QStringLiteral("a"), 1);
    list.AddObject(QStringLiteral("b"), 2);
    // Objects 3, 1, 2 were added with c, a, b, so after sorting, position i must hold object i +
    // 1.
    list.SetSorted(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Objects(i).toInt(), i + 1);
    EXPECT_EQ(list.IndexOfObject(2), 1);
}

TEST(StringList, IndexAndSortedModeErrors)
{
    TStringList list{QStringLiteral("x")};
    try {
        list.Strings(5);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (5)"));
    }
    EXPECT_THROW(list.Delete(-1), EStringListError);
    list.SetSorted(true);
    try {
        list.Insert(0, QStringLiteral("y"));
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Operation not allowed on sorted list"));
    }
    // Replacing the only item could not break the order, so the refusal depends on the sorted mode
    // and not on the value.
    EXPECT_THROW(list.SetStrings(0, QStringLiteral("z")), EStringListError);
}

// One row of a text conversion table. The writing test goes from items to text and back; the
// reading tests go only from text to items.
struct CommaCase
{
    const char* name;
    QStringList items;
    QString text;
};

TEST(StringList, CommaTextWritesQuotesWhereNeeded)
{
    // A single empty item needs quotes because empty text reads back as no items. In "a,,b," the
    // last comma stands for the fourth, empty item.
    const CommaCase cases[] = {
        {"plain", {"a", "b"}, "a,b"},
        {"space and tab quote", {"b c", "x\ty"}, "\"b c\",\"x\ty\""},
        {"quote doubled", {"d\"e"}, "\"d\"\"e\""},
        {"comma quoted", {"1,2"}, "\"1,2\""},
        {"empty items stay bare", {"a", "", "b", ""}, "a,,b,"},
        {"one empty item", {""}, "\"\""},
        {"no items", {}, ""},
    };
    for (const CommaCase& c : cases) {
        EXPECT_EQ(TStringList::FromQStringList(c.items).CommaText(), c.text) << c.name;
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(Items(back), c.items) << c.name << " (read back)";
    }
}

TEST(StringList, CommaTextReadsLooseInput)
{
    // These texts are only read, since writing the items would give another form: "a b" yields two
    // items, which are written as "a,b".
    const CommaCase cases[] = {
        {"blanks around items", {"a", "b"}, "  a ,  b  "},
        {"space separates unquoted", {"a", "b"}, "a b"},
        {"text after closing quote is a new item", {"ab", "cd"}, "\"ab\"cd"},
        {"trailing comma adds empty item", {"a", ""}, "a,"},
        {"unterminated quote runs to end", {"ab, c"}, "\"ab, c"},
        {"blank only", {}, " \t "},
        {"empty quoted", {"", "x"}, "\"\",x"},
    };
    for (const CommaCase& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Items(list), c.items) << c.name;
    }
}

TEST(StringList, StrictDelimitedTextKeepsSpaces)
{
    TStringList list;
    list.SetDelimiter(QLatin1Char('|'));
    // In strict mode only the delimiter splits, so blanks stay inside items and are written back
    // without quotes.
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(QStringLiteral(" a b |c"));
    EXPECT_EQ(Items(list), QStringList({" a b ", "c"}));
    EXPECT_EQ(list.DelimitedText(), QStringLiteral(" a b |c"));
}

TEST(StringList, TextSplitsOnEveryLineBreakWithoutTrailingEmptyItem)
{
    const CommaCase cases[] = {
        {"mixed breaks", {"a", "b", "c", "d"}, "a\r\nb\nc\rd"},
        {"final break", {"a"}, "a\r\n"},
        {"empty", {}, ""},
        {"one empty line", {""}, "\r\n"},
        {"empty line inside", {"a", "", "b"}, "a\n\nb"},
        {"LF CR is two breaks", {"a", "", "b"}, "a\n\rb"},
    };
    for (const CommaCase& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(Items(list), c.items) << c.name;
    }
    // Every item, the last included, is written with a closing CR LF, which is why a final break
    // must not add an item on reading.
    EXPECT_EQ(TStringList({QStringLiteral("a"), QStringLiteral("b")}).Text(), QStringLiteral("a\r\nb\r\n"));
}

TEST(StringList, NameValuePairs)
{
    TStringList list{QStringLiteral("Width=10"), QStringLiteral("plain"), QStringLiteral("Eq=a=b")};
    EXPECT_EQ(list.Values(QStringLiteral("width")), QStringLiteral("10"));
    EXPECT_EQ(list.Values(QStringLiteral("missing")), QString());
    EXPECT_EQ(list.Names(1), QString());
    // The split is at the first "=", so later ones belong to the value.
    EXPECT_EQ(list.ValueFromIndex(2), QStringLiteral("a=b"));
    list.SetValues(QStringLiteral("WIDTH"), QStringLiteral("12"));
    // The whole item is rewritten, so the name takes the caller's spelling.
    EXPECT_EQ(list.Strings(0), QStringLiteral("WIDTH=12"));
    list.SetValues(QStringLiteral("Height"), QStringLiteral("5"));
    EXPECT_EQ(list.IndexOfName(QStringLiteral("height")), 3);
    // An empty value removes the item, and "Height=5" moves up from 3 to 2.
    list.SetValues(QStringLiteral("Eq"), QString());
    EXPECT_EQ(Items(list), QStringList({"WIDTH=12", "plain", "Height=5"}));

    TStringList sorted{QStringLiteral("b=1"), QStringLiteral("c=2")};
    sorted.SetSorted(true);
    // Setting a value works on a sorted list, although SetStrings throws there.
    sorted.SetValues(QStringLiteral("b"), QStringLiteral("9"));
    EXPECT_EQ(Items(sorted), QStringList({"b=9", "c=2"}));
}

} // namespace
