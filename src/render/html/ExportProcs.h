#pragma once

#include "platform/StringList.h"

#include <QString>

class TQVBibleModule;
class TQVDictionaryModule;

/// `text` with "&", "<" and ">" escaped (quotes stay); with `spacesToNbsp` every space becomes
/// "&nbsp;" as well.
QString HTMLEncodeText(const QString& text, bool spacesToNbsp = false);

/// Replaces every `tag` element of `text` (a Greek or Hebrew word tag) by `open`, its 7-bit words in
/// Unicode (`toUnicode`) and `close`. The words are module text: entities the module may have used for
/// "&", "<" and ">" are read first ("&" is a Hebrew letter code), and the Unicode result is escaped
/// again.
void TranscribeWordTags(QString& text, const QString& tag, QString (*toUnicode)(const QString&),
                        const QString& open, const QString& close);

/// Every run of characters with codes 0..19 or 32 becomes one space (no trimming; codes 20..31
/// are not white space here).
QString CollapseWhiteSpace(const QString& text);

/// True when a character of any line has a code above 128: such text needs a Unicode file.
bool StringsHaveHighChars(const TStringList& list);

/// The plain text an HTML fragment shows in a browser, trimmed: words that tags would glue together
/// are kept apart, pictures become "[Image]". Returns "PlainTextFromHTML Error" for a document that
/// has no body.
QString PlainTextFromHTML(const QString& html);

/// The entry text of a book or commentary prepared for HTML output, or as plain text with
/// `PlainText`: "#" marks inside reference tags removed; with `MakeLinks` (HTML only) reference tags
/// become view-internal "qvvrl:" anchors; (HTML only) the 7-bit words of Greek and Hebrew word tags
/// become Unicode in a span of class "greek" or "hebrew"; white space collapsed. The entry's module
/// and Bible are not needed by these steps and may be null.
QString FormatModuleText(const QString& Text, const TQVDictionaryModule* Module, const TQVBibleModule* Bible,
                         bool PlainText, bool MakeLinks);

/// Reference tags "<vrl:...>" ... "</vrl>" become "<scripref>" ... "</scripref>" (for text export,
/// which keeps the references marked but not their verse lists).
QString VrlTagsToScripRef(const QString& text);

/// Trims characters up to and including the space from both ends, as the program's text helpers do.
QString TrimControlAndSpace(const QString& text);
