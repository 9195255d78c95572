#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <vector>

class TBibleHighlighter;
class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// What the HTML view and the panels need of the main window. The main window implements it and
/// sets `Main` when it is created; tests install a fake. Calls come from the user-interface thread.
class TMainServices
{
public:
    virtual ~TMainServices() = default;

    /// A verse number was double-clicked in Bible text (or its verse widget clicked, `fromWidget`):
    /// writes the verse's reference into the go-to-verse edit and, as the settings ask, performs
    /// the configured verse action. `verseNum` is an absolute verse number.
    virtual void BibleVerseTagDoubleClicked(int verseNum, bool fromWidget) = 0;
    /// A word was double-clicked in Bible text: looked up as the word double-click setting asks.
    virtual void BibleWordDoubleClicked(const QString& clickedWord) = 0;
    /// A word was double-clicked in book, commentary or other text: may go to the topic guide.
    virtual void ResourceWordDoubleClicked(const QString& clickedWord) = 0;
    /// The main Bible panel (FrameBible) shows the absolute verse `verse`.
    virtual void SetFrameBibleVerse(int verse) = 0;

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

    // Verse formatting and hover previews. Defaults answer "none", so implementations that do not
    // format verses need not override them.
    /// The paragraph map (PMap); null while none is loaded (no verse then begins a paragraph).
    virtual const TParagraphMap* PMap() const { return nullptr; }
    /// The short summary of a word search in `Bible` that a hover over a search link shows after
    /// the search text (GetHoverClickBibleSearchPreview); `Immediately` asks for it without delay.
    /// Empty when there is nothing to add.
    virtual QString GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& Text,
                                                    bool Immediately)
    {
        (void)Bible;
        (void)Text;
        (void)Immediately;
        return QString();
    }

    // Verse pages.
    /// The user-editable commentaries, in tab order: verse pages offer an edit link to each whose
    /// link flag is set. Not owned by callers.
    virtual const std::vector<TQVCommentaryModule*>& EditCommentaries() const = 0;
};

/// The main window's services; null until the main window exists (and in tests without a fake).
inline TMainServices* Main = nullptr;
