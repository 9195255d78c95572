#pragma once

// The verse copy commands: verses in the user's export format on the clipboard, as HTML and plain
// text together unless the format asks for plain text only. The texts come from the headless
// formatter (render/html/VerseFormat.h).

#include "modules/common/QVModuleCommonTypes.h"

class TQVBibleModule;

/// Copies `Ranges` of `Bible` in Properties.ExportFormatProperties.
void CopyVerseRangesToClipboard(const TVerseRangeList& Ranges, const TQVBibleModule& Bible);
/// Copies the one range `FirstVerse`..`LastVerse`.
void CopyVerseSpanToClipboard(int FirstVerse, int LastVerse, const TQVBibleModule& Bible);
/// Copies each verse of `VerseList` as a range of its own; verses 0 and above the Bible's last verse
/// are left out, and nothing is copied when none is left.
void CopyVerseListToClipboard(const TVerseList& VerseList, const TQVBibleModule& Bible);
