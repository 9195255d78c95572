#pragma once

// The entry editor's reference tools, with no window. How the editor window uses them:
// - it keeps one recognizer made by CreateEditorVerseLinkRegex on the main window's KJV (at creation
//   and again after "Configure verse reference recognition..." ends with OK);
// - "Insert Text for Verse Reference(s) at Cursor" (Ctrl+T) reads the design view's plain text and
//   selection start, calls InsertVerseTextAtCursor with the Bible panel's current Bible and the verse
//   export format, and either beeps (no result) or selects the result's range of the plain text and
//   replaces it by the result's HTML.

#include "modules/settings/QVProperties.h"
#include "platform/StringList.h"

#include <QString>

#include <memory>
#include <optional>

class TQVBibleModule;
class TVerseLinkRegex;

/// The editor's recognizer on `KJV`: no book-only references, the words of `Exclusions` never taken
/// for book names, no single-letter book names, "." joins nothing, no "," after book names, Roman
/// chapters when `AllowRomanChapters`.
std::unique_ptr<TVerseLinkRegex> CreateEditorVerseLinkRegex(const TQVBibleModule& KJV,
                                                            const TStringList& Exclusions,
                                                            bool AllowRomanChapters);
/// The same with the settings "EditorVerseParseExclusionList" and "EditorRomanNumeralParse".
std::unique_ptr<TVerseLinkRegex> CreateEditorVerseLinkRegex(const TQVBibleModule& KJV);

/// What replaces which part of the plain text: `Length` characters from the 0-based `Start`.
struct TVerseTextInsertion
{
    int Start = 0;
    int Length = 0;
    QString Html;
    friend bool operator==(const TVerseTextInsertion&, const TVerseTextInsertion&) = default;
};

/// The verse text for the reference at or just before the 0-based position `SelStart` of `Plain`:
/// the cursor first moves back over "#", ";" and "|"; the reference is the one that holds the cursor
/// or ends right before it, else one that lies within two characters of it. Its verses are formatted
/// in `Format` from `Bible` as HTML with links (several ranges: "<br>" ends every line but the
/// last). The range to replace is the reference with a "#" before it and every "#", ".", ";" and "|"
/// after it. None (the caller beeps) when no reference lies near the cursor.
std::optional<TVerseTextInsertion> InsertVerseTextAtCursor(const QString& Plain, int SelStart,
                                                           TVerseLinkRegex& Recognizer,
                                                           const TQVBibleModule& Bible,
                                                           const TPropertiesFormatting& Format);
