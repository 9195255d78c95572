/*
 * Checks the program's settings on their way from defaults through saving, loading and migration,
 * along with display helpers for colours and fonts. Defaults are made from a fixed environment, so
 * the expected font and date do not depend on the machine. A table of stored keys is compared in
 * both directions with what saving writes. The loading tests fill a store, on disk or in memory,
 * and load it over fresh defaults: unreadable values leave the default, and out-of-range numbers
 * are limited or reset. The migration tests follow one store object from an old plain file to the
 * user's own file.
 */
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "modules/settings/QVPropertiesKeys.h"
#include "modules/settings/QVPropertiesStore.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A TDateTime counts days, so this whole number is a date without a time; saved, it becomes the
// text 2024-01-01, and adding 10 moves it ten days.
constexpr TDateTime k2024_01_01 = 45292;

TPropertiesEnvironment TestEnvironment()
{
    TPropertiesEnvironment environment;
    // DejaVu Sans stands first but is not one of the preferred fonts, so Arial as the default
    // shows that preference decides, not the order of this list.
    environment.InstalledFontFamilies = {QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")};
    environment.Today = k2024_01_01;
    return environment;
}

// Takes 64 bits so that a 32-bit colour constant prints with its own value whether its type is
// signed or unsigned.
QString N(std::int64_t value)
{
    return QString::number(value);
}

struct KeyCase
{
    QString Section;
    QString Key;
    QString Stored; ///< text of the value as saved from the defaults
};

/// Every stored key with its default, as the settings tables give them (font "Arial" because it is
/// the first preferred font installed in TestEnvironment; the date is TestEnvironment's).
std::vector<KeyCase> DefaultKeyTable()
{
    // Booleans are saved as 1 and 0. E is empty text: a key with this default is still written.
    const QString T = QStringLiteral("1"), F = QStringLiteral("0"), E;
    const QString font = QStringLiteral("Arial");
    // System colours are saved as their constants, not as the colours they stand for on the
    // machine at the time.
    const QString window = N(clWindow), windowText = N(clWindowText);
    // Colours are decimal text with red in the low byte: 0x0000BA is saved as 186 and 0x82FFFF as
    // 8585215. A new stored setting needs a row here, or the save test reports its key as
    // unexpected.
    std::vector<KeyCase> rows = {
        {"Misc", "LastDPI", "96"},
        {"Misc", "GlobalZoomPct", "100"},
        {"Misc", "ClearMRUs", F},
        {"Misc", "HookVersePasteHotKey", T},
        {"Misc", "ShowQuickStart", T},
        {"Misc", "LastMarkupAction.MarkupType", "0"},
        {"Misc", "LastMarkupAction.MarkupColorRGB", N(0x82FFFF)},
        {"Misc", "KeyHilightColor", N(0x00FFFF)},
        {"Misc", "DefaultLinkColor", N(0xFF0000)},
        {"Misc", "ActiveBibleVerseBGColor", N(0xBEE6F1)},
        {"Misc", "HighlightBiblePanelActiveVerse", T},
        {"Misc", "SearchBibleDefault", "0"},
        {"Misc", "StartupVerse", "0"},
        {"Misc", "EngStrBooks", "0"},
        {"Misc", "LinkMultipleVerses", F},
        {"Misc", "StartupFavTabs", T},
        {"Misc", "ExcludeFromLinking", E},
        {"Misc", "HiddenTabs", kDefaultHiddenTabs.join(QLatin1Char(','))},
        {"Misc", "ActiveResources", E},
        {"Misc", "LastSearchedVersion", "KJV"},
        {"Misc", "PopUpVerseTextVersion", E},
        {"Misc", "PopupKJBC", T},
        {"Misc", "ForcePlainTextCopy1", F},
        {"Misc", "FavoriteCmtsDefaultsAssigned", F},
        {"Misc", "EditorStayOnTop", T},
        {"Misc", "EditorLiveSpell", T},
        {"Misc", "EditorRawHTML", F},
        {"Misc", "EditorVerseParseExclusionList", "is,number"},
        {"Misc", "EditorRomanNumeralParse", T},
        {"Misc", "PredefinedBibleSearchRanges",
         "[Law (Pentateuch)] Ge-De,[History] Jos-Es,[Poetry] Job-Song,[Major Prophets] Isa-Da,[Minor "
         "Prophets] "
         "Ho-Mal,[Gospels] Mt-Joh,[Church History] Ac,[Pauline Epistles] Ro-Phm,[General Epistles] Heb-Jude,"
         "[Revelation] Re,-,[Moses] Ge-De,[Former Prophets] Jos-Jg; 1Sa-2Ki,[Latter Prophets] Isa-Jer; Eze; "
         "Ho-Mal,[Writings] Ru; 1Ch-Song; La; Da"},
        {"Misc", "ImageShrinkToFit", F},
        {"Misc", "ImageResample", T},
        {"Misc", "TopicMatchStyle", "1"},
        {"Misc", "TVGSortByBook", F},
        {"Misc", "VGPSortByBook", F},
        {"Misc", "BigSearchRefSet", "0"},
        {"Misc", "LastBibleAudioFolder", E},
        {"Misc", "IncludePlayButtonOnVerseBibleView", T},
        {"Misc", "HilightAudioVerse", T},
        {"Misc", "AutoScrollAudioVerse", T},
        {"Misc", "HilightAudioVerseColor", N(0xA8E9FF)},
        {"Misc", "UseEstimatedAudioTiming", T},
        {"Misc", "PlayThroughChapters", F},
        {"Misc", "CustomColors",
         "ColorA=FFFFFF,ColorB=FFFFFF,ColorC=FFFFFF,ColorD=FFFFFF,ColorE=FFFFFF,ColorF=FFFFFF,ColorG=FFFFFF,"
         "ColorH=FFFFFF,ColorI=FFFFFF,ColorJ=FFFFFF,ColorK=FFFFFF,ColorL=FFFFFF,ColorM=FFFFFF,ColorN=FFFFFF,"
         "ColorO=FFFFFF,ColorP=FFFFFF"},
        {"Touch UI Enhance", "ScaleUpControls", F},
        {"Touch UI Enhance", "OptimizeLineSpacingForTouch", F},
        {"Verse Parse Tool", "ParseToolAllowChapterOutRange", F},
        {"Verse Parse Tool", "ParseToolAllowVerseOutRange", T},
        {"Verse Parse Tool", "ParseToolClickAction", "0"},
        {"Treeviews", "FontName", font},
        {"Treeviews", "FontSize", "9"},
        {"Popups55", "ToolTipFontName", font},
        {"Popups55", "ToolTipTextColor", "0"},
        {"Popups55", "ToolTipBGColor", N(0xF7F2F1)},
        {"Popups55", "ToolTipFontSize", "9"},
        {"Popups55", "AlwaysUseContextPreview", T},
        {"Update Check", "UpdateReminder", T},
        {"Update Check", "UpdateReminderInterval", "30"},
        {"Update Check", "LastUpdateCheckDate", "2024-01-01"},
        {"Layout", "LayoutLocked", T},
        {"Layout", "AllowAutoHide", F},
        {"Layout", "ReuseVerseLists", F},
        {"Layout", "ReuseResultTrees", F},
        {"Layout", "DockClonePanels", T},
        {"Layout", "LastSetLayout6", "1"},
        {"Layout", "IncludeMainFormInCustomLayout", T},
        {"Warnings", "WarnLayoutCustom", T},
        {"Warnings", "WarnImport3x", T},
        {"Warnings", "WarnImport4x", T},
        {"Warnings", "WarnAutoHide", T},
        {"Warnings", "WarnCodeEdit", T},
        {"Related Verse Search", "SearchMethod", "0"},
        {"Related Verse Search", "Stemming", F},
        {"Related Verse Search", "FilterPassage", T},
        {"Related Verse Search", "SortFreq", T},
        {"Tab Appearance", "RzTabsFont", font},
        {"Tab Appearance", "RzTabsFontSize", "8"},
        {"Tab Appearance", "RzTabsTextColor", N(clBtnText)},
        {"Tab Appearance", "RzTabsTextBold", F},
        {"Tab Appearance", "RzTabsStyle", "0"},
        {"Tab Appearance", "RzTabsAlign", F},
        {"Tab Appearance", "RzTabsActiveColor", N(clBtnFace)},
        {"Tab Appearance", "RzTabsInactiveColor", N(clBtnHighlight)},
        {"Tab Appearance", "RzTabsCorrespondingColor", N(0x00FFFF)},
        {"Tab Appearance", "RzTabsSingleLine", F},
        {"Tab Appearance", "UserTabIcon", T},
        {"Default Font", "BackgroundColor", window},
        {"Default Font", "TextColor", windowText},
        {"Default Font", "MainSize", "11"},
        {"Default Font", "MainFont", font},
        {"Default Font", "ShowRedLettersRed", T},
        {"Default Font", "ShowRedLettersBold", F},
        {"Default Font", "ShowRedLettersColor", N(0x0000BA)},
        {"Bible Text", "ShowCompare", F},
        {"Bible Text", "ShowUserHighlights", T},
        {"Bible Text", "BoldUserModuleLinks", F},
        {"Bible Text", "ShowBibleMargin", T},
        {"Bible Text", "MarginFontPct", "80"},
        {"Bible Text", "StrongsNumberAsWord", T},
        {"Bible Text", "VerseWidgetSync", T},
        {"Bible Text", "VerseWidgetCopy", T},
        {"Bible Text", "VerseWidgetTVG", F},
        {"Bible Text", "VerseWidgetRelated", F},
        {"Bible Text", "VerseWidgetSize", "0"},
        {"Bible Text", "VerseWidgetColor", N(0x004800)},
        {"Bible Text", "LastBibleVerse", "26046"},
        {"Bible Text", "IncChPrev", F},
        {"Bible Text", "IncChNext", T},
        {"Bible Text", "DocPosBible", "0"},
        {"VerseList Text", "VerseListCompareVersion", E},
        {"Book Text", "DocPosBook", "0"},
        {"Cmt Text", "DocPosCommentary", "0"},
        {"Export Format", "VerseExportStyle", "0"},
        {"Export Format", "IncludeBrackets", F},
        {"Export Format", "IncludeVersionTag", F},
        {"Export Format", "BoldTags", T},
        {"Export Format", "IncludeParaMarks", F},
        {"Export Format", "ItalicFormatting", T},
        {"Export Format", "PlainTextClipboard", F},
        {"Sync", "SyncGTVCommentary", T},
        {"Sync", "SyncGTVVerseGuide", T},
        {"Sync", "DblClickBibleWordAction", "4"},
        {"Sync", "DblClickBibleWordSelectedBook", kDefaultDictionaryShortTitle},
        {"Sync", "DblClickBibleTagGTV", T},
        {"Sync", "DblClickBibleTagTGuide", F},
        {"Sync", "DblClickResourceTopicGuide", T},
        {"Sync", "GTVCmtyAction", "0"},
        {"Sync", "GTVCmtyFavoriteModule", "TSK"},
        {"Peekwell", "BibleHoverClickAction", "1"},
        {"Peekwell", "BibleHoverClickActionAlt", "0"},
        {"Peekwell", "BibleHoverClickLookupBook", kDefaultDictionaryShortTitle},
        {"Peekwell", "BibleHoverClickSearchForceModule", E},
        {"Peekwell", "ResourceHoverClickAction", "3"},
        {"Peekwell", "ResourceHoverClickActionAlt", "0"},
        {"Peekwell", "ResourceHoverClickLookupBook", kDefaultDictionaryShortTitle},
        {"Peekwell", "VerseLinkCtrlClickAction", "0"},
        {"FavModWidget0", "Enabled", T},
        {"FavModWidget0", "WidgetIndex", "5"},
        {"FavModWidget0", "ModuleAbbr", "TSK"},
        {"FavModWidget1", "Enabled", T},
        {"FavModWidget1", "WidgetIndex", "1"},
        {"FavModWidget1", "ModuleAbbr", E},
        {"FavModWidget2", "Enabled", T},
        {"FavModWidget2", "WidgetIndex", "2"},
        {"FavModWidget2", "ModuleAbbr", E},
    };
    // The Bible and verse-list views save these 17 keys under their own sections, which makes 34
    // rows. Their defaults differ in three: ShowEditLinks, LinkCommentaries and LinkDictionaries
    // are on for the Bible and off for verse lists.
    struct ViewColumn
    {
        const char* Key;
        QString Bible, VerseList;
    };
    const ViewColumn views[] = {
        {"UseDefaultFont", T, T},
        {"ShowEditLinks", T, F},
        {"ParaMode", F, F},
        {"LinkCommentaries", T, F},
        {"LinkDictionaries", T, F},
        {"ShowFootnotes", F, F},
        {"BackgroundColor", window, window},
        {"TextColor", windowText, windowText},
        {"NoteColumnColor", window, window},
        {"FootnotesColor", N(0x800080), N(0x800080)},
        {"StrongsLinkColor", N(0x008000), N(0x008000)},
        {"CommentLinkColor", N(0x808000), N(0x808000)},
        {"DictLinkColor", N(0x008080), N(0x008080)},
        {"ItalicsMode", "0", "0"},
        {"MainSize", "11", "11"},
        {"MainFont", font, font},
        {"LastCompareVersion", "KJVSL", "KJVSL"},
    };
    for (const ViewColumn& view : views) {
        rows.push_back({"Bible Text", view.Key, view.Bible});
        rows.push_back({"VerseList Text", view.Key, view.VerseList});
    }
    // Books and commentaries share one set of defaults, so six keys give 12 rows.
    for (const char* section : {"Book Text", "Cmt Text"}) {
        rows.push_back({section, "UseDefaultFont", T});
        rows.push_back({section, "BackgroundColor", window});
        rows.push_back({section, "TextColor", windowText});
        rows.push_back({section, "LinkColor", N(0xFF0000)});
        rows.push_back({section, "MainSize", "11"});
        rows.push_back({section, "MainFont", font});
    }
    // Sections Bookmarks0 to Bookmarks9 with six keys each, 60 rows. The ten is written out
    // instead of using kBookmarkCount, so saving more or fewer slots shows up as an unexpected or
    // absent key.
    for (int slot = 0; slot < 10; ++slot) {
        const QString section = QStringLiteral("Bookmarks%1").arg(slot);
        rows.push_back({section, "Title", E});
        rows.push_back({section, "ModuleType", "-1"});
        rows.push_back({section, "ModuleName", E});
        rows.push_back({section, "Entry", "-1"});
        rows.push_back({section, "EntryTitle", E});
        rows.push_back({section, "ScrollPoint", "0"});
    }
    return rows;
}

// Gives each test a temporary directory of its own, deleted with the fixture, so the files of one
// test cannot reach another.
class PropertiesTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }

    // Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper: the
    // calling test goes on, already marked as failed.
    static void WriteFile(const QString& fileName, const QByteArray& bytes)
    {
        // Opened without text mode, so line ends and zero bytes arrive in the file exactly as
        // given; the destructor closes it before the test reads it.
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir FDir;
};

