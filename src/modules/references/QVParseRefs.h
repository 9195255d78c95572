#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QChar>
#include <QString>

class TQVBibleModule;
class TVerseLinkRegex;

/// True for "A" to "Z" and "a" to "z" only.
bool IsAsciiLetter(QChar Ch);

/// True when `Text` holds at least one ASCII letter: only then may a failed quick search be a
/// reference. False for an empty text.
bool TextMayBeReference(const QString& Text);

/// Replaces the shared recognizer by a new one for `Bible` (the main window passes its KJV once at
/// start-up): book-only references, single-letter book names, "," after book names, Roman chapters
/// and book spans on; chapters and verses out of range read as the nearest verse. A null Bible only
/// frees the current recognizer, as the program does at shutdown. `Bible` must outlive the
/// recognizer (until the next call). Raises what building the recognizer raised.
void InitReferenceParser(const TQVBibleModule* Bible);

/// InitReferenceParser with the recognizer built on a worker thread: the first use waits for it and
/// raises what the build raised.
void StartReferenceParser(const TQVBibleModule* Bible);

/// The shared recognizer, null before InitReferenceParser or the first ParseVerseReference. Waits
/// for a build in progress and raises what the build raised.
TVerseLinkRegex* SharedVerseLinkRegex();

/// Reads one reference that starts at the first character of `Text` (leading blanks are not
/// skipped), the one way in which typed and stored references are read. `Ranges` becomes its verse
/// ranges, empty when there is none. `EndPos` is left as it was for an empty `Text`; otherwise it
/// becomes the 1-based position (UTF-16 code units) of the reference's last character, 0 when there
/// is none. Joined references count as one ('John 3:16; Rom 5:8'); text after the reference is
/// ignored. `Bible` builds the shared recognizer when there is none yet and is not used otherwise.
/// User-interface thread only: the shared recognizer keeps parse state.
void ParseVerseReference(const QString& Text, const TQVBibleModule* Bible, int& EndPos,
                         TVerseRangeList& Ranges);
