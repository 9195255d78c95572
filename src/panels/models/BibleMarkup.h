#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/settings/QVProperties.h"
#include "render/highlighter/HighlightProperties.h"

#include <QString>

class TBibleHighlighter;
class TQVBibleModule;

/// The two kinds of word markup (LastMarkupAction.MarkupType).
enum TMarkupType
{
    mtHighlight = 0, ///< a background colour
    mtUnderline = 1, ///< a solid line under the word
};

/// The record and the replacement set a markup command applies: for `ColorRGB` -1 the empty record
/// ("No Highlight", "No Underline": only that kind is removed), else that colour ($RRGGBB) as the
/// background or the underline. The record holds colours in their stored form.
struct TMarkupChange
{
    TBHHighlightProperties Props;
    TBHReplacements Replacements;
};
TMarkupChange MarkupChange(const TBibleHighlighter& Highlighter, TMarkupType Type, int ColorRGB);

/// A highlight or underline command (a colour item, or "No Highlight" / "No Underline" with -1):
/// a colour becomes `Last` (the default of Ctrl+H) even when nothing is selected; the selected words
/// (`RawSelText`, the view's SelectionSpanExpand) then take the change. True when some verse was
/// selected and the change applied; the caller then writes the file.
bool ApplyMarkup(TBibleHighlighter& Highlighter, const QString& RawSelText, TMarkupType Type, int ColorRGB,
                 TLastMarkupAction& Last);

/// "Apply Markup Again": the last markup on the selected words. False when no verse is selected
/// (the caller then opens the markup menu).
bool ApplyLastMarkup(TBibleHighlighter& Highlighter, const QString& RawSelText,
                     const TLastMarkupAction& Last);

/// The Bibles whose markup a panel's clear commands touch: the current one and, when set and
/// different, the compare Bible (short titles; empty: none).
struct TMarkupVersions
{
    QString Current;
    QString Compare;
};

/// The enabled states and captions of the markup menu's fixed items for one pop-up.
struct TMarkupMenuState
{
    bool SelectionMade = false; ///< "No Highlight" / "No Underline" enabled
    QString NoHighlightCaption; ///< "No Highlight", or "No selection made."
    QString NoUnderlineCaption; ///< "No Underline", or "No selection made."
    bool ClearSelectionEnabled = false;
    bool ClearVerseEnabled = false;
    QString ClearVerseCaption;
    bool ClearChapterEnabled = false;
};

/// The markup menu's state: `Selected` the verses of the selected word spans (First 0: none),
/// `WorkRange` the verses "Clear Markup From Verse" works on (First 0: none), `Chapter` the chapter
/// on show. Verse-in-chapter numbers come from `Bible` (null: absolute numbers).
TMarkupMenuState MarkupMenuState(const TBibleHighlighter& Highlighter, const TMarkupVersions& Versions,
                                 const TQVBibleModule* Bible, TVerseRange Selected, TVerseRange WorkRange,
                                 TVerseRange Chapter);

/// The question "Clear Markup From Verse" (and "... Chapter") asks before it clears `Range`.
QString ClearMarkupQuestion(const TQVBibleModule& Bible, const TMarkupVersions& Versions, TVerseRange Range);

/// Clears the markup of `Range` in the current and the compare Bible.
void ClearMarkup(TBibleHighlighter& Highlighter, const TMarkupVersions& Versions, TVerseRange Range);