TEST_F(PropertiesTest, DefaultsAreSavedUnderEveryKeyOfTheTables)
{
    TSettingsStore store(Path(QStringLiteral("Orrindel.ini")));
    SaveProperties(store, DefaultProperties(TestEnvironment()));

    QSet<QString> expectedKeys;
    for (const KeyCase& row : DefaultKeyTable()) {
        expectedKeys.insert(row.Section + QLatin1Char('/') + row.Key);
        // The fallback text tells a key saved with an empty value from one that was not saved at
        // all.
        EXPECT_EQ(store.ReadString(row.Section, row.Key, QStringLiteral("<missing>")), row.Stored)
            << qPrintable(row.Section) << "/" << qPrintable(row.Key);
    }
    // Nothing is saved that the tables do not name (a misspelt key would show up here).
    for (const QString& section : store.ReadSections())
        for (const QString& key : store.ReadSection(section))
            EXPECT_TRUE(expectedKeys.contains(section + QLatin1Char('/') + key))
                << "unexpected key " << qPrintable(section) << "/" << qPrintable(key);
}

TEST_F(PropertiesTest, DefaultsNotStoredHoldTheirValues)
{
    // Covers defaults that have no row in the table above.
    const TQVProperties p = DefaultProperties(TestEnvironment());
    EXPECT_TRUE(p.BibleViewProperties.ShowParaMarks);
    EXPECT_FALSE(p.VerseListViewProperties.ShowParaMarks);
    EXPECT_FALSE(p.VerseListViewProperties.ShowUserHighlights);
    EXPECT_FALSE(p.ExportFormatProperties.IncludeFootnotes);
    EXPECT_EQ(p.MarkupColors, GetDefaultMarkupColors());
    // The first markup colour is also the default colour of the last markup action, so changing
    // one means changing the other.
    EXPECT_EQ(p.MarkupColors.front(), p.LastMarkupAction.MarkupColorRGB);
    EXPECT_EQ(p.BookmarkTitles.Count(), kBookmarkCount);
    EXPECT_EQ(p.InstalledLibraryVersion, TInstalledLibraryVersion{});
    EXPECT_TRUE(p.ReferenceSets.IsEmpty());
    EXPECT_EQ(kVerseListPageSize, 100);
}

