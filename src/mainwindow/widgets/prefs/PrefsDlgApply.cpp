/*
 * Copies the preferences the user changed from the dialog's controls into the global Properties
 * and the module records, then refreshes the panels that show them. Typically a value goes through
 * Taken, which falls back to the setting when FShown reports no change, into StoreSetting, and the
 * results are gathered in flags per area. The default text settings are compared first and handed
 * together to ApplyDefaultFont. The flags become FMarks, to which ApplyModuleChecks adds its own,
 * so the panel refreshes come after both. RememberShown then makes the applied state the base of
 * the next comparison.
 */
#include "mainwindow/widgets/prefs/PrefsDlg.h"

#include "mainwindow/widgets/prefs/PrefsBehaviourPages.h"
#include "mainwindow/widgets/prefs/PrefsDlgParts.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>

using PrefsDlgParts::kFirstSize;
using PrefsDlgParts::kIndexRole;
using PrefsDlgParts::kKindRole;
using PrefsDlgParts::mkBible;
using PrefsDlgParts::mkBook;
using PrefsDlgParts::ModuleItems;

// --- applying

namespace {

/// The control's value when the user changed it, else the setting's.
template <class T>
T Taken(const TShownValues& Shown, const QObject* Control, const T& FromControl, const T& Setting)
{
    // An untouched control may show something other than the stored value, such as a substitute
    // for a font that is not installed, so its value must not be written back. Both values are
    // computed before the call, so the control has to exist even when it is unchanged.
    return Shown.Changed(Control) ? FromControl : Setting;
}

// Turns a list position into a point size: entry 0 is kFirstSize, entry 4 is kFirstSize + 4. With
// no entry selected the index is -1, and the present setting is returned instead of a size below
// the range.
int SizeOf(const QComboBox* List, int Setting)
{
    return List->currentIndex() >= 0 ? List->currentIndex() + kFirstSize : Setting;
}

} // namespace

