/*
 * Checks the guides that gather library entries for a topic or a range of verses into a tree of
 * roots and child records. A topic is compared with entry titles at three degrees of tolerance,
 * and the matches are grouped by title or by book. A passage collects the commentary's own
 * comments on it and the entries that cite it. The topic tests build small modules with known
 * entries; the verse tests run over the default library and count the expected entries straight
 * from its modules before comparing them with the tree.
 */
#include "tools/guide/TopicGuide.h"

#include "fixtures/NavesFixture.h"
#include "fixtures/ResourceFixture.h"
#include "modules/resource/QVDictionaryModule.h"


#include <gtest/gtest.h>

#include <set>

namespace {

using ResourceFixture::Entries;

// The texts come back in tree order, so comparing the lists checks the order of the roots too.
QStringList RootTexts(const TNodeInfoList& Roots)
{
    QStringList texts;
    for (const auto& root : Roots)
        texts << GuideNodeText(*root, true);
    return texts;
}

QStringList ChildTexts(const TVirtualTreeNodeInfo& Node)
{
    QStringList texts;
    for (const auto& child : Node.ChildNodeList)
        texts << GuideNodeText(*child, true);
    return texts;
}

} // namespace

// --- title matching

class TopicMatching : public ::testing::Test, public ResourceFixture::TResourceTestBase
{
};

TEST_F(TopicMatching, EachStyleTakesTheTitlesItShould)
{
    // The three flags are the results expected from the matcher with neither option, with the
    // first, and with both. In each row a looser style accepts whatever a stricter one does:
    // "Graces" fails only the strict style, while "Gracce" passes only the loose one.
    struct Case
    {
        const char* topic;
        const char* title;
        bool strict;
        bool normal;
        bool loose;
    } cases[] = {
        {"grace", "Grace", true, true, true},
        {"grace", "GRACE", true, true, true},
        {"grace", "Graces", false, true, true},       // optional plural s
        {"grace", "Grace of God", false, true, true}, // word group inside the title
        {"grace", "God's grace", false, true, true},
        {"grace", "Gracce", false, false, true},   // misspelt: at least 0.9 alike
        {"grace", "Disgrace", false, false, true}, // no word boundary, but alike enough
        {"grace", "Faith", false, false, false},
        {"love feast", "Feast of love", false, true, true},    // all word stems among the title's
        {"faith/works", "Works and Faith", false, true, true}, // split as the modules split titles
        {"love-feast", "Lovefeast", true, true, true},         // dashes and apostrophes never count
        {"god's", "Gods", true, true, true},
        {"c++ (x)", "C++ (x)", true, true, true}, // pattern characters are taken literally
        {"c++ (x)", "Cxx", false, false, false},
        {"a\\eb", "A\\Eb", true, true, true}, // an end-of-quote sequence in the topic
        {"a.b", "axb", false, false, false},
        {"", "Grace", false, false, false},
    };
    for (const Case& c : cases) {
        const QString topic = QString::fromUtf8(c.topic);
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(TTopicTitleMatcher(topic, false, false).Matches(title), c.strict) << c.topic << " / " << c.title;
        EXPECT_EQ(TTopicTitleMatcher(topic, true, false).Matches(title), c.normal) << c.topic << " / " << c.title;
        EXPECT_EQ(TTopicTitleMatcher(topic, true, true).Matches(title), c.loose) << c.topic << " / " << c.title;
    }
}

TEST_F(TopicMatching, HugeTopicsMatchNothingAndEndAtOnce)
{
    for (const int length : {kMaxTopicLength, kMaxTopicLength + 1, 100000}) {
        const QString topic(length, QLatin1Char('a'));
        EXPECT_FALSE(TTopicTitleMatcher(topic, true, true).Matches(QStringLiteral("Grace"))) << length;
        EXPECT_FALSE(TTopicTitleMatcher(topic, false, false).Matches(QString(200, QLatin1Char('a')))) << length;
    }
    // Read as pattern syntax, these would be groups that are never closed; taken literally, they
    // are just far longer than the title of one character.
    const QString brackets(100000, QLatin1Char('('));
    EXPECT_FALSE(TTopicTitleMatcher(brackets, true, true).Matches(QStringLiteral("(")));
}

// --- the topic guide's groups

