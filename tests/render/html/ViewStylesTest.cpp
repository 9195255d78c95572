/*
 * Checks the style block that BuildViewStyleSheet writes for a page, and the colour helpers it is
 * tested beside. The default Bible block is compared with a literal, while a table of settings and
 * arguments is run through a second, handwritten assembly of the same text, so a changed blank or
 * an altered order of rules fails. Both comparisons take the symbol rules from
 * VerseWidgetSymbolRules itself, so an edit there changes both sides alike. Further tests hold the
 * block steady under another locale and on repeated calls. Colours go in with red in the lowest
 * byte and come out as web text with red first.
 */
#include "render/html/ViewStyles.h"

#include "render/html/LightDesktop.h"
#include "render/html/VerseWidgets.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

/// The whole block for white background, black text, blue links, 11 pt "Verdana", without touch
/// line spacing, margin 80 %, widget colour $004800 (stored) and widget size 0, written out in full.
const char* const kDefaultBibleBlock =
    "<style type=\"text/css\">body {font-family: \"Verdana\",sans-serif; font-size: 11pt; line-height: "
    "normal; "
    "color: #000000; background-color: #FFFFFF; margin: 5px; } .Hqvhoverclick { color: #0000FF; "
    "text-decoration: underline; } .qvunicodehebrew { font-family:\"Ezra SIL\",Serif; font-size:1.2em; } "
    ".qvunicodehebrew2 { font-family:\"Ezra SIL\",Serif; } .qvsmallerfont { font-size: 0.8em; } a, "
    "a:visited, "
    "a:hover {color: #0000FF; }table {font-size: 1em; line-height: normal; border-style:none; "
    "border-collapse: "
    "collapse; } .Dqvbcvtagpara{font-size:0.7em;vertical-align:top;} table td {border-style: none; padding: "
    ".5em "
    ".25em;vertical-align: top; } .Cqvbcvtag{padding-right:0px; }.Eqvtblvsmargin { font-size: 0.8em; } img "
    "{border-style: none;} .QVVerseWidgetWebding {color: #004800; } .QVVerseWidget {color: #004800; } "
    ".QVVerseWidgetG {color: #828282; } "
    ".QVVerseWidgetWebding, .QVVerseWidget, .QVVerseWidgetG {font-size: 1.2em; text-decoration: none; "
    "padding:1px; } .GqvbcvtagDiv {display: inline-block; white-space: nowrap; padding:0px; margin:0px; } "
    ".Fqvtrversewidgets {display: inline-block; white-space: nowrap; line-height: 1; vertical-align: top; "
    "padding:0px; margin:0px 0px 0px .25em; } .Fqvtrversewidgets a {padding-top: 0px; padding-bottom: 0px; } "
    "td[id^=\"Yqvbidvttd\"] {white-space: nowrap; } ";

// Needs a TQVProperties left as constructed, so a changed default for touch spacing, margin,
// widget colour or widget size fails here as well as a changed rule.
TEST(ViewStyleSheet, DefaultBibleBlockExactly)
{
    TQVProperties props;
    const QString block = BuildViewStyleSheet(clWindow, clWindowText, 0xFF0000, 11, QStringLiteral("Verdana"),
                                              true, &LightDesktop, props);
    // The literal stops before the closing tag because the symbol rules stand between the last
    // table rule and "</style> ", trailing blank included.
    EXPECT_EQ(block, QString::fromLatin1(kDefaultBibleBlock) + VerseWidgetSymbolRules(props) +
                         QStringLiteral("</style> "));
    // No widget class names a font that is not installed.
    EXPECT_FALSE(block.contains(QStringLiteral("webdings"), Qt::CaseInsensitive));
    EXPECT_FALSE(block.contains(QStringLiteral("wingdings"), Qt::CaseInsensitive));
}

