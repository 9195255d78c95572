// The Bible panel's display toggles, their checked and enabled states, the settings a panel keeps
// over a global change, and the choice of the compare version.
#include "panels/models/BibleDisplayOptions.h"

#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts from a default-constructed TBibleDisplayChoices and sets just the two modes and one item
// flag, so two results built with the same item can differ only in those three values.
TBibleDisplayChoices Choices(bool hideMargin, bool paraMode, bool flag, TMarginItem item)
{
    TBibleDisplayChoices c;
    c.HideMargin = hideMargin;
    c.Props.ParaMode = paraMode;
    // MarginItemFlag gives a reference into Props, so the item decides which field this assignment
    // writes.
    MarginItemFlag(c.Props, item) = flag;
    return c;
}

// One row of the toggle table: the state before the toggle, then the state wanted after it. The
// item is not part of the row, because each row must hold for all four margin items.
struct TMarginCase
{
    bool HideMargin, ParaMode, Flag;
    bool WantHideMargin, WantParaMode, WantFlag;
};

TEST(DisplayToggles, MarginItemsBringTheMarginBack)
{
    const TMarginCase cases[] = {
        // Margin hidden: shown again, item on even when it was on.
        {true, false, false, false, false, true},
        {true, false, true, false, false, true},
        // Paragraph mode: left, margin shown, item on.
        {false, true, false, false, false, true},
        {true, true, true, false, false, true},
        // Margin shown: the item flips.
        {false, false, false, false, false, true},
        {false, false, true, false, false, false},
    };
    for (TMarginItem item : {TMarginItem::miFootnotes, TMarginItem::miCommentaryLinks,
                             TMarginItem::miDictionaryLinks, TMarginItem::miEditLinks}) {
        for (const TMarginCase& c : cases) {
            TBibleDisplayChoices choices = Choices(c.HideMargin, c.ParaMode, c.Flag, item);
            // The copy has to be taken before the call, since ToggleMarginItem changes choices in
            // place.
            const TPropertiesBibleView before = choices.Props;
            ToggleMarginItem(choices, item);
            EXPECT_EQ(choices, Choices(c.WantHideMargin, c.WantParaMode, c.WantFlag, item))
                << int(item) << " hide " << c.HideMargin << " para " << c.ParaMode << " flag " << c.Flag;
            // No other flag moves.
            TPropertiesBibleView others = before;
            // The paragraph mode and the toggled item are the two Props fields allowed to change.
            // Taking both from the result into the old copy means the comparison below can fail
            // only on some other field.
            others.ParaMode = choices.Props.ParaMode;
            MarginItemFlag(others, item) = MarginItemFlag(choices.Props, item);
            EXPECT_EQ(choices.Props, others);
        }
    }
}

TEST(DisplayToggles, ShowMarginAndParagraphMode)
{
    struct Case
    {
        bool HideMargin, ParaMode, WantHideMargin, WantParaMode;
    };
    // In paragraph mode "Show Margin" leaves it and never flips the margin flag.
    for (const Case& c : {Case{false, false, true, false}, Case{true, false, false, false},
                          Case{false, true, false, false}, Case{true, true, false, false}}) {
        TBibleDisplayChoices choices;
        choices.HideMargin = c.HideMargin;
        choices.Props.ParaMode = c.ParaMode;
        ToggleShowMargin(choices);
        EXPECT_EQ(choices.HideMargin, c.WantHideMargin) << c.HideMargin << c.ParaMode;
        EXPECT_EQ(choices.Props.ParaMode, c.WantParaMode) << c.HideMargin << c.ParaMode;
    }
    // With default choices the margin is shown. Switching paragraph mode on must make MarginShown
    // false, and switching it off must bring the margin back, so the mode may not leave HideMargin
    // set behind it.
    TBibleDisplayChoices choices;
    ToggleParaMode(choices);
    EXPECT_TRUE(choices.Props.ParaMode);
    EXPECT_FALSE(MarginShown(choices));
    ToggleParaMode(choices);
    EXPECT_TRUE(MarginShown(choices));
}

