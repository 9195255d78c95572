// What a commentary panel computes without a window, over the default library's KJV: the sub-title
// with the edit and neighbour links, stepping between commented verses, the title's Bible link, the
// picker's suggestions and the history captions. A small user commentary made by our own builder
// gives exact texts; the default commentary checks the picker's assumptions on real data.
#include "panels/models/CommentaryNavigation.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/ResourceFixture.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "support/QStringPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr int kRevelation = 66;

class CommentaryNavigation : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        InitReferenceParser(FKJV.get());
        ASSERT_TRUE(FDir.isValid());
        // A user-editable commentary on Gen 1:2, Ps 23:1, Ps 23:4 and Rev 22:20.
        FMine = Build(QStringLiteral("My notes"),
                      {{QStringLiteral("Gen 1:2"), QStringLiteral("<p>Formless.</p>")},
                       {QStringLiteral("Ps 23:1"), QStringLiteral("<p>Shepherd.</p>")},
                       {QStringLiteral("Ps 23:4"), QStringLiteral("<p>Valley.</p>")},
                       {QStringLiteral("Rev 22:20"), QStringLiteral("<p>Come.</p>")}});
    }

    std::unique_ptr<TQVCommentaryModule>
    Build(const QString& title, std::initializer_list<std::pair<QString, std::optional<QString>>> entries)
    {
        const QString path = BuildResourceModule(
            true, ResourceFixture::Entries(entries), title, QStringLiteral("Mine"), QStringLiteral("USER"),
            QString(), true, kHashSeedUserModule, FDir.path(), FKJV.get(), nullptr, 5);
        return std::make_unique<TQVCommentaryModule>(path);
    }

    /// 0-based verse of book, chapter, verse.
    static int E(int book, int chapter, int verse) { return V(book, chapter, verse) - 1; }

    QTemporaryDir FDir;
    std::unique_ptr<TQVCommentaryModule> FMine;
};

