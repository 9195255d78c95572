// The book panel's headless rules: the entry sub-title (Strong's search link, edit link), stepping
// between entries with wrapping, finding entries by title, and the history captions.
#include "panels/models/DictEntries.h"

#include "fixtures/ResourceFixture.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

struct TSubTitleCase
{
    const char* Name;
    TLexiconKind Lexicon;
    const char* StrongsBible;
    bool ReadOnly;
    int Entry;
    bool TextEmpty;
    const char* Expected;
};

class SubTitle : public ::testing::TestWithParam<TSubTitleCase>
{
};

TEST_P(SubTitle, Reads)
{
    const TSubTitleCase& c = GetParam();
    bool asked = false;
    const QString subTitle =
        DictEntrySubTitle(c.Lexicon, QString::fromUtf8(c.StrongsBible), c.ReadOnly, c.Entry, [&] {
            asked = true;
            return c.TextEmpty;
        });
    EXPECT_EQ(subTitle, QString::fromUtf8(c.Expected));
    // The entry's text is read only for a user-editable book.
    EXPECT_EQ(asked, !c.ReadOnly && c.Entry >= 0 && !(c.Lexicon != TLexiconKind::lkNone && *c.StrongsBible));
}

const TSubTitleCase kSubTitleCases[] = {
    // Entry index 429 of the Hebrew lexicon is H430.
    {"HebrewLexiconSearchLink", TLexiconKind::lkHebrew, "KJV", true, 429, false,
     "<a href=\"orrindel://search+KJV/H430\">Search for H430 in KJV</a>"},
    {"GreekLexiconSearchLink", TLexiconKind::lkGreek, "KJV", true, 0, false,
     "<a href=\"orrindel://search+KJV/G1\">Search for G1 in KJV</a>"},
    {"LexiconWithoutStrongsBible", TLexiconKind::lkHebrew, "", true, 429, false, ""},
    // A short title from a module file is text, not markup.
    {"BibleTitleEscaped", TLexiconKind::lkGreek, "K<b>", true, 1, false,
     "<a href=\"orrindel://search+K&lt;b&gt;/G2\">Search for G2 in K&lt;b&gt;</a>"},
    {"ReadOnlyBook", TLexiconKind::lkNone, "KJV", true, 3, true, ""},
    {"UserBookEmptyEntry", TLexiconKind::lkNone, "KJV", false, 3, true,
     "<a href=\"editd:3\">Edit this entry</a>"},
    {"UserBookEntryWithText", TLexiconKind::lkNone, "KJV", false, 3, false, ""},
    {"UserBookNoEntry", TLexiconKind::lkNone, "KJV", false, -1, true, ""},
};
INSTANTIATE_TEST_SUITE_P(DictEntries, SubTitle, ::testing::ValuesIn(kSubTitleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TStepCase
{
    const char* Name;
    int ItemIndex, ItemCount, EntryCount;
    int Next, Previous;
};

class Stepping : public ::testing::TestWithParam<TStepCase>
{
};

TEST_P(Stepping, Wraps)
{
    const TStepCase& c = GetParam();
    EXPECT_EQ(NextEntryIndex(c.ItemIndex, c.ItemCount, c.EntryCount), c.Next);
    EXPECT_EQ(PrevEntryIndex(c.ItemIndex, c.ItemCount, c.EntryCount), c.Previous);
}

const TStepCase kStepCases[] = {
    {"Middle", 2, 5, 5, 3, 1},
    {"LastWrapsToFirst", 4, 5, 5, 0, 3},
    {"FirstWrapsToLast", 0, 5, 5, 1, 4},
    {"NothingChosenGoesToFirst", -1, 5, 5, 0, 0},
    {"OneEntryStays", 0, 1, 1, 0, 0},
    // An item the book does not have (a stale picker list) goes to the first entry.
    {"BeyondTheEntries", 6, 9, 5, 0, 0},
    {"NoEntries", -1, 0, 0, -1, -1},
};
INSTANTIATE_TEST_SUITE_P(DictEntries, Stepping, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DictEntries, TitlesAreFoundIgnoringCase)
{
    const TStringList sorted{QStringLiteral("Abraham"), QStringLiteral("Grace"), QStringLiteral("Zion")};
    EXPECT_TRUE(HasEntryTitled(sorted, QStringLiteral("grace")));
    EXPECT_FALSE(HasEntryTitled(sorted, QStringLiteral("Gra")));
    EXPECT_EQ(FindEntryTitle(sorted, QStringLiteral("ZION")), 2);
    EXPECT_EQ(FindEntryTitle(sorted, QStringLiteral("Moses")), -1);
    EXPECT_EQ(FindEntryTitle(sorted, QString()), -1);
    // A module built with its titles out of order: bisection alone would miss "Abraham".
    const TStringList unsorted{QStringLiteral("Zion"), QStringLiteral("Grace"), QStringLiteral("Abraham")};
    EXPECT_EQ(FindEntryTitle(unsorted, QStringLiteral("abraham")), 2);
}

TEST(DictEntries, HistoryCaptionsNameBookAndEntry)
{
    using namespace ResourceFixture;
    TResourceTestBase base;
    const auto book = OpenModule(
        BuildMine(base.Folder(), false, Entries({{"Grace & Truth", "<p>g</p>"}, {"Abraham", std::nullopt}}),
                  true, base.Bible.get()),
        false);
    EXPECT_EQ(DictHistoryCaption(book.get(), 1), QStringLiteral("Mine - Grace & Truth"));
    for (int entry : {-1, 2})
        EXPECT_EQ(DictHistoryCaption(book.get(), entry), QStringLiteral("Internal Error")) << entry;
    EXPECT_EQ(DictHistoryCaption(nullptr, 0), QStringLiteral("Internal Error"));
}

} // namespace
