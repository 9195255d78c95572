#pragma once

#include <QString>

#include <functional>

class TBibleHighlighter;

// Loading the user's highlights at start-up, and setting a damaged highlighter file aside so that
// the program starts with empty highlights instead of failing, and never overwrites the damaged file.

/// How loading the user's highlights went.
enum class THighlighterLoad
{
    hlLoaded,        ///< the file was read
    hlNoFile,        ///< there is no file yet: empty highlights
    hlSetAside,      ///< the file could not be read and was renamed to its ".corrupt" name
    hlSetAsideFailed ///< the file could not be read nor renamed: highlights stay off for this run
};

/// Name a damaged highlighter file is moved to: `FileName` + ".corrupt".
QString CorruptHighlighterFileName(const QString& FileName);

/// The message shown when the highlighter file was set aside to `CorruptFileName`.
QString HighlighterSetAsideMessage(const QString& CorruptFileName);

/// The message shown when the damaged file could not be set aside either. `Reason` is the system's
/// word for the failure.
QString HighlighterNotSetAsideMessage(const QString& FileName, const QString& Reason);

/// Loads `Highlighter` from its FileName when that file exists. When loading raises anything, the
/// highlights are cleared, an older ".corrupt" file is deleted and the file is renamed to its
/// ".corrupt" name; `ShowMessage` then gets the message of the outcome. The caller must stop using
/// the highlighter when the result is hlSetAsideFailed: its next save would overwrite the file.
THighlighterLoad LoadUserHighlights(TBibleHighlighter& Highlighter,
                                    const std::function<void(const QString&)>& ShowMessage);
