/*
 * Builds verse pages over a small Bible with one commentary and one book attached, cuts out a
 * verse's margin cell and compares it with exact HTML. SetUp creates the modules and puts raw
 * pointers to them in Context; MarginOf then builds the page from Request, Context and Props and
 * returns the cell. The table-driven test varies these settings case by case and restores them in
 * between. The last test builds no page and checks how commentaries are matched to favourite
 * slots.
 */
#include "render/html/VersePage.h"

#include "fixtures/ResourceFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/html/LightDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Margin links of verse pages over the tiny Bible (Gen 1:1-3 are verses 1-3): a commentary with an
// entry for Gen 1:2, a book whose entry refers to Gen 1:3, and a user commentary for edit links.

namespace {

using namespace ResourceFixture;

class VersePageMarginTest : public TResourceTestBase, public ::testing::Test
{
protected:
    // Besides running before each test, this is called again for each case of the settings table,
    // so it must be repeatable: it replaces both modules and then points Context at the new ones.
    void SetUp() override
    {
        Commentary = CommentaryOnGen1v2();
        Book = std::make_unique<TQVDictionaryModule>(BuildResourceModule(
            false,
            Entries({{QStringLiteral("Light"), QStringLiteral("<p><scripref>Gen 1:3</scripref></p>")}}),
            QStringLiteral("Topics"), QStringLiteral("Top"), QStringLiteral("USER"), QString(), true,
            kHashSeedUserModule, Folder(), Bible.get(), nullptr, 5));
        Context.Bible = Bible.get();
        Context.KJVBible = Bible.get();
        Context.ResolveSystemColor = &LightDesktop;
        Context.ViewProps.ShowUserHighlights = false;
        Context.CommentsArray = {Commentary.get()};
        Context.DictsArray = {Book.get()};
    }

    /// The margin cell of verse `v` (1..3) on a page of Gen 1:1-3.
    QString MarginOf(int v)
    {
        Request.VerseList = {1, 2, 3};
        const QString html = BuildVersePage(Request, Context, Props).Html;
        const QString row = QStringLiteral("<tr id=\"Zqvbidvctnr%1\"").arg(v);
        // The search for the cell starts at the row of verse `v`, and the cut runs to the end of
        // that row. The result therefore includes the closing td tag, and it relies on the margin
        // being the row's last cell.
        const qsizetype start =
            html.indexOf(QStringLiteral("<td class=\"Eqvtblvsmargin\""), html.indexOf(row));
        return html.mid(start, html.indexOf(QStringLiteral("</tr>"), start) - start);
    }

