#pragma once

#include "platform/DateTime.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------

/// A colour in its stored integer form: $00BBGGRR for an RGB colour, $FF0000nn for system colour
/// nn of the desktop palette (negative as a 32-bit integer). Settings keep this form; ColorToRgbValue
/// is the one conversion that HTML (ColorToHtmlHex) and Qt (ColorToQColor of the ui layer) go through.
using TColor = std::int32_t;

constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(index & 0xFF));
}
constexpr bool IsSystemColor(TColor color)
{
    return color < 0;
}
constexpr int SystemColorIndex(TColor color)
{
    return color & 0xFF;
}

inline constexpr TColor clWindow = SystemColor(5);        ///< window (text area) background
inline constexpr TColor clWindowText = SystemColor(8);    ///< window text
inline constexpr TColor clBtnFace = SystemColor(15);      ///< button face
inline constexpr TColor clBtnText = SystemColor(18);      ///< button text
inline constexpr TColor clBtnHighlight = SystemColor(20); ///< button highlight

/// The highlight of the verse being played, until the user picks another (a light yellow).
inline constexpr TColor kDefaultHilightAudioVerseColor = 0xA8E9FF;

/// The colour's red, green and blue as $RRGGBB, taken from its low 24 bits ($00BBGGRR). A system
/// colour is not resolved: callers pass RGB colours.
std::uint32_t ColorToRgbValue(TColor color);
/// The stored form of an RGB value $RRGGBB.
TColor RgbValueToColor(std::uint32_t rgb);
/// Six upper-case hexadecimal digits, red, green and blue, without "#" (as tags carry colours).
QString ColorToHtmlHex(TColor color);

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

/// Section "Default Font": the font and colours every panel uses while its UseDefaultFont is set.
struct TDefaultFont
{
    TColor BackgroundColor = clWindow;
    TColor TextColor = clWindowText;
    QString MainFont;
    int MainSize = 11; ///< points
    bool operator==(const TDefaultFont&) const = default;
};

/// Display settings of a Bible text view (sections "Bible Text" and "VerseList Text"). Every Bible
/// panel keeps its own copy.
struct TPropertiesBibleView
{
    bool ParaMode = false;
    bool ShowParaMarks = true; ///< not stored
    bool LinkCommentaries = true;
    bool LinkDictionaries = true;
    bool ShowEditLinks = true;
    bool ShowFootnotes = false;
    TColor BackgroundColor = clWindow;
    TColor TextColor = clWindowText;
    TColor NoteColumnColor = clWindow;
    TColor FootnotesColor = 0x800080;
    TColor StrongsLinkColor = 0x008000;
    TColor CommentLinkColor = 0x808000;
    TColor DictLinkColor = 0x008080;
    std::uint8_t ItalicsMode = 0; ///< 0 italic, 1 bracketed, 2 none
    QString MainFont;
    int MainSize = 11;
    bool UseDefaultFont = true;
    QString LastCompareVersion = QStringLiteral("KJVSL");
    bool ShowCompare = false;
    bool ShowUserHighlights = true;
    bool operator==(const TPropertiesBibleView&) const = default;
};

/// Display settings of book and commentary views (sections "Book Text" and "Cmt Text").
struct TPropertiesResourceView
{
    TColor BackgroundColor = clWindow;
    TColor TextColor = clWindowText;
    TColor LinkColor = 0xFF0000;
    QString MainFont;
    int MainSize = 11;
    bool UseDefaultFont = true;
    bool operator==(const TPropertiesResourceView&) const = default;
};

/// Section "Export Format": how verses are copied, exported and printed.
struct TPropertiesFormatting
{
    int VerseExportStyle = 0;
    bool IncludeBrackets = false;
    bool IncludeFootnotes = false; ///< not stored
    bool IncludeVersionTag = false;
    bool IncludeParaMarks = false;
    bool BoldTags = true;
    bool ItalicFormatting = true;
    bool PlainTextClipboard = false;
    bool operator==(const TPropertiesFormatting&) const = default;
};

