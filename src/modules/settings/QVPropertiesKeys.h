#pragma once

#include "modules/settings/QVProperties.h"

#include <type_traits>

/// The key table of the settings: calls `visit(section, key, field)` for every stored setting of
/// `props`, in the order LoadProperties reads them. `field` is a reference (const when `props` is)
/// to a bool, an int (integers and colours), a std::uint8_t (one-byte codes stored as integers), a
/// QString, a TStringList (stored as its comma text) or a TDateTime (stored as a date). `key` is
/// ASCII. LoadProperties and SaveProperties both walk this one table; section "Reference Sets",
/// which has no fixed keys, is handled by them.
template <class P, class V> void VisitStoredProperties(P& p, V&& visit)
{
    static_assert(std::is_same_v<std::remove_const_t<P>, TQVProperties>);
    const QString& misc = kSectionMisc;

    // 1
    visit(misc, "LastDPI", p.LastDPI);
    visit(misc, "GlobalZoomPct", p.GlobalZoomPct);
    visit(kSectionTouchUIEnhance, "ScaleUpControls", p.ScaleUpControls);
    visit(kSectionTouchUIEnhance, "OptimizeLineSpacingForTouch", p.OptimizeLineSpacingForTouch);
    // 2
    for (int slot = 0; slot < kBookmarkCount; ++slot) {
        const QString section = kSectionBookmarks + QString::number(slot);
        auto& bookmark = p.Bookmarks[slot];
        if constexpr (std::is_const_v<P>) {
            const QString title =
                slot < p.BookmarkTitles.Count() ? p.BookmarkTitles.Strings(slot) : QString();
            visit(section, "Title", title);
        } else {
            while (p.BookmarkTitles.Count() <= slot)
                p.BookmarkTitles.Add(QString());
            QString title = p.BookmarkTitles.Strings(slot);
            visit(section, "Title", title);
            p.BookmarkTitles.SetStrings(slot, title);
        }
        visit(section, "ModuleType", bookmark.ModuleType);
        visit(section, "ModuleName", bookmark.ModuleName);
        visit(section, "Entry", bookmark.Entry);
        visit(section, "EntryTitle", bookmark.EntryTitle);
        visit(section, "ScrollPoint", bookmark.ScrollPoint);
    }
    // 3
    visit(misc, "ClearMRUs", p.ClearMRUs);
    visit(misc, "HookVersePasteHotKey", p.HookVersePasteHotKey);
    visit(misc, "ShowQuickStart", p.ShowQuickStart);
    visit(kSectionVerseParseTool, "ParseToolAllowChapterOutRange", p.ParseToolAllowChapterOutRange);
    visit(kSectionVerseParseTool, "ParseToolAllowVerseOutRange", p.ParseToolAllowVerseOutRange);
    visit(kSectionVerseParseTool, "ParseToolClickAction", p.ParseToolClickAction);
    visit(misc, "LastMarkupAction.MarkupType", p.LastMarkupAction.MarkupType);
    visit(misc, "LastMarkupAction.MarkupColorRGB", p.LastMarkupAction.MarkupColorRGB);
    // 4
    const QString& tabs = kSectionTabAppearance;
    visit(tabs, "RzTabsFont", p.RzTabsFont);
    visit(tabs, "RzTabsFontSize", p.RzTabsFontSize);
    visit(tabs, "RzTabsTextColor", p.RzTabsTextColor);
    visit(tabs, "RzTabsTextBold", p.RzTabsTextBold);
    visit(tabs, "RzTabsStyle", p.RzTabsStyle);
    visit(tabs, "RzTabsAlign", p.RzTabsAlign);
    visit(tabs, "RzTabsActiveColor", p.RzTabsActiveColor);
    visit(tabs, "RzTabsInactiveColor", p.RzTabsInactiveColor);
    visit(tabs, "RzTabsCorrespondingColor", p.RzTabsCorrespondingColor);
    visit(tabs, "RzTabsSingleLine", p.RzTabsSingleLine);
    visit(tabs, "UserTabIcon", p.UserTabIcon);
    // 5
    visit(misc, "KeyHilightColor", p.KeyHilightColor);
    visit(misc, "DefaultLinkColor", p.DefaultLinkColor);
    visit(misc, "ActiveBibleVerseBGColor", p.ActiveBibleVerseBGColor);
    visit(misc, "HighlightBiblePanelActiveVerse", p.HighlightBiblePanelActiveVerse);
    visit(kSectionDefaultFont, "BackgroundColor", p.DefaultFont.BackgroundColor);
    visit(kSectionDefaultFont, "TextColor", p.DefaultFont.TextColor);
    visit(kSectionDefaultFont, "MainSize", p.DefaultFont.MainSize);
    visit(kSectionDefaultFont, "MainFont", p.DefaultFont.MainFont);
    // 6, 7: the Bible view records
    const QString& bible = kSectionBibleText;
    visit(bible, "BoldUserModuleLinks", p.BoldUserModuleLinks);
    visit(bible, "ShowBibleMargin", p.ShowBibleMargin);
    visit(bible, "MarginFontPct", p.MarginFontPct);
    visit(bible, "StrongsNumberAsWord", p.StrongsNumberAsWord);
    visit(bible, "VerseWidgetSync", p.VerseWidgetSync);
    visit(bible, "VerseWidgetSize", p.VerseWidgetSize);
    auto bibleView = [&](const QString& section, auto& r, bool withCompare) {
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
        visit(section, "ItalicsMode", r.ItalicsMode);
        visit(section, "MainSize", r.MainSize);
        visit(section, "MainFont", r.MainFont);
        visit(section, "NoteColumnColor", r.NoteColumnColor);
        visit(section, "LastCompareVersion", r.LastCompareVersion);
        if (withCompare) {
            visit(section, "ShowCompare", r.ShowCompare);
            visit(section, "ShowUserHighlights", r.ShowUserHighlights);
        }
    };
    bibleView(bible, p.BibleViewProperties, true);
    bibleView(kSectionVerseListText, p.VerseListViewProperties, false);
    visit(kSectionVerseListText, "VerseListCompareVersion", p.VerseListCompareVersion);
    // 8
    auto resourceView = [&](const QString& section, auto& r) {
        visit(section, "UseDefaultFont", r.UseDefaultFont);
        visit(section, "BackgroundColor", r.BackgroundColor);
        visit(section, "TextColor", r.TextColor);
        visit(section, "LinkColor", r.LinkColor);
        visit(section, "MainSize", r.MainSize);
        visit(section, "MainFont", r.MainFont);
    };
    resourceView(kSectionBookText, p.BookViewProperties);
    resourceView(kSectionCmtText, p.CommentaryViewProperties);
    // 9
    const QString& exportFormat = kSectionExportFormat;
    visit(exportFormat, "VerseExportStyle", p.ExportFormatProperties.VerseExportStyle);
    visit(exportFormat, "IncludeBrackets", p.ExportFormatProperties.IncludeBrackets);
    visit(exportFormat, "IncludeVersionTag", p.ExportFormatProperties.IncludeVersionTag);
    visit(exportFormat, "BoldTags", p.ExportFormatProperties.BoldTags);
    visit(exportFormat, "IncludeParaMarks", p.ExportFormatProperties.IncludeParaMarks);
    visit(exportFormat, "ItalicFormatting", p.ExportFormatProperties.ItalicFormatting);
    visit(exportFormat, "PlainTextClipboard", p.ExportFormatProperties.PlainTextClipboard);
    // 10
    visit(bible, "LastBibleVerse", p.LastBibleVerse);
    visit(misc, "SearchBibleDefault", p.SearchBibleDefault);
    visit(misc, "StartupVerse", p.StartupVerse);
    visit(misc, "EngStrBooks", p.EngStrBooks);
    visit(misc, "LinkMultipleVerses", p.LinkMultipleVerses);
    visit(misc, "StartupFavTabs", p.StartupFavTabs);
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
    // 11 (section "Reference Sets" is read and written by LoadProperties / SaveProperties here)
    visit(bible, "IncChPrev", p.IncChPrev);
    visit(bible, "IncChNext", p.IncChNext);
    visit(bible, "DocPosBible", p.DocPosBible);
    visit(kSectionBookText, "DocPosBook", p.DocPosBook);
    visit(kSectionCmtText, "DocPosCommentary", p.DocPosCommentary);
    visit(kSectionTreeviews, "FontName", p.TreeviewProperties.FontName);
    visit(kSectionTreeviews, "FontSize", p.TreeviewProperties.FontSize);
    visit(kSectionPopups, "ToolTipFontName", p.ToolTipFontName);
    visit(kSectionPopups, "ToolTipTextColor", p.ToolTipTextColor);
    visit(kSectionPopups, "ToolTipBGColor", p.ToolTipBGColor);
    visit(kSectionPopups, "ToolTipFontSize", p.ToolTipFontSize);
    visit(kSectionPopups, "AlwaysUseContextPreview", p.AlwaysUseContextPreview);
    // 12
    visit(kSectionUpdateCheck, "UpdateReminder", p.UpdateReminder);
    visit(kSectionUpdateCheck, "UpdateReminderInterval", p.UpdateReminderInterval);
    visit(kSectionUpdateCheck, "LastUpdateCheckDate", p.LastUpdateCheckDate);
    visit(misc, "PopUpVerseTextVersion", p.PopUpVerseTextVersion);
    const QString& layout = kSectionLayout;
    visit(layout, "LayoutLocked", p.LayoutLocked);
    visit(layout, "AllowAutoHide", p.AllowAutoHide);
    visit(layout, "ReuseVerseLists", p.ReuseVerseLists);
    visit(layout, "DockClonePanels", p.DockClonePanels);
    visit(layout, "ReuseResultTrees", p.ReuseResultTrees);
    visit(layout, "LastSetLayout6", p.LastSetLayout6);
    visit(layout, "IncludeMainFormInCustomLayout", p.IncludeMainFormInCustomLayout);
    // 13
    const QString& sync = kSectionSync;
    const QString& peekwell = kSectionPeekwell;
    visit(sync, "SyncGTVCommentary", p.SyncGTVCommentary);
    visit(sync, "SyncGTVVerseGuide", p.SyncGTVVerseGuide);
    visit(sync, "DblClickBibleWordAction", p.DblClickBibleWordAction);
    visit(sync, "DblClickBibleWordSelectedBook", p.DblClickBibleWordSelectedBook);
    visit(sync, "GTVCmtyAction", p.GTVCmtyAction);
    visit(sync, "GTVCmtyFavoriteModule", p.GTVCmtyFavoriteModule);
    visit(peekwell, "BibleHoverClickAction", p.BibleHoverClickAction);
    visit(peekwell, "BibleHoverClickActionAlt", p.BibleHoverClickActionAlt);
    visit(peekwell, "BibleHoverClickLookupBook", p.BibleHoverClickLookupBook);
    visit(peekwell, "BibleHoverClickSearchForceModule", p.BibleHoverClickSearchForceModule);
    visit(peekwell, "ResourceHoverClickAction", p.ResourceHoverClickAction);
    visit(peekwell, "ResourceHoverClickActionAlt", p.ResourceHoverClickActionAlt);
    visit(peekwell, "VerseLinkCtrlClickAction", p.VerseLinkCtrlClickAction);
    visit(peekwell, "ResourceHoverClickLookupBook", p.ResourceHoverClickLookupBook);
    visit(sync, "DblClickBibleTagGTV", p.DblClickBibleTagGTV);
    visit(sync, "DblClickBibleTagTGuide", p.DblClickBibleTagTGuide);
    visit(sync, "DblClickResourceTopicGuide", p.DblClickResourceTopicGuide);
    // 14
    const QString& warnings = kSectionWarnings;
    visit(warnings, "WarnLayoutCustom", p.WarnLayoutCustom);
    visit(warnings, "WarnImport3x", p.WarnImport3x);
    visit(warnings, "WarnImport4x", p.WarnImport4x);
    visit(warnings, "WarnAutoHide", p.WarnAutoHide);
    visit(warnings, "WarnCodeEdit", p.WarnCodeEdit);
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
    // 15
    visit(misc, "LastBibleAudioFolder", p.LastBibleAudioFolder);
    visit(misc, "IncludePlayButtonOnVerseBibleView", p.IncludePlayButtonOnVerseBibleView);
    visit(misc, "HilightAudioVerse", p.HilightAudioVerse);
    visit(misc, "AutoScrollAudioVerse", p.AutoScrollAudioVerse);
    visit(misc, "HilightAudioVerseColor", p.HilightAudioVerseColor);
    visit(misc, "UseEstimatedAudioTiming", p.UseEstimatedAudioTiming);
    visit(misc, "PlayThroughChapters", p.PlayThroughChapters);
    visit(misc, "BigSearchRefSet", p.BigSearchRefSet);
    // 16
    for (int slot = 0; slot < kFavoriteModuleWidgetCount; ++slot) {
        const QString section = kSectionFavModWidget + QString::number(slot);
        auto& widget = p.FavoriteModuleWidgets[slot];
        visit(section, "Enabled", widget.Enabled);
        visit(section, "WidgetIndex", widget.WidgetIndex);
        visit(section, "ModuleAbbr", widget.ModuleAbbr);
    }
    // 17
    visit(bible, "VerseWidgetTVG", p.VerseWidgetTVG);
    visit(bible, "VerseWidgetCopy", p.VerseWidgetCopy);
    visit(bible, "VerseWidgetRelated", p.VerseWidgetRelated);
    visit(bible, "VerseWidgetColor", p.VerseWidgetColor);
    visit(misc, "FavoriteCmtsDefaultsAssigned", p.FavoriteCmtsDefaultsAssigned);
    visit(misc, "CustomColors", p.CustomColors);
}
