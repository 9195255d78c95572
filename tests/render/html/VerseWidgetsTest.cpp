/*
 * Compares the HTML of a verse's widget links, character for character, with strings put together
 * here, and checks the glyph table and the CSS rules that give those links their symbols. The
 * fixture's tests set switches in Props and Context, then call Build, which hands both to
 * BuildVerseWidgets. Favourites take one more step: their slots are resolved from Props into
 * Context before the build. The last two tests work without the fixture.
 */
#include "render/html/VerseWidgets.h"

#include "fixtures/ResourceFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/html/VersePage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

// Widget blocks over the tiny Bible (Gen 1:1-3 are verses 1-3, John 3:16 verse 6) with a commentary
// "Cmt" that has an entry for Gen 1:2 only. Link texts keep the old symbol-font code points, so the
// blocks are compared exactly.

namespace {

using namespace ResourceFixture;

// Expected between the third fixed widget and a fourth, and between the fixed widgets and the
// favourites. A block of just three widgets ends without it.
const QString kGap = QStringLiteral("<span style=\"font-size:1px\"> </span>");
const QString kSync2 = QStringLiteral("<a href=\"qvwidgetsync:2\" class=\"QVVerseWidgetWebding\">q</a>");
const QString kTvg2 =
    QStringLiteral("<a href=\"orrindel://tvg/Gen 1:2\" class=\"QVVerseWidgetWebding\">&#x69;</a>");
const QString kRelated2 =
    QStringLiteral("<a href=\"qvwidgetrelated:2\" class=\"QVVerseWidgetWebding\">&#x4C;</a>");
const QString kCopy2 = QStringLiteral("<a href=\"qvwidgetcopy:2\" class=\"QVVerseWidgetWebding\">&#x9D;</a>");

// The value is a verse number in Bible text but a list index on a verse-list page. The entity is
// decimal, the 88 checked for kPlayWidgetGlyph below, while kTvg2 and its neighbours use hex; the
// exact comparison makes the notation matter.
QString Play(int value)
{
    return QStringLiteral("<a href=\"qvplayverse:%1\" class=\"QVVerseWidgetWebding\" "
                          "style=\"font-weight:bold\">&#88;</a>")
        .arg(value);
}

// Wraps even an empty string, so a test that expects no block must compare with QString() instead
// of calling this.
QString WidgetsBlock(const QString& widgets)
{
    return QStringLiteral("<!--qvcopyoff--><div class=\"Fqvtrversewidgets\">") + widgets +
           QStringLiteral("</div><!--qvcopyon-->");
}

class VerseWidgetsTest : public TResourceTestBase, public ::testing::Test
{
protected:
    void SetUp() override
    {
        Commentary = CommentaryOnGen1v2();
        Context.KJVBible = Bible.get();
        // Sync and copy go off so that a test starts without widgets. The topic guide and related
        // links must already start off, since the audio test expects a lone play link without
        // touching them.
        Props.VerseWidgetSync = false;
        Props.VerseWidgetCopy = false;
    }

    /// The block of Gen 1:2 at list index 7, as a verse-list page builds it.
    QString Build(bool asListIndex = true, int verse = 2)
    {
        // Index 7 differs from the verse numbers used here, so a play link that carries the wrong
        // one of the two shows as a mismatch.
        return BuildVerseWidgets(Context, asListIndex, 7, verse, Props);
    }

