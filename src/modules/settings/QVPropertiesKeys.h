/*
 * Maps each stored setting to its section, key and field in one place, so that reading and writing
 * cannot drift apart. A walk starts in VisitStoredProperties, goes through kPropertiesGroups in
 * order and lets VisitPropertiesGroup call the visitor once per key; two helpers supply the key
 * lists that several view records share. The visitor does the actual reading or writing, and the
 * constness of the settings object decides whether it receives fields it may change. The code
 * keeps no state of its own, but a walk over a non-const object also lengthens BookmarkTitles
 * where needed. A field without a visit call here is not reached by the walk.
 */
#pragma once

#include "modules/settings/QVProperties.h"

#include <type_traits>

/// The groups of the settings key table, in the order LoadProperties reads them, each named after
/// the sections and roles of its keys. A section may appear in several groups; the order of the
/// groups, and of the keys within each, is the order in which a new settings file lists them.
enum class TPropertiesGroup
{
    // A new group needs three edits: an enumerator here, an entry in kPropertiesGroups and a case
    // in VisitPropertiesGroup. The compiler does not check the array against the enumeration, so a
    // group left out of it compiles and its keys are simply not visited. The walk follows the
    // order of the array, so the two lists have to be kept in the same order by hand.
    pgZoomAndTouch,             ///< "Misc" LastDPI and GlobalZoomPct; "Touch UI Enhance"
    pgBookmarks,                ///< "Bookmarks0" .. "Bookmarks9"
    pgStartupAndVerseParse,     ///< "Misc" start-up switches and the last markup; "Verse Parse Tool"
    pgTabAppearance,            ///< "Tab Appearance": the module tab controls
    pgHighlightsAndDefaultFont, ///< "Misc" highlight and link colours; "Default Font"
    pgBibleText,                ///< "Bible Text": the Bible panel's settings and view record
    pgVerseListText,            ///< "VerseList Text": the verse lists' view record
    pgResourceViews,            ///< "Book Text" and "Cmt Text" view records
    pgExportFormat,             ///< "Export Format"
    pgLastVerseAndModules,      ///< the last verse; "Misc" start-up choices, module lists, editor
    pgPositionsTreesPopups,     ///< panel scroll positions; "Treeviews"; "Popups55"
    pgUpdateCheckAndLayout,     ///< "Update Check"; "Misc" pop-up Bible; "Layout"
    pgSyncAndPeekwell,          ///< "Sync" and "Peekwell": double-click and hover-click actions
    pgWarningsAndSearchTools,   ///< "Warnings"; red letters; editor and guide options; "Related Verse Search"
    pgAudio,                    ///< "Misc" chapter audio and the last library-search reference set
    pgFavoriteModuleWidgets,    ///< "FavModWidget0" .. "FavModWidget2"
    pgVerseWidgets,             ///< "Bible Text" verse widgets; "Misc" remaining flags and custom colours
};

/// Every group, in load order.
inline constexpr TPropertiesGroup kPropertiesGroups[] = {
    TPropertiesGroup::pgZoomAndTouch,
    TPropertiesGroup::pgBookmarks,
    TPropertiesGroup::pgStartupAndVerseParse,
    TPropertiesGroup::pgTabAppearance,
    TPropertiesGroup::pgHighlightsAndDefaultFont,
    TPropertiesGroup::pgBibleText,
    TPropertiesGroup::pgVerseListText,
    TPropertiesGroup::pgResourceViews,
    TPropertiesGroup::pgExportFormat,
    TPropertiesGroup::pgLastVerseAndModules,
    TPropertiesGroup::pgPositionsTreesPopups,
    TPropertiesGroup::pgUpdateCheckAndLayout,
    TPropertiesGroup::pgSyncAndPeekwell,
    TPropertiesGroup::pgWarningsAndSearchTools,
    TPropertiesGroup::pgAudio,
    TPropertiesGroup::pgFavoriteModuleWidgets,
    TPropertiesGroup::pgVerseWidgets,
};