// Works in a fixed order: settings into Properties, the behaviour pages, marks, default font, tool
// tips, module flags, tab appearance, and last the panel refreshes that read the marks.
void TDlgPrefs::ApplyChanges()
{
    // The code below and ApplyModuleChecks only raise the tab marks, so without this reset a mark
    // from an earlier Apply would refresh panels again.
    FMarks = {};
    TQVProperties& p = Properties;
    const TShownValues& s = FShown;
    // For an unchanged control these helpers store the setting's own value over itself, so the
    // result depends only on what the user touched.
    const auto takeBool = [&s](bool& Setting, const QAbstractButton* Box) {
        return StoreSetting(Setting, Taken(s, Box, Box->isChecked(), Setting));
    };
    const auto takeColor = [&s](TColor& Setting, const TPrefsColorBox* Box) {
        return StoreSetting(Setting, Taken(s, Box, Box->Color(), Setting));
    };
    const auto takeFont = [&s](QString& Setting, const QFontComboBox* Box) {
        return StoreSetting(Setting, Taken(s, Box, Box->currentFont().family(), Setting));
    };
    const auto takeSize = [&s](int& Setting, const QComboBox* Box) {
        return StoreSetting(Setting, Taken(s, Box, SizeOf(Box, Setting), Setting));
    };
    // A group without a checked button reports -1, which must not be cast into the setting. T is
    // the setting's own type, so the same lambda serves settings of different types.
    const auto takeCode = [&s](auto& Setting, const QButtonGroup* Group) {
        using T = std::decay_t<decltype(Setting)>;
        if (!s.Changed(Group) || Group->checkedId() < 0)
            return false;
        return StoreSetting(Setting, T(Group->checkedId()));
    };

    // The default text settings: any change sets every mark.
    const QString fontName =
        Taken(s, FCDefaultTextFont, FCDefaultTextFont->currentFont().family(), p.DefaultFont.MainFont);
    const int size = Taken(s, FCDefaultTextSize, SizeOf(FCDefaultTextSize, p.DefaultFont.MainSize),
                           p.DefaultFont.MainSize);
    const TColor text = Taken(s, FCDefaultTextColor, FCDefaultTextColor->Color(), p.DefaultFont.TextColor);
    const TColor background =
        Taken(s, FCDefaultTextBackground, FCDefaultTextBackground->Color(), p.DefaultFont.BackgroundColor);
    // These values are held in locals because the comparison below still needs the old settings,
    // and ApplyDefaultFont takes the complete set, changed or not.
    const TColor footnotes =
        Taken(s, FCFootnotesColor, FCFootnotesColor->Color(), p.BibleViewProperties.FootnotesColor);
    const TColor dictLink =
        Taken(s, FCBookRefLinkColor, FCBookRefLinkColor->Color(), p.BibleViewProperties.DictLinkColor);
    const TColor commentLink = Taken(s, FCCommentaryLinkColor, FCCommentaryLinkColor->Color(),
                                     p.BibleViewProperties.CommentLinkColor);
    const TColor strongsLink =
        Taken(s, FCStrongsLinkColor, FCStrongsLinkColor->Color(), p.BibleViewProperties.StrongsLinkColor);
    const TColor hilight =
        Taken(s, FCDefaultSearchHighlightColor, FCDefaultSearchHighlightColor->Color(), p.KeyHilightColor);
    const TColor link = Taken(s, FCDefaultLinkColor, FCDefaultLinkColor->Color(), p.DefaultLinkColor);
    // One difference among the ten values is enough. If only the footnotes colour was changed,
    // ApplyDefaultFont gets that new colour and the nine others as they stand in the settings.
    bool fontStep = fontName != p.DefaultFont.MainFont || size != p.DefaultFont.MainSize ||
                    text != p.DefaultFont.TextColor || background != p.DefaultFont.BackgroundColor ||
                    footnotes != p.BibleViewProperties.FootnotesColor ||
                    dictLink != p.BibleViewProperties.DictLinkColor ||
                    commentLink != p.BibleViewProperties.CommentLinkColor ||
                    strongsLink != p.BibleViewProperties.StrongsLinkColor || hilight != p.KeyHilightColor ||
                    link != p.DefaultLinkColor;
    // Stored after the comparison above; stored earlier, a new link colour would compare equal and
    // be missed.
    StoreSetting(p.DefaultLinkColor, link);

    // Display settings (D).
    bool d = false;
    // Each entry is a number with one character after it, which chopped(1) removes: "75%" becomes
    // 75.
    if (s.Changed(ComboBoxMarginFontPct) && ComboBoxMarginFontPct->currentIndex() >= 0)
        d |= StoreSetting(p.MarginFontPct, ComboBoxMarginFontPct->currentText().chopped(1).toInt());
    // The |= form runs each call even when d is already true; a chain with || would stop at the
    // first change and leave the later settings unstored.
    d |= takeBool(p.HighlightBiblePanelActiveVerse, FCCBHighlightBiblePanelActiveVerse);
    d |= takeColor(p.ActiveBibleVerseBGColor, FCActiveVerseBackgroundColor);
    d |= takeColor(p.VerseWidgetColor, FCVerseWidgetColor);
    d |= takeBool(p.BoldUserModuleLinks, CheckBoxBoldUserLinks);
    d |= takeBool(p.VerseWidgetSync, CheckBoxWidgetSync);
    // While the play box is disabled its state is ignored and the stored choice stays.
    if (CheckBoxWidgetPlay->isEnabled())
        d |= takeBool(p.IncludePlayButtonOnVerseBibleView, CheckBoxWidgetPlay);
    d |= takeBool(p.VerseWidgetTVG, CheckBoxWidgetTopic);
    d |= takeBool(p.VerseWidgetCopy, CheckBoxWidgetCopy);
    d |= takeBool(p.VerseWidgetRelated, CheckBoxWidgetRelated);
    d |= takeCode(p.VerseWidgetSize, RadioGroupWidgetSize);
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r) {
        TFavoriteModuleWidget& w = p.FavoriteModuleWidgets[std::size_t(r)];
        d |= takeBool(w.Enabled, CheckBoxCmtyWidget[r]);
        if (s.Changed(CBCmtyWidget[r]) && CBCmtyWidget[r]->currentIndex() >= 0)
            d |= StoreSetting(w.WidgetIndex, CBCmtyWidget[r]->currentIndex());
        // Entry 0 stands for no module and is stored as an empty abbreviation; entry 3 is
        // Commentaries()[2]. The list must therefore have been filled in the order of
        // Commentaries().
        const int module = CBCmtyWidgetModule[r]->currentIndex();
        if (s.Changed(CBCmtyWidgetModule[r]) && module >= 0)
            d |= StoreSetting(w.ModuleAbbr,
                              module == 0 ? QString()
                                          : FOwner.Commentaries()[std::size_t(module - 1)]->ShortTitle());
    }
    d |= takeBool(p.IncChPrev, CheckBoxPrevChap);
    d |= takeBool(p.IncChNext, CheckBoxNextChap);
    d |= takeBool(p.ShowRedLettersRed, CheckBoxWOC);
    d |= takeColor(p.ShowRedLettersColor, RzColorEditWOC);
    d |= takeBool(p.ShowRedLettersBold, CheckBoxWOCBold);
    d |= takeBool(p.StrongsNumberAsWord, CheckBoxStrongsWords);
    // One group drives two settings, so Bible text and verse lists keep the same italics mode.
    if (s.Changed(RadioGroupItalics) && RadioGroupItalics->checkedId() >= 0) {
        const auto mode = std::uint8_t(RadioGroupItalics->checkedId());
        d |= StoreSetting(p.BibleViewProperties.ItalicsMode, mode);
        d |= StoreSetting(p.VerseListViewProperties.ItalicsMode, mode);
    }
    // Only stored.
    takeBool(p.VerseListViewProperties.ShowFootnotes, VLDFootnotes);
    takeBool(p.VerseListViewProperties.LinkCommentaries, VLDCmtLinks);
    takeBool(p.VerseListViewProperties.LinkDictionaries, VLDBookLinks);
    takeBool(p.VerseListViewProperties.ShowEditLinks, VLDUserCmtLinks);
    if (s.Changed(VLDCompareVersion) && VLDCompareVersion->currentIndex() >= 0)
        StoreSetting(p.VerseListCompareVersion,
                     VLDCompareVersion->currentIndex() == 0 ? QString() : VLDCompareVersion->currentText());
    takeCode(p.StartupVerse, RGStartup);
    // Id 0 stores true and id 1 false.
    if (s.Changed(RadioGroupStartupTabs) && RadioGroupStartupTabs->checkedId() >= 0)
        p.StartupFavTabs = RadioGroupStartupTabs->checkedId() == 0;
    // The resource panels (R).
    bool r = false;
    if (s.Changed(RGVerseLinking) && RGVerseLinking->checkedId() >= 0)
        r |= StoreSetting(p.LinkMultipleVerses, RGVerseLinking->checkedId() == 0);

    // Must run before the marks are set, because a change on the behaviour pages can also ask for
    // the default font step.
    fontStep |= FBehaviour->ApplyChanges();
    FMarks.BibleDisplays = d || fontStep;
    FMarks.ResourcePanels = r || fontStep;
    if (fontStep)
        ApplyDefaultFont(fontName, size, background, text, footnotes, strongsLink, commentLink, dictLink,
                         link, hilight);

    // Tool tips, at once.
    bool tips = false;
    tips |= takeFont(p.ToolTipFontName, FCPopupFont);
    tips |= takeSize(p.ToolTipFontSize, FCPopupTextSize);
    tips |= takeColor(p.ToolTipTextColor, FCPopupTextColor);
    tips |= takeColor(p.ToolTipBGColor, FCPopupBackground);
    if (tips)
        FOwner.SetToolTipFontsColors();

    // Has to follow the assignments to FMarks above, which would overwrite the BibleDisplays mark
    // it may set, and precede the refresh below, which reads the tab marks.
    ApplyModuleChecks();

    // Tab appearance, at once.
    bool tabs = false;
    tabs |= takeFont(p.RzTabsFont, DLrzTabsFont);
    tabs |= takeSize(p.RzTabsFontSize, DLrzTabsFontSize);
    tabs |= takeColor(p.RzTabsTextColor, CErzTabFontColor);
    tabs |= takeColor(p.RzTabsActiveColor, DLrzActiveTabColor);
    tabs |= takeColor(p.RzTabsInactiveColor, DLrzInactiveTabsColor);
    tabs |= takeColor(p.RzTabsCorrespondingColor, DLrzCorrespondingTabsColor);
    tabs |= takeCode(p.RzTabsStyle, RadioGroupTabShape);
    // Three choices map to two flags: id 0 clears both, id 1 sets only RzTabsAlign, id 2 only
    // RzTabsSingleLine. Storing both each time clears the flag of the earlier choice.
    if (s.Changed(RadioGroupTabAlign) && RadioGroupTabAlign->checkedId() >= 0) {
        tabs |= StoreSetting(p.RzTabsAlign, RadioGroupTabAlign->checkedId() == 1);
        tabs |= StoreSetting(p.RzTabsSingleLine, RadioGroupTabAlign->checkedId() == 2);
    }
    const bool penIcon = takeBool(p.UserTabIcon, CheckBoxUserModuleIcon);
    if (tabs || penIcon)
        FOwner.SetResourceTabSettings();

    // The final refresh. A panel shows its favourite tabs again only when a tab flag of its kind
    // changed: the tab appearance leaves alone the tabs that "Show All Tabs" showed.
    if (FMarks.BibleTabs && FOwner.FrameBible())
        FOwner.FrameBible()->ShowFavoriteTabs();
    if (FMarks.BookTabs && FOwner.FrameDict())
        FOwner.FrameDict()->ShowFavoriteTabs();
    if (FMarks.CommentaryTabs && FOwner.FrameComment())
        FOwner.FrameComment()->ShowFavoriteTabs();
    if (FMarks.BibleDisplays)
        FOwner.UpdateBibleTextDisplays(false);
    if (FMarks.ResourcePanels && (!FOwner.Dictionaries().empty() || !FOwner.Commentaries().empty()))
        FOwner.ReloadCmtyAndDictPanels(nullptr);
    // What was applied is what the controls show from now on.
    RememberShown();
    FOwner.update();
}