    // Owns the module whose raw pointer goes to FavoriteCommentarySlots. Declared before Context,
    // it is destroyed after it.
    std::unique_ptr<TQVCommentaryModule> Commentary;
    TVerseWidgetContext Context;
    TQVProperties Props;
};

struct FixedCase
{
    const char* Name;
    // Listed in the order the links take in the block. Audio is set in Context, the other four in
    // Props.
    bool Sync, Tvg, Related, Copy, Audio;
    QString Expected; ///< the widgets inside the block; empty: no block at all
};

TEST_F(VerseWidgetsTest, FixedWidgetsInOrderWithAGapAfterEveryThird)
{
    const FixedCase cases[] = {
        {"None", false, false, false, false, false, QString()},
        {"Defaults", true, false, false, true, false, kSync2 + kCopy2},
        {"Three", true, true, true, false, false, kSync2 + kTvg2 + kRelated2},
        {"Four", true, true, true, true, false, kSync2 + kTvg2 + kRelated2 + kGap + kCopy2},
        // The play widget names the list index on a verse-list page.
        {"All", true, true, true, true, true, kSync2 + kTvg2 + kRelated2 + kGap + kCopy2 + Play(7)},
        {"PlayOnly", false, false, false, false, true, Play(7)},
    };
    for (const FixedCase& c : cases) {
        // Each round assigns all five switches, so nothing carries over from the row before.
        Props.VerseWidgetSync = c.Sync;
        Props.VerseWidgetTVG = c.Tvg;
        Props.VerseWidgetRelated = c.Related;
        Props.VerseWidgetCopy = c.Copy;
        Context.HasAudioLinks = c.Audio;
        EXPECT_EQ(Build(), c.Expected.isEmpty() ? QString() : WidgetsBlock(c.Expected)) << c.Name;
    }
}

TEST_F(VerseWidgetsTest, PlayNamesTheVerseInBibleTextAndTopicGuideNeedsTheKJV)
{
    Context.HasAudioLinks = true;
    EXPECT_EQ(Build(false), WidgetsBlock(Play(2)));
    // The topic guide is switched on but has no KJV to work with: its link is left out and the
    // play link stays.
    Props.VerseWidgetTVG = true;
    Context.KJVBible = nullptr;
    EXPECT_EQ(Build(false), WidgetsBlock(Play(2)));
    Context.KJVBible = Bible.get();
    // The topic guide link names the verse by reference, John 3:16, while the play link carries
    // the bare number 6.
    EXPECT_EQ(
        Build(false, 6),
        WidgetsBlock(
            QStringLiteral("<a href=\"orrindel://tvg/John 3:16\" class=\"QVVerseWidgetWebding\">&#x69;</a>") +
            Play(6)));
}

TEST_F(VerseWidgetsTest, FavouriteCommentariesFollowTheFixedWidgets)
{
    // The middle value is an index into kFavoriteWidgetGlyphs: 0 gives 0x75 'u', and 20 gives 0x59
    // 'Y'. Slot 1 stays unset and leaves no trace in the block.
    Props.FavoriteModuleWidgets[0] = {true, 0, QStringLiteral("Cmt")};
    Props.FavoriteModuleWidgets[2] = {true, 20, QStringLiteral("Cmt")};
    // Has to follow the slot assignments, because it reads them from Props. One commentary in two
    // slots yields two links.
    Context.FavoriteCommentaries = FavoriteCommentarySlots({Commentary.get()}, Props);
    const auto favourite = [](int verse, const char* cls, QChar glyph) {
        return QStringLiteral("<a href=\"qvwidgetcmty:%1,Cmt\" class=\"%2\">%3</a>")
            .arg(QString::number(verse), QString::fromLatin1(cls), QString(glyph));
    };
    // Only favourites: the block holds just their glyphs (slot 0 'u', slot 2 'Y').
    EXPECT_EQ(Build(),
              WidgetsBlock(favourite(2, "QVVerseWidget", u'u') + favourite(2, "QVVerseWidget", u'Y')));
    // A verse without a comment dims the widget; the fixed widgets come first, then the gap.
    Props.VerseWidgetSync = true;
    // The gap follows a single fixed widget here, so before favourites it does not wait for a
    // third.
    EXPECT_EQ(Build(true, 3),
              WidgetsBlock(QStringLiteral("<a href=\"qvwidgetsync:3\" class=\"QVVerseWidgetWebding\">q</a>") +
                           kGap + favourite(3, "QVVerseWidgetG", u'u') +
                           favourite(3, "QVVerseWidgetG", u'Y')));
}

TEST(VerseWidgetGlyphs, KeepTheOldCodePointsAndShowDistinctSymbols)
{
    const char16_t favourites[] = {0x75, 0x76, 0x7A, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xCB, 0xCC,
                                   0x21, 0x26, 0x3F, 0x4A, 0x4C, 0x4B, 0x4E, 0x4F, 0x55, 0x59};
    // A set drops duplicates, so its size reaches the full count only if no two symbols are equal.
    // Code points would not do for this: 0x4C belongs to both the related widget and a favourite.
    std::set<char16_t> symbols;
    for (std::size_t i = 0; i < kFavoriteWidgetGlyphs.size(); ++i) {
        EXPECT_EQ(kFavoriteWidgetGlyphs[i].CodePoint, favourites[i]) << i;
        symbols.insert(kFavoriteWidgetGlyphs[i].Symbol);
    }
    EXPECT_EQ(kSyncWidgetGlyph.CodePoint, u'q');
    EXPECT_EQ(kTopicGuideWidgetGlyph.CodePoint, 0x69);
    EXPECT_EQ(kRelatedWidgetGlyph.CodePoint, 0x4C);
    EXPECT_EQ(kCopyWidgetGlyph.CodePoint, 0x9D);
    EXPECT_EQ(kPlayWidgetGlyph.CodePoint, 88);
    for (const TVerseWidgetGlyph& g :
         {kSyncWidgetGlyph, kTopicGuideWidgetGlyph, kRelatedWidgetGlyph, kCopyWidgetGlyph, kPlayWidgetGlyph})
        symbols.insert(g.Symbol);
    // Every widget is told apart by its symbol.
    EXPECT_EQ(symbols.size(), kFavoriteWidgetGlyphs.size() + 5);
}

TEST(VerseWidgetSymbolRules, EachWidgetLinkShowsItsSymbolInAnInstalledFont)
{
    TQVProperties props;
    props.FavoriteModuleWidgets[0] = {true, 5, QStringLiteral("MHC")};
    props.FavoriteModuleWidgets[1] = {false, 6, QStringLiteral("Off")};
    // Quotes, backslashes and "</style>" in an abbreviation stay inside the CSS string.
    props.FavoriteModuleWidgets[2] = {true, 11, QStringLiteral("a\"b\\</style>")};
    const QString rules = VerseWidgetSymbolRules(props);
    // The fixed widgets share one class, so the rules tell them apart by how the href begins.
    // Favourites are matched by the ending too, and the comma in ",MHC" keeps out longer titles
    // that merely end in MHC. The blank after an escape such as "\22 " ends it; without it the
    // following "b" would be read as another hex digit.
    const QString expected[] = {
        QStringLiteral("font-family: \"DejaVu Sans\""),
        QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvwidgetsync:\"]::before {content: \"\\21BB\"; }"),
        QStringLiteral("a.QVVerseWidgetWebding[href^=\"orrindel://tvg/\"]::before {content: \"\\2139\"; }"),
        QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvwidgetrelated:\"]::before {content: \"\\21C6\"; }"),
        QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvwidgetcopy:\"]::before {content: \"\\2750\"; }"),
        QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvplayverse:\"]::before {content: \"\\25B6\"; }"),
        QStringLiteral("a[href^=\"qvwidgetcmty:\"][href$=\",MHC\"]::before {content: \"\\2605\"; }"),
        QStringLiteral(
            "a[href^=\"qvwidgetcmty:\"][href$=\",a\\22 b\\5C \\3C /style\\3E \"]::before {content: "
            "\"\\270F\"; }"),
    };
    for (const QString& part : expected)
        EXPECT_TRUE(rules.contains(part)) << part.toStdString();
    EXPECT_FALSE(rules.contains(QStringLiteral("Off")));
    // HTML ends a style element at the first literal closing tag, even within a CSS string.
    EXPECT_FALSE(rules.contains(QStringLiteral("</style>")));
}

} // namespace
