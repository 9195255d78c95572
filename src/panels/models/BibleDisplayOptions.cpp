/*
 * Holds the rules behind a Bible panel's display toggles as functions on a choices record,
 * separate from the view. The toggles change the record, and DisplayActionStates derives from it
 * what each action shows. Hiding the margin or entering paragraph mode leaves the item flags
 * alone, so they apply again once the margin returns. For the compare version, one function picks
 * a Bible and ApplyCompareVersion then records it and reports whether the view has to change.
 */
#include "panels/models/BibleDisplayOptions.h"

#include "modules/bible/QVBibleModule.h"

bool MarginShown(const TBibleDisplayChoices& choices)
{
    return !choices.HideMargin && !choices.Props.ParaMode;
}

// Returns a reference into props, so writing through it changes the caller's record, which must
// outlive the reference.
bool& MarginItemFlag(TPropertiesBibleView& props, TMarginItem item)
{
    switch (item) {
    case TMarginItem::miFootnotes:
        return props.ShowFootnotes;
    case TMarginItem::miCommentaryLinks:
        return props.LinkCommentaries;
    case TMarginItem::miDictionaryLinks:
        return props.LinkDictionaries;
    case TMarginItem::miEditLinks:
        // Leaves the switch for the final return, which also gives the function a result on every
        // path.
        break;
    }
    return props.ShowEditLinks;
}

void ToggleShowMargin(TBibleDisplayChoices& choices)
{
    // Paragraph mode hides the margin whatever HideMargin says, so flipping that flag alone could
    // have no visible effect. Both are set so that one press brings the margin back.
    if (choices.Props.ParaMode) {
        choices.Props.ParaMode = false;
        choices.HideMargin = false;
    } else {
        choices.HideMargin = !choices.HideMargin;
    }
}

void ToggleMarginItem(TBibleDisplayChoices& choices, TMarginItem item)
{
    bool& flag = MarginItemFlag(choices.Props, item);
    // The item is not visible in this state, so a press means "show it". A plain flip would switch
    // off an item whose flag was still on.
    if (choices.HideMargin || choices.Props.ParaMode) {
        choices.HideMargin = false;
        choices.Props.ParaMode = false;
        flag = true;
    } else {
        flag = !flag;
        choices.Props.ParaMode = false;
    }
}

void ToggleParaMode(TBibleDisplayChoices& choices)
{
    // HideMargin is untouched, so leaving paragraph mode restores the margin as it was before.
    choices.Props.ParaMode = !choices.Props.ParaMode;
}

QString CompareModeHint(const QString& lastCompareVersion, bool bold)
{
    // The three values go in with one arg call, so a "%2" inside a version name is not taken for a
    // placeholder.
    return QStringLiteral("Toggle compare mode (<b>%1</b>)\r%2Only visible when compare version differs from "
                          "selected version.%3\rRight-click to change compare version.")
        .arg(lastCompareVersion, bold ? QStringLiteral("<b>") : QString(),
             bold ? QStringLiteral("</b>") : QString());
}

TDisplayActionStates DisplayActionStates(const TBibleDisplayChoices& choices,
                                         const TDisplayActionContext& context)
{
    const TPropertiesBibleView& p = choices.Props;
    const bool margin = MarginShown(choices);
    TDisplayActionStates s;
    s.ShowMargin.Checked = margin;
    // Checked means visible now: with the margin hidden the item is unchecked though its flag
    // stays true.
    s.Footnotes.Checked = p.ShowFootnotes && margin;
    s.Footnotes.Enabled =
        context.CurrentHasFootnotes || (context.HasCompareBible && context.CompareHasFootnotes);
    s.CommentaryLinks.Checked = p.LinkCommentaries && margin;
    s.CommentaryLinks.Enabled = context.HasCommentaries;
    s.DictionaryLinks.Checked = p.LinkDictionaries && margin;
    s.DictionaryLinks.Enabled = context.HasDictionaries;
    s.EditLinks.Enabled = context.HasEditCommentaries;
    s.EditLinks.Checked = context.HasEditCommentaries && p.ShowEditLinks && margin;
    s.ParaMode.Checked = p.ParaMode;
    s.Compare.Checked = context.HasCompareBible && !p.ParaMode;
    s.Compare.Visible = context.BibleCount > 0;
    s.CompareHint = CompareModeHint(p.LastCompareVersion, context.CurrentIsCompareVersion);
    return s;
}

TPropertiesBibleView MergePanelOwnSettings(const TPropertiesBibleView& global,
                                           const TPropertiesBibleView& own)
{
    // Starts from the global record, so a setting that panels are to keep must be copied back
    // below or the global value replaces it.
    TPropertiesBibleView merged = global;
    merged.LinkCommentaries = own.LinkCommentaries;
    merged.LinkDictionaries = own.LinkDictionaries;
    merged.ShowEditLinks = own.ShowEditLinks;
    merged.ShowFootnotes = own.ShowFootnotes;
    merged.ShowCompare = own.ShowCompare;
    merged.LastCompareVersion = own.LastCompareVersion;
    merged.ParaMode = own.ParaMode;
    return merged;
}

int LastBibleWithShortTitle(const std::vector<TQVBibleModule*>& bibles, const QString& shortTitle)
{
    // Searching from the end makes the last of several equal titles win. Null entries are skipped.
    for (int i = static_cast<int>(bibles.size()) - 1; i >= 0; --i)
        if (bibles[std::size_t(i)] && bibles[std::size_t(i)]->ShortTitle() == shortTitle)
            return i;
    return -1;
}

TQVBibleModule* InitialCompareBible(const TPropertiesBibleView& props,
                                    const std::vector<TQVBibleModule*>& bibles)
{
    if (!props.ShowCompare)
        return nullptr;
    const int i = LastBibleWithShortTitle(bibles, props.LastCompareVersion);
    return i < 0 ? nullptr : bibles[std::size_t(i)];
}

TQVBibleModule* CompareToggleTarget(const TBibleDisplayChoices& choices, TQVBibleModule* viewCompare,
                                    const std::vector<TQVBibleModule*>& bibles, TQVBibleModule* current)
{
    // In paragraph mode a compare Bible held by the view does not count as shown, so the toggle
    // chooses one instead of switching compare off.
    if (viewCompare && !choices.Props.ParaMode)
        return nullptr;
    const int i = LastBibleWithShortTitle(bibles, choices.Props.LastCompareVersion);
    return i < 0 ? current : bibles[std::size_t(i)];
}

bool ApplyCompareVersion(TBibleDisplayChoices& choices, TQVBibleModule* bible, TQVBibleModule* viewCompare)
{
    if (bible)
        choices.Props.LastCompareVersion = bible->ShortTitle();
    choices.Props.ShowCompare = bible != nullptr;
    // The title and ShowCompare are already stored when this returns false. The same Bible again
    // needs no new rendering, except in paragraph mode, which has to be left for the comparison to
    // show.
    if (bible == viewCompare && !(bible && choices.Props.ParaMode))
        return false;
    choices.Props.ParaMode = false;
    return true;
}
