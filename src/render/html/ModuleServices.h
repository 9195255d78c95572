#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <vector>

class TBibleHighlighter;
class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// The main window's module lists as the panels and views read them: the loaded modules, the ones the
/// main panels show, the Strong's lexicons, the paragraph map and the word highlighter.
///
/// The main window implements it and sets `MainModules` with its other roles (`SetMainServices`); tests
/// install a fake. Calls come from the user-interface thread.
class TModuleServices
{
public:
    virtual ~TModuleServices() = default;

    /// The loaded modules, in tab order (module tab i of a panel shows item i). Not owned by callers.
    virtual const std::vector<TQVBibleModule*>& Bibles() const = 0;
    virtual const std::vector<TQVCommentaryModule*>& Commentaries() const = 0;
    /// The loaded books and dictionaries.
    virtual const std::vector<TQVDictionaryModule*>& Dictionaries() const = 0;
    /// The KJV: its book names and numbering serve link targets and reference recognition; null
    /// while none is loaded.
    virtual TQVBibleModule* KJVBible() const = 0;
    /// The KJV with Strong's numbers, target of Strong's searches; null when not installed.
    virtual TQVBibleModule* KJVSLBible() const = 0;
    /// The Hebrew and Greek Strong's lexicons; null when absent.
    virtual TQVDictionaryModule* HebLex() const = 0;
    virtual TQVDictionaryModule* GrkLex() const = 0;
    /// The modules the main Bible, commentary and book panels show (FrameBible's CurrentBible and
    /// so on): targets of program links that name no module. Null when a panel shows none.
    virtual TQVBibleModule* CurrentBible() const = 0;
    virtual TQVCommentaryModule* CurrentCommentary() const = 0;
    virtual TQVDictionaryModule* CurrentDictionary() const = 0;
    /// The one word highlighter ("Default Highlighter", data file "Highlighting.qv6hilite" in the
    /// user folder), owned by the main window for the life of the program. The main window binds its
    /// OnSave, raised by every save, to re-render the Bible text panels (scroll positions kept) and
    /// refresh the marked-verses list when that is showing.
    virtual TBibleHighlighter* UserHighlighter() const = 0;
    /// The paragraph map (PMap); null while none is loaded (no verse then begins a paragraph).
    virtual const TParagraphMap* PMap() const = 0;
    /// The user-editable commentaries, in tab order: verse pages offer an edit link to each whose
    /// link flag is set. Not owned by callers.
    virtual const std::vector<TQVCommentaryModule*>& EditCommentaries() const = 0;
};

/// Set with the main window's other roles; null until the main window exists (and in tests without a fake).
inline TModuleServices* MainModules = nullptr;