/// Section "Treeviews": font of tree views and the module chooser.
struct TPropertiesTreeviews
{
    QString FontName;
    int FontSize = 9;
    bool operator==(const TPropertiesTreeviews&) const = default;
};

/// One bookmark slot (sections "Bookmarks0" ... "Bookmarks9"). ModuleType 0 Bible, 1 commentary,
/// 2 book; -1 for an empty slot.
struct TBookmark
{
    int ModuleType = -1;
    QString ModuleName;
    int Entry = -1;
    QString EntryTitle;
    int ScrollPoint = 0;
    bool operator==(const TBookmark&) const = default;
};

/// RGB values $RRGGBB of the word-markup colours offered by the Bible panel.
using TMarkupColorList = std::vector<std::int32_t>;

/// One favourite-module verse widget (sections "FavModWidget0" ... "FavModWidget2").
struct TFavoriteModuleWidget
{
    bool Enabled = true;
    int WidgetIndex = 0; ///< glyph of the commentary-widget glyph table, 0..kMaxFavoriteWidgetIndex
    QString ModuleAbbr;  ///< a commentary's short title; empty for a free slot
    bool operator==(const TFavoriteModuleWidget&) const = default;
};
inline constexpr int kMaxFavoriteWidgetIndex = 20;

/// The last word markup applied in the Bible panel.
struct TLastMarkupAction
{
    int MarkupType = 0;
    int MarkupColorRGB = 0x82FFFF; ///< the first default markup colour
    bool operator==(const TLastMarkupAction&) const = default;
};

