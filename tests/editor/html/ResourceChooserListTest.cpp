// The module chooser's list with no window: captions, images and hints of the buttons (titles that
// carry markup among them), the case-insensitive filter with its counts, the user-module choice, and
// the keys that edit the filter.

#include "editor/html/ResourceChooserList.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Bibles are built with the user flag fixed at false, so a fixture Bible can never pass the
// user-modules filter. This is the one helper that can set the KJV flag; Resource leaves it false.
TChooserModule Bible(const char* Title, const char* Short, bool ShowTab = true, bool Kjv = false)
{
    // The fields are filled by position, and the last three are all bool: user module, ShowTab,
    // KJV. Swapping two of them would still compile and only change what the tests check.
    return {ccBibles, QString::fromUtf8(Title), QString::fromUtf8(Short), false, ShowTab, Kjv};
}
TChooserModule Resource(TChooserCategory Category, const char* Title, const char* Short, bool User,
                        bool ShowTab = true)
{
    return {Category, QString::fromUtf8(Title), QString::fromUtf8(Short), User, ShowTab, false};
}

// Keeps the buttons in view order, so comparing the result checks the sequence of the buttons as
// well as which ones passed the filter.
QStringList Captions(const TChooserCategoryView& View)
{
    QStringList out;
    for (const TChooserButton& button : View.Buttons)
        out << button.Caption;
    return out;
}

// Six modules whose positions the tests rely on: WEB is 0, the KJV is 1 and Web Studies is 5.
// Adding or moving one shifts the indexes expected by the filter and toggle tests, so append new
// ones at the end and adjust the out-of-range index 6.
TResourceChooserList Library(bool OnlyUser = false)
{
    TResourceChooserList list;
    list.SetModules({Bible("World English Bible", "WEB"), Bible("King James Version", "KJV", true, true),
                     Resource(ccBooks, "Strong's Greek", "StrGrk", false),
                     Resource(ccBooks, "my notes", "Mine", true),
                     Resource(ccCommentaries, "Matthew Henry", "MHCC", false),
                     Resource(ccCommentaries, "Web Studies", "WS", true, false)},
                    OnlyUser);
    return list;
}

} // namespace

TEST(ResourceChooserList, ImagesFollowTabAndEditFlags)
{
    struct Case
    {
        TChooserModule Module;
        int Image;
    };
    // The two flags choose the image independently of the category: ShowTab alone gives ciTab, the
    // user flag alone ciEdit, both together ciBoth and none ciNeither.
    const Case cases[] = {
        {Bible("A", "a", true), ciTab},
        {Bible("A", "a", false), ciNeither},
        {Resource(ccBooks, "B", "b", true, true), ciBoth},
        {Resource(ccBooks, "B", "b", true, false), ciEdit},
        {Resource(ccCommentaries, "C", "c", false, true), ciTab},
        {Resource(ccCommentaries, "C", "c", false, false), ciNeither},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuleImageIndex(c.Module), c.Image) << c.Module.Title.toStdString() << c.Module.ShowTab;
}