/// The parts that settings and arguments change, put into the block's text as written by hand.
QString ExpectedBlock(const QString& font, int size, const QString& lh, const QString& text,
                      const QString& back, const QString& link, bool bible, const QString& margin,
                      const QString& widget, const QString& dimmed, const QString& wsize,
                      const TQVProperties& props)
{
    // The line height goes in twice, for the body and for the table, since the table rule states
    // its own.
    QString s =
        QStringLiteral("<style type=\"text/css\">body {font-family: \"") + font +
        QStringLiteral("\",sans-serif; font-size: ") + QString::number(size) +
        QStringLiteral("pt; line-height: ") + lh + QStringLiteral("; color: ") + text +
        QStringLiteral("; background-color: ") + back +
        QStringLiteral("; margin: 5px; } .Hqvhoverclick { color: ") + link +
        QStringLiteral("; text-decoration: underline; } .qvunicodehebrew { font-family:\"Ezra SIL\",Serif; "
                       "font-size:1.2em; } .qvunicodehebrew2 { font-family:\"Ezra SIL\",Serif; } "
                       ".qvsmallerfont { font-size: 0.8em; } a, a:visited, a:hover {color: ") +
        link + QStringLiteral("; }table {font-size: 1em; line-height: ") + lh + QStringLiteral("; ");
    // Without Bible styles the table rule keeps just its font size and line height and is closed
    // at once by the brace below.
    if (bible)
        s += QStringLiteral("border-style:none; border-collapse: collapse; ");
    s += QStringLiteral("} ");
    // The margin comes as a bare number and gets its "em" here, whereas the widget size brings its
    // own unit: "0.8" and "1.2em" end up as 0.8em and 1.2em.
    if (bible)
        s += QStringLiteral(
                 ".Dqvbcvtagpara{font-size:0.7em;vertical-align:top;} table td {border-style: none; "
                 "padding: .5em .25em;vertical-align: top; } .Cqvbcvtag{padding-right:0px; "
                 "}.Eqvtblvsmargin { font-size: ") +
             margin + QStringLiteral("em; } img {border-style: none;} .QVVerseWidgetWebding {color: ") +
             widget + QStringLiteral("; } .QVVerseWidget {color: ") + widget +
             QStringLiteral("; } .QVVerseWidgetG {color: ") + dimmed +
             QStringLiteral("; } .QVVerseWidgetWebding, .QVVerseWidget, .QVVerseWidgetG {font-size: ") +
             wsize +
             QStringLiteral("; text-decoration: none; padding:1px; } .GqvbcvtagDiv {display: inline-block; "
                            "white-space: nowrap; padding:0px; margin:0px; } .Fqvtrversewidgets {display: "
                            "inline-block; white-space: nowrap; line-height: 1; vertical-align: top; padding:0px; "
                            "margin:0px 0px 0px .25em; } .Fqvtrversewidgets a {padding-top: 0px; "
                            "padding-bottom: 0px; } "
                            "td[id^=\"Yqvbidvttd\"] {white-space: nowrap; } ") +
             VerseWidgetSymbolRules(props);
    // Both kinds of block share this ending; the blank after the tag is part of the compared text.
    s += QStringLiteral("</style> ");
    return s;
}

// One row of the table: what is set, what is passed, and the texts that must come out. Colours
// change notation between the halves, so a stored 0xC0E0FF is expected as #FFE0C0.
struct StyleCase
{
    const char* Name;
    // settings
    bool Touch;
    // Percent of the normal font size, written as a fraction with at least one decimal: 80 gives
    // 0.8, 100 gives 1.0 and 150 gives 1.5.
    int MarginPct;
    TColor WidgetColor;
    // An index, not a measure: 0 stands for 1.2em, 1 for 13px, 2 for 16px and 3 for 20px.
    int WidgetSize;
    // arguments (stored colours: $00BBGGRR)
    TColor Back;
    TColor Text;
    TColor Link;
    int Size;
    const char* Font;
    // When false, ExpectedBlock ignores Margin, Widget, Dimmed and WSize, so such a row leaves
    // them empty.
    bool Bible;
    // expected texts
    const char* LH;
    const char* BackWeb;
    const char* TextWeb;
    const char* LinkWeb;
    const char* Margin;
    const char* Widget;
    // The page background darkened by 125 steps of lightness: white (255) becomes 130, which is
    // #828282.
    const char* Dimmed;
    const char* WSize;
};

// GoogleTest finds this by the argument's namespace and prints the row's name on a failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const StyleCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The fields are filled by position, so a new one in StyleCase must be added at the same place in
// each row.
const StyleCase kStyleCases[] = {
    {"Defaults", false, 80, 0x004800, 0, clWindow, clWindowText, 0xFF0000, 11, "Verdana", true, "normal",
     "#FFFFFF", "#000000", "#0000FF", "0.8", "#004800", "#828282", "1.2em"},
    // Touch line spacing reaches body and table; 100 % is written with a decimal point.
    {"TouchAndFullMargin", true, 100, 0x0000FF, 1, 0x000000, 0xFFFFFF, 0x00FF00, 14, "DejaVu Sans", true,
     "1.5em", "#000000", "#FFFFFF", "#00FF00", "1.0", "#FF0000", "#000000", "13px"},
    // A black background leaves the dimmed widgets black; a coloured one keeps its hue.
    {"ColouredBackground", false, 150, 0x123456, 2, 0xC0E0FF, 0x202020, 0x800000, 9, "Serif", true, "normal",
     "#FFE0C0", "#202020", "#000080", "1.5", "#563412", "#C66600", "16px"},
    {"LargestWidgets", false, 80, 0x004800, 3, 0xFFFFFF, 0x000000, 0xFF0000, 12, "Verdana", true, "normal",
     "#FFFFFF", "#000000", "#0000FF", "0.8", "#004800", "#828282", "20px"},
    // A size outside 0..3 leaves the property empty: "font-size: ;".
    {"UnknownWidgetSize", false, 80, 0x004800, 7, 0xFFFFFF, 0x000000, 0xFF0000, 12, "Verdana", true, "normal",
     "#FFFFFF", "#000000", "#0000FF", "0.8", "#004800", "#828282", ""},
    // Without Bible styles the block ends after the table rule's line height.
    {"ResourceText", true, 80, 0x004800, 0, 0xF0F0F0, 0x000000, 0xFF0000, 10, "Verdana", false, "1.5em",
     "#F0F0F0", "#000000", "#0000FF", "", "", "", ""},
};