/// Version of the module library installed for all users.
struct TInstalledLibraryVersion
{
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    bool operator==(const TInstalledLibraryVersion&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Names and fixed values
// ---------------------------------------------------------------------------------------------

inline const QString kSectionMisc = QStringLiteral("Misc");
inline const QString kSectionTouchUIEnhance = QStringLiteral("Touch UI Enhance");
inline const QString kSectionVerseParseTool = QStringLiteral("Verse Parse Tool");
inline const QString kSectionTreeviews = QStringLiteral("Treeviews");
inline const QString kSectionPopups = QStringLiteral("Popups55");
inline const QString kSectionUpdateCheck = QStringLiteral("Update Check");
inline const QString kSectionLayout = QStringLiteral("Layout");
inline const QString kSectionWarnings = QStringLiteral("Warnings");
inline const QString kSectionRelatedVerseSearch = QStringLiteral("Related Verse Search");
inline const QString kSectionTabAppearance = QStringLiteral("Tab Appearance");
inline const QString kSectionDefaultFont = QStringLiteral("Default Font");
inline const QString kSectionBibleText = QStringLiteral("Bible Text");
inline const QString kSectionVerseListText = QStringLiteral("VerseList Text");
inline const QString kSectionBookText = QStringLiteral("Book Text");
inline const QString kSectionCmtText = QStringLiteral("Cmt Text");
inline const QString kSectionExportFormat = QStringLiteral("Export Format");
inline const QString kSectionSync = QStringLiteral("Sync");
inline const QString kSectionPeekwell = QStringLiteral("Peekwell");
/// Followed by the slot number 0..9.
inline const QString kSectionBookmarks = QStringLiteral("Bookmarks");
/// Followed by the slot number 0..2.
inline const QString kSectionFavModWidget = QStringLiteral("FavModWidget");
inline const QString kSectionReferenceSets = QStringLiteral("Reference Sets");
/// History lists of the search and other boxes, kept by their owners under their ids.
inline const QString kSectionMRUs = QStringLiteral("MRUs");
/// Marks the one-time copy of the old settings file (section "Misc").
inline const QString kKeyMigratedSettings = QStringLiteral("MigratedSettings");
/// Section of the machine-wide settings holding the installed library's "Major" and "Minor".
inline const QString kSectionInstalledLibraryVersion = QStringLiteral("InstalledLibraryVersion");

inline constexpr int kBookmarkCount = 10;
inline constexpr int kFavoriteModuleWidgetCount = 3;
/// Verse lists are shown a page of this many entries at a time (separator entries count).
inline constexpr int kVerseListPageSize = 100;
inline constexpr int kMinGlobalZoomPct = 25;
inline constexpr int kMaxGlobalZoomPct = 400;

/// Short title of the default dictionary of word look-ups: the topical book of the default library.
inline const QString kDefaultDictionaryShortTitle = QStringLiteral("Naves");
/// Short titles of library modules whose tabs are hidden until the user shows them: none of the
/// default library's modules.
inline const QStringList kDefaultHiddenTabs = {};

// ---------------------------------------------------------------------------------------------
// The settings
// ---------------------------------------------------------------------------------------------

/// A string list as the settings keep them: comma text split at commas only (items with commas or
/// double quotes double-quoted).
TStringList SettingsCommaList(bool sorted);
/// The member list of a reference set: sorted, split at commas only.
TStringList NewReferenceSetList();
/// The member list held as the object of item `index` of ReferenceSets.
TStringList ReferenceSetMembers(const TStringList& referenceSets, int index);
void SetReferenceSetMembers(TStringList& referenceSets, int index, const TStringList& members);

/// All of the user's settings. Every field named after a key is stored under that key (the key
/// table of LoadProperties and SaveProperties says where); the rest live for one run. Member
/// initializers hold the fixed defaults; DefaultProperties adds those that depend on this machine.
struct TQVProperties
{
    // "Misc", display and general
    int LastDPI = 96;
    int GlobalZoomPct = 100;
    bool ClearMRUs = false;
    bool HookVersePasteHotKey = true;
    bool ShowQuickStart = true;
    TLastMarkupAction LastMarkupAction;
    TColor KeyHilightColor = 0x00FFFF;
    TColor DefaultLinkColor = 0xFF0000;
    TColor ActiveBibleVerseBGColor = 0xBEE6F1;
    bool HighlightBiblePanelActiveVerse = true;
    int SearchBibleDefault = 0;
    int StartupVerse = 0;
    int EngStrBooks = 0;
    bool LinkMultipleVerses = false;
    bool StartupFavTabs = true;
    TStringList ExcludeFromLinking = SettingsCommaList(true);
    TStringList HiddenTabs = SettingsCommaList(true);
    TStringList ActiveResources = SettingsCommaList(false);
    QString LastSearchedVersion = QStringLiteral("KJV");
    QString PopUpVerseTextVersion;
    bool PopupKJBC = true;
    bool ForcePlainTextCopy1 = false;
    bool FavoriteCmtsDefaultsAssigned = false;
    /// Custom colours of the colour dialogs, 16 items "ColorA=RRGGBB" ... "ColorP=RRGGBB".
    TStringList CustomColors = SettingsCommaList(false);

    // "Misc", editor, tools and audio
    bool EditorStayOnTop = true;
    bool EditorLiveSpell = true;
    bool EditorRawHTML = false;
    TStringList EditorVerseParseExclusionList = SettingsCommaList(true);
    bool EditorRomanNumeralParse = true;
    TStringList PredefinedBibleSearchRanges = SettingsCommaList(false);
    bool ImageShrinkToFit = false;
    bool ImageResample = true;
    int TopicMatchStyle = 1;
    bool TVGSortByBook = false;
    bool VGPSortByBook = false;
    int BigSearchRefSet = 0;
    QString LastBibleAudioFolder;
    bool IncludePlayButtonOnVerseBibleView = true;
    bool HilightAudioVerse = true;
    bool AutoScrollAudioVerse = true;
    TColor HilightAudioVerseColor = kDefaultHilightAudioVerseColor;
    bool UseEstimatedAudioTiming = true;
    bool PlayThroughChapters = false;

    // Small sections
    bool ScaleUpControls = false; ///< the stored choice; CustomScale's global is what this run uses
    bool OptimizeLineSpacingForTouch = false;
    bool ParseToolAllowChapterOutRange = false;
    bool ParseToolAllowVerseOutRange = true;
    int ParseToolClickAction = 0;
    TPropertiesTreeviews TreeviewProperties;
    QString ToolTipFontName;
    TColor ToolTipTextColor = 0x000000;
    TColor ToolTipBGColor = 0xF7F2F1;
    int ToolTipFontSize = 9;
    bool AlwaysUseContextPreview = true;
    bool UpdateReminder = true;
    int UpdateReminderInterval = 30; ///< days
    TDateTime LastUpdateCheckDate = 0;
    bool LayoutLocked = true;
    bool AllowAutoHide = false;
    bool ReuseVerseLists = false;
    bool ReuseResultTrees = false;
    bool DockClonePanels = true;
    int LastSetLayout6 = 1;
    bool IncludeMainFormInCustomLayout = true;
    bool WarnLayoutCustom = true;
    bool WarnImport3x = true;
    bool WarnImport4x = true;
    bool WarnAutoHide = true;
    bool WarnCodeEdit = true;
    int SearchMethod = 0; ///< "Related Verse Search" section, as the next three
    bool Stemming = false;
    bool FilterPassage = true;
    bool SortFreq = true;

    // "Tab Appearance"
    QString RzTabsFont;
    int RzTabsFontSize = 8;
    TColor RzTabsTextColor = clBtnText;
    bool RzTabsTextBold = false;
    int RzTabsStyle = 0;
    bool RzTabsAlign = false;
    TColor RzTabsActiveColor = clBtnFace;
    TColor RzTabsInactiveColor = clBtnHighlight;
    TColor RzTabsCorrespondingColor = 0x00FFFF;
    bool RzTabsSingleLine = false;
    bool UserTabIcon = true;

    // "Default Font"
    TDefaultFont DefaultFont;
    bool ShowRedLettersRed = true;
    bool ShowRedLettersBold = false;
    TColor ShowRedLettersColor = 0x0000BA;

    // "Bible Text" and "VerseList Text"
    TPropertiesBibleView BibleViewProperties;
    TPropertiesBibleView VerseListViewProperties;
    bool BoldUserModuleLinks = false;
    bool ShowBibleMargin = true;
    int MarginFontPct = 80;
    bool StrongsNumberAsWord = true;
    bool VerseWidgetSync = true;
    bool VerseWidgetCopy = true;
    bool VerseWidgetTVG = false;
    bool VerseWidgetRelated = false;
    int VerseWidgetSize = 0;
    TColor VerseWidgetColor = 0x004800;
    int LastBibleVerse = 26046;
    bool IncChPrev = false;
    bool IncChNext = true;
    int DocPosBible = 0;
    QString VerseListCompareVersion;

    // "Book Text" and "Cmt Text"
    TPropertiesResourceView BookViewProperties;
    TPropertiesResourceView CommentaryViewProperties;
    int DocPosBook = 0;
    int DocPosCommentary = 0;

    // "Export Format"
    TPropertiesFormatting ExportFormatProperties;

    // "Sync" and "Peekwell"
    bool SyncGTVCommentary = true;
    bool SyncGTVVerseGuide = true;
    int DblClickBibleWordAction = 4;
    QString DblClickBibleWordSelectedBook = kDefaultDictionaryShortTitle;
    bool DblClickBibleTagGTV = true;
    bool DblClickBibleTagTGuide = false;
    bool DblClickResourceTopicGuide = true;
    int GTVCmtyAction = 0;
    QString GTVCmtyFavoriteModule = QStringLiteral("TSK");
    int BibleHoverClickAction = 1;
    int BibleHoverClickActionAlt = 0;
    QString BibleHoverClickLookupBook = kDefaultDictionaryShortTitle;
    QString BibleHoverClickSearchForceModule;
    int ResourceHoverClickAction = 3;
    int ResourceHoverClickActionAlt = 0;
    QString ResourceHoverClickLookupBook = kDefaultDictionaryShortTitle;
    int VerseLinkCtrlClickAction = 0;

    // Repeated sections
    std::array<TBookmark, kBookmarkCount> Bookmarks;
    /// Titles of the bookmark slots, kBookmarkCount items.
    TStringList BookmarkTitles;
    std::array<TFavoriteModuleWidget, kFavoriteModuleWidgetCount> FavoriteModuleWidgets;
    /// Names of the reference sets (sorted, case-insensitive, split at commas only); the object of
    /// each item is its member list (see ReferenceSetMembers).
    TStringList ReferenceSets;

    // Not stored
    TMarkupColorList MarkupColors;
    TInstalledLibraryVersion InstalledLibraryVersion;
    /// Choices of the full-library search form kept while the program runs.
    bool BigSearchMatchCase = false;
    bool BigSearchSingleModule = true;
    int BigSearchSingleModuleIndex = 0;
    bool BigSearchSubstring = true;

    TQVProperties();
    /// Field by field; string lists compare their items only (not the reference sets' members).
    bool operator==(const TQVProperties&) const = default;
};

/// What only the user interface knows, handed to the defaults by the ui layer.
struct TPropertiesEnvironment
{
    /// Font families installed on this machine.
    QStringList InstalledFontFamilies;
    /// The desktop's own interface font: the fallback when none of the preferred fonts is installed.
    QString SystemFontFamily;
    /// The date at start-up (whole days); 0 for today's date.
    TDateTime Today = 0;
};

/// The program's settings, read and changed by every part of the program on the user-interface
/// thread. Set to the defaults by InitializeProperties, read by LoadProperties, written back by
/// SaveProperties.
extern TQVProperties Properties;

/// Every setting at its default for this machine.
TQVProperties DefaultProperties(const TPropertiesEnvironment& environment);
/// Start-up: Properties := DefaultProperties, then ReadInstalledLibraryVersion from the machine-wide
/// settings file when there is one.
void InitializeProperties(const TPropertiesEnvironment& environment);

/// The first of "Segoe UI", "Arial Unicode MS" and "Arial" that is installed; else "Verdana" when
/// installed; else the desktop's font when one is given; else "Verdana".
QString SelectDefaultUIFontName(const QStringList& installedFontFamilies,
                                const QString& systemFontFamily = QString());
/// The ten default markup colours as RGB values $RRGGBB, the first being $82FFFF.
TMarkupColorList GetDefaultMarkupColors();
/// A new default font and colour set from the preferences dialog: DefaultFont takes font, size and
/// colours; the view records whose UseDefaultFont is set take font, size, background and text
/// (the Bible views also NoteColumnColor := background); both Bible views take the four link and
/// footnote colours, both resource views LinkColor, and KeyHilightColor the last colour.
void ApplyDefaultFont(const QString& fontName, int size, TColor backgroundColor, TColor textColor,
                      TColor footnotesColor, TColor strongsLinkColor, TColor commentLinkColor,
                      TColor dictLinkColor, TColor linkColor, TColor keyHilightColor,
                      TQVProperties& props = Properties);
/// True: every desktop this program runs on offers the newer system services (menu font metrics,
/// Unicode Hebrew) that older Windows versions lacked.
constexpr bool IsWindowsVistaOrLater()
{
    return true;
}
/// Reads "Major" and "Minor" of section "InstalledLibraryVersion" of the machine-wide settings file
/// into props.InstalledLibraryVersion, each where it exists and is a 16-bit number; a missing or
/// unreadable file changes nothing.
void ReadInstalledLibraryVersion(const QString& machineSettingsFile, TQVProperties& props = Properties);
/// Drops every reference set.
void FreeReferenceSets(TQVProperties& props = Properties);
