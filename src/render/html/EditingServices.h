#pragma once

class TQVDictionaryModule;

/// The editing of user modules from the panels and the panels' refresh after a module changed.
///
/// The main window implements it and sets `MainEditing` with its other roles (`SetMainServices`); tests
/// install a fake. Calls come from the user-interface thread.
class TEditingServices
{
public:
    virtual ~TEditingServices() = default;

    /// The main book panel's "edit this entry" and the main commentary panel's "edit this comment"
    /// actions (ActionEditEntry, ActionEditComment), asked for by the edit lines of their pages.
    virtual void EditDictionaryEntry() = 0;
    virtual void EditCommentaryEntry() = 0;
    /// Creates the single user-module editor on first use (it then sets `EditorForm`); true when it
    /// exists (InitUserEditor).
    virtual bool InitUserEditor() = 0;
    /// Every Bible and verse-list panel takes the current commentary and book lists and renders anew,
    /// the Bible panels keeping their scroll positions with `SaveScrollPos` (UpdateBibleTextDisplays).
    /// The highlighter's OnSave runs it.
    virtual void UpdateBibleTextDisplays(bool SaveScrollPos) = 0;
    /// Every commentary and book panel reloads when it shows `OnlyWithModule` (null: all of them);
    /// commentary panels recolour their tabs (ReloadCmtyAndDictPanels).
    virtual void ReloadCmtyAndDictPanels(const TQVDictionaryModule* OnlyWithModule) = 0;
    /// The library table of contents rebuilds when next shown (InvalidateTOC).
    virtual void InvalidateTOC() = 0;
};

/// Set with the main window's other roles; null until the main window exists (and in tests without a fake).
inline TEditingServices* MainEditing = nullptr;