TEST(ResourceChooserList, HintsNameThePanelAndEscapeTitles)
{
    // The KJV flag gives the wording "always shows", where other modules get "by default". The
    // same string is converted at the end of the test: there the line ends directly after the
    // opening and closing font tags vanish, and the others become <br>.
    const QString kjv = BuildModuleHint(Bible("King James Version", "KJV", true, true));
    EXPECT_EQ(
        kjv, QStringLiteral("<b>King James Version</b>\r\nBible panel tab: <b>KJV</b>\r\n<font size=1>\r\n"
                            "This module always shows its library tab in the Bible panel.\r\n\r\n"
                            "Click this item to open it in the Bible panel. Right-click for more options.\r\n"
                            "</font>\r\n"));
    // The title holds a ready-made "&amp;" on purpose: titles are plain text, so its ampersand is
    // escaped again to "&amp;amp;". The short title goes through the same escaping, "N&<" becoming
    // "N&amp;&lt;".
    const QString book = BuildModuleHint(Resource(ccBooks, "Notes <b>&amp; \"more\"", "N&<", true, false));
    EXPECT_TRUE(book.startsWith(QStringLiteral("<b>Notes &lt;b&gt;&amp;amp; &quot;more&quot;</b>\r\n"
                                               "Books and Dictionaries panel tab: <b>N&amp;&lt;</b>\r\n")))
        << book.toStdString();
    EXPECT_TRUE(book.contains(QStringLiteral("does not show its tab in the Books panel by default.")));
    // The user-module note is a paragraph of its own, set off by an empty line. The commentary
    // below has the flag off and must not show it.
    EXPECT_TRUE(book.contains(QStringLiteral("\r\n\r\nThis is a user-editable module.\r\n")));
    const QString commentary = BuildModuleHint(Resource(ccCommentaries, "C", "c", false));
    EXPECT_TRUE(
        commentary.contains(QStringLiteral("This module shows its tab in the Commentary panel by default.")));
    EXPECT_FALSE(commentary.contains(QStringLiteral("user-editable")));
    // The tool tip breaks the lines, not around the font tags.
    EXPECT_EQ(
        HintAsRichText(kjv),
        QStringLiteral("<b>King James Version</b><br>Bible panel tab: <b>KJV</b><br><font size=1>"
                       "This module always shows its library tab in the Bible panel.<br><br>"
                       "Click this item to open it in the Bible panel. Right-click for more options.<br>"
                       "</font>"));
}

TEST(ResourceChooserList, FilterMatchesAnywhereInAnyCaseAndCounts)
{
    const TResourceChooserList list = Library();
    struct Case
    {
        const char* Filter;
        QStringList Bibles, Books, Commentaries;
        const char* BibleCaption;
    };
    // An empty filter passes everything and leaves the count off the heading; any other filter
    // adds it, even when it is 0. "WEB" finds the World English Bible only through its bracketed
    // short title, and "Web Studies" only because case is ignored. "my notes" stands after
    // "Strong's Greek", so a sort that ignores case would break the first row.
    const Case cases[] = {
        {"",
         {"King James Version [KJV]", "World English Bible [WEB]"},
         {"Strong's Greek [StrGrk]", "my notes [Mine]"},
         {"Matthew Henry [MHCC]", "Web Studies [WS]"},
         "Bibles"},
        {"WEB", {"World English Bible [WEB]"}, {}, {"Web Studies [WS]"}, "Bibles (1)"},
        // The short title in its brackets counts as part of the caption.
        {"[kjv", {"King James Version [KJV]"}, {}, {}, "Bibles (1)"},
        {"zzz", {}, {}, {}, "Bibles (0)"},
    };
    for (const Case& c : cases) {
        const TChooserCategories view = list.Categories(QString::fromUtf8(c.Filter));
        EXPECT_EQ(Captions(view[ccBibles]), c.Bibles) << c.Filter;
        EXPECT_EQ(Captions(view[ccBooks]), c.Books) << c.Filter;
        EXPECT_EQ(Captions(view[ccCommentaries]), c.Commentaries) << c.Filter;
        EXPECT_EQ(view[ccBibles].Caption, QString::fromUtf8(c.BibleCaption)) << c.Filter;
    }
    // The lower-case spelling must give the same hits as "WEB" above. A category without hits
    // keeps its place in the view, with a heading that counts 0.
    const TChooserCategories web = list.Categories(QStringLiteral("web"));
    EXPECT_EQ(web[ccBooks].Caption, QStringLiteral("Books and Dictionaries (0)"));
    EXPECT_EQ(web[ccCommentaries].Caption, QStringLiteral("Commentaries (1)"));
    // Buttons name their module by its place in the list given.
    EXPECT_EQ(web[ccBibles].Buttons.front().Module, 0);
    // Web Studies is the only commentary button left but the sixth module given, so its index is
    // 5. An index into the filtered buttons would be 0 and would open the wrong module.
    EXPECT_EQ(web[ccCommentaries].Buttons.front().Module, 5);
}

