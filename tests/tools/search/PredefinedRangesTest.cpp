// The pre-defined search ranges: reading a line (caption, text, ranges through the search range
// recognizer), the menu caption of a line, and the lines stored after the user edited them.
#include "tools/search/PredefinedRanges.h"

#include "fixtures/CanonBible.h"
#include "modules/references/VerseLinkRegex.h"

#include <gtest/gtest.h>

namespace {

using CanonBible::Range;

/// Texts compared as standard strings, so a failure prints them readably.
std::string S(const QString& text)
{
    return text.toStdString();
}
std::string S(const QStringList& lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

class PredefinedRanges : public ::testing::Test
{
protected:
    const TQVBibleModule& FBible = CanonBible::Module();
    std::unique_ptr<TVerseLinkRegex> FParser = NewSearchRangeParser(FBible);
    TSearchRangeParser FParse = SearchRangeParserOf(*FParser);

    TVerseRange Book(int book) const { return Range(FBible, book, 1, 1, book, 255, 255); }
    TVerseRange Books(int first, int last) const { return Range(FBible, first, 1, 1, last, 255, 255); }
};

TEST_F(PredefinedRanges, ReadingALine)
{
    struct Case
    {
        const char* Line;
        const char* Caption;
        const char* Text;
        TVerseRangeList Ranges;
    };
    const Case cases[] = {
        {"[Law (Pentateuch)] Ge-De", "Law (Pentateuch)", "Ge-De", {Books(1, 5)}},
        {"[Former Prophets] Jos-Ru; 1Sa-2Ki",
         "Former Prophets",
         "Jos-Ru; 1Sa-2Ki",
         {Books(6, 8), Books(9, 12)}},
        {"Ro-Phm", "", "Ro-Phm", {Books(45, 57)}},
        {"  [ Spaced ]   Re  ", "Spaced", "Re", {Book(66)}},
        {"Psalm 119", "", "Psalm 119", {Range(FBible, 19, 119, 1, 19, 119, 255)}},
        // Roman chapter numbers are read.
        {"Joh iii. 16", "", "Joh iii. 16", {Range(FBible, 43, 3, 16, 43, 3, 16)}},
        // The first bracketed text is the caption; every one is removed from the text.
        {"[One] Ge [Two] Ex", "One", "Ge  Ex", {Book(1), Book(2)}},
        // "[]" holds nothing: no caption, and it stays in the text.
        {"[] Re", "", "[] Re", {Book(66)}},
        {"[Nothing else]", "Nothing else", "", {}},
        {"-", "", "-", {}},
        {"[Unknown] Xyz 1:1", "Unknown", "Xyz 1:1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const TPredefinedRangeLine line = ReadPredefinedRangeLine(QString::fromUtf8(c.Line), FParse);
        EXPECT_EQ(S(line.Caption), c.Caption);
        EXPECT_EQ(S(line.Text), c.Text);
        EXPECT_EQ(S(CanonBible::Describe(FBible, line.Ranges)), S(CanonBible::Describe(FBible, c.Ranges)));
    }
}

TEST_F(PredefinedRanges, OutOfRangeChaptersAndVersesAreKept)
{
    // The recognizer keeps a chapter or verse beyond the book, read as the nearest one before it
    // (a recognizer with its default checks drops the chapter).
    EXPECT_EQ(S(CanonBible::Describe(FBible, FParse(QStringLiteral("Ge 99:1")))), "1:50:30-1:50:30");
    EXPECT_EQ(S(CanonBible::Describe(FBible, FParse(QStringLiteral("Ge 1:99")))), "1:1:30-1:1:30");
}

TEST(PredefinedRangeMenuCaption, TextCutAt40AndWholeAt80)
{
    const QString forty(40, u'x');
    const QString fortyOne = forty + u'y';
    const QString caption90(90, u'c');
    struct Case
    {
        const char* Name;
        QString Caption;
        QString Text;
        QString Expected;
    };
    const Case cases[] = {
        {"caption and text", u"Gospels and Acts"_qs, u"Mt-Ac"_qs, u"Gospels and Acts (Mt-Ac)"_qs},
        {"text alone", QString(), u"Mt-Ac"_qs, u"Mt-Ac"_qs},
        {"text of 40 kept", QString(), forty, forty},
        {"text of 41 cut", QString(), fortyOne, forty + u"..."_qs},
        {"cut text in parentheses", u"C"_qs, fortyOne, u"C ("_qs + forty + u"...)"_qs},
        {"whole cut to 80", caption90, u"Re"_qs, caption90.left(80)},
        {"separator", QString(), u"-"_qs, u"-"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPredefinedRangeLine line;
        line.Caption = c.Caption;
        line.Text = c.Text;
        EXPECT_EQ(S(PredefinedRangeMenuCaption(line)), S(c.Expected));
    }
}

TEST_F(PredefinedRanges, EditedLinesAreStoredInTheBiblesShortForm)
{
    const QStringList edited = {
        u"[Moses]  ge - de"_qs, // recognized: the text is rewritten
        u""_qs,                 // blank lines go
        u"   "_qs,
        u"-"_qs,                     // not recognized: kept as typed
        u"[Only a caption]"_qs,      // kept, with an empty text
        u"[ ]"_qs,                   // a blank caption and no text: dropped
        u"Matthew 5:1-7:29"_qs,      // recognized without a caption
        u"[Bad] not a reference"_qs, // kept as typed
    };
    const QStringList stored = RebuildPredefinedRangeLines(edited, FParse, SearchRangeWriterOf(FBible));
    const QString moses = FBible.ReadableVerseRefs(TVerseRangeList{Books(1, 5)}, false, true);
    const QString sermon =
        FBible.ReadableVerseRefs(TVerseRangeList{Range(FBible, 40, 5, 1, 40, 7, 29)}, false, true);
    EXPECT_EQ(S(stored), S(QStringList{u"[Moses] "_qs + moses, u"-"_qs, u"[Only a caption] "_qs, sermon,
                                       u"[Bad] not a reference"_qs}));
    EXPECT_EQ(S(moses), "Gen-Deu") << "whole books are written as book names";
    EXPECT_EQ(S(sermon), "Mat 5:1-7:29");
}

} // namespace