class TopicGuide : public ::testing::Test, public ResourceFixture::TResourceTestBase
{
protected:
    void SetUp() override
    {
        const QString folderA = Folder() + QStringLiteral("/a");
        const QString folderB = Folder() + QStringLiteral("/b");
        QDir().mkpath(folderA);
        QDir().mkpath(folderB);
        // A read-only book (built with the maker's seed) and a user-editable one.
        FBookA = ResourceFixture::OpenModule(
            ResourceFixture::BuildMine(folderA, false,
                                       Entries({{QStringLiteral("Grace"), QStringLiteral("a")},
                                                {QStringLiteral("Graces"), QStringLiteral("b")},
                                                {QStringLiteral("Faith"), QStringLiteral("c")}}),
                                       true, Bible.get(), kHashSeedOfficial),
            false);
        FBookB = ResourceFixture::OpenModule(
            ResourceFixture::BuildMine(folderB, false,
                                       Entries({{QStringLiteral("Grace"), QStringLiteral("d")},
                                                {QStringLiteral("Hope"), QStringLiteral("e")}}),
                                       true, Bible.get()),
            false);
        // The guide refers to an entry by number or by title depending on this state, so a wrong
        // one ends the test here, before its body runs.
        ASSERT_TRUE(FBookA->IsReadOnly());
        ASSERT_FALSE(FBookB->IsReadOnly());
    }
    // The pointers are borrowed from the fixture. Their order matters: the test by title takes a
    // group's first child as book A's and the second as book B's.
    std::vector<TQVDictionaryModule*> Books() const { return {FBookA.get(), FBookB.get()}; }

    std::unique_ptr<TQVDictionaryModule> FBookA, FBookB;
};

TEST_F(TopicGuide, ByTitleOneRootPerTitleAndTheTopicsOwnGroupPreselected)
{
    QStringList progress;
    const TGuideTree guide = BuildTopicGuide(QStringLiteral("grace"), Books(), false, true, false,
                                             [&progress](const QString& text) { progress << text; });
    EXPECT_EQ(progress, QStringList({QStringLiteral("Searching Mine"), QStringLiteral("Searching Mine")}));
    // Book A gives Grace and Graces and book B gives Grace, which makes three; Faith and Hope
    // don't match. The two equal titles form a group with its count, while the lone Graces becomes
    // a root that names its book itself.
    EXPECT_EQ(guide.EntryCount, 3);
    const QString title = FBookA->Title();
    ASSERT_EQ(RootTexts(guide.Roots), QStringList({QStringLiteral("Grace [2]"), QStringLiteral("Graces - ") + title}));
    EXPECT_EQ(ChildTexts(*guide.Roots[0]), QStringList({title, FBookB->Title()}));
    EXPECT_EQ(guide.Preselect, 0);
    // The read-only book's entry goes by number, the editable one's by title.
    const TVirtualTreeNodeInfo& fromA = *guide.Roots[0]->ChildNodeList[0];
    const TVirtualTreeNodeInfo& fromB = *guide.Roots[0]->ChildNodeList[1];
    EXPECT_TRUE(fromA.EntryTitle.isEmpty());
    EXPECT_EQ(FBookA->EntryTitles()[fromA.EntryNum], QStringLiteral("Grace"));
    EXPECT_EQ(fromB.EntryTitle, QStringLiteral("Grace"));
    EXPECT_TRUE(fromA.NoHighlight && fromB.NoHighlight);
    EXPECT_EQ(fromA.Parent, guide.Roots[0].get());
}

TEST_F(TopicGuide, ByBookOneRootPerBookWithEntryTitles)
{
    // Without tolerance Graces drops out, so one Grace from each book is left and the count is 2.
    const TGuideTree guide = BuildTopicGuide(QStringLiteral("grace"), Books(), true, false, false);
    EXPECT_EQ(guide.EntryCount, 2);
    EXPECT_EQ(guide.Preselect, -1);
    // Both books share the title "Mine"-made title: one group holds both entries.
    ASSERT_EQ(guide.Roots.size(), 1u);
    EXPECT_EQ(GuideNodeText(*guide.Roots[0], true), FBookA->Title() + QStringLiteral(" [2]"));
    EXPECT_EQ(ChildTexts(*guide.Roots[0]), QStringList({QStringLiteral("Grace"), QStringLiteral("Grace")}));
    // Without a match or without books the topic guide has no roots at all, unlike the verse
    // guide, which returns one root with a message.
    EXPECT_TRUE(BuildTopicGuide(QStringLiteral("charity"), Books(), true, true, true).Roots.empty());
    EXPECT_TRUE(BuildTopicGuide(QStringLiteral("grace"), {}, true, true, true).Roots.empty());
}