TEST(DisplayToggles, CheckedAndEnabledStates)
{
    TBibleDisplayChoices choices;
    choices.Props.ShowFootnotes = true;
    choices.Props.LinkCommentaries = true;
    choices.Props.LinkDictionaries = false;
    choices.Props.ShowEditLinks = true;
    TDisplayActionContext context;
    context.BibleCount = 2;
    context.HasCommentaries = true;

    TDisplayActionStates s = DisplayActionStates(choices, context);
    // The braces of TToggleState read checked, enabled, visible.
    EXPECT_EQ(s.ShowMargin, (TToggleState{true, true, true}));
    // Checked and enabled are separate: ShowFootnotes is on, so the item stays checked although it
    // is disabled.
    EXPECT_EQ(s.Footnotes, (TToggleState{true, false, true})); // no Bible has footnotes
    EXPECT_EQ(s.CommentaryLinks, (TToggleState{true, true, true}));
    EXPECT_EQ(s.DictionaryLinks, (TToggleState{false, false, true}));
    EXPECT_EQ(s.EditLinks, (TToggleState{false, false, true})); // no user commentary: never checked
    EXPECT_EQ(s.Compare, (TToggleState{false, true, true}));

    // Footnotes of the compare Bible count only while one is shown.
    context.CompareHasFootnotes = true;
    // CompareHasFootnotes is already true here, but without HasCompareBible it must not enable the
    // item.
    EXPECT_FALSE(DisplayActionStates(choices, context).Footnotes.Enabled);
    context.HasCompareBible = true;
    EXPECT_TRUE(DisplayActionStates(choices, context).Footnotes.Enabled);
    // Only the context has changed since Compare was found unchecked above, so its checked state
    // follows HasCompareBible and not a change in the choices.
    EXPECT_TRUE(DisplayActionStates(choices, context).Compare.Checked);

    // Paragraph mode hides the margin: no margin item is checked, compare is not checked.
    choices.Props.ParaMode = true;
    // With user commentaries present the edit links could be checked, so paragraph mode is the one
    // thing left that keeps them unchecked. The item must stay enabled all the same.
    context.HasEditCommentaries = true;
    s = DisplayActionStates(choices, context);
    EXPECT_FALSE(s.ShowMargin.Checked || s.Footnotes.Checked || s.CommentaryLinks.Checked ||
                 s.EditLinks.Checked || s.Compare.Checked);
    EXPECT_TRUE(s.ParaMode.Checked);
    EXPECT_TRUE(s.EditLinks.Enabled);

    context.BibleCount = 0;
    EXPECT_FALSE(DisplayActionStates(choices, context).Compare.Visible);
}

TEST(DisplayToggles, CompareHintMarksTheSentenceWhenComparingWithItself)
{
    EXPECT_EQ(CompareModeHint("WEB", false),
              QStringLiteral("Toggle compare mode (<b>WEB</b>)\rOnly visible when compare version differs "
                             "from selected version.\rRight-click to change compare version."));
    EXPECT_EQ(CompareModeHint("KJV", true),
              QStringLiteral("Toggle compare mode (<b>KJV</b>)\r<b>Only visible when compare version "
                             "differs from selected version.</b>\rRight-click to change compare version."));
}

TEST(DisplayToggles, GlobalChangeKeepsThePanelsOwnChoices)
{
    TPropertiesBibleView own;
    own.LinkCommentaries = false;
    own.LinkDictionaries = false;
    own.ShowEditLinks = false;
    own.ShowFootnotes = true;
    own.ShowCompare = true;
    own.LastCompareVersion = QStringLiteral("WEB");
    own.ParaMode = true;
    // The counterexample: the panel has 0 and the global settings have 2. ItalicsMode is not among
    // the panel's own choices, so the merge must give 2.
    own.ItalicsMode = 0;
    TPropertiesBibleView global;
    global.ItalicsMode = 2;
    global.TextColor = 0x123456;
    global.ShowParaMarks = false;

    const TPropertiesBibleView merged = MergePanelOwnSettings(global, own);
    // Starting from a copy of the global settings means every field not overwritten below must
    // come from them. The seven fields set here are the ones a panel keeps; a field added to
    // MergePanelOwnSettings needs a line here too.
    TPropertiesBibleView expected = global;
    expected.LinkCommentaries = false;
    expected.LinkDictionaries = false;
    expected.ShowEditLinks = false;
    expected.ShowFootnotes = true;
    expected.ShowCompare = true;
    expected.LastCompareVersion = QStringLiteral("WEB");
    expected.ParaMode = true;
    EXPECT_EQ(merged, expected);
}

// The modules are written once for the whole suite and shared by its tests, so a test must not
// change them or the lists. The order is KJV at index 0 and WEB at 1 and 2; the duplicate title is
// what tells the last match from the first.
class CompareVersion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FDir = std::make_unique<QTemporaryDir>();
        int n = 0;
        for (const char* title : {"KJV", "WEB", "WEB"}) {
            // The pre-increment gives each module its own file, B1 to B3, in the one directory.
            auto& bible = FModules.emplace_back(std::make_unique<TQVBibleModule>(BibleFixture::WriteBible(
                FDir->path(), BibleFixture::SmallBibleSource(), QStringLiteral("B%1.qv6bible").arg(++n))));
            bible->SetShortTitle(QString::fromLatin1(title));
            // FModules owns the modules and FBibles holds plain pointers in the same order. The
            // pointers survive growth of FModules, because moving a unique_ptr does not move the
            // object it owns.
            FBibles.push_back(bible.get());
        }
    }
    static void TearDownTestSuite()
    {
        // The order matters: first the plain pointers, then the modules they point to, and last
        // the temporary directory, whose destructor deletes the files the modules were made from.
        FBibles.clear();
        FModules.clear();
        FDir.reset();
    }
    inline static std::unique_ptr<QTemporaryDir> FDir;
    inline static std::vector<std::unique_ptr<TQVBibleModule>> FModules;
    inline static std::vector<TQVBibleModule*> FBibles;
};

