/*
 * Applies, describes and clears highlighting and underlining through a Bible highlighter.
 * MarkupChange translates a type and colour into properties plus the list of fields to replace,
 * and both apply functions hand that to the highlighter for the selected text. ApplyMarkup also
 * records the choice that ApplyLastMarkup repeats. The remaining functions work on verse ranges
 * for the current and compare versions, where an empty name means that version is left out.
 */
#include "panels/models/BibleMarkup.h"

#include "modules/bible/QVBibleModule.h"
#include "render/highlighter/BibleHighlighter.h"

TMarkupChange MarkupChange(const TBibleHighlighter& Highlighter, TMarkupType Type, int ColorRGB)
{
    // Begins with empty properties. For colour -1 they stay empty while the replacement list still
    // names the fields, which is how "no highlight" and "no underline" are expressed.
    TMarkupChange change{Highlighter.EmptyPropertiesRec(), {}};
    if (Type == mtHighlight) {
        change.Replacements = {hbReplaceBackColor};
        if (ColorRGB != -1)
            change.Props.BackColorRGB = RgbValueToColor(std::uint32_t(ColorRGB));
    } else {
        // An underline is a solid bottom border, so colour, sides and style are replaced together;
        // highlighting leaves these three alone.
        change.Replacements = {hbReplaceBorderColor, hbReplaceBorderSides, hbReplaceBorderStyle};
        if (ColorRGB != -1) {
            change.Props.BorderSides = hbsBottom;
            change.Props.BorderStyle = hbstSolid;
            change.Props.BorderColorRGB = RgbValueToColor(std::uint32_t(ColorRGB));
        }
    }
    return change;
}

bool ApplyMarkup(TBibleHighlighter& Highlighter, const QString& RawSelText, TMarkupType Type, int ColorRGB,
                 TLastMarkupAction& Last)
{
    const TMarkupChange change = MarkupChange(Highlighter, Type, ColorRGB);
    // Recorded before the selection is tested, so a colour picked with nothing selected still
    // becomes the one to repeat. Removing markup (-1) does not overwrite it.
    if (ColorRGB != -1)
        Last = TLastMarkupAction{Type, ColorRGB};
    if (Highlighter.GetSelectionVerseRange(RawSelText).First <= 0)
        return false;
    Highlighter.SetHighlightingFromSelection(RawSelText, change.Props, change.Replacements);
    return true;
}

bool ApplyLastMarkup(TBibleHighlighter& Highlighter, const QString& RawSelText, const TLastMarkupAction& Last)
{
    if (Highlighter.GetSelectionVerseRange(RawSelText).First <= 0)
        return false;
    // Any stored type other than underline is treated as highlight.
    const TMarkupType type = Last.MarkupType == mtUnderline ? mtUnderline : mtHighlight;
    const TMarkupChange change = MarkupChange(Highlighter, type, Last.MarkupColorRGB);
    Highlighter.SetHighlightingFromSelection(RawSelText, change.Props, change.Replacements);
    return true;
}

namespace {

int VerseInChapter(const TQVBibleModule* bible, int verse)
{
    // A verse that cannot be resolved is returned unchanged, so the caption then shows the
    // absolute number.
    if (!bible || verse < 1 || verse > bible->NumberOfVerses())
        return verse;
    int book = 0, chapter = 0, v = 0;
    bible->GetReference(verse, book, chapter, v);
    return v;
}

bool HasMarkup(const TBibleHighlighter& h, const TMarkupVersions& versions, TVerseRange range)
{
    return (!versions.Current.isEmpty() && h.ContainsMarkup(versions.Current, range)) ||
           (!versions.Compare.isEmpty() && h.ContainsMarkup(versions.Compare, range));
}

QString VersionsText(const TMarkupVersions& versions)
{
    return versions.Compare.isEmpty() ? versions.Current
                                      : versions.Current + QStringLiteral(" and ") + versions.Compare;
}

} // namespace

TMarkupMenuState MarkupMenuState(const TBibleHighlighter& Highlighter, const TMarkupVersions& Versions,
                                 const TQVBibleModule* Bible, TVerseRange Selected, TVerseRange WorkRange,
                                 TVerseRange Chapter)
{
    TMarkupMenuState s;
    bool any = false;
    // A range starting at 0 stands for no verse; the clear items then stay disabled and the
    // caption names none.
    if (WorkRange.First != 0) {
        any = HasMarkup(Highlighter, Versions, WorkRange);
        const int a = VerseInChapter(Bible, WorkRange.First);
        const int b = VerseInChapter(Bible, WorkRange.Last);
        // The caption uses numbers within the chapter: absolute verses 1000 to 1002 that are
        // verses 16 to 18 read "Verses 16-18", and a single verse gets the singular form.
        s.ClearVerseCaption = a == b ? QStringLiteral("Clear Markup From Verse %1").arg(a)
                                     : QStringLiteral("Clear Markup From Verses %1-%2").arg(a).arg(b);
    } else {
        s.ClearVerseCaption = QStringLiteral("Clear Markup From Verse");
    }
    s.ClearVerseEnabled = any;
    s.ClearSelectionEnabled = any;
    // Tests the chapter's own range, so it can be enabled while the verse items are not.
    s.ClearChapterEnabled = Chapter.First > 0 && HasMarkup(Highlighter, Versions, Chapter);
    s.SelectionMade = Selected.First != 0;
    s.NoHighlightCaption =
        s.SelectionMade ? QStringLiteral("No Highlight") : QStringLiteral("No selection made.");
    s.NoUnderlineCaption =
        s.SelectionMade ? QStringLiteral("No Underline") : QStringLiteral("No selection made.");
    return s;
}

QString ClearMarkupQuestion(const TQVBibleModule& Bible, const TMarkupVersions& Versions, TVerseRange Range)
{
    // Both texts are filled in by one arg call, so a percent sign in a reference or version name
    // is not expanded again.
    return QStringLiteral(
               "You are about to delete all highlighting and underlining from %1, %2. This can not "
               "be undone. Continue?")
        .arg(Bible.ReadableVerseRefs(Range.First, Range.Last, true), VersionsText(Versions));
}

// Deletes at once without asking, so the caller has to put ClearMarkupQuestion first. Use the same
// versions and range for both, or the question names something other than what is deleted.
void ClearMarkup(TBibleHighlighter& Highlighter, const TMarkupVersions& Versions, TVerseRange Range)
{
    if (!Versions.Current.isEmpty())
        Highlighter.ClearHighlighting(Versions.Current, Range.First, Range.Last);
    if (!Versions.Compare.isEmpty())
        Highlighter.ClearHighlighting(Versions.Compare, Range.First, Range.Last);
}
