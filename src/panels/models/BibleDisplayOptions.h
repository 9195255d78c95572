#pragma once

// The display choices of one Bible panel: its own copy of the Bible display settings and its margin
// flag, the rules of the seven toggles, the checked and enabled states of their actions, the
// settings a panel keeps when the global ones change, and the compare version.

#include "modules/settings/QVProperties.h"

#include <QString>

#include <vector>

class TQVBibleModule;

/// What a Bible panel's toggles change: its copy of the display settings and the view's margin flag
/// (which is not part of the settings record).
struct TBibleDisplayChoices
{
    TPropertiesBibleView Props;
    bool HideMargin = false;
    bool operator==(const TBibleDisplayChoices&) const = default;
};

/// The four margin contents a toggle switches.
enum class TMarginItem
{
    miFootnotes,
    miCommentaryLinks,
    miDictionaryLinks,
    miEditLinks,
};

/// The margin shows: neither hidden nor in paragraph reading mode (which hides all margin contents).
bool MarginShown(const TBibleDisplayChoices& choices);
/// The flag of `item` in the settings record.
bool& MarginItemFlag(TPropertiesBibleView& props, TMarginItem item);

/// "Show Margin": in paragraph mode, leaves it and shows the margin; otherwise flips the margin.
void ToggleShowMargin(TBibleDisplayChoices& choices);
/// A margin item: with the margin hidden or in paragraph mode, shows the margin, leaves paragraph
/// mode and switches the item on (even when it was on); otherwise flips it and leaves paragraph mode.
void ToggleMarginItem(TBibleDisplayChoices& choices, TMarginItem item);
/// "Paragraph Reading Mode".
void ToggleParaMode(TBibleDisplayChoices& choices);

/// What the checked and enabled states of the toggles depend on besides the choices.
struct TDisplayActionContext
{
    int BibleCount = 0;           ///< Bibles of the main window
    bool HasCompareBible = false; ///< the view shows a compare version
    bool CurrentHasFootnotes = false;
    bool CompareHasFootnotes = false;
    bool HasCommentaries = false;     ///< the view's commentary list is not empty
    bool HasDictionaries = false;     ///< the view's book list is not empty
    bool HasEditCommentaries = false; ///< the main window has user-editable commentaries
    /// The current Bible is the compare Bible or has the short title LastCompareVersion.
    bool CurrentIsCompareVersion = false;
};

struct TToggleState
{
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    bool operator==(const TToggleState&) const = default;
};

struct TDisplayActionStates
{
    TToggleState ShowMargin, Footnotes, CommentaryLinks, DictionaryLinks, EditLinks, ParaMode, Compare;
    /// The compare toggle's hint (rich text markup, "\r" for line breaks).
    QString CompareHint;
    bool operator==(const TDisplayActionStates&) const = default;
};

/// The update handlers of the seven toggles.
TDisplayActionStates DisplayActionStates(const TBibleDisplayChoices& choices,
                                         const TDisplayActionContext& context);
/// The compare toggle's hint for `lastCompareVersion`; the middle sentence is bold when `bold`.
QString CompareModeHint(const QString& lastCompareVersion, bool bold);

/// The global Bible display settings with the panel's own choices kept: commentary, book and edit
/// links, footnotes, compare mode and version, paragraph mode.
TPropertiesBibleView MergePanelOwnSettings(const TPropertiesBibleView& global,
                                           const TPropertiesBibleView& own);

/// Index of the last Bible whose short title is `shortTitle`; -1 when none.
int LastBibleWithShortTitle(const std::vector<TQVBibleModule*>& bibles, const QString& shortTitle);
/// The compare Bible a panel starts with: with ShowCompare, the last Bible named LastCompareVersion;
/// else none.
TQVBibleModule* InitialCompareBible(const TPropertiesBibleView& props,
                                    const std::vector<TQVBibleModule*>& bibles);
/// What "Toggle Compare Mode" chooses: with no compare Bible shown or in paragraph mode, the last
/// Bible named LastCompareVersion, else `current`; otherwise none (compare mode off).
TQVBibleModule* CompareToggleTarget(const TBibleDisplayChoices& choices, TQVBibleModule* viewCompare,
                                    const std::vector<TQVBibleModule*>& bibles, TQVBibleModule* current);
/// Makes `bible` (null: none) the compare version in the choices: remembers its short title and
/// sets compare mode. Returns true when the view's compare Bible must change and the chapter be
/// rendered anew (it differs from `viewCompare`, or a compare Bible is chosen in paragraph mode);
/// paragraph mode is then left.
bool ApplyCompareVersion(TBibleDisplayChoices& choices, TQVBibleModule* bible, TQVBibleModule* viewCompare);
