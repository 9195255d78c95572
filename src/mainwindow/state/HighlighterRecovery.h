#pragma once

#include <QString>

#include <functional>

class TBibleHighlighter;

// Loading the user's highlights at start-up, and setting a damaged highlighter file aside so that
// the program starts with empty highlights instead of failing, and never overwrites the damaged file.

/// How loading the user's highlights went.
enum class THighlighterLoad
{
    hlLoaded,         ///< the file was read
    hlNoFile,         ///< there is no file yet: empty highlights
    hlSetAside,       ///< the file could not be read and was renamed to its ".corrupt" name
    hlSetAsideFailed, ///< the file could not be read nor renamed: highlights stay off for this run
    hlUnreadable      ///< the file cannot be opened (permissions): it stays, highlights stay off
};

/// True when highlighting stays off for this run after `Load`: the next save would replace a file
/// that is still there and was never read.
inline bool HighlightsStayOff(THighlighterLoad Load)
{
    return Load == THighlighterLoad::hlSetAsideFailed || Load == THighlighterLoad::hlUnreadable;
}

/// The message shown when the highlighter file cannot be opened; `Reason` is the system's word.
QString HighlighterUnreadableMessage(const QString& FileName, const QString& Reason);

/// The message shown when the highlighter file was set aside to `CorruptFileName`.
QString HighlighterSetAsideMessage(const QString& CorruptFileName);

/// The message shown when the damaged file could not be set aside either. `Reason` is the system's
/// word for the failure.
QString HighlighterNotSetAsideMessage(const QString& FileName, const QString& Reason);

/// Loads `Highlighter` from its FileName when that file exists. A file that cannot be opened is left
/// where it is and named in a message (hlUnreadable). When loading a file that opens raises anything,
/// the highlights are cleared and the file is set aside under the first free ".corrupt" name (an
/// older one is kept); `ShowMessage` then gets the message of the outcome. The caller must stop using
/// the highlighter when HighlightsStayOff: its next save would overwrite the file.
THighlighterLoad LoadUserHighlights(TBibleHighlighter& Highlighter,
                                    const std::function<void(const QString&)>& ShowMessage);