/// The keys of a Bible view record (`TPropertiesBibleView`) in `section`; ShowCompare and
/// ShowUserHighlights only `withCompare` (the Bible panel's record).
template <class R, class V> void VisitBibleViewKeys(const QString& section, R& r, bool withCompare, V& visit)
{
    // R is deduced as const when the record comes from a const settings object, so one key list
    // serves both directions. The key names repeat in other sections ("BackgroundColor" is also in
    // "Default Font" and "Book Text"), so a visitor must identify a setting by section and key
    // together. ShowParaMarks has no call here and therefore keeps the value it had before the
    // walk.
    visit(section, "UseDefaultFont", r.UseDefaultFont);
    visit(section, "ShowEditLinks", r.ShowEditLinks);
    visit(section, "ParaMode", r.ParaMode);
    visit(section, "LinkCommentaries", r.LinkCommentaries);
    visit(section, "LinkDictionaries", r.LinkDictionaries);
    visit(section, "ShowFootnotes", r.ShowFootnotes);
    visit(section, "BackgroundColor", r.BackgroundColor);
    visit(section, "TextColor", r.TextColor);
    visit(section, "FootnotesColor", r.FootnotesColor);
    visit(section, "StrongsLinkColor", r.StrongsLinkColor);
    visit(section, "CommentLinkColor", r.CommentLinkColor);
    visit(section, "DictLinkColor", r.DictLinkColor);
    // A non-const int reference cannot bind to this std::uint8_t, so a visitor that writes fields
    // needs a separate overload for it. The width matters when reading: a stored 258 narrowed
    // without a range check would become 2, which is a valid mode.
    visit(section, "ItalicsMode", r.ItalicsMode);
    visit(section, "MainSize", r.MainSize);
    visit(section, "MainFont", r.MainFont);
    visit(section, "NoteColumnColor", r.NoteColumnColor);
    visit(section, "LastCompareVersion", r.LastCompareVersion);
    // For the verse lists this is false, so a load leaves both fields of that record as they were:
    // with the member initializers, ShowCompare false and ShowUserHighlights true.
    // LastCompareVersion stays outside the condition and is visited for both records.
    if (withCompare) {
        visit(section, "ShowCompare", r.ShowCompare);
        visit(section, "ShowUserHighlights", r.ShowUserHighlights);
    }
}

/// The keys of a book or commentary view record (`TPropertiesResourceView`) in `section`.
template <class R, class V> void VisitResourceViewKeys(const QString& section, R& r, V& visit)
{
    // These calls cover all the members of the record. A member added to TPropertiesResourceView
    // later still compiles without a call here, but it would not be stored for either books or
    // commentaries.
    visit(section, "UseDefaultFont", r.UseDefaultFont);
    visit(section, "BackgroundColor", r.BackgroundColor);
    visit(section, "TextColor", r.TextColor);
    visit(section, "LinkColor", r.LinkColor);
    visit(section, "MainSize", r.MainSize);
    visit(section, "MainFont", r.MainFont);
}