class ViewStyleSheetCases : public ::testing::TestWithParam<StyleCase>
{
};

// Builds the block from one row and compares it whole with the handwritten assembly.
TEST_P(ViewStyleSheetCases, SettingsToBlock)
{
    const StyleCase& c = GetParam();
    TQVProperties props;
    // Just these four properties are set; the others keep their constructed values, which both
    // sides of the comparison then share through props.
    props.OptimizeLineSpacingForTouch = c.Touch;
    props.MarginFontPct = c.MarginPct;
    props.VerseWidgetColor = c.WidgetColor;
    props.VerseWidgetSize = c.WidgetSize;
    const QString block = BuildViewStyleSheet(c.Back, c.Text, c.Link, c.Size, QString::fromLatin1(c.Font),
                                              c.Bible, &LightDesktop, props);
    // Text colour comes before background here, the reverse of BuildViewStyleSheet. Both are
    // strings, so a swap would compile and show up as failing rows.
    const QString expected = ExpectedBlock(
        QString::fromLatin1(c.Font), c.Size, QString::fromLatin1(c.LH), QString::fromLatin1(c.TextWeb),
        QString::fromLatin1(c.BackWeb), QString::fromLatin1(c.LinkWeb), c.Bible,
        QString::fromLatin1(c.Margin), QString::fromLatin1(c.Widget), QString::fromLatin1(c.Dimmed),
        QString::fromLatin1(c.WSize), props);
    EXPECT_EQ(block, expected);
    // A check that does not lean on ExpectedBlock: with line height 1.5em the block must end in
    // "line-height: 1.5em; } </style> ".
    if (!c.Bible) {
        EXPECT_TRUE(
            block.endsWith(QStringLiteral("line-height: %1; } </style> ").arg(QString::fromLatin1(c.LH))));
    }
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Table, ViewStyleSheetCases, ::testing::ValuesIn(kStyleCases),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return info.param.Name; });

// German writes a decimal comma. A margin formatted by the default locale would read "0,8em",
// which CSS does not accept.
TEST(ViewStyleSheet, MarginKeepsDecimalPointInAnyLocale)
{
    // A default-constructed QLocale takes on the current default, so this keeps the value to put
    // back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TQVProperties props;
    props.MarginFontPct = 80;
    const QString block =
        BuildViewStyleSheet(0xFFFFFF, 0, 0xFF0000, 11, QStringLiteral("Verdana"), true, &LightDesktop, props);
    // The default locale belongs to the whole process, so it is restored before the check and
    // later tests do not run in German.
    QLocale::setDefault(saved);
    EXPECT_TRUE(block.contains(QStringLiteral(".Eqvtblvsmargin { font-size: 0.8em; }")));
}

// Two calls in a row must agree, which would fail if one call left something behind that the next
// one wrote into the block.
TEST(ViewStyleSheet, SameArgumentsSameBlock)
{
    TQVProperties props;
    const auto build = [&] {
        return BuildViewStyleSheet(clWindow, clWindowText, 0xFF0000, 11, QStringLiteral("Verdana"), true,
                                   &LightDesktop, props);
    };
    EXPECT_EQ(build(), build());
}

// Unlike the style arguments, the colours of this table have red in the highest byte, the order
// that DarkenRgb, LightenRgb and WebColor use.
TEST(ViewStyleColours, WebColourAndLightness)
{
    struct Case
    {
        std::uint32_t Rgb;
        int Amount; ///< negative: darken
        std::uint32_t Expected;
    } const cases[] = {
        {0xFFFFFF, -125, 0x828282},                            // white to a mid grey
        {0x000000, -125, 0x000000},                            // lightness floored at 0
        {0xFFE0C0, -125, 0xC66600},                            // hue and saturation kept
        {0x000000, 100, 0x646464},  {0xF0F0F0, 100, 0xFFFFFF}, // lightness capped at 255
    };
    for (const Case& c : cases) {
        // The sign picks the function and is then dropped: -125 becomes DarkenRgb by 125.
        const std::uint32_t result = c.Amount < 0 ? DarkenRgb(c.Rgb, -c.Amount) : LightenRgb(c.Rgb, c.Amount);
        EXPECT_EQ(result, c.Expected) << std::hex << c.Rgb << " by " << std::dec << c.Amount;
    }
    // Three different bytes below 0x10 show that the order is kept and that leading zeros are
    // written.
    EXPECT_EQ(WebColor(0x0A0B0C), QStringLiteral("#0A0B0C"));
    // Stored colours keep red in the lowest byte; system colours go through the resolver.
    EXPECT_EQ(ResolveColorRgb(0x0000FF, &LightDesktop), 0xFF0000u);
    EXPECT_EQ(ResolveColorRgb(clWindowText, &LightDesktop), 0x000000u);
    EXPECT_EQ(ResolveColorRgb(clWindow, &LightDesktop), 0xFFFFFFu);
}

} // namespace
