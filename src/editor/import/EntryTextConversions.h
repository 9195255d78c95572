#pragma once

// The entry editor's conversions between the stored text of a user book or commentary entry and the
// source the user edits. Stored entries carry every recognised scripture reference wrapped in a
// reference tag ("<vrl:" verse-link list ">" reference "</vrl>", the list as VerseRangesToLinkList
// writes it and the module builder and the entry pages read it) and, where the user fenced a
// reference with slashes ('/Gen 1:1/'), the no-parse marker in place of each slash. Strings only:
// no window, no module file. User-interface thread (the recognizer and the link clean-ups are).

#include <QString>

class TVerseLinkRegex;
struct TPropertiesResourceView;

/// Stands for each slash around a reference the user kept from being linked; an HTML comment, so
/// the panels show the reference bare.
inline constexpr char16_t kNoParseMarker[] = u"<!--QV_EDITOR_NOPARSE_TAG -->";
/// Marks the style element that the design-mode source carries and that is never stored.
inline constexpr char16_t kDesignStyleMarker[] = u" QV-LINE-CLR: 1;";

/// The editable source of stored entry text: reference tags removed with their text kept (a tag
/// without its closing tag, or whose closing tag comes before its ">", ends the removal and the
/// rest stays as it is), old-style verse anchors turned into "#reference#" text, every no-parse
/// marker (in any letter case) turned back into "/", and program-link hrefs given their full form.
/// The anchor and link clean-ups read the KJV through `MainModules`; without one they change nothing.
QString PrepareEntryForEditing(const QString& Text);

/// With `Wrap`, adds the marked style element (the entry's panel font: `CommentaryViewProperties`
/// for a commentary entry, else `BookViewProperties`) to `Source` just before its "</head>" (any
/// case) or at its start, each side of it a line feed; a blank source becomes the seven-line
/// document skeleton holding that element, lines ended by CR LF. Without `Wrap`, removes the first
/// line that holds the marker (a blank source, or one without a marker line, stays as it is),
/// ends every remaining line with CR LF, and drops empty style and title elements with the white
/// space before them.
void ApplyDesignStyle(QString& Source, bool Wrap, bool IsCommentary,
                      const TPropertiesResourceView& CommentaryViewProperties,
                      const TPropertiesResourceView& BookViewProperties);

/// The stored form of edited source `Text`: "<br/>" written "<br />", spans from "<?" through the
/// next "/>" removed, and every reference that `VerseLinkRegex` finds in the text outside markup,
/// links and existing reference tags either wrapped in a reference tag (a "#" or "|" right before or
/// after it goes inside the tag) or, when a "/" stands right before and right after it, stored
/// between two no-parse markers instead. Leading and trailing blanks and control characters are
/// trimmed. `VerseLinkRegex` is the editor's recognizer on the KJV; its nodes are replaced.
QString WrapVerseReferences(const QString& Text, TVerseLinkRegex& VerseLinkRegex);