TEST_F(CommentaryNavigation, SubTitleOffersTheEditLinkAndTheNeighboursOfAVerseWithoutComment)
{
    const QString prev = QStringLiteral("Preceding in this commentary: ");
    const QString next = QStringLiteral("Next in this commentary: ");
    const QString gen = QStringLiteral("<a href=\"orrindel://cmty+Mine/Gen1.2\">Cmt. on Gen 1:2</a><br>");
    const QString ps1 = QStringLiteral("<a href=\"orrindel://cmty+Mine/Psa23.1\">Cmt. on Psa 23:1</a><br>");
    const QString ps4 = QStringLiteral("<a href=\"orrindel://cmty+Mine/Psa23.4\">Cmt. on Psa 23:4</a><br>");
    const QString rev = QStringLiteral("<a href=\"orrindel://cmty+Mine/Rev22.20\">Cmt. on Rev 22:20</a><br>");
    const auto edit = [](int verse) {
        return QStringLiteral("<a href=\"editc:%1\">Edit this comment</a><br>").arg(verse);
    };
    struct Case
    {
        const char* Name;
        int Verse;
        bool Neighbours;
        QString Expected;
    };
    const Case cases[] = {
        {"FirstVerseHasOnlyANextLink", 0, true, edit(0) + next + gen},
        {"VerseBetweenCommentsHasBoth", E(kPsalms, 23, 2), true,
         edit(E(kPsalms, 23, 2)) + prev + ps1 + next + ps4},
        {"LastVerseHasNoNextLink", kStandardVerseCount - 1, true, edit(kStandardVerseCount - 1) + prev + rev},
        {"CommentedVerseHasNoSubTitle", E(kPsalms, 23, 4), true, QString()},
        // A clone adds no neighbour links; the edit link stays without its line break.
        {"CloneHasOnlyTheEditLink", E(kPsalms, 23, 2), false,
         QStringLiteral("<a href=\"editc:%1\">Edit this comment</a>").arg(E(kPsalms, 23, 2))},
        // Nothing shown yet (a reload before the first verse): no edit link, the first comment next.
        {"NoVerseLinksToTheFirstComment", -1, true, next + gen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommentarySubTitle(*FMine, c.Verse, c.Neighbours, *FKJV), c.Expected) << c.Name;

    // A read-only commentary offers no edit link.
    const QString mhcc = CommentarySubTitle(*FCommentary, E(kPsalms, 23, 2), true, *FKJV);
    EXPECT_FALSE(mhcc.contains(QStringLiteral("editc:"))) << qPrintable(mhcc);
    EXPECT_TRUE(mhcc.startsWith(prev)) << qPrintable(mhcc);
}

TEST_F(CommentaryNavigation, SteppingWrapsAroundTheCommentedVerses)
{
    struct Case
    {
        const char* Name;
        int From;
        bool Forward;
        int Expected;
    };
    const int gen = E(kGenesis, 1, 2), ps1 = E(kPsalms, 23, 1), ps4 = E(kPsalms, 23, 4),
              rev = E(kRevelation, 22, 20);
    const Case cases[] = {
        {"NextFromAComment", ps1, true, ps4},
        {"PreviousFromAComment", ps4, false, ps1},
        {"NextFromAVerseWithoutComment", E(kPsalms, 23, 2), true, ps4},
        {"PreviousFromTheFirstWrapsToTheLast", gen, false, rev},
        {"NextFromTheLastWrapsToTheFirst", rev, true, gen},
        {"NextBeforeAnyVerseGoesToTheFirst", -1, true, gen},
        {"PreviousBeforeAnyVerseGoesToTheLast", -1, false, rev},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCommentedVerse(*FMine, c.From, c.Forward), c.Expected) << c.Name;

    // With one comment both directions come back to it; with none the search ends where it began.
    const auto one =
        Build(QStringLiteral("One"), {{QStringLiteral("John 3:16"), QStringLiteral("<p>Love.</p>")}});
    const int john = E(kJohn, 3, 16);
    EXPECT_EQ(StepCommentedVerse(*one, john, false), john);
    EXPECT_EQ(StepCommentedVerse(*one, john, true), john);
    const auto none = Build(QStringLiteral("None"), {});
    EXPECT_EQ(StepCommentedVerse(*none, 5, true), 5);
    EXPECT_EQ(StepCommentedVerse(*none, -1, false), -1);
}

TEST_F(CommentaryNavigation, EntryTitleLinksTheVerseAndHistoryNamesIt)
{
    const QString link = CommentaryBibleLink(E(kJohn, 3, 16), *FKJV);
    EXPECT_EQ(link, QStringLiteral("<a href=\"orrindel://bible/John3.16\">John 3:16</a>"));
    EXPECT_EQ(CommentaryBibleLink(-1, *FKJV), QString());
    EXPECT_EQ(CommentaryHistoryCaption(QStringLiteral("MHCC"), E(kPsalms, 23, 4), *FKJV),
              QStringLiteral("MHCC - Psalms 23:4"));
}

TEST_F(CommentaryNavigation, PickerSuggestsTitlesByPrefixAndByReference)
{
    const TStringList& titles = FMine->EntryTitles();
    const TVerseList verses = CommentedVerseList(*FMine, FKJV->NumberOfVerses());
    ASSERT_EQ(verses.size(), std::size_t(titles.Count()));
    const auto suggest = [&](const QString& text) {
        int end = 0;
        TVerseRangeList ranges;
        ParseVerseReference(text, FKJV.get(), end, ranges);
        std::vector<QString> found;
        for (int i : CommentarySuggestions(titles, verses, text, ranges))
            found.push_back(titles[i]);
        return found;
    };
    using Titles = std::vector<QString>;
    // The titles read "Psa 23:1": a chapter typed another way finds them through its verses.
    EXPECT_EQ(suggest(QStringLiteral("Psalm 23")),
              (Titles{QStringLiteral("Psa 23:1"), QStringLiteral("Psa 23:4")}));
    EXPECT_EQ(suggest(QStringLiteral("ps 23:4")), (Titles{QStringLiteral("Psa 23:4")}));
    EXPECT_EQ(suggest(QStringLiteral("psa 23:")),
              (Titles{QStringLiteral("Psa 23:1"), QStringLiteral("Psa 23:4")}));
    EXPECT_EQ(suggest(QStringLiteral("re")), (Titles{QStringLiteral("Rev 22:20")}));
    EXPECT_EQ(suggest(QStringLiteral("shepherd")), Titles{});
    // An item without a verse (a title list longer than the verse list) is matched by prefix only.
    const TVerseList shortList(verses.begin(), verses.begin() + 1);
    TVerseRangeList ps23{{V(kPsalms, 23, 1), V(kPsalms, 23, 6)}};
    EXPECT_EQ(CommentarySuggestions(titles, shortList, QStringLiteral("x"), ps23), std::vector<int>{});
}

// The picker pairs item i of the default commentary's titles with its i-th commented verse: the two
// lists must agree in length and in the references they name.
TEST_F(CommentaryNavigation, DefaultCommentaryTitlesNameItsCommentedVersesInOrder)
{
    const TStringList& titles = FCommentary->EntryTitles();
    const TVerseList verses = CommentedVerseList(*FCommentary, FKJV->NumberOfVerses());
    ASSERT_EQ(verses.size(), std::size_t(titles.Count()));
    ASSERT_GT(titles.Count(), 1000);
    for (int i = 0; i < titles.Count(); i += 97)
        EXPECT_EQ(titles[i], FKJV->ReadableVerseRef(verses[std::size_t(i)], false)) << i;
}

} // namespace
