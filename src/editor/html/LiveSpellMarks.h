#pragma once

// Live spelling marks in the design view, with no window. How the editor window uses them:
// - it adds LiveSpellScript() to the design view's page in its own script world once the page is
//   loaded; the script defines `window.orrindelSpell`;
// - on the live-spelling tick it asks `orrindelSpell.textWithin(kLiveSpellLimit)` for the page's plain
//   text, which is false (and the marks gone) when the text is longer: the page looks no further than
//   the limit, so a long text costs no more than a short one. It checks the text (EditorSpelling.h)
//   and runs SpellMarksCall(text, ranges), or kSpellMarksClearCall when spelling is off or not
//   available;
// - the spelling dialog and "Insert Text for Verse Reference(s) at Cursor" use the same plain text:
//   `orrindelSpell.caret()` gives the selection start in it, `orrindelSpell.select(start, length)`
//   selects a part of it (then replaced with an editing command).
//
// - a right-click asks `orrindelSpell.markAt(x, y)` for the mark under the point, and the pop-up
//   menu's "Ignore" calls `orrindelSpell.ignore(start, length)`, after which no pass marks that word
//   at that place again.
//
// The marks never enter the document the editor saves: they are absolutely positioned elements in
// one overlay element outside the body carrying the attribute "data-orrindel-spell" (the editor's
// serializer drops every element with it). They follow their words through edits (live ranges),
// are dropped once their word changes, and are redrawn on scrolling, resizing and input.

#include "editor/html/EditorSpelling.h"

#include <QString>

#include <vector>

/// The attribute of the overlay element that holds the marks.
inline constexpr char kSpellOverlayAttribute[] = "data-orrindel-spell";

/// The script that defines `window.orrindelSpell` in the page (idempotent: a second run changes
/// nothing). Its plain text: the text nodes of the body in document order, a line break for every
/// "br" and at the edges of block elements; scripts, styles and the overlay left out.
const QString& LiveSpellScript();

/// `Ranges` of `Text` as the argument of `orrindelSpell.mark`: a JSON array of objects with the
/// start "s", the length "l", the word "w" (a mark whose word the page no longer holds there is
/// dropped) and "r" true for a repeated word. Ranges outside the text are left out.
QString SpellMarksJson(const QString& Text, const std::vector<TSpellRange>& Ranges);
/// The script that replaces the page's marks by `Ranges` of `Text`.
QString SpellMarksCall(const QString& Text, const std::vector<TSpellRange>& Ranges);
/// The script that removes every mark.
inline constexpr char kSpellMarksClearCall[] = "window.orrindelSpell && window.orrindelSpell.clear();";