TEST_F(CompareVersion, ChoosingByShortTitleTakesTheLastMatch)
{
    EXPECT_EQ(LastBibleWithShortTitle(FBibles, "WEB"), 2);
    EXPECT_EQ(LastBibleWithShortTitle(FBibles, "KJV"), 0);
    EXPECT_EQ(LastBibleWithShortTitle(FBibles, "ASV"), -1);

    TPropertiesBibleView props;
    props.LastCompareVersion = QStringLiteral("WEB");
    EXPECT_EQ(InitialCompareBible(props, FBibles), nullptr); // compare mode off
    props.ShowCompare = true;
    // The second WEB, as with LastBibleWithShortTitle. FBibles[1] has the same title but would be
    // wrong here.
    EXPECT_EQ(InitialCompareBible(props, FBibles), FBibles[2]);
    props.LastCompareVersion = QStringLiteral("ASV");
    // An unknown title gives no compare Bible even with ShowCompare on. CompareToggleTarget
    // differs: it falls back to the current Bible.
    EXPECT_EQ(InitialCompareBible(props, FBibles), nullptr);
}

TEST_F(CompareVersion, ToggleTarget)
{
    TQVBibleModule* kjv = FBibles[0];
    TQVBibleModule* web = FBibles[2];
    TBibleDisplayChoices choices;
    choices.Props.LastCompareVersion = QStringLiteral("WEB");
    // The second argument is the compare Bible now shown, null for none, and the last is the
    // panel's current Bible. With nothing shown, the remembered title is looked up and the last
    // WEB is found.
    EXPECT_EQ(CompareToggleTarget(choices, nullptr, FBibles, kjv), web);
    EXPECT_EQ(CompareToggleTarget(choices, web, FBibles, kjv), nullptr); // switches compare mode off
    choices.Props.ParaMode = true;
    EXPECT_EQ(CompareToggleTarget(choices, web, FBibles, kjv), web); // paragraph mode hides compare
    // A remembered version that is not installed: the current Bible is compared with itself.
    choices.Props.ParaMode = false;
    choices.Props.LastCompareVersion = QStringLiteral("ASV");
    EXPECT_EQ(CompareToggleTarget(choices, nullptr, FBibles, kjv), kjv);
}

TEST_F(CompareVersion, ApplyingAVersion)
{
    struct Case
    {
        const char* Name;
        int Chosen;      // index into FBibles, -1 none
        int ViewCompare; // index, -1 none
        bool ParaMode;
        bool WantReload, WantShowCompare;
        const char* WantLastVersion;
    };
    // SameVersionInParagraphMode wants a reload although the version is unchanged, because
    // paragraph mode has to be left for the comparison to appear. Off and OffWhenOff keep NIV, so
    // switching compare off does not forget the remembered version. OffWhenOff changes nothing,
    // and is the row where paragraph mode stays on.
    const Case cases[] = {
        {"NewVersion", 2, -1, false, true, true, "WEB"},
        {"SameVersion", 2, 2, false, false, true, "WEB"},
        {"SameVersionInParagraphMode", 2, 2, true, true, true, "WEB"},
        {"Off", -1, 2, false, true, false, "NIV"},
        {"OffWhenOff", -1, -1, true, false, false, "NIV"},
    };
    for (const Case& c : cases) {
        TBibleDisplayChoices choices;
        // NIV is the title of no module in the list, so a remembered version that was kept can be
        // told from one that was written.
        choices.Props.LastCompareVersion = QStringLiteral("NIV");
        choices.Props.ParaMode = c.ParaMode;
        TQVBibleModule* chosen = c.Chosen < 0 ? nullptr : FBibles[std::size_t(c.Chosen)];
        TQVBibleModule* shown = c.ViewCompare < 0 ? nullptr : FBibles[std::size_t(c.ViewCompare)];
        // The call changes choices in place and returns whether the page must be rendered anew, so
        // it has to come before the checks of choices below.
        EXPECT_EQ(ApplyCompareVersion(choices, chosen, shown), c.WantReload) << c.Name;
        EXPECT_EQ(choices.Props.ShowCompare, c.WantShowCompare) << c.Name;
        EXPECT_EQ(choices.Props.LastCompareVersion, QString::fromLatin1(c.WantLastVersion)) << c.Name;
        // Paragraph mode is left exactly when the page is rendered anew.
        EXPECT_EQ(choices.Props.ParaMode, c.ParaMode && !c.WantReload) << c.Name;
    }
}

} // namespace
