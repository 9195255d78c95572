// The chrome the panels share: action hints as rich-text tooltips, texts from modules made safe for
// hints and menus, and the table of theme icons.
#include "panels/widgets/PanelChrome.h"

#include "platform/widgets/ThemeIcons.h"

#include <gtest/gtest.h>

#include <QIcon>

namespace {

TEST(PanelChrome, HintsBecomeRichTextTooltips)
{
    struct Case
    {
        const char* Hint;
        const char* Tooltip;
        const char* Long;
    };
    const Case cases[] = {
        {"Back", "<qt>Back</qt>", ""},
        {"Previous/Next chapter|Go to the previous or next Bible chapter.", "<qt>Previous/Next chapter</qt>",
         "Go to the previous or next Bible chapter."},
        {"Play/Pause Playback\r(Keyboard shortcuts: Pause Key or Ctrl+Space)",
         "<qt>Play/Pause Playback<br>(Keyboard shortcuts: Pause Key or Ctrl+Space)</qt>", ""},
        {"Title\r\n(user editable)", "<qt>Title<br>(user editable)</qt>", ""},
        {"Toggle compare mode (<b>WEB</b>)\rRight-click",
         "<qt>Toggle compare mode (<b>WEB</b>)<br>Right-click</qt>", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichHint(QString::fromUtf8(c.Hint)), QString::fromUtf8(c.Tooltip)) << c.Hint;
        EXPECT_EQ(LongHint(QString::fromUtf8(c.Hint)), QString::fromUtf8(c.Long)) << c.Hint;
    }
}

TEST(PanelChrome, ModuleTextsStayPlain)
{
    // A module title is text from a file: no markup, no mnemonic, no status part.
    EXPECT_EQ(RichHint(PlainHintText(QStringLiteral("Young's <Literal> & Co|x"))),
              QStringLiteral("<qt>Young's &lt;Literal&gt; &amp; Co\u2223x</qt>"));
    EXPECT_EQ(MenuText(QStringLiteral("[A&B] Notes & Queries")), QStringLiteral("[A&&B] Notes && Queries"));
}

TEST(ThemeIcons, EveryNameOfTheTableIsInTheTheme)
{
    ApplyProgramIconTheme();
    ASSERT_FALSE(QIcon::themeName().isEmpty());
    for (const TThemeIconEntry& entry : ThemeIconTable()) {
        SCOPED_TRACE(entry.ThemeName);
        EXPECT_EQ(ThemeIconName(entry.List, entry.Index), QString::fromLatin1(entry.ThemeName));
        const QIcon icon = ThemeIcon(entry.List, entry.Index);
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    }
    // A list by index: the list's gaps are null icons.
    const QList<QIcon> bible = ThemeImageList(TDesignImageList::ilBibleView);
    ASSERT_EQ(bible.size(), 13);
    EXPECT_TRUE(bible[6].isNull());
    EXPECT_EQ(bible[4].name(), QStringLiteral("go-previous"));
    EXPECT_TRUE(ThemeIcon(TDesignImageList::ilAudio, 99).isNull());
    EXPECT_TRUE(ThemeIconName(TDesignImageList::ilAudio, 3).isEmpty());
}

} // namespace
