#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

class TQVBibleModule;

/// The verses that the verse program links ("bible" and "verselist" anchors) of a page point to,
/// in text order with duplicates kept. Links in the panel title (everything before the marker
/// "<!--QV_PANEL_TITLE_END-->") are not counted. Each link target is read with the shared
/// reference parser against `Bible` (the KJV); a target that names no verse adds nothing. With
/// `UseBreaks`, the verses of each link after the first are preceded by kVerseListGroupSeparator.
TVerseList VerseLinksInPage(const QString& Source, const TQVBibleModule* Bible, bool UseBreaks);