    std::unique_ptr<TQVCommentaryModule> Commentary;
    std::unique_ptr<TQVDictionaryModule> Book;
    TVersePageRequest Request;
    TVersePageContext Context;
    TQVProperties Props;
};

const QString kEmptyMargin = QStringLiteral("<td class=\"Eqvtblvsmargin\" style=\"\"></td>");
const QString kCmtLink = QStringLiteral(
    "<a href=\"orrindel://cmty+Cmt/Gen1.2\" class=\"Iqvnoselect\"><font color=\"008080\">Cmt</font></a>");
// The link for verse 3 ends in 3, while the edit links below count from 0: ec:0,0 for verse 1 and
// ec:0,1 for verse 2.
const QString kBookLink =
    QStringLiteral("<a href=\"ld:0,3\" class=\"Iqvnoselect\"><font color=\"808000\">Top</font></a>");

TEST_F(VersePageMarginTest, LinksGoToTheVersesTheModulesTreat)
{
    EXPECT_EQ(MarginOf(1), kEmptyMargin);
    EXPECT_EQ(MarginOf(2), QStringLiteral("<td class=\"Eqvtblvsmargin\" style=\"\"><!--qvms--><b>2.</b>  ") +
                               kCmtLink + QStringLiteral("<!--qvme--></td>"));
    EXPECT_EQ(MarginOf(3), QStringLiteral("<td class=\"Eqvtblvsmargin\" style=\"\"><!--qvms--><b>3.</b>  ") +
                               kBookLink + QStringLiteral("<!--qvme--></td>"));
}

struct MarginCase
{
    const char* name;
    std::function<void(TVersePageContext&, TQVProperties&, TQVCommentaryModule&)> setup;
    int verse;
    QString expected; ///< the margin content between the verse number and the end marker
};

TEST_F(VersePageMarginTest, SettingsAndFlagsDecideTheLinks)
{
    const MarginCase cases[] = {
        {"commentary links off", [](auto& c, auto&, auto&) { c.ViewProps.LinkCommentaries = false; }, 2, {}},
        {"book links off", [](auto& c, auto&, auto&) { c.ViewProps.LinkDictionaries = false; }, 3, {}},
        {"unlinked commentary", [](auto&, auto&, auto& m) { m.SetLink(false); }, 2, {}},
        {"hidden margin", [](auto& c, auto&, auto&) { c.HideMargin = true; }, 2, {}},
        {"bold user module", [](auto&, auto& p, auto&) { p.BoldUserModuleLinks = true; }, 2,
         QStringLiteral("<a href=\"orrindel://cmty+Cmt/Gen1.2\" class=\"Iqvnoselect\"><font "
                        "color=\"008080\"><b>Cmt</b></font></a>")},
        {"edit links on every verse",
         [](auto& c, auto&, auto& m) {
             // Verse 1 has no commentary entry and commentary links are off, so the edit link is
             // shown to depend on neither.
             c.EditCommentaries = {&m};
             c.ViewProps.LinkCommentaries = false;
         },
         1,
         QStringLiteral(
             "<a href=\"ec:0,0\" class=\"Iqvnoselect\"><font color=\"008080\">Edit&nbsp;Cmt</font></a>")},
        {"edit link of an unlinked commentary",
         [](auto& c, auto&, auto& m) {
             c.EditCommentaries = {&m};
             m.SetLink(false);
         },
         1,
         {}},
        {"commentary then edit link", [](auto& c, auto&, auto& m) { c.EditCommentaries = {&m}; }, 2,
         kCmtLink + QStringLiteral(" <a href=\"ec:0,1\" class=\"Iqvnoselect\"><font "
                                   "color=\"008080\">Edit&nbsp;Cmt</font></a>")},
    };
    for (const MarginCase& c : cases) {
        // Context is cleared first because SetUp assigns just some of its fields; a HideMargin or
        // EditCommentaries left by one case would otherwise change the next.
        Context = {};
        SetUp();
        Commentary->SetLink(true);
        c.setup(Context, Props, *Commentary);
        // Without expected links the cell is bare: the verse number and both markers go as well.
        const QString expected =
            c.expected.isEmpty()
                ? kEmptyMargin
                : QStringLiteral("<td class=\"Eqvtblvsmargin\" style=\"\"><!--qvms--><b>%1.</b>  ")
                          .arg(c.verse) +
                      c.expected + QStringLiteral("<!--qvme--></td>");
        EXPECT_EQ(MarginOf(c.verse), expected) << c.name;
        // SetUp leaves Props alone, so BoldUserModuleLinks would carry over into the following
        // cases.
        Props = {};
    }
}

TEST_F(VersePageMarginTest, FavouriteSlotsTakeEnabledExactAbbreviations)
{
    TQVProperties props;
    // Slot 0 is enabled and matches. Slot 1 differs from it only in the flag and slot 2 only in
    // letter case, and both stay null.
    props.FavoriteModuleWidgets[0] = {true, 0, QStringLiteral("Cmt")};
    props.FavoriteModuleWidgets[1] = {false, 0, QStringLiteral("Cmt")};
    props.FavoriteModuleWidgets[2] = {true, 0, QStringLiteral("cmt")};
    const auto slots = FavoriteCommentarySlots({Commentary.get()}, props);
    EXPECT_EQ(slots[0], Commentary.get());
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[2], nullptr);
}

} // namespace