TEST(ResourceChooserList, UserModulesOnlyKeepsEditableBooksAndCommentaries)
{
    // The restriction is set along with the modules, not by the filter, which is empty here. Web
    // Studies stays although its ShowTab is off: only the user flag decides.
    const TChooserCategories view = Library(true).Categories(QString());
    EXPECT_TRUE(view[ccBibles].Buttons.empty());
    EXPECT_EQ(Captions(view[ccBooks]), QStringList{"my notes [Mine]"});
    EXPECT_EQ(Captions(view[ccCommentaries]), QStringList{"Web Studies [WS]"});
}

// The return value tells whether the flag was changed. Valid indexes run from 0 to 5 for the six
// modules, so -1 and 6 are the nearest values outside on either side.
TEST(ResourceChooserList, TabToggleSparesTheKjvAndBadIndexes)
{
    TResourceChooserList list = Library();
    EXPECT_FALSE(list.ToggleShowTab(1)); // the KJV
    EXPECT_TRUE(list.Modules()[1].ShowTab);
    EXPECT_FALSE(list.ToggleShowTab(-1));
    EXPECT_FALSE(list.ToggleShowTab(6));
    // An ordinary module flips from shown to hidden. Its image, computed from the same flag, goes
    // from ciTab to ciNeither.
    EXPECT_TRUE(list.ToggleShowTab(0));
    EXPECT_FALSE(list.Modules()[0].ShowTab);
    EXPECT_EQ(ModuleImageIndex(list.Modules()[0]), ciNeither);
}

TEST(ResourceChooserList, KeysEditTheFilter)
{
    struct Case
    {
        const char* Before;
        int Key;
        const char* Text;
        TFilterKey Result;
        const char* After;
    };
    // Space and "~" are the first and last printable ASCII characters, the two ends of the
    // accepted text. Backspace on an empty filter is fkUnchanged, not fkIgnored, so it can be told
    // apart from keys meant for the list. Escape works in two steps: it clears a filter that has
    // text and asks to close only when there is none.
    const Case cases[] = {
        {"we", Qt::Key_B, "b", TFilterKey::fkChanged, "web"},
        {"", Qt::Key_Space, " ", TFilterKey::fkChanged, " "},
        {"a", Qt::Key_AsciiTilde, "~", TFilterKey::fkChanged, "a~"},
        {"web", Qt::Key_Backspace, "\b", TFilterKey::fkChanged, "we"},
        {"", Qt::Key_Backspace, "\b", TFilterKey::fkUnchanged, ""},
        {"web", Qt::Key_Escape, "\x1b", TFilterKey::fkChanged, ""},
        {"", Qt::Key_Escape, "\x1b", TFilterKey::fkClose, ""},
        // Enter and the arrows go on to the list; letters beyond ASCII are no filter text.
        {"we", Qt::Key_Return, "\r", TFilterKey::fkIgnored, "we"},
        {"we", Qt::Key_Down, "", TFilterKey::fkIgnored, "we"},
        {"we", Qt::Key_unknown, "\u00e9", TFilterKey::fkIgnored, "we"},
    };
    for (const Case& c : cases) {
        // ApplyFilterKey edits its argument in place, so every case starts from its own copy. For
        // ignored keys the text must come back as it was.
        QString filter = QString::fromUtf8(c.Before);
        EXPECT_EQ(ApplyFilterKey(filter, c.Key, QString::fromUtf8(c.Text)), c.Result)
            << c.Before << " " << c.Key;
        EXPECT_EQ(filter, QString::fromUtf8(c.After)) << c.Before << " " << c.Key;
    }
    EXPECT_EQ(FilterStatusText(QString()), QStringLiteral("Start typing text to filter."));
    EXPECT_EQ(FilterStatusText(QStringLiteral("web")), QStringLiteral("Filter: \"web\" (ESC clears filter)"));
}
