// The shared reference parser (built for the canon test Bible, as the program builds it for the KJV),
// its lifecycle, and the letter tests of the quick search.
#include "fixtures/BibleFixture.h"
#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SharedParser : public ::testing::Test
{
protected:
    void SetUp() override { InitReferenceParser(&CanonBible::Module()); }
    void TearDown() override { InitReferenceParser(nullptr); }
};

TEST_F(SharedParser, ReadsOneReferenceAtTheStart)
{
    struct Case
    {
        const char16_t* Text;
        std::vector<std::array<int, 6>> Ranges; ///< b1 c1 v1 b2 c2 v2; verse 255 a chapter's last
        int EndPos;
    };
    const Case cases[] = {
        {u"John 3:16", {{43, 3, 16, 43, 3, 16}}, 9},
        {u" John 3:16", {}, 0}, // leading blanks are not skipped
        {u"John iii", {{43, 3, 1, 43, 3, 255}}, 8},
        {u"John iii.", {{43, 3, 1, 43, 3, 255}}, 8},
        {u"Romans", {{45, 1, 1, 45, 255, 255}}, 6},
        {u"xyz", {}, 0},
        {u"3:16", {}, 0},
        {u"John 3:16 - 1 John 2:3", {{43, 3, 16, 62, 2, 3}}, 22},
        {u"Gen 50 - Exo 2", {{1, 50, 1, 2, 2, 255}}, 14},
        {u"John 99", {{43, 21, 30, 43, 21, 30}}, 7},
        {u"John 3:99", {{43, 3, 36, 43, 3, 36}}, 9},
        {u"John 3:16; Rom 5:8", {{43, 3, 16, 43, 3, 16}, {45, 5, 8, 45, 5, 8}}, 18},
        // Words after a reference are no part of it, even where they are also book strings.
        {u"John 3:16 is love", {{43, 3, 16, 43, 3, 16}}, 9},
        {u"John 3:16 a b c", {{43, 3, 16, 43, 3, 16}}, 9},
        // A book alone takes the blanks after it.
        {u"Romans is great", {{45, 1, 1, 45, 255, 255}}, 7},
        {u"Romans; Isaiah", {{45, 1, 1, 45, 255, 255}, {23, 1, 1, 23, 255, 255}}, 14},
        // The "." added for a Roman numeral at the end is no character of the text.
        {u"Ezekiel", {{26, 1, 1, 26, 255, 255}}, 7},
        {u"J 3:16", {{43, 3, 16, 43, 3, 16}}, 6},
        {u"John, 3:16", {{43, 3, 16, 43, 3, 16}}, 10},
        {u"1 Jn 1:9", {{62, 1, 9, 62, 1, 9}}, 8},
        {u"I John 1:9", {{62, 1, 9, 62, 1, 9}}, 10},
        {u"Song of Solomon 2:1", {{22, 2, 1, 22, 2, 1}}, 19},
        {u"John 3:16 \u2014 \u00E9", {{43, 3, 16, 43, 3, 16}}, 9},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        int endPos = -1;
        TVerseRangeList ranges{{1, 1}};
        ParseVerseReference(text, &CanonBible::Module(), endPos, ranges);
        TVerseRangeList expected;
        for (const auto& r : c.Ranges)
            expected.push_back(CanonBible::Range(CanonBible::Module(), r[0], r[1], r[2], r[3], r[4], r[5]));
        const TQVBibleModule& canon = CanonBible::Module();
        EXPECT_EQ(CanonBible::Describe(canon, ranges), CanonBible::Describe(canon, expected))
            << text.toStdString();
        EXPECT_EQ(endPos, c.EndPos) << text.toStdString();
    }
}

TEST_F(SharedParser, EmptyTextLeavesEndPosAndClearsRanges)
{
    int endPos = 42;
    TVerseRangeList ranges{{1, 1}};
    ParseVerseReference(QString(), &CanonBible::Module(), endPos, ranges);
    EXPECT_EQ(endPos, 42);
    EXPECT_TRUE(ranges.empty());
}

TEST_F(SharedParser, TheFirstBibleBuildsItAndLaterOnesAreIgnored)
{
    QTemporaryDir dir;
    const TQVBibleModule small(BibleFixture::WriteBible(dir.path(), BibleFixture::SmallBibleSource()));
    int endPos = 0;
    TVerseRangeList ranges;

    InitReferenceParser(nullptr);
    EXPECT_EQ(SharedVerseLinkRegex(), nullptr);
    endPos = 5;
    ParseVerseReference(QStringLiteral("John 3:16"), nullptr, endPos, ranges);
    EXPECT_EQ(endPos, 0) << "no recognizer and no Bible to build one";
    EXPECT_TRUE(ranges.empty());

    // Jude is book 3 of the small Bible: its verse 2 is verse 14 there.
    ParseVerseReference(QStringLiteral("Jude 2"), &small, endPos, ranges);
    ASSERT_NE(SharedVerseLinkRegex(), nullptr);
    EXPECT_EQ(&SharedVerseLinkRegex()->Bible(), &small);
    EXPECT_EQ(ranges, (TVerseRangeList{{14, 14}}));
    ParseVerseReference(QStringLiteral("Jude 2"), &CanonBible::Module(), endPos, ranges);
    EXPECT_EQ(ranges, (TVerseRangeList{{14, 14}}));

    InitReferenceParser(&CanonBible::Module());
    EXPECT_EQ(&SharedVerseLinkRegex()->Bible(), &CanonBible::Module());
    ParseVerseReference(QStringLiteral("Jude 2"), &small, endPos, ranges);
    const int jude2 = CanonBible::Module().GetVerseNum(65, 1, 2);
    EXPECT_EQ(ranges, (TVerseRangeList{{jude2, jude2}}));
    InitReferenceParser(nullptr); // the small Bible goes before the recognizer would
}

TEST_F(SharedParser, ABuildOnAWorkerIsWaitedForByItsFirstUseAndByTheNextStart)
{
    int endPos = 0;
    TVerseRangeList ranges;
    StartReferenceParser(&CanonBible::Module());
    ParseVerseReference(QStringLiteral("John 3:16"), nullptr, endPos, ranges);
    const int john316 = CanonBible::Module().GetVerseNum(43, 3, 16);
    EXPECT_EQ(ranges, (TVerseRangeList{{john316, john316}}));
    EXPECT_EQ(&SharedVerseLinkRegex()->Bible(), &CanonBible::Module());

    // A Bible that goes right after the build was asked for: the reset waits for the build that
    // reads it (the sanitizer build would see a read of freed memory otherwise).
    {
        QTemporaryDir dir;
        const TQVBibleModule small(BibleFixture::WriteBible(dir.path(), BibleFixture::SmallBibleSource()));
        StartReferenceParser(&small);
        InitReferenceParser(nullptr);
    }
    EXPECT_EQ(SharedVerseLinkRegex(), nullptr);
}

TEST(QuickSearchLetters, TextMayBeReference)
{
    const std::pair<const char16_t*, bool> cases[] = {
        {u"3:16", false},     {u"John 3:16", true}, {u"iii", true},   {u"", false},
        {u"\u00E9 3", false}, {u"12 z", true},      {u"@[`{", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextMayBeReference(QString::fromUtf16(text)), expected)
            << QString::fromUtf16(text).toStdString();
}

TEST(QuickSearchLetters, IsAsciiLetter)
{
    for (char16_t c = 0; c < 0x250; ++c)
        EXPECT_EQ(IsAsciiLetter(QChar(c)), (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) << int(c);
}

} // namespace