TEST(GuideNodeText, CaptionTypesAndObsoleteModules)
{
    TVirtualTreeNodeInfo group;
    group.Caption = QStringLiteral("Group [2]");
    EXPECT_EQ(GuideNodeText(group, false), QStringLiteral("Group [2]"));
    TVirtualTreeNodeInfo entry;
    entry.CaptionType = ctEntryTitle;
    entry.EntryTitle = QStringLiteral("Zion");
    EXPECT_EQ(GuideNodeText(entry, true), QStringLiteral("Zion"));
    // The flag false replaces an entry's title with this notice, while the group above kept its
    // caption under the same flag.
    EXPECT_EQ(GuideNodeText(entry, false), QStringLiteral("[Data Obsolete]"));
}

// --- the verse guide over the default library

class VerseGuide : public DefaultLibraryWithNavesTest
{
protected:
    void SetUp() override
    {
        // The base class has to set up the library first, since FNaves is tested right after. A
        // skip in SetUp also keeps the test body from running.
        DefaultLibraryWithNavesTest::SetUp();
        if (!FNaves)
            GTEST_SKIP() << "no topical book in the default library";
    }
    std::vector<TQVDictionaryModule*> Books() const { return {FHebLex.get(), FGrkLex.get(), FNaves.get()}; }
    std::vector<TQVCommentaryModule*> Commentaries() const { return {FCommentary.get()}; }

    /// The book entries that cite First..Last, counted directly from the verse index.
    static std::set<std::pair<const TQVDictionaryModule*, int>> Citing(const std::vector<TQVDictionaryModule*>& Books,
                                                                      int First, int Last)
    {
        // A set, so that an entry citing several verses of the range counts once per book. Verses
        // are numbered from 1 here, while the index starts at 0, hence v - 1.
        std::set<std::pair<const TQVDictionaryModule*, int>> entries;
        for (const TQVDictionaryModule* book : Books)
            for (int v = First; v <= Last; ++v)
                for (const int e : book->GetEntriesForVerse(v - 1))
                    entries.insert({book, e});
        return entries;
    }
};

