#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/settings/QVProperties.h"
#include "panels/models/PanelMenuTexts.h"

#include <QString>

#include <vector>

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// What a right click in a Bible panel's text reports (the view's OnBibleTextRightClickEvent).
struct TBibleRightClick
{
    QString URL;         ///< the link under the mouse, empty for none
    QString ClickedWord; ///< the word under the mouse, empty for none
    bool HasSelection = false;
    int ClickedVerse = 0; ///< absolute verse under the mouse, anything else for none
};

/// What the prepared menu reads of the panel and the main window. Module pointers are not owned and
/// must be live for the call; null for absent ones.
struct TBibleMenuContext
{
    TQVBibleModule* Bible = nullptr; ///< the panel's current Bible
    int PanelVerse = 0;              ///< the panel's verse, used when the click names no verse
    std::vector<TQVCommentaryModule*> Commentaries;
    std::vector<TQVDictionaryModule*> Dictionaries;
    const TQVBibleModule* KJV = nullptr; ///< its word list gates the English-Strong's item
    bool TopicGuideEnabled = false;      ///< the main window's ActionTopicGuide is enabled
    bool EditorEditing = false;          ///< the entry editor exists and has an entry open
    const TQVDictionaryModule* WebsterAJ = nullptr;
    const TQVDictionaryModule* WebsterKZ = nullptr;
};

/// A prepared menu item: caption, visibility, enabled state, checked state and tag.
struct TMenuItemState
{
    QString Caption;
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    int Tag = 0;
    /// The item begins a new column (menus shown as a grid).
    bool NewColumn = false;
};

/// The items the Bible panel's and the results panel's right-click menus prepare alike for the verse
/// a click names: the Strong's searches, the verse's look-ups, bookmark and copy captions, and the
/// commentary and book submenus. Tags are absolute verses unless said otherwise.
struct TVerseContextMenuModel
{
    int V = 0; ///< the verse the items act on; 0 without a Bible
    QString R; ///< "Book chapter:verse" of V with short book names

    TMenuItemState PUSearchStrongsG; ///< Tag: the Strong's number
    TMenuItemState PUSearchStrongsH;
    TMenuItemState PUGoComment;
    TMenuItemState PUSendLinkToEditor;
    TMenuItemState PUTopicVerse;
    TMenuItemState PUTopicText;
    TMenuItemState PUSetBookmark;
    TMenuItemState PUCopyVerse;
    TMenuItemState PUCommentaries;
    std::vector<TMenuItemState> CommentaryItems; ///< Tag: index in Commentaries
    TMenuItemState PUDictionaries;
    std::vector<TMenuItemState> BookItems; ///< Tag: index in Dictionaries
    TMenuItemState PUEngStrIndexer;
    TMenuItemState PURelatedVerseSearch;
};

/// The prepared right-click menu of a Bible panel: the shared verse items and the Bible panel's own.
struct TBibleContextMenuModel : TVerseContextMenuModel
{
    TVerseRange VerseHighlightWorkRange; ///< (V, V) for a clicked verse, else (0, 0)
    TMenuItemState PUCopyFrom;
    std::vector<TMenuItemState> CopyFromItems; ///< caption the verse number, Tag the absolute verse
    TMenuItemState PUWebstersLookup;           ///< Tag: the entry of the volume
};

/// Prepares the shared verse items for a click: the verse is the clicked one when `Context.Bible`
/// numbers it, else `Context.PanelVerse` when it does, else 0. Numbers read from the link are checked:
/// a Strong's number that is not a whole number of 1 to 5 digits hides its item. Captions are the
/// Bible panel's; the results panel changes those that differ.
void PrepareVerseContextMenu(TVerseContextMenuModel& m, const TBibleRightClick& Click,
                             const TBibleMenuContext& Context);

/// Prepares the Bible panel's right-click menu for a click (OnViewRightClick, before the pop-up):
/// the shared verse items (PrepareVerseContextMenu) and the copy-from and word-dictionary items.
TBibleContextMenuModel PrepareBibleContextMenu(const TBibleRightClick& Click,
                                               const TBibleMenuContext& Context);

/// "Book chapter:verse" of absolute verse `V` with the Bible's short (or long) book names; empty for a
/// verse the Bible does not number.
QString VerseReference(const TQVBibleModule& Bible, int V, bool LongNames);

/// The volume (a..j: 0, k..z: 1) of the word dictionary a word belongs to; -1 for a word that begins
/// with any other character.
int WebsterVolumeOf(const QString& Word);


/// The bookmark "Set Bookmark" writes for verse `V` of `Bible`: a Bible verse titled with the long
/// book name; `ScrollPoint` kept from `Old`.
TBookmark BibleBookmark(const TQVBibleModule& Bible, int V, const TBookmark& Old);
