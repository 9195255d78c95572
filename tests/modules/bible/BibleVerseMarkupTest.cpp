// The passes over verse markup, on inputs the fixture Bible does not hold: pairs that nest, overlap
// or never close, and markers cut short.
#include "modules/bible/BibleVerseMarkup.h"

#include <gtest/gtest.h>

namespace {

const QString H = QString(QChar(char16_t(2)));
const QString G = QString(QChar(char16_t(3)));

TEST(BibleVerseMarkup, PairDeletions)
{
    struct Case
    {
        void (*Pass)(QString&);
        QString Input, Expected;
    };
    const Case cases[] = {
        {StripPScripts, "<<a>> b <<c>> d", " b  d"},
        {StripPScripts, "<<a>> b <<c", " b <<c"}, // an unclosed "<<" ends the stripping
        {StripPScripts, "x>> <<y", "x>> <<y"},
        {StripPScripts, "a<<<b>>c", "ac"},
        {StripPScripts, "<<x<<y>>z>>", "z>>"},
        {StripPScripts, "p<<a>><<b>>q", "pq"},
        {StripPScripts, "<<a>>", ""},
        {RemoveFootnotes, "a {b} c {d} e", "a  c  e"},
        {RemoveFootnotes, "a {b} c {d", "a  c "}, // an unclosed "{" deletes to the end
        {RemoveFootnotes, "a } b", "a } b"},
        {RemoveFootnotes, "{{x}y}", "y}"},
        {RemoveRedLetterMarkers, "+r/a-r/ +r/b-r/", "a b"},
        {RemoveRedLetterMarkers, "+r+r//", "+r/"}, // one pass, as a replace-all does
        {RemoveStrongsMarkers, "a" + H + "07225 b" + G + "00026", "a b"},
        {RemoveStrongsMarkers, "cut" + H + "12", "cut"},               // a marker cut short at the end
        {RemoveStrongsMarkers, "x" + G + "y" + H + "1234567", "xy67"}, // five digits at most
    };
    for (const Case& c : cases) {
        QString text = c.Input;
        c.Pass(text);
        EXPECT_EQ(text, c.Expected) << c.Input.toStdString();
    }
}

TEST(BibleVerseMarkup, StrongsMarkersBecomeNumbersOrWords)
{
    const QString text = "In the beginning" + H + "07225 God" + G + "02316 x" + H + "00000";
    QString numbers = text;
    ReplaceStrongsMarkers(numbers, true, nullptr);
    EXPECT_EQ(numbers, QStringLiteral("In the beginning H7225 God G2316 x H0"));

    QString words = text;
    ReplaceStrongsMarkers(words, false, [](bool hebrew, int number) -> std::optional<QString> {
        return QStringLiteral("%1%2").arg(hebrew ? "heb" : "grk").arg(number);
    });
    EXPECT_EQ(words, QStringLiteral("In the beginning heb7225 God grk2316 x heb0"));

    QString noData = text;
    ReplaceStrongsMarkers(noData, false, [](bool, int) -> std::optional<QString> { return std::nullopt; });
    EXPECT_EQ(noData, QStringLiteral("In the beginning God x"));
}

TEST(BibleVerseMarkup, ExtractRedLetterText)
{
    struct Case
    {
        QString Input, Expected;
    };
    const Case cases[] = {
        {"He said, +r/Follow me.-r/ And they +r/left-r/ all.", "Follow me. left"},
        {"no words of Christ", ""},
        {"+r/ a -r/", "a"},
        // An opening marker without a closing one: what was gathered, untrimmed.
        {"+r/a-r/ b +r/c", " a"},
        {"+r/open", ""},
        {"-r/x+r/y-r/", "y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractRedLetterText(c.Input), c.Expected) << c.Input.toStdString();
}

TEST(BibleVerseMarkup, TrimBlanksRemovesControlsAndSpacesAtBothEnds)
{
    QString text = QStringLiteral(" \t a  b \r\n");
    TrimBlanks(text);
    EXPECT_EQ(text, QStringLiteral("a  b"));
    QString blank = QStringLiteral("   ");
    TrimBlanks(blank);
    EXPECT_EQ(blank, QString());
}

} // namespace
