#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>
#include <QStringList>

class TQVBibleModule;

/// The calls of the scripture-reference recognizer that building book and commentary modules
/// needs: reading one stored reference (commentary entry titles, "<scripref>" tags, link targets)
/// and finding the verse program-link anchors already present in entry HTML. By default this is the
/// shared reference parser; tests install a small fake.
class TReferenceParser
{
public:
    virtual ~TReferenceParser() = default;

    /// Reads one reference that starts at the first character of `Text` (leading blanks are not
    /// skipped). `Ranges` becomes its verse ranges, empty when there is none. `EndPos` is left as
    /// it was for an empty `Text`; otherwise it becomes the 1-based position of the reference's
    /// last character, 0 when there is none. `Bible` may be null once a shared recognizer exists.
    virtual void ParseVerseReference(const QString& Text, const TQVBibleModule* Bible, int& EndPos,
                                     TVerseRangeList& Ranges) = 0;

    /// The link target (third group: the reference part) of every HTML anchor in `Text` whose
    /// href is a verse program link, in text order.
    virtual QStringList VerseLinkAnchorTargets(const QString& Text) = 0;

    /// The Bible the shared recognizer was built for, which supplies readable references when a
    /// caller gives none; null while there is no shared recognizer.
    virtual const TQVBibleModule* SharedParserBible() = 0;
};

/// Installs a parser for module building in place of the shared reference parser (tests install
/// fakes); not owned, it must outlive every build. Null goes back to the shared parser.
void SetReferenceParser(TReferenceParser* parser);
/// The installed parser, or the one over the shared reference parser (`ParseVerseReference`).
TReferenceParser& ReferenceParser();