TEST_F(VerseGuide, GroupsOfTheCommentaryAndTheTopicalBook)
{
    const int first = V(19, 23, 1);
    const int last = V(19, 23, 6);
    int onPassage = 0;
    for (int v = first; v <= last; ++v)
        onPassage += FCommentary->EntryExists(v - 1) ? 1 : 0;
    const auto referencingCommentary = Citing({FCommentary.get()}, first, last);
    const auto citing = Citing(Books(), first, last);
    ASSERT_GT(onPassage, 0);
    ASSERT_FALSE(citing.empty());

    const QString ref = QStringLiteral("Ps 23:1-6");
    const TGuideTree byBook = BuildVerseGuide(first, last, ref, Commentaries(), Books(), true);
    // A comment on one verse of the passage that cites another verse of it counts twice, once
    // among the comments on the passage and once among the entries referencing it. With 4
    // comments, 2 citing commentary entries and 10 citing book entries the total would be 16.
    EXPECT_EQ(byBook.EntryCount, int(onPassage + referencingCommentary.size() + citing.size()));
    ASSERT_FALSE(byBook.Roots.empty());
    const TVirtualTreeNodeInfo& on = *byBook.Roots[0];
    EXPECT_EQ(on.Caption, QStringLiteral("Commentaries ON %1 [%2]").arg(ref).arg(onPassage));
    for (const auto& record : on.ChildNodeList) {
        EXPECT_EQ(record->CmtyModule, FCommentary.get());
        EXPECT_TRUE(record->NoHighlight);
        // Over several verses each record names the commentary and its verse.
        EXPECT_EQ(GuideNodeText(*record, true, FKJV.get()),
                  FCommentary->Title() + QStringLiteral(" - ") + FKJV->ReadableVerseRef(record->EntryNum + 1, false));
    }
    // Commentary entries that cite the passage are named by their verse.
    for (const auto& root : byBook.Roots)
        if (root->Caption.startsWith(QStringLiteral("Commentaries REFERENCING ")))
            for (const auto& group : root->ChildNodeList)
                for (const auto& record : group->ChildNodeList)
                    EXPECT_FALSE(GuideNodeText(*record, true, FKJV.get()).isEmpty());
    // The books' groups follow, each a book's title with its count, its entries highlighting the passage.
    std::size_t bookRecords = 0;
    for (const auto& root : byBook.Roots) {
        if (root->Caption.startsWith(QStringLiteral("Commentaries")))
            continue;
        for (const auto& record : root->ChildNodeList) {
            ASSERT_TRUE(record->BookModule);
            EXPECT_FALSE(record->NoHighlight);
            EXPECT_TRUE(citing.count({record->BookModule, record->EntryNum}));
            EXPECT_EQ(record->CaptionType, ctEntryTitle);
            ++bookRecords;
        }
        EXPECT_TRUE(root->Caption.endsWith(QStringLiteral(" [%1]").arg(root->ChildNodeList.size())));
    }
    // The membership check in the loop would still pass with entries left out; comparing the
    // totals catches that.
    EXPECT_EQ(bookRecords, citing.size());

    // By title the same entries come, groups of one as entries of their own.
    const TGuideTree byTitle = BuildVerseGuide(first, last, ref, Commentaries(), Books(), false);
    EXPECT_EQ(byTitle.EntryCount, byBook.EntryCount);
    // A root that carries a module is a group of one shown as an entry. It has no group caption
    // above it, so its own text has to name both the entry and the book.
    for (const auto& root : byTitle.Roots)
        if (root->BookModule)
            EXPECT_EQ(root->CaptionType, ctEntryTitleModuleTitle);
}

TEST_F(VerseGuide, OneVerseCaptionsTheModuleOnly)
{
    int verse = V(43, 3, 16);
    // The search stops at John 3:36 even when that verse has no comment, which is why the
    // existence check is repeated after the loop.
    while (verse < V(43, 3, 36) && !FCommentary->EntryExists(verse - 1))
        ++verse;
    ASSERT_TRUE(FCommentary->EntryExists(verse - 1));
    // With a single verse the record's text leaves out the reference, which a longer passage needs
    // to tell records of the same commentary apart.
    const TGuideTree guide = BuildVerseGuide(verse, verse, QStringLiteral("John 3"), Commentaries(), {}, false);
    ASSERT_FALSE(guide.Roots.empty());
    ASSERT_EQ(guide.Roots[0]->ChildNodeList.size(), 1u);
    EXPECT_EQ(GuideNodeText(*guide.Roots[0]->ChildNodeList[0], true), FCommentary->Title());
}

TEST_F(VerseGuide, NothingFoundAndPassagesOutsideTheBible)
{
    struct Case
    {
        int first;
        int last;
    } cases[] = {{V(19, 23, 1), V(19, 23, 1)}, {0, 0}, {40000, 50000}, {-5, -1}, {20, 10}};
    // No modules are passed, so every range, whether valid, zero, past the end, negative or
    // reversed, gives a count of 0 and one root holding the message.
    for (const Case& c : cases) {
        const TGuideTree guide = BuildVerseGuide(c.first, c.last, QStringLiteral("X"), {}, {}, true);
        EXPECT_EQ(guide.EntryCount, 0);
        EXPECT_EQ(RootTexts(guide.Roots), QStringList({QStringLiteral("No library entries referencing X found.")}));
    }
}

TEST_F(VerseGuide, TheWholeBibleEndsWithEveryEntry)
{
    const TGuideTree guide = BuildVerseGuide(1, 31102, QStringLiteral("Gen 1:1-Rev 22:21"), Commentaries(), Books(), false);
    // Over verses 1 to 31102 all comments lie on the passage, so RealEntryCount takes the place of
    // counting verse by verse. The citing entries are added to it, each counted once however many
    // verses it cites.
    EXPECT_EQ(guide.EntryCount, FCommentary->RealEntryCount() + int(Citing({FCommentary.get()}, 1, 31102).size()) +
                                    int(Citing(Books(), 1, 31102).size()));
}