/// Changes every stored setting away from its default.
struct TMutator
{
    // VisitStoredProperties calls one of these overloads with section, key and the setting itself.
    // They take non-const references, so a setting of a type without an overload does not compile
    // until one is added.
    void operator()(const QString&, const char*, bool& v) { v = !v; }
    // A step of 3 keeps limited numbers inside their ranges; otherwise loading would alter them
    // and the round trip would fail. Zoom 100 becomes 103, widget index 5 becomes 8, font size 11
    // becomes 14.
    void operator()(const QString&, const char*, int& v) { v += 3; }
    void operator()(const QString&, const char*, std::uint8_t& v) { v = 2; }
    void operator()(const QString&, const char*, QString& v) { v += QStringLiteral(" x, \"y\""); }
    void operator()(const QString&, const char*, TStringList& v)
    {
        // The three items are hard to store as delimited text in different ways: a separator
        // inside, quotes inside, and a blank at the front that must not be trimmed.
        v.Add(QStringLiteral("item, with comma"));
        v.Add(QStringLiteral("\"quoted\" item"));
        v.Add(QStringLiteral(" blank"));
    }
    // Moves by whole days, since the date is saved without a time.
    void operator()(const QString&, const char*, TDateTime& v) { v += 10; }
};

TEST_F(PropertiesTest, EveryStoredSettingSurvivesSaveAndLoad)
{
    TQVProperties changed = DefaultProperties(TestEnvironment());
    VisitStoredProperties(changed, TMutator());
    // Stops if the visitor changed nothing, for then equal values after loading would prove
    // nothing.
    ASSERT_NE(changed, DefaultProperties(TestEnvironment()));
    for (const char* name : {"Gospels", "acts"}) {
        TStringList members = NewReferenceSetList();
        // Splits at commas only: the blank stays in front of Joh 3:16, and the quotes keep "odd,
        // one" whole. A blank sorts before letters, hence the order Joh, Mt, odd after loading.
        members.SetDelimitedText(QStringLiteral("Mt 5:1, Joh 3:16,\"odd, one\""));
        // The index must be used at once and not assumed to be the last: the names are sorted
        // ignoring case, so acts is placed before Gospels.
        const int index = changed.ReferenceSets.Add(QString::fromLatin1(name));
        SetReferenceSetMembers(changed.ReferenceSets, index, members);
    }
    changed.LastDPI = 96; // always saved as the screen's pixels per inch

    const QString fileName = Path(QStringLiteral("Orrindel.ini"));
    {
        // The scope ends the writing store before another opens the file, so loading has to take
        // the values from disk.
        TSettingsStore store(fileName);
        SaveProperties(store, changed);
    }
    TQVProperties loaded = DefaultProperties(TestEnvironment());
    // The returned list names the keys whose text could not be read; empty means that no stored
    // value was refused.
    EXPECT_TRUE(LoadProperties(TSettingsStore(fileName), loaded).isEmpty());
    EXPECT_EQ(loaded, changed);
    ASSERT_EQ(loaded.ReferenceSets.ToQStringList(),
              (QStringList{QStringLiteral("acts"), QStringLiteral("Gospels")}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(
            ReferenceSetMembers(loaded.ReferenceSets, i).ToQStringList(),
            (QStringList{QStringLiteral(" Joh 3:16"), QStringLiteral("Mt 5:1"), QStringLiteral("odd, one")}));
}

TEST_F(PropertiesTest, EmptyStoreKeepsEveryDefault)
{
    TQVProperties p = DefaultProperties(TestEnvironment());
    p.LastSetLayout6 = 3;
    const TSettingsStore empty;
    EXPECT_TRUE(LoadProperties(empty, p).isEmpty());
    EXPECT_EQ(p, DefaultProperties(TestEnvironment())) << "LastSetLayout6 is 1 when missing, whatever it was";
}

TEST_F(PropertiesTest, LoadingLimitsOutOfRangeValues)
{
    // Two rules are at work: a zoom outside 25 to 400 goes to the nearer limit, while a widget
    // index outside 0 to 20 falls back to 0. So 1000 loads as 400, but 21 loads as 0, not 20.
    struct Case
    {
        const char* Section;
        const char* Key;
        int Stored;
        int Loaded;
    };
    const Case cases[] = {
        {"Misc", "GlobalZoomPct", 10, 25},
        {"Misc", "GlobalZoomPct", 1000, 400},
        {"Misc", "GlobalZoomPct", 25, 25},
        {"Misc", "GlobalZoomPct", 400, 400},
        {"FavModWidget1", "WidgetIndex", 21, 0},
        {"FavModWidget1", "WidgetIndex", 20, 20},
        // A negative index would address the glyph table before its start.
        {"FavModWidget1", "WidgetIndex", -1, 0},
    };
    for (const Case& c : cases) {
        TSettingsStore store;
        store.WriteInteger(QLatin1String(c.Section), QLatin1String(c.Key), c.Stored);
        TQVProperties p = DefaultProperties(TestEnvironment());
        LoadProperties(store, p);
        // Any key other than GlobalZoomPct is taken to be the index of widget 1; a case for a
        // third setting needs its own branch here.
        const int loaded = QLatin1String(c.Key) == QLatin1String("GlobalZoomPct")
                               ? p.GlobalZoomPct
                               : p.FavoriteModuleWidgets[1].WidgetIndex;
        EXPECT_EQ(loaded, c.Loaded) << c.Key << " " << c.Stored;
    }
}

// A font size of 100000 points left the panels blank for good: sizes are brought into range.
TEST_F(PropertiesTest, LoadingLimitsFontSizes)
{
    struct Case
    {
        int Stored;
        int Loaded;
    };
    // Sizes from 4 to 144 points are kept.
    for (const Case& c : {Case{100000, 144}, Case{-5, 4}, Case{0, 4}, Case{144, 144}, Case{14, 14}}) {
        TSettingsStore store;
        for (const char* section : {"Default Font", "Bible Text", "Book Text", "Cmt Text"})
            store.WriteInteger(QLatin1String(section), QStringLiteral("MainSize"), c.Stored);
        // The default size is 11, so loading 14 or 144 unchanged shows that the stored size was
        // really taken.
        TQVProperties p = DefaultProperties(TestEnvironment());
        LoadProperties(store, p);
        EXPECT_EQ(p.DefaultFont.MainSize, c.Loaded) << c.Stored;
        EXPECT_EQ(p.BibleViewProperties.MainSize, c.Loaded) << c.Stored;
        EXPECT_EQ(p.BookViewProperties.MainSize, c.Loaded) << c.Stored;
        EXPECT_EQ(p.CommentaryViewProperties.MainSize, c.Loaded) << c.Stored;
    }
}

// Reference sets stored in any order load sorted, a name given twice once with its last members; a
// list of 150,000 names (which took most of a minute, name by name) loads at once.
TEST_F(PropertiesTest, ReferenceSetsLoadSortedInOnePass)
{
    TSettingsStore store;
    // The member keys are the positions in this stored order. The names b and B are equal ignoring
    // case: b keeps its spelling but ends with the members stored for B at position 2, Ge 3:1,
    // while a gets Ge 2:1 and c gets Ge 4:1.
    store.WriteString(kSectionReferenceSets, QStringLiteral("RefSets"), QStringLiteral("b,a,B,c"));
    for (int i = 0; i < 4; ++i)
        store.WriteString(kSectionReferenceSets, QString::number(i), QStringLiteral("Ge %1:1").arg(i + 1));
    TQVProperties p = DefaultProperties(TestEnvironment());
    LoadProperties(store, p);
    EXPECT_EQ(p.ReferenceSets.ToQStringList(), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    const QStringList members[] = {{u"Ge 2:1"_qs}, {u"Ge 3:1"_qs}, {u"Ge 4:1"_qs}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReferenceSetMembers(p.ReferenceSets, i).ToQStringList(), members[i]) << i;
    EXPECT_EQ(p.ReferenceSets.IndexOf(u"C"_qs), 2) << "the list finds names as a sorted list does";

    constexpr int kMany = 150000;
    QStringList names;
    // Written in descending order, the worst case for inserting into a sorted list, as each name
    // would go to the front. Six-digit padding makes text order equal to number order, so set
    // 000000 must come first and set 149999 last.
    for (int i = kMany; i-- > 0;)
        names << QStringLiteral("set %1").arg(i, 6, 10, QLatin1Char('0'));
    TSettingsStore large;
    // No member keys are written; a set's name alone is enough to load it.
    large.WriteString(kSectionReferenceSets, QStringLiteral("RefSets"), names.join(QLatin1Char(',')));
    TQVProperties q = DefaultProperties(TestEnvironment());
    LoadProperties(large, q);
    ASSERT_EQ(q.ReferenceSets.Count(), kMany);
    EXPECT_EQ(q.ReferenceSets[0], QStringLiteral("set 000000"));
    EXPECT_EQ(q.ReferenceSets[kMany - 1], QStringLiteral("set 149999"));
}

// A damaged old settings file (binary bytes) is not carried into the user's settings.
TEST_F(PropertiesTest, DamagedOldFileIsNotMigrated)
{
    const QString oldFile = Path(QStringLiteral("settings"));
    const QString userFile = Path(QStringLiteral("config/Orrindel.ini"));
    // The length is given because the text holds a zero byte that would end it early: 8 bytes of
    // section line, 19 of zoom line, 3 binary bytes and 7 letters make 37.
    WriteFile(oldFile, QByteArray("[Misc]\r\nGlobalZoomPct=150\r\n\x00\x13\x88garbage", 37));
    TSettingsStore store(oldFile, TSettingsFileFormat::sffPlainIni);
    EXPECT_TRUE(store.Damaged());
    // The store still moves to the user's file, but with nothing copied, and no file is created
    // there.
    MigrateIniSettings(store, userFile);
    EXPECT_EQ(store.FileName(), userFile);
    EXPECT_FALSE(store.ValueExists(kSectionMisc, QStringLiteral("GlobalZoomPct")));
    EXPECT_FALSE(QFile::exists(userFile));
}

TEST_F(PropertiesTest, DamagedValueKeepsItsDefaultAndTheRestLoads)
{
    // GlobalZoomPct is the second key read: a load that stopped at the first bad value would lose
    // every later setting (and the next save would overwrite them all with defaults).
    const QString fileName = Path(QStringLiteral("damaged.ini"));
    // Four values cannot be read: big is no number, perhaps no boolean, someday no date, and 300
    // is refused for ItalicsMode. The sound lines between and after them show whether loading goes
    // on.
    WriteFile(fileName, "[Misc]\nGlobalZoomPct=big\nPlayThroughChapters=1\nHiddenTabs=\"a,b\",c\n"
                        "[Bible Text]\nShowBibleMargin=perhaps\nItalicsMode=300\nLastBibleVerse=100\n"
                        "[Update Check]\nLastUpdateCheckDate=someday\n"
                        "[FavModWidget2]\nModuleAbbr=XYZ\n");
    TQVProperties p = DefaultProperties(TestEnvironment());
    const QStringList damaged = LoadProperties(TSettingsStore(fileName), p);
    EXPECT_EQ(damaged,
              (QStringList{QStringLiteral("Misc/GlobalZoomPct"), QStringLiteral("Bible Text/ShowBibleMargin"),
                           QStringLiteral("Bible Text/ItalicsMode"),
                           QStringLiteral("Update Check/LastUpdateCheckDate")}));
    // The damaged settings hold their defaults, the others the stored values: LastBibleVerse is
    // 100 instead of 26046, and the quoted comma leaves HiddenTabs with two items.
    EXPECT_EQ(p.GlobalZoomPct, 100);
    EXPECT_TRUE(p.ShowBibleMargin);
    EXPECT_EQ(p.BibleViewProperties.ItalicsMode, 0);
    EXPECT_EQ(p.LastUpdateCheckDate, k2024_01_01);
    EXPECT_TRUE(p.PlayThroughChapters);
    EXPECT_EQ(p.LastBibleVerse, 100);
    EXPECT_EQ(p.HiddenTabs.ToQStringList(), (QStringList{QStringLiteral("a,b"), QStringLiteral("c")}));
    EXPECT_EQ(p.FavoriteModuleWidgets[2].ModuleAbbr, QStringLiteral("XYZ"));
}

TEST_F(PropertiesTest, SavingClearsSectionsAsAsked)
{
    TSettingsStore store(Path(QStringLiteral("Orrindel.ini")));
    // Both sections are filled beforehand so that their removal or survival can be seen after the
    // save.
    store.WriteString(kSectionReferenceSets, QStringLiteral("RefSets"), QStringLiteral("Old"));
    store.WriteString(kSectionReferenceSets, QStringLiteral("0"), QStringLiteral("Ge 1:1"));
    store.WriteString(kSectionMRUs, QStringLiteral("BigSearch"), QStringLiteral("love"));

    TQVProperties p = DefaultProperties(TestEnvironment());
    p.LastDPI = 120;
    SaveProperties(store, p);
    EXPECT_FALSE(store.SectionExists(kSectionReferenceSets)) << "no reference sets: section erased";
    EXPECT_TRUE(store.SectionExists(kSectionMRUs)) << "history kept while ClearMRUs is off";
    EXPECT_EQ(store.ReadInteger(kSectionMisc, QStringLiteral("LastDPI"), 0), ScreenPixelsPerInch())
        << "LastDPI is the screen's density at the save, not the value read at start-up";

    // The first save left the history in place, so its absence after this one is due to ClearMRUs.
    p.ClearMRUs = true;
    SaveProperties(store, p);
    EXPECT_FALSE(store.SectionExists(kSectionMRUs));

    // Loading without the section leaves the reference sets empty.
    TQVProperties loaded = DefaultProperties(TestEnvironment());
    LoadProperties(store, loaded);
    EXPECT_TRUE(loaded.ReferenceSets.IsEmpty());
}

TEST_F(PropertiesTest, MigrationCopiesTheOldFileOnce)
{
    const QString oldFile = Path(QStringLiteral("settings"));
    // The config directory does not exist yet, so it has to be created on the way to writing this
    // file.
    const QString userFile = Path(QStringLiteral("config/Orrindel.ini"));
    // Two lines are not settings: one has no name before the equals sign, the other has no equals
    // sign.
    WriteFile(oldFile,
              "[Misc]\r\nGlobalZoomPct=150\r\n=nameless\r\nno equals line\r\nLastSearchedVersion=WEB\r\n"
              "[Bible Text]\r\nMainFont=Tahoma\r\n");

    // Opened on the old file in the plain format; migration turns this same object over to the
    // user's file, so later reads and writes go there.
    TSettingsStore store(oldFile, TSettingsFileFormat::sffPlainIni);
    MigrateIniSettings(store, userFile);
    EXPECT_EQ(store.FileName(), userFile);
    EXPECT_EQ(store.Format(), TSettingsFileFormat::sffStore);
    EXPECT_TRUE(store.ReadBool(kSectionMisc, kKeyMigratedSettings, false));
    EXPECT_EQ(store.ReadSection(kSectionMisc),
              (QStringList{QStringLiteral("GlobalZoomPct"), QStringLiteral("LastSearchedVersion"),
                           kKeyMigratedSettings}))
        << "lines without a name are not copied";

    // Migrated text values load as the typed settings.
    TQVProperties p = DefaultProperties(TestEnvironment());
    EXPECT_TRUE(LoadProperties(store, p).isEmpty());
    EXPECT_EQ(p.GlobalZoomPct, 150);
    EXPECT_EQ(p.LastSearchedVersion, QStringLiteral("WEB"));
    EXPECT_EQ(p.BibleViewProperties.MainFont, QStringLiteral("Tahoma"));

    // The program writes a setting; the next start migrates again and must not undo it.
    store.WriteInteger(kSectionMisc, QStringLiteral("GlobalZoomPct"), 200);
    // Acts as the next start: the old file still says 150, so reading 200 proves that it was not
    // copied over the newer value.
    TSettingsStore second(oldFile, TSettingsFileFormat::sffPlainIni);
    MigrateIniSettings(second, userFile);
    EXPECT_EQ(second.ReadInteger(kSectionMisc, QStringLiteral("GlobalZoomPct"), 0), 200);
    EXPECT_TRUE(QFile::exists(oldFile)) << "the old file is left in place";
}

TEST_F(PropertiesTest, MigrationWithoutOldFileOnlySwitchesTheStore)
{
    const QString userFile = Path(QStringLiteral("Orrindel.ini"));
    TSettingsStore store(Path(QStringLiteral("no such settings")), TSettingsFileFormat::sffPlainIni);
    MigrateIniSettings(store, userFile);
    EXPECT_EQ(store.FileName(), userFile);
    // With no old file there is nothing to copy, so the migration mark is not set and no empty
    // file is left behind.
    EXPECT_FALSE(store.ValueExists(kSectionMisc, kKeyMigratedSettings));
    EXPECT_FALSE(QFile::exists(userFile));
}

TEST(PropertiesDisplay, ColoursConvertOneWay)
{
    // Colours hold red in the low byte and HTML wants it first, so the bytes are reversed:
    // 0xF7F2F1 has red F1, green F2 and blue F7 and becomes F1F2F7. Six digits are kept even for
    // black.
    EXPECT_EQ(ColorToHtmlHex(0x0000BA), QStringLiteral("BA0000"));
    EXPECT_EQ(ColorToHtmlHex(0xF7F2F1), QStringLiteral("F1F2F7"));
    EXPECT_EQ(ColorToHtmlHex(0x000000), QStringLiteral("000000"));
    // The same byte swap as a number, and its own inverse: 0x123456 becomes 0x563412 and back.
    EXPECT_EQ(ColorToRgbValue(0x123456), 0x563412u);
    EXPECT_EQ(RgbValueToColor(0x563412), 0x123456);
    EXPECT_TRUE(IsSystemColor(clWindow));
    EXPECT_EQ(SystemColorIndex(clBtnHighlight), 20);
    EXPECT_EQ(GetDefaultMarkupColors(), (TMarkupColorList{0x82FFFF, 0xA2A2FF, 0x6087FF, 0x91FF91, 0xCCCC66,
                                                          0xFFFF6F, 0x99CCCC, 0xFFCC66, 0xFFA4A4, 0xD28DFF}));
}

TEST(PropertiesDisplay, DefaultInterfaceFontFollowsThePreferenceOrder)
{
    // Preferred fonts win by rank, not by place in the installed list: Segoe UI and Arial Unicode
    // MS both go before Arial. Names are compared ignoring case and the result has the preferred
    // spelling, so arial unicode ms comes back as Arial Unicode MS.
    struct Case
    {
        QStringList Installed;
        // Used only when none of the preferred fonts is installed; if it is empty as well, the
        // result is Verdana even though that is not installed.
        QString SystemFont;
        QString Expected;
    };
    const Case cases[] = {
        {{}, {}, QStringLiteral("Verdana")},
        {{QStringLiteral("DejaVu Sans")}, {}, QStringLiteral("Verdana")},
        {{QStringLiteral("Arial"), QStringLiteral("Segoe UI")}, {}, QStringLiteral("Segoe UI")},
        {{QStringLiteral("arial unicode ms"), QStringLiteral("Arial")},
         {},
         QStringLiteral("Arial Unicode MS")},
        {{QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
         QStringLiteral("DejaVu Sans"),
         QStringLiteral("Verdana")},
        // None of the four installed: the desktop's own font rather than a font that is not there.
        {{QStringLiteral("DejaVu Sans")}, QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectDefaultUIFontName(c.Installed, c.SystemFont), c.Expected)
            << qPrintable(c.Installed.join(','));
}

TEST(PropertiesDisplay, ApplyDefaultFontRespectsUseDefaultFont)
{
    TQVProperties p = DefaultProperties(TestEnvironment());
    // These two views opt out, so they must keep their own font and base colours but still take
    // the link colours.
    p.VerseListViewProperties.UseDefaultFont = false;
    p.CommentaryViewProperties.UseDefaultFont = false;
    // After the font, the size and two base colours, the numbers 1 to 6 are in order the footnote,
    // Strong's, comment and dictionary colours of the Bible and verse-list views, the link colour
    // of books and commentaries, and the key highlight. Distinct values make swapped arguments
    // show.
    ApplyDefaultFont(QStringLiteral("Gentium"), 14, 0x101010, 0x202020, 1, 2, 3, 4, 5, 6, p);

    EXPECT_EQ(p.DefaultFont, (TDefaultFont{0x101010, 0x202020, QStringLiteral("Gentium"), 14}));
    EXPECT_EQ(p.BibleViewProperties.MainFont, QStringLiteral("Gentium"));
    EXPECT_EQ(p.BibleViewProperties.NoteColumnColor, 0x101010);
    EXPECT_EQ(p.BookViewProperties.MainSize, 14);
    EXPECT_EQ(p.VerseListViewProperties.MainFont, QStringLiteral("Arial"));
    EXPECT_EQ(p.VerseListViewProperties.NoteColumnColor, clWindow);
    EXPECT_EQ(p.CommentaryViewProperties.TextColor, clWindowText);
    // Both views are checked, since these colours are set whatever UseDefaultFont says.
    for (const TPropertiesBibleView* view : {&p.BibleViewProperties, &p.VerseListViewProperties}) {
        EXPECT_EQ(view->FootnotesColor, 1);
        EXPECT_EQ(view->StrongsLinkColor, 2);
        EXPECT_EQ(view->CommentLinkColor, 3);
        EXPECT_EQ(view->DictLinkColor, 4);
    }
    EXPECT_EQ(p.CommentaryViewProperties.LinkColor, 5);
    EXPECT_EQ(p.BookViewProperties.LinkColor, 5);
    EXPECT_EQ(p.KeyHilightColor, 6);
}

TEST_F(PropertiesTest, InstalledLibraryVersionComesFromTheMachineFile)
{
    const QString machineFile = Path(QStringLiteral("machine.ini"));
    // A version part must fit in 16 bits, at most 65535. Minor is 70000 and is skipped, keeping
    // its 0, while Major is still read.
    WriteFile(machineFile, "[InstalledLibraryVersion]\nMajor=6\nMinor=70000\n");
    TQVProperties p = DefaultProperties(TestEnvironment());
    ReadInstalledLibraryVersion(machineFile, p);
    EXPECT_EQ(p.InstalledLibraryVersion, (TInstalledLibraryVersion{6, 0}))
        << "a value beyond 16 bits is skipped";
    // A file that is not there leaves the version read earlier in place instead of clearing it.
    ReadInstalledLibraryVersion(Path(QStringLiteral("missing.ini")), p);
    EXPECT_EQ(p.InstalledLibraryVersion, (TInstalledLibraryVersion{6, 0}));
}

} // namespace
