#pragma once

// The verse copy commands: verses in the user's export format on the clipboard, as HTML and plain
// text together unless the format asks for plain text only. The texts come from the headless
// formatter (render/html/VerseFormat.h). The copy of Bible text from a view keeps what the page's
// copy markers mark for copies.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

class TQVBibleModule;

/// Copies `Ranges` of `Bible` in Properties.ExportFormatProperties.
void CopyVerseRangesToClipboard(const TVerseRangeList& Ranges, const TQVBibleModule& Bible);
/// Copies the one range `FirstVerse`..`LastVerse`.
void CopyVerseSpanToClipboard(int FirstVerse, int LastVerse, const TQVBibleModule& Bible);
/// Copies each verse of `VerseList` as a range of its own; verses 0 and above the Bible's last verse
/// are left out, and nothing is copied when none is left.
void CopyVerseListToClipboard(const TVerseList& VerseList, const TQVBibleModule& Bible);

/// The copy of Bible text shown in a view (the selection or the whole page, as HTML): reduced by the
/// copy markers (ApplyCopyMarkers), then put on the clipboard as plain text with `PlainText` or
/// `Append`, else as HTML and plain text together. With `Append` the clipboard's text comes first,
/// then CR LF, then the new text.
void CopyMarkedHtmlToClipboard(QString Html, bool PlainText, bool Append);
