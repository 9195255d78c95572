// The editor's reference tools over the default library's KJV: the recognizer built from the two
// settings, and the reference at the cursor replaced by its verse text.
#include "editor/html/InsertVerseText.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/references/VerseLinkRegex.h"
#include "render/html/VerseFormat.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class InsertVerseText : public DefaultLibraryTest
{
protected:
    QString VerseHtml(const TVerseRangeList& ranges) const
    {
        return FormatVerseRanges(ranges, *FKJV, Properties.ExportFormatProperties, true, true);
    }
};

TEST_F(InsertVerseText, TheRecognizerFollowsTheExclusionListAndTheRomanSetting)
{
    struct Case
    {
        const char* exclusions;
        bool roman;
        const char* text;
        int found;
    };
    const Case cases[] = {
        {"is,number", true, "This is 5:1 and Num 3:2", 1}, // "is" would read as Isaiah
        {"number", true, "This is 5:1 and Num 3:2", 2},
        {"is,number", true, "See John iii. 16", 1},
        {"is,number", false, "See John iii. 16", 0},
        {"is,number", true, "See J 3:16, John, 3:16", 0}, // no single letters, no comma after a book
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exclusions) + " / " + c.text);
        Properties.EditorVerseParseExclusionList.SetDelimitedText(QString::fromLatin1(c.exclusions));
        Properties.EditorRomanNumeralParse = c.roman;
        auto regex = CreateEditorVerseLinkRegex(*FKJV);
        EXPECT_EQ(regex->ParseFull(QString::fromLatin1(c.text), false), c.found);
    }
}

TEST_F(InsertVerseText, ReplacesTheReferenceNearTheCursor)
{
    auto regex = CreateEditorVerseLinkRegex(*FKJV);
    const QString gen11 = VerseHtml({{V(kGenesis, 1, 1), V(kGenesis, 1, 1)}});
    struct Case
    {
        const char* plain;
        int selStart;
        std::optional<TVerseTextInsertion> expected;
    };
    const Case cases[] = {
        // The cursor moves back over ";" and "#"; the marks after the reference go with it.
        {"Gen 1:1#; more", 9, TVerseTextInsertion{0, 9, gen11}},
        // At the very end nothing moves back; the reference ends two characters before the cursor.
        {"Gen 1:1#;", 9, TVerseTextInsertion{0, 9, gen11}},
        {"Gen 1:1   x", 10, std::nullopt},
        {"Gen 1:1  x", 9, TVerseTextInsertion{0, 7, gen11}},
        // A "#" before the reference and "." after it are replaced too.
        {"See #Gen 1:1. Then", 6, TVerseTextInsertion{4, 9, gen11}},
        {"See Gen 1:1 here", 2, TVerseTextInsertion{4, 7, gen11}},
        {"See Gen 1:1 here", 1, std::nullopt},
        {"No reference here", 5, std::nullopt},
        {"", 0, std::nullopt},
        // A position past the text is taken as its end.
        {"Gen 1:1", 99, TVerseTextInsertion{0, 7, gen11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plain) + " @" + std::to_string(c.selStart));
        EXPECT_EQ(InsertVerseTextAtCursor(QString::fromLatin1(c.plain), c.selStart, *regex, *FKJV,
                                          Properties.ExportFormatProperties),
                  c.expected);
    }
}

TEST_F(InsertVerseText, SeveralRangesBecomeOneBlockWithBreaks)
{
    auto regex = CreateEditorVerseLinkRegex(*FKJV);
    const QString plain = QStringLiteral("Read Gen 1:31; 2:1 today");
    const auto result = InsertVerseTextAtCursor(plain, 6, *regex, *FKJV, Properties.ExportFormatProperties);
    ASSERT_TRUE(result);
    EXPECT_EQ(plain.mid(result->Start, result->Length), QStringLiteral("Gen 1:31; 2:1"));
    const QString parts = VerseHtml({{V(kGenesis, 1, 31), V(kGenesis, 1, 31)}, {V(kGenesis, 2, 1), V(kGenesis, 2, 1)}});
    ASSERT_TRUE(parts.contains(QStringLiteral("\r\n\r\n")));
    // Every line but the last ends with a break, the empty line between the parts included, and
    // the text is otherwise the formatted text.
    QStringList lines = result->Html.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines.back().isEmpty());
    lines.removeLast();
    EXPECT_FALSE(lines.back().endsWith(QStringLiteral("<br>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<br>")));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("<br>"))) << i;
        lines[i].chop(4);
    }
    EXPECT_EQ(lines.join(QStringLiteral("\r\n")), parts);
}

} // namespace