/// The key table of one group: calls `visit(section, key, field)` for every stored setting of the
/// group, in load order. `field` is a reference (const when `p` is) to a bool, an int (integers
/// and colours), a std::uint8_t (one-byte codes stored as integers), a QString, a TStringList
/// (stored as its comma text) or a TDateTime (stored as a date). `key` is ASCII.
template <class P, class V> void VisitPropertiesGroup(TPropertiesGroup group, P& p, V& visit)
{
    // P is deduced as TQVProperties or const TQVProperties, and the assertion admits just these
    // two. A class derived from TQVProperties is rejected as well, since P would then be the
    // derived type.
    static_assert(std::is_same_v<std::remove_const_t<P>, TQVProperties>);
    const QString& misc = kSectionMisc;
    const QString& bible = kSectionBibleText;

    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a group added without its keys. At run time such a value would match no case and visit
    // nothing.
    switch (group) {
    case TPropertiesGroup::pgZoomAndTouch:
        visit(misc, "LastDPI", p.LastDPI);
        // The table passes values through without checking ranges. A stored 1000 is not brought
        // into kMinGlobalZoomPct to kMaxGlobalZoomPct (25 to 400) at this point; any limit has to
        // come from the visitor or from code that runs after the walk.
        visit(misc, "GlobalZoomPct", p.GlobalZoomPct);
        visit(kSectionTouchUIEnhance, "ScaleUpControls", p.ScaleUpControls);
        visit(kSectionTouchUIEnhance, "OptimizeLineSpacingForTouch", p.OptimizeLineSpacingForTouch);
        break;
    case TPropertiesGroup::pgBookmarks:
        // Each slot is a section of its own, for example "Bookmarks3" for slot 3, with six keys,
        // which makes 60 calls for the ten slots. The section string is a local of the loop body,
        // so a visitor that wants to keep it beyond the call must copy it rather than hold the
        // reference.
        for (int slot = 0; slot < kBookmarkCount; ++slot) {
            const QString section = kSectionBookmarks + QString::number(slot);
            auto& bookmark = p.Bookmarks[slot];
            // The title lives in the parallel list BookmarkTitles and not in TBookmark, so it
            // needs handling of its own. The test must be `if constexpr`: the branch not taken is
            // discarded, whereas with a plain `if` the calls that modify the list would also have
            // to compile for a const object.
            if constexpr (std::is_const_v<P>) {
                // A const list cannot be lengthened, so a missing title is replaced by an empty
                // string. With four titles in the list, slots 4 to 9 still visit "Title", and a
                // saving walk covers the same keys however long the list is.
                const QString title =
                    slot < p.BookmarkTitles.Count() ? p.BookmarkTitles.Strings(slot) : QString();
                visit(section, "Title", title);
            } else {
                // Makes sure that index `slot` exists before it is read and set below. Starting
                // from an empty list, each pass adds one item and the walk ends with ten; a list
                // of four is left alone until slot 4, and a longer one is not cut. The position is
                // the only link between a title and its slot, so the list must not be reordered.
                while (p.BookmarkTitles.Count() <= slot)
                    p.BookmarkTitles.Add(QString());
                // The visitor needs a QString it can change, so it gets a local copy that starts
                // as the current title. A visitor that finds no stored value and leaves the copy
                // alone thereby keeps that title.
                QString title = p.BookmarkTitles.Strings(slot);
                visit(section, "Title", title);
                // Without this step a title read by the visitor would be lost with the local copy
                // at the end of the pass.
                p.BookmarkTitles.SetStrings(slot, title);
            }
            // An empty slot (ModuleType -1) is visited like a filled one, so a saving visitor also
            // sees slots that have been cleared since the last save.
            visit(section, "ModuleType", bookmark.ModuleType);
            visit(section, "ModuleName", bookmark.ModuleName);
            visit(section, "Entry", bookmark.Entry);
            visit(section, "EntryTitle", bookmark.EntryTitle);
            visit(section, "ScrollPoint", bookmark.ScrollPoint);
        }
        break;
    case TPropertiesGroup::pgStartupAndVerseParse:
        visit(misc, "ClearMRUs", p.ClearMRUs);
        visit(misc, "HookVersePasteHotKey", p.HookVersePasteHotKey);
        visit(misc, "ShowQuickStart", p.ShowQuickStart);
        visit(kSectionVerseParseTool, "ParseToolAllowChapterOutRange", p.ParseToolAllowChapterOutRange);
        visit(kSectionVerseParseTool, "ParseToolAllowVerseOutRange", p.ParseToolAllowVerseOutRange);
        visit(kSectionVerseParseTool, "ParseToolClickAction", p.ParseToolClickAction);
        // The dot is simply part of the key text; both parts of the record lie directly in section
        // "Misc".
        visit(misc, "LastMarkupAction.MarkupType", p.LastMarkupAction.MarkupType);
        // This number is $RRGGBB, unlike the TColor fields, which are $00BBGGRR: the default
        // 0x82FFFF has red 82 and blue FF, while read as a TColor it would have blue 82 and red
        // FF. The visitor receives both kinds as integers and cannot tell them apart, so it must
        // not convert colours.
        visit(misc, "LastMarkupAction.MarkupColorRGB", p.LastMarkupAction.MarkupColorRGB);
        break;
    case TPropertiesGroup::pgTabAppearance:
        visit(kSectionTabAppearance, "RzTabsFont", p.RzTabsFont);
        visit(kSectionTabAppearance, "RzTabsFontSize", p.RzTabsFontSize);
        // System colours make this value negative. The default clBtnText is SystemColor(18), that
        // is 0xFF000012 or -16777198 as a 32-bit integer, so a visitor has to preserve the sign,
        // or IsSystemColor no longer recognises the colour.
        visit(kSectionTabAppearance, "RzTabsTextColor", p.RzTabsTextColor);
        visit(kSectionTabAppearance, "RzTabsTextBold", p.RzTabsTextBold);
        visit(kSectionTabAppearance, "RzTabsStyle", p.RzTabsStyle);
        visit(kSectionTabAppearance, "RzTabsAlign", p.RzTabsAlign);
        visit(kSectionTabAppearance, "RzTabsActiveColor", p.RzTabsActiveColor);
        visit(kSectionTabAppearance, "RzTabsInactiveColor", p.RzTabsInactiveColor);
        visit(kSectionTabAppearance, "RzTabsCorrespondingColor", p.RzTabsCorrespondingColor);
        visit(kSectionTabAppearance, "RzTabsSingleLine", p.RzTabsSingleLine);
        visit(kSectionTabAppearance, "UserTabIcon", p.UserTabIcon);
        break;
    case TPropertiesGroup::pgHighlightsAndDefaultFont:
        visit(misc, "KeyHilightColor", p.KeyHilightColor);
        visit(misc, "DefaultLinkColor", p.DefaultLinkColor);
        visit(misc, "ActiveBibleVerseBGColor", p.ActiveBibleVerseBGColor);
        visit(misc, "HighlightBiblePanelActiveVerse", p.HighlightBiblePanelActiveVerse);
        visit(kSectionDefaultFont, "BackgroundColor", p.DefaultFont.BackgroundColor);
        visit(kSectionDefaultFont, "TextColor", p.DefaultFont.TextColor);
        visit(kSectionDefaultFont, "MainSize", p.DefaultFont.MainSize);
        visit(kSectionDefaultFont, "MainFont", p.DefaultFont.MainFont);
        break;
    case TPropertiesGroup::pgBibleText:
        // Section "Bible Text" is spread over four groups: this one, pgLastVerseAndModules,
        // pgPositionsTreesPopups and pgVerseWidgets. Before adding a key, look through all four,
        // because a name used twice in the section would make two fields share one stored value.
        visit(bible, "BoldUserModuleLinks", p.BoldUserModuleLinks);
        visit(bible, "ShowBibleMargin", p.ShowBibleMargin);
        visit(bible, "MarginFontPct", p.MarginFontPct);
        visit(bible, "StrongsNumberAsWord", p.StrongsNumberAsWord);
        visit(bible, "VerseWidgetSync", p.VerseWidgetSync);
        visit(bible, "VerseWidgetSize", p.VerseWidgetSize);
        VisitBibleViewKeys(bible, p.BibleViewProperties, true, visit);
        break;
    case TPropertiesGroup::pgVerseListText:
        VisitBibleViewKeys(kSectionVerseListText, p.VerseListViewProperties, false, visit);
        // This is separate from the LastCompareVersion of the view record, which the helper has
        // just visited in the same section; the two keys must keep different names.
        visit(kSectionVerseListText, "VerseListCompareVersion", p.VerseListCompareVersion);
        break;
    case TPropertiesGroup::pgResourceViews:
        VisitResourceViewKeys(kSectionBookText, p.BookViewProperties, visit);
        VisitResourceViewKeys(kSectionCmtText, p.CommentaryViewProperties, visit);
        break;
    case TPropertiesGroup::pgExportFormat:
        visit(kSectionExportFormat, "VerseExportStyle", p.ExportFormatProperties.VerseExportStyle);
        visit(kSectionExportFormat, "IncludeBrackets", p.ExportFormatProperties.IncludeBrackets);
        visit(kSectionExportFormat, "IncludeVersionTag", p.ExportFormatProperties.IncludeVersionTag);
        visit(kSectionExportFormat, "BoldTags", p.ExportFormatProperties.BoldTags);
        visit(kSectionExportFormat, "IncludeParaMarks", p.ExportFormatProperties.IncludeParaMarks);
        visit(kSectionExportFormat, "ItalicFormatting", p.ExportFormatProperties.ItalicFormatting);
        visit(kSectionExportFormat, "PlainTextClipboard", p.ExportFormatProperties.PlainTextClipboard);
        break;
    case TPropertiesGroup::pgLastVerseAndModules:
        visit(bible, "LastBibleVerse", p.LastBibleVerse);
        visit(misc, "SearchBibleDefault", p.SearchBibleDefault);
        visit(misc, "StartupVerse", p.StartupVerse);
        visit(misc, "EngStrBooks", p.EngStrBooks);
        visit(misc, "LinkMultipleVerses", p.LinkMultipleVerses);
        visit(misc, "StartupFavTabs", p.StartupFavTabs);
        // The lists are passed as objects, so a visitor can fill them in place under the rules
        // their initializers set: ExcludeFromLinking and HiddenTabs are sorted, while
        // ActiveResources keeps the order of its items.
        visit(misc, "ExcludeFromLinking", p.ExcludeFromLinking);
        visit(misc, "HiddenTabs", p.HiddenTabs);
        visit(misc, "ActiveResources", p.ActiveResources);
        visit(misc, "LastSearchedVersion", p.LastSearchedVersion);
        visit(misc, "PopupKJBC", p.PopupKJBC);
        visit(misc, "EditorStayOnTop", p.EditorStayOnTop);
        visit(misc, "EditorLiveSpell", p.EditorLiveSpell);
        visit(misc, "EditorRawHTML", p.EditorRawHTML);
        visit(misc, "ForcePlainTextCopy1", p.ForcePlainTextCopy1);
        visit(misc, "ImageShrinkToFit", p.ImageShrinkToFit);
        visit(misc, "ImageResample", p.ImageResample);
        break;
    case TPropertiesGroup::pgPositionsTreesPopups:
        // Section "Reference Sets", which has no fixed keys, is read and written by LoadProperties
        // and SaveProperties after the table.
        visit(bible, "IncChPrev", p.IncChPrev);
        visit(bible, "IncChNext", p.IncChNext);
        visit(bible, "DocPosBible", p.DocPosBible);
        // "Book Text" and "Cmt Text" come up again here after their view records in
        // pgResourceViews. A visitor therefore cannot take a change of section to mean that the
        // previous section is finished.
        visit(kSectionBookText, "DocPosBook", p.DocPosBook);
        visit(kSectionCmtText, "DocPosCommentary", p.DocPosCommentary);
        visit(kSectionTreeviews, "FontName", p.TreeviewProperties.FontName);
        visit(kSectionTreeviews, "FontSize", p.TreeviewProperties.FontSize);
        visit(kSectionPopups, "ToolTipFontName", p.ToolTipFontName);
        visit(kSectionPopups, "ToolTipTextColor", p.ToolTipTextColor);
        visit(kSectionPopups, "ToolTipBGColor", p.ToolTipBGColor);
        visit(kSectionPopups, "ToolTipFontSize", p.ToolTipFontSize);
        visit(kSectionPopups, "AlwaysUseContextPreview", p.AlwaysUseContextPreview);
        break;
    case TPropertiesGroup::pgUpdateCheckAndLayout:
        visit(kSectionUpdateCheck, "UpdateReminder", p.UpdateReminder);
        visit(kSectionUpdateCheck, "UpdateReminderInterval", p.UpdateReminderInterval);
        // This is the only TDateTime in the table, so a visitor's handling of dates is exercised
        // by this one key.
        visit(kSectionUpdateCheck, "LastUpdateCheckDate", p.LastUpdateCheckDate);
        visit(misc, "PopUpVerseTextVersion", p.PopUpVerseTextVersion);
        visit(kSectionLayout, "LayoutLocked", p.LayoutLocked);
        visit(kSectionLayout, "AllowAutoHide", p.AllowAutoHide);
        visit(kSectionLayout, "ReuseVerseLists", p.ReuseVerseLists);
        visit(kSectionLayout, "DockClonePanels", p.DockClonePanels);
        visit(kSectionLayout, "ReuseResultTrees", p.ReuseResultTrees);
        visit(kSectionLayout, "LastSetLayout6", p.LastSetLayout6);
        visit(kSectionLayout, "IncludeMainFormInCustomLayout", p.IncludeMainFormInCustomLayout);
        break;
    case TPropertiesGroup::pgSyncAndPeekwell:
        visit(kSectionSync, "SyncGTVCommentary", p.SyncGTVCommentary);
        visit(kSectionSync, "SyncGTVVerseGuide", p.SyncGTVVerseGuide);
        visit(kSectionSync, "DblClickBibleWordAction", p.DblClickBibleWordAction);
        visit(kSectionSync, "DblClickBibleWordSelectedBook", p.DblClickBibleWordSelectedBook);
        visit(kSectionSync, "GTVCmtyAction", p.GTVCmtyAction);
        visit(kSectionSync, "GTVCmtyFavoriteModule", p.GTVCmtyFavoriteModule);
        visit(kSectionPeekwell, "BibleHoverClickAction", p.BibleHoverClickAction);
        visit(kSectionPeekwell, "BibleHoverClickActionAlt", p.BibleHoverClickActionAlt);
        visit(kSectionPeekwell, "BibleHoverClickLookupBook", p.BibleHoverClickLookupBook);
        visit(kSectionPeekwell, "BibleHoverClickSearchForceModule", p.BibleHoverClickSearchForceModule);
        visit(kSectionPeekwell, "ResourceHoverClickAction", p.ResourceHoverClickAction);
        visit(kSectionPeekwell, "ResourceHoverClickActionAlt", p.ResourceHoverClickActionAlt);
        visit(kSectionPeekwell, "VerseLinkCtrlClickAction", p.VerseLinkCtrlClickAction);
        visit(kSectionPeekwell, "ResourceHoverClickLookupBook", p.ResourceHoverClickLookupBook);
        // "Sync" resumes here after the "Peekwell" keys. Moving these calls up beside the others
        // would change the order in which a new settings file lists them.
        visit(kSectionSync, "DblClickBibleTagGTV", p.DblClickBibleTagGTV);
        visit(kSectionSync, "DblClickBibleTagTGuide", p.DblClickBibleTagTGuide);
        visit(kSectionSync, "DblClickResourceTopicGuide", p.DblClickResourceTopicGuide);
        break;
    case TPropertiesGroup::pgWarningsAndSearchTools:
        visit(kSectionWarnings, "WarnLayoutCustom", p.WarnLayoutCustom);
        visit(kSectionWarnings, "WarnImport3x", p.WarnImport3x);
        visit(kSectionWarnings, "WarnImport4x", p.WarnImport4x);
        visit(kSectionWarnings, "WarnAutoHide", p.WarnAutoHide);
        visit(kSectionWarnings, "WarnCodeEdit", p.WarnCodeEdit);
        visit(kSectionDefaultFont, "ShowRedLettersRed", p.ShowRedLettersRed);
        visit(kSectionDefaultFont, "ShowRedLettersBold", p.ShowRedLettersBold);
        visit(kSectionDefaultFont, "ShowRedLettersColor", p.ShowRedLettersColor);
        visit(misc, "EditorVerseParseExclusionList", p.EditorVerseParseExclusionList);
        visit(misc, "PredefinedBibleSearchRanges", p.PredefinedBibleSearchRanges);
        visit(misc, "EditorRomanNumeralParse", p.EditorRomanNumeralParse);
        visit(misc, "TopicMatchStyle", p.TopicMatchStyle);
        visit(misc, "TVGSortByBook", p.TVGSortByBook);
        visit(misc, "VGPSortByBook", p.VGPSortByBook);
        visit(kSectionRelatedVerseSearch, "SearchMethod", p.SearchMethod);
        visit(kSectionRelatedVerseSearch, "Stemming", p.Stemming);
        visit(kSectionRelatedVerseSearch, "FilterPassage", p.FilterPassage);
        visit(kSectionRelatedVerseSearch, "SortFreq", p.SortFreq);
        break;
    case TPropertiesGroup::pgAudio:
        visit(misc, "LastBibleAudioFolder", p.LastBibleAudioFolder);
        visit(misc, "IncludePlayButtonOnVerseBibleView", p.IncludePlayButtonOnVerseBibleView);
        visit(misc, "HilightAudioVerse", p.HilightAudioVerse);
        visit(misc, "AutoScrollAudioVerse", p.AutoScrollAudioVerse);
        // The default 0xA8E9FF is in TColor order: blue A8, green E9, red FF, which ColorToHtmlHex
        // would give as FFE9A8.
        visit(misc, "HilightAudioVerseColor", p.HilightAudioVerseColor);
        visit(misc, "UseEstimatedAudioTiming", p.UseEstimatedAudioTiming);
        visit(misc, "PlayThroughChapters", p.PlayThroughChapters);
        // The reference sets are read after the table, so this number cannot be checked against
        // ReferenceSets during a loading walk. The other BigSearch fields have no key and last for
        // one run.
        visit(misc, "BigSearchRefSet", p.BigSearchRefSet);
        break;
    case TPropertiesGroup::pgFavoriteModuleWidgets:
        // Three slots with three keys each give nine calls. The slots are a fixed array, so no
        // lengthening is needed as it is for the bookmark titles. WidgetIndex is passed on without
        // a check against kMaxFavoriteWidgetIndex.
        for (int slot = 0; slot < kFavoriteModuleWidgetCount; ++slot) {
            const QString section = kSectionFavModWidget + QString::number(slot);
            auto& widget = p.FavoriteModuleWidgets[slot];
            visit(section, "Enabled", widget.Enabled);
            visit(section, "WidgetIndex", widget.WidgetIndex);
            visit(section, "ModuleAbbr", widget.ModuleAbbr);
        }
        break;
    case TPropertiesGroup::pgVerseWidgets:
        visit(bible, "VerseWidgetTVG", p.VerseWidgetTVG);
        visit(bible, "VerseWidgetCopy", p.VerseWidgetCopy);
        visit(bible, "VerseWidgetRelated", p.VerseWidgetRelated);
        visit(bible, "VerseWidgetColor", p.VerseWidgetColor);
        visit(misc, "FavoriteCmtsDefaultsAssigned", p.FavoriteCmtsDefaultsAssigned);
        // The colours travel as text items such as "ColorA=FF0000", not as TColor integers. Such
        // items contain neither commas nor double quotes, so they need no quoting in the comma
        // text.
        visit(misc, "CustomColors", p.CustomColors);
        break;
    }
}

/// The key table of the settings: every group of kPropertiesGroups in turn (see
/// VisitPropertiesGroup). LoadProperties and SaveProperties both walk this one table; section
/// "Reference Sets", which has no fixed keys, is handled by them.
template <class P, class V> void VisitStoredProperties(P& p, V&& visit)
{
    // The forwarding reference accepts a temporary lambda as well as a named visitor. Inside the
    // function `visit` is an lvalue, so every group works with the same object, and anything it
    // counts or collects carries over from group to group. If a visitor throws during a load, the
    // fields already visited keep their new values, since nothing is rolled back.
    for (TPropertiesGroup group : kPropertiesGroups)
        VisitPropertiesGroup(group, p, visit);
}