// Compares each check mark with the module's present flag instead of asking FShown, and sets a
// mark only where the flag really differs, so untouched kinds of panel are not refreshed.
void TDlgPrefs::ApplyModuleChecks()
{
    const auto& bibles = FOwner.Bibles();
    const auto& books = FOwner.Dictionaries();
    const auto& commentaries = FOwner.Commentaries();
    // Items carry a kind and a position, not a pointer. A position past the end of its list gives
    // null, and the callers skip that item.
    const auto resource = [&](int Kind, int Index) -> TQVDictionaryModule* {
        if (Kind == mkBook)
            return Index < int(books.size()) ? books[std::size_t(Index)] : nullptr;
        return Index < int(commentaries.size()) ? commentaries[std::size_t(Index)] : nullptr;
    };
    for (QTreeWidgetItem* item : ModuleItems(RzCheckListTabs)) {
        const int kind = item->data(0, kKindRole).toInt();
        const int index = item->data(0, kIndexRole).toInt();
        const bool checked = item->checkState(0) == Qt::Checked;
        if (kind == mkBible) {
            TQVBibleModule* bible = index < int(bibles.size()) ? bibles[std::size_t(index)] : nullptr;
            // The KJVBible module is left out, so its tab flag stays as it is whatever its item
            // shows.
            if (bible && bible != FOwner.KJVBible() && bible->ShowTab() != checked) {
                bible->SetShowTab(checked);
                FMarks.BibleTabs = true;
            }
        } else if (TQVDictionaryModule* m = resource(kind, index); m && m->ShowTab() != checked) {
            m->SetShowTab(checked);
            (kind == mkBook ? FMarks.BookTabs : FMarks.CommentaryTabs) = true;
        }
    }
    for (QTreeWidgetItem* item : ModuleItems(RzCheckList1)) {
        const bool checked = item->checkState(0) == Qt::Checked;
        // A changed link flag marks the Bible displays, since the links appear in the Bible margin
        // and the text has to be updated to show or drop them.
        if (TQVDictionaryModule* m =
                resource(item->data(0, kKindRole).toInt(), item->data(0, kIndexRole).toInt());
            m && m->Link() != checked) {
            m->SetLink(checked);
            FMarks.BibleDisplays = true;
        }
    }
}
